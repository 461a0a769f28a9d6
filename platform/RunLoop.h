#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// A source that any thread may signal; the loop then calls its work once on
// the loop's own thread (several signals before that call collapse into one).
// Destroying the source removes it from its loop.
class RunLoopSource {
public:
    virtual ~RunLoopSource() = default;
    virtual void Signal() = 0;
};

// A repeating timer whose first firing is immediate. Destroying it stops it.
class RunLoopTimer {
public:
    virtual ~RunLoopTimer() = default;
};

// The event loop of one thread. The application uses the GLib main context;
// tests drive a ManualRunLoop step by step with a fake clock.
class RunLoop {
public:
    virtual ~RunLoop() = default;

    [[nodiscard]] virtual std::unique_ptr<RunLoopSource> AddSource(std::function<void()> work) = 0;
    [[nodiscard]] virtual std::unique_ptr<RunLoopTimer> AddTimer(uint32_t intervalMs, std::function<void()> fire) = 0;
    // Runs until Stop is called (from the loop's thread or a handler on it);
    // runs may nest, Stop ends the innermost.
    virtual void Run() = 0;
    virtual void Stop() = 0;
    [[nodiscard]] virtual Clock& GetClock() = 0;
};

// The calling thread's run loop: the one installed by a ScopedRunLoop, else a
// GLib loop (the process's main context on the main thread, a context of its
// own on any other thread).
[[nodiscard]] RunLoop& CurrentRunLoop();

// Makes a loop the calling thread's current loop for the scope's life.
class ScopedRunLoop {
public:
    explicit ScopedRunLoop(RunLoop& loop);
    ~ScopedRunLoop();
    ScopedRunLoop(const ScopedRunLoop&) = delete;
    ScopedRunLoop& operator=(const ScopedRunLoop&) = delete;

private:
    RunLoop* m_previous;
};

} // namespace platform
