/*
 * Wraps the console's HMI task for the emulator: the four lifecycle calls pass straight to m_task,
 * and key presses and releases go to whichever key manager is current.
 */
#include "app/CEmuHMITask.h"

#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIMouse.h"
#include "console/hmi/CHMITask.h"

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
    // Without a current key manager the key is dropped, and the manager's answer is ignored.
    if (CHMIKeyManager* keys = GetCurrentKeyManager()) (void)keys->KeyDown(consoleKey);
}

void CEmuHMITask::KeyUp(std::int32_t consoleKey)
{
    if (CHMIKeyManager* keys = GetCurrentKeyManager()) (void)keys->KeyUp(consoleKey);
}
