/*
 * Builds the NB-70M configuration window's two views once, when CMergeUnitScreens is constructed,
 * and handles the calls that open them or raise their confirmations. SData first writes the window
 * art and the feed lines into draw-script data, then the function-key row, then each view's
 * layout. That order matters because every view layout refers to those scripts and includes the
 * key row. Both pages sit under one tab memorizer, so opening the overview reopens the page last
 * shown. The Split Merged Inputs button and the AUTO MAP key only raise confirmations, and only
 * WriteSplitMergedInputs writes to the unit.
 */
#include "console/screens/mergeunit/MergeUnitScreens.h"

#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/HMIRefArgument.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/surface/CUICtrlLock.h"
#include "console/lcd/CStringMsgCreater.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/screens/mergeunit/MergeUnitOverview.h"
#include "console/screens/mergeunit/ZKT70PatchbayScreens.h"
#include "console/screens/mergeunit/ZKT70LoadSave.h"
#include "console/screens/zira/CUICtrlPrmSelZKT70.h"
#include "console/screens/zira/ZiraPortTab.h"
#include "console/stage/CLCDWinPopupZKT70.h"

#include <array>
#include <string>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

// Indexed by view number (kMerge 0, kOutput 1), both for the tab keys in the shared row and for
// each page's current-view key.
constexpr std::array<const char*, zkt70_views::kViewCount> kViewLabels = {"MERGE", "OUTPUT"};
constexpr const char* kTitle = "NB-70M CONFIGURATION";

// A labelled box 101 x 21 from (x, y), with its label drawn at (x + 11, y + 6); for example, port
// 1's box spans 136-237 by 90-111.
struct SPortBox {
    S x;
    S y;
    char label;
};
// The four device ports on one row and the console's box 'A' below them.
constexpr std::array<SPortBox, 5> kPortBoxes{{
    {136, 90, '1'}, {246, 90, '2'}, {356, 90, '3'}, {466, 90, '4'}, {301, 211, 'A'}}};
// The same x values as the first four port boxes, so the 101-wide device icons and output boxes
// sit directly over their port boxes.
constexpr std::array<S, 4> kIconX = {136, 246, 356, 466};

// A filled bar from (l, t) to (r, b).
void Bar(CHMIDrawScriptBuilder& d, U8 colour, S l, S t, S r, S b) { d.FillIn(colour, SRect16{l, t, r, b}); }

// Two filled triangles meeting at (x, y), pointing down (dy 3) or up (dy -3).
void Arrowhead(CHMIDrawScriptBuilder& d, S x, S y, S dy)
{
    // The left triangle spans x - 3 to x and the right one x + 1 to x + 4, so together they cap a
    // two-pixel bar at x and x + 1; with a drop at 265, the tips reach y + 3.
    d.Triangle({x, y}, {static_cast<S>(x - 3), y}, {x, static_cast<S>(y + dy)});
    d.Triangle({static_cast<S>(x + 1), y}, {static_cast<S>(x + 4), y}, {static_cast<S>(x + 1), static_cast<S>(y + dy)});
}

// This address uses unit 0 and only serves as the button's record argument; the write builds its
// address from the target port instead.
constexpr prm::Address kSplitMerged =
    zkt70::Address(0, zkt70::kBlockSelfInfo, 0, 0, zkt70::kSelfSplitMerged);

// The button's control record: its single 32-bit argument is kSplitMerged.
const SHMICtrlRecord kSplitControl{&CUICtrlPrmSelZKT70Dummy::Create, [](CHMILayoutBuilder& f) {
                                       f.S32(static_cast<std::int32_t>(kSplitMerged));
                                   }};

const char* SplitQuestion(bool on)
{
    // Both texts are built on the first call and kept in static storage, so the returned pointers
    // remain valid after the call.
    static const std::array<std::string, 2> questions = {
        CConfirmMsgCreater("turn \"Split merged inputs\" off", nullptr, false).Build(),
        CConfirmMsgCreater("turn \"Split merged inputs\" on", nullptr, false).Build()};
    return questions[on ? 1 : 0].c_str();
}

// The confirmation's button: the option of the target unit takes the argument.
bool WriteSplitMergedInputs(std::intptr_t value, CHMIFKeyCmdr* commander)
{
    // Closing may delete the commander: it is not touched afterwards.
    if (!CloseWindowFKeyCallback(0, commander)) return false;
    // The port is read when the answer is given, so the value goes to the unit targeted at that
    // moment. The value is 0 for off, or the button's value for on.
    const prm::Address address = zkt70::Address(GetTargetZiraServer().GetPort(), zkt70::kBlockSelfInfo, 0, 0,
                                                zkt70::kSelfSplitMerged);
    return GetCurZKT70PrmRW().SetClamped(address, static_cast<std::int32_t>(value));
}

const char* AutoMapQuestion()
{
    // Built once and held in static storage, so the pointer handed to the request stays valid.
    static const std::string question = CConfirmMsgCreater("execute", nullptr, false).Build();
    return question.c_str();
}

} // namespace

// The memorizer takes the addresses of both pages before they are filled; those addresses stay
// fixed because SData lives on the heap. WriteArt and WriteKeyRow must run before WriteView, which
// uses the scripts and includes keyRow.
struct CMergeUnitScreens::SData {
    explicit SData(const CLCDDrawObjects& drawObjects)
        : objects(drawObjects), views(CHMIMemorizer::Entries{&pages[0], &pages[1]})
    {
        WriteArt();
        WriteKeyRow();
        WriteView(zkt70_views::kMerge);
        WriteView(zkt70_views::kOutput);
    }

    const CLCDDrawObjects& objects;
    CZKT70PatchbayScreens patchbays;
    CZKT70LoadSaveScreens loadSave;
    std::array<CHMILayout, zkt70_views::kViewCount> pages;
    CUITabWindowMemorizer views;
    CHMILayout keyRow;
    CHMIDrawScriptData background;
    CHMIDrawScriptData mergeLines;
    CHMIDrawScriptData outputLines;

    void WriteArt()
    {
        CHMIDrawScriptBuilder d;
        // The outer frame is 702 x 327; the inset panel from (52, 86) to (650, 235) holds all five
        // port boxes.
        d.FrameIn(kLCDColorLine, SRect16{0, 0, 702, 327}).FillIn(kLCDColorInfoBack, SRect16{1, 1, 701, 326});
        d.FrameIn(kLCDColorLine, SRect16{52, 86, 650, 235}).FillIn(kLCDColorInsetBack, SRect16{53, 87, 649, 234});
        for (const SPortBox& box : kPortBoxes) {
            // The frame covers x to x + 101 and y to y + 21, and the fill is inset one pixel on
            // each side.
            const S r = static_cast<S>(box.x + 101);
            const S b = static_cast<S>(box.y + 21);
            d.FrameIn(kLCDColorLine, SRect16{box.x, box.y, r, b});
            d.FillIn(kLCDColorMergePortBack,
                SRect16{static_cast<S>(box.x + 1), static_cast<S>(box.y + 1), static_cast<S>(r - 1),
                    static_cast<S>(b - 1)});
        }
        // The texts stand on their boxes' own colours.
        d.Font(&objects.fonts.font14pl).Colors(kLCDColorBrightText, kLCDColorMergePortBack).Solid();
        for (const SPortBox& box : kPortBoxes) {
            d.CharAt(static_cast<S>(box.x + 11), static_cast<S>(box.y + 6), static_cast<U8>(box.label));
        }
        // The model name sits on the inset panel, so the text background switches to the inset
        // colour.
        d.Colors(kLCDColorText, kLCDColorInsetBack).TextAt(591, 220, "NB-70M").End();
        d.BuildInto(background);

        CHMIDrawScriptBuilder m;
        // One device's merge feed: a vertical bar at `down` from y 69 to 119, a horizontal bar
        // from barLeft to barRight at 119-121, then a drop at `drop` from 119 to 129 with an
        // arrowhead reaching 132.
        struct SFeed {
            S down;
            S barLeft;
            S barRight;
            S drop;
        };
        // For port 1, the line runs down at 185, across to 267, and drops at 265 onto the merge
        // overview, which starts at y 137.
        for (const SFeed& f : {SFeed{185, 185, 267, 265}, SFeed{295, 295, 324, 322}, SFeed{405, 379, 407, 377},
                               SFeed{515, 436, 517, 434}}) {
            Bar(m, kLCDColorMergeLine, f.down, 69, static_cast<S>(f.down + 2), 119);
            Bar(m, kLCDColorMergeLine, f.barLeft, 119, f.barRight, 121);
            Bar(m, kLCDColorMergeLine, f.drop, 119, static_cast<S>(f.drop + 2), 129);
            Arrowhead(m, f.drop, 129, 3);
        }
        // The merged signal runs from y 201 down to the console icon at y 261, with an arrowhead
        // from 253.
        Bar(m, kLCDColorMergeLine, 350, 201, 352, 253);
        Arrowhead(m, 350, 253, 3);
        m.End();
        m.BuildInto(mergeLines);

        CHMIDrawScriptBuilder o;
        // Output view, ports 1-3 only: a bar from the device icon down to y 119 with an upward
        // arrow at 72, plus a stub from 191 to 201 below each 72-high output box. Port 4's link is
        // drawn by CZKT70PaneSplitToPort4Output.
        for (const S x : {S{185}, S{295}, S{405}}) {
            Bar(o, kLCDColorOutputLine, x, 73, static_cast<S>(x + 2), 119);
            Arrowhead(o, x, 72, -3);
            Bar(o, kLCDColorOutputLine, x, 191, static_cast<S>(x + 2), 201);
        }
        Bar(o, kLCDColorOutputLine, 350, 203, 352, 255);
        // The output bus at y 201-203 joins the three stubs, and the console line at x 350 runs
        // from it down to 255.
        Bar(o, kLCDColorOutputLine, 185, 201, 407, 203);
        o.End();
        o.BuildInto(outputLines);
    }

    // F1/F2 switch the view, F4 LOAD/SAVE, F5 AUTO MAP, F8 closes.
    void WriteKeyRow()
    {
        CHMILayoutBuilder b;
        for (std::size_t view = 0; view < kViewLabels.size(); ++view) {
            // Keys 0 and 1 switch to pages[view], which is passed by reference.
            b.Add<AddLCDFKeyCmd<CLCDFKeyTabOthersG>>(static_cast<U8>(view), kViewLabels[view],
                                                     &SwitchWindowFKeyCallback, HMIRefArgument(&pages[view]));
        }
        // The key opens the load/save window owned by loadSave.
        b.Add<AddLCDFKeyCmdrCmd>(U8{3}, "LOAD/\rSAVE", &OpenWindowWithArg, HMIRefArgument(loadSave.GetLoadSave()));
        b.Add<AddLCDFKeyCmdrCmd>(U8{4}, "AUTO\rMAP", &RequestZKT70AutoMap, 0);
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End();
        b.BuildInto(keyRow);
    }

    void WriteCommon(CHMILayoutBuilder& b)
    {
        // The icons at y 5 reuse kIconX, and the console icon at 301 sits over box 'A'.
        b.Add<CHMIPaneScript>(S{0}, S{0}, background.Script());
        for (std::size_t port = 0; port < kIconX.size(); ++port) {
            b.Add<CZKT70PaneSlaveDevIcon>(kIconX[port], S{5}, static_cast<U8>(port + 1));
        }
        b.Add<CZKT70PaneConsoleIcon>(S{301}, S{261});
    }

    // PORT 4 OPTION: the button only asks; the confirmation writes.
    static void WriteOption(CHMILayoutBuilder& b)
    {
        // Children nests the button under the box until End.
        b.Add<CLCDPaneSelBtnBox>(S{478}, S{275}, S{173}, S{45}, "PORT 4 OPTION").Children();
        b.Add<CLCDCrsSelBtnBlue>(S{5}, S{24}, kSplitControl, "Split Merged Inputs");
        // A change only calls RequestSplitMergedInputs, which asks before anything is written.
        b.Add<SetCtrlChangedCallbackCmd>(&RequestSplitMergedInputs);
        b.Add<SetCtrlLockCmd>(static_cast<CHMICtrlLock*>(&GetSystemLock()));
        b.End();
    }

    void WriteView(int view)
    {
        CHMILayoutBuilder b;
        // The popup's children run until the first of the two End calls.
        b.Add<CLCDWinPopupZKT70>(S{-1}, S{-1}, S{-1}, S{381}, kTitle, static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        WriteCommon(b);
        if (view == zkt70_views::kMerge) {
            b.Add<CHMIPaneScript>(S{0}, S{0}, mergeLines.Script());
            b.Add<CZKT70PaneSplitToPort4Input>(S{352}, S{205});
            b.Add<CZKT70CrsInPbOverview>(S{229}, S{137}, S{246}, S{59});
        } else {
            b.Add<CZKT70PaneSplitToPort4Output>(S{405}, S{201});
            b.Add<CHMIPaneScript>(S{0}, S{0}, outputLines.Script());
            // `port + 1 < 4` covers indexes 0-2 (ports 1-3); port 4 uses the subclass, whose line
            // colour follows the split option.
            for (std::size_t port = 0; port + 1 < kIconX.size(); ++port) {
                b.Add<CZKT70CrsOutPbOverview>(kIconX[port], S{119}, S{101}, S{72}, static_cast<U8>(port + 1));
            }
            b.Add<CZKT70CrsOutPbOverviewPort4>(kIconX[3], S{119}, S{101}, S{72}, U8{4});
        }
        WriteOption(b);
        b.Add<CLCDPaneTabCurLineG>(static_cast<S>(view + 1), S{0});
        // Records this page's index in the memorizer so the tab memory can reopen it.
        b.Add<SetMemorizerIndexCmd>(static_cast<CHMIMemorizer*>(&views), static_cast<U8>(view));
        b.Include(&keyRow);
        // Added after the included row, on the same key index as this view's tab key.
        b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentG>>(static_cast<U8>(view), kViewLabels[static_cast<std::size_t>(view)]);
        b.End().End();
        b.BuildInto(pages[static_cast<std::size_t>(view)]);
    }
};

CMergeUnitScreens::CMergeUnitScreens(const CLCDDrawObjects& objects)
    : CurrentInstance(this), m_data(std::make_unique<SData>(objects))
{
    // Hooks OpenZKT70Overview so the rest of the console can open these views while this instance
    // lives.
    SetZKT70OverviewOpener(&OpenZKT70Overview);
}

CMergeUnitScreens::~CMergeUnitScreens()
{
    // Only the current instance unhooks the opener, so destroying an older instance leaves a newer
    // one's hook in place.
    if (Get() == this) {
        SetZKT70OverviewOpener(nullptr);
    }
}

CUITabWindowMemorizer& CMergeUnitScreens::Views() noexcept { return m_data->views; }

const CHMILayout* CMergeUnitScreens::GetView(int view) const noexcept
{
    // Any index outside 0-1, such as 2, yields null.
    return view >= 0 && view < zkt70_views::kViewCount ? &m_data->pages[static_cast<std::size_t>(view)] : nullptr;
}

bool OpenZKT70Overview(CHMIWindow* opener)
{
    CMergeUnitScreens* screens = CMergeUnitScreens::Get();
    return screens != nullptr && screens->Views().OpenTab(-1, opener);
}

bool RequestZKT70AutoMap(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    // Without the user right, no question is shown.
    if (!CheckZKT70UserRight()) return true;
    CUIMsgWinReqConfirm request("This optimizes the patchbay settings.", AutoMapQuestion());
    request.buttonLabel = "OK";
    // With no commander, the question opens without an owner window.
    return request.Open(commander != nullptr ? commander->GetOwnerWindow() : nullptr);
}

void RequestSplitMergedInputs(CHMIControl* /*control*/, std::int32_t value)
{
    const bool on = value != 0;
    CUIMsgWinReqConfirm request(SplitQuestion(on));
    // No onOK is set on the AUTO MAP request; here, by contrast, the answer's button carries the
    // write.
    request.buttonLabel = on ? "TURN\rON" : "TURN\rOFF";
    request.onOK = &WriteSplitMergedInputs;
    // Any non-zero value is passed through unchanged and is clamped only by the store on writing.
    request.argument = on ? value : 0;
    (void)request.Open(nullptr);
}
