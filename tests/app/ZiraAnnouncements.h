#pragma once

// Hears what the screens that show a ZIRA port are told, in order.

#include "console/lcd/CUIZIRAStatusListener.h"

#include <cstdint>
#include <vector>

namespace test {

class ZiraAnnouncements : public CUIZIRAStatusListener {
public:
    void OnZiraRefresh() override { ++refreshes; }
    void OnZiraPortChanged(std::int32_t port) override { ports.push_back(port); }

    int refreshes = 0;
    std::vector<std::int32_t> ports;
};

} // namespace test
