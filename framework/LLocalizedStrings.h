#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

// The application's localised texts: "key=value" lines of strings.txt in the
// resource folder. Lines starting with '#' and blank lines are ignored; in
// values, \t, \n and \\ stand for a tab, a line feed and a backslash (desktop
// texts end with a tab).
class LLocalizedStrings {
public:
    static constexpr const char* kFileName = "strings.txt";

    // Reads a strings file; false (and nothing loaded) when it cannot be read.
    [[nodiscard]] bool LoadFile(const std::string& path);
    // Adds the entries of a text; answers the number of malformed lines.
    int Parse(std::string_view text);
    [[nodiscard]] const std::string* Find(std::string_view key) const;
    [[nodiscard]] size_t Size() const noexcept { return m_texts.size(); }

    // The strings of the resource folder, read once on first use.
    [[nodiscard]] static const LLocalizedStrings& Shared();

private:
    std::unordered_map<std::string, std::string> m_texts;
};
