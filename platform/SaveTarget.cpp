#include "platform/SaveTarget.h"

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The kernel follows this many links in one lookup and refuses the next.
constexpr int kMaxLinkHops = 40;
constexpr mode_t kSharedFolder = S_ISVTX | S_IWOTH;

// The names of a path, put before the ones still to walk. A path that ends
// in '/' ends in ".", so its last name must be a folder.
void PutBefore(std::deque<std::string>& names, std::string_view path)
{
    std::deque<std::string> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty()) parts.emplace_back(name);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
        if (path.empty()) parts.emplace_back(".");
    }
    names.insert(names.begin(), parts.begin(), parts.end());
}

int OpenStart(bool absolute) { return ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC); }

// Linux's protected-symlinks rule, for a link lying in the folder.
bool MayFollow(const struct stat& link, const struct stat& folder)
{
    if (link.st_uid == ::geteuid()) return true;
    if ((folder.st_mode & kSharedFolder) != kSharedFolder) return true;
    return link.st_uid == folder.st_uid;
}

// The link's text; false with errno set.
bool ReadLink(int folder, const std::string& name, std::size_t size, std::string& text)
{
    text.assign(size > 0 ? size + 1 : 4096, '\0');
    const ssize_t n = ::readlinkat(folder, name.c_str(), text.data(), text.size());
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) >= text.size()) {
        // The link changed while it was read.
        errno = EAGAIN;
        return false;
    }
    text.resize(static_cast<std::size_t>(n));
    if (text.empty()) errno = ENOENT;
    return !text.empty();
}

// What the name in the folder holds, not following a link; a missing name
// on the way is made a folder when a mode is given (another process making
// it at the same moment is no failure). False with errno set.
bool LookUp(int folder, const std::string& name, int makeFolderMode, struct stat& st)
{
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return true;
    if (errno != ENOENT || makeFolderMode < 0) return false;
    if (::mkdirat(folder, name.c_str(), static_cast<mode_t>(makeFolderMode)) != 0 && errno != EEXIST) return false;
    return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The folders a walk has passed, as a path: where a refused link lies.
class WalkedPath {
public:
    explicit WalkedPath(bool absolute) : m_path(absolute ? "" : ".") {}
    void Restart() { m_path.clear(); }
    void Enter(const std::string& name) { m_path.append("/").append(name); }
    void Leave()
    {
        if (m_path.empty()) return; // ".." of the root is the root
        const std::size_t slash = m_path.rfind('/');
        const std::string_view last = slash == std::string::npos ? m_path : std::string_view(m_path).substr(slash + 1);
        if (slash == std::string::npos || last == "..") {
            Enter("..");
        } else {
            m_path.resize(slash);
        }
    }
    [[nodiscard]] std::string Of(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path; // empty: the root
};

// The walk of FindSaveTarget; where it stops at a link the rule refuses, that
// link's path goes to refused.
bool Walk(const std::string& path, bool followLast, SaveTarget& target, int& error, int makeFolderMode,
          std::string* refused)
{
    const auto fail = [&error](int why) {
        error = why;
        return false;
    };
    if (path.empty()) return fail(ENOENT);
    FdGuard folder(OpenStart(path.front() == '/'));
    WalkedPath walked(path.front() == '/');
    std::deque<std::string> names;
    PutBefore(names, path);
    int hops = 0;
    while (!names.empty()) {
        if (folder.Get() < 0) return fail(errno);
        const std::string name = std::move(names.front());
        names.pop_front();
        const bool last = names.empty();
        if (name == "." || name == "..") {
            if (last) return fail(EISDIR);
            if (name == "..") {
                folder.Reset(::openat(folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
                walked.Leave();
            }
            continue;
        }
        struct stat st{};
        if (!LookUp(folder.Get(), name, last ? -1 : makeFolderMode, st)) {
            if (errno != ENOENT || !last) return fail(errno);
            st.st_mode = 0;
        }
        if (S_ISLNK(st.st_mode) && (!last || followLast)) {
            struct stat where{};
            if (::fstat(folder.Get(), &where) != 0) return fail(errno);
            if (++hops > kMaxLinkHops) return fail(ELOOP);
            if (!MayFollow(st, where)) {
                if (refused != nullptr) *refused = walked.Of(name);
                return fail(EACCES);
            }
            std::string text;
            if (!ReadLink(folder.Get(), name, static_cast<std::size_t>(st.st_size), text)) return fail(errno);
            if (text.front() == '/') {
                folder.Reset(OpenStart(true));
                walked.Restart();
            }
            PutBefore(names, text);
            continue;
        }
        if (last) {
            target.folder = std::move(folder);
            target.leaf = name;
            return true;
        }
        if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
        folder.Reset(::openat(folder.Get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        walked.Enter(name);
    }
    // "/" alone, or "." and ".." to the end.
    return fail(EISDIR);
}

} // namespace

bool FindSaveTarget(const std::string& path, bool followLast, SaveTarget& target, int& error, int makeFolderMode)
{
    return Walk(path, followLast, target, error, makeFolderMode, nullptr);
}

std::string FindRefusedLink(const std::string& path, bool followLast)
{
    SaveTarget target;
    int error = 0;
    std::string refused;
    if (Walk(path, followLast, target, error, -1, &refused) || error != EACCES) return std::string();
    return refused;
}

bool IsRefusedLink(int folder, const std::string& name)
{
    struct stat link{};
    struct stat where{};
    return ::fstatat(folder, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode) &&
           ::fstat(folder, &where) == 0 && !MayFollow(link, where);
}

} // namespace platform
