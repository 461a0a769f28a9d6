#include "framework/LPeriodicalService.h"

#include <atomic>
#include <cassert>
#include <limits>

namespace {

constinit std::atomic<LHMIPeriodicalService*> gHMIPeriodicalService{nullptr};

} // namespace

uint32_t MillisecondClock()
{
    return platform::SystemClock().NowMs();
}

// -------------------------------------------------------- LPeriodicalListener

LPeriodicalListener::LPeriodicalListener(LPeriodicalService& service, bool join) : mService(service)
{
    if (join) {
        mService.Join(*this);
    }
}

LPeriodicalListener::~LPeriodicalListener()
{
    mService.Leave(*this);
}

void LPeriodicalListener::Tick(int32_t units)
{
    if (mCountdown <= 0) {
        return;
    }
    mCountdown -= units;
    if (mCountdown <= 0) {
        const int64_t reload = static_cast<int64_t>(mCountdown) + mTickPeriod;
        mCountdown = reload < 1 ? 1 : static_cast<int32_t>(reload);
        OnPeriodic(units);
    }
}

void LPeriodicalListener::Attach()
{
    (void)mService.mActive.Leave(this);
    (void)mService.mPending.Leave(this);
    mService.mActive.Append(this);
}

int32_t LPeriodicalListener::SetPeriod(double milliseconds)
{
    mPeriodMs = milliseconds;
    if (mService.IsConstructed()) {
        const double ticks = milliseconds / mService.GetUnitMs();
        const double clipped = ticks > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : ticks;
        mTickPeriod = clipped > 0.0 ? static_cast<int32_t>(clipped) : 0;
        if (milliseconds > 0.0 && mTickPeriod < 1) {
            mTickPeriod = 1;
        }
        if (mCountdown < 0 || mCountdown > mTickPeriod) {
            mCountdown = mTickPeriod;
        }
    }
    return mCountdown;
}

void LPeriodicalListener::StartCountdown()
{
    if (!mService.IsConstructed()) {
        mCountdown = -1;
    } else if (mCountdown == 0) {
        mCountdown = mTickPeriod;
    }
}

// --------------------------------------------------------- LPeriodicalService

LPeriodicalService::~LPeriodicalService()
{
    // Listeners that outlive the service simply stop being ticked.
    mActive.UnlinkAll();
    mPending.UnlinkAll();
}

void LPeriodicalService::Join(LPeriodicalListener& listener)
{
    if (mConstructed) {
        mActive.Append(&listener);
    } else {
        mPending.InsertHead(&listener);
    }
}

void LPeriodicalService::Leave(LPeriodicalListener& listener)
{
    (void)mActive.Leave(&listener);
    (void)mPending.Leave(&listener);
}

void LPeriodicalService::TakePending()
{
    while (LPeriodicalListener* listener = mPending.PopFront()) {
        mActive.Append(listener);
        if (listener->mPeriodMs > 0.0) {
            (void)listener->SetPeriod(listener->mPeriodMs);
        }
    }
}

void LPeriodicalService::TickAll(int32_t units)
{
    // The walk tolerates a listener leaving during its own tick.
    for (LPeriodicalListener* listener = mActive.First(); listener != nullptr; listener = mActive.Next()) {
        listener->Tick(units);
    }
}

void LPeriodicalService::OnTimer(LCFTimer*)
{
    TakePending();
    TickAll(1);
}

// ------------------------------------------------------ LHMIPeriodicalService

LHMIPeriodicalService::LHMIPeriodicalService(platform::Clock& clock) : mClock(clock)
{
    MarkConstructed();
    gHMIPeriodicalService.store(this);
}

LHMIPeriodicalService::~LHMIPeriodicalService()
{
    LHMIPeriodicalService* self = this;
    gHMIPeriodicalService.compare_exchange_strong(self, nullptr);
}

void LHMIPeriodicalService::OnTimer(LCFTimer*)
{
    TakePending();
    const uint32_t now = mClock.NowMs();
    if (!mHasPrevious) {
        // The first tick has nothing to measure from.
        mPrevious = now;
        mHasPrevious = true;
        return;
    }
    // Unsigned difference: correct across the 32-bit wrap.
    const uint32_t elapsed = now - mPrevious;
    mPrevious = now;
    if (elapsed == 0) {
        return;
    }
    const uint32_t maxUnits = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
    TickAll(static_cast<int32_t>(elapsed > maxUnits ? maxUnits : elapsed));
}

LHMIPeriodicalService* LHMIPeriodicalService::Get() noexcept
{
    return gHMIPeriodicalService.load();
}

// ------------------------------------------------------------- LHMIPeriodical

namespace {

LHMIPeriodicalService& RequireService()
{
    LHMIPeriodicalService* service = LHMIPeriodicalService::Get();
    assert(service != nullptr && "the millisecond periodical service is built first");
    return *service;
}

} // namespace

LHMIPeriodical::LHMIPeriodical(bool join) : LPeriodicalListener(RequireService(), join) {}

LHMIPeriodical::LHMIPeriodical(LHMIPeriodicalService& service, bool join) : LPeriodicalListener(service, join) {}
