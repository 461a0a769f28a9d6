#include "platform/PreferenceFile.h"

#include "platform/AtomicFile.h"
#include "platform/TextEncoding.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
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

// The whole file; false with errno set when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return got == 0;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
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

// Why GLib refuses the line in the section whose header line is given
// (none: before the first section); nothing when it takes it.
const char* LineProblem(GKeyFile* probe, const std::optional<std::string>& section, std::string_view line)
{
    if (line.find('\0') != std::string_view::npos) return "a NUL byte, which no line of text holds";
    // Each line ends as in the file: GLib drops the '\r' of a "\r\n" ending only.
    std::string trial = section ? *section + "\n" : std::string();
    trial.append(line).push_back('\n');
    if (g_key_file_load_from_data(probe, trial.data(), trial.size(), G_KEY_FILE_NONE, nullptr)) return nullptr;
    const std::string_view bare = WithoutLeadingSpace(line);
    if (bare.starts_with('[')) return "not a usable [section] line";
    if (bare.find('=') == std::string_view::npos) return "no '=': not a key=value line, a [section] or a comment";
    if (!section) return "a key before the first [section]";
    return "not a usable key=value line";
}

// The lines GLib takes, each tried on its own under the section it stands
// in, so that a bad line costs only itself; the others go to problems. A
// key under a section line that was left out is left out too: it would
// otherwise land in the section before.
std::string ReadableLines(std::string_view text, ProblemList& problems)
{
    KeyFilePtr probe(g_key_file_new());
    std::optional<std::string> section;
    bool sectionLost = false;
    std::string readable;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
        const bool header = WithoutLeadingSpace(line).starts_with('[');
        const char* problem = LineProblem(probe.get(), section, line);
        // A line that passes with no section too is a comment or blank line,
        // which stands anywhere; any other is a key of the lost section.
        if (problem == nullptr && sectionLost && !header && LineProblem(probe.get(), std::nullopt, line) != nullptr) {
            problem = "a key under a [section] line that could not be read";
        }
        if (header) sectionLost = problem != nullptr;
        if (problem != nullptr) {
            problems.push_back({number, problem});
            continue;
        }
        if (header) section = std::string(line);
        readable.append(line).push_back('\n');
    }
    return readable;
}

// The first free name beside the file for keeping it, or none.
std::string FreeKeptPath(const std::string& path)
{
    for (int i = 1; i <= kKeptNameTries; ++i) {
        std::string name = path + ".damaged";
        if (i > 1) name.append("-").append(std::to_string(i));
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
    }
    return std::string();
}

} // namespace

struct PreferenceFile::Impl {
    KeyFilePtr file{g_key_file_new()};
    ProblemList problems;
    // Whether the file on disk may be written over: it was read whole, was
    // missing, or its bytes were kept beside it.
    bool whole = true;
    // The bytes as Load found them, while the file was not read whole; none
    // when it could not be read at all.
    std::optional<std::string> original;
    std::string keptPath;

    GString RawValue(std::string_view section, std::string_view key) const
    {
        if (!IsUsableKey(section) || !IsUsableKey(key)) return nullptr;
        const std::string s(section);
        const std::string k(key);
        return GString(g_key_file_get_value(file.get(), s.c_str(), k.c_str(), nullptr));
    }
};

PreferenceFile::PreferenceFile(std::string path) : m_path(std::move(path)), m_impl(std::make_unique<Impl>()) {}

PreferenceFile::~PreferenceFile() = default;

std::string PreferenceFile::DefaultPath()
{
    // GLib answers $XDG_CONFIG_HOME, or ~/.config when it is unset.
    std::string folder = g_get_user_config_dir();
    return folder + "/kq52-editor/preferences.ini";
}

PreferenceFile::LoadResult PreferenceFile::Load()
{
    Impl& impl = *m_impl;
    impl.file.reset(g_key_file_new());
    impl.problems.clear();
    impl.whole = true;
    impl.original.reset();
    impl.keptPath.clear();
    std::string bytes;
    if (!ReadWholeFile(m_path, bytes)) {
        if (errno == ENOENT) return LoadResult::Missing;
        std::string why = "cannot be read: ";
        why.append(std::strerror(errno));
        impl.problems.push_back({0, std::move(why)});
        impl.whole = false;
        return LoadResult::Damaged;
    }
    const std::string readable = ReadableLines(DecodedText(bytes, impl.problems), impl.problems);
    if (!g_key_file_load_from_data(
            impl.file.get(), readable.data(), readable.size(), G_KEY_FILE_KEEP_COMMENTS, nullptr)) {
        // Each line passed on its own; should the whole still fail, nothing is taken.
        impl.file.reset(g_key_file_new());
        impl.problems.push_back({0, "cannot be read as a whole"});
    }
    if (impl.problems.empty()) return LoadResult::Loaded;
    impl.whole = false;
    impl.original = std::move(bytes);
    impl.keptPath = FreeKeptPath(m_path);
    return LoadResult::Damaged;
}

const std::vector<PreferenceFile::Problem>& PreferenceFile::Problems() const { return m_impl->problems; }

const std::string& PreferenceFile::KeptPath() const { return m_impl->keptPath; }

bool PreferenceFile::Save(std::string* error)
{
    const auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    Impl& impl = *m_impl;
    if (!impl.whole) {
        if (!impl.original) return fail(m_path + " could not be read at start and is left as it is");
        if (impl.keptPath.empty()) return fail("no free name beside " + m_path + " to keep it under");
        if (!WriteFileAtomically(
                impl.keptPath, impl.original->data(), static_cast<std::int64_t>(impl.original->size()), false)) {
            return fail("cannot keep " + m_path + " as " + impl.keptPath + ": " + std::strerror(errno));
        }
        impl.whole = true;
        impl.original.reset();
    }
    GString folder(g_path_get_dirname(m_path.c_str()));
    if (g_mkdir_with_parents(folder.get(), 0700) != 0) return fail("cannot create folder " + std::string(folder.get()));
    gsize length = 0;
    GString data(g_key_file_to_data(impl.file.get(), &length, nullptr));
    if (!WriteFileAtomically(m_path, data.get(), static_cast<std::int64_t>(length))) {
        return fail("cannot write " + m_path + ": " + std::strerror(errno));
    }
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

void PreferenceFile::SetString(std::string_view section, std::string_view key, std::string_view text)
{
    if (!IsUsableKey(section) || !IsUsableKey(key)) return;
    const std::string s(section);
    const std::string k(key);
    const std::string t(text);
    g_key_file_set_string(m_impl->file.get(), s.c_str(), k.c_str(), t.c_str());
}

void PreferenceFile::SetInt(std::string_view section, std::string_view key, int32_t value)
{
    if (!IsUsableKey(section) || !IsUsableKey(key)) return;
    const std::string s(section);
    const std::string k(key);
    g_key_file_set_integer(m_impl->file.get(), s.c_str(), k.c_str(), value);
}

void PreferenceFile::Remove(std::string_view section, std::string_view key)
{
    if (!IsUsableKey(section) || !IsUsableKey(key)) return;
    const std::string s(section);
    const std::string k(key);
    g_key_file_remove_key(m_impl->file.get(), s.c_str(), k.c_str(), nullptr);
}

bool PreferenceFile::IsEmpty() const
{
    gsize count = 0;
    gchar** keys = g_key_file_get_keys(m_impl->file.get(), kGroup, &count, nullptr);
    g_strfreev(keys);
    return count == 0;
}

} // namespace platform
