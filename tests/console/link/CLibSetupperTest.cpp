#include "console/link/CLibPUT1Msg.h"
#include "console/link/CLibSetupper.h"
#include "console/link/CMidiDevInfo.h"

#include "console/library/CLibManagers.h"
#include "console/library/LibTarget.h"
#include "console/library/presets/LibPresets.h"
#include "tests/console/kp9/KP9TestSupport.h"
#include "tests/console/screens/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes AddressOf(const CLibSetupper& setupper)
{
    Bytes out;
    for (int i = 0; i < 4; ++i) out.push_back(setupper.GetAddressByte(i));
    return out;
}

// The console with device byte 0x10 and frame size 128.
CKQ64MidiDevInfoVari Console(const CSceneRW* mix = nullptr)
{
    return CKQ64MidiDevInfoVari({.deviceByte = [] { return 0x10; },
                                 .systemParam = [](std::int32_t id) { return id == 0x1700004F ? 127 : 0; },
                                 .current = nullptr,
                                 .linkControl = nullptr,
                                 .currentMix = [mix] { return mix; }});
}

// Every kind names its area and kind (KP-9: port and 0x10 | type) in the
// first two address bytes, whatever its content.
TEST(LibSetupper, AddressBytesPerKind)
{
    struct SCase {
        const char* name;
        std::unique_ptr<CLibSetupper> setupper;
        Bytes address;
    };
    SCase cases[] = {
        {"entry", std::make_unique<CLibSetupperGen>(6, 3), {0x20, 0x06, 0, 0}},
        {"rack", std::make_unique<CLibCurSetupperGen>(66, 1), {0x20, 0x42, 0, 0}},
        {"current mix", std::make_unique<CLibCurSceneSetupper>(nullptr), {0x20, 0x40, 0, 0}},
        {"edit", std::make_unique<CLibEditSetupperGen>(12, 3, 0), {0x23, 0x0C, 0, 0}},
        {"scene edit", std::make_unique<CLibEditSceneSetupper>(3, 8), {0x23, 0x00, 0, 0}},
        {"empty edit", std::make_unique<CLibEditSetupper>(64, -1, 1), {0x23, 0x40, 0, 0}},
        {"unit list B", std::make_unique<CZiraUnitListSetupper>(1, 5), {0x30, 0x45, 0, 0}},
        {"KP-9 A system", std::make_unique<CZKT09LibSystemSetupper>(0, 7, 0), {0x00, 0x12, 0, 0}},
        {"KP-9 B image", std::make_unique<CZKT09LibMixAndSystemSetupper>(1, 3, 0), {0x01, 0x14, 0, 0}},
        {"KP-9 name", std::make_unique<CZKT09LibMemoryNameSetupper>(0, 3, 2), {0x00, 0x13, 0, 0}},
        {"KP-9 memories", std::make_unique<CZKT09LibAllMemorySetupper>(0, 3, 0), {0x00, 0x15, 0, 0}},
        {"KP-9 mix", std::make_unique<CZKT09LibCurSceneSetupper>(0, 3, 0), {0x00, 0x10, 0, 0}},
        {"info", std::make_unique<CLibInfoSetupperGen>(10, 2), {0x24, 0x0A, 0, 0}},
        {"scene info", std::make_unique<CLibInfoSceneSetupper>(2), {0x24, 0x00, 0, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AddressOf(*c.setupper), c.address);
        EXPECT_EQ(c.setupper->GetAddress(), c.address[0] << 24 | c.address[1] << 16);
    }
}

// The factories of each device hand out the kind the message needs, and
// none for a kind the device does not have.
TEST(LibSetupper, FactoriesPerDevice)
{
    const CKQ64MidiDevInfoVari console = Console();
    EXPECT_NE(dynamic_cast<CLibCurSceneSetupper*>(console.MakeEntrySetupper(64, 0).get()), nullptr);
    EXPECT_EQ(console.MakeEntrySetupper(64, 1), nullptr);
    EXPECT_NE(dynamic_cast<CLibCurSetupperGen*>(console.MakeEntrySetupper(66, 2).get()), nullptr);
    EXPECT_NE(dynamic_cast<CLibCurSetupperGen*>(console.MakeEntrySetupper(68, 0).get()), nullptr);
    for (int kind : {0, 6, 28, 34, 48, 52, 60}) {
        SCOPED_TRACE(kind);
        EXPECT_NE(dynamic_cast<CLibSetupperGen*>(console.MakeEntrySetupper(kind, 1).get()), nullptr);
    }
    for (int kind : {1, 30, 50, 62, 65}) EXPECT_EQ(console.MakeEntrySetupper(kind, 1), nullptr) << kind;

    EXPECT_NE(dynamic_cast<CLibEditSceneSetupper*>(console.MakeEditSetupper(0, 1, 8).get()), nullptr);
    const auto libraryEdit = console.MakeEditSetupper(6, 1, 2);
    EXPECT_NE(dynamic_cast<CLibEditSetupperGen*>(libraryEdit.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CLibEditSceneSetupper*>(libraryEdit.get()), nullptr);
    const auto mixEdit = console.MakeEditSetupper(64, -1, 1);
    ASSERT_NE(mixEdit, nullptr);
    EXPECT_EQ(dynamic_cast<CLibEditSetupperGen*>(mixEdit.get()), nullptr);
    EXPECT_EQ(console.MakeEditSetupper(66, 0, 1), nullptr);

    EXPECT_NE(dynamic_cast<CLibInfoSceneSetupper*>(console.MakeInfoSetupper(0, 1).get()), nullptr);
    EXPECT_NE(dynamic_cast<CLibInfoSetupperGen*>(console.MakeInfoSetupper(4, 1).get()), nullptr);
    EXPECT_EQ(console.MakeInfoSetupper(64, 0), nullptr);

    const CZKT09MidiDevInfo unit(1, 7);
    for (int type : {0, 2, 3, 4, 5}) {
        SCOPED_TRACE(type);
        const auto setupper = unit.MakeEntrySetupper(type, 0);
        ASSERT_NE(setupper, nullptr);
        EXPECT_EQ(AddressOf(*setupper), (Bytes{0x01, static_cast<std::uint8_t>(0x10 | type), 0, 0}));
        EXPECT_NE(unit.MakeInfoSetupper(type, 0), nullptr);
    }
    EXPECT_EQ(unit.MakeEntrySetupper(1, 0), nullptr);
    EXPECT_EQ(unit.MakeEditSetupper(0, 0, 1), nullptr);
    EXPECT_EQ(CMidiDevInfoDummy().MakeEntrySetupper(6, 0), nullptr);
}

// Only KP-9 unit lists leave; a port without units sends the header alone.
TEST(LibSetupper, UnitListsOfKP9Only)
{
    EXPECT_FALSE(CZiraUnitListSetupper(0, 4).Prepare());
    CZiraUnitListSetupper setupper(0, 5);
    ASSERT_TRUE(setupper.Prepare());
    EXPECT_EQ(setupper.GetUnitCount(), 0);
    EXPECT_EQ(setupper.GetDataLength(), 0);
    EXPECT_EQ(setupper.MakeHeader(0), libmsg::UnitListHeader(0, 0));
    const std::vector<Bytes> frames = libmsg::BuildLibPUT1Msg(Console(), setupper);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].size(), 11u + 16u + 2u);
}

// ---------------------------------------------------------------- libraries

constexpr int kThreshold = 19; // a gate parameter of a channel

class LibSetupperLibraries : public test::CLibKindFixture {
public:
    ~LibSetupperLibraries() override { SetLibSystemLock(false); }

    CLibManagerServer& Gates() { return *managers.Get(lib::kLibGate); }
    void StoreGate(int n, const char* name)
    {
        Put(test::Ch(0, kThreshold), -300);
        ASSERT_EQ(Gates().Store(n, lib::kTargetCh, 0, name), 1);
    }
    Bytes Raw(int n)
    {
        Bytes raw;
        (void)Gates().GetRawEntry(n, raw);
        return raw;
    }

    CLibManagers managers{lib.store, &LibPresetIndex};
};

// An unused entry prepares as empty: one frame with 7F 7F 7F 7F and no data.
TEST_F(LibSetupperLibraries, AnUnusedEntryLeavesAsTheEmptyHeaderAlone)
{
    CLibSetupperGen setupper(6, 5);
    ASSERT_TRUE(setupper.Prepare());
    EXPECT_TRUE(setupper.IsEmpty());
    EXPECT_EQ(setupper.GetDataLength(), 0);
    EXPECT_EQ(setupper.GetData(), nullptr);
    Bytes expected{0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x20, 0x06, 0x00, 0x00, 0x00, 0x05, 0x7F, 0x7F, 0x7F, 0x7F};
    expected.insert(expected.end(), 10, 0x00);
    expected.insert(expected.end(), {0x59, 0xF7});
    EXPECT_EQ(libmsg::BuildLibPUT1Msg(Console(), setupper), std::vector<Bytes>{expected});
}

// A stored entry carries its stored form and lock state; an entry out of
// range or of a kind without a library sends nothing.
TEST_F(LibSetupperLibraries, AStoredEntryCarriesItsFormAndLock)
{
    StoreGate(2, "Gate");
    ASSERT_EQ(Gates().Lock(2, true), 1);
    CLibSetupperGen setupper(lib::kLibGate, 2);
    ASSERT_TRUE(setupper.Prepare());
    EXPECT_FALSE(setupper.IsEmpty());
    EXPECT_TRUE(setupper.IsLocked());
    EXPECT_EQ(setupper.GetFormat(), 0);
    const Bytes raw = Raw(2);
    ASSERT_FALSE(raw.empty());
    ASSERT_EQ(setupper.GetDataLength(), static_cast<std::int32_t>(raw.size()));
    EXPECT_EQ(Bytes(setupper.GetData(), setupper.GetData() + setupper.GetDataLength()), raw);
    // The header: entry, format 0 as four nibbles, lock 1, packed length.
    const Bytes header = setupper.MakeHeader(23);
    EXPECT_EQ(header, libmsg::EntryHeader(2, 0, true, 23));

    EXPECT_FALSE(CLibSetupperGen(lib::kLibGate, Gates().GetData().Count()).Prepare());
    EXPECT_FALSE(CLibSetupperGen(lib::kLibGate, -1).Prepare());
    EXPECT_FALSE(CLibSetupperGen(0, 1).Prepare()); // no scene memory here
    EXPECT_TRUE(libmsg::BuildLibPUT1Msg(Console(), *std::make_unique<CLibSetupperGen>(0, 1)).empty());
}

// Each edit type carries its own data: the name, the stored form, the lock
// byte; delete and clear none; the recall notice is refused, as is a type
// that needs data of an unused entry.
TEST_F(LibSetupperLibraries, EditTypesCarryTheirData)
{
    StoreGate(1, "Hold");
    const Bytes raw = Raw(1);
    struct SCase {
        int type;
        bool prepared;
        Bytes data;
    };
    Bytes name{'H', 'o', 'l', 'd'};
    name.resize(12, ' ');
    const SCase cases[] = {
        {0, true, name}, {1, true, {}},  {2, true, raw},   {3, true, raw},  {4, true, {}},
        {5, true, {0}},  {6, false, {}}, {7, true, raw},   {8, false, {}},  {9, false, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        CLibEditSetupperGen setupper(lib::kLibGate, 1, c.type);
        ASSERT_EQ(setupper.Prepare(), c.prepared);
        if (!c.prepared) continue;
        EXPECT_EQ(Bytes(setupper.Data().begin(), setupper.Data().end()), c.data);
        EXPECT_EQ(setupper.GetEditType(), c.type);
        EXPECT_EQ(setupper.MakeHeader(0), libmsg::EditHeader(1, c.type, 0));
    }
    for (int type : {0, 2, 3, 5, 7}) EXPECT_FALSE(CLibEditSetupperGen(lib::kLibGate, 4, type).Prepare()) << type;
    for (int type : {1, 4}) EXPECT_TRUE(CLibEditSetupperGen(lib::kLibGate, 4, type).Prepare()) << type;
    // The edit without data (the current mix): only delete and clear.
    for (int type = 0; type <= 8; ++type) {
        EXPECT_EQ(CLibEditSetupper(64, 0, type).Prepare(), type == 1 || type == 4) << type;
    }
}

// The refused recall notice builds no message at all.
TEST_F(LibSetupperLibraries, TheRecallNoticeBuildsNothing)
{
    StoreGate(1, "Hold");
    CLibEditSetupperGen setupper(lib::kLibGate, 1, libedit::kRecallNotice);
    EXPECT_TRUE(libmsg::BuildLibPUT1Msg(Console(), setupper).empty());
}

// A rack travels as its library's record captured from the current mix.
TEST_F(LibSetupperLibraries, RacksTravelAsTheirLibraryRecord)
{
    struct SCase {
        int kind;
        int library;
        int size;
    };
    for (const SCase c : {SCase{66, lib::kLibFx, 284}, SCase{68, lib::kLibGeq, 278}}) {
        SCOPED_TRACE(c.kind);
        CLibCurSetupperGen setupper(c.kind, 1);
        ASSERT_TRUE(setupper.Prepare());
        ASSERT_EQ(setupper.GetDataLength(), c.size);
        Bytes record(static_cast<std::size_t>(c.size), 0);
        ASSERT_TRUE(managers.Get(c.library)->GetData().Capture(record, 0, 1));
        EXPECT_EQ(Bytes(setupper.Data().begin(), setupper.Data().end()), record);
        EXPECT_FALSE(CLibCurSetupperGen(c.kind, 99).Prepare());
    }
    EXPECT_FALSE(CLibCurSetupperGen(6, 0).Prepare());
}

// An entry's information: its first eight bytes and its name chunk.
TEST_F(LibSetupperLibraries, InformationIsTheHeaderAndTheNameChunk)
{
    StoreGate(3, "Info");
    const Bytes raw = Raw(3);
    CLibInfoSetupperGen setupper(lib::kLibGate, 3);
    ASSERT_TRUE(setupper.Prepare());
    const Bytes data(setupper.Data().begin(), setupper.Data().end());
    ASSERT_EQ(data.size(), 8u + 4u + 12u);
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 8), Bytes(raw.begin(), raw.begin() + 8));
    EXPECT_EQ(data[8], 0xFF);
    EXPECT_EQ(std::string(data.begin() + 12, data.end()), "Info        ");
    CLibInfoSetupperGen unused(lib::kLibGate, 6);
    ASSERT_TRUE(unused.Prepare());
    EXPECT_TRUE(unused.IsEmpty());
}

// ------------------------------------------------------------------ scenes

// The start-up installs the scene memory as the current scene's text.
class LibSetupperScenes : public test::CSceneFixture {
protected:
    LibSetupperScenes() { SetLibCurSceneText(&scenes); }
    ~LibSetupperScenes() override { SetLibCurSceneText(nullptr); }
};

// The current mix leaves as a 14,960-byte scene entry: the image, then the
// current scene's name and information.
TEST_F(LibSetupperScenes, TheCurrentMixCarriesTheCurrentSceneName)
{
    scene::SCurrentScene record = scenes.GetCurrent();
    std::memcpy(record.name.data(), "Opening Act     ", record.name.size());
    record.info[0] = 0x81;
    scenes.SetCurrentRecord(record);
    const auto setupper = Console(scene.get()).MakeEntrySetupper(64, 0);
    ASSERT_NE(setupper, nullptr);
    ASSERT_TRUE(setupper->Prepare());
    ASSERT_EQ(setupper->GetDataLength(), libmsg::kCurrentSceneSize);
    const prm::MixSceneSpan image = scene->GetImage();
    EXPECT_TRUE(std::equal(image.begin(), image.end(), setupper->GetData()));
    EXPECT_EQ(std::memcmp(setupper->GetData() + SLibScenePrm::kNameOffset, "Opening Act     ", 16), 0);
    EXPECT_EQ(setupper->GetData()[SLibScenePrm::kInfoOffset], 0x81);
    EXPECT_FALSE(Console().MakeEntrySetupper(64, 0)->Prepare()); // no mix bound

    // Without the scene memory installed, the name and information stay blank.
    SetLibCurSceneText(nullptr);
    const auto blank = Console(scene.get()).MakeEntrySetupper(64, 0);
    ASSERT_TRUE(blank->Prepare());
    EXPECT_TRUE(std::all_of(blank->GetData() + SLibScenePrm::kNameOffset, blank->GetData() + libmsg::kCurrentSceneSize,
                            [](std::uint8_t b) { return b == 0; }));
}

// A scene edit of type 8 carries the scene's 18 information bytes; its
// information setupper the header, the information and the name chunks.
TEST_F(LibSetupperScenes, SceneInformationTravels)
{
    StoreScene(4, "Verse");
    CLibEditSceneSetupper edit(4, libedit::kSceneInfo);
    ASSERT_TRUE(edit.Prepare());
    Bytes info(libedit::kSceneInfoSize, 0);
    ASSERT_TRUE(data.GetInfo(4, info));
    EXPECT_EQ(Bytes(edit.Data().begin(), edit.Data().end()), info);
    CLibEditSceneSetupper rename(4, libedit::kRename);
    ASSERT_TRUE(rename.Prepare());
    EXPECT_EQ(std::string(rename.Data().begin(), rename.Data().begin() + 5), "Verse");
    EXPECT_FALSE(CLibEditSceneSetupper(5, libedit::kSceneInfo).Prepare());

    CLibInfoSceneSetupper setupper(4);
    ASSERT_TRUE(setupper.Prepare());
    const Bytes taken(setupper.Data().begin(), setupper.Data().end());
    ASSERT_GT(taken.size(), 8u + 4u);
    // Two chunks after the header, each of id 0 or 255.
    std::size_t at = 8;
    int chunks = 0;
    while (at + 4 <= taken.size()) {
        EXPECT_TRUE(taken[at] == 0 || taken[at] == 0xFF) << static_cast<int>(taken[at]);
        at += 4 + static_cast<std::size_t>(taken[at + 2] << 8 | taken[at + 3]);
        ++chunks;
    }
    EXPECT_EQ(at, taken.size());
    EXPECT_EQ(chunks, 2);
}

// -------------------------------------------------------------------- KP-9

class LibSetupperKp9 : public ::testing::Test, public test::CKp9Fixture {};

// Each KP-9 type reads its part of the unit's image; the format word is the
// data's first 16-bit word; a unit without an image sends nothing.
TEST_F(LibSetupperKp9, TypesReadTheirPartOfTheUnitImage)
{
    Report(1, {7});
    const CZKT09MidiDevInfo unit(1, 7);
    for (const auto& [type, size] : {std::pair{0, 2010}, {2, 32}, {4, 2042}, {5, 2010}}) {
        SCOPED_TRACE(type);
        const auto setupper = unit.MakeEntrySetupper(type, 0);
        ASSERT_TRUE(setupper->Prepare());
        ASSERT_EQ(setupper->GetDataLength(), size);
        EXPECT_EQ(setupper->GetFormat(), setupper->GetData()[0] << 8 | setupper->GetData()[1]);
        EXPECT_FALSE(setupper->IsLocked());
        const std::vector<Bytes> frames = libmsg::BuildLibPUT1Msg(unit, *setupper);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(Bytes(frames[0].begin(), frames[0].begin() + 11),
                  (Bytes{0xF0, 0x7D, 0x07, 0x00, 0x00, 0x38, 0x12, 0x01, static_cast<std::uint8_t>(0x10 | type), 0, 0}));
    }
    EXPECT_FALSE(CZKT09MidiDevInfo(1, zkt09::kUnitCount).MakeEntrySetupper(4, 0)->Prepare());
}

// A memory name is the 16 characters given; without one nothing leaves.
TEST_F(LibSetupperKp9, AMemoryNameIsTheNameGiven)
{
    CZKT09LibMemoryNameSetupper setupper(0, 7, 3);
    EXPECT_FALSE(setupper.Prepare());
    setupper.SetName("Monitor Mix 3   ");
    ASSERT_TRUE(setupper.Prepare());
    EXPECT_EQ(std::string(setupper.Data().begin(), setupper.Data().end()), "Monitor Mix 3   ");
    EXPECT_EQ(setupper.GetFormat(), 'M' << 8 | 'o');
    EXPECT_EQ(setupper.MakeHeader(19), libmsg::EntryHeader(3, 'M' << 8 | 'o', false, 19));
}

} // namespace
