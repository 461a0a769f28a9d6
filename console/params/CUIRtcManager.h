#pragma once

// The console clock: one manager watches the host clock every 200 ms, tells
// its listeners once a second, formats the time and date texts in the
// console's date format (system parameter 0x17000022) and hands out a packed
// local time with which a listener can tell whether what it shows is stale.
// The host clock reaches the console through CUIRtcSource.

#include "common/CurrentInstance.h"
#include "console/params/CPrmListenerSys.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/runtime/CObjList.h"

#include <cstdint>
#include <string>

// The calendar fields of a local time.
struct SUIRtcLocalTime {
    std::int32_t seconds = 0;
    std::int32_t minutes = 0;
    std::int32_t hours = 0;
    std::int32_t dayOfMonth = 1;
    std::int32_t month = 0; // 0-11
    std::int32_t yearsSince1900 = 70;
};

// The host clock.
class CUIRtcSource {
public:
    virtual ~CUIRtcSource() = default;
    // Seconds since the epoch.
    [[nodiscard]] virtual std::int64_t GetSeconds() = 0;
    // The host millisecond clock (wraps at 32 bits).
    [[nodiscard]] virtual std::int32_t GetMilliseconds() = 0;
    // The local calendar breakdown of a time; false when the host cannot convert it.
    virtual bool GetLocalTime(std::int64_t seconds, SUIRtcLocalTime& fields) = 0;
};

// Seconds and milliseconds of one reading.
struct SUIRtcStamp {
    std::int32_t seconds = 0;
    std::int32_t milliseconds = 0;
};

class CUIRtcManager;

class CUIRtcListener : public CObjLinker<CUIRtcListener> {
public:
    // Joins the current manager's list (none: stays alone).
    CUIRtcListener() noexcept;
    CUIRtcListener(const CUIRtcListener&) = delete;
    CUIRtcListener& operator=(const CUIRtcListener&) = delete;
    // Leaves its manager's list.
    virtual ~CUIRtcListener();

    virtual void OnRtcSecond() {}
    virtual void OnDateFormatChanged() {}

private:
    friend class CUIRtcManager;
    CUIRtcManager* m_manager = nullptr;
};

class CUIRtcManager : public CHMIPeriodical, public CPrmListenerSys {
public:
    static constexpr double kIntervalMs = 200.0;
    static constexpr std::uint32_t kDateFormatAddress = 0x17000022;
    enum EDateFormat : std::int32_t { kMonthDayYear = 0, kDayMonthYear = 1, kYearMonthDay = 2 };

    // Becomes the current manager; takes a first stamp.
    explicit CUIRtcManager(CUIRtcSource& source);
    CUIRtcManager(const CUIRtcManager&) = delete;
    CUIRtcManager& operator=(const CUIRtcManager&) = delete;
    ~CUIRtcManager() override;

    // A reading of the host clock.
    [[nodiscard]] SUIRtcStamp ReadClockStamp();
    // "hh:mm:ss" of the current local time.
    [[nodiscard]] std::string GetTimeText();
    // The date in the date format held by the listener part.
    [[nodiscard]] std::string GetDateText();
    // Seconds, minutes, hours, day, month (0-11) in bytes 0-4, years since 1900 in bits 40-63.
    [[nodiscard]] std::uint64_t GetPackedTime();
    // Binds the date format (the HMI task's start does this).
    void BindDateFormat();

    // Listeners are told when the second changed since the last tick.
    void OnPeriodic(std::int32_t ticks) override;
    // A new date format: every listener's OnDateFormatChanged.
    void OnValueChanged() override;

    [[nodiscard]] CObjAnchor<CUIRtcListener>& GetListeners() noexcept { return m_listeners; }

private:
    [[nodiscard]] SUIRtcLocalTime LocalNow();

    CUIRtcSource& m_source;
    std::int32_t m_seconds = 0;
    std::int32_t m_milliseconds = 0;
    CObjAnchor<CUIRtcListener> m_listeners;
    // Last: it is current (GetUIRtcManager()) only while the rest of it exists.
    common::CurrentInstance<CUIRtcManager> m_current{this};
};

// The manager of the run (null outside its life).
[[nodiscard]] CUIRtcManager* GetUIRtcManager() noexcept;
