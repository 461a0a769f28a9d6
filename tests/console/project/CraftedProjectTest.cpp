// Crafted project files through the whole load: the tolerance rules of the
// section frame, under a console's creator and under this program's.

#include "tests/console/project/CraftedProjects.h"

#include "console/params/PrmImageDefaults.h"
#include "console/project/XNPJFieldTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

namespace {

using test::Bytes;

// Offsets into console memory: the mix image starts at byte 8 and ends at 14932. The strips start
// at 3168, and 32 strips of 210 bytes end at 9888. The inserts run from 14886 to 14918, and the
// tempo from 14926 to 14932, which is kMixEnd.
constexpr std::size_t kMix = 8;
constexpr std::size_t kMixEnd = kMix + 14924;
constexpr std::size_t kStrips = kMix + 3160;
constexpr std::size_t kStripSize = 210;
constexpr std::size_t kInserts = kMix + 14878;
constexpr std::size_t kInsertsSize = 32;
constexpr std::size_t kTempo = kMix + 14918;
constexpr std::size_t kTempoSize = 6;

// A record's defaults as the reader lays them before reading.
Bytes RecordDefaults(std::string_view path, std::uint32_t size)
{
    // Looks the path up among the image records. It builds a record section of the requested size,
    // lets the section lay its own defaults, then lets the field converter lay the fields'
    // defaults over them, which is the order a read uses.
    for (const project::SImageRecord& record : project::ImageRecords()) {
        if (record.path == path) {
            CXNPJRecordPrm section(nullptr, "REC ", size);
            std::uint8_t scratch[64] = {};
            project::CXNPJFieldConv conv(record.fields, scratch, record.block, 0);
            section.SetDefaults();
            conv.Defaults(section);
            return Bytes(section.GetRecord(), section.GetRecord() + size);
        }
    }
    // An unknown path fails the test but still returns zeros of the right size, so the callers'
    // comparisons can run.
    ADD_FAILURE() << path;
    return Bytes(size, 0);
}

// The mix image a load starts from.
Bytes MixDefaults()
{
    project::SProjectState state;
    (void)prm::SetMixImageDefaults(state.console + kMix, 0);
    return Bytes(state.console, state.console + kMixEnd);
}

class CraftedProjectTest : public ::testing::Test {
protected:
    // Holds what one load leaves: the reader's result, the section bits of its failed map, the
    // whole console memory and the host's apply count.
    struct SLoad {
        std::int32_t result;
        std::vector<int> failed;
        Bytes console;
        int applies;
    };

    // Each load goes into a new host, so no load depends on the one before it.
    static SLoad Load(const Bytes& file)
    {
        test::ProjectHost host;
        test::ReadStream stream(file);
        project::CDataReadProj reader(*stream, host);
        SLoad load{reader.Execute(), {}, {}, host.applies};
        // Bits are gathered in ascending order, so a single failure compares equal to a
        // one-element vector.
        for (int bit = 0; bit < project::kSectionCount; ++bit) {
            if (reader.GetFailedMap().Test(bit)) {
                load.failed.push_back(bit);
            }
        }
        load.console.assign(host.live->console, host.live->console + project::kConsoleMemorySize);
        return load;
    }

    // Applies the named crafted edit to the saved file under the creator.
    SLoad LoadEdit(const char* name, const std::string& creator)
    {
        for (const test::SCrafted& edit : test::CraftedEdits()) {
            if (edit.name == name) {
                return Load(test::Crafted(saved, edit, creator));
            }
        }
        ADD_FAILURE() << name;
        return {};
    }

    // The saved file as it is, under the creator.
    SLoad Reference(const std::string& creator) { return Load(test::Crafted(saved, {"none", [](auto&) {}}, creator)); }

    static void ExpectSame(const Bytes& a, const Bytes& b, std::size_t from, std::size_t to)
    {
        EXPECT_TRUE(std::equal(a.begin() + static_cast<std::ptrdiff_t>(from), a.begin() + static_cast<std::ptrdiff_t>(to),
                               b.begin() + static_cast<std::ptrdiff_t>(from)))
            << "bytes " << from << " to " << to;
    }

    // The changed save is remade for each test, because gtest builds a new fixture for each one.
    const Bytes saved = test::ChangedSave();
    const Bytes fresh = test::ProjectHost().Save();
};

TEST_F(CraftedProjectTest, TheBuilderWritesBackWhatItParsed)
{
    EXPECT_EQ(test::Build(test::ParseFile(saved)), saved);
    test::XNPJNode root = test::ParseFile(saved);
    // The parsed tree holds 32 channel children under MIX/SCN.
    EXPECT_EQ(root.At({"MIX ", "SCN ", "CH  "}).children.size(), 32u);
    EXPECT_EQ(test::FirstStrip(root).children.front().tag, "NAME");
}

TEST_F(CraftedProjectTest, ReorderedUnknownAndLongerChunksReadAsTheWriterWroteThem)
{
    for (const char* creator : {test::kConsoleCreator, test::kProgramCreator}) {
        const SLoad reference = Reference(creator);
        ASSERT_EQ(reference.result, 0);
        // The reference must differ from a default load, or equal consoles below would prove
        // nothing.
        ASSERT_NE(reference.console, Load(fresh).console) << "the changed state shows";
        for (const char* name : {"reordered", "unknown-between", "long-leaf", "forty-strips"}) {
            SCOPED_TRACE(std::string(creator) + " " + name);
            const SLoad load = LoadEdit(name, creator);
            EXPECT_EQ(load.result, 0);
            EXPECT_TRUE(load.failed.empty());
            EXPECT_EQ(load.console, reference.console);
        }
    }
}

// Every chunk's version bytes set to other values.
void SetVersionBytes(test::XNPJNode& node, std::uint8_t first, std::uint8_t second)
{
    // A container keeps its version bytes in its head and a leaf in its bytes; a chunk with fewer
    // than two bytes is skipped.
    Bytes& bytes = node.container ? node.head : node.bytes;
    if (bytes.size() >= 2) {
        bytes[0] = first;
        bytes[1] = second;
    }
    for (test::XNPJNode& child : node.children) {
        SetVersionBytes(child, first, second);
    }
}

TEST_F(CraftedProjectTest, VersionBytesAreWrittenZeroAndReadWhateverTheyHold)
{
    test::XNPJNode root = test::ParseFile(saved);
    test::SetCreator(root, test::kProgramCreator);
    // The KP-9 image parts are raw bytes; the rest of the tree is checked.
    root.Remove("KP9 ");
    std::vector<const test::XNPJNode*> pending{&root};
    int chunks = 0;
    // An explicit stack gives a depth-first walk over every chunk under the root.
    while (!pending.empty()) {
        const test::XNPJNode* node = pending.back();
        pending.pop_back();
        const Bytes& bytes = node->container ? node->head : node->bytes;
        ASSERT_GE(bytes.size(), 2u) << node->tag;
        EXPECT_EQ(bytes[0], 0) << node->tag;
        EXPECT_EQ(bytes[1], 0) << node->tag;
        ++chunks;
        for (const test::XNPJNode& child : node->children) {
            pending.push_back(&child);
        }
    }
    // More than 1900 chunks shows the walk covered the whole tree and not just the tops.
    EXPECT_GT(chunks, 1900);

    const SLoad reference = Reference(test::kProgramCreator);
    test::XNPJNode other = test::ParseFile(saved);
    test::SetCreator(other, test::kProgramCreator);
    // Only the top-level chunks and everything below them change; the root's own head is left as
    // it was.
    for (test::XNPJNode& top : other.children) {
        SetVersionBytes(top, 0x12, 0x34);
    }
    const SLoad load = Load(test::Build(other));
    EXPECT_EQ(load.result, 0);
    EXPECT_EQ(load.console, reference.console);
}

TEST_F(CraftedProjectTest, AShortRecordTakesTheDefaultsOfItsTail)
{
    const Bytes meter = RecordDefaults("MIX /METR", 8);
    const Bytes tempo = RecordDefaults("MIX /SCN /TMP ", 4);
    for (const char* creator : {test::kConsoleCreator, test::kProgramCreator}) {
        SCOPED_TRACE(creator);
        test::XNPJNode expected = test::ParseFile(saved);
        test::SetCreator(expected, creator);
        Bytes& stored = expected.At({"MIX ", "METR"}).bytes;
        // A stored leaf starts with two version bytes, so the meter record begins at offset 2. Its
        // bytes after the first three become defaults, and the whole tempo record, behind two zero
        // version bytes, becomes its defaults.
        std::copy(meter.begin() + 3, meter.end(), stored.begin() + 2 + 3);
        expected.At({"MIX ", "SCN ", "TMP "}).bytes = test::Cat({Bytes{0, 0}, tempo});
        const SLoad both = Load(test::Build(expected));
        ASSERT_EQ(both.result, 0);

        const SLoad shortMeter = LoadEdit("short-leaf", creator);
        EXPECT_EQ(shortMeter.result, 0);
        EXPECT_TRUE(shortMeter.failed.empty());
        // For the short meter leaf, only bytes 14980 to the end of console memory are compared;
        // the version-only leaf is compared over the whole mix image.
        ExpectSame(shortMeter.console, both.console, 14980, project::kConsoleMemorySize);
        const SLoad versionOnly = LoadEdit("version-only-leaf", creator);
        EXPECT_EQ(versionOnly.result, 0);
        ExpectSame(versionOnly.console, both.console, kMix, kMixEnd);
    }
}

TEST_F(CraftedProjectTest, AnAbsentSectionStopsAConsolesFileOnly)
{
    // A 1-byte payload counts as absent, as does a named group left out.
    struct SAbsent {
        const char* edit;
        std::size_t from; // what the section would have carried
        std::size_t size;
    };
    // One-byte-leaf covers the tempo at 14926..14932, and no-named-group covers the inserts at
    // 14886..14918.
    const SAbsent cases[] = {{"one-byte-leaf", kTempo, kTempoSize}, {"no-named-group", kInserts, kInsertsSize}};
    const SLoad before = Load(fresh);
    const SLoad reference = Reference(test::kProgramCreator);
    for (const SAbsent& c : cases) {
        SCOPED_TRACE(c.edit);
        const SLoad console = LoadEdit(c.edit, test::kConsoleCreator);
        EXPECT_EQ(console.result, 0);
        // Under the console's creator the load still returns 0, but the mix section alone is
        // marked failed. The mix image stays as a default load leaves it.
        EXPECT_EQ(console.failed, std::vector<int>{project::kSectionMix});
        ExpectSame(console.console, before.console, kMix, kMixEnd);

        const SLoad program = LoadEdit(c.edit, test::kProgramCreator);
        EXPECT_EQ(program.result, 0);
        EXPECT_TRUE(program.failed.empty());
        // Under this program's creator, the bytes before the section match the reference and the
        // section's own bytes take the mix defaults.
        ExpectSame(program.console, reference.console, kMix, c.from);
        ExpectSame(program.console, MixDefaults(), c.from, c.from + c.size);
    }
}

TEST_F(CraftedProjectTest, AShortTableReadsItsMembersAndLeavesTheRest)
{
    const Bytes defaults = MixDefaults();
    for (const char* creator : {test::kConsoleCreator, test::kProgramCreator}) {
        SCOPED_TRACE(creator);
        const SLoad reference = Reference(creator);
        const SLoad load = LoadEdit("ten-strips", creator);
        EXPECT_EQ(load.result, 0);
        EXPECT_TRUE(load.failed.empty());
        // With ten strips, bytes 3168..5268 match the reference and bytes 5268..9888 keep the
        // defaults.
        ExpectSame(load.console, reference.console, kStrips, kStrips + 10 * kStripSize);
        ExpectSame(load.console, defaults, kStrips + 10 * kStripSize, kStrips + 32 * kStripSize);
    }
}

TEST_F(CraftedProjectTest, AnEqWithABandMissingKeepsAllItsBands)
{
    // The EQ bands sit 100 bytes into the first strip, at 3268..3300.
    constexpr std::size_t kBands = kStrips + 100;
    const SLoad reference = Reference(test::kProgramCreator);
    const Bytes defaults = MixDefaults();
    // A guard: if the saved bands were the defaults, the check below could not tell a kept band
    // from a defaulted one.
    ASSERT_FALSE(std::equal(defaults.begin() + kBands, defaults.begin() + kBands + 32,
                            reference.console.begin() + kBands))
        << "the saved bands are not the defaults";
    test::XNPJNode root = test::ParseFile(saved);
    test::SetCreator(root, test::kProgramCreator);
    std::vector<test::XNPJNode>& eq = test::FirstStrip(root).Child("EQ  ").children;
    ASSERT_EQ(eq.size(), 5u); // "COM " and four bands
    // Index 3 is the third band, since "COM " is the first child. With one band gone, all 32 band
    // bytes of that strip take the defaults, while strips 2 to 32 still match the reference.
    eq.erase(eq.begin() + 3);
    const SLoad load = Load(test::Build(root));
    EXPECT_EQ(load.result, 0);
    ExpectSame(load.console, defaults, kBands, kBands + 32);
    ExpectSame(load.console, reference.console, kStrips + kStripSize, kStrips + 32 * kStripSize);
}

TEST_F(CraftedProjectTest, DamagedFilesAreRefusedWholeAndChangeNothing)
{
    int damaged = 0;
    for (const auto& [name, file] : test::CraftedSeeds()) {
        // Only seeds named with cut, looping or truncated are taken; seven of them are expected.
        if (name.find("cut") == std::string::npos && name.find("looping") == std::string::npos &&
            name.find("truncated") == std::string::npos) {
            continue;
        }
        SCOPED_TRACE(name);
        ++damaged;
        test::ProjectHost host;
        const project::SProjectState before = *host.live;
        // A damaged file gives a negative result, no applies, and a state left byte for byte as it
        // was.
        EXPECT_LT(host.Load(file), 0);
        EXPECT_EQ(host.applies, 0);
        EXPECT_EQ(std::memcmp(host.live.get(), &before, sizeof(before)), 0);
    }
    EXPECT_EQ(damaged, 7);
}

} // namespace
