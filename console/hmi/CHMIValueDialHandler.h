#pragma once

// A receiver of value-dial turns inside one window: it joins the window's
// list when built and leaves it when destroyed.

#include "console/runtime/CObjList.h"

#include <cstdint>

class CHMIWindow;

class CHMIValueDialHandler : public CObjLinker<CHMIValueDialHandler> {
public:
    explicit CHMIValueDialHandler(CHMIWindow* window) noexcept;
    CHMIValueDialHandler(const CHMIValueDialHandler&) = delete;
    CHMIValueDialHandler& operator=(const CHMIValueDialHandler&) = delete;
    virtual ~CHMIValueDialHandler();

    // True when the handler used the turn.
    virtual bool OnValueDial(std::int32_t first, std::int32_t second) = 0;

    [[nodiscard]] CHMIWindow* GetWindow() const noexcept { return m_window; }
    // The window is going away before the handler.
    void Detach() noexcept { m_window = nullptr; }

private:
    CHMIWindow* m_window;
};
