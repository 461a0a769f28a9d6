/*
 * Implements the panes and soft keys of SCENE STORE and NAME EDIT. The popup and the name entries
 * record the cursor scene when they are built. The entries load the stored name and hand back the
 * edited text blank-padded to kNameLength. OK renames through a library command only when the text
 * differs from the stored name. STORE passes the scene, the text, the shared KP-9 settings and the
 * owner window to the scene manager's RequestStore. LoadStoreKP9Settings fills those settings from
 * the current scene. The caption, number and name panes read the cursor scene each time they draw.
 */
#include "console/screens/scene/SceneNameEdit.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/library/CCmdLibHandler.h"
#include "console/params/CPrmSoloManager.h"
#include "console/screens/library/CLCDCrsLibNameEdit.h"
#include "console/screens/scene/CLCDCrsSceneList.h"
#include "console/screens/scene/SceneControls.h"
#include "console/screens/scene/SceneScreens.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

// The caption pane is shifted left by this and made twice as wide, so its position is its centre.
constexpr std::int16_t kInfoHalfWidth = 80;
constexpr std::int16_t kInfoHeight = 16;
constexpr std::int16_t kNumberWidth = 30;
constexpr std::int16_t kNumberHeight = 12;
constexpr std::int16_t kNameWidth = 145;
constexpr std::int16_t kNameHeight = 12;
// A stored memory above this resets both settings.
constexpr std::uint16_t kMaxStoreMemory = 16;
// Online state value meaning no link; MemoryListFKey needs any other value.
constexpr int kLinkOffline = 0;

CSceneManager* Manager() { return GetSceneManager(); }

using scene::CursorScene;
using scene::SceneExists;

// The stored name of the scene, 16 characters, or "" for none.
std::string StoredName(int scene)
{
    // Zero-filled with room for a terminator, so data() is always a terminated string.
    std::array<char, scene::kNameLength + 1> name{};
    // A missing scene or a failed read both give "".
    if (!SceneExists(scene) || !Manager()->GetData().ReadName(scene, name, false)) {
        return {};
    }
    return name.data();
}

// Copies at most length bytes and writes no terminator; bytes past a shorter text stay as they
// were.
void CopyInto(char* buffer, int length, const std::string& text)
{
    std::memcpy(buffer, text.data(), std::min(text.size(), static_cast<std::size_t>(length)));
}

CLCDCrsSceneNameEdit* SceneFieldOf(CHMIFKeyCmdr* commander)
{
    // Null when there is no commander or its name edit pane is not a scene name entry.
    return commander != nullptr ? dynamic_cast<CLCDCrsSceneNameEdit*>(FindNameEditPane(*commander)) : nullptr;
}

} // namespace

scene::SStoreKP9Settings& scene::StoreKP9Settings() noexcept
{
    // One instance for the program's lifetime, written by LoadStoreKP9Settings and read by
    // StoreNameFKey.
    static SStoreKP9Settings settings;
    return settings;
}

void scene::LoadStoreKP9Settings()
{
    SStoreKP9Settings& settings = StoreKP9Settings();
    // Reset first, so each early return leaves link 0 and memory 0.
    settings = {};
    const CSceneManager* manager = Manager();
    if (manager == nullptr || manager->GetCurrentNumber() < 0) {
        return;
    }
    const auto& info = manager->GetCurrent().info;
    settings.link = (info[0] & kInfoKP9) != 0 ? 1 : 0;
    settings.memory = info[kInfoKP9Memory];
    // Example: memory 17 resets link as well as memory to 0.
    if (settings.memory > kMaxStoreMemory) {
        settings = {};
    }
}

CLCDCrsSceneListBase* scene::FindOpenerSceneList(CHMIPane* pane)
{
    CHMIWindow* opener = FindPaneWindowOpener(pane);
    // Null when the window has no opener or the opener holds no scene list under kListId.
    return opener != nullptr ? dynamic_cast<CLCDCrsSceneListBase*>(opener->FindDescendantById(kListId)) : nullptr;
}

bool scene::NameEditOKFKey(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    CLCDCrsSceneNameEdit* field = SceneFieldOf(commander);
    // The rename needs the opener's scene list and a scene that still exists.
    if (field != nullptr && field->GetList() != nullptr && SceneExists(field->GetScene())) {
        const std::string text = field->GetEditedText();
        // Only a changed name is a rename.
        if (text != StoredName(field->GetScene())) {
            (void)lib::RunLibCommand(CCmdHandler::New<CCmdLibSetName>(*Manager(), field->GetScene(), text.c_str()));
        }
    }
    // The window closes in every case, renamed or not.
    return CloseWindowFKeyCallback(argument, commander);
}

bool scene::StoreNameFKey(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    CLCDCrsSceneNameEdit* field = SceneFieldOf(commander);
    if (field == nullptr || Manager() == nullptr) {
        // Without a field or manager the key only closes the window; otherwise the window stays
        // open and becomes the store request's owner.
        return CloseWindowFKeyCallback(argument, commander);
    }
    const SStoreKP9Settings& settings = StoreKP9Settings();
    // Memory fits the byte because LoadStoreKP9Settings keeps it at 16 or below.
    const SKP9StoreOption option{settings.link != 0, static_cast<std::uint8_t>(settings.memory)};
    Manager()->RequestStore(field->GetScene(), field->GetEditedText().c_str(), option, commander->GetOwnerWindow());
    return true;
}

bool scene::MemoryListFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CSceneKP9MemoryList* list = GetSceneKP9MemoryList();
    // Opens only when online and the list has a unit besides the monitor; the key counts as taken
    // either way.
    if (list != nullptr && GetOnlineState() != kLinkOffline && list->HasUnitBesidesMonitor()) {
        list->Open(commander != nullptr ? commander->GetOwnerWindow() : nullptr);
    }
    return true;
}

// ---- CLCDWinPopupTargetScene ---------------------------------------------------------------

CLCDWinPopupTargetScene::CLCDWinPopupTargetScene(CDataStream& stream)
    : CLCDWindowPopupX(stream), m_target(CursorScene())
{
}

CHMIPane* CLCDWinPopupTargetScene::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupTargetScene>(stream);
    window->Build();
    return window.release();
}

bool CLCDWinPopupTargetScene::Exists(int scene) { return SceneExists(scene); }

void CLCDWinPopupTargetScene::OnSceneListChanged()
{
    // Checks the current cursor scene rather than the target recorded at opening.
    if (!Exists(CursorScene())) {
        (void)RequestClose();
    }
}

void CLCDWinPopupTargetScene::OnCurrentSceneChanged(int number)
{
    // Closes when there is no current scene or the recorded target is gone.
    if (number < 0 || !Exists(m_target)) {
        (void)RequestClose();
    }
}

// ---- CLCDPaneSceneNameEditInfo -------------------------------------------------------------

CLCDPaneSceneNameEditInfo::CLCDPaneSceneNameEditInfo(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    // The stream's position is the text's centre.
    const SRect16 at = GetRect();
    // Example: a stream position x of 200 gives a pane from 120 to 280 that is 16 high.
    MoveTo(static_cast<std::int16_t>(at.left - kInfoHalfWidth), at.top);
    SetSize(2 * kInfoHalfWidth, kInfoHeight);
}

std::string CLCDPaneSceneNameEditInfo::Text()
{
    char text[32];
    // A negative cursor shows as 000; "SCENE 005 NAME" needs 15 of the 32 bytes.
    std::snprintf(text, sizeof text, "%s %03d %s", "SCENE", std::max(CursorScene(), 0), "NAME");
    return text;
}

void CLCDPaneSceneNameEditInfo::DrawSelf(CHMIGraphPort& port)
{
    CLCDDrawObjects* objects = GetLCDDrawObjects();
    if (objects != nullptr) {
        objects->drawScript.SetLCDTextStyle(port);
    }
    port.SetColors(kLCDColorText, kLCDColorBackground);
    port.EraseRect(GetSizeRect());
    // Draws centred on the pane's middle.
    port.MoveTo(kInfoHalfWidth, 0);
    port.DrawStringCentered(Text().c_str());
}

// ---- the name entries ----------------------------------------------------------------------

CLCDCrsSceneNameEdit::CLCDCrsSceneNameEdit(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsNameEditGen(stream, parent, scene::kNameLength), m_list(scene::FindOpenerSceneList(parent)),
      m_scene(CursorScene())
{
}

void CLCDCrsSceneNameEdit::LoadText(char* buffer, int length)
{
    // Without the opener's scene list the buffer keeps whatever the base entry put there.
    if (m_list != nullptr) {
        CopyInto(buffer, length, StoredName(m_scene));
    }
}

void CLCDCrsSceneNameEdit::OnCurrentSceneChanged(int number)
{
    // Reloads when the current scene becomes this entry's scene or there is none.
    if (number == m_scene || number < 0) {
        Load();
        RequestRedraw();
    }
}

std::string CLCDCrsSceneNameEdit::GetEditedText()
{
    std::array<char, scene::kNameLength + 1> text{};
    GetText(text.data(), static_cast<int>(text.size()));
    std::string edited(text.data());
    // Pads with blanks or cuts to kNameLength; example: "PIANO" becomes "PIANO" followed by 11
    // blanks.
    edited.resize(scene::kNameLength, ' ');
    return edited;
}

void CLCDCrsSceneStoreNameEdit::LoadText(char* buffer, int length)
{
    // An empty scene starts with blanks: the entry fills them in.
    CopyInto(buffer, length, StoredName(GetScene()));
}

void CLCDCrsSceneStoreNameEdit::OnSceneListChanged()
{
    // Every list change moves the entry to the cursor scene and reloads its name, discarding any
    // edit.
    SetScene(CursorScene());
    Load();
    RequestRedraw();
}

// ---- the cursor scene's number and name ----------------------------------------------------

CLCDPaneCurSceneNumber::CLCDPaneCurSceneNumber(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), m_back(HMIReadU8(stream))
{
    // The stream's size is replaced by a fixed 30 by 12.
    SetSize(kNumberWidth, kNumberHeight);
}

void CLCDPaneCurSceneNumber::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                         std::uint8_t back)
{
    CHMIPane::WriteRecord(builder, x, y);
    // The background byte follows the base record, the order in which the constructor reads it.
    builder.U8(back);
}

void CLCDPaneCurSceneNumber::DrawSelf(CHMIGraphPort& port)
{
    if (CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        objects->drawScript.SetLCDTextStyle(port);
    }
    port.SetColors(kLCDColorText, m_back);
    port.EraseRect(GetSizeRect());
    // A negative cursor scene leaves just the erased background.
    if (CursorScene() >= 0) {
        port.MoveTo(0, 0);
        // Three digits, zero-padded; for example, 5 draws as 005.
        port.DrawIntZeroPad(CursorScene(), 3);
    }
}

CLCDPaneCurSceneName::CLCDPaneCurSceneName(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    SetSize(kNameWidth, kNameHeight);
}

void CLCDPaneCurSceneName::DrawSelf(CHMIGraphPort& port)
{
    if (CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        objects->drawScript.SetLCDTextStyle(port);
    }
    // Keeps the port's background and erases nothing before drawing.
    port.SetColors(kLCDColorText, port.GetBackColor());
    port.MoveTo(0, 0);
    // A missing scene draws an empty name.
    port.DrawString(StoredName(CursorScene()).c_str());
}
