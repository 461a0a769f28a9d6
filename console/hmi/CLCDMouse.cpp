/*
 * Gives focus to the cursor that a mouse tracker or commander belongs to, and keeps one drag start
 * value shared by all callers.
 */
#include "console/hmi/CLCDMouse.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICursor.h"

void FocusWidgetCursor(CHMICursor* cursor)
{
    // A null cursor, a cursor that cannot take focus, or one without a group leaves focus
    // unchanged.
    if (cursor == nullptr || !cursor->CanFocus()) {
        return;
    }
    if (CHMICrsGroup* group = cursor->GetGroup(); group != nullptr) {
        group->SetFocus(cursor);
    }
}

void CLCDMouseTracker::FocusOwnerPane()
{
    FocusWidgetCursor(m_cursor);
}

void CLCDMouseCommander::FocusOwnerPane()
{
    FocusWidgetCursor(m_cursor);
}

std::int32_t& LCDMouseDragStartValue() noexcept
{
    // A single value, 0 at start, shared by every caller.
    static constinit std::int32_t value = 0;
    return value;
}
