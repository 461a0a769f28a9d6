#include "console/screens/scene/SceneControls.h"

#include "console/screens/scene/CSceneManager.h"

CUICtrlLockUser& scene::StoreLock() noexcept
{
    static CUICtrlLockUser lock(kStoreRight);
    return lock;
}

void CUIValueFormatter000M::Format(std::int32_t value, std::span<char> buffer) const
{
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
