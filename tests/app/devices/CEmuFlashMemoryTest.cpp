#include "app/devices/CEmuFlashStores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

constexpr size_t kFlashBlock = CEmuFlashMemory::kBlockSize;

bool Erased(const uint8_t* p, size_t n)
{
    return std::all_of(p, p + n, [](uint8_t b) { return b == 0xFF; });
}

// Erased blocks share their pages of ones: a write lands in its own block
// and flash only, and an erase gives back the ones of the blocks it covers.
TEST(CEmuFlashMemoryTest, BlocksReadOnesUntilWrittenAndWritesStayInTheirBlock)
{
    auto a = std::make_unique<CEmuFlashMemory>();
    auto b = std::make_unique<CEmuFlashMemory>();
    ASSERT_TRUE(Erased(a->Data(), CEmuFlashMemory::kSize));

    CFlashMemory flash(*a);
    const uint8_t zeros[4] = {};
    const uint8_t ones[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    for (int block = 0; block < CEmuFlashMemory::kBlockCount; ++block) {
        ASSERT_TRUE(a->IsBlockBlank(block)) << block;
    }
    EXPECT_FALSE(flash.Program(zeros, a->Data() + CEmuFlashMemory::kSize - 2, sizeof zeros));
    EXPECT_TRUE(a->IsBlockBlank(CEmuFlashMemory::kBlockCount - 1));
    // Programming marks every block it touches, even with ones.
    ASSERT_TRUE(flash.Program(ones, a->Data() + 2 * kFlashBlock - 2, sizeof ones));
    EXPECT_FALSE(a->IsBlockBlank(1));
    EXPECT_FALSE(a->IsBlockBlank(2));
    ASSERT_TRUE(flash.Program(zeros, a->Data() + 7 * kFlashBlock + 100, sizeof zeros));
    ASSERT_TRUE(flash.Program(zeros, a->Data() + 9 * kFlashBlock, sizeof zeros));
    EXPECT_FALSE(a->IsBlockBlank(7));
    EXPECT_TRUE(a->IsBlockBlank(8));
    EXPECT_TRUE(Erased(a->Data(), 7 * kFlashBlock + 100));
    EXPECT_TRUE(Erased(a->Data() + 7 * kFlashBlock + 104, 2 * kFlashBlock - 104));
    EXPECT_TRUE(Erased(a->Data() + 9 * kFlashBlock + 4, CEmuFlashMemory::kSize - 9 * kFlashBlock - 4));
    EXPECT_TRUE(Erased(b->Data(), CEmuFlashMemory::kSize));

    ASSERT_TRUE(flash.Erase(a->Data() + 7 * kFlashBlock + 100, 1));
    EXPECT_TRUE(a->IsBlockBlank(7));
    EXPECT_FALSE(a->IsBlockBlank(9));
    EXPECT_TRUE(Erased(a->Data(), 9 * kFlashBlock));
    EXPECT_EQ(a->Data()[9 * kFlashBlock], 0x00);
    a->EraseBlocks(9, 1);
    EXPECT_TRUE(Erased(a->Data(), CEmuFlashMemory::kSize));
}

// The stores keep what they were given across a mount, and a format of one
// store leaves the others' blocks as they were.
TEST(CEmuFlashMemoryTest, StoresKeepTheirRecordsAcrossMountAndFormatsOfOthers)
{
    auto stores = std::make_unique<CEmuFlashStores>();
    CFlashDataMemory::MountAll();
    constexpr std::string_view kSys = "system and user";
    constexpr std::string_view kEntry = "library entry";
    ASSERT_TRUE(stores->SysUser().AppendRecord(kSys.data(), kSys.size()));
    const int page = stores->Library().AppendPage(kEntry.data(), kEntry.size());
    ASSERT_GE(page, 0);
    ASSERT_TRUE(stores->LibraryIndex().Format());
    CFlashDataMemory::MountAll();

    size_t length = 0;
    const uint8_t* sys = stores->SysUser().GetLatestPayload(length);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(sys), kSys.size()), kSys);
    const uint8_t* entry = stores->Library().GetPagePayload(page, length);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(entry), kEntry.size()), kEntry);
    EXPECT_EQ(stores->LibraryIndex().GetLatestPayload(length), nullptr);
}

} // namespace
