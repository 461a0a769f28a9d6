/*
 * Checks the WAV header reader and ReadWavInfo against headers built byte by byte with the WAV
 * test helpers. ReadHeader passes a string to CFileReadWav through a CDataStreamBuffer and
 * collects the result with the data chunk's size and offset. ReadWavInfoTest writes a real file
 * into the temporary drive folder and asks ReadWavInfo to accept it.
 */
#include "console/disk/CDiskPlaylist.h"
#include "console/disk/CFileReadWav.h"
#include "console/runtime/CDataStreamBuffer.h"

#include "tests/console/disk/DiskTestSupport.h"
#include "tests/console/disk/WavTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The reader's result, 0 on success, with the data payload's size and byte offset as the reader
// reports them after ReadHeader.
struct SHeader {
    std::int32_t result;
    std::uint32_t dataSize;
    std::uint32_t dataOffset;
};

// The string is taken by value, so the buffer points into storage that lives as long as the
// reader.
SHeader ReadHeader(std::string bytes)
{
    CDataStreamBuffer stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    CFileReadWav reader(stream);
    const std::int32_t result = reader.ReadHeader();
    return {result, reader.GetDataSize(), reader.GetDataOffset()};
}

TEST(CFileReadWavTest, FindsTheFormatAndTheDataAfterIt)
{
    const SHeader plain = ReadHeader(test::Wav({.dataSize = 1234}));
    EXPECT_EQ(plain.result, 0);
    EXPECT_EQ(plain.dataSize, 1234u);
    // 12 bytes of RIFF, size and WAVE, 24 of format chunk (8 header, 16 payload) and the 8-byte
    // data header put the payload at 44.
    EXPECT_EQ(plain.dataOffset, 12u + 24u + 8u);

    // A data header straddling the end of the first window is completed.
    const std::string fmt = test::FormatChunk({});
    const std::string straddle = test::Riff(fmt + test::Chunk("junk", 464, std::string(464, 'j')) +
                                            test::Chunk("data", 77, std::string(8, 'd')));
    const SHeader across = ReadHeader(straddle);
    EXPECT_EQ(across.result, 0);
    EXPECT_EQ(across.dataSize, 77u);
    // The junk chunk runs from 36 to 36 + 8 + 464 = 508, so the data header covers bytes 508 to
    // 515 and the payload starts at 516.
    EXPECT_EQ(across.dataOffset, 516u);

    // A chunk that ends far beyond the first window is skipped, not walked.
    const std::string far = test::Riff(fmt + test::Chunk("junk", 5000, std::string(5000, 'j')) +
                                       test::Chunk("data", 9, std::string(9, 'd')));
    const SHeader skipped = ReadHeader(far);
    EXPECT_EQ(skipped.result, 0);
    // Only the offset is checked: 44 plus 5000 bytes of junk payload plus the 8-byte data header.
    EXPECT_EQ(skipped.dataOffset, 12u + 24u + 8u + 5000u + 8u);
}

TEST(CFileReadWavTest, DamagedHeadersAreRefused)
{
    const std::string fmt = test::FormatChunk({});
    const std::string data = test::Chunk("data", 4, "abcd");
    // Every case must give a nonzero result, from input shorter than the 12-byte lead to a format
    // chunk claiming 16 bytes with 3 present.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"11 bytes", test::Wav().substr(0, 11)},
        {"not RIFF", "RIFX" + test::Wav().substr(4)},
        {"not WAVE", test::Wav().replace(8, 4, "AVI ")},
        {"data before fmt", test::Riff(data + fmt)},
        {"no data", test::Riff(fmt)},
        {"size that wraps a 32-bit position", test::Riff(fmt + test::Chunk("junk", 0xFFFFFFF8u, "") + data)},
        {"size from 2^31", test::Riff(fmt + test::Chunk("junk", 0x80000000u, "") + data)},
        {"chunk past the end", test::Riff(fmt + test::Chunk("junk", 600, std::string(10, 'j')) + data)},
        {"truncated format", test::Riff(test::Chunk("fmt ", 16, "abc"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(ReadHeader(c.bytes).result, 0);
    }
}

class ReadWavInfoTest : public test::DriveFolderFixture {
protected:
    bool Accepts(const test::SWavFormat& format, CFileInfoWav& song)
    {
        WriteHostFile("S/T.WAV", test::Wav(format));
        return ReadWavInfo(song, CPath("\\S", false, 0), "T.WAV");
    }
};

TEST_F(ReadWavInfoTest, TheDurationRoundsUpToWholeSeconds)
{
    const struct {
        std::uint32_t rate;
        std::uint32_t bytes;
        std::uint32_t seconds;
    } cases[] = {{44100, 176400, 1}, {44100, 176401, 2}, {48000, 0, 0}, {48000, 192000 * 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        CFileInfoWav song;
        ASSERT_TRUE(Accepts({.rate = c.rate, .dataSize = c.bytes}, song));
        EXPECT_EQ(song.GetDuration(), c.seconds);
        EXPECT_EQ(song.GetDataSize(), c.bytes);
        EXPECT_EQ(song.GetFormat().sampleRate, c.rate);
    }
}

TEST_F(ReadWavInfoTest, OnlyPlayableFormatsAreAccepted)
{
    // With no channels the derived byte rate would be 44100 * 0 = 0, so 44100 is given to leave
    // the channel count as the only cause.
    const struct {
        const char* what;
        test::SWavFormat format;
    } refused[] = {
        {"tag 3", {.tag = 3}},
        {"3 channels", {.channels = 3}},
        {"no channels", {.channels = 0, .byteRate = 44100}},
        {"24 bits", {.bits = 24}},
        {"32 kHz", {.rate = 32000}},
        {"byte rate below the sample rate", {.byteRate = 1}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        CFileInfoWav song;
        EXPECT_FALSE(Accepts(c.format, song));
    }
    CFileInfoWav mono;
    // Mono 8-bit gives a block of 1 and a byte rate of 44100, equal to the sample rate, and is
    // accepted.
    EXPECT_TRUE(Accepts({.channels = 1, .bits = 8}, mono));
    CFileInfoWav none;
    EXPECT_FALSE(ReadWavInfo(none, CPath("\\S", false, 0), "NONE.WAV"));
}

} // namespace
