// The CH STRIP x2 pages' registration and the enhancer/de-esser page: per
// side an ON button, the ENHANCER / DE-ESSER choice and the enhancer block,
// whose knobs (SENS, FREQ, MIX or FREQ, THRE) follow the choice. Also the
// knob layouts of the gate block (expander, or gate for GATE and DUCKING).

#include "console/screens/fxedit/pages/ChStripPages.h"

#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/screens/fxedit/FxValueBoxes.h"
#include "console/screens/fxedit/FxEditPages.h"
#include "console/screens/fxedit/FxEditScreens.h"
#include "console/screens/fxedit/pages/ChStripPanes.h"
#include "console/screens/fxedit/pages/ChStripPagesParts.h"
#include "console/screens/fxedit/pages/FxPageParts.h"
#include "console/screens/rack/CUICtrlPrmRack.h"

namespace {

using S = std::int16_t;
using fx_chstrip::kSideBOffset;

// Side-A parameters of the enhancer section.
enum : int {
    // Side-A indices; each side-B index is kSideBOffset further on.
    kEnhSwitch = 17,
    kEnhSel = 18,
    kEnhFreq = 19,
    kEnhSens = 20,
    kEnhMix = 21,
    kEnhThre = 22,
};

// Side-A parameters of the gate of the dynamics section.
enum : int {
    kGateThre = 2,
    kGateRatio = 3,
    kGateKnee = 4,
    kGateRange = 5,
    kGateAtk = 6,
    kGateRel = 7,
    kGateHold = 8,
};

constexpr S kEnhKnobDialY = 15;
// The direction code SetCursorNeighboursCmd takes for the right neighbour.
constexpr std::uint8_t kRight = 3;

// One cell per side, kept outside the object so that the static DelayValueCell can return them.
constinit std::int32_t g_delayCellA = 0;
constinit std::int32_t g_delayCellB = 0;

struct SBlockKnob {
    S boxX;
    int n;
    bool gain;
    // Null makes WriteFxParamKnob use its default parameter box.
    HMIElementFn box = nullptr; // the parameter box unless named
};

// One layout of a block; the last knob's right neighbour is the unused id
// that keeps the focus where it is.
void WriteBlockKnobs(CHMILayout& layout, std::initializer_list<SBlockKnob> knobs, int offset)
{
    // Each layout gets its own builder and is built straight into the given layout, apart from any
    // page.
    CHMILayoutBuilder b;
    for (const SBlockKnob& knob : knobs) {
        WriteFxParamKnob(b, knob.boxX, kEnhKnobDialY, knob.n + offset, ChStripStepper(knob.gain), knob.box);
    }
    // Follows the last knob, so only that knob's right move goes to kStayId.
    b.Add<SetCursorNeighboursCmd>(kRight, fx_chstrip_pages::kStayId);
    b.End();
    b.BuildInto(layout);
}

} // namespace

CHMIValueStepper* ChStripStepper(bool gain)
{
    // The cast gives both branches of the conditional one pointer type. Both return shared stepper
    // objects, not a new one.
    return gain ? static_cast<CHMIValueStepper*>(&UIValueSteppers().gain) : &UIValueSteppers().normal0;
}

void WriteChStripOnButton(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, int n)
{
    b.Add<CLCDCrsColorBtnSwBF>(x, y, FxParamControlRecord(), "ON", kColorBtnOn);
    // The tail binds the button to parameter n.
    WriteFxPageControlTail(b, n);
}

void WriteChStripFrame(CHMILayoutBuilder& b)
{
    const CFxEditScreens* screens = CFxEditScreens::Get();
    // With no screens object the page gets a null background script.
    b.Add<CHMIPaneScript>(S{0}, S{0}, screens != nullptr ? screens->GetPageBackground() : nullptr);
    // The pane is left open; each page writer must close it with an End after its side panels.
    b.Add<CHMIPane>(S{3}, S{3}).Children();
}

// Only side 0 selects A; any other value, such as 5, gives B.
std::int32_t& CFxChStripPages::DelayValueCell(int side) noexcept { return side == 0 ? g_delayCellA : g_delayCellB; }

CFxChStripPages::CFxChStripPages()
{
    WriteGateLayouts();
    WriteEnhancerLayouts();
    WriteEnhancerPage();
    // Side 0 builds m_eqPanel and side 1 reuses its script, so this order is required.
    WriteEqPage(0);
    WriteEqPage(1);
    WriteDelayPage();
    // The tables keep pointers to members, which is why copying is deleted and the destructor
    // unregisters them.
    RegisterFxChStripGateLayouts(&m_gateLayouts[0], &m_gateLayouts[1], &m_gateLayouts[2], &m_gateLayouts[3]);
    RegisterFxChStripEnhLayouts(&m_enhLayouts[0], &m_enhLayouts[1], &m_enhLayouts[2], &m_enhLayouts[3]);
    for (int page = 0; page < fx_chstrip::kPages; ++page) {
        (void)RegisterFxEditPage(fx_chstrip::kType, page, GetPage(page));
    }
}

CFxChStripPages::~CFxChStripPages()
{
    for (int page = 0; page < fx_chstrip::kPages; ++page) {
        // Clears the entry only if it still points at this object's page, so a registration made
        // later by another instance survives.
        if (FxEditPageStream(fx_chstrip::kType, page) == GetPage(page)) {
            (void)RegisterFxEditPage(fx_chstrip::kType, page, nullptr);
        }
    }
    // Key 1 holds m_enhLayouts[0] (and m_gateLayouts[0] below) only while this object's layouts
    // are registered.
    if (FxChStripEnhLayout(1) == &m_enhLayouts[0]) {
        RegisterFxChStripEnhLayouts(nullptr, nullptr, nullptr, nullptr);
    }
    if (FxChStripGateLayout(1) == &m_gateLayouts[0]) {
        RegisterFxChStripGateLayouts(nullptr, nullptr, nullptr, nullptr);
    }
}

const CHMILayout* CFxChStripPages::GetPage(int page) const noexcept
{
    // Indices outside 0..3 give null. For example, page 4 returns null.
    return page >= 0 && page < fx_chstrip::kPages ? &m_pages[static_cast<std::size_t>(page)] : nullptr;
}

const CHMILayout* CFxChStripPages::GetEnhancerLayout(int n) const noexcept
{
    return n >= 0 && n < 4 ? &m_enhLayouts[static_cast<std::size_t>(n)] : nullptr;
}

const CHMILayout* CFxChStripPages::GetGateLayout(int n) const noexcept
{
    return n >= 0 && n < 4 ? &m_gateLayouts[static_cast<std::size_t>(n)] : nullptr;
}

void CFxChStripPages::WriteEnhancerLayouts()
{
    for (int side = 0; side < 2; ++side) {
        const int offset = side * kSideBOffset;
        // Enhancer layouts go to index side and de-esser layouts to 2 + side. This matches the
        // registration order enhancer A, B, de-esser A, B. The de-esser leaves x 2 empty so FREQ
        // keeps its place at 62.
        WriteBlockKnobs(m_enhLayouts[static_cast<std::size_t>(side)],
            {{2, kEnhSens, false}, {62, kEnhFreq, false}, {122, kEnhMix, false}}, offset);
        WriteBlockKnobs(
            m_enhLayouts[static_cast<std::size_t>(2 + side)], {{62, kEnhFreq, false}, {122, kEnhThre, true}}, offset);
    }
}

void CFxChStripPages::WriteGateLayouts()
{
    // The attack reads in milliseconds from the attack-time table.
    const HMIElementFn attack = &CLCDPaneVBoxEditFxAtkTime::Create;
    for (int side = 0; side < 2; ++side) {
        const int offset = side * kSideBOffset;
        WriteBlockKnobs(m_gateLayouts[static_cast<std::size_t>(side)],
            {{2, kGateThre, true}, {62, kGateRatio, false}, {122, kGateKnee, false}, {182, kGateAtk, false, attack},
                {242, kGateRel, false}},
            offset);
        // The gate layout sits at 2 + side, after the expander layouts at index side.
        WriteBlockKnobs(m_gateLayouts[static_cast<std::size_t>(2 + side)],
            {{2, kGateThre, true}, {62, kGateRange, false}, {122, kGateAtk, false, attack}, {182, kGateHold, false},
                {242, kGateRel, false}},
            offset);
    }
}

void CFxChStripPages::WriteEnhancerPage()
{
    using namespace fx_page;
    CHMILayoutBuilder b;
    WriteChStripFrame(b);
    for (int side = 0; side < 2; ++side) {
        const int offset = side * kSideBOffset;
        // Each side has its own draw script because the side letter differs; it is built before
        // the panel that shows it.
        CHMIDrawScriptBuilder d;
        d.LCDTextStyle().Colors(kLCDColorText, kLCDColorBackground);
        d.Erase({0, 0, 681, 111});
        d.TextAt(264, 5, "ENHANCER/DE-ESSER");
        d.TextAt(408, 5, side == 0 ? "A" : "B");
        d.End();
        d.BuildInto(m_enhPanels[static_cast<std::size_t>(side)]);

        // Side A's panel starts at y 2 and side B's at y 117 inside the pane at (3, 3).
        b.Add<CLCDPaneBGC>(S{9}, static_cast<S>(side == 0 ? 2 : 117), kLCDColorBackground).Children();
        b.Add<CHMIPaneScript>(S{0}, S{0}, m_enhPanels[static_cast<std::size_t>(side)].Script());
        b.Add<CHMIPane>(S{0}, S{0}).Children();
        WriteChStripOnButton(b, S{10}, S{10}, kEnhSwitch + offset);
        b.Add<CLCDPaneSelBtnBox>(S{113}, S{46}, S{96}, S{46}, static_cast<const char*>(nullptr)).Children();
        WriteFxRadio(b, S{5}, S{5}, "ENHANCER", 0, kEnhSel + offset);
        WriteFxRadio(b, S{5}, S{25}, "DE-ESSER", 1, kEnhSel + offset);
        b.End(); // the choice
        b.End(); // the pane at (0, 0)
        b.Element(&CLCDPanePrmBlkFxChStripEnh::Create);
        // Writes the block's record right after its element. The trailing side byte is read back
        // by the block's constructor.
        CLCDPanePrmBlkFxChStrip::WriteRecord(b, S{272}, S{37}, S{182}, S{68}, static_cast<std::uint8_t>(side));
        b.End(); // the side panel
    }
    b.End(); // the pane at (3, 3)
    b.End();
    b.BuildInto(m_pages[fx_chstrip::kEnhancerPage]);
}
