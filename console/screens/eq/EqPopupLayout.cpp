// The EQUALIZER popup's layout streams and draw scripts.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CUIDialValueConverter.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/meter/CLevelMeterGraphics.h"
#include "console/meter/CLevelMeterListener.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/channel/ChEditPanes.h"
#include "console/screens/eq/EqPopup.h"
#include "console/screens/eq/EqPopupGraphs.h"
#include "console/surface/CEqEditWidgets.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUICtrlPrmSelCh.h"
#include "console/surface/CUIGlobalKeyHandler.h"
#include "console/surface/CUISelectedCh.h"

#include <array>

namespace {

using S = std::int16_t;

// Lock group of the HPF controls, used with ch_edit::kNoGroup as the bus group.
constexpr std::uint8_t kHpfGroup = 3;
// Cursor margin presets of the 4-band rows and the 8-band rows.
constexpr std::int8_t kShape4Band = 4;
constexpr std::int8_t kShape8Band = 5;
// Band names shown on a 4-band row's sub display, indexed by band.
constexpr std::array<const char*, 4> kBandNames = {"LO", "LO-MID", "HI-MID", "HI"};
// Parallel to kFreqLabelX: each label is drawn at the x with the same index.
constexpr std::array<const char*, 10> kFreqLabels = {"20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k"};
constexpr std::array<S, 10> kFreqLabelX = {136, 196, 239, 283, 343, 392, 436, 496, 539, 583};
// Level labels from +20 at the top to -20 at the bottom, without signs, right-aligned at
// kDbLabelX.
constexpr std::array<const char*, 9> kDbLabels = {"20", "15", "10", "5", "0", "5", "10", "15", "20"};
constexpr S kDbLabelX = 608;

// The band goes in the top byte and the parameter in the low bits; Word(param, 2) is 0x02000000 |
// param.
constexpr std::int32_t Word(int param, int sub) { return sub << 24 | param; }

const CUIValueFormatter* Fmt(const CUIValueFormatter& formatter) { return &formatter; }

// Every editing control in these layouts gets this command right after its records; the defaults
// are the EQ's channel and bus groups.
void EqLock(CHMILayoutBuilder& b, std::uint8_t channelGroup = eq_popup::kChannelGroup,
            std::uint8_t busGroup = eq_popup::kBusGroup)
{
    b.Add<MakeCtrlLockCmd>(&CUICtrlLockSelCh::Make).U8(channelGroup).U8(busGroup);
}

void SubDisplay(CHMILayoutBuilder& b, CLCDCursorAttachment::Factory drawer, const char* band,
                const CUIValueFormatter* formatter, const char* caption)
{
    b.Add<LayoutCmdAttachCursorObject>(drawer).Str(band).Ref(formatter).Str(caption);
}

// What a band's row of the 4-band page binds and shows.
struct SRow4 {
    const char* caption;
    const CUIValueFormatter* formatter;
    // Value stepper attached to the row's dial.
    CHMIValueStepper* stepper;
    // When set, the row's dial also gets the pan dial's value converter.
    bool centreDetent;
};

SRow4 QRow() { return {"Q", Fmt(UIValueFormatters().q), &UIValueSteppers().table30to96, false}; }
SRow4 FreqRow() { return {"FREQ", Fmt(UIValueFormatters().freq), &UIValueSteppers().freq, false}; }
SRow4 GainRow() { return {"GAIN", Fmt(UIValueFormatters().level), &UIValueSteppers().gain, true}; }

// A value box at x 34 and a dial at x 4 over one parameter of a band.
template <class DialKind>
void Row4(CHMILayoutBuilder& b, S y, int param, int band, const SRow4& row, bool last)
{
    // The value box and the dial write the same word, so both edit one band's parameter.
    const std::int32_t word = Word(param, band);
    b.Add<CLCDPaneValueBoxDSH>(S{34}, y, &CUICtrlPrmSelChSID::Create);
    CUICtrlPrmSelChSID::WriteRecord(b, word);
    CLCDPaneValueBox::WriteLabels(b, row.caption, row.formatter);
    b.Add<DialKind>(S{4}, y, &CUICtrlPrmSelChSID::Create);
    CUICtrlPrmSelChSID::WriteRecord(b, word);
    b.Add<LayoutCmdCursorMarginPreset>(kShape4Band);
    b.Add<SetCtrlStepperCmd>(row.stepper);
    SubDisplay(b, &CLCDSubDispDrawSelCh2S::Make, kBandNames[static_cast<std::size_t>(band)], row.formatter,
               row.caption);
    EqLock(b);
    if (row.centreDetent) {
        b.Add<LayoutCmdDialConverter>(static_cast<const CUIDialValueConverter*>(&GetPanDialValueConverter()));
    }
    // The last row gets no down neighbour, so the cursor stops at the gain row.
    if (last) {
        b.Add<SetCursorNeighboursCmd>(std::uint8_t{CHMICursor::kDown}, CHMICursor::kNeighbourNone);
    }
}

void FreqGainRows4(CHMILayoutBuilder& b, int band)
{
    // Frequency row at y 95, gain row at 136; only the gain row is marked last.
    Row4<CLCDCrsDialSG>(b, S{95}, prm::kEqBandFreq, band, FreqRow(), false);
    Row4<CLCDCrsDialSR>(b, S{136}, prm::kEqBandGain, band, GainRow(), true);
}

// A blank row: a value box over the default control, showing nothing.
void BlankBox(CHMILayoutBuilder& b, S x, S y, bool small)
{
    // Null control factory: the box binds no parameter and the blank formatter shows nothing.
    if (small) {
        b.Add<CLCDPaneValueBoxDSSH>(x, y, nullptr);
    } else {
        b.Add<CLCDPaneValueBoxDSH>(x, y, nullptr);
    }
    CHMICtrlChar::WriteRecord(b, nullptr, std::int8_t{0}, std::int8_t{0});
    CLCDPaneValueBox::WriteLabels(b, nullptr, Fmt(UIValueFormatters().blank));
}

void Finish(CHMILayout& layout, CHMILayoutBuilder& b)
{
    // Closes the builder's list before building it into the layout.
    b.End();
    b.BuildInto(layout);
}

// A plain pane at y in the column holding a row layout.
void Holder(CHMILayoutBuilder& b, S y, const CHMILayout* include)
{
    // The row layout is included as the children of a plain pane placed at x 0.
    b.Add<CHMIPane>(S{0}, y).Children().Include(include).End();
}

template <class Switcher>
void Switch(CHMILayoutBuilder& b, S y, S width, S height, CHMIControl::Factory control, std::int32_t word,
            const CHMILayout* without, const CHMILayout* with)
{
    // The switcher pane binds the word's parameter and is given both layouts, without and with, to
    // choose between.
    b.Add<Switcher>(S{0}, y, width, height);
    CHMICtrlHolder::WriteHolderRecord(b, control);
    CUICtrlPrmSelChSID::WriteRecord(b, word);
    CEqEditPanePrmSwitcher::WriteStreams(b, without, with);
}

// The meters' shared scale: 1 beside one meter, 2 beside a pair.
const SHMIDrawScript* MeterScale(int n)
{
    const CLevelMeterGraphics* graphics = GetLevelMeterGraphics();
    // Gives null when the level-meter graphics do not exist.
    return graphics != nullptr ? graphics->GetMediumScaleScript(n) : nullptr;
}

// A meter block: mono or left/right by the stereo link.
void MeterBlock(CHMILayoutBuilder& b, S x, const CHMILayout* mono, const CHMILayout* stereo)
{
    // Both meter blocks sit at y 24 and measure 36 x 135; the link switcher is given the mono and
    // stereo layouts, each with its scale.
    b.Add<CChEditPaneLinkSwitcher>(x, S{24}, S{36}, S{135}, mono, MeterScale(1), stereo, MeterScale(2));
}

void MonoMeter(CHMILayout& layout, std::int16_t slot)
{
    CHMILayoutBuilder b;
    b.Add<CLCDPaneLvMeterVMF>(S{7}, S{0}, slot);
    CUISelectedCh* selected = GetSelectedCh();
    // The mono meter gets the selection's odd-index watch as its offset, or null when there is no
    // selection.
    b.Add<AttachMeterOffsetCmd>(selected != nullptr ? &selected->GetWatched(CUISelectedCh::kIndexOdd) : nullptr);
    Finish(layout, b);
}

void StereoMeter(CHMILayout& layout, std::int16_t slot)
{
    CHMILayoutBuilder b;
    b.Add<CLCDPaneLvMeterVMF_L>(S{3}, S{0}, slot);
    // The right meter takes the next slot after the left one.
    b.Add<CLCDPaneLvMeterVMF_R>(S{13}, S{0}, static_cast<std::int16_t>(slot + 1));
    Finish(layout, b);
}

} // namespace

// Every layout here is included by address into other layouts, so the order of building matters
// and the object lives on the heap behind m_bands, keeping those addresses fixed.
struct CEqPopupScreens::SLayouts {
    CHMILayout loQ, hiQ, noQ, lo, loMid, hiMid, hi;
    CHMILayout q8, freq8, gain8, blank8, first8, mid8, last8;
    CHMILayout inMono, inLR, outMono, outLR;

    SLayouts()
    {
        // Only the LO (0) and HI (3) shelves have a switchable Q row.
        ShelfQ(loQ, 0);
        ShelfQ(hiQ, 3);
        {
            CHMILayoutBuilder b;
            // noQ must exist before the two Shelf calls, because their switchers point to it.
            BlankBox(b, S{34}, S{5}, false);
            Finish(noQ, b);
        }
        // The shelf bands choose between noQ and their Q row by their type parameter; LO-MID and
        // HI-MID always show Q.
        Shelf<CEqEditCrsBtnEqSlvL>(lo, 0, EqShelfStepperLSV(), EqShelfStripL(), loQ);
        Mid(loMid, 1);
        Mid(hiMid, 2);
        Shelf<CEqEditCrsBtnEqSlvH>(hi, 3, EqShelfStepperHSV(), EqShelfStripH(), hiQ);

        // The 8-band rows write the parameter number without a band, so one layout serves all
        // eight columns.
        Row8<CLCDCrsDialSSB>(q8, prm::kEqBandQ, QRow());
        Row8<CLCDCrsDialSSG>(freq8, prm::kEqBandFreq, FreqRow());
        Row8<CLCDCrsDialSSR>(gain8, prm::kEqBandGain, GainRow());
        {
            CHMILayoutBuilder b;
            // A blank cell: a 30 x 30 dummy parameter pane with a small empty value box.
            b.Add<CEqEditPaneDummyPrm>(S{21}, S{0}, S{30}, S{30});
            BlankBox(b, S{21}, S{3}, true);
            Finish(blank8, b);
        }
        // Only the first and last 8-band columns have a type selector; these must be built after
        // q8, freq8, gain8 and blank8, which they include.
        Outer8(first8, EqTypeStepperB1(), EqTypeFormatterB1());
        Outer8(last8, EqTypeStepperB8(), EqTypeFormatterB8());
        {
            CHMILayoutBuilder b;
            // The middle columns always show Q, FREQ and GAIN at y 43, 67 and 91.
            Holder(b, S{43}, &q8);
            Holder(b, S{67}, &freq8);
            Holder(b, S{91}, &gain8);
            Finish(mid8, b);
        }
        // Input meters start at slot 74 and output meters at 76; a stereo pair also uses the next
        // slot (75, 77).
        MonoMeter(inMono, 74);
        StereoMeter(inLR, 74);
        MonoMeter(outMono, 76);
        StereoMeter(outLR, 76);
    }

    static void ShelfQ(CHMILayout& layout, int band)
    {
        CHMILayoutBuilder b;
        // The Q row at y 5 inside the switcher's 40-pixel height.
        Row4<CLCDCrsDialSB>(b, S{5}, prm::kEqBandQ, band, QRow(), false);
        Finish(layout, b);
    }

    template <class Button>
    void Shelf(CHMILayout& layout, int band, CHMIValueStepper& shelf, const SHMIPackedImage& strip,
               const CHMILayout& withQ)
    {
        CHMILayoutBuilder b;
        const std::int32_t type = Word(prm::kEqBandType, band);
        // The lambda copies the type word, so the record can be written after this function
        // returns.
        const SHMICtrlRecord control{&CUICtrlPrmSelChSID::Create,
                                     [type](CHMILayoutBuilder& w) { CUICtrlPrmSelChSID::WriteRecord(w, type); }};
        // The type button at (38, 22) with its strip and stepper, under the EQ lock.
        b.Add<Button>(S{38}, S{22}, control, &strip);
        b.Add<SetCtrlStepperCmd>(&shelf);
        EqLock(b);
        // The Q area at y 49, 118 x 40, follows the band's type; the frequency and gain rows come
        // after it.
        Switch<CEqEditPanePrmSwitcherQ>(b, S{49}, S{118}, S{40}, &CUICtrlPrmSelChSID::Create, type, &noQ, &withQ);
        FreqGainRows4(b, band);
        Finish(layout, b);
    }

    static void Mid(CHMILayout& layout, int band)
    {
        CHMILayoutBuilder b;
        // Middle bands have a fixed Q row at y 54, lower than the shelves' Q rows at 49 + 5.
        Row4<CLCDCrsDialSB>(b, S{54}, prm::kEqBandQ, band, QRow(), false);
        FreqGainRows4(b, band);
        Finish(layout, b);
    }

    template <class DialKind>
    static void Row8(CHMILayout& layout, int param, const SRow4& row)
    {
        CHMILayoutBuilder b;
        b.Add<CLCDPaneValueBoxDSSH>(S{21}, S{3}, &CUICtrlPrmSelChCSID::Create);
        CUICtrlPrmSelChCSID::WriteRecord(b, param);
        CLCDPaneValueBox::WriteLabels(b, nullptr, row.formatter);
        b.Add<DialKind>(S{2}, S{2}, &CUICtrlPrmSelChCSID::Create);
        CUICtrlPrmSelChCSID::WriteRecord(b, param);
        // The 8-band dial shape, smaller than the 4-band rows.
        b.Add<LayoutCmdCursorMarginPreset>(kShape8Band);
        b.Add<SetCtrlStepperCmd>(row.stepper);
        SubDisplay(b, &CEqEditSubDispDrawEq8::Make, nullptr, row.formatter, row.caption);
        EqLock(b);
        if (row.centreDetent) {
            b.Add<LayoutCmdDialConverter>(static_cast<const CUIDialValueConverter*>(&GetPanDialValueConverter()));
        }
        Finish(layout, b);
    }

    void Outer8(CHMILayout& layout, CHMIValueStepper& stepper, const CUIValueFormatter& formatter)
    {
        CHMILayoutBuilder b;
        b.Add<CEqEditCrsValueBoxSqr>(S{21}, S{22}, &CUICtrlPrmSelChCSID::Create);
        CUICtrlPrmSelChCSID::WriteRecord(b, prm::kEqBandType);
        // The type box is 57 x 17 and shows its text through the band's own formatter.
        CLCDPaneValueBoxSqr::WriteSize(b, S{57}, S{17}, &formatter);
        b.Add<SetCtrlStepperCmd>(&stepper);
        EqLock(b);
        // Q and gain turn blank by type; FREQ is always shown, at y 67.
        Switch<CEqEditPanePrmSwitcherQ>(b, S{43}, S{81}, S{23}, &CUICtrlPrmSelChCSID::Create, prm::kEqBandType, &blank8, &q8);
        Holder(b, S{67}, &freq8);
        Switch<CEqEditPanePrmSwitcherGain>(b, S{91}, S{81}, S{23}, &CUICtrlPrmSelChCSID::Create, prm::kEqBandType, &blank8,
                                           &gain8);
        Finish(layout, b);
    }
};

CEqPopupScreens::CEqPopupScreens(const CLCDDrawObjects& objects)
    : CurrentInstance(this), m_bands(std::make_unique<SLayouts>())
{
    WriteScripts(objects);
    WriteLayouts();
    // The key is made last, from the finished popup layout it points to.
    m_key = std::make_unique<CUIPUWKeyChEdit>(eq_popup::kEqKey, &m_popup, ch_edit::kMaskEq);
}

// The key is released in the body, before any member it points to is destroyed.
CEqPopupScreens::~CEqPopupScreens() { m_key.reset(); }

const CHMILayout* CEqPopupScreens::GetBandLayout(int band4) const
{
    const std::array<const CHMILayout*, 4> layouts = {&m_bands->lo, &m_bands->loMid, &m_bands->hiMid, &m_bands->hi};
    // Any band outside 0-3 gives null.
    return band4 >= 0 && band4 < 4 ? layouts[static_cast<std::size_t>(band4)] : nullptr;
}

const CHMILayout* CEqPopupScreens::GetBand8Layout(int band) const
{
    // Band 0 and band 7 have type selectors; every other value, including ones out of range, gives
    // the middle layout.
    if (band == 0) {
        return &m_bands->first8;
    }
    return band == 7 ? &m_bands->last8 : &m_bands->mid8;
}

void CEqPopupScreens::WriteScripts(const CLCDDrawObjects& objects)
{
    {
        CHMIDrawScriptBuilder b;
        // Shared INPUT and OUTPUT captions, built first because both page scripts include them
        // with Sub.
        b.LCDTextStyle().TextAt(S{54}, S{11}, "INPUT").TextAt(S{647}, S{11}, "OUTPUT").End();
        b.BuildInto(m_labels);
    }
    // Nine level labels from y first at the given pitch: 10-130 on the 4-band page (pitch 15),
    // 10-170 on the 8-band page (pitch 20).
    const auto dbLabels = [](CHMIDrawScriptBuilder& b, S first, S pitch) {
        for (std::size_t i = 0; i < kDbLabels.size(); ++i) {
            b.TextFlags(kDbLabelX, static_cast<S>(first + pitch * static_cast<S>(i)), kDbLabels[i], kDrawTextRight);
        }
    };
    const auto freqLabels = [](CHMIDrawScriptBuilder& b, S y) {
        for (std::size_t i = 0; i < kFreqLabels.size(); ++i) {
            b.TextAt(kFreqLabelX[i], y, kFreqLabels[i]);
        }
    };
    {
        CHMIDrawScriptBuilder b;
        // The 4-band script erases the graph area, 135,9 to 610,147, and then writes the labels in
        // the 14-point font.
        b.Sub(m_labels.Script()).Colors(kLCDColorDimText, kLCDColorGraphBack).Erase(SRect16{135, 9, 610, 147}).Font(&objects.fonts.font14pl);
        dbLabels(b, S{10}, S{15});
        freqLabels(b, S{136});
        b.End();
        b.BuildInto(m_draw4);
    }
    {
        CHMIDrawScriptBuilder b;
        // The 8-band script draws the Q, FREQ and GAIN caption column left of the band columns,
        // with rules at y 220-292.
        b.Sub(m_labels.Script()).Colors(kLCDColorCaptionText, kLCDColorInfoBack).Font(&objects.fonts.font14pl).Erase(SRect16{3, 202, 43, 316});
        b.CharAt(S{30}, S{251}, 'Q').TextAt(S{6}, S{275}, "FREQ").TextAt(S{10}, S{299}, "GAIN").Pen(kLCDColorLine);
        for (const S y : {S{220}, S{244}, S{268}, S{292}}) {
            b.HLine(S{3}, y, S{42});
        }
        // The graph area fills down to y 185, and the labels switch to the 5x9 font.
        b.FillIn(kLCDColorGraphBack, SRect16{135, 9, 610, 185}).Font(&objects.fonts.font5x9pl).Pen(kLCDColorDimText);
        dbLabels(b, S{10}, S{20});
        freqLabels(b, S{176});
        b.End();
        b.BuildInto(m_draw8);
    }
}

void CEqPopupScreens::WriteLayouts()
{
    const SLayouts& l = *m_bands;
    {
        CHMILayoutBuilder b;
        b.Add<CLCDPaneWinTitleChanger>(S{0}, S{0}, "4-BAND EQ");
        // The HPF box sits below the graph frame, at 7,277, and binds the HPF frequency without a
        // band.
        b.Add<CLCDPaneFrameVBoxDSH>(S{7}, S{277}, S{120}, S{42});
        b.Add<CLCDPaneValueBoxDSH>(S{42}, S{283}, &CUICtrlPrmSelCh::Create);
        CUICtrlPrmSelCh::WriteRecord(b, prm::kHpfFreq);
        CLCDPaneValueBox::WriteLabels(b, "HPF", Fmt(UIValueFormatters().freq));
        b.Add<CLCDCrsDialSP>(S{12}, S{283}, &CUICtrlPrmSelCh::Create);
        CUICtrlPrmSelCh::WriteRecord(b, prm::kHpfFreq);
        b.Add<SetCtrlStepperCmd>(&UIValueSteppers().freq);
        // HPF uses its own lock group and no bus group.
        EqLock(b, kHpfGroup, ch_edit::kNoGroup);
        b.Add<LayoutCmdCursorMarginPreset>(kShape4Band);
        // Frame children run until the End at 1124: the graph and the four columns, at x 2, 121,
        // 240 and 359 (118 wide plus a gap of 1).
        b.Add<CHMIPaneFrameScript>(S{133}, S{7}, S{479}, S{313}, static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CChEditPaneEQGraph>(S{7}, S{6}, S{451}, S{121});
        b.Add<CChEditPaneEqBandHolderLO>(S{2}, S{140});
        b.Add<CChEditPaneEqBandHolderLM>(S{121}, S{140});
        b.Add<CChEditPaneEqBandHolderHM>(S{240}, S{140});
        b.Add<CChEditPaneEqBandHolderHI>(S{359}, S{140});
        b.End();
        MeterBlock(b, S{53}, &l.inMono, &l.inLR);
        MeterBlock(b, S{649}, &l.outMono, &l.outLR);
        Finish(m_page4, b);
    }
    {
        CHMILayoutBuilder b;
        b.Add<CLCDPaneWinTitleChanger>(S{0}, S{0}, "8-BAND EQ");
        b.Add<CHMIPaneFrameScript>(S{133}, S{7}, S{479}, S{180}, static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CChEditPaneEQGraph8>(S{7}, S{6}, S{451}, S{161});
        b.End();
        b.Add<CHMIPaneFrameScript>(S{1}, S{200}, S{700}, S{118}, static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        for (int band = 0; band < 8; ++band) {
            // Columns at x 43 + 82 * band, from 43 to 617: 81 wide plus a gap of 1, each given its
            // band.
            b.Add<CChEditPaneEqBandHolder8>(static_cast<S>(43 + 82 * band), S{2}, static_cast<std::uint8_t>(band));
        }
        b.End();
        MeterBlock(b, S{53}, &l.inMono, &l.inLR);
        MeterBlock(b, S{649}, &l.outMono, &l.outLR);
        Finish(m_page8, b);
    }
    {
        CHMILayoutBuilder b;
        // The popup window's children are the page switcher, sized -1 x -1, and the soft keys in
        // slots 0, 1, 3, 4, 5 and 7.
        b.Add<CLCDWinPopupEQ>(S{-1}, S{-1}, S{-1}, S{381}, "EQUALIZER", static_cast<const SHMIDrawScript*>(nullptr),
                              ch_edit::kMaskEq, eq_popup::kEqLed)
            .Children();
        b.Add<CChEditPaneEqBlkSwitcher>(S{0}, S{0}, S{-1}, S{-1});
        b.Add<AddLCDFKeyCmd<CChDetailFKeyCmdrFlt>>(std::uint8_t{0}, std::type_identity<CUICtrlPrmSelCh>{}, "HPF ON",
                                                   prm::kHpfOn);
        // Each lock command follows the key it applies to: HPF ON takes the HPF group, EQ ON the
        // EQ groups.
        EqLock(b, kHpfGroup, ch_edit::kNoGroup);
        b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrl>>(std::uint8_t{1}, std::type_identity<CUICtrlPrmSelCh>{}, "EQ ON", prm::kEqOn);
        EqLock(b);
        b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{3}, "LIBRARY", &OpenEqLibrary, 0);
        b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{4}, "PEAK\rCLEAR", &ClearEqPeaks, 0);
        b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{5}, "FLAT", &AskEqFlat, 0);
        b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        // The first End closes the window's children, the second ends the layout.
        b.End().End();
        b.BuildInto(m_popup);
    }
}
