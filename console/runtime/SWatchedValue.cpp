/*
 * Keeps watchers and watched values linked both ways: Watch moves a watcher from one value's list
 * to another's, and either side's destructor breaks the link.
 */
#include "console/runtime/SWatchedValue.h"

CValueWatcher::~CValueWatcher() { Watch(nullptr); }

void CValueWatcher::Watch(SWatchedValue* value) noexcept
{
    if (m_value != nullptr) {
        (void)m_value->watchers.Remove(this);
    }
    m_value = value;
    if (m_value != nullptr) {
        m_value->watchers.Append(this);
    }
}

SWatchedValue::~SWatchedValue()
{
    watchers.ForEach([](CValueWatcher& watcher) { watcher.Watch(nullptr); });
}

void SWatchedValue::Set(std::int32_t newValue)
{
    // Setting the same value tells no watcher.
    if (newValue == value) {
        return;
    }
    value = newValue;
    watchers.ForEach([newValue](CValueWatcher& watcher) { watcher.OnWatchedChanged(newValue); });
}
