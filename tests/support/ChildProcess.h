#pragma once

// A step run in a child process of the test: a step that crashes, blocks,
// or changes what the process may hold (its user, its mounts) ends only the
// child.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace test {

// The wait status of a child killed at its deadline.
inline constexpr int kChildTimedOut = -2;

// Starts the step in a child, whose exit code is the step's answer; the
// child's id, or -1 when there was none.
inline pid_t StartChild(const std::function<int()>& step)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(step());
    }
    return child;
}

// The child's wait status, -1 when there was no child, or kChildTimedOut when
// it had not ended by the deadline (it is killed then).
inline int WaitForChild(pid_t child, std::optional<std::chrono::steady_clock::duration> deadline = std::nullopt)
{
    if (child < 0) {
        return -1;
    }
    int status = 0;
    if (!deadline) {
        return ::waitpid(child, &status, 0) == child ? status : -1;
    }
    const auto end = std::chrono::steady_clock::now() + *deadline;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(child, SIGKILL);
            (void)::waitpid(child, &status, 0);
            return kChildTimedOut;
        }
        std::this_thread::yield();
    }
    return status;
}

// Runs the step in a child and answers the child's wait status (its exit
// code is the step's answer), -1 when there was no child, or kChildTimedOut
// when it had not ended by the deadline (it is killed then).
inline int ChildStatus(const std::function<int()>& step,
                       std::optional<std::chrono::steady_clock::duration> deadline = std::nullopt)
{
    return WaitForChild(StartChild(step), deadline);
}

inline std::string StatusText(int status)
{
    if (status == -1) {
        return "no child";
    }
    if (status == kChildTimedOut) {
        return "still running at its deadline";
    }
    if (WIFEXITED(status)) {
        return "exit " + std::to_string(WEXITSTATUS(status));
    }
    return WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "stopped";
}

// Whether the child ended by itself with exit code 0.
inline bool ChildSucceeded(int status) { return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

} // namespace test
