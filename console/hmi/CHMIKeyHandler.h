#pragma once

// A receiver of panel keys inside one window (the routing of keys through
// cursors, callbacks and handlers is the key manager's): it joins the
// window's list of key handlers while it exists.

#include "console/runtime/CObjList.h"

#include <cstdint>

class CHMIWindow;

class CHMIKeyHandler : public CObjLinker<CHMIKeyHandler> {
public:
    explicit CHMIKeyHandler(CHMIWindow* window) noexcept;
    CHMIKeyHandler(const CHMIKeyHandler&) = delete;
    CHMIKeyHandler& operator=(const CHMIKeyHandler&) = delete;
    virtual ~CHMIKeyHandler();

    // True when the key was handled.
    virtual bool OnKeyDown(std::int32_t /*key*/) { return false; }
    virtual bool OnKeyUp(std::int32_t /*key*/) { return false; }

    [[nodiscard]] CHMIWindow* GetWindow() const noexcept { return m_window; }
    void Detach() noexcept { m_window = nullptr; }

private:
    CHMIWindow* m_window;
};
