#pragma once

// The information block of a ZIRA port tab: the port's unit (picture, name,
// counts, versions) and below it, by the unit list's selected row, nothing,
// the NB-70S's ten slots or the NB-70M's four ports.

#include "console/hmi/CHMIScrollList.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CUIZIRAStatusListener.h"
#include "console/stage/CPrmZKT70RW.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CHMILayout;
class CLCDCrsZiraUnitList;

namespace zira_block {
inline constexpr int kModeCount = 3; // 1 unit only, 2 NB-70S slots, 3 NB-70M ports
inline constexpr std::int32_t kSlotRows = 10;
inline constexpr std::int32_t kMergePortRows = 4;
inline constexpr std::int32_t kMergeRowHeight = 42;
} // namespace zira_block

// The layouts of modes 1 to 3, set by the screens that own them.
void SetZiraInfoBlockLayouts(const std::array<const CHMILayout*, zira_block::kModeCount>* layouts) noexcept;
// The block's mode for a row model index: 0 nothing, 1 the unit, 2 its slots, 3 its ports.
[[nodiscard]] std::int32_t ZiraInfoBlockMode(std::int32_t modelIndex) noexcept;

class CLCDPanePrmBlkZiraInfo : public CLCDPanePrmBlk, public CHMIScrollListener, public CUIZIRAStatusListener {
public:
    // Record: position, size, the mode-1 layout, no draw script.
    CLCDPanePrmBlkZiraInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkZiraInfo>(stream, parent);
    }

    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    void ReadProperties(CHMIPaneStream& stream) override;
    void Refresh() override;
    void OnUpdate() override { Refresh(); }
    void OnZiraRefresh() override { Refresh(); }
    void OnZiraPortChanged(std::int32_t /*port*/) override { Refresh(); }

private:
    std::int32_t m_port;
};

// The upper area's frame: erased before the frame is drawn.
class CLCDPaneScrollFrameRL : public CLCDPaneScrollFrame {
public:
    static constexpr std::int16_t kUpperHeight = 140;
    // Record: position, size.
    CLCDPaneScrollFrameRL(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneScrollFrameRL>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
};

// The port's own unit.
class CLCDPaneZiraInfo : public CHMIPaneRect, public CUIZIRAStatusListener {
public:
    CLCDPaneZiraInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZiraInfo>(stream, parent);
    }
    // The name with " (n IN/m OUT)" when the port has a unit.
    [[nodiscard]] std::string UnitLine();
    void DrawSelf(CHMIGraphPort& port) override;
    void OnZiraRefresh() override { RequestRedraw(); }
    void OnZiraPortChanged(std::int32_t port) override;

private:
    std::int32_t m_port;
};

// The peer unit's model information: there is never one, so it stays empty.
class CLCDPaneZiraModelInfo : public CHMIPaneRect, public CUIZIRAStatusListener {
public:
    CLCDPaneZiraModelInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZiraModelInfo>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
};

// A text of a list row at an offset from the row's text origin.
struct SZiraRowText {
    std::int16_t x;
    std::int16_t y;
    std::string text;
};

class CLCDCrsZiraInfoList : public CLCDCrsScrollListV, public CUIZIRAStatusListener {
public:
    CLCDCrsZiraInfoList(CDataStream& stream, CHMIPane* parent, std::int32_t rowHeight);

    // Rows for the port's unit of a model index (none in the base).
    [[nodiscard]] virtual std::int32_t RowCount(std::int32_t /*modelIndex*/) { return 0; }
    [[nodiscard]] virtual std::vector<SZiraRowText> RowTexts(std::int32_t /*row*/) { return {}; }
    void Recount();
    void DrawItem(CHMIGraphPort& port, std::int32_t row) override;
    void OnZiraRefresh() override { Recount(); }
    void OnZiraPortChanged(std::int32_t port) override;
    [[nodiscard]] std::int32_t GetPort() const noexcept { return m_port; }

private:
    std::int32_t m_port;
};

class CLCDCrsZiraInfoListSlot : public CLCDCrsZiraInfoList {
public:
    CLCDCrsZiraInfoListSlot(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZiraInfoListSlot>(stream, parent);
    }
    [[nodiscard]] std::int32_t RowCount(std::int32_t modelIndex) override;
    [[nodiscard]] std::vector<SZiraRowText> RowTexts(std::int32_t row) override;
};

class CLCDCrsZiraInfoListZKT70 : public CLCDCrsZiraInfoList, public CPrmListenerZKT70 {
public:
    CLCDCrsZiraInfoListZKT70(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZiraInfoListZKT70>(stream, parent);
    }
    [[nodiscard]] std::int32_t RowCount(std::int32_t modelIndex) override;
    [[nodiscard]] std::vector<SZiraRowText> RowTexts(std::int32_t row) override;
    // The unit flag changed.
    void OnValueChanged() override;

private:
    std::array<CPrmListenerZKT70PortDev, zira_block::kMergePortRows> m_devices;
};
