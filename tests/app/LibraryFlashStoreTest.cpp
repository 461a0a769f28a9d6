// The flash library store over the emulated flash: formatted at the start,
// records never on page 0xFFFF, moved records followed by the collector.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "app/devices/CEmuFlashStores.h"
#include "app/devices/CFlashDataMemory.h"
#include "console/library/CLibDataInfo.h"
#include "console/library/CLibDataMemory.h"
#include "console/library/CLibManagers.h"
#include "console/link/LibMsgFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr size_t kBlock = CEmuFlashMemory::kBlockSize;

std::vector<uint8_t> BodyOf(CLibDataInfo& info, int n)
{
    size_t size = 0;
    const uint8_t* body = info.GetEntry(n, &size);
    return body != nullptr ? std::vector<uint8_t>(body, body + size) : std::vector<uint8_t>{};
}

TEST(LibraryPageStore, NoRecordBeginsOnTheLastPageOfTheEntryArea)
{
    auto emu = std::make_unique<CEmuFlashMemory>();
    CFlashPageDataMemory store(*emu, 32, 8u << 20);
    store.Mount();
    ASSERT_EQ(store.GetTotalPages(), 65536);
    // Blocks 0 to 62 filled and freed again, so the head can wrap to block 0.
    const std::vector<uint8_t> half(65528, 0x33);
    const std::vector<uint8_t> rest(65400, 0x33);
    for (int b = 0; b < 63; ++b) {
        const int first = store.AppendPage(half.data(), half.size());
        const int second = store.AppendPage(rest.data(), rest.size());
        ASSERT_EQ(first, b * 1024);
        ASSERT_TRUE(store.DeletePage(first));
        ASSERT_TRUE(store.DeletePage(second));
    }
    // Block 63 up to its last two pages; the last one is page 0xFFFF.
    const std::vector<uint8_t> less(65400 - 128, 0x33);
    ASSERT_EQ(store.AppendPage(half.data(), half.size()), 63 * 1024);
    ASSERT_EQ(store.AppendPage(less.data(), less.size()), 63 * 1024 + 512);
    const std::array<uint8_t, 16> small{};
    EXPECT_EQ(store.AppendPage(small.data(), small.size()), 65534);
    EXPECT_EQ(store.AppendPage(small.data(), small.size()), 0); // wrapped, not 65535
    size_t length = 0;
    EXPECT_EQ(store.GetPagePayload(CFlashPageRecordStore::kNoPage, length), nullptr);
}

class LibraryFlashStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CFlashDataMemory::MountAll();
        ASSERT_TRUE(library.Format());
    }
    CEmuFlashStores flash;
    CLibDataMemory library{flash.Library(), flash.LibraryIndex()};
};

TEST_F(LibraryFlashStoreTest, OnePageWritesPastTheLastPageKeepEveryEntryReadable)
{
    CLibDataInfoMemory info(11, library);
    const CLibStat quiet(0x7DA33B85, false, false); // no index copies: only the entry area is under test
    std::array<uint32_t, 50> latest{};
    bool wrapped = false;
    int previous = -1;
    for (uint32_t i = 0; i < 65536 + 200; ++i) {
        const int n = static_cast<int>(i % latest.size());
        ASSERT_TRUE(info.WriteEntry(n, &i, sizeof i, &quiet)) << i;
        latest[static_cast<size_t>(n)] = i;
        const int handle = library.GetHandle(11, n);
        ASSERT_NE(handle, CFlashPageRecordStore::kNoPage) << i;
        wrapped = wrapped || handle < previous;
        previous = handle;
    }
    EXPECT_TRUE(wrapped);
    for (int n = 0; n < 50; ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> expected(4);
        std::memcpy(expected.data(), &latest[static_cast<size_t>(n)], 4);
        EXPECT_EQ(BodyOf(info, n), expected);
    }
}

// The link takes a library entry exactly as long as one entry record keeps
// its stored form: one byte longer, the store could only refuse it.
TEST_F(LibraryFlashStoreTest, AnEntryRecordKeepsTheLongestEntryTheLinkTakes)
{
    CLibDataInfoMemory info(1, library);
    const auto bound = static_cast<size_t>(libmsg::MaxEntrySize(lib::kLibFx));
    std::vector<uint8_t> form(bound, 0x5A);
    const uint8_t header[lib::kHeaderSize] = {1, 0xFF, 0xFF, 0xFF, 0x7D, 0xA3, 0x3B, 0x85};
    std::copy(std::begin(header), std::end(header), form.begin());
    ASSERT_TRUE(info.WriteRaw(0, form.data(), form.size()));
    size_t size = 0;
    const uint8_t* raw = info.GetRaw(0, &size);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(raw, raw + size), form);
    form.push_back(0x5A);
    EXPECT_FALSE(info.WriteRaw(1, form.data(), form.size()));
    EXPECT_EQ(info.GetRaw(1, &size), nullptr);
}

TEST(LibraryFlashCollector, ReclaimedRecordsKeepTheirEntries)
{
    // A store of three blocks is always short of space ahead, so every write
    // reclaims: live entries move, the abandoned lock record is dropped.
    auto emu = std::make_unique<CEmuFlashMemory>();
    CFlashPageDataMemory entries(*emu, 32, 3 * kBlock);
    CFlashVariDataMemory index(*emu, -6, 2);
    entries.Mount();
    index.Mount();
    CLibDataMemory library(entries, index);
    ASSERT_TRUE(library.Format());
    CLibDataInfoMemory fx(1, library);
    CLibDataInfoMemory scenes(0, library);
    const std::vector<uint8_t> keep(3000, 0x5C);
    ASSERT_TRUE(scenes.WriteEntry(7, keep.data(), keep.size(), nullptr));
    for (int i = 0; i < 8; ++i) { // the eighth lock renews the header in a new record
        ASSERT_TRUE(scenes.SetLock(7, true));
        ASSERT_TRUE(scenes.SetLock(7, false));
    }
    ASSERT_TRUE(scenes.SetLock(7, true));
    std::vector<uint8_t> body(20000);
    for (int i = 0; i < 200; ++i) {
        std::fill(body.begin(), body.end(), static_cast<uint8_t>(i));
        ASSERT_TRUE(fx.WriteEntry(i % 3, body.data(), body.size(), nullptr)) << i;
    }
    for (int n = 0; n < 3; ++n) {
        const int last = 197 + (n + 1) % 3; // the last i with i % 3 == n
        EXPECT_EQ(BodyOf(fx, n), std::vector<uint8_t>(body.size(), static_cast<uint8_t>(last)));
    }
    EXPECT_EQ(BodyOf(scenes, 7), keep);
    EXPECT_TRUE(scenes.IsLocked(7));
    // The index area holds the newest index block.
    size_t length = 0;
    const uint8_t* copy = index.GetLatestPayload(length);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(length, lib::kIndexSize);
    EXPECT_EQ(std::memcmp(copy, library.IndexBlock().data(), lib::kIndexSize), 0);
}

TEST(LibraryStoreAtStart, TheStartFormatsTheStoreThroughTheBridge)
{
    CEmuConsoleSystem system;
    system.Start();
    CLibDataMemory& library = system.GetLibraryStore();
    EXPECT_EQ(std::memcmp(library.IndexBlock().data(), "LIB ", 4), 0);
    CLibDataInfoMemory channels(2, library);
    const std::array<uint8_t, 5> body{1, 2, 3, 4, 5};
    ASSERT_TRUE(channels.WriteEntry(0, body.data(), body.size(), nullptr));
    ASSERT_NE(channels.GetEntry(0, nullptr), nullptr);
    ASSERT_NE(EmuGetConsole().libraries, nullptr);
    EXPECT_TRUE(EmuGetConsole().libraries->FormatLibraryStore());
    EXPECT_EQ(channels.GetEntry(0, nullptr), nullptr);
    EXPECT_EQ(system.GetFlashStores().Library().GetPageRecord(0), nullptr);
}

} // namespace
