// Library chunks and the entry stream: exact bytes, forward-only lookups,
// tolerant record and array reads, damaged lengths.

#include "console/library/CLibDataStream.h"
#include "console/library/LibChunkIO.h"

#include "LibTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Entry 0 of kind 2 is the entry that every test writes and reads through CLibDataStream.
class CLibDataStreamTest : public testing::Test, public test::SLibStoreFixture {
protected:
    // Writes entry 0 through the entry stream and answers its stored body
    // (without the padding).
    Bytes WriteEntry(const std::function<void(CLibDataStream&)>& writer)
    {
        {
            // The stream ends with this block, which stores its buffer in the entry before
            // GetEntry reads it back.
            CLibDataStream stream(info, 0);
            EXPECT_TRUE(stream.BeginWrite());
            writer(stream);
        }
        std::size_t size = 0;
        const std::uint8_t* body = info.GetEntry(0, &size);
        // The body includes the 0xFF padding up to a multiple of four, which is why callers cut it
        // with Unpadded.
        return body != nullptr ? Bytes(body, body + size) : Bytes{};
    }
    // Stores raw body bytes as entry 0.
    void StoreBody(const Bytes& body)
    {
        // Writes the bytes with no chunk framing, so tests can store hand-made chunk layouts.
        WriteEntry([&](CLibDataStream& s) { ASSERT_EQ(s.Write(body.data(), static_cast<std::int32_t>(body.size())),
                                                      static_cast<std::int32_t>(body.size())); });
    }
    static Bytes Unpadded(Bytes b, std::size_t n)
    {
        b.resize(n);
        return b;
    }

    CLibDataInfoMemory info{2, store};
};

TEST_F(CLibDataStreamTest, AnEmptyChunkIsItsHeader)
{
    const Bytes body = WriteEntry([](CLibDataStream& s) {
        CLibDataStreamChunk chunk(s, 0x21, 3);
        ASSERT_TRUE(chunk.BeginWrite());
    });
    // A chunk header is id, version and a 2-byte big-endian body length. With no body the length
    // is 0.
    EXPECT_EQ(body, (Bytes{0x21, 3, 0, 0}));
}

TEST_F(CLibDataStreamTest, RecordAndNestedChunksCarryBigEndianLengths)
{
    const Bytes body = WriteEntry([](CLibDataStream& s) {
        CLibDataStreamChunk outer(s, 1);
        ASSERT_TRUE(outer.BeginWrite());
        const std::array<std::uint8_t, 3> rec = {0xA, 0xB, 0xC};
        // The record chunk's header carries id 7 and version 0 ahead of its three bytes.
        EXPECT_TRUE(lib::WriteChunkRecord(outer, std::span<const std::uint8_t>(rec), 7));
        // A name chunk takes id 0xFF and is padded with spaces to the given 12 bytes.
        EXPECT_TRUE(lib::WriteNameChunk(outer, "ABC", 12));
        outer.Close();
        EXPECT_TRUE(outer.IsSuccess());
        const std::uint16_t word = 0x1234;
        EXPECT_TRUE(lib::WriteChunkRecord(s, word, 2));
    });
    const Bytes expected = {1, 0, 0, 23,                                  // outer: 7 + 16 body bytes
                            7, 0, 0, 3, 0xA, 0xB, 0xC,                    // record
                            0xFF, 0, 0, 12, 'A', 'B', 'C', ' ', ' ', ' ', // name, nine spaces
                            ' ', ' ', ' ', ' ', ' ', ' ',
                            2, 0, 0, 2, 0x34, 0x12}; // a host-order record is copied as it is
    EXPECT_EQ(Unpadded(body, expected.size()), expected);
}

TEST_F(CLibDataStreamTest, RecordsAreReadInWrittenOrderWithTheirSizesForgiven)
{
    StoreBody({1, 0, 0, 2, 0x11, 0x22,             // shorter than the record read into it
               9, 0, 0, 1, 0x99,                   // unknown: skipped
               2, 0, 0, 5, 1, 2, 3, 4, 5,          // longer: cut
               3, 0, 0, 1, 0x33});
    CLibDataStream s(info, 0);
    ASSERT_TRUE(s.OpenRead());
    std::array<std::uint8_t, 4> a = {0xEE, 0xEE, 0xEE, 0xEE};
    std::array<std::uint8_t, 2> b{};
    std::array<std::uint8_t, 1> c{};
    // Each read searches forward from the current position for its id. Bytes past the end of a
    // shorter chunk keep their old 0xEE.
    EXPECT_EQ(lib::ReadChunkRecord(s, std::span<std::uint8_t>(a), 1), 1);
    EXPECT_EQ(a, (std::array<std::uint8_t, 4>{0x11, 0x22, 0xEE, 0xEE}));
    EXPECT_EQ(lib::ReadChunkRecord(s, std::span<std::uint8_t>(b), 2), 1);
    EXPECT_EQ(b, (std::array<std::uint8_t, 2>{1, 2}));
    EXPECT_EQ(lib::ReadChunkRecord(s, std::span<std::uint8_t>(c), 3), 1);
    EXPECT_EQ(c[0], 0x33);
    EXPECT_TRUE(s.IsSuccess());
}

TEST_F(CLibDataStreamTest, SiblingsInTheOppositeOrderFailTheSecondLookup)
{
    StoreBody({2, 0, 0, 1, 0x22, 1, 0, 0, 1, 0x11, 3, 0, 0, 1, 0x33});
    CLibDataStream s(info, 0);
    ASSERT_TRUE(s.OpenRead());
    std::uint8_t v = 0;
    // The search for id 1 passes over chunk 2 and leaves the position after chunk 1, at 5 + 5 =
    // 10.
    EXPECT_EQ(lib::ReadChunkRecord(s, v, 1), 1);
    EXPECT_EQ(v, 0x11);
    EXPECT_EQ(lib::ReadChunkRecord(s, v, 2), 0); // lies behind the position
    EXPECT_EQ(s.GetResult(), -1);
    EXPECT_EQ(s.GetPosition(), 10u);            // moved back to where the search began
    EXPECT_EQ(lib::ReadChunkRecord(s, v, 3), 0); // a failed search ends the reading
}

TEST_F(CLibDataStreamTest, AHigherVersionIsRefusedWithoutReading)
{
    StoreBody({1, 1, 0, 2, 0x11, 0x22, 2, 0, 0, 1, 0x33});
    CLibDataStream s(info, 0);
    ASSERT_TRUE(s.OpenRead());
    std::array<std::uint8_t, 2> a = {0xEE, 0xEE};
    // The last argument caps the version. Chunk 1 has version 1, so with a cap of 0 the read
    // answers -1 and leaves the target untouched.
    EXPECT_EQ(lib::ReadChunkRecord(s, std::span<std::uint8_t>(a), 1, 0), -1);
    EXPECT_EQ(a, (std::array<std::uint8_t, 2>{0xEE, 0xEE}));
    std::uint8_t v = 0;
    EXPECT_EQ(lib::ReadChunkRecord(s, v, 2), 1); // the refused chunk was passed over
    EXPECT_EQ(v, 0x33);

    CLibDataStream again(info, 0);
    ASSERT_TRUE(again.OpenRead());
    // A fresh stream is needed because the refusal above moved past chunk 1. With a cap of 1 the
    // same chunk is read.
    EXPECT_EQ(lib::ReadChunkRecord(again, std::span<std::uint8_t>(a), 1, 1), 1);
    EXPECT_EQ(a, (std::array<std::uint8_t, 2>{0x11, 0x22}));
}

TEST_F(CLibDataStreamTest, ArraysFillAtMostTheirOwnSlots)
{
    std::array<std::uint16_t, 40> stored{};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        stored[i] = static_cast<std::uint16_t>(100 + i);
    }
    const Bytes body = WriteEntry([&](CLibDataStream& s) {
        // The body of an array chunk is a big-endian count and element size, then the elements.
        // Forty 2-byte elements give a length of 4 + 40*2 = 84.
        EXPECT_TRUE(lib::WriteChunkArray(s, std::span<const std::uint16_t>(stored), 4));
        EXPECT_TRUE(lib::WriteChunkArray(s, std::span<const std::uint16_t>(stored).first(2), 5));
        EXPECT_TRUE(lib::WriteChunkRecord(s, std::uint8_t{0x77}, 6));
    });
    // Only the header and the count/size pair are compared.
    EXPECT_EQ(Unpadded(body, 8), (Bytes{4, 0, 0, 84, 0, 40, 0, 2}));

    CLibDataStream s(info, 0);
    ASSERT_TRUE(s.OpenRead());
    std::array<std::uint16_t, 32> many{};
    std::array<std::uint16_t, 4> few = {1, 2, 3, 4};
    // The 32 slots take the first 32 stored elements and the other 8 are skipped, so the next
    // chunk is still found.
    EXPECT_EQ(lib::ReadChunkArray(s, std::span<std::uint16_t>(many), 4), 1);
    EXPECT_EQ(many[0], 100);
    EXPECT_EQ(many[31], 131);
    // Two stored elements fill two of the four slots, and slots 2 and 3 keep their 3 and 4.
    EXPECT_EQ(lib::ReadChunkArray(s, std::span<std::uint16_t>(few), 5), 1);
    EXPECT_EQ(few, (std::array<std::uint16_t, 4>{100, 101, 3, 4}));
    std::uint8_t v = 0;
    EXPECT_EQ(lib::ReadChunkRecord(s, v, 6), 1);
    EXPECT_EQ(v, 0x77);
}

TEST_F(CLibDataStreamTest, LargerStoredElementsArePassedOverInPlace)
{
    // Three stored elements of 3 bytes read into 2-byte slots.
    StoreBody({4, 0, 0, 13, 0, 3, 0, 3, 1, 2, 0xE1, 3, 4, 0xE2, 5, 6, 0xE3, 5, 0, 0, 1, 0x55});
    CLibDataStream s(info, 0);
    ASSERT_TRUE(s.OpenRead());
    std::array<std::uint8_t, 6> slots{};
    // The body holds a count of 3 and an element size of 3, so its length is 4 + 3*3 = 13. The
    // first two bytes of each element go to a slot, and the third byte (0xE1 to 0xE3) is passed
    // over.
    EXPECT_EQ(lib::ReadChunkArray(s, std::span<std::uint8_t>(slots), 2, 4), 1);
    EXPECT_EQ(slots, (std::array<std::uint8_t, 6>{1, 2, 3, 4, 5, 6}));
    std::uint8_t v = 0;
    EXPECT_EQ(lib::ReadChunkRecord(s, v, 5), 1);
    EXPECT_EQ(v, 0x55);
}

// A chunk whose header announces its length up front holds the bytes of one
// patched when it closes, whether its body reaches that length, falls short
// of it, goes past it or moves back inside itself.
TEST_F(CLibDataStreamTest, AnnouncedLengthsGiveTheBytesOfPatchedOnes)
{
    const Bytes body = {0x10, 0x20, 0x30, 0x40, 0x50};
    struct SCase {
        std::uint32_t announced;
        std::size_t written;
        bool rewriteFirst;
    };
    // The cases announce a length equal to, above and below the bytes written. Others rewrite the
    // first byte after seeking back, announce and write nothing, or announce a length beyond 16
    // bits.
    const SCase cases[] = {{5, 5, false}, {5, 3, false}, {3, 5, false}, {5, 5, true}, {0, 0, false}, {0x10000, 5, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "announced " << c.announced << " written " << c.written);
        const auto writeBody = [&](CLibDataStreamChunk& chunk) {
            EXPECT_EQ(chunk.Write(body.data(), static_cast<std::int32_t>(c.written)), static_cast<std::int32_t>(c.written));
            if (c.rewriteFirst) {
                EXPECT_TRUE(chunk.SeekTo(0));
                EXPECT_EQ(chunk.Write(body.data() + 4, 1), 1);
            }
        };
        // The reference chunk is opened with BeginWrite, so its length is patched at Close.
        const Bytes patched = WriteEntry([&](CLibDataStream& s) {
            CLibDataStreamChunk chunk(s, 3, 1);
            ASSERT_TRUE(chunk.BeginWrite());
            writeBody(chunk);
            chunk.Close();
            EXPECT_TRUE(lib::WriteChunkRecord(s, std::uint8_t{0x77}, 6));
        });
        const Bytes announced = WriteEntry([&](CLibDataStream& s) {
            CLibDataStreamChunk chunk(s, 3, 1);
            // BeginWriteOf sets the length before the body is written. The entry must still match
            // the reference byte for byte, including the record chunk written after it.
            ASSERT_TRUE(chunk.BeginWriteOf(c.announced));
            writeBody(chunk);
            chunk.Close();
            EXPECT_TRUE(lib::WriteChunkRecord(s, std::uint8_t{0x77}, 6));
        });
        EXPECT_EQ(announced, patched);
        // The length field holds what the body reached.
        ASSERT_GE(patched.size(), 4u);
        EXPECT_EQ(patched[2], 0);
        // Every case writes at most five bytes, so the high length byte is 0.
        EXPECT_EQ(patched[3], c.written);
    }
}

TEST_F(CLibDataStreamTest, AShortArrayFillsWhatItHoldsAndIsMissing)
{
    // Four 2-byte elements announced, five bytes of them stored: the read
    // takes the whole elements and the lone byte, leaves the rest and fails;
    // the chunk behind it is still found.
    StoreBody({4, 0, 0, 9, 0, 4, 0, 2, 1, 2, 3, 4, 5, 5, 0, 0, 1, 0x55});
    CLibDataStream s(info, 0);
    ASSERT_TRUE(s.OpenRead());
    std::array<std::uint8_t, 8> slots{};
    slots.fill(0xEE);
    // Count 4 and size 2 with a body length of 9 = 4 + 5: two whole elements and byte 5 are
    // copied, and the read answers 0.
    EXPECT_EQ(lib::ReadChunkArray(s, std::span<std::uint8_t>(slots), 2, 4), 0);
    EXPECT_EQ(slots, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 0xEE, 0xEE, 0xEE}));
    (void)s.ClearResult();
    // The failure result is cleared first, since a failed read stops later lookups, as the sibling
    // test shows. The lookup then still finds chunk 5 past the short array.
    std::uint8_t v = 0;
    EXPECT_EQ(lib::ReadChunkRecord(s, v, 5), 1);
    EXPECT_EQ(v, 0x55);
}

TEST_F(CLibDataStreamTest, NamesArePaddedWithSpaces)
{
    StoreBody({0xFF, 0, 0, 10, 'L', 'I', 'V', 'E', ' ', 'V', 'O', 'C', 'A', 'L'});
    CLibDataStream s(info, 0);
    ASSERT_TRUE(s.OpenRead());
    std::array<char, 12> name{};
    // A 10-byte name read into 12 chars gets two trailing spaces.
    EXPECT_EQ(lib::ReadNameChunk(s, name), 1);
    EXPECT_EQ(std::string(name.begin(), name.end()), "LIVE VOCAL  ");

    const Bytes longName = WriteEntry([](CLibDataStream& w) {
        // A 16-char name is cut to 12. A null name writes only spaces, and the last argument gives
        // the chunk id 1 in place of 0xFF.
        EXPECT_TRUE(lib::WriteNameChunk(w, "ABCDEFGHIJKLMNOP", 12));
        EXPECT_TRUE(lib::WriteNameChunk(w, nullptr, 2, 1));
    });
    EXPECT_EQ(Unpadded(longName, 22), (Bytes{0xFF, 0, 0, 12, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K',
                                             'L', 1, 0, 0, 2, ' ', ' '}));
}

TEST_F(CLibDataStreamTest, ALengthPastTheParentIsNotFoundAndNothingIsReadFromIt)
{
    // Chunk 1 claims 200 bytes; chunk 2's header lies inside that claim.
    StoreBody({1, 0, 0, 200, 2, 0, 0, 1, 0x22});
    CLibDataStream s(info, 0);
    ASSERT_TRUE(s.OpenRead());
    std::uint8_t v = 0;
    // The search for id 2 meets chunk 1's 200-byte claim, which runs past the end of the body. It
    // fails with -1, v keeps 0, and the position returns to 0.
    EXPECT_EQ(lib::ReadChunkRecord(s, v, 2), 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(s.GetResult(), -1);
    EXPECT_EQ(s.GetPosition(), 0u);

    // Inside a parent chunk the same holds for the parent's own length.
    StoreBody({1, 0, 0, 6, 3, 0, 0, 9, 0, 0, 4, 0, 0, 1, 0x44});
    CLibDataStream t(info, 0);
    ASSERT_TRUE(t.OpenRead());
    CLibDataStreamChunk parent(t, 1);
    ASSERT_TRUE(parent.OpenRead());
    // Child 3 claims 9 bytes, but the parent body has only 6, so id 4 is not found.
    EXPECT_EQ(lib::ReadChunkRecord(parent, v, 4), 0);
    EXPECT_EQ(parent.GetResult(), -1);
    EXPECT_EQ(parent.GetPosition(), 0u);
}

TEST_F(CLibDataStreamTest, ChunkStatesRefuseWrongUse)
{
    StoreBody({1, 0, 0, 2, 5, 6});
    CLibDataStream s(info, 0);
    ASSERT_TRUE(s.OpenRead());
    CLibDataStreamChunk chunk(s, 1);
    std::uint8_t buf[4] = {};
    EXPECT_EQ(chunk.Read(buf, 1), 0); // not open
    EXPECT_EQ(chunk.GetResult(), -1);
    chunk.ClearResult();
    ASSERT_TRUE(chunk.OpenRead());
    // A second OpenRead on a chunk that is already open fails with -1.
    EXPECT_FALSE(chunk.OpenRead());
    EXPECT_EQ(chunk.GetResult(), -1);
    chunk.ClearResult();
    // Write calls on a chunk open for reading fail with -2.
    EXPECT_FALSE(chunk.BeginWrite());
    EXPECT_EQ(chunk.GetResult(), -2);
    chunk.ClearResult();
    EXPECT_EQ(chunk.Write(buf, 1), 0);
    EXPECT_EQ(chunk.GetResult(), -2);
    chunk.ClearResult();
    // The body is the two bytes 5 and 6, so SeekTo(3) lies past it while SeekTo(1) is inside.
    EXPECT_EQ(chunk.Read(buf, 4), 2); // over-read: what there is, and -1
    EXPECT_EQ(chunk.GetResult(), -1);
    EXPECT_FALSE(chunk.SeekTo(3));
    EXPECT_TRUE(chunk.SeekTo(1));
    chunk.SetMark();
    // Skip is relative, so from position 1 a skip of -2 would go before the body start.
    EXPECT_FALSE(chunk.Skip(-2));
    EXPECT_TRUE(chunk.Skip(1));
    chunk.SeekToMark();
    EXPECT_EQ(chunk.GetPosition(), 1u);
    chunk.Close();
    EXPECT_EQ(s.GetPosition(), 6u); // the parent stands at the body end
    EXPECT_EQ(chunk.GetState(), CLibDataStreamChunk::kClosed);
    // A parent that is not being written fails the header, and the chunk takes its -2.
    CLibDataStreamChunk writer(s, 2);
    EXPECT_FALSE(writer.BeginWrite());
    EXPECT_EQ(writer.GetResult(), -2);
    EXPECT_FALSE(lib::WriteChunkRecord(s, std::uint8_t{1}, 3));
}

TEST_F(CLibDataStreamTest, ABodyOverItsLengthFieldFailsItsWrite)
{
    const Bytes big(70000, 0x5A);
    WriteEntry([&](CLibDataStream& s) {
        CLibDataStreamChunk chunk(s, 1);
        ASSERT_TRUE(chunk.BeginWrite());
        // The 16-bit length field allows at most 65535 body bytes, so the next byte is refused
        // with -2.
        EXPECT_EQ(chunk.Write(big.data(), 65535), 65535);
        EXPECT_EQ(chunk.Write(big.data(), 1), 0);
        EXPECT_EQ(chunk.GetResult(), -2);
        chunk.Close();
        // The parent holds the 4-byte header plus 65535 bytes.
        EXPECT_EQ(s.GetSize(), 65539u);
        const std::array<std::uint8_t, 70000> huge{};
        // A 70000-byte record cannot fit in one chunk, so it fails.
        EXPECT_FALSE(lib::WriteChunkRecord(s, huge, 2));
    });
}

TEST_F(CLibDataStreamTest, TheEntryStreamGrowsItsBufferByPages)
{
    CLibDataStream s(info, 3);
    ASSERT_TRUE(s.BeginWrite());
    // The buffer starts at 128 bytes and grows to 256 once 200 bytes are written.
    EXPECT_EQ(s.GetCapacity(), 128u);
    const Bytes data(200, 0x42);
    EXPECT_EQ(s.Write(data.data(), 100), 100);
    EXPECT_EQ(s.GetCapacity(), 128u);
    EXPECT_EQ(s.Write(data.data(), 100), 100);
    EXPECT_EQ(s.GetCapacity(), 256u);
    EXPECT_EQ(s.GetSize(), 200u);
    EXPECT_FALSE(s.OpenRead()); // a write is open
    // The CLibStat goes into the entry's header at Close, which gives a locked entry with that
    // date.
    s.SetStat(CLibStat(0x7DA33B85, true));
    s.Close();
    EXPECT_TRUE(s.IsSuccess());
    // Close stores the 200 bytes and releases the buffer.
    EXPECT_EQ(s.GetCapacity(), 0u);
    std::size_t size = 0;
    ASSERT_NE(info.GetEntry(3, &size), nullptr);
    EXPECT_EQ(size, 200u);
    EXPECT_TRUE(info.IsLocked(3));
    std::uint32_t date = 0;
    ASSERT_TRUE(info.GetDate(3, date));
    EXPECT_EQ(date, 0x7DA33B85u);

    ASSERT_TRUE(s.OpenRead());
    EXPECT_FALSE(s.BeginWrite()); // a read is open
    std::array<std::uint8_t, 300> out{};
    // Reading past the end returns what is there without setting an error, unlike an over-read of
    // a chunk.
    EXPECT_EQ(s.Read(out.data(), 300), 200); // short, but no error
    EXPECT_TRUE(s.IsSuccess());
    // 201 lies past the 200 stored bytes.
    EXPECT_FALSE(s.SeekTo(201));
}

TEST_F(CLibDataStreamTest, AFailedStoreAtTheCloseIsLeftForTheOwner)
{
    CLibDataStream s(info, 4);
    EXPECT_EQ(s.Write("x", 1), 0); // no write open
    EXPECT_EQ(s.GetResult(), -2);
    s.ClearResult();
    ASSERT_TRUE(s.BeginWrite());
    EXPECT_EQ(s.Write("x", 1), 1);
    entries.failWrites = true;
    // With flash writes failing, the store at Close fails. The result -2 is left on the stream,
    // and entry 4 stays empty.
    s.Close();
    EXPECT_EQ(s.GetResult(), -2);
    EXPECT_EQ(info.GetEntry(4, nullptr), nullptr);

    CLibDataStream empty(info, 5);
    // An entry that was never written cannot be opened for reading.
    EXPECT_FALSE(empty.OpenRead());
}

} // namespace
