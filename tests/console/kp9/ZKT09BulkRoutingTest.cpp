/*
 * Tests how bulk transfers arriving from the console are routed. A whole image, mix part or system
 * part for a port and unit is turned back to host byte order and stored in that unit's image, and
 * nothing is echoed over the link. Names and rename replies go to the memory manager.
 */
#include "console/kp9/ZKT09BulkRouting.h"
#include "console/kp9/CZKT09MemoryManager.h"
#include "tests/console/kp9/KP9TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace zkt09;
using test::CKp9Fixture;

namespace {

class ZKT09BulkRoutingTest : public testing::Test, public CKp9Fixture {
protected:
    // A fresh image with source 2's level at -300, as the unit sends it (big-endian).
    static std::vector<std::uint8_t> WireImage()
    {
        // Builds the image in host order and sets the 16-bit level at offset 24 of source record
        // 2. A bulk-mode pass then swaps 16-bit fields into the console's order.
        std::vector<std::uint8_t> image(kImageSize);
        (void)InitZKT09UnitImage(image.data(), kModeDefault, "WIRE");
        const std::int16_t level = -300;
        std::memcpy(image.data() + kSourceRecords + 2 * kSourceRecordSize + 24, &level, 2);
        (void)InitZKT09UnitImage(image.data(), kModeBulk, nullptr);
        return image;
    }
    static constexpr prm::Address kLevel2 = 0x0800000E | 2 << 13;
};

TEST_F(ZKT09BulkRoutingTest, ImagesAndPartsArriveInHostOrder)
{
    const std::vector<std::uint8_t> wire = WireImage();
    // Kind 4 is a whole image. The level reads -300 again, so routing swapped the bytes back.
    ApplyZKT09Bulk(0, 8, 4, 0, wire, 8);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(kLevel2 | UnitOffset(0, 8)), -300);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(0x50000000 | UnitOffset(0, 8)), 'W');
    // From the console: nothing goes back.
    EXPECT_TRUE(sends.bulks.empty());

    // Kind 0 takes the first kMixPartSize bytes: the level arrives, but the name lies in the
    // system part and stays the default 'N'.
    ApplyZKT09Bulk(1, 3, 0, 0, std::span(wire).first(kMixPartSize), 3);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(kLevel2 | UnitOffset(1, 3)), -300);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(0x50000000 | UnitOffset(1, 3)), 'N');
    ApplyZKT09Bulk(1, 3, 2, 0, std::span(wire).subspan(kMixPartSize), 3);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(0x50000000 | UnitOffset(1, 3)), 'W');

    // Wrong sizes and units out of range change nothing.
    ApplyZKT09Bulk(0, 9, 4, 0, std::span(wire).first(kImageSize - 1), 9);
    // A whole image offered as kind 0 is the wrong size, and unit 128 is out of range. With the
    // short image above, none of the three lands.
    ApplyZKT09Bulk(0, 9, 0, 0, wire, 9);
    ApplyZKT09Bulk(0, 128, 4, 0, wire, 9);
    // Unit (0,9) keeps its default level of 0.
    EXPECT_EQ(GetCurZKT09PrmRW().Get(kLevel2 | UnitOffset(0, 9)), 0);
    EXPECT_TRUE(sends.bulks.empty());
}

TEST_F(ZKT09BulkRoutingTest, NamesAndRenameRepliesReachTheMemoryManager)
{
    CZKT09MemoryManager& memories = Model().Memories();
    // Asks for memory 4. The reply below carries entry 5 and is filed as memory 4's name, trimmed
    // of blanks.
    memories.RequestMemoryName(1, 2, 4);
    const std::string name = "OUTRO           ";
    ApplyZKT09Bulk(1, 2, 3, 5, std::span(reinterpret_cast<const std::uint8_t*>(name.data()), 16), 2);
    char out[17];
    ASSERT_TRUE(memories.GetMemoryName(1, 2, 4, out, true));
    EXPECT_STREQ(out, "OUTRO");
    ASSERT_TRUE(memories.RenameMemory(1, 2, 4, "CODA            "));
    // A kind 4 reply leaves the rename pending; only the kind 3 reply for the same entry ends it.
    ApplyZKT09BulkReply(1, 2, 4, 5, 1);
    EXPECT_TRUE(memories.IsRenaming());
    ApplyZKT09BulkReply(1, 2, 3, 5, 1);
    EXPECT_FALSE(memories.IsRenaming());
}

} // namespace
