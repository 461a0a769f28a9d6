#pragma once

// The FX EDIT pages built here and registered in the page table at start-up
// (removed again when they go): the X.MOD DELAY page (type 6, page 0) and
// the GEQ x1 page (type 12, page 0). Start-up also registers the element
// factories of every page file.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/params/CTargetRack.h"
#include "console/screens/fxedit/pages/FxPageSet.h"
#include "console/screens/geqfader/GeqOnFader.h"
#include "console/surface/CUICtrlLock.h"

#include <array>
#include <memory>

class CFxChStripPages;

namespace fx_pages {
inline constexpr int kXModDelayType = 6;
inline constexpr int kGeqX1Type = 12;
inline constexpr int kDelayX2Type = 3;
inline constexpr int kPShifterType = 10;
inline constexpr int kMTapDelayType = 5;
inline constexpr int kMTapDelayPages = 3;
} // namespace fx_pages

// Refused unless the user holds the rights of both effect units of the
// selected unit's pair: linking copies one unit onto the other.
class CUICtrlLockSelFxPair : public CUICtrlLock {
public:
    constexpr CUICtrlLockSelFxPair() noexcept = default;
    [[nodiscard]] bool IsLocked() override;
};
[[nodiscard]] CUICtrlLockSelFxPair& FxPairLinkLock() noexcept;

// The band faders of the selected effect unit (first half, parameters 2..32).
class CFxEditPaneGeqFaderHolder : public CFxEditPaneGeqFaderHolderBase, public CTargetFxListener {
public:
    using CFxEditPaneGeqFaderHolderBase::CFxEditPaneGeqFaderHolderBase;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CFxEditPaneGeqFaderHolder>(stream, parent);
    }
    [[nodiscard]] prm::Address BandParamAddress(int band) override;
    void OnRackTargetChanged() override { BindConsoleFaders(); }
};

// F1 of the page: the selected effect unit's pair link.
class CFxEditFKeyGeqLink : public CGeqLinkFKeyBase, public CTargetFxListener {
public:
    explicit CFxEditFKeyGeqLink(CDataStream& stream);
    void OnRackTargetChanged() override;
};

// FLAT (F3) of the page: the confirmation unless the FX-select lock refuses.
bool FxEditGeqFlatKey(std::intptr_t argument, CHMIFKeyCmdr* commander);

// The displayed value of the X.MOD DELAY page's left (0) or right (1) delay,
// which that delay's box and dial share.
[[nodiscard]] std::int32_t& XModDelayValueCell(int side) noexcept;

// The displayed time of the DELAY x2 page's side A (0) or B (1).
[[nodiscard]] std::int32_t& DelayX2ValueCell(int side) noexcept;

// The displayed time of the M.TAP DELAY page's tap delay + 1 (0 to 11), or
// of its feedback delay (12).
[[nodiscard]] std::int32_t& MTapDelayValueCell(int delay) noexcept;

class CFxEditPageFiles {
public:
    CFxEditPageFiles();
    ~CFxEditPageFiles();
    CFxEditPageFiles(const CFxEditPageFiles&) = delete;
    CFxEditPageFiles& operator=(const CFxEditPageFiles&) = delete;

    [[nodiscard]] const CHMILayout* GetGeqX1Page() const noexcept { return &m_geqX1; }
    [[nodiscard]] const CHMILayout* GetXModDelayPage() const noexcept { return &m_xmod; }
    [[nodiscard]] const CHMILayout* GetDelayX2Page() const noexcept { return &m_delayX2; }
    [[nodiscard]] const CHMILayout* GetPShifterPage() const noexcept { return &m_pShifter; }

private:
    void WriteGeqX1();
    void WriteXModDelay();
    void WriteXModDelayDrawing();
    void WriteDelayX2();
    void WritePShifter();
    void WriteMTapDelay();
    void WriteMTapDrawings();
    void WriteMTapTaps(int page);
    void WriteMTapFeedback();

    CHMIDrawScriptData m_attBlock;
    CHMILayout m_bandFaders;
    CHMILayout m_geqX1;
    CHMIDrawScriptData m_xmodBoxes;
    CHMILayout m_xmod;
    CHMIDrawScriptData m_delayPanel;
    CHMILayout m_delayX2;
    CHMILayout m_pShifter;
    CHMIDrawScriptData m_mtapUnitTile;
    CHMIDrawScriptData m_mtapTapBox;
    CHMIDrawScriptData m_mtapFeedbackRow;
    std::array<CHMILayout, fx_pages::kMTapDelayPages> m_mtap;
    std::unique_ptr<CFxChStripPages> m_chStrip;
    // The pages each written by its own file.
    CFxPageSet m_pageSet;
};
