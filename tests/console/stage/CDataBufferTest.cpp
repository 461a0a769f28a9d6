/*
 * Checks the fixed-capacity buffers in three ways. Removing an element shifts the later ones down
 * and clears the freed last slot. Inserting one shifts the rest up and drops the last. An index
 * outside [0, capacity) is refused and changes nothing. Each element type also starts filled with
 * its own cleared value.
 */
#include "console/stage/CDataBuffer.h"
#include "console/stage/CZiraSplitDevInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the whole capacity, cleared slots included, so a comparison also shows where the cleared
// value sits.
std::vector<std::int16_t> Values(const CDataBufZiraDevID& buffer)
{
    return std::vector<std::int16_t>(buffer.Data(), buffer.Data() + buffer.Capacity());
}

TEST(DataBufferTest, RemoveAndInsertKeepTheElementsPacked)
{
    CDataBufZiraDevID ids(4);
    EXPECT_EQ(Values(ids), (std::vector<std::int16_t>{-1, -1, -1, -1})); // the id's cleared value
    for (std::int16_t i = 0; i < 4; ++i) ASSERT_TRUE(ids.Set(i, static_cast<std::int16_t>(10 + i)));
    EXPECT_TRUE(ids.Remove(1));
    EXPECT_EQ(Values(ids), (std::vector<std::int16_t>{10, 12, 13, -1}));
    // Inserting at 0 moves 10, 12 and 13 up one place, and the trailing -1 falls off the end,
    // giving 7, 10, 12, 13.
    EXPECT_TRUE(ids.Insert(0, 7)); // the last is dropped
    EXPECT_EQ(Values(ids), (std::vector<std::int16_t>{7, 10, 12, 13}));
    EXPECT_TRUE(ids.Clear(2));
    EXPECT_EQ(Values(ids), (std::vector<std::int16_t>{7, 10, -1, 13}));
}

TEST(DataBufferTest, PlacesOutsideTheBufferChangeNothing)
{
    CDataBufZiraDevID ids(3);
    ASSERT_TRUE(ids.Set(0, 5));
    // -1 lies below the range, 3 equals the capacity, and 1000 lies far past it.
    for (const std::int32_t i : {-1, 3, 1000}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ids.At(i), nullptr);
        EXPECT_FALSE(ids.Set(i, 1));
        EXPECT_FALSE(ids.Clear(i));
        EXPECT_FALSE(ids.Remove(i));
        EXPECT_FALSE(ids.Insert(i, 1));
    }
    // Only the one valid Set at index 0 shows; every refused call left the contents as they were.
    EXPECT_EQ(Values(ids), (std::vector<std::int16_t>{5, -1, -1}));
}

TEST(DataBufferTest, EachElementTypeHasItsClearedValue)
{
    CDataBufZiraSplitDevInfoMemory stored(1);
    for (const std::uint8_t b : stored.At(0)->bytes) EXPECT_EQ(b, 0xFF);
    CDataBufZiraSplitDevInfo listed(1);
    EXPECT_EQ(listed.At(0)->serial, 0u);
    EXPECT_EQ(listed.At(0)->id, -1);
    EXPECT_EQ(listed.At(0)->position, -1);
    EXPECT_EQ(listed.At(0)->model, 255);
    CDataBuffer<std::int32_t> plain(2);
    EXPECT_EQ(*plain.At(1), 0);
}

} // namespace
