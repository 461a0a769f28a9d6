/*
 * Implements a growable byte buffer and a text string built on it. The buffer's size is kept a
 * multiple of the unit size, and a separate length counts the bytes in use. Every growth goes
 * through Reserve, and every change of length goes through the virtual SetLength and OnChanged.
 * The string rounds up so one spare byte always holds a terminating zero, recomputes narrow
 * lengths from that zero, and converts between encodings by charset name through the platform
 * converter. Formatting prints into a temporary string before the buffer is touched.
 */
#include "framework/LVariData.h"

#include "framework/LDataStream.h"
#include "framework/LLocalizedStrings.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

// printf into text; the length written, or negative when the format fails.
__attribute__((format(printf, 2, 0))) int FormatText(std::string& text, const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures, on a copy of the arguments; the second writes n characters
    // plus a terminator: for "%d" and 42, n is 2 and the text holds 3 bytes.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n >= 0) {
        text.assign(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, args);
    }
    return n;
}

const char* CharsetOf(uint32_t encoding)
{
    switch (encoding) {
    case kTextEncodingMacRoman: return "MACINTOSH";
    // UTF-16 is named in the host's byte order.
    case kTextEncodingUTF16: return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
    case kTextEncodingISOLatin1: return "ISO-8859-1";
    case kTextEncodingWindowsLatin1: return "WINDOWS-1252";
    case kTextEncodingASCII: return "ASCII";
    case kTextEncodingUTF8: return "UTF-8";
    // Any other encoding has no charset, so Convert fails for it.
    default: return nullptr;
    }
}

// Text of one encoding in another; nothing when it cannot be converted.
std::optional<std::string> Convert(std::string_view text, uint32_t from, uint32_t to)
{
    // Equal encodings pass unchanged, even ones with no charset.
    if (from == to) {
        return std::string(text);
    }
    const char* fromSet = CharsetOf(from);
    const char* toSet = CharsetOf(to);
    if (fromSet == nullptr || toSet == nullptr) {
        return std::nullopt;
    }
    return platform::ConvertCharset(text, fromSet, toSet);
}

} // namespace

// ---------------------------------------------------------------- LVariData

LVariData::LVariData(uint32_t initialSize)
{
    Allocate(initialSize);
}

LVariData::LVariData(LDataStream& stream)
{
    // Sized to the stream first, so AppendStream does not have to grow the buffer.
    Allocate(stream.GetSize());
    (void)AppendStream(stream);
}

LVariData::LVariData(const LVariData& other) : m_unitSize(other.m_unitSize)
{
    Allocate(other.m_length);
    std::memcpy(m_buffer.get(), other.m_buffer.get(), other.m_length);
    m_length = other.m_length;
}

LVariData& LVariData::operator=(const LVariData& other)
{
    if (this != &other) {
        m_length = 0;
        Reserve(other.m_length);
        std::memcpy(m_buffer.get(), other.m_buffer.get(), other.m_length);
        // The qualified call skips a derived SetLength; OnChanged still dispatches virtually.
        LVariData::SetLength(other.m_length);
    }
    return *this;
}

LVariData::~LVariData() = default;

void LVariData::Allocate(uint32_t initialSize)
{
    m_length = 0;
    // A zero request still gets one byte, so index 0 can hold a terminator; RoundUp then lifts the
    // request to whole units.
    m_bufSize = RoundUp(initialSize == 0 ? 1 : initialSize);
    m_buffer = std::make_unique<uint8_t[]>(m_bufSize);
    m_buffer[0] = 0;
}

void LVariData::SetLength(uint32_t n)
{
    // Never claim bytes the buffer does not have.
    Reserve(n);
    m_length = n;
    OnChanged();
}

uint32_t LVariData::RoundUp(uint32_t n) const
{
    // Rounds up to a multiple of the unit: with unit 8, 9 gives 16 and 0 gives 0.
    return m_unitSize * ((n + m_unitSize - 1) / m_unitSize);
}

void LVariData::OnChanged() {}

void LVariData::Reserve(uint32_t n)
{
    const uint32_t size = RoundUp(n);
    // The buffer never shrinks; growing copies the whole old buffer, unused bytes included.
    if (m_bufSize >= size) {
        return;
    }
    auto buffer = std::make_unique<uint8_t[]>(size);
    std::memcpy(buffer.get(), m_buffer.get(), m_bufSize);
    m_buffer = std::move(buffer);
    m_bufSize = size;
}

void LVariData::SetUnitSize(int n)
{
    // Zero or negative sizes become 1, which keeps RoundUp from dividing by zero.
    m_unitSize = n <= 0 ? 1u : static_cast<uint32_t>(n);
}

void LVariData::Clear()
{
    m_length = 0;
    // Keeps the buffer and its size; only the length and the first byte are reset.
    m_buffer[0] = 0;
}

void LVariData::Append(const void* bytes, uint32_t n)
{
    const uint32_t old = m_length;
    Reserve(old + n);
    // Skipping the copy for 0 bytes lets bytes be null when n is 0.
    if (n != 0) {
        std::memcpy(m_buffer.get() + old, bytes, n);
    }
    SetLength(old + n);
}

void LVariData::AppendByte(uint8_t b)
{
    Append(&b, 1);
}

bool LVariData::AppendStream(LDataStream& stream)
{
    // A stream that will not open leaves the data untouched.
    if (!stream.OpenRead()) {
        return false;
    }
    const uint32_t n = stream.GetSize();
    const uint32_t old = m_length;
    Reserve(old + n);
    // Only the bytes actually read become content.
    const uint32_t got = stream.Read(m_buffer.get() + old, n);
    SetLength(old + got);
    stream.Close();
    return true;
}

// -------------------------------------------------------------- LVariString

LVariString::LVariString() : LVariData(NoAllocate{})
{
    // Allocates here rather than in the base constructor, because a virtual call made in that
    // constructor would reach the base RoundUp, not the string's.
    Allocate(0);
}

LVariString::LVariString(const char* text) : LVariString()
{
    Assign(text);
}

LVariString::LVariString(std::string_view text) : LVariString()
{
    AssignUTF8(text);
}

// A copy is converted into the default encoding; it does not keep the source's encoding.
LVariString::LVariString(const LVariString& other) : LVariString(other, kDefaultEncoding) {}

LVariString::LVariString(const LVariString& other, uint32_t encoding) : LVariString()
{
    m_encoding = encoding;
    AppendString(other);
}

LVariString& LVariString::operator=(const LVariString& other)
{
    if (this != &other) {
        AssignString(other);
    }
    return *this;
}

LVariString::~LVariString() = default;

void LVariString::SetLength(uint32_t n)
{
    Reserve(n);
    // The string's RoundUp guarantees that index n exists after Reserve.
    m_buffer[n] = 0;
    // A second zero ends a UTF-16 string when there is room for it.
    if (m_encoding == kTextEncodingUTF16 && n + 1 < m_bufSize) {
        m_buffer[n + 1] = 0;
    }
    LVariData::SetLength(n);
}

uint32_t LVariString::RoundUp(uint32_t n) const
{
    // Always leaves at least one byte beyond n: with unit 4, 4 gives 8 and 3 gives 4.
    return m_unitSize * ((n + m_unitSize) / m_unitSize);
}

void LVariString::OnChanged()
{
    if (m_encoding != kTextEncodingUTF16) {
        // Length becomes the position of the first zero byte, so appending the five bytes "ab",
        // zero, "cd" leaves a length of 2.
        m_length = static_cast<uint32_t>(strnlen(c_str(), m_bufSize));
    }
}

void LVariString::AppendBytes(const void* bytes, uint32_t n)
{
    LVariData::Append(bytes, n);
}

void LVariString::Assign(const char* text)
{
    Clear();
    Append(text);
}

void LVariString::Append(const char* text)
{
    if (text == nullptr) {
        return;
    }
    AppendBytes(text, static_cast<uint32_t>(std::strlen(text)));
}

void LVariString::AppendN(const char* text, uint32_t n)
{
    AppendBytes(text, n);
}

int LVariString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text;
    const int n = FormatText(text, format, args);
    va_end(args);
    // Cleared only now: the arguments may read this string.
    if (n >= 0) {
        Clear();
        // Appends n bytes, leaving out the terminator that the formatter wrote.
        AppendBytes(text.data(), static_cast<uint32_t>(n));
    }
    return n;
}

int LVariString::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text;
    const int n = FormatText(text, format, args);
    va_end(args);
    if (n >= 0) {
        AppendBytes(text.data(), static_cast<uint32_t>(n));
    }
    return n;
}

void LVariString::AppendString(const LVariString& other)
{
    if (other.m_encoding == m_encoding) {
        // The other may be this string: copy its bytes first.
        const std::string bytes(other.View());
        AppendBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return;
    }
    // Text that cannot be converted appends nothing.
    if (auto text = Convert(other.View(), other.m_encoding, m_encoding)) {
        AppendBytes(text->data(), static_cast<uint32_t>(text->size()));
    }
}

void LVariString::AssignString(const LVariString& other)
{
    if (this == &other) {
        return;
    }
    Clear();
    AppendString(other);
}

void LVariString::AppendUTF8(std::string_view text)
{
    if (auto converted = Convert(text, kTextEncodingUTF8, m_encoding)) {
        AppendBytes(converted->data(), static_cast<uint32_t>(converted->size()));
    }
}

void LVariString::AssignUTF8(std::string_view text)
{
    Clear();
    AppendUTF8(text);
}

std::string LVariString::ToUTF8() const
{
    // A failed conversion gives an empty string.
    return Convert(View(), m_encoding, kTextEncodingUTF8).value_or(std::string());
}

int LVariString::Compare(const char* text) const
{
    return std::strcmp(c_str(), text == nullptr ? "" : text);
}

void LVariString::Truncate(uint32_t position)
{
    // A position at or beyond the buffer size is ignored. Narrow lengths are recomputed from the
    // new zero, while a UTF-16 length is cut to the position directly.
    if (position < m_bufSize) {
        m_buffer[position] = 0;
        if (m_encoding == kTextEncodingUTF16) {
            m_length = std::min(m_length, position);
        }
        OnChanged();
    }
}

bool LVariString::LoadLocalized(const char* key)
{
    const char* safeKey = key == nullptr ? "" : key;
    const std::string* text = LLocalizedStrings::Shared().Find(safeKey);
    // A key with no entry is used as its own text; the answer is always true.
    AssignUTF8(text != nullptr ? std::string_view(*text) : std::string_view(safeKey));
    return true;
}

bool LVariString::LoadStringResource(int number)
{
    char key[24];
    // The number is zero-padded to five digits: 42 gives the key STR00042.
    std::snprintf(key, sizeof key, "STR%05d", number);
    return LoadLocalized(key);
}

void LVariString::ReplaceAll(const char* find, const char* replacement)
{
    // An empty pattern would match everywhere without progress.
    if (find == nullptr || find[0] == '\0') {
        return;
    }
    const std::string_view pattern(find);
    const std::string_view with(replacement == nullptr ? "" : replacement);
    const std::string_view text = View();
    std::string result;
    size_t from = 0;
    // Matches never overlap, because each search resumes after the last match: replacing "aa" with
    // "b" in "aaa" gives "ba".
    for (size_t at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, from)) {
        result.append(text.substr(from, at - from));
        result.append(with);
        from = at + pattern.size();
    }
    result.append(text.substr(from));
    // The result is built separately because text is a view of this string's own buffer.
    Clear();
    AppendBytes(result.data(), static_cast<uint32_t>(result.size()));
}
