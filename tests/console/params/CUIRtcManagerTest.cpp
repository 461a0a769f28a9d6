/*
 * Tests the UI clock manager against a hand-set clock source and a system parameter store
 * installed for each test. Periodic ticks tell listeners only when the whole-second count moves,
 * in either direction. The date text follows the stored date format only after BindDateFormat, and
 * a value change then tells listeners. The packed time and the time text come from the local
 * fields alone.
 */
#include "console/params/CUIRtcManager.h"
#include "console/params/CSysPrmRW.h"

#include "SysPrmTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A host clock set by hand: 3 February 2009, 09:05:07.
class CFakeRtcSource : public CUIRtcSource {
public:
    std::int64_t seconds = 1233651907;
    std::int32_t milliseconds = 0;
    // The fields run seconds, minutes, hours, day, zero-based month and years since 1900, so 1 is
    // February and 109 is 2009.
    SUIRtcLocalTime local{7, 5, 9, 3, 1, 109};

    std::int64_t GetSeconds() override { return seconds; }
    std::int32_t GetMilliseconds() override { return milliseconds; }
    // The seconds argument is ignored, so the local fields stay fixed however seconds moves.
    bool GetLocalTime(std::int64_t /*seconds*/, SUIRtcLocalTime& fields) override
    {
        fields = local;
        return true;
    }
};

class CCountingRtcListener : public CUIRtcListener {
public:
    int seconds = 0;
    int formats = 0;
    void OnRtcSecond() override { ++seconds; }
    void OnDateFormatChanged() override { ++formats; }
};

class CUIRtcManagerTest : public testing::Test, public test::CSysFixture {
protected:
    // Installs the fixture's store as the one the manager reads, and removes it on teardown so no
    // later test reaches a destroyed store.
    CUIRtcManagerTest() { SetSysPrmRW(&sys); }
    ~CUIRtcManagerTest() override { SetSysPrmRW(nullptr); }

    // source is declared before manager, which takes it by reference, so it is built first and
    // destroyed last.
    CFakeRtcSource source;
    CUIRtcManager manager{source};
};

TEST_F(CUIRtcManagerTest, FiveTicksWithinOneSecondTellListenersOnce)
{
    CCountingRtcListener listener;
    for (int tick = 0; tick < 5; ++tick) {
        source.milliseconds += 200;
        if (tick == 2) {
            ++source.seconds;
        }
        // Milliseconds move on every tick but seconds only at tick 2, so listeners hear once.
        manager.OnPeriodic(20);
    }
    EXPECT_EQ(listener.seconds, 1);
    // A clock set back counts as a change as well.
    source.seconds -= 10;
    manager.OnPeriodic(20);
    EXPECT_EQ(listener.seconds, 2);
}

TEST_F(CUIRtcManagerTest, DateTextFollowsTheDateFormat)
{
    // Format 7 falls back to the year-first text of format 2.
    const struct {
        std::int32_t format;
        const char* text;
    } cases[] = {{0, "02/03/2009"}, {1, "03/02/2009"}, {2, "2009/02/03"}, {7, "2009/02/03"}};
    manager.BindDateFormat();
    // Right after binding, the default value gives month-first text.
    EXPECT_EQ(manager.GetDateText(), "02/03/2009");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        ASSERT_TRUE(SetPrmWithFlags(sys, CUIRtcManager::kDateFormatAddress, c.format, 8));
        (void)manager.UpdateIfChanged();
        EXPECT_EQ(manager.GetDateText(), c.text);
    }
}

TEST_F(CUIRtcManagerTest, UnboundFormatIsMonthFirstAndAChangeTellsListeners)
{
    ASSERT_TRUE(SetPrmWithFlags(sys, CUIRtcManager::kDateFormatAddress, 1, 8));
    // While unbound, the stored format 1 is ignored and the text stays month-first.
    EXPECT_EQ(manager.GetDateText(), "02/03/2009");
    CCountingRtcListener listener;
    manager.BindDateFormat();
    manager.OnValueChanged();
    EXPECT_EQ(listener.formats, 1);
    EXPECT_EQ(manager.GetDateText(), "03/02/2009");
}

TEST_F(CUIRtcManagerTest, TimeTextAndPackedTime)
{
    EXPECT_EQ(manager.GetTimeText(), "09:05:07");
    // One byte each for years since 1900 (0x6D, 109), month 1, day 3, hour 9, minute 5 and second
    // 7.
    EXPECT_EQ(manager.GetPackedTime(), 0x00006D'01'03'09'05'07ull);
}

TEST_F(CUIRtcManagerTest, ListenerOutlivingTheManagerLeavesNothingBehind)
{
    auto other = std::make_unique<CUIRtcManager>(source);
    CCountingRtcListener listener;
    EXPECT_EQ(other->GetListeners().Count(), 1);
    other.reset();
    // Destroying this manager leaves the global accessor empty, even though the fixture's own
    // manager is still alive.
    EXPECT_EQ(GetUIRtcManager(), nullptr);
}

} // namespace
