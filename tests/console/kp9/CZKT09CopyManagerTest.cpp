/*
 * Tests for the KP-9 copy manager, which sends the chosen sections of a source image to each
 * marked unit in turn. Start builds a unit map and opens one progress window, then the manager
 * sends an image to the first unit and waits for that unit's reply or for a watch to run out. A
 * timeout gives one resend per unit; a second timeout, a ZIRA status change or a new Start ends
 * the transfer. Every unit in the map gets a transfer end, and the marks on the screen are cleared
 * only after a complete copy. A recording view and a counting screen stand in for the UI.
 */
#include "console/kp9/CZKT09CopyManager.h"
#include "console/kp9/ZKT09BulkRouting.h"
#include "tests/console/kp9/KP9TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zkt09;
using test::CKp9Fixture;
using Bulk = test::SRecordedSends::SBulk;

namespace {

// Records every progress title, and every message as "kind|title|text1|text2|button"; a null text2
// becomes empty. OpenProgress returns nullptr, so no window exists.
struct SRecordingTransferView : CZKT09TransferView {
    std::vector<std::string> titles;
    std::vector<std::string> shown;
    CHMIWindow* OpenProgress(const char* title, CCmdHandler* /*command*/, CHMIWindow* /*owner*/) override
    {
        titles.emplace_back(title);
        return nullptr;
    }
    void ShowMessage(EKind kind, const char* title, const char* text1, const char* text2, const char* button,
                     CHMIWindow* /*owner*/) override
    {
        shown.push_back(std::string(kind == kError ? "ERROR" : "MESSAGE") + "|" + title + "|" + text1 + "|" +
                        (text2 != nullptr ? text2 : "") + "|" + button);
    }
};

// Counts mark clears so tests can check whether marks were kept, and gives a null message owner.
class CMarkScreen : public CZKT09TransferScreen {
public:
    void ClearAllMarks() override { ++cleared; }
    CHMIWindow* GetMessageOwner() override { return nullptr; }
    int cleared = 0;
};

// Expected messages in the view's recorded format.
const std::string kCompleted = "MESSAGE|KP-9 COPY|Completed.||CLOSE";
const std::string kNotCopied =
    "ERROR|KP-9 COPY|Some units were not copied correctly.|(Checkmark on those units will not be cleared)|CLOSE";
const std::string kBroken = "ERROR|KP-9 COPY|ZIRA connection was broken.||CLOSE";

// One 10 s watch in 10 ms ticks.
constexpr int kWatchTicks = 1000;

class CZKT09CopyManagerTest : public testing::Test, public CKp9Fixture {
protected:
    CZKT09CopyManagerTest()
    {
        // The view is attached, the source image is named SOURCE and port 1 lists 2, 3, 5, 7;
        // clearing `sends` afterwards leaves only what Start causes.
        Copies().SetView(&view);
        Report(1, {2, 3, 5, 7});
        (void)InitZKT09UnitImage(source.data(), kModeDefault, "SOURCE");
        sends.Clear();
    }
    // SetView(nullptr) is undone before `view`, a member, is destroyed.
    ~CZKT09CopyManagerTest() override { Copies().SetView(nullptr); }

    CZKT09CopyManager& Copies() { return Model().Copies(); }
    // The default sections value 15 sets all four section bits the copy tests use, and the screen
    // defaults to the fixture's own.
    void Start(int port, std::initializer_list<int> units, std::uint32_t sections = 15,
               CZKT09TransferScreen* from = nullptr)
    {
        CZiraSplitDevMap map;
        for (const int unit : units) (void)map.Set(CZiraSplitDevMap::Bit(port, unit));
        Copies().Start(source.data(), sections, map, from != nullptr ? from : screen.get(), nullptr);
    }
    static Bulk ImageTo(int port, int unit) { return {port, unit, CZKT09LinkSends::kBulkImage, 0, -1}; }
    std::int32_t UnitValue(int port, int unit, prm::Address address)
    {
        return GetCurZKT09PrmRW().Get(address | UnitOffset(port, unit));
    }

    SRecordingTransferView view;
    std::unique_ptr<CMarkScreen> screen = std::make_unique<CMarkScreen>();
    std::array<std::uint8_t, kImageSize> source{};
};

TEST_F(CZKT09CopyManagerTest, AnEmptyMapStartsNothing)
{
    // An empty map opens no progress window and sends no bulk or end.
    Start(1, {});
    EXPECT_FALSE(Copies().IsRunning());
    EXPECT_TRUE(view.titles.empty());
    EXPECT_TRUE(view.shown.empty());
    EXPECT_TRUE(sends.bulks.empty());
    EXPECT_TRUE(sends.transferEnds.empty());
}

TEST_F(CZKT09CopyManagerTest, OneUnitHasNoStepCountAndCompletesWithItsAcknowledgement)
{
    Start(1, {3});
    ASSERT_TRUE(Copies().IsRunning());
    EXPECT_EQ(view.titles, (std::vector<std::string>{"KP-9 COPY"}));
    // A single unit gets no step count (-1); three units give a count of 3.
    EXPECT_EQ(Copies().GetCommand()->GetCount(), -1);
    EXPECT_EQ(sends.bulks, (std::vector<Bulk>{ImageTo(1, 3)}));
    EXPECT_EQ(Copies().GetCurrentUnit(), CZiraSplitDevMap::Bit(1, 3));
    EXPECT_TRUE(view.shown.empty());

    // The current unit's acknowledgement completes the copy: the message is shown, the marks are
    // cleared and the unit gets its transfer end.
    Copies().OnUnitReply(1, 3, -1);
    EXPECT_FALSE(Copies().IsRunning());
    EXPECT_EQ(view.shown, (std::vector<std::string>{kCompleted}));
    EXPECT_EQ(screen->cleared, 1);
    EXPECT_EQ(sends.transferEnds, (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(Copies().GetCurrentUnit(), -1);
    // Nothing more after the end.
    service.Tick(3 * kWatchTicks);
    EXPECT_EQ(sends.bulks.size(), 1u);
    EXPECT_EQ(view.shown.size(), 1u);
}

TEST_F(CZKT09CopyManagerTest, UnitsFollowOneAnotherAndOtherRepliesOnlyAdvanceTheProgress)
{
    Start(1, {2, 5, 7});
    EXPECT_EQ(Copies().GetCommand()->GetCount(), 3);
    EXPECT_EQ(sends.bulks, (std::vector<Bulk>{ImageTo(1, 2)}));

    // A reply from a unit still to come only moves the progress position.
    Copies().OnUnitReply(1, 7, -1); // not the current unit
    EXPECT_EQ(Copies().GetCommand()->GetPosition(), 1);
    EXPECT_EQ(sends.bulks.size(), 1u);
    // The port is matched as well as the id, so A-2 does not count as B-2.
    Copies().OnUnitReply(0, 2, -1); // same id, other port
    EXPECT_EQ(sends.bulks.size(), 1u);

    Copies().OnUnitReply(1, 2, -1);
    EXPECT_EQ(sends.bulks, (std::vector<Bulk>{ImageTo(1, 2), ImageTo(1, 5)}));
    // Half a watch passes before unit 5 replies, which stays short of a resend.
    service.Tick(kWatchTicks / 2);
    Copies().OnUnitReply(1, 5, -1);
    Copies().OnUnitReply(1, 7, -1);
    EXPECT_EQ(sends.bulks, (std::vector<Bulk>{ImageTo(1, 2), ImageTo(1, 5), ImageTo(1, 7)}));
    EXPECT_EQ(view.shown, (std::vector<std::string>{kCompleted}));
    EXPECT_EQ(sends.transferEnds, (std::vector<std::pair<int, int>>{{1, 2}, {1, 5}, {1, 7}}));
}

// Each destination receives its own image with only the chosen sections of the source.
TEST_F(CZKT09CopyManagerTest, EachUnitGetsItsOwnImageWithTheChosenSections)
{
    constexpr prm::Address kSourceLevel = 0x0800000E | 2 << 13;
    constexpr prm::Address kName = 0x50000000;
    struct SCase {
        std::uint32_t sections;
        bool levelCopied;
    };
    // Only section bit 1 carries the level: it is copied for 1 and 15, and left alone for 0, 2, 4
    // and 8.
    const SCase cases[] = {{0, false}, {1, true}, {2, false}, {4, false}, {8, false}, {15, true}};
    CZKT09PrmRW sourceStore(source.data());
    ASSERT_TRUE(sourceStore.SetClamped(kSourceLevel, -300));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sections);
        // Each case resets both destinations to -100, so a -300 can only come from that case's
        // copy.
        for (const int unit : {3, 5}) ASSERT_TRUE(GetCurZKT09PrmRW().SetClamped(kSourceLevel | UnitOffset(1, unit), -100));
        const std::int32_t name3 = UnitValue(1, 3, kName);
        Start(1, {3, 5}, c.sections);
        Copies().OnUnitReply(1, 3, -1);
        Copies().OnUnitReply(1, 5, -1);
        EXPECT_FALSE(Copies().IsRunning());
        for (const int unit : {3, 5}) EXPECT_EQ(UnitValue(1, unit, kSourceLevel), c.levelCopied ? -300 : -100);
        // The destination keeps its own name in every case.
        EXPECT_EQ(UnitValue(1, 3, kName), name3);
    }
}

TEST_F(CZKT09CopyManagerTest, AUnitThatNeverAnswersGetsItsImageTwiceThenTheTransferEnds)
{
    Start(1, {3, 5});
    // One tick short of the watch nothing is resent; at the full watch the same image goes out
    // again.
    service.Tick(kWatchTicks - 1);
    EXPECT_EQ(sends.bulks.size(), 1u);
    service.Tick(1);
    EXPECT_EQ(sends.bulks, (std::vector<Bulk>{ImageTo(1, 3), ImageTo(1, 3)}));
    EXPECT_TRUE(view.shown.empty());
    // The second watch expires without a reply, which ends the transfer with the failure message.
    service.Tick(kWatchTicks);
    EXPECT_EQ(view.shown, (std::vector<std::string>{kNotCopied}));
    EXPECT_FALSE(Copies().IsRunning());
    // The remaining unit gets nothing but the end; the marks stay.
    EXPECT_EQ(sends.bulks.size(), 2u);
    EXPECT_EQ(sends.transferEnds, (std::vector<std::pair<int, int>>{{1, 3}, {1, 5}}));
    EXPECT_EQ(screen->cleared, 0);
    // A late acknowledgement changes nothing.
    Copies().OnUnitReply(1, 3, -1);
    EXPECT_EQ(sends.bulks.size(), 2u);
    EXPECT_EQ(view.shown.size(), 1u);
}

// A unit answering its resend does not use up the next unit's resend.
TEST_F(CZKT09CopyManagerTest, EveryUnitHasItsOwnResend)
{
    Start(1, {3, 5});
    // After one watch unit 3 has its resend, and its reply then moves on to unit 5.
    service.Tick(kWatchTicks);
    Copies().OnUnitReply(1, 3, -1);
    EXPECT_EQ(sends.bulks, (std::vector<Bulk>{ImageTo(1, 3), ImageTo(1, 3), ImageTo(1, 5)}));
    // Unit 5 still gets its own resend after a full watch, so no failure is shown.
    service.Tick(kWatchTicks);
    EXPECT_TRUE(view.shown.empty());
    EXPECT_EQ(sends.bulks.back(), ImageTo(1, 5));
    EXPECT_EQ(sends.bulks.size(), 4u);
    Copies().OnUnitReply(1, 5, -1);
    EXPECT_EQ(view.shown, (std::vector<std::string>{kCompleted}));
}

TEST_F(CZKT09CopyManagerTest, AZiraStatusChangeAbortsTheTransfer)
{
    Start(1, {2, 3, 5});
    Copies().OnUnitReply(1, 2, -1);
    // A refresh from any ZIRA status listener aborts the transfer.
    GetZiraStatusListeners().ForEach([](CUIZIRAStatusListener& listener) { listener.OnZiraRefresh(); });
    EXPECT_EQ(view.shown, (std::vector<std::string>{kBroken}));
    EXPECT_FALSE(Copies().IsRunning());
    // Unit 3's image had gone out on unit 2's reply; 5 never gets one, yet all three get a
    // transfer end.
    EXPECT_EQ(sends.bulks, (std::vector<Bulk>{ImageTo(1, 2), ImageTo(1, 3)}));
    EXPECT_EQ(sends.transferEnds, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {1, 5}}));
    service.Tick(3 * kWatchTicks);
    EXPECT_EQ(sends.bulks.size(), 2u);
    // Without a transfer a status change shows nothing.
    GetZiraStatusListeners().ForEach([](CUIZIRAStatusListener& listener) { listener.OnZiraRefresh(); });
    EXPECT_EQ(view.shown.size(), 1u);
}

TEST_F(CZKT09CopyManagerTest, AScreenThatGoesMidTransferIsNotTouched)
{
    Start(1, {3});
    // The screen is destroyed while the copy is still running; completion still shows its message
    // and does not reach the destroyed screen.
    screen.reset();
    Copies().OnUnitReply(1, 3, -1);
    EXPECT_EQ(view.shown, (std::vector<std::string>{kCompleted}));
    EXPECT_FALSE(Copies().IsRunning());
}

TEST_F(CZKT09CopyManagerTest, ANewStartEndsThePreviousTransfer)
{
    Start(1, {3});
    auto second = std::make_unique<CMarkScreen>();
    Start(1, {5}, 15, second.get());
    // The second Start ends the first transfer, so unit 3 gets its transfer end.
    EXPECT_EQ(sends.transferEnds, (std::vector<std::pair<int, int>>{{1, 3}}));
    // A late reply from the first transfer's unit does not end the new one.
    Copies().OnUnitReply(1, 3, -1);
    EXPECT_TRUE(Copies().IsRunning());
    // The first screen left the manager with its transfer.
    screen.reset();
    Copies().OnUnitReply(1, 5, -1);
    // The marks cleared are the second screen's.
    EXPECT_EQ(second->cleared, 1);
    EXPECT_EQ(view.shown, (std::vector<std::string>{kCompleted}));
}

TEST_F(CZKT09CopyManagerTest, ImageAcknowledgementsFromTheConsoleReachTheCopy)
{
    Start(1, {3, 5});
    // A memory-name reply is not an image acknowledgement and does not advance the copy.
    ApplyZKT09BulkReply(1, 3, CZKT09LinkSends::kBulkMemoryName, 0, 0);
    EXPECT_EQ(sends.bulks.size(), 1u);
    ApplyZKT09BulkReply(1, 3, CZKT09LinkSends::kBulkImage, 0, 0);
    EXPECT_EQ(sends.bulks, (std::vector<Bulk>{ImageTo(1, 3), ImageTo(1, 5)}));
    ApplyZKT09BulkReply(1, 5, CZKT09LinkSends::kBulkImage, 0, 0);
    EXPECT_EQ(view.shown, (std::vector<std::string>{kCompleted}));
}

} // namespace
