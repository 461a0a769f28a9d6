#include "console/files/CXNPJPrm.h"

#include "console/files/CXNPJMixPortChPrm.h"
#include "console/files/CXNPJNamePrm.h"

#include "tests/console/files/FilesTestSupport.h"
#include "tests/console/files/XNPJFileBuilder.h"
#include "tests/console/files/XNPJTestTree.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::Bytes;
using test::Cat;
using test::Chunk;
using test::Header;
using test::ReadStream;
using test::Section;
using test::U16;
using test::Words;

Bytes Meter()
{
    return test::MeterBytes();
}

Bytes Monitor()
{
    return test::MonitorBytes();
}

Bytes Groups(std::uint16_t count)
{
    return test::GroupsBytes(count);
}

class XNPJPrmTest : public ::testing::Test {
protected:
    std::int32_t Read(const Bytes& file)
    {
        ReadStream stream(file);
        // Marked where the top sections begin, as the project reader does.
        stream->SetMark();
        return CXNPJPrm::ReadChild(&tree.mix, *stream);
    }

    test::JudgePrm judge;
    test::MixTree tree{&judge};
};

TEST_F(XNPJPrmTest, WritesVersionBytesRecordsAndListsInOrder)
{
    test::MixTree source(&judge);
    source.meter.exported = {1, 2, 3, 4};
    source.common.exported = {5, 6, 7};
    source.band.exported = {8, 9, 10, 11};
    for (std::uint16_t i = 0; i < 3; ++i) {
        source.group[i].exported = {static_cast<std::uint16_t>(20 + i), 0};
    }
    CDataStreamBuffer stream;
    ASSERT_TRUE(stream.BeginWrite());
    ASSERT_TRUE(CXNPJPrm::WriteSection(source.mix, stream));
    const Bytes expected = Section("MIX ", Cat({Meter(), Monitor(), Groups(3)}));
    EXPECT_EQ(test::Written(stream), expected);

    EXPECT_EQ(Read(expected), 0);
    EXPECT_EQ(tree.meter.imported, (std::array<std::uint16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(tree.band.imported, (std::array<std::uint16_t, 4>{8, 9, 10, 11}));
    EXPECT_EQ(tree.group[2].imported[0], 22);
}

TEST_F(XNPJPrmTest, SiblingsInAnyOrderAndUnknownChunksBetweenThem)
{
    const Bytes file = Section("MIX ", Cat({Groups(3), Section("XXXX", Bytes(5, 0xEE)), Monitor(), Meter()}));
    EXPECT_EQ(Read(file), 0);
    EXPECT_EQ(tree.meter.imports, 1);
    EXPECT_EQ(tree.common.imported, (std::array<std::uint16_t, 3>{5, 6, 7}));
    EXPECT_EQ(tree.group[0].imported[0], 20);
}

TEST_F(XNPJPrmTest, ShortRecordKeepsTheDefaultsOfItsTailAndALongOneIsCut)
{
    const Bytes monitor = Section("MON ", Cat({Section("COM ", Words({5, 6, 7, 0xDEAD, 0xBEEF})),
                                               Section("BAND", Words({8, 9}))}));
    EXPECT_EQ(Read(Section("MIX ", Cat({Meter(), monitor, Groups(3)}))), 0);
    EXPECT_EQ(tree.band.imported, (std::array<std::uint16_t, 4>{8, 9, 1000, 71}));
    EXPECT_EQ(tree.common.imported, (std::array<std::uint16_t, 3>{5, 6, 7}));
}

TEST_F(XNPJPrmTest, ProjectChunkTooSmallForItsVersionBytesIsAbsent)
{
    judge.forgiveAbsent = true;
    for (const std::uint32_t size : {0u, 1u}) {
        SCOPED_TRACE(size);
        tree.meter.imports = 0;
        tree.band.imports = 0;
        const Bytes meter = Cat({Header("METR", size), Bytes(size, 0)});
        EXPECT_EQ(Read(Section("MIX ", Cat({meter, Monitor(), Groups(3)}))), 0);
        EXPECT_EQ(tree.meter.imports, 0) << "an absent section is not imported";
        EXPECT_EQ(tree.band.imports, 1) << "the siblings behind it are read";
    }
    // Exactly the version bytes: a record of defaults, imported.
    tree.band.imports = 0;
    const Bytes band = Section("BAND", {});
    EXPECT_EQ(Read(Section("MIX ", Cat({Meter(), Section("MON ", Cat({Section("COM ", {}), band}))}))), 0);
    EXPECT_EQ(tree.band.imports, 1);
    EXPECT_EQ(tree.band.imported, (std::array<std::uint16_t, 4>{0, 0, 1000, 71}));
}

TEST_F(XNPJPrmTest, AbsentChildStopsItsContainerUnlessTheRootForgivesIt)
{
    const Bytes file = Section("MIX ", Cat({Monitor(), Groups(3)}));
    EXPECT_EQ(Read(file), CXNPJPrm::kReadAbsent);
    EXPECT_EQ(tree.band.imports, 0) << "children after the missing one are not read";
    EXPECT_GT(judge.asked, 0);

    tree.meter.acceptsVersion = false;
    EXPECT_EQ(Read(file), 0) << "a section that refuses the file's version may be missing";
    EXPECT_EQ(tree.band.imports, 1);
    EXPECT_EQ(tree.meter.imports, 0);
}

TEST_F(XNPJPrmTest, ListCountsAreCappedAndShortListsKeepDefaults)
{
    EXPECT_EQ(Read(Section("MIX ", Cat({Meter(), Monitor(), Groups(5)}))), 0);
    EXPECT_EQ(tree.group[2].imported[0], 22);
    EXPECT_EQ(tree.group[2].imports, 1);

    test::MixTree fresh(&judge);
    ReadStream stream(Section("MIX ", Cat({Meter(), Monitor(), Groups(1)})));
    stream->SetMark();
    EXPECT_EQ(CXNPJPrm::ReadChild(&fresh.mix, *stream), 0);
    EXPECT_EQ(fresh.group[0].imports, 1);
    EXPECT_EQ(fresh.group[1].imports, 0);
}

TEST_F(XNPJPrmTest, ItemAnnouncedButMissingIsJudgedLikeAMissingChild)
{
    // Count 3, one item present.
    const Bytes groups = Section("MGRP", Cat({U16(3), Section("GRP ", Words({20, 0}))}));
    EXPECT_EQ(Read(Section("MIX ", Cat({Meter(), Monitor(), groups}))), CXNPJPrm::kReadAbsent);
    EXPECT_EQ(tree.group[1].imports, 0);
    judge.forgiveAbsent = true;
    tree.group[0].imports = 0;
    EXPECT_EQ(Read(Section("MIX ", Cat({Meter(), Monitor(), groups}))), 0);
    EXPECT_EQ(tree.group[0].imports, 1) << "forgiven all the way: no second search";
    EXPECT_EQ(tree.group[1].imports + tree.group[2].imports, 0);
}

TEST_F(XNPJPrmTest, AbsentListIsJudgedByItsFirstItem)
{
    const Bytes file = Section("MIX ", Cat({Meter(), Monitor()}));
    EXPECT_EQ(Read(file), CXNPJPrm::kReadAbsent);
    tree.group[0].acceptsVersion = false;
    EXPECT_EQ(Read(file), 0);
}

TEST_F(XNPJPrmTest, EmptyListIsNeitherWrittenNorLookedFor)
{
    CXNPJItemListPrm empty(&judge, "RTN ", "STRP", EXNPJPattern::kNamedGroup);
    CDataStreamBuffer stream;
    ASSERT_TRUE(stream.BeginWrite());
    EXPECT_TRUE(CXNPJPrm::WriteSection(empty, stream));
    EXPECT_EQ(stream.GetLength(), 0u);
    ReadStream nothing(Bytes{});
    EXPECT_EQ(CXNPJPrm::ReadChildOnce(&empty, *nothing), 0);
    EXPECT_EQ(judge.asked, 0) << "a success needs no verdict";
}

TEST_F(XNPJPrmTest, NullChildrenAndGivenTags)
{
    ReadStream nothing(Bytes{});
    EXPECT_EQ(CXNPJPrm::ReadChildOnce(nullptr, *nothing), 0);
    EXPECT_EQ(CXNPJPrm::ReadChild(nullptr, *nothing), 0);
    EXPECT_TRUE(CXNPJPrm::WriteChild(nullptr, *nothing));

    test::WordsPrm<1> leaf(&judge, "COM ");
    leaf.exported = {0x0102};
    CDataStreamBuffer stream;
    ASSERT_TRUE(stream.BeginWrite());
    ASSERT_TRUE(CXNPJPrm::WriteChild(&leaf, stream, "CNSL"));
    EXPECT_EQ(test::Written(stream), Section("CNSL", {1, 2}));
    EXPECT_STREQ(leaf.GetTag(), "CNSL");
}

TEST_F(XNPJPrmTest, VersionBytesOfTheFileAreAcceptedAndTheSecondKept)
{
    const Bytes meter = test::Chunk("METR", Cat({Bytes{7, 9}, Words({1, 2, 3, 4})}));
    EXPECT_EQ(Read(Section("MIX ", Cat({meter, Monitor(), Groups(3)}))), 0);
    EXPECT_EQ(tree.meter.GetVersion2(), 9);
    EXPECT_EQ(tree.meter.imported[3], 4);
}

// ---- Container patterns -----------------------------------------------------

TEST_F(XNPJPrmTest, AGroupStoredBeforeItsPlaceIsFoundWhereAbsenceIsForgiven)
{
    // The group's absence is judged only after the second search, so a file
    // whose every absence would be forgiven still gives its group.
    judge.forgiveAbsent = true;
    EXPECT_EQ(Read(Section("MIX ", Cat({Groups(3), Meter(), Monitor()}))), 0);
    EXPECT_EQ(tree.group[1].imported[0], 21);
    EXPECT_EQ(tree.meter.imports, 1);
}

TEST_F(XNPJPrmTest, AReadErrorInsideAGroupEndsTheReadWhateverTheRuleSays)
{
    judge.forgiveEverything = true;
    CXNPJContainerPrm strip(&judge, "STRP");
    CXNPJItemListPrm names(&strip, "AUXS", "NAME", EXNPJPattern::kNamedGroup);
    test::WordsPrm<1> after(&strip, "COM ");
    strip.AddChild(names);
    strip.AddChild(after);
    CXNPJNamePrm first(&names, 3);
    CXNPJNamePrm second(&names, 3);
    names.AddItem(first);
    names.AddItem(second);
    // The second name announces 3 characters and holds 1: its read comes short.
    const Bytes group = Section("AUXS", Cat({U16(2), Section("NAME", Cat({Bytes{3}, test::Text("abc")})),
                                             Section("NAME", Cat({Bytes{3}, test::Text("x")}))}));
    ReadStream stream(Section("STRP", Cat({group, Section("COM ", Words({7}))})));
    stream->SetMark();
    EXPECT_EQ(CXNPJPrm::ReadChild(&strip, *stream), CExceptionResult::kResultShortRead);
    EXPECT_EQ(std::string(first.GetData(), 3), "abc");
    EXPECT_EQ(after.imports, 0) << "nothing behind the failure is read";
}

TEST_F(XNPJPrmTest, SingleChildAndWrapperPatterns)
{
    CXNPJContainerPrm single(&judge, "GRP ", EXNPJPattern::kSingleChild);
    test::WordsPrm<2> fader(&single, "FDR ");
    single.AddChild(fader);
    fader.exported = {0x0102, 0x0304};
    CDataStreamBuffer stream;
    ASSERT_TRUE(stream.BeginWrite());
    ASSERT_TRUE(CXNPJPrm::WriteSection(single, stream));
    const Bytes written = Section("GRP ", Section("FDR ", {1, 2, 3, 4}));
    EXPECT_EQ(test::Written(stream), written);
    ReadStream in(Cat({written}));
    EXPECT_EQ(CXNPJPrm::ReadChild(&single, *in), 0);
    EXPECT_EQ(fader.imported[1], 0x0304);

    // A wrapper without children is left out; one with children is written.
    CXNPJContainerPrm empty(&judge, "ASGN", EXNPJPattern::kWrapper);
    CDataStreamBuffer none;
    ASSERT_TRUE(none.BeginWrite());
    EXPECT_TRUE(CXNPJPrm::WriteSection(empty, none));
    EXPECT_EQ(none.GetLength(), 0u);
    CXNPJContainerPrm plain(&judge, "ASGN");
    CDataStreamBuffer header;
    ASSERT_TRUE(header.BeginWrite());
    EXPECT_TRUE(CXNPJPrm::WriteSection(plain, header));
    EXPECT_EQ(test::Written(header), Section("ASGN", {}));
}

// One member object serves every member: GetChild points it at member n.
struct SharedMember : test::WordsPrm<1> {
    using WordsPrm::WordsPrm;
    void ExportRecord() override
    {
        exported = {*target};
        WordsPrm::ExportRecord();
    }
    void ImportRecord() override
    {
        WordsPrm::ImportRecord();
        *target = imported[0];
    }
    std::uint16_t* target = nullptr;
};

class SharedTable : public CXNPJListPrm {
public:
    explicit SharedTable(CXNPJPrm* parent) : CXNPJListPrm(parent, "RACK", "CH  ", EXNPJPattern::kCountedTable), m_member(this, "CH  ")
    {
    }
    CXNPJPrm* GetChild(std::int32_t index) const override
    {
        m_member.target = &values[static_cast<std::size_t>(index)];
        return &m_member;
    }
    std::int32_t GetChildCount() const override { return 3; }

    mutable std::array<std::uint16_t, 3> values{};

private:
    mutable SharedMember m_member;
};

TEST_F(XNPJPrmTest, OneMemberObjectServesEveryMember)
{
    SharedTable source(&judge);
    source.values = {7, 8, 9};
    CDataStreamBuffer stream;
    ASSERT_TRUE(stream.BeginWrite());
    ASSERT_TRUE(CXNPJPrm::WriteSection(source, stream));
    const Bytes written = test::Written(stream);
    EXPECT_EQ(written, Section("RACK", Cat({U16(3), Section("CH  ", {0, 7}), Section("CH  ", {0, 8}),
                                            Section("CH  ", {0, 9})})));
    SharedTable back(&judge);
    ReadStream in(written);
    EXPECT_EQ(CXNPJPrm::ReadSection(back, *in), 0);
    EXPECT_EQ(back.values, source.values);
}

TEST_F(XNPJPrmTest, ADynamicsSectionWithoutAProcessorIsAbsent)
{
    judge.forgiveAbsent = true;
    CXNPJContainerPrm gate(&judge, "GATE");
    test::WordsPrm<1> common(&gate, "COM ");
    test::WordsPrm<1> expander(&gate, "EXP ");
    test::WordsPrm<1> ducker(&gate, "DUCK");
    test::WordsPrm<1> filter(&gate, "FLT ");
    gate.AddChild(common);
    gate.AddProcessor(expander);
    gate.AddProcessor(ducker);
    gate.AddChild(filter);
    const Bytes com = Section("COM ", {0, 1});
    const Bytes flt = Section("FLT ", {0, 2});
    ReadStream without(Section("GATE", Cat({com, flt})));
    EXPECT_EQ(CXNPJPrm::ReadSection(gate, *without), CXNPJPrm::kReadAbsent);
    EXPECT_EQ(common.imports, 1) << "what was there is read all the same";
    EXPECT_FALSE(gate.WasRead());
    ReadStream with(Section("GATE", Cat({com, Section("DUCK", {0, 3}), flt})));
    EXPECT_EQ(CXNPJPrm::ReadSection(gate, *with), 0);
    EXPECT_TRUE(gate.WasRead());
    EXPECT_EQ(ducker.imported[0], 3);
}

TEST_F(XNPJPrmTest, ACountedTableIsWrittenEvenWithoutMembers)
{
    CXNPJItemListPrm table(&judge, "RACK", "CH  ", EXNPJPattern::kCountedTable);
    CDataStreamBuffer stream;
    ASSERT_TRUE(stream.BeginWrite());
    EXPECT_TRUE(CXNPJPrm::WriteSection(table, stream));
    EXPECT_EQ(test::Written(stream), Section("RACK", U16(0)));
}

// ---- Damage ---------------------------------------------------------------

struct SDamage {
    const char* name;
    Bytes mix;
};

TEST_F(XNPJPrmTest, DamageEndsTheReadAtOnceAndIsNeverForgiven)
{
    judge.forgiveAbsent = true;
    const SDamage cases[] = {
        {"child past its parent",
         Section("MIX ", Cat({Meter(), Section("MON ", Cat({Header("COM ", 40), Bytes(6, 0)})), Groups(3)}))},
        {"size FFFFFFF8", Section("MIX ", Cat({Header("XXXX", 0xFFFFFFF8u), Meter(), Monitor(), Groups(3)}))},
        {"top chunk past the stream", Cat({Header("MIX ", 400), Meter()})},
    };
    for (const SDamage& c : cases) {
        SCOPED_TRACE(c.name);
        test::MixTree fresh(&judge);
        ReadStream stream(c.mix);
        stream->SetMark();
        EXPECT_EQ(CXNPJPrm::ReadChild(&fresh.mix, *stream), CExceptionResult::kResultDamaged);
        EXPECT_EQ(fresh.band.imports, 0);
        EXPECT_EQ(fresh.group[0].imports, 0) << "nothing behind the damage is read";
    }
}

} // namespace

// ---- Records over memory ----------------------------------------------------

namespace {

// What a read of the mix tree answered and left: per record whether it was
// read, its second version byte, its stored size and its imports; then the
// records' bytes, where the stream stands and its result.
using TreeRead = std::vector<std::int64_t>;

template <typename Record>
void Note(const Record& record, TreeRead& read)
{
    read.insert(read.end(), {record.WasRead(), record.GetVersion2(), record.GetStoredSize(), record.imports});
    read.insert(read.end(), record.imported.begin(), record.imported.end());
}

// A record's bytes as a read left them, in whatever order: those of a
// record that was not read are its defaults in file order.
void NoteBytes(CXNPJRecordPrm& record, TreeRead& read)
{
    read.insert(read.end(), record.GetRecord(), record.GetRecord() + record.GetRecordSize());
}

// A read of the mix tree, its records given the converter when there is one.
TreeRead ReadTree(CDataStreamRW& stream, const test::MemoryBytes& bytes, bool forgiveAbsent, CXNPJConv* conv = nullptr)
{
    test::JudgePrm judge;
    judge.forgiveAbsent = forgiveAbsent;
    test::MixTree tree(&judge);
    std::vector<CXNPJRecordPrm*> records = {&tree.meter, &tree.common, &tree.band};
    for (auto& group : tree.group) {
        records.push_back(&group);
    }
    for (CXNPJRecordPrm* record : records) {
        record->SetConverter(conv);
    }
    TreeRead read = {CXNPJPrm::ReadChild(&tree.mix, stream)};
    Note(tree.meter, read);
    Note(tree.common, read);
    Note(tree.band, read);
    for (const auto& group : tree.group) {
        Note(group, read);
    }
    for (CXNPJRecordPrm* record : records) {
        NoteBytes(*record, read);
    }
    read.insert(read.end(), {bytes.GetPosition(), stream.GetResult()});
    return read;
}

// Files of the mix tree: whole, reordered, odd sizes, damaged, cut short at
// every length, and mutated.
std::vector<Bytes> TreeFiles()
{
    const Bytes whole = Section("MIX ", Cat({Meter(), Monitor(), Groups(3)}));
    std::vector<Bytes> files = {
        whole,
        Section("MIX ", Cat({Groups(3), Section("XXXX", Bytes(5, 0xEE)), Monitor(), Meter()})),
        Section("MIX ", Cat({Meter(), Section("MON ", Cat({Section("COM ", Words({5, 6, 7, 8, 9})),
                                                          Section("BAND", Words({8}))})),
                             Groups(2)})),
        Section("MIX ", Cat({Header("METR", 1), Bytes{4}, Monitor(), Groups(3)})),
        Section("MIX ", Cat({Header("METR", 0), Monitor(), Chunk("GRPX", {}), Groups(3)})),
        Section("MIX ", Cat({test::Chunk("METR", Cat({Bytes{3, 9}, Words({1, 2, 3, 4})})), Monitor(), Groups(3)})),
        Section("MIX ", Cat({Meter(), Section("MON ", Cat({Header("COM ", 40), Bytes(6, 0)})), Groups(3)})),
        Section("MIX ", Cat({Header("XXXX", 0xFFFFFFF8u), Meter(), Monitor(), Groups(3)})),
    };
    for (std::size_t length = 0; length < whole.size(); ++length) {
        files.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    }
    test::Mutator mutator(52);
    for (int n = 0; n < 300; ++n) {
        Bytes mutated = files[static_cast<std::size_t>(n) % 8];
        mutator.Mutate(mutated);
        files.push_back(mutated);
    }
    return files;
}

// One way to read the tree: through a plain view or over memory, with a
// converter on the records or none.
struct STreeRead {
    bool viewed;
    CXNPJConv* conv;
};

// Reads every tree file, absence forgiven and not, the expected way and
// each of the others, which must end alike.
void ExpectTreeReadsAlike(STreeRead expected, std::initializer_list<STreeRead> reads)
{
    const auto run = [](STreeRead read, const Bytes& file, bool forgiveAbsent) {
        test::MemoryBytes bytes(file);
        test::PlainView view(bytes);
        return ReadTree(read.viewed ? static_cast<CDataStreamRW&>(view) : bytes, bytes, forgiveAbsent, read.conv);
    };
    const std::vector<Bytes> files = TreeFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (const bool forgiveAbsent : {false, true}) {
            SCOPED_TRACE(testing::Message() << "file " << i << (forgiveAbsent ? ", absence forgiven" : ""));
            const TreeRead first = run(expected, files[i], forgiveAbsent);
            for (const STreeRead read : reads) {
                EXPECT_EQ(run(read, files[i], forgiveAbsent), first) << (read.viewed ? "viewed" : "over memory");
            }
        }
    }
}

// The record sections of the tree are read over memory in one step each; a
// stream that does not say it is memory reads them through chunk objects.
// Both must end alike on any file.
TEST(XNPJRecordOverMemoryTest, AReadEndsAsAReadThroughChunkObjects)
{
    ExpectTreeReadsAlike({true, nullptr}, {{false, nullptr}});
}

// Defaults put off until something would see them leave every record as
// defaults laid before the read did, over memory and through chunk
// objects alike.
TEST(XNPJRecordOverMemoryTest, DefaultsPutOffEndAsDefaultsLaidFirst)
{
    test::LaidConv laidFirst(false);
    test::LaidConv putOff(true);
    ExpectTreeReadsAlike({true, &laidFirst}, {{false, &putOff}, {true, &putOff}});
}

TEST(XNPJRecordOverMemoryTest, AWriteEndsAsAWriteThroughChunkObjects)
{
    test::JudgePrm judge;
    test::MixTree source(&judge);
    source.meter.exported = {1, 2, 3, 4};
    source.common.exported = {5, 6, 7};
    source.band.exported = {8, 9, 10, 11};
    const std::size_t size = Section("MIX ", Cat({Meter(), Monitor(), Groups(3)})).size();
    // Room for the whole file and for every shorter length.
    for (std::size_t room = 0; room <= size + 4; ++room) {
        SCOPED_TRACE(room);
        const auto write = [&source](test::MemoryBytes& bytes, CDataStreamRW& stream) {
            Bytes trace = {static_cast<std::uint8_t>(CXNPJPrm::WriteSection(source.mix, stream)),
                           static_cast<std::uint8_t>(stream.GetResult())};
            const Bytes written = bytes.Written();
            trace.insert(trace.end(), written.begin(), written.end());
            return trace;
        };
        test::MemoryBytes viewed(static_cast<std::uint32_t>(room));
        test::PlainView view(viewed);
        const Bytes general = write(viewed, view);
        test::MemoryBytes memory(static_cast<std::uint32_t>(room));
        EXPECT_EQ(write(memory, memory), general);
        if (room == size) {
            EXPECT_EQ(general.size(), size + 2) << "the whole file fits";
        }
    }
}

// A port channel between two records, read from its chunk: the result, the
// channel's record, the record behind it, and where the stream stands.
template <typename Channel>
TreeRead ReadChannel(CDataStreamRW& stream, const test::MemoryBytes& bytes, bool forgiveAbsent,
                     CXNPJConv* conv = nullptr)
{
    test::JudgePrm judge;
    judge.forgiveAbsent = forgiveAbsent;
    CXNPJContainerPrm mix(&judge, "MIX ");
    Channel channel(&mix);
    channel.SetConverter(conv);
    test::WordsPrm<1> after(&mix, "AFTR");
    mix.AddChild(channel);
    mix.AddChild(after);
    TreeRead read = {CXNPJPrm::ReadChild(&mix, stream), channel.WasRead(), channel.GetVersion2()};
    read.insert(read.end(), channel.GetRecord(), channel.GetRecord() + channel.GetRecordSize());
    Note(after, read);
    read.insert(read.end(), {bytes.GetPosition(), stream.GetResult()});
    return read;
}

// Port channel payloads: whole, long, short, cut, of other kinds.
std::vector<Bytes> ChannelPayloads()
{
    return {
        {1, 3, 0xF0, 1, 1},       // settings whole
        {2, 4, 0, 1, 0xBB, 0x80}, // an output's settings whole
        {1, 5, 0xF0, 1, 1, 9, 9}, // a length beyond what the record knows
        {1, 1, 0xF0},             // a shorter one
        {1, 3, 0xF0},             // a length past the payload
        {2, 0},                   // another kind
        {3, 2, 7, 7},             // another kind with bytes behind
        {1},                      // cut in the head
        {},                       // nothing behind the version bytes
    };
}

// A port channel's payload has a shape of its own: over memory it is taken
// in one step when it holds what a read through a chunk object reads, and
// read through one otherwise; both end alike.
TEST(XNPJRecordOverMemoryTest, APortChannelEndsAsThroughChunkObjects)
{
    for (const Bytes& payload : ChannelPayloads()) {
        const Bytes file = Section("MIX ", Cat({Section("CH  ", payload), Section("AFTR", Words({7}))}));
        for (const bool forgiveAbsent : {false, true}) {
            SCOPED_TRACE(testing::Message() << "payload of " << payload.size() << " from " << int{payload.empty() ? 0 : payload[0]}
                                            << (forgiveAbsent ? ", absence forgiven" : ""));
            test::MemoryBytes viewed(file);
            test::PlainView view(viewed);
            test::MemoryBytes memory(file);
            EXPECT_EQ(ReadChannel<CXNPJMixInPortChPrm>(memory, memory, forgiveAbsent),
                      ReadChannel<CXNPJMixInPortChPrm>(view, viewed, forgiveAbsent));
            test::MemoryBytes viewedOut(file);
            test::PlainView viewOut(viewedOut);
            test::MemoryBytes memoryOut(file);
            EXPECT_EQ(ReadChannel<CXNPJMixOutPortChPrm>(memoryOut, memoryOut, forgiveAbsent),
                      ReadChannel<CXNPJMixOutPortChPrm>(viewOut, viewedOut, forgiveAbsent));
        }
    }
}

// A record that answers without looking for its chunk, as a kind's own
// ReadChunk may.
class UnsoughtPrm : public test::WordsPrm<2> {
public:
    using WordsPrm::WordsPrm;
    [[nodiscard]] std::int32_t ReadChunk(CDataStreamRW& /*stream*/) override { return kReadAbsent; }
};

TEST(XNPJRecordOverMemoryTest, ARecordNotLookedForHoldsItsDefaultsPutOffOrNot)
{
    Bytes held[2];
    for (const bool putOff : {false, true}) {
        test::JudgePrm judge;
        UnsoughtPrm record(&judge, "UNSO", {0x1234, 0x5678});
        test::LaidConv conv(putOff);
        record.SetConverter(&conv);
        test::MemoryBytes memory(Section("UNSO", Words({1, 2})));
        EXPECT_EQ(CXNPJPrm::ReadChildOnce(&record, memory), CXNPJPrm::kReadAbsent);
        held[putOff ? 1 : 0].assign(record.GetRecord(), record.GetRecord() + record.GetRecordSize());
    }
    EXPECT_EQ(held[1], held[0]);
}

// A channel's payload leaves bytes of its record out even when it is as long
// as the record: defaults put off are laid before it is taken.
template <typename Channel>
void ExpectChannelDefaultsPutOffAsLaidFirst()
{
    // Absent too: a file without the channel.
    std::vector<Bytes> files = {Section("MIX ", Section("AFTR", Words({7})))};
    for (const Bytes& payload : ChannelPayloads()) {
        files.push_back(Section("MIX ", Cat({Section("CH  ", payload), Section("AFTR", Words({7}))})));
    }
    test::LaidConv laidFirst(false);
    test::LaidConv putOff(true);
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "file " << i);
        test::MemoryBytes first(files[i]);
        const TreeRead expected = ReadChannel<Channel>(first, first, true, &laidFirst);
        test::MemoryBytes memory(files[i]);
        EXPECT_EQ(ReadChannel<Channel>(memory, memory, true, &putOff), expected);
        test::MemoryBytes viewed(files[i]);
        test::PlainView view(viewed);
        EXPECT_EQ(ReadChannel<Channel>(view, viewed, true, &putOff), expected);
    }
}

TEST(XNPJRecordOverMemoryTest, APortChannelsDefaultsPutOffEndAsLaidFirst)
{
    ExpectChannelDefaultsPutOffAsLaidFirst<CXNPJMixInPortChPrm>();
    ExpectChannelDefaultsPutOffAsLaidFirst<CXNPJMixOutPortChPrm>();
}

// An input channel that writes the record it is given.
class ExportedChannel : public CXNPJMixInPortChPrm {
public:
    ExportedChannel(CXNPJPrm* parent, const Bytes& record) : CXNPJMixInPortChPrm(parent), m_record(record) {}
    void ExportRecord() override { std::copy(m_record.begin(), m_record.end(), GetRecord()); }

private:
    Bytes m_record;
};

TEST(XNPJRecordOverMemoryTest, APortChannelIsWrittenAsThroughChunkObjects)
{
    struct SCase {
        Bytes record;
        Bytes payload; // behind the version bytes
    };
    const SCase cases[] = {
        {{1, 0xF0, 1, 1}, {1, 3, 0xF0, 1, 1}},
        {{0, 0xF0, 1, 1}, {0, 0}},
        {{5, 0, 0, 0}, {5, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(int{c.record[0]});
        const Bytes expected = Section("MIX ", Section("CH  ", c.payload));
        const auto write = [&c](test::MemoryBytes& bytes, CDataStreamRW& stream) {
            test::JudgePrm judge;
            CXNPJContainerPrm mix(&judge, "MIX ");
            ExportedChannel channel(&mix, c.record);
            mix.AddChild(channel);
            EXPECT_TRUE(CXNPJPrm::WriteSection(mix, stream));
            return bytes.Written();
        };
        test::MemoryBytes viewed(64);
        test::PlainView view(viewed);
        EXPECT_EQ(write(viewed, view), expected);
        test::MemoryBytes memory(64);
        EXPECT_EQ(write(memory, memory), expected);
    }
}

// Lays every byte of a record, then exports over its first field; says as
// asked whether its defaults stay in the record and fill it.
class FillingConv : public CXNPJConv {
public:
    FillingConv(bool stayInRecord, bool fills) noexcept : m_stayInRecord(stayInRecord), m_fills(fills) {}
    void Defaults(CXNPJPrm& section) override
    {
        auto& record = static_cast<CXNPJRecordPrm&>(section);
        for (std::uint32_t i = 0; i < record.GetRecordSize(); ++i) {
            record.GetRecord()[i] = static_cast<std::uint8_t>(0x30 + i);
        }
    }
    [[nodiscard]] bool DefaultsStayInRecord() const noexcept override { return m_stayInRecord; }
    [[nodiscard]] bool DefaultsFillRecord(CXNPJPrm& /*section*/) override { return m_fills; }
    void Export(CXNPJPrm& section) override { static_cast<CXNPJRecordPrm&>(section).GetRecord()[0] = 0x77; }
    void Import(CXNPJPrm& /*section*/) override {}

private:
    bool m_stayInRecord;
    bool m_fills;
};

// A record of two numbers and two bytes that counts its zeroings.
class ZeroCountedPrm : public CXNPJRecordPrm {
public:
    static constexpr std::uint8_t kFields[] = {2, 4, 1, 1};
    explicit ZeroCountedPrm(CXNPJPrm* parent) : CXNPJRecordPrm(parent, "REC ", kFields) {}
    void SetDefaults() override
    {
        ++zeroings;
        CXNPJRecordPrm::SetDefaults();
    }
    int zeroings = 0;
};

// A write zeroes a record before its converter's defaults unless they fill
// it; the bytes written are the same either way, whatever the record held.
TEST(XNPJRecordOverMemoryTest, AWriteZeroesOnlyARecordItsDefaultsDoNotFill)
{
    struct SCase {
        bool stayInRecord;
        bool fills;
        int zeroings;
    };
    const SCase cases[] = {{false, false, 1}, {false, true, 1}, {true, false, 1}, {true, true, 0}};
    const Bytes expected = Section("MIX ", Section("REC ", {0x31, 0x77, 0x35, 0x34, 0x33, 0x32, 0x36, 0x37}));
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stayInRecord << c.fills);
        for (const bool overMemory : {false, true}) {
            test::JudgePrm judge;
            CXNPJContainerPrm mix(&judge, "MIX ");
            ZeroCountedPrm record(&mix);
            FillingConv conv(c.stayInRecord, c.fills);
            record.SetConverter(&conv);
            mix.AddChild(record);
            std::fill_n(record.GetRecord(), record.GetRecordSize(), std::uint8_t{0xEE});
            test::MemoryBytes bytes(64);
            test::PlainView view(bytes);
            EXPECT_TRUE(CXNPJPrm::WriteSection(mix, overMemory ? static_cast<CDataStreamRW&>(bytes) : view));
            EXPECT_EQ(bytes.Written(), expected);
            EXPECT_EQ(record.zeroings, c.zeroings);
        }
    }
}

} // namespace

// ---- Deep files -------------------------------------------------------------

namespace {

// A container that counts how often its chunk's payload is read.
class CountingContainer : public CXNPJContainerPrm {
public:
    CountingContainer(CXNPJPrm* parent, const char* tag, int& reads) : CXNPJContainerPrm(parent, tag), m_reads(reads) {}
    std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override
    {
        ++m_reads;
        return CXNPJContainerPrm::ReadPayload(chunk);
    }

private:
    int& m_reads;
};

struct SDeepRead {
    std::int32_t result;
    int reads;
};

// Sections nested `depth` deep, every level's chunk in the file beside an
// unknown one, and the innermost lacking the record it needs: each level is
// found, but incomplete.
SDeepRead ReadDeepFile(int depth, test::JudgePrm& judge)
{
    std::vector<std::string> tags;
    for (int level = 0; level < depth; ++level) {
        tags.push_back("L" + std::string(3 - std::to_string(level).size(), '0') + std::to_string(level));
    }
    test::XNPJNode file;
    for (int level = depth - 1; level >= 0; --level) {
        test::XNPJNode node;
        node.tag = tags[static_cast<std::size_t>(level)];
        node.container = true;
        node.head = {0, 0};
        node.children.push_back(test::Leaf("ELSE", {0, 0, 0, 1}));
        if (level < depth - 1) {
            node.children.push_back(file);
        }
        file = node;
    }
    SDeepRead read{0, 0};
    std::vector<std::unique_ptr<CountingContainer>> levels;
    CXNPJPrm* parent = &judge;
    for (const std::string& tag : tags) {
        levels.push_back(std::make_unique<CountingContainer>(parent, tag.c_str(), read.reads));
        if (parent != &judge) {
            static_cast<CountingContainer*>(parent)->AddChild(*levels.back());
        }
        parent = levels.back().get();
    }
    test::WordsPrm<1> needed(parent, "NEED");
    levels.back()->AddChild(needed);
    ReadStream stream(test::Build(file));
    stream->SetMark();
    read.result = CXNPJPrm::ReadChild(levels.front().get(), *stream);
    return read;
}

TEST(XNPJDeepFileTest, AnIncompleteSectionIsReadOnceAtEveryDepth)
{
    test::JudgePrm judge;
    const SDeepRead shallow = ReadDeepFile(1, judge);
    ASSERT_EQ(shallow.result, CXNPJPrm::kReadAbsent);
    for (const int depth : {2, 3, 8, 16}) {
        SCOPED_TRACE(depth);
        const SDeepRead deep = ReadDeepFile(depth, judge);
        EXPECT_EQ(deep.result, CXNPJPrm::kReadAbsent) << "the missing record is judged as before";
        EXPECT_EQ(deep.reads, depth * shallow.reads) << "chunk reads grow with the depth, not with 2 to its power";
    }
}

} // namespace

namespace {

// A section's own cast to a record answers as a search through the types
// does, for records of every kind and for sections that are none.
TEST(CXNPJPrmAsRecordTest, AnswersAsATypeSearchDoes)
{
    CXNPJRecordPrm raw(nullptr, "RAW ", std::uint32_t{4});
    test::WordsPrm<3> words(nullptr, "WRDS");
    CXNPJMixPortChPrm port(nullptr, 12, 1, 4);
    CXNPJContainerPrm container(nullptr, "CONT");
    CXNPJNamePrm name(nullptr, 8);
    CXNPJPrm* const sections[] = {&raw, &words, &port, &container, &name};
    int records = 0;
    for (CXNPJPrm* section : sections) {
        SCOPED_TRACE(std::string(section->GetTag(), 4));
        EXPECT_EQ(section->AsRecord(), dynamic_cast<CXNPJRecordPrm*>(section));
        records += section->AsRecord() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(records, 3);
}

} // namespace
