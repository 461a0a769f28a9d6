// Chunks over a memory stream copy their bytes there directly: every nest,
// move, short read and refused write must end as it ends over any other
// stream, byte for byte and result for result.

#include "console/files/CDataStreamMemory.h"

#include "console/files/CDataStreamChunk.h"
#include "tests/console/files/FilesTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

using test::Bytes;
using test::Cat;
using test::Chunk;
using test::Header;

using test::MemoryBytes;
using test::PlainView;

// What a step answered, in order, then the bytes written.
using Trace = std::vector<std::int64_t>;

// A write of nested chunks: patched sizes, an announced size, a move back
// and a patch in place.
void WriteNest(CDataStreamRW& stream, Trace& trace)
{
    CDataStreamChunk outer(stream, "OUTR");
    trace.push_back(outer.BeginWrite());
    trace.push_back(outer.WriteU16BE(0x0102));
    {
        CDataStreamChunk inner(outer, "INNR");
        trace.push_back(inner.BeginWriteOf(4));
        trace.push_back(inner.WriteExact("abcd", 4));
    }
    {
        CDataStreamChunk patched(outer, "PTCH");
        trace.push_back(patched.BeginWrite());
        trace.push_back(patched.Write("123456", 6));
        trace.push_back(patched.SeekTo(2));
        trace.push_back(patched.WriteAll("xy", 2));
        trace.push_back(patched.Skip(5));
        trace.push_back(patched.GetResult());
    }
    trace.push_back(outer.GetSize());
    trace.push_back(outer.GetResult());
}

const Bytes& NestBytes()
{
    static const Bytes bytes = Cat({Chunk("OUTR", Cat({Bytes{1, 2}, Chunk("INNR", test::Text("abcd")),
                                                       Chunk("PTCH", test::Text("12xy56"))})),
                                    Chunk("NEXT", {9})});
    return bytes;
}

// A read of the same nest: searches, skips, short reads at a payload's end,
// moves outside it, and the enclosing chunks catching up.
void ReadNest(CDataStreamRW& stream, Trace& trace)
{
    CDataStreamChunk outer(stream, "OUTR");
    trace.push_back(outer.OpenRead());
    outer.SetMark();
    {
        CDataStreamChunk patched(outer, "PTCH");
        trace.push_back(patched.OpenRead());
        std::array<std::uint8_t, 8> out{};
        trace.push_back(patched.Read(out.data(), 4));
        trace.push_back(out[3]);
        trace.push_back(patched.ReadExact(out.data(), 4)); // two left: short
        trace.push_back(patched.GetResult());
        (void)patched.ClearResult();
        trace.push_back(patched.SeekTo(7));
        trace.push_back(patched.Skip(-6));
        trace.push_back(patched.ReadByte());
    }
    trace.push_back(outer.GetPosition());
    trace.push_back(outer.GetRemaining());
    outer.SeekToMark();
    std::uint16_t lead = 0;
    trace.push_back(outer.ReadU16BE(lead));
    trace.push_back(lead);
    {
        CDataStreamChunk inner(outer, "INNR");
        trace.push_back(inner.OpenRead());
        std::uint32_t word = 0;
        trace.push_back(inner.ReadU32BE(word));
        trace.push_back(word);
    }
    outer.Close();
    CDataStreamChunk next(stream, "NEXT");
    trace.push_back(next.OpenRead());
    trace.push_back(next.ReadByte());
    trace.push_back(stream.GetResult());
}

// The nest read from a file cut short, and one whose inner size runs past
// its parent: the first fails short, the second is damage at every level.
void ReadCut(CDataStreamRW& stream, Trace& trace)
{
    CDataStreamChunk outer(stream, "OUTR");
    trace.push_back(outer.OpenRead());
    CDataStreamChunk missing(outer, "NONE");
    trace.push_back(missing.OpenRead());
    trace.push_back(missing.IsDamaged());
    trace.push_back(outer.GetResult());
}

const Bytes& DamagedBytes()
{
    static const Bytes bytes = Chunk("OUTR", Cat({Header("INNR", 40), Bytes{1, 2, 3}}));
    return bytes;
}

TEST(CDataStreamMemoryTest, ChunksOverMemoryEndAsOverAnyStream)
{
    struct SCase {
        const char* what;
        const Bytes* input; // null: a write
        std::uint32_t room; // of a write
        std::function<void(CDataStreamRW&, Trace&)> steps;
    };
    const Bytes cut(NestBytes().begin(), NestBytes().begin() + 20);
    const SCase cases[] = {
        {"a nest written", nullptr, 64, WriteNest},
        {"a nest written into too little room", nullptr, 22, WriteNest},
        {"a nest read", &NestBytes(), 0, ReadNest},
        {"a nest read from a file cut short", &cut, 0, ReadNest},
        {"an inner size past its parent", &DamagedBytes(), 0, ReadCut},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Trace general;
        Trace direct;
        const auto run = [&c](MemoryBytes& bytes, CDataStreamRW& stream, Trace& trace) {
            c.steps(stream, trace);
            const Bytes written = bytes.Written();
            trace.insert(trace.end(), written.begin(), written.end());
        };
        auto viewed = c.input != nullptr ? std::make_unique<MemoryBytes>(*c.input) : std::make_unique<MemoryBytes>(c.room);
        PlainView view(*viewed);
        run(*viewed, view, general);
        auto memory = c.input != nullptr ? std::make_unique<MemoryBytes>(*c.input) : std::make_unique<MemoryBytes>(c.room);
        run(*memory, *memory, direct);
        ASSERT_GT(general.size(), 3u);
        EXPECT_EQ(direct, general);
    }
}

// What reading one child of "OUTR" left: the child found or not, its
// payload, damage, the enclosing chunk's position and result, and a sibling
// read behind it.
struct SChildRead {
    bool opened = false;
    Bytes payload;
    bool damaged = false;
    std::uint32_t outerPosition = 0;
    std::int32_t outerResult = 0;
    bool nextOpened = false;
    std::int32_t nextByte = 0;

    bool operator==(const SChildRead&) const = default;
};

// The child read through a chunk of its own, or, when whole, taken in one
// step (TakeChild) unless that path refuses it; taken says which it was.
SChildRead ReadChildOf(CDataStreamRW& stream, const char* tag, bool whole, bool& taken)
{
    SChildRead read;
    CDataStreamChunk outer(stream, "OUTR");
    if (!outer.OpenRead()) {
        return read;
    }
    const std::uint32_t before = outer.GetPosition();
    std::uint32_t size = 0;
    const std::uint8_t* payload = whole ? outer.TakeChild(CDataStreamChunk::PackTag(tag), size) : nullptr;
    taken = payload != nullptr;
    if (taken) {
        read.opened = true;
        read.payload.assign(payload, payload + size);
    } else {
        EXPECT_EQ(outer.GetPosition(), before) << "refused: nothing moved";
        EXPECT_EQ(outer.GetResult(), CExceptionResult::kResultOk);
        CDataStreamChunk child(outer, tag);
        read.opened = child.OpenRead();
        if (read.opened) {
            read.payload.resize(child.GetSize());
            (void)child.ReadExact(read.payload.data(), static_cast<std::int32_t>(read.payload.size()));
        }
        read.damaged = child.IsDamaged();
    }
    read.outerPosition = outer.GetPosition();
    read.outerResult = outer.GetResult();
    (void)outer.ClearResult();
    CDataStreamChunk next(outer, "NEXT");
    read.nextOpened = next.OpenRead();
    read.nextByte = next.ReadByte();
    return read;
}

TEST(CDataStreamMemoryTest, AChildTakenWholeEndsAsAChildChunkReadAlone)
{
    const Bytes next = Chunk("NEXT", {7});
    struct SCase {
        const char* what;
        Bytes bytes;
        bool taken; // whether the whole path takes the file uncut
    };
    const SCase cases[] = {
        {"the first child", Chunk("OUTR", Cat({Chunk("KIDS", {1, 2, 3}), next})), true},
        {"behind siblings", Chunk("OUTR", Cat({Chunk("AAAA", {9}), Chunk("BBBB", {}), Chunk("KIDS", {4, 5}), next})),
         true},
        {"an empty payload", Chunk("OUTR", Cat({Chunk("KIDS", {}), next})), true},
        {"absent", Chunk("OUTR", Cat({Chunk("AAAA", {9}), next})), false},
        {"a size past the parent", Chunk("OUTR", Cat({Header("KIDS", 40), Bytes{1, 2}})), false},
        {"a sibling's size past the parent", Chunk("OUTR", Cat({Header("AAAA", 9), Chunk("KIDS", {1})})), false},
        {"a header cut short", Chunk("OUTR", Cat({Chunk("AAAA", {9}), Bytes{'K', 'I', 'D'}})), false},
    };
    for (const SCase& c : cases) {
        // The file cut short too, at every length down to the outer header.
        for (std::size_t length = c.bytes.size(); length >= 8; --length) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << length << " bytes");
            const Bytes bytes(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(length));
            test::MemoryBytes viewed(bytes);
            PlainView view(viewed);
            bool taken = false;
            const SChildRead general = ReadChildOf(view, "KIDS", false, taken);
            test::MemoryBytes memory(bytes);
            const SChildRead direct = ReadChildOf(memory, "KIDS", true, taken);
            if (length == c.bytes.size()) {
                EXPECT_EQ(taken, c.taken);
                EXPECT_EQ(general.opened, c.taken);
            }
            EXPECT_EQ(direct, general);
        }
    }
}

// A child written whole over memory (PutChild), or through a chunk of its
// own when that path refuses it, then a sibling: the bytes written and the
// enclosing chunk's answers.
Trace WriteChildOf(MemoryBytes& bytes, CDataStreamRW& stream, bool whole)
{
    Trace trace;
    const Bytes payload = {1, 2, 3, 4, 5};
    {
        CDataStreamChunk outer(stream, "OUTR");
        trace.push_back(outer.BeginWrite());
        trace.push_back(outer.WriteU16BE(0x0102));
        std::uint8_t* room = whole ? outer.PutChild(CDataStreamChunk::PackTag("KIDS"), 5) : nullptr;
        if (room != nullptr) {
            std::copy(payload.begin(), payload.end(), room);
        } else {
            CDataStreamChunk child(outer, "KIDS");
            trace.push_back(child.BeginWriteOf(5) && child.WriteExact(payload.data(), 5) == 5);
        }
        CDataStreamChunk next(outer, "NEXT");
        trace.push_back(next.BeginWrite() && next.WriteU8(7));
        next.Close();
        trace.push_back(outer.GetPosition());
        trace.push_back(outer.GetSize());
        trace.push_back(outer.GetResult());
    }
    const Bytes written = bytes.Written();
    trace.insert(trace.end(), written.begin(), written.end());
    return trace;
}

TEST(CDataStreamMemoryTest, AChildWrittenWholeEndsAsAChildChunkWrittenAlone)
{
    // Room for all, for the child but not its sibling, for the child's
    // header but not its payload, and for less.
    const std::pair<std::uint32_t, bool> rooms[] = {{64, true}, {24, true}, {18, false}, {12, false}};
    for (const auto& [room, taken] : rooms) {
        SCOPED_TRACE(room);
        MemoryBytes viewed(room);
        PlainView view(viewed);
        Trace general = WriteChildOf(viewed, view, false);
        MemoryBytes memory(room);
        Trace direct = WriteChildOf(memory, memory, true);
        if (taken) {
            EXPECT_EQ(direct.size() + 1, general.size()) << "the whole path took it";
            general.erase(general.begin() + 2);
        } else {
            EXPECT_EQ(direct.size(), general.size()) << "refused: a chunk of its own wrote it";
        }
        EXPECT_EQ(direct, general);
    }
}

TEST(CDataStreamMemoryTest, TheStreamReadsWritesAndMovesWithinItsBytes)
{
    const Bytes bytes = {1, 2, 3, 4, 5};
    MemoryBytes in(bytes);
    EXPECT_EQ(in.GetNestKind(), CDataStreamMemory::MemoryKind());
    std::array<std::uint8_t, 8> out{};
    EXPECT_EQ(in.Read(out.data(), 3), 3);
    EXPECT_EQ(in.Read(out.data(), 8), 2) << "cut at the end";
    EXPECT_FALSE(in.Skip(1));
    EXPECT_TRUE(in.SeekTo(1));
    EXPECT_FALSE(in.SeekTo(6));
    EXPECT_FALSE(in.Skip(-2));
    EXPECT_EQ(in.Write("z", 1), 0) << "bytes lent for reading are not written";

    MemoryBytes room(4);
    EXPECT_EQ(room.Write("ab", 2), 2);
    EXPECT_EQ(room.Write("cde", 3), 0) << "no room to grow into";
    EXPECT_EQ(room.Write("x", 0), 0);
    EXPECT_EQ(room.Write(nullptr, 1), 0);
    EXPECT_FALSE(room.SeekTo(3)) << "past what was written";
    EXPECT_TRUE(room.SeekTo(0));
    EXPECT_EQ(room.Write("A", 1), 1);
    EXPECT_EQ(room.Written(), (Bytes{'A', 'b'}));
    EXPECT_EQ(room.GetWrittenEnd(), 2u);
    EXPECT_EQ(room.Read(out.data(), 1), 0) << "a room lent for writing is not read";
}

// A chunk over memory shows the bytes a read would give where they stand,
// nothing moved; past its payload, over another stream or while writing it
// shows none.
TEST(CDataStreamMemoryTest, AChunkShowsTheBytesAReadWouldGiveInPlace)
{
    const Bytes& bytes = NestBytes();
    MemoryBytes memory(bytes);
    CDataStreamChunk outer(memory, "OUTR");
    ASSERT_TRUE(outer.OpenRead());
    ASSERT_TRUE(outer.Skip(2));
    const std::uint32_t at = outer.GetPosition();
    const std::int32_t rest = static_cast<std::int32_t>(outer.GetRemaining());
    const std::uint8_t* shown = outer.PeekDirect(rest);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(outer.GetPosition(), at);
    Bytes read(static_cast<std::size_t>(rest));
    ASSERT_EQ(outer.ReadExact(read.data(), rest), rest);
    EXPECT_EQ(Bytes(shown, shown + rest), read);
    ASSERT_TRUE(outer.SeekTo(at));
    EXPECT_EQ(outer.PeekDirect(rest + 1), nullptr) << "past the payload";
    EXPECT_EQ(outer.PeekDirect(0), nullptr);
    {
        CDataStreamChunk inner(outer, "INNR");
        ASSERT_TRUE(inner.OpenRead());
        const std::uint8_t* innerShown = inner.PeekDirect(4);
        ASSERT_NE(innerShown, nullptr);
        EXPECT_EQ(Bytes(innerShown, innerShown + 4), test::Text("abcd"));
    }

    MemoryBytes again(bytes);
    PlainView view(again);
    CDataStreamChunk general(view, "OUTR");
    ASSERT_TRUE(general.OpenRead());
    EXPECT_EQ(general.PeekDirect(2), nullptr) << "not over memory";

    MemoryBytes room(64);
    CDataStreamChunk written(room, "OUTR");
    ASSERT_TRUE(written.BeginWrite());
    ASSERT_TRUE(written.WriteAll("abcd", 4));
    ASSERT_TRUE(written.SeekTo(0));
    EXPECT_EQ(written.PeekDirect(2), nullptr) << "while writing";
}

} // namespace
