/*
 * Tests CDataStreamChunk: a chunk is a 4-byte tag, a 4-byte big-endian size and a payload, opened
 * over any CDataStreamRW, including another chunk. For writing, BeginWrite puts down a header with
 * a placeholder size, and Close patches in the highest payload position reached. For reading,
 * OpenRead searches forward from the parent's position for the tag, and reads stay inside the
 * payload. Nested chunks must leave every enclosing level where a direct pass would have, and
 * destruction closes a chunk left open. A parent's failures are taken over by the chunk, and
 * damage found inside reaches every enclosing chunk.
 */
#include "console/files/CDataStreamChunk.h"

#include "tests/console/files/FilesTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using test::Bytes;
using test::Cat;
using test::Chunk;
using test::Header;
using test::ReadStream;
using test::Text;

// Each byte equals its offset in the payload, so a read or an overwrite shows where it landed.
Bytes TenBytes()
{
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

TEST(CDataStreamChunkTest, PackTagPutsTheFirstCharacterOnTop)
{
    // 'X' is 0x58 and lands in the top byte; the static_assert shows PackTag can run at compile
    // time.
    static_assert(CDataStreamChunk::PackTag("XNPJ") == 0x584E504Au);
    EXPECT_EQ(CDataStreamChunk::PackTag("EQ  "), 0x45512020u);
}

TEST(CDataStreamChunkTest, CloseBackPatchesTheHighestPositionWritten)
{
    CDataStreamBuffer stream;
    ASSERT_TRUE(stream.BeginWrite());
    {
        CDataStreamChunk chunk(stream, "DATA");
        ASSERT_TRUE(chunk.BeginWrite());
        const Bytes ten = TenBytes();
        EXPECT_EQ(chunk.Write(ten.data(), 10), 10);
        // Seeking back to 4 and overwriting two bytes leaves the size at 10, the highest position
        // written, not 6.
        ASSERT_TRUE(chunk.SeekTo(4));
        const std::uint8_t two[2] = {0xAA, 0xBB};
        EXPECT_EQ(chunk.Write(two, 2), 2);
        EXPECT_EQ(chunk.GetSize(), 10u);
        // Closing resets the chunk: its state reads closed and its size 0.
        chunk.Close();
        EXPECT_EQ(chunk.GetState(), CDataStreamChunk::kStateClosed);
        EXPECT_EQ(chunk.GetSize(), 0u);
    }
    EXPECT_EQ(test::Written(stream), Cat({Header("DATA", 10), Bytes{0, 1, 2, 3, 0xAA, 0xBB, 6, 7, 8, 9}}));
    // 8 header bytes plus 10 payload bytes: the parent ends at the payload end, though the chunk
    // last stood at offset 6.
    EXPECT_EQ(stream.GetPosition(), 18u);
}

TEST(CDataStreamChunkTest, NestedChunksPatchTheirOwnHeadersAndTheDestructorCloses)
{
    CDataStreamBuffer stream;
    ASSERT_TRUE(stream.BeginWrite());
    {
        CDataStreamChunk outer(stream, "OUTR");
        ASSERT_TRUE(outer.BeginWrite());
        CDataStreamChunk inner(outer, "INNR");
        ASSERT_TRUE(inner.BeginWrite());
        EXPECT_TRUE(inner.WriteU16BE(0x1234));
        // Both are left open: destruction closes the inner one first.
    }
    // The outer size is 8 + 2, so the inner header was patched and counted before the outer one
    // closed.
    EXPECT_EQ(test::Written(stream), Chunk("OUTR", Chunk("INNR", Bytes{0x12, 0x34})));
}

// ---- Nests ----------------------------------------------------------------

// A chunk inside a chunk moves its bytes straight to the stream beneath the
// nest; every enclosing chunk must stand where a pass through it would have
// left it once the inner one closes.
TEST(CDataStreamChunkTest, EnclosingChunksCatchUpWhenAnInnerWriteCloses)
{
    CDataStreamBuffer stream;
    ASSERT_TRUE(stream.BeginWrite());
    {
        CDataStreamChunk outer(stream, "OUTR");
        ASSERT_TRUE(outer.BeginWrite());
        // This lead byte puts middle's header at outer offset 1.
        EXPECT_TRUE(outer.WriteU8(0xA0));
        CDataStreamChunk middle(outer, "MIDL");
        ASSERT_TRUE(middle.BeginWrite());
        {
            CDataStreamChunk inner(middle, "INNR");
            ASSERT_TRUE(inner.BeginWrite() && inner.WriteAll(TenBytes().data(), 10));
            // Back inside the payload: the size stays the highest written.
            ASSERT_TRUE(inner.Skip(-8) && inner.WriteU8(0xEE));
        }
        // An 8-byte header plus 10 payload bytes leaves middle at 18 after inner's close, with
        // 0xEE at inner offset 2.
        EXPECT_EQ(middle.GetPosition(), 18u);
        EXPECT_EQ(middle.GetSize(), 18u);
        EXPECT_TRUE(middle.WriteU8(0xB0));
        {
            CDataStreamChunk sibling(middle, "SIBL");
            ASSERT_TRUE(sibling.BeginWrite());
            // Middle now holds 18 + 1 + 10 = 29 bytes.
            EXPECT_TRUE(sibling.WriteU16BE(0x0102));
        }
        // A placeholder patched from the middle chunk after its children.
        ASSERT_TRUE(middle.SeekTo(0));
        // Offset 0 of middle is the first tag byte of inner's header, which the expected bytes
        // below also overwrite.
        EXPECT_TRUE(middle.WriteU8(0x55));
        ASSERT_TRUE(middle.SeekTo(middle.GetSize()));
        middle.Close();
        // 1 lead byte, plus 8 header bytes, plus a 29-byte payload makes 38, and outer's size
        // matches its position.
        EXPECT_EQ(outer.GetPosition(), 1u + 8u + 29u);
        EXPECT_EQ(outer.GetSize(), outer.GetPosition());
        EXPECT_TRUE(outer.WriteU8(0xC0));
    }
    const Bytes inner = Chunk("INNR", Bytes{0, 1, 0xEE, 3, 4, 5, 6, 7, 8, 9});
    Bytes middle = Cat({inner, Bytes{0xB0}, Chunk("SIBL", Bytes{1, 2})});
    middle[0] = 0x55;
    EXPECT_EQ(test::Written(stream), Chunk("OUTR", Cat({Bytes{0xA0}, Chunk("MIDL", middle), Bytes{0xC0}})));
    // After all closes the stream stands at its end.
    EXPECT_EQ(stream.GetPosition(), stream.GetLength());
}

// A header that announces its payload size up front gives the bytes and
// the positions of one patched at the close, at any depth, whether the
// payload ends at the announced size, short of it, past it, or the chunk
// last stood inside its payload.
TEST(CDataStreamChunkTest, AnnouncedSizesGiveTheBytesOfPatchedOnes)
{
    // announced goes to BeginWriteOf; written is how many of the ten bytes go out; seekBack
    // overwrites payload byte 2 before the close.
    struct SCase {
        std::uint32_t announced;
        std::int32_t written;
        bool seekBack;
    };
    // The announced size equals, exceeds or falls short of the bytes written; then a seek back
    // inside the payload, and an empty payload.
    const SCase cases[] = {{10, 10, false}, {10, 6, false}, {6, 10, false}, {10, 10, true}, {0, 0, false}};
    // The stream's bytes, then each enclosing level's position and size
    // after the innermost chunk closed.
    const auto write = [](const SCase& c, std::size_t depth, bool announce) {
        CDataStreamBuffer stream;
        EXPECT_TRUE(stream.BeginWrite());
        std::vector<std::unique_ptr<CDataStreamChunk>> nest;
        std::vector<std::uint32_t> places;
        for (std::size_t level = 0; level < depth; ++level) {
            // The first level sits on the buffer and each further one on the chunk before it; the
            // cast gives both arms of the conditional one type.
            CDataStreamRW& parent = nest.empty() ? static_cast<CDataStreamRW&>(stream) : *nest.back();
            nest.push_back(std::make_unique<CDataStreamChunk>(parent, "NEST"));
            const bool inner = level + 1 == depth;
            // Only the innermost chunk announces a size; the enclosing levels always patch theirs.
            EXPECT_TRUE(announce && inner ? nest.back()->BeginWriteOf(c.announced) : nest.back()->BeginWrite());
            if (!inner) {
                EXPECT_TRUE(nest.back()->WriteU8(0xA0)); // a lead byte before the next level
            }
        }
        const Bytes ten = TenBytes();
        EXPECT_EQ(nest.back()->Write(ten.data(), c.written), c.written);
        if (c.seekBack) {
            EXPECT_TRUE(nest.back()->SeekTo(2) && nest.back()->WriteU8(0xEE));
        }
        nest.back()->Close();
        for (std::size_t level = 0; level + 1 < nest.size(); ++level) {
            places.push_back(nest[level]->GetPosition());
            places.push_back(nest[level]->GetSize());
        }
        // Popping from the back destroys, and so closes, the levels from the inside out.
        while (!nest.empty()) {
            nest.pop_back();
        }
        places.push_back(stream.GetPosition());
        return std::make_pair(test::Written(stream), places);
    };
    for (const SCase& c : cases) {
        for (std::size_t depth = 1; depth <= 3; ++depth) {
            SCOPED_TRACE(testing::Message() << "announced " << c.announced << " written " << c.written << " depth "
                                            << depth);
            // The same case is written twice, once announced and once patched, and both must match
            // byte for byte and position for position.
            const auto patched = write(c, depth, false);
            const auto announced = write(c, depth, true);
            EXPECT_EQ(announced.first, patched.first);
            EXPECT_EQ(announced.second, patched.second);
            // The innermost header holds what its payload reached.
            const std::size_t sizeAt = 9 * (depth - 1) + 4;
            ASSERT_GE(patched.first.size(), sizeAt + 4);
            EXPECT_EQ(patched.first[sizeAt + 3], c.written);
        }
    }
}

TEST(CDataStreamChunkTest, EnclosingChunksCatchUpWhenAnInnerReadCloses)
{
    const Bytes middle = Cat({Chunk("SKIP", {7, 7}), Chunk("INNR", TenBytes()), Bytes{0xB0}, Chunk("SIBL", {1, 2})});
    ReadStream stream(Cat({Chunk("OUTR", Cat({Bytes{0xA0}, Chunk("MIDL", middle), Bytes{0xC0}})), Chunk("NEXT", {})}));
    CDataStreamChunk outer(*stream, "OUTR");
    ASSERT_TRUE(outer.OpenRead());
    EXPECT_EQ(outer.ReadByte(), 0xA0);
    {
        CDataStreamChunk mid(outer, "MIDL");
        ASSERT_TRUE(mid.OpenRead());
        // The mark records middle's payload start, where SKIP begins.
        mid.SetMark();
        {
            CDataStreamChunk inner(mid, "INNR");
            ASSERT_TRUE(inner.OpenRead());
            ASSERT_TRUE(inner.Skip(3));
            std::array<std::uint8_t, 4> out{};
            EXPECT_EQ(inner.Read(out.data(), 4), 4);
            EXPECT_EQ(out, (std::array<std::uint8_t, 4>{3, 4, 5, 6}));
            // Left before its end: closing moves past the rest.
        }
        // SKIP takes 8 + 2 bytes and INNR 8 + 10, so inner's close leaves middle at 28, though
        // inner stood at payload offset 7.
        EXPECT_EQ(mid.GetPosition(), 10u + 18u);
        EXPECT_EQ(mid.ReadByte(), 0xB0);
        {
            CDataStreamChunk sibling(mid, "SIBL");
            ASSERT_TRUE(sibling.OpenRead());
            EXPECT_EQ(sibling.ReadByte(), 1);
        }
        // Sibling read one of its two bytes, and its close moved middle past the rest to 39, the
        // payload end.
        EXPECT_EQ(mid.GetRemaining(), 0);
        mid.SeekToMark();
        CDataStreamChunk skipped(mid, "SKIP");
        ASSERT_TRUE(skipped.OpenRead());
        // Back at the mark, a search finds the SKIP chunk the first search stepped over.
        EXPECT_EQ(skipped.GetSize(), 2u);
    }
    // Closing skipped and then mid at the end of the scope leaves outer past the whole MIDL chunk.
    EXPECT_EQ(outer.GetPosition(), 1u + 8u + static_cast<std::uint32_t>(middle.size()));
    EXPECT_EQ(outer.ReadByte(), 0xC0);
    outer.Close();
    // After outer's close the stream stands at NEXT's header.
    CDataStreamChunk next(*stream, "NEXT");
    EXPECT_TRUE(next.OpenRead());
}

TEST(CDataStreamChunkTest, AFailureDeepInANestReachesEveryLevel)
{
    const char* const tags[] = {"OUTR", "MIDL", "INNR"};
    for (std::size_t depth = 1; depth <= std::size(tags); ++depth) {
        SCOPED_TRACE(depth);
        // Room for the headers and two payload bytes.
        std::vector<std::uint8_t> room(8 * depth + 2);
        // Room for every header and two payload bytes means only 2 of the 10 bytes fit.
        CDataStreamBuffer limited(room.data(), static_cast<std::uint32_t>(room.size()));
        ASSERT_TRUE(limited.BeginWrite());
        std::vector<std::unique_ptr<CDataStreamChunk>> nest;
        for (std::size_t level = 0; level < depth; ++level) {
            CDataStreamRW& parent = nest.empty() ? static_cast<CDataStreamRW&>(limited) : *nest.back();
            nest.push_back(std::make_unique<CDataStreamChunk>(parent, tags[level]));
            ASSERT_TRUE(nest.back()->BeginWrite());
        }
        const Bytes ten = TenBytes();
        EXPECT_EQ(nest.back()->Write(ten.data(), 10), 2);
        for (const auto& level : nest) {
            // Every level reports the short write, not only the innermost one.
            EXPECT_EQ(level->GetResult(), CExceptionResult::kResultShortWrite) << level->GetTag();
        }
        // Closed from the inside out, each level counts what the inner ones took.
        Bytes expected{0, 1};
        while (!nest.empty()) {
            const std::size_t level = nest.size() - 1;
            nest.back()->Close();
            expected = Chunk(tags[level], expected);
            nest.pop_back();
            if (!nest.empty()) {
                // Once the child closes, each parent's size equals the full child chunk, header
                // included.
                EXPECT_EQ(nest.back()->GetSize(), expected.size());
            }
        }
        // The headers went in while there was room, so each is patched in place despite the short
        // write.
        EXPECT_EQ(test::Written(limited), expected);
    }
}

TEST(CDataStreamChunkTest, ReadsAreCutAtThePayloadEnd)
{
    ReadStream stream(Cat({Chunk("DATA", TenBytes()), Chunk("NEXT", {})}));
    CDataStreamChunk chunk(*stream, "DATA");
    ASSERT_TRUE(chunk.OpenRead());
    EXPECT_EQ(chunk.GetSize(), 10u);
    ASSERT_TRUE(chunk.SeekTo(8));
    std::array<std::uint8_t, 3> out{};
    EXPECT_EQ(chunk.Read(out.data(), 3), 2);
    // The chunk's own result becomes -1, and its position stops at the payload end.
    EXPECT_EQ(chunk.GetResult(), -1);
    EXPECT_EQ(chunk.GetPosition(), 10u);
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(out[1], 9);
    // The parent was not touched by the chunk's own refusal.
    EXPECT_EQ(stream->GetResult(), 0);
}

TEST(CDataStreamChunkTest, MovesStayInsideThePayload)
{
    ReadStream stream(Chunk("DATA", TenBytes()));
    CDataStreamChunk chunk(*stream, "DATA");
    EXPECT_FALSE(chunk.SeekTo(0)) << "a closed chunk does not move";
    EXPECT_EQ(chunk.GetResult(), -1);
    (void)chunk.ClearResult();
    ASSERT_TRUE(chunk.OpenRead());
    // The payload end, offset 10, is a valid place to stand; the parent is then at 8 + 10.
    EXPECT_TRUE(chunk.SeekTo(10));
    EXPECT_EQ(stream->GetPosition(), 18u);
    EXPECT_FALSE(chunk.SeekTo(11));
    EXPECT_EQ(chunk.GetResult(), -1);
    (void)chunk.ClearResult();
    // From 10, a move of -11 would pass the payload start.
    EXPECT_FALSE(chunk.Skip(-11));
    EXPECT_EQ(chunk.GetResult(), -1);
    EXPECT_TRUE(chunk.Skip(-6));
    EXPECT_EQ(chunk.GetPosition(), 4u);
    chunk.SetMark();
    EXPECT_TRUE(chunk.SeekTo(0));
    chunk.SeekToMark();
    EXPECT_EQ(chunk.GetPosition(), 4u);
    // The mark restores offset 4, which is 8 + 4 in the parent.
    EXPECT_EQ(stream->GetPosition(), 12u);
}

TEST(CDataStreamChunkTest, OpeningTwiceOrBeginningAnOpenChunkIsRefused)
{
    ReadStream stream(Cat({Chunk("DATA", TenBytes()), Chunk("DATA", {})}));
    CDataStreamChunk chunk(*stream, "DATA");
    ASSERT_TRUE(chunk.OpenRead());
    EXPECT_FALSE(chunk.OpenRead());
    EXPECT_EQ(chunk.GetResult(), -1);
    EXPECT_FALSE(chunk.BeginWrite());
    // A second OpenRead gives -1, while BeginWrite on the open chunk gives -2.
    EXPECT_EQ(chunk.GetResult(), -2);
    const std::uint8_t byte = 1;
    EXPECT_EQ(chunk.Write(&byte, 1), 0) << "a chunk open for reading is not written";
    // The parent stays at the payload start, 8, so nothing was written or moved.
    EXPECT_EQ(stream->GetPosition(), 8u);
}

TEST(CDataStreamChunkTest, EmptyChunkReadsNothing)
{
    ReadStream stream(Chunk("NONE", {}));
    CDataStreamChunk chunk(*stream, "NONE");
    ASSERT_TRUE(chunk.OpenRead());
    std::uint8_t out = 0;
    EXPECT_EQ(chunk.Read(&out, 1), 0);
    EXPECT_EQ(chunk.GetResult(), -1);
}

TEST(CDataStreamChunkTest, SearchSkipsOtherTagsAndFindsSiblingsInTurn)
{
    ReadStream stream(
        Cat({Chunk("AAAA", {1, 2, 3}), Chunk("BBBB", {4}), Chunk("AAAA", {5, 6}), Chunk("CCCC", {})}));
    // The mark at the stream start lets the search be repeated from the beginning.
    stream->SetMark();
    {
        CDataStreamChunk first(*stream, "BBBB");
        // The first AAAA is stepped over, and closing BBBB leaves the stream just after it.
        ASSERT_TRUE(first.OpenRead());
        EXPECT_EQ(first.ReadByte(), 4);
    }
    CDataStreamChunk second(*stream, "AAAA");
    ASSERT_TRUE(second.OpenRead());
    EXPECT_EQ(second.GetSize(), 2u) << "the first AAAA lies behind the parent's position";
    second.Close();
    CDataStreamChunk missing(*stream, "ZZZZ");
    EXPECT_FALSE(missing.OpenRead());
    EXPECT_EQ(missing.GetResult(), -1);
    // A tag absent from the rest of the stream fails with -1 in both the chunk and its parent.
    EXPECT_EQ(stream->GetResult(), -1) << "the end of the parent is left in error";
    (void)stream->ClearResult();
    // The result is cleared first; then the mark brings the stream back in front of the first
    // AAAA.
    stream->SeekToMark();
    CDataStreamChunk again(*stream, "AAAA");
    ASSERT_TRUE(again.OpenRead());
    EXPECT_EQ(again.GetSize(), 3u);
}

TEST(CDataStreamChunkTest, TrailingBytesShorterThanAHeaderEndTheSearch)
{
    for (std::size_t extra = 1; extra <= 7; ++extra) {
        SCOPED_TRACE(extra);
        // One to seven leftover bytes cannot hold an 8-byte header, so the search ends as absence,
        // -1, not as damage.
        ReadStream stream(Cat({Chunk("AAAA", {}), Bytes(extra, 0x41)}));
        CDataStreamChunk chunk(*stream, "BBBB");
        EXPECT_FALSE(chunk.OpenRead());
        EXPECT_EQ(chunk.GetResult(), -1);
        EXPECT_FALSE(chunk.IsDamaged());
    }
}

TEST(CDataStreamChunkTest, ParentFailuresAreTakenOver)
{
    std::array<std::uint8_t, 9> room{};
    // Nine bytes hold the header and one payload byte.
    CDataStreamBuffer full(room.data(), room.size());
    ASSERT_TRUE(full.BeginWrite());
    CDataStreamChunk chunk(full, "DATA");
    ASSERT_TRUE(chunk.BeginWrite());
    const std::uint8_t two[2] = {1, 2};
    EXPECT_EQ(chunk.Write(two, 2), 1);
    // The buffer's short write shows in the chunk as -2, and the size counts the one byte that
    // fit.
    EXPECT_EQ(chunk.GetResult(), -2);
    EXPECT_EQ(chunk.GetSize(), 1u);

    std::array<std::uint8_t, 4> tiny{};
    CDataStreamBuffer small(tiny.data(), tiny.size());
    // Four bytes cannot hold a header: BeginWrite fails, the chunk stays closed and reports -2.
    CDataStreamChunk refused(small, "DATA");
    EXPECT_FALSE(refused.BeginWrite());
    EXPECT_EQ(refused.GetState(), CDataStreamChunk::kStateClosed);
    EXPECT_EQ(refused.GetResult(), -2);
}

// ---- Damage ---------------------------------------------------------------

struct SDamageCase {
    // The case name, the stream's bytes and the tag searched for.
    const char* name;
    Bytes file;
    const char* wanted;
};

TEST(CDataStreamChunkTest, SizesBeyondTheParentAreDamageNotAbsence)
{
    // A size past the stream's end, the wanted chunk's own size one byte too large, and sizes that
    // wrap a 32-bit position or reach 2^31.
    const SDamageCase cases[] = {
        {"size past the stream", Cat({Header("AAAA", 100), Bytes(4, 0)}), "BBBB"},
        {"wanted chunk past the stream", Cat({Header("BBBB", 9), Bytes(8, 0)}), "BBBB"},
        {"size FFFFFFF8", Cat({Header("AAAA", 0xFFFFFFF8u), Chunk("BBBB", {})}), "BBBB"},
        {"size 2^31", Cat({Header("AAAA", 0x80000000u), Chunk("BBBB", {})}), "BBBB"},
    };
    for (const SDamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReadStream stream(c.file);
        CDataStreamChunk chunk(*stream, c.wanted);
        EXPECT_FALSE(chunk.OpenRead());
        EXPECT_TRUE(chunk.IsDamaged());
        EXPECT_EQ(chunk.GetResult(), CExceptionResult::kResultDamaged);
        EXPECT_EQ(stream->GetResult(), CExceptionResult::kResultDamaged);
        // Position 8 is just past the first header read, so its size was not skipped.
        EXPECT_EQ(stream->GetPosition(), 8u) << "nothing is skipped behind a damaged header";
    }
}

TEST(CDataStreamChunkTest, ChildPastItsParentDamagesEveryEnclosingChunk)
{
    // The child claims 16 bytes inside a parent of 12: it fits the stream,
    // not its parent.
    ReadStream stream(Cat({Chunk("OUTR", Cat({Header("INNR", 16), Bytes(4, 0)})), Bytes(16, 0)}));
    CDataStreamChunk outer(*stream, "OUTR");
    ASSERT_TRUE(outer.OpenRead());
    CDataStreamChunk inner(outer, "INNR");
    EXPECT_FALSE(inner.OpenRead());
    EXPECT_TRUE(outer.IsDamaged());
    // ClearResult returns false and leaves the damage in place.
    EXPECT_FALSE(outer.ClearResult()) << "damage survives a clear";
    EXPECT_TRUE(outer.IsDamaged());
    CDataStreamChunk next(outer, "INNR");
    EXPECT_FALSE(next.OpenRead()) << "no search runs in a damaged chunk";
    // The new chunk reports the damage itself, taken from outer.
    EXPECT_TRUE(next.IsDamaged());
}

} // namespace
