// The stage-network ("ZIRA") and personal-mixer ("KP9 ") sections, checked
// from both descriptions of their bytes: the section records (record
// offsets, defaults, file codes) and the image view (port block offsets,
// image parts). Cases both describe alike stand once.

#include "console/kp9/ZKT09Image.h"
#include "console/project/CXNPJProjZiraPrm.h"
#include "console/project/CXNPJZKT09Prm.h"
#include "tests/console/files/SectionTestSupport.h"
#include "tests/console/project/CraftedProjects.h"
#include "tests/console/project/ProjectTestHost.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using test::Bytes;
using test::SFound;

// A root that forgives every absent section, as the creator record does
// for a file of this program.
class ForgivingRoot : public CXNPJContainerPrm {
public:
    // Has no parent and takes the tag "XNPJ", so it can stand above a section that is read or
    // written alone.
    ForgivingRoot() : CXNPJContainerPrm(nullptr, "XNPJ") {}
    // Any child result at or below kReadAbsent is accepted, so a child reporting an absent section
    // does not fail the read; a result above it still does.
    bool OnChildResult(std::int32_t result, CXNPJPrm* /*child*/) override { return result <= kReadAbsent; }
};

using test::ReadOne;
using test::WriteOne;

// The chunk of a tag among the children of a chunk, behind `skip` bytes.
SFound Child(const Bytes& b, const SFound& parent, const std::string& tag, std::size_t skip = 2)
{
    // A chunk's children begin after its 8-byte tag and length plus `skip` bytes. The default 2
    // passes the two bytes every chunk carries ahead of its payload (PayloadOf drops the same 10),
    // and 4 also passes a 16-bit count.
    const auto found = test::Find(b, parent.at + 8 + skip, parent.End(), tag);
    EXPECT_TRUE(found.has_value()) << tag;
    // After a failed expectation the parent stands in, so the caller's next lookups still search
    // inside valid bounds.
    return found.value_or(parent);
}

Bytes PayloadOf(const Bytes& b, const SFound& chunk)
{
    // The payload starts 10 bytes in, past the tag, the length and the two leading bytes, and runs
    // to the chunk's end.
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(chunk.at + 10), b.begin() + static_cast<std::ptrdiff_t>(chunk.End()));
}

// ---- ZIRA ------------------------------------------------------------------------

struct ZiraFixture : ::testing::Test {
    ForgivingRoot root;
    SZiraPortBlock portA;
    SZiraPortBlock portB;
    // Declared after root and the two blocks, which it needs at construction. It works on portA
    // and portB in place: the tests change a block and then write, or read and then inspect the
    // block. 0x42 comes back as the single byte of "CONF".
    project::CXNPJProjZiraPrm zira{&root, portA, portB, 0x42};

    // "COM " and "SLOT" (behind its length) of a port in a written section.
    static Bytes Record(const Bytes& b, int port, const char* tag)
    {
        // The section sits at offset 0, and its length is the big-endian word at byte 4.
        const SFound top{0, test::LoadBE32(b, 4)};
        const SFound list = Child(b, top, "PORT");
        // Skip 4 passes the two leading bytes and the 16-bit port count of "PORT".
        SFound info = Child(b, list, "INFO", 4);
        if (port == 1) {
            // Port B is the next "INFO" after port A's ends; if none is found, port A's chunk
            // stays.
            info = test::Find(b, info.End(), list.End(), "INFO").value_or(info);
        }
        const SFound device = Child(b, Child(b, info, "DEV ") , tag);
        const Bytes payload = PayloadOf(b, device);
        // A SLOT payload opens with two count bytes (see Port), which are dropped so the result
        // holds only the slot codes.
        return std::string(tag) == "SLOT" ? Bytes(payload.begin() + 2, payload.end()) : payload;
    }
};

Bytes Port(const Bytes& com, const Bytes& slots, const char* tag = "INFO")
{
    // The slot record opens with the slot count and a 0 byte, so a count above 255 cannot be laid;
    // Record strips these two bytes again.
    const Bytes slot = test::Cat({Bytes{static_cast<std::uint8_t>(slots.size()), 0}, slots});
    // Each port nests as tag / "DEV " / "COM " and "SLOT". The tag is "INFO" in the current layout
    // and "PORT" in the older one.
    return test::Section(tag, test::Section("DEV ", test::Cat({test::Section("COM ", com), test::Section("SLOT", slot)})));
}

Bytes CurrentZira(std::uint16_t count, std::initializer_list<Bytes> ports)
{
    // In the current layout "CONF" holds one byte, followed by "PORT" with a 16-bit count and the
    // ports; the count may disagree with the number of ports given.
    Bytes list = test::U16(count);
    for (const Bytes& port : ports) {
        list.insert(list.end(), port.begin(), port.end());
    }
    return test::Section("ZIRA", test::Cat({test::Section("CONF", Bytes{9}), test::Section("PORT", list)}));
}

SZiraPortBlock StageA()
{
    SZiraPortBlock block;
    block.model = 0;
    block.inputs = 8;
    block.outputs = 8;
    block.named = 1;
    // Seven of the 16 name bytes are set; the tests expect the rest as 0 in the written record.
    std::memcpy(block.name.data(), "STAGE A", 7);
    return block;
}

TEST_F(ZiraFixture, WritesConfThenTwoPortsAsInfo)
{
    const Bytes b = WriteOne(zira);
    // Siblings at offset 10 are the section's direct children, after its header and two leading
    // bytes.
    const std::vector<std::pair<std::string, SFound>> children = test::Siblings(b, 10, b.size());
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].first, "CONF");
    EXPECT_EQ(PayloadOf(b, children[0].second), Bytes{0x42}) << "byte 6 of the configuration record";
    EXPECT_EQ(children[1].first, "PORT");
    // The port count sits big-endian in the two bytes after the PORT chunk's header and leading
    // bytes, here 0 and 2.
    EXPECT_EQ(b[children[1].second.at + 10], 0);
    EXPECT_EQ(b[children[1].second.at + 11], 2);
    EXPECT_EQ(test::Siblings(b, children[1].second.at + 12, children[1].second.End()).size(), 2u);
    // Both records are 20 bytes: COM has four bytes before the 16 name bytes, and SLOT holds 20
    // slot codes behind its stripped count.
    EXPECT_EQ(Record(b, 0, "COM ").size(), 20u);
    EXPECT_EQ(Record(b, 0, "SLOT").size(), 20u);
}

// "COM " written from a port block: model, counts, name flag (block byte 23)
// and the name's 16 bytes in the block's order.
TEST_F(ZiraFixture, ComRecordFromThePortBlock)
{
    struct SCase {
        const char* name;
        std::uint8_t model;
        std::uint8_t fileModel;
    };
    // Each case pairs a console model with the file byte expected. Here 0 and 5 pass unchanged,
    // while 6, 7 and 255 are all written as 255.
    constexpr SCase kCases[] = {
        {"NB-70S", 0, 0}, {"KP-9", 5, 5}, {"NB-70M is none", 7, 255}, {"none", 255, 255}, {"code 6", 6, 255}};
    for (const SCase& c : kCases) {
        SCOPED_TRACE(c.name);
        portA = StageA();
        portA.model = c.model;
        portA.slots[19] = 3; // byte 22 is a slot, never the flag
        const Bytes com = Record(WriteOne(zira), 0, "COM ");
        // The expected record is file model, inputs 8, outputs 8, name flag 1, then "STAGE A"
        // padded with zeros to 20 bytes.
        Bytes expected = {c.fileModel, 8, 8, 1, 'S', 'T', 'A', 'G', 'E', ' ', 'A'};
        expected.resize(20, 0);
        EXPECT_EQ(com, expected);
    }
}

TEST_F(ZiraFixture, ComRecordIntoThePortBlock)
{
    struct SCase {
        const char* name;
        Bytes com;
        std::uint8_t model;
        std::uint8_t named;
    };
    // Model 3, inputs 3, outputs 4 and flag 1 come first, then 16 name bytes; the last byte, 0x7F,
    // proves the 16th byte is read.
    Bytes name = {3, 3, 4, 1, 'N', 'B', '-', '2', '6', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7F};
    // A short record fills only what it has (model 2, inputs 3) and leaves the flag and the name
    // at 0. An empty one reads the model as 255.
    const SCase kCases[] = {
        {"model 3, named", name, 3, 1},
        {"file model 6 reads as none", test::Cat({Bytes{6}, Bytes(name.begin() + 1, name.end())}), 255, 1},
        {"a short record takes the defaults", Bytes{2, 3}, 2, 0},
        {"only version bytes: model none", Bytes{}, 255, 0},
    };
    for (const SCase& c : kCases) {
        SCOPED_TRACE(c.name);
        portA = StageA();
        // Every slot carries file code 2, which reads as module 1 (see SlotCodesBothWays).
        ASSERT_EQ(ReadOne(zira, CurrentZira(1, {Port(c.com, Bytes(20, 2))})), 0);
        EXPECT_EQ(portA.model, c.model);
        EXPECT_EQ(portA.named, c.named);
        for (std::size_t i = 0; i < 16; ++i) {
            // Name byte i comes from record byte 4 + i when present and is 0 otherwise, so
            // StageA's name never survives a read.
            EXPECT_EQ(static_cast<std::uint8_t>(portA.name[i]), 4 + i < c.com.size() ? c.com[4 + i] : 0) << i;
        }
        EXPECT_EQ(portA.inputs, c.com.size() > 1 ? c.com[1] : 0);
        EXPECT_EQ(portA.slots[0], 1) << "the slots come from SLOT";
    }
}

// Slot modules: console code -> file code and back, from the section
// records' table and the image view's list.
TEST_F(ZiraFixture, SlotCodesBothWays)
{
    struct SCase {
        std::uint8_t module;
        std::uint8_t file;
    };
    // Console modules 0 to 2 are written as 1 to 3 and module 3 as 0. Modules 4 and 5 keep their
    // values, and modules without a pair (9, 255) are written as 0.
    constexpr SCase kWritten[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 4}, {5, 5}, {9, 0}, {255, 0}};
    for (std::size_t i = 0; i < std::size(kWritten); ++i) {
        portB.slots[i] = kWritten[i].module;
    }
    const Bytes written = Record(WriteOne(zira), 1, "SLOT");
    for (std::size_t i = 0; i < std::size(kWritten); ++i) {
        SCOPED_TRACE(static_cast<int>(kWritten[i].module));
        EXPECT_EQ(written[i], kWritten[i].file);
    }

    // The reverse: file code 0 reads as module 3, and 1 to 3 read as 0 to 2. Codes 4 and 5 stay,
    // and 6, 9 and 255 read as module 0.
    constexpr SCase kRead[] = {{3, 0}, {0, 1}, {1, 2}, {2, 3}, {4, 4}, {5, 5}, {0, 9}, {0, 6}, {0, 255}};
    Bytes slots;
    for (const SCase& c : kRead) {
        slots.push_back(c.file);
    }
    // Port A gets blanks and port B the nine codes, so the check also proves that the second port
    // is the one filled.
    ASSERT_EQ(ReadOne(zira, CurrentZira(2, {Port(Bytes(20, 0), Bytes(20, 0)), Port(Bytes(20, 0), slots)})), 0);
    for (std::size_t i = 0; i < std::size(kRead); ++i) {
        SCOPED_TRACE(static_cast<int>(kRead[i].file));
        EXPECT_EQ(portB.slots[i], kRead[i].module);
    }
    EXPECT_EQ(portB.slots[19], kZiraSlotEmpty) << "places the short table lacks read as file code 0, empty";
}

TEST_F(ZiraFixture, LayoutsAndPortCounts)
{
    Bytes com(20, 0);
    com[0] = 4;
    // The older layout: a count, then the ports under "PORT"; three read as two.
    const Bytes older = test::Section("ZIRA", test::Cat({test::U16(3), Port(com, {2}, "PORT"),
        Port(Bytes{1}, {4}, "PORT"), Port(Bytes{2}, {5}, "PORT")}));
    // Here the count follows the section header directly, with no "CONF". Port A reads model 4 and
    // slot code 2 as module 1, port B reads model 1 and slot 4, and the third port is dropped.
    ASSERT_EQ(ReadOne(zira, older), 0);
    EXPECT_EQ(portA.model, 4);
    EXPECT_EQ(portA.slots[0], 1);
    EXPECT_EQ(portB.model, 1);
    EXPECT_EQ(portB.slots[0], 4);

    // A count of 0 reads nothing; one port leaves the other as it was.
    ASSERT_EQ(ReadOne(zira, test::Section("ZIRA", test::U16(0))), 0);
    EXPECT_EQ(portA.model, 4);
    // With only one port given, only port A changes, from 4 to 2.
    ASSERT_EQ(ReadOne(zira, CurrentZira(1, {Port(Bytes{2}, {})})), 0);
    EXPECT_EQ(portA.model, 2);
    EXPECT_EQ(portB.model, 1);
    // The current layout with three ports reads two; "CONF" is never applied.
    ASSERT_EQ(ReadOne(zira, CurrentZira(3, {Port(Bytes{3}, {}), Port(Bytes{5}, {}), Port(Bytes{0}, {})})), 0);
    EXPECT_EQ(portA.model, 3);
    EXPECT_EQ(portB.model, 5);
    // Writing again shows the current models and still 0x42 in "CONF", not the 9 that was read.
    const Bytes again = WriteOne(zira);
    EXPECT_EQ(Record(again, 0, "COM ")[0], 3);
    EXPECT_EQ(PayloadOf(again, test::Siblings(again, 10, again.size()).at(0).second), Bytes{0x42});
}

TEST_F(ZiraFixture, PortBlocksRoundTrip)
{
    portA = StageA();
    // The slots use only modules 0 to 5, whose codes come back unchanged through the tables above.
    portA.slots = {0, 1, 2, 3, 4, 5, 3, 3, 2, 1, 0, 5, 4, 3, 2, 1, 0, 3, 3, 3};
    portB.model = 5;
    portB.inputs = 16;
    // Port B keeps its name flag at 0, yet its name bytes must still survive.
    portB.name = {'\x01', '\x02', '\x03', '\x04'};
    const SZiraPortBlock a = portA;
    const SZiraPortBlock b = portB;
    const Bytes written = WriteOne(zira);
    // Both blocks are reset before the read, so equality proves the read restored them; memcmp
    // compares every byte, names and slots included.
    portA = SZiraPortBlock{};
    portB = SZiraPortBlock{};
    ASSERT_EQ(ReadOne(zira, written), 0);
    EXPECT_EQ(std::memcmp(&portA, &a, sizeof(a)), 0);
    EXPECT_EQ(std::memcmp(&portB, &b, sizeof(b)), 0);
}

// ---- KP9 ---------------------------------------------------------------------------

struct PmFixture : ::testing::Test {
    // Each test starts from the default image named "UNIT 1"; the initializer's result is ignored.
    PmFixture() { (void)InitZKT09UnitImage(image.data(), zkt09::kModeDefault, "UNIT 1"); }

    ForgivingRoot root;
    std::array<std::uint8_t, zkt09::kImageSize> image{};

    // The first 16-bit parameter of the first source: its place in the image.
    std::size_t SourceWord()
    {
        // Walks the source area's rows in order and takes the first 16-bit row that resolves for
        // the first source, giving that row's byte offset in the image.
        const auto rows = zkt09::AreaRows(zkt09::kAreaSource);
        for (std::size_t p = 0; p < rows.size(); ++p) {
            SPrmResolved resolved;
            // Only S16 and U16 rows are wide enough for the byte order to show.
            const bool wide = rows[p].desc.type == kPrmTypeS16 || rows[p].desc.type == kPrmTypeU16;
            if (wide && ResolveZKT09(image.data(), zkt09::MakeAddress(zkt09::kAreaSource, 0, 0, static_cast<int>(p)), resolved)) {
                return static_cast<std::size_t>(static_cast<std::uint8_t*>(resolved.member) - image.data());
            }
        }
        // If no such row exists, the test fails and offset 0 is returned so the caller still runs.
        ADD_FAILURE() << "no 16-bit source parameter";
        return 0;
    }
};

// The section's byte order turn gives what the model's image mode gives,
// over images of any contents (the turn is found once, from one image).
TEST(PmImageOrder, TurnsAsTheModelsImageModeDoes)
{
    std::array<std::uint8_t, zkt09::kImageSize> named{};
    (void)InitZKT09UnitImage(named.data(), zkt09::kModeDefault, "UNIT 1");
    std::array<std::uint8_t, zkt09::kImageSize> noise{};
    // A linear congruential sequence fills the second image, each byte taken from the top eight
    // bits of one step. This checks the turn over arbitrary contents as well as over a named
    // image.
    std::uint32_t seed = 0x2545F491u;
    for (std::uint8_t& byte : noise) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    for (const auto& image : {named, noise}) {
        auto byModel = image;
        (void)InitZKT09UnitImage(byModel.data(), zkt09::kModeFromBE, nullptr);
        auto bySection = image;
        project::SwapZKT09ImageOrder(bySection.data());
        EXPECT_EQ(bySection, byModel);
        EXPECT_NE(bySection, image) << "the image holds values of two bytes";
        project::SwapZKT09ImageOrder(bySection.data());
        EXPECT_EQ(bySection, image) << "turning twice restores the image";
    }
}

Bytes Unit(const Bytes& sys, const Bytes& mix)
{
    // A personal-mixer unit as written: "SYS " then "MIX " under "KP9 ".
    return test::Section("KP9 ", test::Cat({test::Section("SYS ", sys), test::Section("MIX ", mix)}));
}

TEST_F(PmFixture, TopSectionHoldsOneUnitBigEndian)
{
    project::CXNPJProjZKT09Prm top(&root, image.data());
    const std::size_t word = SourceWord();
    // The word is stored low byte first, so the big-endian file must hold 0x12 before 0x34.
    image[word] = 0x34; // host order
    image[word + 1] = 0x12;
    const Bytes b = WriteOne(top);
    // The unit chunk is 8 + 2 + (10 + 32) + (10 + 2010) = 2072 bytes. "DATA" adds 10 bytes and a
    // 2-byte count for 2084, and the top section's 10 bytes make 2094.
    ASSERT_EQ(b.size(), 2094u);
    const SFound data = Child(b, {0, test::LoadBE32(b, 4)}, "DATA");
    EXPECT_EQ(b[data.at + 10], 0);
    EXPECT_EQ(b[data.at + 11], 1) << "one unit";
    const SFound unit = Child(b, data, "KP9 ", 4);
    // SFound.size leaves out the 8-byte tag and length, hence the + 8.
    EXPECT_EQ(unit.size + 8, 2072u);
    const auto parts = test::Siblings(b, unit.at + 10, unit.End());
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].first, "SYS ");
    EXPECT_EQ(parts[1].first, "MIX ");
    const Bytes sys = PayloadOf(b, parts[0].second);
    const Bytes mix = PayloadOf(b, parts[1].second);
    ASSERT_EQ(sys.size(), 32u);
    ASSERT_EQ(mix.size(), 2010u);
    // The unit part: header 1, versions 0x1003 and 0x1000, then the name.
    EXPECT_EQ(Bytes(sys.begin(), sys.begin() + 14), (Bytes{0, 1, 0x10, 0x03, 0x10, 0x00, 'U', 'N', 'I', 'T', ' ', '1', ' ', ' '}));
    // The memory part maps image offsets one to one: the word at image offset `word` is found at
    // the same offset in "MIX ", now big-endian.
    EXPECT_EQ(mix[word], 0x12);
    EXPECT_EQ(mix[word + 1], 0x34);
    EXPECT_EQ(Bytes(mix.begin() + 2, mix.begin() + 8), test::Text("MEMORY"));
    EXPECT_EQ(image[word], 0x34) << "the live image keeps host order";

    std::array<std::uint8_t, zkt09::kImageSize> saved = image;
    // The image is zeroed before the read back, so equality proves every byte comes from the file
    // and is turned back to host order.
    image.fill(0);
    ASSERT_EQ(ReadOne(top, b), 0);
    EXPECT_EQ(image, saved);
    EXPECT_TRUE(top.GetUnit().IsComplete());
}

TEST_F(PmFixture, TopSectionReadsTheFirstOfThreeUnits)
{
    project::CXNPJProjZKT09Prm top(&root, image.data());
    // Uniform fill bytes read the same in either byte order, so the check shows only which unit
    // was taken.
    const Bytes first = Unit(Bytes(32, 0x11), Bytes(2010, 0x22));
    const Bytes other = Unit(Bytes(32, 0x33), Bytes(2010, 0x44));
    // "DATA" holds a count of 3, and only the first unit reaches the image.
    ASSERT_EQ(ReadOne(top, test::Section("KP9 ", test::Section("DATA", test::Cat({test::U16(3), first, other, other})))), 0);
    EXPECT_EQ(image[zkt09::kUnitName], 0x11);
    EXPECT_EQ(image[zkt09::kMemoryName], 0x22);
}

// A part missing, short or long: the top section keeps the image unless both
// parts are whole; a library entry takes the default for what is missing.
TEST_F(PmFixture, PartsMissingShortOrLong)
{
    struct SCase {
        const char* name;
        Bytes unit;
        bool sysRead;
        bool mixWhole;
    };
    const SCase kCases[] = {
        {"parts in reverse order",
            test::Section("KP9 ", test::Cat({test::Section("MIX ", Bytes(2010, 0x22)), test::Section("SYS ", Bytes(32, 0x11))})),
            true, true},
        {"long parts are cut", Unit(Bytes(40, 0x11), Bytes(2100, 0x22)), true, true},
        {"short memory part", Unit(Bytes(32, 0x11), Bytes(1000, 0x22)), true, false},
        {"no unit part", test::Section("KP9 ", test::Section("MIX ", Bytes(2010, 0x22))), false, true},
    };
    // The defaults a library entry falls back on: the default image with no name.
    std::array<std::uint8_t, zkt09::kImageSize> defaults{};
    (void)InitZKT09UnitImage(defaults.data(), zkt09::kModeDefault, nullptr);
    // The last image byte covered by "MIX ", which a short memory part does not reach.
    constexpr std::size_t kMixEnd = zkt09::kMixPartSize - 1;
    for (const SCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const bool complete = c.sysRead && c.mixWhole;
        (void)InitZKT09UnitImage(image.data(), zkt09::kModeDefault, "LIVE");
        const auto live = image;
        // Under the top section's rule, no image byte changes unless both parts are read whole.
        project::CXNPJZKT09Prm top(&root, image.data(), project::CXNPJZKT09Prm::EMissingPart::kKeepImage);
        ASSERT_EQ(ReadOne(top, c.unit), 0);
        EXPECT_EQ(top.IsComplete(), complete);
        EXPECT_EQ(image[zkt09::kUnitName], complete ? 0x11 : live[zkt09::kUnitName]);
        EXPECT_EQ(image[zkt09::kMemoryName], complete ? 0x22 : live[zkt09::kMemoryName]);
        EXPECT_EQ(image[kMixEnd], complete ? 0x22 : live[kMixEnd]);

        // Read over the image the top section just left. A part that is read gives its bytes; a
        // missing part, or the tail past a short part, takes the defaults.
        project::CXNPJZKT09Prm entry(&root, image.data(), project::CXNPJZKT09Prm::EMissingPart::kDefault);
        ASSERT_EQ(ReadOne(entry, c.unit), 0);
        EXPECT_EQ(image[zkt09::kUnitName], c.sysRead ? 0x11 : defaults[zkt09::kUnitName]);
        // Every case's "MIX " part reaches the memory name, so the entry reads 0x22 there in all
        // four cases.
        EXPECT_EQ(image[zkt09::kMemoryName], 0x22);
        EXPECT_EQ(image[kMixEnd], c.mixWhole ? 0x22 : defaults[kMixEnd]);
    }
}

// ---- the whole project ----------------------------------------------------------------

TEST(StageAndPmProjectTest, SavedStateLoadsBack)
{
    test::ProjectHost host;
    test::ChangeEverything(host);
    // Port B is given StageA's known contents so that they can be checked after the round trip.
    host.live->ziraB = StageA();
    const Bytes file = host.Save();
    test::ProjectHost fresh;
    ASSERT_EQ(fresh.Load(file), 0);
    // The whole personal-mixer image and both port blocks must come back byte for byte.
    EXPECT_EQ(std::memcmp(fresh.live->pmUnit, host.live->pmUnit, project::kPmUnitImageSize), 0);
    EXPECT_EQ(std::memcmp(&fresh.live->ziraA, &host.live->ziraA, kZiraPortBlockSize), 0);
    EXPECT_EQ(std::memcmp(&fresh.live->ziraB, &host.live->ziraB, kZiraPortBlockSize), 0);
    const SFound com = test::Path(file, {{"ZIRA", 0}, {"PORT", 2}, {"INFO", 0}, {"DEV ", 0}, {"COM ", 0}});
    // Byte 10 of "COM " is its first payload byte, the file model.
    EXPECT_EQ(file[com.at + 10], 2) << "port A's model";
}

} // namespace

namespace {

// The crafted stage-network and personal-mixer files, as the corpus holds
// them: what each load does to the console.
TEST(StageAndPmProjectTest, CraftedFilesLoadOrChangeNothing)
{
    struct SCase {
        const char* name;
        bool loads;
        bool pmTaken;
    };
    constexpr SCase kCases[] = {
        {"zira-older-layout", true, true},
        {"zira-short-com", true, true},
        {"kp9-three-units", true, true},
        {"kp9-short-mix", true, false},
        {"kp9-no-sys", true, false},
        {"kp9-cut-inside", false, false},
        {"zira-cut-inside", false, false},
    };
    // Values a crafted load takes are compared with a host changed by ChangeEverything.
    test::ProjectHost changed;
    test::ChangeEverything(changed);
    std::map<std::string, Bytes> seeds;
    for (auto& [name, bytes] : test::CraftedSeeds()) {
        seeds[name] = std::move(bytes);
    }
    for (const SCase& c : kCases) {
        // Each crafted file exists in a console-written and a program-written form, and both must
        // behave alike.
        for (const char* by : {"-console", "-program"}) {
            SCOPED_TRACE(std::string(c.name) + by);
            test::ProjectHost host;
            host.live->ziraA.model = 4;
            const project::SProjectState before = *host.live;
            ASSERT_EQ(seeds.count(std::string("crafted-") + c.name + by), 1u);
            const std::int32_t result = host.Load(seeds[std::string("crafted-") + c.name + by]);
            EXPECT_EQ(result == 0, c.loads) << result;
            if (!c.loads) {
                // A load that fails must leave the whole live state exactly as it was, byte for
                // byte.
                EXPECT_EQ(std::memcmp(host.live.get(), &before, sizeof(before)), 0);
                continue;
            }
            EXPECT_EQ(host.live->ziraA.model, changed.live->ziraA.model);
            EXPECT_EQ(host.live->ziraA.slots, changed.live->ziraA.slots);
            EXPECT_EQ(host.live->ziraB.name, changed.live->ziraB.name);
            // Where the personal-mixer unit is taken, it must equal the changed host's. Otherwise
            // the host is compared with itself, and the next line checks that it did not change.
            EXPECT_EQ(std::memcmp(host.live->pmUnit, (c.pmTaken ? changed : host).live->pmUnit, project::kPmUnitImageSize), 0);
            // pmTaken must match exactly whether the image changed, which also catches a load that
            // keeps the image when it should not.
            EXPECT_EQ(c.pmTaken, std::memcmp(host.live->pmUnit, before.pmUnit, project::kPmUnitImageSize) != 0);
        }
    }
}

} // namespace

namespace {

// What a console-written file ("KQ-52", which must be complete) lacking a
// part of these sections reports: "CONF" is carried by no file version; the
// personal mixers count only in files of this program.
TEST(StageAndPmProjectTest, MissingPartsOfAConsoleFile)
{
    struct SCase {
        const char* name;
        std::function<void(test::XNPJNode&)> edit;
        std::vector<int> failed;
    };
    const SCase kCases[] = {
        {"no CONF", [](test::XNPJNode& root) { root.Child("ZIRA").Remove("CONF"); }, {}},
        {"no KP9", [](test::XNPJNode& root) { root.Remove("KP9 "); }, {}},
        {"no MIX in the unit", [](test::XNPJNode& root) { test::PmUnit(root).Remove("MIX "); }, {}},
        {"no SLOT", [](test::XNPJNode& root) { root.At({"ZIRA", "PORT", "INFO", "DEV "}).Remove("SLOT"); },
            {project::kSectionZira}},
        {"no ZIRA", [](test::XNPJNode& root) { root.Remove("ZIRA"); }, {project::kSectionZira}},
    };
    test::ProjectHost source;
    // One save is parsed anew for each case, so each edit starts from the full file.
    const Bytes saved = source.Save();
    for (const SCase& c : kCases) {
        SCOPED_TRACE(c.name);
        test::XNPJNode root = test::ParseFile(saved);
        // The creator record marks the file as console-written, and missing sections are judged
        // under that creator.
        test::SetCreator(root, test::kConsoleCreator);
        c.edit(root);
        test::ProjectHost host;
        test::ReadStream stream(test::Build(root));
        project::CDataReadProj reader(*stream, host);
        // Execute still returns 0 when a section fails; the failure shows only in the
        // failed-section map.
        ASSERT_EQ(reader.Execute(), 0);
        std::vector<int> failed;
        // Set bits are collected in order and compared with the expected section list; an empty
        // list means every section passed.
        for (int bit = 0; bit < project::kSectionCount; ++bit) {
            if (reader.GetFailedMap().Test(bit)) {
                failed.push_back(bit);
            }
        }
        EXPECT_EQ(failed, c.failed);
    }
}

} // namespace
