// The layout streams of the KP-9 setup popups: PREFERENCES, ENGINEER'S
// MONITOR SETUP, the two NAME EDIT popups and ARRANGE UNIT.

#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CUICtrlVar.h"
#include "console/lcd/LCDFKeyTables.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/kp9/ZKT09SetupPopups.h"

#include <deque>
#include <functional>
#include <type_traits>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;
using S8 = std::int8_t;

// Group widths: kWide (291) is used by the SOLO and MEMORY groups at x 61, and kNarrow (229) by
// the LINE OUT and ENGINEER'S MONITOR groups at x 412. The boxes inside a group are sized to add
// up to these widths. Boxes start at y 18, two pixels below the 16-pixel head strip.
constexpr S kWide = 291;
constexpr S kNarrow = 229;
constexpr S kHeadHeight = 16;
// Passed wherever a window or frame is built without a draw script of its own.
constexpr const SHMIDrawScript* kNoScript = nullptr;

// A control on a parameter of the unit the popup edits.
SHMICtrlRecord Control(prm::Address address, CHMIControl::Factory factory)
{
    // The lambda captures the address by value and writes it as a 32-bit value after the factory's
    // record, so every control built here reads a parameter address from the stream.
    return SHMICtrlRecord{factory, [address](CHMILayoutBuilder& w) {
                              CUICtrlPrmS::WriteRecord(w, static_cast<std::int32_t>(address));
                          }};
}

// Looks up the live popups instance on every call and returns null when there is none, so the page
// table can hold a plain function pointer. Each Page and Popup pair gives a separate function.
template <EZKT09Page Page, CZKT09SetupPopups::EPopup Popup>
const CHMILayout* PopupPage()
{
    const CZKT09SetupPopups* popups = CZKT09SetupPopups::Get();
    return popups != nullptr ? popups->GetLayout(Popup) : nullptr;
}

// The same lookup as PopupPage, for the one setup page this file registers.
const CHMILayout* PreferencesPage()
{
    const CZKT09SetupPopups* popups = CZKT09SetupPopups::Get();
    return popups != nullptr ? popups->GetLayout(CZKT09SetupPopups::kPreferences) : nullptr;
}

} // namespace

// Holds the built layouts, indexed by EPopup, together with the draw scripts they point at. The
// scripts are kept in a deque because emplace_back on a deque leaves existing elements in place,
// so pointers already handed to layouts stay valid as more scripts are added.
struct CZKT09SetupPopups::SData {
    std::array<CHMILayout, kCount> layouts;
    std::deque<CHMIDrawScriptData> scripts;

    // Runs the caller's drawing steps and then End, builds the result into a new deque element,
    // and returns a pointer that lives as long as this SData.
    const SHMIDrawScript* Script(const std::function<void(CHMIDrawScriptBuilder&)>& draw)
    {
        CHMIDrawScriptBuilder d;
        draw(d);
        d.End();
        d.BuildInto(scripts.emplace_back());
        return scripts.back().Script();
    }

    // A group: its head strip, then its boxes and controls as children.
    void Group(CHMILayoutBuilder& b, S x, S y, S width, const char* head)
    {
        // The strip fills 0..width by 0..16 and centres the head at width/2, so a kWide group puts
        // its title at x 145. The group pane is left open after its strip: the caller adds boxes
        // and must close the group with one more End.
        const SHMIDrawScript* strip = Script([&](CHMIDrawScriptBuilder& d) {
            d.LCDTextStyle().FillIn(kLCDColorTitleBack, SRect16{0, 0, width, kHeadHeight}).Colors(kLCDColorText, kLCDColorTitleBack);
            d.TextFlags(static_cast<S>(width / 2), 2, head, kDrawTextCentred);
        });
        b.Add<CHMIPane>(x, y).Children();
        b.Add<CHMIPaneScript>(S{0}, S{0}, strip);
    }

    void SoloGroup(CHMILayoutBuilder& b, S y, CHMIControl::Factory factory)
    {
        // Two boxes that fill the group: MODE spans 0..81 and the second box starts at 83 with
        // width 208, so 83 + 208 = 291 = kWide. The final End().End() closes the second box and
        // the group.
        Group(b, 61, y, kWide, "SOLO");
        b.Add<CLCDPaneSelBtnBox>(S{0}, S{18}, S{81}, S{64}, "MODE").Children();
        // Both radios write the same parameter; the last argument is the value each one selects.
        b.Add<CLCDCrsRadioBlue>(S{5}, S{23}, Control(0x50000002, factory), "ADD ON", S8{0});
        b.Add<CLCDCrsRadioBlue>(S{5}, S{43}, Control(0x50000002, factory), "LAST", S8{1});
        b.End();
        b.Add<CLCDPaneSelBtnBox>(S{83}, S{18}, S{208}, S{64}, "").Children();
        b.Add<CLCDCrsSelBtnBlue>(S{5}, S{23}, Control(0x50000003, factory), "LAYER select clears SOLO");
        b.End().End();
    }

    void UnitHead(CHMILayoutBuilder& b)
    {
        // Full-width frame 64 high; the preferences body frame starts at y 65, just below it. The
        // unit box layout is included only if that box exists when this popup is built.
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{64}, kNoScript).Children();
        if (const CZKT09UnitBox* box = CZKT09UnitBox::Get(); box != nullptr) b.Include(box->GetLayout());
        b.End();
    }

    void WritePreferences()
    {
        const CHMIControl::Factory sel = &CUICtrlPrmSelZKT09::Create;
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopupX>(S{-1}, S{-1}, S{-1}, S{295}, "KP-9 PREFERENCES", kNoScript).Children();
        UnitHead(b);
        // Body frame: every group below is a child of it until the End before the F-key commands.
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{65}, S{-1}, S{-1}, kNoScript).Children();
        SoloGroup(b, 10, sel);
        Group(b, 61, 102, kWide, "MEMORY");
        b.Add<CLCDPaneSelBtnBox>(S{0}, S{18}, kWide, S{46}, "").Children();
        b.Add<CLCDCrsSelBtnBlue>(S{5}, S{5}, Control(0x50000005, sel), "Disable RECALL button");
        b.Add<CLCDCrsSelBtnBlue>(S{5}, S{25}, Control(0x50000006, sel), "Disable STORE button");
        b.End().End();
        // LINE OUT boxes: SOURCE 0..91, LPF 93..163, MONO from 165 with width 64, ending at 229 =
        // kNarrow.
        Group(b, 412, 10, kNarrow, "LINE OUT");
        b.Add<CLCDPaneSelBtnBox>(S{0}, S{18}, S{91}, S{84}, "SOURCE").Children();
        b.Add<CLCDCrsRadioBlue>(S{5}, S{23}, Control(kp9::kLineOutSource, sel), "MAIN BUS", S8{0});
        b.Add<CLCDCrsRadioBlue>(S{5}, S{43}, Control(kp9::kLineOutSource, sel), "AUX BUS", S8{1});
        // PHONES is only asked for here: its control writes nothing.
        b.Add<CLCDCrsRadioBlue>(S{5}, S{63}, Control(kp9::kLineOutSource, &CUICtrlPrmSelZKT09Dummy::Create), "PHONES",
                                S8{kp9::kLineOutPhones});
        // Placed inside the SOURCE box, right after the PHONES radio and before the box is closed.
        b.Add<SetCtrlChangedCallbackCmd>(&kp9_setup::AskPhones);
        b.End();
        b.Add<CLCDPaneSelBtnBox>(S{93}, S{18}, S{70}, S{84}, "LPF").Children();
        // The stored LPF values are not in screen order (OFF 0, 80Hz 2, 120Hz 1), so a radio that
        // is moved must keep its value.
        b.Add<CLCDCrsRadioBlue>(S{5}, S{23}, Control(0x10000001, sel), "OFF", S8{0});
        b.Add<CLCDCrsRadioBlue>(S{5}, S{43}, Control(0x10000001, sel), "80Hz", S8{2});
        b.Add<CLCDCrsRadioBlue>(S{5}, S{63}, Control(0x10000001, sel), "120Hz", S8{1});
        b.End();
        b.Add<CLCDPaneSelBtnBox>(S{165}, S{18}, S{64}, S{84}, "").Children();
        b.Add<CLCDCrsSelBtnBlue>(S{5}, S{23}, Control(0x10000003, sel), "MONO");
        b.End().End();
        b.End();
        // F-key slots 6 and 7 are added to the window after the body frame has been closed.
        b.Add<AddLCDFKeyCmdrCmd>(U8{6}, "RESET", &kp9_setup::AskResetPreferences, 0);
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End().End();
        b.BuildInto(layouts[kPreferences]);
    }

    void WriteEngMonHead(CHMILayoutBuilder& b)
    {
        // The lambda runs inside Script at build time, so the unit icon is drawn only if the
        // screens object exists when this popup is built. "UNIT NAME" is centred at 105, about
        // half of the 211-wide box.
        const SHMIDrawScript* box = Script([](CHMIDrawScriptBuilder& d) {
            d.LCDTextStyle().Colors(kLCDColorText, kLCDColorListBack).TextFlags(105, 4, "UNIT NAME", kDrawTextCentred);
            if (const CZKT09Screens* screens = CZKT09Screens::Get(); screens != nullptr) {
                d.ImageRows(20, 20, &screens->UnitIcon(), 0, kp9::kIconRows);
            }
        });
        // Head frame 81 high; the body frame in WriteEngMonSetup starts at y 82.
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{81}, kNoScript).Children();
        b.Add<CLCDPaneFrameBlueSi2>(S{245}, S{7}, S{211}, S{67}, box).Children();
        b.Add<CLCDCrsEngMonZKT09Name>(S{80}, S{25}, S{127}, S{17}, S{28});
        b.Add<CLCDPaneZKT09EngMonSysVersion>(S{11}, S{49});
        b.Add<CLCDPaneZKT09EngMonPanelVersion>(S{120}, S{49});
        b.End().End();
    }

    void WriteEngMonSetup()
    {
        const CHMIControl::Factory mon = &CUICtrlPrmEngMonZKT09::Create;
        const SHMIDrawScript* body = Script([](CHMIDrawScriptBuilder& d) {
            // Two headings at y 12 on the body frame. The groups below start at y 33 rather than
            // the 10 used in Preferences, which leaves room for them.
            d.LCDTextStyle().Colors(kLCDColorText, kLCDColorBackground).TextAt(20, 12, "ENGINEER'S MONITOR").TextAt(180, 12, "PREFERENCES");
        });
        const SHMIDrawScript* memory = Script([](CHMIDrawScriptBuilder& d) {
            // MEMORY here shows only a notice, centred at 145 in the kWide group, in place of the
            // two buttons.
            d.LCDTextStyle().Colors(kLCDColorText, kLCDColorListBack).TextFlags(145, 17, "MEMORY Operation is not available",
                                                                     kDrawTextCentred);
        });
        const SHMIDrawScript* follow = Script([](CHMIDrawScriptBuilder& d) {
            d.LCDTextStyle().Colors(kLCDColorText, kLCDColorListBack);
            // The follow script draws labels where Preferences has its SOURCE and LPF boxes; only
            // the MONO box at x 165 is kept as a control.
            d.TextAt(8, 22, "SOURCE").TextAt(16, 38, "Follow").TextAt(16, 52, "Target");
            d.TextAt(98, 22, "LPF").TextAt(106, 38, "Follow").TextAt(106, 52, "Target");
        });
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupEngMonZKT09>(S{-1}, S{-1}, S{-1}, S{336}, "KP-9 ENGINEER'S MONITOR SETUP", kNoScript)
            .Children();
        WriteEngMonHead(b);
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{82}, S{-1}, S{-1}, body).Children();
        SoloGroup(b, 33, mon);
        Group(b, 61, 125, kWide, "MEMORY");
        b.Add<CHMIPaneScript>(S{0}, S{18}, memory);
        b.End();
        Group(b, 412, 33, kNarrow, "LINE OUT");
        b.Add<CHMIPaneScript>(S{0}, S{0}, follow);
        b.Add<CLCDPaneSelBtnBox>(S{165}, S{18}, S{64}, S{64}, "").Children();
        b.Add<CLCDCrsSelBtnBlue>(S{5}, S{23}, Control(0x10000003, mon), "MONO");
        b.End().End();
        Group(b, 412, 123, kNarrow, "ENGINEER'S MONITOR");
        b.Add<CLCDPaneSelBtnBox>(S{0}, S{18}, kNarrow, S{26}, "").Children();
        // MONITOR-ONLY is built by the CUICtrlPrmSys factory instead of the monitor factory used
        // by the other controls.
        b.Add<CLCDCrsSelBtnBlue>(S{5}, S{5}, Control(kp9::kMonitorOnly, &CUICtrlPrmSys::Create), "MONITOR-ONLY");
        b.End().End();
        b.End();
        b.Add<AddLCDFKeyCmdrCmd>(U8{5}, "RELEASE\rENG MON", &kp9_setup::AskReleaseEngMon, 0);
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End().End();
        b.BuildInto(layouts[kEngMonSetup]);
    }

    template <class Window, class Indicator, class Entry>
    void WriteNameEdit(CHMILayout& layout)
    {
        const SHMIDrawScript* frame = Script([](CHMIDrawScriptBuilder& d) {
            d.LCDTextStyle().Colors(kLCDColorText, kLCDColorBackground).TextAt(315, 41, "KP-9").TextAt(353, 41, "NAME");
        });
        CHMILayoutBuilder b;
        b.Add<Window>(S{-1}, S{-1}, S{-1}, S{170}, "NAME EDIT", kNoScript).Children();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, frame).Children();
        b.Add<Indicator>(S{0}, S{0});
        b.Add<CLCDPaneNameEditFrame>(S{301}, S{61}, S{97}, S{28}).Children();
        b.Add<Entry>(S{13}, S{8});
        b.End().End();
        // The shared name-edit key table is written first. Slot 5 then toggles ZKT09BlinkSwitch
        // between 0 and 1, and OK in slot 7 stores the name.
        WriteFKeyRecords(b, NameEditFKeyTable());
        b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrl>>(U8{5}, std::type_identity<CUICtrlVar<char>>{}, "BLINK\rLEDs",
                                                &ZKT09BlinkSwitch(), S8{0}, S8{1});
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "OK", &kp9_setup::StoreUnitName, 0);
        b.Add<LatchFKeyCmdrCmd>();
        b.End().End();
        b.BuildInto(layout);
    }

    void UnitBoxContents(CHMILayoutBuilder& b, HMIElementFn number)
    {
        // The number element's record is written by hand as a plain CHMIPane record, so each
        // caller can choose the number's factory while the record layout stays the same.
        b.Element(number);
        CHMIPane::WriteRecord(b, S{9}, S{28});
        b.Element(&CLCDPaneZKT09Icon::Create);
        // Icon pane with a vertical image record bound, through the selection factory, to the
        // kMute parameter.
        CLCDPaneVImg::WriteRecord(b, S{57}, S{20}, &CUICtrlPrmSelZKT09::Create);
        CUICtrlPrmS::WriteRecord(b, static_cast<std::int32_t>(kp9::kMute));
        b.Add<CLCDPaneSelZKT09Name>(S{125}, S{28});
    }

    void WriteArrange()
    {
        const SHMIDrawScript* arrow = Script([](CHMIDrawScriptBuilder& d) {
            // The arrow joins the two boxes: the left box ends at 94 + 211 = 305 and the right box
            // starts at 399. The bar runs from 325 to 374 and the triangle tip ends at 379.
            d.FillIn(kLCDColorLightEdge, SRect16{325, 50, 374, 53});
            d.Pen(kLCDColorLightEdge).Triangle(SPoint16{374, 46}, SPoint16{374, 56}, SPoint16{379, 51});
        });
        // Both boxes use the unit box's script, or none if the unit box does not exist yet.
        const SHMIDrawScript* box = CZKT09UnitBox::Get() != nullptr ? CZKT09UnitBox::Get()->GetBox() : nullptr;
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupSelZKT09>(S{-1}, S{-1}, S{-1}, S{140}, "ARRANGE UNIT", kNoScript).Children();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, arrow).Children();
        b.Add<CLCDPaneFrameBlueSi2>(S{94}, S{19}, S{211}, S{50}, box).Children();
        // The two boxes differ only in the number element's factory.
        UnitBoxContents(b, &CLCDPaneSelZKT09Number::Create);
        b.End();
        b.Add<CLCDPaneFrameBlueSi2>(S{399}, S{19}, S{211}, S{50}, box).Children();
        UnitBoxContents(b, &CLCDCrsSelZKT09Number::Create);
        b.End().End();
        b.Add<AddLCDFKeyCmdrCmd>(U8{6}, "CANCEL", &CloseWindowFKeyCallback, 0);
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "OK", &kp9_setup::ArrangeUnit, 0);
        b.End().End();
        b.BuildInto(layouts[kArrange]);
    }
};

// All five layouts are built before any page getter is registered, so no page lookup can reach an
// unbuilt layout.
CZKT09SetupPopups::CZKT09SetupPopups() : CurrentInstance(this), m_data(std::make_unique<SData>())
{
    m_data->WritePreferences();
    m_data->WriteEngMonSetup();
    m_data->WriteNameEdit<CLCDWinPopupSelZKT09, CLCDPaneSelZKT09Indicator, CLCDCrsSelZKT09NameEdit>(
        m_data->layouts[kNameEdit]);
    m_data->WriteNameEdit<CLCDWinPopupEngMonZKT09, CLCDPaneEngMonZKT09Indicator, CLCDCrsEngMonZKT09NameEdit>(
        m_data->layouts[kEngMonNameEdit]);
    m_data->WriteArrange();
    SetZKT09PageLayout(EZKT09Page::kEngMonSetup, &PopupPage<EZKT09Page::kEngMonSetup, kEngMonSetup>);
    SetZKT09PageLayout(EZKT09Page::kUnitNameEdit, &PopupPage<EZKT09Page::kUnitNameEdit, kNameEdit>);
    SetZKT09PageLayout(EZKT09Page::kEngMonName, &PopupPage<EZKT09Page::kEngMonName, kEngMonNameEdit>);
    SetZKT09PageLayout(EZKT09Page::kArrangeUnit, &PopupPage<EZKT09Page::kArrangeUnit, kArrange>);
    SetZKT09SetupPageLayout(EZKT09SetupPage::kPreferences, &PreferencesPage);
}

CZKT09SetupPopups::~CZKT09SetupPopups()
{
    // Clears the same four pages and the one setup page that the constructor registered.
    for (const EZKT09Page page :
         {EZKT09Page::kEngMonSetup, EZKT09Page::kUnitNameEdit, EZKT09Page::kEngMonName, EZKT09Page::kArrangeUnit}) {
        SetZKT09PageLayout(page, nullptr);
    }
    SetZKT09SetupPageLayout(EZKT09SetupPage::kPreferences, nullptr);
}

const CHMILayout* CZKT09SetupPopups::GetLayout(EPopup popup) const noexcept
{
    // Any index outside 0..kCount-1 yields null; kCount itself, for example, returns null.
    return popup >= 0 && popup < kCount ? &m_data->layouts[static_cast<std::size_t>(popup)] : nullptr;
}
