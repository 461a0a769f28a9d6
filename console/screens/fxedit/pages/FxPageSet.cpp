/*
 * Builds FX EDIT page streams and keeps them alive. CFxPageSet owns each draw script and layout it
 * builds, registers each layout in the page table, and on destruction removes only the table
 * entries that still point at its own layouts. The free writers emit the shared layout pieces: the
 * page skeleton, opened by BeginFxPageSkeleton and closed by EndFxPageSkeleton, switch buttons,
 * radio boxes, framed parameter cells, and the shelving EQ page built from those cells. Each
 * control they write ends with WriteFxPageControlTail.
 */
#include "console/screens/fxedit/pages/FxPageSet.h"

#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/fxedit/FxEditPages.h"
#include "console/screens/fxedit/FxEditScreens.h"
#include "console/screens/fxedit/FxValueBoxes.h"
#include "console/screens/fxedit/pages/FxPageParts.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "console/screens/rack/CUICtrlPrmRack.h"

#include <array>

namespace {

using S = std::int16_t;

// Cell geometry: a 120 x 42 frame, the dial 5 in and the value box 35 in, both 6 below the cell's
// top.
constexpr S kCellWidth = 120;
constexpr S kCellHeight = 42;
constexpr S kCellDialX = 5;
constexpr S kCellBoxX = 35;
constexpr S kCellInset = 6;
constexpr std::int8_t kCellFrameStyle = 4;

// The x of each EQ band column. Cells stack 41 apart from y 48, so a full column reaches 48 + 3 *
// 41 + 42 = 213.
constexpr std::array<S, 4> kBandColumns = {149, 268, 387, 506};
constexpr S kBandTop = 48;
constexpr S kCellStep = 41;


} // namespace

// The data object is heap-allocated before building, so the returned script pointer stays valid
// when m_drawings grows later and lasts until the set is destroyed.
const SHMIDrawScript* CFxPageSet::Keep(CHMIDrawScriptBuilder& drawing)
{
    m_drawings.push_back(std::make_unique<CHMIDrawScriptData>());
    drawing.BuildInto(*m_drawings.back());
    return m_drawings.back()->Script();
}

// If the table refuses the page, the layout is destroyed on return and the set records nothing. On
// success the set takes ownership.
bool CFxPageSet::Register(int type, int page, CHMILayoutBuilder& builder)
{
    auto layout = std::make_unique<CHMILayout>();
    builder.BuildInto(*layout);
    if (!RegisterFxEditPage(type, page, layout.get())) {
        return false;
    }
    m_pages.push_back({type, page, std::move(layout)});
    return true;
}

void CFxPageSet::UnregisterAll() noexcept
{
    for (const SEntry& entry : m_pages) {
        // A slot that now holds another layout for the same (type, page) is left alone. Layouts
        // are destroyed only after their slots are cleared.
        if (FxEditPageStream(entry.type, entry.page) == entry.layout.get()) {
            (void)RegisterFxEditPage(entry.type, entry.page, nullptr);
        }
    }
    m_pages.clear();
}

// The background script is a sibling placed before the (3, 3) pane. Only the (3, 3) pane and the
// colour pane open children. A null screen object gives a null background script.
void BeginFxPageSkeleton(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, const SHMIDrawScript* panel)
{
    const CFxEditScreens* screens = CFxEditScreens::Get();
    b.Add<CHMIPaneScript>(S{0}, S{0}, screens != nullptr ? screens->GetPageBackground() : nullptr);
    b.Add<CHMIPane>(S{3}, S{3}).Children();
    b.Add<CLCDPaneBGC>(x, y, kLCDColorBackground).Children();
    if (panel != nullptr) {
        b.Add<CHMIPaneScript>(S{0}, S{0}, panel);
    }
}

void EndFxPageSkeleton(CHMILayoutBuilder& b)
{
    b.End(); // the panel pane
    b.End(); // the pane at (3, 3)
    // Closes the outermost level of the stream, like the final End that the other writers issue
    // before BuildInto.
    b.End();
}

void WriteFxSwitchButton(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, const char* label, int n)
{
    b.Add<CLCDCrsColorBtnSwBF>(x, y, FxParamControlRecord(), label, kColorBtnOn);
    WriteFxPageControlTail(b, n);
}

// The rectangle is turned into a width and height. Every radio writes its own value to the same
// parameter n.
void WriteFxRadioBox(
    CHMILayoutBuilder& b, const SRect16& box, const char* caption, int n, std::span<const SFxRadio> radios)
{
    b.Add<CLCDPaneSelBtnBox>(box.left, box.top, static_cast<S>(box.right - box.left),
         static_cast<S>(box.bottom - box.top), caption)
        .Children();
    for (const SFxRadio& radio : radios) {
        b.Add<CLCDCrsRadioBlue>(radio.x, radio.y, FxParamControlRecord(), radio.label, radio.value);
        WriteFxPageControlTail(b, n);
    }
    b.End();
}

// The frame is a sibling of the value box and dial, not their parent, so all three use the same
// coordinates. For example, x 20 and y 171 put the box at (55, 177) and the dial at (25, 177).
void WriteFxParamCell(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, int n, CHMIValueStepper* stepper)
{
    using namespace fx_page;
    b.Add<CLCDPaneFrameVBoxDSH>(x, y, kCellWidth, kCellHeight);

    b.Element(&CLCDPaneVBoxEditFxWideWS::Create);
    CLCDPaneValueBox::WriteRecord(
        b, static_cast<S>(x + kCellBoxX), static_cast<S>(y + kCellInset), &CUICtrlPrmSelFx::Create);
    CUICtrlPrmS::WriteRecord(b, prm::kUnitAlgo);
    CLCDPaneValueBox::WriteLabels(b, nullptr, nullptr);
    CLCDPaneVBoxEditFxWS::WriteIndex(b, static_cast<std::uint16_t>(n));
    WriteFxPageControlTail(b, n);

    b.Element(&CLCDCrsDialSP::Create);
    CHMIPaneCtrlHolder::WriteRecord(
        b, static_cast<S>(x + kCellDialX), static_cast<S>(y + kCellInset), &CUICtrlPrmSelFx::Create);
    CUICtrlPrmS::WriteRecord(b, prm::kUnitAlgo);
    WriteFxPageControlTail(b, n);
    // These commands follow the dial's tail, so they apply to the dial, the last control written.
    b.Add<LayoutCmdCursorMarginPreset>(kCellFrameStyle);
    b.Add<SetCtrlStepperCmd>(stepper);
}

void WriteFxShelfEqPanel(CHMIDrawScriptBuilder& d)
{
    WriteFxEqBlock(d, true);
    d.End();
}

// Parameter numbering: first is the switch and first + 1 is ATT. Band b starts at first + 2 + 4b.
// With first 0, band 1 uses 6 (TYPE), 9 (Q), 8 (FREQ) and 7 (GAIN).
void WriteFxShelfEqPage(CHMILayoutBuilder& b, const SHMIDrawScript* panel, int first)
{
    CHMIValueStepper* normal = &UIValueSteppers().normal0;
    CHMIValueStepper* gain = &UIValueSteppers().gain;
    BeginFxPageSkeleton(b, S{1}, S{3}, panel);
    WriteFxSwitchButton(b, S{20}, S{10}, "ON", first);
    WriteFxParamCell(b, S{20}, S{171}, first + 1, gain);
    for (std::size_t band = 0; band < kBandColumns.size(); ++band) {
        // Per band: TYPE, GAIN, FREQ, Q; the outer bands show only FREQ and GAIN.
        const int base = first + 2 + 4 * static_cast<int>(band);
        const bool shelf = band == 0 || band == kBandColumns.size() - 1;
        b.Add<CHMIPane>(kBandColumns[band], kBandTop).Children();
        if (!shelf) {
            WriteFxParamCell(b, S{0}, S{0}, base, normal);
            WriteFxParamCell(b, S{0}, kCellStep, base + 3, normal);
        }
        // FREQ and GAIN keep the lower two rows in every band, so the shelving bands line up with
        // the middle ones.
        WriteFxParamCell(b, S{0}, static_cast<S>(2 * kCellStep), base + 2, normal);
        WriteFxParamCell(b, S{0}, static_cast<S>(3 * kCellStep), base + 1, gain);
        b.End();
    }
    EndFxPageSkeleton(b);
}
