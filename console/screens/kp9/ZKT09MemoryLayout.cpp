// KP-9 MEMORY's layout streams: the two tabs, NAME EDIT and MEMORY STORE,
// their scripts and the tab memoriser; and the memory list SCENE STORE asks for.

#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/HMIRefArgument.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneModelInfo.h"
#include "console/lcd/LCDFKeyTables.h"
#include "console/screens/kp9/ZKT09Kit.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "console/screens/kp9/ZKT09Memory.h"
#include "console/screens/scene/SceneScreens.h"

#include <array>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

// One tab of the KP-9 MEMORY window. Its label goes on that tab's soft key in both tabs. Its list
// factory is placed inside the tab's scroll frame by WriteTab.
struct STabPage {
    const char* label;
    HMIElementFn list;
};

// The position in this array is the tab number everywhere. It picks pages[i] and frames[i], the
// memoriser index, the F-key slot of the tab key (0 or 1) and the tab cursor line (i + 1).
// kSelectedUnit is compared against it to choose the one-column or two-column form.
constexpr std::array<STabPage, 2> kTabPages{{
    {"SELECTED\rUNIT", &CLCDCrsZKT09MemoryList::Create},
    {"ALL\rUNITS", &CLCDCrsZKT09MemoryListAll::Create},
}};

// SCENE STORE's MEMORY LIST: KP-9 MEMORY at its last tab over the store popup.
class CSceneMemoryList : public scene::CSceneKP9MemoryList {
public:
    // Answers false when there is no target server. Otherwise it answers true only when the unit
    // list on that server's port has at least one entry.
    bool HasUnitBesidesMonitor() override
    {
        const CTargetZKT09Server* server = GetTargetZKT09Server();
        return server != nullptr && CTargetZKT09List(server->GetPort()).GetCount() > 0;
    }
    // Goes through whichever CZKT09MemoryScreens instance is current. With none, nothing opens,
    // and the open result is dropped in either case.
    void Open(CHMIWindow* opener) override
    {
        if (CZKT09MemoryScreens* screens = CZKT09MemoryScreens::Get()) (void)screens->Open(opener);
    }
};

} // namespace

// pages is declared before tabs, so the two addresses given to the memoriser point at an
// already-constructed array. The layouts in that array are only written later, by WriteTab in the
// constructor.
struct CZKT09MemoryScreens::SData {
    explicit SData(const SHMIPackedImage& kp9Picture)
        : picture(kp9Picture), tabs(CHMIMemorizer::Entries{&pages[0], &pages[1]})
    {
    }

    // Held by reference and drawn by address, so the image passed in must outlive these screens.
    const SHMIPackedImage& picture;
    std::array<CHMILayout, 2> pages;
    CUITabWindowMemorizer tabs;
    // WriteTab hands frames[tab].Script() to the scroll frame, so that tab's frame must already be
    // written. The constructor writes both frames before either tab.
    std::array<CHMIDrawScriptData, 2> frames;
    CHMILayout nameEdit;
    CHMILayout store;
    // Registered with the scene side by the constructor and removed by the destructor.
    CSceneMemoryList sceneList;

    // The header of the list and the unit's picture with the command arrow.
    void WriteFrame(int tab)
    {
        CHMIDrawScriptBuilder d;
        d.LCDTextStyle().FillIn(kLCDColorInfoBack, SRect16{183, 0, 412, 20});
        // The selected-unit header has two columns, NO. and NAME, split by lines at x 183 and 244.
        // The all-units header has one NO. column and labels the picture area ALL UNITS.
        if (tab == kSelectedUnit) {
            d.VLineIn(kLCDColorLine, 183, 0, 20).VLineIn(kLCDColorLine, 244, 0, 20);
            d.Colors(kLCDColorText, kLCDColorInfoBack).TextAt(205, 6, "NO.").TextAt(309, 6, "NAME");
        } else {
            d.VLineIn(kLCDColorLine, 183, 0, 20);
            d.Colors(kLCDColorText, kLCDColorInfoBack).TextAt(287, 6, "NO.");
            d.Colors(kLCDColorText, kLCDColorListBack).TextAt(59, 71, "ALL UNITS");
        }
        d.Image(59, 23, &picture);
        // The arrow between the unit and its memories.
        d.Colors(kLCDColorText, kLCDColorListBack).FillIn(kLCDColorText, SRect16{140, 108, 166, 111});
        d.Triangle({166, 103}, {176, 109}, {166, 115});
        d.Colors(kLCDColorText, kLCDColorListBack)
            .TextAt(44, 141, "RECALL")
            .TextAt(94, 141, "/")
            .TextAt(101, 141, "STORE");
        d.TextAt(63, 156, "Command").End();
        // The tab index is cast without a range check; only 0 and 1 are passed.
        d.BuildInto(frames[static_cast<std::size_t>(tab)]);
    }

    void WriteTab(int tab)
    {
        const auto index = static_cast<std::size_t>(tab);
        const bool selected = tab == kSelectedUnit;
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupSelZKT09>(S{-1}, S{-1}, S{-1}, S{291}, "KP-9 MEMORY",
                                    static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        // Records this page's tab index in the memoriser shared by both pages.
        b.Add<SetMemorizerIndexCmd>(static_cast<CHMIMemorizer*>(&tabs), static_cast<U8>(tab));
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
        b.Add<CHMIPane>(S{135}, S{7}).Children();
        b.Add<CLCDPaneScrollBarVwF>(S{413}, S{18}, S{0}, S{205});
        b.Add<CLCDPaneScrollFrameTSH>(S{0}, S{0}, S{412}, S{223}, frames[index].Script(), U8{16}, U8{0});
        b.Element(kTabPages[index].list);
        CHMIPaneRect::WriteRecord(b, S{183}, S{20}, S{226}, S{200});
        if (selected) b.Add<CLCDPaneSelZKT09NumberNameC>(S{93}, S{71});
        b.Add<CLCDPaneModelIcon>(S{68}, S{169}, S{51}, S{40}, U8{1});
        // The two End() calls close the inner pane and the blue frame. The tab cursor line and the
        // soft keys are therefore children of the popup itself.
        b.End().End();
        b.Add<CLCDPaneTabCurLineG>(static_cast<S>(tab + 1), S{0});
        // The current tab's key only carries its label. The other tab's key switches to that tab's
        // layout, passing the page's address as the argument.
        for (std::size_t other = 0; other < kTabPages.size(); ++other) {
            if (other == index) {
                b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentG>>(static_cast<U8>(other), kTabPages[other].label);
            } else {
                b.Add<AddLCDFKeyCmd<CLCDFKeyTabOthersG>>(static_cast<U8>(other), kTabPages[other].label,
                                                         &SwitchWindowFKeyCallback, HMIRefArgument(&pages[other]));
            }
        }
        // NAME EDIT (slot 2) and MEMORY SAFE (slot 6) exist only on the selected-unit tab. Slots
        // 3-5 and 7 appear on both tabs.
        if (selected) b.Add<AddLCDFKeyCmdrCmd>(U8{2}, "NAME\rEDIT", &kp9_memory::NameEditKey, 0);
        b.Add<AddLCDFKeyCmdrCmd>(U8{3}, "RECALL", &kp9_memory::RecallKey, 0);
        b.Add<AddLCDFKeyCmdrCmd>(U8{4}, "STORE", &kp9_memory::StoreKey, 0);
        b.Add<AddLCDFKeyCmdrCmd>(U8{5}, "CLEAR", &kp9_memory::ClearKey, 0);
        if (selected) b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrSelZKT09Prm>>(U8{6}, "MEMORY\rSAFE", kp9::kMemorySafe);
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End().End();
        b.BuildInto(pages[index]);
    }

    // NAME EDIT and MEMORY STORE: one body, their own title and F8.
    static void WriteNamePopup(CHMILayout& layout, const char* title, const char* okLabel,
                               CHMIFKeyCmdr::Callback onOK)
    {
        // Static, so it uses none of SData's members. The edit cursor sits inside the name-edit
        // frame, which one End() closes. Then come the info pane, the shared NAME EDIT key table
        // and slot 7 with the given label and callback. The latch command follows all the keys.
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopupX>(S{-1}, S{-1}, S{-1}, S{170}, title, static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr));
        b.Add<CLCDPaneNameEditFrame>(S{265}, S{61}, S{169}, S{28}).Children();
        b.Add<CLCDCrsZKT09MemoryNameEdit>(S{13}, S{8});
        b.End();
        b.Add<CLCDPaneZKT09MemoryNameInfo>(S{288}, S{41});
        WriteFKeyRecords(b, NameEditFKeyTable());
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, okLabel, onOK, 0);
        b.Add<LatchFKeyCmdrCmd>();
        b.End().End();
        b.BuildInto(layout);
    }
};

// CurrentInstance(this) makes this the instance that Get() returns, which CSceneMemoryList::Open
// relies on. All frames are written before any tab, because each tab takes its frame's script.
CZKT09MemoryScreens::CZKT09MemoryScreens(const SHMIPackedImage& picture)
    : CurrentInstance(this), m_data(std::make_unique<SData>(picture))
{
    for (int tab = 0; tab < static_cast<int>(kTabPages.size()); ++tab) m_data->WriteFrame(tab);
    for (int tab = 0; tab < static_cast<int>(kTabPages.size()); ++tab) m_data->WriteTab(tab);
    SData::WriteNamePopup(m_data->nameEdit, "NAME EDIT", "OK", &kp9_memory::RenameOKKey);
    SData::WriteNamePopup(m_data->store, "KP-9 MEMORY STORE", "STORE", &kp9_memory::StoreOKKey);
    // Done last, so the scene side receives the list only after every layout has been written.
    scene::SetSceneKP9MemoryList(&m_data->sceneList);
}

CZKT09MemoryScreens::~CZKT09MemoryScreens()
{
    // Clears the scene's pointer only while it still points at this list, so a list registered by
    // another instance stays in place.
    if (scene::GetSceneKP9MemoryList() == &m_data->sceneList) scene::SetSceneKP9MemoryList(nullptr);
}

CUITabWindowMemorizer& CZKT09MemoryScreens::Tabs() noexcept { return m_data->tabs; }

// A tab outside 0-1 gives nullptr instead of indexing past the array.
const CHMILayout* CZKT09MemoryScreens::GetTab(int tab) const noexcept
{
    return tab >= 0 && tab < static_cast<int>(kTabPages.size()) ? &m_data->pages[static_cast<std::size_t>(tab)]
                                                                : nullptr;
}

const CHMILayout* CZKT09MemoryScreens::GetNameEditLayout() const noexcept { return &m_data->nameEdit; }
const CHMILayout* CZKT09MemoryScreens::GetStoreLayout() const noexcept { return &m_data->store; }

// Delegates to the memoriser with tab -1 and returns its result.
bool CZKT09MemoryScreens::Open(CHMIWindow* opener) { return m_data->tabs.OpenTab(-1, opener); }
