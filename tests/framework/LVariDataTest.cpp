/*
 * Exercises the growable byte buffer and its string form: rounding of allocations to the unit
 * size, growth on append, stream import, editing and formatting of text, search and replace,
 * comparison, conversion between text encodings, and lookup of localized texts by key, including
 * parsing of the key=value text they come from.
 */
#include "framework/LVariData.h"

#include "framework/LDataStream.h"
#include "framework/LLocalizedStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(LVariDataTest, RoundUpOfBuffersAndStrings)
{
    struct Case {
        uint32_t n;
        uint32_t data;
        uint32_t string;
    };
    // The buffer rounds n up to a multiple of the 16-byte unit and keeps 0 as 0; the string rounds
    // n + 1, leaving room for the terminator, so 0 gives 16 and 16 gives 32.
    const Case cases[] = {{0, 0, 16}, {1, 16, 16}, {15, 16, 16}, {16, 16, 32}, {17, 32, 32}, {31, 32, 32}, {32, 32, 48}};
    LVariData data;
    LVariString string;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(data.RoundUp(c.n), c.data);
        EXPECT_EQ(string.RoundUp(c.n), c.string);
    }
}

TEST(LVariDataTest, NewBufferIsEmptyWithRoomForOneByte)
{
    LVariData data;
    EXPECT_EQ(data.GetLength(), 0u);
    EXPECT_EQ(data.GetUnitSize(), 16u);
    EXPECT_EQ(data.GetBufSize(), 16u);
    // Even an empty buffer has one unit allocated and starts with a zero byte.
    EXPECT_EQ(data.GetBuffer()[0], 0);
    LVariData sized(40);
    EXPECT_EQ(sized.GetBufSize(), 48u);
}

TEST(LVariDataTest, AppendGrowsByUnitsAndKeepsContent)
{
    LVariData data;
    for (int i = 0; i < 20; ++i) {
        data.AppendByte(static_cast<uint8_t>(i));
    }
    EXPECT_EQ(data.GetLength(), 20u);
    EXPECT_EQ(data.GetBufSize(), 32u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(data.GetBuffer()[i], i);
    }
    data.Clear();
    EXPECT_EQ(data.GetLength(), 0u);
    // Clear resets the length but keeps the 32 bytes already allocated.
    EXPECT_EQ(data.GetBufSize(), 32u);
}

TEST(LVariDataTest, UnitSizeBelowOneBecomesOne)
{
    LVariData data;
    data.SetUnitSize(0);
    EXPECT_EQ(data.GetUnitSize(), 1u);
    data.SetUnitSize(-5);
    EXPECT_EQ(data.GetUnitSize(), 1u);
    data.SetUnitSize(100);
    // With a unit of 100, 101 bytes take two units.
    EXPECT_EQ(data.RoundUp(101), 200u);
}

TEST(LVariDataTest, AppendStreamTakesTheWholeStream)
{
    const uint8_t table[] = {1, 2, 3, 4, 5};
    LDataStreamTable stream(table, sizeof table);
    LVariData data(stream);
    ASSERT_EQ(data.GetLength(), 5u);
    EXPECT_EQ(std::memcmp(data.GetBuffer(), table, 5), 0);
    LDataStreamNull null;
    // A stream that yields nothing makes AppendStream report false and leaves the buffer as it
    // was.
    EXPECT_FALSE(data.AppendStream(null));
    EXPECT_EQ(data.GetLength(), 5u);
}

TEST(LVariStringTest, AssignAppendAndTerminate)
{
    LVariString s("abc");
    EXPECT_EQ(s.GetLength(), 3u);
    s.Append("def");
    EXPECT_STREQ(s.c_str(), "abcdef");
    // A null pointer appends nothing; Assign(nullptr) below empties the string.
    s.Append(nullptr);
    EXPECT_EQ(s.GetLength(), 6u);
    s.AppendN("xyz", 2);
    EXPECT_STREQ(s.c_str(), "abcdefxy");
    s.Assign(nullptr);
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_STREQ(s.c_str(), "");
}

TEST(LVariStringTest, SetLengthWritesTheTerminatorAndRecomputes)
{
    LVariString s("hello world");
    // SetLength cuts the text by writing the terminator at the new length and takes the length
    // from the result.
    s.SetLength(5);
    EXPECT_STREQ(s.c_str(), "hello");
    EXPECT_EQ(s.GetLength(), 5u);
    s.Truncate(2);
    EXPECT_STREQ(s.c_str(), "he");
    EXPECT_EQ(s.GetLength(), 2u);
}

TEST(LVariStringTest, Utf16KeepsTheLengthDespiteZeroBytes)
{
    LVariString s;
    s.SetEncoding(kTextEncodingUTF16);
    const char bytes[] = {'A', 0, 'B', 0};
    s.AppendN(bytes, 4);
    // In UTF-16 the length comes from the bytes given, not from the first zero byte, which here is
    // the second.
    EXPECT_EQ(s.GetLength(), 4u);
    s.SetLength(4);
    EXPECT_EQ(s.GetLength(), 4u);
    EXPECT_EQ(s.ToUTF8(), "AB");
}

TEST(LVariStringTest, FormatAndAppendFormat)
{
    LVariString s("old");
    // Format replaces the old text and returns the length it wrote; AppendFormat returns only the
    // count it added, 6 for "/00007".
    EXPECT_EQ(s.Format("%d-%s", 42, "x"), 4);
    EXPECT_STREQ(s.c_str(), "42-x");
    EXPECT_EQ(s.AppendFormat("/%05d", 7), 6);
    EXPECT_STREQ(s.c_str(), "42-x/00007");
    std::string longText(300, 'q');
    // A formatted result of 300 characters still comes out whole.
    s.Format("%s", longText.c_str());
    EXPECT_EQ(s.GetLength(), 300u);
}

TEST(LVariStringTest, ReplaceAllIsNonOverlappingLeftToRight)
{
    struct Case {
        const char* text;
        const char* find;
        const char* with;
        const char* result;
    };
    // Matches are taken left to right without overlap, so "aaa" yields "ba"; an empty search text
    // changes nothing, and an empty replacement deletes each match.
    const Case cases[] = {
        {"aaaa", "aa", "b", "bb"},
        {"aaa", "aa", "b", "ba"},
        {"a.b.c", ".", "::", "a::b::c"},
        {"none", "x", "y", "none"},
        {"abc", "", "y", "abc"},
        {"abab", "ab", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LVariString s(c.text);
        s.ReplaceAll(c.find, c.with);
        EXPECT_STREQ(s.c_str(), c.result);
    }
}

TEST(LVariStringTest, CompareIsByteComparison)
{
    LVariString s("abc");
    EXPECT_EQ(s.Compare("abc"), 0);
    EXPECT_LT(s.Compare("abd"), 0);
    EXPECT_GT(s.Compare("ab"), 0);
    // A null pointer sorts before any string.
    EXPECT_GT(s.Compare(nullptr), 0);
}

TEST(LVariStringTest, AppendStringConvertsBetweenEncodings)
{
    LVariString utf8(std::string_view("caf\xC3\xA9"));
    LVariString roman;
    roman.SetEncoding(kTextEncodingMacRoman);
    roman.AppendString(utf8);
    ASSERT_EQ(roman.GetLength(), 4u);
    // The two UTF-8 bytes of the accented letter become one byte in the target encoding, giving 4
    // bytes for 4 letters.
    EXPECT_EQ(static_cast<uint8_t>(roman.c_str()[3]), 0x8E);
    // A copy takes the default encoding (UTF-8).
    LVariString copy(roman);
    EXPECT_EQ(copy.GetEncoding(), kTextEncodingUTF8);
    EXPECT_EQ(copy.View(), "caf\xC3\xA9");
    LVariString latin(utf8, kTextEncodingISOLatin1);
    EXPECT_EQ(static_cast<uint8_t>(latin.c_str()[3]), 0xE9);
}

TEST(LVariStringTest, AppendingItselfDoublesTheText)
{
    LVariString s("ab");
    // The string is both source and target; the result is the original text twice.
    s.AppendString(s);
    EXPECT_STREQ(s.c_str(), "abab");
}

TEST(LVariStringTest, UnconvertibleTextAppendsNothing)
{
    LVariString utf8(std::string_view("\xE2\x82\xAC")); // euro sign: not in Latin-1
    LVariString latin;
    latin.SetEncoding(kTextEncodingASCII);
    latin.Assign("x");
    // The target's encoding is ASCII here; a character it cannot hold makes the whole append a
    // no-op, leaving "x".
    latin.AppendString(utf8);
    EXPECT_STREQ(latin.c_str(), "x");
}

TEST(LVariStringTest, StringResourceKeyHasFiveDigits)
{
    // Without a text for the key, the key itself is the text.
    LVariString s;
    ASSERT_EQ(LLocalizedStrings::Shared().Find("STR00001"), nullptr);
    // The number follows "STR" zero-padded to five digits, and a key without a text still counts
    // as loaded.
    EXPECT_TRUE(s.LoadStringResource(1));
    EXPECT_STREQ(s.c_str(), "STR00001");
    EXPECT_TRUE(s.LoadStringResource(12345));
    EXPECT_STREQ(s.c_str(), "STR12345");
    EXPECT_TRUE(s.LoadLocalized("Unknown key"));
    EXPECT_STREQ(s.c_str(), "Unknown key");
}

TEST(LLocalizedStringsTest, ParsesKeysValuesAndEscapes)
{
    LLocalizedStrings strings;
    const int bad = strings.Parse("# comment\n"
                                  "\n"
                                  "STR00001=Save changes to\\t\r\n"
                                  " key with blanks = value \n"
                                  "path=C:\\\\dir\\q\n"
                                  "no equals sign\n"
                                  "=no key\n");
    // Comment lines and blank lines are skipped without counting; the two bad lines are the one
    // without '=' and the one with an empty key.
    EXPECT_EQ(bad, 2);
    ASSERT_NE(strings.Find("STR00001"), nullptr);
    EXPECT_EQ(*strings.Find("STR00001"), "Save changes to\t");
    ASSERT_NE(strings.Find("key with blanks"), nullptr);
    // The key is trimmed of blanks while the value keeps them; the first value also lost its \r\n
    // line ending.
    EXPECT_EQ(*strings.Find("key with blanks"), " value ");
    // The file's doubled backslash becomes one, while the unknown escape \q is kept as it stands.
    EXPECT_EQ(*strings.Find("path"), "C:\\dir\\q");
    EXPECT_EQ(strings.Size(), 3u);
}

TEST(LLocalizedStringsTest, MissingFileLoadsNothing)
{
    LLocalizedStrings strings;
    EXPECT_FALSE(strings.LoadFile("/nonexistent/strings.txt"));
    EXPECT_EQ(strings.Size(), 0u);
}

} // namespace
