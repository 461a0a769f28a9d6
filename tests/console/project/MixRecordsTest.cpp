// The mix records through whole saves and loads: strip shapes, short
// records, signed values, codes, and the rules of the unit and group lists.

#include "tests/console/project/CraftedProjects.h"

#include "console/project/CXNPJConvInfoPrm.h"
#include "console/project/CXNPJFieldConv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using test::Bytes;
using test::XNPJNode;

// Each test saves a console state through a test host, parses the file into a node tree, often
// edits that tree, rebuilds it and loads it into a second host, then checks bytes at fixed offsets
// of the loaded console memory. The fixture pairs a source host that saves with a loaded host that
// reads. LoadEdited drives the reader directly so a test can pick the creator and collect
// failed-section bits, and Host reads a value back out of the loaded memory. The constants are
// byte offsets into that console memory, shared by Host, StoreHost and direct indexing.
constexpr std::size_t kChannel0 = 8 + 3160;
// The band and aux-send offsets sit 100 and 132 bytes into the first channel, so kBands is 3268
// and kAuxSend0 is 3300.
constexpr std::size_t kBands = kChannel0 + 100;
constexpr std::size_t kAuxSend0 = kChannel0 + 132;
constexpr std::size_t kOscillator = 8 + 12144;
constexpr std::size_t kTalkback = 8 + 12140;
constexpr std::size_t kMeter = 14980 + 4;
constexpr std::size_t kRecorder = 8 + 14910;
constexpr std::size_t kMonitorLevel = 14932;
constexpr std::size_t kTempo = 8 + 14918;
constexpr std::size_t kFxUnit = 8 + 12630;
constexpr std::size_t kGeqRack = 8 + 13766 + 272;

// Returns the tags of a node's direct children in file order, so a test can pin the order in which
// the writer emits them.
std::vector<std::string> Tags(const XNPJNode& node)
{
    std::vector<std::string> tags;
    for (const XNPJNode& child : node.children) {
        tags.push_back(child.tag);
    }
    return tags;
}

// gtest builds a fresh fixture per test, so source and loaded start as new hosts. Tests that load
// more than once reset loaded themselves.
class MixRecordsTest : public ::testing::Test {
protected:
    // The file edited, loaded into a fresh console: the load's result.
    std::int32_t LoadEdited(const Bytes& file, const std::function<void(XNPJNode&)>& edit, const char* creator,
                            std::vector<int>* failed = nullptr)
    {
        // The creator goes into INFO before the edit, so one edit can be run under the console's
        // and the program's creator to see rules that differ between them.
        XNPJNode root = test::ParseFile(file);
        test::SetCreator(root, creator);
        edit(root);
        test::ReadStream stream(test::Build(root));
        // The reader writes into loaded, so a second call in the same test sees what the first one
        // left unless loaded is replaced.
        project::CDataReadProj reader(*stream, loaded);
        const std::int32_t result = reader.Execute();
        // Bits are collected only when failed is given, and in ascending order, so expected
        // vectors list section bits ascending.
        for (int bit = 0; failed != nullptr && bit < project::kSectionCount; ++bit) {
            if (reader.GetFailedMap().Test(bit)) {
                failed->push_back(bit);
            }
        }
        return result;
    }

    // A negative width reads the value signed: after StoreHost of -480 over two bytes, Host(at,
    // -2) gives -480. Two bytes are read low byte first, as the tempo check 0x20 + (high << 8)
    // shows.
    std::int32_t Host(std::size_t at, int width) const { return project::LoadHost(loaded.live->console + at, width); }

    test::ProjectHost source;
    test::ProjectHost loaded;
};

// The file stores strip children in a fixed order per strip kind, which this comparison pins.
TEST_F(MixRecordsTest, EachStripKindHasItsChildrenInOrder)
{
    XNPJNode root = test::ParseFile(source.Save());
    XNPJNode& scene = root.At({"MIX ", "SCN "});
    EXPECT_EQ(Tags(scene.At({"CH  ", "STRP"})), (std::vector<std::string>{"NAME", "LINK", "COM ", "MAIN", "FLT ", "EQ  ",
                                                                          "GATE", "COMP", "AUXS", "MTXS", "DIR "}));
    EXPECT_EQ(Tags(scene.At({"MAIN", "STRP"})),
              (std::vector<std::string>{"NAME", "LINK", "COM ", "MST ", "EQ  ", "LMT ", "MTXS", "DLY ", "GRP "}));
    EXPECT_EQ(Tags(scene.At({"AUX ", "STRP"})),
              (std::vector<std::string>{"NAME", "LINK", "COM ", "MST ", "MAIN", "EQ  ", "LMT ", "MTXS", "DLY "}));
    EXPECT_EQ(Tags(scene.At({"MTX ", "STRP"})),
              (std::vector<std::string>{"NAME", "LINK", "COM ", "MST ", "EQ  ", "LMT ", "DLY "}));
    // A list node's head ends with its member count, as the scene's groups show, so a channel's EQ
    // holds 4 and a MAIN's 8.
    EXPECT_EQ(scene.At({"CH  ", "STRP", "EQ  "}).head, (Bytes{0, 0, 0, 4}));
    EXPECT_EQ(scene.At({"MAIN", "STRP", "EQ  "}).head, (Bytes{0, 0, 0, 8}));
    EXPECT_EQ(scene.At({"CH  ", "STRP", "AUXS"}).head, (Bytes{0, 0, 0, 8}));
    EXPECT_EQ(scene.At({"CH  ", "STRP", "DIR "}).head, (Bytes{0, 0, 0, 1}));
}

TEST_F(MixRecordsTest, SectionSizesOfTheMix)
{
    // Type -1 in the first effect unit's type field, at kFxUnit + 12, gives the unit without
    // effect whose size is checked below.
    project::StoreHost(source.live->console + 8 + 12630 + 12, 2, -1); // effect unit 1 without effect
    XNPJNode root = test::ParseFile(source.Save());
    XNPJNode& scene = root.At({"MIX ", "SCN "});
    struct SSize {
        const char* name;
        XNPJNode& node;
        std::size_t size; // with its header
    };
    const SSize sizes[] = {
        {"talkback", scene.Child("TB  "), 77},
        {"talkback assignment", scene.At({"TB  ", "ASGN"}), 49},
        {"mute group", scene.At({"MGRP", "GRP "}), 104},
        {"mute groups", scene.Child("MGRP"), 428},
        {"DCA groups", scene.Child("DCA "), 440},
        {"external inserts", scene.Child("XINS"), 116},
        {"effect unit without effect", scene.At({"FX  ", "UNIT"}), 137},
    };
    for (const SSize& s : sizes) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(test::Build(s.node).size(), s.size);
    }
    // Two version bytes, then code 0xFFFF for no effect and a value count of 0, the same layout
    // the effect-type test builds.
    EXPECT_EQ(scene.At({"FX  ", "UNIT", "PAT ", "ALGO"}).bytes, (Bytes{0, 0, 0xFF, 0xFF, 0x00, 0x00}));
}

// The send leaf keeps its two version bytes and one data byte. The fields after that byte load as
// -32768, 64 and 1, and the stored 5 becomes 1 in the host.
TEST_F(MixRecordsTest, ASendOfTwoBytesTakesTheDefaultsOfTheRest)
{
    const auto edit = [](XNPJNode& root) {
        root.At({"MIX ", "SCN ", "CH  ", "STRP", "AUXS", "SEND"}).bytes = {0, 0, 0, 5};
    };
    ASSERT_EQ(LoadEdited(source.Save(), edit, test::kProgramCreator), 0);
    EXPECT_EQ(Host(kAuxSend0, 1), 0);
    EXPECT_EQ(Host(kAuxSend0 + 1, 1), 1) << "point 5, pre-EQ";
    EXPECT_EQ(Host(kAuxSend0 + 2, -2), -32768);
    EXPECT_EQ(Host(kAuxSend0 + 4, 1), 64);
    EXPECT_EQ(Host(kAuxSend0 + 5, 1), 1);
}

TEST_F(MixRecordsTest, NegativeValuesTravelSigned)
{
    // In the file -480 appears big-endian as 0xFE20 (65536 - 480 = 65056), and -150 as 0xFF6A.
    // Both come back signed in the host.
    project::StoreHost(source.live->console + kChannel0 + 12, 2, -480); // attenuator
    project::StoreHost(source.live->console + kBands + 2, 2, -150);    // band 1 gain
    const Bytes file = source.Save();
    XNPJNode root = test::ParseFile(file);
    XNPJNode& strip = test::FirstStrip(root);
    EXPECT_EQ(Bytes(strip.Child("COM ").bytes.begin() + 2, strip.Child("COM ").bytes.begin() + 4), (Bytes{0xFE, 0x20}));
    const Bytes& band = strip.Child("EQ  ").Child("BAND").bytes;
    EXPECT_EQ(Bytes(band.begin() + 4, band.begin() + 6), (Bytes{0xFF, 0x6A}));
    ASSERT_EQ(loaded.Load(file), 0);
    EXPECT_EQ(Host(kChannel0 + 12, -2), -480);
    EXPECT_EQ(Host(kBands + 2, -2), -150);
}

TEST_F(MixRecordsTest, CodesOfTheMixRecords)
{
    // Waveform 1 in the host is written as code 2 in the file and loads back as 1, so codes are
    // mapped both ways.
    source.live->console[kOscillator + 1] = 1; // waveform 1
    const Bytes file = source.Save();
    XNPJNode root = test::ParseFile(file);
    EXPECT_EQ(root.At({"MIX ", "SCN ", "OSC ", "COM "}).bytes[2 + 1], 2);
    ASSERT_EQ(loaded.Load(file), 0);
    EXPECT_EQ(Host(kOscillator + 1, 1), 1);

    struct SCode {
        std::uint8_t stored;
        std::int32_t loaded;
    };
    // Meter codes as the file stores them against what the host gets: 0 loads as 4, while 7 and 2
    // both load as 1.
    for (const SCode c : {SCode{0, 4}, SCode{7, 1}, SCode{2, 1}}) {
        SCOPED_TRACE(c.stored);
        const auto meter = [&c](XNPJNode& r) { r.At({"MIX ", "METR"}).bytes[2 + 2] = c.stored; };
        ASSERT_EQ(LoadEdited(file, meter, test::kProgramCreator), 0);
        EXPECT_EQ(Host(kMeter + 2, 1), c.loaded);
    }
    // With the two bytes before the code set to 1, talkback code 3 loads as 91 and code 4 as 255.
    for (const SCode c : {SCode{3, 91}, SCode{4, 255}}) {
        SCOPED_TRACE(c.stored);
        const auto talkback = [&c](XNPJNode& r) {
            Bytes& com = r.At({"MIX ", "SCN ", "TB  ", "COM "}).bytes;
            com[2 + 4] = 1;
            com[2 + 5] = 1;
            com[2 + 6] = c.stored;
        };
        ASSERT_EQ(LoadEdited(file, talkback, test::kProgramCreator), 0);
        EXPECT_EQ(Host(kTalkback + 1, 1), c.loaded);
    }
}

// Dropping the last unit of a list still loads with result 0. Under the console's creator a short
// GEQ list sets no bit, while a short effect list sets the mix bit.
TEST_F(MixRecordsTest, AMissingGeqUnitIsNeverAnErrorAMissingEffectUnitIs)
{
    const Bytes file = source.Save();
    for (const char* list : {"GEQ ", "FX  "}) {
        SCOPED_TRACE(list);
        std::vector<int> failed;
        const auto drop = [list](XNPJNode& r) { r.At({"MIX ", "SCN ", list}).children.pop_back(); };
        ASSERT_EQ(LoadEdited(file, drop, test::kConsoleCreator, &failed), 0);
        EXPECT_EQ(failed, std::string(list) == "GEQ " ? std::vector<int>{} : std::vector<int>{project::kSectionMix});
    }
}

// Mute group 1 gets channel 1 and MAIN 1. Reversing its assignment tables must still set both, so
// the tables are not matched by position.
TEST_F(MixRecordsTest, AGroupAssignmentInAnyOrder)
{
    source.live->console[8 + 12166 + 9] = 1;  // mute group 1: channel 1
    source.live->console[8 + 12166 + 41] = 1; // and MAIN 1
    const auto reorder = [](XNPJNode& r) {
        auto& tables = r.At({"MIX ", "SCN ", "MGRP", "GRP ", "ASGN"}).children;
        std::reverse(tables.begin(), tables.end());
    };
    ASSERT_EQ(LoadEdited(source.Save(), reorder, test::kConsoleCreator), 0);
    EXPECT_EQ(Host(8 + 12166 + 9, 1), 1);
    EXPECT_EQ(Host(8 + 12166 + 41, 1), 1);
}

// Unit 1, the second effect unit, announces ten more values than its ALGO leaf holds. The load
// must fail before anything is applied: applies stays 0 and the live state matches the copy taken
// before.
TEST_F(MixRecordsTest, AnAlgorithmAnnouncingMoreValuesThanItHoldsRefusesTheFile)
{
    test::ChangeEverything(source);
    const auto announce = [](XNPJNode& r) {
        Bytes& algo = r.At({"MIX ", "SCN ", "FX  "}).Child("UNIT", 1).At({"PAT ", "ALGO"}).bytes;
        algo[2 + 3] = static_cast<std::uint8_t>(algo[2 + 3] + 10);
    };
    const project::SProjectState before = *loaded.live;
    EXPECT_LT(LoadEdited(source.Save(), announce, test::kProgramCreator), 0);
    EXPECT_EQ(loaded.applies, 0);
    EXPECT_EQ(std::memcmp(loaded.live.get(), &before, sizeof(before)), 0);
}

// The gate is switched on in the common record, then every processor record under GATE is removed.
// Only the console's creator fails the mix bit for that, and under either creator the gate's on
// byte still loads.
TEST_F(MixRecordsTest, AGateWithoutAProcessorRecordIsAbsent)
{
    source.live->console[kChannel0 + 32] = 1; // gate on
    const auto strip = [](XNPJNode& r) {
        for (const char* processor : {"EXP ", "GATE", "DUCK"}) {
            test::FirstStrip(r).Child("GATE").Remove(processor);
        }
    };
    const Bytes file = source.Save();
    std::vector<int> failed;
    ASSERT_EQ(LoadEdited(file, strip, test::kConsoleCreator, &failed), 0);
    EXPECT_EQ(failed, std::vector<int>{project::kSectionMix});
    failed.clear();
    ASSERT_EQ(LoadEdited(file, strip, test::kProgramCreator, &failed), 0);
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(Host(kChannel0 + 32, 1), 1) << "the common record is read all the same";
}

// "MIX " is read in two shapes, the current mix under the mix bit and the
// monitor and meter settings under the system bit: each fails its own bit.
TEST_F(MixRecordsTest, TheMixIsReadInTwoShapesWithTheirOwnBits)
{
    // Distinct tempo and monitor-level values make each shape's load visible in the loaded memory.
    source.live->console[kTempo] = 0x20;
    project::StoreHost(source.live->console + kMonitorLevel, 2, -100);
    const Bytes file = source.Save();
    struct SShape {
        const char* name;
        std::function<void(XNPJNode&)> edit;
        std::vector<int> failed;
        bool mixLoaded;
        bool monitorLoaded;
    };
    const SShape shapes[] = {
        // What was read before the stop is kept, as in any section.
        {"without meter settings", [](XNPJNode& r) { r.Child("MIX ").Remove("METR"); },
         {project::kSectionSystem}, true, true},
        {"without tempo", [](XNPJNode& r) { r.At({"MIX ", "SCN "}).Remove("TMP "); }, {project::kSectionMix}, false,
         true},
    };
    for (const SShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // loaded is replaced on each pass so values from the previous shape cannot pass the
        // checks.
        loaded = test::ProjectHost();
        std::vector<int> failed;
        ASSERT_EQ(LoadEdited(file, shape.edit, test::kConsoleCreator, &failed), 0);
        EXPECT_EQ(failed, shape.failed);
        EXPECT_EQ(Host(kTempo, 2) == 0x20 + (source.live->console[kTempo + 1] << 8), shape.mixLoaded);
        EXPECT_EQ(Host(kMonitorLevel, -2) == -100, shape.monitorLoaded);
    }
    // A shape left out is not looked for: its part keeps the console's.
    for (const int skipped : {project::kSectionMix, project::kSectionSystem}) {
        SCOPED_TRACE(skipped);
        loaded = test::ProjectHost();
        test::ReadStream stream(file);
        project::CDataReadProj reader(*stream, loaded);
        (void)reader.GetSkipMap().Set(skipped);
        ASSERT_EQ(reader.Execute(), 0);
        EXPECT_FALSE(reader.GetFailedMap().Test(skipped));
        EXPECT_EQ(Host(kMonitorLevel, -2) == -100, skipped != project::kSectionSystem);
        EXPECT_EQ(Host(kTempo, 1) == 0x20, skipped != project::kSectionMix);
    }
}

// A return group is built from a copy of the channel group, cut to one member with its mute byte
// set, and put first in the scene. Loading must ignore it: channel 1 stays unmuted and the whole
// console equals a plain load.
TEST_F(MixRecordsTest, ReturnStripsInAFileAreNotRead)
{
    const Bytes file = source.Save();
    const auto returns = [](XNPJNode& r) {
        XNPJNode& scene = r.At({"MIX ", "SCN "});
        XNPJNode group = scene.Child("CH  ");
        group.tag = "RTN ";
        group.children.resize(1);
        group.SetCount(1);
        group.children[0].Child("COM ").bytes[2 + 3] = 1; // muted
        scene.children.insert(scene.children.begin(), group);
    };
    ASSERT_EQ(LoadEdited(file, returns, test::kConsoleCreator), 0);
    EXPECT_EQ(Host(kChannel0 + 10, 1), 0) << "channel 1 is not muted";
    test::ProjectHost plain;
    ASSERT_EQ(plain.Load(file), 0);
    EXPECT_EQ(std::memcmp(plain.live->console, loaded.live->console, project::kConsoleMemorySize), 0);
}

// The recorder is written only by an online save. The offline save of loaded has exactly one scene
// child fewer.
TEST_F(MixRecordsTest, TheRecorderTravelsOnlyOnline)
{
    source.online = true;
    source.live->console[kRecorder + 2] = 5;
    project::StoreHost(source.live->console + kRecorder, 2, -300);
    const Bytes file = source.Save();
    (void)test::ParseFile(file).At({"MIX ", "SCN ", "REC "});
    EXPECT_EQ(test::ParseFile(loaded.Save()).Child("MIX ").Child("SCN ").children.size(),
              test::ParseFile(file).Child("MIX ").Child("SCN ").children.size() - 1)
        << "written offline without it";
    // 9 is a marker: the offline load must leave it, and the online load must replace it with the
    // saved 5 and -300.
    loaded.live->console[kRecorder + 2] = 9;
    ASSERT_EQ(loaded.Load(file), 0);
    EXPECT_EQ(Host(kRecorder + 2, 1), 9) << "offline the recorder is left as it was";
    loaded.online = true;
    ASSERT_EQ(loaded.Load(file), 0);
    EXPECT_EQ(Host(kRecorder + 2, 1), 5);
    EXPECT_EQ(Host(kRecorder, -2), -300);
}

// The rack gets a second channel with COM byte 2 while the first keeps 1. Host reads 1, so only
// the first channel lands.
TEST_F(MixRecordsTest, AGeqRackOfTwoChannelsReadsTheFirst)
{
    const auto twoChannels = [](XNPJNode& r) {
        XNPJNode& rack = r.At({"MIX ", "SCN ", "GEQ ", "UNIT", "RACK"});
        XNPJNode second = rack.Child("CH  ");
        rack.Child("CH  ").Child("COM ").bytes[2 + 0] = 1;
        second.Child("COM ").bytes[2 + 0] = 2;
        rack.children.push_back(second);
        rack.SetCount(2);
    };
    ASSERT_EQ(LoadEdited(source.Save(), twoChannels, test::kConsoleCreator), 0);
    EXPECT_EQ(Host(kGeqRack, 1), 1);
}

TEST_F(MixRecordsTest, EffectCodesOfTheFile)
{
    struct SCode {
        std::uint16_t code;
        std::int32_t algorithm;
    };
    // File codes against loaded types: code 0 loads as type 12, 3 as 3, and 12, 13, 14 and 18 as
    // no effect (-1) with the name "NONE" padded to twelve bytes.
    for (const SCode c : {SCode{0, 12}, SCode{3, 3}, SCode{12, -1}, SCode{13, -1}, SCode{14, -1}, SCode{18, -1}}) {
        SCOPED_TRACE(c.code);
        const auto algo = [&c](XNPJNode& r) {
            r.At({"MIX ", "SCN ", "FX  ", "UNIT", "PAT ", "ALGO"}).bytes = test::Cat({Bytes{0, 0}, test::U16(c.code),
                                                                                        test::U16(0)});
        };
        ASSERT_EQ(LoadEdited(source.Save(), algo, test::kConsoleCreator), 0);
        EXPECT_EQ(Host(kFxUnit + 12, -2), c.algorithm);
        if (c.algorithm < 0) {
            EXPECT_EQ(std::string(loaded.live->console + kFxUnit, loaded.live->console + kFxUnit + 12), "NONE        ");
        }
    }
}

// A unit of every type is saved with the file's code for it and the type's
// own values; the types without a code that loads back (0, 13 to 15) come
// back as no effect.
TEST_F(MixRecordsTest, EveryEffectTypeIsSavedWithItsCodeAndValues)
{
    // Units are 284 bytes apart, so the third unit starts at kFxUnit + 568. Its name takes 12
    // bytes, its type 2, and its up to 128 two-byte values follow at + 14.
    constexpr std::size_t kUnitSize = 284;
    constexpr std::size_t kThirdUnit = kFxUnit + 2 * kUnitSize;
    struct SType {
        std::int16_t type;
        std::int16_t code;
        std::int16_t loaded;
    };
    // Each entry is the type in the host, the code written to the file and the type loaded back.
    // For example, 12 is written as 0 and loads as 12, 16 is written as 15, and 13 to 15 load as
    // no effect.
    const SType types[] = {{0, -1, -1}, {1, 1, 1}, {11, 11, 11}, {12, 0, 12}, {13, 12, -1},
                           {14, 13, -1}, {15, 14, -1}, {16, 15, 16}, {18, 17, 18}};
    for (const SType& t : types) {
        SCOPED_TRACE(t.type);
        std::uint8_t* unit = source.live->console + kThirdUnit;
        std::memcpy(unit, "MY UNIT     ", 12);
        project::StoreHost(unit + 12, 2, t.type);
        const int count = FxTypeParamCount(t.type);
        for (int i = 0; i < 128; ++i) {
            // GEQ x1's first value 0 keeps it GEQ x1 when it loads.
            project::StoreHost(unit + 14 + 2 * i, 2, i < count && i > 0 ? 500 + i : 0);
        }
        XNPJNode root = test::ParseFile(source.Save());
        XNPJNode& pattern = root.At({"MIX ", "SCN ", "FX  "}).Child("UNIT", 2).Child("PAT ");
        // The expected ALGO is the version bytes, the code, the value count, then each value, with
        // the first value 0.
        Bytes algo = test::Cat({Bytes{0, 0}, test::U16(static_cast<std::uint16_t>(t.code)),
                                test::U16(static_cast<std::uint16_t>(count))});
        for (int i = 0; i < count; ++i) {
            algo = test::Cat({algo, test::U16(static_cast<std::uint16_t>(i > 0 ? 500 + i : 0))});
        }
        EXPECT_EQ(pattern.Child("ALGO").bytes, algo);
        EXPECT_EQ(pattern.Child("NAME").bytes, test::Cat({Bytes{0, 0, 12}, test::Text("MY UNIT     ")}))
            << "the unit's own name, whatever its type";

        ASSERT_EQ(LoadEdited(source.Save(), [](XNPJNode&) {}, test::kConsoleCreator), 0);
        EXPECT_EQ(Host(kThirdUnit + 12, -2), t.loaded);
        const std::string name(loaded.live->console + kThirdUnit, loaded.live->console + kThirdUnit + 12);
        EXPECT_EQ(name, t.loaded < 0 ? "NONE        " : "MY UNIT     ");
        if (t.loaded < 0) {
            const std::uint8_t* values = loaded.live->console + kThirdUnit + 14;
            // A unit loaded as no effect has all 256 value bytes zeroed, not kept from the file.
            EXPECT_TRUE(std::all_of(values, values + 256, [](std::uint8_t b) { return b == 0; }));
        }
    }
}

// This program's files carry the revision of their layout in INFO; a file
// of the revision before, or with no revision at all, loads alike.
TEST_F(MixRecordsTest, FilesOfAnEarlierRevisionOrNoneLoadAlike)
{
    test::ChangeEverything(source);
    const Bytes file = source.Save();
    // INFO holds a length-prefixed creator, then U16 0x1500 and the layout revision. The loop
    // swaps the tail for the revision before (0x15,0,0,0) or for two bytes only.
    const Bytes creator = test::Cat({Bytes{0, 0, 8}, test::Text("KQ-52JTX")});
    EXPECT_EQ(test::ParseFile(file).Child("INFO").bytes,
              test::Cat({creator, test::U16(0x1500), test::U16(project::CXNPJConvInfoPrm::kFormatRevision)}));
    ASSERT_EQ(loaded.Load(file), 0);
    const project::SProjectState current = *loaded.live;
    for (const Bytes& version : {Bytes{0x15, 0, 0, 0}, Bytes{0x15, 0}}) {
        SCOPED_TRACE(version.size());
        test::ProjectHost fresh;
        XNPJNode root = test::ParseFile(file);
        root.Child("INFO").bytes = test::Cat({creator, version});
        ASSERT_EQ(fresh.Load(test::Build(root)), 0);
        EXPECT_EQ(std::memcmp(fresh.live.get(), &current, sizeof(current)), 0);
    }
}

// The talkback's and the oscillator's assignments are the same bytes: the
// oscillator's, read after the talkback's, wins.
TEST_F(MixRecordsTest, TheAssignmentReadLastWins)
{
    // Both ASGN MAIN leaves end in one byte of bits. Talkback says MAIN 1 (0x01) and the
    // oscillator says MAIN 2 (0x02). Since both land in the same host bytes, the later oscillator
    // read decides.
    const Bytes file = source.Save();
    const auto differ = [](XNPJNode& r) {
        // "MAIN" bit tables: u16 bit count 3, then one byte of bits.
        r.At({"MIX ", "SCN ", "TB  ", "ASGN", "MAIN"}).bytes.back() = 0x01;
        r.At({"MIX ", "SCN ", "OSC ", "ASGN", "MAIN"}).bytes.back() = 0x02;
    };
    ASSERT_EQ(LoadEdited(file, differ, test::kConsoleCreator), 0);
    EXPECT_EQ(Host(kTalkback + 12, 1), 0) << "MAIN 1 as the oscillator says";
    EXPECT_EQ(Host(kTalkback + 13, 1), 1) << "MAIN 2";
}

TEST_F(MixRecordsTest, TheSceneCountsItsGroups)
{
    XNPJNode root = test::ParseFile(source.Save());
    XNPJNode& scene = root.At({"MIX ", "SCN "});
    struct SGroup {
        const char* tag;
        std::uint8_t count;
    };
    // Each group's head must end with its count and match its number of children.
    const SGroup groups[] = {{"CH  ", 32}, {"MAIN", 3}, {"AUX ", 8}, {"MTX ", 4}, {"MGRP", 4},
                             {"DCA ", 4}, {"FX  ", 4}, {"GEQ ", 4}, {"XINS", 4}};
    for (const SGroup& g : groups) {
        SCOPED_TRACE(g.tag);
        EXPECT_EQ(scene.Child(g.tag).head, (Bytes{0, 0, 0, g.count}));
        EXPECT_EQ(scene.Child(g.tag).children.size(), g.count);
    }
    // No return group is written, since it has no members.
    for (const XNPJNode& child : scene.children) {
        EXPECT_NE(child.tag, "RTN ") << "the return strips have no members";
    }
}

TEST_F(MixRecordsTest, AChangedMixOnlineSavesLoadsAndSavesTheSameBytes)
{
    // Both hosts work online, so the recorder travels with the file.
    source.online = true;
    test::ChangeEverything(source);
    const Bytes file = source.Save();
    (void)test::ParseFile(file).At({"MIX ", "SCN ", "REC "});
    loaded.online = true;
    ASSERT_EQ(loaded.Load(file), 0);
    EXPECT_EQ(std::memcmp(loaded.live->console + kRecorder, source.live->console + kRecorder, 8), 0);
    // All but the first effect unit, whose type 0 loads as no effect.
    test::AsNoEffect(source, 0);
    // After the first unit is turned into no effect in source, to match what the load made of its
    // type 0, a second save of each host must give identical bytes.
    EXPECT_EQ(loaded.Save(), source.Save());
}

} // namespace
