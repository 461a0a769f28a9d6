#pragma once

// The ZIRA A and ZIRA B tabs of ZIRA CONFIG: the console with its role on
// the port, the list of the units on the port (the port's own unit, then
// one row per kind of unit behind it), the connection lines towards them,
// and the soft key that opens the NB-70M configuration of a selected NB-70M.

#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIScrollList.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CUIZIRAStatusListener.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

class CHMILayoutBuilder;

namespace zira_port {
inline constexpr std::int16_t kUnitListId = 1;
inline constexpr std::int16_t kScrollBarId = 2;
inline constexpr std::int32_t kRowHeight = 55;
inline constexpr std::int32_t kMergeUnitIndex = 7;
inline constexpr int kModelBits = 15;
} // namespace zira_port

// The port the tab stream builds its page for; every pane of the page takes it.
struct SetZiraStreamPortCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::uint8_t port);
};
[[nodiscard]] std::int32_t GetZiraStreamPort() noexcept;
void SetZiraStreamPort(std::int32_t port) noexcept;

// The row each port's unit list shows selected when it is built again.
[[nodiscard]] std::int32_t GetZiraRememberedRow(std::int32_t port) noexcept;

// The kinds of unit behind a port: bit = model code, codes outside the map not counted.
using ZiraModelBits = std::bitset<zira_port::kModelBits>;
[[nodiscard]] ZiraModelBits CountZiraSplitModels(std::int32_t port);
// The model index of a row: the port's own unit first (when it has one), then one per set bit; -1 past the end.
[[nodiscard]] std::int32_t ZiraRowModelIndex(std::int32_t port, const ZiraModelBits& bits, std::int32_t row);

class CLCDCrsZiraUnitList : public CLCDCrsScrollListV, public CUIZIRAStatusListener {
public:
    // Record: position and size.
    CLCDCrsZiraUnitList(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsZiraUnitList() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZiraUnitList>(stream, parent);
    }

    // The bitmap again, the item count, the remembered row; redrawn, soft keys rebuilt.
    void Recount();
    [[nodiscard]] std::int32_t RowModelIndex(std::int32_t row) const;
    [[nodiscard]] std::int32_t SelectedModelIndex();
    [[nodiscard]] std::int32_t GetPort() const noexcept { return m_port; }
    [[nodiscard]] bool PortHasUnit() const;

    void OnZiraRefresh() override { Recount(); }
    void OnZiraPortChanged(std::int32_t port) override;
    void OnUpdate() override;
    void DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    void DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;

private:
    std::int32_t m_port;
    ZiraModelBits m_bits;
};

// "ZIRA A" or "ZIRA B" over "SPLIT" or "MASTER".
class CLCDPaneConsoleInfo : public CHMIPane, public CUIZIRAStatusListener {
public:
    // Record: position; the size is 65 x 26.
    CLCDPaneConsoleInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneConsoleInfo>(stream, parent);
    }
    [[nodiscard]] const char* RoleText() const;
    void DrawSelf(CHMIGraphPort& port) override;
    void OnZiraRefresh() override { RequestRedraw(); }
    void OnZiraPortChanged(std::int32_t /*port*/) override { RequestRedraw(); }

private:
    std::int32_t m_port;
};

// One piece of the connection lines: a filled rect or an arrowhead.
struct SZiraLineShape {
    enum EKind : std::uint8_t { kRect, kArrowRight, kArrowLeft };
    EKind kind;
    std::int16_t x;
    std::int16_t y;
    std::int16_t width;
    std::int16_t height;
    std::uint8_t colour;
    bool operator==(const SZiraLineShape&) const = default;
};
// The lines for first visible row t, n rows, v visible rows and whether row 0 is the port's unit.
[[nodiscard]] std::vector<SZiraLineShape> ZiraConnectShapes(std::int32_t first, std::int32_t count,
                                                           std::int32_t visible, bool portUnit);

class CLCDPaneZiraConnectLine : public CHMIPane, public CHMIScrollListener, public CUIZIRAStatusListener {
public:
    // Record: position; the size is 42 x 270.
    CLCDPaneZiraConnectLine(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZiraConnectLine>(stream, parent);
    }
    [[nodiscard]] std::vector<SZiraLineShape> Shapes();
    void DrawSelf(CHMIGraphPort& port) override;
    void OnUpdate() override { RequestRedraw(); }
    void OnZiraRefresh() override { RequestRedraw(); }
    void OnZiraPortChanged(std::int32_t port) override;

private:
    CLCDCrsZiraUnitList* List();
    std::int32_t m_port;
};

// The NB-70M configuration's tab memory; none until that screen exists.
using ZKT70OverviewOpener = bool (*)(CHMIWindow* opener);
void SetZKT70OverviewOpener(ZKT70OverviewOpener opener) noexcept;

// F5: the label and action of the selected unit's row of the unit-setup table.
class CLCDFKeyCmdrZiraUnitSetup : public CLCDFKeyCmdr {
public:
    explicit CLCDFKeyCmdrZiraUnitSetup(CDataStream& stream) : CLCDFKeyCmdr(stream) {}
    static void WriteRecord(CHMILayoutBuilder& builder) { CHMIFKeyCmdr::WriteRecord(builder, nullptr, nullptr, 0); }

    [[nodiscard]] const std::string& GetLabel() const override;
    bool Execute() override;

    // A row of the unit-setup table: model index, label, action on (port, window).
    struct SRow;

private:
    [[nodiscard]] const SRow* SelectedRow() const;
    mutable std::string m_shown;
};
