#pragma once

// A receiver of panel keys inside one window: it joins the window's list of
// key handlers while it exists. Its lit flag tells the LED refresh that the
// window's keys want the key LEDs on.

#include "console/runtime/CObjList.h"

#include <cstdint>

class CHMIWindow;

class CHMIKeyHandler : public CObjLinker<CHMIKeyHandler> {
public:
    explicit CHMIKeyHandler(CHMIWindow* window) noexcept;
    CHMIKeyHandler(const CHMIKeyHandler&) = delete;
    CHMIKeyHandler& operator=(const CHMIKeyHandler&) = delete;
    virtual ~CHMIKeyHandler();

    // ---- virtual operations, in their fixed order ----------------------------------
    // True when the key was handled.
    virtual bool OnKeyDown(std::int32_t /*key*/) { return false; }
    virtual bool OnKeyUp(std::int32_t /*key*/) { return false; }

    [[nodiscard]] bool IsLit() const noexcept { return m_lit; }
    // Marks the LED mode for a refresh.
    void SetLit(bool lit);

    [[nodiscard]] CHMIWindow* GetWindow() const noexcept { return m_window; }
    void Detach() noexcept { m_window = nullptr; }

private:
    CHMIWindow* m_window;
    bool m_lit = false;
};
