/*
 * Maps every level-meter slot to a factory for its meter kind and a starting index, in one
 * compile-time table handed out as a span. A constexpr walk over the rows fails the build if a
 * slot is skipped, repeated or out of order. Rows may share an index; the selected-channel meter
 * and its S partner, for example, carry the same value.
 */
#include "console/meter/CLevelMeterSlots.h"

#include <array>

namespace {

// Each instantiation turns one meter kind's constructor into a plain function pointer of
// LevelMeterFactory type, so the table can stay constexpr. T must be constructible from the
// settings and an index.
template <class T>
std::unique_ptr<CLevelMeter> Make(const SLevelMeterSettings& settings, std::int32_t index)
{
    return std::make_unique<T>(settings, index);
}

// Every slot from 1 to 422 in order; a row's meters count their index up
// from the row's first index. The two meters of a selected-channel pair
// share one index.
constexpr std::array<SLevelMeterSlotRow, 55> kRows{{
    {1, 4, 0, &Make<CLevelMeterMaster>},
    {5, 7, 0, &Make<CLevelMeterOutput>},
    {8, 9, 4, &Make<CLevelMeterMainMon>},
    {10, 17, 3, &Make<CLevelMeterOutput>},
    {18, 49, 0, &Make<CLevelMeterInput>},
    {50, 50, 0, &Make<CLevelMeterSelCh>},
    {51, 51, 0, &Make<CLevelMeterSelChS>},
    {52, 52, 1, &Make<CLevelMeterSelCh>},
    {53, 53, 1, &Make<CLevelMeterSelChS>},
    {54, 54, 2, &Make<CLevelMeterSelCh>},
    {55, 55, 2, &Make<CLevelMeterSelChS>},
    {56, 56, 10, &Make<CLevelMeterSelChGR>},
    {57, 57, 10, &Make<CLevelMeterSelChGRS>},
    {58, 58, 8, &Make<CLevelMeterSelChKeyIn>},
    {59, 59, 8, &Make<CLevelMeterSelChKeyInS>},
    {60, 60, 3, &Make<CLevelMeterSelCh>},
    {61, 61, 3, &Make<CLevelMeterSelChS>},
    {62, 62, 11, &Make<CLevelMeterSelChGR>},
    {63, 63, 11, &Make<CLevelMeterSelChGRS>},
    {64, 64, 4, &Make<CLevelMeterSelCh>},
    {65, 65, 4, &Make<CLevelMeterSelChS>},
    {66, 66, 9, &Make<CLevelMeterSelChKeyIn>},
    {67, 67, 9, &Make<CLevelMeterSelChKeyInS>},
    {68, 68, -1, &Make<CLevelMeterSelCh>},
    {69, 69, -1, &Make<CLevelMeterSelChS>},
    {70, 70, -1, &Make<CLevelMeterSelChGR>},
    {71, 71, -1, &Make<CLevelMeterSelChGRS>},
    {72, 72, -1, &Make<CLevelMeterSelCh>},
    {73, 73, -1, &Make<CLevelMeterSelChS>},
    {74, 74, 5, &Make<CLevelMeterSelCh>},
    {75, 75, 5, &Make<CLevelMeterSelChS>},
    {76, 76, 6, &Make<CLevelMeterSelCh>},
    {77, 77, 6, &Make<CLevelMeterSelChS>},
    {78, 78, 7, &Make<CLevelMeterSelCh>},
    {79, 79, 7, &Make<CLevelMeterSelChS>},
    {80, 111, 0, &Make<CLevelMeterGateGR>},
    {112, 143, 0, &Make<CLevelMeterCompGR>},
    {144, 154, 0, &Make<CLevelMeterLmtGR>},
    {155, 158, 0, &Make<CLevelMeterTBOSC>},
    {159, 166, 0, &Make<CLevelMeterGEQ>},
    {167, 182, 0, &Make<CLevelMeterIntFX>},
    {183, 190, 0, &Make<CLevelMeterExtIns>},
    {191, 192, 0, &Make<CLevelMeterMisc>},
    {193, 196, 4, &Make<CLevelMeterMisc>},
    {197, 236, 0, &Make<CLevelMeterZiraA>},
    {237, 276, 0, &Make<CLevelMeterZiraB>},
    {277, 288, 0, &Make<CLevelMeterConsole>},
    {289, 292, 0, &Make<CLevelMeterMatrix>},
    {293, 323, 0, &Make<CLevelMeterAnalyzer>},
    {324, 324, 0, &Make<CLevelMeterAnalyzerLev>},
    {325, 364, 0, &Make<CLevelMeterZiraAOut>},
    {365, 406, 0, &Make<CLevelMeterZiraBOut>},
    {407, 416, 0, &Make<CLevelMeterConsoleOut>},
    {417, 420, 11, &Make<CLevelMeterLmtGR>},
    {421, 422, 2, &Make<CLevelMeterMisc>},
}};

// Every slot from 1 to 422 is in exactly one row, in slot order.
constexpr bool CoversEverySlot()
{
    // Each row must start just after the previous row ended and must not run backwards. Rows 1-4
    // and 5-7, for example, move next from 1 to 5 to 8.
    std::int32_t next = 1;
    for (const auto& row : kRows) {
        if (row.first != next || row.last < row.first) return false;
        next = row.last + 1;
    }
    // Ending at 423 means the last row closed on slot 422, kLevelMeterLastSlot, and slot 0 never
    // appears in a row.
    return next == kLevelMeterSlotCount;
}
static_assert(CoversEverySlot());

} // namespace

// The span covers all 55 rows, so callers can rely on slot order and gap-free coverage from the
// checks above.
std::span<const SLevelMeterSlotRow> LevelMeterSlotRows() noexcept { return kRows; }
