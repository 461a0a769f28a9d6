#pragma once

// The DCA assignment map of a LAYER VIEW strip: two focusable boxes (input
// channels; AUX, MTX and MAIN) with one 1-pixel line per channel, lit while
// the channel is assigned to the strip's DCA. ENTER or a click on a box
// opens the DCA group assignment on the box's tab.

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDMouse.h"
#include "console/params/CPrmListener.h"
#include "console/params/CTargetChServer.h"

#include <cstdint>
#include <memory>
#include <vector>

// A focusable box. Record: position (the size follows as a command).
class CMeterLVCrsGrpAsgn : public CHMIPane, public CLCDMouseCommander, public CLCDCursorFrame {
public:
    CMeterLVCrsGrpAsgn(CDataStream& stream, CHMIPane* parent);
    [[nodiscard]] int GetBackColor() const override { return kLCDColorInfoBack; }
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetFrameBackColor() override;
    bool ButtonDown(int button, SPoint16 local) override;
};

// The box of a tab (0 channels, 1 buses) of the strip target's DCA. Record:
// position, tab byte.
class CMeterLVCrsDcaGrpAsgn : public CMeterLVCrsGrpAsgn, public CTargetChListener {
public:
    CMeterLVCrsDcaGrpAsgn(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterLVCrsDcaGrpAsgn>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t tab);

    // Opens the DCA group assignment of the strip's DCA on the box's tab.
    void OnEnter() override;
    [[nodiscard]] int GetTab() const noexcept { return m_tab; }

private:
    std::uint8_t m_tab;
};

// The map of one channel kind. Record: position, kind byte, lit colour byte.
class CMeterLVPaneGrpAsgnInfo : public CHMIPane, public CPrmListener {
public:
    CMeterLVPaneGrpAsgnInfo(CDataStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int8_t kind,
                            std::uint8_t color);

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    // A listener of the map changed.
    void Notify(CPrmListener& from) override;

    // New listeners for the current assignment addresses, then Refresh.
    void BindAll();
    // The bits from the listeners, then a redraw.
    void Refresh();
    [[nodiscard]] bool IsLit(int channel) const;
    [[nodiscard]] int GetCount() const noexcept { return m_count; }
    // The line of a channel (0, 2j + 2 (j div 8)), 4 x 1.
    [[nodiscard]] static SRect16 LineRect(int channel);

protected:
    // The assignment address of channel j of the map's kind (0: none).
    [[nodiscard]] virtual prm::Address GetAssignAddress(int channel) const = 0;
    [[nodiscard]] int GetKind() const noexcept { return m_kind; }

private:
    int m_kind;
    std::uint8_t m_color;
    int m_count;
    std::vector<bool> m_bits;
    std::vector<std::unique_ptr<CPrmListener>> m_assignments;
    std::vector<std::unique_ptr<CPrmListener>> m_links;
};

// The map for the strip target's DCA.
class CMeterLVPaneDcaGrpAsgnInfo : public CMeterLVPaneGrpAsgnInfo, public CTargetChListener {
public:
    CMeterLVPaneDcaGrpAsgnInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterLVPaneDcaGrpAsgnInfo>(stream, parent);
    }
    void OnTargetChanged() override { BindAll(); }

protected:
    [[nodiscard]] prm::Address GetAssignAddress(int channel) const override;
};
