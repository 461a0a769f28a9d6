/*
 * Routes a press on an LCD widget to its cursor's group focus, keeps one shared drag start value,
 * and scales a drag distance over a control's step range into a new index.
 */
#include "console/lcd/CLCDMouse.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMICursor.h"

void FocusWidgetCursor(CHMICursor* cursor)
{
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
    static constinit std::int32_t value = 0;
    return value;
}

void SetDraggedIndex(CHMICtrlHolder& holder, std::int32_t start, std::int32_t moved, std::int32_t span)
{
    CHMIControl* control = holder.GetControl();
    if (control == nullptr || span <= 0) {
        return;
    }
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    control->GetStepRange(lo, hi);
    // The product is taken in 64 bits before dividing; e.g. range 0 to 100, span 32 and moved 8
    // set start + 25.
    std::int32_t index = start + static_cast<std::int32_t>(static_cast<std::int64_t>(moved) * (hi - lo) / span);
    holder.SetValue(index);
}
