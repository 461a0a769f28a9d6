/*
 * Tests of the recall filter that merges a recalled scene image with the live one before loading,
 * and of loading scene records through CLibDataScene. The fixture copies the live image into
 * `recalled` and edits it. Filter then writes live values back into it wherever the 18-byte info
 * block, the system settings or a filter object keep them. LibSceneLoadTest adds a fade manager
 * with an offset level scale and ticks the effect service to drive fades. It checks that an
 * offline load fades, an online load does not, and an undo filter loads at once.
 */
#include "LibKindTestSupport.h"

#include "console/library/CLibDataScene.h"
#include "console/library/CLibRecallFilter.h"
#include "console/library/LibSceneRecall.h"

#include <vector>

namespace {

using namespace test;

constexpr int kLevel = 8;
constexpr int kPan = 9;
constexpr int kLink = 3;
constexpr int kSolo = 7;

class LibSceneRecallTest : public CLibKindFixture {
public:
    LibSceneRecallTest() : recalled(Image().begin(), Image().end()) {}

    prm::MixSceneSpan Recalled() { return prm::MixSceneSpan(recalled.data(), prm::kMixSceneSize); }
    void PutRecalled(prm::Address a, std::int32_t v)
    {
        CSceneRW store(Recalled(), nullptr);
        ASSERT_TRUE(SetPrmWithFlags(store, a, v, kPrmFlagClamp));
    }
    std::int32_t GetRecalled(prm::Address a)
    {
        CSceneRW store(Recalled(), nullptr);
        return store.Get(a);
    }
    void Filter(const CLibRecallFilter* object = nullptr)
    {
        // Filter rewrites `recalled` in place, copying from the live image what is kept.
        lib::FilterSceneImage(Recalled(), Image(), std::span<const std::uint8_t, 18>(info), object);
    }
    // Channel bits start at byte 6 of the info block, one per channel, lowest bit first: channel
    // 10 sets bit 2 of byte 7.
    void SetChBit(int n) { info[6 + n / 8] |= static_cast<std::uint8_t>(1u << (n % 8)); }

    std::vector<std::uint8_t> recalled;
    std::array<std::uint8_t, 18> info{};
};

TEST_F(LibSceneRecallTest, WithTheRecallFilterOffTheChannelBitsAreIgnoredButTheGlobalScopeKeeps)
{
    Put(Ch(2, kLevel), -100);
    PutRecalled(Ch(2, kLevel), -300);
    Put(Ch(4, kLevel), -100);
    PutRecalled(Ch(4, kLevel), -300);
    SetChBit(2);
    // This system setting keeps channel 4's live level even though the filter flag in info[0] is
    // off.
    ASSERT_TRUE(sysStore->SetClamped(SysPrmAddress(0x0B, 0, 4), 1));
    Filter();
    EXPECT_EQ(GetRecalled(Ch(2, kLevel)), -300);
    EXPECT_EQ(GetRecalled(Ch(4, kLevel)), -100);

    // The filter flag on: the bit keeps channel 3; a filter object whose mode is off switches it off again.
    recalled.assign(Image().begin(), Image().end());
    PutRecalled(Ch(2, kLevel), -300);
    info[0] = 0x02;
    CLibRecallFilter off(4, false);
    Filter(&off);
    EXPECT_EQ(GetRecalled(Ch(2, kLevel)), -300);
    Filter();
    // Without the filter object the channel bit applies, and the live -100 comes back.
    EXPECT_EQ(GetRecalled(Ch(2, kLevel)), -100);
}

TEST_F(LibSceneRecallTest, APairLinkedLiveButNotInTheSceneWithTheSecondChannelKept)
{
    Put(Ch(0, kLink), 1);
    Put(Ch(0, kLevel), -100);
    Put(Ch(1, kLevel), -120);
    Put(Ch(1, kPan), 10);
    PutRecalled(Ch(0, kLink), 0);
    PutRecalled(Ch(0, kLevel), -300);
    PutRecalled(Ch(1, kLevel), -320);
    PutRecalled(Ch(1, kPan), 100);
    PutRecalled(Ch(0, kPan), 90);
    // The filter flag is on and channel 1's bit is set, so channel 1 of the pair is kept while
    // channel 0 is recalled.
    info[0] = 0x02;
    SetChBit(1);
    Filter();
    EXPECT_EQ(GetRecalled(Ch(0, kLevel)), -300); // channel 1 recalled
    EXPECT_EQ(GetRecalled(Ch(0, kPan)), 90);
    EXPECT_EQ(GetRecalled(Ch(1, kLevel)), -100); // the pair-shared level of live channel 1
    EXPECT_EQ(GetRecalled(Ch(1, kPan)), 10);     // its own live pan
    EXPECT_EQ(GetRecalled(Ch(0, kLink)), 0);
    EXPECT_EQ(GetRecalled(Ch(1, kLink)), 0);
}

TEST_F(LibSceneRecallTest, APairLinkedOnlyInTheSceneWithOneGlobalSwitchEndsUnlinked)
{
    PutRecalled(Ch(0, kLink), 1);
    PutRecalled(Ch(1, kLink), 1);
    // One system switch is set; the pair linked only in the scene ends unlinked on both channels.
    ASSERT_TRUE(sysStore->SetClamped(SysPrmAddress(0x0B, 0, 0), 1));
    Filter();
    EXPECT_EQ(GetRecalled(Ch(0, kLink)), 0);
    EXPECT_EQ(GetRecalled(Ch(1, kLink)), 0);
}

TEST_F(LibSceneRecallTest, SoloOutputPortsAndTalkbackNeverChangeAndAFaderCategoryKeepsEveryFader)
{
    Put(Ch(5, kSolo), 1);
    PutRecalled(Ch(5, kSolo), 0);
    recalled[1472 + 16 * 3] ^= 0x01; // an output-port setting
    recalled[12140] = static_cast<std::uint8_t>(Image()[12140] ^ 1); // talkback on
    Put(Ch(7, kLevel), -50);
    PutRecalled(Ch(7, kLevel), -500);
    PutRecalled(Ch(7, kPan), 30);
    ASSERT_TRUE(sysStore->SetClamped(SysPrmAddress(0x17, 0, 7), 1)); // "Fader"
    Filter();
    EXPECT_EQ(GetRecalled(Ch(5, kSolo)), 1);
    EXPECT_EQ(recalled[1472 + 16 * 3], Image()[1472 + 16 * 3]);
    EXPECT_EQ(recalled[12140], Image()[12140]);
    // The fader category keeps channel 7's live level, while its pan is still recalled from the
    // scene.
    EXPECT_EQ(GetRecalled(Ch(7, kLevel)), -50);
    EXPECT_EQ(GetRecalled(Ch(7, kPan)), 30);
}

TEST_F(LibSceneRecallTest, AnOfflineRecallLoadsTheFilteredImageIntoTheCurrentStore)
{
    CLibDataInfoMemory scenes{0, lib.store};
    CLibDataScene data{scenes};
    SLibScenePrm record;
    // Captures the live image into a full scene record.
    ASSERT_TRUE(data.Capture(record.bytes, 0, 0));
    Put(Ch(9, kLevel), -80);
    Put(Ch(9, kSolo), 1);
    // The front of the captured record is overwritten with the recalled image, and the rest of the
    // capture stays.
    std::copy(recalled.begin(), recalled.end(), record.bytes.begin());
    {
        CSceneRW store(prm::MixSceneSpan(record.bytes.data(), prm::kMixSceneSize), nullptr);
        ASSERT_TRUE(SetPrmWithFlags(store, Ch(9, kLevel), -400, kPrmFlagClamp));
    }
    // Applying as scene 3 with no filter loads the recorded level, while solo keeps its live 1.
    ASSERT_TRUE(data.Apply(record.bytes, 0, 3, nullptr));
    EXPECT_EQ(Get(Ch(9, kLevel)), -400);
    EXPECT_EQ(Get(Ch(9, kSolo)), 1);
}

} // namespace

#include "console/scene/CSceneFade.h"

namespace {

using namespace test;

// A linear scale shifted by 1000, so a fade from -800 to 0 is at -400 halfway whether it moves
// values or positions.
class COffsetScale : public CSceneFadeLevelScale {
public:
    std::int32_t ValueToPosition(std::int32_t value) const override { return value + 1000; }
    std::int32_t PositionToValue(std::int32_t position) const override { return position - 1000; }
};

class LibSceneLoadTest : public LibSceneRecallTest {
public:
    LibSceneLoadTest()
    {
        // The fade manager works on the live scene store, ticks on the `fx` service and uses the
        // offset scale; it is installed globally and removed in the destructor.
        fades.Build(*scene, fx, hmi, &levels);
        SetSceneFadeManager(&fades);
    }
    ~LibSceneLoadTest() override
    {
        SetSceneFadeManager(nullptr);
        SetOnline(false);
    }
    // A scene whose CH 1 fader is at 0, fading over 1.0 s.
    SLibScenePrm FadingScene()
    {
        PutRecalled(Ch(0, kLevel), 0);
        SLibScenePrm record;
        std::copy(recalled.begin(), recalled.end(), record.bytes.begin());
        record.bytes[SLibScenePrm::kInfoOffset] = 0x01;
        record.bytes[SLibScenePrm::kInfoOffset + 2] = 10;
        return record;
    }
    // Only the `fx` service is ticked, which is the one the fades were built on.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            fx.TickAll();
        }
    }

    CLibDataInfoMemory scenes{0, lib.store};
    CLibDataScene data{scenes};
    CMixFxPeriodicalService fx;
    CMixFxPeriodicalService hmi;
    COffsetScale levels;
    CSceneFadeManager fades;
};

TEST_F(LibSceneLoadTest, OfflineAFadingSceneLoadsAndThenFades)
{
    Put(Ch(0, kLevel), -800);
    const SLibScenePrm record = FadingScene();
    ASSERT_TRUE(data.Apply(record.bytes, 0, 7, nullptr));
    // Just after Apply the faded level still holds its old value; 50 ticks reach halfway and 100
    // reach the target.
    EXPECT_EQ(Get(Ch(0, kLevel)), -800);
    Ticks(50);
    EXPECT_EQ(Get(Ch(0, kLevel)), -400);
    Ticks(50);
    EXPECT_EQ(Get(Ch(0, kLevel)), 0);
}

TEST_F(LibSceneLoadTest, OnlineTheImageGoesIntoThePlainStoreWithoutMessagesOrFades)
{
    CDspSceneRW plain(Image(), extras.data());
    SetOnline(true);
    Put(Ch(0, kLevel), -800);
    Put(Ch(2, kLevel), -800);
    PutRecalled(Ch(2, kLevel), -100);
    PutRecalled(Ch(2, kPan), 30); // no pan fade: loaded
    const SLibScenePrm record = FadingScene();
    // Earlier messages are cleared, so the check covers only what Apply sends.
    hooks.sent.clear();
    ASSERT_TRUE(data.Apply(record.bytes, 0, 7, nullptr));
    EXPECT_TRUE(hooks.sent.empty());
    EXPECT_FALSE(fades.IsAnyRunning());
    EXPECT_EQ(Get(Ch(0, kLevel)), -800); // faded parameters keep their present values
    EXPECT_EQ(Get(Ch(2, kLevel)), -800);
    EXPECT_EQ(Get(Ch(2, kPan)), 30);
}

TEST_F(LibSceneLoadTest, AnUndoFilterLoadsAtOnceWithoutAFade)
{
    Put(Ch(0, kLevel), -800);
    const SLibScenePrm record = FadingScene();
    CLibRecallFilter undo(4, false);
    // With this filter object the fading record loads its level at once and starts no fade.
    ASSERT_TRUE(data.Apply(record.bytes, 0, 7, &undo));
    EXPECT_EQ(Get(Ch(0, kLevel)), 0);
    EXPECT_FALSE(fades.IsAnyRunning());
}

} // namespace
