/*
 * Builds the layout streams of the 4-band and 8-band EQ columns once, inside one function-local
 * static, and hands out pointers to them. Each Build function fills its own CHMILayoutBuilder with
 * pane records and control-setup commands, then Finish ends the stream and moves it into its
 * CHMILayout. Some layouts point at others: the shelf bands' switchers choose between a no-Q and a
 * Q row, and the outer 8-band columns switch between the empty layout and the Q or gain row. The
 * SEqEditLayouts constructor builds each pointed-at layout before the layout that names it. Every
 * public getter goes through Layouts(), so the first call of any of them builds all fifteen
 * layouts.
 */
#include "console/surface/EqEditLayouts.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CUIDialValueConverter.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/params/PrmNumbers.h"
#include "console/surface/CEqEditWidgets.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUICtrlPrmSelCh.h"

#include <cstdint>

// The EQ band columns. Every control binds a parameter of the selected
// channel: SID controls name their band in the word, CSID controls take
// the band the holder or switcher is building. Each control has the
// selected channel's edit lock (channel group 6, bus group 1) and a
// sub-display drawer with the band's name.

namespace {

// BuildMidBand sets these ids right after its Q row. The LO and HI shelf buttons name them as
// their cursor neighbour: LO links to the right, HI to the left.
constexpr std::int16_t kLoMidId = 9000;
constexpr std::int16_t kHiMidId = 9001;

// The parameter word keeps the sub-number in the top byte and the parameter in the low bits. For
// example, Word(p, 2) is 0x02000000 | p.
constexpr std::int32_t Word(int param, int sub) { return sub << 24 | param; }

// The Q steps through the parameter's own range.
CHMIValueStepper* QStepper() { return &UIValueSteppers().table30to96; }
CHMIValueStepper* FreqStepper() { return &UIValueSteppers().freq; }
CHMIValueStepper* GainStepper() { return &UIValueSteppers().gain; }

const CUIValueFormatter* Fmt(const CUIValueFormatter& formatter) { return &formatter; }

// Every control built here gets the same edit-lock command, appended after the control's other
// records.
void Lock(CHMILayoutBuilder& b) { b.Add<MakeCtrlLockCmd>(&CUICtrlLockSelCh::Make).U8(6).U8(1); }

void Sub(CHMILayoutBuilder& b, CLCDCursorAttachment::Factory drawer, const char* name,
         const CUIValueFormatter* formatter, const char* second)
{
    // Appends the cursor-object record: drawer, band name, formatter and second caption. The
    // 8-band rows pass a null name.
    b.Add<LayoutCmdAttachCursorObject>(drawer).Str(name).Ref(formatter).Str(second);
}

// A box without caption over a SID control.
void Box(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, std::int32_t word, const CUIValueFormatter* formatter)
{
    // Writes the pane, then its control record carrying the word, then its labels, one record
    // after another in the same stream.
    b.Add<CLCDPaneValueBoxDSV>(x, y, &CUICtrlPrmSelChSID::Create);
    CUICtrlPrmSelChSID::WriteRecord(b, word);
    CLCDPaneValueBox::WriteLabels(b, nullptr, formatter);
}

// Margin 0, stepper, sub display, lock: what every dial of a column carries.
template <class DialKind>
void Dial(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, std::int32_t word, CHMIValueStepper* stepper,
          const char* name, const CUIValueFormatter* formatter, const char* second)
{
    // The box and the dial of a row carry the same word, so both show and edit the same parameter
    // of the selected channel.
    b.Add<DialKind>(x, y, &CUICtrlPrmSelChSID::Create);
    CUICtrlPrmSelChSID::WriteRecord(b, word);
    b.Add<LayoutCmdCursorMarginPreset>(std::int8_t{0});
    b.Add<SetCtrlStepperCmd>(stepper);
    Sub(b, &CLCDSubDispDrawSelCh2S::Make, name, formatter, second);
    Lock(b);
}

// The Q box sits at x 2 and the Q dial at x 16. The shelf Q layouts place the row at the top (box
// y 32, dial y 2) and the mid bands lower (box 89, dial 59).
void QRow(CHMILayoutBuilder& b, std::int16_t boxY, std::int16_t dialY, int band, const char* name)
{
    const SUIValueFormatters& f = UIValueFormatters();
    Box(b, 2, boxY, Word(prm::kEqBandQ, band), Fmt(f.q));
    Dial<CLCDCrsDialSB>(b, 16, dialY, Word(prm::kEqBandQ, band), QStepper(), name, Fmt(f.q), "Q");
}

// These rows are fixed in every 4-band column: the frequency box at y 144 under its dial at 114,
// and the gain box at 199 under its dial at 169. Each box sits 30 below its dial.
void FreqAndGainRows(CHMILayoutBuilder& b, int band, const char* name)
{
    const SUIValueFormatters& f = UIValueFormatters();
    Box(b, 2, 144, Word(prm::kEqBandFreq, band), Fmt(f.freq));
    Dial<CLCDCrsDialSG>(b, 16, 114, Word(prm::kEqBandFreq, band), FreqStepper(), name, Fmt(f.freq), "FREQ");
    Box(b, 2, 199, Word(prm::kEqBandGain, band), Fmt(f.level));
    Dial<CLCDCrsDialSR>(b, 16, 169, Word(prm::kEqBandGain, band), GainStepper(), name, Fmt(f.level), "GAIN");
    // The pan dial converter and the neighbour setting come after the gain dial, the last control
    // added here.
    b.Add<LayoutCmdDialConverter>(static_cast<const CUIDialValueConverter*>(&GetPanDialValueConverter()));
    b.Add<SetCursorNeighboursCmd>(std::uint8_t{1}, CHMICursor::kNeighbourNone);
}

void Finish(CHMILayout& layout, CHMILayoutBuilder& b)
{
    // Each builder in this file serves exactly one layout and is consumed here.
    b.End();
    layout.Assign(b.Take());
}

// ---- the outer bands of the 4-band EQ ----------------------------------------------------------

void BuildShelfQ(CHMILayout& layout, int band, const char* name)
{
    // This is the with-Q choice of a shelf band's switcher, placed at the top of the switcher
    // pane.
    CHMILayoutBuilder b;
    QRow(b, 32, 2, band, name);
    Finish(layout, b);
}

void BuildShelfNoQ(CHMILayout& layout)
{
    CHMILayoutBuilder b;
    // Stands in for the Q row. A dummy pane takes the dial's place (16, 2, 30 x 30), and a value
    // box takes the box's place with no control: a null creator and an empty char record, showing
    // the blank formatter.
    b.Add<CEqEditPaneDummyPrm>(std::int16_t{16}, std::int16_t{2}, std::int16_t{30}, std::int16_t{30});
    b.Add<CLCDPaneValueBoxDSV>(std::int16_t{2}, std::int16_t{32}, nullptr);
    CHMICtrlChar::WriteRecord(b, nullptr, std::int8_t{0}, std::int8_t{0});
    CLCDPaneValueBox::WriteLabels(b, nullptr, Fmt(UIValueFormatters().blank));
    Finish(layout, b);
}

template <class Button>
void BuildShelfBand(CHMILayout& layout, int band, const char* name, std::int16_t buttonX, CHMIValueStepper& shelf,
                    const SHMIPackedImage& strip, std::uint8_t linkDirection, std::int16_t link,
                    const CHMILayout* noQ, const CHMILayout* withQ)
{
    CHMILayoutBuilder b;
    // The type word is shared by the button and the switcher below, so both follow the same
    // band-type parameter.
    const std::int32_t type = Word(prm::kEqBandType, band);
    // The button takes its control as a record writer. The lambda captures the type word by value.
    const SHMICtrlRecord control{&CUICtrlPrmSelChSID::Create, [type](CHMILayoutBuilder& w) {
                                     CUICtrlPrmSelChSID::WriteRecord(w, type);
                                 }};
    b.Add<Button>(buttonX, std::int16_t{26}, control, &strip);
    b.Add<SetCtrlStepperCmd>(&shelf);
    Lock(b);
    // Links the button to the mid band's Q row by id: kRight with kLoMidId for LO, kLeft with
    // kHiMidId for HI.
    b.Add<SetCursorNeighboursCmd>(linkDirection, link);
    // The switcher pane (0, 57, 62 x 54) holds a control bound to the band type, and the two
    // streams give its no-Q and with-Q layouts.
    b.Add<CEqEditPanePrmSwitcherQ>(std::int16_t{0}, std::int16_t{57}, std::int16_t{62}, std::int16_t{54});
    CHMICtrlHolder::WriteHolderRecord(b, &CUICtrlPrmSelChSID::Create);
    CUICtrlPrmSelChSID::WriteRecord(b, type);
    CEqEditPanePrmSwitcher::WriteStreams(b, noQ, withQ);
    FreqAndGainRows(b, band, name);
    Finish(layout, b);
}

// Mid bands build their Q row in place at box y 89 and dial y 59, with no switcher. The id set
// after it is what the shelf buttons link to.
void BuildMidBand(CHMILayout& layout, int band, const char* name, std::int16_t id)
{
    CHMILayoutBuilder b;
    QRow(b, 89, 59, band, name);
    b.Add<SetCtrlIdCmd>(id);
    FreqAndGainRows(b, band, name);
    Finish(layout, b);
}

// ---- the 8-band EQ -----------------------------------------------------------------------------

template <class BoxKind>
void Build8Row(CHMILayout& layout, int param, const CUIValueFormatter* boxFormatter, CHMIValueStepper* stepper,
               const CUIValueFormatter* subFormatter, const char* second)
{
    CHMILayoutBuilder b;
    // The CSID control is written with only the parameter, so one layout serves every band that
    // includes it.
    b.Add<BoxKind>(std::int16_t{2}, std::int16_t{2}, &CUICtrlPrmSelChCSID::Create);
    CUICtrlPrmSelChCSID::WriteRecord(b, param);
    CLCDPaneValueBoxSqr::WriteSize(b, CEqEditCrsValueBoxSqr5x9p::kWidth, CEqEditCrsValueBoxSqr5x9p::kHeight,
                                   boxFormatter);
    b.Add<SetCtrlStepperCmd>(stepper);
    Sub(b, &CEqEditSubDispDrawEq8::Make, nullptr, subFormatter, second);
    Lock(b);
    Finish(layout, b);
}

void BuildEmpty8(CHMILayout& layout)
{
    CHMILayoutBuilder b;
    // A 27 x 19 dummy pane: what the outer 8-band switchers show in place of the Q or gain row.
    b.Add<CEqEditPaneDummyPrm>(std::int16_t{2}, std::int16_t{2}, std::int16_t{27}, std::int16_t{19});
    Finish(layout, b);
}

void Holder(CHMILayoutBuilder& b, std::int16_t y, const CHMILayout* include)
{
    // A plain pane at the given y whose children are the included layout. It has no control of its
    // own.
    b.Add<CHMIPane>(std::int16_t{0}, y).Children().Include(include).End();
}

template <class Switcher>
void Switch(CHMILayoutBuilder& b, std::int16_t y, const CHMILayout* a, const CHMILayout* withControl)
{
    // The holder control binds kEqBandType without a band, so the band comes from the column being
    // built. The switcher then picks stream a or withControl.
    b.Add<Switcher>(std::int16_t{0}, y, std::int16_t{31}, std::int16_t{23});
    CHMICtrlHolder::WriteHolderRecord(b, &CUICtrlPrmSelChCSID::Create);
    CUICtrlPrmSelChCSID::WriteRecord(b, prm::kEqBandType);
    CEqEditPanePrmSwitcher::WriteStreams(b, a, withControl);
}

// Declared ahead because the constructor below calls BuildOuter8, whose body reads members of the
// complete struct.
struct SEqEditLayouts;
void BuildOuter8(CHMILayout& layout, const SEqEditLayouts& all, const CUIValueFormatter& formatter,
                 CHMIValueStepper& stepper);

struct SEqEditLayouts {
    // All members are default-constructed first. The constructor body then fills them in
    // dependency order, not declaration order.
    CHMILayout loQ, loNoQ, hiQ, hiNoQ, lo, loMid, hiMid, hi;
    CHMILayout q8, freq8, gain8, empty8, first8, mid8, last8;

    SEqEditLayouts()
    {
        BuildShelfQ(loQ, 0, "LO");
        BuildShelfNoQ(loNoQ);
        BuildShelfQ(hiQ, 3, "HI");
        BuildShelfNoQ(hiNoQ);
        // LO puts its type button at x 10 and links right; HI uses x 11 and links left.
        BuildShelfBand<CEqEditCrsBtnEqSlvL>(lo, 0, "LO", 10, EqShelfStepperLSV(), EqShelfStripL(), CHMICursor::kRight,
                                            kLoMidId, &loNoQ, &loQ);
        BuildMidBand(loMid, 1, "LO-MID", kLoMidId);
        BuildMidBand(hiMid, 2, "HI-MID", kHiMidId);
        BuildShelfBand<CEqEditCrsBtnEqSlvH>(hi, 3, "HI", 11, EqShelfStepperHSV(), EqShelfStripH(), CHMICursor::kLeft,
                                            kHiMidId, &hiNoQ, &hiQ);

        const SUIValueFormatters& f = UIValueFormatters();
        Build8Row<CEqEditCrsValueBoxSqr5x9pRV>(q8, prm::kEqBandQ, Fmt(f.q), QStepper(), Fmt(f.q), "Q");
        Build8Row<CEqEditCrsValueBoxSqr5x9pRV>(freq8, prm::kEqBandFreq, Fmt(f.freq), FreqStepper(), Fmt(f.freq), "FREQ");
        // Gain is the only row whose box formatter (levelNU) differs from its sub-display
        // formatter (level).
        Build8Row<CEqEditCrsValueBoxSqr5x9p>(gain8, prm::kEqBandGain, Fmt(f.levelNU), GainStepper(), Fmt(f.level), "GAIN");
        BuildEmpty8(empty8);
        // The first and last 8-band columns differ only in their type formatter and stepper.
        BuildOuter8(first8, *this, EqTypeFormatterB1(), EqTypeStepperB1());
        BuildOuter8(last8, *this, EqTypeFormatterB8(), EqTypeStepperB8());

        // Middle 8-band columns have no type control. They hold the Q, frequency and gain rows at
        // the same y values as the outer columns (43, 67, 91).
        CHMILayoutBuilder b;
        Holder(b, 43, &q8);
        Holder(b, 67, &freq8);
        Holder(b, 91, &gain8);
        Finish(mid8, b);
    }
};

void BuildOuter8(CHMILayout& layout, const SEqEditLayouts& all, const CUIValueFormatter& formatter,
                 CHMIValueStepper& stepper)
{
    CHMILayoutBuilder b;
    // The type box at y 21 is bound to the band type. The rows below then switch on that same
    // parameter.
    b.Add<CEqEditCrsValueBoxSqr5x9p>(std::int16_t{2}, std::int16_t{21}, &CUICtrlPrmSelChCSID::Create);
    CUICtrlPrmSelChCSID::WriteRecord(b, prm::kEqBandType);
    CLCDPaneValueBoxSqr::WriteSize(b, CEqEditCrsValueBoxSqr5x9p::kWidth, CEqEditCrsValueBoxSqr5x9p::kHeight,
                                   &formatter);
    b.Add<SetCtrlStepperCmd>(&stepper);
    Lock(b);
    // Q and gain are switched between empty8 and the row; frequency is always held.
    Switch<CEqEditPanePrmSwitcherQ>(b, 43, &all.empty8, &all.q8);
    Holder(b, 67, &all.freq8);
    Switch<CEqEditPanePrmSwitcherGain>(b, 91, &all.empty8, &all.gain8);
    Finish(layout, b);
}

const SEqEditLayouts& Layouts()
{
    // A function-local static: built once on the first call, with thread-safe initialisation under
    // the language rules, and kept until exit.
    static const SEqEditLayouts layouts;
    return layouts;
}

} // namespace

const CHMILayout* EqEditLoStream() { return &Layouts().lo; }
const CHMILayout* EqEditLoQStream() { return &Layouts().loQ; }
const CHMILayout* EqEditLoNoQStream() { return &Layouts().loNoQ; }
const CHMILayout* EqEditLoMidStream() { return &Layouts().loMid; }
const CHMILayout* EqEditHiMidStream() { return &Layouts().hiMid; }
const CHMILayout* EqEditHiStream() { return &Layouts().hi; }
const CHMILayout* EqEditHiQStream() { return &Layouts().hiQ; }
const CHMILayout* EqEditHiNoQStream() { return &Layouts().hiNoQ; }
const CHMILayout* EqEdit8FirstStream() { return &Layouts().first8; }
const CHMILayout* EqEdit8MidStream() { return &Layouts().mid8; }
const CHMILayout* EqEdit8LastStream() { return &Layouts().last8; }
const CHMILayout* EqEdit8QStream() { return &Layouts().q8; }
const CHMILayout* EqEdit8FreqStream() { return &Layouts().freq8; }
const CHMILayout* EqEdit8GainStream() { return &Layouts().gain8; }
const CHMILayout* EqEdit8EmptyStream() { return &Layouts().empty8; }
