// ZIRA CONFIG used as a person uses it: the SYSTEM key, its F2, the radios
// clicked on the emulated LCD and the soft keys, all through the bridge.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICursor.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmRW.h"
#include "app/link/CConsoleLink.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/link/CConsoleAlarms.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/screens/zira/CUICtrlPrmSelZKT70.h"
#include "console/screens/zira/ZiraInfoBlock.h"
#include "console/screens/zira/ZiraInformation.h"
#include "console/stage/CPrmZKT70RW.h"
#include "console/screens/zira/ZiraPortTab.h"
#include "console/screens/zira/ZiraScreens.h"
#include "console/stage/CTargetZira.h"
#include "console/stage/CZiraInfoPrms.h"
#include "console/screens/zira/ZiraSetup.h"
#include "platform/HeadlessWindowSystem.h"
#include "tests/console/screens/system/SystemScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Host key code of the SYSTEM key. The constructor presses it, so every test starts on the SYSTEM
// screen.
constexpr std::int32_t kSystemKey = 0x0C08;
// Soft keys are counted from 0 at the left; SoftKey(7) gives 0x0307, the key the tests use for
// CLOSE, SET and similar.
constexpr std::int32_t SoftKey(int n) { return 0x0300 + n; }
// System parameter that holds the ZIRA mode. The radios write their own values 0, 1, 4 and 5 to
// it.
constexpr prm::Address kZiraMode = 0x17000001;

// Drives the console through the bridge over a headless window system. Helpers press keys or click
// the LCD and then tick, so checks see the handled result.
class ZiraConfigTest : public ::testing::Test {
protected:
    // The headless window system is installed before the console starts. The SYSTEM window
    // recorded after the key press is the base that OpenZiraConfig closes down to.
    ZiraConfigTest()
    {
        platform::InstallWindowSystem(&m_windows);
        m_system->Start();
        Ticks(2);
        Press(kSystemKey);
        m_systemScreen = Front();
    }
    ~ZiraConfigTest() override
    {
        // The console is destroyed while the window system is still installed, then the window
        // system is uninstalled.
        m_system.reset();
        platform::InstallWindowSystem(nullptr);
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) m_system->Tick();
    }
    // Key down, key up, then three ticks so the console has handled the key before the test looks.
    void Press(std::int32_t hostKey)
    {
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        Ticks(3);
    }
    void SoftKeyPress(int n) { Press(SoftKey(n)); }
    // Sets the modifier flags the window system reports. Shift held over F2 opens ZIRA INFORMATION
    // instead of ZIRA CONFIG.
    void SetShift(bool on) { m_windows.SetModifierFlags(on ? std::uint32_t{platform::kModifierShift} : 0u); }
    CHMIWindow* Front() { return m_system->GetToolkit().lcdGroup.GetFront(); }
    // Gives an empty string when there is no window or no title, so comparisons never read null.
    std::string FrontTitle()
    {
        CHMIWindow* front = Front();
        return front != nullptr && front->GetTitle() != nullptr ? front->GetTitle() : "";
    }
    std::string FrontText()
    {
        // Only message popups have a text line; any other front window gives an empty string.
        auto* message = dynamic_cast<CLCDWindowPopupMsg*>(Front());
        return message == nullptr ? "" : message->GetText1();
    }
    std::string KeyLabel(int n)
    {
        // Rebuilds the soft key buffer first so the labels follow the current front window. An
        // empty string means the key has no commander.
        CHMIFKeyManager& keys = m_system->GetToolkit().lcdFKeyManager;
        keys.Rebuild();
        CHMIFKeyCmdr* commander = keys.GetBuffer(0).At(n);
        return commander != nullptr ? commander->GetLabel() : std::string();
    }
    CLCDCrsRadioBlue* Radio(const char* caption) { return test::RadioCaptioned(Front(), caption); }
    std::string FocusedCaption()
    {
        // Empty unless the focused cursor is a blue radio with a title.
        CHMICrsGroup* group = Front() != nullptr ? Front()->GetCrsGroup() : nullptr;
        auto* radio = group != nullptr ? dynamic_cast<CLCDCrsRadioBlue*>(group->GetFocused()) : nullptr;
        return radio != nullptr && radio->GetTitle() != nullptr ? radio->GetTitle() : "";
    }
    // A click on soft key n of the row under the screen: 78 pixels a key from x 9, 48 high from y 427.
    void ClickSoftKey(int n)
    {
        // Centre of key n: for n = 6 the click is at x = 9 + 78 × 6 + 39 = 516 and y = 427 + 24 =
        // 451.
        EmuLcdMouseDown(9 + 78 * n + 39, 427 + 24);
        EmuLcdMouseUp(9 + 78 * n + 39, 427 + 24);
        Ticks(3);
    }
    // Presses at the pane's centre in LCD coordinates without ticking; callers tick afterwards.
    static void Click(const CHMIPane& pane)
    {
        const SPoint16 at = pane.GetAbsOrigin();
        EmuLcdMouseDown(at.x + pane.Width() / 2, at.y + pane.Height() / 2);
        EmuLcdMouseUp(at.x + pane.Width() / 2, at.y + pane.Height() / 2);
    }
    // The front window must hold at least one example pane.
    CLCDPaneZiraConnectExample* Example() { return test::PanesOf<CLCDPaneZiraConnectExample>(Front()).front(); }
    // Pixels under the example pane, so that drawings can be compared between focus changes.
    std::vector<std::uint32_t> ExamplePixels() { return test::PixelsUnder(m_system->GetLcdDevice(), *Example()); }
    void SetMode(std::int32_t mode) { ASSERT_TRUE(GetSysPrmRW().SetClamped(kZiraMode, mode)); }
    // SYSTEM's F2 over the SYSTEM screen.
    void OpenZiraConfig()
    {
        // Same closing loop as in the load/save fixture: windows are closed down to SYSTEM, or
        // until none is left.
        while (Front() != m_systemScreen && Front() != nullptr) {
            (void)Front()->RequestClose();
            Ticks(2);
        }
        SoftKeyPress(1);
    }

    // Declared before m_system, so it outlives the console even apart from the explicit reset.
    platform::HeadlessWindowSystem m_windows;
    std::unique_ptr<CEmuConsoleSystem> m_system = std::make_unique<CEmuConsoleSystem>();
    CHMIWindow* m_systemScreen = nullptr;
};

TEST_F(ZiraConfigTest, SystemF2OpensTheSetupTabWithItsFourModeRadios)
{
    ASSERT_EQ(FrontTitle(), "SYSTEM");
    OpenZiraConfig();
    ASSERT_EQ(FrontTitle(), "ZIRA CONFIG");
    const struct {
        const char* caption;
        std::int16_t x;
        std::int16_t y;
        std::int32_t value;
    } radios[] = {{"FOH (Default)", 5, 24, 0},
                  {"MONITOR/BROADCAST", 5, 44, 1},
                  {"FOH A (External Clock)", 5, 64, 4},
                  {"FOH B (External Clock)", 5, 84, 5}};
    // Each radio's own value equals its cursor id and the mode it sets; the values skip 2 and 3.
    for (const auto& r : radios) {
        CLCDCrsRadioBlue* radio = Radio(r.caption);
        ASSERT_NE(radio, nullptr) << r.caption;
        EXPECT_EQ(radio->GetOwnValue(), r.value) << r.caption;
        EXPECT_EQ(static_cast<CHMIPane*>(radio)->GetRect().left, r.x) << r.caption;
        EXPECT_EQ(static_cast<CHMIPane*>(radio)->GetRect().top, r.y) << r.caption;
        auto* cursor = dynamic_cast<CHMICursor*>(radio);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->GetId(), r.value) << r.caption;
    }
    EXPECT_EQ(KeyLabel(0), "SETUP");
    EXPECT_EQ(KeyLabel(1), "ZIRA A");
    EXPECT_EQ(KeyLabel(2), "ZIRA B");
    EXPECT_EQ(KeyLabel(7), "CLOSE");
    // With mode 0 the focus starts on the default radio.
    EXPECT_EQ(FocusedCaption(), "FOH (Default)");
}

TEST_F(ZiraConfigTest, TheFocusStartsOnTheModesRadioForModesOneToThreeElseOnTheDefault)
{
    const struct {
        std::int32_t mode;
        const char* focused;
    } cases[] = {{1, "MONITOR/BROADCAST"}, {4, "FOH (Default)"}, {5, "FOH (Default)"}, {0, "FOH (Default)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SetMode(c.mode);
        OpenZiraConfig();
        ASSERT_EQ(FrontTitle(), "ZIRA CONFIG");
        EXPECT_EQ(FocusedCaption(), c.focused);
    }
}

TEST_F(ZiraConfigTest, ARadioAsksBeforeTheModeChangesAndTheCurrentOneAsksNothing)
{
    OpenZiraConfig();
    CHMIWindow* setup = Front();
    ASSERT_NE(Radio("FOH (Default)"), nullptr);
    // Clicking the radio of the mode already set opens no confirmation.
    Click(*Radio("FOH (Default)"));
    Ticks(2);
    EXPECT_EQ(Front(), setup) << "the current mode's radio opens nothing";

    const struct {
        const char* caption;
        int key;            // CANCEL or SET
        std::int32_t mode;  // afterwards
    } cases[] = {{"MONITOR/BROADCAST", 6, 0}, {"FOH B (External Clock)", 7, 5}, {"MONITOR/BROADCAST", 7, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_NE(Radio(c.caption), nullptr);
        Click(*Radio(c.caption));
        Ticks(2);
        ASSERT_EQ(FrontTitle(), "CONFIRMATION");
        EXPECT_EQ(FrontText(), std::string("Are you sure you want to set ") + c.caption + "?");
        EXPECT_EQ(KeyLabel(7), "SET");
        // The soft key is clicked on the LCD rather than pressed, which exercises the mouse path
        // of the key row.
        ClickSoftKey(c.key);
        EXPECT_EQ(Front(), setup) << FrontTitle();
        EXPECT_EQ(GetSysPrmRW().Get(kZiraMode), c.mode);
    }
}

TEST_F(ZiraConfigTest, TheExampleFollowsTheFocusedRadioNotTheMode)
{
    OpenZiraConfig();
    ASSERT_EQ(Example()->GetDiagramId(), 0);
    const std::vector<std::uint32_t> foh = ExamplePixels();
    CHMICrsGroup* group = Front()->GetCrsGroup();
    const struct {
        const char* caption;
        int diagram;
    } cases[] = {{"MONITOR/BROADCAST", 1}, {"FOH A (External Clock)", 4}, {"FOH B (External Clock)", 5}};
    std::vector<std::vector<std::uint32_t>> seen{foh};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // Focus is set directly on the cursor group, with no click and no confirmation, so only
        // the example should follow.
        group->SetFocus(dynamic_cast<CHMICursor*>(Radio(c.caption)));
        Ticks(3);
        EXPECT_EQ(Example()->GetDiagramId(), c.diagram);
        const std::vector<std::uint32_t> shown = ExamplePixels();
        // Each new drawing must differ from every one seen before.
        for (const auto& earlier : seen) EXPECT_NE(shown, earlier);
        seen.push_back(shown);
    }
    // Moving the focus left the mode parameter at 0.
    EXPECT_EQ(GetSysPrmRW().Get(kZiraMode), 0);
    group->SetFocus(dynamic_cast<CHMICursor*>(Radio("FOH (Default)")));
    Ticks(3);
    // Focusing the default again redraws exactly the first pixels.
    EXPECT_EQ(ExamplePixels(), foh);
}

// ---- the port tabs ----

class ZiraPortTabTest : public ZiraConfigTest {
protected:
    // Puts both ports back on model 2 and the target on port 0, the state the port-B test expects
    // without setting it.
    ~ZiraPortTabTest() override
    {
        GetZiraInfo(0).SetUnitModel(2);
        GetZiraInfo(1).SetUnitModel(2);
        (void)GetTargetZiraServer().SetTarget(0);
    }
    CLCDCrsZiraUnitList* List() { return test::PanesOf<CLCDCrsZiraUnitList>(Front()).front(); }
    // Model index of each row, top to bottom.
    std::vector<std::int32_t> RowModels()
    {
        std::vector<std::int32_t> models;
        CLCDCrsZiraUnitList* list = List();
        for (std::int32_t row = 0; row < list->GetScrollList().GetCount(); ++row) {
            models.push_back(list->RowModelIndex(row));
        }
        return models;
    }
    // Announces the change with NotifyChanged and gives it three ticks so the tabs rebuild their
    // rows.
    void SetUnit(int port, std::int32_t model)
    {
        GetZiraInfo(port).SetUnitModel(model);
        GetZiraInfo(port).NotifyChanged();
        Ticks(3);
    }
    void OpenPortTab(int port)
    {
        OpenZiraConfig();
        // F2 opens port A's tab and F3 port B's.
        SoftKeyPress(1 + port);
    }
};

TEST_F(ZiraPortTabTest, TheTabShownLastOpensAgainFromSystem)
{
    OpenPortTab(0);
    ASSERT_EQ(FrontTitle(), "ZIRA CONFIG");
    ASSERT_FALSE(test::PanesOf<CLCDCrsZiraUnitList>(Front()).empty());
    EXPECT_EQ(List()->GetPort(), 0);
    SoftKeyPress(7); // CLOSE
    // CLOSE on a port tab goes straight back to SYSTEM.
    ASSERT_EQ(Front(), m_systemScreen);
    SoftKeyPress(1);
    // SYSTEM F2 reopens the tab shown last, not SETUP; F1 then switches back to SETUP.
    ASSERT_EQ(FrontTitle(), "ZIRA CONFIG");
    ASSERT_FALSE(test::PanesOf<CLCDCrsZiraUnitList>(Front()).empty());
    EXPECT_EQ(List()->GetPort(), 0);
    SoftKeyPress(0); // SETUP
    EXPECT_TRUE(test::PanesOf<CLCDCrsZiraUnitList>(Front()).empty());
    EXPECT_NE(Radio("FOH (Default)"), nullptr);
}

TEST_F(ZiraPortTabTest, OfflinePortBListsItsUnitThenTheVirtualKP9)
{
    OpenPortTab(1);
    ASSERT_EQ(List()->GetPort(), 1);
    // Row 0 is the port's own unit (model 2), and row 1 holds model 5, the virtual KP9.
    EXPECT_EQ(RowModels(), (std::vector<std::int32_t>{2, 5}));
    auto* info = test::PanesOf<CLCDPaneConsoleInfo>(Front()).front();
    EXPECT_STREQ(info->RoleText(), "MASTER");
    // The unit and one kind behind it: the line to row 0, its arrow and the return line.
    auto* lines = test::PanesOf<CLCDPaneZiraConnectLine>(Front()).front();
    const std::vector<SZiraLineShape> shapes = lines->Shapes();
    const SZiraLineShape expected[] = {{SZiraLineShape::kRect, 0, 25, 38, 2, 49},
                                       {SZiraLineShape::kArrowRight, 38, 22, 4, 8, 49},
                                       {SZiraLineShape::kRect, 4, 17, 38, 2, 22}};
    for (const SZiraLineShape& shape : expected) {
        // Shapes are looked up rather than compared in order, so extra shapes do not fail the
        // test.
        EXPECT_NE(std::find(shapes.begin(), shapes.end(), shape), shapes.end()) << shape.x << "," << shape.y;
    }
}

TEST_F(ZiraPortTabTest, WithModeOneZiraAShowsTheSplitPort)
{
    SetMode(1);
    OpenPortTab(0);
    ASSERT_EQ(List()->GetPort(), 0);
    ASSERT_FALSE(RowModels().empty());
    // In mode 1, port A's first row is model 14 and the role reads SPLIT. Mode 0 is restored at
    // the end.
    EXPECT_EQ(RowModels().front(), 14);
    EXPECT_STREQ(test::PanesOf<CLCDPaneConsoleInfo>(Front()).front()->RoleText(), "SPLIT");
    SetMode(0);
}

TEST_F(ZiraPortTabTest, F5OffersTheMergeUnitConfigurationOnlyOnAnNB70MRow)
{
    SetUnit(0, 7);
    OpenPortTab(0);
    ASSERT_EQ(RowModels(), (std::vector<std::int32_t>{7}));
    EXPECT_EQ(KeyLabel(4), "NB-70M\rCONFIG");
    // The press opens the NB-70M configuration over the tab's port.
    CHMIWindow* tab = Front();
    // The target is moved to port B first, so the press shows that it resets the target to the
    // tab's port 0.
    ASSERT_TRUE(GetTargetZiraServer().SetTarget(1));
    SoftKeyPress(4);
    EXPECT_EQ(FrontTitle(), "NB-70M CONFIGURATION");
    EXPECT_EQ(GetTargetZiraServer().GetPort(), 0) << "the target is set to the tab's port";
    SoftKeyPress(7); // CLOSE
    ASSERT_EQ(Front(), tab);

    // With model 3 on port A, F5 has no label and pressing it opens nothing and leaves the target
    // on B.
    SetUnit(0, 3);
    EXPECT_EQ(RowModels(), (std::vector<std::int32_t>{3}));
    EXPECT_EQ(KeyLabel(4), "");
    ASSERT_TRUE(GetTargetZiraServer().SetTarget(1));
    SoftKeyPress(4);
    EXPECT_EQ(Front(), tab);
    EXPECT_EQ(GetTargetZiraServer().GetPort(), 1);
}

// ---- ZIRA INFORMATION ----

class ZiraInformationTest : public ZiraPortTabTest {
protected:
    void OpenInformation()
    {
        // Shift is held only for the F2 press, then two more ticks pass before the test looks.
        SetShift(true);
        SoftKeyPress(1);
        SetShift(false);
        Ticks(2);
    }
    // First pane of type T shown for the port, or null when there is none.
    template <class T>
    T* PaneOf(int port)
    {
        for (T* pane : test::PanesOf<T>(Front())) {
            if (pane->GetPort() == port) return pane;
        }
        return nullptr;
    }
};

TEST_F(ZiraInformationTest, ShiftF2ShowsBothPortsWithTheirRoles)
{
    SetMode(1);
    OpenInformation();
    ASSERT_EQ(FrontTitle(), "ZIRA INFORMATION");
    EXPECT_EQ(Front()->GetOpener(), m_systemScreen);
    ASSERT_NE(PaneOf<CLCDPanePeerZiraUnit>(0), nullptr);
    ASSERT_NE(PaneOf<CLCDPanePeerZiraUnit>(1), nullptr);
    // In mode 1, A is FOH linked by SPLIT, while B is a SLAVE on ZIRA with its mode shown as
    // MASTER.
    EXPECT_STREQ(PaneOf<CLCDPanePeerZiraUnit>(0)->RoleText(), "FOH");
    EXPECT_STREQ(PaneOf<CLCDPanePeerZiraUnit>(0)->LinkText(), "SPLIT");
    EXPECT_STREQ(PaneOf<CLCDPaneZiraMode>(0)->ModeText(), "SPLIT");
    EXPECT_STREQ(PaneOf<CLCDPanePeerZiraUnit>(1)->RoleText(), "SLAVE");
    EXPECT_STREQ(PaneOf<CLCDPanePeerZiraUnit>(1)->LinkText(), "ZIRA");
    EXPECT_STREQ(PaneOf<CLCDPaneZiraMode>(1)->ModeText(), "MASTER");
    // Four packet-error panes in all across the two ports.
    EXPECT_EQ(test::PanesOf<CLCDPaneZiraPacketError>(Front()).size(), 4u);
    SetMode(0);
}

TEST_F(ZiraInformationTest, TheReceivingTimersCountOnlyWhileThePortHasAUnit)
{
    GetZiraInfo(0).ResetToModel(0); // an NB-70S with 32 inputs and 8 outputs
    GetZiraInfo(0).NotifyChanged();
    // Port B is left without a unit (model -1).
    SetUnit(1, -1);
    EXPECT_EQ(ZiraPeerUnitName(0), "NB-70S-3208");
    OpenInformation();
    ASSERT_EQ(FrontTitle(), "ZIRA INFORMATION");
    // After 120 ticks, port A's timers have counted in whole steps of 500 and are shown, while
    // port B's stay at 0 and are hidden.
    Ticks(120);
    for (CLCDPaneZiraPacketError* pane : test::PanesOf<CLCDPaneZiraPacketError>(Front())) {
        if (pane->GetPort() == 0) {
            EXPECT_GE(pane->GetElapsed(), 500);
            EXPECT_EQ(pane->GetElapsed() % 500, 0);
            EXPECT_TRUE(pane->IsShown());
        } else {
            EXPECT_EQ(pane->GetElapsed(), 0);
            EXPECT_FALSE(pane->IsShown());
        }
    }
    // Only port A is marked as showing a unit.
    EXPECT_EQ(GetZiraUnitShown(0), 1);
    EXPECT_EQ(GetZiraUnitShown(1), 0);
}

// The console's alarm 10 (port B, the I/O unit's receive error) on the sub display.
TEST_F(ZiraInformationTest, AZiraAlarmWritesItsPortsErrorOnTheSubDisplay)
{
    CLCDSubDisplay* display = GetLCDSubDisplay();
    ASSERT_NE(display, nullptr);
    // Reads the sub display's blank layer row by row into one vector.
    const auto pixels = [&] {
        std::vector<std::uint8_t> all;
        for (int y = 0; y < CLCDSubDispLayer::kHeight; ++y)
            for (int x = 0; x < CLCDSubDispLayer::kWidth; ++x) all.push_back(*display->blank.Device().PixelAddress(x, y));
        return all;
    };
    const auto before = pixels();
    CConsoleAlarmViewsLCD views;
    CConsoleAlarms alarms(views);
    // The first alarm must change the display from its starting pixels.
    alarms.ShowConsoleAlarm(10);
    Ticks(2);
    const auto portB = pixels();
    EXPECT_NE(portB, before);
    alarms.ShowConsoleAlarm(6); // port A, the same text
    Ticks(2);
    EXPECT_NE(pixels(), portB);
    // The two alarms differ only before row 18; from row 18 to the end, both drawings match byte
    // for byte.
    const std::size_t secondLine = 18 * CLCDSubDispLayer::kWidth;
    EXPECT_TRUE(std::equal(portB.begin() + secondLine, portB.end(), pixels().begin() + secondLine));
}

TEST(ZiraReceivingTimeTest, HoursMinutesAndSecondsOfTheElapsedTime)
{
    // 3725 s is 1 h 2 min 5 s. Milliseconds are dropped (59 999 ms shows 59 s), and hours use two
    // digits (36 000 s shows 10).
    EXPECT_EQ(FormatZiraReceivingTime(3725 * 1000), "01:02:05");
    EXPECT_EQ(FormatZiraReceivingTime(0), "00:00:00");
    EXPECT_EQ(FormatZiraReceivingTime(59 * 1000 + 999), "00:00:59");
    EXPECT_EQ(FormatZiraReceivingTime(36000 * 1000), "10:00:00");
}

// ---- merge-unit controls ----

TEST_F(ZiraConfigTest, MergeUnitControlsBindTheTargetsUnitAndOnlyTheRealOneWrites)
{
    constexpr prm::Address kSplitMerged = 0x06000002;
    // The target is set to port B before the window is built, so the controls bind that unit.
    ASSERT_TRUE(GetTargetZiraServer().SetTarget(1));
    // Each radio's control comes from the given factory and gets the address as its only argument.
    const auto control = [](CHMIControl::Factory factory) {
        return SHMICtrlRecord{factory, [](CHMILayoutBuilder& b) { b.S32(static_cast<std::int32_t>(kSplitMerged)); }};
    };
    CHMILayoutBuilder b;
    b.Add<CLCDWindowPopupX>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{-1}, std::int16_t{200}, "NB-70M",
                            static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    b.Add<CLCDCrsRadioBlue>(std::int16_t{20}, std::int16_t{20}, control(&CUICtrlPrmSelZKT70::Create), "ON",
                            std::int8_t{1});
    b.Add<CLCDCrsRadioBlue>(std::int16_t{20}, std::int16_t{60}, control(&CUICtrlPrmSelZKT70Dummy::Create), "OFF",
                            std::int8_t{0});
    b.End().End();
    CHMILayout layout(b.Take());
    ASSERT_NE(OpenWindow(&layout, nullptr), nullptr);
    Ticks(2);
    // The target moves to A after binding, but the control's address stays kSplitMerged with the
    // top bit set.
    ASSERT_TRUE(GetTargetZiraServer().SetTarget(0)); // bound already: the unit stays
    auto* on = dynamic_cast<CUICtrlPrmSelZKT70*>(Radio("ON")->GetControl());
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->GetAddress(), 0x80000000u | kSplitMerged);

    Click(*Radio("ON"));
    Ticks(2);
    // Clicking ON writes 1 to the bound address, and the plain address keeps 0.
    EXPECT_EQ(GetCurZKT70PrmRW().Get(0x80000000u | kSplitMerged), 1);
    EXPECT_EQ(GetCurZKT70PrmRW().Get(kSplitMerged), 0);
    Click(*Radio("OFF"));
    Ticks(2);
    // OFF uses the dummy control, so the stored 1 stays.
    EXPECT_EQ(GetCurZKT70PrmRW().Get(0x80000000u | kSplitMerged), 1) << "the dummy writes nothing";
    // Resets unit 1, which the ON click wrote.
    GetCurZKT70PrmRW().ResetUnit(1);
}

TEST_F(ZiraConfigTest, AUserWithoutTheRightIsToldAndRefused)
{
    constexpr prm::Address kSystemRight = 0x1800000c;
    // With the right, the check passes and opens nothing over SYSTEM.
    EXPECT_TRUE(CheckZKT70UserRight());
    EXPECT_EQ(Front(), m_systemScreen);
    const std::int32_t right = GetUsrPrmRW().Get(kSystemRight);
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(kSystemRight, 0));
    // Without the right, the check returns false, and after two ticks a CAUTION popup is in front.
    EXPECT_FALSE(CheckZKT70UserRight());
    Ticks(2);
    EXPECT_EQ(FrontTitle(), "CAUTION");
    EXPECT_EQ(FrontText(), "This operation is not allowed.");
    // Restores the right read at the start.
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(kSystemRight, right));
}

// ---- the information block ----

class ZiraInfoBlockTest : public ZiraPortTabTest {
protected:
    // Runs before the base destructor resets the port models.
    ~ZiraInfoBlockTest() override { GetCurZKT70PrmRW().ResetUnit(0); }
    template <class T>
    std::vector<T*> Panes() { return test::PanesOf<T>(Front()); }
    static std::vector<std::string> Texts(const std::vector<SZiraRowText>& row)
    {
        std::vector<std::string> texts;
        for (const SZiraRowText& text : row) texts.push_back(text.text);
        return texts;
    }
    // Selects a row, updates the list, then ticks so the information block follows the selection.
    void SelectRow(std::int32_t row)
    {
        (void)List()->GetScrollList().Select(row);
        List()->GetScrollList().Update(true);
        Ticks(2);
    }
};

TEST_F(ZiraInfoBlockTest, AnNB70SShowsItsSlotModules)
{
    CZiraInfo& port = GetZiraInfo(0);
    port.SetUnitModel(0);
    // Slot codes are stored, then channel counts and input kinds are recomputed from them before
    // the change is announced.
    const std::uint8_t slots[] = {2, 2, 4, 3, 1, 3, 3, 3, 3, 3};
    for (std::size_t s = 0; s < std::size(slots); ++s) port.Slots()[s] = slots[s];
    port.UpdateChannelCounts();
    port.ApplyInputKinds();
    port.NotifyChanged();
    Ticks(3);
    OpenPortTab(0);
    ASSERT_EQ(Panes<CLCDCrsZiraInfoListSlot>().size(), 1u);
    CLCDCrsZiraInfoListSlot* list = Panes<CLCDCrsZiraInfoListSlot>().front();
    EXPECT_EQ(list->GetScrollList().GetCount(), 10);
    EXPECT_EQ(static_cast<CHMICursor*>(list)->GetNeighbour(CHMICursor::kUp), CHMICursor::kNeighbourNone);
    // Slots with code 2 show MX-A41, code 4 shows MX-D41 and code 1 shows MY-A41, while code 3
    // shows only the slot label. Summed: two 4-channel analog inputs plus one digital input make
    // 12 IN, and one output makes 4 OUT.
    EXPECT_EQ(Texts(list->RowTexts(0)), (std::vector<std::string>{"SLOT1:", "MX-A41", "(4CH ANALOG INPUT)"}));
    EXPECT_EQ(Texts(list->RowTexts(2)), (std::vector<std::string>{"SLOT3:", "MX-D41", "(4CH DIGITAL INPUT)"}));
    EXPECT_EQ(Texts(list->RowTexts(3)), (std::vector<std::string>{"SLOT4:"}));
    EXPECT_EQ(Texts(list->RowTexts(4)), (std::vector<std::string>{"SLOT5:", "MY-A41", "(4CH ANALOG OUTPUT)"}));
    EXPECT_EQ(Texts(list->RowTexts(5)), (std::vector<std::string>{"SLOT6:"}));
    EXPECT_EQ(Panes<CLCDPaneZiraInfo>().front()->UnitLine(), "NB-70S (12 IN/4 OUT)");
}

TEST_F(ZiraInfoBlockTest, AnNB70MShowsItsPortsWithTheirVersions)
{
    SetUnit(0, 7);
    CCurZKT70PrmRW& store = GetCurZKT70PrmRW();
    ASSERT_TRUE(store.SetClamped(zkt70::Address(0, 5, 2, 0, zkt70::kPortModel), 2));
    const std::int32_t zira[] = {0, 0, 1, 2, 3, 4, 5};
    // Seven ZIRA values and four firmware values are stored for the unit. PORT2's row shows them
    // as 1.057 and 12.345, while PORT1 shows NO DEVICE.
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(store.SetClamped(zkt70::Address(0, 5, 2, i, zkt70::kPortZira), zira[i]));
    const std::int32_t firmware[] = {1, 0, 5, 7};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(store.SetClamped(zkt70::Address(0, 5, 2, i, zkt70::kPortFirmware), firmware[i]));
    }
    OpenPortTab(0);
    ASSERT_EQ(Panes<CLCDCrsZiraInfoListZKT70>().size(), 1u);
    CLCDCrsZiraInfoListZKT70* list = Panes<CLCDCrsZiraInfoListZKT70>().front();
    EXPECT_EQ(list->GetScrollList().GetCount(), 4);
    // Neither info list has a neighbour above it.
    EXPECT_EQ(static_cast<CHMICursor*>(list)->GetNeighbour(CHMICursor::kUp), CHMICursor::kNeighbourNone);
    EXPECT_EQ(Texts(list->RowTexts(0)), (std::vector<std::string>{"PORT1:", "NO DEVICE"}));
    EXPECT_EQ(Texts(list->RowTexts(1)),
              (std::vector<std::string>{"PORT2:", "NB-62", "Firmware:", "1.057", "ZIRA:", "12.345"}));
    // Without the unit flag the list is empty.
    ASSERT_TRUE(store.SetClamped(zkt70::Address(0, 7, 0, 0, 0), 0));
    Ticks(3);
    // Clearing the flag empties the same list object after the ticks.
    EXPECT_EQ(list->GetScrollList().GetCount(), 0);
}

TEST_F(ZiraInfoBlockTest, AKP9RowShowsThePortsUnitAboveAndNothingBelow)
{
    OpenPortTab(1);
    // Selecting row 1 (model 5) shows the port's unit line above and neither the slot list nor the
    // port list below.
    SelectRow(1);
    ASSERT_EQ(List()->SelectedModelIndex(), 5);
    ASSERT_EQ(Panes<CLCDPaneZiraInfo>().size(), 1u);
    EXPECT_EQ(Panes<CLCDPaneZiraInfo>().front()->UnitLine(), "NB-62 (16 IN/8 OUT)");
    EXPECT_EQ(Panes<CLCDPaneZiraModelInfo>().size(), 1u);
    EXPECT_TRUE(Panes<CLCDCrsZiraInfoListSlot>().empty());
    EXPECT_TRUE(Panes<CLCDCrsZiraInfoListZKT70>().empty());
    SelectRow(0);
    // Going back to row 0 keeps exactly one info pane.
    EXPECT_EQ(Panes<CLCDPaneZiraInfo>().size(), 1u);
}

TEST_F(ZiraInfoBlockTest, TheSplitRowEmptiesTheBlock)
{
    SetMode(1);
    OpenPortTab(0);
    // In mode 1 the split row leaves no info pane, only the parameter-block pane. Mode 0 is
    // restored at the end.
    EXPECT_TRUE(Panes<CLCDPaneZiraInfo>().empty());
    EXPECT_EQ(Panes<CLCDPanePrmBlkZiraInfo>().size(), 1u);
    SetMode(0);
}

} // namespace
