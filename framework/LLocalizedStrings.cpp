/*
 * Loads key=value text into a map of localised strings. LoadFile reads the whole file, and Parse
 * splits it into lines, skips blank and '#' lines, trims the key and unescapes the value. Find
 * looks keys up. Shared fills one instance from the resource folder on first use and hands out a
 * const reference to it.
 */
#include "framework/LLocalizedStrings.h"

#include "platform/Resources.h"

#include <fstream>
#include <sstream>

namespace {

// Strips only spaces, tabs and CRs; line feeds never reach here because Parse has already split on
// them.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

std::string Unescape(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash that ends the text is copied as it stands.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out.push_back(s[i]);
            continue;
        }
        const char c = s[++i];
        switch (c) {
        case 't': out.push_back('\t'); break;
        case 'n': out.push_back('\n'); break;
        case '\\': out.push_back('\\'); break;
        // An unknown escape keeps both characters, so a backslash followed by q stays two
        // characters.
        default:
            out.push_back('\\');
            out.push_back(c);
            break;
        }
    }
    return out;
}

} // namespace

// Answers true even when Parse found malformed lines, because the malformed count is dropped.
bool LLocalizedStrings::LoadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Parse(text.str());
    return true;
}

int LLocalizedStrings::Parse(std::string_view text)
{
    int malformed = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // With no further line feed the rest is the last line, so a file without a final newline
        // loses nothing.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The binary read keeps CRLF endings. The CR is dropped here because the value is not
        // trimmed and would otherwise end with it.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#') {
            continue;
        }
        // The first '=' splits the line, so values may contain '='. A line with no '=' or only
        // blanks before it (e.g. "  =x") counts as malformed. A repeated key takes the later
        // value.
        const size_t eq = line.find('=');
        const std::string_view key = eq == std::string_view::npos ? std::string_view() : Trim(line.substr(0, eq));
        if (key.empty()) {
            ++malformed;
            continue;
        }
        // The value is kept as written (texts may end with blanks or tabs).
        m_texts[std::string(key)] = Unescape(line.substr(eq + 1));
    }
    return malformed;
}

const std::string* LLocalizedStrings::Find(std::string_view key) const
{
    // Builds a std::string because the map has no heterogeneous lookup. The pointer stays valid
    // only while the entry is neither replaced nor erased.
    const auto it = m_texts.find(std::string(key));
    return it == m_texts.end() ? nullptr : &it->second;
}

const LLocalizedStrings& LLocalizedStrings::Shared()
{
    // Built on first use (thread-safe), never across translation units.
    static const LLocalizedStrings strings = [] {
        // A file that cannot be read leaves the shared set empty, so every Find answers nullptr.
        LLocalizedStrings loaded;
        (void)loaded.LoadFile(platform::ResourceDirectory() + "/" + kFileName);
        return loaded;
    }();
    return strings;
}
