#pragma once

// Contributors of soft keys: every window, and panes that add keys of their
// own. A handler joins its window's list of F-key handlers; the collection
// of the soft keys walks those lists.

#include "console/runtime/CObjList.h"

class CHMIWindow;

class CHMIFKeyHandler : public CObjLinker<CHMIFKeyHandler> {
public:
    // Becomes the build's current F-key handler.
    CHMIFKeyHandler() noexcept;
    CHMIFKeyHandler(const CHMIFKeyHandler&) = delete;
    CHMIFKeyHandler& operator=(const CHMIFKeyHandler&) = delete;
    virtual ~CHMIFKeyHandler();

    // The window the handler's keys belong to.
    [[nodiscard]] virtual CHMIWindow* GetWindow() { return nullptr; }
};
