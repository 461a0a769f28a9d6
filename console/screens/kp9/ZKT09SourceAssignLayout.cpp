// SOURCE ASSIGN's two tab streams (groups 1-8 and 9-16), identical but for
// the first group, the tab and its keys; their memoriser; SETUP's key.

#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/HMIRefArgument.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/screens/kp9/ZKT09Controls.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "console/screens/kp9/ZKT09Setup.h"
#include "console/screens/kp9/ZKT09SourceAssign.h"
#include "console/screens/kp9/ZKT09SourceAssignActions.h"

#include <array>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

// One tab: its key label and its first group, counted from 0. Tab 0 starts at group 0 (shown as
// 1-8) and tab 1 at group 8 (shown as 9-16).
struct SAssignTab {
    const char* label;
    std::uint8_t firstGroup;
};
constexpr std::array<SAssignTab, 2> kAssignTabs{{{"LAYER\r1-8", 0}, {"LAYER\r9-16", 8}}};

// What SETUP's key opens is the memoriser's current entry, so SOURCE ASSIGN reopens on the tab
// last shown. It is null while no screens object exists.
const CHMILayout* AssignPage()
{
    CZKT09SourceAssignScreens* screens = CZKT09SourceAssignScreens::Get();
    return screens != nullptr ? screens->Tabs().GetCurrentEntry() : nullptr;
}

// Binds the option button to a parameter control on the selected unit at kMixOnlyAssigned.
SHMICtrlRecord MixOnlyControl()
{
    return SHMICtrlRecord{&CUICtrlPrmSelZKT09::Create, [](CHMILayoutBuilder& w) {
                              CUICtrlPrmS::WriteRecord(w, static_cast<std::int32_t>(kp9::kMixOnlyAssigned));
                          }};
}

} // namespace

struct CZKT09SourceAssignScreens::SData {
    // Entry n of the memoriser is page n. This is the same index that each tab's
    // SetMemorizerIndexCmd records.
    SData() : tabs(CHMIMemorizer::Entries{&pages[0], &pages[1]}) {}

    std::array<CHMILayout, kAssignTabs.size()> pages;
    CUITabWindowMemorizer tabs;
    CHMIDrawScriptData currentBox;

    // Must run before any WriteTab, because WriteHead puts currentBox's script into the CURRENT
    // ASSIGN frame.
    void WriteScripts()
    {
        CHMIDrawScriptBuilder d;
        d.LCDTextStyle().FillIn(kLCDColorInfoBack, SRect16{2, 2, 171, 48}).Colors(kLCDColorCaptionText, kLCDColorInfoBack).TextAt(8, 6, "CURRENT ASSIGN").End();
        d.BuildInto(currentBox);
    }

    static void WriteBody(CHMILayoutBuilder& b)
    {
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{65}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
        b.Add<CLCDPaneScrollBarVwF>(S{676}, S{50}, S{19}, S{203});
        // Its children are the column heads, the row heads and the ten lines. They are all laid
        // out relative to this frame.
        b.Add<CLCDCrsZKT09GrpAsgnFrame>(S{7}, S{9}, S{668}, S{244}).Children();
        b.Add<CLCDPaneZKT09GrpAsgnListH>(S{91}, S{3}, S{574}, S{38});
        b.Add<CLCDPaneZKT09GrpAsgnListV>(S{3}, S{43}, S{86}, S{198});
        for (int k = 0; k < kp9_assign::kVisibleRows; ++k) {
            b.Add<CLCDPaneZKT09GrpAsgnLine>(S{91}, static_cast<S>(43 + 20 * k), S{574}, S{18},
                                            static_cast<std::int8_t>(k));
        }
        // Closes the grid frame's children and then the body frame's.
        b.End().End();
    }

    void WriteHead(CHMILayoutBuilder& b) const
    {
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{64}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
        // The unit box is included only when one exists; otherwise the head has no unit box.
        if (const CZKT09UnitBox* box = CZKT09UnitBox::Get()) b.Include(box->GetLayout());
        b.Add<CLCDPaneFrameBlueSi2>(S{7}, S{7}, S{173}, S{50}, currentBox.Script()).Children();
        b.Add<CLCDPaneZKT09GrpAsgnSrc>(S{8}, S{20});
        b.End();
        b.Add<CLCDPaneSelBtnBox>(S{484}, S{10}, S{211}, S{44}, "MIX OPTION").Children();
        b.Add<CLCDCrsMixOnlyAsgnSrcsSelBtn>(S{5}, S{23}, MixOnlyControl(), "MIX only Assigned Sources");
        b.End().End();
    }

    void WriteTab(int tab)
    {
        const auto index = static_cast<std::size_t>(tab);
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopupX>(S{-1}, S{-1}, S{-1}, S{381}, "KP-9 SOURCE ASSIGN",
                                static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        // Written before the body, so every grid part built after it in this stream picks up this
        // tab's first group (0 or 8).
        b.Add<SetZKT09AssignPageCmd>(kAssignTabs[index].firstGroup);
        // When the stream runs, this sets the memoriser to this tab, which makes AssignPage return
        // this page next time.
        b.Add<SetMemorizerIndexCmd>(static_cast<CHMIMemorizer*>(&tabs), static_cast<U8>(tab));
        WriteBody(b);
        WriteHead(b);
        // The tab line takes the tab number counted from 1.
        b.Add<CLCDPaneTabCurLineG>(static_cast<S>(tab + 1), S{0});
        // The shown tab's key only marks it as current. The other tab's key switches the window to
        // that tab's page.
        for (std::size_t other = 0; other < kAssignTabs.size(); ++other) {
            if (other == index) {
                b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentG>>(static_cast<U8>(other), kAssignTabs[other].label);
            } else {
                b.Add<AddLCDFKeyCmd<CLCDFKeyTabOthersG>>(static_cast<U8>(other), kAssignTabs[other].label,
                                                         &SwitchWindowFKeyCallback, HMIRefArgument(&pages[other]));
            }
        }
        // CLEAR ALL on key 6 asks for confirmation first, and nothing is cleared until its OK is
        // pressed. CLOSE is on key 7.
        b.Add<AddLCDFKeyCmdrCmd>(U8{6}, "CLEAR\rALL", &kp9_assign::ConfirmClearAll, 0);
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End().End();
        b.BuildInto(pages[index]);
    }
};

// Scripts are written first, then both tabs, and only then is the page handed to SETUP, so SETUP
// never sees an unbuilt page.
CZKT09SourceAssignScreens::CZKT09SourceAssignScreens() : CurrentInstance(this), m_data(std::make_unique<SData>())
{
    m_data->WriteScripts();
    for (int tab = 0; tab < static_cast<int>(kAssignTabs.size()); ++tab) m_data->WriteTab(tab);
    SetZKT09SetupPageLayout(EZKT09SetupPage::kSourceAssign, &AssignPage);
}

CZKT09SourceAssignScreens::~CZKT09SourceAssignScreens()
{
    // Withdraws the page so that SETUP no longer calls AssignPage once this object is gone.
    SetZKT09SetupPageLayout(EZKT09SetupPage::kSourceAssign, nullptr);
}

CUITabWindowMemorizer& CZKT09SourceAssignScreens::Tabs() noexcept { return m_data->tabs; }

const CHMILayout* CZKT09SourceAssignScreens::GetTab(int tab) const noexcept
{
    // A tab outside 0-1 gives null instead of indexing past the array.
    return tab >= 0 && tab < static_cast<int>(kAssignTabs.size()) ? &m_data->pages[static_cast<std::size_t>(tab)]
                                                                   : nullptr;
}
