#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The application's preferences as a key file in the user's config folder:
// keys in sections ("[Drive]"), each value either an integer (plain decimal
// digits with an optional minus sign) or a text. A value is read only as what
// it is: a text key asked for an integer, or an integer key asked for a text,
// has no value of that type. The accessors without a section work on the
// section kGroup, where the console's preference block lives.
class PreferenceFile {
public:
    // A store backed by the file at the path (nothing is read yet).
    explicit PreferenceFile(std::string path);
    ~PreferenceFile();
    PreferenceFile(const PreferenceFile&) = delete;
    PreferenceFile& operator=(const PreferenceFile&) = delete;

    // $XDG_CONFIG_HOME/kq52-editor/preferences.ini (~/.config when unset).
    [[nodiscard]] static std::string DefaultPath();

    enum class LoadResult { Loaded, Missing, Damaged };
    // Replaces the values with the file's. A missing or damaged file leaves
    // the store empty; a damaged file is kept as it is until the next Save.
    LoadResult Load();

    // Writes every value through a temporary file that is renamed over the
    // old one, so a failed write leaves the previous file intact. Creates the
    // folder when needed; false (with the reason in error) on failure.
    [[nodiscard]] bool Save(std::string* error = nullptr) const;

    [[nodiscard]] std::optional<std::string> GetString(std::string_view section, std::string_view key) const;
    [[nodiscard]] std::optional<int32_t> GetInt(std::string_view section, std::string_view key) const;
    void SetString(std::string_view section, std::string_view key, std::string_view text);
    void SetInt(std::string_view section, std::string_view key, int32_t value);
    void Remove(std::string_view section, std::string_view key);

    [[nodiscard]] std::optional<std::string> GetString(std::string_view key) const { return GetString(kGroup, key); }
    [[nodiscard]] std::optional<int32_t> GetInt(std::string_view key) const { return GetInt(kGroup, key); }
    void SetString(std::string_view key, std::string_view text) { SetString(kGroup, key, text); }
    void SetInt(std::string_view key, int32_t value) { SetInt(kGroup, key, value); }
    void Remove(std::string_view key) { Remove(kGroup, key); }

    // No key in the section kGroup.
    [[nodiscard]] bool IsEmpty() const;
    [[nodiscard]] const std::string& GetPath() const { return m_path; }

    // The section of the console's preference block, and of every key a
    // file kept before keys had sections of their own.
    static constexpr const char* kGroup = "Preferences";

private:
    struct Impl;
    std::string m_path;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
