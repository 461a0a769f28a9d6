// What NB-70M LOAD/SAVE lists and what a loaded configuration writes into
// a merge unit.

#include "console/screens/mergeunit/ZKT70LoadSave.h"
#include "console/stage/CPrmZKT70RW.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ZKT70ListEntry, FoldersAndConfigurationFilesInAnyCase)
{
    // Folders are listed whatever their name. A file is listed only when its name ends in a dot
    // and NB7CFG, in any case. So a shorter or longer extension, a name with no dot, or a further
    // suffix is left out.
    const struct {
        const char* name;
        std::uint16_t attributes;
        bool listed;
    } cases[] = {
        {"NB70M00.NB7CFG", 0, true},  {"live.nb7cfg", 0, true},  {"Mix.Nb7CfG", 0, true},
        {"A.NB7CF", 0, false},        {"A.NB7CFGX", 0, false},   {"NB7CFG", 0, false},
        {"A.NB7CFG.BAK", 0, false},   {"PROJ00.Q5PJ", 0, false}, {"OLD", kDiskAttrFolder, true},
        {"X.TXT", kDiskAttrFolder, true},
    };
    for (const auto& c : cases) {
        SDiskFindRecord record;
        record.name = c.name;
        record.attributes = c.attributes;
        EXPECT_EQ(IsZKT70ListEntry(record), c.listed) << c.name;
    }
}

class ZKT70ApplyTest : public ::testing::Test {
protected:
    // The unit store is shared and outlives each test, so every unit is reset afterwards.
    ~ZKT70ApplyTest() override
    {
        for (int unit = 0; unit < zkt70::kUnitCount; ++unit) GetCurZKT70PrmRW().ResetUnit(unit);
    }
    static std::vector<std::uint8_t> Image(int unit)
    {
        const SZKT70Image* image = GetCurZKT70PrmRW().GetUnitImage(unit);
        return {image->begin(), image->end()};
    }
    // The configuration bytes of a unit as the file carries them.
    static zkt70_file::SConfigImage Config(int unit)
    {
        zkt70_file::SConfigImage config{};
        const SZKT70Image* image = GetCurZKT70PrmRW().GetUnitImage(unit);
        // The configuration is the unit image's bytes from kConfigFirst on, as many as the file's
        // image holds.
        std::copy_n(image->begin() + zkt70::kConfigFirst, config.size(), config.begin());
        return config;
    }
    static std::int32_t Get(prm::Address address) { return GetCurZKT70PrmRW().Get(address); }
};

TEST_F(ZKT70ApplyTest, PatchesAndTheOptionReachOnlyTheGivenPort)
{
    CCurZKT70PrmRW& store = GetCurZKT70PrmRW();
    // Unit B's configuration: merged channel 5 from port 2 channel 3, output 7 of port 4 from console 12,
    // the option on, and a device name that the load must not carry.
    ASSERT_TRUE(store.SetClamped(zkt70::Address(1, zkt70::kBlockMergePatch, 5, 0, 0), 2));
    ASSERT_TRUE(store.SetClamped(zkt70::Address(1, zkt70::kBlockMergePatch, 5, 0, 1), 3));
    ASSERT_TRUE(store.SetClamped(zkt70::Address(1, zkt70::kBlockOutputPatch, 3, 7, 0), 12));
    ASSERT_TRUE(store.SetClamped(zkt70::Address(1, zkt70::kBlockSelfInfo, 0, 0, zkt70::kSelfSplitMerged), 1));
    // The port model is written on unit B but does not appear in the expected image of unit A.
    ASSERT_TRUE(store.SetClamped(zkt70::Address(1, zkt70::kBlockPortInfo, 2, 0, zkt70::kPortModel), 3));
    const zkt70_file::SConfigImage config = Config(1);
    const std::vector<std::uint8_t> unitB = Image(1);
    std::vector<std::uint8_t> expected = Image(0);
    // Merge patches take two bytes per merged channel, port then channel, so channel 5 sits at 10
    // and 11.
    expected[zkt70::kMergePatchAt + 10] = 2;
    expected[zkt70::kMergePatchAt + 11] = 3;
    // Output patches take 40 bytes per port, with the port index counting from zero: output 7 of
    // index 3 sits at 3 * 40 + 7.
    expected[zkt70::kOutputPatchAt + 3 * 40 + 7] = 12;
    expected[zkt70::kSelfInfoAt + 20] = 1;

    ApplyZKT70Config(0, config);

    EXPECT_EQ(Image(0), expected);
    // The source unit is left as it was.
    EXPECT_EQ(Image(1), unitB);
}

TEST_F(ZKT70ApplyTest, BytesAreSignedAndClampedIntoEachRange)
{
    // Each byte is read as signed and clamped to its field's range. 99 and 77 clamp to 40, 0xFE
    // (-2) and 0x80 (-128) to 0, a port of 0 up to 1 and a port of 9 down to 4, and the option's 5
    // to 1. The offset kOutputPatch + 41 is port index 1, output 1, and + 159 is index 3, output
    // 39.
    const struct {
        std::size_t offset; // in the configuration image
        std::uint8_t byte;
        prm::Address address;
        std::int32_t stored;
    } cases[] = {
        {zkt70cfg::kMergePatch + 1, 99, zkt70::Address(1, zkt70::kBlockMergePatch, 0, 0, 1), 40},
        {zkt70cfg::kMergePatch + 1, 0xFE, zkt70::Address(1, zkt70::kBlockMergePatch, 0, 0, 1), 0},
        {zkt70cfg::kMergePatch + 2, 0, zkt70::Address(1, zkt70::kBlockMergePatch, 1, 0, 0), 1},
        {zkt70cfg::kMergePatch + 2, 9, zkt70::Address(1, zkt70::kBlockMergePatch, 1, 0, 0), 4},
        {zkt70cfg::kOutputPatch + 41, 0x80, zkt70::Address(1, zkt70::kBlockOutputPatch, 1, 1, 0), 0},
        {zkt70cfg::kOutputPatch + 159, 77, zkt70::Address(1, zkt70::kBlockOutputPatch, 3, 39, 0), 40},
        {zkt70cfg::kUnitRecord + 20, 5, zkt70::Address(1, zkt70::kBlockSelfInfo, 0, 0, zkt70::kSelfSplitMerged), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // Taken from the reset unit each time, so only the one byte differs from a fresh unit.
        zkt70_file::SConfigImage config = Config(1);
        config[c.offset] = c.byte;
        ApplyZKT70Config(1, config);
        EXPECT_EQ(Get(c.address), c.stored);
        // Resets the unit so the next case starts from the same state.
        GetCurZKT70PrmRW().ResetUnit(1);
    }
}

} // namespace
