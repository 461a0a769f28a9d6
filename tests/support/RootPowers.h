#pragma once

// Root's powers that some tests set their cases up with: making a device
// node, giving a link to another user, becoming another user. Where root
// lacks them (a container with a user namespace refuses them with EPERM or
// EINVAL) such a test skips instead of failing.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace test {

// Whether a call's answer (0 or -1 with errno) is root's power refused.
inline bool PowerRefused(int answer) { return answer != 0 && (errno == EPERM || errno == EINVAL); }

// The exit code of a child step that could not become the other user.
inline constexpr int kChildPowerRefused = 125;

// In a child: becomes the user (and its group); kChildPowerRefused where that
// is refused, 0 when done.
inline int BecomeUser(uid_t user)
{
    if (PowerRefused(::setgid(user)) || PowerRefused(::setuid(user))) return kChildPowerRefused;
    return ::getuid() == user ? 0 : kChildPowerRefused;
}

// Whether the child's wait status says it could not become the other user.
inline bool ChildPowerRefused(int status)
{
    return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == kChildPowerRefused;
}

} // namespace test
