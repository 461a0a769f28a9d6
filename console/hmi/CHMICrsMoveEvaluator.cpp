/*
 * Scores candidate rects against the current one: Distance adds the centres' vertical and
 * horizontal offsets, each times the evaluator's weight. FindBest keeps the nearest candidate that
 * passes the direction test.
 */
#include "console/hmi/CHMICrsMoveEvaluator.h"

#include <cstdlib>

std::int32_t CHMICrsMoveEvaluator::Distance(const SRect16& a, const SRect16& b) const noexcept
{
    const SPoint16 ca = UnpackPoint16(RectCenter16(a));
    const SPoint16 cb = UnpackPoint16(RectCenter16(b));
    const std::int32_t dx = ca.x - cb.x;
    const std::int32_t dy = ca.y - cb.y;
    return std::abs(dy) * m_vertical + std::abs(dx) * m_horizontal;
}

int CHMICrsMoveEvaluator::FindBest(const SRect16& current, const SRect16* candidates, int count) const
{
    int best = -1;
    std::int32_t bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const SRect16& candidate = candidates[i];
        if (!IsInDirection(candidate, current)) {
            continue;
        }
        const std::int32_t distance = Distance(candidate, current);
        // Compare is a - b, so only a strictly smaller distance replaces the best, and a tie keeps
        // the earlier one. With the left weights (4, 1), dx 10, dy 0 scores 10, while dx 2, dy 3
        // scores 14.
        if (best < 0 || Compare(distance, bestDistance) < 0) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
