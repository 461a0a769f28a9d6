/*
 * Reads a help page one byte at a time through a state table of member-function actions, chosen by
 * handler state and character class, and hands words to the layout target and tag names to
 * DispatchTag. ReadToken empties the buffer and feeds bytes until an action returns true, the
 * buffer fills or the stream ends. A character that ends one token but belongs to the next is kept
 * in m_pending and fed first on the next call. DispatchTag opens a tag object on the owned stack,
 * runs a one-shot handler that reads its own attributes, or closes the newest open tag of that
 * name. RunHtmlPage drives the whole pass: Reset, the read loop, CloseAll and a last BreakLine.
 */
#include "console/screens/help/CHTMLParser.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace {

// A function-local static holds the stream for the next parser; the constructor moves it out,
// leaving the slot empty.
std::unique_ptr<CDataStream>& PendingSlot()
{
    static std::unique_ptr<CDataStream> slot;
    return slot;
}

// Gives 0-15 for a digit of either case and -1 otherwise; tolower gets the byte as unsigned char
// so bytes above 127 stay in its range.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Two digits from text[at]; 0 when either is missing or not hexadecimal.
std::int32_t HexByte(std::string_view text, std::size_t at)
{
    // Both at and at + 1 must lie inside the text: for "#12", HexByte(text, 3) finds 4 >= 3 and
    // gives 0.
    if (at + 1 >= text.size()) {
        return 0;
    }
    const int high = HexDigit(text[at]);
    const int low = HexDigit(text[at + 1]);
    return high < 0 || low < 0 ? 0 : high * 16 + low;
}

struct SEntity {
    std::string_view name;
    std::string_view text;
};
// Names are matched exactly and case-sensitively, without the '&' and the ';'.
constexpr SEntity kEntities[] = {
    {"amp", "&"},
    {"quot", "\""},
    {"copy", "(C)"},
    {"gt", ">"},
    {"lt", "<"},
};

// ---- the tags ------------------------------------------------------------------------

void HtmlBreak(CHTMLParser& parser)
{
    // A heading change still waiting is applied before the new line.
    parser.ApplyHeading();
    parser.Target().NewLine();
}

void HtmlListItem(CHTMLParser& parser)
{
    // Head is the innermost open list; an li with no list open is ignored.
    if (CHTMLTagList* list = parser.Lists().Head(); list != nullptr) {
        list->NewItem(parser);
    }
}

void HtmlRule(CHTMLParser& parser)
{
    SHTMLRule rule;
    // Every attribute is read, and an unknown one has its value read as well, so the next name
    // starts after that value.
    while (const char* attribute = parser.NextAttributeName()) {
        const std::string_view name = attribute;
        if (name == "noshade") {
            rule.noshade = true;
        } else if (name == "size") {
            const std::int32_t size = parser.ReadIntAttr(0, html_range::kMaxRuleSize);
            // A size of 0, or a value strtol cannot read, keeps the default of 1; anything larger
            // is held to 100.
            rule.size = size > 0 ? size : rule.size;
        } else if (name == "color") {
            const std::int32_t color = ParseHtmlColor(parser.ReadAttributeValue().c_str());
            // A value without a leading '#' gives -1, and the rule keeps the target's colour.
            rule.color = color >= 0 ? (color & 0xFFFFFF) : rule.color;
        } else {
            (void)parser.ReadAttributeValue();
        }
    }
    parser.Target().DrawRule(rule);
}

void HtmlTableRow(CHTMLParser& parser)
{
    if (CHTMLTagTable* table = parser.Tables().Head(); table != nullptr) {
        table->NewRow(parser);
    }
}

void StartTableCell(CHTMLParser& parser, bool header)
{
    // A cell counts only inside a row of the innermost table, so a td before any tr is dropped.
    if (CHTMLTagTable* table = parser.Tables().Head(); table != nullptr && table->IsInRow()) {
        table->StartCell(parser, header);
    }
}

void HtmlTableHeaderCell(CHTMLParser& parser) { StartTableCell(parser, true); }
void HtmlTableCell(CHTMLParser& parser) { StartTableCell(parser, false); }

// Each object keeps its tag name so that a later end tag can find it through CloseIfNamed.
template <class T>
std::unique_ptr<CHTMLTag> MakeTag(std::string_view name)
{
    return std::make_unique<T>(name);
}

// A tag either opens an object that stays until its end tag or runs at once.
struct STagRow {
    std::string_view name;
    std::unique_ptr<CHTMLTag> (*make)(std::string_view);
    void (*handle)(CHTMLParser&);
};
// Each row sets either make, for a tag that stays open until its end tag, or handle, for one that
// runs at once. Tag names reach the lookup in lower case, and a name not listed is ignored.
constexpr STagRow kTagTable[] = {
    {"br", nullptr, &HtmlBreak},
    {"h1", &MakeTag<CHTMLTagHeading>, nullptr},
    {"h2", &MakeTag<CHTMLTagHeading>, nullptr},
    {"h3", &MakeTag<CHTMLTagHeading>, nullptr},
    {"blockquote", &MakeTag<CHTMLTagBlockquote>, nullptr},
    {"ul", &MakeTag<CHTMLTagListUL>, nullptr},
    {"ol", &MakeTag<CHTMLTagListOL>, nullptr},
    {"li", nullptr, &HtmlListItem},
    {"hr", nullptr, &HtmlRule},
    {"table", &MakeTag<CHTMLTagTable>, nullptr},
    {"tr", nullptr, &HtmlTableRow},
    {"th", nullptr, &HtmlTableHeaderCell},
    {"td", nullptr, &HtmlTableCell},
    {"font", &MakeTag<CHTMLTagFont>, nullptr},
};

} // namespace

void SetPendingHtmlStream(std::unique_ptr<CDataStream> stream) { PendingSlot() = std::move(stream); }

void DropPendingHtmlStream() { PendingSlot().reset(); }

std::int32_t ParseHtmlColor(const char* text)
{
    // A null text is read as empty and gives -1.
    const std::string_view value = text != nullptr ? text : "";
    if (value.empty() || value.front() != '#') {
        return -1;
    }
    // "#ff8000" gives 255 << 16 | 128 << 8 | 0, that is 0xFF8000.
    return HexByte(value, 1) << 16 | HexByte(value, 3) << 8 | HexByte(value, 5);
}

// ---- the tokeniser: one row per handler, one column per character class ----------------

// clang-format off
const CHTMLParser::SHandlerRow CHTMLParser::kHandlers[] = {
    //                 whitespace                     '<'                           '>'                              other
    /* text start  */ {&CHTMLParser::Skip,            &CHTMLParser::StartTag,       &CHTMLParser::StartWord,         &CHTMLParser::StartWord},
    /* text        */ {&CHTMLParser::AppendBlank,     &CHTMLParser::EndWithPending, &CHTMLParser::AppendWordChar,    &CHTMLParser::AppendWordChar},
    /* after blank */ {&CHTMLParser::Skip,            &CHTMLParser::EndWithPending, &CHTMLParser::EndWithPending,    &CHTMLParser::EndWithPending},
    /* tag name    */ {&CHTMLParser::TagNameBlank,    &CHTMLParser::AppendLower,    &CHTMLParser::EndWithPending,    &CHTMLParser::AppendLower},
    /* attr start  */ {&CHTMLParser::Skip,            &CHTMLParser::AppendLower,    &CHTMLParser::EndWithPending,    &CHTMLParser::StartAttrName},
    /* attr name   */ {&CHTMLParser::EndConsuming,    &CHTMLParser::AppendLower,    &CHTMLParser::EndWithPending,    &CHTMLParser::AttrNameChar},
    /* value search*/ {&CHTMLParser::Skip,            &CHTMLParser::Skip,           &CHTMLParser::EndWithPending,    &CHTMLParser::SearchEquals},
    /* value start */ {&CHTMLParser::Skip,            &CHTMLParser::StartBareValue, &CHTMLParser::EndWithPending,    &CHTMLParser::StartValue},
    /* bare value  */ {&CHTMLParser::EndConsuming,    &CHTMLParser::AppendPlain,    &CHTMLParser::EndWithPending,    &CHTMLParser::AppendPlain},
    /* quoted value*/ {&CHTMLParser::QuotedChar,      &CHTMLParser::QuotedChar,     &CHTMLParser::QuotedChar,        &CHTMLParser::QuotedChar},
};
// clang-format on

bool CHTMLParser::Skip(char /*c*/) { return false; }

bool CHTMLParser::StartTag(char /*c*/)
{
    // m_inTag marks the token now being built as a tag name; the '<' itself is not stored.
    m_inTag = true;
    m_handler = EHandler::kTagName;
    return false;
}

bool CHTMLParser::StartWord(char c)
{
    // A '>' at the start of text begins a word, so a stray '>' shows as text.
    m_handler = EHandler::kText;
    return AppendWordChar(c);
}

bool CHTMLParser::AppendWordChar(char c)
{
    // m_ampersand is the buffer index of the latest '&'. For "a&lt;", the buffer holds "a&lt" when
    // ';' arrives; DecodeEntity finds "lt", cuts the length back to 1 and appends '<', leaving
    // "a<".
    if (c == ';' && m_ampersand >= 0) {
        DecodeEntity();
        m_ampersand = -1;
        return false;
    }
    if (c == '&') {
        m_ampersand = m_length;
    } else if (c == ';') {
        m_ampersand = -1;
    }
    Append(c);
    return false;
}

bool CHTMLParser::AppendBlank(char /*c*/)
{
    // A word keeps one trailing blank; the after-blank state skips further blanks and ends the
    // word at the next other character, which stays pending.
    Append(' ');
    m_handler = EHandler::kAfterBlank;
    return false;
}

bool CHTMLParser::EndWithPending(char c)
{
    // DispatchTag, NextAttributeName and ReadAttributeValue read a pending '>' as the end of the
    // tag.
    m_pending = c;
    return true;
}

bool CHTMLParser::AppendLower(char c)
{
    Append(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return false;
}

bool CHTMLParser::TagNameBlank(char /*c*/)
{
    // A blank ends the tag name; the next non-blank ends the token and is kept for the first
    // attribute name.
    m_handler = EHandler::kAfterBlank;
    return false;
}

bool CHTMLParser::StartAttrName(char c)
{
    m_handler = EHandler::kAttrName;
    return AppendLower(c);
}

// The blank ending an attribute name or bare value is dropped rather than kept pending.
bool CHTMLParser::EndConsuming(char /*c*/) { return true; }

// The '=' stays pending so that the value search in ReadAttributeValue starts on it.
bool CHTMLParser::AttrNameChar(char c) { return c == '=' ? EndWithPending(c) : AppendLower(c); }

bool CHTMLParser::SearchEquals(char c)
{
    // While the search runs, every character other than '=' and '>' is dropped.
    if (c == '=') {
        m_handler = EHandler::kValueStart;
    }
    return false;
}

bool CHTMLParser::StartBareValue(char c)
{
    m_handler = EHandler::kBareValue;
    return AppendPlain(c);
}

bool CHTMLParser::StartValue(char c)
{
    // Only a double quote opens a quoted value; a single quote becomes part of a bare value.
    if (c == '"') {
        m_handler = EHandler::kQuotedValue;
        m_escape = false;
        return false;
    }
    return StartBareValue(c);
}

bool CHTMLParser::AppendPlain(char c)
{
    Append(c);
    return false;
}

bool CHTMLParser::QuotedChar(char c)
{
    // A backslash makes the next character plain, so \" adds a quote. An unescaped quote ends the
    // token and is consumed; blanks, '<' and '>' inside the quotes are kept.
    if (m_escape) {
        m_escape = false;
        return AppendPlain(c);
    }
    if (c == '\\') {
        m_escape = true;
        return false;
    }
    return c == '"' || AppendPlain(c);
}

// ---- the parser -----------------------------------------------------------------------

CHTMLParser::CHTMLParser(CHTMLBrowser& target, int capacity) : m_target(target), m_stream(std::move(PendingSlot()))
{
    // With no stream pending, an empty stream stands in, and the page is empty.
    if (m_stream == nullptr) {
        m_stream = std::make_unique<CDataStreamNull>();
    }
    // A negative capacity becomes 128 and 0 becomes 1; the last byte is always kept for the
    // terminator.
    m_token.resize(static_cast<std::size_t>(std::max(capacity < 0 ? 128 : capacity, 1)));
}

CHTMLParser::~CHTMLParser() { DeleteAllTags(); }

void CHTMLParser::Reset(std::int32_t width)
{
    (void)m_stream->SeekTo(0);
    // Tags left from an earlier pass are deleted without Close, so the target is not told of them.
    DeleteAllTags();
    m_left = 0;
    m_right = width;
    m_width = width;
    m_pending = 0;
    m_inTag = false;
    m_atEnd = false;
    // A heading left open by the last pass must not start the next one.
    m_appliedHeading = 0;
    m_requestedHeading = 0;
}

void CHTMLParser::SetMargins(std::int32_t left, std::int32_t right) noexcept
{
    m_left = left;
    m_right = right;
}

const char* CHTMLParser::ReadText()
{
    // The token counts as text unless a '<' sets m_inTag while it is read.
    m_inTag = false;
    return ReadToken(EHandler::kTextStart);
}

// A character still pending counts as unread.
bool CHTMLParser::AtEnd() const noexcept { return m_atEnd && m_pending == 0; }

const char* CHTMLParser::ReadToken(EHandler handler)
{
    m_length = 0;
    m_ampersand = -1;
    m_escape = false;
    m_handler = handler;
    // The pending character is fed under the new handler, before any byte from the stream.
    if (m_pending != 0) {
        const char pending = m_pending;
        m_pending = 0;
        (void)Feed(pending);
    }
    // A token holds at most capacity - 1 characters; a longer word ends there, and its rest
    // continues as the next token.
    const int last = static_cast<int>(m_token.size()) - 1;
    while (m_length < last) {
        const std::int32_t byte = m_stream->ReadByte();
        // A page ends at its terminator as at the end of its data.
        if (byte <= 0) {
            m_atEnd = true;
            break;
        }
        if (Feed(static_cast<char>(byte))) {
            break;
        }
    }
    m_token[static_cast<std::size_t>(m_length)] = '\0';
    // An empty token, such as one made only of blanks, gives null.
    return m_length > 0 ? m_token.data() : nullptr;
}

bool CHTMLParser::Feed(char c)
{
    const SHandlerRow& row = kHandlers[static_cast<int>(m_handler)];
    Action action = row.other;
    // The byte goes through unsigned char so that isspace gets a value in its range.
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
        action = row.space;
    } else if (c == '<') {
        action = row.open;
    } else if (c == '>') {
        action = row.close;
    }
    return (this->*action)(c);
}

void CHTMLParser::Append(char c)
{
    // Characters beyond the buffer are dropped, entity text included.
    if (m_length < static_cast<int>(m_token.size()) - 1) {
        m_token[static_cast<std::size_t>(m_length++)] = c;
    }
}

void CHTMLParser::DecodeEntity()
{
    // The name is everything after the '&' up to the end of the buffer.
    const std::string_view name(m_token.data() + m_ampersand + 1, static_cast<std::size_t>(m_length - m_ampersand - 1));
    for (const SEntity& entity : kEntities) {
        if (entity.name == name) {
            m_length = m_ampersand;
            for (const char c : entity.text) {
                Append(c);
            }
            return;
        }
    }
    // An unknown entity keeps its ';', so the text stays as written.
    Append(';');
}

void CHTMLParser::DispatchTag()
{
    // The attributes reuse the token buffer.
    const std::string name = m_length > 0 ? std::string(m_token.data(), static_cast<std::size_t>(m_length)) : "";
    if (!name.empty() && name.front() == '/') {
        const std::string_view closing = std::string_view(name).substr(1);
        for (CHTMLTag* tag = m_tags.Head(); tag != nullptr;) {
            // The older link is read before CloseIfNamed runs, so the walk does not go through tag
            // after that call. The walk starts at the newest tag and stops at the first one that
            // reports it closed.
            CHTMLTag* older = tag->GetNextLinked();
            if (tag->CloseIfNamed(*this, closing)) {
                break;
            }
            tag = older;
        }
    } else {
        const auto row =
            std::find_if(std::begin(kTagTable), std::end(kTagTable), [&](const STagRow& r) { return r.name == name; });
        if (row != std::end(kTagTable) && row->make != nullptr) {
            std::unique_ptr<CHTMLTag> tag = row->make(row->name);
            // The reference is taken before ownership of the tag moves into Open.
            CHTMLTag& opened = *tag;
            opened.Open(*this, std::move(tag));
        } else if (row != std::end(kTagTable)) {
            row->handle(*this);
        }
    }
    // If the handler did not read the tag to its '>', the rest is skipped. For "<br clear=all>",
    // the name is "br" with 'c' pending; HtmlBreak reads no attributes, so 'c' is dropped and
    // SkipRestOfTag reads on through "lear=all>".
    if (m_inTag) {
        m_inTag = false;
        const char pending = m_pending;
        m_pending = 0;
        if (pending != '>') {
            SkipRestOfTag();
        }
    }
}

void CHTMLParser::SkipRestOfTag()
{
    // Quotes are not tracked here, so the first '>' ends the tag.
    for (;;) {
        const std::int32_t byte = m_stream->ReadByte();
        if (byte <= 0) {
            m_atEnd = true;
            return;
        }
        if (byte == '>') {
            return;
        }
    }
}

void CHTMLParser::ApplyHeading()
{
    // The target hears only of a change; ForgetAppliedHeading forces the next one.
    if (m_requestedHeading != m_appliedHeading) {
        m_target.SetHeading(m_requestedHeading);
        m_appliedHeading = m_requestedHeading;
    }
}

std::unique_ptr<CHTMLFontInfo> CHTMLParser::SaveFontInfo()
{
    ApplyHeading();
    return m_target.NewFontInfo();
}

void CHTMLParser::CloseAll()
{
    // Each tag is closed, which lets it tell the target, before it is deleted; Head moves to the
    // next older tag each time.
    while (CHTMLTag* tag = m_tags.Head()) {
        tag->Close(*this);
        DeleteTag(tag);
    }
}

bool CHTMLParser::PushTag(std::unique_ptr<CHTMLTag> tag)
{
    // A refused tag is destroyed here when the unique_ptr goes out of scope.
    if (tag == nullptr || m_tags.Count() >= kMaxOpenTags) {
        return false;
    }
    tag->SetParser(this);
    // The stack now owns the tag; it is freed through DeleteTag.
    m_tags.InsertHead(tag.release());
    return true;
}

void CHTMLParser::DeleteTag(CHTMLTag* tag)
{
    // The stack owns its tags; the destructor takes the tag off every stack.
    const std::unique_ptr<CHTMLTag> owned(tag);
}

void CHTMLParser::DeleteAllTags()
{
    // Unlike CloseAll, this does not call Close; Reset and the destructor use it.
    while (CHTMLTag* tag = m_tags.Head()) {
        DeleteTag(tag);
    }
}

const char* CHTMLParser::NextAttributeName()
{
    // Null when no tag is being read, the tag ended on '>' or the page ended.
    if (!m_inTag || m_pending == '>' || AtEnd()) {
        return nullptr;
    }
    return ReadToken(EHandler::kAttrNameStart);
}

std::string CHTMLParser::ReadAttributeValue()
{
    // An attribute without a value, last in its tag: the value search must
    // not run on into the page behind the tag.
    if (m_pending == '>') {
        return {};
    }
    const char* value = ReadToken(EHandler::kValueSearch);
    // A name with no '=' after it gives an empty string.
    return value != nullptr ? std::string(value) : std::string();
}

std::int32_t HtmlIntValue(const char* text, std::int32_t low, std::int32_t high)
{
    // strtol saturates an overlong number at the limits of long.
    const long value = std::strtol(text != nullptr ? text : "", nullptr, 10);
    // "250" with 0..100 gives 100, "-5" gives 0, and text with no digits reads as 0 before the
    // clamp.
    return static_cast<std::int32_t>(std::clamp<long>(value, low, high));
}

std::int32_t CHTMLParser::ReadIntAttr(std::int32_t low, std::int32_t high)
{
    return HtmlIntValue(ReadAttributeValue().c_str(), low, high);
}

void RunHtmlPage(CHTMLParser& parser, std::int32_t width)
{
    parser.Reset(width);
    for (;;) {
        const char* token = parser.ReadText();
        if (token == nullptr && parser.IsInTag()) {
            // An empty tag ("<>" or "< >") is dropped; the page goes on.
            parser.DispatchTag();
            continue;
        }
        if (token == nullptr) {
            break;
        }
        if (parser.IsInTag()) {
            parser.DispatchTag();
        } else {
            // A heading change made by a tag is applied before the next word is drawn.
            parser.ApplyHeading();
            parser.Target().DrawText(token);
        }
    }
    // Tags the page left open are closed in order, newest first, before the last line ends.
    parser.CloseAll();
    parser.Target().BreakLine();
}
