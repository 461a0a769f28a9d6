/*
 * Tests how scene stores map addresses onto a mix image and its extras, and how plain, current and
 * DSP stores differ in what a write triggers. CPrmModelFixture supplies image, extras, the service
 * whose Tick delivers anchor marks, and hooks that record sent values, modified marks, DSP
 * commands, racks and whole-scene loads. The resolve tests pin the byte offsets of sample
 * addresses, the refusals, port kind tags and effect units described by their unit type. The write
 * tests check clamping, which store forwards or marks, and that rebinding and image loads reach
 * every live store.
 */
#include "console/params/CSceneRW.h"

#include "console/params/CPrmUnitTypeInfo.h"
#include "console/params/PrmCheckerSupport.h"
#include "PrmTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class CSceneRWTest : public testing::Test, public test::CPrmModelFixture {
protected:
    // Reads 16 bits at a byte offset through memcpy, in host order.
    std::int16_t S16At(int offset) const
    {
        std::int16_t v;
        std::memcpy(&v, image.data() + offset, 2);
        return v;
    }
    void PutS16(int offset, std::int16_t v) { std::memcpy(image.data() + offset, &v, 2); }
};

TEST_F(CSceneRWTest, ResolvesIntoTheImageBlocks)
{
    CSceneRW store(Image(), extras.data());
    // Each case pairs an address with the image byte its member starts at: block base, plus index
    // times element size, plus the parameter's offset. For example 0x04050008 is block 4, index 5,
    // parameter 8: 3160 + 5 * 210 + 16 = 4226.
    const struct {
        prm::Address address;
        int offset; // in the image
    } cases[] = {
        {0x04050008, 3160 + 5 * 210 + 16},
        {0x041F0339, 3160 + 31 * 210 + 125},
        {0x07070000, 10348 + 7 * 160},
        {0x08010008, 9880 + 156 + 14},
        {0x13050008, 10192 + 14}, // MAIN C ignores the index
        {0x11030065, 11628 + 3 * 128 + 124},
        {0x031F0000, 2944 + 31},
        {0x0C5B0000, 2976 + 91 * 2},
        {0x05000006, 12140 + 2},
        {0x06000003, 12140 + 8},
        {0x0A030008, 12166 + 3 * 56 + 55},
        {0x0B00000A, 12390 + 58},
        {0x0D030001, 12630 + 3 * 284 + 12},
        {0x0E020001, 13766 + 2 * 278 + 12},
        {0x0F030005, 14878 + 3 * 8 + 6},
        {0x10000101, 14910 + 4},
        {0x12000001, 14918 + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address);
        SPrmResolved r;
        ASSERT_TRUE(store.Resolve(c.address, r));
        EXPECT_EQ(r.member, image.data() + c.offset);
        EXPECT_EQ(r.address, c.address);
        EXPECT_NE(r.desc, nullptr);
    }
}

TEST_F(CSceneRWTest, RefusesWhatHasNoPlace)
{
    CSceneRW store(Image(), extras.data());
    SPrmResolved r;
    // Each address is past some limit, for example index 0x20 of block 4, index 8 of block 7,
    // parameter 0x80, block 0x14 or 0x17, or all ones; a refused address reads 0 and refuses
    // writes.
    for (prm::Address a : {0x04200008u, 0x07080008u, 0x08020008u, 0x0D040001u, 0x015C0000u, 0x07000004u,
                           0x14000000u, 0x00000000u, 0x17000000u, 0x04000080u, 0x04000439u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(testing::Message() << std::hex << a);
        EXPECT_FALSE(store.Resolve(a, r));
        EXPECT_EQ(store.Get(a), 0);
        EXPECT_FALSE(store.SetClamped(a, 1));
    }
}

TEST_F(CSceneRWTest, ExtrasHoldTheMonitorAndInputPort104)
{
    // Without extras, neither monitor block 9 nor input port 0x68 (104) resolves.
    CSceneRW plain(Image(), nullptr);
    SPrmResolved r;
    EXPECT_FALSE(plain.Resolve(0x0900000E, r));
    EXPECT_FALSE(plain.Resolve(0x0168000E, r));

    CSceneRW store(Image(), extras.data());
    ASSERT_TRUE(store.Resolve(0x0905000E, r)); // index ignored
    EXPECT_EQ(r.member, extras.data() + 30);
    extras[32] = 4; // input port 104 holds kind 4
    ASSERT_TRUE(store.Resolve(0x0168000E, r));
    // Port 104's kind byte is extras 32 and its parameter 0x0E is at extras 33; a kind-3 parameter
    // is refused while the tag reads 4.
    EXPECT_EQ(r.member, extras.data() + 33);
    EXPECT_FALSE(store.Resolve(0x0168000B, r)); // a kind-3 parameter
}

TEST_F(CSceneRWTest, PortParametersFollowTheKindTag)
{
    CSceneRW store(Image(), extras.data());
    // Port elements take 16 bytes; input port 81 starts at 1296, and its first byte is the kind
    // tag.
    const int port = 81 * 16;
    image[port] = 3;
    SPrmResolved a;
    SPrmResolved b;
    // With kind 3, parameter 0x0B resolves to the byte after the tag whatever the sub-index, while
    // parameter 1 is refused.
    ASSERT_TRUE(store.Resolve(0x0151000B, a));
    ASSERT_TRUE(store.Resolve(0x0151030B, b));
    EXPECT_EQ(a.member, b.member);
    EXPECT_EQ(a.member, image.data() + port + 1);
    EXPECT_FALSE(store.Resolve(0x01510001, a));
    image[port] = 0x80; // no board: only the tag and the raw bytes
    EXPECT_FALSE(store.Resolve(0x0151000B, a));
    EXPECT_TRUE(store.Resolve(0x01510E12, a));
    EXPECT_EQ(store.Get(0x01510000), 128); // the tag reads unsigned
}

// Records which type, parameter and sub-type the unit lookups asked for.
class CRecordingTypeInfo : public CPrmUnitTypeInfo {
public:
    // Records its arguments and then defers to the base lookup, so the descriptors returned are
    // unchanged.
    const SPrmDesc* FxParamDescriptor(int type, int param, int eqMode) const override
    {
        lastType = type;
        lastParam = param;
        lastMode = eqMode;
        return CPrmUnitTypeInfo::FxParamDescriptor(type, param, eqMode);
    }
    mutable int lastType = -9;
    mutable int lastParam = -9;
    mutable int lastMode = -9;
};

TEST_F(CSceneRWTest, EffectParametersAreDescribedByTheUnitType)
{
    CRecordingTypeInfo info;
    SetPrmUnitTypeInfo(&info);
    // Restores the default type info even when an assertion leaves the test early.
    struct SRestore {
        ~SRestore() { SetPrmUnitTypeInfo(nullptr); }
    } restore;
    CSceneRW store(Image(), extras.data());
    // Effect unit 1 starts 284 bytes after unit 0 at 12630; offsets 12, 14 and 126 within it hold
    // the type and the two sub-types.
    const int unit1 = 12630 + 284;
    PutS16(unit1 + 12, 12);   // type 12: 112 parameters
    PutS16(unit1 + 14, 3);    // sub-type of parameters 0 to 55
    PutS16(unit1 + 126, 7);   // sub-type of parameters 56 to 111
    SPrmResolved r;
    // 0x0D013C02 is block 0x0D, unit 1, sub-index 0x3C = 60, parameter 2; the member is at unit +
    // 14 + 2 * 60, and since 60 is past 55 the lookup gets the second sub-type, 7.
    ASSERT_TRUE(store.Resolve(0x0D013C02, r)); // sub-index 60
    EXPECT_EQ(r.member, image.data() + unit1 + 14 + 120);
    EXPECT_EQ(info.lastType, 12);
    EXPECT_EQ(info.lastParam, 60);
    EXPECT_EQ(info.lastMode, 7);
    // Sub-index 10 lies in 0..55, so the lookup gets the first sub-type, 3.
    ASSERT_TRUE(store.Resolve(0x0D010A02, r));
    EXPECT_EQ(info.lastMode, 3);
    // Sub-index 100 (0x64) fits type 12's 112 parameters but not type 1's 33; type -1 accepts up
    // to 127 (0x7F).
    EXPECT_TRUE(store.Resolve(0x0D016402, r)); // 100 < 112
    PutS16(unit1 + 12, 1);                    // 33 parameters
    EXPECT_FALSE(store.Resolve(0x0D016402, r));
    PutS16(unit1 + 12, -1); // no effect: the placeholder row covers all 128
    EXPECT_TRUE(store.Resolve(0x0D017F02, r));
}

TEST_F(CSceneRWTest, ScenePrmWritesClampThroughSlotFour)
{
    CSceneRW store(Image(), extras.data());
    EXPECT_TRUE(store.SetClamped(0x04000009, 200)); // pan 1..127
    EXPECT_EQ(store.Get(0x04000009), 127);
    // As in the base store, the over-range value is refused with mask 6 and clamped with mask 14.
    EXPECT_FALSE(SetPrmWithFlags(store, 0x04000009, 200, 6));
    EXPECT_TRUE(SetPrmWithFlags(store, 0x04000009, 200, 14));
    EXPECT_TRUE(store.ResetToDefault(0x04000009));
    EXPECT_EQ(store.Get(0x04000009), 64);
    // Block 4 parameter 8 defaults to -32768, and writing that value to strip 5 stores it at 4226.
    EXPECT_EQ(store.GetDefault(0x04000008), -32768);
    EXPECT_TRUE(store.SetClamped(0x04050008, -32768));
    EXPECT_EQ(S16At(3160 + 5 * 210 + 16), -32768); // host order in the image
}

TEST_F(CSceneRWTest, PlainStoreAnnouncesAndForwardsNothing)
{
    CSceneRW store(Image(), extras.data());
    // A plain store writes, but it marks no anchor and calls no hook.
    EXPECT_TRUE(store.SetClamped(0x04000006, 1));
    EXPECT_EQ(store.Get(0x04000006), 1);
    EXPECT_FALSE(GetScenePrmNotifier()->GetWideAnchor().IsDirty());
    EXPECT_TRUE(hooks.sent.empty());
    EXPECT_TRUE(hooks.modified.empty());
}

TEST_F(CSceneRWTest, CurrentStoreForwardsOnlyWithFlagFour)
{
    // Checkers that let everything pass: only the forwarding is looked at here.
    const auto pass = prm::PlainSceneChecker;
    // On the current store a mask containing 4 forwards: 15 sends, 11 does not, and the DSP store
    // sends nothing even with 15.
    CCurSceneRW cur(Image(), extras.data(), nullptr, pass);
    CDspSceneRW dsp(Image(), extras.data(), nullptr, pass);
    EXPECT_TRUE(SetPrmWithFlags(cur, 0x04020006, 1, 15));
    EXPECT_TRUE(SetPrmWithFlags(cur, 0x04020007, 1, 11));
    EXPECT_TRUE(SetPrmWithFlags(dsp, 0x04030006, 1, 15));
    ASSERT_EQ(hooks.sent.size(), 1u);
    EXPECT_EQ(hooks.sent[0], std::make_pair(prm::Address{0x04020006}, 1));
    EXPECT_EQ(hooks.modified.size(), 3u); // every live-mix write asks for the mark
    // Writing the stored value: success, no mark, nothing sent.
    EXPECT_TRUE(SetPrmWithFlags(cur, 0x04020006, 1, 15));
    EXPECT_EQ(hooks.sent.size(), 1u);
    EXPECT_EQ(hooks.modified.size(), 3u);
    // SetClamped from 1 to 0 forwards as well, so sent grows to 2.
    EXPECT_TRUE(cur.SetClamped(0x04020006, 0));
    EXPECT_EQ(hooks.sent.size(), 2u);
}

TEST_F(CSceneRWTest, WritingTheStoredValueMarksNoAnchor)
{
    CCurSceneRW cur(Image(), extras.data());
    CPrmNotifier* n = GetScenePrmNotifier();
    EXPECT_TRUE(cur.SetClamped(0x04000009, 0)); // clamps to 1, differs from 0
    // Tick delivers the marks from that write, so the checks below start with no dirty anchor.
    service.Tick();
    // 1 is already stored, so neither the wide anchor nor the parameter's anchor gets dirty;
    // writing 2 dirties both.
    EXPECT_TRUE(cur.SetClamped(0x04000009, 1));
    EXPECT_FALSE(n->GetWideAnchor().IsDirty());
    EXPECT_FALSE(n->FindAnchor(0x04000009)->IsDirty());
    EXPECT_TRUE(cur.SetClamped(0x04000009, 2));
    EXPECT_TRUE(n->FindAnchor(0x04000009)->IsDirty());
    EXPECT_TRUE(n->GetWideAnchor().IsDirty());
}

TEST_F(CSceneRWTest, DspCommandsRacksAndWholeImages)
{
    CCurSceneRW cur(Image(), extras.data());
    CDspSceneRW dsp(Image(), extras.data());
    // The current store posts command 4, 5 packed as 0x16040500; the DSP store posts nothing.
    cur.PostDspCmd(4, 5);
    EXPECT_EQ(hooks.commands, std::vector<prm::Address>{0x16040500u});
    dsp.PostDspCmd(4, 5);
    EXPECT_EQ(hooks.commands.size(), 1u);

    PutS16(13766 + 12, 12); // GEQ 1 type 12
    // Refreshing GEQ rack 0 posts 0x16020000 and records rack (68, 0); refreshing FX rack 4 adds
    // no rack entry here.
    cur.RefreshGeqRack(0, -1);
    EXPECT_EQ(hooks.commands.back(), 0x16020000u);
    ASSERT_EQ(hooks.racks.size(), 1u);
    EXPECT_EQ(hooks.racks[0], std::make_pair(68, 0));
    EXPECT_TRUE(hooks.sent.empty()); // re-announced without forwarding values
    cur.RefreshFxRack(4, -1);
    EXPECT_EQ(hooks.racks.size(), 1u);

    std::array<std::uint8_t, prm::kMixSceneSize> other{};
    other[2944] = 7;
    SetOnline(true);
    // Loading a whole image online makes the new bytes readable at once, reports one whole scene
    // as -1 and marks every anchor.
    cur.LoadImage(prm::MixSceneSpan(other));
    EXPECT_EQ(cur.Get(0x03000000), 7);
    EXPECT_EQ(hooks.wholeScenes, std::vector<int>{-1});
    for (int a = 0; a < CPrmNotifier32::kAnchorCount; ++a) {
        EXPECT_TRUE(GetScenePrmNotifier()->GetAnchor(a)->IsDirty());
    }
}

TEST_F(CSceneRWTest, LiveStoresRebindTogether)
{
    CCurSceneRW cur(Image(), extras.data());
    CDspSceneRW dsp(Image(), extras.data());
    CSceneRW plain(Image(), extras.data());
    std::array<std::uint8_t, prm::kMixSceneSize> other{};
    other[2944 + 3] = 9;
    // Only the two live stores, current and DSP, move onto other without extras; the plain store
    // keeps the fixture image.
    CDspSceneRW::RebindLiveStores(prm::MixSceneSpan(other), nullptr);
    EXPECT_EQ(cur.Get(0x03030000), 9);
    EXPECT_EQ(dsp.Get(0x03030000), 9);
    EXPECT_EQ(plain.Get(0x03030000), 0);
    EXPECT_EQ(cur.Get(0x09000000), 0); // no extras any more
    EXPECT_EQ(CDspSceneRW::LiveStores().Count(), 2);
}

TEST_F(CSceneRWTest, BuildingAStoreDoesNotMakeItCurrent)
{
    CCurSceneRW cur(Image(), extras.data());
    SetCurrentPrmRW(&cur);
    {
        // Building a store leaves the current store as it was, both during the new store's life
        // and after it.
        CSceneRW temporary(Image(), nullptr);
        EXPECT_EQ(&GetCurrentPrmRW(), &cur);
    }
    EXPECT_EQ(&GetCurrentPrmRW(), &cur);
}

} // namespace
