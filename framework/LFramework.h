#pragma once

#include "framework/LPeriodicalService.h"
#include "framework/LThread.h"
#include "platform/Clock.h"

// The framework's long-lived objects, built in a fixed order by one owner
// and destroyed in reverse: the millisecond periodical service first, then
// the main-thread object. Handlers and periodical listeners built after this
// object bind to them. The application builds one at start-up, before the
// console side's objects, and binds the main thread with StartMainThread.
class LFrameworkServices {
public:
    explicit LFrameworkServices(platform::Clock& clock = platform::SystemClock());
    ~LFrameworkServices();
    LFrameworkServices(const LFrameworkServices&) = delete;
    LFrameworkServices& operator=(const LFrameworkServices&) = delete;

    // Binds the main-thread object to the calling thread and its current run
    // loop (the application's first act in main).
    void StartMainThread() { (void)m_mainThread.Start(); }

    [[nodiscard]] LHMIPeriodicalService& PeriodicalService() noexcept { return m_periodicalService; }
    [[nodiscard]] LThreadRunLoopMain& MainThread() noexcept { return m_mainThread; }

private:
    // Declaration order is construction order.
    LHMIPeriodicalService m_periodicalService;
    LThreadRunLoopMain m_mainThread;
};
