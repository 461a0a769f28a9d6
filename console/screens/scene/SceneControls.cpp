/*
 * Gives the scene popups' controls their shared pieces: the cursor scene and stored-scene lookups
 * through the global scene manager, one store-right lock for all of them, the text of a KP-9
 * memory number, and the recall filter switch, which carries that lock itself.
 */
#include "console/screens/scene/SceneControls.h"

#include "console/screens/scene/CSceneManager.h"

int scene::CursorScene()
{
    const CSceneManager* manager = GetSceneManager();
    // Gives -1 when no global manager exists.
    return manager != nullptr ? manager->GetCursor() : -1;
}

bool scene::SceneExists(int scene)
{
    const CSceneManager* manager = GetSceneManager();
    // The && chain asks Exists only for a valid entry of an existing manager.
    return manager != nullptr && manager->IsValidEntry(scene) && manager->GetData().Exists(scene);
}

CUICtrlLockUser& scene::StoreLock() noexcept
{
    // A function-local static, built on the first call and shared by every caller,
    // GuardWithStoreRight included.
    static CUICtrlLockUser lock(kStoreRight);
    return lock;
}

void CUIValueFormatter000M::Format(std::int32_t value, std::span<char> buffer) const
{
    // For example, 123 gives "123", 7 gives "07", and 0 or any negative value gives "---".
    if (value >= 100) {
        Print(buffer, "%03d", static_cast<int>(value));
    } else if (value > 0) {
        Print(buffer, "%02d", static_cast<int>(value));
    } else {
        Print(buffer, "%s", "---");
    }
}

const CUIValueFormatter000M& KP9MemoryFormatter() noexcept
{
    static const CUIValueFormatter000M formatter;
    return formatter;
}

// ---- CUICtrlScnRecallFltSw ---------------------------------------------------------------------

CUICtrlScnRecallFltSw::CUICtrlScnRecallFltSw(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlVarBitMap(holder, HMIReadRef<std::uint8_t>(stream), kBit, kBits)
{
    SetLock(&scene::StoreLock());
}

CHMIControl* CUICtrlScnRecallFltSw::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlScnRecallFltSw>(stream, holder).release();
}
