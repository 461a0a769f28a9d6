#pragma once

// A cursor group: the cursors of one window (or of one part of it) among
// which the focus moves. The window group and the pane tree call only the
// operations below; the focus movement itself lives with the cursors.

#include "console/hmi/CHMIGeometry.h"
#include "console/runtime/CObjList.h"

#include <cstdint>

// A remembered focus position: the cursor's index (-1: none) and its rect.
struct SHMICrsMemory {
    std::int16_t index = -1;
    SRect16 rect{};
};

// Marks a remembered cursor position empty.
void ResetCursorMemory(SHMICrsMemory& memory) noexcept;

class CHMICrsGroup : public CObjLinker<CHMICrsGroup> {
public:
    CHMICrsGroup() = default;
    CHMICrsGroup(const CHMICrsGroup&) = delete;
    CHMICrsGroup& operator=(const CHMICrsGroup&) = delete;
    virtual ~CHMICrsGroup() = default;

    [[nodiscard]] virtual std::int32_t GetGroupId() const { return -1; }
    // Gives the cursors their numbers in tree order.
    virtual void RenumberCursors() {}
    // The focused cursor loses the focus; remember keeps it for the return.
    virtual void DropFocus(bool /*remember*/) {}
    // Starts the periodical check that moves the focus off a cursor that
    // can no longer hold it.
    virtual void StartFocusChecker() {}
    // Focuses the remembered or first focusable cursor; true when one took it.
    virtual bool FocusFirstCursor() { return false; }
    // Recomputes the highlight of the focused cursor.
    virtual void RefreshFocusedHighlight() {}

    // Where the group keeps its focus memory: its own cell unless a window
    // handed it a record that outlives the window.
    void SetFocusMemory(SHMICrsMemory* memory) noexcept { m_focusMemory = memory != nullptr ? memory : &m_ownMemory; }
    [[nodiscard]] SHMICrsMemory& GetFocusMemory() noexcept { return *m_focusMemory; }

private:
    SHMICrsMemory m_ownMemory;
    SHMICrsMemory* m_focusMemory = &m_ownMemory;
};
