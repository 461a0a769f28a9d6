#pragma once

// Waiting for another thread's work in a test: the condition is polled until
// it holds or a deadline of seconds has passed, so a loaded machine only
// takes longer.

#include <chrono>
#include <thread>

namespace test {

// Answers whether the condition held before the deadline.
template <class Condition>
bool WaitFor(Condition condition, std::chrono::steady_clock::duration deadline = std::chrono::seconds(5))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace test
