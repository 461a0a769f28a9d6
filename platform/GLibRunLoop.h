#pragma once

#include "platform/RunLoop.h"

#include <memory>

namespace platform {

// A run loop over a GLib main context. Sources and timers may run inside
// nested loops (modal dialogs), as the application's main loop needs.
class GLibRunLoop final : public RunLoop {
public:
    // Over the process's main context (the one GTK uses).
    [[nodiscard]] static std::unique_ptr<GLibRunLoop> ForMainContext();
    // Over a new context made the calling thread's default while the loop lives.
    [[nodiscard]] static std::unique_ptr<GLibRunLoop> ForNewThreadContext();
    ~GLibRunLoop() override;

    std::unique_ptr<RunLoopSource> AddSource(std::function<void()> work) override;
    std::unique_ptr<RunLoopTimer> AddTimer(uint32_t intervalMs, std::function<void()> fire) override;
    void Run() override;
    void Stop() override;
    Clock& GetClock() override;

    // Dispatches what is ready without waiting; true when something ran.
    bool Iterate();

private:
    struct Impl;
    explicit GLibRunLoop(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
