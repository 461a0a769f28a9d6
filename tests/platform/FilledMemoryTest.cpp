#include "platform/FilledMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {

bool AllAre(const uint8_t* p, size_t n, uint8_t value)
{
    return std::all_of(p, p + n, [value](uint8_t b) { return b == value; });
}

struct SFilledCase {
    const char* name;
    size_t partSize;  // a page multiple maps; anything else falls back to the heap
    bool mapped;
};

size_t Page()
{
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The mapped memory and the heap fallback behave alike: the fill until
// written, and writes stay where they were made though every part shares the
// fill's pages.
TEST(FilledMemoryTest, ReadsTheFillUntilWrittenAndWritesStayWhereMade)
{
    const SFilledCase cases[] = {
        {"mapped", 2 * Page(), true},
        {"heap", 2 * Page() + 8, false},
    };
    for (const SFilledCase& c : cases) {
        SCOPED_TRACE(c.name);
        constexpr size_t kParts = 4;
        platform::FilledMemory memory(c.partSize, kParts, 0xFF);
        EXPECT_EQ(memory.IsMapped(), c.mapped);
        ASSERT_NE(memory.Data(), nullptr);
        ASSERT_EQ(memory.Size(), c.partSize * kParts);
        uint8_t* data = memory.Data();
        EXPECT_TRUE(AllAre(data, memory.Size(), 0xFF));

        // A write across the boundary of parts 1 and 2, and one in part 3.
        const size_t boundary = 2 * c.partSize;
        data[boundary - 1] = 0x12;
        data[boundary] = 0x34;
        data[3 * c.partSize + 5] = 0x00;
        EXPECT_TRUE(AllAre(data, boundary - 1, 0xFF));
        EXPECT_EQ(data[boundary - 1], 0x12);
        EXPECT_EQ(data[boundary], 0x34);
        EXPECT_TRUE(AllAre(data + boundary + 1, c.partSize + 4, 0xFF));
        EXPECT_EQ(data[3 * c.partSize + 5], 0x00);
        EXPECT_TRUE(AllAre(data + 3 * c.partSize + 6, c.partSize - 6, 0xFF));

        // A part given its own memory still reads the fill and takes writes;
        // its neighbours keep theirs; out of range changes nothing.
        memory.Materialise(0);
        memory.Materialise(kParts);
        EXPECT_TRUE(AllAre(data, boundary - 1, 0xFF));
        data[7] = 0x42;
        EXPECT_EQ(data[7], 0x42);
        EXPECT_EQ(data[boundary - 1], 0x12);
        EXPECT_EQ(data[3 * c.partSize + 5], 0x00);
    }
}

// Two memories never see each other's writes, though both map the fill.
TEST(FilledMemoryTest, TwoMemoriesAreIndependent)
{
    platform::FilledMemory a(Page(), 2, 0xA5);
    platform::FilledMemory b(Page(), 2, 0xA5);
    a.Data()[0] = 0;
    b.Data()[Page()] = 1;
    EXPECT_EQ(b.Data()[0], 0xA5);
    EXPECT_EQ(a.Data()[Page()], 0xA5);
    EXPECT_TRUE(AllAre(a.Data() + 1, a.Size() - 1, 0xA5));
}

} // namespace
