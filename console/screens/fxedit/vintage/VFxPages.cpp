/*
 * Writes the layout streams of the FX edit pages for six vintage effect types and registers them
 * in the FX edit page table for as long as a CVFxPages object lives. Each page writer nests panes
 * with Add<...>().Children() and End(), and places each widget in a fixed order: Widget, then any
 * fields or labels of its own, then Bind. The KL-99 and KV-88 pages have blocks that switch
 * between two sub-layouts, and the KL-99 delay window also uses a small drawing. These are built
 * into the CVFxPageParts owned by the page object, because the page stream only holds pointers to
 * them. Register keeps a built layout only if the table accepts it, and the destructor clears only
 * the entries that still point at its own layouts.
 */
#include "console/screens/fxedit/vintage/VFxPages.h"

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/screens/fxedit/FxEditPages.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDSubDispPrmDraw.h"
#include "console/lcd/CUICtrlVar.h"
#include "console/screens/fxedit/vintage/VFxKL99.h"
#include "console/screens/fxedit/vintage/VFxKV88.h"
#include "console/screens/fxedit/vintage/VFxKit.h"
#include "console/screens/fxedit/vintage/VFxPanelScripts.h"
#include "console/screens/fxedit/vintage/VFxWidgets.h"
#include "console/screens/rack/CUICtrlLockRack.h"

#include <span>

namespace {

using S = std::int16_t;
// Written into the CUICtrlPrmS record of every widget placed through Widget, and also into the
// record of the KV-88 radio buttons.
constexpr int kGroup = 2;
// Passed as the last argument of every under panel: KM-33, KH-44, KF-55, KL-99 and KV-88.
constexpr S kToBottom = -1;

// A widget's holder record and its control: group 2 of the edited unit.
void Widget(CHMILayoutBuilder& b, HMIElementFn element, S x, S y, CHMIControl::Factory control)
{
    // The element comes first, then the holder record with the position and control factory, then
    // the group record. Callers append their extra fields or labels after this and before Bind.
    b.Element(element);
    CHMIPaneCtrlHolder::WriteRecord(b, x, y, control);
    CUICtrlPrmS::WriteRecord(b, kGroup);
}

// What every bound widget ends with: the index, the edit lock of the
// selected unit and, when named, the stepper.
void Bind(CHMILayoutBuilder& b, int n, CHMIValueStepper* stepper = nullptr)
{
    WriteBindFxPrmIndex(b, static_cast<S>(n));
    // The same source lock goes on every widget that Bind touches, cast to its CHMICtrlLock base
    // for the command.
    b.Add<SetCtrlLockCmd>(static_cast<CHMICtrlLock*>(&FxSourceLock()));
    // Only Knob and Window pass a stepper; switches, buttons, radios and the KL-99 delay panes
    // bind without one.
    if (stepper != nullptr) {
        b.Add<SetCtrlStepperCmd>(stepper);
    }
}

CHMIValueStepper* Normal()
{
    // Every knob and window shares this one normal0 stepper object.
    return &UIValueSteppers().normal0;
}

void Switch(CHMILayoutBuilder& b, HMIElementFn element, S x, S y, int n,
            CHMIControl::Factory control = &CUICtrlPrmSelFx::Create)
{
    Widget(b, element, x, y, control);
    // No stepper: a switch steps through its own positions.
    Bind(b, n);
}

void Knob(CHMILayoutBuilder& b, HMIElementFn element, S x, S y, int n,
          CHMIControl::Factory control = &CUICtrlPrmSelFx::Create)
{
    Widget(b, element, x, y, control);
    Bind(b, n, Normal());
}

// The sub display of the knob written last: one name line, or two.
void SubDisplay(CHMILayoutBuilder& b, const char* name, const char* second, const CUIValueFormatter* formatter)
{
    if (second == nullptr) {
        // A null formatter is passed through as is; DsKnob gives null when the knob is not
        // decimal. The two-line form writes the second line after the formatter reference.
        b.Add<LayoutCmdAttachCursorObject>(&CLCDSubDispPrmDraw::Make).Str(name).Ref(formatter);
    } else {
        b.Add<LayoutCmdAttachCursorObject>(&CLCDSubDispPrmDraw2S::Make).Str(name).Ref(formatter).Str(second);
    }
}

// A VFD window with its caption and formatter (none: the plain number).
void Window(CHMILayoutBuilder& b, HMIElementFn element, S x, S y, int n, const SHMIPackedImage* caption,
            const CUIValueFormatter* formatter = nullptr, CHMIControl::Factory control = &CUICtrlPrmSelFx::Create)
{
    Widget(b, element, x, y, control);
    // The labels must sit between the control records and the binding, in the same slot where the
    // KM-33 buttons write their fields.
    CVFxCrsValueBoxVFD::WriteLabels(b, caption, formatter);
    Bind(b, n, Normal());
}

// The 27 x 6 caption over the LEVEL window of the grey panels.
const SHMIPackedImage* LevelCaption()
{
    // Shared by the LEVEL windows of KM-33, KH-44 (both channels) and KF-55.
    return VFxLegend("LEVEL", 27, 6);
}

// ---- KM-33 --------------------------------------------------------------------------------------

constexpr int kKM33InMode = 0;
// Parameter indices of the KM-33. kKM33EffId below is a control id, not an index: it is the target
// of the black button's right neighbour.
constexpr int kKM33DimMode = 1;
constexpr int kKM33Eff = 2;
constexpr int kKM33Dir = 3;
constexpr int kKM33Level = 4;
constexpr std::int16_t kKM33EffId = 2;

// One dimension button: its element kind, its x position, and the own value and mask written into
// its fields.
struct SKM33Button {
    HMIElementFn element;
    S x;
    std::int8_t own;
    std::uint16_t mask;
};

} // namespace

void WriteVFxKM33Page(CHMILayoutBuilder& b)
{
    // Five buttons spaced 37 apart (3, 40, …, 151), with own values 0 to 4 and masks passed to
    // WriteFields unchanged.
    const SKM33Button buttons[] = {
        {&CVFxKM33CrsBtnAllOff::Create, 3, 0, 0x0001},  {&CVFxKM33CrsBtnGray::Create, 40, 1, 0x0022},
        {&CVFxKM33CrsBtnGray::Create, 77, 2, 0x0044},   {&CVFxKM33CrsBtnGray::Create, 114, 3, 0x0088},
        {&CVFxKM33CrsBtnBlack::Create, 151, 4, 0x00F0},
    };
    // The nesting is: base pane, then background, then button frame at (119, 52), which holds the
    // five buttons.
    b.Add<CLCDPaneVFxBase>(S{0}, S{0}).Children();
    b.Add<CVFxKM33PaneBg>(S{0}, S{0}).Children();
    b.Add<CVFxKM33PaneBtnFrm>(S{119}, S{52}).Children();
    for (const SKM33Button& button : buttons) {
        Widget(b, button.element, button.x, 2, &CUICtrlPrmSelFx::Create);
        CVFxKM33CrsBtn::WriteFields(b, button.own, button.mask);
        // All five buttons edit the same DIM MODE parameter (index 1); own and mask tell them
        // apart.
        Bind(b, kKM33DimMode);
        // Going down from any button leads nowhere.
        b.Add<SetCursorNeighboursCmd>(static_cast<std::uint8_t>(CHMICursor::kDown), CHMICursor::kNeighbourNone);
        // The last element is found by address, so only the black button at x 151 gets a right
        // neighbour, the EFF switch.
        if (&button == &buttons[std::size(buttons) - 1]) {
            b.Add<SetCursorNeighboursCmd>(static_cast<std::uint8_t>(CHMICursor::kRight), kKM33EffId);
        }
    }
    // Closes the button frame, so the switches and the LEVEL window that follow are children of
    // the background pane.
    b.End();
    Switch(b, &CVFxCrsSlideSwV::Create, 511, 123, kKM33Eff);
    // The id is set right after the EFF switch is written, which makes it the control that the
    // black button's right neighbour names.
    b.Add<SetCtrlIdCmd>(kKM33EffId);
    Switch(b, &CVFxCrsSlideSwV::Create, 551, 123, kKM33Dir);
    // No formatter, so the level shows as a plain number.
    Window(b, &CVFxCrsValueBoxVFD3::Create, 603, 130, kKM33Level, LevelCaption());
    // Closes the background pane; the under panel at y 176 is a sibling of it inside the base
    // pane.
    b.End();
    // The under panel draws the km33Under script and holds only the INPUT MODE switch.
    b.Add<CVFxPaneUnderPanel>(S{0}, S{176}, VFxScripts().km33Under.Script(), kToBottom).Children();
    Switch(b, &CVFxCrsSlideSwH::Create, 523, 23, kKM33InMode);
    b.End();
    // Closes the base pane; the last End closes the page itself.
    b.End();
    b.End(); // the page
}

// ---- KH-44 x2 -----------------------------------------------------------------------------------

namespace {

// Added to every index of channel B. Channel A uses 2 to 11 and channel B uses 12 to 21, while the
// link switches 0 and 1 are not offset.
constexpr int kKH44ChannelB = 10;

// Also used for switches. n is the channel-A index, and the caller adds the channel offset.
struct SKnobAt {
    S x;
    S y;
    int n; // channel A
};

// A knob with its sub display's lines and formatter (none: the plain number).
struct SDsKnob {
    S x;
    S y;
    int n;
    const char* name;
    const char* second;
    bool decimal;
};

void DsKnob(CHMILayoutBuilder& b, HMIElementFn element, const SDsKnob& knob, int offset,
            CHMIControl::Factory control = &CUICtrlPrmSelFx::Create)
{
    // Example: the channel-B LFO-1 RATE has n 3 and offset 10, so it binds to index 13.
    Knob(b, element, knob.x, knob.y, knob.n + offset, control);
    SubDisplay(b, knob.name, knob.second, knob.decimal ? &UIValueFormatters().decimal1 : nullptr);
}

// Writes one channel's background pane at height y, with every index shifted by offset, and closes
// the pane again.
void WriteKH44Channel(CHMILayoutBuilder& b, S y, int offset)
{
    constexpr SDsKnob kKnobs[] = {
        {36, 31, 2, "LFO-1", "DEPTH", true},   {100, 31, 3, "LFO-1", "RATE", false},
        {174, 31, 4, "LFO-2", "DEPTH", true},  {238, 31, 5, "LFO-2", "RATE", false},
        {318, 31, 6, "CENTER", "FREQ", false}, {382, 31, 7, "RESONANCE", nullptr, true},
    };
    constexpr SKnobAt kSwitches[] = {{465, 44, 8}, {522, 44, 9}, {562, 44, 10}};
    b.Add<CVFxKH44PaneBg>(S{0}, y).Children();
    // Every KH-44 channel control, knobs and switches alike, uses the KH-44 control factory.
    for (const SDsKnob& knob : kKnobs) DsKnob(b, &CVFxCrsDialSxxDS::Create, knob, offset, &CUICtrlPrmSelFxKH44::Create);
    for (const SKnobAt& sw : kSwitches) {
        Switch(b, &CVFxCrsSlideSwV::Create, sw.x, sw.y, sw.n + offset, &CUICtrlPrmSelFxKH44::Create);
    }
    // LEVEL is index 11 on channel A and 21 on channel B.
    Window(b, &CVFxCrsValueBoxVFD3::Create, 610, 59, 11 + offset, LevelCaption());
    b.End();
}

} // namespace

void WriteVFxKH44Page(CHMILayoutBuilder& b)
{
    b.Add<CLCDPaneVFxBase>(S{0}, S{0}).Children();
    WriteKH44Channel(b, 0, 0);
    // Channel B sits 98 below channel A and uses offset 10.
    WriteKH44Channel(b, 98, kKH44ChannelB);
    // The under panel starts at y 195, below both channel panes.
    b.Add<CVFxPaneUnderPanel>(S{0}, S{195}, VFxScripts().kh44Under.Script(), kToBottom).Children();
    // The two link switches use indices 0 and 1 without an offset, so both channels share them.
    Switch(b, &CVFxCrsSlideSwH::Create, 117, 13, 0, &CUICtrlPrmSelFxKH44::Create);
    Switch(b, &CVFxCrsSlideSwH::Create, 197, 13, 1, &CUICtrlPrmSelFxKH44::Create);
    b.End();
    b.End();
    b.End(); // the page
}

// ---- KF-55 --------------------------------------------------------------------------------------

void WriteVFxKF55Page(CHMILayoutBuilder& b)
{
    // Indices 0 to 3. All four knobs use the decimal1 formatter; CENTER FREQ shows two lines and
    // the others one.
    constexpr SDsKnob kKnobs[] = {{31, 49, 0, "FEEDBACK", nullptr, true},
                                  {111, 49, 1, "CENTER", "FREQ", true},
                                  {175, 49, 2, "RATE", nullptr, true},
                                  {239, 49, 3, "DEPTH", nullptr, true}};
    // Indices 5 to 7 for the horizontal slides and 8 and 9 for the vertical ones. Index 4 is the
    // mode dial.
    constexpr SKnobAt kSlidesH[] = {{263, 135, 5}, {461, 115, 6}, {461, 135, 7}};
    constexpr SKnobAt kSlidesV[] = {{525, 53, 8}, {565, 53, 9}};
    constexpr int kMode = 4;
    constexpr int kLevel = 10;
    b.Add<CLCDPaneVFxBase>(S{0}, S{0}).Children();
    b.Add<CVFxKF55PaneBg>(S{0}, S{0}).Children();
    for (const SDsKnob& knob : kKnobs) DsKnob(b, &CVFxCrsDialSxxDS::Create, knob, 0);
    // The mode dial is bound like a switch, without a stepper.
    Switch(b, &CVFxKF55ModeCrsDial::Create, 389, 49, kMode);
    for (const SKnobAt& sw : kSlidesH) Switch(b, &CVFxCrsSlideSwH::Create, sw.x, sw.y, sw.n);
    for (const SKnobAt& sw : kSlidesV) Switch(b, &CVFxCrsSlideSwV::Create, sw.x, sw.y, sw.n);
    // The background pane closes before LEVEL, so unlike on the KM-33, the LEVEL window here is a
    // child of the base pane.
    b.End();
    Window(b, &CVFxCrsValueBoxVFD3::Create, 610, 119, kLevel, LevelCaption());
    // The under panel gets no script and no Children call, so only two Ends follow: one for the
    // base pane and one for the page.
    b.Add<CVFxPaneUnderPanel>(S{0}, S{177}, nullptr, kToBottom);
    b.End();
    b.End(); // the page
}

// ---- KL-99 x2 -----------------------------------------------------------------------------------

namespace {

// Channel B offset, the delay time index, and the SYNC and NOTE indices of channel A.
constexpr int kKL99ChannelB = 16;
constexpr int kKL99Time = 7;
constexpr int kKL99Sync = 16;
constexpr int kKL99Note = 17;
// Control ids that link the second link switch and the channel-A DLY EXP window for cursor moves.
constexpr std::int16_t kKL99CoupleId = 1;
constexpr std::int16_t kKL99ExpandId = 13;

// The delay window of one channel: the time in milliseconds (SYNC off) or
// the note with the resulting time below it (SYNC on).
void WriteKL99DelayLayouts(CVFxPageParts& parts, int offset, const CHMILayout*& off, const CHMILayout*& on)
{
    // The "MS" unit caption is kept in parts because the script pane of the off layout points to
    // it.
    CHMIDrawScriptBuilder unit;
    unit.Image(0, 0, VFxLegend("MS", 11, 5)).End();
    const SHMIDrawScript* unitCaption = parts.Keep(unit);

    // Both windows carry the same 24 x 6 caption.
    const SHMIPackedImage* caption = VFxLegend("DELAY", 24, 6);
    // The off layout is the time window with the microsecond control. Its child pane draws the
    // unit caption at (64, 19). The first End closes the window's children and the second closes
    // the layout.
    CHMILayoutBuilder a;
    Widget(a, &CVFxCrsValueBoxVFD4RV::Create, 0, 2, &CUICtrlPrmSelFxKL99DlyUSec::Create);
    CVFxCrsValueBoxVFD::WriteLabels(a, caption, nullptr);
    Bind(a, kKL99Time + offset);
    a.Children();
    a.Add<CHMIPaneScript>(S{64}, S{19}, unitCaption);
    a.End();
    a.End();
    off = parts.Keep(a);

    // The on layout is the note window. Its child pane is bound to the same time index, so the
    // resulting time shows below the note.
    CHMILayoutBuilder b;
    Widget(b, &CVFxCrsValueBoxVFD5::Create, 0, 2, &CUICtrlPrmSelFx::Create);
    CVFxCrsValueBoxVFD::WriteLabels(b, caption, &UIValueFormatters().noteValues);
    Bind(b, kKL99Note + offset);
    b.Children();
    Widget(b, &CLCDPaneKL99DlyMSec::Create, 29, 32, &CUICtrlPrmSelFx::Create);
    Bind(b, kKL99Time + offset);
    b.End();
    b.End();
    on = parts.Keep(b);
}

// Writes one channel's background pane at height y, with indices shifted by offset. Channel B uses
// 16.
void WriteKL99Channel(CHMILayoutBuilder& b, CVFxPageParts& parts, S y, int offset)
{
    struct SButton {
        S x;
        S y;
        int n;
        const char* label;
    };
    // Four columns 46 apart and two rows 32 apart. Example: SYNC is index 16 on channel A and 32
    // on channel B.
    constexpr SButton kButtons[] = {{0, 0, 14, "EFF"},    {46, 0, 2, "FILTER"}, {92, 0, 3, "X2"},
                                    {138, 0, 4, "PHASE"}, {0, 32, 15, "DIR"},   {46, 32, 5, "MOD"},
                                    {92, 32, 6, "FB INV"}, {138, 32, 16, "SYNC"}};
    // Both delay layouts must exist before the toggle block below is written, since it takes their
    // pointers.
    const CHMILayout* off = nullptr;
    const CHMILayout* on = nullptr;
    WriteKL99DelayLayouts(parts, offset, off, on);
    b.Add<CVFxKL99PaneBg>(S{0}, y).Children();
    b.Add<CHMIPane>(S{96}, S{17}).Children();
    for (const SButton& button : kButtons) {
        Widget(b, &CVFxKL99CrsBtn::Create, button.x, button.y, &CUICtrlPrmSelFx::Create);
        CVFxKL99CrsBtn::WriteFields(b, VFxLegend(button.label, 36, 6));
        Bind(b, button.n + offset);
    }
    // Closes the button pane; the delay parts and windows that follow belong to the channel
    // background.
    b.End();
    // The indicator reads the same time index as both delay layouts.
    Widget(b, &CLCDPaneKL99DlyIndicator::Create, 380, 19, &CUICtrlPrmSelFx::Create);
    Bind(b, kKL99Time + offset);
    // The block at (300, 37), 81 × 42, shows off or on depending on the SYNC parameter (16 +
    // offset).
    b.Add<CLCDPaneSelFxToggleCtrlPrmBlk>(S{300}, S{37}, S{81}, S{42}, off, on,
                                         static_cast<std::uint16_t>(kKL99Sync + offset), std::uint8_t{0});
    // FB, OUTPUT, RATE and DEPTH use indices 9 to 12, and only RATE and DEPTH use the KL-99
    // control factory.
    const struct {
        S x;
        int n;
        CHMIControl::Factory control;
        const char* caption;
    } windows[] = {{390, 9, &CUICtrlPrmSelFx::Create, "FB"},
                   {460, 10, &CUICtrlPrmSelFx::Create, "OUTPUT"},
                   {551, 11, &CUICtrlPrmSelFxKL99::Create, "RATE"},
                   {621, 12, &CUICtrlPrmSelFxKL99::Create, "DEPTH"}};
    for (const auto& window : windows) {
        Window(b, &CVFxCrsValueBoxVFD2::Create, window.x, 39, window.n + offset, VFxCaption(window.caption), nullptr,
               window.control);
    }
    // Closes the channel background pane.
    b.End();
}

} // namespace

void WriteVFxKL99Page(CHMILayoutBuilder& b, CVFxPageParts& parts)
{
    // Both DLY EXP windows share the decimal2 formatter.
    const CUIValueFormatter* expansion = &UIValueFormatters().decimal2;
    b.Add<CLCDPaneVFxBase>(S{0}, S{0}).Children();
    WriteKL99Channel(b, parts, 0, 0);
    // Channel B sits at y 95 with offset 16.
    WriteKL99Channel(b, parts, 95, kKL99ChannelB);
    b.Add<CVFxPaneUnderPanel>(S{0}, S{189}, VFxScripts().kl99Under.Script(), kToBottom).Children();
    Switch(b, &CVFxCrsSlideSwH::Create, 117, 19, 0);
    Switch(b, &CVFxCrsSlideSwH::Create, 197, 19, 1);
    // These two commands follow the second link switch: they give it id 1 and send its right move
    // to channel A's DLY EXP window.
    b.Add<SetCtrlIdCmd>(kKL99CoupleId);
    b.Add<SetCursorNeighboursCmd>(static_cast<std::uint8_t>(CHMICursor::kRight), kKL99ExpandId);
    Window(b, &CVFxCrsValueBoxVFD3::Create, 505, 10, 13, VFxCaption("DLY EXP"), expansion);
    // The id and left neighbour attach to channel A's DLY EXP (index 13), leading back to the link
    // switch. Channel B's window follows with index 29.
    b.Add<SetCtrlIdCmd>(kKL99ExpandId);
    b.Add<SetCursorNeighboursCmd>(static_cast<std::uint8_t>(CHMICursor::kLeft), kKL99CoupleId);
    Window(b, &CVFxCrsValueBoxVFD3::Create, 606, 10, 13 + kKL99ChannelB, VFxCaption("DLY EXP"), expansion);
    b.End();
    b.End();
    b.End(); // the page
}

// ---- KE-77 --------------------------------------------------------------------------------------

namespace {

constexpr std::int16_t kKE77ModeId = 1;

// Sets the cursor neighbour on one side of the widget written just before.
void Neighbour(CHMILayoutBuilder& b, std::uint8_t side, std::int16_t id)
{
    b.Add<SetCursorNeighboursCmd>(side, id);
}

} // namespace

void WriteVFxKE77Page(CHMILayoutBuilder& b)
{
    constexpr auto kLeft = static_cast<std::uint8_t>(CHMICursor::kLeft);
    constexpr auto kRight = static_cast<std::uint8_t>(CHMICursor::kRight);
    // Indices: BASS 4, TREBLE 5, REVERB VOL 7, REPEAT RATE 2, INTENSITY 3, ECHO VOL 6. None of
    // them uses a formatter.
    constexpr SDsKnob kUpper[] = {{362, 41, 4, "BASS", nullptr, false},
                                  {432, 41, 5, "TREBLE", nullptr, false},
                                  {502, 41, 7, "REVERB VOL", nullptr, false}};
    constexpr SDsKnob kRepeat{362, 122, 2, "REPEAT RATE", nullptr, false};
    constexpr SDsKnob kLower[] = {{432, 122, 3, "INTENSITY", nullptr, false}, {502, 122, 6, "ECHO VOL", nullptr, false}};
    struct SWindow {
        S x;
        int n;
        const char* caption;
        bool pan;
    };
    // Indices 9 to 14 along y 204. Only the three PAN windows use the pan formatter.
    constexpr SWindow kWindows[] = {{14, 9, "PAN HS", true},     {98, 10, "PAN HM", true},
                                    {182, 11, "PAN HL", true},   {299, 12, "TAPE DST", false},
                                    {393, 13, "WF RATE", false}, {477, 14, "WF DEPTH", false}};
    b.Add<CLCDPaneVFxBase>(S{0}, S{0}).Children();
    // Unlike the other pages, the background pane starts at x 60.
    b.Add<CVFxKE77PaneBg>(S{60}, S{0}).Children();
    // The two seesaw switches use indices 0 and 15.
    Switch(b, &CVFxKE77CrsSeesawSwV::Create, 29, 138, 0);
    Switch(b, &CVFxKE77CrsSeesawSwV::Create, 90, 138, 15);
    DsKnob(b, &CVFxKE77CrsDialDS::Create, {144, 122, 8, "DIRECT", nullptr, false}, 0);
    // From DIRECT, right goes to the mode dial (id 1).
    Neighbour(b, kRight, kKE77ModeId);
    Switch(b, &CVFxKE77CrsDialMS::Create, 253, 78, 1);
    // The id is given to the mode dial just written (index 1).
    b.Add<SetCtrlIdCmd>(kKE77ModeId);
    for (const SDsKnob& knob : kUpper) DsKnob(b, &CVFxKE77CrsDialDS::Create, knob, 0);
    DsKnob(b, &CVFxKE77CrsDialDS::Create, kRepeat, 0);
    // From REPEAT RATE, left goes back to the mode dial.
    Neighbour(b, kLeft, kKE77ModeId);
    for (const SDsKnob& knob : kLower) DsKnob(b, &CVFxKE77CrsDialDS::Create, knob, 0);
    for (const SWindow& window : kWindows) {
        Window(b, &CVFxCrsValueBoxVFD3::Create, window.x, 204, window.n, VFxCaption(window.caption),
               window.pan ? &UIValueFormatters().pan : nullptr);
        // The first window gets no left neighbour and the last gets no right neighbour, closing
        // the row at both ends.
        if (&window == &kWindows[0]) Neighbour(b, kLeft, CHMICursor::kNeighbourNone);
        if (&window == &kWindows[std::size(kWindows) - 1]) Neighbour(b, kRight, CHMICursor::kNeighbourNone);
    }
    b.End();
    b.End();
    b.End(); // the page
}

// ---- KV-88 --------------------------------------------------------------------------------------

namespace {

// One parameter drives both the radio buttons and the choice of layout in all three KV-88 blocks.
constexpr int kKV88Mode = 1;
constexpr int kNoIndex = -1; // a blank window

// The side whose cursor neighbour is set to none after the window is written.
enum class EStay : std::uint8_t { kNone, kLeft, kRight };

struct SKV88Window {
    S x;
    S y;
    HMIElementFn kind;
    int n;
    const CUIValueFormatter* formatter;
    const char* caption;
    EStay stay;
};

// A window that shows nothing and edits nothing: a byte control without a
// variable (it reads 0), no lock, no stepper, every cell blank.
void WriteBlankWindow(CHMILayoutBuilder& b, const SKV88Window& w)
{
    // Follows the same order as Widget plus labels, but with a CUICtrlVar record instead of the
    // group record, and with no Bind.
    b.Element(w.kind);
    CHMIPaneCtrlHolder::WriteRecord(b, w.x, w.y, &CUICtrlVar<char>::Create);
    CUICtrlVar<char>::WriteRecord(b, nullptr, 0, 0);
    CVFxCrsValueBoxVFD::WriteLabels(b, VFxCaption(w.caption), &VFxKit().blank);
}

// Builds a standalone layout of the given windows, closes it with End, and keeps it in parts. The
// returned pointer lives as long as parts does.
const CHMILayout* WriteKV88Layout(CVFxPageParts& parts, std::span<const SKV88Window> windows)
{
    CHMILayoutBuilder b;
    for (const SKV88Window& w : windows) {
        if (w.n == kNoIndex) {
            WriteBlankWindow(b, w);
        } else {
            Window(b, w.kind, w.x, w.y, w.n, VFxCaption(w.caption), w.formatter);
        }
        if (w.stay == EStay::kRight) {
            b.Add<SetCursorNeighboursCmd>(static_cast<std::uint8_t>(CHMICursor::kRight), CHMICursor::kNeighbourNone);
        } else if (w.stay == EStay::kLeft) {
            b.Add<SetCursorNeighboursCmd>(static_cast<std::uint8_t>(CHMICursor::kLeft), CHMICursor::kNeighbourNone);
        }
    }
    b.End();
    return parts.Keep(b);
}

struct SKV88Layouts {
    const CHMILayout* reverb;
    const CHMILayout* nonLinear;
};

// REVERB uses indices 2 to 6. NON LINEAR uses 20, 21, 22 and 24, with a blank REV SEL in between.
SKV88Layouts WriteKV88TopLayouts(CVFxPageParts& parts)
{
    const SKV88Formatters& f = KV88Formatters();
    const HMIElementFn vfd2 = &CVFxCrsValueBoxVFD2::Create;
    const HMIElementFn vfd3 = &CVFxCrsValueBoxVFD3::Create;
    const CUIValueFormatter* damp = &UIValueFormatters().decimal2;
    const SKV88Window reverb[] = {
        {0, 2, vfd3, 2, nullptr, "PRE DLY", EStay::kNone},       {90, 2, vfd2, 3, &f.revTimeA, "REV TIME", EStay::kNone},
        {160, 2, vfd3, 4, damp, "HF DAMP", EStay::kNone},        {250, 2, vfd3, 5, &f.program, "REV SEL", EStay::kNone},
        {340, 2, vfd2, 6, nullptr, "OUTPUT", EStay::kNone},
    };
    const SKV88Window nonLinear[] = {
        {0, 2, vfd3, 20, nullptr, "PRE DLY", EStay::kNone},      {90, 2, vfd2, 21, &f.revTimeB, "REV TIME", EStay::kNone},
        {160, 2, vfd3, 22, nullptr, "GATE TIME", EStay::kNone},  {250, 2, vfd3, kNoIndex, nullptr, "REV SEL", EStay::kNone},
        {340, 2, vfd2, 24, nullptr, "OUTPUT", EStay::kNone},
    };
    return {WriteKV88Layout(parts, reverb), WriteKV88Layout(parts, nonLinear)};
}

SKV88Layouts WriteKV88EqLayouts(CVFxPageParts& parts)
{
    const SKV88Formatters& f = KV88Formatters();
    const HMIElementFn vfd2 = &CVFxCrsValueBoxVFD2::Create;
    const HMIElementFn vfd3 = &CVFxCrsValueBoxVFD3::Create;
    const CUIValueFormatter* q = &UIValueFormatters().decimal1;
    // Eight windows in rows at y 2, 35 and 68, with columns Q, FREQ and GAIN at x 0, 70 and 160.
    // The low row has no Q, so its FREQ keeps the left stay. Example: first 7 gives 7 to 14, and
    // first 25 gives 25 to 32.
    auto windows = [&](int first) {
        return std::array<SKV88Window, 8>{{
            {0, 2, vfd2, first, q, "Q", EStay::kNone},
            {70, 2, vfd3, first + 1, &f.high, "FREQ", EStay::kNone},
            {160, 2, vfd3, first + 2, nullptr, "GAIN", EStay::kRight},
            {0, 35, vfd2, first + 3, q, "Q", EStay::kLeft},
            {70, 35, vfd3, first + 4, &f.mid, "FREQ", EStay::kNone},
            {160, 35, vfd3, first + 5, nullptr, "GAIN", EStay::kRight},
            {70, 68, vfd3, first + 6, &f.low, "FREQ", EStay::kLeft},
            {160, 68, vfd3, first + 7, nullptr, "GAIN", EStay::kRight},
        }};
    };
    const auto reverb = windows(7);
    const auto nonLinear = windows(25);
    return {WriteKV88Layout(parts, reverb), WriteKV88Layout(parts, nonLinear)};
}

SKV88Layouts WriteKV88AttackLayouts(CVFxPageParts& parts)
{
    const HMIElementFn vfd2 = &CVFxCrsValueBoxVFD2::Create;
    const HMIElementFn vfd3 = &CVFxCrsValueBoxVFD3::Create;
    auto windows = [&](bool blank) {
        // blank replaces every index with kNoIndex. REVERB uses 15 to 19, and all five NON LINEAR
        // windows are blank.
        auto n = [blank](int index) { return blank ? kNoIndex : index; };
        return std::array<SKV88Window, 5>{{
            {0, 2, vfd3, n(15), nullptr, "DENSITY", EStay::kNone},
            {90, 2, vfd2, n(16), nullptr, "GAIN", EStay::kNone},
            {160, 2, vfd3, n(17), nullptr, "ATTACK", EStay::kNone},
            {250, 2, vfd3, n(18), nullptr, "DENS", EStay::kNone},
            {340, 2, vfd2, n(19), nullptr, "LEVEL", EStay::kRight},
        }};
    };
    const auto reverb = windows(false);
    const auto nonLinear = windows(true);
    return {WriteKV88Layout(parts, reverb), WriteKV88Layout(parts, nonLinear)};
}

void WriteKV88Block(CHMILayoutBuilder& b, SPoint16 at, S width, const SKV88Layouts& layouts)
{
    // Each block is 30 high, and the mode parameter picks between its two layouts.
    b.Add<CLCDPaneSelFxToggleCtrlPrmBlk>(at.x, at.y, width, S{30}, layouts.reverb, layouts.nonLinear,
                                         static_cast<std::uint16_t>(kKV88Mode), std::uint8_t{0});
}

} // namespace

void WriteVFxKV88Page(CHMILayoutBuilder& b, CVFxPageParts& parts)
{
    // Both radio buttons share this image.
    const SHMIPackedImage* program = VFxKV88ProgramButton().Image();
    b.Add<CLCDPaneVFxBase>(S{0}, S{0}).Children();
    b.Add<CVFxKV88PaneBg>(S{0}, S{0}).Children();
    // Two radio buttons at y 23 and 38 with own values 0 and 1.
    for (const auto& [y, own] : {std::pair<S, std::int8_t>{23, 0}, std::pair<S, std::int8_t>{38, 1}}) {
        b.Element(&CLCDCrsRadioBmp::Create);
        // The radio writes its own holder record. It is given the factory together with a writer
        // for the same group record that Widget adds.
        CLCDCrsRadioBmp::WriteRecord(b, 102, y,
                                     {&CUICtrlPrmSelFx::Create, [](CHMILayoutBuilder& r) { CUICtrlPrmS::WriteRecord(r, kGroup); }},
                                     program, own);
        Bind(b, kKV88Mode);
    }
    WriteKV88Block(b, {174, 20}, 401, WriteKV88TopLayouts(parts));
    // BALANCE uses index 0 and shows a plain number.
    Window(b, &CVFxCrsValueBoxVFD3::Create, 598, 22, 0, VFxCaption("BALANCE"));
    // Closes the background pane; the under panel starts at y 70.
    b.End();
    b.Add<CVFxPaneUnderPanel>(S{0}, S{70}, VFxScripts().kv88Under.Script(), kToBottom).Children();
    WriteKV88Block(b, {264, 11}, 241, WriteKV88EqLayouts(parts));
    // The FURTHER pane takes a byte field and then only the mode index, with no lock or stepper,
    // unlike Bind.
    Widget(b, &CVFxKV88PaneFURTHER::Create, 102, 129, &CUICtrlPrmSelFx::Create);
    b.S8(0);
    WriteBindFxPrmIndex(b, static_cast<S>(kKV88Mode));
    WriteKV88Block(b, {174, 119}, 401, WriteKV88AttackLayouts(parts));
    // Closes the under panel, then the base pane, then the page.
    b.End();
    b.End();
    b.End(); // the page
}

// ---- registration -------------------------------------------------------------------------------

CVFxPages::CVFxPages()
{
    (void)VFxKit();
    (void)VFxScripts();
    (void)VfdGlyphImage();
    // These three writers need no parts, so they share one table. Each one gets a fresh builder.
    const std::pair<int, void (*)(CHMILayoutBuilder&)> pages[] = {
        {vfx::kKM33Type, &WriteVFxKM33Page},
        {vfx::kKH44Type, &WriteVFxKH44Page},
        {vfx::kKF55Type, &WriteVFxKF55Page},
    };
    for (const auto& [type, write] : pages) {
        CHMILayoutBuilder b;
        write(b);
        Register(type, b);
    }
    CHMILayoutBuilder ke77;
    WriteVFxKE77Page(ke77);
    Register(vfx::kKE77Type, ke77);
    CHMILayoutBuilder kv88;
    // KV-88 and KL-99 write their sub-layouts into m_parts, which must outlive the registered
    // pages.
    WriteVFxKV88Page(kv88, m_parts);
    Register(vfx::kKV88Type, kv88);
    CHMILayoutBuilder kl99;
    WriteVFxKL99Page(kl99, m_parts);
    Register(vfx::kKL99Type, kl99);
}

CVFxPages::~CVFxPages()
{
    for (const SPage& page : m_pages) {
        // An entry is cleared only if the table still holds this object's layout, so a page
        // registered over it later stays in place.
        if (FxEditPageStream(page.type, 0) == page.layout.get()) {
            (void)RegisterFxEditPage(page.type, 0, nullptr);
        }
    }
}

void CVFxPages::Register(int type, CHMILayoutBuilder& builder)
{
    auto layout = std::make_unique<CHMILayout>();
    builder.BuildInto(*layout);
    // If the table refuses the page, the layout is not kept and is freed when this call returns.
    if (RegisterFxEditPage(type, 0, layout.get())) {
        m_pages.push_back({type, std::move(layout)});
    }
}

const CHMILayout* CVFxPageParts::Keep(CHMILayoutBuilder& builder)
{
    // The pointer stays valid as the vector grows, because only the unique_ptrs move and the
    // layouts they own do not.
    m_layouts.push_back(std::make_unique<CHMILayout>());
    builder.BuildInto(*m_layouts.back());
    return m_layouts.back().get();
}

const SHMIDrawScript* CVFxPageParts::Keep(CHMIDrawScriptBuilder& builder)
{
    // Returns the script inside the kept data, valid as long as this object lives.
    m_drawings.push_back(std::make_unique<CHMIDrawScriptData>());
    builder.BuildInto(*m_drawings.back());
    return m_drawings.back()->Script();
}
