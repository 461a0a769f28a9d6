#include "platform/PreferenceFile.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <charconv>
#include <cstdlib>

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

} // namespace

struct PreferenceFile::Impl {
    KeyFilePtr file{g_key_file_new()};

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
    KeyFilePtr loaded(g_key_file_new());
    GError* error = nullptr;
    const gboolean ok =
        g_key_file_load_from_file(loaded.get(), m_path.c_str(), G_KEY_FILE_KEEP_COMMENTS, &error);
    m_impl->file.reset(g_key_file_new());
    if (!ok) {
        const bool missing = error != nullptr && error->domain == G_FILE_ERROR && error->code == G_FILE_ERROR_NOENT;
        g_clear_error(&error);
        return missing ? LoadResult::Missing : LoadResult::Damaged;
    }
    m_impl->file = std::move(loaded);
    return LoadResult::Loaded;
}

bool PreferenceFile::Save(std::string* error) const
{
    GString folder(g_path_get_dirname(m_path.c_str()));
    if (g_mkdir_with_parents(folder.get(), 0700) != 0) {
        if (error) *error = "cannot create folder " + std::string(folder.get());
        return false;
    }
    gsize length = 0;
    GString data(g_key_file_to_data(m_impl->file.get(), &length, nullptr));
    GError* failure = nullptr;
    // g_file_set_contents writes a temporary file beside the target and
    // renames it over the target once the data is complete.
    const gboolean ok = g_file_set_contents(m_path.c_str(), data.get(), static_cast<gssize>(length), &failure);
    if (!ok) {
        if (error) *error = failure != nullptr ? failure->message : "write failed";
        g_clear_error(&failure);
        return false;
    }
    return true;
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
