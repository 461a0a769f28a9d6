/*
 * Connects the scene manager to the user keys, the KP-9 memory hooks and the current-scene text
 * lookup, and removes those hooks when the object is destroyed. The watcher binds the undo flag,
 * so a change in undo availability reaches the user-key LEDs as well as the scene events.
 */
#include "app/emu/CEmuSceneServices.h"

#include "console/kp9/CZKT09MemoryManager.h"
#include "console/kp9/CZKT09Model.h"

namespace {

// Given as the unit argument of a recall, so the memory goes to every listed unit of the port
// instead of to one unit.
constexpr int kAllListedUnits = -1;

} // namespace

// Binding this address makes OnValueChanged fire whenever undo availability changes; the bind
// result is not checked.
CUIUserBtnSceneWatcher::CUIUserBtnSceneWatcher(CSceneManager& scenes) : CTargetSceneListener(&scenes)
{
    (void)BindAddress(scene::kUndoAvailable);
}

void CSceneKP9MemoriesZKT09::RecallMemory(int memory)
{
    // Without a ZKT09 model the recall and the store below do nothing, and the result of the
    // memory manager is dropped.
    if (CZKT09Model* model = GetZKT09Model()) {
        (void)model->Memories().RecallUnitMemory(kPortB, kAllListedUnits, memory);
    }
}

void CSceneKP9MemoriesZKT09::StoreMemory(int memory, const char* name)
{
    if (CZKT09Model* model = GetZKT09Model()) {
        (void)model->Memories().StoreUnitMemories(kPortB, memory, name);
    }
}

CEmuSceneServices::CEmuSceneServices(CSceneManager& scenes)
    : m_scenes(scenes), m_userButtons(scenes), m_watcher(scenes)
{
    UserBtnServices().scenes = &m_userButtons;
    SetSceneKP9Memories(&m_kp9);
    SetLibCurSceneText(&scenes);
}

CEmuSceneServices::~CEmuSceneServices()
{
    // The text and user-key hooks are cleared only while they still point at this object, so a
    // newer registration survives; the KP-9 memories hook is cleared unconditionally.
    if (GetLibCurSceneText() == &m_scenes) SetLibCurSceneText(nullptr);
    SetSceneKP9Memories(nullptr);
    if (UserBtnServices().scenes == &m_userButtons) {
        UserBtnServices().scenes = nullptr;
    }
}
