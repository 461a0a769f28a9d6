#pragma once

// The console clock's view of the host clock, through the emulator bridge.

#include "console/params/CUIRtcManager.h"

class CEmuRtcSource : public CUIRtcSource {
public:
    [[nodiscard]] std::int64_t GetSeconds() override;
    [[nodiscard]] std::int32_t GetMilliseconds() override;
    bool GetLocalTime(std::int64_t seconds, SUIRtcLocalTime& fields) override;
};
