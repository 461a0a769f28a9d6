/*
 * Checks the recall-parameter view over a scene info block. Each category's state comes either
 * from a 16-bit mask in bytes 4 and 5 or from runs of channel bits in later bytes. States are 0
 * for none, 2 for part of a run and 1 for a full run. The view writes in place into the array it
 * is given: channel bits are bounded by their run, and mask writes touch only the bits of their
 * category. A merge of an edited info into a stored one takes the edited fields while keeping the
 * stored bits the edit does not own.
 */
#include "console/screens/scene/SceneRecallPrm.h"
#include "console/screens/scene/SceneRecallPrmEdit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using Info = std::array<std::uint8_t, scene::kInfoSize>;

// An info with the category bits and the channel bytes given.
Info Make(std::uint16_t categories, std::initializer_list<std::pair<int, std::uint8_t>> bytes = {})
{
    Info info{};
    // The mask is little-endian: the low byte goes in 4 and the high byte in 5.
    info[4] = static_cast<std::uint8_t>(categories & 0xFF);
    info[5] = static_cast<std::uint8_t>(categories >> 8);
    for (const auto& [index, value] : bytes) info[static_cast<std::size_t>(index)] = value;
    return info;
}

struct SCase {
    const char* name;
    Info info;
    std::array<int, scene::kCategoryCount> states;
};

TEST(SceneRecallPrmTest, CategoryStatesFollowTheMaskOrTheChannelBits)
{
    const SCase cases[] = {
        {"nothing kept", Make(0), {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"every mask bit, no channel bit", Make(0x7FFF), {1, 1, 1, 0, 0, 0, 0, 1, 1}},
        {"one talkback bit of two", Make(0x0008), {0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"one CH bit", Make(0, {{6, 0x01}}), {0, 0, 0, 2, 0, 0, 0, 0, 0}},
        {"all CH bits", Make(0, {{6, 0xFF}, {7, 0xFF}, {8, 0xFF}, {9, 0xFF}}), {0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"one AUX bit", Make(0, {{11, 0x01}}), {0, 0, 0, 0, 2, 0, 0, 0, 0}},
        {"all fifteen bus bits", Make(0, {{10, 0x07}, {11, 0xFF}, {12, 0x0F}}), {0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"MAIN and AUX full, MTX empty", Make(0, {{10, 0x07}, {11, 0xFF}}), {0, 0, 0, 0, 2, 0, 0, 0, 0}},
        {"bits above a run are not counted", Make(0, {{12, 0xF0}, {15, 0xF0}}), {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"FX, GEQ and EXT full", Make(0, {{15, 0x0F}, {16, 0x0F}, {17, 0x0F}}), {0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"MUTE full, DCA empty", Make(0x0180, {{13, 0x0F}}), {0, 0, 0, 0, 0, 0, 2, 0, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Info info = c.info;
        // The view is built over the copied array, so any writes would land in info.
        const CUISceneRecallPrm categories(info.data());
        for (int i = 0; i < scene::kCategoryCount; ++i) {
            EXPECT_EQ(categories.GetState(i), c.states[static_cast<std::size_t>(i)]) << i;
        }
    }
}

TEST(SceneRecallPrmTest, ChannelBitsAndMasksAreWrittenWithinTheirRun)
{
    Info info{};
    const CUISceneRecallPrm categories(info.data());
    // Category 4 has three sub runs; sub 2 holds four bits, so indices 4 and -1 are refused.
    CSceneFltCheckerCate& bus = categories.Category(4);
    ASSERT_EQ(bus.GetSubCount(), 3);
    CSceneFltCheckerSub* mtx = bus.GetSub(2);
    ASSERT_NE(mtx, nullptr);
    EXPECT_FALSE(mtx->SetBit(4, true)); // MTX has four bits
    EXPECT_FALSE(mtx->SetBit(-1, true));
    EXPECT_TRUE(mtx->SetBit(3, true));
    // Bit 3 of that run sets 0x08 in byte 12.
    EXPECT_EQ(info[12], 0x08);
    EXPECT_EQ(bus.GetSub(3), nullptr);
    // The bus category's mask bits give 0x4060. After category 8 is set and bus cleared, 0x0018 is
    // left: clearing bus drops only its own bits.
    bus.WriteMask(true);
    EXPECT_EQ(info[4] | info[5] << 8, 0x4060);
    categories.Category(8).WriteMask(true);
    bus.WriteMask(false);
    EXPECT_EQ(info[4] | info[5] << 8, 0x0018);
}

TEST(SceneRecallPrmTest, MergingKeepsTheStoredBitsThatTheEditDoesNotOwn)
{
    Info stored{};
    stored[0] = 0xB8; // bits 3, 4, 5 and 7
    stored[1] = 9;
    Info edited{};
    edited[0] = 0x47; // fade, filter, KP-9 and PAN
    edited[1] = 3;
    edited[17] = 0x0F;
    const Info merged = scene::MergeRecallPrm(stored, edited);
    // 0xB8 from the stored byte and 0x47 from the edit do not overlap, so the merge yields 0xFF,
    // while bytes 1 and 17 come from the edit.
    EXPECT_EQ(merged[0], 0xFF);
    EXPECT_EQ(merged[1], 3);
    EXPECT_EQ(merged[17], 0x0F);
    edited[0] = 0;
    // A zero edit byte clears only the bits the edit owns, so the stored bits of 0xB8 stay.
    EXPECT_EQ(scene::MergeRecallPrm(stored, edited)[0], 0xB8);
}

} // namespace
