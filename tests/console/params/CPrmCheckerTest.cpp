/*
 * Tests the scene-checker chain that checked writes and image loads on CSceneRW and its subclasses
 * pass through, and the notifier that turns refused GATE/COMP switches into on-screen notices. A
 * factory builds one checker per index. The recording checker logs each Check, AfterWrite and
 * BeforeImage call into a shared SCheckLog, so call order and early stops can be compared as
 * strings. The fixture installs its CScenePrmCheckNotifier globally for the test's life, and
 * notices appear only after the service has ticked.
 */
#include "console/params/CPrmChecker.h"

#include "console/params/CScenePrmCheckNotifier.h"
#include "console/params/PrmCheckerSupport.h"
#include "PrmTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by all recording checkers: the calls in order, the index whose Check answers false (-1
// for none), and the refused count and reason each index reports.
struct SCheckLog {
    std::vector<std::string> calls;
    int vetoAt = -1;
    std::vector<int> refused = std::vector<int>(kSceneCheckerCount, 0);
    std::vector<int> reasons = std::vector<int>(kSceneCheckerCount, 0);
};

class CRecordingChecker : public CScenePrmChecker {
public:
    // m_n is the checker's index in the chain, as passed by the factory.
    CRecordingChecker(CSceneRW& store, int n, SCheckLog& log) : CScenePrmChecker(store), m_n(n), m_log(log) {}
    bool Check(prm::Address, std::int32_t) override
    {
        m_log.calls.push_back("check" + std::to_string(m_n));
        return m_n != m_log.vetoAt;
    }
    void AfterWrite(prm::Address, std::int32_t) override { m_log.calls.push_back("after" + std::to_string(m_n)); }
    // Checker 0 changes byte 2944 of the incoming copy, and every checker logs the byte it sees.
    // The log therefore shows whether later checkers get the corrected copy.
    bool BeforeImage(prm::MixSceneSpan image) override
    {
        m_log.calls.push_back("image" + std::to_string(m_n));
        if (m_n == 0) {
            image[2944] = 42; // the link checker corrects first
        }
        m_log.calls.push_back("saw" + std::to_string(image[2944]));
        return true;
    }
    int GetRefusedCount() const override { return m_log.refused[static_cast<std::size_t>(m_n)]; }
    int GetReason() const override { return m_log.reasons[static_cast<std::size_t>(m_n)]; }

private:
    int m_n;
    SCheckLog& m_log;
};

// The lambda captures log by reference, so the log must outlive every store built with this
// factory.
SceneCheckerFactory Recording(SCheckLog& log)
{
    return [&log](int n, CSceneRW& store) { return std::make_unique<CRecordingChecker>(store, n, log); };
}

// Builds names from what+from through what+to inclusive, e.g. Seq("check", 0, 2) gives check0,
// check1, check2.
std::vector<std::string> Seq(const char* what, int from, int to)
{
    std::vector<std::string> v;
    for (int n = from; n <= to; ++n) {
        v.push_back(what + std::to_string(n));
    }
    return v;
}

struct SNoticeView : CScenePrmCheckNoticeView {
    std::vector<std::pair<std::string, std::string>> shown;
    void ShowNotice(const char* a, const char* b) override { shown.emplace_back(a, b); }
};

class CPrmCheckerTest : public testing::Test, public test::CPrmModelFixture {
protected:
    // Cleared in the destructor so that nothing later posts to this fixture's notifier after it is
    // destroyed.
    CPrmCheckerTest() : notice(&service, &view) { SetScenePrmCheckNotifier(&notice); }
    ~CPrmCheckerTest() override { SetScenePrmCheckNotifier(nullptr); }

    SCheckLog log;
    SNoticeView view;
    CScenePrmCheckNotifier notice;
};

// When checker 0 refuses, the chain ends at once: only check0 is logged and the stored value stays
// 0.
TEST_F(CPrmCheckerTest, AVetoByTheFirstCheckerStopsTheOthers)
{
    CSceneRW store(Image(), extras.data(), Recording(log));
    log.vetoAt = 0;
    EXPECT_FALSE(store.SetClamped(0x04000006, 1));
    EXPECT_EQ(log.calls, std::vector<std::string>{"check0"});
    EXPECT_EQ(store.Get(0x04000006), 0);
}

// A refusal from checker 4 still lets checkers 5 to 15 run, but the write is dropped.
TEST_F(CPrmCheckerTest, AVetoByALaterCheckerStillAsksTheRest)
{
    CSceneRW store(Image(), extras.data(), Recording(log));
    log.vetoAt = 4;
    EXPECT_FALSE(store.SetClamped(0x04000006, 1));
    EXPECT_EQ(log.calls, Seq("check", 0, 15));
    EXPECT_EQ(store.Get(0x04000006), 0);
}

// Every Check runs before any AfterWrite, and both run in index order 0 to 15.
TEST_F(CPrmCheckerTest, FollowUpsRunInOrderAfterTheWrite)
{
    CSceneRW store(Image(), extras.data(), Recording(log));
    EXPECT_TRUE(store.SetClamped(0x04000006, 1));
    std::vector<std::string> expected = Seq("check", 0, 15);
    const auto after = Seq("after", 0, 15);
    expected.insert(expected.end(), after.begin(), after.end());
    EXPECT_EQ(log.calls, expected);
    // Flags without 1: no checker at all; the stored value: none either.
    log.calls.clear();
    EXPECT_TRUE(SetPrmWithFlags(store, 0x04000007, 1, 14));
    EXPECT_TRUE(store.SetClamped(0x04000006, 1));
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(CPrmCheckerTest, ImagesAreCorrectedByTheLinkCheckerFirst)
{
    CDspSceneRW store(Image(), extras.data(), nullptr, Recording(log));
    std::array<std::uint8_t, prm::kMixSceneSize> incoming{};
    store.LoadImage(prm::MixSceneSpan(incoming));
    // Sixteen checkers log two entries each (image, then saw), giving 32.
    ASSERT_EQ(log.calls.size(), 32u);
    EXPECT_EQ(log.calls[0], "image0");
    EXPECT_EQ(log.calls[3], "saw42"); // checker 1 already sees the correction
    // The store keeps the corrected copy, and Get(0x03000000) reads it back.
    EXPECT_EQ(store.Get(0x03000000), 42);
}

// Refused counts are taken only from the gate and comp switch checkers. The pending word then
// holds 3 in its low four bits and the reason 2 above them.
TEST_F(CPrmCheckerTest, CurrentStoreReportsRefusedSwitches)
{
    CCurSceneRW cur(Image(), extras.data(), nullptr, Recording(log));
    log.refused[kSceneCheckerChGateSw] = 1;
    log.refused[kSceneCheckerChCompSw] = 3;
    log.refused[kSceneCheckerSolo] = 5; // other checkers' counts post nothing
    log.vetoAt = 0;                      // reported also when the link checker refused
    EXPECT_FALSE(cur.SetClamped(0x04000010, 1));
    EXPECT_EQ(notice.GetPending() & 0xF, 3);
    EXPECT_EQ(notice.GetPending() >> 4, 2); // the last post: count 3, reason 2
    // Twenty ticks are enough for the notice to show, and showing it clears the pending word.
    service.Tick(20);
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_EQ(view.shown[0].first, "Cannot turn on GATE/COMP.");
    EXPECT_EQ(view.shown[0].second, "Maximum number of 24 exceeded.");
    EXPECT_EQ(notice.GetPending(), 0);

    CDspSceneRW dsp(Image(), extras.data(), nullptr, Recording(log));
    EXPECT_FALSE(dsp.SetClamped(0x04000010, 1));
    EXPECT_EQ(notice.GetPending(), 0); // only the current store reports
}

// Two posts before the delay ends show as one notice naming GATE and COMP. Nothing appears after
// 19 ticks, it appears on the twentieth, and no repeat follows in the next 40.
TEST_F(CPrmCheckerTest, OneTickShowsOneNotice)
{
    notice.Post(CScenePrmCheckNotifier::kKindGate, 1);
    notice.Post(CScenePrmCheckNotifier::kKindComp, 1);
    service.Tick(19);
    EXPECT_TRUE(view.shown.empty());
    service.Tick();
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_EQ(view.shown[0].first, "GATE/COMP are turned off.");
    service.Tick(40);
    EXPECT_EQ(view.shown.size(), 1u);
}

// LoadImage alone posts nothing. LoadImageAndReport posts with reason 3, which FirstLine turns
// into the "at some channels" wording.
TEST_F(CPrmCheckerTest, ImageLoadsReportWithReasonThree)
{
    CDspSceneRW store(Image(), extras.data(), nullptr, Recording(log));
    log.refused[kSceneCheckerChCompSw] = 1;
    std::array<std::uint8_t, prm::kMixSceneSize> incoming{};
    store.LoadImage(prm::MixSceneSpan(incoming));
    EXPECT_EQ(notice.GetPending(), 0);
    store.LoadImageAndReport(prm::MixSceneSpan(incoming));
    service.Tick(20);
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_EQ(view.shown[0].first, "Cannot turn on COMP at some channels.");
}

// Corrects the whole copy it is shown: the rack bytes and a byte elsewhere.
class CRackCorrector : public CScenePrmChecker {
public:
    using CScenePrmChecker::CScenePrmChecker;
    // Byte 12630 + 284 is where rack 1's settings begin in the image, as the loaded 'A' shows
    // below.
    bool BeforeImage(prm::MixSceneSpan image) override
    {
        seenName = image[12630 + 284];
        image[12630 + 284 + 1] = 'Z'; // inside rack 1's settings
        image[2944] = 99;             // outside: must not reach the live image
        return true;
    }
    std::uint8_t seenName = 0;
};

// Only the rack checker is built, and every other index gets nullptr. Rack 4 is refused. For rack
// 1, the corrector sees the incoming name, its change inside the rack bytes is kept, its change at
// 2944 is dropped, and the byte at offset 270 is untouched. One rack hook call is recorded as the
// pair (66, 1).
TEST_F(CPrmCheckerTest, RackImagesTakeOnlyTheRackBytes)
{
    CRackCorrector* corrector = nullptr;
    CCurSceneRW cur(Image(), extras.data(), nullptr, [&](int n, CSceneRW& s) -> std::unique_ptr<CScenePrmChecker> {
        if (n != kSceneCheckerFxAlgo) {
            return nullptr;
        }
        auto c = std::make_unique<CRackCorrector>(s);
        corrector = c.get();
        return c;
    });
    std::array<std::uint8_t, CSceneRW::kRackSettingsSize> settings{};
    settings.fill(' ');
    settings[0] = 'A';
    settings[12] = 0xFF; // type -1: no effect
    settings[13] = 0xFF;
    image[12630 + 284 + 270] = 1; // a per-rack byte past the settings stays
    EXPECT_FALSE(cur.LoadFxRackImage(4, settings));
    ASSERT_TRUE(cur.LoadFxRackImage(1, settings));
    ASSERT_NE(corrector, nullptr);
    EXPECT_EQ(corrector->seenName, 'A');
    EXPECT_EQ(image[12630 + 284], 'A');
    EXPECT_EQ(image[12630 + 284 + 1], 'Z');
    EXPECT_EQ(image[12630 + 284 + 270], 1);
    EXPECT_EQ(image[2944], 0);
    ASSERT_EQ(hooks.racks.size(), 1u);
    EXPECT_EQ(hooks.racks[0], std::make_pair(66, 1));
}

// LoadMonitorRecord changes the caller's record in place, putting the live dimmer into byte 28. It
// then writes the record through the store, so the store's clamping applies to each value.
TEST_F(CPrmCheckerTest, ExtrasKeepTheDimmerAndAreWrittenThroughTheStore)
{
    CCurSceneRW cur(Image(), extras.data());
    extras[28] = 1;  // live dimmer on
    extras[32] = 4;  // port 104 holds kind 4
    std::array<std::uint8_t, prm::kSceneExtrasSize> record{};
    record[2] = 25;  // monitor 1 above its maximum 20
    record[28] = 0;  // the record's dimmer is replaced by the live one
    record[32] = 4;
    record[33] = 30; // port 104 gain
    cur.LoadMonitorRecord(prm::SceneExtrasSpan(record));
    EXPECT_EQ(record[28], 1);
    EXPECT_EQ(cur.Get(0x09000001), 20);
    EXPECT_EQ(cur.Get(0x0900000D), 1);
    EXPECT_EQ(cur.Get(0x0168000E), 30);
    CSceneRW noExtras(Image(), nullptr);
    noExtras.LoadMonitorRecord(prm::SceneExtrasSpan(record)); // nothing to write into
}

// Kinds 1, 2 and 3 select GATE, COMP or both. Reason 1 gives "turned off" and 3 gives "at some
// channels"; any other reason here (0, 2, 7) gives the plain "Cannot turn on".
TEST(CScenePrmCheckNotifierTest, FirstLines)
{
    const struct {
        int kinds;
        int reason;
        const char* text;
    } cases[] = {
        {3, 1, "GATE/COMP are turned off."},
        {3, 3, "Cannot turn on GATE/COMP at some channels."},
        {3, 0, "Cannot turn on GATE/COMP."},
        {1, 1, "GATE is turned off."},
        {1, 3, "Cannot turn on GATE at some channels."},
        {1, 2, "Cannot turn on GATE."},
        {2, 1, "COMP is turned off."},
        {2, 3, "Cannot turn on COMP at some channels."},
        {2, 7, "Cannot turn on COMP."},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(CScenePrmCheckNotifier::FirstLine(c.kinds, c.reason), c.text);
    }
}

// PlainSceneChecker builds base checkers that accept this write, report zero counts and reason,
// and refer back to the store that made them. The two user checkers built directly also accept it.
TEST(CPrmCheckerBaseTest, BaseCheckersLetEverythingPass)
{
    std::array<std::uint8_t, prm::kMixSceneSize> image{};
    CSceneRW store(prm::MixSceneSpan(image), nullptr, prm::PlainSceneChecker);
    for (int n = 0; n < kSceneCheckerCount; ++n) {
        CScenePrmChecker& c = store.GetChecker(n);
        EXPECT_TRUE(c.Check(0x04000006, 1));
        EXPECT_EQ(c.GetRefusedCount(), 0);
        EXPECT_EQ(c.GetFreeCount(), 0);
        EXPECT_EQ(c.GetReason(), 0);
        EXPECT_EQ(&c.GetSceneStore(), &store);
    }
    CPrmCheckerUsrValidValue valid(store);
    CPrmCheckerUsrAcsPrmtLayer layer(store);
    EXPECT_TRUE(valid.Check(0x18000002, 1));
    EXPECT_TRUE(layer.Check(0x18000002, 1));
}

} // namespace
