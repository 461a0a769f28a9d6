/*
 * Tests the SYSTEM screen built by CSystemScreens: its title, soft keys and panes, and its LED and
 * focus across a change of screen. It also covers the sampling-frequency confirmation, the
 * delay-unit frame radio and frame-rate box, the dial redraw, and the Shift+Enter blackout popup.
 * Further tests cover the right checks on pages, icon posting and the version pane. The fixture
 * binds a fake model and a recording HMI manager, then shows the screen. Its destructor closes
 * every layer, clears every page layout a test registered, and restores both bindings. TestPage
 * stands in for the pages of other parts, registered through SetSystemPageLayout.
 */
#include "console/screens/system/SystemScreen.h"

#include "console/hmi/CHMICursor.h"
#include "console/lcd/CHMITask.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CUIModelInfo.h"
#include "console/params/UserRights.h"
#include "console/screens/system/CLCDPaneKeyHandler.h"
#include "console/screens/system/CLCDPaneSystemIconBtn.h"
#include "console/screens/system/CLCDPaneVersionInfo.h"
#include "console/screens/system/CSysDelayUnitFps.h"
#include "console/screens/system/SystemIcons.h"
#include "tests/console/lcd/LCDTestSupport.h"
#include "tests/console/screens/system/SystemScreenTestSupport.h"
#include "tests/console/surface/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kFrequency = 0x17000000;
constexpr std::uint32_t kDelayUnit = 0x17000024;
constexpr std::uint32_t kPanel = 0x17000025;
constexpr std::uint32_t kDisplay = 0x17000026;
constexpr std::int32_t kEnter = 1922;

struct SModel : CUIModelInfo {
    // With code 2 and build 0 the pane shows KQ-52 and version 1.500 without a build suffix; tests
    // change code and build to see the texts follow.
    const char* GetModelName() const override { return "KQ-52"; }
    int GetModelCode() const override { return code; }
    unsigned GetVersionWord() const override { return 0x1500; }
    unsigned GetBuildNumber() const override { return build; }
    int code = 2;
    unsigned build = 0;
};

// A popup the tests let stand for a page of another part.
CHMILayout& TestPage()
{
    // Static so it is built once, on the first call when its bytes are still empty, and stays
    // valid for every test that registers it.
    static CHMILayout layout;
    if (layout.Bytes().empty()) {
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopup>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{-1}, std::int16_t{100}, "PAGE",
                               static_cast<const SHMIDrawScript*>(nullptr))
            .End();
        b.BuildInto(layout);
    }
    return layout;
}
const CHMILayout* TestPageGetter() { return &TestPage(); }

class SystemScreenTest : public test::CLCDTest, public test::CSurfaceFixture {
protected:
    SystemScreenTest()
    {
        // Model and manager are bound before Show so the screen is built and shown with them.
        BindUIModelInfo(&model);
        SetCurrentHMIManager(&manager);
        screen = Show();
    }
    ~SystemScreenTest() override
    {
        (void)toolkit->lcdGroup.CloseLayerRange(-1, -1);
        // Clears every page so a getter one test registered does not carry into the next.
        for (int p = 0; p < static_cast<int>(ESystemPage::kCount); ++p) {
            SetSystemPageLayout(static_cast<ESystemPage>(p), nullptr);
        }
        SetCurrentHMIManager(&toolkit->manager);
        BindUIModelInfo(nullptr);
    }

    CLCDScreen* Show()
    {
        EXPECT_TRUE(Group().ChangeScreen(screens.GetSystemLayout()));
        return GetCurrentLCDScreen();
    }
    template <class T>
    std::vector<T*> Find()
    {
        return test::PanesOf<T>(screen);
    }
    CLCDCrsRadioBlue* Radio(const char* caption) { return test::RadioCaptioned(screen, caption); }
    // at(0) throws if the screen has no frame-rate box, so a missing pane fails the test.
    CSysCrsVBoxDelayUnitFps* FpsBox() { return Find<CSysCrsVBoxDelayUnitFps>().at(0); }
    std::string FpsText()
    {
        // Zeroed so FormatValue writing nothing leaves an empty string, as the other-units test
        // expects.
        char text[16] = {};
        FpsBox()->FormatValue(FpsBox()->GetShownValue(), text);
        return text;
    }
    void DenySystemRight() { PutUser(user_rights::kSingleRights, 0); }
    void PutSystem(std::uint32_t address, std::int32_t value)
    {
        PutSysAddress(address, value);
        service.Tick(2);
    }
    CHMIWindow* Front() { return Group().GetFront(); }
    std::string FrontTitle()
    {
        CHMIWindow* front = Front();
        // Empty when there is no front window or it has no title, so comparisons never see null.
        return front != nullptr && front->GetTitle() != nullptr ? front->GetTitle() : "";
    }

    SModel model;
    test::CRecManager manager;
    CSystemScreens screens{objects};
    CLCDScreen* screen = nullptr;
};

TEST_F(SystemScreenTest, TheScreenShowsItsTitleKeysAndSoftKeys)
{
    ASSERT_NE(screen, nullptr);
    EXPECT_STREQ(screen->GetTitle(), "SYSTEM");
    EXPECT_EQ(screen->GetScreenKey(), 264);
    EXPECT_EQ(screen->GetLayer(), 700);
    // \r separates the two lines of a label; the eight entries are F1 to F8 in order.
    const char* labels[] = {"INIT",   "ZIRA\rCONFIG", "LOAD/\rSAVE",   "REMOTE",
                            "DATE\rTIME", "USB\rMEMORY", "SYSTEM\rUPDATE", "LOCK\rCONSOLE"};
    for (int key = 0; key < 8; ++key) {
        EXPECT_EQ(KeyLabel(key), labels[key]) << "F" << key + 1;
    }
    EXPECT_EQ(Find<CLCDCrsRadioBlue>().size(), 7u);
    EXPECT_EQ(Find<CLCDPaneSystemIconBtn>().size(), 9u);
    EXPECT_EQ(Find<CLCDCrsDialSP>().size(), 2u);
}

TEST_F(SystemScreenTest, ItsLedIsLitAndItsFocusIsKeptWhileAnotherScreenIsShown)
{
    Ticks(2);
    // The LED is in use while SYSTEM is shown and released to 0 once another screen replaces it.
    EXPECT_GT(leds.GetUseCount(system_screen::kScreenLed), 0);
    CLCDCrsDialSP* display = Find<CLCDCrsDialSP>().at(1);
    FocusWidgetCursor(display);
    Ticks(2);

    CHMILayout other;
    CHMILayoutBuilder b;
    b.Add<CLCDScreen>("OTHER", static_cast<const SHMIDrawScript*>(nullptr)).End();
    b.BuildInto(other);
    ASSERT_TRUE(Group().ChangeScreen(&other));
    Ticks(2);
    EXPECT_EQ(leds.GetUseCount(system_screen::kScreenLed), 0);

    screen = Show();
    Ticks(2);
    // The second dial is found again on the shown screen before its focus is checked.
    display = Find<CLCDCrsDialSP>().at(1);
    ASSERT_NE(display->GetGroup(), nullptr);
    EXPECT_EQ(display->GetGroup()->GetFocused(), static_cast<CHMICursor*>(display));
}

TEST_F(SystemScreenTest, AnotherSamplingFrequencyAsksForConfirmation)
{
    ASSERT_NE(Radio("44.1 kHz"), nullptr);
    EXPECT_TRUE(Radio("44.1 kHz")->Press());
    auto* confirm = dynamic_cast<CLCDWindowPopupMsg*>(Front());
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->GetTitleText(), "CONFIRMATION");
    EXPECT_EQ(confirm->GetText1(), "Are you sure you want to set the sampling frequency?");
    EXPECT_EQ(KeyLabel(6), "CANCEL");
    EXPECT_EQ(KeyLabel(7), "SET");
    // Pressing another frequency only opens the confirmation; the value stays 0 until SET.
    EXPECT_EQ(sys.Get(kFrequency), 0); // nothing before the answer

    EXPECT_TRUE(FKeys().PressKey(6));
    Ticks(2);
    // CANCEL writes nothing, 48 kHz stays selected and the popup closes back to the screen.
    EXPECT_EQ(sys.Get(kFrequency), 0);
    EXPECT_EQ(Radio("48 kHz")->GetImageIndex(), 1);
    EXPECT_EQ(Front(), screen);

    EXPECT_TRUE(Radio("44.1 kHz")->Press());
    // Rebuilt so F8 belongs to the new confirmation popup before it is pressed.
    FKeys().Rebuild();
    EXPECT_TRUE(FKeys().PressKey(7));
    Ticks(2);
    EXPECT_EQ(sys.Get(kFrequency), 1);
    EXPECT_EQ(Front(), screen);
}

TEST_F(SystemScreenTest, TheCurrentSamplingFrequencyAsksNothing)
{
    // Pressing the frequency already in force opens no confirmation.
    EXPECT_TRUE(Radio("48 kHz")->Press());
    EXPECT_EQ(Front(), screen);
}

TEST_F(SystemScreenTest, FrameChoosesTwentyFourFramesFromAnotherUnitOnly)
{
    CLCDCrsRadioBlue* frame = Radio("Frame");
    ASSERT_NE(dynamic_cast<CSysCrsRadioDelayUnitFps*>(frame), nullptr);
    // From unit 0 Frame writes 4, which the box shows as 24fps.
    PutSystem(kDelayUnit, 0);
    EXPECT_EQ(frame->GetImageIndex(), 0);
    EXPECT_TRUE(frame->Press());
    service.Tick(2);
    EXPECT_EQ(sys.Get(kDelayUnit), 4);
    EXPECT_EQ(FpsText(), "24fps");
    EXPECT_EQ(frame->GetImageIndex(), 1);

    PutSystem(kDelayUnit, 6);
    // From unit 6, already a frame rate (29.97fps), Frame writes nothing and keeps 6.
    EXPECT_TRUE(frame->Press());
    EXPECT_EQ(sys.Get(kDelayUnit), 6);
    EXPECT_EQ(FpsText(), "29.97fps");
    EXPECT_TRUE(FpsBox()->IsEnabled());
}

TEST_F(SystemScreenTest, TheFrameRateBoxIsEmptyAndSkippedForOtherUnits)
{
    // Unit 2 is no frame rate: the box is empty and disabled, focus skips it, and a click is taken
    // without focusing it.
    PutSystem(kDelayUnit, 2);
    EXPECT_EQ(FpsText(), "");
    EXPECT_FALSE(FpsBox()->IsEnabled());
    FocusWidgetCursor(FpsBox());
    ASSERT_NE(FpsBox()->GetGroup(), nullptr);
    EXPECT_NE(FpsBox()->GetGroup()->GetFocused(), static_cast<CHMICursor*>(FpsBox()));
    // A click does not focus it either, but is taken.
    EXPECT_TRUE(FpsBox()->ButtonDown(0, SPoint16{1, 1}));
    EXPECT_NE(FpsBox()->GetGroup()->GetFocused(), static_cast<CHMICursor*>(FpsBox()));

    PutSystem(kDelayUnit, 5);
    EXPECT_TRUE(FpsBox()->IsEnabled());
    EXPECT_EQ(FpsText(), "25fps");
}

TEST_F(SystemScreenTest, TheFrameRateBoxStepsAmongTheFrameRatesOnly)
{
    struct SCase {
        std::int32_t from;
        std::int32_t step;
        std::int32_t to;
    };
    // Steps stay within 4..7: 7 + 1 and 4 - 1 stay put, 5 + 1 gives 6, 6 - 1 gives 5.
    for (const SCase& c : {SCase{7, 1, 7}, SCase{4, -1, 4}, SCase{5, 1, 6}, SCase{6, -1, 5}}) {
        SCOPED_TRACE(c.from);
        PutSystem(kDelayUnit, c.from);
        FpsBox()->GetControl()->StepValue(c.step, 0);
        EXPECT_EQ(sys.Get(kDelayUnit), c.to);
    }
}

// The box beside a dial shows the dial's value as soon as the dial turns,
// drawn as a full redraw of the screen draws it.
TEST_F(SystemScreenTest, TurningTheDisplayDialRedrawsItsBoxAtOnce)
{
    CLCDPaneValueBox* box = test::BoxCaptioned(screen, "DISPLAY");
    ASSERT_NE(box, nullptr);
    CLCDCrsDialSP* dial = Find<CLCDCrsDialSP>().at(1);
    Ticks(2);
    // The display starts at 7; three steps of -1 must give 4.
    ASSERT_EQ(sys.Get(kDisplay), 7);
    const std::vector<std::uint32_t> before = test::PixelsUnder(device, *box);

    CHMICursor& cursor = *dial; // a value key or the data dial steps the cursor
    for (int step = 0; step < 3; ++step) {
        EXPECT_TRUE(cursor.StepValue(-1, 0));
    }
    EXPECT_EQ(sys.Get(kDisplay), 4);
    service.Tick(2);
    Ticks(2);
    std::array<char, CLCDPaneValueBox::kTextSize> text{};
    box->FormatValue(box->GetShownValue(), text);
    EXPECT_STREQ(text.data(), "4");
    const std::vector<std::uint32_t> shown = test::PixelsUnder(device, *box);
    // The box's pixels must change with the value, before any full redraw.
    EXPECT_NE(shown, before);

    screen->RequestRedraw();
    Ticks(2);
    // A full redraw must draw the same pixels, so the immediate redraw of the box matches it.
    EXPECT_EQ(test::PixelsUnder(device, *box), shown);
}

TEST_F(SystemScreenTest, ShiftEnterOnThePanelDialOpensPanelBlackout)
{
    const std::vector<CLCDCrsDialSP*> dials = Find<CLCDCrsDialSP>();
    ASSERT_EQ(dials.size(), 2u);
    // The key handler's cursor is the first dial, the panel dial; only it reacts to Shift+Enter.
    ASSERT_EQ(Find<CLCDPaneKeyHandler>().at(0)->GetCursor(), static_cast<CHMICursor*>(dials[0]));

    FocusWidgetCursor(dials[0]);
    // Enter alone on the panel dial, or Shift+Enter on the display dial, is not taken and opens
    // nothing.
    EXPECT_FALSE(screen->OnKeyDown(kEnter));
    EXPECT_EQ(Front(), screen);
    FocusWidgetCursor(dials[1]);
    EXPECT_FALSE(screen->OnKeyDown(system_screen::kShiftEnter));
    EXPECT_EQ(Front(), screen);

    FocusWidgetCursor(dials[0]);
    EXPECT_TRUE(screen->OnKeyDown(system_screen::kShiftEnter));
    CHMIWindow* popup = Front();
    ASSERT_NE(dynamic_cast<CLCDWindowPopupX*>(popup), nullptr);
    EXPECT_EQ(FrontTitle(), "PANEL BLACKOUT");
    // Layer 620 puts the popup before the screen's 700; its rect is fixed.
    EXPECT_EQ(popup->GetLayer(), 620);
    const SRect16 rect = popup->GetRect();
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.top, 242);
    EXPECT_EQ(rect.right, 721);
    EXPECT_EQ(rect.bottom, 427);
    EXPECT_EQ(KeyLabel(0), "ENABLE");
    EXPECT_EQ(KeyLabel(7), "CLOSE");
    // F1 ENABLE writes 1 to the address after a service tick.
    EXPECT_TRUE(FKeys().PressKey(0));
    service.Tick(2);
    EXPECT_EQ(sys.Get(0x1700002e), 1);
}

TEST_F(SystemScreenTest, WithoutTheSystemRightOnlyTheBrightnessChanges)
{
    DenySystemRight();
    SetSystemPageLayout(ESystemPage::kInitialize, &TestPageGetter);
    FKeys().Rebuild();
    // A refused page still reports the key handled and shows the CAUTION message.
    EXPECT_TRUE(FKeys().PressKey(0)); // refused counts as handled
    EXPECT_EQ(FrontTitle(), "CAUTION");
    auto* caution = dynamic_cast<CLCDWindowPopupMsg*>(Front());
    ASSERT_NE(caution, nullptr);
    EXPECT_EQ(caution->GetText1(), system_screen::kNotAllowed);
    (void)Group().CloseLayerRange(300, 699);
    // Closing layers 300 to 699 removes the popup but leaves the screen at layer 700.
    Ticks(2);

    // USB MEMORY asks no right: with no page there, nothing opens and the key is not taken.
    FKeys().Rebuild();
    // USB MEMORY has no page registered, so the key is not taken.
    EXPECT_FALSE(FKeys().PressKey(5));
    EXPECT_EQ(Front(), screen);

    // Without the right the frequency press is taken but opens nothing and writes nothing.
    EXPECT_TRUE(Radio("44.1 kHz")->Press());
    EXPECT_EQ(Front(), screen);
    EXPECT_EQ(sys.Get(kFrequency), 0);

    const std::int32_t before = sys.Get(kPanel);
    std::int32_t lower = before - 1;
    // The panel dial still writes: before - 1 reaches the parameter without a confirmation.
    Find<CLCDCrsDialSP>().at(0)->GetControl()->SetValue(lower);
    EXPECT_EQ(sys.Get(kPanel), before - 1);
}

TEST_F(SystemScreenTest, PagesOpenWhenTheyExistAndTheRightAllows)
{
    FKeys().Rebuild();
    // With no INITIALIZE layout registered, F1 is not taken; after registering, it opens PAGE.
    EXPECT_FALSE(FKeys().PressKey(0)); // no INITIALIZE yet: not handled
    EXPECT_EQ(Front(), screen);
    SetSystemPageLayout(ESystemPage::kInitialize, &TestPageGetter);
    EXPECT_TRUE(FKeys().PressKey(0));
    EXPECT_EQ(FrontTitle(), "PAGE");
    (void)Group().CloseLayerRange(300, 699);
    Ticks(2);

    // kShiftF2 is refused until the ZIRA information page is registered; code 0x1002 is refused
    // even then.
    EXPECT_FALSE(OnSystemScreenRequest(screen, system_screen::kShiftF2));
    SetSystemPageLayout(ESystemPage::kZiraInformation, &TestPageGetter);
    EXPECT_FALSE(OnSystemScreenRequest(screen, 0x1002));
    EXPECT_TRUE(OnSystemScreenRequest(screen, system_screen::kShiftF2));
    EXPECT_EQ(FrontTitle(), "PAGE");
}

TEST_F(SystemScreenTest, AnIconPostsItsSoftKeysCode)
{
    std::vector<CLCDPaneSystemIconBtn*> icons = Find<CLCDPaneSystemIconBtn>();
    ASSERT_EQ(icons.size(), 9u);
    EXPECT_EQ(icons[0]->GetIcon(), 0);
    // Icon 0 reports false on Press.
    EXPECT_FALSE(icons[0]->Press()); // the top icon does nothing
    EXPECT_EQ(icons[5]->GetIcon(), 6);
    EXPECT_EQ(icons[5]->GetImageIndex(), 6);
    manager.downs.clear();
    // Icon index 5 shows icon 6 and posts soft-key code 4 as one down to the manager.
    EXPECT_TRUE(icons[5]->Press()); // the fifth icon of the bar
    EXPECT_EQ(manager.downs, (std::vector<std::int32_t>{4}));
}

TEST_F(SystemScreenTest, TheVersionPaneShowsVersionsAndBattery)
{
    const std::vector<CLCDPaneVersionInfo*> panes = Find<CLCDPaneVersionInfo>();
    ASSERT_EQ(panes.size(), 1u);
    const auto texts = panes[0]->Texts();
    const auto has = [&texts](int x, int y, const std::string& text) {
        for (const SVersionInfoText& t : texts) {
            if (t.x == x && t.y == y && t.text == text) return true;
        }
        return false;
    };
    EXPECT_TRUE(has(0, 0, "LIVE MIXING CONSOLE"));
    EXPECT_TRUE(has(184, 0, "KQ-52"));
    EXPECT_TRUE(has(150, 20, "1.500"));
    EXPECT_TRUE(has(150, 40, "?.???"));
    EXPECT_TRUE(has(150, 60, "OK"));

    model.code = 1;
    model.build = 12;
    // After the change the title moves to x 20 and the version, with build 12 as a -12 suffix,
    // moves from x 150 to 134.
    NotifyUIModelChanged();
    const auto changed = panes[0]->Texts();
    EXPECT_EQ(changed[0].text, "MIXING CONSOLE");
    EXPECT_EQ(changed[0].x, 20);
    EXPECT_EQ(changed[3].text, "1.500-12");
    EXPECT_EQ(changed[3].x, 134);
}

TEST(SystemIconsTest, ElevenIconsOfOurOwnInOneStrip)
{
    const SHMIPackedImage& image = SystemIconImage();
    ASSERT_GE(image.bytes.size(), 4u);
    // The low 11 bits of the first little-endian word give a width of 64; the second word, 704, is
    // 11 * 64 for eleven icons in one strip.
    EXPECT_EQ((image.bytes[0] | image.bytes[1] << 8) & 0x7FF, 64);
    EXPECT_EQ(image.bytes[2] | image.bytes[3] << 8, 704);
    EXPECT_EQ(FormatVersionWord(0x1500), "1.500");
    EXPECT_EQ(FormatVersionWord(0xFFFF), "?.???");
}

} // namespace
