// KP-9 LIBRARY's streams as their tables read: the window with its list,
// the selected unit, the recall box and the soft keys, and the NAME EDIT
// and LIBRARY STORE popups.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsNameEdit.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneModelInfo.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/LCDFKeyTables.h"
#include "console/library/CLibManager.h"
#include "console/library/CLibManagers.h"
#include "console/screens/kp9/ZKT09Kit.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "console/screens/kp9/ZKT09Library.h"
#include "console/screens/kp9/ZKT09LibraryImages.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/library/CLCDFKeyLibList.h"
#include "console/screens/library/LibListLayout.h"
#include "console/screens/library/LibPopupKinds.h"

#include <array>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

// Options handed to the library soft-key class with the RECALL, STORE and CLEAR keys.
constexpr U8 kRecallOption = 0;
constexpr U8 kStoreOption = 1;
constexpr U8 kClearOption = 4;
// The group value of ALL (every button on: its bit 0) and CLR (every bit 1).
constexpr std::int8_t kAll = 1;
constexpr std::int8_t kClear = 0;

// Soft-key arguments naming a stream or a word are their typed reference index.
template <class T>
std::int32_t RefArgument(T* object)
{
    // The soft-key argument is the index that the registry assigns to the object. The object's
    // address must therefore stay fixed while the key can fire.
    return static_cast<std::int32_t>(GetHMIRefRegistry().Add(object));
}

// One RECALL PARAMETERS button: its y position inside the box, its bit in the recall word, and its
// label.
struct SSectionButton {
    S y;
    int bit;
    const char* label;
};

// Listed in screen order, so the preferences button sits above GROUP MIX even though its bit is
// higher.
constexpr std::array<SSectionButton, 4> kSectionButtons{{
    {55, kp9_lib::kBitLevPan, "SOURCE LEV/PAN"},
    {75, kp9_lib::kBitAssign, "SOURCE ASSIGN"},
    {95, kp9_lib::kBitPrefs, "PREFERRENCES"},
    {115, kp9_lib::kBitGroupMix, "GROUP MIX"},
}};

SHMICtrlRecord Bit(std::uint32_t* word, int bit)
{
    // A control record that ties a select button to one bit of the given word. The word's address
    // and the bit number are written when the layout is built.
    return {&CHMICtrlBitLong::Create,
            [word, bit](CHMILayoutBuilder& b) { CHMICtrlBitLong::WriteRecord(b, word, static_cast<U8>(bit)); }};
}

const CHMILayout* ZKT09LibraryPage()
{
    // The MANAGER's page seam calls this getter. Without live screens it returns no layout, and
    // the page does not open.
    CZKT09LibraryScreens* screens = CZKT09LibraryScreens::Get();
    return screens != nullptr ? screens->GetWindowLayout() : nullptr;
}

} // namespace

// Owned by the screens through a pointer, so the scripts and layouts keep the addresses that the
// built streams and soft-key arguments hold.
struct CZKT09LibraryScreens::SData {
    // Declared first, so the images are installed before any layout is written and are withdrawn
    // only after every layout has been destroyed.
    CZKT09LibImagesInstaller images;
    CHMIDrawScriptData listFrame;
    CHMIDrawScriptData arrows;
    CHMIDrawScriptData current;
    CHMILayout window;
    CHMILayout nameBody;
    CHMILayout nameEdit;
    CHMILayout storeBody;
    CHMILayout store;

    void WriteScripts()
    {
        {
            CHMIDrawScriptBuilder d;
            d.LCDTextStyle().Colors(kLCDColorLine, kLCDColorInfoBack);
            // The header separators line up with the row grid. The list sits at x 155 and its rows
            // rule lines at 44 and 208 from their left edge: 155 + 44 = 199 and 155 + 208 = 363.
            for (const S x : {S{155}, S{199}, S{363}}) d.VLine(x, 3, 18);
            d.Pen(kLCDColorText).TextAt(168, 6, "NO.").TextAt(264, 6, "NAME").TextAt(369, 6, "STATUS");
            d.Pen(kLCDColorGrid).VLine(3, 19, 218);
            for (const S x : {S{155}, S{199}, S{363}, S{425}}) d.Plot(x, 19);
            d.HLine(3, 219, 154);
            d.Colors(kLCDColorText, kLCDColorListBack).TextAt(54, 157, "LIBRARY").End();
            d.BuildInto(listFrame);
        }
        {
            // Up into the unit (RECALL) and down into the library (STORE).
            CHMIDrawScriptBuilder d;
            d.LCDTextStyle().FillIn(kLCDColorArrow, SRect16{60, 4, 63, 37});
            d.Triangle({56, 8}, {61, 0}, {66, 8});
            d.FillIn(kLCDColorArrow, SRect16{70, 0, 73, 33});
            d.Triangle({66, 28}, {71, 36}, {76, 28});
            d.Colors(kLCDColorText, kLCDColorListBack).TextAt(0, 11, "RECALL").TextAt(81, 11, "STORE").End();
            d.BuildInto(arrows);
        }
        {
            CHMIDrawScriptBuilder d;
            d.LCDTextStyle().Colors(kLCDColorText, kLCDColorListBack).TextAt(0, 0, "Current Parameters").End();
            d.BuildInto(current);
        }
    }

    void WriteWindow()
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupSelZKT09>(S{-1}, S{-1}, S{-1}, S{291}, "KP-9 LIBRARY",
                                    static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
        b.Add<CHMIPane>(S{7}, S{7}).Children();
        b.Add<CLCDPaneScrollBarVwF>(S{430}, S{18}, S{0}, S{205});
        b.Add<CLCDPaneScrollFrameTSH>(S{0}, S{0}, S{429}, S{223}, listFrame.Script(), U8{16}, U8{0});
        // The list takes the filter that lives for the whole run and the KP-9 library's manager.
        // The command after it attaches the scroll memory, so the list reopens at the same place.
        b.Add<CLCDCrsZKT09LibList>(S{155}, S{20}, S{271}, S{200}, U8{10}, &ZKT09LibRecallFilter(),
                                   CLibManager::Find(lib::kLibZKT09), S{0}, S{0});
        b.Add<SetLibListScrollMemoryCmd>(&ZKT09LibScrollMemory());
        b.Add<CLCDPaneSelZKT09Icon>(S{46}, S{35});
        b.Add<CLCDPaneSelZKT09NumberNameC>(S{80}, S{83});
        b.Add<CLCDPaneSelZKT09Script>(S{15}, S{114}, S{123}, S{36}, arrows.Script());
        b.Add<CLCDPaneSelZKT09Script>(S{12}, S{22}, S{133}, S{12}, current.Script());
        b.Add<CLCDPaneModelIcon>(S{55}, S{170}, S{51}, S{-1}, U8{1});
        b.End();
        b.Add<CLCDPaneSelBtnBox>(S{481}, S{50}, S{193}, S{136}, "RECALL PARAMETERS").Children();
        // Each button toggles its own bit in the recall word that lives for the whole run, so the
        // choice survives closing the window.
        for (const SSectionButton& button : kSectionButtons) {
            b.Add<CLCDCrsSelBtnBlueRev>(S{5}, button.y, Bit(&ZKT09LibRecallBits(), button.bit), button.label);
        }
        // ALL and CLR set the whole button group at once, using the values defined at the top of
        // the file.
        b.Add<CLCDCrsSelBtnAllRev>(S{98}, S{26}, kAll, "ALL");
        b.Add<CLCDCrsSelBtnAllRev>(S{148}, S{26}, kClear, "CLR");
        b.End();
        b.End();
        // The key arguments are the registry indexes of this object's own name windows and of the
        // recall word.
        b.Add<AddLCDFKeyCmdrCmd>(U8{2}, "NAME\rEDIT", &LibListNameEditFKeyCallback, RefArgument(&nameEdit));
        b.Add<AddLCDFKeyCmd<CLCDFKeyLibList>>(U8{3}, "RECALL", &LibListRecallWithBitsFKeyCallback,
                                              RefArgument(&ZKT09LibRecallBits()), kRecallOption);
        b.Add<LatchFKeyCmdrCmd>();
        b.Add<AddLCDFKeyCmd<CLCDFKeyLibList>>(U8{4}, "STORE", &OpenZKT09LibStore, RefArgument(&store), kStoreOption);
        b.Add<AddLCDFKeyCmd<CLCDFKeyLibList>>(U8{5}, "CLEAR", &LibListClearFKeyCallback, 0, kClearOption);
        b.Add<AddLCDFKeyCmd<CLCDFKeyLibList>>(U8{6}, "LOCK", &LibListLockFKeyCallback, 0,
                                              U8{CLCDFKeyLibList::kShowLocked});
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End().End();
        b.BuildInto(window);
    }
};

// The current-instance slot is taken before anything is built, so ZKT09LibraryPage can reach these
// screens once the page seam is set.
CZKT09LibraryScreens::CZKT09LibraryScreens() : CurrentInstance(this), m_data(std::make_unique<SData>())
{
    // The scripts come first because the window's panes take their addresses.
    m_data->WriteScripts();
    // NAME EDIT and LIBRARY STORE: the library's name windows with the KP-9 entry header.
    WriteLibNameBody(m_data->nameBody, &CLCDCrsLibNameEdit::Create, &DrawZKT09LibEntryHeader, "OK",
                     &LibNameEditOKFKeyCallback);
    WriteLibNameWindow(m_data->nameEdit, "NAME EDIT", m_data->nameBody);
    WriteLibNameBody(m_data->storeBody, &CLCDCrsZKT09LibStoreNameEdit::Create, &DrawZKT09LibEntryHeader, "STORE",
                     &StoreZKT09LibEntry);
    WriteLibNameWindow(m_data->store, "LIBRARY STORE", m_data->storeBody);
    // The main window is written last, because its soft keys register the two name windows written
    // above.
    m_data->WriteWindow();
    // Only now does the MANAGER's LIBRARY page become openable.
    SetZKT09PageLayout(EZKT09Page::kLibrary, &ZKT09LibraryPage);
}

// The page getter is cleared in the destructor body, which runs before m_data is destroyed, so the
// seam never hands out a layout that has gone.
CZKT09LibraryScreens::~CZKT09LibraryScreens() { SetZKT09PageLayout(EZKT09Page::kLibrary, nullptr); }

const CHMILayout* CZKT09LibraryScreens::GetWindowLayout() const noexcept { return &m_data->window; }
const CHMILayout* CZKT09LibraryScreens::GetNameEditLayout() const noexcept { return &m_data->nameEdit; }
const CHMILayout* CZKT09LibraryScreens::GetStoreLayout() const noexcept { return &m_data->store; }
