/*
 * Checks the HMI geometry and text helpers against hand-worked values: integer formatting into
 * bounded buffers, packed date-time words, range mapping and clamping, rect and point arithmetic
 * on 16-bit values, text helpers that end lines with a carriage return, and reading points and
 * rects from a data stream. Each expectation is a fixed number or string, so a change in rounding,
 * sign handling or edge inclusion shows as a mismatch.
 */
#include "console/hmi/CHMIGeometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "console/runtime/CDataStream.h"

namespace {

std::string Format(std::int32_t value, int width, int fill)
{
    char buffer[40];
    // Prefilled with 'X' so that any byte FormatInt leaves unwritten shows in the result; building
    // the string needs the terminator FormatInt writes.
    std::memset(buffer, 'X', sizeof buffer);
    FormatInt(buffer, value, width, fill);
    return buffer;
}

TEST(FormatIntTest, MatchesTheDocumentedFields)
{
    struct Case {
        std::int32_t value;
        int width;
        int fill;
        const char* text;
    };
    // Fill -1 adds no padding: 7 in width 3 gives "7". Width 0 still gives "0" for zero but "" for
    // -7. A field too narrow keeps the last digits: 123456 in width 3 gives "456".
    const Case cases[] = {
        {-42, 5, ' ', "  -42"},
        {-42, 5, '0', "-0042"},
        {123456, 3, ' ', "456"},
        {0, 3, ' ', "  0"},
        {0, 0, -1, "0"},
        {-7, 31, -1, "-7"},
        {42, 5, '0', "00042"},
        {42, 31, -1, "42"},
        {7, 3, -1, "7"},
        {-2147483647 - 1, 31, -1, "-2147483648"},
        {-7, 0, -1, ""},
        {-123, 3, ' ', "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " width " + std::to_string(c.width));
        EXPECT_EQ(Format(c.value, c.width, c.fill), c.text);
    }
}

// A field too narrow keeps the last digits; a blank-fill sign goes first, a
// sign before another fill keeps the first position.
TEST(FormatIntTest, NarrowFieldsKeepTheLastDigits)
{
    // A zero-filled -123 in width 3 keeps the sign in front, leaving room for only the last two
    // digits.
    EXPECT_EQ(Format(-123, 3, '0'), "-23");
    EXPECT_EQ(Format(-5, 1, ' '), "5");
    EXPECT_EQ(Format(-7, 1, '0'), "-");
    EXPECT_EQ(Format(-7, 0, '0'), "");
    // -42 fills a width of 3 exactly, so the sign stays.
    EXPECT_EQ(Format(-42, 3, ' '), "-42");
    EXPECT_EQ(Format(9, 0, -1), "");
}

// The buffer bounds the text: a wide field or a widened sign never writes past it.
TEST(FormatIntTest, TextStaysInsideTheBuffer)
{
    struct Case {
        std::int32_t value;
        int width;
        int fill;
        const char* text;
    };
    const Case cases[] = {
        {-7, 1, ' ', "7"}, // two bytes: one character, the last digit
        {-7, 5, '0', "-"}, // the field is cut to one character: the sign
        {7, 5, ' ', "7"},  //
        {0, 5, '0', "0"},  //
        {12, 5, -1, "2"},  // leading digits that do not fit are lost
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " width " + std::to_string(c.width));
        // Two bytes hold one character and the terminator, so each case keeps at most one
        // character.
        std::array<char, 2> small{'X', 'X'};
        FormatInt(small, c.value, c.width, c.fill);
        EXPECT_STREQ(small.data(), c.text);
    }
    std::array<char, 1> tiny{'X'};
    // A one-byte buffer receives only the terminator.
    FormatInt(tiny, -42, 5, ' ');
    EXPECT_EQ(tiny[0], '\0');
    FormatInt(std::span<char>{}, -42, 5, ' '); // nothing to write into: nothing written
}

TEST(PackedValueTest, DateAndTimeInOneWord)
{
    // Year sits from bit 20, month from bit 16, day from bit 11, hour from bit 6, and minute in
    // the low bits.
    EXPECT_EQ(PackDateTime(2010, 1, 1, 0, 0), (2010u << 20) | (1u << 16) | (1u << 11));
    // Equal to PackDateTime(2010, 1, 1, 0, 0): 0x7DA00000 for the year, plus 0x10000 for the
    // month, plus 0x800 for the day.
    EXPECT_EQ(kHMIDefaultDateTime, 0x7DA10800u);
    EXPECT_EQ(PackDateTime(2026, 12, 31, 23, 59), (2026u << 20) | (12u << 16) | (31u << 11) | (23u << 6) | 59u);
}

TEST(RangeTest, MapsAndClamps)
{
    // 5 of 0..10 on 0..255 is 127.5, which rounds up to 128.
    EXPECT_EQ(MapRangeRounded({0, 10}, 0, 255, 5), 128);
    for (int v : {0, 1, 100, 254, 255}) EXPECT_EQ(MapRangeRounded({0, 255}, 0, 255, v), v);
    EXPECT_EQ(MapRangeRounded({0, 10}, 0, 255, 0), 0);
    EXPECT_EQ(MapRangeRounded({0, 10}, 0, 255, 10), 255);
    // Input 127, the knee argument, maps to 0; the ends 0 and 255 map to -180 and 180.
    EXPECT_EQ(MapRangeKnee({0, 255}, -180, 180, 127, 127, 0), 0);
    EXPECT_EQ(MapRangeKnee({0, 255}, -180, 180, 255, 127, 0), 180);
    EXPECT_EQ(MapRangeKnee({0, 255}, -180, 180, 0, 127, 0), -180);
    // With the reversed range {5, 1}, the value 3 comes back as 1.
    EXPECT_EQ(ClampToRange({5, 1}, 3), 1);
    std::int32_t cut = 0;
    // The cut-off part is passed back signed: 120 gives 20, -5 gives -5, and an in-range value
    // gives 0.
    EXPECT_EQ(ClampWithOverflow({0, 100}, 120, cut), 100);
    EXPECT_EQ(cut, 20);
    EXPECT_EQ(ClampWithOverflow({0, 100}, -5, cut), 0);
    EXPECT_EQ(cut, -5);
    EXPECT_EQ(ClampWithOverflow({0, 100}, 50, cut), 50);
    EXPECT_EQ(cut, 0);
    // The upper bound counts as inside.
    EXPECT_TRUE(InRange({1, 3}, 3));
    EXPECT_FALSE(InRange({1, 3}, 4));
}

TEST(RectTest, UnionAndIntersection)
{
    SRect16 r{0, 0, 0, 0};
    // A union into the all-zero rect takes the other rect whole, and a union with an empty rect
    // leaves r unchanged.
    UnionRect16(r, {2, 2, 4, 4});
    EXPECT_EQ(r, (SRect16{2, 2, 4, 4}));
    UnionRect16(r, {0, 0, 0, 0});
    EXPECT_EQ(r, (SRect16{2, 2, 4, 4}));
    UnionRect16(r, {-1, 3, 3, 9});
    EXPECT_EQ(r, (SRect16{-1, 2, 4, 9}));

    SRect16 a{0, 0, 4, 4};
    // Rects that only touch intersect to the zero-width {4, 0, 4, 4}; separate rects give all
    // zeros, and touching ones do not count as overlapping.
    IntersectRect16(a, {4, 0, 8, 4});
    EXPECT_EQ(a, (SRect16{4, 0, 4, 4}));
    SRect16 b{0, 0, 4, 4};
    IntersectRect16(b, {5, 0, 8, 4});
    EXPECT_EQ(b, (SRect16{0, 0, 0, 0}));
    EXPECT_EQ(IntersectRect16Copy({0, 0, 10, 10}, {5, 5, 20, 20}), (SRect16{5, 5, 10, 10}));
    EXPECT_FALSE(RectsOverlap({0, 0, 4, 4}, {4, 0, 8, 4}));
    EXPECT_TRUE(RectsOverlap({0, 0, 4, 4}, {3, 3, 8, 4}));
    // Two empty rects count as equal whatever their coordinates.
    EXPECT_TRUE(RectsEqualOrBothEmpty({0, 0, 0, 5}, {3, 3, 1, 1}));
    EXPECT_FALSE(RectsEqualOrBothEmpty({0, 0, 1, 5}, {0, 0, 1, 6}));
}

TEST(RectTest, PointsAndOffsets)
{
    SRect16 r;
    // Right and bottom are position plus size: 10 + 30 and 20 + 40.
    MakeRectFromPosSize(r, PackPoint16(10, 20), PackPoint16(30, 40));
    EXPECT_EQ(r, (SRect16{10, 20, 40, 60}));
    MakeRectFromCorners(r, PackPoint16(1, 2), PackPoint16(3, 4));
    EXPECT_EQ(r, (SRect16{1, 2, 3, 4}));
    EXPECT_EQ(OffsetRectByPoint16(r, PackPoint16(-1, 10)), (SRect16{0, 12, 2, 14}));
    InsetRect16ByOne(r);
    EXPECT_EQ(r, (SRect16{2, 3, 2, 3}));
    // The centre rounds down: 5 / 2 = 2 and 7 / 2 = 3.
    EXPECT_EQ(RectCenter16({0, 0, 5, 7}), PackPoint16(2, 3));
    EXPECT_EQ(SubtractPoint16(PackPoint16(1, 1), PackPoint16(3, -2)), PackPoint16(-2, 3));
    EXPECT_EQ(AddPackedPoint16(PackPoint16(-1, 1), PackPoint16(3, -2)), PackPoint16(2, -1));
    EXPECT_TRUE(PtInRect16({0, 0, 2, 2}, {1, 1}));
    // The right edge is outside, so x = 2 misses.
    EXPECT_FALSE(PtInRect16({0, 0, 2, 2}, {2, 1}));
    SPoint16 p{-3, 9};
    // Clamped to the last pixel inside: y = 9 becomes 4, one below the bottom edge of 5.
    ClampPointToRect(p, {0, 0, 5, 5});
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 4);
    // |1 - (-2)| + |2 - 6| = 3 + 4.
    EXPECT_EQ(ManhattanDistance16({1, 2}, {-2, 6}), 7);
}

TEST(TextHelperTest, LinesAndPadding)
{
    // A trailing carriage return starts no new line, but an empty line between two of them counts.
    EXPECT_EQ(CountLinesCR(""), 0);
    EXPECT_EQ(CountLinesCR("A"), 1);
    EXPECT_EQ(CountLinesCR("A\r"), 1);
    EXPECT_EQ(CountLinesCR("A\r\rB"), 3);
    EXPECT_EQ(StringLengthCR("ab\rcd"), 2);
    EXPECT_EQ(StringLengthCR("abc"), 3);

    std::array<char, 6> field{'a', 'b', '\0', 'x', 'y', 'Z'};
    // Pads with spaces from the terminator up to width 5 and returns the end, leaving byte 5
    // untouched.
    char* end = PadWithSpaces(field.data(), 5);
    EXPECT_EQ(end, field.data() + 5);
    EXPECT_EQ(std::string(field.data(), 5), "ab   ");
    EXPECT_EQ(field[5], 'Z');

    std::array<char, 6> trimmed{'a', 'b', ' ', ' ', ' ', '\0'};
    // Returns the position just after the last non-space and writes a terminator there.
    EXPECT_EQ(TrimTrailingSpaces(trimmed.data(), 5), trimmed.data() + 2);
    EXPECT_STREQ(trimmed.data(), "ab");
}

TEST(StreamReaderTest, ReadsLittleEndianPointsAndRects)
{
    // Little-endian: 01 00 reads as 1 and FE FF as -2.
    const std::array<std::uint8_t, 10> bytes{0x01, 0x00, 0xFE, 0xFF, 0x10, 0x00, 0x20, 0x00, 0x30, 0x00};
    CDataStreamTable stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    SPoint16 p;
    ASSERT_TRUE(ReadPoint16(p, stream));
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, -2);
    SRect16 r;
    EXPECT_FALSE(ReadRect16(r, stream)); // only six bytes are left
    // A short read puts the stream itself into failure.
    EXPECT_TRUE(stream.IsFailure());
}

} // namespace
