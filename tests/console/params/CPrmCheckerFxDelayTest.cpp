/*
 * Tests the delay-time helpers and the checker that keeps each effect unit's delay elements
 * consistent: the time in microseconds, its millisecond display, and the note that syncs it to the
 * tempo. Tempo is given in tenths of a BPM, so 1200 means 120.0 BPM. A synced delay takes its time
 * from the note and the tempo; a free one shows the nearest note instead. KL-99 times are also
 * capped by a range that depends on a doubling switch and on a ratio.
 */
#include "console/params/CPrmCheckerFxDelay.h"

#include "SceneCheckerTestSupport.h"

#include <cstring>

namespace test {
namespace {

constexpr int kType = 1;

TEST(FxNoteTimeTest, NoteLengthsAtATempo)
{
    // Note 14 is one beat, so 60 s / 120 BPM gives 500,000 µs. Notes outside 1 to 20, or a tempo
    // of 0, give 0.
    EXPECT_EQ(NoteTime(14, 1200), 500000);  // quarter note at 120.0 BPM
    EXPECT_EQ(NoteTime(20, 1200), 2000000); // whole note
    EXPECT_EQ(NoteTime(1, 1200), 20833);    // truncated
    EXPECT_EQ(NoteTime(0, 1200), 0);
    EXPECT_EQ(NoteTime(21, 1200), 0);
    EXPECT_EQ(NoteTime(14, 0), 0);
    // At 5.0 BPM a beat lasts 12 s, so a whole note of four beats is 48,000,000 µs, which still
    // fits in 32 bits.
    EXPECT_EQ(NoteTime(20, 50), 48000000); // no overflow at the slowest tempo
}

TEST(FxNoteTimeTest, NearestNote)
{
    EXPECT_EQ(NoteFromTime(0, 1200), 0);
    EXPECT_EQ(NoteFromTime(260000, 1200), 11);
    EXPECT_EQ(NoteFromTime(300000, 1200), 12);
    EXPECT_EQ(NoteFromTime(1, 1200), 1);
    EXPECT_EQ(NoteFromTime(5000000, 1200), 20);
    // Exactly on a boundary takes the longer note: 250,000 + 83,333 / 2.
    EXPECT_EQ(NoteFromTime(291666, 1200), 12);
    EXPECT_EQ(NoteFromTime(291665, 1200), 11);
}

TEST(FxNoteTimeTest, Conversions)
{
    EXPECT_EQ(MillisecondsFromMicroseconds(500000), 500);
    EXPECT_EQ(MillisecondsFromMicroseconds(333333), 333);
    // Halves round up: 333,500 µs becomes 334 ms.
    EXPECT_EQ(MillisecondsFromMicroseconds(333500), 334);
    EXPECT_EQ(MicrosecondsFromMilliseconds(12), 12000);
    EXPECT_EQ(MicrosecondsFromTenthMs(12), 1200);
}

class CPrmCheckerFxDelayTest : public CSceneCheckerFixture {
protected:
    CPrmCheckerFxDelayTest()
    {
        // Type -1 on every unit, set past the checkers, starts each test with no effect types, at
        // a fixed tempo of 120.0 BPM.
        for (int u = 0; u < 4; ++u) {
            Put(Fx(u, kType), -1);
        }
        Put(Tempo(), 1200);
    }
    // A type the checkers refuse (KL-99), set without them, with its defaults.
    void PutType(int u, int type)
    {
        Put(Fx(u, kType), type);
        for (int n = 0; n < FxTypeParamCount(type); ++n) {
            ASSERT_TRUE(ResetPrmWithFlags(*cur, FxAlgo(u, n), 0));
        }
    }
    // Writes an element straight into the image, past every range.
    void Raw(int u, int n, std::int16_t v) { std::memcpy(Mix() + 12630 + u * 284 + 14 + n * 2, &v, sizeof v); }
};

TEST_F(CPrmCheckerFxDelayTest, SyncedNoteGivesTheTimeWithinTheElementsRanges)
{
    ASSERT_TRUE(Write(Fx(0, kType), 0));
    // Element 84 switches sync on for type 0, so the note element then drives time element 85 and
    // display element 33.
    Put(FxAlgo(0, 84), 1);
    EXPECT_TRUE(Write(FxAlgo(0, 87), 14));
    EXPECT_EQ(Get(FxAlgo(0, 85)), 500000);
    EXPECT_EQ(Get(FxAlgo(0, 33)), 500);
    EXPECT_TRUE(Write(FxAlgo(0, 87), 20));
    // Note 20 would be 2,000,000 µs at this tempo, but it is held at the time element's maximum of
    // 1,350,000.
    EXPECT_EQ(Get(FxAlgo(0, 85)), 1350000);
    EXPECT_EQ(Get(FxAlgo(0, 33)), 1350);
}

TEST_F(CPrmCheckerFxDelayTest, TempoChangeScalesSyncedDelaysOnly)
{
    ASSERT_TRUE(Write(Fx(1, kType), 3));
    Put(FxAlgo(1, 18), 1); // A synced
    ASSERT_TRUE(Write(FxAlgo(1, 21), 11));
    ASSERT_EQ(Get(FxAlgo(1, 19)), 250000);
    const std::int32_t free = Get(FxAlgo(1, 23));
    // Halving the tempo doubles the synced A time from 250,000 µs to 500,000, while free time
    // element 23 stays as it was.
    EXPECT_TRUE(Write(Tempo(), 600));
    EXPECT_EQ(Get(FxAlgo(1, 19)), 500000);
    EXPECT_EQ(Get(FxAlgo(1, 0)), 500);
    EXPECT_EQ(Get(FxAlgo(1, 23)), free);
}

TEST_F(CPrmCheckerFxDelayTest, FreeTimeShowsTheNearestNote)
{
    ASSERT_TRUE(Write(Fx(2, kType), 5));
    // Free time 260,000 µs on type 5 gives nearest note 11, as NoteFromTime does, and a display of
    // 260 ms.
    EXPECT_TRUE(Write(FxAlgo(2, 49), 260000)); // tap 3
    EXPECT_EQ(Get(FxAlgo(2, 71)), 11);
    EXPECT_EQ(Get(FxAlgo(2, 2)), 260);
    // With sync on the note is left alone.
    Put(FxAlgo(2, 44), 1);
    Put(FxAlgo(2, 71), 3);
    EXPECT_TRUE(Write(FxAlgo(2, 49), 300000));
    EXPECT_EQ(Get(FxAlgo(2, 71)), 3);
    EXPECT_EQ(Get(FxAlgo(2, 2)), 300);
}

TEST_F(CPrmCheckerFxDelayTest, KL99TimeIsCappedByRangeAndRatio)
{
    PutType(3, 15);
    ASSERT_EQ(Get(FxAlgo(3, 3)), 0);
    ASSERT_EQ(Get(FxAlgo(3, 13)), 100);
    // Refused yet still clamped: the time is held at 1,500,000 µs, the cap at ratio 100.
    EXPECT_FALSE(Write(FxAlgo(3, 7), 2000000));
    EXPECT_EQ(Get(FxAlgo(3, 7)), 1500000);
    EXPECT_EQ(Get(FxAlgo(3, 17)), 19); // 288 ticks at 120.0 BPM: 1.5 s
    // Element 3 set to 1 doubles the cap, so the refused 2 s rises to 3,000,000; setting it back
    // to 0 halves the time again.
    EXPECT_TRUE(Write(FxAlgo(3, 3), 1));
    EXPECT_EQ(Get(FxAlgo(3, 7)), 3000000);
    EXPECT_TRUE(Write(FxAlgo(3, 3), 0));
    EXPECT_EQ(Get(FxAlgo(3, 7)), 1500000);
    Put(FxAlgo(3, 7), 1000000);
    // Raising the ratio from 100 to 150 scales the held time by 150/100, from 1,000,000 to
    // 1,500,000.
    EXPECT_TRUE(Write(FxAlgo(3, 13), 150));
    EXPECT_EQ(Get(FxAlgo(3, 7)), 1500000);
    // Side B has its own elements.
    EXPECT_FALSE(Write(FxAlgo(3, 23), 1600000));
    EXPECT_EQ(Get(FxAlgo(3, 23)), 1500000);
}

TEST_F(CPrmCheckerFxDelayTest, KL99SyncedNoteIsCapped)
{
    PutType(3, 15);
    Put(FxAlgo(3, 16), 1);
    // At 120.0 BPM note 20 would be 2 s, so it is capped at 1.5 s. At 240.0 BPM the same note is 1
    // s, which is under the cap.
    EXPECT_TRUE(Write(FxAlgo(3, 17), 20));
    EXPECT_EQ(Get(FxAlgo(3, 7)), 1500000);
    EXPECT_TRUE(Write(Tempo(), 2400));
    EXPECT_EQ(Get(FxAlgo(3, 7)), 1000000);
}

TEST_F(CPrmCheckerFxDelayTest, KL99RatioOfAnUncheckedImageDoesNotDivideByZero)
{
    PutType(3, 15);
    Put(FxAlgo(3, 7), 2000000);
    Raw(3, 13, 0);
    ASSERT_EQ(Get(FxAlgo(3, 13)), 0);
    EXPECT_TRUE(Write(FxAlgo(3, 13), 120));
    EXPECT_EQ(Get(FxAlgo(3, 7)), 1800000); // kept, capped at 1.5 s x 1.2
    EXPECT_EQ(Get(FxAlgo(3, 13)), 120);
}

TEST_F(CPrmCheckerFxDelayTest, ImageTakesTheTempo)
{
    std::vector<std::uint8_t> copy(Mix(), Mix() + prm::kMixSceneSize);
    const prm::MixSceneSpan view(copy.data(), prm::kMixSceneSize);
    CSceneRW incoming(view, nullptr);
    // The incoming copy is written with flag 8 and no checker; LoadImage then recomputes the
    // synced times from the image's own notes and tempo.
    ASSERT_TRUE(SetPrmWithFlags(incoming, Fx(0, kType), 6, 8));
    ASSERT_TRUE(SetPrmWithFlags(incoming, FxAlgo(0, 15), 1, 8));
    ASSERT_TRUE(SetPrmWithFlags(incoming, FxAlgo(0, 20), 14, 8));
    ASSERT_TRUE(SetPrmWithFlags(incoming, FxAlgo(0, 21), 11, 8));
    ASSERT_TRUE(SetPrmWithFlags(incoming, Tempo(), 1200, 8));
    cur->LoadImage(view);
    EXPECT_EQ(Get(FxAlgo(0, 16)), 500000);
    EXPECT_EQ(Get(FxAlgo(0, 4)), 500);
    EXPECT_EQ(Get(FxAlgo(0, 18)), 250000);
    EXPECT_EQ(Get(FxAlgo(0, 5)), 250);
}

TEST(FxDelayEntriesTest, EntriesByType)
{
    EXPECT_EQ(FxDelayEntries(5).size(), 13u);
    EXPECT_EQ(FxDelayEntries(5)[12].us, 81);
    EXPECT_EQ(FxDelayEntries(4).size(), 3u);
    EXPECT_EQ(FxDelayEntries(15)[1].ratio, 29);
    // Types that have no delay entries, and type -1, give empty lists.
    EXPECT_TRUE(FxDelayEntries(1).empty());
    EXPECT_TRUE(FxDelayEntries(19).empty());
    EXPECT_TRUE(FxDelayEntries(-1).empty());
}

} // namespace
} // namespace test
