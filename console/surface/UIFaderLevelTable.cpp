/*
 * Builds the fader level table at compile time by straight-line interpolation between nine anchor
 * steps, checks the anchors with static asserts, and returns the table as a fixed-size span.
 */
#include "console/surface/UIFaderLevelTable.h"

namespace ui {
namespace {

// The fixed points of the law; the steps between two of them rise evenly.
struct SAnchor {
    int index;
    std::int16_t level;
};
constexpr std::array<SAnchor, 9> kAnchors{{
    {1, -905},
    {8, -800},
    {64, -586},
    {128, -478},
    {256, -331},
    {512, -113},
    {768, -3},
    {776, 0},
    {1023, 100},
}};

constexpr std::array<std::int16_t, kFaderLevelCount> MakeLevels()
{
    std::array<std::int16_t, kFaderLevelCount> levels{};
    // Step 0 is set apart as minus infinity, since the first anchor starts at step 1.
    levels[0] = -32768;
    // Each pair of neighbouring anchors fills the steps between them, and a shared end step gets
    // the same value twice. For example, from (768, -3) to (776, 0), step 772 gets -3 + 3 * 4 / 8
    // = -2. Every anchor pair rises, so integer division only rounds down.
    for (std::size_t a = 0; a + 1 < kAnchors.size(); ++a) {
        const SAnchor from = kAnchors[a];
        const SAnchor to = kAnchors[a + 1];
        const int span = to.index - from.index;
        for (int i = from.index; i <= to.index; ++i) {
            const int offset = span == 0 ? 0 : (to.level - from.level) * (i - from.index) / span;
            levels[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(from.level + offset);
        }
    }
    return levels;
}

} // namespace

namespace data {
constexpr std::array<std::int16_t, kFaderLevelCount> kFaderLevelsInit = MakeLevels();
// This is a copy of the constexpr array, which the asserts below check at compile time.
const std::array<std::int16_t, kFaderLevelCount> kFaderLevels = kFaderLevelsInit;

static_assert(kFaderLevelsInit[0] == -32768 && kFaderLevelsInit[1] == -905 && kFaderLevelsInit[8] == -800);
static_assert(kFaderLevelsInit[64] == -586 && kFaderLevelsInit[128] == -478 && kFaderLevelsInit[256] == -331);
static_assert(kFaderLevelsInit[512] == -113 && kFaderLevelsInit[768] == -3 && kFaderLevelsInit[776] == 0);
static_assert(kFaderLevelsInit[1023] == 100);
// -90.0 dB lies on the first finite step.
static_assert(kFaderLevelsInit[2] > -900);
} // namespace data

std::span<const std::int16_t, kFaderLevelCount> FaderLevelTable() noexcept { return data::kFaderLevels; }

} // namespace ui
