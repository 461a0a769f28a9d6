/*
 * A clock manager, polled every 200 ms, compares the seconds of each host clock reading with the
 * last ones it kept. It calls every listener's OnRtcSecond only when the second moved. A change of
 * the bound date-format parameter calls OnDateFormatChanged instead. Listeners attach to whichever
 * manager is current when they are built. The manager's destructor clears their back pointers, so
 * a listener that outlives it skips removal. The time text, the date text and the packed time are
 * each built from one fresh local-time breakdown.
 */
#include "console/params/CUIRtcManager.h"

#include <cstdio>

namespace {

std::string Format3(const char* format, int a, int b, int c)
{
    // snprintf never writes past these 32 bytes and cuts longer output short.
    char buffer[32];
    (void)std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

} // namespace

CUIRtcManager* GetUIRtcManager() noexcept { return common::CurrentInstance<CUIRtcManager>::Get(); }

CUIRtcListener::CUIRtcListener() noexcept : m_manager(GetUIRtcManager())
{
    if (m_manager != nullptr) {
        m_manager->GetListeners().Append(this);
    }
}

CUIRtcListener::~CUIRtcListener()
{
    if (m_manager != nullptr) {
        (void)m_manager->GetListeners().Remove(this);
    }
}

CUIRtcManager::CUIRtcManager(CUIRtcSource& source) : m_source(source)
{
    SetPeriodAndArm(kIntervalMs);
    const SUIRtcStamp stamp = ReadClockStamp();
    m_seconds = stamp.seconds;
    m_milliseconds = stamp.milliseconds;
}

CUIRtcManager::~CUIRtcManager()
{
    // Nulling each back pointer makes a later listener destructor skip the list, which no longer
    // exists.
    m_listeners.ForEach([](CUIRtcListener& listener) { listener.m_manager = nullptr; });
}

SUIRtcStamp CUIRtcManager::ReadClockStamp()
{
    return {static_cast<std::int32_t>(m_source.GetSeconds()), m_source.GetMilliseconds()};
}

SUIRtcLocalTime CUIRtcManager::LocalNow()
{
    SUIRtcLocalTime fields;
    (void)m_source.GetLocalTime(m_source.GetSeconds(), fields);
    return fields;
}

std::string CUIRtcManager::GetTimeText()
{
    const SUIRtcLocalTime t = LocalNow();
    return Format3("%02d:%02d:%02d", t.hours, t.minutes, t.seconds);
}

std::string CUIRtcManager::GetDateText()
{
    const SUIRtcLocalTime t = LocalNow();
    const int year = t.yearsSince1900 + 1900;
    const int month = t.month + 1;
    // Any cached value other than 0 or 1, kYearMonthDay included, falls to the year-first form.
    switch (GetCache()) {
    case kMonthDayYear:
        return Format3("%02d/%02d/%04d", month, t.dayOfMonth, year);
    case kDayMonthYear:
        return Format3("%02d/%02d/%04d", t.dayOfMonth, month, year);
    default:
        return Format3("%04d/%02d/%02d", year, month, t.dayOfMonth);
    }
}

std::uint64_t CUIRtcManager::GetPackedTime()
{
    const SUIRtcLocalTime t = LocalNow();
    auto byte = [](std::int32_t v, int shift) { return static_cast<std::uint64_t>(v & 0xFF) << shift; };
    // Each field is masked to one byte and shifted into its own byte. For example, 12 hours, 30
    // minutes and 45 seconds give 0x0C1E2D in the low three bytes.
    return byte(t.seconds, 0) | byte(t.minutes, 8) | byte(t.hours, 16) | byte(t.dayOfMonth, 24) |
           byte(t.month, 32) | (static_cast<std::uint64_t>(t.yearsSince1900 & 0xFFFFFF) << 40);
}

void CUIRtcManager::BindDateFormat()
{
    (void)BindAddress(kDateFormatAddress);
}

void CUIRtcManager::OnPeriodic(std::int32_t /*ticks*/)
{
    const SUIRtcStamp stamp = ReadClockStamp();
    // At 200 ms the same second is seen about five times, and only the first reading after it
    // advances notifies.
    if (stamp.seconds == m_seconds) {
        return;
    }
    m_seconds = stamp.seconds;
    m_milliseconds = stamp.milliseconds;
    m_listeners.ForEach([](CUIRtcListener& listener) { listener.OnRtcSecond(); });
}

void CUIRtcManager::OnValueChanged()
{
    m_listeners.ForEach([](CUIRtcListener& listener) { listener.OnDateFormatChanged(); });
}
