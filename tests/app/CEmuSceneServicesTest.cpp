/*
 * Drives the emulated console through its user keys and scene manager to check scene recall,
 * cursor stepping, undo, store and KP-9 memory linking as the running application wires them. The
 * fixture starts the system and gives the current user recall and store rights with recall
 * confirmation off. It also hooks an LED log on user LED 43 and a recording messenger that catches
 * confirmation and store-window prompts, and the destructor removes those hooks before resetting
 * the system. Each test assigns a scene function to user key 0 through the current user's
 * parameters, ticks so the assignment takes effect, presses the key, then reads the live parameter
 * store and the scene manager.
 */
#include "tests/app/EmuSystemTestSupport.h"

#include "console/hmi/CHMILEDManager.h"
#include "console/kp9/CZKT09LinkSends.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/kp9/ZKT09Image.h"
#include "console/params/CPrmRW.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/screens/scene/CSceneManager.h"
#include "console/stage/CZiraSplitDevInfoManager.h"
#include "console/surface/CUIManager.h"
#include "console/surface/CUILEDManager.h"
#include "console/surface/CUIUserBtnManager.h"
#include "console/surface/CUIUserBtnServices.h"
#include "tests/console/screens/library/LibMessengerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A live parameter used as a marker: each test stores one value into a scene, changes it, and
// checks which value a recall brings back.
constexpr prm::Address kCh1Level = 0x04000008;
// Console key code of user key 0; 14 << 7 is 1792.
constexpr std::int32_t kUserKey0 = 14 << 7;
constexpr int kUserLed0 = 43;
constexpr int kSceneCategory = 1;
// Item numbers within the scene category of a user key assignment, written to the item address by
// Assign.
constexpr int kDirectRecall = 2;
constexpr int kUndoRecall = 3;
constexpr int kNext = 5;
constexpr int kStore = 7;
constexpr int kPortB = 1;

// Keeps only the most recent LED state reported to it; -1 means no report has arrived yet.
class CLedLog : public CHMILEDListener {
public:
    void OnLEDChanged(int /*led*/, int state) override { last = state; }
    int last = -1;
};

// The unit commands and names that leave for the KP-9 units.
class CRecordingKP9Sends : public CZKT09LinkSends {
public:
    // Command values are kept in call order so a test can compare the whole sequence with the one
    // it expects.
    void SendValue(prm::Address address, std::int32_t value) override { values.emplace_back(address, value); }
    void SendBulk(int, int, int, int, int) override {}
    void SendMemoryName(int port, int unit, int entry, const char* name16, int /*device*/) override
    {
        // The name is copied as exactly 16 bytes, so a shorter scene name arrives with its
        // padding.
        names.emplace_back(port, unit, entry, std::string(name16, 16));
    }
    void RequestBulk(int, int, int, int) override {}
    void SendUnitList(int) override {}
    void SendTransferEnd(int, int) override {}

    std::vector<std::pair<prm::Address, std::int32_t>> values;
    std::vector<std::tuple<int, int, int, std::string>> names;
};

// The recording sends stand in for the link's while the guard lives.
class CSendsGuard {
public:
    // Saves the sends object the link held and installs the given one; the destructor puts the
    // saved one back, so the recorder stops being the link's sends when the guard's scope ends.
    explicit CSendsGuard(CZKT09LinkSends& sends) noexcept : m_link(GetZKT09LinkSends()) { SetZKT09LinkSends(&sends); }
    ~CSendsGuard() { SetZKT09LinkSends(m_link); }
    CSendsGuard(const CSendsGuard&) = delete;
    CSendsGuard& operator=(const CSendsGuard&) = delete;

private:
    CZKT09LinkSends* m_link;
};

// The running application's scene memory with the user keys and the KP-9 units of port B.
class EmuSceneServicesTest : public test::EmuSystemFixture {
protected:
    // The rights and the confirm-off setting are written after Start, so every recall in these
    // tests runs at once unless a test turns confirmation on.
    EmuSceneServicesTest()
    {
        system->Start();
        CUsrPrmRW& user = system->GetSysStores().CurrentUser();
        (void)user.SetClamped(scene::kRecallRight, 1);
        (void)user.SetClamped(scene::kStoreRight, 1);
        (void)user.SetClamped(scene::kConfirmRecall, 0);
        system->GetLEDManager().SetListener(kUserLed0, &led);
        SetSceneMessenger(&messages);
    }
    ~EmuSceneServicesTest() override
    {
        // The global scene messenger and the LED listener are cleared so neither keeps pointing at
        // this fixture's members once the test object is gone.
        SetSceneMessenger(nullptr);
        system->GetLEDManager().SetListener(kUserLed0, nullptr);
        // Removes the personal-mixer kind unit from port B, as the linked-scene test posts one
        // there.
        CZiraSplitDevInfoManager::PostRemoveKind(GetZiraSplitDevManager(kPortB),
                                                 CZiraSplitDevInfoManager::kPersonalMixerKind);
        system.reset();
    }

    [[nodiscard]] CSceneManager& Scenes() const { return *GetSceneManager(); }
    [[nodiscard]] CPrmRW& Live() const { return GetCurrentPrmRW(); }
    // Writes the scene category, item and sub-item for user key 0, then ticks once so the user
    // notifier's flush applies them. An ASSERT failing inside this void helper returns only from
    // the helper, not from the test.
    void Assign(int item, int subItem)
    {
        CUsrPrmRW& user = system->GetSysStores().CurrentUser();
        ASSERT_TRUE(user.SetClamped(CUIUserBtnManager::kCategoryAddress, kSceneCategory));
        ASSERT_TRUE(user.SetClamped(CUIUserBtnManager::kItemAddress, item));
        ASSERT_TRUE(user.SetClamped(CUIUserBtnManager::kSubItemAddress, subItem));
        system->Tick();
    }
    // Builds a store record named Scene with the given KP-9 option and stores it under the number;
    // Store must report 1.
    void Store(int number, scene::SKP9StoreOption kp9 = {})
    {
        const auto record = Scenes().BuildStoreRecord("Scene", kp9);
        // Store takes the record as a char pointer, hence the cast from the record's byte data.
        ASSERT_EQ(Scenes().Store(number, 0, 0, reinterpret_cast<const char*>(record.data())), 1);
    }
    // Key-down must be taken by a handler; the key-up result is ignored, it only completes the
    // press.
    void PressUserKey0()
    {
        EXPECT_TRUE(system->GetUIManager().RouteKeyDown(kUserKey0));
        (void)system->GetUIManager().RouteKeyUp(kUserKey0);
    }

    CLedLog led;
    test::CRecordingMessengerT<CSceneMessenger> messages;
};

TEST_F(EmuSceneServicesTest, DirectRecall299RecallsScene299)
{
    // Scene 299 holds -100; the level is moved to 0 before the key is assigned, so -100 afterwards
    // can only come from the recall.
    ASSERT_TRUE(Live().SetClamped(kCh1Level, -100));
    Store(299);
    ASSERT_TRUE(Live().SetClamped(kCh1Level, 0));
    Assign(kDirectRecall, 299);

    PressUserKey0();
    EXPECT_EQ(Scenes().GetCurrentNumber(), 299);
    EXPECT_EQ(Live().Get(kCh1Level), -100);
}

TEST_F(EmuSceneServicesTest, NextMovesTheScenesCursor)
{
    // From cursor 7, one Next press moves both the scene manager's cursor and the user key
    // services' selection to 8.
    ASSERT_TRUE(Scenes().SetCursor(7, true));
    Assign(kNext, 0);
    PressUserKey0();
    EXPECT_EQ(Scenes().GetCursor(), 8);
    EXPECT_EQ(UserBtnServices().scenes->GetSelected(), 8);
}

TEST_F(EmuSceneServicesTest, TheUndoKeyLightsAfterARecallAndUndoesItOnConfirmation)
{
    // Storing scene 4 at -200 and recalling it from -300 gives the undo something to return to.
    ASSERT_TRUE(Live().SetClamped(kCh1Level, -200));
    Store(4);
    Assign(kUndoRecall, 0);
    system->Tick();
    // Before any recall there is nothing to undo, so the LED must not be on.
    EXPECT_NE(led.last, CHMILEDManager::kOn);

    ASSERT_TRUE(Live().SetClamped(kCh1Level, -300));
    ASSERT_TRUE(Scenes().RequestRecall(4, nullptr, false, false));
    system->Tick();
    EXPECT_EQ(led.last, CHMILEDManager::kOn);
    EXPECT_EQ(Live().Get(kCh1Level), -200);

    // The undo key asks first: the level stays at the recalled -200 until the answer, and OK
    // brings back the -300 from before the recall.
    PressUserKey0();
    ASSERT_EQ(messages.confirms.size(), 1u);
    EXPECT_EQ(messages.confirms.back().text, "Undo last RECALL?");
    EXPECT_EQ(messages.confirms.back().button, "UNDO");
    EXPECT_EQ(Live().Get(kCh1Level), -200);
    messages.AnswerOK();
    EXPECT_EQ(Live().Get(kCh1Level), -300);
}

TEST_F(EmuSceneServicesTest, StoreOpensTheStoreWindowAndARecallAsksWhenTheUserWantsIt)
{
    ASSERT_TRUE(Scenes().SetCursor(21, true));
    Assign(kStore, 0);
    PressUserKey0();
    // The Store assignment opens the store window at the cursor, 21, instead of storing.
    EXPECT_EQ(messages.storeWindows, std::vector<int>{21});

    Store(299);
    Store(298); // the scene in use
    // With confirmation on, the recall waits on the messenger, so the current number stays 298
    // until AnswerOK.
    ASSERT_TRUE(system->GetSysStores().CurrentUser().SetClamped(scene::kConfirmRecall, 1));
    Assign(kDirectRecall, 299);
    PressUserKey0();
    ASSERT_EQ(messages.confirms.size(), 1u);
    EXPECT_EQ(messages.confirms.back().text, "Recall from SCENE #299?");
    EXPECT_EQ(Scenes().GetCurrentNumber(), 298);
    messages.AnswerOK();
    EXPECT_EQ(Scenes().GetCurrentNumber(), 299);
}

TEST_F(EmuSceneServicesTest, LinkedScenesStoreAndRecallTheKP9MemoriesOfPortB)
{
    // One personal-mixer unit is posted to port B and the unit list rebuilt, so CTargetZKT09List
    // has units to address.
    SZiraSplitDevInfo unit;
    unit.serial = 0x010203;
    unit.id = 20;
    unit.model = CZiraSplitDevInfoManager::kPersonalMixerKind;
    CZiraSplitDevInfoManager::PostAddUnit(GetZiraSplitDevManager(kPortB), unit, false);
    GetZiraSplitDevManager(kPortB).GetUnitList().Rebuild(false);
    const CTargetZKT09List listed(kPortB);
    ASSERT_GT(listed.GetCount(), 0);
    // The command to every listed unit of port B, with memory 3.
    const auto toEveryUnit = [&listed](int command) {
        std::vector<std::pair<prm::Address, std::int32_t>> values;
        for (int row = 0; row < listed.GetCount(); ++row) {
            values.emplace_back(zkt09::CommandAddress(kPortB, listed.GetUnitAt(row), command), 3);
        }
        return values;
    };
    constexpr int kRecallCommand = 2;
    constexpr int kStoreCommand = 3;
    CRecordingKP9Sends sends;
    // From here to the end of the test, KP-9 sends land in the recorder.
    const CSendsGuard guard(sends);

    // Memory number 4 follows the scene.
    Store(12, {true, 4});
    // A linked store sends the store command to each listed unit and one name per command.
    EXPECT_EQ(sends.values, toEveryUnit(kStoreCommand));
    ASSERT_EQ(sends.names.size(), sends.values.size());
    // The 16-byte name is the scene name padded with spaces.
    EXPECT_EQ(std::get<3>(sends.names.front()), "Scene           ");

    // Cleared so the recall's commands are compared on their own.
    sends.values.clear();
    ASSERT_TRUE(Scenes().RequestRecall(12, nullptr, false, false));
    EXPECT_EQ(sends.values, toEveryUnit(kRecallCommand));

    // A scene without the link leaves the units alone.
    sends.values.clear();
    Store(13);
    ASSERT_TRUE(Scenes().RequestRecall(13, nullptr, false, false));
    EXPECT_TRUE(sends.values.empty());
}

TEST_F(EmuSceneServicesTest, TheEndOfTheSystemTakesTheSceneServicesOut)
{
    EXPECT_NE(UserBtnServices().scenes, nullptr);
    // The LED hook is removed while the system that holds it still exists; a fresh system is made
    // at the end so the fixture holds one again.
    system->GetLEDManager().SetListener(kUserLed0, nullptr);
    system.reset();
    EXPECT_EQ(UserBtnServices().scenes, nullptr);
    system = std::make_unique<CEmuConsoleSystem>();
}

} // namespace
