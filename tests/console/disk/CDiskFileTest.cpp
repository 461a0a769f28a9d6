/*
 * Tests file access through the disk host layer. An in-memory host that records the size of each
 * write shows how CDiskFileWithCache buffers, flushes, seeks and reports a full medium. A real
 * drive folder is used to test plain CDiskFile opens, appends, reads, the remaining-byte count and
 * system folder creation. The free helpers are also tested: error texts, packed file dates in
 * three orders, rounded file sizes, drawing sizes right-aligned and dates left-aligned at the pen,
 * and extension lookup that ignores case.
 */
#include "console/disk/CDiskFile.h"

#include "console/files/CDataStreamChunk.h"
#include "console/hmi/CHMIGraphPort.h"

#include "tests/console/disk/DiskTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// One file in memory with a capacity; records the size of every host write.
class CMemoryFileHost final : public CDiskHost {
public:
    // The single file's content; a kWrite open clears it and every Write extends it up to
    // capacity.
    std::vector<std::uint8_t> bytes;
    // Holds the byte count asked for by each host Write, even when fewer bytes fit, so the tests
    // can see the cache's flush sizes.
    std::vector<std::int32_t> writes;
    // Limits the file size; writes beyond it are cut short, which is how a full medium is
    // produced.
    std::size_t capacity = 1u << 20;
    std::int64_t position = 0;
    bool open = false;

    // Every open returns handle 3 and resets the position to 0; only a write open empties the
    // file.
    std::int32_t Open(const char*, EDiskOpenMode mode) override
    {
        if (mode == EDiskOpenMode::kWrite) {
            bytes.clear();
        }
        position = 0;
        open = true;
        return 3;
    }
    std::int32_t Read(std::int32_t, void* buffer, std::int32_t n) override
    {
        // The count is clamped between zero and n, so a position at or past the end reads 0 bytes.
        const auto k = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(static_cast<std::int64_t>(bytes.size()) - position, 0, n));
        std::memcpy(buffer, bytes.data() + position, static_cast<std::size_t>(k));
        position += k;
        return k;
    }
    std::int32_t Write(std::int32_t, const void* buffer, std::int32_t n) override
    {
        writes.push_back(n);
        const auto room = static_cast<std::int64_t>(capacity) - position;
        // With capacity 5 and position 4, room is 1, so a 4-byte write stores 1 byte and returns
        // 1.
        const auto k = static_cast<std::int32_t>(std::clamp<std::int64_t>(room, 0, n));
        if (bytes.size() < static_cast<std::size_t>(position + k)) {
            bytes.resize(static_cast<std::size_t>(position + k));
        }
        std::memcpy(bytes.data() + position, buffer, static_cast<std::size_t>(k));
        position += k;
        return k;
    }
    std::int64_t Seek(std::int32_t, std::int64_t offset, bool relative) override
    {
        // No bounds are checked here; the file classes decide which seek targets are valid.
        position = relative ? position + offset : offset;
        return position;
    }
    std::int64_t GetSize(std::int32_t) override { return static_cast<std::int64_t>(bytes.size()); }
    std::int32_t Close(std::int32_t) override
    {
        open = false;
        return 0;
    }
    // The remaining operations fail with -1 because these tests only use single-file I/O.
    std::int32_t Remove(const char*) override { return -1; }
    std::int32_t Rename(const char*, const char*) override { return -1; }
    std::int32_t MakeFolder(const char*) override { return -1; }
    std::int32_t WriteAtomically(const char*, const void*, std::int64_t, bool) override { return -1; }
    std::int32_t GetStatus(const char*, SDiskFindRecord&) override { return -1; }
    std::int32_t Copy(const char*, const char*) override { return -1; }
    std::int32_t FindFirst(const char*, SDiskFindRecord&) override { return -1; }
    std::int32_t FindNext(std::int32_t, SDiskFindRecord&) override { return -1; }
    void FindClose(std::int32_t) override {}
    std::int32_t Format(std::span<const char* const>) override { return -1; }
    std::int32_t QueryMedia(SMediaInfo&) override { return -1; }
};

class CDiskFileCacheTest : public ::testing::Test {
protected:
    // The host is installed for every test in this fixture and removed afterwards, so the global
    // host never points at a destroyed object.
    void SetUp() override { SetDiskHost(&m_host); }
    void TearDown() override { SetDiskHost(nullptr); }
    CMemoryFileHost m_host;
    CPath m_path{"F.DAT", true, 0};
};

TEST(FileSystemTextTest, CodesHaveTheirFixedTexts)
{
    EXPECT_STREQ(FileSystemErrorText(0), "Success.");
    EXPECT_STREQ(FileSystemErrorText(-5001), "Not enough memory.");
    EXPECT_STREQ(FileSystemErrorText(-5004), "Alredy mounted.");
    EXPECT_STREQ(FileSystemErrorText(-5015), "Target is dirctory.");
    EXPECT_STREQ(FileSystemErrorText(-5020), "Directory is not empty.");
    EXPECT_EQ(FileSystemErrorText(-5021), nullptr);
    EXPECT_EQ(FileSystemErrorText(1), nullptr);
    EXPECT_EQ(FileSystemErrorText(-5000), nullptr);
}

TEST_F(CDiskFileCacheTest, AWriteFillsWholeCachesAndKeepsTheRestUntilClose)
{
    // The cache holds 4 bytes, so writing 10 bytes flushes two full caches of 4, and the last 2
    // stay cached until Close.
    CDiskFileWithCache file(m_path, 4);
    ASSERT_TRUE(file.OpenWrite());
    const char ten[] = "0123456789";
    EXPECT_EQ(file.Write(ten, 10), 10);
    EXPECT_EQ(m_host.writes, (std::vector<std::int32_t>{4, 4}));
    file.Close();
    EXPECT_EQ(m_host.writes, (std::vector<std::int32_t>{4, 4, 2}));
    EXPECT_EQ(std::string(m_host.bytes.begin(), m_host.bytes.end()), "0123456789");
}

TEST_F(CDiskFileCacheTest, SeekingBackPatchesWrittenBytes)
{
    CDiskFileWithCache file(m_path, 4);
    ASSERT_TRUE(file.OpenWrite());
    EXPECT_EQ(file.Write("abcdefghij", 10), 10);
    EXPECT_TRUE(file.SeekTo(1));
    EXPECT_EQ(file.Write("XY", 2), 2);
    // On a file being written, seeking to the current end (10) succeeds, and the next write
    // appends there.
    EXPECT_TRUE(file.SeekTo(10));
    EXPECT_EQ(file.Write("kl", 2), 2);
    file.Close();
    EXPECT_TRUE(file.IsSuccess());
    // Position 1 is overwritten with XY and kl is appended at 10, so all three writes land in the
    // right places.
    EXPECT_EQ(std::string(m_host.bytes.begin(), m_host.bytes.end()), "aXYdefghijkl");
}

TEST_F(CDiskFileCacheTest, AReadPastTheEndAnswersZero)
{
    m_host.bytes.assign(12, 7);
    CDiskFileWithCache file(m_path, 4);
    ASSERT_TRUE(file.OpenRead());
    std::uint8_t buffer[10]{};
    // On a 12-byte file opened for reading, seeking to 12 fails, so the last valid position is 11.
    EXPECT_FALSE(file.SeekTo(12));
    EXPECT_TRUE(file.SeekTo(5));
    // From position 5 only 7 of the 10 bytes asked for exist, and the read answers 0 rather than a
    // partial count; from 2 all 10 exist.
    EXPECT_EQ(file.Read(buffer, 10), 0);
    EXPECT_TRUE(file.SeekTo(2));
    EXPECT_EQ(file.Read(buffer, 10), 10);
    EXPECT_EQ(buffer[9], 7);
}

TEST_F(CDiskFileCacheTest, AFlushThatFillsTheMediumIsReported)
{
    m_host.capacity = 5;
    CDiskFileWithCache file(m_path, 4);
    ASSERT_TRUE(file.OpenWrite());
    // The 4 bytes fill the cache and flush in full, since 4 is within the capacity of 5; the next
    // 2 stay cached and the file still reports success.
    EXPECT_EQ(file.Write("0123", 4), 4);
    EXPECT_EQ(file.Write("45", 2), 2);
    EXPECT_TRUE(file.IsSuccess());
    file.Close();
    // Close flushes the 2 cached bytes, but only 1 fits in the remaining room, so the full-medium
    // result is recorded then.
    EXPECT_EQ(file.GetResult(), kFsMediaFull);

    // A flush inside a write that does not fit ends the write short.
    ASSERT_TRUE(file.OpenWrite());
    // The reopen empties the host file; the first 4-byte flush fits, the second stores only 1
    // byte, so the write returns fewer than 8.
    EXPECT_LT(file.Write("abcdefgh", 8), 8);
    EXPECT_EQ(file.GetResult(), kFsMediaFull);
}

class CDiskFileTest : public test::DriveFolderFixture {};

TEST_F(CDiskFileTest, AFailedOpenRecordsTheHostsCause)
{
    // The plain file opens through the drive folder fixture's host, which records the cause of a
    // failed open in GetResult.
    CDiskFile missing(CPath("NONE.DAT", true, 0));
    EXPECT_FALSE(missing.OpenRead());
    EXPECT_EQ(missing.GetResult(), kFsNoEntry);
    std::filesystem::create_directories(m_drive / "DIR");
    CDiskFile folder(CPath("DIR", true, 0));
    EXPECT_FALSE(folder.OpenWrite());
    EXPECT_EQ(folder.GetResult(), kFsIsFolder);
    EXPECT_FALSE(folder.OpenRead());
    EXPECT_EQ(folder.GetResult(), kFsIsFolder);
}

TEST_F(CDiskFileTest, WritesAppendsAndReadsBack)
{
    CDiskFile file(CPath("\\F.DAT", true, 0));
    ASSERT_TRUE(file.OpenWrite());
    EXPECT_EQ(file.Write("abc", 3), 3);
    ASSERT_TRUE(file.OpenAppend());
    EXPECT_EQ(file.Write("de", 2), 2);
    file.Close();
    EXPECT_EQ(ReadHostFile("F.DAT"), "abcde");
    EXPECT_EQ(file.GetSize(), 5u);
    ASSERT_TRUE(file.OpenRead());
    EXPECT_TRUE(file.SeekTo(1));
    char two[2]{};
    EXPECT_EQ(file.Read(two, 2), 2);
    EXPECT_EQ(std::string(two, 2), "bc");
}

TEST_F(CDiskFileTest, WhatIsLeftToReadFollowsThePositionSoAChunkPastTheEndIsDamage)
{
    // A chunk that announces 100 bytes in a file that holds 4 of them.
    WriteHostFile("CUT.DAT", std::string("ROOT\0\0\0\x64" "abcd", 12));
    const CPath path("\\CUT.DAT", true, 0);
    CDiskFile plain(path);
    CDiskFileWithCache cached(path, 4);
    for (CDiskFile* file : {&plain, static_cast<CDiskFile*>(&cached)}) {
        SCOPED_TRACE(file == &plain ? "plain" : "cached");
        // Before any open, and while writing (as below), GetRemaining answers -1.
        EXPECT_EQ(file->GetRemaining(), -1);
        ASSERT_TRUE(file->OpenRead());
        EXPECT_EQ(file->GetRemaining(), 12);
        char head[10]{};
        EXPECT_EQ(file->Read(head, 10), 10);
        // The count follows the read position: 12 bytes minus the 10 read leaves 2.
        EXPECT_EQ(file->GetRemaining(), 2);
        EXPECT_TRUE(file->SeekTo(0));
        CDataStreamChunk chunk(*file, "ROOT");
        // The chunk's announced length is larger than what is left in the file, so opening it
        // fails and it is marked damaged.
        EXPECT_FALSE(chunk.OpenRead());
        EXPECT_TRUE(chunk.IsDamaged());
        file->Close();
    }
    CDiskFile written(CPath("\\NEW.DAT", true, 0));
    ASSERT_TRUE(written.OpenWrite());
    EXPECT_EQ(written.GetRemaining(), -1);
}

TEST_F(CDiskFileTest, TheSystemFoldersAreMadeFromNothing)
{
    // The three system folders are created when none of them exist yet, along with the parent
    // folders they need.
    EXPECT_EQ(CreateSystemFolders(), 0);
    for (const char* folder : {"OXA/KQ-64/SONGS", "OXA/KQ-52/USERS", "OXA/KQ-52/PROJ"}) {
        EXPECT_TRUE(std::filesystem::is_directory(m_drive / folder)) << folder;
    }
}

TEST(CreateSystemFoldersTest, WithoutAHostTheFirstFolderFails)
{
    // With no host installed, the first folder creation fails with -5001.
    EXPECT_EQ(CreateSystemFolders(), -5001);
}

TEST(FileDateTest, ThreeOrdersOfTheSameDate)
{
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so this is 5 March 2010; tm_isdst = -1
    // lets mktime work out daylight saving time.
    local.tm_year = 110;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 14;
    local.tm_min = 7;
    local.tm_isdst = -1;
    const std::uint32_t packed = PackFileDate(std::mktime(&local));
    // Order 0 is month/day/year, 1 is day/month/year, 2 is year/month/day, and any other order
    // gives an empty string.
    EXPECT_EQ(FormatFileDate(packed, 0), "03/05/2010 14:07");
    EXPECT_EQ(FormatFileDate(packed, 1), "05/03/2010 14:07");
    EXPECT_EQ(FormatFileDate(packed, 2), "2010/03/05 14:07");
    EXPECT_EQ(FormatFileDate(packed, 3), "");
    // A negative order reads the order from the installed reader, here 2; the reader is removed
    // again afterwards.
    SetDateFormatReader([] { return 2; });
    EXPECT_EQ(FormatFileDate(packed, -1), "2010/03/05 14:07");
    SetDateFormatReader(nullptr);
}

TEST(FileSizeTest, SizesRoundUpInTheirUnit)
{
    // Sizes round up and are padded to six characters: 1025 bytes becomes 2KB, exactly 9999 KB
    // stays in KB, 10000 KB (10240000 bytes) switches to MB as 10, and 20000 GB rounds up to 20TB.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "   0KB"},   {1024, "   1KB"},         {1025, "   2KB"},
        {10240000, "  10MB"}, {10238976, "9999KB"}, {20000ull << 30, "  20TB"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(FormatFileSize(bytes), text) << bytes;
    }
}

// The drawing of one function against the drawing of a text, pen for pen.
bool DrawsLike(const std::function<void(CHMIGraphPort&)>& draw, const char* text, bool rightAligned)
{
    // Both ports get the same colors and pen start; one runs the function under test, the other
    // draws the reference text.
    CHMIOffScreen8 one(120, 14);
    CHMIOffScreen8 two(120, 14);
    for (CHMIOffScreen8* port : {&one, &two}) {
        port->SetColors(9, 2);
        // A right-aligned text starts from x = 110 so that it can end at the pen; a left-aligned
        // one starts at x = 2.
        port->MoveTo(rightAligned ? 110 : 2, 11);
    }
    draw(one);
    if (rightAligned) {
        // Moving the pen left by the text's width makes the reference drawing end at the starting
        // pen position.
        two.Move(-two.StringWidth(text), 0);
    }
    two.DrawString(text);
    // The two drawings must match pixel for pixel and leave the pen at the same x; 120 * 14 is one
    // byte per pixel.
    return std::memcmp(one.Device().Pixels(), two.Device().Pixels(), 120 * 14) == 0 &&
           one.PenPos().x == two.PenPos().x;
}

TEST(FileTextDrawingTest, SizesEndAtThePenAndDatesStartThere)
{
    EXPECT_TRUE(DrawsLike([](CHMIGraphPort& p) { DrawFileSize(p, 1025); }, "2KB", true));
    EXPECT_TRUE(DrawsLike([](CHMIGraphPort& p) { DrawFileSize(p, 10240000); }, "10MB", true));
    // A size is drawn ending at the pen, so it does not match the same text drawn starting at the
    // pen.
    EXPECT_FALSE(DrawsLike([](CHMIGraphPort& p) { DrawFileSize(p, 1025); }, "2KB", false));
    // Year since 1980 in bits 25 and up (30 gives 2010), then month at 21, day at 16, hour at 11
    // and minute at 5.
    constexpr std::uint32_t packed = (30u << 25 | 3u << 21 | 5u << 16) | (14u << 11 | 7u << 5);
    EXPECT_TRUE(DrawsLike([](CHMIGraphPort& p) { DrawFileDate(p, packed, 2); }, "2010/03/05 14:07", false));
}

TEST(ExtensionTest, ExtensionsAreFoundAndComparedIgnoringCase)
{
    // The extension is what follows the last dot; the second argument decides whether a name that
    // starts with a dot counts as having one.
    EXPECT_STREQ(FindExtension("song.wav", false), "wav");
    EXPECT_STREQ(FindExtension("a.b.c", false), "c");
    EXPECT_EQ(FindExtension(".hidden", false), nullptr);
    EXPECT_STREQ(FindExtension(".hidden", true), "hidden");
    EXPECT_EQ(FindExtension("plain", true), nullptr);
    EXPECT_EQ(FindExtension("", true), nullptr);
    EXPECT_TRUE(HasExtension("song.Wav", "WAV"));
    // HasExtension accepts a leading dot, but it rejects a name with no dot and one whose
    // extension only begins with WAV.
    EXPECT_TRUE(HasExtension(".wav", "WAV"));
    EXPECT_FALSE(HasExtension("wav", "WAV"));
    EXPECT_FALSE(HasExtension("songwav", "WAV"));
    EXPECT_FALSE(HasExtension("song.wave", "WAV"));
}

} // namespace
