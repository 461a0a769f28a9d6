#include "app/CEmuConsoleSystem.h"

#include "app/bridge/EmuBridge.h"
#include "app/emu/CEmuProjectService.h"
#include "console/library/CLibValueCtrl.h"
#include "console/library/LibTarget.h"
#include "tests/app/ZiraAnnouncements.h"
#include "console/library/LibWalkers.h"
#include "console/params/CProjPrm.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/params/CUsrPrmRW.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmImageDefaults.h"
#include "console/stage/CZiraInfoPrms.h"
#include "console/stage/CZiraSplitDevInfoManager.h"
#include "framework/LVariData.h"
#include "tests/console/files/FilesTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace {

constexpr prm::Address kFader = 0x04000008; // channel 1 fader
constexpr prm::Address kAux3Fader = 0x07020008;

std::vector<std::uint8_t> Bytes(const LVariData& data)
{
    const auto* begin = static_cast<const std::uint8_t*>(data.GetBuffer());
    return std::vector<std::uint8_t>(begin, begin + data.GetLength());
}

LVariData Data(const std::vector<std::uint8_t>& bytes)
{
    LVariData data;
    data.Append(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return data;
}

class EmuProjectServiceTest : public ::testing::Test {
protected:
    void SetUp() override { system->Start(); }

    std::vector<std::uint8_t> Save()
    {
        LVariData buffer;
        EXPECT_TRUE(EmuSaveProjectToMemory(buffer));
        return Bytes(buffer);
    }

    std::unique_ptr<CEmuConsoleSystem> system = std::make_unique<CEmuConsoleSystem>();
};

// Counts the elements of a strip block that the strip's target has and lacks.
class CCountStrip : public CLibValueCtrlCh {
public:
    using CLibValueCtrlCh::CLibValueCtrlCh;
    void VisitValue(const SPrmDesc* /*desc*/, void* /*member*/, int param, int element) override
    {
        ++(TargetHas(param, element) ? had : lacked);
    }
    int had = 0;
    int lacked = 0;
};

// A save takes the strip blocks from the console memory, which the live
// store works over: no refresh is needed as long as a block holds only what
// its strip has, so that no value of a parameter the strip lacks (which
// would have to be saved as its default) can stand in it.
TEST_F(EmuProjectServiceTest, AnOutputStripBlockHoldsOnlyWhatItsStripHas)
{
    struct SStrips {
        int kind;
        int count;
        int offset;
        int size;
        ELibShape shape;
    };
    const SStrips strips[] = {{lib::kTargetMain, 2, 8 + 9880, 156, ELibShape::kMain},
                              {lib::kTargetMainC, 1, 8 + 10192, 156, ELibShape::kMain},
                              {lib::kTargetAux, 8, 8 + 10348, 160, ELibShape::kAux},
                              {lib::kTargetMtx, 4, 8 + 11628, 128, ELibShape::kMtx}};
    std::vector<std::uint8_t> image(15868);
    for (const SStrips& run : strips) {
        for (int n = 0; n < run.count; ++n) {
            SCOPED_TRACE(run.kind * 100 + n);
            CCountStrip count(system->GetCurrentScene(), run.kind, n);
            LibWalk(std::span(image.data() + run.offset + run.size * n, static_cast<std::size_t>(run.size)),
                    run.shape, count);
            EXPECT_GT(count.had, 50);
            EXPECT_EQ(count.lacked, 0);
        }
    }
}

TEST_F(EmuProjectServiceTest, ALoadBringsTheSavedMixBack)
{
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kFader, -100, kPrmFlagsAll));
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kAux3Fader, -250, kPrmFlagsAll));
    const std::vector<std::uint8_t> saved = Save();
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kFader, 0, kPrmFlagsAll));
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kAux3Fader, 0, kPrmFlagsAll));

    ASSERT_TRUE(EmuLoadProjectFromMemory(Data(saved)));
    EXPECT_EQ(system->GetCurrentScene().Get(kFader), -100);
    EXPECT_EQ(system->GetCurrentScene().Get(kAux3Fader), -250);
    EXPECT_EQ(Save(), saved);
}

TEST_F(EmuProjectServiceTest, AFreshlyStartedConsoleSavesWhatItLoadedByteForByte)
{
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kFader, -300, kPrmFlagsAll));
    const std::vector<std::uint8_t> saved = Save();
    system.reset();
    system = std::make_unique<CEmuConsoleSystem>();
    system->Start();
    ASSERT_NE(Save(), saved);
    ASSERT_TRUE(EmuLoadProjectFromMemory(Data(saved)));
    EXPECT_EQ(Save(), saved);
}

TEST_F(EmuProjectServiceTest, ADamagedFileChangesNothing)
{
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kFader, -100, kPrmFlagsAll));
    std::vector<std::uint8_t> saved = Save();
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kFader, -200, kPrmFlagsAll));
    const std::vector<std::uint8_t> before = Save();
    saved.resize(saved.size() - 100); // the outer sizes now run past the end
    EXPECT_FALSE(EmuLoadProjectFromMemory(Data(saved)));
    EXPECT_EQ(system->GetCurrentScene().Get(kFader), -200);
    EXPECT_EQ(Save(), before);
    EXPECT_FALSE(EmuLoadProjectFromMemory(Data({})));
    EXPECT_EQ(Save(), before);
}

TEST_F(EmuProjectServiceTest, PortBlocksOfALoadedProjectAreAppliedAfterTheLoad)
{
    CZiraInfo& a = GetZiraInfo(CZiraInfo::kPortA);
    CZiraInfo& b = GetZiraInfo(CZiraInfo::kPortB);
    a.Reset(7);
    b.Reset(3);
    const std::vector<std::uint8_t> saved = Save();
    a.Reset(-1);
    b.Reset(-1);
    CZiraInfoPrms stale;
    stale.ResetToModel(5);
    StorePendingZiraPortBlock(CZiraInfo::kPortB, stale.Block()); // left from before: never applied

    ASSERT_TRUE(EmuLoadProjectFromMemory(Data(saved)));
    EXPECT_FALSE(a.IsPending());
    EXPECT_FALSE(b.IsPending());
    EXPECT_STREQ(CZiraModelInfo(static_cast<const CZiraInfoPrms&>(a)).GetModelName(), "NB-70M");
    EXPECT_EQ(b.GetModelCode(), kZiraCodeNB26);
    // The input kinds followed: the NB-26's eight inputs on port B are analog.
    EXPECT_EQ(system->GetCurrentScene().Get(0x01000000 | (40 + 7) << 16), 1);
    EXPECT_EQ(system->GetCurrentScene().Get(0x01000000 | (40 + 8) << 16), 0);
    a.Reset(-1);
    b.Reset(-1);
}

TEST_F(EmuProjectServiceTest, ALoadAnnouncesOnlyThePortsItChanges)
{
    CZiraInfo& b = GetZiraInfo(CZiraInfo::kPortB);
    const std::vector<std::uint8_t> saved = Save();
    struct SCase {
        const char* what;
        std::int32_t portB; // port B's unit before the load; -1 the one saved
        std::vector<std::int32_t> ports;
    };
    const SCase cases[] = {
        {"the ports as saved", -1, {}},
        {"port B changed since", 3, {CZiraInfo::kPortB}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.portB >= 0) {
            b.Reset(c.portB);
        }
        test::ZiraAnnouncements heard;
        ASSERT_TRUE(EmuLoadProjectFromMemory(Data(saved)));
        EXPECT_EQ(heard.ports, c.ports);
        EXPECT_EQ(heard.refreshes, static_cast<int>(c.ports.size()));
        EXPECT_EQ(b.GetModelCode(), kZiraCodeNB62);
        // Port B's NB-62: its sixteen inputs analog, the rest none.
        EXPECT_EQ(system->GetCurrentScene().Get(0x01000000 | (40 + 15) << 16), 1);
        EXPECT_EQ(system->GetCurrentScene().Get(0x01000000 | (40 + 16) << 16), 0);
    }
    EXPECT_EQ(Save(), saved);
}

TEST_F(EmuProjectServiceTest, TheStartAppliesTheInputKindsAndPutsTheVirtualKP9OnPortB)
{
    // Port B's NB-62: its sixteen inputs analog, the rest none.
    ASSERT_EQ(GetZiraInfo(CZiraInfo::kPortB).GetModelCode(), kZiraCodeNB62);
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), 0x01000000 | (40 + 3) << 16, 0, kPrmFlagsAll));
    system.reset();
    system = std::make_unique<CEmuConsoleSystem>();
    system->Start();
    EXPECT_EQ(system->GetCurrentScene().Get(0x01000000 | (40 + 3) << 16), 1);
    EXPECT_EQ(system->GetCurrentScene().Get(0x01000000 | (40 + 16) << 16), 0);

    CZiraSplitUnitInfo& list = GetZiraSplitDevManager(1).GetUnitList();
    list.Refresh();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetIdAt(0), 1);
    EXPECT_EQ(list.At(0)->serial, 0u);
}

} // namespace

namespace {

// The system parameter element whose value stands at the system image's byte.
prm::Address AddressAt(CSysPrmRW& store, int offset)
{
    for (int param = 11; param <= 24; ++param) {
        for (int element = 0; element < 84; ++element) {
            SPrmResolved resolved;
            const prm::Address address = SysPrmAddress(param, 0, element);
            if (store.Resolve(address, resolved) && resolved.member == store.GetRecord() + offset) {
                return address;
            }
        }
    }
    return prm::kNoAddress;
}

TEST_F(EmuProjectServiceTest, TheGlobalRecallFilterComesBackWithTheSceneMemory)
{
    CSysPrmRW& store = system->GetSysStores().Ui();
    // Input channel 32's flag and the first input-channel filter value.
    const prm::Address channel32 = AddressAt(store, 13 + 31);
    const prm::Address value = AddressAt(store, 13 + 60);
    ASSERT_NE(channel32, prm::kNoAddress);
    ASSERT_NE(value, prm::kNoAddress);
    const std::int32_t flag = store.Get(channel32) == 0 ? 1 : 0;
    const std::int32_t setting = store.Get(value) == 0 ? 1 : 0;
    ASSERT_TRUE(SetPrmWithFlags(store, channel32, flag, kPrmFlagsAll));
    ASSERT_TRUE(SetPrmWithFlags(store, value, setting, kPrmFlagsAll));
    const std::vector<std::uint8_t> saved = Save();
    ASSERT_TRUE(SetPrmWithFlags(store, channel32, 1 - flag, kPrmFlagsAll));
    ASSERT_TRUE(SetPrmWithFlags(store, value, 1 - setting, kPrmFlagsAll));

    ASSERT_TRUE(EmuLoadProjectFromMemory(Data(saved)));
    EXPECT_EQ(store.Get(channel32), flag);
    EXPECT_EQ(store.Get(value), setting);
}

} // namespace

namespace {

// A console file's user block: the current user with the user preference
// record "PREF"/"COM " given.
std::vector<std::uint8_t> WithUserBlock(const std::vector<std::uint8_t>& saved, const test::Bytes& preferences)
{
    using test::Section;
    const test::Bytes block =
        Section("USER", Section("CUR ", Section("USER", Section("PREF", Section("COM ", preferences)))));
    // Behind the last top section, inside the root chunk.
    std::vector<std::uint8_t> file = saved;
    file.insert(file.end(), block.begin(), block.end());
    const auto size = static_cast<std::uint32_t>(file.size() - 8);
    for (int i = 0; i < 4; ++i) {
        file[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
    }
    return file;
}

TEST_F(EmuProjectServiceTest, AConsoleFilesCurrentUserGivesItsPreferences)
{
    // User parameter 26 (record byte 263) comes from the preference record's byte 7.
    constexpr prm::Address kPreference26 = 0x1800001A;
    CUsrPrmRW& user = system->GetSysStores().CurrentUser();
    const SPrmDesc* desc = prm::UserParamDescriptor(26, 0);
    ASSERT_NE(desc, nullptr);
    const std::int32_t before = user.Get(kPreference26);
    const std::int32_t wanted = before == desc->maximum ? desc->minimum : desc->maximum;
    const test::Bytes preferences = {0, 0, 0, 1, 0, 0, 0, static_cast<std::uint8_t>(wanted)};
    ASSERT_TRUE(EmuLoadProjectFromMemory(Data(WithUserBlock(Save(), preferences))));
    EXPECT_EQ(user.Get(kPreference26), wanted);
}

// A save and a load hand the snapshot a block that still holds the last
// one's state: whatever it held, the snapshot lays the same bytes over it,
// with a user logged in and with none.
TEST_F(EmuProjectServiceTest, ASnapshotLaysEveryByteOfTheState)
{
    CEmuProjectService service(system->GetRecords(), system->GetSysStores(), system->GetLiveMix());
    for (const int loggedIn : {0, 0xFF}) {
        SCOPED_TRACE(loggedIn);
        system->GetRecords().Proj().GetConsoleImage()[project::kLoggedInUserOffset] =
            static_cast<std::uint8_t>(loggedIn);
        auto cleared = std::make_unique<project::SProjectState>();
        auto filled = std::make_unique<project::SProjectState>();
        std::memset(static_cast<void*>(filled.get()), 0xA5, sizeof(project::SProjectState));
        service.Snapshot(*cleared);
        service.Snapshot(*filled);
        EXPECT_EQ(std::memcmp(cleared.get(), filled.get(), sizeof(project::SProjectState)), 0);
    }
}

} // namespace

namespace {

constexpr prm::Address NetAddress(int param, int element)
{
    return prm::MakeAddress(prm::kBlockNet, 0, element, param);
}

// Sets every stored network parameter to its maximum through the network store.
void MaximiseNetwork()
{
    for (int param = 0; param <= 10; ++param) {
        for (int e = 0; e < prm::NetParamDescriptor(param, -1)->count; ++e) {
            std::int32_t mn = 0;
            std::int32_t mx = 0;
            ASSERT_TRUE(GetNetPrmRW().GetRange(NetAddress(param, e), mn, mx));
            ASSERT_TRUE(GetNetPrmRW().SetClamped(NetAddress(param, e), mx));
        }
    }
}

} // namespace

// The file has no chunk of the network section: a load puts the present
// section back through the network store (its listeners re-read), so the
// settings survive a load; another console's file does not bring its own.
TEST_F(EmuProjectServiceTest, TheNetworkSettingsSurviveALoadAndAreNotInTheFile)
{
    EXPECT_EQ(GetNetPrmRW().Get(NetAddress(11, 0)), -1);
    EXPECT_EQ(GetNetPrmRW().Get(NetAddress(2, 3)), 100);
    const std::vector<std::uint8_t> plain = Save();
    MaximiseNetwork();
    const std::vector<std::uint8_t> saved = Save();
    EXPECT_EQ(saved, plain);
    ASSERT_TRUE(EmuLoadProjectFromMemory(Data(saved)));
    for (int param = 0; param <= 10; ++param) {
        for (int e = 0; e < prm::NetParamDescriptor(param, -1)->count; ++e) {
            SCOPED_TRACE(param * 100 + e);
            std::int32_t mn = 0;
            std::int32_t mx = 0;
            ASSERT_TRUE(GetNetPrmRW().GetRange(NetAddress(param, e), mn, mx));
            EXPECT_EQ(GetNetPrmRW().Get(NetAddress(param, e)), mx);
        }
    }
    system.reset();
    system = std::make_unique<CEmuConsoleSystem>();
    system->Start();
    ASSERT_TRUE(EmuLoadProjectFromMemory(Data(saved)));
    EXPECT_EQ(GetNetPrmRW().Get(NetAddress(7, 0)), 1);
    EXPECT_EQ(GetNetPrmRW().Get(NetAddress(10, 0)), 0);
}
