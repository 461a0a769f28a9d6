/*
 * Drives the console link against a simulated console on the virtual MIDI back end, checking the
 * exact system-exclusive messages that leave and what incoming ones change. Connect creates the
 * simulator endpoint, rescans so the "KQ-52" ports appear, opens them, sets the fixture's online
 * routing and drops what the opening sent. Sent then drains everything the simulator has received
 * since the last drain. Incoming messages are applied only when m_loop.RunPending runs the posted
 * work, and ticks move meters and listeners. One test instead opens the ports against a stalled
 * socket peer, so that it can fill the outbox.
 */
#include "app/link/CConsoleLink.h"

#include "AppTestSupport.h"
#include "app/CEmuConsoleSystem.h"
#include "app/link/CLibMsgParsers.h"
#include "app/link/CLinkStores.h"
#include "console/kp9/CPrmListenerZKT09.h"
#include "console/kp9/CZKT09CopyManager.h"
#include "console/kp9/CZKT09MemoryManager.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"
#include "console/library/CLibManager.h"
#include "console/link/CLibPUT1Msg.h"
#include "console/link/LibMsgFrames.h"
#include "console/meter/CLevelMeterListener.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/params/CPrmListener.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/screens/library/LibHousekeeping.h"
#include "console/screens/scene/CSceneManager.h"
#include "console/stage/CPrmZKT70RW.h"
#include "framework/LMidiSystem.h"
#include "tests/support/StalledSocketPeer.h"
#include "tools/consolesim/VirtualConsoleEndpoint.h"

#include <chrono>
#include <random>
#include <thread>

namespace {

using consolesim::Bytes;

// The application with a simulated console on the virtual back end, its
// ports open and the online routing current.
class ConsoleLinkTest : public test::AppFixture {
protected:
    // Launch must come first so that GetMidi has a back end; the cast fails the test unless the
    // configuration chose the virtual one.
    void SetUp() override
    {
        Launch();
        m_backEnd = dynamic_cast<platform::MidiBackEndVirtual*>(&m_app->GetMidi().GetBackEnd());
        ASSERT_NE(m_backEnd, nullptr);
    }
    void TearDown() override
    {
        // The ports close before the endpoint is destroyed, so the link does not write to a
        // destroyed simulator; without a Connect, resetting a null endpoint does nothing.
        Link().ClosePorts();
        m_endpoint.reset();
    }

    void Connect(consolesim::SimSettings settings = {})
    {
        m_endpoint = std::make_unique<consolesim::VirtualConsoleEndpoint>(*m_backEnd, settings);
        m_app->GetMidi().Rescan();
        ASSERT_TRUE(Link().OpenPorts(m_app->GetMidi().GetInDevices().FindByName("KQ-52"),
                                     m_app->GetMidi().GetOutDevices().FindByName("KQ-52")));
        Link().SetRouting(&m_online);
        (void)Sim().TakeReceived();  // the port's opening
    }

    CConsoleLink& Link() { return m_app->GetConsole().GetLink(); }
    consolesim::SimulatedConsole& Sim() { return m_endpoint->Console(); }
    CCurSceneRW& Scene() { return m_app->GetConsole().GetCurrentScene(); }
    std::vector<Bytes> Sent() { return Sim().TakeReceived(); }

    platform::MidiBackEndVirtual* m_backEnd = nullptr;
    std::unique_ptr<consolesim::VirtualConsoleEndpoint> m_endpoint;
    CLinkRoutingOnline m_online;
};

class CountingListener : public CPrmListener {
public:
    void OnValueChanged() override { ++changes; }
    int changes = 0;
};

} // namespace

TEST_F(ConsoleLinkTest, ParametersLeaveAsExactDataSetsBeforeAnyIdentity)
{
    Connect();
    // The third byte of each message is the device byte, which stays 0x10 until an identity reply
    // names another.
    Link().SendConsoleParam(prm::Address{0x04000008}, -32768);
    Link().SendConsoleParam(prm::Address{0x04000008}, 0);
    Link().SendConsoleParam(prm::Address{0x12000000}, 1200);
    // Four sends give three messages, because an address with no console mapping produces none.
    Link().SendConsoleParam(prm::Address{0x14000000}, 5);  // no mapping: nothing
    const std::vector<Bytes> expected{
        {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x04, 0x00, 0x00, 0x16, 0x40, 0x00, 0x26, 0xF7},
        {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x04, 0x00, 0x00, 0x16, 0x00, 0x00, 0x66, 0xF7},
        {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x0F, 0x00, 0x00, 0x00, 0x09, 0x30, 0x38, 0xF7},
    };
    EXPECT_EQ(Sent(), expected);
}

TEST_F(ConsoleLinkTest, TheIdentityReplyNamesTheDeviceByte)
{
    consolesim::SimSettings settings;
    settings.device = 0x11;
    Connect(settings);
    Link().SendIdentityRequest();
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}}));
    // The identity reply is applied only when the loop runs the posted work; until then the old
    // device byte stands.
    m_loop.RunPending();
    EXPECT_EQ(Link().GetReceiver().GetDeviceByte(), 0x11);
    Link().SendConsoleParam(prm::Address{0x04000008}, 0);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][2], 0x11);
}

TEST_F(ConsoleLinkTest, KP9ParametersAndLinkMessagesLeaveExactly)
{
    Connect();
    // 1<<27 | 5<<20 | 1<<19 | 3<<13 | 2 is 0x08586002, the same value as the address built in
    // KP9ValuesLeaveOnlyThroughTheCurrentStore.
    const std::uint32_t id = 1u << 27 | 5u << 20 | 1u << 19 | 3u << 13 | 2u;
    EXPECT_TRUE(Link().SendUnitParam(id, 9));
    EXPECT_TRUE(Link().SendCurrentSceneNumber(300));
    EXPECT_TRUE(Link().SendConsoleGET1(0x22000010, 13));
    // SendLibEntryAck has no result to check; its message is the fourth one expected.
    Link().SendLibEntryAck(6, 130, 1);
    const std::vector<Bytes> expected{
        {0xF0, 0x7D, 0x05, 0x00, 0x00, 0x38, 0x12, 0x01, 0x00, 0x03, 0x02, 0x09, 0x71, 0xF7},
        {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x22, 0x00, 0x00, 0x08, 0x02, 0x2C, 0x28, 0xF7},
        {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x11, 0x22, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x0D, 0x41, 0xF7},
        {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x21, 0x06, 0x00, 0x00, 0x01, 0x02, 0x01, 0x55, 0xF7},
    };
    EXPECT_EQ(Sent(), expected);
}

TEST_F(ConsoleLinkTest, AnEditLeavesAsItsDataSet)
{
    Connect();
    // The store address and the console's address differ: 0x04030006 lands at 0x04030014 in the
    // simulator's memory, just as 0x04000008 pairs with 0x04000016 in the other tests.
    ASSERT_TRUE(SetPrmWithFlags(Scene(), 0x04030006, 1, 15));  // channel 3 on
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x04, 0x03, 0x00, 0x14, 0x01, 0x64, 0xF7}));
    // The console's memory now holds it.
    EXPECT_EQ(Sim().Read(0x04030014, 1), (Bytes{1}));
}

TEST_F(ConsoleLinkTest, ACommandLeavesWithoutValueBytesAndAWaitingSendReturnsOnceSent)
{
    Connect();
    Scene().PostDspCmd(4, 5);
    const std::uint8_t data[] = {1, 2};
    // With the wait flag set, the call returns once the data is sent, so both messages are already
    // in the simulator when Sent drains it.
    EXPECT_TRUE(Link().SendConsolePUT1(0x22000001, data, true));
    const std::vector<Bytes> expected{
        {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x0E, 0x04, 0x05, 0x00, 0x69, 0xF7},
        {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x22, 0x00, 0x00, 0x01, 0x01, 0x02, 0x5A, 0xF7},
    };
    EXPECT_EQ(Sent(), expected);
}

TEST_F(ConsoleLinkTest, ASystemSettingLeavesAndOneFromTheConsoleDoesNot)
{
    Connect();
    CPrmFlagRW& ui = m_app->GetConsole().GetSysStores().Ui();
    // Writing the opposite of the current value guarantees a change, so a message must leave
    // whatever the stored setting was.
    const std::int32_t value = ui.Get(0x17000000) == 0 ? 1 : 0;
    ASSERT_TRUE(SetPrmWithFlags(ui, 0x17000000, value, 13));
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Bytes 7 to 11 hold the console-side address and the value; the store's 0x17000000 travels as
    // 0x10000000, which is also the address the simulator answers on below.
    EXPECT_EQ(Bytes(sent[0].begin() + 7, sent[0].begin() + 12), (Bytes{0x10, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(value)}));
    // Back from the console: stored, not sent.
    Sim().SendValue(0x10000000, 1 - value, 1);
    m_loop.RunPending();
    EXPECT_EQ(ui.Get(0x17000000), 1 - value);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ConsoleLinkTest, AConsoleChangeIsAppliedAndNotifiedButNeverSentBack)
{
    Connect();
    // The meter request that going online asks for leaves first.
    Tick();
    Tick();
    (void)Sent();
    CountingListener listener;
    (void)listener.BindAddress(0x04000008);
    const std::int32_t before = Scene().Get(0x04000008);
    // The level is chosen to differ from the current one, so the listener must see a change.
    const std::int32_t level = before == -100 ? -200 : -100;
    // Only the low 14 bits go on the wire: -100 & 0x3FFF is 16284, and the receiver turns it back
    // into -100.
    Sim().SendValue(0x04000016, level & 0x3FFF, 2);
    m_loop.RunPending();
    EXPECT_EQ(Scene().Get(0x04000008), level);
    Tick();
    Tick();
    EXPECT_GE(listener.changes, 1);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ConsoleLinkTest, ANegativeLevelFromTheConsoleIsItsLow14Bits)
{
    // The simulator's "value 0x04000016 -300 2": CH 1's fader to -30.0 dB.
    Connect();
    Tick();
    Tick();
    // The value is passed unmasked here, and the store still reads -300.
    Sim().SendValue(0x04000016, -300, 2);
    m_loop.RunPending();
    EXPECT_EQ(Scene().Get(0x04000008), -300);
}

TEST_F(ConsoleLinkTest, TheRoutingFollowsTheConnectionState)
{
    Connect();
    COnlineManager& manager = m_app->GetLink();
    // Setting the state switches the receiver's routing: online uses the online routing,
    // synchronising uses the transfer routing, and closing uses none.
    manager.SetState(COnlineManager::kStateOnline);
    manager.SetSyncState(manager.States().online);
    EXPECT_EQ(Link().GetReceiver().GetRouting(), &Link().GetOnlineRouting());
    Sim().SendValue(0x04050014, 1, 1);
    m_loop.RunPending();
    EXPECT_EQ(Scene().Get(0x04050006), 1);
    m_app->GetLink().SetState(COnlineManager::kStateSynchronising);
    EXPECT_EQ(Link().GetReceiver().GetRouting(), &Link().GetTransferRouting());
    m_app->GetLink().SetState(COnlineManager::kStateClosing);
    EXPECT_EQ(Link().GetReceiver().GetRouting(), nullptr);
    // With no routing this message is dropped, so the value set while online stays 1.
    Sim().SendValue(0x04050014, 0, 1);
    m_loop.RunPending();
    EXPECT_EQ(Scene().Get(0x04050006), 1);
}

TEST_F(ConsoleLinkTest, OtherDevicesAndBrokenMessagesChangeNothing)
{
    consolesim::SimSettings settings;
    settings.otherDevice = 0x12;
    Connect(settings);
    const prm::MixSceneSpan image = Scene().GetImage();
    const std::vector<std::uint8_t> before(image.begin(), image.end());
    Sim().SendValue(0x04000016, 5, 2);  // another device byte
    // The first value went out while otherDevice was 0x12; it is reset to -1 before the raw
    // messages below.
    Sim().Settings().otherDevice = -1;
    const std::uint8_t truncated[] = {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x04, 0x00, 0x00, 0x16, 0x05};
    Sim().SendRaw(truncated);  // ends without F7 ...
    const std::uint8_t interrupted[] = {0x90, 0x40, 0x40};  // ... then a note breaks it off
    Sim().SendRaw(interrupted);
    const std::uint8_t shortBody[] = {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0xF7};
    Sim().SendRaw(shortBody);
    const std::uint8_t tenBytes[] = {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x04, 0x00, 0x00, 0x16, 0xF7};
    Sim().SendRaw(tenBytes);
    const std::uint8_t otherModel[] = {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x25, 0x12, 0x04, 0x00, 0x00, 0x16, 0x05, 0x00, 0xF7};
    Sim().SendRaw(otherModel);
    const std::uint8_t brokenIdentity[] = {0xF0, 0x7E, 0x10, 0x06, 0x02, 0x7D, 0x24, 0x03, 0x00, 0x01, 0, 0, 0, 0, 0xF7};
    Sim().SendRaw(brokenIdentity);
    Bytes oversized{0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x04, 0x00, 0x00, 0x16};
    // Padded with 0x01 up to 2000 bytes before the F7, which makes a message of 2001 bytes.
    oversized.resize(2000, 0x01);
    oversized.push_back(0xF7);
    Sim().SendRaw(oversized);
    // A fixed seed makes the 200 noise messages, each 1 to 64 bytes long, the same on every run.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        Bytes noise(1 + random() % 64);
        for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(random());
        Sim().SendRaw(noise);
    }
    m_loop.RunPending();
    Tick();
    // None of the variants may change the scene image or the device byte, or make the link answer.
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.end()), before);
    EXPECT_EQ(Link().GetReceiver().GetDeviceByte(), 0x10);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ConsoleLinkTest, AnsweredRequestsArePostedAndSplitOnTheMainThread)
{
    Connect();
    CLinkRoutingTransfer transfer;
    // The local transfer routing replaces the fixture's online routing for the rest of the test
    // and expects the block at 0x04020000.
    Link().SetRouting(&transfer);
    transfer.SetExpectedBlock(0x04020000);
    const Bytes names{'A', 'B', 'C', 'D', 'E', 'F'};
    Sim().Seed(0x04020000, names);
    EXPECT_TRUE(Link().SendConsoleGET1(0x04020000, 6));
    m_loop.RunPending();
    // The six answered bytes land one per sub-address, 0 to 5, of that block.
    for (int sub = 0; sub < 6; ++sub) EXPECT_EQ(Scene().Get(prm::MakeAddress(4, 2, sub, 0)), names[sub]);
}

TEST_F(ConsoleLinkTest, ClosingThePortsStopsTheInput)
{
    Connect();
    Link().ClosePorts();
    EXPECT_FALSE(Link().IsOutputOpen());
    Sim().SendValue(0x04000016, 5, 2);
    m_loop.RunPending();
    // This is sent after closing, and none of it may reach the simulator.
    Link().SendConsoleParam(prm::Address{0x04000008}, 0);
    // The meter request of the closing port only.
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // 11 + 64 + 2 is the size that LastMeterRequest below looks for.
    EXPECT_EQ(sent[0].size(), 11u + 64u + 2u);
}

TEST_F(ConsoleLinkTest, LibraryControlEditAndUnitMessagesLeaveExactly)
{
    Connect();
    EXPECT_TRUE(Link().SendLibCtrlMsg(64, -1, -1, -1));
    EXPECT_TRUE(Link().SendLibCtrlMsg(0, 5, 6, 0));   // MAIN C: channel 2, code 16
    EXPECT_TRUE(Link().SendLibCtrlMsg(6, 130, -1, 3));
    // Seven calls give five messages, because the two refused edits send nothing.
    EXPECT_TRUE(Link().SendLibEditPUT1(6, 3, 4));     // clear: no data
    EXPECT_FALSE(Link().SendLibEditPUT1(6, 3, 0));    // a rename without a name is not sent
    EXPECT_FALSE(Link().SendLibEditPUT1(6, 3, 6));    // recall notices never leave
    EXPECT_TRUE(Link().SendUnitLibRequest(0, 7, 4, 0));
    Bytes clear{0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x23, 0x06, 0x00, 0x00, 0x00, 0x03, 0x04};
    // The clear message is the 14 bytes above, 13 zeros and two closing bytes, 29 bytes in all.
    clear.insert(clear.end(), 13, 0x00);
    clear.push_back(0x50);
    clear.push_back(0xF7);
    const std::vector<Bytes> expected{
        {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x28, 0x40, 0x01, 0x00, 0x7F, 0x7F, 0x19, 0xF7},
        {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x28, 0x00, 0x01, 0x00, 0x00, 0x05, 0x05, 0x02, 0x02, 0x10, 0x39, 0xF7},
        {0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x28, 0x06, 0x01, 0x00, 0x01, 0x02, 0x05, 0x01, 0x03, 0x45, 0xF7},
        clear,
        {0xF0, 0x7D, 0x07, 0x00, 0x00, 0x38, 0x11, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x6C, 0xF7},
    };
    EXPECT_EQ(Sent(), expected);
}

// A library message is a series of frames, and the console drops one with a
// frame missing. A console whose outbox has room for some of the frames but
// not for all of them gets none; with room for all it gets them all.
TEST_F(ConsoleLinkTest, ALibraryMessageTheOutboxCannotHoldLeavesNoFrame)
{
    // This test does not Connect: the ports open against a peer whose socket can be filled, and
    // m_endpoint stays null.
    test::StalledSocketPeer peer(*m_backEnd, "lib-frames");
    ASSERT_TRUE(peer.Connect());
    m_app->GetMidi().Rescan();
    ASSERT_TRUE(Link().OpenPorts(m_app->GetMidi().GetInDevices().FindByName("KQ-52"),
                                 m_app->GetMidi().GetOutDevices().FindByName("KQ-52")));
    const auto setupper = Link().DevInfo().MakeEntrySetupper(libmsg::kKindCurrentScene, 0);
    ASSERT_NE(setupper, nullptr);
    const auto frames = libmsg::BuildLibPUT1Msg(Link().DevInfo(), *setupper);
    // There are more than ten frames, so 1024 bytes of room can hold some of them but not all.
    ASSERT_GT(frames.size(), 10u);
    std::size_t bytes = 0;
    for (const auto& frame : frames) bytes += frame.size();
    // Room for a few frames of the current mix, not for the whole of it.
    ASSERT_TRUE(peer.FillLeaving(1024));
    const platform::MidiBacklog filled = peer.Backlog();
    // The link refuses the whole message rather than queue part of it, so the backlog stays
    // unchanged.
    EXPECT_FALSE(Link().SendLibEntry(libmsg::kKindCurrentScene, 0));
    EXPECT_EQ(peer.Backlog().pending, filled.pending);

    // Drained, the console reads what the filling sent and nothing of the
    // refused message; then the whole message goes.
    EXPECT_TRUE(peer.Drain() == peer.Accepted());
    ASSERT_TRUE(test::WaitFor([&] { return peer.Backlog().pending == 0; }));
    // The bytes taken so far, so the difference after the second send counts that message alone.
    const std::size_t taken = peer.Backlog().taken;
    EXPECT_TRUE(Link().SendLibEntry(libmsg::kKindCurrentScene, 0));
    ASSERT_TRUE(test::WaitFor([&] { return peer.Backlog().pending == 0; }));
    // Every byte of every frame arrives, and nothing else.
    EXPECT_EQ(peer.Backlog().taken - taken, bytes);
}

// A rack leaves as its library's record of the current mix; a change that
// came from the console does not go back.
TEST_F(ConsoleLinkTest, ARackLeavesAsItsLibraryRecord)
{
    Connect();
    // With the second argument 1 the rack is not sent, and nothing leaves.
    EXPECT_FALSE(Link().SendGeqRack(1, 1));
    EXPECT_TRUE(Sent().empty());
    ASSERT_TRUE(Link().SendGeqRack(1, 0));
    const std::vector<Bytes> sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 13),
              (Bytes{0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x20, 0x44, 0x00, 0x00, 0x00, 0x01}));
    Bytes packed;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        // Each frame's payload lies after its first 11 bytes (27 in the first frame) and before
        // its last two; joined together, the payloads form the packed record.
        packed.insert(packed.end(), sent[i].begin() + 11 + (i == 0 ? 16 : 0), sent[i].end() - 2);
    }
    // The test expects 318 packed bytes, which once unpacked must equal the 278-byte record that
    // library 4 captures for the current mix.
    EXPECT_EQ(packed.size(), 318u);
    Bytes record(278, 0);
    CLibManager* geq = CLibManager::Find(4);
    ASSERT_NE(geq, nullptr);
    ASSERT_TRUE(geq->GetData().Capture(record, 0, 1));
    EXPECT_EQ(libmsg::Unpack7to8(packed), record);
}

TEST_F(ConsoleLinkTest, AUnitListGoesBackAsItCame)
{
    Connect();
    CEmuUnitStores& units = m_app->GetConsole().GetUnits();
    const Bytes wire{0x00, 0x01, 0x02, 0x09, 0x00, 0x09, 0x00, 0x00, 0x05, 0, 0, 0};
    // Stored as if it came from the console, the list comes back unchanged through WireUnitList.
    units.StoreZiraUnitList(1, 5, wire, 1);
    EXPECT_EQ(units.UnitIds(1), (std::vector<std::int32_t>{9}));
    EXPECT_EQ(units.WireUnitList(1), wire);
    EXPECT_FALSE(Link().SendUnitList(1, 5, 1));  // from the console: not sent back
    EXPECT_FALSE(Link().SendUnitList(1, 4, 0));  // only KP-9 lists
    EXPECT_TRUE(Link().SendUnitList(1, 5, 0));
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Bytes(sent[0].begin() + 7, sent[0].begin() + 13), (Bytes{0x30, 0x45, 0x00, 0x00, 0x00, 0x01}));
}

// The merge units' images stay on this side: an edit sends nothing, and the
// console software's start resets them to their defaults.
TEST_F(ConsoleLinkTest, MergeUnitEditsStayHereAndAResetRestoresTheDefaults)
{
    Connect();
    const prm::Address patch = zkt70::Address(1, zkt70::kBlockMergePatch, 9, 0, 1);
    const std::int32_t initial = GetCurZKT70PrmRW().Get(patch);
    ASSERT_TRUE(GetCurZKT70PrmRW().SetClamped(patch, 33));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(GetCurZKT70PrmRW().Get(patch), 33);
    m_app->GetConsole().GetUnits().ResetZKT70Unit(1);
    EXPECT_EQ(GetCurZKT70PrmRW().Get(patch), initial);
    // The merge patch's default is 1, so the reset is seen to restore a value other than 33.
    EXPECT_EQ(initial, 1);
}

// KP-9 edits leave through the current store only; the console's go into the images quietly.
TEST_F(ConsoleLinkTest, KP9ValuesLeaveOnlyThroughTheCurrentStore)
{
    Connect();
    const prm::Address address = 0x08000000 | 5 << 20 | 1 << 19 | 3 << 13 | 2;
    ASSERT_TRUE(GetCurZKT09PrmRW().SetClamped(address, 1));
    std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 11),
              (Bytes{0xF0, 0x7D, 0x05, 0x00, 0x00, 0x38, 0x12, 0x01, 0x00, 0x03, 0x02}));

    CPrmListenerZKT09 listener;
    (void)listener.BindAddress(address);
    // The remote store holds what the console sent, so writing it sends nothing.
    ASSERT_TRUE(GetRemoteZKT09PrmRW().SetClamped(address, 0));
    EXPECT_TRUE(Sent().empty());
    // A tick carries the remote value to the bound listener.
    Tick();
    EXPECT_EQ(listener.GetCache(), 0);
}

// A memory name is asked for with the entry in the size field, the address
// ending in 00 00; the unit's answer fills the cached name.
TEST_F(ConsoleLinkTest, AMemoryNameIsAskedForByItsEntryInTheSizeField)
{
    Connect();
    // The simulator keeps the name under entry 3 of unit 4, while the manager asks for memory 2;
    // the request for memory 2 carries 3 where the next test's request for memory 0 carries 1.
    Sim().SetUnitMemoryName(4, 3, "CHORUS");
    CZKT09MemoryManager& memories = GetZKT09Model()->Memories();
    memories.RequestMemoryName(1, 4, 2);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0xF0, 0x7D, 0x04, 0x00, 0x00, 0x38, 0x11, 0x01, 0x13, 0x00, 0x00, 0x00, 0x00, 0x00,
                              0x03, 0x69, 0xF7}));
    m_loop.RunPending();
    char name[17] = {};
    ASSERT_TRUE(memories.GetMemoryName(1, 4, 2, name, true));
    EXPECT_STREQ(name, "CHORUS");
    char other[17] = {};
    // Memory 0 was never answered, so no name is cached for it.
    EXPECT_FALSE(memories.GetMemoryName(1, 4, 0, other, true));
}

// A rename sends the name given as a KP-9 library message of type 3; the unit's acknowledgement ends it.
TEST_F(ConsoleLinkTest, AMemoryRenameTravelsAsAKP9LibraryMessage)
{
    Connect();
    CZKT09MemoryManager& memories = GetZKT09Model()->Memories();
    // A name is read first, and the rename follows only after that answer has been run.
    memories.RequestMemoryName(1, 4, 0);
    std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0xF0, 0x7D, 0x04, 0x00, 0x00, 0x38, 0x11, 0x01, 0x13, 0x00, 0x00, 0x00, 0x00, 0x00,
                              0x01, 0x6B, 0xF7}));
    m_loop.RunPending();
    ASSERT_TRUE(memories.RenameMemory(1, 4, 2, "BRIDGE          "));
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 11),
              (Bytes{0xF0, 0x7D, 0x04, 0x00, 0x00, 0x38, 0x12, 0x01, 0x13, 0x00, 0x00}));
    // The header names entry 3 (the memory number); the 16 characters follow packed.
    EXPECT_EQ(sent[0][11], 0x00);
    EXPECT_EQ(sent[0][12], 0x03);
    // The packed name starts 27 bytes in, after the 11 header bytes and 16 more, and stops before
    // the last two bytes.
    const Bytes packed(sent[0].begin() + 27, sent[0].end() - 2);
    const Bytes name = libmsg::Unpack7to8(packed);
    EXPECT_EQ(std::string(name.begin(), name.end()), "BRIDGE          ");
    EXPECT_TRUE(memories.IsRenaming());
    // The acknowledgement is fed straight to a parser instead of coming from the simulator, so the
    // parser's Apply is what ends the rename.
    CZKT09LibReplyMsgParser reply(1, 4);
    const std::uint8_t ack[] = {0x00, 0x03, 0x01};
    ASSERT_EQ(reply.Feed(0x23, 0, ack, 3), CEmuMsgParser::kComplete);
    reply.Apply();
    EXPECT_FALSE(memories.IsRenaming());
}

// The simulated unit keeps a renamed memory's name and acknowledges it,
// which ends the rename; told not to answer, the rename stays open.
TEST_F(ConsoleLinkTest, TheSimulatedUnitAcknowledgesAMemoryRenameUnlessToldNotTo)
{
    Connect();
    CZKT09MemoryManager& memories = GetZKT09Model()->Memories();
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered);
        // In the first pass the simulator acknowledges; in the second it stays silent, and the
        // rename stays open.
        Sim().Settings().unansweredNames = !answered;
        memories.RequestMemoryName(1, 4, 0);
        m_loop.RunPending();
        const char* given = answered ? "VERSE           " : "OUTRO           ";
        ASSERT_TRUE(memories.RenameMemory(1, 4, 5, given));
        m_loop.RunPending();
        EXPECT_EQ(memories.IsRenaming(), !answered);
        // A request with port and unit -1 comes before the fresh read of memory 5; in both passes
        // memory 5 then reads back the 16 characters given.
        memories.RequestMemoryName(-1, -1, 0);
        memories.RequestMemoryName(1, 4, 5);
        m_loop.RunPending();
        char name[17] = {};
        ASSERT_TRUE(memories.GetMemoryName(1, 4, 5, name, false));
        EXPECT_EQ(std::string(name, 16), given);
    }
}

// A copy to two simulated units: each acknowledges its own image, the copy
// goes on to the next and ends with one transfer-end message to each. A
// unit told to stay silent keeps the copy waiting at that unit.
TEST_F(ConsoleLinkTest, ACopyRunsThroughTheSimulatedUnitsAcknowledgements)
{
    Connect();
    std::array<std::uint8_t, zkt09::kImageSize> source{};
    ASSERT_TRUE(InitZKT09UnitImage(source.data(), zkt09::kModeDefault, "SOURCE"));
    CZKT09CopyManager& copies = GetZKT09Model()->Copies();
    for (const int silentUnit : {-1, 4}) {
        SCOPED_TRACE(silentUnit);
        // A value of -1 silences no unit; 4 silences the second unit of the copy.
        Sim().Settings().unansweredImageUnit = silentUnit;
        const std::size_t before = Sim().UnitImagesReceived().size();
        CZiraSplitDevMap map;
        (void)map.Set(CZiraSplitDevMap::Bit(1, 2));
        (void)map.Set(CZiraSplitDevMap::Bit(1, 4));
        (void)map.Set(CZiraSplitDevMap::Bit(1, 6));
        copies.Start(source.data(), 15, map, nullptr, nullptr);
        // All three images arrive when no unit is silent; with unit 4 silent the copy stops after
        // that unit's image, two images in all.
        const std::size_t expected = before + (silentUnit < 0 ? 3 : 2);
        // Polls the loop for up to five seconds of real time, until the images have arrived and
        // the copy's running state matches the case.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while ((Sim().UnitImagesReceived().size() < expected || copies.IsRunning() != (silentUnit >= 0)) &&
               std::chrono::steady_clock::now() < deadline) {
            m_loop.RunPending();
        }
        const std::vector<consolesim::SimulatedConsole::SimUnitImage> images = Sim().UnitImagesReceived();
        std::vector<std::pair<int, int>> reached;
        for (std::size_t i = before; i < images.size(); ++i) {
            reached.emplace_back(images[i].port, images[i].unit);
            EXPECT_EQ(images[i].image.size(), static_cast<std::size_t>(zkt09::kImageSize));
        }
        const std::vector<std::pair<int, int>> all{{1, 2}, {1, 4}, {1, 6}};
        EXPECT_EQ(reached, (silentUnit < 0 ? all : std::vector<std::pair<int, int>>(all.begin(), all.begin() + 2)));
        EXPECT_EQ(copies.IsRunning(), silentUnit >= 0);
        copies.Cleanup();
        // Every unit of the copy is told that it ended: (port 1, 0x15, 0x7F, 0x7F), data 0.
        std::vector<int> ended;
        // After Cleanup, the end messages are picked out of everything sent by their size and by
        // bytes 5 and 7 to 11; byte 2 names the unit.
        for (const Bytes& message : Sent()) {
            if (message.size() == 14 && message[5] == 0x38 && message[7] == 0x01 && message[8] == 0x15 &&
                message[9] == 0x7F && message[10] == 0x7F && message[11] == 0x00) {
                ended.push_back(message[2]);
            }
        }
        // Unit 6 gets its end message even when the silent unit 4 kept the copy from reaching it.
        EXPECT_EQ(ended, (std::vector<int>{2, 4, 6}));
    }
}

// A whole image made here leaves as a KP-9 library message of type 4 in the unit's byte order.
TEST_F(ConsoleLinkTest, AKP9ImageLeavesBigEndianInFrames)
{
    Connect();
    std::array<std::uint8_t, zkt09::kImageSize> image{};
    ASSERT_TRUE(InitZKT09UnitImage(image.data(), zkt09::kModeDefault, "FRAMES"));
    // Bytes 42 and 43 are set in host order; on the wire they come back swapped.
    image[42] = 0x12;  // source 0's level, host order
    image[43] = 0x34;
    ASSERT_TRUE(GetZKT09Model()->Current().SetUnitImage(1, 2, image.data()));
    const std::vector<Bytes> sent = Sent();
    ASSERT_GT(sent.size(), 1u);
    Bytes packed;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        const Bytes& frame = sent[i];
        ASSERT_GT(frame.size(), 13u);
        EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 9), (Bytes{0xF0, 0x7D, 0x02, 0x00, 0x00, 0x38, 0x12, 0x01, 0x14}));
        // The payload offsets are the same as in the rack test: after 11 bytes (27 in the first
        // frame) and before the last two.
        packed.insert(packed.end(), frame.begin() + 11 + (i == 0 ? 16 : 0), frame.end() - 2);
    }
    const Bytes data = libmsg::Unpack7to8(packed);
    ASSERT_EQ(data.size(), static_cast<std::size_t>(zkt09::kImageSize));
    EXPECT_EQ(data[42], 0x34);
    EXPECT_EQ(data[43], 0x12);
    EXPECT_EQ(data[2012], image[2012]);  // header words as they are
    // The name is padded with spaces to eight characters.
    EXPECT_EQ(std::string(data.begin() + zkt09::kUnitName, data.begin() + zkt09::kUnitName + 8), "FRAMES  ");
}
namespace {

// The console's device information reads the current scene and the lock
// states of scene memory and libraries as link-control values.
TEST_F(ConsoleLinkTest, TheDeviceInformationReadsSceneAndLockStates)
{
    // Clearing all libraries at the start and again at the end keeps lock states from leaking
    // between tests.
    ClearAllLibraries(true);
    const CKQ64MidiDevInfoVari& info = Link().DevInfo();
    EXPECT_EQ(info.ReadParam(0x19000005), GetCurrentSceneNumber());
    for (std::uint32_t code = 6; code <= 17; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(info.ReadParam(0x19000000 | code), 0);
    }
    // A stored form: the 8-byte header and a short body.
    const std::vector<std::uint8_t> form{0, 0xFF, 0, 0, 0x7D, 0xA3, 0x3B, 0x85, 0xFF, 0xFF, 0, 0};
    for (CLibManager* manager : {GetUserLibManager(3), static_cast<CLibManager*>(GetSceneManager())}) {
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->SetRaw(1, form.data(), form.size()), lib::kResultOK);
        // Entry 1 of user library 3 and entry 1 of scene memory are stored and locked; only the
        // two matching codes then read 1.
        ASSERT_EQ(manager->Lock(1, true), lib::kResultOK);
    }
    EXPECT_EQ(info.ReadParam(0x1900000B), 1); // gate
    EXPECT_EQ(info.ReadParam(0x19000006), 1); // scene memory
    EXPECT_EQ(info.ReadParam(0x1900000C), 0); // compressor
    // Other ids read the current store.
    ASSERT_TRUE(SetPrmWithFlags(Scene(), 0x04000008, -150, kPrmFlagsAll));
    EXPECT_EQ(info.ReadParam(0x04000008), -150);
    // A non-zero size shows that a current-store parameter also has a message form.
    EXPECT_NE(info.ParamToSysEx(0x04000008).size, 0);
    ClearAllLibraries(true);
}

} // namespace
namespace {

class CMeterView : public CLevelMeterView {
public:
    void OnLevelChanged() override { ++changes; }
    int changes = 0;
};

// The data bytes of the last meter request the console received (empty: none).
Bytes LastMeterRequest(const std::vector<Bytes>& sent)
{
    // Searches from the newest message back, so the most recent request wins.
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
        const Bytes& m = *it;
        // A meter request is 77 bytes with these values in bytes 6 to 10; the 64 bytes after the
        // 11-byte head are returned.
        if (m.size() == 11 + 64 + 2 && m[6] == 0x12 && m[7] == 0x10 && m[8] == 0x10 && m[9] == 0 && m[10] == 0) {
            return Bytes(m.begin() + 11, m.begin() + 11 + 64);
        }
    }
    return {};
}

} // namespace

TEST_F(ConsoleLinkTest, ShownMetersAreRequestedAndMeterDataMoveThem)
{
    Connect();
    CLevelMeterManager* meters = GetLevelMeterManager();
    ASSERT_NE(meters, nullptr);
    CMeterView view;
    CLevelMeterListenerU pane(&view);
    // Showing meter 422 through a listener makes the following ticks include it in the request.
    pane.SetMeterIndex(422);
    for (int i = 0; i < 4; ++i) Tick();
    const Bytes request = LastMeterRequest(Sent());
    ASSERT_EQ(request.size(), 64u);
    EXPECT_EQ(request[0], 7);
    EXPECT_EQ(request[63], 0x04); // slot 422
    Sim().SendMeters(std::vector<std::pair<std::int32_t, std::int32_t>>{{422, 1023}, {25, 2}});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls for up to five seconds, yielding between loop runs, until the meter data has been
    // applied.
    while (meters->GetMeter(25)->GetRaw() != 97 && std::chrono::steady_clock::now() < deadline) {
        m_loop.RunPending();
        std::this_thread::yield();
    }
    EXPECT_EQ(meters->GetMeter(25)->GetRaw(), 97);
    EXPECT_EQ(meters->GetMeter(422)->GetRaw(), 32769);
    // A shown meter takes received levels from its third tick after activation.
    for (int i = 0; i < 9; ++i) Tick();
    EXPECT_EQ(meters->GetMeter(422)->GetSnapshot(), 32769);
    EXPECT_GE(view.changes, 1);
}
