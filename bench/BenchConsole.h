#pragma once

// The whole console side running headless for the tick benchmarks, with the
// counter that reads one iteration as a share of the 10 ms tick.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "platform/HeadlessWindowSystem.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace bench {

// The CPU time of one iteration in percent of 10 ms (Google Benchmark prints
// an inverted rate with the unit "s": read 0.5s as 0.5 %).
inline benchmark::Counter PeriodPercent(benchmark::State& state)
{
    return benchmark::Counter(static_cast<double>(state.iterations()) * 1e-4,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

class CConsole {
public:
    CConsole()
    {
        platform::InstallWindowSystem(&m_windows);
        m_system = std::make_unique<CEmuConsoleSystem>();
        m_system->Start();
        Ticks(3);
    }
    ~CConsole()
    {
        m_system.reset();
        platform::InstallWindowSystem(nullptr);
    }
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) m_system->Tick();
    }
    void Press(std::int32_t key)
    {
        EmuKeyDown(key);
        EmuKeyUp(key);
        Ticks(3);
    }
    void Tick() { m_system->Tick(); }

private:
    platform::HeadlessWindowSystem m_windows;
    std::unique_ptr<CEmuConsoleSystem> m_system;
};

} // namespace bench
