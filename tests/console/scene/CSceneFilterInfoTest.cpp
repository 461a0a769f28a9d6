/*
 * Checks how CSceneFilterInfo turns a parameter address into fade flags, a global switch address,
 * a category switch address and a map/bit position in SSceneInfo, and how IsExcludedFromFade
 * combines those with the scene's own bytes and the global scope values held in a system parameter
 * store. The fixture fills two system record buffers with default values and wraps them in a
 * CPrmSysPrmRW so that SetScope can write scope switches. The scope writes through the store are
 * what the exclusion checks later read. A last test covers the modes of NormalizeSceneInfo.
 */
#include "console/scene/CSceneFilterInfo.h"

#include "console/params/CSysPrmRW.h"
#include "console/params/PrmImageDefaults.h"
#include "console/scene/SceneGlobalScope.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// The store keeps pointers into sys and sys2. Those arrays are declared before store, so they are
// built first and destroyed last, and they hold their default record values before the store is
// made.
class SceneFilterInfoTest : public ::testing::Test {
protected:
    SceneFilterInfoTest()
    {
        (void)prm::ApplySysRecordMode(sys.data(), kPrmModeDefault);
        (void)prm::ApplySys2RecordMode(sys2.data(), kPrmModeDefault);
        store = std::make_unique<CPrmSysPrmRW>(sys.data(), sys2.data());
    }
    // ASSERT_TRUE inside a void helper only leaves the helper, so a failed write is reported but
    // the calling test keeps running.
    void SetScope(int param, int element, int value)
    {
        ASSERT_TRUE(store->SetClamped(scene::GlobalScopeAddress(param, element), value));
    }

    std::array<std::uint8_t, 264> sys{};
    std::array<std::uint8_t, 114> sys2{};
    std::unique_ptr<CPrmSysPrmRW> store;
};

// The element byte 0x05 of the address reappears as the switch's second byte (0x1700050B) and as
// bit 5 in the channel map.
TEST_F(SceneFilterInfoTest, AChannelFaderHasItsGlobalSwitchItsFaderCategoryAndTheLevelFlag)
{
    CSceneFilterInfo info;
    EXPECT_EQ(info.Build(0x04050008), CSceneFilterInfo::kFlagLevel);
    EXPECT_EQ(info.GetGlobalSwitch(), 0x1700050Bu);
    EXPECT_EQ(info.GetCategorySwitch(), 0x17000717u);
    EXPECT_EQ(info.GetMap(), SSceneInfo::kMapCh);
    EXPECT_EQ(info.GetBit(), 5);
}

// kNone marks an address with no switch of that kind. A map and bit of -1 means the address has no
// scene tests at all.
TEST_F(SceneFilterInfoTest, AddressesGetTheirTestsSwitchesAndFlags)
{
    struct SCase {
        prm::Address address;
        int flags;
        prm::Address global;
        prm::Address category;
        int map;
        int bit;
    };
    constexpr prm::Address kNone = prm::kNoAddress;
    const SCase cases[] = {
        {0x04000009, 2, 0x1700000B, 0x17000817, 6, 0},          // CH 1 pan
        {0x041F0010, 0, 0x17001F0B, 0x17000417, 6, 31},         // CH 32 gate
        {0x04000007, 0, 0x1700000B, kNone, 6, 0},               // solo: no category
        {0x07030008, 1, 0x1700030E, 0x17000218, 11, 3},         // AUX 4 level
        {0x0703004E, 2, 0x1700030E, 0x17000918, 11, 3},         // AUX 4 parameter 78
        {0x08010009, 2, 0x1700010C, 0x17000318, 10, 1},         // MAIN R balance
        {0x13000008, 1, 0x1700000D, 0x17000218, 10, 2},         // MAIN C level
        {0x11020063, 0, 0x1700020F, 0x17000618, 12, 2},         // MTX 3 delay
        {0x0B030005, 1, 0x17000311, kNone, 14, 3},              // DCA 4 level
        {0x0A010001, 0, 0x17000110, kNone, 13, 1},              // mute group 2
        {0x0D000001, 0, 0x17000012, kNone, 15, 0},              // FX 1
        {0x0D010001, 0, kNone, kNone, 15, 1},                   // FX 2: no switch
        {0x03000000, 0, 0x17000015, kNone, 4, 0},               // input patch
        {0x0C000000, 0, 0x17000016, kNone, 4, 9},               // output patch
        {0x06000000, 0, kNone, kNone, 4, 4},                    // oscillator
        {0x10000000, 0, kNone, kNone, 4, 13},                   // memory recorder
        {0x01000000, 0, kNone, kNone, -1, -1},                  // input ports: no tests
    };
    for (const SCase& c : cases) {
        // The address is printed in hex, so a failing row can be matched to its table entry.
        SCOPED_TRACE(testing::Message() << std::hex << c.address);
        CSceneFilterInfo info;
        EXPECT_EQ(info.Build(c.address), c.flags);
        EXPECT_EQ(info.GetGlobalSwitch(), c.global);
        EXPECT_EQ(info.GetCategorySwitch(), c.category);
        EXPECT_EQ(info.GetMap(), c.map);
        EXPECT_EQ(info.GetBit(), c.bit);
    }
}

// The fader at 0x04050008 has category switch 0x17000717 and the pan at 0x04050009 has a category
// byte of 8. That is why setting scope category 7 excludes the fader but not the pan.
TEST_F(SceneFilterInfoTest, FadeExclusionFollowsTheFiltersInOrder)
{
    CSceneFilterInfo fader;
    (void)fader.Build(0x04050008);
    CSceneFilterInfo pan;
    (void)pan.Build(0x04050009);
    SSceneInfo scene;
    EXPECT_FALSE(fader.IsExcludedFromFade(scene));
    EXPECT_TRUE(pan.IsExcludedFromFade(scene)); // pan fade off
    // Setting the pan-fade flag in byte 0 lets the pan take part in the fade again.
    scene.bytes[0] |= SSceneInfo::kFlagPanFade;
    EXPECT_FALSE(pan.IsExcludedFromFade(scene));

    // The scene's own map bit for CH element 5 only excludes the fader once the recall-filter flag
    // is also set in byte 0.
    scene.SetBit(SSceneInfo::kMapCh, 5, true);
    EXPECT_FALSE(fader.IsExcludedFromFade(scene)); // recall filter off: the bit is ignored
    scene.bytes[0] |= SSceneInfo::kFlagRecallFilter;
    EXPECT_TRUE(fader.IsExcludedFromFade(scene));
    scene.SetBit(SSceneInfo::kMapCh, 5, false);
    EXPECT_FALSE(fader.IsExcludedFromFade(scene));

    // A set global scope switch for channel 5 excludes the fader whatever the scene bits say. It
    // is reset before the category case so that only one switch is on at a time.
    SetScope(scene::kScopeCh, 5, 1);
    EXPECT_TRUE(fader.IsExcludedFromFade(scene));
    SetScope(scene::kScopeCh, 5, 0);
    SetScope(scene::kScopeChCategory, 7, 1);
    EXPECT_TRUE(fader.IsExcludedFromFade(scene));
    EXPECT_FALSE(pan.IsExcludedFromFade(scene));
}

// Mode 1 clears byte 1 when it is 20 and keeps it when it is 15, without touching the fade time.
// Mode 2 swaps the fade time's two bytes (0x1234 becomes 0x3412). Mode 0 resets every byte to a
// default-built SSceneInfo.
TEST(SceneInfoTest, NormalisationModes)
{
    SSceneInfo info;
    info.bytes[1] = 20;
    info.SetFadeTime(0x1234);
    NormalizeSceneInfo(info, 1);
    EXPECT_EQ(info.bytes[1], 0);
    info.bytes[1] = 15;
    NormalizeSceneInfo(info, 1);
    EXPECT_EQ(info.bytes[1], 15);
    NormalizeSceneInfo(info, 2);
    EXPECT_EQ(info.FadeTime(), 0x3412);
    NormalizeSceneInfo(info, 0);
    EXPECT_EQ(info.bytes, SSceneInfo().bytes);
}

} // namespace
