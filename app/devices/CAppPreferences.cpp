#include "app/devices/CAppPreferences.h"

#include "framework/LMessageBox.h"
#include "platform/PreferenceFile.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kOn = "on";
constexpr const char* kOff = "off";
constexpr const char* kHomeMeter = "Meter";
constexpr const char* kHomeChDisplay = "Ch Display";
// The parts of an unread file a start-up message names one by one.
constexpr std::size_t kProblemsListed = 5;
// A failed quit save: OK alone, the critical style.
constexpr std::uint32_t kQuitSaveBoxFlags = 0x10;
// A copy of the file the quit save kept unannounced: OK alone, plain.
constexpr std::uint32_t kKeptCopyBoxFlags = 0x00;

std::int32_t ReadWord(const platform::PreferenceFile& file, const SPreferenceKey& key, std::int32_t current)
{
    const auto texts = DelayUnitTexts();
    switch (key.form) {
    case EPreferenceForm::OnOff:
        return ReadProfileBool(file, kPreferencesSection, key.key, current != 0) ? 1 : 0;
    case EPreferenceForm::HomeScreen:
        return ReadProfileString(file, kPreferencesSection, key.key, current != 0 ? kHomeMeter : kHomeChDisplay) ==
                       kHomeMeter
                   ? 1
                   : 0;
    case EPreferenceForm::DcaSelAction:
        // A missing or empty key keeps the console's value, like every other key.
        return ReadProfileString(file, kPreferencesSection, key.key,
                                 current == 1 ? kDcaSelActionAssign : kDcaSelActionOther) == kDcaSelActionAssign
                   ? 1
                   : 0;
    case EPreferenceForm::DelayUnit:
        // Missing, empty or unknown text reads as index 0: "Sample", -1.
        return ReadProfileIndex(file, kPreferencesSection, key.key, texts) - 1;
    case EPreferenceForm::Integer:
        return ReadProfileInt(file, kPreferencesSection, key.key, current);
    }
    return current;
}

std::optional<std::string> TextOf(const platform::PreferenceFile& file, std::string_view section, std::string_view key)
{
    return file.GetString(section, key);
}

std::optional<std::string> StoredOf(
    const platform::PreferenceFile& file, std::string_view section, std::string_view key)
{
    std::optional<std::string> text = file.GetString(section, key);
    return text ? text : file.GetBytes(section, key);
}

using ValueReader = std::optional<std::string> (*)(const platform::PreferenceFile&, std::string_view, std::string_view);

// A key is read from its own section and, where that has no value of the
// type, from the preferences' section: files kept every key there before the
// sections were read (a UsbMemoryFolder there keeps working).
std::optional<std::string> SectionText(
    const platform::PreferenceFile& file, std::string_view section, std::string_view key, ValueReader read = &TextOf)
{
    std::optional<std::string> text = read(file, section, key);
    if ((!text || text->empty()) && section != kPreferencesSection) text = read(file, kPreferencesSection, key);
    return text;
}

std::optional<std::int32_t> SectionInt(const platform::PreferenceFile& file, std::string_view section,
                                       std::string_view key)
{
    std::optional<std::int32_t> value = file.GetInt(section, key);
    if (!value && section != kPreferencesSection) value = file.GetInt(kPreferencesSection, key);
    return value;
}

void WriteWord(platform::PreferenceFile& file, const SPreferenceKey& key, std::int32_t value, EProfileWrite how)
{
    const char* section = kPreferencesSection;
    switch (key.form) {
    case EPreferenceForm::OnOff:
        WriteProfileString(file, section, key.key, value != 0 ? kOn : kOff, how);
        break;
    case EPreferenceForm::HomeScreen:
        WriteProfileString(file, section, key.key, value != 0 ? kHomeMeter : kHomeChDisplay, how);
        break;
    case EPreferenceForm::DcaSelAction:
        WriteProfileString(file, section, key.key, value == 1 ? kDcaSelActionAssign : kDcaSelActionOther, how);
        break;
    case EPreferenceForm::DelayUnit:
        WriteProfileIndex(file, section, key.key, value + 1, DelayUnitTexts(), how);
        break;
    case EPreferenceForm::Integer:
        WriteProfileInt(file, section, key.key, value, how);
        break;
    }
}

} // namespace

std::string ReadProfileString(const platform::PreferenceFile& file, std::string_view section, std::string_view key,
                              std::string_view fallback)
{
    std::optional<std::string> text = SectionText(file, section, key);
    if (!text || text->empty()) return std::string(fallback);
    return *text;
}

bool ReadProfileBool(const platform::PreferenceFile& file, std::string_view section, std::string_view key,
                     bool fallback)
{
    return ReadProfileString(file, section, key, fallback ? kOn : kOff) == kOn;
}

std::int32_t ReadProfileInt(const platform::PreferenceFile& file, std::string_view section, std::string_view key,
                            std::int32_t fallback)
{
    return SectionInt(file, section, key).value_or(fallback);
}

std::string ReadProfileBytes(
    const platform::PreferenceFile& file, std::string_view section, std::string_view key, std::string_view fallback)
{
    std::optional<std::string> stored = SectionText(file, section, key, &StoredOf);
    if (!stored || stored->empty()) return std::string(fallback);
    return *stored;
}

std::int32_t ReadProfileIndex(const platform::PreferenceFile& file, std::string_view section, std::string_view key,
                              std::span<const char* const> list)
{
    const std::string text = ReadProfileString(file, section, key, "");
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (text == list[i]) return static_cast<std::int32_t>(i);
    }
    return 0;
}

void WriteProfileString(platform::PreferenceFile& file, std::string_view section, std::string_view key,
                        std::string_view text, EProfileWrite how)
{
    if (how == EProfileWrite::Fill) {
        file.FillString(section, key, text);
    } else {
        file.SetString(section, key, text);
    }
}

void WriteProfileInt(platform::PreferenceFile& file, std::string_view section, std::string_view key,
                     std::int32_t value, EProfileWrite how)
{
    if (how == EProfileWrite::Fill) {
        file.FillInt(section, key, value);
    } else {
        file.SetInt(section, key, value);
    }
}

void WriteProfileIndex(platform::PreferenceFile& file, std::string_view section, std::string_view key,
                       std::int32_t index, std::span<const char* const> list, EProfileWrite how)
{
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < list.size();
    WriteProfileString(file, section, key, inside ? list[static_cast<std::size_t>(index)] : "", how);
}

std::string DescribeUnreadPreferences(const platform::PreferenceFile& file)
{
    const auto& problems = file.Problems();
    if (problems.empty()) return std::string();
    if (file.IsUnread()) {
        // Nothing of it was read: it is not introduced as a file read in part.
        return "The preference file " + file.GetPath() + " " + problems.front().what
            + ".\nIt is left as it is: settings changed in this run are not saved.";
    }
    std::string text = "The preference file " + file.GetPath() + " could not be read whole:";
    const std::size_t listed = std::min(problems.size(), kProblemsListed);
    for (std::size_t i = 0; i < listed; ++i) {
        text += "\n- ";
        if (problems[i].line > 0) text += "line " + std::to_string(problems[i].line) + ": ";
        text += problems[i].what;
    }
    if (problems.size() > listed) text += "\n- and " + std::to_string(problems.size() - listed) + " more";
    if (file.KeptPath().empty()) {
        text += "\nIt is left as it is: settings changed in this run are not saved.";
    } else {
        text += "\nThe rest of it was read. Before settings are next saved, the file as it is now is kept as "
            + file.KeptPath() + ".";
    }
    return text;
}

void CAppPreferences::Load(CPreferenceConsole& console)
{
    SPreferenceBlock block{};
    console.ReadPreferences(block);
    const auto keys = PreferenceKeys();
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = ReadWord(m_file, keys[i], block[i]);
    }
    console.ApplyPreferences(block);
    // The start is what the console holds once it has the file's values: one
    // it does not take as stored (it clamps the transfer setting to its
    // range, refuses a user setting out of range) is no change of this run,
    // so the quit neither writes it over a later edit of the user's nor
    // rewrites a file the run did not change.
    console.ReadPreferences(m_snapshot);
}

bool CAppPreferences::Save(CPreferenceConsole& console, std::string* error, std::string* notice)
{
    SPreferenceBlock current{};
    console.ReadPreferences(current);
    if (current == m_snapshot) return true;
    // Every key is written, but only a word changed in this run replaces
    // what the file holds: the others fill the keys the file lacks, so an
    // edit the user made to the file meanwhile stays.
    const auto keys = PreferenceKeys();
    for (std::size_t i = 0; i < current.size(); ++i) {
        const EProfileWrite how = current[i] != m_snapshot[i] ? EProfileWrite::Change : EProfileWrite::Fill;
        WriteWord(m_file, keys[i], current[i], how);
    }
    const std::string announced = m_file.KeptPath();
    if (!m_file.Save(error)) return false;
    m_snapshot = current;
    const std::string& kept = m_file.KeptPath();
    if (notice != nullptr && !kept.empty() && kept != announced) {
        *notice = "The preference file " + m_file.GetPath() + " was not whole when the settings were saved. Its"
            " bytes as they were are kept as " + kept + ", and the settings were written into the rest of it.";
    }
    return true;
}

void LoadAppPreferences(CAppPreferences& preferences, CPreferenceConsole& console) { preferences.Load(console); }

bool SaveAppPreferences(CAppPreferences& preferences, CPreferenceConsole& console)
{
    std::string error;
    std::string notice;
    if (preferences.Save(console, &error, &notice)) {
        if (!notice.empty()) {
            // A copy the start did not announce is made known as the file is.
            std::fprintf(stderr, "kq52-editor: %s\n", notice.c_str());
            const std::string text = "The preference file was kept beside itself.\n\n" + notice;
            (void)ShowMessageBox(text.c_str(), kKeptCopyBoxFlags, nullptr);
        }
        return true;
    }
    // Quitting goes on; the user learns why the settings were not kept, in a
    // box too: a program started from the desktop has no stderr to read.
    std::fprintf(stderr, "kq52-editor: preferences not saved: %s\n", error.c_str());
    const std::string text = "The settings changed in this run could not be saved.\n\n" + error;
    (void)ShowMessageBox(text.c_str(), kQuitSaveBoxFlags, nullptr);
    return false;
}
