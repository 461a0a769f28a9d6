// The strip's groups of sends through its count and member operations, the
// strip kinds of the project tree, and the EQ's stored bands.

#include "console/files/CXNPJMixChPrm.h"
#include "console/files/CXNPJMixEqPrm.h"
#include "console/files/CXNPJMixScenePrm.h"
#include "console/files/XNPJSkeleton.h"

#include "tests/console/files/FilesTestSupport.h"
#include "tests/console/files/XNPJTestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using test::Bytes;
using test::Cat;
using test::ReadStream;
using test::Section;
using test::U16;
using test::Words;

// Keeps the first strip of each kind and the lists that have no members on
// this console, as the project tree builds them.
class CKeepPlaces : public files::CXNPJSectionBinder {
public:
    // A place is kept only when it has no item indices or its last one is 0, and only on its first
    // bind. So places maps each path to the first strip of each kind, and to list sections.
    void BindSection(const files::SXNPJPlace& place, CXNPJPrm& section) override
    {
        const bool first = place.items.empty() || place.items.back() == 0;
        if (first && places.count(place.path) == 0) {
            places[place.path] = &section;
        }
    }
    // Pointers into the tree that built them; they are valid only while that tree lives.
    std::map<std::string, CXNPJPrm*> places;
};

TEST(CXNPJMixChPrmTest, EachStripKindAnswersItsSendCounts)
{
    CKeepPlaces binder;
    // Building the skeleton binds every place through the binder, which fills places. tree must
    // outlive the pointers used below.
    files::XNPJSkeleton tree(false, nullptr, &binder);
    struct SKind {
        const char* path;
        std::array<std::int32_t, 4> counts; // AUX, MTX, direct out, CHRX
    };
    // Channel strips carry 8 AUX, 4 MTX and 1 direct out. Main and AUX strips carry only 4 MTX,
    // and matrix strips carry none. No kind has CHRX sends.
    const SKind kinds[] = {
        {"MIX /SCN /CH  /STRP", {8, 4, 1, 0}},
        {"MIX /SCN /MAIN/STRP", {0, 4, 0, 0}},
        {"MIX /SCN /AUX /STRP", {0, 4, 0, 0}},
        {"MIX /SCN /MTX /STRP", {0, 0, 0, 0}},
    };
    for (const SKind& kind : kinds) {
        SCOPED_TRACE(kind.path);
        auto* strip = dynamic_cast<CXNPJMixChPrm*>(binder.places[kind.path]);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->GetAuxSendCount(), kind.counts[0]);
        EXPECT_EQ(strip->GetMtxSendCount(), kind.counts[1]);
        EXPECT_EQ(strip->GetDirectOutCount(), kind.counts[2]);
        EXPECT_EQ(strip->GetChRxCount(), kind.counts[3]);
        // Getter pointers in the same order as counts, so index g pairs each count with its
        // getter.
        const std::array<CXNPJPrm* (CXNPJMixChPrm::*)(std::int32_t) const, 4> members = {
            &CXNPJMixChPrm::GetAuxSend, &CXNPJMixChPrm::GetMtxSend, &CXNPJMixChPrm::GetDirectOut,
            &CXNPJMixChPrm::GetChRx};
        for (std::size_t g = 0; g < members.size(); ++g) {
            const std::int32_t count = kind.counts[g];
            if (count > 0) {
                // The last valid index is count-1 and must be a SEND section. With a count above
                // 1, the first and last differ, so each send has a section of its own.
                CXNPJPrm* last = (strip->*members[g])(count - 1);
                ASSERT_NE(last, nullptr);
                EXPECT_EQ(std::string(last->GetTag(), 4), "SEND");
                EXPECT_TRUE(count == 1 || (strip->*members[g])(0) != last) << "a section per send";
            }
            // Both one past the last and -1 give null.
            EXPECT_EQ((strip->*members[g])(count), nullptr);
            EXPECT_EQ((strip->*members[g])(-1), nullptr);
        }
    }
    // Lists of no members: the return strips and further oscillators.
    for (const char* path : {"MIX /SCN /RTN ", "MIX /SCN /OSC /EXT "}) {
        SCOPED_TRACE(path);
        auto* list = dynamic_cast<CXNPJListPrm*>(binder.places[path]);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetChildCount(), 0);
    }
}

TEST(CXNPJMixScenePrmTest, TheSceneCountsItsGroups)
{
    CKeepPlaces binder;
    files::XNPJSkeleton tree(false, nullptr, &binder);
    auto* scene = dynamic_cast<CXNPJMixScenePrm*>(binder.places["MIX /SCN "]);
    ASSERT_NE(scene, nullptr);
    using Count = std::int32_t (CXNPJMixScenePrm::*)() const;
    using Member = CXNPJPrm* (CXNPJMixScenePrm::*)(std::int32_t) const;
    struct SGroup {
        const char* tag; // of the members
        Count count;
        Member member;
        std::int32_t expected;
    };
    // Expected counts and member tags: 32 channel strips, no return strips, 3 mains, 8 AUX, 4 MTX,
    // and 4 each of the two group kinds and three unit kinds.
    const SGroup groups[] = {
        {"STRP", &CXNPJMixScenePrm::GetChCount, &CXNPJMixScenePrm::GetCh, 32},
        {"STRP", &CXNPJMixScenePrm::GetRtnCount, &CXNPJMixScenePrm::GetRtn, 0},
        {"STRP", &CXNPJMixScenePrm::GetMainCount, &CXNPJMixScenePrm::GetMain, 3},
        {"STRP", &CXNPJMixScenePrm::GetAuxCount, &CXNPJMixScenePrm::GetAux, 8},
        {"STRP", &CXNPJMixScenePrm::GetMtxCount, &CXNPJMixScenePrm::GetMtx, 4},
        {"GRP ", &CXNPJMixScenePrm::GetMuteGrpCount, &CXNPJMixScenePrm::GetMuteGrp, 4},
        {"GRP ", &CXNPJMixScenePrm::GetDcaGrpCount, &CXNPJMixScenePrm::GetDcaGrp, 4},
        {"UNIT", &CXNPJMixScenePrm::GetFxCount, &CXNPJMixScenePrm::GetFx, 4},
        {"UNIT", &CXNPJMixScenePrm::GetGeqCount, &CXNPJMixScenePrm::GetGeq, 4},
        {"UNIT", &CXNPJMixScenePrm::GetExtInsCount, &CXNPJMixScenePrm::GetExtIns, 4},
    };
    for (std::size_t g = 0; g < std::size(groups); ++g) {
        SCOPED_TRACE(g);
        const SGroup& group = groups[g];
        EXPECT_EQ((scene->*group.count)(), group.expected);
        if (group.expected > 0) {
            CXNPJPrm* last = (scene->*group.member)(group.expected - 1);
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(std::string(last->GetTag(), 4), group.tag);
        }
        // One past the last member gives null for every group, including the empty return group.
        EXPECT_EQ((scene->*group.member)(group.expected), nullptr);
    }
    auto* oscillator = dynamic_cast<CXNPJMixOscPrm*>(binder.places["MIX /SCN /OSC "]);
    ASSERT_NE(oscillator, nullptr);
    EXPECT_EQ(oscillator->GetExtCount(), 0);
    EXPECT_EQ(oscillator->GetExt(0), nullptr);
    // The strips of the scene are those of the groups' kinds.
    EXPECT_EQ(scene->GetCh(0), binder.places["MIX /SCN /CH  /STRP"]);
    // A scene built with a null root answers 0 counts and null members.
    const CXNPJMixScenePrm base(nullptr);
    EXPECT_EQ(base.GetChCount(), 0);
    EXPECT_EQ(base.GetExtIns(0), nullptr);
}

TEST(CXNPJMixChPrmTest, GroupsWithoutMembersAreNeverWritten)
{
    files::XNPJSkeleton tree(false);
    CDataStreamBuffer stream;
    ASSERT_TRUE(stream.BeginWrite());
    ASSERT_TRUE(tree.Write(stream));
    const Bytes file = test::Written(stream);
    // None of these tags may appear anywhere in the written bytes, since their groups have no
    // members here.
    for (const char* tag : {"RTN ", "CHRX", "EXT "}) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(std::search(file.begin(), file.end(), tag, tag + 4), file.end());
    }
}

// A strip of the test's own kind: 2 AUX sends and 1 CHRX member.
class CTwoSendStrip : public CXNPJMixChPrm {
public:
    // Children go in the order NAME, the four send groups, DLY. MTXS and DIR answer the base's
    // count of 0 and leave no bytes, as the expected output below shows.
    explicit CTwoSendStrip(CXNPJPrm* root) : CXNPJMixChPrm(root)
    {
        AddChild(name);
        for (const auto& [tag, group] : kGroups) {
            // Each group section is built over this strip with its group kind. The write and read
            // below show it taking its count and members from the strip's overrides.
            m_groups.push_back(std::make_unique<CXNPJMixChSendsPrm>(*this, tag, "SEND", group));
            AddChild(*m_groups.back());
        }
        AddChild(delay);
    }
    std::int32_t GetAuxSendCount() const override { return 2; }
    CXNPJPrm* GetAuxSend(std::int32_t index) const override
    {
        // Only indices 0 and 1 reach the array. aux is mutable because these const getters hand
        // out non-const pointers.
        return index >= 0 && index < 2 ? &aux[static_cast<std::size_t>(index)] : nullptr;
    }
    std::int32_t GetChRxCount() const override { return 1; }
    CXNPJPrm* GetChRx(std::int32_t index) const override { return index == 0 ? &chrx : nullptr; }

    test::WordsPrm<1> name{this, "NAME"};
    mutable std::array<test::WordsPrm<1>, 2> aux{test::WordsPrm<1>{this, "SEND"}, test::WordsPrm<1>{this, "SEND"}};
    mutable test::WordsPrm<1> chrx{this, "SEND"};
    test::WordsPrm<1> delay{this, "DLY "};

private:
    static constexpr std::pair<const char*, EXNPJSends> kGroups[] = {
        {"AUXS", EXNPJSends::kAux}, {"MTXS", EXNPJSends::kMtx}, {"DIR ", EXNPJSends::kDirect},
        {"CHRX", EXNPJSends::kChRx}};
    std::vector<std::unique_ptr<CXNPJMixChSendsPrm>> m_groups;
};

TEST(CXNPJMixChPrmTest, TheGroupsAreTheStripsOperations)
{
    test::JudgePrm judge;
    CTwoSendStrip source(&judge);
    source.name.exported = {1};
    source.aux[0].exported = {2};
    source.aux[1].exported = {3};
    source.chrx.exported = {4};
    source.delay.exported = {5};
    CDataStreamBuffer stream;
    ASSERT_TRUE(stream.BeginWrite());
    ASSERT_TRUE(CXNPJPrm::WriteSection(source, stream));
    // AUXS holds its count 2 and then one SEND section per send. CHRX holds count 1 and one SEND.
    const Bytes aux = Section("AUXS", Cat({U16(2), Section("SEND", Words({2})), Section("SEND", Words({3}))}));
    const Bytes chrx = Section("CHRX", Cat({U16(1), Section("SEND", Words({4}))}));
    EXPECT_EQ(test::Written(stream),
              Section("STRP", Cat({Section("NAME", Words({1})), aux, chrx, Section("DLY ", Words({5}))})));

    // Three stored sends: the strip's two are read, the third passed over.
    const Bytes three = Section(
        "AUXS", Cat({U16(3), Section("SEND", Words({7})), Section("SEND", Words({8})), Section("SEND", Words({9}))}));
    // Three stored sends against a strip of two: 7 and 8 land, and 9 is passed over. The sections
    // after it still read, so DLY gets 6.
    CTwoSendStrip back(&judge);
    ReadStream in(Section("STRP", Cat({Section("NAME", Words({1})), three, chrx, Section("DLY ", Words({6}))})));
    EXPECT_EQ(CXNPJPrm::ReadSection(back, *in), 0);
    EXPECT_EQ(back.aux[0].imported[0], 7);
    EXPECT_EQ(back.aux[1].imported[0], 8);
    EXPECT_EQ(back.chrx.imported[0], 4);
    EXPECT_EQ(back.delay.imported[0], 6);

    // A plain strip answers 0 for a group and null for any send.
    const CXNPJMixChPrm base(&judge);
    EXPECT_EQ(base.GetSendCount(EXNPJSends::kAux), 0);
    EXPECT_EQ(base.GetSend(EXNPJSends::kDirect, 0), nullptr);
}

// A strip kind answers a group's count and members at once, as the group's
// own operations answer them.
TEST(CXNPJMixChPrmTest, AKindsSendsAreItsGroupsOwn)
{
    test::JudgePrm judge;
    CXNPJMixChKindPrm strip(&judge);
    std::array<test::WordsPrm<1>, 6> sends{test::WordsPrm<1>{&strip, "SEND"}, test::WordsPrm<1>{&strip, "SEND"},
                                          test::WordsPrm<1>{&strip, "SEND"}, test::WordsPrm<1>{&strip, "SEND"},
                                          test::WordsPrm<1>{&strip, "SEND"}, test::WordsPrm<1>{&strip, "SEND"}};
    // AddSend appends to a group in call order, giving 2 AUX, 1 MTX, 3 direct and no CHRX.
    strip.AddSend(EXNPJSends::kAux, sends[0]);
    strip.AddSend(EXNPJSends::kAux, sends[1]);
    strip.AddSend(EXNPJSends::kMtx, sends[2]);
    strip.AddSend(EXNPJSends::kDirect, sends[3]);
    strip.AddSend(EXNPJSends::kDirect, sends[4]);
    strip.AddSend(EXNPJSends::kDirect, sends[5]);
    struct SGroup {
        EXNPJSends group;
        std::int32_t (CXNPJMixChPrm::*count)() const;
        CXNPJPrm* (CXNPJMixChPrm::*member)(std::int32_t) const;
        std::int32_t expected;
    };
    const SGroup groups[] = {
        {EXNPJSends::kAux, &CXNPJMixChPrm::GetAuxSendCount, &CXNPJMixChPrm::GetAuxSend, 2},
        {EXNPJSends::kMtx, &CXNPJMixChPrm::GetMtxSendCount, &CXNPJMixChPrm::GetMtxSend, 1},
        {EXNPJSends::kDirect, &CXNPJMixChPrm::GetDirectOutCount, &CXNPJMixChPrm::GetDirectOut, 3},
        {EXNPJSends::kChRx, &CXNPJMixChPrm::GetChRxCount, &CXNPJMixChPrm::GetChRx, 0},
    };
    // Calls go through the base reference, so both the group operations and the per-kind getters
    // resolve to the kind's answers.
    const CXNPJMixChPrm& base = strip;
    for (const SGroup& g : groups) {
        SCOPED_TRACE(static_cast<int>(g.group));
        EXPECT_EQ(base.GetSendCount(g.group), g.expected);
        EXPECT_EQ((base.*g.count)(), g.expected);
        // Running i from -1 to expected covers both out-of-range ends as well as every member.
        for (std::int32_t i = -1; i <= g.expected; ++i) {
            EXPECT_EQ(base.GetSend(g.group, i), (base.*g.member)(i)) << i;
            EXPECT_EQ(base.GetSend(g.group, i) != nullptr, i >= 0 && i < g.expected) << i;
        }
    }
}

// An EQ of 4 bands: on/type, gain, frequency 1000, Q 71.
struct SEqTree {
    // The lead COM is added before the four bands, matching the payload order in EqBytes: count,
    // COM, then the BAND sections.
    explicit SEqTree(CXNPJPrm* root) : eq(root, "EQ  ", "BAND")
    {
        eq.AddLead(common);
        for (auto& band : bands) {
            eq.AddItem(band);
        }
    }
    CXNPJMixEqPrm eq;
    test::WordsPrm<2> common{&eq, "COM "};
    std::array<test::WordsPrm<4>, 4> bands{
        test::WordsPrm<4>{&eq, "BAND", {0x0100, 0, 1000, 71}}, test::WordsPrm<4>{&eq, "BAND", {0x0100, 0, 1000, 71}},
        test::WordsPrm<4>{&eq, "BAND", {0x0100, 0, 1000, 71}}, test::WordsPrm<4>{&eq, "BAND", {0x0100, 0, 1000, 71}}};
};

// Each band is four words {0x0100+i, 10+i, 2000, 100} cut or zero-padded to bandBytes. 8 is whole,
// 4 keeps only the first two words, 10 adds a zero word, and 0 leaves an empty section. Band 2
// whole is {0x0102, 12, 2000, 100}.
Bytes EqBytes(std::uint16_t count, std::uint16_t held, std::uint16_t bandBytes = 8)
{
    Bytes payload = Cat({U16(count), Section("COM ", Words({1, 2}))});
    for (std::uint16_t i = 0; i < held; ++i) {
        Bytes band = Words({static_cast<std::uint16_t>(0x0100 + i), static_cast<std::uint16_t>(10 + i), 2000, 100});
        band.resize(bandBytes);
        payload = Cat({payload, Section("BAND", band)});
    }
    return Section("EQ  ", payload);
}

std::uint16_t StoredWord(const CXNPJMixEqPrm& eq, std::int32_t band, int word)
{
    // The pointer is not checked here, so callers ask only for bands within those stored.
    const std::uint8_t* record = eq.GetStoredBand(band);
    std::uint16_t value = 0;
    // Copied raw, so the word comes out in the stored band record's own order, which the test
    // expects to be host order.
    std::memcpy(&value, record + 2 * word, 2);
    return value;
}

TEST(CXNPJMixEqPrmTest, WritesItsCountCommonRecordAndBands)
{
    test::JudgePrm judge;
    SEqTree source(&judge);
    source.common.exported = {1, 2};
    for (std::uint16_t i = 0; i < 4; ++i) {
        source.bands[i].exported = {static_cast<std::uint16_t>(0x0100 + i), static_cast<std::uint16_t>(10 + i), 2000,
                                    100};
    }
    CDataStreamBuffer stream;
    ASSERT_TRUE(stream.BeginWrite());
    ASSERT_TRUE(CXNPJPrm::WriteSection(source.eq, stream));
    EXPECT_EQ(test::Written(stream), EqBytes(4, 4));
}

TEST(CXNPJMixEqPrmTest, StoredBandsAreKeptAndLandOnlyAsAWholeOfTheStripsCount)
{
    struct SCase {
        const char* name;
        std::uint16_t count;
        std::uint16_t held;
        bool forgive;
        std::int32_t result;
        std::int32_t stored; // bands in the buffer
        bool landed;
    };
    // Only a count equal to the strip's 4 bands lands them. Eight stored bands stay in the buffer
    // only. With two of four held, the read answers 0 when absence is forgiven and kReadAbsent
    // otherwise.
    const SCase cases[] = {
        {"the strip's count", 4, 4, false, 0, 4, true},
        {"a bus's eight bands", 8, 8, false, 0, 8, false},
        {"two of four, forgiven", 4, 2, true, 0, 2, false},
        {"two of four from a console", 4, 2, false, CXNPJPrm::kReadAbsent, 2, false},
        {"no bands", 0, 0, false, 0, 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::JudgePrm judge;
        judge.forgiveAbsent = c.forgive;
        SEqTree tree(&judge);
        ReadStream in(EqBytes(c.count, c.held));
        EXPECT_EQ(CXNPJPrm::ReadSection(tree.eq, *in), c.result);
        // The stored count is the announced count even when fewer bands follow.
        EXPECT_EQ(tree.eq.GetStoredCount(), c.count);
        EXPECT_EQ(tree.eq.GetStoredBandsRead(), c.stored);
        for (std::int32_t i = 0; i < c.stored; ++i) {
            ASSERT_NE(tree.eq.GetStoredBand(i), nullptr);
            // Word 1 is the band's gain, written as 10 + i.
            EXPECT_EQ(StoredWord(tree.eq, i, 1), 10 + i) << "in host order";
        }
        EXPECT_EQ(tree.eq.GetStoredBand(c.stored), nullptr);
        EXPECT_EQ(tree.eq.GetStoredBand(-1), nullptr);
        EXPECT_EQ(tree.common.imports, 1) << "the common record is taken in any case";
        for (std::size_t i = 0; i < tree.bands.size(); ++i) {
            EXPECT_EQ(tree.bands[i].imports, c.landed ? 1 : 0);
        }
        // Band 3's section gets the fourth stored band: {0x0103, 13, 2000, 100}.
        if (c.landed) {
            EXPECT_EQ(tree.bands[3].imported, (std::array<std::uint16_t, 4>{0x0103, 13, 2000, 100}));
        }
    }
}

TEST(CXNPJMixEqPrmTest, AShortBandTakesTheDefaultsOfItsTail)
{
    test::JudgePrm judge;
    SEqTree tree(&judge);
    ReadStream in(EqBytes(4, 4, 4));
    ASSERT_EQ(CXNPJPrm::ReadSection(tree.eq, *in), 0);
    // With 4-byte bands, words 2 and 3 come from the defaults. Band 2 is stored as {0x0102, 12,
    // 1000, 71} and lands the same.
    EXPECT_EQ(StoredWord(tree.eq, 2, 2), 1000);
    EXPECT_EQ(StoredWord(tree.eq, 2, 3), 71);
    EXPECT_EQ(tree.bands[2].imported, (std::array<std::uint16_t, 4>{0x0102, 12, 1000, 71}));
    // A later read of another EQ drops the bands before.
    ReadStream none(EqBytes(0, 0));
    // An EQ with no bands clears what the earlier read stored.
    ASSERT_EQ(CXNPJPrm::ReadSection(tree.eq, *none), 0);
    EXPECT_EQ(tree.eq.GetStoredBand(0), nullptr);
}

// What a read of the EQ answered and left: the bands stored, the bands'
// records and imports, and where the stream stands.
std::vector<std::int64_t> ReadEq(const Bytes& file, bool forgiveAbsent, bool laidOnce)
{
    test::JudgePrm judge;
    judge.forgiveAbsent = forgiveAbsent;
    SEqTree tree(&judge);
    // Only band 0 gets the converter. The flag selects the variant the test compares.
    test::LaidConv conv(laidOnce);
    tree.bands[0].SetConverter(&conv);
    test::MemoryBytes memory(file);
    // The trace is the result, stored count and bands read, then each stored band's 8 bytes. Then,
    // for every band, its record bytes, imported words and import count. It ends with the stream's
    // position and result.
    std::vector<std::int64_t> read = {CXNPJPrm::ReadSection(tree.eq, memory), tree.eq.GetStoredCount(),
                                      tree.eq.GetStoredBandsRead()};
    for (std::int32_t i = 0; i < tree.eq.GetStoredBandsRead(); ++i) {
        read.insert(read.end(), tree.eq.GetStoredBand(i), tree.eq.GetStoredBand(i) + 8);
    }
    for (auto& band : tree.bands) {
        read.insert(read.end(), band.GetRecord(), band.GetRecord() + band.GetRecordSize());
        read.insert(read.end(), band.imported.begin(), band.imported.end());
        read.push_back(band.imports);
    }
    read.insert(read.end(), {memory.GetPosition(), memory.GetResult()});
    return read;
}

// The first band's defaults laid once for every band read leave the stored
// bands and the band sections as laying them for each band did: bands
// whole, short, long, missing, and files cut at every length.
TEST(CXNPJMixEqPrmTest, BandDefaultsLaidOnceEndAsLaidForEachBand)
{
    // Whole bands, 4-, 10- and 0-byte bands, two of four, eight 6-byte bands, no bands, and one
    // 2-byte band.
    std::vector<Bytes> files = {EqBytes(4, 4), EqBytes(4, 4, 4), EqBytes(4, 4, 10), EqBytes(4, 4, 0),
                                EqBytes(4, 2), EqBytes(8, 8, 6), EqBytes(0, 0), EqBytes(1, 1, 2)};
    const Bytes whole = EqBytes(4, 4, 6);
    // Adds every strict prefix of the 4 × 6-byte file, from zero bytes up, so a cut falls inside
    // every header and band.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        files.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (const bool forgiveAbsent : {false, true}) {
            SCOPED_TRACE(testing::Message() << "file " << i << (forgiveAbsent ? ", absence forgiven" : ""));
            // Each file, with absence forgiven and not, must give identical traces with laidOnce
            // true and false.
            EXPECT_EQ(ReadEq(files[i], forgiveAbsent, true), ReadEq(files[i], forgiveAbsent, false));
        }
    }
}

} // namespace
