/*
 * Tests how the write and read commands turn a fixed-size configuration image into a nested chunk
 * file and back. Save runs the write command into a growing buffer stream and returns the bytes
 * written. Load runs the read command over a stream of given bytes and returns its result code.
 * Files for the port and refusal cases are built by hand from Chunk, Port and Container. The tests
 * cover the byte layout, the round trip, progress announcements, refused and mutated input, and a
 * write into too small a buffer.
 */
#include "console/files/CDataZKT70Cfg.h"

#include "tests/console/files/FilesTestSupport.h"
#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using test::Bytes;
using test::Cat;
using test::Chunk;
using test::ReadStream;
using test::Text;
using test::U16;
using Image = std::array<std::uint8_t, zkt70cfg::kImageSize>;

// Every byte its own offset (mod 256), with the patch entries in range.
Image SampleImage()
{
    Image image{};
    for (std::size_t i = 0; i < image.size(); ++i) {
        // Each byte is i*7 truncated to a byte, so neighbouring offsets differ and a misplaced
        // copy shows. For example, offset 3 holds 21 and offset 40 holds 280 mod 256 = 24.
        image[i] = static_cast<std::uint8_t>(i * 7);
    }
    for (std::size_t i = 0; i < 40; ++i) {
        // Overwrites offsets 16..95 as 40 two-byte pairs. The first byte cycles 1 to 4 and the
        // second is the pair's index, except pair 3, which gets 40. The layout test expects that
        // 40 to be written as FF.
        image[16 + 2 * i] = static_cast<std::uint8_t>(1 + i % 4);
        image[17 + 2 * i] = static_cast<std::uint8_t>(i == 3 ? 40 : i);
    }
    for (std::size_t i = 0; i < 160; ++i) {
        // Offsets 96..255 get i mod 41, so every value stays in 0..40; offset 136 (i = 40) holds
        // 40.
        image[96 + i] = static_cast<std::uint8_t>(i % 41);
    }
    return image;
}

// Counts what the command announces, nesting included.
class RecordingProgress : public CDataProgress {
public:
    // Each callback appends one line, so the log keeps nested begin/step/end calls in the order
    // they came.
    void BeginSteps(std::int32_t count) override { log.push_back("begin " + std::to_string(count)); }
    void Step() override { log.push_back("step"); }
    void EndSteps() override { log.push_back("end"); }
    std::vector<std::string> log;
};

// Fails the calling test without stopping it if BeginWrite or Execute fails; whatever was written
// is returned either way.
Bytes Save(const Image& image, CDataProgress* progress = nullptr)
{
    CDataStreamBuffer stream;
    EXPECT_TRUE(stream.BeginWrite());
    CDataWriteZKT70Cfg command(stream, image, progress);
    EXPECT_EQ(command.Execute(), 0);
    return test::Written(stream);
}

// Returns the command's result unchanged: the tests expect 0 for a load and -1 or -100 for refused
// files.
std::int32_t Load(const Bytes& file, Image& image, CDataProgress* progress = nullptr)
{
    ReadStream stream(file);
    CDataReadZKT70Cfg command(*stream, image, progress);
    return command.Execute();
}

// A PORT payload is a 16-bit port number followed by the given data.
Bytes Port(std::uint16_t number, const Bytes& data)
{
    return Chunk("PORT", Cat({U16(number), data}));
}

// A container payload is a 32-bit format number and the four-byte type "CNFG", then the chunks,
// all inside one "OXFF" chunk.
Bytes Container(std::uint32_t format, const Bytes& chunks)
{
    return Chunk("OXFF", Cat({test::U32(format), Text("CNFG"), chunks}));
}

TEST(CDataZKT70CfgTest, SaveLaysOutTheFourChunks)
{
    const Image image = SampleImage();
    const Bytes file = Save(image);
    ASSERT_EQ(file.size(), 513u);
    const Bytes head = {0x4F, 0x58, 0x46, 0x46, 0x00, 0x00, 0x01, 0xF9,
                        0x00, 0x00, 0x00, 0x43, 0x43, 0x4E, 0x46, 0x47};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 16), head);

    struct SChunk {
        std::size_t at;
        const char* tag;
        std::uint32_t size;
    };
    // Each list's first PORT sits 2 bytes past its list's header because the list opens with a
    // 16-bit count. PINF's 0xA2 = 162 is that count plus five 32-byte PORTs (8 header + 2 number +
    // 22 data). PATO's 0xCA = 202 is a count plus four 50-byte PORTs.
    const SChunk chunks[] = {{16, "SELF", 0x15}, {45, "PINF", 0xA2}, {53 + 2, "PORT", 24},
                             {215, "PATI", 0x50}, {303, "PATO", 0xCA}, {311 + 2, "PORT", 42}};
    for (const SChunk& c : chunks) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(Bytes(file.begin() + c.at, file.begin() + c.at + 8), test::Header(c.tag, c.size));
    }
    // SELF: unit record bytes at 551, 567, 571 in this order.
    EXPECT_EQ(Bytes(file.begin() + 24, file.begin() + 45), Bytes(image.begin() + 551, image.begin() + 572));
    // The third port-information PORT: index 2, then bytes 279+86, 266+86, 262+86, 263+86.
    const std::size_t port2 = 55 + 2 * 32 + 8;
    // port2 = 55 + 64 + 8 = 127: it skips two 32-byte PORTs and the third's header and lands on
    // the third's number.
    EXPECT_EQ(Bytes(file.begin() + port2, file.begin() + port2 + 2), U16(2));
    EXPECT_EQ(file[port2 + 2], image[279 + 86]);
    EXPECT_EQ(file[port2 + 18], image[266 + 86]);
    EXPECT_EQ(file[port2 + 22], image[262 + 86]);
    EXPECT_EQ(file[port2 + 23], image[263 + 86]);
    // Merge entry 3 has no source channel: written FF.
    EXPECT_EQ(file[223 + 7], 0xFF);
    // PATI's payload starts at 215 + 8 = 223, so pair 3 is at 229..230. Its first byte is copied,
    // and its second, 40 in the image, is written FF.
    EXPECT_EQ(file[223 + 6], image[22]);
    // Output port 1, channel 40 % 41 = 40: none.
    EXPECT_EQ(Bytes(file.begin() + 321, file.begin() + 323), U16(1));
    // The first output PORT starts at 313, so its data starts at 313 + 8 header + 2 number = 323.
    EXPECT_EQ(file[323 + 40 - 1], image[96 + 39]);
}

TEST(CDataZKT70CfgTest, RoundTripAndNoneLoadsAsForty)
{
    const Image image = SampleImage();
    Bytes file = Save(image);
    Image loaded{};
    ASSERT_EQ(Load(file, loaded), 0);
    // The loaded image started zeroed, so every offset the file does not carry stays zero here.
    Image expected{};
    // What the file carries comes back; the rest of the caller's buffer is untouched.
    std::copy_n(image.begin() + 16, 240, expected.begin() + 16);
    for (std::size_t i = 0; i < 5; ++i) {
        // Five records, 43 bytes apart from 262. Only bytes 0–1, 4–7 and 17–32 of each pass
        // through the file.
        const std::size_t r = 262 + 43 * i;
        expected[r] = image[r];
        expected[r + 1] = image[r + 1];
        std::copy_n(image.begin() + r + 4, 4, expected.begin() + r + 4);
        std::copy_n(image.begin() + r + 17, 16, expected.begin() + r + 17);
    }
    // The 21 SELF payload bytes at 551..571.
    std::copy_n(image.begin() + 551, 21, expected.begin() + 551);
    EXPECT_EQ(loaded, expected);

    // Any stored patch byte with its top bit set means none.
    file[223 + 1] = 0x80;
    file[323] = 0xC3;
    ASSERT_EQ(Load(file, loaded), 0);
    EXPECT_EQ(loaded[17], 40);
    EXPECT_EQ(loaded[96], 40);
}

TEST(CDataZKT70CfgTest, ProgressCountsChunksAndNestedPorts)
{
    RecordingProgress saving;
    const Bytes file = Save(SampleImage(), &saving);
    // Four chunk steps. PINF's five port steps are nested before its own step, and PATO's four
    // port steps before its own.
    std::vector<std::string> expected = {"begin 4", "step", "begin 5"};
    expected.insert(expected.end(), 5, "step");
    expected.insert(expected.end(), {"end", "step", "step", "begin 4", "step", "step", "step", "step", "end",
                                     "step", "end"});
    EXPECT_EQ(saving.log, expected);

    RecordingProgress loading;
    Image image{};
    ASSERT_EQ(Load(file, image, &loading), 0);
    // Loading the same file must announce exactly the same sequence.
    EXPECT_EQ(loading.log, expected);
}

TEST(CDataZKT70CfgTest, CountedPortsAndUnknownPortNumbers)
{
    Image image{};
    image.fill(0x5A);
    // PINF announces 3 ports numbered 0–2. PATO holds ports 0, 5 and 4 in that order.
    const Bytes file =
        Container(67, Cat({Chunk("SELF", Bytes(21, 1)),
                           Chunk("PINF", Cat({U16(3), Port(0, Bytes(22, 2)), Port(1, Bytes(22, 3)),
                                              Port(2, Bytes(22, 4))})),
                           Chunk("PATI", Bytes(80, 5)),
                           Chunk("PATO", Cat({U16(3), Port(0, Bytes(40, 9)), Port(5, Bytes(40, 9)),
                                              Port(4, Bytes(40, 6))}))}));
    ASSERT_EQ(Load(file, image), 0);
    EXPECT_EQ(image[279 + 86], 4);
    // Offset 408 = 279 + 129 belongs to a port record past the three read, so it keeps the fill
    // byte.
    EXPECT_EQ(image[279 + 129], 0x5A) << "port records 3 and 4 keep the caller's bytes";
    EXPECT_EQ(image[96], 0x5A) << "ports 0 and 5 are passed over";
    // Port 4 lands at 96 + 40*3 = 216, so output port n maps to 96 + 40*(n-1). Ports 0 and 5 fall
    // outside 1..4 and are passed over.
    EXPECT_EQ(image[96 + 120], 6);
}

struct SRefusal {
    const char* name;
    Bytes file;
    std::int32_t result;
};

TEST(CDataZKT70CfgTest, RefusedFiles)
{
    const Bytes self = Chunk("SELF", Bytes(21, 1));
    const Bytes pinf = Chunk("PINF", Cat({U16(0)}));
    const Bytes pati = Chunk("PATI", Bytes(80, 5));
    const Bytes pato = Chunk("PATO", Cat({U16(0)}));
    // -100 for a wrong format or type in the container head. -1 for bad structure: chunk order, no
    // container, a short chunk, a missing or overrunning PORT, or a container longer than the
    // stream.
    const SRefusal cases[] = {
        {"format 66", Container(66, Cat({self, pinf, pati, pato})), -100},
        {"another type", Chunk("OXFF", Cat({test::U32(67), Text("CNFH"), self, pinf, pati, pato})), -100},
        {"order SELF PATI PINF PATO", Container(67, Cat({self, pati, pinf, pato})), -1},
        {"no container", Chunk("XNPJ", {}), -1},
        {"short PATI", Container(67, Cat({self, pinf, Chunk("PATI", Bytes(79, 5)), pato})), -1},
        {"announced PORT missing", Container(67, Cat({self, Chunk("PINF", U16(1)), pati, pato})), -1},
        {"PORT past PINF",
         Container(67, Cat({self, Chunk("PINF", Cat({U16(1), test::Header("PORT", 30), Bytes(24, 0)})), pati,
                            pato})),
         -1},
        {"container past the stream", Cat({test::Header("OXFF", 600), test::U32(67), Text("CNFG")}), -1},
    };
    for (const SRefusal& c : cases) {
        SCOPED_TRACE(c.name);
        Image image{};
        EXPECT_EQ(Load(c.file, image), c.result);
    }
}

TEST(CDataZKT70CfgTest, WriteFailureReportsTheStreamsCode)
{
    // A fixed 100-byte buffer cannot hold the 513-byte file. Execute and GetResult both report the
    // stream's -2.
    std::array<std::uint8_t, 100> room{};
    CDataStreamBuffer stream(room.data(), room.size());
    ASSERT_TRUE(stream.BeginWrite());
    const Image image = SampleImage();
    CDataWriteZKT70Cfg command(stream, image);
    EXPECT_EQ(command.Execute(), -2);
    EXPECT_EQ(command.GetResult(), -2);
}

TEST(CDataZKT70CfgTest, MutatedFilesEndCleanly)
{
    const Bytes file = Save(SampleImage());
    // The fixed seed 777 makes the 64 mutations the same on every run. Any result other than 0, -1
    // or -100 fails the round.
    test::Mutator mutator(777);
    for (int round = 0; round < 64; ++round) {
        SCOPED_TRACE(round);
        Bytes mutated = file;
        mutator.Mutate(mutated);
        Image image{};
        const std::int32_t result = Load(mutated, image);
        EXPECT_TRUE(result == 0 || result == -1 || result == -100) << result;
    }
}

} // namespace

// The configuration fuzzer starts from files this program saves.
TEST(CDataZKT70CfgTest, FuzzSeedsAreSavedFiles)
{
    Image none{};
    // Every byte is 40, the value the round-trip test sees a patch byte load as when it means
    // none.
    none.fill(40);
    Image zero{};
    // Each seed file under the corpus directory is checked against what Save produces from its
    // image now.
    test::CheckFuzzSeeds(std::filesystem::path(KQ_FUZZ_CORPUS) / "zkt70_config",
                         {{"sample.cnfg", Save(SampleImage())}, {"all-none.cnfg", Save(none)},
                          {"zero.cnfg", Save(zero)}});
}
