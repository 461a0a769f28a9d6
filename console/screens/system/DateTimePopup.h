#pragma once

// DATE & TIME: the console clock in six dial fields over a record of the
// popup's own, refilled from the clock at every opening (setting the clock
// from it does nothing here), and the date FORMAT, an ordinary system
// parameter that every user may change.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIStream.h"

#include <cstdint>

class CHMIFKeyCmdr;
class CLCDDrawObjects;

namespace date_time {
inline constexpr std::uint32_t kDateFormat = 0x17000022;
} // namespace date_time

// The popup's fields, edited by its dials.
struct SDateTimeRecord {
    std::int16_t year = 2000;
    std::int8_t month = 1;
    std::int8_t day = 1;
    std::int8_t hour = 0;
    std::int8_t minute = 0;
    std::int8_t second = 0;
};

// The record of the run.
[[nodiscard]] SDateTimeRecord& DateTimeRecord() noexcept;
// Sets the record from the console clock's current local time (nothing without a clock).
void FillDateTimeRecord(SDateTimeRecord& record);
// SET: handled, and nothing changes.
bool DateTimeSetKey(std::intptr_t record, CHMIFKeyCmdr* commander);

class CDateTimePopup : public common::CurrentInstance<CDateTimePopup> {
public:
    explicit CDateTimePopup(const CLCDDrawObjects& objects);
    ~CDateTimePopup();
    CDateTimePopup(const CDateTimePopup&) = delete;
    CDateTimePopup& operator=(const CDateTimePopup&) = delete;

    [[nodiscard]] const CHMILayout* GetLayout() const noexcept { return &m_layout; }

private:
    CHMIDrawScriptData m_script;
    CHMIDrawScriptData m_frameScript;
    CHMILayout m_layout;
};
