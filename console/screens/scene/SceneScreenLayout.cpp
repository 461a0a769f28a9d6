// The scene screens' layout streams and draw scripts, written as their tables read.

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsNameEdit.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDFramePicture.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/LCDFKeyTables.h"
#include "console/screens/library/CLCDFKeyLibList.h"
#include "console/screens/scene/CLCDCrsSceneList.h"
#include "console/screens/scene/SceneControls.h"
#include "console/screens/scene/SceneListEdit.h"
#include "console/screens/scene/SceneNameEdit.h"
#include "console/screens/scene/SceneQuickView.h"
#include "console/screens/scene/SceneScreens.h"

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;
// Layout entries that draw no extra script of their own pass this null script pointer.
constexpr const SHMIDrawScript* kNoScript = nullptr;

constexpr U8 kLockedOption = CLCDFKeyLibList::kShowLocked;
constexpr S kIconWidth = 43;
constexpr S kIconRows = 26;

// ---- the KP-9 icon: a small personal mixer, knobs over a row of keys ------------------------

constexpr std::uint8_t IconPixel(int x, int y)
{
    // Everything outside the 41×24 box from (1,1) to (41,24) is transparent, so the 43×26 picture
    // keeps a clear margin one pixel wide on every side.
    if (x < 1 || x > 41 || y < 1 || y > 24) return lcd_picture::kClear;
    if (x == 1 || x == 41 || y == 1 || y == 24) return kLCDColorLightEdge;
    // Four knobs sit on row 8 at centres x = 7, 16, 25 and 34. Each knob is a disc whose squared
    // radius is at most 9. For k = 2, pixel (25, 11) gives dx = 0 and dy = 3, so 9 <= 9 and it is
    // knob body. Under each knob is a key 7 pixels wide on rows 16 to 20.
    for (int k = 0; k < 4; ++k) {
        const int cx = 7 + 9 * k;
        const int dx = x - cx;
        const int dy = y - 8;
        if (dx * dx + dy * dy <= 9) return kLCDColorKnobBody;
        if (y >= 16 && y <= 20 && x >= cx - 3 && x <= cx + 3) return kLCDColorIconKey;
    }
    // Any pixel inside the border that is neither knob nor key takes the icon body color.
    return kLCDColorSceneIconBody;
}

// ---- shared pieces ---------------------------------------------------------------------------

void Frame(CHMILayoutBuilder& b) { b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, kNoScript); }

// Appends one soft key at slot position, where 0 to 7 are used below. The callback receives
// argument when the key is pressed.
void Key(CHMILayoutBuilder& b, U8 position, const char* label, CHMIFKeyCmdr::Callback callback,
         std::int32_t argument = 0)
{
    b.Add<AddLCDFKeyCmdrCmd>(position, label, callback, argument);
}

// The latch command comes right after the key it applies to, so these two entries must stay
// adjacent and in this order.
void LatchedKey(CHMILayoutBuilder& b, U8 position, const char* label, CHMIFKeyCmdr::Callback callback)
{
    Key(b, position, label, callback);
    b.Add<LatchFKeyCmdrCmd>();
}

void LockKey(CHMILayoutBuilder& b, U8 position)
{
    // Uses the library-list soft key type rather than a plain commander, and passes kLockedOption
    // as its extra option.
    b.Add<AddLCDFKeyCmd<CLCDFKeyLibList>>(position, "LOCK", &scene::LockFKey, 0, kLockedOption);
}

void CloseKey(CHMILayoutBuilder& b) { Key(b, 7, "CLOSE", &CloseWindowFKeyCallback); }

// The list, its frame with the header and its bar, in a pane at (x, y).
template <class TList>
void ListBlock(CHMILayoutBuilder& b, S x, S y, S frameWidth, S frameHeight, const SHMIDrawScript* header, S listWidth,
               U8 rows, S barX, S barHeight)
{
    // Everything up to the End below becomes a child of this pane, so the bar, frame and list
    // positions are relative to (x, y).
    b.Add<CHMIPane>(x, y).Children();
    b.Add<CLCDPaneScrollBarVwF>(barX, S{34}, S{0}, barHeight);
    b.Add<CLCDPaneScrollFrameTSH>(S{0}, S{0}, frameWidth, frameHeight, header, U8{32}, U8{0});
    // List height is rows times the row pitch, so a 16-row list is 16 * kRowPitch pixels tall,
    // starting just under the header at y 36.
    b.Add<TList>(S{3}, S{36}, listWidth, static_cast<S>(rows * lcd_list::kRowPitch), rows);
    b.End();
}

} // namespace

// ---- scripts ---------------------------------------------------------------------------------

void CSceneScreens::WriteScripts(const CLCDDrawObjects& objects)
{
    // The picture is built once per process from IconPixel and shared by every CSceneScreens.
    // m_kp9Icon only wraps it for the draw scripts.
    static const auto s_icon = lcd_picture::MakePicture<kIconWidth, kIconRows>(false, &IconPixel);
    m_kp9Icon = SHMIPackedImage{s_icon};
    {
        CHMIDrawScriptBuilder b;
        b.LCDTextStyle().Colors(kLCDColorText, kLCDColorInfoBack);
        // The narrow header has four columns, split by separator lines at x 43, 207 and 345. Grid
        // dots on row 35 mark each column edge where the header meets the list.
        b.TextAt(14, 14, "NO.").TextAt(108, 14, "NAME").TextAt(261, 14, "TIME").TextAt(380, 14, "STATUS");
        b.FillIn(kLCDColorLine, SRect16{641, 4, 684, 34});
        for (const S x : {S{43}, S{207}, S{345}}) b.VLineIn(kLCDColorLine, x, 3, 34);
        b.Pen(kLCDColorGrid);
        for (const S x : {S{3}, S{43}, S{207}, S{345}, S{468}}) b.Plot(x, 35);
        b.End();
        b.BuildInto(m_narrowHeader);
    }
    {
        CHMIDrawScriptBuilder b;
        // The wide header replays the narrow one first, so m_narrowHeader must be built before
        // this block.
        b.Sub(m_narrowHeader.Script());
        b.LCDTextStyle().Colors(kLCDColorText, kLCDColorInfoBack).TextAt(484, 6, "RECALL").TextAt(541, 6, "PARAMETERS");
        b.VLineIn(kLCDColorLine, 468, 3, 34).VLineIn(kLCDColorLine, 639, 3, 34).HLineIn(kLCDColorLine, 469, 19, 638);
        // The x loop gives separators at 487, 506, 525, 544, 563, 582, 601 and 620. Together with
        // the borders at 468 and 639 they make nine cells under RECALL, one for each label from IN
        // to TB.
        for (S x = 487; x <= 620; x = static_cast<S>(x + 19)) b.VLineIn(kLCDColorLine, x, 20, 34);
        b.Pen(kLCDColorGrid);
        for (const S x : {S{468}, S{639}, S{684}}) b.Plot(x, 35);
        for (S x = 487; x <= 620; x = static_cast<S>(x + 19)) b.Plot(x, 35);
        b.SmallTextStyle().Pen(kLCDColorText);
        b.TextAt(473, 24, "IN").TextAt(488, 24, "OUT").TextAt(508, 24, "PRE").TextAt(529, 24, "CH");
        b.TextAt(546, 24, "BUS").TextAt(567, 24, "FX").TextAt(584, 24, "GRP").TextAt(603, 24, "REC");
        b.TextAt(624, 24, "TB");
        // The KP-9 icon fills the area boxed off at x 641 to 684 by the fill above.
        b.ImageRows(641, 6, &m_kp9Icon, 0, kIconRows);
        b.End();
        b.BuildInto(m_wideHeader);
    }
    {
        CHMIDrawScriptBuilder b;
        // A separate script draws only the icon at its own origin, for the SCENE STORE window's
        // KP-9 box.
        b.Image(0, 0, &m_kp9Icon).End();
        b.BuildInto(m_kp9IconScript);
    }
    (void)objects;
}

// ---- SCENE -----------------------------------------------------------------------------------

void CSceneScreens::WriteSceneLayout()
{
    CHMILayoutBuilder b;
    b.Add<CLCDScreen>("SCENE", kNoScript);
    // The LED and screen-key commands apply to the screen entry just added, so they must come
    // before Children.
    b.Add<SetWindowLedCmd>(scene::kScreenLed);
    b.Add<SetScreenKeyCmd>(static_cast<S>(scene::kKeyScreen));
    b.Children();
    // The full screen shows a 16-row list with the wide header and the full set of SCENE soft
    // keys.
    ListBlock<CLCDCrsSceneList>(b, S{7}, S{11}, S{688}, S{359}, m_wideHeader.Script(), S{682}, U8{16}, S{689}, S{325});
    LatchedKey(b, 0, "RECALL", &scene::RecallFKey);
    Key(b, 1, "STORE", &scene::StoreFKey);
    Key(b, 2, "LIST\rEDIT", &scene::ListEditFKey);
    Key(b, 3, "PARAM\rEDIT", &scene::ParamEditFKey);
    Key(b, 4, "CLEAR", &scene::ClearFKey);
    Key(b, 5, "GLOBAL\rSCOPE", &scene::GlobalScopeFKey);
    LockKey(b, 6);
    Key(b, 7, "UNDO\rRECALL", &scene::UndoFKey);
    // The first End closes the Children level opened after the screen entry.
    b.End().End();
    b.BuildInto(m_scene);
}

// ---- SCENE QUICKVIEW ---------------------------------------------------------------------------

void CSceneScreens::WriteQuickViewLayout()
{
    CHMILayoutBuilder b;
    // The quick view is a popup sized for a 3-row list. The frame and bar heights are the SCENE
    // values minus the same amount, matching the 13 fewer rows.
    b.Add<CLCDWinPopupSceneMemory>(S{-1}, S{-1}, S{-1}, S{167}, "SCENE QUICKVIEW", kNoScript, &m_quickViewState);
    b.Add<SetWindowKeyCallbackCmd>(&CLCDWinPopupSceneMemory::KeyFilter);
    b.Children();
    Frame(b);
    ListBlock<CLCDCrsSceneList>(b, S{7}, S{11}, S{688}, S{99}, m_wideHeader.Script(), S{682}, U8{3}, S{689}, S{65});
    // These variants pass the commander's window on, so recall and store can act on the popup. The
    // SCENE screen passes nullptr.
    LatchedKey(b, 0, "RECALL", &scene::RecallClosingFKey);
    Key(b, 1, "STORE", &scene::StoreClosingFKey);
    Key(b, 3, "CLEAR", &scene::ClearFKey);
    LockKey(b, 5);
    Key(b, 6, "UNDO\rRECALL", &scene::UndoFKey);
    CloseKey(b);
    b.End().End();
    b.BuildInto(m_quickView_);
}

// ---- SCENE LIST EDIT ---------------------------------------------------------------------------

void CSceneScreens::WriteListEditLayout()
{
    CHMILayoutBuilder b;
    b.Add<CLCDWindowPopup>(S{-1}, S{-1}, S{-1}, S{367}, "SCENE LIST EDIT", kNoScript).Children();
    Frame(b);
    // List editing uses the base list class and the narrow header. The 466-wide list fits within
    // the header's last column edge at 468.
    ListBlock<CLCDCrsSceneListBase>(b, S{106}, S{7}, S{472}, S{299}, m_narrowHeader.Script(), S{466}, U8{13}, S{473},
                                    S{260});
    Key(b, 0, "NAME\rEDIT", &scene::ListNameEditFKey);
    Key(b, 1, "COPY", &scene::ListCopyFKey);
    Key(b, 2, "CUT", &scene::ListCutFKey);
    Key(b, 3, "PASTE", &scene::ListPasteFKey);
    Key(b, 4, "INSERT", &scene::ListInsertFKey);
    Key(b, 5, "CLEAR", &scene::ClearFKey);
    LockKey(b, 6);
    CloseKey(b);
    b.End().End();
    b.BuildInto(m_listEdit);
}

// ---- NAME EDIT and SCENE STORE -----------------------------------------------------------------

void CSceneScreens::WriteNameLayouts()
{
    // The fields shared by NAME EDIT and SCENE STORE. store picks the cursor class for the name
    // field, and the name-edit soft keys come from the shared table.
    const auto body = [](CHMILayoutBuilder& b, bool store) {
        Frame(b);
        b.Add<CLCDPaneSceneNameEditInfo>(S{349}, S{41});
        // The name cursor is a child of this frame, so its (13, 8) is relative to (265, 61).
        b.Add<CLCDPaneNameEditFrame>(S{265}, S{61}, S{169}, S{28}).Children();
        if (store) {
            b.Add<CLCDCrsSceneStoreNameEdit>(S{13}, S{8});
        } else {
            b.Add<CLCDCrsSceneNameEdit>(S{13}, S{8});
        }
        b.End();
        WriteFKeyRecords(b, NameEditFKeyTable());
    };
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupTargetScene>(S{-1}, S{-1}, S{-1}, S{170}, "NAME EDIT", kNoScript).Children();
        body(b, false);
        LatchedKey(b, 7, "OK", &scene::NameEditOKFKey);
        b.End().End();
        b.BuildInto(m_nameEdit);
    }
    {
        // The controls below are bound to the fields of this settings object, so it must stay
        // alive as long as the layout does.
        scene::SStoreKP9Settings& kp9 = scene::StoreKP9Settings();
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopupX>(S{-1}, S{-1}, S{-1}, S{170}, "SCENE STORE", kNoScript);
        b.Add<SetWindowKeyCallbackCmd>(&scene::StoreKeyFilter);
        b.Children();
        // Runs as the stream is played. Because it comes before the controls bound to kp9, those
        // controls see freshly loaded settings.
        b.Add<CallFunctionCmd>([](CHMIPaneStream& /*stream*/, CHMIPane* /*parent*/) { scene::LoadStoreKP9Settings(); });
        body(b, true);
        scene::CaptionedBox(b, S{513}, S{25}, S{177}, S{65}, "KP-9 MEMORY", S{67}, S{15});
        // The link selection ranges from 0 to 1. The store-right guard follows each control it
        // applies to.
        b.Add<CLCDCrsSelBtnBlue>(S{15}, S{43}, CUICtrlVarInt<std::uint8_t>::Record(&kp9.link, 0, 1), "STORE to");
        scene::GuardWithStoreRight(b);
        b.Add<CLCDCrsValueBoxSqr>(S{129}, S{42}, &CUICtrlVarInt<std::uint16_t>::Create);
        // The value box is created through the Create factory and takes its record and size from
        // the two writes that follow. Memory ranges from 0 to 16 and is shown through
        // KP9MemoryFormatter.
        CUICtrlVarInt<std::uint16_t>::WriteRecord(b, &kp9.memory, 0, 16);
        CLCDPaneValueBoxSqr::WriteSize(b, S{43}, S{18}, &KP9MemoryFormatter());
        scene::GuardWithStoreRight(b);
        b.Add<CHMIPaneScript>(S{10}, S{7}, m_kp9IconScript.Script());
        // Closes the box level opened by CaptionedBox, so the soft keys that follow belong to the
        // window rather than the box.
        b.End();
        Key(b, 5, "MEMORY\rLIST", &scene::MemoryListFKey);
        LatchedKey(b, 7, "STORE", &scene::StoreNameFKey);
        b.End().End();
        b.BuildInto(m_store);
    }
}
