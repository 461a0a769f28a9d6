// The seven live-mix stores: what each kind forwards, the RS-232C store's own
// write, the whole-scene gate and the monitor record.

#include "console/params/CSceneRW.h"

#include "console/params/CWholeSceneSendGate.h"
#include "console/params/PrmCheckerSupport.h"
#include "PrmTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// The clamp tests below depend on the top of this range: a clamped write of 130 is stored as 100.
constexpr prm::Address kTalkbackLevel = 0x05000006; // -32768 to 100

// The model fixture supplies Image(), extras, hooks and SetOnline, which every test here uses;
// each store built in a test works on that one shared image.
class CSceneStoresTest : public testing::Test, public test::CPrmModelFixture {
protected:
    // Empties each record that the forwarding loop compares, so a case sees only its own
    // transfers; hooks.modified is left as it is.
    void ClearRecords()
    {
        hooks.sent.clear();
        hooks.commands.clear();
        hooks.wholeScenes.clear();
        hooks.racks.clear();
        hooks.rackTargets.clear();
    }
};

// Checker n = 3 vetoes every write; the others let everything pass.
std::unique_ptr<CScenePrmChecker> VetoingChecker(int n, CSceneRW& store)
{
    // A checker whose Check refuses every address and value; it takes the base constructor, so it
    // is bound to the same store as the others.
    struct SVeto : CScenePrmChecker {
        using CScenePrmChecker::CScenePrmChecker;
        bool Check(prm::Address, std::int32_t) override { return false; }
    };
    // Only n equal to 3 gets the refusing checker. The RS-232C test below shows that one refusing
    // checker is enough to stop that store's clamped write.
    if (n == 3) {
        return std::make_unique<SVeto>(store);
    }
    return std::make_unique<CScenePrmChecker>(store);
}

// Builds one store of each kind over the same image and extras. For each kind it checks which hook
// records a value write, a forwarded value, a whole-scene load and a rack refresh produce.
TEST_F(CSceneStoresTest, EachStoreForwardsAsItsKindSays)
{
    // Online is required here: offline, the whole-scene gate sends nothing (see
    // GateSendsNothingOffline).
    SetOnline(true);
    const auto pass = prm::PlainSceneChecker;
    CCurSceneRW cur(Image(), extras.data(), nullptr, pass);
    CDspSceneRW live(Image(), extras.data(), nullptr, pass);
    CRemoteSceneRW remote0(Image(), extras.data(), 0, nullptr, pass);
    CRemoteSceneRW remote1(Image(), extras.data(), 1, nullptr, pass);
    CRemoteSceneRW remote2(Image(), extras.data(), 2, nullptr, pass);
    CRemoteSceneRW remote3(Image(), extras.data(), 3, nullptr, pass);
    CRs232cSceneRW rs232c(Image(), extras.data(), nullptr, pass);

    // A marker apart from -1, because -1 is itself a real target: the current and RS-232C stores
    // send with target -1.
    constexpr int kNone = -2;
    // Remote 1 forwards values but neither whole scenes nor racks, which matches the forwarding
    // table row checked in the next test. Live mix forwards nothing at all.
    const struct {
        const char* name;
        CDspSceneRW* store;
        bool values;
        bool valueIfForwarding;
        int wholeSceneTarget; // kNone: no kind-64 transfer
        int rackTarget;       // kNone: no kind-66 transfer
    } cases[] = {
        {"current", &cur, true, true, -1, -1},
        {"live mix", &live, false, false, kNone, kNone},
        {"remote 0", &remote0, true, false, 0, 0},
        {"remote 1", &remote1, true, false, kNone, kNone},
        {"remote 2", &remote2, true, false, 2, 2},
        {"remote 3", &remote3, true, false, 3, 3},
        {"RS-232C", &rs232c, true, true, -1, -1},
    };
    // Raised for each case, so every store writes a value that differs from the one the previous
    // case left in the shared image. Writing the stored value sends nothing (see the RS-232C
    // test).
    std::int32_t level = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecords();
        // The gate is shared by all stores. An open window left by the previous case would hold
        // this case's whole-scene load as a kept request instead of sending it.
        GetWholeSceneSendGate().Reset();
        ++level;
        ASSERT_TRUE(SetPrmWithFlags(*c.store, kTalkbackLevel, level, kPrmFlagsAll));
        EXPECT_EQ(c.store->Get(kTalkbackLevel), level); // applied in every kind
        // Reaches hooks.sent only for rows with valueIfForwarding set: the current and RS-232C
        // stores.
        c.store->SendValueIfForwarding(0x04000006, 1);
        std::vector<std::pair<prm::Address, std::int32_t>> sent;
        if (c.values) {
            sent.emplace_back(kTalkbackLevel, level);
        }
        if (c.valueIfForwarding) {
            sent.emplace_back(0x04000006, 1);
        }
        EXPECT_EQ(hooks.sent, sent);

        // Reloading the store's own image asks for a whole-scene send. RefreshFxRack(2, -1) gives
        // the command and the kind-66 rack transfer, each carrying the row's target.
        c.store->LoadImage(c.store->GetImage());
        c.store->RefreshFxRack(2, -1);
        EXPECT_EQ(hooks.commands, c.values ? std::vector<prm::Address>{0x16010200u} : std::vector<prm::Address>{});
        EXPECT_EQ(hooks.wholeScenes, c.wholeSceneTarget == kNone ? std::vector<int>{}
                                                                 : std::vector<int>{c.wholeSceneTarget});
        if (c.rackTarget == kNone) {
            EXPECT_TRUE(hooks.racks.empty());
        } else {
            // Exactly one rack transfer is expected: kind 66 for rack 2, with the target taken
            // from the row.
            ASSERT_EQ(hooks.racks.size(), 1u);
            EXPECT_EQ(hooks.racks[0], std::make_pair(66, 2));
            EXPECT_EQ(hooks.rackTargets[0], c.rackTarget);
        }
    }
    // The shared list holds exactly the seven stores alive in this scope.
    EXPECT_EQ(CDspSceneRW::LiveStores().Count(), 7);
}

TEST_F(CSceneStoresTest, ForwardingTableRowsFollowTheStoreKinds)
{
    // There is one row per store kind, in kind order, so each row's index equals the numeric value
    // of its kind.
    const auto rows = prm::SceneForwardingTable();
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(rows[i].kind), i);
    }
    // Remote target 1 forwards values and commands but neither whole scenes nor racks, which
    // agrees with the "remote 1" row of the loop above.
    const SSceneForwarding sync = prm::SceneForwardingOf(ESceneStoreKind::kRemote, 1);
    EXPECT_TRUE(sync.values);
    EXPECT_TRUE(sync.commands);
    EXPECT_FALSE(sync.wholeScene);
    EXPECT_FALSE(sync.racks);
    // Target 1 only matters to the stores that forward at all.
    EXPECT_FALSE(prm::SceneForwardingOf(ESceneStoreKind::kLiveMix, 0).values);
}

TEST_F(CSceneStoresTest, ClampedWriteAgainstTheRs232cWrite)
{
    // The current store clamps values that are out of range. The RS-232C store refuses them and
    // leaves the value, sends and modified marks untouched.
    CCurSceneRW cur(Image(), extras.data());
    CRs232cSceneRW rs232c(Image(), extras.data());
    EXPECT_TRUE(cur.SetClamped(kTalkbackLevel, 130));
    EXPECT_EQ(cur.Get(kTalkbackLevel), 100);
    // Sets a known starting value of 50, then clears the records so the RS-232C writes are checked
    // on their own.
    ASSERT_TRUE(cur.SetClamped(kTalkbackLevel, 50));
    hooks.sent.clear();
    hooks.modified.clear();

    EXPECT_FALSE(rs232c.SetClamped(kTalkbackLevel, 130));
    EXPECT_EQ(rs232c.Get(kTalkbackLevel), 50);
    EXPECT_TRUE(hooks.sent.empty());
    EXPECT_TRUE(hooks.modified.empty());

    EXPECT_TRUE(rs232c.SetClamped(kTalkbackLevel, 50)); // the stored value: nothing happens
    EXPECT_TRUE(hooks.sent.empty());
    // 100 is the range maximum, so it is accepted as given and produces exactly one send.
    EXPECT_TRUE(rs232c.SetClamped(kTalkbackLevel, 100));
    EXPECT_EQ(hooks.sent, (std::vector<std::pair<prm::Address, std::int32_t>>{{kTalkbackLevel, 100}}));
}

TEST_F(CSceneStoresTest, Rs232cWriteAlwaysAsksTheCheckers)
{
    // With checker 3 refusing, the RS-232C clamped write fails and the image keeps 0.
    // SetPrmWithFlags with only the forward flag still stores 10, so the refusing checker does not
    // stop that write.
    CRs232cSceneRW rs232c(Image(), extras.data(), nullptr, VetoingChecker);
    EXPECT_FALSE(rs232c.SetClamped(kTalkbackLevel, 10));
    EXPECT_EQ(rs232c.Get(kTalkbackLevel), 0);
    EXPECT_TRUE(hooks.sent.empty());
    // Other writes of the store follow the shared rule and its flags.
    EXPECT_TRUE(SetPrmWithFlags(rs232c, kTalkbackLevel, 10, kPrmFlagForward));
    EXPECT_EQ(rs232c.Get(kTalkbackLevel), 10);
}

TEST_F(CSceneStoresTest, SyncStoreSendsTheSameSingleValueAsTheCurrentStore)
{
    SetOnline(true);
    CCurSceneRW cur(Image(), extras.data());
    CRemoteSceneRW sync(Image(), extras.data(), 1);
    // First records what the current store sends for -100, then restores 0, so that the sync
    // store's write of -100 is a real change.
    ASSERT_TRUE(cur.SetClamped(0x04030008, -100));
    const auto fromCurrent = hooks.sent;
    ASSERT_TRUE(cur.SetClamped(0x04030008, 0));
    hooks.sent.clear();
    ASSERT_TRUE(sync.SetClamped(0x04030008, -100));
    EXPECT_EQ(hooks.sent, fromCurrent);
    EXPECT_EQ(cur.Get(0x04030008), -100); // one live image
    // A write through the sync store also marks the scene notifier's anchor for the address dirty.
    EXPECT_TRUE(GetScenePrmNotifier()->FindAnchor(0x04030008)->IsDirty());
}

TEST_F(CSceneStoresTest, GateSendsOncePerWindowAndOnceAtItsEnd)
{
    SetOnline(true);
    CCurSceneRW cur(Image(), extras.data());
    // Three loads are made: only the first is sent at once and opens a window, and the other two
    // are kept as one request.
    for (int i = 0; i < 3; ++i) {
        cur.LoadImage(cur.GetImage());
    }
    EXPECT_EQ(hooks.wholeScenes, std::vector<int>{-1});
    CWholeSceneSendGate& gate = GetWholeSceneSendGate();
    // After kWindowTicks - 1 ticks the window is still open; the last tick closes it and sends the
    // kept request.
    for (int t = 1; t < CWholeSceneSendGate::kWindowTicks; ++t) {
        gate.OnLinkTick();
    }
    EXPECT_EQ(hooks.wholeScenes.size(), 1u);
    gate.OnLinkTick();
    EXPECT_EQ(hooks.wholeScenes, (std::vector<int>{-1, -1}));
    // The kept send opened a window of its own; it ends without a send.
    EXPECT_TRUE(gate.IsWindowOpen());
    // A full window with no new request ends without a send and closes the gate, so the next load
    // is sent at once.
    for (int t = 0; t < CWholeSceneSendGate::kWindowTicks; ++t) {
        gate.OnLinkTick();
    }
    EXPECT_EQ(hooks.wholeScenes.size(), 2u);
    EXPECT_FALSE(gate.IsWindowOpen());
    cur.LoadImage(cur.GetImage());
    EXPECT_EQ(hooks.wholeScenes.size(), 3u);
}

TEST_F(CSceneStoresTest, GateKeepsOneRequestAndWidensItsTarget)
{
    SetOnline(true);
    CWholeSceneSendGate& gate = GetWholeSceneSendGate();
    // The first request is sent at once. The two after it are kept as one, and because their
    // targets 2 and 3 differ, the kept send goes out with target -1.
    gate.Request(2);
    gate.Request(2);
    gate.Request(3);
    for (int t = 0; t < CWholeSceneSendGate::kWindowTicks; ++t) {
        gate.OnLinkTick();
    }
    EXPECT_EQ(hooks.wholeScenes, (std::vector<int>{2, -1}));
}

TEST_F(CSceneStoresTest, GateSendsNothingOffline)
{
    CCurSceneRW cur(Image(), extras.data());
    CWholeSceneSendGate& gate = GetWholeSceneSendGate();
    // Offline, a load neither sends nor opens a window.
    cur.LoadImage(cur.GetImage());
    EXPECT_TRUE(hooks.wholeScenes.empty());
    EXPECT_FALSE(gate.IsWindowOpen());

    SetOnline(true);
    // Online, the first load sends and opens a window; the second becomes the pending request.
    cur.LoadImage(cur.GetImage());
    cur.LoadImage(cur.GetImage());
    EXPECT_TRUE(gate.HasPending());
    SetOnline(false);
    gate.OnLinkTick(); // going offline forgets the kept request
    EXPECT_FALSE(gate.HasPending());
    SetOnline(true);
    // Two full windows pass without any further send, so the dropped request never goes out and
    // the total stays at one.
    for (int t = 0; t < 2 * CWholeSceneSendGate::kWindowTicks; ++t) {
        gate.OnLinkTick();
    }
    EXPECT_EQ(hooks.wholeScenes.size(), 1u);
}

TEST_F(CSceneStoresTest, SyncStoreLoadsInsideAWindowAreNotSentAtItsEnd)
{
    SetOnline(true);
    CCurSceneRW cur(Image(), extras.data());
    CRemoteSceneRW sync(Image(), extras.data(), 1);
    cur.LoadImage(cur.GetImage());
    // A load through the remote-1 store inside the current store's window adds no kept request,
    // which agrees with that kind having no whole-scene forwarding.
    sync.LoadImage(sync.GetImage());
    EXPECT_FALSE(GetWholeSceneSendGate().HasPending());
    for (int t = 0; t < CWholeSceneSendGate::kWindowTicks; ++t) {
        GetWholeSceneSendGate().OnLinkTick();
    }
    EXPECT_EQ(hooks.wholeScenes, std::vector<int>{-1});
}

// A current store that records the addresses its clamped write is given.
class CRecordingCurSceneRW : public CCurSceneRW {
public:
    using CCurSceneRW::CCurSceneRW;
    // Records each address before delegating, so the test can see the order in which
    // LoadMonitorRecord writes the elements.
    bool SetClamped(prm::Address address, std::int32_t value) override
    {
        written.push_back(address);
        return CCurSceneRW::SetClamped(address, value);
    }
    std::vector<prm::Address> written;
};

TEST_F(CSceneStoresTest, MonitorRecordIsWrittenElementByElement)
{
    // The record is written through SetClamped one element at a time: fifteen addresses from
    // 0x09000001 to 0x0900000F, then 0x0168000E to 0x01680010. Element 28 is first replaced with
    // the live value 1, so 0x0900000D reads 1.
    CRecordingCurSceneRW store(Image(), extras.data());
    extras[28] = 1; // live dimmer (monitor 13) on
    extras[32] = 4; // input port 104 holds kind 4
    // Zero-initialised, so every element not set below is 0.
    std::array<std::uint8_t, prm::kSceneExtrasSize> record{};
    record[28] = 0;
    record[32] = 4;
    record[33] = 30; // port 104 parameter 14
    store.LoadMonitorRecord(prm::SceneExtrasSpan(record));

    std::vector<prm::Address> expected;
    for (prm::Address p = 1; p <= 15; ++p) {
        expected.push_back(0x09000000u + p);
    }
    for (prm::Address p = 14; p <= 16; ++p) {
        expected.push_back(0x01680000u + p);
    }
    EXPECT_EQ(store.written, expected);
    EXPECT_EQ(record[28], 1); // taken from the live value before the checkers see it
    EXPECT_EQ(store.Get(0x0900000D), 1);
    EXPECT_EQ(store.Get(0x0168000E), 30);
}

TEST_F(CSceneStoresTest, MonitorRecordWithoutExtrasDoesNothing)
{
    // With no extras, LoadMonitorRecord returns without writing. The record keeps its own element
    // 28, and nothing is sent or marked modified.
    CRecordingCurSceneRW store(Image(), nullptr);
    std::array<std::uint8_t, prm::kSceneExtrasSize> record{};
    record[28] = 1;
    record[2] = 7;
    store.LoadMonitorRecord(prm::SceneExtrasSpan(record));
    EXPECT_TRUE(store.written.empty());
    EXPECT_EQ(record[28], 1);
    EXPECT_TRUE(hooks.sent.empty());
    EXPECT_TRUE(hooks.modified.empty());
}

} // namespace
