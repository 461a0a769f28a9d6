/*
 * Implements the 16-bit rect and packed-point helpers, 32-bit range mapping, CR-separated text
 * helpers, the fixed-width decimal formatter and little-endian point and rect readers. Rect
 * results go through SetRect16, which narrows each coordinate to 16 bits by truncation, so sums
 * outside the int16 range wrap rather than saturate. Packed points carry x in the low and y in the
 * high half; the arithmetic unpacks, adds in int and repacks.
 */
#include "console/hmi/CHMIGeometry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "console/runtime/CDataStream.h"

namespace {

// The narrowing wraps modulo 2^16: 40000 becomes -25536.
std::int16_t S16(int v) { return static_cast<std::int16_t>(v); }

} // namespace

void SetRect16(SRect16& rect, int left, int top, int right, int bottom)
{
    rect = {S16(left), S16(top), S16(right), S16(bottom)};
}

void ClearRect16(SRect16& rect) { rect = {}; }

void MakeRectFromPosSize(SRect16& rect, std::uint32_t packedPos, std::uint32_t packedSize)
{
    const int x = PackedX(packedPos);
    const int y = PackedY(packedPos);
    // Example: position (10,20) with size (30,5) gives left 10, top 20, right 40, bottom 25.
    SetRect16(rect, x, y, x + PackedX(packedSize), y + PackedY(packedSize));
}

void MakeRectFromCorners(SRect16& rect, std::uint32_t packedTopLeft, std::uint32_t packedBottomRight)
{
    SetRect16(
        rect, PackedX(packedTopLeft), PackedY(packedTopLeft), PackedX(packedBottomRight), PackedY(packedBottomRight));
}

SRect16& OffsetRect16(SRect16& rect, int dx, int dy)
{
    SetRect16(rect, rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
    return rect;
}

SRect16 OffsetRectByPoint16(const SRect16& rect, std::uint32_t packedPoint)
{
    SRect16 moved = rect;
    OffsetRect16(moved, PackedX(packedPoint), PackedY(packedPoint));
    return moved;
}

void AddRect16(SRect16& rect, const SRect16& add)
{
    // Adds edge to edge, not a union: the add rect's right is added to the right edge, and so on.
    SetRect16(rect, rect.left + add.left, rect.top + add.top, rect.right + add.right, rect.bottom + add.bottom);
}

void InsetRect16(SRect16& rect, int dx, int dy)
{
    // A negative dx or dy grows the rect instead.
    SetRect16(rect, rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy);
}

void InsetRect16ByOne(SRect16& rect) { InsetRect16(rect, 1, 1); }

std::uint32_t AddPoint16(std::uint32_t packed, SPoint16 point)
{
    return PackPoint16(S16(PackedX(packed) + point.x), S16(PackedY(packed) + point.y));
}

std::uint32_t AddPackedPoint16(std::uint32_t a, std::uint32_t b) { return AddPoint16(a, UnpackPoint16(b)); }

std::uint32_t SubtractPoint16(std::uint32_t a, std::uint32_t b)
{
    return PackPoint16(S16(PackedX(a) - PackedX(b)), S16(PackedY(a) - PackedY(b)));
}

bool PtInRect16(const SRect16& rect, SPoint16 point)
{
    // Right and bottom are exclusive: rect 0,0,10,10 contains (9,9) but not (10,0).
    return rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom;
}

std::uint32_t RectCenter16(const SRect16& rect)
{
    // Integer division truncates toward zero: left -3 and right 0 give x -1.
    return PackPoint16(S16((rect.left + rect.right) / 2), S16((rect.top + rect.bottom) / 2));
}

void UnionRect16(SRect16& dest, const SRect16& source)
{
    // An empty source changes nothing; an empty dest is replaced whatever its coordinates are.
    if (source.IsEmpty()) return;
    if (dest.IsEmpty()) {
        dest = source;
        return;
    }
    dest = {std::min(dest.left, source.left), std::min(dest.top, source.top), std::max(dest.right, source.right),
        std::max(dest.bottom, source.bottom)};
}

SRect16 UnionRect16Copy(const SRect16& a, const SRect16& b)
{
    SRect16 result = a;
    UnionRect16(result, b);
    return result;
}

void IntersectRect16(SRect16& dest, const SRect16& source)
{
    dest = {std::max(dest.left, source.left), std::max(dest.top, source.top), std::min(dest.right, source.right),
        std::min(dest.bottom, source.bottom)};
    // Touching rects give a zero-width rect that is kept (0..5 and 5..9 give left = right = 5);
    // only crossed edges reset it to all zero.
    if (dest.right < dest.left || dest.bottom < dest.top) dest = {};
}

SRect16 IntersectRect16Copy(const SRect16& a, const SRect16& b)
{
    SRect16 result = a;
    IntersectRect16(result, b);
    return result;
}

bool RectsOverlap(const SRect16& a, const SRect16& b)
{
    const SRect16 i = IntersectRect16Copy(a, b);
    // Positive area is required, so rects that only touch do not overlap.
    return i.right > i.left && i.bottom > i.top;
}

bool RectsEqualOrBothEmpty(const SRect16& a, const SRect16& b)
{
    if (a.IsEmpty() && b.IsEmpty()) return true;
    // Otherwise the defaulted == compares all four fields, so two empty rects with different
    // corners count as equal only through the line above.
    return a == b;
}

void ClampPointToRect(SPoint16& point, const SRect16& rect)
{
    // Points past an edge go to the last pixel inside, right - 1 or bottom - 1, because those
    // edges are exclusive.
    if (point.x < rect.left)
        point.x = rect.left;
    else if (point.x >= rect.right)
        point.x = S16(rect.right - 1);
    if (point.y < rect.top)
        point.y = rect.top;
    else if (point.y >= rect.bottom)
        point.y = S16(rect.bottom - 1);
}

int ManhattanDistance16(SPoint16 a, SPoint16 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

bool InRange(const SRange32& range, std::int32_t value) { return range.min <= value && value <= range.max; }

std::int32_t ClampToRange(const SRange32& range, std::int32_t value)
{
    // If min exceeds max, the result is max.
    return std::min(std::max(value, range.min), range.max);
}

std::int32_t ClampWithOverflow(const SRange32& range, std::int32_t value, std::int32_t& cutOff)
{
    const std::int32_t clamped = ClampToRange(range, value);
    // The cut-off is positive above the range and negative below: range 0..100 with value 130
    // gives 100 and cut-off 30.
    cutOff = value - clamped;
    return clamped;
}

std::int32_t MapRangeRounded(const SRange32& range, std::int32_t first, std::int32_t last, std::int32_t value)
{
    const std::int32_t span = range.max - range.min;
    const std::int32_t target = last - first;
    // Equal spans just shift, with no division.
    if (span == target) return first + (value - range.min);
    // 64-bit intermediate: 2 * target * offset overflows 32 bits for gain ranges.
    const std::int64_t scaled = (2LL * target * (value - range.min)) / span;
    // scaled is twice the quotient, truncated; (scaled + 1) / 2 then rounds a half upward. Range
    // 0..10 onto 0..3 at value 5: scaled = 30 / 10 = 3, result 2 (exact 1.5). At value 1: scaled
    // 0, result 0.
    return first + static_cast<std::int32_t>((scaled + 1) / 2);
}

std::int32_t MapRangeKnee(const SRange32& range, std::int32_t atMin, std::int32_t atMax, std::int32_t value,
    std::int32_t knee, std::int32_t atKnee)
{
    // Values below the knee use the lower segment; the knee itself uses the upper one, which maps
    // it to atKnee.
    if (value < knee) return MapRangeRounded({range.min, knee}, atMin, atKnee, value);
    return MapRangeRounded({knee, range.max}, atKnee, atMax, value);
}

int StringLengthCR(const char* text)
{
    // Null counts as length 0; the length stops at the first CR or the terminator.
    if (text == nullptr) return 0;
    int n = 0;
    while (text[n] != '\0' && text[n] != kCR) ++n;
    return n;
}

int CountLinesCR(const char* text)
{
    // A trailing CR adds no line ("a\r" is one line), but an empty line between CRs counts
    // ("a\r\rb" is three).
    if (text == nullptr || *text == '\0') return 0;
    int lines = 0;
    const char* p = text;
    while (*p != '\0') {
        ++lines;
        while (*p != '\0' && *p != kCR) ++p;
        if (*p == kCR) ++p;
    }
    return lines;
}

char* PadWithSpaces(char* buffer, std::size_t length)
{
    std::size_t i = 0;
    while (i < length && buffer[i] != '\0') ++i;
    // Spaces replace everything from the first terminator up to length, including that terminator.
    // No new terminator is written; the return points just past the field.
    for (; i < length; ++i) buffer[i] = ' ';
    return buffer + length;
}

char* TrimTrailingSpaces(char* buffer, std::size_t length)
{
    std::size_t end = 0;
    while (end < length && buffer[end] != '\0') ++end;
    while (end > 0 && buffer[end - 1] == ' ') buffer[--end] = '\0';
    return buffer + end;
}

void FormatInt(std::span<char> buffer, std::int32_t value, int width, int fill)
{
    // An empty buffer gets nothing, not even a terminator.
    if (buffer.empty()) return;
    const bool padding = fill >= 0;
    const char fillChar = padding ? static_cast<char>(fill) : ' ';
    // One byte is kept back for the terminator, and the field is capped at 1024 characters.
    const int room = static_cast<int>(std::min<std::size_t>(buffer.size() - 1, 1024)); // characters that fit
    const int w = std::min(std::max(width, 0), room);
    const auto at = [&](int i) -> char& { return buffer[static_cast<std::size_t>(i)]; };

    // Zero is handled apart: with padding, w - 1 fill characters then '0', so (0, 3, '0') gives
    // "000"; without padding, just "0".
    if (value == 0) {
        int pos = 0;
        if (padding)
            for (; pos < w - 1; ++pos) at(pos) = fillChar;
        if (pos < room) at(pos++) = '0';
        at(pos) = '\0';
        return;
    }

    // The terminator goes at w first, and the digits are written leftward from it.
    at(w) = '\0';
    const bool negative = value < 0;
    // 64-bit, so negating INT32_MIN does not overflow.
    std::int64_t magnitude = negative ? -static_cast<std::int64_t>(value) : value;
    // With a blank fill the sign stands just left of the digits; with any other
    // fill it takes position 0 and the digits the positions after it.
    const bool signBesideDigits = negative && fillChar == ' ';
    int low = 0; // first position the digits may use
    if (negative && !signBesideDigits && w > 0) {
        at(0) = '-';
        low = 1;
    }
    // Digits from the right while positions remain: leading digits that do not
    // fit are lost, and so is a blank-fill sign when the digits fill the field.
    int pos = w;
    while (magnitude != 0 && pos > low) {
        at(--pos) = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    // A blank-fill sign is written only if a position remains to the left of the digits.
    if (signBesideDigits && pos > low) at(--pos) = '-';
    while (pos > low) at(--pos) = fillChar;

    // Without padding the field was right-aligned in blanks; it is shifted left over them, with
    // the terminator included in the count. (-42, 5, -1) gives "  -42", then "-42".
    if (!padding) {
        int start = 0;
        while (at(start) == ' ') ++start;
        if (start > 0) std::memmove(buffer.data(), buffer.data() + start, static_cast<std::size_t>(w - start + 1));
    }
}

bool ReadPoint16(SPoint16& point, CDataStream& stream)
{
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    // Short-circuit: y is not read if x fails, and the point is assigned from whatever was read,
    // with unread parts 0.
    const bool ok = stream.ReadU16LE(x) && stream.ReadU16LE(y);
    point = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    return ok;
}

bool ReadRect16(SRect16& rect, CDataStream& stream)
{
    SPoint16 topLeft;
    SPoint16 bottomRight;
    const bool ok = ReadPoint16(topLeft, stream) && ReadPoint16(bottomRight, stream);
    // The rect fields are filled even after a failed read, so a caller ignoring the result sees
    // zeros for the parts not read.
    rect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return ok;
}

SPoint16 HMIReadPoint(CDataStream& stream)
{
    SPoint16 point;
    (void)ReadPoint16(point, stream);
    return point;
}

SRect16 HMIReadRect(CDataStream& stream)
{
    SRect16 rect;
    (void)ReadRect16(rect, stream);
    return rect;
}
