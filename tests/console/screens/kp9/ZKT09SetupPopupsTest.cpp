// The KP-9 setup popups opened as a person opens them: SETUP's PREF key,
// ENTER on the MANAGER list's NO. and UNIT NAME, and the MANAGER's ENG MON
// SETUP key; what they write and send.

#include "console/screens/kp9/ZKT09SetupPopups.h"

#include "app/bridge/EmuBridge.h"
#include "console/kp9/ZKT09Image.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

using namespace test;

// Unit 4 is the unit whose popups most tests open. The constructor reports it together with unit
// 6, so a selection can move from one reported unit to another.
constexpr int kUnit = 4;

class ZKT09SetupPopupsTest : public ZKT09ScreenFixture {
protected:
    // The value 5 goes to the fixture's pressTicks, so each Press here runs five ticks instead of
    // the default three.
    ZKT09SetupPopupsTest() : ZKT09ScreenFixture(5)
    {
        // The blink switch is a reference that lives outside the fixture. It is zeroed here and
        // again in the destructor, so a test that turns it on cannot leave it on for the next
        // test.
        ZKT09BlinkSwitch() = 0;
        GoOnline();
        // Port 1 is port B, which the popups select through kp9::kPortB. Two units are listed
        // there, so the list has at least two rows for ARRANGE UNIT and the blink tests.
        Report(1, {kUnit, 6});
    }
    ~ZKT09SetupPopupsTest() override { ZKT09BlinkSwitch() = 0; }

    void OpenManagerOn(int unit)
    {
        // The ZIRA B host key opens the MANAGER. Then the server is pointed at the unit, and the
        // ticks let the open windows follow the new selection.
        Press(kHostZiraB);
        ASSERT_NE(Window<CLCDWinPopupZKT09Manager>(), nullptr);
        ASSERT_TRUE(Server().SetPortAndUnit(kp9::kPortB, unit));
        Ticks(3);
    }
    void OpenPreferences()
    {
        OpenManagerOn(kUnit);
        // HostF(1) is 0x0300 + 1, the second soft key, which opens SETUP. In SETUP, HostF(5), the
        // sixth soft key, opens the preferences popup checked by its title.
        Press(HostF(1));
        ASSERT_NE(Window<CLCDWinPopupZKT09Overview>(), nullptr);
        Press(HostF(5));
        ASSERT_NE(Front(), nullptr);
        ASSERT_EQ(std::string(Front()->GetTitle()), "KP-9 PREFERENCES");
    }
    void Click(CHMIPane& pane)
    {
        // The press lands 5 pixels right of and below the pane's absolute origin, so it falls
        // inside the pane rather than on its edge.
        const SPoint16 at = pane.GetAbsOrigin();
        EmuLcdMouseDown(at.x + 5, at.y + 5);
        EmuLcdMouseUp(at.x + 5, at.y + 5);
        Ticks(5);
    }
    // The radio that sets a value of a parameter of the selected unit.
    [[nodiscard]] CLCDCrsRadioBlue* Radio(prm::Address address, std::int32_t value)
    {
        // A radio matches only if its control is a parameter control, that control listens at this
        // unit's port-B address, and the radio's own value is the one asked for. Any other radio
        // is skipped, and nullptr means none matched.
        for (CLCDCrsRadioBlue* radio : PanesOf<CLCDCrsRadioBlue>(Front())) {
            auto* control = dynamic_cast<CHMICtrlPrm*>(radio->GetControl());
            if (control != nullptr && control->GetListener().GetAddress() == Unit(address) &&
                radio->GetOwnValue() == value) {
                return radio;
            }
        }
        return nullptr;
    }
    // The list's cursor to a column, then ENTER.
    void EnterOnColumn(int column)
    {
        // The loops below move one column per SetColumn and assert each move. A column the list
        // refuses stops the test before ENTER is pressed.
        auto panes = PanesOf<CLCDCrsZKT09List>(Window<CLCDWinPopupZKT09Manager>());
        ASSERT_EQ(panes.size(), 1U);
        CLCDCrsZKT09List& list = *panes.front();
        while (list.GetColumn() > column) ASSERT_TRUE(list.SetColumn(list.GetColumn() - 1));
        while (list.GetColumn() < column) ASSERT_TRUE(list.SetColumn(list.GetColumn() + 1));
        Press(kHostEnter);
    }
    [[nodiscard]] prm::Address Unit(prm::Address address, int unit = kUnit) const
    {
        return On(address, kp9::kPortB, unit);
    }
    [[nodiscard]] static prm::Address Blink(int unit)
    {
        // The blink command's address for a port-B unit. Tests count sends of 1 to it as blinking
        // started and sends of 0 as blinking stopped.
        return zkt09::CommandAddress(kp9::kPortB, unit, kp9::kBlinkCommand);
    }
    [[nodiscard]] int Sent(prm::Address address, std::int32_t value) const
    {
        // This counts exact (address, value) pairs, so a value sent twice counts as 2. The tests
        // expect exactly 1, which also checks that nothing was sent twice.
        return static_cast<int>(std::count(sends.values.begin(), sends.values.end(), std::make_pair(address, value)));
    }
    void PutName(int unit, const std::string& name)
    {
        for (int i = 0; i < kp9::kUnitNameLength; ++i) {
            // A name shorter than the field is padded with spaces, so "OLD" is stored as 'O', 'L',
            // 'D' followed by spaces. Each character is its own parameter, and each PutUnit runs
            // three ticks.
            const char c = i < static_cast<int>(name.size()) ? name[static_cast<std::size_t>(i)] : ' ';
            PutUnit(ZKT09ControlAddress(kp9::kUnitName, kp9::kPortB, unit, i), c);
        }
    }
    [[nodiscard]] std::string NameOf(int unit)
    {
        std::string name;
        for (int i = 0; i < kp9::kUnitNameLength; ++i) {
            // Reads every character parameter back, so trailing padding spaces are part of the
            // result.
            name.push_back(static_cast<char>(GetCurZKT09PrmRW().Get(ZKT09ControlAddress(kp9::kUnitName, kp9::kPortB, unit, i))));
        }
        return name;
    }
};

// Values 0 and 1 are written and sent at once. kLineOutPhones first shows a warning, and the
// parameter stays at 0 until the warning's button is pressed.
TEST_F(ZKT09SetupPopupsTest, MainAndAuxBusAreWrittenAtOncePhonesOnlyAfterChange)
{
    OpenPreferences();
    const prm::Address source = Unit(kp9::kLineOutSource);
    ASSERT_NE(Radio(kp9::kLineOutSource, 0), nullptr);
    ASSERT_NE(Radio(kp9::kLineOutSource, 1), nullptr);
    ASSERT_NE(Radio(kp9::kLineOutSource, kp9::kLineOutPhones), nullptr);
    // The recorder is cleared here, so only sends caused by the clicks below are counted.
    sends.Clear();
    Click(*Radio(kp9::kLineOutSource, 1));
    EXPECT_EQ(GetCurZKT09PrmRW().Get(source), 1);
    EXPECT_EQ(Sent(source, 1), 1);
    Click(*Radio(kp9::kLineOutSource, 0));
    EXPECT_EQ(GetCurZKT09PrmRW().Get(source), 0);
    Click(*Radio(kp9::kLineOutSource, kp9::kLineOutPhones));
    EXPECT_EQ(GetCurZKT09PrmRW().Get(source), 0);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "PHONES includes Ambient Mic that may cause feedback.");
    EXPECT_EQ(Message()->GetText2(), "Are you sure you want to change to PHONES?");
    EXPECT_EQ(Message()->GetButtonLabel(), "CHANGE");
    // F8 presses the message's CHANGE button. The value is then both stored and sent exactly once.
    Press(kHostF8);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(source), kp9::kLineOutPhones);
    EXPECT_EQ(Sent(source, kp9::kLineOutPhones), 1);
}

TEST_F(ZKT09SetupPopupsTest, ResetPutsThePreferencesBackAndSendsTheWholeImage)
{
    OpenPreferences();
    const std::array<prm::Address, 3> changed{Unit(0x50000002), Unit(0x10000001), Unit(0x10000003)};
    // Each preference is flipped between 0 and 1 so it no longer holds its current value.
    // kSourceLevel is set to -100 to show that RESET leaves it alone.
    for (const prm::Address a : changed) PutUnit(a, GetCurZKT09PrmRW().Get(a) == 0 ? 1 : 0);
    const prm::Address kept = Unit(kp9::kSourceLevel);
    PutUnit(kept, -100);
    sends.Clear();
    // HostF(6) is the seventh soft key, RESET. It only shows a confirmation, and F8 carries the
    // reset out.
    Press(HostF(6));
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "This resets the Preference settings.");
    EXPECT_EQ(Message()->GetText2(), "Are you sure you want to Reset?");
    EXPECT_EQ(Message()->GetButtonLabel(), "RESET");
    Press(kHostF8);
    for (const prm::Address a : changed) EXPECT_EQ(GetCurZKT09PrmRW().Get(a), GetCurZKT09PrmRW().GetDefault(a)) << std::hex << a;
    EXPECT_EQ(GetCurZKT09PrmRW().Get(kept), -100);
    // The reset is sent as a single bulk transfer of kind 4 to port B, unit 4, and not as separate
    // values.
    ASSERT_EQ(sends.bulks.size(), 1U);
    EXPECT_EQ(sends.bulks[0].port, kp9::kPortB);
    EXPECT_EQ(sends.bulks[0].unit, kUnit);
    EXPECT_EQ(sends.bulks[0].kind, 4);
}

TEST_F(ZKT09SetupPopupsTest, NameEditStoresEightCharactersAndBlinksWhileOpen)
{
    PutName(kUnit, "OLD");
    OpenManagerOn(kUnit);
    // The switch is on before NAME EDIT opens. Opening the popup must therefore send blink 1 for
    // the unit by itself.
    ZKT09BlinkSwitch() = 1;
    sends.Clear();
    EnterOnColumn(kp9::kColName);
    ASSERT_NE(Front(), nullptr);
    ASSERT_EQ(std::string(Front()->GetTitle()), "NAME EDIT");
    EXPECT_EQ(Sent(Blink(kUnit), 1), 1);
    auto entries = PanesOf<CLCDCrsSelZKT09NameEdit>(Front());
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(std::string(entries.front()->GetBuffer()).substr(0, 8), "OLD     ");
    // The buffer is cleared before typing. After F8 the unit stores "AB" padded with spaces to the
    // full name length.
    entries.front()->ClearAll();
    ASSERT_TRUE(entries.front()->TypeChar('A'));
    ASSERT_TRUE(entries.front()->TypeChar('B'));
    Press(kHostF8);
    EXPECT_EQ(NameOf(kUnit), "AB      ");
    // Closing stopped the blinking and kept the switch on.
    EXPECT_EQ(Sent(Blink(kUnit), 0), 1);
    EXPECT_EQ(ZKT09BlinkSwitch(), 1);
}

TEST_F(ZKT09SetupPopupsTest, BlinkFollowsTheSwitchTheSelectionAndTheUnitsReport)
{
    OpenManagerOn(kUnit);
    EnterOnColumn(kp9::kColName);
    ASSERT_EQ(std::string(Front()->GetTitle()), "NAME EDIT");
    sends.Clear();
    // The switch starts at 0 from the constructor, so this press is what turns blinking on.
    Press(HostF(5)); // BLINK LEDs on
    EXPECT_EQ(ZKT09BlinkSwitch(), 1);
    EXPECT_EQ(Sent(Blink(kUnit), 1), 1);
    // Another unit selected: the old one stops, the new one starts.
    ASSERT_TRUE(Server().SetPortAndUnit(kp9::kPortB, 6));
    Ticks(3);
    EXPECT_EQ(Sent(Blink(kUnit), 0), 1);
    EXPECT_EQ(Sent(Blink(6), 1), 1);
    // The simulated console reports the unit's indicator off.
    EmuSetUnitPrm(static_cast<std::int32_t>(ZKT09OnUnit(std::uint32_t{zkt09::kAreaIndicator} << 27, kp9::kPortB, 6)), 0);
    Ticks(5);
    EXPECT_EQ(ZKT09BlinkSwitch(), 0);
    // A report of another unit changes nothing.
    EmuSetUnitPrm(static_cast<std::int32_t>(ZKT09OnUnit(std::uint32_t{zkt09::kAreaIndicator} << 27, kp9::kPortB, kUnit)), 1);
    Ticks(5);
    EXPECT_EQ(ZKT09BlinkSwitch(), 0);
}

TEST_F(ZKT09SetupPopupsTest, ArrangeMovesTheUnitWithinTheList)
{
    OpenManagerOn(kUnit);
    const CTargetZKT09List list(kp9::kPortB);
    const int count = list.GetCount();
    ASSERT_GE(count, 2);
    const int from = list.GetRowOf(kUnit);
    EnterOnColumn(kp9::kColNumber);
    ASSERT_EQ(std::string(Front()->GetTitle()), "ARRANGE UNIT");
    // Two ARRANGE UNIT windows are in play: the destination field opens at the unit's current row,
    // and each step outside the list is clamped. A step of -(count + 3) lands on row 0, and
    // +(count + 3) lands on count - 1. ZKT09ArrangeRow reads back the same row.
    auto numbers = PanesOf<CLCDCrsSelZKT09Number>(Front());
    ASSERT_EQ(numbers.size(), 1U);
    CLCDCrsSelZKT09Number& destination = *numbers.front();
    EXPECT_EQ(destination.GetValue(), from);
    // The destination stays within the listed rows.
    EXPECT_TRUE(destination.StepValue(-(count + 3), 0));
    EXPECT_EQ(destination.GetValue(), 0);
    EXPECT_TRUE(destination.StepValue(count + 3, 0));
    EXPECT_EQ(destination.GetValue(), count - 1);
    EXPECT_EQ(ZKT09ArrangeRow(), count - 1);
    // F8 moves unit 4 to the last row and closes the selector popup.
    Press(kHostF8);
    EXPECT_EQ(list.GetRowOf(kUnit), count - 1);
    EXPECT_EQ(Window<CLCDWinPopupSelZKT09>(), nullptr);
}

class ZKT09EngMonSetupTest : public ZKT09SetupPopupsTest {
protected:
    // The engineer's monitor is a system parameter holding a unit number; -1 is used below for no
    // monitor.
    void SetMonitor(int unit)
    {
        PutSys(kp9::kEngMonUnit, unit);
    }
};

TEST_F(ZKT09EngMonSetupTest, ReleaseAsksWithTheMonitorsNameAndClosesWithTheChange)
{
    PutName(6, "MON 1");
    SetMonitor(6);
    OpenManagerOn(kUnit);
    Press(HostF(5)); // ENG MON SETUP
    ASSERT_NE(Front(), nullptr);
    ASSERT_EQ(std::string(Front()->GetTitle()), "KP-9 ENGINEER'S MONITOR SETUP");
    Press(HostF(5)); // RELEASE ENG MON
    ASSERT_NE(Message(), nullptr);
    // The monitor unit's stored name, "MON 1", is quoted in the question. Padding spaces do not
    // show in the text.
    EXPECT_EQ(Message()->GetText1(), "Are you sure you want to Release \"MON 1\"");
    EXPECT_EQ(Message()->GetText2(), "from ENGINEER'S MONITOR");
    EXPECT_EQ(Message()->GetButtonLabel(), "RELEASE");
    Press(kHostF8);
    EXPECT_EQ(GetSysPrmRW().Get(kp9::kEngMonUnit), kp9::kEngMonReleased);
    EXPECT_EQ(Window<CLCDWinPopupEngMonZKT09>(), nullptr);
}

TEST_F(ZKT09EngMonSetupTest, ReleaseDoesNothingOnPortA)
{
    SetMonitor(6);
    OpenManagerOn(kUnit);
    Press(HostF(5));
    ASSERT_NE(Window<CLCDWinPopupEngMonZKT09>(), nullptr);
    // Unit -1 on port 0 selects port A with no unit. The release call below then reports true, but
    // it asks nothing and leaves the monitor at unit 6.
    ASSERT_TRUE(Server().SetPortAndUnit(0, -1));
    Ticks(3);
    sends.Clear();
    EXPECT_TRUE(kp9_setup::AskReleaseEngMon(0, nullptr));
    Ticks(3);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_EQ(GetSysPrmRW().Get(kp9::kEngMonUnit), 6);
}

TEST_F(ZKT09EngMonSetupTest, VersionsAndNameEditAreTheMonitorsOnPortB)
{
    std::uint8_t* image = GetZKT09Model()->Current().GetUnitImage(kp9::kPortB, 6);
    ASSERT_NE(image, nullptr);
    const std::uint16_t version = 0x1002;
    // The two bytes of 0x1002 are copied in the host's byte order into unit 6's image. The version
    // pane then reads them as "System: 1.002".
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&version), sizeof version, image + kp9::kSysVersionOffset);
    PutName(6, "MON 1");
    SetMonitor(6);
    OpenManagerOn(kUnit);
    Press(HostF(5));
    ASSERT_NE(Window<CLCDWinPopupEngMonZKT09>(), nullptr);
    auto sys = PanesOf<CLCDPaneZKT09EngMonSysVersion>(Front());
    ASSERT_EQ(sys.size(), 1U);
    EXPECT_EQ(sys.front()->GetText(), "System: 1.002");
    // With port A selected the monitor's name edit still renames the port-B unit.
    ASSERT_TRUE(Server().SetPortAndUnit(0, -1));
    Ticks(3);
    auto names = PanesOf<CLCDCrsEngMonZKT09Name>(Window<CLCDWinPopupEngMonZKT09>());
    ASSERT_EQ(names.size(), 1U);
    Click(*names.front());
    ASSERT_EQ(std::string(Front()->GetTitle()), "NAME EDIT");
    auto entries = PanesOf<CLCDCrsEngMonZKT09NameEdit>(Front());
    ASSERT_EQ(entries.size(), 1U);
    // Port A is selected now, yet the edit still names unit 6 on port B, the monitor.
    EXPECT_EQ(entries.front()->GetNamedUnit(), (SZKT09Unit{kp9::kPortB, 6}));
    entries.front()->ClearAll();
    ASSERT_TRUE(entries.front()->TypeChar('Z'));
    Press(kHostF8);
    EXPECT_EQ(NameOf(6), "Z       ");
    // No monitor: only the label.
    SetMonitor(-1);
    // With the monitor set to -1 there is no unit to read, so no version word is found.
    EXPECT_FALSE(ZKT09VersionWord(EngMonZKT09Unit().port, EngMonZKT09Unit().unit, kp9::kSysVersionOffset).has_value());
}

} // namespace
