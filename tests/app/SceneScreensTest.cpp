// The scene screens as a person reaches them: the panel's SCENE key and
// scene keys, the soft keys and the user keys, pressed through the bridge
// in the running console.

#include "tests/app/EmuSystemTestSupport.h"

#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMITask.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsNameEdit.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDPalette.h"
#include "console/lcd/CLCDScreen.h"
#include "console/hmi/CHMITextFont.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/MessageWindowRequest.h"
#include "console/params/CPrmRW.h"
#include "console/params/CPrmSoloManager.h"
#include "console/params/CSysPrmStores.h"
#include "console/screens/scene/CLCDCrsSceneList.h"
#include "console/screens/scene/SceneMessages.h"
#include "console/screens/scene/SceneNameEdit.h"
#include "console/screens/scene/SceneQuickView.h"
#include "console/screens/scene/SceneControls.h"
#include "console/screens/scene/SceneRecallPrmEdit.h"
#include "console/screens/scene/SceneScreens.h"
#include "console/surface/CLCDFramePanes.h"
#include "console/surface/CUISelectedCh.h"
#include "framework/LVariData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kHostSceneKey = 0x0C07;
constexpr std::int32_t kHostPrev = 0x1101;
constexpr std::int32_t kHostNext = 0x1102;
constexpr std::int32_t kHostRecall = 0x1103;
constexpr std::int32_t kHostStore = 0x1104;
constexpr std::int32_t kHostF1 = 0x0300;
constexpr std::int32_t kHostUser0 = 0x1000;
constexpr std::int32_t kHostSel1 = 0x0900;

// Counts the notices of a window-state server.
class CWindowStateCount : public CUIWindowStateListener {
public:
    CWindowStateCount(CUIWindowStateServer& server, int& count) : CUIWindowStateListener(&server), m_count(count) {}
    void OnWindowStateChanged() override { ++m_count; }

private:
    int& m_count;
};

class SceneScreensTest : public test::EmuSystemFixture {
protected:
    SceneScreensTest()
    {
        system->Start();
        CUsrPrmRW& user = system->GetSysStores().CurrentUser();
        (void)user.SetClamped(scene::kRecallRight, 1);
        (void)user.SetClamped(scene::kStoreRight, 1);
        (void)user.SetClamped(scene::kConfirmRecall, 0);
        (void)user.SetClamped(scene::kConfirmStore, 0);
        // Every scene list opens at the top.
        scene::SetListScrollMemory(0);
        Ticks(3);
    }

    void SoftKey(int n) { Press(kHostF1 + n); }
    CSceneManager& Scenes() { return *GetSceneManager(); }
    void StoreScene(int n, const char* name, scene::SKP9StoreOption option = {})
    {
        ASSERT_EQ(Scenes().Store(n, 0, 0, reinterpret_cast<const char*>(Scenes().BuildStoreRecord(name, option).data())),
                  1);
        // A store makes its scene current: the tests start without one.
        Scenes().PostSetCurrentScene(-1, false, true);
    }
    // The cursor scene, as the scene keys would set it.
    void Cursor(int n)
    {
        ASSERT_TRUE(Scenes().SetCursor(n, false));
        Ticks(2);
    }
    void SetUser(prm::Address address, std::int32_t value)
    {
        (void)system->GetSysStores().CurrentUser().SetClamped(address, value);
        Ticks(2);
    }
    CHMIWindow* Front()
    {
        CHMIWindowGroup* group = GetCurrentWindowGroup();
        return group != nullptr ? group->GetFront() : nullptr;
    }
    std::string FrontTitle()
    {
        CHMIWindow* front = Front();
        return front != nullptr && front->GetTitle() != nullptr ? front->GetTitle() : "";
    }
    template <class T>
    std::vector<T*> Find(CHMIPane* root)
    {
        std::vector<T*> found;
        if (root != nullptr) test::CollectPanes(*root, found);
        return found;
    }
    // Every pane of kind T in every window.
    template <class T>
    std::vector<T*> FindAll()
    {
        std::vector<T*> found;
        GetHMIWindowGroups().ForEach([&](CHMIWindowGroup& group) {
            for (CHMIWindow* window = group.GetFront(); window != nullptr; window = window->GetNext()) {
                test::CollectPanes(*window, found);
            }
        });
        return found;
    }
    std::string KeyLabel(int n)
    {
        CHMIFKeyManager* keys = GetCurrentFKeyManager();
        CHMIFKeyCmdr* key = keys != nullptr ? keys->GetBuffer(0).At(n) : nullptr;
        return key != nullptr ? key->GetLabel() : "";
    }
    CLCDWinPopupSceneMsg* Message() { return dynamic_cast<CLCDWinPopupSceneMsg*>(Front()); }
    void OpenScene()
    {
        Press(kHostSceneKey);
        Ticks(5);
        ASSERT_NE(GetCurrentLCDScreen(), nullptr);
        ASSERT_EQ(std::string(GetCurrentLCDScreen()->GetTitle()), "SCENE");
    }
    template <class T>
    T* Titled(CHMIPane* root, const char* title)
    {
        for (T* pane : Find<T>(root)) {
            if (pane->GetTitle() != nullptr && std::string(pane->GetTitle()) == title) return pane;
        }
        return nullptr;
    }
};

TEST_F(SceneScreensTest, TheSceneKeyOpensTheSceneScreenWithItsListAndKeys)
{
    StoreScene(1, "One");
    OpenScene();
    const auto lists = Find<CLCDCrsSceneList>(GetCurrentLCDScreen());
    ASSERT_EQ(lists.size(), 1u);
    CLCDCrsSceneList& list = *lists[0];
    EXPECT_EQ(list.GetScrollList().GetCount(), 300);
    EXPECT_EQ(list.GetScrollList().GetVisibleRows(), 16);
    EXPECT_EQ(list.Width(), 682);
    EXPECT_EQ(list.Height(), 320);
    EXPECT_EQ(list.CHMIPane::GetRect().left, 3);
    EXPECT_EQ(list.CHMIPane::GetRect().top, 36);
    EXPECT_EQ(GetCurrentLCDScreen()->GetScreenKey(), 263);
    const std::vector<std::string> labels{"RECALL", "STORE",  "LIST\rEDIT",    "PARAM\rEDIT",
                                          "CLEAR",  "GLOBAL\rSCOPE", "LOCK", "UNDO\rRECALL"};
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(KeyLabel(n), labels[static_cast<std::size_t>(n)]);
    }
}

// A step of the list redraws only the rows it changed (a scroll, the whole
// list); the LCD then shows what a whole redraw of the screen shows.
TEST_F(SceneScreensTest, ListStepsShowWhatAWholeRedrawShows)
{
    for (int n = 0; n < 40; n += 3) StoreScene(n, "Scene");
    OpenScene();
    CLCDCrsSceneList& list = *Find<CLCDCrsSceneList>(GetCurrentLCDScreen()).at(0);
    CHMIScrollList& rows = list.GetScrollList();
    struct SStep {
        const char* name;
        bool scroll; // SetFirst, else Select
        int row;
    };
    const SStep steps[] = {
        {"one row down", false, 1},   {"five rows down", false, 6},  {"one row up", false, 5},
        {"past the page", false, 16}, {"one page on", true, 17},     {"back a row", false, 16},
        {"a page back", true, 1},     {"the first row", false, 0},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        const std::vector<std::uint32_t> before = test::LcdFrame(*system);
        ASSERT_TRUE(step.scroll ? rows.SetFirst(step.row) : rows.Select(step.row));
        Ticks(2);
        EXPECT_GT(test::DifferingPixels(before, test::LcdFrame(*system)), 0);
        test::ExpectWholeRedrawShowsTheSame(*system);
    }
}

// A scroll by fewer rows than the list shows moves the rows it keeps and
// draws the rows that came in; a longer one redraws the list. Either way the
// LCD then shows what a whole redraw shows, at any distance and at both ends.
TEST_F(SceneScreensTest, ScrollsShowWhatAWholeRedrawShows)
{
    // Names of their own, so that a row moved to the wrong place shows.
    for (int n = 0; n < 300; n += 11) StoreScene(n, ("Scene " + std::to_string(n)).c_str(), {n % 3 == 0, 2});
    StoreScene(299, "Last");
    OpenScene();
    CLCDCrsSceneList& list = *Find<CLCDCrsSceneList>(GetCurrentLCDScreen()).at(0);
    CHMIScrollList& rows = list.GetScrollList();
    struct SStep {
        const char* name;
        int first;    // asked for
        int expected; // the first row then
    };
    const SStep steps[] = {
        {"one row on", 1, 1},           {"one row back", 0, 0},           {"five rows on", 5, 5},
        {"three rows back", 2, 2},      {"a page less one on", 17, 17},   {"a page on", 33, 33},
        {"more than a page back", 9, 9}, {"to the last page", 284, 284}, {"one row back", 283, 283},
        {"beyond the last full page", 295, 295},     {"a page less one back", 280, 280}, {"to the top", 0, 0},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        const std::vector<std::uint32_t> before = test::LcdFrame(*system);
        ASSERT_TRUE(rows.SetFirst(step.first));
        Ticks(2);
        EXPECT_EQ(rows.GetFirst(), step.expected);
        EXPECT_GT(test::DifferingPixels(before, test::LcdFrame(*system)), 0);
        test::ExpectWholeRedrawShowsTheSame(*system);
    }
}

// Under a message that covers part of the list its rows cannot all move:
// the list then shows what a whole redraw of its window shows.
TEST_F(SceneScreensTest, AScrollUnderAMessageShowsWhatAWholeRedrawShows)
{
    for (int n = 0; n < 40; n += 3) StoreScene(n, ("Scene " + std::to_string(n)).c_str());
    OpenScene();
    CLCDCrsSceneList& list = *Find<CLCDCrsSceneList>(GetCurrentLCDScreen()).at(0);
    SetUser(scene::kConfirmRecall, 1);
    Cursor(3);
    Press(kHostRecall);
    ASSERT_NE(Message(), nullptr);
    // The cursor scene stays in view: the message stays open.
    for (const int first : {2, 1, 3, 0}) {
        SCOPED_TRACE(first);
        ASSERT_NE(Message(), nullptr);
        const std::vector<std::uint32_t> before = test::LcdFrame(*system);
        ASSERT_TRUE(list.GetScrollList().SetFirst(first));
        Ticks(2);
        EXPECT_GT(test::DifferingPixels(before, test::LcdFrame(*system)), 0);
        const std::vector<std::uint32_t> scrolled = test::LcdFrame(*system);
        list.GetRoot()->RequestRedraw();
        EXPECT_EQ(test::DifferingPixels(scrolled, test::LcdFrame(*system)), 0);
    }
}

TEST_F(SceneScreensTest, TheStepKeysMoveTheCursorSceneAndTheListFollows)
{
    OpenScene();
    CLCDCrsSceneList& list = *Find<CLCDCrsSceneList>(GetCurrentLCDScreen()).at(0);
    Press(kHostPrev);
    EXPECT_EQ(Scenes().GetCursor(), 0); // no step below 0
    Press(kHostNext);
    Press(kHostNext);
    EXPECT_EQ(Scenes().GetCursor(), 2);
    EXPECT_EQ(list.GetScrollList().GetSelected(), 2);
    Cursor(299);
    Press(kHostNext);
    EXPECT_EQ(Scenes().GetCursor(), 299); // no wrap
    // A new row of the list is the cursor scene at once.
    ASSERT_TRUE(list.GetScrollList().Select(17));
    EXPECT_EQ(Scenes().GetCursor(), 17);
}

TEST_F(SceneScreensTest, RecallPressedTwiceWithTheConfirmationRecallsTheCursorScene)
{
    StoreScene(2, "Two");
    SetUser(scene::kConfirmRecall, 1);
    Cursor(2);
    Press(kHostRecall);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "Recall from SCENE #002?");
    EXPECT_EQ(Message()->GetScene(), 2);
    EXPECT_EQ(Message()->GetWindowId(), scene::kSceneMessageWindowId);
    // The opposite scene key is swallowed: the confirmation stays.
    Press(kHostStore);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "Recall from SCENE #002?");
    EXPECT_EQ(Scenes().GetCurrentNumber(), -1);
    Press(kHostRecall);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_EQ(Scenes().GetCurrentNumber(), 2);
}

TEST_F(SceneScreensTest, SteppingTheCursorClosesAnOpenConfirmation)
{
    StoreScene(0, "Zero");
    SetUser(scene::kConfirmRecall, 1);
    Press(kHostRecall);
    ASSERT_NE(Message(), nullptr);
    Press(kHostNext);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_EQ(Scenes().GetCurrentNumber(), -1);
}

TEST_F(SceneScreensTest, AUserKeyAnswersARecallOnlyWhenItsSubFunctionMatchesTheScene)
{
    for (int scene = 0; scene < 8; ++scene) StoreScene(scene, "S");
    SetUser(scene::kConfirmRecall, 1);
    SetUser(scene::kUserKeyFunction, scene::kUserKeyFunctionScene);
    struct SCase {
        int subFunction;
        int asked;
        bool confirms;
    };
    // The cursor scene is 5; sub-function 0 matches 4, 1 matches 6, 6 matches 5.
    for (const SCase c : {SCase{1, 6, true}, SCase{1, 5, false}, SCase{0, 4, true}, SCase{0, 6, false},
                          SCase{6, 5, true}, SCase{7, 5, false}}) {
        SCOPED_TRACE(testing::Message() << c.subFunction << " " << c.asked);
        SetUser(scene::kUserKeySubFunction, c.subFunction);
        Cursor(5);
        Ticks(2);
        (void)Scenes().RequestRecall(c.asked, nullptr, false, true);
        Ticks(2);
        ASSERT_NE(Message(), nullptr);
        Scenes().PostSetCurrentScene(-1, false, true);
        Press(kHostUser0);
        EXPECT_EQ(Scenes().GetCurrentNumber(), c.confirms ? c.asked : -1);
        EXPECT_EQ(Message() == nullptr, c.confirms);
        CloseWindowsWithId(scene::kSceneMessageWindowId);
        Ticks(2);
    }
}

TEST_F(SceneScreensTest, TheTopBarBlinksTheCursorSceneWhileItIsNotTheCurrentOne)
{
    StoreScene(1, "One");
    const auto panes = FindAll<CLCDPaneCurScene>();
    ASSERT_EQ(panes.size(), 1u);
    const CLCDPaneCurScene& bar = *panes[0];
    // No current scene: no blinking.
    Press(kHostNext);
    EXPECT_FALSE(bar.GetBlinker().IsBlinking());
    EXPECT_TRUE(bar.IsNumberShown());
    ASSERT_EQ(Scenes().Recall(1, 0, 1, nullptr), 1);
    Ticks(2);
    EXPECT_FALSE(bar.GetBlinker().IsBlinking());
    Press(kHostNext);
    ASSERT_TRUE(bar.GetBlinker().IsBlinking());
    // Shown, shown, erased: 275 ms steps.
    std::vector<int> phases{bar.GetBlinker().GetPhase()};
    std::vector<bool> shown{bar.IsNumberShown()};
    for (int step = 0; step < 2; ++step) {
        const int from = bar.GetBlinker().GetPhase();
        for (int tick = 0; tick < 100 && bar.GetBlinker().GetPhase() == from; ++tick) Ticks(1);
        phases.push_back(bar.GetBlinker().GetPhase());
        shown.push_back(bar.IsNumberShown());
    }
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false}));
    // Stepping back stops it with the number shown.
    Press(kHostPrev);
    EXPECT_FALSE(bar.GetBlinker().IsBlinking());
    EXPECT_TRUE(bar.IsNumberShown());
}

// A load announces the recheck of the modified mark and then the entry
// change: the top bar's scene pane ends as a fresh reset draws it, whatever
// stood on the screen before.
TEST_F(SceneScreensTest, ALoadLeavesTheTopBarSceneAsAFreshResetDrawsIt)
{
    StoreScene(1, "One");
    ASSERT_EQ(Scenes().Recall(1, 0, 1, nullptr), 1);
    Ticks(2);
    LVariData project;
    ASSERT_TRUE(EmuSaveProjectToMemory(project));
    Scenes().MarkModified(prm::kNoAddress, true);
    Cursor(3);
    CLCDGraphDevice& lcd = system->GetLcdDevice();
    auto frame = [&lcd] {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < CLCDGraphDevice::kHeight; ++y) {
            const std::uint8_t* row = lcd.PixelAddress(0, y);
            pixels.insert(pixels.end(), row, row + CLCDGraphDevice::kWidth * sizeof(SColorARGB));
        }
        return pixels;
    };
    // Nothing of what the screen showed may be left where the pane stands.
    for (int y = 0; y < CLCDGraphDevice::kHeight; ++y) {
        std::memset(lcd.PixelAddress(0, y), 0x5A, CLCDGraphDevice::kWidth * sizeof(SColorARGB));
    }
    ASSERT_TRUE(EmuLoadProjectFromMemory(project));
    CLCDPaneCurScene& bar = *FindAll<CLCDPaneCurScene>().at(0);
    const std::vector<std::uint8_t> loaded = frame();
    const bool blinking = bar.GetBlinker().IsBlinking();
    const bool edited = bar.IsEditedShown();
    NotifyCurSceneChanged();
    EXPECT_EQ(bar.GetBlinker().IsBlinking(), blinking);
    EXPECT_EQ(bar.IsEditedShown(), edited);
    EXPECT_TRUE(frame() == loaded);
}

TEST_F(SceneScreensTest, TheEditedMarkFollowsTheConsoleOnlineAndTheModifiedFlagOffline)
{
    StoreScene(1, "One");
    ASSERT_EQ(Scenes().Recall(1, 0, 1, nullptr), 1);
    Ticks(2);
    CLCDPaneCurScene& bar = *FindAll<CLCDPaneCurScene>().at(0);
    EXPECT_FALSE(bar.IsEditedShown());
    Scenes().MarkModified(prm::kNoAddress, true);
    EXPECT_TRUE(bar.IsEditedShown());
    SetOnlineStateQuery([] { return kOnlineStateOnline; });
    EXPECT_FALSE(bar.IsEditedShown()); // the console's mark is 0
    (void)GetSysPrmRW().SetClamped(CLCDPaneCurScene::kSceneAddress, 1);
    Ticks(2);
    EXPECT_TRUE(bar.IsEditedShown());
    SetOnlineStateQuery(nullptr);
}

TEST_F(SceneScreensTest, SceneStoreShowsTheCurrentScenesKP9MemoryAndStoresTheName)
{
    struct SCase {
        scene::SKP9StoreOption option;
        std::int32_t link;
        const char* memory;
    };
    for (const SCase c : {SCase{{true, 5}, 1, "05"}, SCase{{false, 0}, 0, "---"}, SCase{{true, 12}, 1, "12"}}) {
        SCOPED_TRACE(c.memory);
        StoreScene(4, "Linked", c.option);
        ASSERT_EQ(Scenes().Recall(4, 0, 4, nullptr), 1);
        Cursor(9);
        Press(kHostStore);
        ASSERT_EQ(FrontTitle(), "SCENE STORE");
        auto* link = Titled<CLCDCrsSelBtnBlue>(Front(), "STORE to");
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetValueIndex(), c.link);
        const auto boxes = Find<CLCDCrsValueBoxSqr>(Front());
        ASSERT_EQ(boxes.size(), 1u);
        char text[16] = {};
        boxes[0]->FormatValue(boxes[0]->GetShownValue(), text);
        EXPECT_STREQ(text, c.memory);
        // An empty scene starts with 16 blanks.
        CLCDCrsNameEdit* field = GetCurrentNameEdit();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(std::string(field->GetBuffer()), std::string(16, ' '));
        CloseWindowsWithId(scene::kStoreWindowId);
        Ticks(3);
    }
    // STORE while SCENE STORE is open stores the cursor scene with the edited name.
    Press(kHostStore);
    ASSERT_EQ(FrontTitle(), "SCENE STORE");
    GetCurrentNameEdit()->PutChar('Q');
    Press(kHostStore);
    EXPECT_NE(FrontTitle(), "SCENE STORE");
    EXPECT_TRUE(Scenes().GetData().Exists(9));
    std::array<char, 17> name{};
    ASSERT_TRUE(Scenes().GetData().ReadName(9, name, true));
    EXPECT_EQ(std::string(name.data()), "Q");
    EXPECT_EQ(Scenes().GetCurrentNumber(), 9);
}

TEST_F(SceneScreensTest, ListEditCopiesCutsPastesAndInsertsScenes)
{
    for (int n = 3; n <= 5; ++n) StoreScene(n, n == 3 ? "Three" : "Other");
    OpenScene();
    const auto raw = [this](int n) {
        std::vector<std::uint8_t> bytes;
        EXPECT_EQ(Scenes().GetRawEntry(n, bytes), 1);
        return bytes;
    };
    const std::vector<std::uint8_t> three = raw(3);
    SoftKey(2);
    ASSERT_EQ(FrontTitle(), "SCENE LIST EDIT");
    CHMIWindow* listEdit = Front();
    CLCDCrsSceneListBase* list = Find<CLCDCrsSceneListBase>(listEdit).at(0);
    EXPECT_EQ(list->GetScrollList().GetVisibleRows(), 13);
    // PASTE before any copy does nothing.
    Cursor(10);
    SoftKey(3);
    EXPECT_EQ(Front(), listEdit);
    // COPY 3, then PASTE on 10.
    Cursor(3);
    SoftKey(1);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "Are you sure you want to copy SCENE #003?");
    EXPECT_EQ(Message()->GetButtonLabel(), "COPY");
    SoftKey(7);
    EXPECT_TRUE(list->HasClipboard());
    Cursor(10);
    SoftKey(3);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetButtonLabel(), "PASTE");
    SoftKey(7);
    EXPECT_EQ(raw(10), three);
    EXPECT_EQ(raw(3), three);
    // CUT 3: 4 and up move down one; INSERT on 7 puts it back as 7.
    const std::vector<std::uint8_t> four = raw(4);
    Cursor(3);
    SoftKey(2);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetButtonLabel(), "CUT");
    SoftKey(7);
    EXPECT_EQ(raw(3), four);
    Cursor(7);
    SoftKey(4);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetButtonLabel(), "INSERT");
    SoftKey(7);
    EXPECT_EQ(raw(7), three);
    // Closing and reopening empties the clipboard.
    SoftKey(7);
    EXPECT_NE(FrontTitle(), "SCENE LIST EDIT");
    SoftKey(2);
    list = Find<CLCDCrsSceneListBase>(Front()).at(0);
    EXPECT_FALSE(list->HasClipboard());
    Cursor(20);
    SoftKey(3);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_FALSE(Scenes().GetData().Exists(20));
}

TEST_F(SceneScreensTest, TheScrollMemoryIsSharedByEverySceneList)
{
    // SCENE QUICKVIEW scrolled to 250 and closed; the SCENE screen opens there.
    Cursor(251);
    ASSERT_TRUE(CSceneScreens::Get()->QuickView().Open(GetCurrentLCDScreen(), 0));
    Ticks(3);
    CLCDCrsSceneList* quick = Find<CLCDCrsSceneList>(Front()).at(0);
    EXPECT_EQ(quick->GetScrollList().GetSelected(), 251);
    ASSERT_TRUE(quick->GetScrollList().SetFirst(250));
    SoftKey(7);
    ASSERT_NE(FrontTitle(), "SCENE QUICKVIEW");
    EXPECT_EQ(scene::GetListScrollMemory(), 250);
    OpenScene();
    const CHMIScrollList& list = Find<CLCDCrsSceneList>(GetCurrentLCDScreen()).at(0)->GetScrollList();
    EXPECT_EQ(list.GetFirst(), 250);
    EXPECT_EQ(list.GetSelected(), 251);
}

TEST_F(SceneScreensTest, ParamEditKeepsOrRecallsWholeCategoriesAndWritesTheInfoOnOK)
{
    StoreScene(6, "Six");
    // Stored with a different LCR setting (bit 7) and the CH category partly kept.
    std::array<std::uint8_t, scene::kInfoSize> info{};
    info[0] = 0x80;
    info[2] = 125;
    info[6] = 0x01;
    ASSERT_TRUE(Scenes().GetData().SetInfo(6, info));
    Cursor(6);
    OpenScene();
    SoftKey(3);
    ASSERT_EQ(FrontTitle(), "RECALL PARAMETER EDIT");
    CHMIWindow* popup = Front();
    const auto buttons = Find<CLCDCrsSceneRecallPrmBtn>(popup);
    ASSERT_EQ(buttons.size(), 9u);
    scene::SRecallPrmBuffer& buffer = scene::RecallPrmBuffer();
    EXPECT_EQ(buffer.states[3], scene::kStatePart);
    EXPECT_EQ(buttons[3]->GetImageIndex(), CLCDCrsSceneRecallPrmBtn::kPartialImage);
    // The fade time box shows 12.5 sec.
    const auto boxes = Find<CLCDCrsValueBoxSqr>(popup);
    ASSERT_GE(boxes.size(), 1u);
    char text[16] = {};
    boxes[0]->FormatValue(boxes[0]->GetShownValue(), text);
    EXPECT_STREQ(text, "12.5sec");
    // A partly kept category opens DETAIL on its tab.
    ASSERT_TRUE(buttons[3]->Press());
    Ticks(3);
    EXPECT_EQ(FrontTitle(), "RECALL PARAMETER DETAIL");
    EXPECT_EQ(CSceneScreens::Get()->GetDetailTab(), 0);
    SoftKey(7);
    ASSERT_EQ(Front(), popup);
    // ALL-kept and recalled in turn: the mask bit and all 32 channel bits follow.
    buffer.info[6] = 0;
    buffer.states[3] = 0;
    CPrmListenerVarBase::MarkVariableChanged(&buffer.states[3]);
    Ticks(3);
    ASSERT_TRUE(buttons[3]->Press());
    Ticks(3);
    EXPECT_EQ(buffer.states[3], scene::kStateAll);
    EXPECT_NE(buffer.info[4] & 0x04, 0);
    for (int b = 6; b <= 9; ++b) EXPECT_EQ(buffer.info[static_cast<std::size_t>(b)], 0xFF);
    ASSERT_TRUE(buttons[3]->Press());
    Ticks(3);
    EXPECT_EQ(buffer.info[4] & 0x04, 0);
    for (int b = 6; b <= 9; ++b) EXPECT_EQ(buffer.info[static_cast<std::size_t>(b)], 0);
    // REC only toggles between kept and recalled.
    ASSERT_TRUE(buttons[7]->Press());
    Ticks(3);
    EXPECT_EQ(buffer.info[5] & 0x20, 0x20);
    // OK writes the info back; the stored bit 7 stays even though the buffer's differs.
    buffer.info[0] = static_cast<std::uint8_t>(buffer.info[0] & ~0x80);
    SoftKey(7);
    EXPECT_NE(FrontTitle(), "RECALL PARAMETER EDIT");
    std::array<std::uint8_t, scene::kInfoSize> stored{};
    ASSERT_TRUE(Scenes().GetData().GetInfo(6, stored));
    EXPECT_EQ(stored[0] & 0x80, 0x80);
    EXPECT_EQ(stored[5] & 0x20, 0x20);
}

TEST_F(SceneScreensTest, DetailPairsTheMainChannelsAndAllClearsEveryBit)
{
    StoreScene(2, "Two");
    Cursor(2);
    OpenScene();
    SoftKey(3);
    CHMIWindow* edit = Front();
    ASSERT_TRUE(CSceneScreens::Get()->OpenDetail(1, edit));
    Ticks(3);
    ASSERT_EQ(FrontTitle(), "RECALL PARAMETER DETAIL");
    const auto buttons = Find<CLCDCrsSelBtnTypGrpChNameBoxRev>(Front());
    ASSERT_EQ(buttons.size(), 15u); // AUX 8, MTX 4, MAIN 2, MAIN C
    scene::SRecallPrmBuffer& buffer = scene::RecallPrmBuffer();
    // One MAIN button sets both MAIN bits; MAIN C leaves them.
    ASSERT_TRUE(buttons[12]->Press());
    Ticks(3);
    EXPECT_EQ(buffer.info[10] & 0x03, 0x03);
    EXPECT_EQ(buttons[13]->GetValueIndex(), 1);
    ASSERT_TRUE(buttons[14]->Press());
    Ticks(3);
    EXPECT_EQ(buffer.info[10], 0x07);
    ASSERT_TRUE(buttons[12]->Press());
    Ticks(3);
    EXPECT_EQ(buffer.info[10], 0x04);
    // Every bus bit set makes the category all kept with its mask bits.
    for (CLCDCrsSelBtnTypGrpChNameBoxRev* button : buttons) {
        if (button->GetValueIndex() == 0) {
            ASSERT_TRUE(button->Press());
        }
        Ticks(2);
    }
    Ticks(3);
    EXPECT_EQ(buffer.states[4], scene::kStateAll);
    EXPECT_EQ((buffer.info[4] | buffer.info[5] << 8) & 0x4060, 0x4060);
    // The CH tab's ALL clears its 32 bits: the CH category is recalled.
    SoftKey(0);
    ASSERT_EQ(FrontTitle(), "RECALL PARAMETER DETAIL");
    EXPECT_EQ(CSceneScreens::Get()->GetDetailTab(), 0);
    buffer.info[6] = 0xFF;
    CPrmListenerVarBase::MarkVariableChanged(&buffer.info[6]);
    Ticks(3);
    EXPECT_EQ(buffer.states[3], scene::kStatePart);
    auto* all = Titled<CLCDCrsSelBtnAllRev>(Front(), "ALL");
    ASSERT_NE(all, nullptr);
    ASSERT_TRUE(all->Press());
    Ticks(3);
    for (int b = 6; b <= 9; ++b) EXPECT_EQ(buffer.info[static_cast<std::size_t>(b)], 0);
    EXPECT_EQ(buffer.states[3], scene::kStateNone);
}

TEST_F(SceneScreensTest, GlobalScopeWritesTheSystemScopeAndReopensOnTheLastTab)
{
    OpenScene();
    SoftKey(5);
    ASSERT_EQ(FrontTitle(), "GLOBAL SCOPE");
    CPrmRW& sys = GetSysPrmRW();
    // CLR and ALL of the CHANNEL SCOPE box: elements 0-31 of 0x1700000B.
    const auto boxes = Find<CLCDPaneSelBtnBox>(Front());
    CLCDPaneSelBtnBox* channels = nullptr;
    for (CLCDPaneSelBtnBox* box : boxes) {
        if (box->GetCaption() != nullptr && std::string(box->GetCaption()) == "CHANNEL SCOPE") channels = box;
    }
    ASSERT_NE(channels, nullptr);
    ASSERT_TRUE(Titled<CLCDCrsSelBtnAllRev>(channels, "CLR")->Press());
    Ticks(3);
    for (int e = 0; e < 32; ++e) EXPECT_EQ(sys.Get(0x1700000Bu | static_cast<std::uint32_t>(e) << 8), 1) << e;
    ASSERT_TRUE(Titled<CLCDCrsSelBtnAllRev>(channels, "ALL")->Press());
    Ticks(3);
    for (int e = 0; e < 32; ++e) EXPECT_EQ(sys.Get(0x1700000Bu | static_cast<std::uint32_t>(e) << 8), 0) << e;
    // The two MAIN buttons are separate elements.
    SoftKey(1);
    ASSERT_EQ(FrontTitle(), "GLOBAL SCOPE");
    std::vector<CLCDCrsSelBtnChNameBoxRev*> mains;
    for (CLCDCrsSelBtnChNameBoxRev* button : Find<CLCDCrsSelBtnChNameBoxRev>(Front())) {
        if (button->CHMIPane::GetRect().left == 345 && button->CHMIPane::GetRect().top >= 142 && button->CHMIPane::GetRect().top < 182) {
            mains.push_back(button);
        }
    }
    ASSERT_EQ(mains.size(), 2u);
    ASSERT_TRUE(mains[0]->Press());
    Ticks(3);
    EXPECT_EQ(sys.Get(0x1700000C), 1);
    EXPECT_EQ(sys.Get(0x1700010C), 0);
    // Left on OTHER with the cursor moved: reopened there.
    SoftKey(2);
    ASSERT_EQ(CSceneScreens::Get()->GetGlobalScopeTab(), 2);
    CHMICrsGroup* group = Front()->GetCurrentCrsGroup();
    ASSERT_NE(group, nullptr);
    const auto others = Find<CLCDCrsSelBtnBlueRev>(Front());
    ASSERT_GE(others.size(), 3u);
    group->SetFocus(others[2]);
    SoftKey(7);
    EXPECT_NE(FrontTitle(), "GLOBAL SCOPE");
    SoftKey(5);
    ASSERT_EQ(FrontTitle(), "GLOBAL SCOPE");
    EXPECT_EQ(CSceneScreens::Get()->GetGlobalScopeTab(), 2);
    ASSERT_NE(Front()->GetCurrentCrsGroup(), nullptr);
    CHMICursor* focused = Front()->GetCurrentCrsGroup()->GetFocused();
    ASSERT_NE(focused, nullptr);
    auto* button = dynamic_cast<CLCDCrsSelBtnBlueRev*>(focused);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(std::string(button->GetTitle()), "EXT FX1-4");
}

TEST_F(SceneScreensTest, QuickViewOpensThroughItsOpenerAndAnswersTheSceneKeys)
{
    StoreScene(0, "Zero");
    ASSERT_NE(CSceneScreens::Get(), nullptr);
    int notified = 0;
    CWindowStateCount counter(CSceneScreens::Get()->QuickViewState(), notified);
    ASSERT_TRUE(CSceneScreens::Get()->QuickView().Open(GetCurrentLCDScreen(), 0));
    Ticks(3);
    ASSERT_EQ(FrontTitle(), "SCENE QUICKVIEW");
    EXPECT_GE(notified, 1);
    EXPECT_EQ(Find<CLCDCrsSceneList>(Front()).at(0)->GetScrollList().GetVisibleRows(), 3);
    EXPECT_EQ(KeyLabel(7), "CLOSE");
    // The scene RECALL key presses F1: the recall closes the popup.
    Press(kHostRecall);
    EXPECT_EQ(Scenes().GetCurrentNumber(), 0);
    EXPECT_NE(FrontTitle(), "SCENE QUICKVIEW");
}

TEST_F(SceneScreensTest, QuickViewIsItsOwnPopupWhoseStoreKeyPassesItToSceneStore)
{
    int notified = 0;
    CWindowStateCount counter(CSceneScreens::Get()->QuickViewState(), notified);
    Cursor(8);
    ASSERT_TRUE(CSceneScreens::Get()->QuickView().Open(GetCurrentLCDScreen(), 0));
    Ticks(3);
    auto* quick = dynamic_cast<CLCDWinPopupSceneMemory*>(Front());
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->GetServer(), &CSceneScreens::Get()->QuickViewState());
    const std::array<const char*, 8> labels{"RECALL", "STORE", "", "CLEAR", "", "LOCK", "UNDO\rRECALL", "CLOSE"};
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(KeyLabel(n), labels[static_cast<std::size_t>(n)]);
    }
    // RECALL on an empty scene does nothing: the popup stays.
    Press(kHostRecall);
    EXPECT_EQ(Front(), quick);
    // A key the popup leaves goes on to the panel strips: SEL of strip 2
    // selects CH 2 with the popup still open.
    Press(kHostSel1 + 1);
    EXPECT_TRUE(system->GetSelectedCh().Equals(CTargetCh::kCh, 1));
    EXPECT_EQ(Front(), quick);
    // The scene STORE key presses F2: SCENE STORE opens over the popup, and
    // its store closes both.
    const int opened = notified;
    Press(kHostStore);
    ASSERT_EQ(FrontTitle(), "SCENE STORE");
    EXPECT_EQ(FindAll<CLCDWinPopupSceneMemory>().size(), 1u);
    GetCurrentNameEdit()->PutChar('Q');
    Press(kHostStore);
    EXPECT_TRUE(Scenes().GetData().Exists(8));
    EXPECT_TRUE(FindAll<CLCDWinPopupSceneMemory>().empty());
    // Its going is told to the server.
    EXPECT_GT(notified, opened);
}

TEST_F(SceneScreensTest, RecallFilterKeyTogglesTheFilterBitOnlyWithTheStoreRight)
{
    StoreScene(6, "Six");
    Cursor(6);
    OpenScene();
    SoftKey(3);
    ASSERT_EQ(FrontTitle(), "RECALL PARAMETER EDIT");
    EXPECT_EQ(KeyLabel(0), "RECALL\rFILTER");
    auto* key = dynamic_cast<CLCDFKeyCmdrCtrl*>(GetCurrentFKeyManager()->GetBuffer(0).At(0));
    ASSERT_NE(key, nullptr);
    EXPECT_NE(dynamic_cast<CUICtrlScnRecallFltSw*>(key->GetControl()), nullptr);
    std::uint8_t& flags = scene::RecallPrmBuffer().info[0];
    const std::uint8_t before = flags;
    struct SCase {
        std::int32_t right;
        std::uint8_t expected;
    };
    // Allowed it flips bit 1 and back; refused it leaves the byte as it was.
    for (const SCase c : {SCase{1, static_cast<std::uint8_t>(before ^ 0x02)}, SCase{1, before}, SCase{0, before}}) {
        SCOPED_TRACE(c.right);
        SetUser(scene::kStoreRight, c.right);
        SoftKey(0);
        EXPECT_EQ(flags, c.expected);
        // A refusal shows "OPERATION DENIED" on the sub display.
        CLCDSubDisplay* sub = GetLCDSubDisplay();
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(&sub->manager.GetCurrentLayer() == &sub->prm, c.right == 0);
    }
}

TEST_F(SceneScreensTest, MemoryListOpensTheKP9ListOnlyOnlineWithAUnitBesidesTheMonitor)
{
    class CList : public scene::CSceneKP9MemoryList {
    public:
        bool HasUnitBesidesMonitor() override { return units; }
        void Open(CHMIWindow* opener) override { openers.push_back(opener); }
        bool units = false;
        std::vector<CHMIWindow*> openers;
    } list;
    scene::SetSceneKP9MemoryList(&list);
    Press(kHostStore);
    ASSERT_EQ(FrontTitle(), "SCENE STORE");
    CHMIWindow* store = Front();
    struct SCase {
        bool online;
        bool units;
        bool opens;
    };
    for (const SCase c : {SCase{false, true, false}, SCase{true, false, false}, SCase{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.online << c.units);
        SetOnlineStateQuery(c.online ? [] { return kOnlineStateOnline; } : static_cast<OnlineStateQuery>(nullptr));
        list.units = c.units;
        list.openers.clear();
        SoftKey(5);
        EXPECT_EQ(list.openers, c.opens ? std::vector<CHMIWindow*>{store} : std::vector<CHMIWindow*>{});
    }
    SetOnlineStateQuery(nullptr);
    scene::SetSceneKP9MemoryList(nullptr);
}

TEST_F(SceneScreensTest, NameEditRenamesOnlyAChangedName)
{
    StoreScene(5, "Five");
    Cursor(5);
    OpenScene();
    SoftKey(2);
    const auto dateOf = [this] {
        std::uint32_t date = 0;
        EXPECT_TRUE(Scenes().GetData().GetDate(5, date));
        return date;
    };
    class CRenames : public CTargetSceneListener {
    public:
        void OnCurrentSceneChanged(int number) override { numbers.push_back(number); }
        std::vector<int> numbers;
    } renames;
    const std::uint32_t date = dateOf();
    for (const char* typed : {"", "X"}) {
        SCOPED_TRACE(typed);
        SoftKey(0);
        ASSERT_EQ(FrontTitle(), "NAME EDIT");
        CLCDCrsNameEdit* field = GetCurrentNameEdit();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(std::string(field->GetBuffer()), "Five            ");
        if (*typed != '\0') field->PutChar(*typed);
        renames.numbers.clear();
        SoftKey(7);
        EXPECT_EQ(FrontTitle(), "SCENE LIST EDIT");
        std::array<char, 17> name{};
        ASSERT_TRUE(Scenes().GetData().ReadName(5, name, true));
        EXPECT_EQ(std::string(name.data()), *typed == '\0' ? "Five" : "Xive");
        EXPECT_EQ(renames.numbers.empty(), *typed == '\0');
    }
    EXPECT_EQ(dateOf(), date);
}

TEST_F(SceneScreensTest, RowsDrawTheirGridCategoryMarksAndKP9Memory)
{
    struct SRow {
        std::uint8_t flags;
        std::uint8_t memory;
        bool allKept;
    };
    // 0 filter off, 1 filter on with everything kept, 2 filter on with nothing
    // kept, 3 linked to memory 5, 4 linked to memory 100, 5 not linked.
    const std::array<SRow, 6> rows{{{0x00, 0, false}, {0x02, 0, true}, {0x02, 0, false},
                                    {0x04, 5, false}, {0x04, 100, false}, {0x00, 7, false}}};
    for (int n = 0; n < static_cast<int>(rows.size()); ++n) {
        StoreScene(n, "Row");
        std::array<std::uint8_t, scene::kInfoSize> info{};
        const SRow& row = rows[static_cast<std::size_t>(n)];
        info[0] = row.flags;
        info[1] = row.memory;
        if (row.allKept) std::fill(info.begin() + 4, info.end(), std::uint8_t{0xFF});
        ASSERT_TRUE(Scenes().GetData().SetInfo(n, info));
    }
    Scenes().PostSetCurrentScene(1, false, true);
    Cursor(15);
    OpenScene();
    Ticks(10);
    const CLCDCrsSceneList& list = *Find<CLCDCrsSceneList>(GetCurrentLCDScreen()).at(0);
    const SPoint16 origin = list.GetAbsOrigin();
    const auto colour = [](int index) { return LCDPalette()[static_cast<std::size_t>(index)] & 0xFFFFFFu; };
    const auto pixel = [this](int x, int y) {
        const std::uint8_t* p = system->GetLcdDevice().PixelAddress(x, y);
        return static_cast<std::uint32_t>(p[1]) << 16 | static_cast<std::uint32_t>(p[2]) << 8 | p[3];
    };
    // Pixels of a palette colour in a part of a row (x from left, y from the row top).
    const auto count = [&](int row, int left, int right, int index) {
        int found = 0;
        for (int y = 2; y < 18; ++y) {
            for (int x = left; x < right; ++x) {
                found += pixel(origin.x + x, origin.y + 20 * row + y) == colour(index) ? 1 : 0;
            }
        }
        return found;
    };
    for (int x : {0, 40, 204, 342, 681, 465, 465 + 19 * 9}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(pixel(origin.x + x, origin.y + 10), colour(kLCDColorGrid));
        EXPECT_EQ(pixel(origin.x + x, origin.y + 20 * 12 + 10), colour(kLCDColorGrid)); // an empty row
    }
    // The line under each row.
    EXPECT_EQ(pixel(origin.x + 20, origin.y + 19), colour(kLCDColorGrid));
    EXPECT_EQ(pixel(origin.x + 20, origin.y + 20 * 12 + 19), colour(kLCDColorGrid));
    for (int i = 0; i < scene::kCategoryCount; ++i) {
        SCOPED_TRACE(i);
        const int left = 470 + 19 * i;
        EXPECT_GT(count(0, left, left + 10, kLCDColorGrid), 0); // filter off: marks in 32
        EXPECT_EQ(count(1, left, left + 10, kLCDColorGrid), 0); // all kept: no mark
        EXPECT_EQ(count(1, left, left + 10, kLCDColorCurrentText), 0);
        EXPECT_GT(count(2, left, left + 10, kLCDColorText), 0); // none kept: the mark
    }
    // The mark is glyph 128 of the list font drawn from (d - 1, 4): the ink
    // of a category cell is the glyph's, pixel for pixel.
    const CLCDTextFont14pl font;
    SGlyphDesc glyph;
    ASSERT_TRUE(font.GetGlyph(scene::kRecallMarkGlyph, glyph));
    ASSERT_EQ(glyph.bytesPerRow, 1);
    int ink = 0;
    for (int r = 0; r < glyph.height; ++r) {
        for (int j = 0; j < glyph.width; ++j) {
            const int bit = 7 - j - glyph.shift;
            const bool set = bit >= 0 && bit < 8 && ((glyph.bitmap[r] >> bit) & 1) != 0;
            ink += set ? 1 : 0;
            for (int i : {0, 8}) {
                SCOPED_TRACE(testing::Message() << "category " << i << " row " << r << " column " << j);
                const int d = 471 + 19 * i;
                const bool drawn = pixel(origin.x + d - 1 + j, origin.y + 20 * 2 + 4 + r) == colour(kLCDColorText);
                EXPECT_EQ(drawn, set);
            }
        }
    }
    EXPECT_GT(ink, 8); // a tick, not a dot
    EXPECT_EQ(count(2, 470, 470 + 19, kLCDColorText), ink);
    // The current scene's row is drawn in 38 while the cursor is elsewhere.
    EXPECT_GT(count(1, 45, 200, kLCDColorCurrentText), 0);
    EXPECT_EQ(count(1, 45, 200, kLCDColorText), 0);
    // KP-9 memory: "05" from x 651, "100" from x 647, "---" in 32 when not linked.
    EXPECT_GT(count(3, 651, 670, kLCDColorText), 0);
    EXPECT_EQ(count(3, 640, 650, kLCDColorText), 0);
    EXPECT_GT(count(4, 647, 651, kLCDColorText), 0);
    EXPECT_GT(count(5, 647, 670, kLCDColorGrid), 0);
    EXPECT_EQ(count(5, 647, 670, kLCDColorText), 0);
    // With the cursor on the current scene its row is the cursor row.
    Cursor(1);
    Ticks(10);
    EXPECT_EQ(count(1, 45, 200, kLCDColorCurrentText), 0);
}

} // namespace
