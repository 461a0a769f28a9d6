/*
 * Tests CUIUserBtnManager and the function tree its assignments come from. The fixture installs a
 * scene memory that logs each call, runs Init to build one handler per button, and ticks once to
 * flush. Assign writes a button's category, item and sub-item, and a later service.Tick rebuilds
 * the handlers. The tests cover the handler kind each assignment yields, key routing through
 * CUIManager, the shift bank and its release order, batched rebuilds and teardown. The last tests
 * check the tree's labels, counts and index maps.
 */
#include "console/surface/CUIUserBtnManager.h"

#include "UserBtnTestSupport.h"
#include "console/surface/CUIManager.h"
#include "console/surface/CUIPanelChHandler.h"
#include "console/surface/CUIUserBtnHandlerChSw.h"
#include "console/surface/CUserDTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A scene memory that logs the actions asked of it.
class CLogScenes : public CUIUserBtnSceneMemory {
public:
    // Every action is logged as a string, so a test can compare the exact order of calls.
    // GetSelected returns 10, so the recalls before and after it are 9 and 11.
    std::int32_t GetSelected() override { return selected; }
    void SelectNext() override { log.push_back("next"); }
    void SelectPrevious() override { log.push_back("previous"); }
    void StoreSelected() override { log.push_back("store"); }
    void RecallScene(std::int32_t number) override { log.push_back("recall " + std::to_string(number)); }
    void UndoRecall() override { log.push_back("undo"); }
    bool IsUndoAvailable() override { return undo; }
    std::int32_t selected = 10;
    bool undo = false;
    std::vector<std::string> log;
};

class UserBtnManagerTest : public testing::Test, public test::CUserBtnFixture {
protected:
    UserBtnManagerTest()
    {
        // The scene memory must be in the services before Init, because Init creates the handlers
        // that look it up.
        UserBtnServices().scenes = &scenes;
        manager.Init();
        service.Tick();
    }
    // A press and a release of user key k; the press's answer.
    bool Click(int key)
    {
        const bool taken = manager.OnButtonDown(key);
        (void)manager.OnButtonUp(key);
        return taken;
    }

    CLogScenes scenes;
    CUIUserBtnManager manager;
};

TEST_F(UserBtnManagerTest, AllAssignmentsZeroGiveSixteenDarkNoneHandlersThatPassTheKeysOn)
{
    // Every one of the kButtonCount slots must hold a NONE handler. Only the eight physical keys
    // are then pressed.
    for (int i = 0; i < CUIUserBtnManager::kButtonCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(dynamic_cast<CUIUserBtnHndlNONE*>(manager.GetHandler(i)), nullptr);
    }
    for (int key = 0; key < 8; ++key) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Led(key), CHMILEDManager::kOff);
        EXPECT_FALSE(manager.OnButtonDown(key));
        EXPECT_FALSE(manager.OnButtonUp(key));
    }
    // The count is 0 because no handler ever wrote kFirstLed + 8.
    EXPECT_EQ(leds.states.count(kFirstLed + 8), 0u); // LED 51 is no user key's
    // The UI manager hands an untaken user key on to the global handlers.
    EXPECT_EQ(UIKeyRoutes().userKeys, &manager);
    CUIManager ui;
    // The key code packs 14 above the low seven bits and the key index below them. 14 << 7 | 3 is
    // 1795, which routes to user key 3. That key's NONE handler does not take it, so RouteKeyDown
    // answers false.
    EXPECT_FALSE(ui.RouteKeyDown(14 << 7 | 3));
    // A key index beyond the eight user keys maps to no handler.
    EXPECT_FALSE(manager.OnButtonDown(20));
}

TEST_F(UserBtnManagerTest, TheUiManagerRoutesUserKeysToTheirButtons)
{
    // Category 1, item 6 is the scene recall of the selected scene. With GetSelected returning 10,
    // the log reads "recall 10".
    Assign(2, 1, 6); // SCENE RECALL
    service.Tick();
    CUIManager ui;
    EXPECT_TRUE(ui.RouteKeyDown(14 << 7 | 2));
    EXPECT_EQ(scenes.log, std::vector<std::string>{"recall 10"});
}

TEST_F(UserBtnManagerTest, ShiftHeldServesBankTwoAndItsRelease)
{
    // Category 6, item 0 builds the meter clear handler. Category 8, item 1 builds the CH EDIT
    // handler that the test later finds as CUIUserBtnHandlerChSw.
    Assign(3, 6, 0);  // PEAK CLEAR: lit while held
    Assign(11, 8, 1); // PHASE SW: takes the SEL keys while held
    service.Tick();
    Shift(true);
    // With shift down, LED 46 shows button 11, which is not held yet, so it is dark.
    EXPECT_EQ(Led(3), CHMILEDManager::kOff);
    auto* phase = dynamic_cast<CUIUserBtnHandlerChSw*>(manager.GetHandler(11));
    ASSERT_NE(phase, nullptr);

    // Key 3 acts as button 11, and LED 46 shows button 11.
    EXPECT_FALSE(manager.OnButtonDown(3));
    EXPECT_TRUE(manager.IsHeld(11));
    EXPECT_EQ(Led(3), CHMILEDManager::kOn);
    EXPECT_EQ(PanelHandlers().selOverrides[11], phase);

    // Shift let go with key 3 still down: button 11 is released first...
    Shift(false);
    EXPECT_EQ(PanelHandlers().selOverrides[11], nullptr);
    EXPECT_EQ(manager.GetHeldSet(), 0u);
    EXPECT_EQ(Led(3), CHMILEDManager::kOff); // button 3, not held
    // ...and the key's release then goes to button 3.
    EXPECT_FALSE(manager.OnButtonUp(3));
    EXPECT_EQ(PanelHandlers().selOverrides[11], nullptr);
}

TEST_F(UserBtnManagerTest, ScenesTakeTheirCodesAndDirectRecallUsesTheWholeSubItem)
{
    struct SCase {
        int item;
        int subItem;
        const char* action;
    };
    // Items 0 and 1 recall the scene before and after the selected one, 10 - 1 = 9 and 10 + 1 =
    // 11. Item 2 recalls its sub-item directly.
    const SCase cases[] = {
        {0, 0, "recall 9"},    // PREV RECALL
        {1, 0, "recall 11"},   // NEXT RECALL
        {2, 299, "recall 299"}, // DIRECT RECALL 299, beyond a byte
        {3, 0, "undo"},
        {4, 0, "previous"},
        {5, 0, "next"},
        {6, 0, "recall 10"},
        {7, 0, "store"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.action);
        scenes.log.clear();
        Assign(0, 1, c.item, c.subItem);
        service.Tick();
        EXPECT_TRUE(Click(0));
        EXPECT_EQ(scenes.log, std::vector<std::string>{c.action});
    }
    // The handler keeps only the low byte of its sub-item.
    Assign(0, 1, 2, 299);
    service.Tick();
    // The action uses the full 299, while GetSubItem reports only 299 & 0xFF = 43.
    EXPECT_EQ(manager.GetHandler(0)->GetSubItem(), 299 & 0xFF);
}

TEST_F(UserBtnManagerTest, AssignmentsThatNameNoHandlerAreNone)
{
    struct SCase {
        int category;
        int item;
        int subItem;
    };
    // Every out-of-range or unhandled triple must fall back to a NONE handler rather than fail.
    // Direct recall accepts 0-299, so 300 and -1 are both rejected.
    const SCase cases[] = {
        {9, 0, 0},    {9, 3, 0},  // RECORDER
        {12, 0, 4},   {12, 2, 10}, // HR-90
        {14, 0, 0},   {127, 0, 0}, // no such category
        {1, 8, 0},                 // no such SCENE item
        {1, 2, 300},  {1, 2, -1},  // DIRECT RECALL outside its 300 entries
        {3, 0, 17},                // SOURCE SELECT outside its entries
        {5, 4, 0},                 // MUTE GROUP 5
        {8, 6, 0},                 // CH EDIT item 6
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << " " << c.item << " " << c.subItem);
        EXPECT_NE(dynamic_cast<CUIUserBtnHndlNONE*>(manager.CreateHandler(c.category, c.item, c.subItem).get()),
                  nullptr);
    }
}

TEST_F(UserBtnManagerTest, EveryFunctionOfTheTreeCreatesItsHandlerKind)
{
    struct SCase {
        int category;
        int item;
        int subItem;
        bool (*is)(CUIUserBtnHandler*);
    };
    // Each case holds a capture-free lambda, which converts to the function pointer field, to test
    // for one concrete handler type.
    const SCase cases[] = {
        {1, 3, 0, [](CUIUserBtnHandler* h) { return dynamic_cast<CUIUserBtnHndlSceneUndo*>(h) != nullptr; }},
        {2, 0, 0, [](CUIUserBtnHandler* h) { return dynamic_cast<CUIUserBtnHndlPrmSw*>(h) != nullptr; }},
        {3, 0, 15, [](CUIUserBtnHandler* h) { return dynamic_cast<CUIUserBtnHndlMonSrc*>(h) != nullptr; }},
        {3, 3, 0, [](CUIUserBtnHandler* h) { return dynamic_cast<CUIUserBtnHndlPrmSw*>(h) != nullptr; }},
        {4, 0, 3, [](CUIUserBtnHandler* h) { return dynamic_cast<CUIUserBtnHndlEffBypsFX*>(h) != nullptr; }},
        {4, 2, 0, [](CUIUserBtnHandler* h) { return dynamic_cast<CUIUserBtnHndlTapTempo*>(h) != nullptr; }},
        {4, 3, 2, [](CUIUserBtnHandler* h) { return dynamic_cast<CUIUserBtnHndlPrmSw*>(h) != nullptr; }},
        {5, 2, 0, [](CUIUserBtnHandler* h) { return dynamic_cast<CUIUserBtnHndlPrmSw*>(h) != nullptr; }},
        {6, 0, 0, [](CUIUserBtnHandler* h) { return dynamic_cast<CUIUserBtnHndlMeterClr*>(h) != nullptr; }},
        {6, 1, 0, [](CUIUserBtnHandler* h) { return dynamic_cast<CUIUserBtnHndlMeterPosIn*>(h) != nullptr; }},
        {6, 1, 1, [](CUIUserBtnHandler* h) { return dynamic_cast<CUIUserBtnHndlMeterPosOut*>(h) != nullptr; }},
        {7, 1, 0, [](CUIUserBtnHandler* h) { return dynamic_cast<CUIUserBtnHndlChSelect*>(h) != nullptr; }},
        {8, 3, 0, [](CUIUserBtnHandler* h) { return dynamic_cast<CUIUserBtnHndlChCompSw*>(h) != nullptr; }},
        {8, 5, 0, [](CUIUserBtnHandler* h) { return dynamic_cast<CUIUserBtnHndlChPadSw*>(h) != nullptr; }},
        {10, 1, 0, [](CUIUserBtnHandler* h) { return dynamic_cast<CUIUserBtnHndlMute*>(h) != nullptr; }},
        {11, 0, 14, [](CUIUserBtnHandler* h) { return dynamic_cast<CUIUserBtnHndlTbDst*>(h) != nullptr; }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << " " << c.item << " " << c.subItem);
        const auto handler = manager.CreateHandler(c.category, c.item, c.subItem);
        EXPECT_TRUE(c.is(handler.get()));
    }
}

TEST_F(UserBtnManagerTest, TenUserWritesBeforeAFlushRebuildOnce)
{
    // Only the address is kept. A rebuilt handler may reuse it, so the LED count below is what
    // shows a rebuild.
    const CUIUserBtnHandler* before = manager.GetHandler(0);
    leds.log.clear();
    for (int i = 0; i < 10; ++i) {
        // Ten writes that alternate between 0 and 1 all mark the assignments dirty. None of them
        // rebuilds until the tick.
        PutUser(0x18000014, i % 2); // a preference, not an assignment
    }
    EXPECT_EQ(manager.GetHandler(0), before);
    EXPECT_EQ(leds.Count(kFirstLed), 0); // nothing rebuilt before the flush
    service.Tick();
    // A rebuilt handler may reuse the old one's address, so the LED tells.
    EXPECT_EQ(leds.Count(kFirstLed), 1); // one rebuild showed LED 43 once
    // With nothing written since the last flush, three more ticks leave the count at 1.
    service.Tick(3);
    EXPECT_EQ(leds.Count(kFirstLed), 1);
}

TEST_F(UserBtnManagerTest, DeleteHandlersEmptiesEverySlot)
{
    // After DeleteHandlers every slot is null, and a press finds no handler and answers false.
    manager.DeleteHandlers();
    for (int i = 0; i < CUIUserBtnManager::kButtonCount; ++i) {
        EXPECT_EQ(manager.GetHandler(i), nullptr);
    }
    EXPECT_FALSE(manager.OnButtonDown(0));
    // A user change after the end builds nothing again.
    Assign(0, 2, 0);
    service.Tick();
    EXPECT_EQ(manager.GetHandler(0), nullptr);
    manager.Init();
    EXPECT_NE(dynamic_cast<CUIUserBtnHndlPrmSw*>(manager.GetHandler(0)), nullptr);
}

// ---- the function tree -----------------------------------------------------------------

class UserDTreeTest : public testing::Test, public test::CSurfaceFixture {
protected:
    [[nodiscard]] CDataTree* Node(int category, int item = -1)
    {
        // A negative item returns the category node itself. A missing category returns null before
        // any child lookup.
        CDataTree* node = tree->GetChild(category);
        return item < 0 || node == nullptr ? node : node->GetChild(item);
    }
    std::unique_ptr<CDataTree> tree = BuildUserDTree();
};

TEST_F(UserDTreeTest, TheTreeHoldsItsCategoriesInOrder)
{
    ASSERT_NE(tree, nullptr);
    // The category number used by CreateHandler is the child index here, for example 12 for HR-90
    // and 13 for SYSTEM.
    const char* const names[] = {"NONE",    "SCENE",     "OSCILLATOR", "MONITOR", "EFFECT",
                                 "MUTE GROUP", "METER",  "CH SELECT",  "CH EDIT", "RECORDER",
                                 "MUTE",    "TALKBACK",  "HR-90",      "SYSTEM"};
    ASSERT_EQ(tree->GetChildCount(), static_cast<int>(std::size(names)));
    for (int i = 0; i < tree->GetChildCount(); ++i) {
        EXPECT_STREQ(tree->GetChildText(i), names[i]);
    }
    EXPECT_EQ(Node(1)->GetChildCount(), 8);
    EXPECT_STREQ(Node(1)->GetChildText(7), "STORE");
    EXPECT_EQ(Node(12, 1)->GetChildCount(), 11);
    EXPECT_STREQ(Node(12, 1)->GetChildText(10), "HR-90 QUICKVIEW");
}

TEST_F(UserDTreeTest, ListLabels)
{
    struct SCase {
        int category;
        int item;
        int entry;
        int count;
        const char* label;
    };
    // Each row names the node, an entry with its label, and the entry count. An item of -1
    // addresses the category node itself.
    const SCase cases[] = {
        {1, 2, 0, 300, "000"},  {1, 2, 299, 300, "299"}, {3, 0, 0, 17, "AUX 1"},   {3, 0, 11, 17, "MTX 4"},
        {3, 0, 15, 17, "MAIN LCR"}, {3, 0, 16, 17, "REC L/R"}, {3, 2, 0, 64, "1"}, {3, 2, 63, 64, "64"},
        {4, 0, 3, 8, "FX2 R"},  {4, 1, 3, 4, "FX4"},     {4, 3, 0, 4, "GEQ1"},    {4, 4, 5, 8, "FX2 GEQ"},
        {11, 0, 13, 15, "MAIN R"}, {8, -1, 5, 6, "PAD SW"}, {5, -1, 3, 4, "4"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        CDataTree* node = Node(c.category, c.item);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetChildCount(), c.count);
        EXPECT_STREQ(node->GetChildText(c.entry), c.label);
        // Asking for the entry one past the end must return null, not a label.
        EXPECT_EQ(node->GetChildText(c.count), nullptr);
    }
}

TEST_F(UserDTreeTest, EffectAndChEditListsReorderTheirItems)
{
    // MapIndex turns a listed position into an item number, and UnmapIndex is its inverse. For
    // example, position 1 of EFFECT is item 3.
    const int effect[] = {0, 3, 1, 4, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Node(4)->MapIndex(i), effect[i]);
        EXPECT_EQ(Node(4)->UnmapIndex(effect[i]), i);
    }
    const int chEdit[] = {0, 5, 1, 2, 3, 4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Node(8)->MapIndex(i), chEdit[i]);
        EXPECT_EQ(Node(8)->UnmapIndex(chEdit[i]), i);
    }
    // A position past the reordered entries maps to itself.
    EXPECT_EQ(Node(4)->MapIndex(7), 7);
}

TEST_F(UserDTreeTest, DisplayBlackoutIsNamedPanelBlackoutWhileTheSettingIsOn)
{
    EXPECT_STREQ(Node(13, 0)->GetText(), "DISPLAY BLACKOUT");
    // The label is read on each GetText call, so changing the setting renames the node with no
    // rebuild.
    PutSysAddress(CUserDTreeLcdBlackout::kPanelNaming, 1);
    EXPECT_STREQ(Node(13, 0)->GetText(), "PANEL BLACKOUT");
}

} // namespace
