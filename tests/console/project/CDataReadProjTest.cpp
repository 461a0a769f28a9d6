/*
 * Tests loading projects through CDataReadProj and testing the field converters on their own. The
 * fixture's Read runs a load of given bytes into a test::ProjectHost and keeps the bits of the
 * reader's failed-section map. The tests check which damage refuses a file whole and leaves the
 * live state byte for byte as it was, and which cases only skip or report a section. They also
 * cover sections read in any order, missing sections judged by the creator name in INFO, and the
 * online-only system settings. Single records are read through a converter to check clamping, code
 * tables, and the port channel layouts, including the older ZIRA layout.
 */
#include "console/files/CXNPJMixPortChPrm.h"
#include "console/project/CXNPJConvInfoPrm.h"
#include "console/project/CXNPJFieldConv.h"
#include "console/project/CXNPJPortConv.h"
#include "console/project/XNPJFieldTable.h"
#include "tests/console/project/ProjectTestHost.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using test::Bytes;
using test::Path;
using test::SFound;

// Offsets into live console memory: the mix starts at 8, and the first channel's block starts 3160
// bytes into the mix.
constexpr std::size_t kMix = 8;
constexpr std::size_t kChannel0 = kMix + 3160;

using test::Info;
using test::Project;
using test::Top;
using test::Tops;

// Each test gets a host with default state and the bytes of its default save.
class CDataReadProjTest : public ::testing::Test {
protected:
    // The load's failed map and result.
    std::int32_t Read(const Bytes& file, test::ProjectHost& host)
    {
        test::ReadStream stream(file);
        project::CDataReadProj reader(*stream, host);
        const std::int32_t result = reader.Execute();
        // failed is rebuilt on every call, so it holds only the sections marked as failed by the
        // most recent load.
        failed.clear();
        for (int bit = 0; bit < project::kSectionCount; ++bit) {
            if (reader.GetFailedMap().Test(bit)) {
                failed.push_back(bit);
            }
        }
        return result;
    }

    test::ProjectHost host;
    // This is initialised from host, so host must stay declared above it.
    Bytes saved = host.Save();
    std::vector<int> failed;
};

TEST_F(CDataReadProjTest, SectionsMayStandInAnyOrderBehindInfo)
{
    test::ProjectHost source;
    source.live->console[kChannel0 + 12] = 0x38; // channel 1 level, low byte
    source.live->console[14980] = 1;             // 44.1 kHz
    const Bytes file = source.Save();
    // INFO still comes first, the other sections are shuffled, and SCN and LIB are left out, yet
    // the load neither fails nor reports anything.
    const Bytes reordered =
        Project({Top(file, "INFO"), Top(file, "SYS "), Top(file, "ZIRA"), Top(file, "MIX "), Top(file, "KP9 ")});
    ASSERT_EQ(Read(reordered, host), 0);
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(host.live->console[kChannel0 + 12], 0x38);
    EXPECT_EQ(host.live->console[14980], 1);
}

TEST_F(CDataReadProjTest, AFileWithoutInfoChangesNothing)
{
    // Each kind of bad start gets its own result: 1 when INFO is missing, 2 when the text after
    // the XNPJ header is not PROJ, and -100 when the file does not start with XNPJ; none of them
    // reaches the live state.
    EXPECT_EQ(Read(Project({Top(saved, "MIX "), Top(saved, "SYS ")}), host), 1);
    EXPECT_EQ(host.applies, 0);
    EXPECT_EQ(Read(test::Chunk("XNPJ", test::Cat({Bytes{0, 0}, test::Text("PROX")})), host), 2);
    EXPECT_EQ(Read(test::Section("ABCD", Bytes(20)), host), -100);
    EXPECT_EQ(host.applies, 0);
}

TEST_F(CDataReadProjTest, MissingSectionsAreJudgedByTheCreator)
{
    const struct {
        const char* creator;
        bool reported;
    } cases[] = {{"KQ-52", true}, {"KQ-52JTX", false}, {"KQ-64", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.creator);
        const Bytes file = Project({Info(c.creator), Top(saved, "MIX "), Top(saved, "KP9 "), Top(saved, "ZIRA")});
        // The load still succeeds even when it reports sections: a report is not a failure.
        ASSERT_EQ(Read(file, host), 0);
        // The system settings, the scene memory and every library pack.
        const std::vector<int> missing = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14};
        EXPECT_EQ(failed, c.reported ? missing : std::vector<int>{});
    }
}

TEST_F(CDataReadProjTest, AnAbsentMixLeavesTheLiveMix)
{
    host.live->console[kChannel0 + 12] = 0x11;
    // The load is applied once, but with no MIX in the file the channel byte keeps its live value.
    ASSERT_EQ(Read(Project({Top(saved, "INFO"), Top(saved, "SYS ")}), host), 0);
    EXPECT_EQ(host.applies, 1);
    EXPECT_EQ(host.live->console[kChannel0 + 12], 0x11) << "no default mix over the live one";
}

TEST_F(CDataReadProjTest, DamagedFilesAreRefusedWhole)
{
    host.live->console[kChannel0 + 12] = 0x11;
    // The whole state is copied first so the end can prove that no byte changed.
    const project::SProjectState before = *host.live;
    Bytes truncated(saved.begin(), saved.end() - 30);
    EXPECT_EQ(Read(truncated, host), CExceptionResult::kResultDamaged);
    Bytes looping = saved;
    const SFound mix = Path(saved, {{"MIX ", 0}});
    // Changing the first byte of MIX's size makes it claim more bytes than the file holds.
    looping[mix.at + 4] = 0xFF; // a size past the end of everything
    EXPECT_EQ(Read(looping, host), CExceptionResult::kResultDamaged);
    EXPECT_EQ(host.applies, 0);
    EXPECT_EQ(std::memcmp(host.live.get(), &before, sizeof(before)), 0);
}

// A project may lack its mix, and a chunk of a tag that no section has is
// skipped; but such a chunk where the mix is written, with no mix anywhere,
// is the mix with its tag damaged: refused whole, as a cut file is.
TEST_F(CDataReadProjTest, AStrangerWhereTheMixBelongsAndNoMixIsDamage)
{
    // The live mix and system settings differ from the file's.
    host.live->console[kChannel0 + 12] = 0x11;
    // The rate byte is flipped so that any system settings applied from the file would show up in
    // the comparison.
    host.live->console[14980] = host.live->console[14980] == 1 ? 0 : 1;
    Bytes flipped = Top(saved, "MIX ");
    flipped[1] ^= 0x01; // "MHX ": one bit of the tag
    const Bytes stranger = test::Section("XXXX", Bytes(6, 0xEE));
    const Bytes info = Top(saved, "INFO");
    const Bytes mix = Top(saved, "MIX ");
    const Bytes sys = Top(saved, "SYS ");
    const struct {
        const char* name;
        Bytes file;
        std::int32_t result;
    } cases[] = {
        {"the mix's tag damaged", Project({info, flipped, sys}), CExceptionResult::kResultDamaged},
        {"a stranger in front of the mix", Project({info, stranger, mix, sys}), 0},
        {"no mix, a stranger behind the others", Project({info, sys, stranger}), 0},
        {"no mix", Project({info, sys}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const project::SProjectState before = *host.live;
        const int applies = host.applies;
        EXPECT_EQ(Read(c.file, host), c.result);
        // applies grows by one only for a successful load; a refused file is not applied at all.
        EXPECT_EQ(host.applies, applies + (c.result == 0 ? 1 : 0));
        if (c.result != 0) {
            EXPECT_EQ(std::memcmp(host.live.get(), &before, sizeof(before)), 0) << "nothing of it applied";
        }
    }
}

TEST_F(CDataReadProjTest, RecordRulesOnImport)
{
    Bytes file = saved;
    const SFound strip = Path(file, {{"MIX ", 0}, {"SCN ", 0}, {"CH  ", 2}, {"STRP", 0}});
    const SFound exp = Path(file, {{"MIX ", 0}, {"SCN ", 0}, {"CH  ", 2}, {"STRP", 0}, {"GATE", 0}, {"EXP ", 0}});
    const SFound send = Path(file, {{"MIX ", 0}, {"SCN ", 0}, {"CH  ", 2}, {"STRP", 0}, {"MAIN", 0}});
    ASSERT_LT(strip.at, exp.at);
    // The EXP record's ratio bytes become 0 and 130, and the MAIN send's second byte becomes 9;
    // below, the ratio loads as index 3 and the send point as 3.
    file[exp.Children() + 2] = 0;
    file[exp.Children() + 3] = 130; // ratio 1.30
    file[send.Children() + 1] = 9;  // send point
    const SFound channels = Path(file, {{"MIX ", 0}, {"SCN ", 0}, {"CH  ", 2}});
    // Raising the strip count to 40 does not fail the load, which still returns 0 and is applied
    // once.
    file[channels.Children() + 1] = 40; // more strips than the console has
    ASSERT_EQ(Read(file, host), 0);
    EXPECT_EQ(host.live->console[kChannel0 + 46 + 2], 3) << "ratio index 3 (1.40)";
    EXPECT_EQ(host.live->console[kChannel0 + 14 + 1], 3);
    EXPECT_EQ(host.applies, 1);
}

TEST_F(CDataReadProjTest, ATruncatedPersonalMixerImageIsNotApplied)
{
    host.live->pmUnit[5] = 0x42;
    // The inner KP9 carries a 32-byte SYS but only 100 bytes of MIX, so the image is short; the
    // load still succeeds, but pmUnit is not written.
    const Bytes kp9 = test::Section("KP9 ",
        test::Section("DATA",
            test::Cat({test::U16(1),
                test::Section(
                    "KP9 ", test::Cat({test::Section("SYS ", Bytes(32, 1)), test::Section("MIX ", Bytes(100, 2))}))})));
    ASSERT_EQ(Read(Project({Top(saved, "INFO"), kp9}), host), 0);
    EXPECT_EQ(host.live->pmUnit[5], 0x42);
    EXPECT_EQ(host.live->pmUnit[2010], 0);
}

// ---- converters alone ------------------------------------------------------

TEST(XNPJConvTest, AShortDelayRecordComputesItsSamples)
{
    // The converter is given the field table of the "DLY " strip record, looked up by its path.
    const auto strip = std::find_if(project::StripRecords().begin(), project::StripRecords().end(),
        [](const project::SStripRecord& r) { return std::string(r.path) == "DLY "; });
    ASSERT_NE(strip, project::StripRecords().end());
    struct SDelayCase {
        std::uint8_t rate;
        std::uint32_t time;
        std::int32_t loadedTime;
        std::int32_t samples;
    };
    // The samples come from the time as stored, the import clamps both.
    const SDelayCase cases[] = {
        {0, 200000, 200000, 9600},
        {0, 400000, 400000, 19200},
        {1, 400000, 400000, 17640},
        {0, 480000, 400000, 19200},
        {0, 0x7FFFFFFF, 400000, 19200},
        {1, 0x80000000, 0, 0},
    };
    for (const SDelayCase& c : cases) {
        SCOPED_TRACE(c.time);
        std::uint8_t block[12] = {};
        // In the 12-byte block the loaded time sits at offset 4 and the computed samples at offset
        // 8.
        CXNPJRecordPrm record(nullptr, "DLY ", std::uint32_t{12});
        project::CXNPJDelayConv delay(strip->fields, block, prm::kBlockAux, &c.rate);
        record.SetConverter(&delay);
        // The record body is four bytes starting with 1, then the stored time.
        test::ReadStream stream(test::Section("DLY ", test::Cat({Bytes{1, 0, 0, 0}, test::U32(c.time)})));
        ASSERT_EQ(CXNPJPrm::ReadSection(record, *stream), 0);
        EXPECT_EQ(project::LoadHost(block + 4, 4), c.loadedTime);
        EXPECT_EQ(project::LoadHost(block + 8, 4), c.samples);
    }
}

TEST(XNPJConvTest, AlgorithmsBeyondTheUnitsValuesArePassedOver)
{
    // The list holds 200 values but is read into a 284-byte unit; each value i is written as the
    // two bytes 0 and i, and they land 2 bytes apart from offset 14.
    std::uint8_t unit[284] = {};
    CXNPJContainerPrm pattern(nullptr, "PAT ");
    project::CXNPJAlgoPrm algo(&pattern, unit, false);
    CXNPJRecordPrm after(&pattern, "NEXT", std::uint32_t{2});
    pattern.AddChild(algo);
    pattern.AddChild(after);
    Bytes values;
    for (std::uint16_t i = 0; i < 200; ++i) {
        values.push_back(0);
        values.push_back(static_cast<std::uint8_t>(i));
    }
    test::ReadStream stream(test::Section("PAT ",
        test::Cat({test::Section("ALGO", test::Cat({test::U16(3), test::U16(200), values})),
            test::Section("NEXT", Bytes{7, 8})})));
    ASSERT_EQ(CXNPJPrm::ReadSection(pattern, *stream), 0);
    EXPECT_EQ(project::LoadHost(unit + 12, 2), 3);
    // Offset 14 plus 2 times 127 is value number 127, which must be read as 127.
    EXPECT_EQ(project::LoadHost(unit + 14 + 2 * 127, 2), 127);
    // Values that do not fit are skipped rather than failing, so the NEXT record after them is
    // still read.
    EXPECT_EQ(after.GetRecord()[0], 7) << "the section behind the long list is still read";
}

TEST(XNPJConvTest, AlgorithmCodes)
{
    struct SCode {
        std::int32_t algorithm;
        std::int32_t code;
        std::int32_t back; // the algorithm the code reads as
    };
    // Each row traces FileCode and then UnitAlgorithm: 12 is written as code 0 and reads back as
    // 12; 13 to 15 get codes 12 to 14, which read back as -1; 0 and 19 have no code at all.
    const SCode codes[] = {{-1, -1, -1}, {0, -1, -1}, {1, 1, 1},   {11, 11, 11}, {12, 0, 12},  {13, 12, -1},
                           {14, 13, -1}, {15, 14, -1}, {16, 15, 16}, {17, 16, 17}, {18, 17, 18}, {19, -1, -1}};
    for (const SCode& c : codes) {
        SCOPED_TRACE(c.algorithm);
        EXPECT_EQ(project::CXNPJAlgoPrm::FileCode(c.algorithm), c.code);
        EXPECT_EQ(project::CXNPJAlgoPrm::UnitAlgorithm(c.code), c.back);
    }
}

} // namespace

namespace {

TEST_F(CDataReadProjTest, EqBandsLoadOnlyWithoutGainOnShelvesAndFilters)
{
    test::ProjectHost source;
    std::uint8_t* bands = source.live->console + kChannel0 + 100;
    // Band bytes start 100 bytes into the first channel: byte 1 is the band type and byte 2 its
    // gain.
    bands[1] = 1;    // band 1 peaking
    bands[2] = 0x20; // with gain
    const Bytes good = source.Save();
    bands[1] = 3; // band 1 a shelf: its gain must be 0
    bands[2] = 0x10;
    const Bytes shelfWithGain = source.Save();

    ASSERT_EQ(Read(good, host), 0);
    EXPECT_EQ(host.live->console[kChannel0 + 100 + 1], 1);
    EXPECT_EQ(host.live->console[kChannel0 + 100 + 2], 0x20);
    // The earlier good load had set these bytes; reading the shelf-with-gain file leaves all 32
    // band bytes at defaults, not at the values from the load before.
    ASSERT_EQ(Read(shelfWithGain, host), 0);
    // The mix is read over its defaults: the bands stay the defaults.
    const test::ProjectHost defaults;
    EXPECT_EQ(std::memcmp(host.live->console + kChannel0 + 100, defaults.live->console + kChannel0 + 100, 32), 0);
}

} // namespace

namespace {

// System settings start at this console offset; byte 0 of them is the rate byte used above.
constexpr std::size_t kSys = 14980;

TEST(CDataProjOnlineTest, OnlineSystemSettingsTravelOnlyOnline)
{
    test::ProjectHost source;
    // Only with online set do these settings travel: the offline SYS section stays at 32 bytes,
    // while the online one is larger and holds an EMON child.
    source.online = true;
    std::uint8_t* sys = source.live->console + kSys;
    sys[12] = 2;             // recorder
    sys[139] = 3;            // 31250 baud
    sys[137] = 5;            // MIDI common
    sys[97 + 5 * 3 + 4] = 1; // ZIRA port 2 transmit switch
    sys[142] = 255;          // T-WEAVE channel 1: none
    sys[148] = 4;            // channel 2
    sys[241] = 8;            // panel brightness
    sys[240] = 7;            // user-interface order
    sys[255] = 3;            // external recorder mode
    sys[256] = 1;
    sys[259] = 1; // blackout
    sys[248] = 9; // engineer's monitor
    const Bytes online = source.Save();
    test::ProjectHost offline;
    EXPECT_EQ(Path(offline.Save(), {{"SYS ", 0}}).size + 8, 32u);
    EXPECT_GT(Path(online, {{"SYS ", 0}}).size + 8, 32u);
    (void)Path(online, {{"SYS ", 0}, {"EMON", 0}});

    test::ProjectHost target;
    target.online = true;
    ASSERT_EQ(target.Load(online), 0);
    // All 264 system bytes must arrive unchanged, and saving them again must give the same file.
    EXPECT_EQ(std::memcmp(target.live->console + kSys, sys, 264), 0);
    EXPECT_EQ(target.Save(), online);

    // Offline the online sections of a file are passed over.
    test::ProjectHost passing;
    ASSERT_EQ(passing.Load(online), 0);
    // An offline host loading the online file keeps its default value at byte 139.
    EXPECT_EQ(passing.live->console[kSys + 139], offline.live->console[kSys + 139]);
}

} // namespace

namespace {

// One record of the image-record table read from the bytes into a system
// image of defaults.
std::vector<std::uint8_t> ImportSystemRecord(const char* path, const Bytes& record)
{
    // The row is found by its path; the converter writes into the image at the row's base offset,
    // and the result returned is the 264 system bytes starting at 14980.
    const auto rows = project::ImageRecords();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return std::string(r.path) == path; });
    EXPECT_NE(row, rows.end()) << path;
    std::vector<std::uint8_t> console(project::kConsoleMemorySize);
    if (row == rows.end()) {
        return console;
    }
    CXNPJRecordPrm section(nullptr, "RECD", static_cast<std::uint32_t>(record.size()));
    project::CXNPJFieldConv conv(row->fields, console.data() + row->base, row->block, 0);
    section.SetConverter(&conv);
    test::ReadStream stream(test::Section("RECD", record));
    EXPECT_EQ(CXNPJPrm::ReadSection(section, *stream), 0);
    return std::vector<std::uint8_t>(console.begin() + 14980, console.begin() + 14980 + 264);
}

TEST(XNPJConvTest, SystemRecordRules)
{
    const struct {
        const char* path;
        Bytes record;
        std::size_t at;
        std::uint8_t value;
    } cases[] = {
        {"SYS /CONF", test::Cat({test::U32(44100), Bytes(8)}), 0, 1},
        {"SYS /CONF", test::Cat({test::U32(48000), Bytes(8)}), 0, 0},
        {"SYS /RMT /SCI ", test::U32(19200), 139, 2},
        {"SYS /RMT /SCI ", test::U32(1200), 139, 0},
        {"SYS /PREF/PNL ", Bytes{95, 0, 0}, 241, 10},
        {"SYS /PREF/PNL ", Bytes{0, 0, 0}, 241, 0},
        {"SYS /PREF/REC ", Bytes{2, 1, 255, 0, 0, 0}, 255, 3},
        {"SYS /PREF/REC ", Bytes{2, 1, 255, 0, 0, 0}, 256, 0},
        {"SYS /PREF/UI  ", Bytes{0, 7, 0, 0, 0, 0, 0}, 240, 1},
        {"SYS /PREF/UI  ", Bytes{0, 255, 0, 0, 0, 0, 0}, 240, 255},
        {"MIX /METR", Bytes{0, 0, 9, 0, 0, 0, 0, 0}, 6, 1},
        {"MIX /METR", Bytes{0, 0, 0, 0, 0, 6, 0, 0}, 9, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " byte " + std::to_string(c.at));
        EXPECT_EQ(ImportSystemRecord(c.path, c.record)[c.at], c.value);
    }
}

// Writes one section into a new buffer and returns its bytes, flagging a failed write as a test
// failure.
Bytes WriteSection(CXNPJPrm& section)
{
    CDataStreamBuffer written;
    EXPECT_TRUE(written.BeginWrite());
    EXPECT_TRUE(CXNPJPrm::WriteSection(section, written));
    return test::Written(written);
}

TEST(XNPJConvTest, OutputPortChannelsCarryModeAndRate)
{
    std::uint8_t entry[16] = {2};
    entry[8] = 1;
    entry[9] = 3;
    CXNPJMixOutPortChPrm section(nullptr);
    project::CXNPJOutPortConv output(entry);
    section.SetConverter(&output);
    // Kind 2 is written as kind, length 4, the mode from entry[8], a zero, and the rate as 16
    // bits: index 3 becomes 0x01E0, which is 480.
    EXPECT_EQ(WriteSection(section), test::Section("CH  ", Bytes{2, 4, 1, 0, 0x01, 0xE0}));

    test::ReadStream rate(test::Section("CH  ", Bytes{2, 4, 2, 0, 0x01, 0xF4})); // 500
    ASSERT_EQ(CXNPJPrm::ReadSection(section, *rate), 0);
    EXPECT_EQ(entry[8], 2);
    // Rate 500 is not one the converter maps, so it loads as index 6; 960 loads as index 0.
    EXPECT_EQ(entry[9], 6) << "a rate outside the list";
    test::ReadStream known(test::Section("CH  ", Bytes{2, 4, 0, 0, 0x03, 0xC0})); // 960
    ASSERT_EQ(CXNPJPrm::ReadSection(section, *known), 0);
    EXPECT_EQ(entry[9], 0);

    std::uint8_t other[16] = {1, 0, 0, 0, 0, 0, 0, 0, 7, 7};
    project::CXNPJOutPortConv otherConv(other);
    section.SetConverter(&otherConv);
    // For an entry of kind 1 only a kind of 0 and a length of 0 are written, and reading a kind-0
    // record leaves the entry's rate byte at 7.
    EXPECT_EQ(WriteSection(section), test::Section("CH  ", Bytes{0, 0})) << "no settings: kind and length only";
    test::ReadStream none(test::Section("CH  ", Bytes{0, 4, 1, 0, 0x01, 0xE0}));
    ASSERT_EQ(CXNPJPrm::ReadSection(section, *none), 0);
    EXPECT_EQ(other[9], 7) << "a record of another kind brings nothing in";
}

TEST(XNPJConvTest, InputPortChannelsCarryTheirPreampSettings)
{
    struct SPortCase {
        const char* name;
        std::array<std::uint8_t, 4> entry; // type, gain step, pad, phantom
        std::uint8_t type;
        Bytes payload;
    };
    const SPortCase cases[] = {
        {"console XLR, step 0, phantom", {3, 0, 0, 1}, 3, {1, 3, 0xF6, 0, 1}},
        {"ZIRA input, step 55, pad", {1, 55, 1, 0}, 1, {1, 3, 0xBF, 1, 0}},
        {"TRS input, sensitivity 32", {5, 32, 0, 0}, 5, {1, 3, 0xE4, 0, 0}},
        {"an entry of another type", {4, 9, 9, 9}, 1, {0, 0}},
    };
    for (const SPortCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint8_t entry[16] = {c.entry[0], c.entry[1], c.entry[2], c.entry[3]};
        CXNPJMixInPortChPrm section(nullptr);
        project::CXNPJInPortConv conv(entry, c.type);
        section.SetConverter(&conv);
        const Bytes written = WriteSection(section);
        EXPECT_EQ(written, test::Section("CH  ", c.payload));
        // The read-back entry starts with type 0x80 and filler bytes, so that a kind-1 read must
        // set the converter's type and gain.
        std::uint8_t back[16] = {0x80, 0xEE, 0xEE, 0xEE};
        project::CXNPJInPortConv backConv(back, c.type);
        section.SetConverter(&backConv);
        test::ReadStream in(written);
        ASSERT_EQ(CXNPJPrm::ReadSection(section, *in), 0);
        if (c.payload[0] == 1) {
            EXPECT_EQ(back[0], c.type) << "read over a port without a board, the port has one of its type";
            EXPECT_EQ(back[1], c.entry[1]);
        } else {
            EXPECT_EQ(back[1], 0xEE) << "kind 0 leaves the entry as it was";
        }
    }
    // Settings announced but cut short keep 0; more than three are passed over.
    std::uint8_t entry[16] = {3, 0, 0, 0};
    CXNPJMixInPortChPrm section(nullptr);
    project::CXNPJInPortConv conv(entry, 3);
    section.SetConverter(&conv);
    // With only one setting announced, gain byte 0xF0 loads as step 6 and phantom stays 0.
    test::ReadStream shortOne(test::Section("CH  ", Bytes{1, 1, 0xF0}));
    ASSERT_EQ(CXNPJPrm::ReadSection(section, *shortOne), 0);
    EXPECT_EQ(entry[1], 6);
    EXPECT_EQ(entry[3], 0);
    test::ReadStream longOne(test::Cat(
        {test::Section("CH  ", Bytes{1, 5, 0xF0, 1, 1, 9, 9}), test::Section("CH  ", Bytes{1, 3, 0xF1, 0, 0})}));
    ASSERT_EQ(CXNPJPrm::ReadSection(section, *longOne), 0);
    EXPECT_EQ(entry[3], 1);
    ASSERT_EQ(CXNPJPrm::ReadSection(section, *longOne), 0);
    EXPECT_EQ(entry[1], 5) << "the next channel is found behind the long one";
    test::ReadStream cut(test::Section("CH  ", Bytes{1, 3, 0xF0}));
    // Three settings announced but only one present fails the read with -1.
    EXPECT_EQ(CXNPJPrm::ReadSection(section, *cut), -1);
}

} // namespace

namespace {

Bytes OlderZiraPort(std::uint8_t model, std::uint8_t slotCode)
{
    // COM is 20 bytes holding the model at byte 0 and a 32-bit value whose low byte is 0x78; SLOT
    // is a two-byte little-endian length of 20 followed by the slot codes.
    Bytes com(20, 0);
    com[0] = model;
    com[4] = 0x78; // the first 32-bit value, little-endian
    Bytes slots(20, 0);
    slots[0] = slotCode;
    const Bytes slot = test::Cat({Bytes{20, 0}, slots}); // little-endian length
    return test::Section(
        "PORT", test::Section("DEV ", test::Cat({test::Section("COM ", com), test::Section("SLOT", slot)})));
}

TEST_F(CDataReadProjTest, ZiraInformationOfTheOlderLayout)
{
    const Bytes zira =
        test::Section("ZIRA", test::Cat({test::U16(3), OlderZiraPort(4, 0), OlderZiraPort(9, 2), OlderZiraPort(1, 1)}));
    ASSERT_EQ(Read(Project({Top(saved, "INFO"), zira}), host), 0);
    EXPECT_EQ(host.live->ziraA.model, 4);
    EXPECT_EQ(host.live->ziraA.slots[0], 3) << "slot code 0 in the file is module 3";
    EXPECT_EQ(host.live->ziraA.name[0], 0x78);
    // Model 9 loads as 255, and slot code 2 loads as 1 in the first slot.
    EXPECT_EQ(host.live->ziraB.model, 255) << "model codes above 5 are none";
    EXPECT_EQ(host.live->ziraB.slots[0], 1);

    host.live->ziraA.model = 2;
    const Bytes none = test::Section("ZIRA", test::U16(0));
    // With ziraA's model set to 2 beforehand, a count of 0 must leave it at 2.
    ASSERT_EQ(Read(Project({Top(saved, "INFO"), none}), host), 0);
    EXPECT_EQ(host.live->ziraA.model, 2) << "a count of 0 reads nothing";
}

} // namespace
