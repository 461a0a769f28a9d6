#pragma once

// The toolkit's mouse: the pointer over the LCD, its three buttons and the
// auto-repeat of a held button. Pointer routing, capture and hover belong to
// the mouse machinery; these are the objects and their start-up state. A
// dummy mouse of size 0 x 0 serves until the LCD mouse is installed.

#include "console/runtime/CHMIPeriodical.h"

#include <cstdint>

class CHMIMouse {
public:
    CHMIMouse(std::int16_t width, std::int16_t height) noexcept : m_width(width), m_height(height) {}
    CHMIMouse(const CHMIMouse&) = delete;
    CHMIMouse& operator=(const CHMIMouse&) = delete;
    virtual ~CHMIMouse();

    [[nodiscard]] std::int16_t Width() const noexcept { return m_width; }
    [[nodiscard]] std::int16_t Height() const noexcept { return m_height; }

private:
    std::int16_t m_width;
    std::int16_t m_height;
};

class CHMIMouseDummy : public CHMIMouse {
public:
    CHMIMouseDummy() noexcept : CHMIMouse(0, 0) {}
};

// One mouse button's state; released at start.
class CHMIMouseBtnStat {
public:
    [[nodiscard]] bool IsDown() const noexcept { return m_down; }
    void SetDown(bool down) noexcept { m_down = down; }

private:
    bool m_down = false;
};

// Repeats a held button: attached, default interval, stopped, no button.
class CHMIMouseBtnRepeat : public CHMIPeriodical {
public:
    CHMIMouseBtnRepeat();
    void OnPeriodic(std::int32_t /*ticks*/) override {}
    [[nodiscard]] std::int32_t GetButton() const noexcept { return m_button; }

private:
    std::int32_t m_button = -1;
};

[[nodiscard]] CHMIMouse* GetCurrentMouse() noexcept;
void SetCurrentMouse(CHMIMouse* mouse) noexcept;
