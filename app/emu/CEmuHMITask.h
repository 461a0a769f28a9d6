#pragma once

// The bridge's way into the console's screen toolkit: the HMI task's
// initialisation, start, tick and stop, the current key manager and the LCD
// mouse, and whether a name field takes the host's typing.

#include "app/bridge/EmuConsoleServices.h"

class CHMIMouse;
class CHMITask;

class CEmuHMITask : public CEmuHMIServices {
public:
    // mouse: the emulated LCD's mouse object, or none.
    explicit CEmuHMITask(CHMITask& task, CHMIMouse* mouse = nullptr) noexcept : m_task(task), m_mouse(mouse) {}

    // The mouse becomes the toolkit's current mouse.
    void BindLcdMouse() override;
    void InitTask() override;
    void StartTask() override;
    void TickTask() override;
    void StopTask() override;
    // To the current key manager, when there is one.
    void KeyDown(std::int32_t consoleKey) override;
    void KeyUp(std::int32_t consoleKey) override;
    // The console's key manager takes the host modifiers as its flags.
    void RefreshModifiers() override;
    // True while there is a current name edit: typed characters then
    // become text-input keys.
    [[nodiscard]] bool NameEditCursorExists() const override;
    // The pointer's position (LCD pixels in 15-bit fixed point) goes to the
    // mouse, which then moves there; down and up are button 0 at the last
    // position. Nothing without a mouse.
    void LcdMouseMoveTo(CFix15 x, CFix15 y) override;
    void LcdMouseDown() override;
    void LcdMouseUp() override;

private:
    CHMITask& m_task;
    CHMIMouse* m_mouse;
};
