#include "platform/PreferenceFile.h"

#include "platform/AtomicFile.h"
#include "platform/DriveFolder.h"
#include "platform/FdGuard.h"
#include "platform/SaveLock.h"
#include "platform/SaveTarget.h"
#include "platform/TextEncoding.h"

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileDeleter>;

struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
using GString = std::unique_ptr<char, GFreeDeleter>;

// Keys and sections are fixed texts of the application, but a name the
// key-file syntax cannot hold must never be written as a broken line.
bool IsUsableKey(std::string_view key)
{
    if (key.empty() || key.front() == ' ' || key.back() == ' ') return false;
    for (const char c : key) {
        if (c == '=' || c == '[' || c == ']' || c == '\n' || c == '\r' || c == '\0') return false;
    }
    return true;
}

std::optional<int32_t> ParseInteger(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value, 10);
    if (error != std::errc{} || end != last) return std::nullopt;
    return value;
}

using ProblemList = std::vector<PreferenceFile::Problem>;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
// How many names beside the file are tried for keeping it.
constexpr int kKeptNameTries = 100;
// Far above any real preference file; what is larger is no preference file.
constexpr off_t kMaxFileBytes = 1 << 20;
// The settings folder is the user's own.
constexpr int kFolderMode = 0700;
// Why a link the save walk refuses is not followed (SaveTarget.h).
constexpr const char* kWhyLinkRefused = "is another user's, in a folder anyone may write, and such a link is not followed";

// The file as one read found it: missing, not to be reached (a folder on
// its way is no folder, may not be entered or is behind a link the save
// walk refuses), not readable as a preference file, or its bytes with its
// permission bits. why says why it cannot be had.
struct FileRead {
    enum class Kind { Missing, Unreachable, Unreadable, Bytes };
    Kind kind = Kind::Missing;
    std::string bytes;
    std::string why;
    int mode = -1;

    bool operator==(const FileRead& other) const { return kind == other.kind && bytes == other.bytes; }
};

FileRead Unreadable(std::string why) { return {FileRead::Kind::Unreadable, {}, std::move(why)}; }

FileRead FailedRead(int error)
{
    if (error == ENOENT) return {};
    return Unreadable(std::strerror(error));
}

// Where the walk to the file stopped at a link that its rule refuses, that
// link and why, for the user (the folders are fine then: it is no
// permission of theirs); empty where it stopped for another reason. A link
// at the file's own name is told as such.
std::string RefusedLinkOnTheWay(const std::string& path, int error)
{
    if (error != EACCES) return std::string();
    SaveTarget name;
    int ignored = 0;
    if (FindSaveTarget(path, false, name, ignored) && IsRefusedLink(name.folder.Get(), name.leaf)) {
        return std::string("the link at its name ") + kWhyLinkRefused;
    }
    const std::string link = FindRefusedLink(path, true);
    return link.empty() ? link : "the link " + link + " on its way " + kWhyLinkRefused;
}

// Where the file is, found as a save finds it, so that a link the save would
// not follow is not followed by the read either.
FileRead Unreached(const std::string& path, int error)
{
    if (error == ENOENT) return {};
    std::string why = RefusedLinkOnTheWay(path, error);
    return {FileRead::Kind::Unreachable, {}, why.empty() ? std::strerror(error) : std::move(why)};
}

// Only a regular file is read, and only up to the bound: a FIFO or a device
// at the path (or at the end of its link) would block the start or never
// end. The type is checked before the open, so that no device is opened, and
// again on what was opened, in case the name changed between.
FileRead ReadAt(const SaveTarget& target)
{
    constexpr const char* kNotRegular = "it is no regular file (a folder, a pipe or a device)";
    constexpr const char* kTooLarge = "it is larger than 1 MiB, far more than any preference file";
    const int folder = target.folder.Get();
    const char* leaf = target.leaf.c_str();
    struct stat st{};
    if (::fstatat(folder, leaf, &st, AT_SYMLINK_NOFOLLOW) != 0) return FailedRead(errno);
    if (!S_ISREG(st.st_mode)) return Unreadable(kNotRegular);
    if (st.st_size > kMaxFileBytes) return Unreadable(kTooLarge);
    FdGuard fd(::openat(folder, leaf, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0) return FailedRead(errno);
    if (::fstat(fd.Get(), &st) != 0) return FailedRead(errno);
    if (!S_ISREG(st.st_mode)) return Unreadable(kNotRegular);
    FileRead read{FileRead::Kind::Bytes, {}, {}, static_cast<int>(st.st_mode & 0777)};
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return FailedRead(errno);
        if (got == 0) return read;
        read.bytes.append(chunk, static_cast<std::size_t>(got));
        if (read.bytes.size() > static_cast<std::size_t>(kMaxFileBytes)) return Unreadable(kTooLarge);
    }
}

FileRead ReadPreferenceBytes(const std::string& path)
{
    SaveTarget target;
    int error = 0;
    if (!FindSaveTarget(path, true, target, error)) return Unreached(path, error);
    return ReadAt(target);
}

// The file's text as UTF-8: a UTF-8 mark dropped, UTF-16 with its mark
// decoded. UTF-16 is a problem of the file even when it decodes: a save
// writes UTF-8.
std::string DecodedText(std::string_view bytes, ProblemList& problems)
{
    if (bytes.starts_with(kUtf8Mark)) return std::string(bytes.substr(kUtf8Mark.size()));
    const bool little = bytes.starts_with(kUtf16LeMark);
    if (!little && !bytes.starts_with(kUtf16BeMark)) return std::string(bytes);
    std::optional<std::string> text = ConvertCharset(bytes.substr(2), little ? "UTF-16LE" : "UTF-16BE", "UTF-8");
    problems.push_back({0, text ? "UTF-16 text, not UTF-8 (read all the same)" : "UTF-16 text that cannot be decoded"});
    return text.value_or(std::string());
}

std::string_view WithoutLeadingSpace(std::string_view line)
{
    while (!line.empty() && g_ascii_isspace(line.front())) line.remove_prefix(1);
    return line;
}

// Why GLib refuses the line inside a section, or before the first one;
// nothing when it takes it. A key line does not depend on its section's
// name, so a short stand-in takes the section's place: a long header line
// repeated for every line below it would make the read quadratic.
const char* LineProblem(GKeyFile* probe, bool inSection, std::string_view line)
{
    if (line.find('\0') != std::string_view::npos) return "a NUL byte, which no line of text holds";
    // Each line ends as in the file: GLib drops the '\r' of a "\r\n" ending only.
    std::string trial = inSection ? "[s]\n" : std::string();
    trial.append(line).push_back('\n');
    if (g_key_file_load_from_data(probe, trial.data(), trial.size(), G_KEY_FILE_NONE, nullptr)) return nullptr;
    const std::string_view bare = WithoutLeadingSpace(line);
    if (bare.starts_with('[')) return "not a usable [section] line";
    if (bare.find('=') == std::string_view::npos) return "no '=': not a key=value line, a [section] or a comment";
    if (!inSection) return "a key before the first [section]";
    return "not a usable key=value line";
}

// The lines GLib takes, each tried on its own under the section it stands
// in, so that a bad line costs only itself; the others go to problems. A
// key under a section line that was left out is left out too: it would
// otherwise land in the section before.
std::string ReadableLines(std::string_view text, ProblemList& problems)
{
    KeyFilePtr probe(g_key_file_new());
    bool inSection = false;
    bool sectionLost = false;
    std::string readable;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
        const bool header = WithoutLeadingSpace(line).starts_with('[');
        const char* problem = LineProblem(probe.get(), inSection, line);
        // A line that passes with no section too is a comment or blank line,
        // which stands anywhere; any other is a key of the lost section.
        if (problem == nullptr && sectionLost && !header && LineProblem(probe.get(), false, line) != nullptr) {
            problem = "a key under a [section] line that could not be read";
        }
        if (header) sectionLost = problem != nullptr;
        if (problem != nullptr) {
            problems.push_back({number, problem});
            continue;
        }
        if (header) inSection = true;
        readable.append(line).push_back('\n');
    }
    return readable;
}

// The file's keys: in one pass when GLib takes the whole text, else line by
// line, keeping what can be read.
KeyFilePtr ParseKeys(const FileRead& read, ProblemList& problems)
{
    KeyFilePtr file(g_key_file_new());
    if (read.kind == FileRead::Kind::Unreachable) {
        problems.push_back({0, "cannot be reached: " + read.why});
        return file;
    }
    if (read.kind == FileRead::Kind::Unreadable) {
        problems.push_back({0, "cannot be read: " + read.why});
        return file;
    }
    const std::string text = DecodedText(read.bytes, problems);
    const auto load = [&file](const std::string& keys) {
        return g_key_file_load_from_data(file.get(), keys.data(), keys.size(), G_KEY_FILE_KEEP_COMMENTS, nullptr);
    };
    if (text.find('\0') == std::string::npos && load(text)) return file;
    if (!load(ReadableLines(text, problems))) {
        // Each line passed on its own; should the whole still fail, nothing is taken.
        file.reset(g_key_file_new());
        problems.push_back({0, "cannot be read as a whole"});
    }
    return file;
}

// The i-th name beside the file for keeping it (from 1).
std::string KeptName(const std::string& path, int i)
{
    std::string name = path + ".damaged";
    if (i > 1) name.append("-").append(std::to_string(i));
    return name;
}

// The folder that holds the names beside the file (the path's own folder,
// not its link's), reached as a save reaches it, and the file's name there.
bool FindBeside(const std::string& path, SaveTarget& beside, std::string& base, int& error)
{
    const std::string first = KeptName(path, 1);
    if (!FindSaveTarget(first, false, beside, error)) return false;
    base = beside.leaf.substr(0, beside.leaf.size() - (first.size() - path.size()));
    return true;
}

// The first name beside the file that nothing takes, or none: what the start
// tells the user the next save will use.
std::string FreeKeptPath(const std::string& path)
{
    SaveTarget beside;
    std::string base;
    int error = 0;
    if (!FindBeside(path, beside, base, error)) return std::string();
    for (int i = 1; i <= kKeptNameTries; ++i) {
        struct stat st{};
        if (::fstatat(beside.folder.Get(), KeptName(base, i).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 &&
            errno == ENOENT) {
            return KeptName(path, i);
        }
    }
    return std::string();
}

// Keeps the bytes beside the file under the first name nothing takes (a
// dangling link takes its name too), with the mode given, never written
// through a link and never over anything: the name is taken only by the
// rename that puts the copy there. The name used, or none (error says why).
std::string KeepBeside(const std::string& path, const std::string& bytes, int mode, int& error)
{
    SaveTarget beside;
    std::string base;
    if (!FindBeside(path, beside, base, error)) return std::string();
    for (int i = 1; i <= kKeptNameTries; ++i) {
        if (WriteFileAtomicallyAt(beside.folder.Get(), KeptName(base, i), bytes.data(),
                                  static_cast<std::int64_t>(bytes.size()), SaveOptions{false, mode}, error)) {
            return KeptName(path, i);
        }
        if (error != EEXIST) return std::string();
    }
    error = EEXIST;
    return std::string();
}

// GLib reads a "\r\n" line ending as "\n", so a value whose last character is
// a carriage return, written back as it was read, comes back one shorter at
// each save. Its escape keeps it: the text the value holds is the same.
void KeepTrailingCarriageReturns(GKeyFile* file)
{
    gchar** groups = g_key_file_get_groups(file, nullptr);
    for (gchar** group = groups; *group != nullptr; ++group) {
        gchar** keys = g_key_file_get_keys(file, *group, nullptr, nullptr);
        for (gchar** key = keys; keys != nullptr && *key != nullptr; ++key) {
            GString raw(g_key_file_get_value(file, *group, *key, nullptr));
            std::string value = raw ? raw.get() : "";
            if (value.empty() || value.back() != '\r') continue;
            value.pop_back();
            g_key_file_set_value(file, *group, *key, (value + "\\r").c_str());
        }
        g_strfreev(keys);
    }
    g_strfreev(groups);
}

// Why the save cannot go on when the lock was not taken; empty when it was.
// written: whether an earlier round of the save wrote the file.
std::string WhyNoLock(SaveLock::TakeResult taken, bool written)
{
    switch (taken) {
    case SaveLock::TakeResult::Taken:
        return std::string();
    case SaveLock::TakeResult::Busy:
        return written ? "was written, but its lock file was deleted or replaced meanwhile and another program is"
                         " saving it and does not finish, so the settings changed in this run may be lost."
                       : "cannot be saved: another program is saving it and does not finish, so nothing is written.";
    case SaveLock::TakeResult::Unsteady:
        break;
    }
    return written ? "was written, but its lock file was deleted or replaced meanwhile, again and again until the"
                     " save gave up, so the settings changed in this run may be lost."
                   : "cannot be saved: its lock file was deleted or replaced again and again until the save gave"
                     " up, so nothing is written.";
}

using OptionalText = std::optional<std::string>;
using KeyName = std::pair<std::string, std::string>;

// A key the program set or removed: its raw value before the first change
// and now (none: no such key).
struct KeyEdit {
    OptionalText before;
    OptionalText after;
};

OptionalText RawValueOf(GKeyFile* file, const std::string& section, const std::string& key)
{
    GString raw(g_key_file_get_value(file, section.c_str(), key.c_str(), nullptr));
    if (!raw) return std::nullopt;
    return std::string(raw.get());
}

} // namespace

struct PreferenceFile::Impl {
    KeyFilePtr file{g_key_file_new()};
    ProblemList problems;
    // The file as Load found it, or as the last save wrote it: a save that
    // finds it otherwise reads it again, so that edits made meanwhile stay.
    FileRead read;
    // Whether that reading was whole; a file that was not is kept beside
    // itself before it is written over.
    bool readWhole = true;
    std::string keptPath;
    // What the last save kept beside the file, so a second save does not
    // keep the same bytes again.
    OptionalText kept;
    std::map<KeyName, KeyEdit> edits;
    // Values the program holds but did not change, raw: written only where
    // the file, as a save finds it, lacks the key.
    std::map<KeyName, std::string> fills;

    GString RawValue(std::string_view section, std::string_view key) const
    {
        if (!IsUsableKey(section) || !IsUsableKey(key)) return nullptr;
        const std::string s(section);
        const std::string k(key);
        return GString(g_key_file_get_value(file.get(), s.c_str(), k.c_str(), nullptr));
    }

    // Runs the change of the key and keeps it as the program's own edit.
    template <class Change>
    void Edit(std::string_view section, std::string_view key, Change change)
    {
        if (!IsUsableKey(section) || !IsUsableKey(key)) return;
        const std::string s(section);
        const std::string k(key);
        auto [at, fresh] = edits.try_emplace({s, k});
        if (fresh) at->second.before = RawValueOf(file.get(), s, k);
        change(file.get(), s.c_str(), k.c_str());
        at->second.after = RawValueOf(file.get(), s, k);
    }

    // Keeps the value the change gives the key as one the program did not
    // change, for the save to write where the file lacks the key.
    template <class Change>
    void Fill(std::string_view section, std::string_view key, Change change)
    {
        if (!IsUsableKey(section) || !IsUsableKey(key)) return;
        const std::string s(section);
        const std::string k(key);
        KeyFilePtr probe(g_key_file_new());
        change(probe.get(), s.c_str(), k.c_str());
        OptionalText raw = RawValueOf(probe.get(), s, k);
        if (raw) fills[{s, k}] = std::move(*raw);
    }

    [[nodiscard]] bool Changed(const KeyName& name) const
    {
        const auto at = edits.find(name);
        return at != edits.end() && at->second.after != at->second.before;
    }

    // The program's edits over the keys of another reading of the file: a
    // key the program changed takes the program's value; every other key
    // stays as the file now has it.
    void ApplyEdits(GKeyFile* to) const
    {
        for (const auto& [name, edit] : edits) {
            if (edit.after == edit.before) continue;
            if (edit.after) {
                g_key_file_set_value(to, name.first.c_str(), name.second.c_str(), edit.after->c_str());
            } else {
                g_key_file_remove_key(to, name.first.c_str(), name.second.c_str(), nullptr);
            }
        }
    }

    // The values the program did not change, where the keys are missing.
    void ApplyFills(GKeyFile* to) const
    {
        for (const auto& [name, value] : fills) {
            if (Changed(name) || RawValueOf(to, name.first, name.second)) continue;
            g_key_file_set_value(to, name.first.c_str(), name.second.c_str(), value.c_str());
        }
    }

    // The keys to write over the file as it now stands: where it changed
    // since it was read, its own keys (in fresh) with the program's changes
    // over them; the program's values where it lacks them. whole: whether
    // the file as it stands was read whole.
    GKeyFile* Merged(const FileRead& now, KeyFilePtr& fresh, bool& whole)
    {
        whole = readWhole;
        GKeyFile* keys = file.get();
        if (now != read) {
            ProblemList problems;
            fresh = ParseKeys(now, problems);
            whole = problems.empty();
            ApplyEdits(fresh.get());
            keys = fresh.get();
        }
        ApplyFills(keys);
        return keys;
    }

    void ForgetChanges()
    {
        edits.clear();
        fills.clear();
    }
};

PreferenceFile::PreferenceFile(std::string path) : m_path(std::move(path)), m_impl(std::make_unique<Impl>()) {}

PreferenceFile::~PreferenceFile() = default;

std::string PreferenceFile::DefaultPath()
{
    return UserBaseFolder("XDG_CONFIG_HOME", ".config") + "/kq52-editor/preferences.ini";
}

PreferenceFile::LoadResult PreferenceFile::Load()
{
    Impl& impl = *m_impl;
    impl.problems.clear();
    impl.keptPath.clear();
    impl.kept.reset();
    impl.ForgetChanges();
    impl.read = ReadPreferenceBytes(m_path);
    impl.file = ParseKeys(impl.read, impl.problems);
    impl.readWhole = impl.problems.empty();
    if (impl.read.kind == FileRead::Kind::Missing) return LoadResult::Missing;
    if (impl.problems.empty()) return LoadResult::Loaded;
    if (impl.read.kind == FileRead::Kind::Bytes) impl.keptPath = FreeKeptPath(m_path);
    return LoadResult::Damaged;
}

const std::vector<PreferenceFile::Problem>& PreferenceFile::Problems() const { return m_impl->problems; }

bool PreferenceFile::IsUnread() const
{
    const FileRead::Kind kind = m_impl->read.kind;
    return kind == FileRead::Kind::Unreachable || kind == FileRead::Kind::Unreadable;
}

const std::string& PreferenceFile::KeptPath() const { return m_impl->keptPath; }

bool PreferenceFile::Save(std::string* error)
{
    // What this save kept beside the file: a failure after it names it too,
    // so that the user learns the copy is there.
    std::string keptNow;
    const auto fail = [this, error, &keptNow](std::string why) {
        if (!error) return false;
        *error = "The preference file " + m_path + " " + why;
        if (!keptNow.empty()) *error += " Its bytes as they were are kept as " + keptNow + ".";
        return false;
    };
    Impl& impl = *m_impl;
    // The file's folder is made where missing, one level at a time through
    // the same walk the save takes.
    SaveTarget target;
    int why = 0;
    if (!FindSaveTarget(m_path, true, target, why, kFolderMode)) {
        if (const std::string link = RefusedLinkOnTheWay(m_path, why); !link.empty()) {
            return fail("cannot be reached: " + link + ", so nothing is written.");
        }
        return fail("cannot be reached (" + std::string(std::strerror(why))
            + "): its folder cannot be entered or made, so nothing is written.");
    }
    // One instance at a time reads the file again and replaces it. A lock
    // that stopped counting while this save wrote (its file deleted or
    // replaced) may have let another instance in: the save goes round again,
    // reads the file as it then stands and writes its changes into it. That
    // keeps a change the other instance wrote before this round's read, but
    // not one it wrote and this save's write then replaced: the round reads
    // back this save's own bytes. Every round takes the lock within the
    // lock's one bound, so the whole save ends there.
    SaveLock lock(target.folder.Get(), target.leaf);
    for (bool written = false;;) {
        if (const std::string why = WhyNoLock(lock.Take(), written); !why.empty()) return fail(why);
        // The file may have changed since it was read: the user's edits stay,
        // the program's changed keys are written over them.
        const FileRead now = ReadAt(target);
        if (now.kind == FileRead::Kind::Unreadable) {
            return fail("cannot be read: " + now.why + ". It is left as it is.");
        }
        KeyFilePtr fresh;
        bool whole = true;
        GKeyFile* keys = impl.Merged(now, fresh, whole);
        // A file not read whole is never written over as it stands.
        if (!whole && impl.kept != now.bytes) {
            std::string kept = KeepBeside(m_path, now.bytes, now.mode, why);
            if (kept.empty()) {
                return fail("was not read whole and cannot be kept beside itself (" + DescribeSaveError(why)
                    + "), so it is left as it is.");
            }
            impl.keptPath = kept;
            keptNow = std::move(kept);
            impl.kept = now.bytes;
        }
        KeepTrailingCarriageReturns(keys);
        gsize length = 0;
        GString data(g_key_file_to_data(keys, &length, nullptr));
        if (!lock.IsHeld()) continue;
        if (!WriteFileAtomicallyAt(target.folder.Get(), target.leaf, data.get(), static_cast<std::int64_t>(length),
                                   SaveOptions{}, why)) {
            return fail("cannot be written: " + DescribeSaveError(why) + ".");
        }
        written = true;
        if (fresh) impl.file = std::move(fresh);
        impl.read = {FileRead::Kind::Bytes, std::string(data.get(), length), {}};
        impl.readWhole = true;
        if (lock.IsHeld()) break;
    }
    impl.ForgetChanges();
    return true;
}

std::optional<std::string> PreferenceFile::GetBytes(std::string_view section, std::string_view key) const
{
    GString raw = m_impl->RawValue(section, key);
    if (!raw) return std::nullopt;
    return std::string(raw.get());
}

std::optional<std::string> PreferenceFile::GetString(std::string_view section, std::string_view key) const
{
    GString raw = m_impl->RawValue(section, key);
    if (!raw || ParseInteger(raw.get())) return std::nullopt;
    const std::string s(section);
    const std::string k(key);
    GString text(g_key_file_get_string(m_impl->file.get(), s.c_str(), k.c_str(), nullptr));
    if (!text) return std::nullopt;
    return std::string(text.get());
}

std::optional<int32_t> PreferenceFile::GetInt(std::string_view section, std::string_view key) const
{
    GString raw = m_impl->RawValue(section, key);
    if (!raw) return std::nullopt;
    return ParseInteger(raw.get());
}

namespace {

auto StringSetter(std::string_view text)
{
    return [t = std::string(text)](GKeyFile* file, const char* s, const char* k) {
        g_key_file_set_string(file, s, k, t.c_str());
    };
}

auto IntSetter(int32_t value)
{
    return [value](GKeyFile* file, const char* s, const char* k) { g_key_file_set_integer(file, s, k, value); };
}

} // namespace

void PreferenceFile::SetString(std::string_view section, std::string_view key, std::string_view text)
{
    m_impl->Edit(section, key, StringSetter(text));
}

void PreferenceFile::SetInt(std::string_view section, std::string_view key, int32_t value)
{
    m_impl->Edit(section, key, IntSetter(value));
}

void PreferenceFile::FillString(std::string_view section, std::string_view key, std::string_view text)
{
    m_impl->Fill(section, key, StringSetter(text));
}

void PreferenceFile::FillInt(std::string_view section, std::string_view key, int32_t value)
{
    m_impl->Fill(section, key, IntSetter(value));
}

void PreferenceFile::Remove(std::string_view section, std::string_view key)
{
    m_impl->Edit(section, key, [](GKeyFile* file, const char* s, const char* k) {
        g_key_file_remove_key(file, s, k, nullptr);
    });
}

bool PreferenceFile::IsEmpty() const
{
    gsize count = 0;
    gchar** keys = g_key_file_get_keys(m_impl->file.get(), kGroup, &count, nullptr);
    g_strfreev(keys);
    return count == 0;
}

} // namespace platform
