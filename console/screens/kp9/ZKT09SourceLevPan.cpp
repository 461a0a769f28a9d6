/*
 * Builds the KP-9 SOURCE LEV/PAN screens: a strip list window and a layer (LAYOUT) window, each
 * with tab keys plus COPY MIX LEVEL, RESET and CLOSE. SData owns every layout and script the two
 * windows use. The constructor writes the hint and meter scale first, because the per-source layer
 * layouts embed the scale script, then the columns and both windows. Only after that does it hand
 * the column layout, the 40 per-source layouts and the scale script to the strip list and layer
 * code, and register the SETUP page; the destructor withdraws each of these. SETUP's choice of
 * window follows kp9_levpan::CurrentTab, which opening the list window sets back to the source
 * layout tab.
 */
#include "console/screens/kp9/ZKT09SourceLevPan.h"

#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIRefRegistry.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CUIDialValueConverter.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/lcd/LCDFKeyTables.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/meter/MeterScalePainters.h"
#include "console/screens/kp9/ZKT09Controls.h"
#include "console/screens/kp9/ZKT09CopyMixLevel.h"
#include "console/screens/kp9/ZKT09GroupKit.h"
#include "console/screens/kp9/ZKT09Kit.h"
#include "console/screens/kp9/ZKT09Setup.h"
#include "console/screens/kp9/ZKT09SourceLevPanActions.h"
#include "console/screens/kp9/ZKT09SourceLevPanLayer.h"
#include "console/screens/kp9/ZKT09SourceLevPanStrips.h"
#include "console/surface/CUICtrlPrm.h"

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

// Both windows share this height, so switching tabs keeps the same window size.
constexpr S kLevPanWindowHeight = 381;
constexpr const SHMIDrawScript* kLevPanNoScript = nullptr;

// The captions of the rows AUX, PAN, LEVEL and GROUP, at their text rows.
struct SLevPanCaption {
    int y;
    const char* text;
};
// Each y is measured from the strip frame's inner top (frame top + 3). DrawFrame centres the text
// in the caption column at that height.
constexpr std::array<SLevPanCaption, 4> kLevPanCaptions{{{31, "AUX"}, {103, "PAN"}, {160, "LEVEL"}, {213, "GROUP"}}};

// These are base addresses: ZKT09OnIndex turns each into one source's entry. The assign base has
// the same value as kp9::kSourceAssign.
constexpr prm::Address kLevPanAuxSwitch = 0x08000010;
constexpr prm::Address kLevPanPan = 0x0800000F;
constexpr prm::Address kLevPanLevel = 0x0800000E;
constexpr prm::Address kLevPanAssign = 0x38000000;
// The values the pan dial and level fader return to when set to default through SetCtrlDefaultCmd.
constexpr std::int32_t kLevPanPanCentre = 64;
constexpr std::int32_t kLevPanLevelZeroStep = 97;

// A holder at (x, y) with a control on a parameter of the selected unit.
void LevPanControl(CHMILayoutBuilder& b, S x, S y, prm::Address address)
{
    // Writes the holder record followed by the control record. The pair has to come in this order,
    // directly after the element it belongs to.
    CHMIPaneCtrlHolder::WriteRecord(b, x, y, &CUICtrlPrmSelZKT09::Create);
    CUICtrlPrmS::WriteRecord(b, static_cast<std::int32_t>(address));
}

// The sub-display drawer of the focusable element built last: "KP-9 SRC<n> <name>".
void AttachSubDisp(CHMILayoutBuilder& b, const CUIValueFormatter* formatter, const char* name)
{
    // The caption, the formatter and the name are stored in the command in this order.
    b.Add<LayoutCmdAttachCursorObject>(&CLCDSubDispDrawZKT09Prm::Make)
        .Str(kp9_levpan::kSubDispCaption)
        .Ref(formatter)
        .Str(name);
}

// The x is column times kColumnWidth plus the row's x; the y is the row's y plus its dy and
// ignores the column. For example, column 2 gets x = 2*kColumnWidth + r.x.
S LevPanAt(int column, int row, bool y)
{
    const kp9_levpan::SStripRow& r = kp9_levpan::kStripRows[static_cast<std::size_t>(row)];
    return static_cast<S>(y ? r.y + r.dy : kp9_levpan::kColumnWidth * column + r.x);
}

// Null when no screens object exists; otherwise it is whichever window the current tab names.
const CHMILayout* LevPanPage()
{
    const CZKT09SourceLevPanScreens* screens = CZKT09SourceLevPanScreens::Get();
    return screens != nullptr ? screens->GetCurrentLayout() : nullptr;
}

} // namespace

// The window is built before the tab is reset, so SETUP's next opening returns to the list. The
// parent is unused, and the window passes to the caller through release.
CHMIPane* CLCDWinPopupZKT09ChListFader::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupZKT09ChListFader>(stream);
    window->Build();
    kp9_levpan::CurrentTab() = kp9_levpan::kTabSourceLayout;
    return window.release();
}

// Everything is drawn 3 pixels inside the frame. The caption column spans left to
// left+kCaptionWidth, and the strips start after it.
void CLCDPaneZKT09ChStripFrame::DrawFrame(CHMIGraphPort& port)
{
    CLCDPaneFrameBlueSi2::DrawFrame(port);
    using namespace kp9_levpan;
    const SRect16 size = GetSizeRect();
    const int left = size.left + 3;
    const int top = size.top + 3;
    const int right = size.right - 3;
    const int bottom = size.bottom - 3;
    const int strips = left + kCaptionWidth;
    SetLCDPaneTextStyle(port);
    port.SetColors(kLCDColorText, kLCDColorStripCaptionBack);
    port.EraseRectXY(left, top, strips, bottom);
    for (const SLevPanCaption& caption : kLevPanCaptions) {
        port.MoveTo(left + kCaptionWidth / 2, top + caption.y);
        port.DrawStringCentered(caption.text);
    }
    port.SetColors(kLCDColorStripBack, kLCDColorStripBack);
    // Strip background band, from inner y 29 to 209.
    port.FillRectXY(strips, top + 29, right, top + 209);
    port.SetColors(kLCDColorLine, kLCDColorLine);
    port.FillRectXY(strips, top + 15, right, top + 16);
    // Draws a 2-pixel line just above each strip row's y, across both the caption column and the
    // strips.
    for (const SStripRow& row : kStripRows) port.FillRectXY(left, top + row.y - 2, right, top + row.y);
    port.FillRectXY(strips - 2, top, strips, bottom);
    // Separators 3 pixels wide are drawn between the kVisibleColumns columns, starting 1 pixel
    // before each column boundary. There is none after the last column.
    for (int bar = 1; bar < kVisibleColumns; ++bar) {
        const int x = strips + kColumnWidth * bar - 1;
        port.FillRectXY(x, top, x + 3, bottom);
    }
}

struct CZKT09SourceLevPanScreens::SData {
    CHMILayout list;
    CHMILayout columns;
    CHMILayout layer;
    // One layout per source, used by the layer view. layerSourceRefs exposes their addresses to
    // kp9_levpan.
    std::array<CHMILayout, 40> layerSources;
    std::array<const CHMILayout*, 40> layerSourceRefs{};
    CZKT09CopyMixLevelScreens copyMix;
    CHMIDrawScriptData hint;
    CHMIDrawScriptData meterScale;

    // The meter's scale pictures beside it; the alternate one is asked for
    // by the shift bit of its y.
    void WriteMeterScale()
    {
        CHMIDrawScriptBuilder d;
        for (const kp9_levpan::SScalePicture& scale : kp9_levpan::kScalePictures) {
            // The variant flag travels as kShiftBit ORed into the point's y. It is cast through
            // uint16_t so the bit survives in the 16-bit coordinate.
            const auto y = static_cast<std::uint16_t>(scale.variant != 0 ? scale.y | meter_scale::kShiftBit : scale.y);
            d.Routine(&DrawVsScaleImage).Point(scale.x, static_cast<S>(y));
        }
        d.End();
        d.BuildInto(meterScale);
    }

    void WriteHint()
    {
        CHMIDrawScriptBuilder d;
        // Erases a 186x37 box and then draws the text. The two triangles point left and right
        // inside the brackets, with their tips at x 78 and 119.
        d.LCDTextStyle().Colors(kLCDColorText, kLCDColorStripCaptionBack).Erase(SRect16{0, 0, 186, 37});
        d.TextAt(4, 5, "[SHIFT] + [").TextAt(84, 5, "] / [");
        d.Triangle(SPoint16{78, 10}, SPoint16{83, 6}, SPoint16{83, 14});
        d.Triangle(SPoint16{119, 10}, SPoint16{115, 6}, SPoint16{115, 14});
        d.TextAt(120, 5, "]").TextAt(4, 22, "Move cursor in 16ch step");
        d.End();
        d.BuildInto(hint);
    }

    void WriteFKeys(CHMILayoutBuilder& b)
    {
        // COPY MIX LEVEL gets the copy-mix layout's registry handle as its argument.
        // OpenWindowWithArg opens that layout.
        b.Add<AddLCDFKeyCmdrCmd>(U8{2}, "COPY MIX\rLEVEL", &OpenWindowWithArg,
                                 static_cast<std::int32_t>(GetHMIRefRegistry().Add(&copyMix.GetLayout())));
        b.Add<AddLCDFKeyCmdrCmd>(U8{6}, "RESET", &kp9_levpan::ConfirmSourceReset, 0);
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    }

    // One column's elements at column k for a source: AUX, PAN, LEVEL, group,
    // meter; the layer view's take the cursor, the list's leave it to the list.
    static void WriteColumn(CHMILayoutBuilder& b, int k, int source, bool focusable)
    {
        using namespace kp9_levpan;
        // Every address in a column is its base plus this source's index.
        const prm::Address aux = ZKT09OnIndex(kLevPanAuxSwitch, source);
        const SHMICtrlRecord auxControl{&CUICtrlPrmSelZKT09::Create, [aux](CHMILayoutBuilder& f) {
                                            CUICtrlPrmS::WriteRecord(f, static_cast<std::int32_t>(aux));
                                        }};
        // In the layer view each element is a cursor variant that takes focus; in the list view it
        // is a plain pane that leaves the cursor to the list.
        if (focusable) {
            b.Add<CLCDCrsVImgBtn2S>(LevPanAt(k, kRowAux, false), LevPanAt(k, kRowAux, true), auxControl, &AuxFace());
        } else {
            b.Add<CLCDPaneVImgBtn2S>(LevPanAt(k, kRowAux, false), LevPanAt(k, kRowAux, true), auxControl, &AuxFace());
        }
        // Each b.Element is followed by its holder and control, and then the stepper, converter,
        // default and sub display, which apply to the element just begun.
        b.Element(focusable ? &CLCDCrsZKT09ChStripDialSSN::Create : &CLCDPaneZKT09ChStripDialSS::Create);
        LevPanControl(b, LevPanAt(k, kRowPan, false), LevPanAt(k, kRowPan, true), ZKT09OnIndex(kLevPanPan, source));
        b.Add<SetCtrlStepperCmd>(static_cast<CHMIValueStepper*>(&UIValueSteppers().normal1));
        b.Add<LayoutCmdDialConverter>(static_cast<const CUIDialValueConverter*>(&GetPanDialValueConverter()));
        b.Add<SetCtrlDefaultCmd>(kLevPanPanCentre);
        if (focusable) AttachSubDisp(b, &UIValueFormatters().pan, kSubDispPan);
        b.Element(focusable ? &CLCDCrsZKT09ChStripFaderVS::Create : &CLCDPaneZKT09ChStripFaderVS::Create);
        LevPanControl(b, LevPanAt(k, kRowLevel, false), LevPanAt(k, kRowLevel, true),
                      ZKT09OnIndex(kLevPanLevel, source));
        b.Add<SetCtrlStepperCmd>(static_cast<CHMIValueStepper*>(&ZKT09SourceLevelStepper()));
        b.Add<SetCtrlDefaultCmd>(kLevPanLevelZeroStep);
        if (focusable) AttachSubDisp(b, &UIValueFormatters().level, kSubDispLevel);
        // The group element sits on strip row 3 and is bound to the source's assignment entry. It
        // is not a cursor variant in either view and has no sub display.
        b.Element(&CLCDPaneZKT09ChStripGrpAsgn::Create);
        LevPanControl(b, LevPanAt(k, 3, false), LevPanAt(k, 3, true), ZKT09OnIndex(kLevPanAssign, source));
        // The meter sits on strip row 5 and is fed by MeterSlot(1, source).
        b.Add<CLCDPaneLvMeterVSF>(LevPanAt(k, 5, false), LevPanAt(k, 5, true), static_cast<S>(MeterSlot(1, source)));
    }

    // The 16 columns of the strip list, bound to sources 1-16 (the list binds
    // them to the sources it shows), and each source's elements for a block
    // of the layer view.
    void WriteColumns()
    {
        CHMILayoutBuilder b;
        // Column k is written for source k (0-15). The list rebinds the columns to the sources it
        // shows as it scrolls.
        for (int k = 0; k < kp9_levpan::kVisibleColumns; ++k) WriteColumn(b, k, k, false);
        b.End();
        b.BuildInto(columns);
        for (std::size_t s = 0; s < layerSources.size(); ++s) {
            CHMILayoutBuilder e;
            // Each source is written at column 0, with the meter scale script appended so its
            // meter gets its scale pictures.
            WriteColumn(e, 0, static_cast<int>(s), true);
            e.Add<CHMIPaneScript>(S{0}, S{0}, meterScale.Script());
            e.End();
            e.BuildInto(layerSources[s]);
            layerSourceRefs[s] = &layerSources[s];
        }
    }

    void WriteLayer()
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupZKT09ChLayerFader>(S{-1}, S{-1}, S{-1}, kLevPanWindowHeight, "KP-9 SOURCE LEV/PAN",
                                             kLevPanNoScript)
            .Children();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{65}, S{-1}, S{-1}, kLevPanNoScript).Children();
        b.Add<CLCDPaneZKT09ChStripFrame>(S{2}, S{7}, S{696}, S{232}, kLevPanNoScript).Children();
        b.Add<CLCDPaneZKT09ChLayerPrmBlk>(S{56}, S{3}, S{-5}, S{-5});
        b.Add<CLCDPaneZKT09ChLayerNames>(S{56}, S{19});
        b.End();
        b.Add<CLCDPaneZKT09ChLayerLabel>(S{58}, S{241}, S{637}, S{17});
        b.End();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{64}, kLevPanNoScript).Children();
        if (const CZKT09UnitBox* box = CZKT09UnitBox::Get(); box != nullptr) b.Include(box->GetLayout());
        b.End();
        b.Add<CLCDPaneZKT09ChStripCrsChecker>(S{0}, S{0});
        b.Add<CLCDPaneTabCurLineG>(S{2}, S{0});
        // In the layer window, key 0 switches to the list and key 1 is the current tab. WriteList
        // sets up the reverse.
        b.Add<AddLCDFKeyCmd<CLCDFKeyTabOthersG>>(U8{0}, "SOURCE\rLAYOUT", &SwitchWindowFKeyCallback,
                                                 static_cast<std::int32_t>(GetHMIRefRegistry().Add(&list)));
        WriteFKeys(b);
        b.Add<AddLCDFKeyCmd<CLCDFKeyModelLayoutTabCurG>>(U8{1}, "LAYOUT");
        b.End().End();
        b.BuildInto(layer);
    }

    void WriteList()
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupZKT09ChListFader>(S{-1}, S{-1}, S{-1}, kLevPanWindowHeight, "KP-9 SOURCE LEV/PAN",
                                            kLevPanNoScript)
            .Children();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{65}, S{-1}, S{-1}, kLevPanNoScript).Children();
        b.Add<CLCDPaneScrollBarHwF>(S{56}, S{241}, S{642}, S{19});
        b.Add<CLCDPaneZKT09ChStripFrame>(S{2}, S{7}, S{696}, S{232}, kLevPanNoScript).Children();
        b.Add<CLCDCrsZKT09ChStripList>(S{56}, S{3}, S{-5}, S{-5});
        b.Add<CLCDPaneZKT09ChScrollNames>(S{56}, S{19});
        b.End();
        b.End();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{64}, kLevPanNoScript).Children();
        if (const CZKT09UnitBox* box = CZKT09UnitBox::Get(); box != nullptr) b.Include(box->GetLayout());
        b.End();
        // The hint lies on the unit box's frame: added after it, it is drawn over it.
        b.Add<CHMIPaneScript>(S{13}, S{13}, hint.Script());
        b.Add<CLCDPaneTabCurLineG>(S{1}, S{0});
        b.Add<AddLCDFKeyCmd<CLCDFKeyModelLayoutTabOthersG>>(U8{1}, "LAYOUT", &SwitchWindowFKeyCallback,
                                                            static_cast<std::int32_t>(GetHMIRefRegistry().Add(&layer)));
        WriteFKeys(b);
        b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentG>>(U8{0}, "SOURCE\rLAYOUT");
        b.End().End();
        b.BuildInto(list);
    }
};

CZKT09SourceLevPanScreens::CZKT09SourceLevPanScreens() : CurrentInstance(this), m_data(std::make_unique<SData>())
{
    m_data->WriteHint();
    m_data->WriteMeterScale();
    m_data->WriteColumns();
    m_data->WriteList();
    m_data->WriteLayer();
    // These hand-offs point into m_data, so they must come after the layouts are written. The
    // destructor clears every one of them.
    CLCDCrsZKT09ChStripList::SetColumnsLayout(&m_data->columns);
    kp9_levpan::SetLayerSourceLayouts(&m_data->layerSourceRefs);
    kp9_levpan::SetMeterScaleScript(m_data->meterScale.Script());
    SetZKT09SetupPageLayout(EZKT09SetupPage::kSourceLevPan, &LevPanPage);
}

CZKT09SourceLevPanScreens::~CZKT09SourceLevPanScreens()
{
    SetZKT09SetupPageLayout(EZKT09SetupPage::kSourceLevPan, nullptr);
    CLCDCrsZKT09ChStripList::SetColumnsLayout(nullptr);
    kp9_levpan::SetLayerSourceLayouts(nullptr);
    kp9_levpan::SetMeterScaleScript(nullptr);
}

const CHMILayout* CZKT09SourceLevPanScreens::GetListLayout() const noexcept { return &m_data->list; }

const CHMILayout* CZKT09SourceLevPanScreens::GetLayerLayout() const noexcept { return &m_data->layer; }

const CHMILayout* CZKT09SourceLevPanScreens::GetCurrentLayout() const noexcept
{
    // Any tab other than kTabConsoleLayout, including the source layout tab, gives the list
    // window.
    return kp9_levpan::CurrentTab() == kp9_levpan::kTabConsoleLayout ? GetLayerLayout() : GetListLayout();
}
