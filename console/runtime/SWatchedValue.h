#pragma once

// A 32-bit value that layout-stream objects watch: setting a different value
// tells every watcher in joining order.

#include "console/runtime/CObjList.h"

#include <cstdint>

struct SWatchedValue;

class CValueWatcher : public CObjLinker<CValueWatcher> {
public:
    CValueWatcher() = default;
    CValueWatcher(const CValueWatcher&) = delete;
    CValueWatcher& operator=(const CValueWatcher&) = delete;
    // Stops watching.
    virtual ~CValueWatcher();

    virtual void OnWatchedChanged(std::int32_t /*value*/) {}

    // Watches the value (null: none); the previous one is left.
    void Watch(SWatchedValue* value) noexcept;
    [[nodiscard]] SWatchedValue* GetWatched() const noexcept { return m_value; }

private:
    SWatchedValue* m_value = nullptr;
};

struct SWatchedValue {
    std::int32_t value = 0;
    CObjAnchor<CValueWatcher> watchers;

    SWatchedValue() = default;
    SWatchedValue(const SWatchedValue&) = delete;
    SWatchedValue& operator=(const SWatchedValue&) = delete;
    // Watchers still watching watch nothing afterwards.
    ~SWatchedValue();

    // A different value is stored and every watcher told.
    void Set(std::int32_t newValue);
    [[nodiscard]] std::int32_t Get() const noexcept { return value; }
};
