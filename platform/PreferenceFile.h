#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // $XDG_CONFIG_HOME/kq52-editor/preferences.ini (~/.config when it is
    // unset or no absolute name).
    [[nodiscard]] static std::string DefaultPath();

    // A part of the file Load could not read: a line (numbered from 1), or
    // the file as a whole (line 0).
    struct Problem {
        int line = 0;
        std::string what;
    };

    enum class LoadResult { Loaded, Missing, Damaged };
    // Replaces the values with the file's, reading what can be read: a UTF-8
    // byte-order mark is skipped, UTF-16 text with its mark is decoded, and a
    // line that is no comment, [section] or key=value under a section is
    // left out, so one typo costs only its own line. Only a regular file of
    // at most 1 MiB is read, opened without blocking: a pipe, a device or a
    // larger file is not read at all. The path is walked as a save walks it
    // (SaveTarget.h): a link the save would refuse is not followed, and the
    // file behind it is one that cannot be reached. Damaged: the file was
    // not read whole (Problems() says where), or could not be read at all.
    LoadResult Load();
    // What the last Load could not read, in file order.
    [[nodiscard]] const std::vector<Problem>& Problems() const;
    // Whether the last Load could not read the file at all (it cannot be
    // reached, or is no regular file of at most 1 MiB): Problems() then
    // holds the one reason, and no save writes over the file.
    [[nodiscard]] bool IsUnread() const;
    // Where a save keeps the file beside itself before it writes over a file
    // that was not read whole: the path with ".damaged" (or ".damaged-2" and
    // on, when that name is taken). Empty when the file was read whole or
    // could not be read at all; after such a save, the name it used.
    [[nodiscard]] const std::string& KeptPath() const;

    // Writes the values through a temporary file that takes the file's name
    // only when complete, so a failed write leaves the previous file intact.
    // A file changed since it was read (by the user, say, while the program
    // ran) is read again first: the keys the program changed are written
    // into it as it now stands, the filled ones only where it lacks them,
    // and every other line of it stays. A file not read whole is never
    // written over as it stands: the bytes read are kept beside it first,
    // under a name nothing takes, with the mode of the file they were read
    // from; where they cannot be, or the file cannot be read at all, nothing
    // is written. One program at a time reads the file again and replaces
    // it: the save holds an advisory lock meanwhile on a file of the user's
    // own beside it (SaveLock.h: its name with ".lock", else with
    // ".lock-UID"), waits a few seconds at most for another's, and fails
    // when it cannot have it by then; should the lock stop counting while
    // the save writes, the save goes round again, within the same few
    // seconds. A link on the path that the save
    // walk refuses is named in the error, with why. Makes the folder when
    // needed, through the same walk as the save;
    // false (with a sentence that names the file and the reason in error, and
    // any copy this save kept beside it) on failure.
    [[nodiscard]] bool Save(std::string* error = nullptr);

    [[nodiscard]] std::optional<std::string> GetString(std::string_view section, std::string_view key) const;
    [[nodiscard]] std::optional<int32_t> GetInt(std::string_view section, std::string_view key) const;
    // The value as the file holds it, whatever it is (a number, or bytes
    // that are no UTF-8 text and so no string), escapes not undone: for
    // telling the user what a key holds that cannot be taken.
    [[nodiscard]] std::optional<std::string> GetBytes(std::string_view section, std::string_view key) const;
    void SetString(std::string_view section, std::string_view key, std::string_view text);
    void SetInt(std::string_view section, std::string_view key, int32_t value);
    // A value the program holds but did not change in this run: it is
    // written only where the file, as the next save finds it, lacks the key,
    // so that an edit the user made meanwhile stays.
    void FillString(std::string_view section, std::string_view key, std::string_view text);
    void FillInt(std::string_view section, std::string_view key, int32_t value);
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
