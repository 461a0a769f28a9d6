/*
 * Round-trips mix scenes through CLibDataScene over kind 0 of the library store. Current captures
 * the mixer state into a record and adds a name and info bytes, Encode writes the record as an
 * entry of nested chunks, and Decode reads it back. Find and Length walk the top-level chunk
 * headers of a stored body, so tests can damage single bytes and store the result as another entry
 * with Store. The damage tests check what Decode answers and that the target record stays
 * unchanged when it does not answer 1. A CLibManagerServer on the same data stores and reads
 * scenes from a given name and info block.
 */
#include "LibKindTestSupport.h"

#include "console/library/CLibDataScene.h"
#include "console/library/CLibManager.h"

#include <cstring>

namespace {

using namespace test;

// The record offset after 24 blocks of 210 bytes starting at 3160. The last eight channels then
// span 8 * 210 bytes from here.
constexpr int kCh25 = 3160 + 24 * 210;

class LibSceneTest : public CLibKindFixture {
public:
    CLibDataInfoMemory scenes{0, lib.store};
    CLibDataScene data{scenes};

    // Captures the mixer state, then fills in a name and info bytes. The fade time goes in
    // little-endian at info bytes 2 and 3.
    SLibScenePrm Current()
    {
        SLibScenePrm r;
        EXPECT_TRUE(data.Capture(r.bytes, 0, 0));
        std::memcpy(&r.bytes[SLibScenePrm::kNameOffset], "Scene One       ", 16);
        r.bytes[SLibScenePrm::kInfoOffset] = 0x03;
        r.bytes[SLibScenePrm::kInfoOffset + 2] = 0x34; // fade time 0x1234
        r.bytes[SLibScenePrm::kInfoOffset + 3] = 0x12;
        return r;
    }
    // The offset of top-level chunk id in a body, or the body's size.
    static std::size_t Find(const std::vector<std::uint8_t>& body, int id, std::size_t at = 0)
    {
        // Each chunk header is id, version and a big-endian 16-bit body length, so the next header
        // lies 4 + length bytes on. A result whose four header bytes no longer fit in the body
        // means the id was not found.
        while (at + 4 <= body.size() && body[at] != id) {
            at += 4 + static_cast<std::size_t>(body[at + 2] << 8 | body[at + 3]);
        }
        return at;
    }
    static std::size_t Length(const std::vector<std::uint8_t>& body, std::size_t at)
    {
        return static_cast<std::size_t>(body[at + 2] << 8 | body[at + 3]);
    }
    void Store(int n, const std::vector<std::uint8_t>& body)
    {
        ASSERT_TRUE(scenes.WriteEntry(n, body.data(), body.size(), nullptr));
    }
};

TEST_F(LibSceneTest, ASceneEntryHoldsItsChunksInOrderAndReadsBack)
{
    Put(Ch(3, 8), -200);
    Put(Aux(2, 8), -150);
    const SLibScenePrm stored = Current();
    ASSERT_TRUE(data.Encode(0, stored, nullptr));
    const std::vector<std::uint8_t> body = Body(scenes, 0);
    // The 0xFF chunk comes first, and chunk 17 is written between chunks 13 and 14.
    EXPECT_EQ(ChunkIds(body), (std::vector<int>{0xFF, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 14, 15, 16}));
    const std::size_t ch = Find(body, 5);
    EXPECT_EQ(Length(body, ch), 9668u);
    EXPECT_EQ(body[Find(body, 0) + 6], 0x12); // the fade time stored big-endian

    SLibScenePrm back;
    // Decode answers 1 for a full read, and the first 14958 bytes of the record match what was
    // stored.
    ASSERT_EQ(data.Decode(0, back), 1);
    const auto differs = std::mismatch(back.bytes.begin(), back.bytes.begin() + 14958, stored.bytes.begin());
    EXPECT_EQ(differs.first - back.bytes.begin(), 14958);
    std::array<std::uint8_t, 18> info{};
    ASSERT_TRUE(data.GetInfo(0, info));
    // GetInfo returns the info bytes in record order, so the fade time is little-endian again.
    EXPECT_EQ(info[2], 0x34);
    EXPECT_EQ(info[3], 0x12);
}

TEST_F(LibSceneTest, TwentyFourChannelElementsLeaveTheLastEightChannelsAsTheyWere)
{
    ASSERT_TRUE(data.Encode(0, Current(), nullptr));
    std::vector<std::uint8_t> body = Body(scenes, 0);
    const std::size_t ch = Find(body, 5);
    // The channel array's body starts with its element count. Setting it to 24 leaves the element
    // data in place but announces only 24 elements.
    body[ch + 4] = 0;
    body[ch + 5] = 24; // the array header's count
    Store(1, body);
    SLibScenePrm record;
    // Channels past the 24th are pre-filled with 0x5A so any overwrite would show. The byte just
    // before them must have been written by the decode.
    std::fill(record.bytes.begin() + kCh25, record.bytes.begin() + kCh25 + 8 * 210, 0x5A);
    ASSERT_EQ(data.Decode(1, record), 1);
    EXPECT_TRUE(std::all_of(record.bytes.begin() + kCh25, record.bytes.begin() + kCh25 + 8 * 210,
                            [](std::uint8_t b) { return b == 0x5A; }));
    EXPECT_NE(record.bytes[kCh25 - 1], 0x5A);
}

TEST_F(LibSceneTest, VersionRulesOfTheContainersAndTheTalkbackChunk)
{
    ASSERT_TRUE(data.Encode(0, Current(), nullptr));
    const std::vector<std::uint8_t> body = Body(scenes, 0);
    const std::size_t talkback = Find(body, 10);
    const std::size_t child1 = talkback + 4 + 8; // after child 0 (4-byte body)
    ASSERT_EQ(body[child1], 1);
    ASSERT_EQ(body[child1 + 1], 1); // written as version 1
    struct SCase {
        const char* what;
        std::size_t at;
        std::uint8_t value;
        int result;
    };
    // Each case changes one header byte. A version of 1 on a channel element or on the channel
    // array makes Decode answer -1, while the other cases give 0. The array body opens with 4
    // bytes of count and element size, so the first element's header starts at array body + 4 and
    // its version byte follows one byte later. In every case the record must stay as it was.
    const SCase cases[] = {
        {"talkback child 1 of version 2", child1 + 1, 2, 0},
        {"talkback child 1 missing", child1, 9, 0},
        {"a channel element of version 1", Find(body, 5) + 4 + 4 + 1, 1, -1},
        {"the channel array of version 1", Find(body, 5) + 1, 1, -1},
        {"a gate chunk of version 1 inside a channel", 0, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy of the good body and stores it as entry 2.
        std::vector<std::uint8_t> damaged = body;
        std::size_t at = c.at;
        if (at == 0) {
            // The first channel element's gate container (id 4).
            at = Find(damaged, 4, Find(body, 5) + 4 + 4 + 4) + 1;
        }
        damaged[at] = c.value;
        Store(2, damaged);
        SLibScenePrm record;
        const SLibScenePrm before = record;
        EXPECT_EQ(data.Decode(2, record), c.result);
        EXPECT_EQ(record.bytes, before.bytes);
    }
}

TEST_F(LibSceneTest, SetInfoStoresANewInfoWithTheEntrysDateAndLock)
{
    // A locked header with a fixed date, both of which SetInfo must carry over.
    const CLibStat header(0x7DA33B85, true);
    ASSERT_TRUE(data.Encode(0, Current(), nullptr, &header));
    std::array<std::uint8_t, 18> info{};
    info[0] = 1;
    info[2] = 50;
    // SetInfo rewrites the entry's info while keeping its date and lock, as the checks below show.
    ASSERT_TRUE(data.SetInfo(0, info));
    std::array<std::uint8_t, 18> back{};
    ASSERT_TRUE(data.GetInfo(0, back));
    EXPECT_EQ(back, info);
    EXPECT_TRUE(data.IsLocked(0));
    std::uint32_t date = 0;
    ASSERT_TRUE(data.GetDate(0, date));
    EXPECT_EQ(date, 0x7DA33B85u);
}

} // namespace

namespace {

using namespace test;

class LibSceneManagerTest : public LibSceneTest {
public:
    CLibManagerServer scenesManager{data, nullptr, 0};
};

TEST_F(LibSceneManagerTest, AStoredSceneTakesTheNameAndInfoOfTheGivenBlock)
{
    // The name goes at the start of the block and the info at kSceneInfoOffset. Store takes both
    // into entry 4.
    std::array<char, CLibData::kSceneExtraSize> block{};
    std::memcpy(block.data(), "Opening", 7);
    block[CLibData::kSceneInfoOffset] = 0x01;     // fade on
    block[CLibData::kSceneInfoOffset + 2] = 20;   // 2.0 s
    Put(Ch(6, 8), -250);
    // Store answers 1, and the entry read back also holds the channel value put just before.
    ASSERT_EQ(scenesManager.Store(4, 0, 0, block.data()), 1);
    SLibScenePrm back;
    ASSERT_EQ(scenesManager.ReadEntry(4, back.bytes), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&back.bytes[SLibScenePrm::kNameOffset]), 7), "Opening");
    EXPECT_EQ(back.bytes[SLibScenePrm::kInfoOffset] & 0x01, 0x01);
    EXPECT_EQ(back.bytes[SLibScenePrm::kInfoOffset + 2], 20);
    // CSceneRW reads parameters out of the mix-scene part of the record that was read.
    CSceneRW image(prm::MixSceneSpan(back.bytes.data(), prm::kMixSceneSize), nullptr);
    EXPECT_EQ(image.Get(Ch(6, 8)), -250);
    // Bit 7 records the centre-bus setting at the store.
    const int expected = 0x01 | (GetSysPrmValue(0x49) != 0 ? 0x80 : 0);
    EXPECT_EQ(scenesManager.GetEntryInfo(4) & 0xFF, expected);
}

} // namespace

namespace {

using namespace test;

TEST_F(LibSceneTest, EffectUnitsOfEveryTypeReadBackAsStored)
{
    // Sets an fx-block parameter to each type number in turn before capturing, so the entry holds
    // an effect unit of that type.
    for (int type : {1, 6, 12}) {
        SCOPED_TRACE(type);
        Put(prm::MakeAddress(prm::kBlockFx, 1, 0, 1), type);
        const SLibScenePrm stored = Current();
        ASSERT_TRUE(data.Encode(5, stored, nullptr));
        SLibScenePrm back;
        ASSERT_EQ(data.Decode(5, back), 1);
        // Decoding must reproduce the first 14958 record bytes for each type.
        const auto differs = std::mismatch(back.bytes.begin(), back.bytes.begin() + 14958, stored.bytes.begin());
        EXPECT_EQ(differs.first - back.bytes.begin(), 14958);
    }
}

} // namespace
