#pragma once

// Small-integer geometry and text helpers shared by the whole screen toolkit:
// 16-bit points and rects (right and bottom exclusive), 32-bit value ranges,
// carriage-return separated texts and the decimal formatter of the ports.

#include <cstddef>
#include <cstdint>
#include <span>

class CDataStream;

struct SPoint16 {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

struct SRect16 {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;

    [[nodiscard]] bool IsEmpty() const { return right <= left || bottom <= top; }
    [[nodiscard]] std::int16_t Width() const { return static_cast<std::int16_t>(right - left); }
    [[nodiscard]] std::int16_t Height() const { return static_cast<std::int16_t>(bottom - top); }
    friend bool operator==(const SRect16&, const SRect16&) = default;
};

// An inclusive value range.
struct SRange32 {
    std::int32_t min = 0;
    std::int32_t max = 0;
};

// Packed forms: x (or width) in the low, y (or height) in the high 16 bits.
[[nodiscard]] constexpr std::uint32_t PackPoint16(std::int16_t x, std::int16_t y)
{
    return static_cast<std::uint16_t>(x) | (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16);
}
[[nodiscard]] constexpr std::int16_t PackedX(std::uint32_t packed)
{
    return static_cast<std::int16_t>(packed & 0xFFFFu);
}
[[nodiscard]] constexpr std::int16_t PackedY(std::uint32_t packed) { return static_cast<std::int16_t>(packed >> 16); }
[[nodiscard]] constexpr std::uint32_t PackPoint16(SPoint16 p) { return PackPoint16(p.x, p.y); }
[[nodiscard]] constexpr SPoint16 UnpackPoint16(std::uint32_t packed) { return {PackedX(packed), PackedY(packed)}; }

// Points and rects.
void SetRect16(SRect16& rect, int left, int top, int right, int bottom);
void ClearRect16(SRect16& rect);
void MakeRectFromPosSize(SRect16& rect, std::uint32_t packedPos, std::uint32_t packedSize);
void MakeRectFromCorners(SRect16& rect, std::uint32_t packedTopLeft, std::uint32_t packedBottomRight);
SRect16& OffsetRect16(SRect16& rect, int dx, int dy);
[[nodiscard]] SRect16 OffsetRectByPoint16(const SRect16& rect, std::uint32_t packedPoint);
void AddRect16(SRect16& rect, const SRect16& add);
void InsetRect16(SRect16& rect, int dx, int dy);
void InsetRect16ByOne(SRect16& rect);
[[nodiscard]] std::uint32_t AddPoint16(std::uint32_t packed, SPoint16 point);
[[nodiscard]] std::uint32_t AddPackedPoint16(std::uint32_t a, std::uint32_t b);
[[nodiscard]] std::uint32_t SubtractPoint16(std::uint32_t a, std::uint32_t b);
[[nodiscard]] bool PtInRect16(const SRect16& rect, SPoint16 point);
[[nodiscard]] std::uint32_t RectCenter16(const SRect16& rect);
void UnionRect16(SRect16& dest, const SRect16& source);
[[nodiscard]] SRect16 UnionRect16Copy(const SRect16& a, const SRect16& b);
void IntersectRect16(SRect16& dest, const SRect16& source);
[[nodiscard]] SRect16 IntersectRect16Copy(const SRect16& a, const SRect16& b);
[[nodiscard]] bool RectsOverlap(const SRect16& a, const SRect16& b);
[[nodiscard]] bool RectsEqualOrBothEmpty(const SRect16& a, const SRect16& b);
void ClampPointToRect(SPoint16& point, const SRect16& rect);
[[nodiscard]] int ManhattanDistance16(SPoint16 a, SPoint16 b);

// Ranges.
[[nodiscard]] bool InRange(const SRange32& range, std::int32_t value);
[[nodiscard]] std::int32_t ClampToRange(const SRange32& range, std::int32_t value);
[[nodiscard]] std::int32_t ClampWithOverflow(const SRange32& range, std::int32_t value, std::int32_t& cutOff);
[[nodiscard]] std::int32_t MapRangeRounded(
    const SRange32& range, std::int32_t first, std::int32_t last, std::int32_t value);
[[nodiscard]] std::int32_t MapRangeKnee(const SRange32& range, std::int32_t atMin, std::int32_t atMax,
    std::int32_t value, std::int32_t knee, std::int32_t atKnee);

// Texts. A carriage return (13) separates lines.
inline constexpr char kCR = '\r';
[[nodiscard]] int StringLengthCR(const char* text);
[[nodiscard]] int CountLinesCR(const char* text);
char* PadWithSpaces(char* buffer, std::size_t length);
char* TrimTrailingSpaces(char* buffer, std::size_t length);

// Decimal text of a signed value in a field of `width` characters filled with
// `fill`; a fill below 0 means no padding (the number alone, cut to the width).
// The field keeps the last digits: a number too wide for it loses its leading
// digits, and with a blank fill its sign too ((-123, 3, blank) gives "123");
// with another fill the sign takes the first position ((-123, 3, '0') gives
// "-23"). Screens size their fields on this rule. The text never leaves the
// buffer: a field wider than the buffer is cut to it.
void FormatInt(std::span<char> buffer, std::int32_t value, int width, int fill);

// A date and time in one word: year << 20 | month << 16 | day << 11 | hour << 6 | minute.
[[nodiscard]] constexpr std::uint32_t PackDateTime(int year, int month, int day, int hour, int minute)
{
    return static_cast<std::uint32_t>(year) << 20 | static_cast<std::uint32_t>(month) << 16
        | static_cast<std::uint32_t>(day) << 11 | static_cast<std::uint32_t>(hour) << 6
        | static_cast<std::uint32_t>(minute);
}
// The date the user parameters start with.
inline constexpr std::uint32_t kHMIDefaultDateTime = PackDateTime(2010, 1, 1, 0, 0);

// Little-endian readers over a console data stream.
bool ReadPoint16(SPoint16& point, CDataStream& stream);
bool ReadRect16(SRect16& rect, CDataStream& stream);
// The same as operands of an instruction: a short read leaves the stream's
// short-read result and answers what came (the rest 0).
[[nodiscard]] SPoint16 HMIReadPoint(CDataStream& stream);
[[nodiscard]] SRect16 HMIReadRect(CDataStream& stream);
