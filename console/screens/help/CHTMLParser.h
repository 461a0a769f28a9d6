#pragma once

// Reads one help page (a small subset of HTML) character by character, splits
// it into words and tags, keeps the open tags and drives a layout target. It
// knows fourteen tags, five attributes and five character entities and skips
// everything else; malformed input never stops it. It draws nothing itself.

#include "console/runtime/CDataStream.h"
#include "console/runtime/CObjList.h"
#include "console/screens/help/CHTMLBrowser.h"
#include "console/screens/help/CHTMLTags.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The page for the next parser that is built: a stream already waiting is
// dropped when another is set, and the slot never keeps one past the run.
void SetPendingHtmlStream(std::unique_ptr<CDataStream> stream);
void DropPendingHtmlStream();

// The ranges attribute numbers are held to: a page asking for more gets the
// nearest value that still lays out in a help window.
namespace html_range {
inline constexpr std::int32_t kMaxBorder = 16;
inline constexpr std::int32_t kMaxCellWidth = 1000;
inline constexpr std::int32_t kMaxFontStep = 16;
inline constexpr std::int32_t kMaxRuleSize = 100;
} // namespace html_range

// A decimal number with an optional sign, as the C library reads it, held
// within low..high.
[[nodiscard]] std::int32_t HtmlIntValue(const char* text, std::int32_t low, std::int32_t high);

// "#rrggbb" as 0xRRGGBB; a byte whose digits are missing or not hexadecimal is
// 0; -1 for a text that does not start with '#'.
[[nodiscard]] std::int32_t ParseHtmlColor(const char* text);

class CHTMLParser {
public:
    static constexpr int kDefaultCapacity = 256;
    static constexpr int kMaxOpenTags = 32;

    // Takes the pending stream (an empty page when none waits). A negative
    // capacity gives a 128-byte token buffer.
    CHTMLParser(CHTMLBrowser& target, int capacity);
    CHTMLParser(const CHTMLParser&) = delete;
    CHTMLParser& operator=(const CHTMLParser&) = delete;
    ~CHTMLParser();

    // Back to the start of the page, no tag open, margins 0 and width.
    void Reset(std::int32_t width);
    // The next word, or null at the end of the page; after it IsInTag tells
    // whether it was a tag name for DispatchTag.
    const char* ReadText();
    void DispatchTag();
    // Applies a heading change that waits for the next text or break.
    void ApplyHeading();
    // The target's font state, for a font tag or a table cell to give back at
    // its end. A heading change still waiting is applied first: after a
    // heading's end tag the state saved must be the page's own, or the end of
    // the font or cell would bring back the heading's band colour and font.
    [[nodiscard]] std::unique_ptr<CHTMLFontInfo> SaveFontInfo();
    // Closes and deletes every open tag, newest first.
    void CloseAll();

    [[nodiscard]] bool IsInTag() const noexcept { return m_inTag; }
    // The whole page has been read.
    [[nodiscard]] bool AtEnd() const noexcept;
    [[nodiscard]] CHTMLBrowser& Target() noexcept { return m_target; }
    void SetMargins(std::int32_t left, std::int32_t right) noexcept;
    [[nodiscard]] std::int32_t GetLeftMargin() const noexcept { return m_left; }
    [[nodiscard]] std::int32_t GetRightMargin() const noexcept { return m_right; }
    [[nodiscard]] std::int32_t GetPageWidth() const noexcept { return m_width; }

    // ---- what the tags use ----
    // Links the tag at the head of the stack; with 32 tags open the tag is
    // deleted and the answer is false.
    bool PushTag(std::unique_ptr<CHTMLTag> tag);
    // Takes a tag off the stack and deletes it, without closing it.
    void DeleteTag(CHTMLTag* tag);
    [[nodiscard]] CObjAnchor<CHTMLTag>& Tags() noexcept { return m_tags; }
    [[nodiscard]] CObjAnchor<CHTMLTagList>& Lists() noexcept { return m_lists; }
    [[nodiscard]] CObjAnchor<CHTMLTagTable>& Tables() noexcept { return m_tables; }
    void RequestHeading(std::int32_t level) noexcept { m_requestedHeading = level; }
    // The next text or break applies the requested level even when it equals
    // the one applied last.
    void ForgetAppliedHeading() noexcept { m_appliedHeading = 0; }
    // The tag's attributes, in order: the next name (null when the tag ends),
    // then, for a name that carries one, its value.
    [[nodiscard]] const char* NextAttributeName();
    [[nodiscard]] std::string ReadAttributeValue();
    // The value as a decimal number, held within low..high (out-of-range and
    // overlong numbers saturate).
    [[nodiscard]] std::int32_t ReadIntAttr(std::int32_t low, std::int32_t high);

private:
    // The tokeniser: one handler per state, one action per character class.
    enum class EHandler : std::uint8_t {
        kTextStart,
        kText,
        kAfterBlank,
        kTagName,
        kAttrNameStart,
        kAttrName,
        kValueSearch,
        kValueStart,
        kBareValue,
        kQuotedValue,
    };
    using Action = bool (CHTMLParser::*)(char c);
    struct SHandlerRow {
        Action space;
        Action open;  // '<'
        Action close; // '>'
        Action other;
    };
    static const SHandlerRow kHandlers[];

    const char* ReadToken(EHandler handler);
    bool Feed(char c);
    void Append(char c);
    void DecodeEntity();
    void DeleteAllTags();
    void SkipRestOfTag();

    bool Skip(char c);
    bool StartTag(char c);
    bool StartWord(char c);
    bool AppendWordChar(char c);
    bool AppendBlank(char c);
    bool EndWithPending(char c);
    bool AppendLower(char c);
    bool TagNameBlank(char c);
    bool StartAttrName(char c);
    bool EndConsuming(char c);
    bool AttrNameChar(char c);
    bool SearchEquals(char c);
    bool StartBareValue(char c);
    bool StartValue(char c);
    bool AppendPlain(char c);
    bool QuotedChar(char c);

    CHTMLBrowser& m_target;
    std::unique_ptr<CDataStream> m_stream;
    CObjAnchor<CHTMLTag> m_tags;
    CObjAnchor<CHTMLTagList> m_lists;
    CObjAnchor<CHTMLTagTable> m_tables;
    std::int32_t m_left = 0;
    std::int32_t m_right = 0;
    std::int32_t m_width = 0;
    std::vector<char> m_token;
    int m_length = 0;
    int m_ampersand = -1;
    char m_pending = 0;
    bool m_inTag = false;
    bool m_atEnd = false;
    bool m_escape = false;
    EHandler m_handler = EHandler::kTextStart;
    std::int32_t m_appliedHeading = 0;
    std::int32_t m_requestedHeading = 0;
};

// One pass over the page at the given width, as the help browser lays it out:
// words go to the target, tags to their handlers; at the end every open tag
// is closed and the last line ended.
void RunHtmlPage(CHTMLParser& parser, std::int32_t width);
