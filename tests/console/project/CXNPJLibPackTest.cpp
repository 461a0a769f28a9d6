/*
 * Checks how a project save writes the libraries: the "LIB " chunk holds one pack per library, and
 * the scene library and global filter sit under "SCN ". It also checks how a load reads them back
 * into the in-memory libraries of a test::ProjectHost. Each test fills a host, saves it to bytes
 * and walks the chunks with Path, Find and Siblings. It may patch single bytes, then loads into a
 * second host and compares entries, counters or a second save. Chunk sizes exclude an 8-byte
 * tag-and-size header, and every pack payload opens with a 2-byte capacity and a 2-byte entry
 * count. A recording progress sink at the end checks the counters a save and a load open.
 */
#include "console/hmi/CHMIGeometry.h"
#include "console/project/XNPJLibKinds.h"
#include "tests/console/project/ProjectTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using test::Bytes;
using test::Path;
using test::SFound;

// Library id passed to libraries.Of for channel entries; its pack is the "CH  " chunk under "LIB
// ".
constexpr int kChannelLibrary = 6;
constexpr int kEffectLibrary = 2;
// Bit for the channel library in the reader's failed and skip maps.
constexpr int kChannelSection = 8;
// Offset in the live console image where the mix data begins; the channel record and effect unit
// offsets below are measured from it.
constexpr std::size_t kMix = 8;
constexpr std::size_t kChannel0 = kMix + 3160;
constexpr std::size_t kUnit0 = kMix + 12630;
// Packed date given to stored entries; the INFO chunk carries it as its first four bytes.
constexpr std::uint32_t kDate = PackDateTime(2009, 2, 3, 9, 5);

// Copies n bytes from offset at; the caller keeps at + n within the file.
Bytes Slice(const Bytes& file, std::size_t at, std::size_t n)
{
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// chunk.at points at the tag and chunk.size excludes the 8-byte header, so this returns the chunk
// whole; an empty pack of size 6 gives 14 bytes.
Bytes Whole(const Bytes& file, const SFound& chunk) { return Slice(file, chunk.at, chunk.size + 8); }

// The channel record of the default console with a name of its own.
std::vector<std::uint8_t> ChannelRecord(const test::ProjectHost& host, const std::string& name)
{
    // Copies the 210-byte default channel record from the live console and overwrites only its
    // first name.size() bytes, so an empty name returns the default record unchanged.
    std::vector<std::uint8_t> record(host.live->console + kChannel0, host.live->console + kChannel0 + 210);
    std::copy(name.begin(), name.end(), record.begin());
    return record;
}

// The "LIB " entry chunks of a pack.
std::vector<SFound> Entries(const Bytes& file, const SFound& pack)
{
    std::vector<SFound> entries;
    // Children(4) skips the pack's capacity and count bytes; children with any other tag are
    // passed over.
    for (const auto& [tag, chunk] : test::Siblings(file, pack.Children(4), pack.End())) {
        if (tag == "LIB ") {
            entries.push_back(chunk);
        }
    }
    return entries;
}

SFound Child(const Bytes& file, const SFound& parent, std::size_t skip, const std::string& tag)
{
    // skip is the number of payload bytes before the first child, 2 for an entry's index.
    const auto found = test::Find(file, parent.Children(skip), parent.End(), tag);
    EXPECT_TRUE(found.has_value()) << tag;
    // On a miss the failure is recorded and the parent is returned, so the test goes on and later
    // checks fail on the parent's bytes instead.
    return found.value_or(parent);
}

TEST(CXNPJLibPackTest, EmptyLibrariesGiveEmptyPacks)
{
    // With or without libraries in the host, the scene and library sections must come out the same
    // size and empty.
    for (const bool withLibraries : {true, false}) {
        SCOPED_TRACE(withLibraries);
        test::ProjectHost host;
        host.withLibraries = withLibraries;
        const Bytes file = host.Save();
        const SFound scenes = Path(file, {{"SCN ", 0}});
        EXPECT_EQ(scenes.size + 8, 220u);
        const SFound data = Path(file, {{"SCN ", 0}, {"DATA", 0}});
        // The scene DATA pack opens with capacity 0x012C, that is 300, and a count of 0.
        EXPECT_EQ(Slice(file, data.Children(), 4), (Bytes{0x01, 0x2C, 0, 0}));
        EXPECT_EQ(Path(file, {{"SCN ", 0}, {"GFLT", 0}}).size + 8, 196u);

        const SFound libraries = Path(file, {{"LIB ", 0}});
        EXPECT_EQ(libraries.size + 8, 164u);
        const std::vector<std::string> tags = {
            "GATE", "COMP", "LMT ", "EQ  ", "8BEQ", "CH  ", "OCH ", "FX  ", "IPB ", "OPB ", "KP9 "};
        // Capacities run 0xC8 (200) for the first eight packs, 0x64 (100) for the two patch bays
        // and 0x32 (50) for the last.
        const std::vector<Bytes> capacities = {{0, 0xC8}, {0, 0xC8}, {0, 0xC8}, {0, 0xC8}, {0, 0xC8}, {0, 0xC8},
            {0, 0xC8}, {0, 0xC8}, {0, 0x64}, {0, 0x64}, {0, 0x32}};
        const auto packs = test::Siblings(file, libraries.Children(), libraries.End());
        ASSERT_EQ(packs.size(), tags.size());
        for (std::size_t i = 0; i < packs.size(); ++i) {
            EXPECT_EQ(packs[i].first, tags[i]);
            // An empty pack is 14 bytes: a header plus 6 payload bytes, of which the first four
            // are capacity and a zero count.
            EXPECT_EQ(packs[i].second.size + 8, 14u);
            EXPECT_EQ(Slice(file, packs[i].second.Children(), 4), test::Cat({capacities[i], Bytes{0, 0}}));
        }
    }
}

TEST(CXNPJLibPackTest, ChannelEntriesTravelWithNamesDatesAndLocks)
{
    test::ProjectHost host;
    test::MemoryLibrary& channels = host.libraries.Of(kChannelLibrary);
    channels.Put(3, "Vocal", kDate, false, ChannelRecord(host, "VOX   "));
    channels.Put(7, "Kick", kDate + 1, true, ChannelRecord(host, "KICK  "));
    const Bytes file = host.Save();

    const SFound pack = Path(file, {{"LIB ", 0}, {"CH  ", 0}});
    // Capacity 200 and count 2, one per stored entry.
    EXPECT_EQ(Slice(file, pack.Children(), 4), (Bytes{0, 0xC8, 0, 2}));
    const std::vector<SFound> entries = Entries(file, pack);
    ASSERT_EQ(entries.size(), 2u);
    // Each entry's payload opens with its library index as a 2-byte big-endian number, written in
    // index order.
    EXPECT_EQ(Slice(file, entries[0].Children(), 2), (Bytes{0, 3}));
    EXPECT_EQ(Slice(file, entries[1].Children(), 2), (Bytes{0, 7}));
    const SFound info = Child(file, entries[0], 2, "INFO");
    // The first four INFO bytes are the date as written for kDate; byte 4 is 0 because "Vocal" is
    // not locked.
    EXPECT_EQ(Slice(file, info.Children(), 8), (Bytes{0x7D, 0x92, 0x1A, 0x45, 0, 0, 0, 0}));
    EXPECT_EQ(file[Child(file, entries[1], 2, "INFO").Children() + 4], 1) << "locked";
    const SFound name = Child(file, entries[0], 2, "NAME");
    // NAME holds a length byte of 12, then the name padded with spaces to 12 characters.
    EXPECT_EQ(Slice(file, name.Children(), 13), test::Cat({Bytes{12}, test::Text("Vocal       ")}));
    EXPECT_EQ(Child(file, entries[0], 2, "STRP").size + 8, 611u) << "an input strip as the mix writes it";

    test::ProjectHost other;
    // The target starts with a locked entry 1, to show that a load does not keep it.
    other.libraries.Of(kChannelLibrary).Put(1, "Old", kDate, true);
    ASSERT_EQ(other.Load(file), 0);
    test::MemoryLibrary& loaded = other.libraries.Of(kChannelLibrary);
    EXPECT_EQ(loaded.Stored(), 2) << "locked entries are cleared too";
    for (const int n : {3, 7}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(loaded.Exists(n));
        EXPECT_EQ(loaded.entries[n]->name, channels.entries[n]->name);
        EXPECT_EQ(loaded.entries[n]->date, channels.entries[n]->date);
        EXPECT_EQ(loaded.entries[n]->locked, channels.entries[n]->locked);
        EXPECT_EQ(loaded.entries[n]->record, channels.entries[n]->record);
    }
    // commits counts how often the library index was committed; two entries still give one commit.
    EXPECT_EQ(loaded.commits, 1) << "the index is committed once per pack";
    // Loading and saving again must reproduce the first file byte for byte.
    EXPECT_EQ(other.Save(), file) << "save, load, save";
}

TEST(CXNPJLibPackTest, EffectWithAlgorithmFourteenIsWrittenButNotLoaded)
{
    test::ProjectHost host;
    std::vector<std::uint8_t> unit(host.live->console + kUnit0, host.live->console + kUnit0 + 284);
    // Bytes 12 and 13 of the unit are set to 14 and 0, the algorithm the test is named for.
    unit[12] = 14;
    unit[13] = 0;
    host.libraries.Of(kEffectLibrary).Put(5, "Echo", kDate, false, unit);
    const Bytes file = host.Save();
    EXPECT_EQ(Entries(file, Path(file, {{"LIB ", 0}, {"FX  ", 0}})).size(), 1u);

    test::ProjectHost other;
    other.libraries.Of(kEffectLibrary).Put(5, "Old", kDate, false, unit);
    ASSERT_EQ(other.Load(file), 0);
    // The FX pack still holds the entry, but the load stores nothing and also drops the target's
    // old entry 5 through one clear.
    EXPECT_EQ(other.libraries.Of(kEffectLibrary).Stored(), 0);
    EXPECT_EQ(other.libraries.Of(kEffectLibrary).clears, 1);
}

TEST(CXNPJLibPackTest, UndecodableEntryGoesOutAsDefault)
{
    test::ProjectHost host;
    test::MemoryLibrary& channels = host.libraries.Of(kChannelLibrary);
    channels.Put(2, "Broken", kDate, true, ChannelRecord(host, "BROKEN"));
    // Marks entry 2 as one the library cannot decode at save time.
    channels.undecodable = 2;
    const Bytes file = host.Save();
    const std::vector<SFound> entries = Entries(file, Path(file, {{"LIB ", 0}, {"CH  ", 0}}));
    ASSERT_EQ(entries.size(), 1u);
    // The undecodable entry goes out with a zero date and unlocked, although it was stored locked.
    EXPECT_EQ(Slice(file, Child(file, entries[0], 2, "INFO").Children(), 5), (Bytes{0, 0, 0, 0, 0}));

    test::ProjectHost other;
    ASSERT_EQ(other.Load(file), 0);
    const auto& loaded = other.libraries.Of(kChannelLibrary).entries[2];
    ASSERT_TRUE(loaded.has_value());
    // The name still comes through, padded to 12, while the record falls back to the default
    // channel.
    EXPECT_EQ(loaded->name, "Broken      ");
    EXPECT_EQ(loaded->record, ChannelRecord(host, "")) << "the default channel";
}

// An entry missing parts of its record (a stored entry without some of its
// chunks) goes out the same whichever entry was written before it.
TEST(CXNPJLibPackTest, EntryMissingPartsTakesNothingOfThePreviousEntry)
{
    constexpr int kPartial = 5;
    constexpr std::size_t kNameBytes = 6;
    const auto loadedPartial = [](bool withNeighbour) {
        test::ProjectHost host;
        test::MemoryLibrary& channels = host.libraries.Of(kChannelLibrary);
        if (withNeighbour) {
            // The neighbour at index 4 is a full record written just before the partial one, so
            // any bytes carried over from it would show in the result.
            channels.Put(kPartial - 1, "Full", kDate, false, ChannelRecord(host, "FULL  "));
        }
        channels.Put(kPartial, "Part", kDate, false, ChannelRecord(host, "PART  "));
        channels.partial = kPartial;
        // The partial entry keeps only its first six record bytes, the name.
        channels.partialBytes = kNameBytes;
        test::ProjectHost other;
        EXPECT_EQ(other.Load(host.Save()), 0);
        const auto& loaded = other.libraries.Of(kChannelLibrary).entries[kPartial];
        return loaded.has_value() ? loaded->record : Bytes{};
    };
    const Bytes alone = loadedPartial(false);
    ASSERT_FALSE(alone.empty());
    EXPECT_EQ(Slice(alone, 0, kNameBytes), Bytes({'P', 'A', 'R', 'T', ' ', ' '}));
    // The record loaded with a neighbour before it must equal the one loaded alone.
    EXPECT_EQ(loadedPartial(true), alone);
}

// An entry's data section is built without the rest of the mix around it;
// an entry holding the current mix's part writes that part's bytes exactly as
// the whole mix writes them.
TEST(CXNPJLibPackTest, EntryDataIsWrittenAsTheMixWritesIt)
{
    // The scene kind is checked along with every pack kind; kinds whose data path does not begin
    // with "MIX " are skipped.
    std::vector<const project::SXNPJLibKind*> kinds{&project::SceneLibKind()};
    for (const project::SXNPJLibKind& kind : project::LibPackKinds()) {
        kinds.push_back(&kind);
    }
    for (const project::SXNPJLibKind* kind : kinds) {
        const std::string data(kind->data);
        if (data.rfind("MIX ", 0) != 0) {
            continue;
        }
        SCOPED_TRACE(kind->tag);
        test::ProjectHost host;
        // The record starts zeroed, and each console part is copied from its live-console offset
        // to its record offset, so the entry holds the mix's current bytes.
        std::vector<std::uint8_t> record(static_cast<std::size_t>(kind->recordSize), 0);
        for (const project::SXNPJLibPart& part : kind->parts) {
            if (part.area == project::EXNPJLibArea::kConsole) {
                std::memcpy(record.data() + part.record, host.live->console + part.at, part.size);
            }
        }
        host.libraries.Of(kind->libraryId).Put(0, "Part", kDate, false, record);
        const Bytes file = host.Save();
        // Recall kinds have their pack under "SCN ", the others under "LIB ".
        const SFound pack = kind->recall ? Path(file, {{"SCN ", 0}, {kind->tag, 0}})
                                         : Path(file, {{"LIB ", 0}, {kind->tag, 0}});
        const std::vector<SFound> entries = Entries(file, pack);
        ASSERT_EQ(entries.size(), 1u);
        // The entry's data child has the tag formed by the last four characters of the kind's data
        // path.
        Bytes section = Whole(file, Child(file, entries[0], 2, data.substr(data.size() - 4)));
        if (kind->faderGroup) {
            // The output channel's strip carries a fader group the mix's strip
            // has not: its header and that group are left out of the match.
            const std::string group = "GRP ";
            // find_end takes the last "GRP " in the section, so any earlier match inside the strip
            // is kept.
            const auto at = std::find_end(section.begin(), section.end(), group.begin(), group.end());
            ASSERT_NE(at, section.end());
            // Drops the 8-byte section header and everything from the group's tag on, leaving the
            // bytes the mix's strip also has.
            section = Bytes(section.begin() + 8, at);
        }
        const SFound mix = Path(file, {{"MIX ", 0}});
        const auto begin = file.begin() + static_cast<std::ptrdiff_t>(mix.at);
        const auto end = file.begin() + static_cast<std::ptrdiff_t>(mix.End());
        // The section, or what is left of it, must appear somewhere inside the saved MIX chunk.
        EXPECT_NE(std::search(begin, end, section.begin(), section.end()), end) << section.size() << " bytes";
    }
}

class CXNPJLibPackReadTest : public ::testing::Test {
protected:
    // The saved host writes two channel entries, unlocked 3 and locked 7, and the target starts
    // with locked entry 1. Tests patch copies of file and load them into the target.
    void SetUp() override
    {
        test::MemoryLibrary& channels = saved.libraries.Of(kChannelLibrary);
        channels.Put(3, "Vocal", kDate, false, ChannelRecord(saved, "VOX   "));
        channels.Put(7, "Kick", kDate, true, ChannelRecord(saved, "KICK  "));
        file = saved.Save();
        pack = Path(file, {{"LIB ", 0}, {"CH  ", 0}});
        target.libraries.Of(kChannelLibrary).Put(1, "Old", kDate, true);
    }

    // The load's result and failed map, from a file with the given creator.
    std::int32_t Load(const Bytes& project, const std::string& creator)
    {
        // Rebuilds the project with an INFO chunk naming the creator, followed by the saved
        // top-level chunks in a fixed order.
        const Bytes withCreator = test::Project({test::Info(creator), test::Top(project, "MIX "),
            test::Top(project, "SYS "), test::Top(project, "SCN "), test::Top(project, "LIB ")});
        test::ReadStream stream(withCreator);
        project::CDataReadProj reader(*stream, target);
        const std::int32_t result = reader.Execute();
        // Records whether the channel section was flagged as failed.
        failed = reader.GetFailedMap().Test(kChannelSection);
        return result;
    }

    test::ProjectHost saved;
    test::ProjectHost target;
    Bytes file;
    SFound pack{};
    bool failed = false;
};

TEST_F(CXNPJLibPackReadTest, AnnouncedEntryMissing)
{
    Bytes three = file;
    // Raises the low byte of the pack's count from 2 to 3, so one announced entry is missing.
    three[pack.Children() + 3] = 3;
    test::MemoryLibrary& library = target.libraries.Of(kChannelLibrary);

    // With creator "KQ-52" the load still returns 0, but flags the section as failed and neither
    // clears nor fills the library.
    ASSERT_EQ(Load(three, "KQ-52"), 0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(library.Stored(), 1);
    EXPECT_TRUE(library.Exists(1)) << "the library stays as it was";
    EXPECT_EQ(library.clears, 0);

    // With creator "KQ-52JTX" the same short pack is accepted and both entries load.
    ASSERT_EQ(Load(three, "KQ-52JTX"), 0);
    EXPECT_FALSE(failed);
    EXPECT_EQ(library.Stored(), 2);
    EXPECT_TRUE(library.Exists(3) && library.Exists(7));
}

TEST_F(CXNPJLibPackReadTest, EmptyPackEmptiesTheLibrary)
{
    test::ProjectHost empty;
    // An empty host saves an empty CH pack; loading it clears even the locked entry and still
    // commits once.
    ASSERT_EQ(target.Load(empty.Save()), 0);
    EXPECT_EQ(target.libraries.Of(kChannelLibrary).Stored(), 0);
    EXPECT_EQ(target.libraries.Of(kChannelLibrary).commits, 1);
}

TEST_F(CXNPJLibPackReadTest, ChildrenInAnyOrder)
{
    // The first entry's children turned round: data, INFO, NAME.
    const SFound entry = Entries(file, pack)[0];
    Bytes turned = file;
    const auto children = test::Siblings(file, entry.Children(2), entry.End());
    // The children are rewritten in reverse order from the first child's offset; their total
    // length is unchanged, so every later byte stays in place.
    std::size_t at = entry.Children(2);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const Bytes whole = Whole(file, it->second);
        std::copy(whole.begin(), whole.end(), turned.begin() + static_cast<std::ptrdiff_t>(at));
        at += whole.size();
    }
    ASSERT_EQ(target.Load(turned), 0);
    const auto& loaded = target.libraries.Of(kChannelLibrary).entries[3];
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->name, "Vocal       ");
    EXPECT_EQ(loaded->record, saved.libraries.Of(kChannelLibrary).entries[3]->record);
}

TEST_F(CXNPJLibPackReadTest, IndexBeyondTheLibraryIsPassedOver)
{
    Bytes beyond = file;
    const SFound entry = Entries(file, pack)[0];
    // Sets the high index byte, so the index 0x0103 is 259, past the library's capacity of 200.
    beyond[entry.Children()] = 0x01; // 259
    ASSERT_EQ(target.Load(beyond), 0);
    test::MemoryLibrary& library = target.libraries.Of(kChannelLibrary);
    // Only entry 7 is stored: the old entry 1 was cleared, and the entry at 259 was not stored.
    EXPECT_EQ(library.Stored(), 1);
    EXPECT_TRUE(library.Exists(7));
}

// Entries whose indexes come out of order or twice: each index takes its
// last entry, whatever came between.
TEST(CXNPJLibPackIndexTest, AnIndexGivenAgainTakesItsLastEntry)
{
    struct SCase {
        const char* name;
        std::uint8_t indexes[3];
        std::vector<std::pair<int, std::string>> stored;
    };
    // Entries are written in order 2, 5, 8 named A, B, C, and then relabelled. For {8, 5, 8}, C
    // overwrites A at 8, B stays at 5 and index 2 ends empty.
    const SCase cases[] = {
        {"in order", {2, 5, 8}, {{2, "A"}, {5, "B"}, {8, "C"}}},
        {"backwards", {8, 5, 2}, {{2, "C"}, {5, "B"}, {8, "A"}}},
        {"the highest again after a lower one", {8, 5, 8}, {{5, "B"}, {8, "C"}}},
        {"a lower one again", {5, 8, 5}, {{5, "C"}, {8, "B"}}},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        test::ProjectHost saved;
        test::MemoryLibrary& channels = saved.libraries.Of(kChannelLibrary);
        channels.Put(2, "A", kDate, false, ChannelRecord(saved, "A     "));
        channels.Put(5, "B", kDate, false, ChannelRecord(saved, "B     "));
        channels.Put(8, "C", kDate, false, ChannelRecord(saved, "C     "));
        Bytes file = saved.Save();
        const std::vector<SFound> entries = Entries(file, Path(file, {{"LIB ", 0}, {"CH  ", 0}}));
        ASSERT_EQ(entries.size(), 3u);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Overwrites the low byte of each entry's 2-byte index.
            file[entries[i].Children() + 1] = row.indexes[i];
        }
        test::ProjectHost target;
        ASSERT_EQ(target.Load(file), 0);
        test::MemoryLibrary& loaded = target.libraries.Of(kChannelLibrary);
        EXPECT_EQ(loaded.Stored(), static_cast<int>(row.stored.size()));
        for (const auto& [index, name] : row.stored) {
            ASSERT_TRUE(loaded.Exists(index)) << index;
            // Only the name's first letter is compared, as names come back padded.
            EXPECT_EQ(loaded.entries[static_cast<std::size_t>(index)]->name.substr(0, 1), name) << index;
        }
    }
}

TEST_F(CXNPJLibPackReadTest, SkippedLibraryStaysAsItWas)
{
    test::ReadStream stream(file);
    project::CDataReadProj reader(*stream, target);
    (void)reader.GetSkipMap().Set(kChannelSection);
    ASSERT_EQ(reader.Execute(), 0);
    EXPECT_TRUE(target.libraries.Of(kChannelLibrary).Exists(1));
    EXPECT_EQ(target.libraries.Of(kChannelLibrary).Stored(), 1);
}

TEST_F(CXNPJLibPackReadTest, DamagedFileChangesNoLibrary)
{
    Bytes damaged = file;
    const SFound entry = Entries(file, pack)[1];
    // Sets the first byte of the second entry's size field, which comes after its 4-byte tag.
    damaged[entry.at + 4] = 0x7F; // a size running far past its parent
    // The load fails with a negative result, and the library keeps entry 1 without being cleared.
    EXPECT_LT(target.Load(damaged), 0);
    EXPECT_EQ(target.libraries.Of(kChannelLibrary).Stored(), 1);
    EXPECT_EQ(target.libraries.Of(kChannelLibrary).clears, 0);
}

} // namespace

namespace {

// Library id for scenes, whose pack is the DATA chunk under "SCN ".
constexpr int kSceneLibrary = 0;

// A stored scene: the default mix, a name, and the info's recall settings.
std::vector<std::uint8_t> SceneRecord(const test::ProjectHost& host, std::uint8_t flags, std::uint8_t memory,
    std::uint16_t fade, std::uint16_t categories)
{
    // The record is zeroed, then the first 14924 mix bytes are copied in, then the name at the
    // name offset and the info at the info offset.
    std::vector<std::uint8_t> record(project::kSceneRecordSize, 0);
    std::copy(host.live->console + kMix, host.live->console + kMix + 14924, record.begin());
    const std::string name = "Opening         ";
    std::copy(name.begin(), name.end(), record.begin() + project::kSceneNameOffset);
    std::uint8_t* info = record.data() + project::kSceneInfoOffset;
    info[0] = flags;
    info[1] = memory;
    // The fade is copied in host byte order, while the categories are set byte by byte low first.
    std::memcpy(info + 2, &fade, 2);
    info[4] = static_cast<std::uint8_t>(categories);
    info[5] = static_cast<std::uint8_t>(categories >> 8);
    info[6] = 0x01;  // input channel 1 recalled
    info[15] = 0x0A; // effects 2 and 4
    return record;
}

Bytes RecallChild(const Bytes& file, const std::string& tag, std::size_t n)
{
    // Reads the first scene entry's "RCL " child; the recall child's payload follows with no bytes
    // skipped before its own children.
    const SFound entry = Entries(file, Path(file, {{"SCN ", 0}, {"DATA", 0}}))[0];
    const SFound recall = Child(file, entry, 2, "RCL ");
    return Slice(file, Child(file, recall, 0, tag).Children(), n);
}

TEST(CXNPJSceneRecallTest, SceneRecallSettingsTravelInTheScene)
{
    test::ProjectHost host;
    test::MemoryLibrary& scenes = host.libraries.Of(kSceneLibrary);
    // Flags 0x85, memory 3, fade 0x0123 and category bit 14 on a locked scene 4.
    scenes.Put(4, "Opening", kDate, true, SceneRecord(host, 0x85, 3, 0x0123, 1u << 14));
    const Bytes file = host.Save();
    // FADE carries a leading 1, then 0, then the fade big-endian as 0x01, 0x23.
    EXPECT_EQ(RecallChild(file, "FADE", 4), (Bytes{1, 0, 0x01, 0x23}));
    EXPECT_EQ(RecallChild(file, "KP9 ", 2), (Bytes{1, 3}));
    EXPECT_EQ(RecallChild(file, "STAT", 1), (Bytes{1}));
    Bytes filter(17, 0);
    // Bit 14 is at place 6 in the file order below, so it lands in filter byte 7.
    filter[7] = 1;
    EXPECT_EQ(RecallChild(file, "FLT ", 17), filter);
    const SFound entry = Entries(file, Path(file, {{"SCN ", 0}, {"DATA", 0}}))[0];
    EXPECT_EQ(Slice(file, Child(file, entry, 2, "NAME").Children(), 17),
        test::Cat({Bytes{16}, test::Text("Opening         ")}));
    // Each scene entry carries its own nested "SCN " chunk holding that scene's mix.
    EXPECT_TRUE(test::Find(file, entry.Children(2), entry.End(), "SCN ").has_value()) << "the scene's mix";

    test::ProjectHost other;
    ASSERT_EQ(other.Load(file), 0);
    const auto& loaded = other.libraries.Of(kSceneLibrary).entries[4];
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->record, scenes.entries[4]->record) << "mix, name and info";
    EXPECT_TRUE(loaded->locked);
    EXPECT_EQ(other.Save(), file);
}

TEST(CXNPJSceneRecallTest, RecallFilterCategoriesInFileOrder)
{
    // Category bit c stands in "FLT " byte 1 + its place in the file's order.
    const std::uint8_t order[] = {1, 0, 9, 2, 5, 6, 14, 7, 8, 3, 4, 10, 11, 12, 13};
    // For each category bit order[place], exactly byte place + 1 must be set. For place 2, bit 9
    // lands in byte 3.
    for (std::size_t place = 0; place < std::size(order); ++place) {
        SCOPED_TRACE(static_cast<int>(order[place]));
        test::ProjectHost host;
        host.libraries.Of(kSceneLibrary).Put(0, "S", kDate, false, SceneRecord(host, 0x02, 0, 0, 1u << order[place]));
        const Bytes filter = RecallChild(host.Save(), "FLT ", 17);
        // Byte 0 reads 1 here, where the scene is built with flags 0x02.
        EXPECT_EQ(filter[0], 1);
        for (std::size_t i = 1; i < 17; ++i) {
            EXPECT_EQ(filter[i], i == place + 1 ? 1 : 0) << i;
        }
    }
}

TEST(CXNPJSceneRecallTest, MemoryNumberOfSixteenLoadsAsZero)
{
    test::ProjectHost host;
    host.libraries.Of(kSceneLibrary).Put(0, "S", kDate, false, SceneRecord(host, 0x04, 9, 0, 0));
    Bytes file = host.Save();
    const SFound entry = Entries(file, Path(file, {{"SCN ", 0}, {"DATA", 0}}))[0];
    const SFound memory = Child(file, Child(file, entry, 2, "RCL "), 0, "KP9 ");
    // Puts 16 into the memory byte of the file's KP9 child, which was written from memory 9.
    file[memory.Children() + 1] = 16;
    test::ProjectHost other;
    ASSERT_EQ(other.Load(file), 0);
    const auto& info = other.libraries.Of(kSceneLibrary).entries[0]->record;
    EXPECT_EQ(info[project::kSceneInfoOffset], 0x04);
    // The flags survive the load, while a memory number of 16 comes back as 0.
    EXPECT_EQ(info[project::kSceneInfoOffset + 1], 0);
}

TEST(CXNPJSceneRecallTest, GlobalFilter)
{
    test::ProjectHost host;
    std::uint8_t* filter = host.live->console + project::kGlobalFilterOffset;
    filter[0] = 1;
    filter[31] = 1;
    filter[55] = 1;
    filter[59] = 1;
    // The filter takes channel bytes 0 and 31, effect byte 55, patch bay byte 59, and a value byte
    // at 67.
    filter[60 + 7] = 1; // input value 7 stands in record byte 8
    const Bytes file = host.Save();
    const SFound sections = Path(file, {{"SCN ", 0}, {"GFLT", 0}, {"SECT", 0}});
    const auto table = [&](const char* tag, std::size_t n) {
        return Slice(file, Child(file, sections, 0, tag).Children(), n);
    };
    // A 2-byte count of 32 channels comes first, then the bits; byte 0 is the low bit of the first
    // bitmap byte and byte 31 the high bit of the last.
    EXPECT_EQ(table("CH  ", 6), (Bytes{0, 0x20, 0x01, 0, 0, 0x80}));
    // Byte 55 alone is written as all four effect bits.
    EXPECT_EQ(table("FX  ", 3), (Bytes{0, 4, 0x0F}));
    EXPECT_EQ(table("PBAY", 3), (Bytes{0, 2, 0x02}));
    const SFound values = Path(file, {{"SCN ", 0}, {"GFLT", 0}, {"PRM ", 0}, {"CH  ", 0}});
    // Input value 7 of the filter comes out as byte 8 of the PRM channel table.
    EXPECT_EQ(file[values.Children() + 8], 1);
    // No "RTN " chunk is written anywhere under GFLT.
    EXPECT_FALSE(test::Find(file, Path(file, {{"SCN ", 0}, {"GFLT", 0}}).Children(), file.size(), "RTN ").has_value());

    test::ProjectHost other;
    ASSERT_EQ(other.Load(file), 0);
    // After a load the whole global filter block matches what was set before the save.
    EXPECT_EQ(std::memcmp(other.live->console + project::kGlobalFilterOffset, filter, project::kGlobalFilterSize), 0);
}

TEST(CXNPJSceneRecallTest, OneEffectBitLoadsAsEffectsOn)
{
    test::ProjectHost host;
    Bytes file = host.Save();
    const SFound fx = Path(file, {{"SCN ", 0}, {"GFLT", 0}, {"SECT", 0}, {"FX  ", 0}});
    // Leaves only one of the four effect bits set in the file.
    file[fx.Children() + 2] = 0x04;
    ASSERT_EQ(host.Load(file), 0);
    // One bit is enough for effect byte 55 to load as 1.
    EXPECT_EQ(host.live->console[project::kGlobalFilterOffset + 55], 1);
}

} // namespace

namespace {

TEST(CXNPJLibPackRoundTripTest, AShowSavesLoadsAndSavesTheSameBytes)
{
    test::ProjectHost host;
    test::FillShow(host);
    const Bytes file = host.Save();
    test::ProjectHost fresh;
    ASSERT_EQ(fresh.Load(file), 0);
    // FillShow stores two entries in every library the host holds, and each must load back equal.
    for (const auto& [id, library] : host.libraries.libraries) {
        SCOPED_TRACE(id);
        const test::MemoryLibrary& loaded = fresh.libraries.Of(id);
        EXPECT_EQ(loaded.Stored(), 2);
        EXPECT_EQ(loaded.entries, library->entries);
    }
    EXPECT_EQ(fresh.Save(), file);
}

} // namespace

namespace {

TEST(CXNPJSceneRecallTest, AnUndecodableSceneTakesTheCurrentScenesName)
{
    // A non-negative current scene number gives the undecodable entry the current scene's name; -1
    // gives the default name.
    for (const std::int16_t number : {std::int16_t{261}, std::int16_t{-1}}) {
        SCOPED_TRACE(number);
        test::ProjectHost host;
        std::uint8_t* current = host.live->console + prm::kImageSceneInfoOffset;
        std::copy_n("Finale          ", 16, current);
        // The number is copied into the image in host byte order.
        std::memcpy(current + prm::kSceneEntryNumberOffset, &number, 2);
        test::MemoryLibrary& scenes = host.libraries.Of(0);
        // The stored record is all zero and marked undecodable, so the name written comes from the
        // rules above.
        scenes.Put(9, "Broken", kDate, false, std::vector<std::uint8_t>(project::kSceneRecordSize, 0));
        scenes.undecodable = 9;
        const Bytes file = host.Save();
        const SFound entry = Entries(file, Path(file, {{"SCN ", 0}, {"DATA", 0}}))[0];
        const std::string name = number >= 0 ? "Finale          " : "Scene           ";
        EXPECT_EQ(Slice(file, Child(file, entry, 2, "NAME").Children(), 17), test::Cat({Bytes{16}, test::Text(name)}));
    }
}

} // namespace

namespace {

// The counters a load or save opens, with the steps each of them counted.
class RecordingProgress : public CDataProgress {
public:
    // Each new counter records its step count and its nesting depth, which is the size of the open
    // stack after the push, so an outermost counter has depth 1.
    void BeginSteps(std::int32_t count) override
    {
        open.push_back(static_cast<int>(counters.size()));
        counters.push_back({count, 0, static_cast<int>(open.size())});
    }
    // Steps go to the innermost open counter.
    void Step() override { ++counters[static_cast<std::size_t>(open.back())].steps; }
    void EndSteps() override { open.pop_back(); }

    struct SCounter {
        int count;
        int steps;
        int depth;
        bool operator==(const SCounter&) const = default;
    };
    std::vector<SCounter> counters;
    std::vector<int> open;
};

TEST(CXNPJLibPackProgressTest, SavesCountScenesAndLoadsCountEntries)
{
    test::ProjectHost host;
    test::FillShow(host);
    RecordingProgress saving;
    CDataStreamBuffer stream;
    ASSERT_TRUE(stream.BeginWrite());
    project::CDataWriteProj writer(stream, host, &saving);
    ASSERT_EQ(writer.Execute(), 0);
    // A save opens one counter of 5 and steps it five times.
    EXPECT_EQ(saving.counters, (std::vector<RecordingProgress::SCounter>{{5, 5, 1}})) << "two scenes and three steps";
    EXPECT_TRUE(saving.open.empty());

    const Bytes file = test::Written(stream);
    RecordingProgress loading;
    test::ReadStream in(file);
    project::CDataReadProj reader(*in, host, &loading);
    ASSERT_EQ(reader.Execute(), 0);
    // A load opens an outer counter of 2, then one of 2 for the scene entries, then one of 11 for
    // the library packs. Each of the eleven packs then counts its two entries at depth 3.
    std::vector<RecordingProgress::SCounter> expected = {{2, 2, 1}, {2, 2, 2}, {11, 11, 2}};
    for (int pack = 0; pack < 11; ++pack) {
        expected.push_back({2, 2, 3});
    }
    EXPECT_EQ(loading.counters, expected);
    EXPECT_TRUE(loading.open.empty());
}

} // namespace
