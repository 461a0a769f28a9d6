// The KP-9 MANAGER's layout stream and scripts, its pictures, its opener
// and the keys 396-397.

#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDFramePicture.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneModelInfo.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/kp9/ZKT09GroupKit.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "console/screens/kp9/ZKT09Memory.h"
#include "console/screens/kp9/ZKT09Setup.h"
#include "console/screens/kp9/ZKT09Library.h"
#include "console/screens/kp9/ZKT09GroupMix.h"
#include "console/screens/kp9/ZKT09Copy.h"
#include "console/surface/CUIActionKeyHandler.h"
#include "console/surface/CUICtrlPrm.h"
#include "console/surface/CUIUserBtnServices.h"

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

// One picture holds two unit icons stacked, each 26 rows (kIconImageRows / 2). The upper one is
// the normal unit and the lower one the muted unit.
constexpr int kIconWidth = 43;
constexpr int kIconImageRows = 52;
constexpr int kPictureWidth = 68;
constexpr int kPictureRows = 40;

// The unit icon: a KP-9 seen from above with four knobs and a key row; the
// lower picture is the muted unit, its keys lit red.
constexpr std::uint8_t IconPixel(int x, int y)
{
    // Rows 26 and below belong to the muted copy. r folds them back onto 0..25 so both copies
    // share one drawing.
    const bool muted = y >= kIconImageRows / 2;
    const int r = y % (kIconImageRows / 2);
    // A one-pixel clear margin lies around each copy: x 0 and 42, r 0 and 25.
    if (x < 1 || x > 41 || r < 1 || r > 24) return lcd_picture::kClear;
    if (x == 1 || x == 41 || r == 1 || r == 24) return kLCDColorLightEdge;
    // Knob k is centred at x = 7 + 9k (7, 16, 25, 34) on row 8, with a radius of 3. For example,
    // (16, 8) gives dx = dy = 0 and is knob body. Its key spans rows 16..20 and cx±3, which makes
    // it seven pixels wide.
    for (int k = 0; k < 4; ++k) {
        const int cx = 7 + 9 * k;
        const int dx = x - cx;
        const int dy = r - 8;
        if (dx * dx + dy * dy <= 9) return kLCDColorKnobBody;
        if (r >= 16 && r <= 20 && x >= cx - 3 && x <= cx + 3) return muted ? kLCDColorMuteMark : kLCDColorLightEdge;
    }
    return kLCDColorIconBody;
}

// The larger KP-9 picture of the list's left column.
constexpr std::uint8_t PicturePixel(int x, int y)
{
    // This picture has a two-pixel clear margin, so the body covers x 2..65 and y 2..37 of the 68
    // x 40 picture.
    if (x < 2 || x > 65 || y < 2 || y > 37) return lcd_picture::kClear;
    if (x == 2 || x == 65 || y == 2 || y == 37) return kLCDColorLightEdge;
    // Ten knobs sit in two rows of five, centred at x 10, 22, 34, 46 and 58 and at y 11 and 24,
    // each with a radius of 4 (dx² + dy² <= 16).
    for (int row = 0; row < 2; ++row) {
        for (int k = 0; k < 5; ++k) {
            const int dx = x - (10 + 12 * k);
            const int dy = y - (11 + 13 * row);
            if (dx * dx + dy * dy <= 16) return kLCDColorKnobBody;
        }
    }
    return kLCDColorIconBody;
}

// Both pictures are computed at compile time from the pixel functions above.
constexpr auto kIcon = lcd_picture::MakePicture<kIconWidth, kIconImageRows>(false, &IconPixel);
constexpr auto kPicture = lcd_picture::MakePicture<kPictureWidth, kPictureRows>(false, &PicturePixel);

// ENTER on MEMORY: the tab used last.
const CHMILayout* ZKT09MemoryPage()
{
    // The memory screens are looked up at call time, so this returns nullptr while they do not
    // exist.
    CZKT09MemoryScreens* screens = CZKT09MemoryScreens::Get();
    return screens != nullptr ? screens->Tabs().GetCurrentEntry() : nullptr;
}

// Callback of the range key handler. It returns false, leaving the key unhandled, when no manager
// screens exist.
bool OnZKT09ManagerKey(std::uint16_t code)
{
    CZKT09Screens* screens = CZKT09Screens::Get();
    return screens != nullptr && screens->OnManagerKey(code);
}

// SETUP and COPY need the selected unit on its port's list, COPY a second
// unit to copy to.
bool OpenZKT09PageKey(std::intptr_t page, CHMIFKeyCmdr* commander)
{
    // The key is always reported as handled, even when nothing opens. LIBRARY opens
    // unconditionally.
    const auto which = static_cast<EZKT09Page>(page);
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    if (which == EZKT09Page::kSetup || which == EZKT09Page::kCopy) {
        // With no server, port 0 is used only to construct the list; the next line returns in that
        // case anyway.
        const CTargetZKT09List list(server != nullptr ? server->GetPort() : 0);
        if (server == nullptr || list.GetRowOfTarget(*server) < 0) return true;
        // COPY needs at least two rows on the port's list, the source and one destination.
        if (which == EZKT09Page::kCopy && list.GetCount() <= 1) return true;
    }
    (void)OpenZKT09Page(which, commander->GetOwnerWindow());
    return true;
}

} // namespace

// The built layout is referenced by address (m_manager, GetManagerLayout). SData therefore lives
// on the heap for as long as the screens exist.
struct CZKT09Screens::SData {
    // The picture is handed by reference to the memory and copy screens in the constructor.
    SHMIPackedImage icon{kIcon};
    SHMIPackedImage picture{kPicture};
    // These three scripts are filled by WriteScripts. WriteManager embeds their Script() results,
    // so WriteScripts has to run first.
    CHMIDrawScriptData listFrame;
    CHMIDrawScriptData engMonFrame;
    CHMIDrawScriptData hint;
    CHMILayout manager;

    void WriteScripts()
    {
        {
            CHMIDrawScriptBuilder d;
            d.LCDTextStyle().Colors(kLCDColorText, kLCDColorInfoBack);
            // The header strip spans x 133..484, directly above the list pane placed at x 132, y
            // 32 in WriteManager.
            d.FillIn(kLCDColorInfoBack, SRect16{133, 3, 484, 31});
            d.TextAt(141, 13, "NO.").TextAt(255, 13, "UNIT NAME").TextAt(359, 5, "MEMORY");
            d.TextAt(351, 20, "NO.").TextAt(393, 20, "SAFE").TextAt(441, 13, "MUTE");
            for (const S x : {S{168}, S{244}, S{336}, S{434}}) d.VLineIn(kLCDColorLine, x, 3, 31);
            // The MEMORY heading is split in two. A horizontal rule at y 17 runs under "MEMORY",
            // and a vertical rule at x 385 separates the lower "NO." and "SAFE".
            d.VLineIn(kLCDColorLine, 385, 18, 31).HLineIn(kLCDColorLine, 337, 17, 433);
            // This grid line at x 131 runs down to y 256, the list's bottom edge (32 + 224). It
            // separates the left info column from the list.
            d.VLineIn(kLCDColorGrid, 131, 3, 256);
            d.Image(36, 41, &picture);
            // The text is centred at x 70, the middle of the 68-pixel picture drawn from x 36, and
            // sits below the picture (rows 41..80).
            d.Colors(kLCDColorText, kLCDColorListBack).TextFlags(70, 88, "KP-9", kDrawTextCentred);
            d.End();
            d.BuildInto(listFrame);
        }
        {
            CHMIDrawScriptBuilder d;
            d.LCDTextStyle().FrameIn(kLCDColorGrid, SRect16{0, 0, 487, 35});
            // The left half up to the divider at x 244 carries the title. The name pane is placed
            // at x 245, just right of that divider.
            d.FillIn(kLCDColorInfoBack, SRect16{1, 1, 244, 34}).VLineIn(kLCDColorLine, 244, 1, 34);
            d.Colors(kLCDColorText, kLCDColorInfoBack).TextAt(17, 13, "ENGINEER'S MONITOR").End();
            d.BuildInto(engMonFrame);
        }
        {
            CHMIDrawScriptBuilder d;
            d.LCDTextStyle().Colors(kLCDColorBrightText, kLCDColorBackground).TextAt(0, 0, "Press [ENTER] to edit NAME, MEMORY, MUTE.").End();
            d.BuildInto(hint);
        }
    }

    // Children() opens a pane's child list and End() closes it, so nesting follows the pairs
    // below. The ctrl holder is inside the blue frame, which is inside the popup.
    void WriteManager(CUIWindowStateServer& server)
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupZKT09Manager>(S{-1}, S{-1}, S{-1}, S{381}, "KP-9 MANAGER",
                                        static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CUIWindowStateHolder>(&server);
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
        // The displayed-unit parameter, held while the window is open.
        b.Element(&CLCDPaneZKT09Displayed::Create);
        // The holder at (97, 7) binds the kp9::kDisplayed parameter. The list panes added after
        // the following Children() are its children.
        CHMIPaneCtrlHolder::WriteRecord(b, S{97}, S{7}, &CUICtrlPrmSys::Create);
        b.U32(kp9::kDisplayed);
        b.Children();
        // The scroll bar sits at x 488, just outside the 487-wide scroll frame.
        b.Add<CLCDPaneZKT09ListScrollBar>(S{488}, S{16}, S{0}, S{243});
        b.Add<CLCDPaneScrollFrameTSH>(S{0}, S{0}, S{487}, S{259}, listFrame.Script(), U8{29}, U8{0});
        b.Add<CLCDPaneModelIcon>(S{45}, S{184}, S{51}, S{40}, U8{1});
        b.Add<CLCDPaneModelName>(S{55}, S{236}, S{31}, S{12}, U8{kLCDColorText}, U8{kLCDColorListBack});
        b.Add<CLCDCrsZKT09List>(S{132}, S{32}, S{352}, S{224});
        b.Add<CLCDPaneZKT09NumOfUnits>(S{39}, S{103}, S{63}, S{12});
        b.Add<CLCDPaneTargetZKT09Port>(S{46}, S{167}, S{49}, S{12});
        b.End();
        // This frame shares x 97 with the ctrl holder above it, so both frames line up.
        b.Add<CLCDPaneFrameBlueSi2>(S{97}, S{271}, S{487}, S{35}, engMonFrame.Script()).Children();
        b.Add<CLCDPaneZKT09EngMonIcon>(S{185}, S{5});
        b.Add<CLCDPaneEngMonZKT09Name>(S{245}, S{9}, S{232}, S{18}, S{4});
        b.End();
        b.Add<CHMIPaneScript>(S{215}, S{310}, hint.Script());
        b.End();
        // Soft-key slots 0, 1, 2, 3, 5 and 7 are assigned here. Slots 4 and 6 receive no key.
        b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrZKT09Ctrl>>(U8{0}, "MUTE\rCLEAR", kp9::kMute);
        b.Add<AddLCDFKeyCmdrCmd>(U8{1}, "SETUP", &OpenZKT09PageKey, static_cast<std::int32_t>(EZKT09Page::kSetup));
        b.Add<AddLCDFKeyCmdrCmd>(U8{2}, "COPY", &OpenZKT09PageKey, static_cast<std::int32_t>(EZKT09Page::kCopy));
        b.Add<AddLCDFKeyCmdrCmd>(U8{3}, "LIBRARY", &OpenZKT09PageKey, static_cast<std::int32_t>(EZKT09Page::kLibrary));
        b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrZKT09EngMon>>(U8{5});
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        // The first End closes the popup's child list opened by its Add.
        b.End().End();
        b.BuildInto(manager);
    }
};

// CurrentInstance(this) registers this object as the one Get() returns. OnZKT09ManagerKey relies
// on that.
CZKT09Screens::CZKT09Screens(const CLCDDrawObjects& /*objects*/)
    : CurrentInstance(this), m_data(std::make_unique<SData>()), m_manager(&m_data->manager, m_managerState)
{
    m_data->WriteScripts();
    m_data->WriteManager(m_managerState);
    // Key codes from kKeyZiraA to kKeyZiraB all go to OnManagerKey.
    m_keys = std::make_unique<CUIActionRangeKeyHandler>(kp9::kKeyZiraA, kp9::kKeyZiraB, &OnZKT09ManagerKey);
    // The destructor clears this slot only while it still points at m_manager.
    UserBtnServices().zkt09Manager = &m_manager;
    m_memory = std::make_unique<CZKT09MemoryScreens>(m_data->picture);
    m_groupNameEdit = std::make_unique<CZKT09GroupNameEdit>();
    m_unitBox = std::make_unique<CZKT09UnitBox>();
    m_setup = std::make_unique<CZKT09SetupScreens>();
    // The registration happens after m_memory exists. ZKT09MemoryPage still checks for the screens
    // itself.
    SetZKT09PageLayout(EZKT09Page::kMemory, &ZKT09MemoryPage);
    m_library = std::make_unique<CZKT09LibraryScreens>();
    m_groupMix = std::make_unique<CZKT09GroupMixScreens>();
    m_copy = std::make_unique<CZKT09CopyScreens>(m_data->picture);
}

CZKT09Screens::~CZKT09Screens()
{
    // The MEMORY page provider is unregistered before the memory screens are destroyed, so no
    // lookup reaches them during teardown.
    SetZKT09PageLayout(EZKT09Page::kMemory, nullptr);
    m_copy.reset();
    m_groupMix.reset();
    m_setup.reset();
    m_library.reset();
    m_unitBox.reset();
    m_groupNameEdit.reset();
    m_memory.reset();
    // The slot is cleared only if it still points here, which leaves any other registration
    // intact.
    if (UserBtnServices().zkt09Manager == &m_manager) UserBtnServices().zkt09Manager = nullptr;
}

const CHMILayout* CZKT09Screens::GetManagerLayout() const noexcept { return &m_data->manager; }
const SHMIPackedImage& CZKT09Screens::UnitIcon() const noexcept { return m_data->icon; }

// This acts as a toggle per port. The port is the offset from kKeyZiraA, so kKeyZiraA + 1 selects
// port 1. Pressing the key of the port already shown while the window is open closes it. Any other
// in-range key selects that port with unit -1 and opens the window. Every in-range key is reported
// as handled.
bool CZKT09Screens::OnManagerKey(std::uint16_t code)
{
    if (code < kp9::kKeyZiraA || code > kp9::kKeyZiraB) return false;
    const int port = code - kp9::kKeyZiraA;
    CTargetZKT09Server* server = GetTargetZKT09Server();
    if (m_manager.FindOpen() != nullptr && server != nullptr && server->GetPort() == port) {
        (void)m_manager.Close();
        return true;
    }
    if (server != nullptr) (void)server->SetPortAndUnit(port, -1);
    (void)m_manager.Open(nullptr, 0);
    return true;
}
