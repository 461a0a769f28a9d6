#pragma once

// How the cursor chooses where to go: an evaluator says whether a candidate
// lies in the direction of the move and how far it is. The distance weighs
// the offset across the move more than the offset along it, so a move to
// the left prefers a candidate on the same row to a nearer one a row below.

#include "console/hmi/CHMIGeometry.h"

#include <cstdint>

class CHMICrsMoveEvaluator {
public:
    constexpr CHMICrsMoveEvaluator() noexcept : CHMICrsMoveEvaluator(1, 1) {}
    virtual ~CHMICrsMoveEvaluator() = default;

    // True when the candidate lies in the evaluator's direction from the current rect.
    [[nodiscard]] virtual bool IsInDirection(const SRect16& /*candidate*/, const SRect16& /*current*/) const
    {
        return true;
    }
    // |dy| x vertical weight + |dx| x horizontal weight of the two centres.
    [[nodiscard]] std::int32_t Distance(const SRect16& a, const SRect16& b) const noexcept;
    // Below 0 when a is the better (smaller) distance.
    [[nodiscard]] static constexpr std::int32_t Compare(std::int32_t a, std::int32_t b) noexcept { return a - b; }

    [[nodiscard]] std::int32_t VerticalWeight() const noexcept { return m_vertical; }
    [[nodiscard]] std::int32_t HorizontalWeight() const noexcept { return m_horizontal; }

    // The index of the best candidate in the direction (the first of equal
    // ones), or -1 when none lies there.
    [[nodiscard]] int FindBest(const SRect16& current, const SRect16* candidates, int count) const;

protected:
    constexpr CHMICrsMoveEvaluator(std::int32_t vertical, std::int32_t horizontal) noexcept
        : m_vertical(vertical), m_horizontal(horizontal)
    {
    }

private:
    std::int32_t m_vertical;
    std::int32_t m_horizontal;
};

class CHMICrsMoveEvalLeft : public CHMICrsMoveEvaluator {
public:
    constexpr CHMICrsMoveEvalLeft() noexcept : CHMICrsMoveEvaluator(4, 1) {}
    [[nodiscard]] bool IsInDirection(const SRect16& c, const SRect16& r) const override
    {
        return c.left < r.left && c.right < r.right;
    }
};

class CHMICrsMoveEvalRight : public CHMICrsMoveEvaluator {
public:
    constexpr CHMICrsMoveEvalRight() noexcept : CHMICrsMoveEvaluator(4, 1) {}
    [[nodiscard]] bool IsInDirection(const SRect16& c, const SRect16& r) const override
    {
        return r.left < c.left && r.right < c.right;
    }
};

class CHMICrsMoveEvalUp : public CHMICrsMoveEvaluator {
public:
    constexpr CHMICrsMoveEvalUp() noexcept : CHMICrsMoveEvaluator(1, 4) {}
    [[nodiscard]] bool IsInDirection(const SRect16& c, const SRect16& r) const override
    {
        return c.top < r.top && c.bottom < r.bottom;
    }
};

class CHMICrsMoveEvalDown : public CHMICrsMoveEvaluator {
public:
    constexpr CHMICrsMoveEvalDown() noexcept : CHMICrsMoveEvaluator(1, 4) {}
    [[nodiscard]] bool IsInDirection(const SRect16& c, const SRect16& r) const override
    {
        return r.top < c.top && r.bottom < c.bottom;
    }
};
