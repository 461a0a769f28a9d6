// KP-9 COPY's streams as their tables read: the window with the source
// unit, the destination list, the section box and the soft keys, and the
// mark check the question carries.

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/LCDFKeyTables.h"
#include "console/screens/kp9/ZKT09Copy.h"
#include "console/screens/kp9/ZKT09Kit.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "console/screens/kp9/ZKT09Manager.h"

#include <array>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

// The destination list's x; the header strip behind the list (from 214 to 395, width 181) and its
// column lines are placed from it, so moving the list means moving only this value.
constexpr S kListX = 214;
// The group values of ALL (every switch on) and CLR (every switch off).
constexpr std::int8_t kAll = 1;
constexpr std::int8_t kClear = 0;

// One switch in the COPY PARAMETERS box: its y in the box, the bit of ZKT09CopySections() it
// toggles, and its label.
struct SSectionButton {
    S y;
    int bit;
    const char* label;
};

// The switches stand 20 apart from y 55, and screen order is not bit order: the PREFERENCES switch
// (bit 3) sits above GROUP MIX (bit 2).
constexpr std::array<SSectionButton, 4> kSectionButtons{{
    {55, kp9_copy::kBitLevPan, "SOURCE LEV/PAN"},
    {75, kp9_copy::kBitAssign, "SOURCE ASSIGN"},
    {95, kp9_copy::kBitPrefs, "PREFERRENCES"},
    {115, kp9_copy::kBitGroupMix, "GROUP MIX"},
}};

// The control record binds a switch to one bit of the shared section byte; the bit is captured by
// value, so each switch's record writes its own bit when the layout is built.
SHMICtrlRecord SectionBit(int bit)
{
    return {&CHMICtrlBitChar::Create, [bit](CHMILayoutBuilder& b) {
                CHMICtrlBitChar::WriteRecord(b, &ZKT09CopySections(), static_cast<U8>(bit));
            }};
}

// Page provider registered for EZKT09Page::kCopy; it gives null while no CZKT09CopyScreens
// instance is current.
const CHMILayout* ZKT09CopyPage()
{
    CZKT09CopyScreens* screens = CZKT09CopyScreens::Get();
    return screens != nullptr ? screens->GetWindowLayout() : nullptr;
}

} // namespace

// picture is held by reference, so the image given to the constructor must outlive the screens;
// frame is filled before window because the window's scroll frame takes frame.Script().
struct CZKT09CopyScreens::SData {
    explicit SData(const SHMIPackedImage& kp9Picture) : picture(kp9Picture) {}

    const SHMIPackedImage& picture;
    CHMIDrawScriptData frame;
    CHMILayout window;
    CHMILayout markCheck;

    // Static drawing behind the list: the header strip with DEST, NO. and UNIT NAME and two column
    // lines, then the same unit picture for the source (x 11) and the destination (x 131), joined
    // by the arrow.
    void WriteFrame()
    {
        CHMIDrawScriptBuilder d;
        d.LCDTextStyle().FillIn(kLCDColorInfoBack, SRect16{kListX, 0, kListX + 181, 20});
        d.Colors(kLCDColorText, kLCDColorInfoBack).TextAt(220, 6, "DEST");
        d.TextAt(kListX + 56, 6, "NO.").TextAt(kListX + 99, 6, "UNIT NAME");
        d.VLineIn(kLCDColorLine, kListX + 43, 0, 20).VLineIn(kLCDColorLine, kListX + 87, 0, 20);
        d.Image(11, 103, &picture).Image(131, 103, &picture);
        // The arrow from the source to the destinations.
        d.FillIn(kLCDColorArrow, SRect16{88, 124, 120, 127});
        d.Colors(kLCDColorArrow, kLCDColorListBack).Triangle({120, 119}, {123, 125}, {120, 131});
        d.Colors(kLCDColorText, kLCDColorListBack).TextAt(17, 82, "Copy Current Parameters");
        d.TextAt(124, 151, "DESTINATION").TextAt(11, 204, "Press [ENTER] to edit MARK.").End();
        d.BuildInto(frame);
    }

    // Each Children() opens a level that a later End() closes: popup, blue frame, inset pane at
    // (7,7), then the section box; the soft keys go at popup level, and the final End().End()
    // closes popup and layout.
    void WriteWindow()
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupSelZKT09>(S{-1}, S{-1}, S{-1}, S{291}, "KP-9 COPY",
                                    static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
        b.Add<CHMIPane>(S{7}, S{7}).Children();
        b.Add<CLCDPaneZKT09ListScrollBar>(S{399}, S{39}, S{0}, S{184});
        b.Add<CLCDPaneScrollFrameTSH>(S{0}, S{0}, S{398}, S{223}, frame.Script(), U8{16}, U8{0});
        // A null map makes the list keep its own map of 128 unit ids; 10 rows in a height of 200
        // gives 20 per row.
        b.Add<CLCDCrsZKT09MarkList>(kListX, S{20}, S{181}, S{200}, U8{10}, static_cast<CDataBitMap*>(nullptr));
        b.Add<CLCDPaneSelZKT09NumberNameC>(S{45}, S{151});
        b.End();
        b.Add<CLCDPaneSelBtnBox>(S{481}, S{50}, S{193}, S{136}, "COPY PARAMETERS").Children();
        for (const SSectionButton& button : kSectionButtons) {
            b.Add<CLCDCrsSelBtnBlue>(S{5}, button.y, SectionBit(button.bit), button.label);
        }
        // ALL and CLR set every section switch at once, with group values 1 and 0.
        b.Add<CLCDCrsSelBtnAllRev>(S{98}, S{26}, kAll, "ALL");
        b.Add<CLCDCrsSelBtnAllRev>(S{148}, S{26}, kClear, "CLR");
        b.End();
        b.End();
        b.Add<AddLCDFKeyCmdrCmd>(U8{0}, "MARK\rALL", &kp9_copy::MarkAllKey, 0);
        // CLEAR MARKS finds the list by kMarkListId, the same pane id the mark check pane uses.
        b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrZKT09ClearMark>>(U8{1}, "CLEAR\rMARKS", kp9_copy::kMarkListId);
        // The argument is a registry reference to the section byte, which PasteKey reads as the
        // sections to copy.
        b.Add<AddLCDFKeyCmdrCmd>(U8{4}, "PASTE", &kp9_copy::PasteKey,
                                 static_cast<std::int32_t>(GetHMIRefRegistry().Add(&ZKT09CopySections())));
        b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End().End();
        b.BuildInto(window);
    }

    void WriteMarkCheck()
    {
        CHMILayoutBuilder b;
        b.Add<CLCDPaneZKT09MarkCheck>(S{0}, S{0}, kp9_copy::kMarkListId);
        b.End();
        b.BuildInto(markCheck);
    }
};

// CurrentInstance is set in the initializer and the streams are built before the provider is
// registered, so the page never receives a layout that is not built yet.
CZKT09CopyScreens::CZKT09CopyScreens(const SHMIPackedImage& picture)
    : CurrentInstance(this), m_data(std::make_unique<SData>(picture))
{
    m_data->WriteFrame();
    m_data->WriteWindow();
    m_data->WriteMarkCheck();
    SetZKT09PageLayout(EZKT09Page::kCopy, &ZKT09CopyPage);
}

// The page provider is cleared before m_data and its layouts are freed.
CZKT09CopyScreens::~CZKT09CopyScreens() { SetZKT09PageLayout(EZKT09Page::kCopy, nullptr); }

const CHMILayout* CZKT09CopyScreens::GetWindowLayout() const noexcept { return &m_data->window; }
const CHMILayout* CZKT09CopyScreens::GetMarkCheckLayout() const noexcept { return &m_data->markCheck; }
