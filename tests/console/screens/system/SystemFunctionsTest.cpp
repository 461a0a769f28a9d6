// The pieces of INITIALIZE and of the program update that stand alone:
// the system-parameter group resets and copies, the locked-data texts, the
// update's sections, file names, result texts and progress key hook.

#include "console/params/CSysPrmRW.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmImageDefaults.h"
#include "console/params/PrmRecordLayout.h"
#include "console/screens/system/InitializeCmd.h"
#include "console/screens/system/InitializeScreens.h"
#include "console/screens/system/SystemUpdateCmd.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Parameter 25 has four instances: every one of them takes part.
constexpr int kFourInstances = 25;

// Each record is passed through its mode-0 apply step before the store is built over the two
// arrays.
struct SSysRecords {
    SSysRecords()
    {
        (void)prm::ApplySysRecordMode(record.data(), 0);
        (void)prm::ApplySys2RecordMode(record2.data(), 0);
    }
    std::array<std::uint8_t, prm::kSysRecordSize> record{};
    std::array<std::uint8_t, prm::kSys2RecordSize> record2{};
    // Declared after the arrays so the pointers it takes refer to constructed storage.
    CSysPrmRW store{record.data(), record2.data()};
};

// A value of the parameter's range other than its default.
std::int32_t OtherValue(CPrmRW& store, prm::Address address)
{
    std::int32_t low = 0;
    std::int32_t high = 0;
    EXPECT_TRUE(store.GetRange(address, low, high));
    // Picks low unless the default is low, then high: range 0..10 with default 0 gives 10, default
    // 5 gives 0.
    return store.GetDefault(address) == low ? high : low;
}

TEST(SysPrmGroupTest, AResetAndACopyReachEveryInstance)
{
    int instances = 0;
    // The descriptor reports the instance count through the out pointer; the loops rely on it
    // being 4.
    ASSERT_NE(prm::SysParamDescriptor(kFourInstances, 0, &instances), nullptr);
    ASSERT_EQ(instances, 4);
    SSysRecords source;
    SSysRecords destination;
    for (int i = 0; i < instances; ++i) {
        const prm::Address address = SysPrmAddress(kFourInstances, i);
        ASSERT_TRUE(source.store.SetClamped(address, OtherValue(source.store, address)));
    }
    // Copy before reset, so the destination holds the non-default values and the source holds
    // defaults afterwards.
    CopySysPrmGroup(source.store, destination.store, kFourInstances);
    ResetSysPrmGroup(source.store, kFourInstances);
    for (int i = 0; i < instances; ++i) {
        const prm::Address address = SysPrmAddress(kFourInstances, i);
        // OtherValue is recomputed from the source's range and default, which the reset does not
        // change, so it equals what was written.
        EXPECT_EQ(destination.store.Get(address), OtherValue(source.store, address)) << i;
        EXPECT_EQ(source.store.Get(address), source.store.GetDefault(address)) << i;
    }
}

TEST(SysPrmGroupTest, ACopyIntoARecordWithoutTheParameterChangesNothing)
{
    SSysRecords source;
    std::array<std::uint8_t, prm::kSysRecordSize> record{};
    // A store with a null second record; copying group 76 into it must leave its first record byte
    // for byte as before.
    CSysPrmRW onlyFirst(record.data(), nullptr);
    const prm::Address param76 = SysPrmAddress(76);
    ASSERT_TRUE(source.store.SetClamped(param76, OtherValue(source.store, param76)));
    const auto before = record;
    CopySysPrmGroup(source.store, onlyFirst, 76);
    EXPECT_EQ(record, before);
}

TEST(LockedDataTextTest, NamesWhereLockedDataAre)
{
    // With no locked data the text is null, not an empty string.
    EXPECT_EQ(LockedDataText(false, false), nullptr);
    EXPECT_STREQ(LockedDataText(true, false), "Locked data exist in SCENE.");
    EXPECT_STREQ(LockedDataText(false, true), "Locked data exist in LIBRARY.");
    EXPECT_STREQ(LockedDataText(true, true), "Locked data exist in SCENE and LIBRARY.");
}

TEST(UpdateSectionsTest, TheTypeChoosesTheSectionsAndTheModelDropsItsMissingFaders)
{
    using namespace system_update;
    // kTypeSystemKey and kTypeAll both give the full mask 0x0F; the other types give their own
    // sections.
    const struct {
        std::int32_t type;
        std::uint8_t sections;
    } types[] = {
        {kTypeSystemKey, 0x0F}, {kTypeAll, 0x0F}, {kTypeMain, kSectionSystem}, {kTypePanel, kSectionPanel},
        {kTypeFader, kSectionFader1 | kSectionFader2},
    };
    for (const auto& t : types) {
        EXPECT_EQ(UpdateSectionsOfType(t.type), t.sections) << t.type;
    }
    // ApplyModelSections starts each row from the full 0x0F mask; model 0 keeps all of it, the
    // others drop sections.
    const struct {
        int model;
        std::uint8_t kept;
    } models[] = {{0, 0x0F}, {1, 0x0F & ~kSectionFader1}, {2, kSectionSystem | kSectionPanel}, {7, 0x03}};
    for (const auto& m : models) {
        EXPECT_EQ(ApplyModelSections(0x0F, m.model), m.kept) << m.model;
    }
}

TEST(UpdateFilesTest, EachModelHasItsNameAndItsCodeName)
{
    // Model 5 gets the same names as model 2.
    const struct {
        int model;
        const char* name;
        const char* codeName;
    } cases[] = {{0, "KQ-64.PRG", "ZKT64.PRG"}, {1, "KQ-58.PRG", "ZKT58.PRG"}, {2, "KQ-52.PRG", "ZKT52.PRG"},
                 {5, "KQ-52.PRG", "ZKT52.PRG"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ProgramFileName(c.model), c.name);
        EXPECT_EQ(ProgramFileCodeName(c.model), c.codeName);
    }
}

TEST(UpdateResultTextTest, EveryCodeHasItsText)
{
    // Codes 2 to 4 append their detail as (CODE:n), negative ones included; codes 0 and 8 give an
    // empty text.
    const struct {
        std::int32_t code;
        std::int32_t detail;
        const char* text;
    } cases[] = {
        {0, 0, ""},
        {1, 0, "System program."},
        {2, 7, "Panel program (CODE:7)"},
        {3, 12, "Fader 1 program (CODE:12)"},
        {4, -3, "Fader 2 program (CODE:-3)"},
        {5, 0, "System program is not found."},
        {6, 0, "System program is abnormal."},
        {7, 0, "Unsupported system program."},
        {8, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateResultText(c.code, c.detail), c.text) << c.code;
    }
}

TEST(UpdateProgressKeyHookTest, SwallowsTheScreenPanelAndTransportGroups)
{
    // group << 7 is at most 31 * 128 = 3968 here, below 0x1000, so setting that bit never changes
    // the group and the result must not change either.
    for (int group = 0; group < 32; ++group) {
        const bool swallowed = group == 2 || group == 3 || group == 12 || group == 13;
        EXPECT_EQ(UpdateProgressKeyHook(nullptr, group << 7), swallowed) << group;
        EXPECT_EQ(UpdateProgressKeyHook(nullptr, (group << 7) | 0x1000), swallowed) << group << " with SHIFT";
    }
}

} // namespace
