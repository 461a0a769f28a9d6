/*
 * Tests the skeleton of the project file. An empty skeleton, offline or online, is written into a
 * growable buffer, and the support header's chunk finders check its tags, sizes and order. The
 * written bytes are then read back whole, cut in half, relabelled or randomly mutated, and each
 * read's result is checked. Two more tests check the static node tables from GetXNPJTree and
 * GetXNPJStrip: how depths step, that lists and groups have an item row, and the record size at
 * each tag path. Each test writes its own file, so no state carries from one test to the next.
 */
#include "console/files/XNPJSkeleton.h"
#include "console/files/XNPJTreeTable.h"

#include "tests/console/files/FilesTestSupport.h"
#include "tests/console/files/XNPJTestTree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using test::Bytes;

using test::Find;
using test::LoadBE32;
using test::Path;
using test::SFound;
using test::Siblings;

// BeginWrite must come before Write, and the file is the buffer's data up to its length. The flag
// goes straight to the constructor; the online test below shows it adds sections.
Bytes WriteSkeleton(bool online)
{
    files::XNPJSkeleton skeleton(online);
    CDataStreamBuffer stream;
    EXPECT_TRUE(stream.BeginWrite());
    EXPECT_TRUE(skeleton.Write(stream));
    return test::Written(stream);
}

TEST(XNPJSkeletonTest, TopSectionsInTheirOrder)
{
    const Bytes file = WriteSkeleton(false);
    // The file needs at least 14 bytes: the 8-byte "XNPJ" header, 2 version bytes and "PROJ". The
    // checks below read up to byte 14.
    ASSERT_GT(file.size(), 14u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "XNPJ");
    // The root's size leaves out its own 8-byte header, so a file of N bytes says N - 8.
    EXPECT_EQ(LoadBE32(file, 4), file.size() - 8);
    // Bytes 8 and 9 are the root's version bytes, so "PROJ" takes bytes 10 to 13 and the top
    // sections start at 14.
    EXPECT_EQ(std::string(file.begin() + 10, file.begin() + 14), "PROJ");
    std::vector<std::string> tags;
    // Siblings jumps from header to header by each chunk's own size, so only top-level chunks are
    // listed here, never their children.
    for (const auto& [tag, chunk] : Siblings(file, 14, file.size())) {
        tags.push_back(tag);
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"INFO", "MIX ", "SYS ", "SCN ", "LIB ", "KP9 ", "ZIRA"}));
}

struct SSize {
    const char* name;
    std::initializer_list<std::pair<const char*, std::size_t>> path;
    std::uint32_t size;
};

TEST(XNPJSkeletonTest, ChunkSizesFollowTheTree)
{
    const Bytes file = WriteSkeleton(false);
    // Each step of a path pairs a tag with the bytes to skip in front of that chunk's children: 0
    // for a plain section, 2 for a list's count. The expected sizes are payload sizes without the
    // 8-byte header. For example, talkback is 2 version bytes, an 18-byte "COM " chunk (8 + 2 +
    // 8), and "ASGN" with its 10 bytes in front of three 13-byte chunks.
    const SSize cases[] = {
        // version bytes, "COM " [r 8], "ASGN" { three bit tables }
        {"talkback", {{"MIX ", 0}, {"SCN ", 0}, {"TB  ", 0}}, 2 + 18 + (10 + 3 * 13)},
        // count and 4 strips of NAME+ext, LINK, COM, MST, EQ of 8 bands, LMT, DLY
        {"MTX strips", {{"MIX ", 0}, {"SCN ", 0}, {"MTX ", 0}}, 2 + 2 + 4 * (8 + 2 + 18 + 11 + 16 + 14 + 170 + 48 + 22)},
        {"offline system", {{"SYS ", 0}}, 2 + 22},
        {"KP-9 mix image", {{"KP9 ", 0}, {"DATA", 2}, {"KP9 ", 0}, {"MIX ", 0}}, 2 + 2010},
        {"ZIRA slot table", {{"ZIRA", 0}, {"PORT", 2}, {"INFO", 0}, {"DEV ", 0}, {"SLOT", 0}}, 2 + 2 + 20},
        // without settings: kind and length only
        {"output port channel", {{"MIX ", 0}, {"SCN ", 0}, {"OBRD", 0}, {"ZIRA", 2}, {"PORT", 2}, {"CH  ", 0}},
         2 + 2},
        {"input port channel", {{"MIX ", 0}, {"SCN ", 0}, {"IBRD", 0}, {"ANLG", 0}, {"CNSL", 2}, {"CH  ", 0}},
         2 + 2},
        {"output patch of a ZIRA port", {{"MIX ", 0}, {"SCN ", 0}, {"OPB ", 0}, {"ZIRA", 2}, {"PORT", 0}},
         2 + 2 + 160},
    };
    for (const SSize& c : cases) {
        SCOPED_TRACE(c.name);
        // When a tag is missing, Path reports it and returns the last chunk it found, so this size
        // check fails as well.
        EXPECT_EQ(Path(file, c.path).size, c.size);
    }
}

TEST(XNPJSkeletonTest, InputStripHoldsItsChildrenInOrder)
{
    const Bytes file = WriteSkeleton(false);
    // The "CH  " step skips 2 for the list's count, so "STRP" is looked for among the first
    // members behind that count.
    const SFound strip = Path(file, {{"MIX ", 0}, {"SCN ", 0}, {"CH  ", 2}, {"STRP", 0}});
    std::vector<std::string> tags;
    // Children() with no skip steps past the header and the 2 version bytes.
    for (const auto& [tag, chunk] : Siblings(file, strip.Children(), strip.End())) {
        tags.push_back(tag);
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"NAME", "LINK", "COM ", "MAIN", "FLT ", "EQ  ", "GATE", "COMP",
                                              "AUXS", "MTXS", "DIR "}));
    const SFound eq = Path(file, {{"MIX ", 0}, {"SCN ", 0}, {"CH  ", 2}, {"STRP", 0}, {"EQ  ", 0}});
    EXPECT_EQ(eq.size, 2u + 2 + 14 + 4 * 18) << "an input strip has four bands behind the EQ's common record";
    const SFound name = Path(file, {{"MIX ", 0}, {"SCN ", 0}, {"CH  ", 2}, {"STRP", 0}, {"NAME", 0}});
    // The default name is a length byte of 6, six spaces and a trailing 0xFF. The range starts
    // behind the name chunk's version bytes.
    EXPECT_EQ(Bytes(file.begin() + name.Children(), file.begin() + name.End()),
              test::Cat({Bytes{6}, Bytes(6, ' '), Bytes{0xFF}}));
}

TEST(XNPJSkeletonTest, OnlineSectionsComeOnlyOnline)
{
    const Bytes offline = WriteSkeleton(false);
    const Bytes online = WriteSkeleton(true);
    std::vector<std::string> system;
    const SFound sys = Path(online, {{"SYS ", 0}});
    for (const auto& [tag, chunk] : Siblings(online, sys.Children(), sys.End())) {
        system.push_back(tag);
    }
    EXPECT_EQ(system, (std::vector<std::string>{"CONF", "RMT ", "PREF", "REC ", "EMON"}));
    EXPECT_TRUE(Find(online, Path(online, {{"MIX ", 0}, {"SCN ", 0}}).Children(), online.size(), "REC "));
    const SFound scene = Path(offline, {{"MIX ", 0}, {"SCN ", 0}});
    // The offline search is bounded by the scene's own end, so a "REC " later in the file cannot
    // match.
    EXPECT_FALSE(Find(offline, scene.Children(), scene.End(), "REC "));
}

TEST(XNPJSkeletonTest, ReadsWhatItWroteAndJudgesMissingSections)
{
    const Bytes offline = WriteSkeleton(false);
    {
        files::XNPJSkeleton skeleton(false);
        test::ReadStream stream(offline);
        // With no judge given, reading a complete file of the same kind returns 0.
        EXPECT_EQ(skeleton.Read(*stream), 0);
    }
    test::JudgePrm strict;
    // JudgePrm without forgiveAbsent accepts kReadAbsent only from a child that refuses version
    // 0x1500. The online skeleton therefore reports the absent online sections.
    files::XNPJSkeleton online(true, &strict);
    test::ReadStream stream(offline);
    EXPECT_EQ(online.Read(*stream), CXNPJPrm::kReadAbsent) << "the remote settings are missing";

    test::JudgePrm forgiving;
    // With forgiveAbsent set, every kReadAbsent from a child is taken as success, so the same
    // offline file reads with 0.
    forgiving.forgiveAbsent = true;
    files::XNPJSkeleton lenient(true, &forgiving);
    test::ReadStream again(offline);
    EXPECT_EQ(lenient.Read(*again), 0);
}

TEST(XNPJSkeletonTest, TruncatedOrForeignFiles)
{
    Bytes file = WriteSkeleton(false);
    files::XNPJSkeleton skeleton(false);
    // In the first half of the file, the enclosing chunks' sizes claim bytes that are no longer
    // there, which gives kResultDamaged.
    Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2));
    test::ReadStream truncated(cut);
    EXPECT_EQ(skeleton.Read(*truncated), CExceptionResult::kResultDamaged);

    // Byte 10 is the first letter of "PROJ". Changing it gives the same -100 as a file whose root
    // tag is not "XNPJ".
    file[10] = 'X';
    test::ReadStream noMark(file);
    EXPECT_EQ(skeleton.Read(*noMark), -100);
    test::ReadStream other(test::Chunk("OXFF", Bytes(8, 0)));
    EXPECT_EQ(skeleton.Read(*other), -100);
}

TEST(XNPJSkeletonTest, TableRowsAreWellFormed)
{
    // Depths step down freely but up by one; every list has an item row.
    const auto tree = GetXNPJTree();
    // Depth starts at 0, so the first row may have depth 0 or 1.
    std::uint8_t depth = 0;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        SCOPED_TRACE(tree[i].tag);
        // A row may be at most one level deeper than the row before it; it may be any number of
        // levels shallower.
        EXPECT_LE(tree[i].depth, depth + 1);
        EXPECT_EQ(std::string(tree[i].tag).size(), 4u);
        depth = tree[i].depth;
        if (tree[i].kind == EXNPJNode::kList || tree[i].kind == EXNPJNode::kGroup) {
            bool item = false;
            // Scans the rows under row i, up to the next row at its depth or shallower, for a
            // direct child flagged kXNPJRepeated.
            for (std::size_t j = i + 1; j < tree.size() && tree[j].depth > tree[i].depth; ++j) {
                item = item || (tree[j].depth == tree[i].depth + 1 && (tree[j].flags & kXNPJRepeated) != 0);
            }
            EXPECT_TRUE(item);
        }
    }
}

// Every record of the tree by its path of tags ("MIX /SCN /TB  /COM "), the
// strip's records under "STRP/" with the sizes of each strip kind.
std::map<std::string, std::vector<int>> RecordSizes()
{
    // The path keeps the first depth - 1 tags of the rows before and adds this row's tag. For
    // example, rows at depths 1 to 4 give "MIX /SCN /TB  /COM ". One path can collect several
    // sizes.
    std::map<std::string, std::vector<int>> sizes;
    std::vector<std::string> path;
    for (const SXNPJNode& node : GetXNPJTree()) {
        path.resize(node.depth - 1u);
        path.emplace_back(node.tag);
        std::string joined;
        for (const std::string& tag : path) {
            joined += (joined.empty() ? "" : "/") + tag;
        }
        // Only record and raw rows give a size; other rows only extend the path.
        if (node.kind == EXNPJNode::kRecord || node.kind == EXNPJNode::kRaw) {
            sizes[joined].push_back(node.size);
        }
    }
    // The strip table reuses the same path vector, which each resize trims. Its paths are joined
    // behind "STRP", and the table gives one size per entry of node.size.
    for (const SXNPJStripNode& node : GetXNPJStrip()) {
        path.resize(node.depth - 1u);
        path.emplace_back(node.tag);
        std::string joined = "STRP";
        for (const std::string& tag : path) {
            joined += "/" + tag;
        }
        if (node.kind == EXNPJNode::kRecord) {
            for (const std::uint8_t size : node.size) {
                // Zero entries are left out, so a strip record collects only its non-zero sizes.
                if (size != 0) {
                    sizes[joined].push_back(size);
                }
            }
        }
    }
    return sizes;
}

TEST(XNPJSkeletonTest, RecordSizesAreThoseOfTheRecordList)
{
    struct SRecordSize {
        const char* path;
        int size;
    };
    // The record list of the fixed-size sections, where this tree holds them.
    const SRecordSize records[] = {
        {"MIX /SCN /MGRP/GRP /COM ", 1},    {"MIX /SCN /OSC /COM ", 6},       {"MIX /SCN /TB  /COM ", 8},
        {"STRP/GRP /FDR ", 4},              {"STRP/DLY ", 12},                {"STRP/AUXS/SEND", 6},
        {"STRP/MTXS/SEND", 6},              {"STRP/DIR /SEND", 6},            {"STRP/COMP/COMP", 12},
        {"STRP/LMT /COMP", 12},             {"STRP/COMP/COM ", 6},            {"STRP/LMT /COM ", 6},
        {"STRP/GATE/DUCK", 10},             {"STRP/GATE/GATE", 10},           {"STRP/GATE/EXP ", 10},
        {"STRP/GATE/COM ", 6},              {"STRP/EQ  /BAND", 8},            {"STRP/EQ  /COM ", 4},
        {"STRP/MAIN", 10},                  {"STRP/MST ", 4},                 {"STRP/FLT ", 10},
        {"STRP/GATE/FLT ", 10},             {"STRP/COMP/FLT ", 10},           {"STRP/COM ", 6},
        {"STRP/LINK", 1},                   {"ZIRA/CONF", 1},                 {"ZIRA/PORT/INFO/DEV /COM ", 20},
        {"KP9 /DATA/KP9 /MIX ", 2010},      {"KP9 /DATA/KP9 /SYS ", 32},      {"SYS /PREF/REC ", 6},
        {"SYS /EMON/PREF", 1},              {"SYS /EMON/COM ", 6},            {"SYS /PREF/PBKO/EXCL", 4},
        {"SYS /PREF/PBKO/COM ", 1},         {"SYS /PREF/UI  ", 7},            {"SYS /PREF/PNL ", 3},
        {"SYS /RMT /TWVE/CTRL/CH  ", 6},    {"SYS /RMT /TWVE/COM ", 1},       {"SYS /RMT /MIDI/PORT/MIDI/PORT/TX  ", 5},
        {"SYS /RMT /MIDI/PORT/ZIRA/PORT/RX  ", 5}, {"SYS /RMT /MIDI/COM ", 2}, {"SYS /RMT /SCI ", 4},
        {"SYS /REC ", 1},                   {"SYS /CONF", 12},                {"MIX /METR", 8},
        {"MIX /MON /DIM ", 6},              {"MIX /MON /SOLO", 6},            {"MIX /MON /COM ", 6},
        {"MIX /SCN /TMP ", 4},              {"MIX /SCN /REC /CH  ", 6},       {"MIX /SCN /XINS/UNIT", 16},
        {"MIX /SCN /FX  /UNIT/RACK/CH  /COM ", 8}, {"MIX /SCN /FX  /UNIT/COM ", 2},
    };
    const auto sizes = RecordSizes();
    for (const SRecordSize& record : records) {
        SCOPED_TRACE(record.path);
        const auto found = sizes.find(record.path);
        ASSERT_NE(found, sizes.end());
        // Every size collected under a listed path must equal the list's value. Paths in the tree
        // that are not in this list go unchecked.
        for (const int size : found->second) {
            EXPECT_EQ(size, record.size);
        }
    }
    // The mute group's "COM " is 1 byte, the DCA group's 4.
    EXPECT_EQ(sizes.at("MIX /SCN /DCA /GRP /COM "), std::vector<int>{4});
}

// Whatever a damaged file holds, reading ends with one of the format's
// results and touches nothing outside the file (the sanitizers watch).
TEST(XNPJSkeletonTest, MutatedFilesEndCleanly)
{
    // The file is written online so that every section is present. The forgiving judge keeps
    // missing sections from deciding the result.
    const Bytes file = WriteSkeleton(true);
    test::JudgePrm forgiving;
    forgiving.forgiveAbsent = true;
    files::XNPJSkeleton skeleton(true, &forgiving);
    // The fixed seed gives the same 48 rounds of four one-byte overwrites on every run.
    test::Mutator mutator(12345);
    int damaged = 0;
    for (int round = 0; round < 48; ++round) {
        Bytes mutated = file;
        for (int n = 0; n < 4; ++n) {
            mutator.Mutate(mutated);
        }
        SCOPED_TRACE(round);
        test::ReadStream stream(mutated);
        const std::int32_t result = skeleton.Read(*stream);
        // Any result outside these five fails the round.
        EXPECT_TRUE(result == 0 || result == 1 || result == -1 || result == -3 || result == -100) << result;
        damaged += result == CExceptionResult::kResultDamaged ? 1 : 0;
    }
    // At least one of the 48 rounds must end in kResultDamaged.
    EXPECT_GT(damaged, 0) << "the mutations reach the sizes";
}

} // namespace
