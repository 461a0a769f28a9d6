/*
 * Plain integer point, size and rectangle values. Rectangles are half-open: they include left and
 * top and exclude right and bottom, as Contains and IsEmpty test.
 */
#pragma once

#include <algorithm>
#include <cstdint>

// Integer desktop geometry: x to the right, y downward, origin top-left.

struct LPoint {
    int32_t x = 0;
    int32_t y = 0;

    friend constexpr bool operator==(const LPoint&, const LPoint&) = default;
};

struct LSize {
    int32_t width = 0;
    int32_t height = 0;

    friend constexpr bool operator==(const LSize&, const LSize&) = default;
};

// right = left + width, bottom = top + height.
struct LRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    // FromSize(10, 20, 30, 40) gives {10, 20, 40, 60}.
    static constexpr LRect FromSize(int32_t x, int32_t y, int32_t w, int32_t h) { return {x, y, x + w, y + h}; }

    constexpr int32_t Width() const { return right - left; }
    constexpr int32_t Height() const { return bottom - top; }
    constexpr LSize Size() const { return {Width(), Height()}; }
    constexpr LPoint TopLeft() const { return {left, top}; }
    // Inverted rectangles, with right below left or bottom above top, also count as empty.
    constexpr bool IsEmpty() const { return left >= right || top >= bottom; }
    // The right and bottom edges are outside: {0, 0, 10, 10} contains (9, 9) but not (10, 0).
    constexpr bool Contains(LPoint p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
    constexpr bool Differs(const LRect& o) const { return !(*this == o); }

    // Leaves a degenerate rectangle (right == left or bottom == top) when disjoint.
    constexpr void Intersect(const LRect& o)
    {
        left = std::max(left, o.left);
        top = std::max(top, o.top);
        right = std::min(right, o.right);
        bottom = std::min(bottom, o.bottom);
        // Clamping keeps the width and height at zero, never negative: {0, 0, 10, 10} with {20, 0,
        // 30, 10} gives left 20 and right 10, so right becomes 20.
        if (right < left) right = left;
        if (bottom < top) bottom = top;
    }

    constexpr LRect Moved(int32_t dx, int32_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr void Offset(int32_t dx, int32_t dy) { *this = Moved(dx, dy); }

    friend constexpr bool operator==(const LRect&, const LRect&) = default;
};
