/*
 * Builds message-box texts into a string each creater holds: a text joined by a space to a name
 * cut to kMaxName characters, or the confirmation question around a verb and an optional file
 * name. CConfirmMsgCreater first passes the file name through CUIFileNameFormatter, which can
 * shorten the stem to fit the room left after the verb, and then applies the same cut. Build
 * returns the held string's buffer, so each call replaces the text an earlier call returned.
 */
#include "console/lcd/CStringMsgCreater.h"

#include "console/lcd/CLCDDrawObjects.h"

namespace {

constexpr const char* kQuestion = "Are you sure you want to ";

// A null name gives an empty string; a 40-character name keeps its first 32.
std::string Cut(const char* name)
{
    std::string cut = name != nullptr ? name : "";
    if (cut.size() > CStringMsgCreater::kMaxName) {
        cut.resize(CStringMsgCreater::kMaxName);
    }
    return cut;
}

// Widths in the font of the message lines.
int TextWidth(const std::string& text)
{
    // Measures with the shared draw objects' font when they exist, otherwise with a local font of
    // the same kind.
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        return objects->fonts.font20pl.GetStringWidth(text.c_str());
    }
    const CLCDTextFont20pl font;
    return font.GetStringWidth(text.c_str());
}

} // namespace

CStringMsgCreater::CStringMsgCreater(const char* text, const char* name, bool nameFirst)
    : m_text(text), m_name(name), m_nameFirst(nameFirst)
{
}

const char* CStringMsgCreater::Build()
{
    const std::string text = m_text != nullptr ? m_text : "";
    // With no name, the text stands alone with no space; text "Delete", name "Song" and nameFirst
    // false give "Delete Song".
    if (m_name == nullptr) {
        m_result = text;
    } else {
        const std::string name = Cut(m_name);
        m_result = m_nameFirst ? name + " " + text : text + " " + name;
    }
    return m_result.c_str();
}

CConfirmMsgCreater::CConfirmMsgCreater(const char* verb, const char* fileName, bool shorten)
    : CStringMsgCreater(verb, fileName, false), m_shorten(shorten)
{
}

const char* CConfirmMsgCreater::Build()
{
    const std::string verb = Text() != nullptr ? Text() : "";
    if (Name() == nullptr) {
        // With no file name there is no space before the question mark: verb "delete" gives "Are
        // you sure you want to delete?".
        Result() = kQuestion + verb + "?";
    } else {
        const CUIFileNameFormatter formatted(Text(), Name(), m_shorten);
        // The 32-character cut runs after formatting, so it can also cut the ".." mark and the
        // extension of a long shortened name.
        Result() = kQuestion + verb + " " + Cut(formatted.Get().c_str()) + "?";
    }
    return Result().c_str();
}

CUIFileNameFormatter::CUIFileNameFormatter(const char* prefix, const char* name, bool shorten)
    : m_result(name != nullptr ? name : "")
{
    // Without shortening, the name stays whole, or empty for null.
    if (!shorten) {
        return;
    }
    const std::size_t dot = m_result.rfind('.');
    // A dot at position 0, as in ".cfg", counts as no extension, so the whole name is the stem.
    const bool hasExtension = dot != std::string::npos && dot != 0;
    std::string extension;
    int room = kRoom - TextWidth(prefix != nullptr ? prefix : "");
    if (hasExtension) {
        extension = m_result.substr(dot);
        room -= TextWidth(".") + TextWidth(extension.substr(1));
        m_result.resize(dot);
    }
    bool dropped = false;
    // Drops the last stem character until the stem fits, but keeps at least one, so the result can
    // still be wider than the room.
    while (m_result.size() > 1 && TextWidth(m_result) > room) {
        m_result.pop_back();
        dropped = true;
    }
    if (dropped) {
        m_result += "..";
    }
    m_result += extension;
}
