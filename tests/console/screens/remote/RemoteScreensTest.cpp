/*
 * Tests for SYSTEM's REMOTE page and its T-WEAVE source popup: the fixture opens the page,
 * switches tabs with the function keys and finds panes in the front window by type, title or
 * caption. RemoteScreensTest wraps a CRemoteScreens built over the fixture's objects, and
 * TWeaveTest adds lookups for the T-WEAVE source buttons, dials and focus. Values go in through
 * PutSysAddress and PutUser and come back through sys.Get, with service.Tick and Ticks letting the
 * screens follow a change. The rights tests clear the single rights and check that values still
 * show while presses write nothing.
 */
#include "console/screens/remote/RemoteScreens.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/UserRights.h"
#include "console/screens/remote/TWeave.h"
#include "console/screens/system/SystemScreen.h"
#include "tests/console/screens/system/SystemPageTestSupport.h"
#include "tests/console/screens/system/SystemScreenTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace remote_screen;

class RemoteScreensTest : public test::CSystemPageFixture {
protected:
    // What SYSTEM's REMOTE key opens.
    CHMIWindow* OpenRemote() { return OpenPage(ESystemPage::kRemote); }
    template <class T>
    std::vector<T*> Find()
    {
        // Only the front window is searched, so panes of windows behind it are never returned.
        return test::PanesOf<T>(Front());
    }
    CLCDCrsSelBtnBlue* Button(const char* label, int nth = 0)
    {
        for (CLCDCrsSelBtnBlue* b : Find<CLCDCrsSelBtnBlue>()) {
            // Null titles are skipped before a std::string is built. nth counts matches and is
            // compared before it is decremented, so nth 1 returns the second match.
            if (b->GetTitle() != nullptr && std::string(b->GetTitle()) == label && nth-- == 0) return b;
        }
        return nullptr;
    }
    std::string DeviceIdText()
    {
        // Returns "?" when no box is captioned "Dev ID", so a missing pane fails the comparison
        // instead of crashing.
        CLCDPaneValueBox* box = test::BoxCaptioned(Front(), "Dev ID");
        if (box == nullptr) return "?";
        std::array<char, 16> text{};
        // The box's own formatter writes into a zeroed buffer, so the text is what the screen
        // would draw for its shown value.
        box->FormatValue(box->GetShownValue(), text);
        return text.data();
    }
    // A tab key, or CLOSE; the current tab's own key does nothing and is not pressed.
    bool PressKey(int n)
    {
        // The skip holds only while a window is open; after CLOSE the same key is pressed again to
        // reopen the page.
        if (n == screens.GetTabs().GetCurrent() && Front() != nullptr) return true;
        // Rebuilt first so the keys match the current tab before the press.
        FKeys().Rebuild();
        const bool pressed = FKeys().PressKey(n);
        Ticks(2);
        return pressed;
    }

    CRemoteScreens screens{objects};
};

TEST_F(RemoteScreensTest, TheDeviceIdIsShownOneHigherOnBothMidiTabs)
{
    const struct {
        std::int32_t value;
        const char* shown;
    } cases[] = {{16, "17"}, {0, "1"}, {31, "32"}};
    ASSERT_NE(OpenRemote(), nullptr);
    for (int tab : {kMidi, kUsbMidi}) {
        ASSERT_TRUE(PressKey(tab));
        ASSERT_EQ(screens.GetTabs().GetCurrent(), tab);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.value);
            PutSysAddress(kDeviceId, c.value);
            // service.Tick carries the new value to the screen, and Ticks lets the box redraw
            // before its text is read.
            service.Tick(2);
            Ticks(2);
            EXPECT_EQ(DeviceIdText(), c.shown);
        }
    }
}

TEST_F(RemoteScreensTest, TheFormatterWritesValuePlusOneAndMeasuresTwoDigits)
{
    CUIValueFormatterDeviceID formatter;
    std::array<char, 8> text{};
    // No clamping: -1 becomes "0" and 99 becomes "100".
    formatter.Format(-1, text);
    EXPECT_STREQ(text.data(), "0");
    formatter.Format(99, text);
    EXPECT_STREQ(text.data(), "100");
    // The width is measured for two digits, so it is wider than one digit.
    EXPECT_EQ(formatter.GetMaxWidth(test::CLCDTest::fonts.font14pl), test::CLCDTest::fonts.font14pl.GetStringWidth("00"));
    EXPECT_GT(formatter.GetMaxWidth(test::CLCDTest::fonts.font14pl), test::CLCDTest::fonts.font14pl.GetStringWidth("0"));
}

TEST_F(RemoteScreensTest, UsbMidiButtonsWritePortOneOnly)
{
    ASSERT_NE(OpenRemote(), nullptr);
    ASSERT_TRUE(PressKey(kUsbMidi));
    ASSERT_NE(Button("FADER, MUTE Change (CC)"), nullptr);
    EXPECT_TRUE(Button("FADER, MUTE Change (CC)")->Press());
    // The two addresses differ only in the second byte: 0x17010... is port one and 0x17000... port
    // zero, and only port one changes.
    EXPECT_EQ(sys.Get(0x1701011A), 1);
    EXPECT_EQ(sys.Get(0x1700011A), 0);
    // The second such button is SEND's.
    EXPECT_TRUE(Button("SCENE Change (PC)", 1)->Press());
    EXPECT_EQ(sys.Get(0x17010019), 1);
    EXPECT_EQ(sys.Get(0x17000019), 0);
    EXPECT_TRUE(test::PanesOf<CLCDPaneSerialPortInfo>(Front()).empty());
}

TEST_F(RemoteScreensTest, EachTabHasItsUnderlineKeysAndTitle)
{
    ASSERT_NE(OpenRemote(), nullptr);
    // \r splits a key label over two lines. Only the first kTabCount keys are checked against this
    // list.
    const char* labels[] = {"MIDI", "USB MIDI", "T-WEAVE\r1-8", "T-WEAVE\r9-16", "RS-232C", "WIRELESS\rLAN"};
    for (int tab : {kMidi, kUsbMidi, kRs232c, kWirelessLan}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(PressKey(tab));
        ASSERT_NE(Front(), nullptr);
        EXPECT_STREQ(Front()->GetTitle(), "REMOTE");
        EXPECT_EQ(screens.GetTabs().GetCurrent(), tab);
        for (int key = 0; key < kTabCount; ++key) {
            EXPECT_EQ(KeyLabel(key), labels[key]);
        }
        EXPECT_EQ(KeyLabel(7), "CLOSE");
    }
    // WIRELESS LAN holds no control.
    EXPECT_TRUE(Find<CLCDCrsSelBtnBlue>().empty());
    EXPECT_TRUE(Find<CLCDCrsRadioBlue>().empty());
}

TEST_F(RemoteScreensTest, RemoteReopensTheTabUsedLastAfterAClose)
{
    CHMIWindow* midi = OpenRemote();
    ASSERT_NE(midi, nullptr);
    // The first open shows a tab with one serial port info pane.
    ASSERT_EQ(test::PanesOf<CLCDPaneSerialPortInfo>(Front()).size(), 1u);
    ASSERT_TRUE(PressKey(kRs232c));
    EXPECT_EQ(Find<CLCDCrsRadioBlue>().size(), 7u);
    EXPECT_EQ(test::PanesOf<CLCDPaneSerialPortInfo>(Front()).size(), 1u);
    ASSERT_TRUE(PressKey(7)); // CLOSE
    EXPECT_EQ(Front(), nullptr);
    ASSERT_NE(OpenRemote(), nullptr);
    // The reopened window shows RS-232C's seven radios, not the first tab's controls.
    EXPECT_EQ(Find<CLCDCrsRadioBlue>().size(), 7u);
    ASSERT_NE(test::RadioCaptioned(Front(), "115200bps"), nullptr);
    EXPECT_TRUE(test::RadioCaptioned(Front(), "9600bps")->Press());
    // Pressing "9600bps" stores rate index 1.
    EXPECT_EQ(sys.Get(kRs232cRate), 1);
}

TEST_F(RemoteScreensTest, WithoutTheSystemRightNothingChangesButValuesShow)
{
    PutSysAddress(kDeviceId, 4);
    const std::int32_t rights = user.Get(user_rights::kSingleRights);
    // A nonzero start is needed so that clearing the rights is a real change.
    ASSERT_NE(rights, 0);
    PutUser(user_rights::kSingleRights, 0);
    ASSERT_NE(OpenRemote(), nullptr);
    EXPECT_EQ(DeviceIdText(), "5");
    ASSERT_NE(Button("MMC"), nullptr);
    (void)Button("MMC")->Press();
    EXPECT_EQ(sys.Get(PortOption(kReceive, 0, 3)), 0);
    (void)test::RadioCaptioned(Front(), "THRU")->Press();
    EXPECT_EQ(sys.Get(kOutThru), 0);
    // With the right back the same press writes.
    PutUser(user_rights::kSingleRights, rights);
    // Ticked so the restored rights reach the screen before the same press is tried again.
    service.Tick(2);
    EXPECT_TRUE(Button("MMC")->Press());
    EXPECT_EQ(sys.Get(PortOption(kReceive, 0, 3)), 1);
}

// ---- T-WEAVE ----------------------------------------------------------------------------

class TWeaveTest : public RemoteScreensTest {
protected:
    CLCDCrsBtnSelSrcTWeave* SourceButton(int tab, int cell)
    {
        // REMOTE and the tab are opened again on every call, so each lookup starts from a fresh
        // front window.
        if (OpenRemote() == nullptr || !PressKey(tab)) return nullptr;
        auto buttons = Find<CLCDCrsBtnSelSrcTWeave>();
        // Each tab must hold exactly eight source buttons; cell indexes them in pane order.
        return buttons.size() == 8u ? buttons[static_cast<std::size_t>(cell)] : nullptr;
    }
    // The dial on the address (the first pane over it that is a cursor).
    CHMICursor* DialOn(std::uint32_t address)
    {
        for (CLCDCrsDialSP* dial : Find<CLCDCrsDialSP>()) {
            auto* prm = dynamic_cast<CHMICtrlPrm*>(dial->GetControl());
            // A dial matches when its control is a CHMICtrlPrm whose listener is on the address.
            if (prm != nullptr && prm->GetListener().GetAddress() == address) return dial;
        }
        return nullptr;
    }
    CHMICursor* Focused()
    {
        for (CLCDCrsDialSP* dial : Find<CLCDCrsDialSP>()) {
            // Focus is read from the cursor group of the first dial that has one.
            if (dial->GetGroup() != nullptr) return dial->GetGroup()->GetFocused();
        }
        return nullptr;
    }
};

TEST_F(TWeaveTest, TheThirdCellOfTheSecondTabAssignsSourceEleven)
{
    CLCDCrsBtnSelSrcTWeave* button = SourceButton(kTWeave9, 2);
    ASSERT_NE(button, nullptr);
    // 17 = one Dev ID dial + 2 dials × 8 sources.
    EXPECT_EQ(Find<CLCDCrsDialSP>().size(), 17u); // Dev ID and two per source
    ASSERT_TRUE(button->Press());
    Ticks(2);
    ASSERT_NE(Front(), nullptr);
    EXPECT_STREQ(Front()->GetTitle(), "T-WEAVE SOURCE CHANNEL");
    // Cell 2 of the second tab is source index 10 (8 + 2), eleven when counted from one.
    EXPECT_EQ(CurrentTWeaveSource(), 10);
    EXPECT_EQ(KeyLabel(5), "SELECT\rNONE");
    auto radios = Find<CLCDCrsRadioBlue>();
    // 33 radios: NONE at index 0 and then one per channel, so radios[k] is CH k.
    ASSERT_EQ(radios.size(), 33u);
    auto* info = test::PanesOf<CLCDPaneInfoTWeaveSrc>(Front()).at(0);
    EXPECT_FALSE(info->GetName().GetTarget().IsValid());

    EXPECT_TRUE(radios[3]->Press()); // CH 3
    // CH 3 is stored zero-based as 2.
    EXPECT_EQ(sys.Get(tweave::SourcePrm(tweave::kChannel, 10)), 2);
    service.Tick(2);
    Ticks(2);
    EXPECT_EQ(info->GetName().GetTarget().GetKind(), CTargetCh::kCh);
    EXPECT_EQ(info->GetName().GetTarget().GetIndex(), 2);
    for (int s = 0; s < tweave::kSourceCount; ++s) {
        if (s != 10) {
            // Assigning source 10 leaves every other source at -1, the value for no channel.
            EXPECT_EQ(sys.Get(tweave::SourcePrm(tweave::kChannel, s)), -1) << s;
        }
    }
    FKeys().Rebuild();
    EXPECT_TRUE(FKeys().PressKey(5)); // SELECT NONE
    EXPECT_EQ(sys.Get(tweave::SourcePrm(tweave::kChannel, 10)), -1);
}

TEST_F(TWeaveTest, WithoutTheRightThePopupOpensButAssignsNothing)
{
    CLCDCrsBtnSelSrcTWeave* button = SourceButton(kTWeave1, 0);
    ASSERT_NE(button, nullptr);
    // A stored 6 before the rights are cleared shows that neither NONE path below changes it.
    PutSysAddress(tweave::SourcePrm(tweave::kChannel, 0), 6);
    PutUser(user_rights::kSingleRights, 0);
    ASSERT_TRUE(button->Press());
    Ticks(2);
    ASSERT_STREQ(Front()->GetTitle(), "T-WEAVE SOURCE CHANNEL");
    (void)Find<CLCDCrsRadioBlue>().at(0)->Press(); // NONE
    EXPECT_EQ(sys.Get(tweave::SourcePrm(tweave::kChannel, 0)), 6);
    EXPECT_FALSE(SelectNoneTWeaveSource(0, nullptr));
    EXPECT_EQ(sys.Get(tweave::SourcePrm(tweave::kChannel, 0)), 6);
}

TEST_F(TWeaveTest, TheCursorGoesDownACellAndStopsAtTheBottomRow)
{
    ASSERT_NE(SourceButton(kTWeave1, 0), nullptr);
    const auto maxOf = [](int s) { return tweave::SourcePrm(tweave::kMaxLevel, s); };
    // Source 1 is in the top row; with four cells per row, the cell below it is source 5.
    CHMICursor* topDial = DialOn(maxOf(1));
    ASSERT_NE(topDial, nullptr);
    FocusWidgetCursor(topDial);
    Ticks(2);
    ASSERT_EQ(Focused(), topDial);
    // Down from a top-row dial: the source button of the cell below (source 5).
    EXPECT_TRUE(topDial->Move(CHMICursor::kDown));
    auto* below = dynamic_cast<CLCDCrsBtnSelSrcTWeave*>(Focused());
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(dynamic_cast<CHMICtrlPrm*>(below->GetControl())->GetListener().GetAddress(),
              tweave::SourcePrm(tweave::kChannel, 5));
    // Down from that button: its MAX Lev dial; down again: nothing.
    EXPECT_TRUE(Focused()->Move(CHMICursor::kDown));
    EXPECT_EQ(Focused(), DialOn(maxOf(5)));
    // Source 5 is in the bottom row, so moving down fails and focus stays on its MAX Lev dial.
    EXPECT_FALSE(Focused()->Move(CHMICursor::kDown));
    EXPECT_EQ(Focused(), DialOn(maxOf(5)));
}

} // namespace
