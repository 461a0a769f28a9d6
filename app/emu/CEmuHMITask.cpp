/*
 * Passes the bridge's HMI calls on to the console's HMI task, its current key manager and an
 * optional LCD mouse. Start, stop, init and tick go straight to the task. Key and modifier calls
 * look up the current key manager at each call and do nothing when there is none. Mouse calls do
 * nothing without a mouse.
 */
#include "app/emu/CEmuHMITask.h"

#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIMouse.h"
#include "console/lcd/CHMITask.h"
#include "console/lcd/CLCDCrsNameEdit.h"
#include "console/surface/CUIKeyManager.h"

#include <algorithm>
#include <limits>

namespace {

// Whole pixels of a fixed-point coordinate, kept inside the 16-bit range.
std::int16_t PixelOf(CFix15 value)
{
    constexpr std::int32_t lo = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int16_t>::max();
    // Shifting out the 15 fraction bits keeps whole pixels. For example, raw 0x28000 (5.0) gives
    // 5. Results beyond the int16 range clamp to it instead of wrapping.
    return static_cast<std::int16_t>(std::clamp(value.Raw() >> 15, lo, hi));
}

} // namespace

void CEmuHMITask::BindLcdMouse()
{
    if (m_mouse != nullptr) SetCurrentMouse(m_mouse);
}

void CEmuHMITask::InitTask() { m_task.Init(); }

void CEmuHMITask::StartTask() { m_task.Begin(); }

void CEmuHMITask::TickTask() { m_task.Tick(); }

void CEmuHMITask::StopTask() { m_task.End(); }

void CEmuHMITask::KeyDown(std::int32_t consoleKey)
{
    if (CHMIKeyManager* keys = GetCurrentKeyManager()) (void)keys->KeyDown(consoleKey);
}

void CEmuHMITask::KeyUp(std::int32_t consoleKey)
{
    if (CHMIKeyManager* keys = GetCurrentKeyManager()) (void)keys->KeyUp(consoleKey);
}

void CEmuHMITask::RefreshModifiers()
{
    // Only a CUIKeyManager can sync host modifiers; the dynamic_cast skips any other kind of key
    // manager.
    if (auto* keys = dynamic_cast<CUIKeyManager*>(GetCurrentKeyManager())) keys->SyncHostModifiers();
}

void CEmuHMITask::LcdMouseMoveTo(CFix15 x, CFix15 y)
{
    if (m_mouse == nullptr) return;
    // The same clamped point goes to both SetPosition and PointerMoved.
    const SPoint16 point{PixelOf(x), PixelOf(y)};
    m_mouse->SetPosition(point);
    m_mouse->PointerMoved(point);
}

void CEmuHMITask::LcdMouseDown()
{
    if (m_mouse != nullptr) m_mouse->ButtonDown(0);
}

void CEmuHMITask::LcdMouseUp()
{
    if (m_mouse != nullptr) m_mouse->ButtonUp(0);
}

bool CEmuHMITask::NameEditCursorExists() const
{
    return GetCurrentNameEdit() != nullptr;
}
