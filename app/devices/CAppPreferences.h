#pragma once

// The preferences kept between runs: a block of sixteen words that mirrors
// console settings, read from the user's preference file at start and
// written back at quit when the console's values moved away from the start
// snapshot.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class PreferenceFile;
}

using SPreferenceBlock = std::array<std::int32_t, 16>;

// How a word is kept in the file.
enum class EPreferenceForm : std::uint8_t {
    OnOff,        // "on" / "off"
    HomeScreen,   // "Meter" for non-zero, "Ch Display" for 0
    DcaSelAction, // "ASSIGN" for 1, kDcaSelActionOther otherwise
    DelayUnit,    // the delay unit text at value + 1
    Integer,      // a number
};

// The console setting behind a word.
enum class EPreferenceSource : std::uint8_t { LevelMeter, UserPrm, SysPrm, SyncTransfer, SyncUserLibraries };

struct SPreferenceKey {
    const char* key;
    EPreferenceForm form;
    EPreferenceSource source;
    std::int32_t address; // parameter address for UserPrm and SysPrm, else -1
};

// The sixteen words in block order.
[[nodiscard]] std::span<const SPreferenceKey> PreferenceKeys();
// "Sample" (-1) to "Frame 30fps" (7), indexed by value + 1.
[[nodiscard]] std::span<const char* const> DelayUnitTexts();

inline constexpr const char* kPreferencesSection = "Preferences";
inline constexpr const char* kDcaSelActionAssign = "ASSIGN";
// Anything but "ASSIGN" reads back as 0.
inline constexpr const char* kDcaSelActionOther = "SELECT";

// Reads and writes of the preference file, each key in its section: the
// preference block's keys in kPreferencesSection, the drive's folder in
// "Drive". A key missing from another section is read from
// kPreferencesSection, where files kept every key before sections were read.
[[nodiscard]] std::string ReadProfileString(const platform::PreferenceFile& file, std::string_view section,
                                            std::string_view key, std::string_view fallback);
[[nodiscard]] bool ReadProfileBool(const platform::PreferenceFile& file, std::string_view section,
                                   std::string_view key, bool fallback);
[[nodiscard]] std::int32_t ReadProfileInt(const platform::PreferenceFile& file, std::string_view section,
                                          std::string_view key, std::int32_t fallback);
// The index of the first list entry equal to the stored text; 0 when none is.
[[nodiscard]] std::int32_t ReadProfileIndex(const platform::PreferenceFile& file, std::string_view section,
                                            std::string_view key, std::span<const char* const> list);
// ReadProfileString for a value the caller refuses by name when it cannot
// take it: a stored value that is no text (not UTF-8, or a number) comes back
// as the file holds it instead of the fallback.
[[nodiscard]] std::string ReadProfileBytes(
    const platform::PreferenceFile& file, std::string_view section, std::string_view key, std::string_view fallback);

// What to tell the user at start of a preference file that Load did not read
// whole: the file, each part left out and why, and what the next save does
// with the file; empty when it was read whole.
[[nodiscard]] std::string DescribeUnreadPreferences(const platform::PreferenceFile& file);

// How a write meets the file as the next save finds it: a change of the
// program's replaces what the file holds; a value the program holds but did
// not change in this run is written only where the file lacks the key.
enum class EProfileWrite : std::uint8_t { Change, Fill };

void WriteProfileString(platform::PreferenceFile& file, std::string_view section, std::string_view key,
                        std::string_view text, EProfileWrite how = EProfileWrite::Change);
void WriteProfileInt(platform::PreferenceFile& file, std::string_view section, std::string_view key,
                     std::int32_t value, EProfileWrite how = EProfileWrite::Change);
// The list's entry at the index, or "" when the index is outside the list.
void WriteProfileIndex(platform::PreferenceFile& file, std::string_view section, std::string_view key,
                       std::int32_t index, std::span<const char* const> list,
                       EProfileWrite how = EProfileWrite::Change);

// The console side of the block (the emulator bridge in the application).
class CPreferenceConsole {
public:
    virtual ~CPreferenceConsole() = default;
    virtual void ReadPreferences(SPreferenceBlock& block) = 0;
    virtual void ApplyPreferences(const SPreferenceBlock& block) = 0;
};

// The application's preferences: the file and the start snapshot.
class CAppPreferences {
public:
    explicit CAppPreferences(platform::PreferenceFile& file) : m_file(file) {}

    // Once while the console starts: the console's current values, each
    // replaced by the stored one where the file has a usable value, are
    // applied to the console; what the console then holds is the snapshot.
    void Load(CPreferenceConsole& console);
    // At quit: when the console's values differ from the snapshot in any
    // word, every key is written and the file saved: the changed words over
    // what the file holds, the others where it lacks them. False only when
    // the write failed (error says why). notice: set when the save kept a
    // copy of the file that the start did not announce, with its name.
    [[nodiscard]] bool Save(CPreferenceConsole& console, std::string* error = nullptr,
                            std::string* notice = nullptr);

    [[nodiscard]] const SPreferenceBlock& GetSnapshot() const { return m_snapshot; }

private:
    platform::PreferenceFile& m_file;
    SPreferenceBlock m_snapshot{};
};

// The application's names for the two steps. A failed save is told on
// stderr and in a message box that names the file and the reason; so is a
// copy of the file the save kept that the start did not announce.
void LoadAppPreferences(CAppPreferences& preferences, CPreferenceConsole& console);
[[nodiscard]] bool SaveAppPreferences(CAppPreferences& preferences, CPreferenceConsole& console);
