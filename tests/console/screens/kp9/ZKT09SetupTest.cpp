// KP-9 SETUP opened as a person opens it: the MANAGER (key 397) and its
// SETUP soft key, or the unit keys 398-461; its knobs, faders, group dials,
// version words and keys.

#include "console/screens/kp9/ZKT09Setup.h"

#include "console/hmi/CHMIKeyManager.h"
#include "console/lcd/CLCDScreen.h"
#include "console/screens/kp9/ZKT09GroupKit.h"
#include "console/screens/kp9/ZKT09LedDial.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/surface/CUIUserBtnServices.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using namespace test;

// The panel-side code that OpensChannelDisplay is asked about, paired with the host code that
// Press sends. The test treats both as the SEL key of one strip.
constexpr std::int32_t kSelKeyStrip2 = 512 + 2;
constexpr std::int32_t kHostSelStrip2 = 0x0902;
// The user parameter the test sets to 0 or 1 as the SEL-opens-CH-DISPLAY preference.
constexpr prm::Address kSelOpensChDisplay = 0x18000017;

TEST(ZKT09SetupKnobTest, ConvertersTurnValueIndexesIntoKnobPictures)
{
    struct SCase {
        const CUIDialValueConverter& converter;
        std::int32_t value;
        std::int32_t lo;
        std::int32_t hi;
        std::int32_t picture;
    };
    // MapToStep spreads lo..hi over pictures 3 to 21. Index 97 in 0..127 gives 17, but 97 in 0..97
    // is the top of the range and gives 21. The limiter range runs the other way, so 0 gives 3 and
    // -400 gives 21. The BASS value 0 sits mid-range in -150..150 and gives 12, the middle of
    // 3..21.
    const std::array<SCase, 7> cases{{
        {ZKT09VolConverter(), 97, 0, 127, 17}, // VOL at 0 dB
        {ZKT09VolConverter(), 0, 0, 127, 3},
        {ZKT09VolConverter(), 127, 0, 127, 21},
        {ZKT09VolConverter(), 97, 0, 97, 21},   // AUX IN at 0 dB, its top
        {ZKT09LmtConverter(), 0, -400, 0, 3},   // no limiting
        {ZKT09LmtConverter(), -400, -400, 0, 21}, // the lowest setting
        {ZKT09VolConverter(), 0, -150, 150, 12}, // BASS flat
    }};
    for (const SCase& c : cases) {
        EXPECT_EQ(c.converter.MapToStep(c.value, c.lo, c.hi, 3, 21), c.picture) << c.value << " in " << c.lo << ".." << c.hi;
    }
    // An empty range shows the first picture.
    EXPECT_EQ(ZKT09VolConverter().MapToStep(5, 5, 5, 3, 21), 3);
}

TEST(ZKT09VersionTest, VersionWordsReadAsFourDigitsWithAPoint)
{
    // Every nibble is printed as a decimal number, with a point after the first. 0x1002 becomes 1,
    // 0, 0, 2 and reads "1.002". 0x1A00 becomes 1, 10, 0, 0 and reads "1.1000".
    EXPECT_EQ(ZKT09VersionText(0x1002), "1.002");
    EXPECT_EQ(ZKT09VersionText(0x1003), "1.003");
    EXPECT_EQ(ZKT09VersionText(0x2519), "2.519");
    EXPECT_EQ(ZKT09VersionText(0x1A00), "1.1000"); // every nibble in decimal
    // Units -1 and -2 name no unit, so neither version offset yields a word.
    EXPECT_FALSE(ZKT09VersionWord(1, -1, kp9::kSysVersionOffset).has_value());
    EXPECT_FALSE(ZKT09VersionWord(1, -2, kp9::kPanelVersionOffset).has_value());
}

class ZKT09SetupTest : public ZKT09ScreenFixture {
protected:
    ZKT09SetupTest() : ZKT09ScreenFixture(5) {}

    [[nodiscard]] CLCDWinPopupZKT09Overview* Overview() { return Window<CLCDWinPopupZKT09Overview>(); }
    template <class T>
    [[nodiscard]] std::vector<T*> All()
    {
        // When no SETUP window is open, Overview() is nullptr. PanesOf is then asked about
        // nullptr.
        return PanesOf<T>(Overview());
    }
    void OpenFromManager()
    {
        // HostF(1), the second soft key of the MANAGER, opens SETUP.
        Press(kHostZiraB);
        ASSERT_NE(Window<CLCDWinPopupZKT09Manager>(), nullptr);
        Press(HostF(1));
        ASSERT_NE(Overview(), nullptr);
    }
    void PanelKey(std::int32_t code)
    {
        // Panel key codes go straight to the current key manager and skip the host code mapping.
        // The results of KeyDown and KeyUp are ignored, and only the windows that follow are
        // checked.
        CHMIKeyManager* keys = GetCurrentKeyManager();
        ASSERT_NE(keys, nullptr);
        (void)keys->KeyDown(code);
        (void)keys->KeyUp(code);
        Ticks(5);
    }
    // The knob on a parameter of the selected unit.
    [[nodiscard]] CLCDPaneZKT09VolKnob* Knob(prm::Address address)
    {
        for (CLCDPaneZKT09VolKnob* knob : All<CLCDPaneZKT09VolKnob>()) {
            auto* control = dynamic_cast<CHMICtrlPrm*>(knob->GetControl());
            // The port and unit bits are masked off the listener's address, so callers pass the
            // bare address, such as 0x18000004 for VOL, whichever unit is selected.
            if (control != nullptr && (control->GetListener().GetAddress() & ~(kp9::kPortMask | kp9::kUnitMask)) == address) {
                return knob;
            }
        }
        return nullptr;
    }
    [[nodiscard]] prm::Address OnSelected(prm::Address address)
    {
        // Places an address on the server's current port and unit, so it follows whichever unit
        // SETUP shows.
        return On(address, Server().GetPort(), Server().GetUnit());
    }
};

TEST_F(ZKT09SetupTest, ManagerSetupOpensTheVirtualUnitsOverviewOffline)
{
    // No GoOnline is called, so opening from the MANAGER selects port B's virtual unit. Its
    // version word must still be present.
    OpenFromManager();
    CLCDWinPopupZKT09Overview* setup = Overview();
    EXPECT_EQ(std::string(setup->GetTitle()), "KP-9 SETUP");
    EXPECT_EQ(Server().GetPort(), kp9::kPortB);
    EXPECT_EQ(Server().GetUnit(), kp9::kVirtualUnit);
    EXPECT_EQ(All<CLCDPaneZKT09VolKnob>().size(), 7U);
    EXPECT_EQ(All<CLCDCrsZKT09ListOneLine>().size(), 1U);
    EXPECT_EQ(All<CLCDCrsZKT09GrpName>().size(), 16U);
    EXPECT_EQ(All<CLCDCrsZKT09LedDialGrpLevel>().size(), 16U);
    // The unit's version words after their labels.
    const auto sys = All<CLCDPaneZKT09SelSysVersion>();
    const auto panel = All<CLCDPaneZKT09SelPanelVersion>();
    ASSERT_EQ(sys.size(), 1U);
    ASSERT_EQ(panel.size(), 1U);
    const auto word = ZKT09VersionWord(kp9::kPortB, kp9::kVirtualUnit, kp9::kSysVersionOffset);
    ASSERT_TRUE(word.has_value());
    EXPECT_EQ(sys.front()->GetText(), "System: " + ZKT09VersionText(*word));
    // rfind with position 0 succeeds only at the start, so this checks the "Panel: " prefix and
    // nothing after it.
    EXPECT_EQ(panel.front()->GetText().rfind("Panel: ", 0), 0U);
    // The user keys' opener is this window's.
    EXPECT_EQ(UserBtnServices().zkt09Setup, &CZKT09SetupScreens::Get()->Window());
    // HostF(7) is 0x0300 + 7 = 0x0307, the same code as kHostF8, and it closes SETUP.
    Press(HostF(7));
    EXPECT_EQ(Overview(), nullptr);
}

TEST_F(ZKT09SetupTest, FadersStandInFiveGroupsOfEightAndGroupsNineToSixteenAreTheUpperRow)
{
    OpenFromManager();
    const auto faders = All<CLCDCrsFaderZKT09ChV>();
    ASSERT_EQ(faders.size(), static_cast<std::size_t>(kp9::kSourceCount));
    const SPoint16 origin = faders.front()->GetAbsOrigin();
    for (int i = 0; i < kp9::kSourceCount; ++i) {
        CLCDCrsFaderZKT09ChV* fader = faders[static_cast<std::size_t>(i)];
        EXPECT_EQ(fader->GetSource(), i);
        // Faders sit 16 pixels apart within a group of eight, and each group starts 132 pixels
        // after the previous one. Fader 12 is at 132 × 1 + 16 × 4 = 196 pixels from fader 0.
        EXPECT_EQ(fader->GetAbsOrigin().x - origin.x, 132 * (i / 8) + 16 * (i % 8)) << i;
        EXPECT_EQ(fader->GetAbsOrigin().y, origin.y) << i;
        EXPECT_EQ(fader->Width(), 13);
        EXPECT_EQ(fader->Height(), 39);
    }
    const auto names = All<CLCDCrsZKT09GrpName>();
    ASSERT_EQ(names.size(), 16U);
    for (CLCDCrsZKT09GrpName* name : names) {
        const CLCDCrsZKT09GrpName* partner = nullptr;
        for (CLCDCrsZKT09GrpName* other : names) {
            // Group g is paired with group (g + 8) % 16, so 3 pairs with 11 and 11 with 3. The
            // higher-numbered group of each pair stands above the lower one at the same x.
            if (other->CLCDPaneZKT09GrpName::GetGroup() == (name->CLCDPaneZKT09GrpName::GetGroup() + 8) % 16) partner = other;
        }
        ASSERT_NE(partner, nullptr);
        const bool upper = name->CLCDPaneZKT09GrpName::GetGroup() >= 8;
        EXPECT_EQ(name->GetAbsOrigin().y < partner->GetAbsOrigin().y, upper) << name->CLCDPaneZKT09GrpName::GetGroup();
        EXPECT_EQ(name->GetAbsOrigin().x, partner->GetAbsOrigin().x);
    }
}

TEST_F(ZKT09SetupTest, KnobsShowTheUnitsPanelSettings)
{
    OpenFromManager();
    struct SCase {
        prm::Address address;
        std::int32_t value;
        int picture;
    };
    // These are raw parameter values, not converter indexes. The window maps VOL 0 and AUX IN 0 to
    // pictures 17 and 21, matching the index cases of the converter test.
    const std::array<SCase, 6> cases{{
        {0x18000004, 0, 17},     // VOL at 0 dB
        {0x18000004, -32768, 3}, // VOL at minus infinity
        {0x18000005, 0, 3},      // LIM off
        {0x18000005, -400, 21},  // LIM lowest
        {0x18000000, 0, 12},     // BASS flat
        {0x28000004, 0, 21},     // AUX IN at 0 dB
    }};
    for (const SCase& c : cases) {
        PutUnit(OnSelected(c.address), c.value);
        CLCDPaneZKT09VolKnob* knob = Knob(c.address);
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(knob->GetKnobStep(), c.picture) << std::hex << c.address << std::dec << " = " << c.value;
        // Display only: the mouse never takes it.
        EXPECT_FALSE(knob->HitTest(knob->GetAbsOrigin()));
    }
}

TEST_F(ZKT09SetupTest, AFaderTakingTheCursorSelectsItsSource)
{
    OpenFromManager();
    const auto faders = All<CLCDCrsFaderZKT09ChV>();
    ASSERT_EQ(faders.size(), static_cast<std::size_t>(kp9::kSourceCount));
    CLCDCrsFaderZKT09ChV* fader = faders[12];
    const SPoint16 at = fader->GetAbsOrigin();
    // The point (6, 20) lies inside the fader's 13 by 39 rectangle. One tick is enough to focus
    // fader 12 and make it the server's source.
    EmuLcdMouseDown(at.x + 6, at.y + 20);
    EmuLcdMouseUp(at.x + 6, at.y + 20);
    Ticks(1);
    EXPECT_EQ(fader->GetHighlightState(), CHMICursor::kFocused);
    EXPECT_EQ(Server().GetSource(), 12);
    // The flag is cleared by a tick of its periodical.
    Ticks(5);
    EXPECT_FALSE(fader->IsJustActivated());
}

TEST_F(ZKT09SetupTest, ReopenedItPutsTheCursorBackWhereItWas)
{
    OpenFromManager();
    auto faders = All<CLCDCrsFaderZKT09ChV>();
    ASSERT_EQ(faders.size(), static_cast<std::size_t>(kp9::kSourceCount));
    const SPoint16 at = faders[21]->GetAbsOrigin();
    EmuLcdMouseDown(at.x + 6, at.y + 20);
    EmuLcdMouseUp(at.x + 6, at.y + 20);
    Ticks(3);
    ASSERT_EQ(faders[21]->GetHighlightState(), CHMICursor::kFocused);
    Press(HostF(7));
    ASSERT_EQ(Overview(), nullptr);
    Press(HostF(1));
    ASSERT_NE(Overview(), nullptr);
    // The faders are looked up again after reopening, and the old pointers are not reused.
    faders = All<CLCDCrsFaderZKT09ChV>();
    ASSERT_EQ(faders.size(), static_cast<std::size_t>(kp9::kSourceCount));
    EXPECT_EQ(faders[21]->GetHighlightState(), CHMICursor::kFocused);
    EXPECT_NE(faders[0]->GetHighlightState(), CHMICursor::kFocused);
}

TEST_F(ZKT09SetupTest, UnitKeysSelectThePortBUnitOfTheirRowAndTheShownUnitsKeyCloses)
{
    GoOnline();
    Report(1, {3, 7});
    const CTargetZKT09List list(kp9::kPortB);
    const int row3 = list.GetRowOf(3);
    const int row7 = list.GetRowOf(7);
    ASSERT_GE(row3, 0);
    ASSERT_GE(row7, 0);
    // Port A is selected first, so the unit key itself has to switch the server to port B.
    ASSERT_TRUE(Server().SetPortAndUnit(0, -1));
    // Each row of the port-B list has a key at kKeySetupFirst + row. Row 7 here means the row
    // holding unit 7, not row number 7.
    PanelKey(kp9::kKeySetupFirst + row7);
    ASSERT_NE(Overview(), nullptr);
    EXPECT_EQ(Server().GetPort(), kp9::kPortB);
    EXPECT_EQ(Server().GetUnit(), 7);
    // Another row's key moves the open window to that unit.
    PanelKey(kp9::kKeySetupFirst + row3);
    ASSERT_NE(Overview(), nullptr);
    EXPECT_EQ(Server().GetUnit(), 3);
    // Pressing the key of the unit already shown closes SETUP.
    PanelKey(kp9::kKeySetupFirst + row3);
    EXPECT_EQ(Overview(), nullptr);
    // A row without a unit does nothing.
    PanelKey(kp9::kKeySetupFirst + list.GetCount());
    EXPECT_EQ(Overview(), nullptr);
    EXPECT_EQ(Server().GetUnit(), 3);
}

// A channel's SEL key, with the preference on, asks for the CH DISPLAY
// screen key; the SEL key itself goes on to the panel.
TEST_F(ZKT09SetupTest, AChannelSelKeyAsksForTheChannelDisplayOnlyWithThePreference)
{
    // The first row's key opens SETUP for the port-B unit on that row. This works without
    // GoOnline.
    PanelKey(kp9::kKeySetupFirst);
    ASSERT_NE(Overview(), nullptr);
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(kSelOpensChDisplay, 0));
    Ticks(3);
    EXPECT_FALSE(CLCDWinPopupZKT09Overview::OpensChannelDisplay(kSelKeyStrip2));
    // With the preference at 0, the SEL key press leaves SETUP open.
    Press(kHostSelStrip2);
    EXPECT_NE(Overview(), nullptr);
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(kSelOpensChDisplay, 1));
    Ticks(3);
    EXPECT_TRUE(CLCDWinPopupZKT09Overview::OpensChannelDisplay(kSelKeyStrip2));
    // Keys of other groups are no channel keys.
    EXPECT_FALSE(CLCDWinPopupZKT09Overview::OpensChannelDisplay(CLCDWinPopupZKT09Overview::kChDisplayKey));
    // OnKeyDown returns false, so SETUP does not consume the SEL key.
    EXPECT_FALSE(Overview()->OnKeyDown(kSelKeyStrip2));
    Ticks(3);
}

TEST_F(ZKT09SetupTest, SoloClearSetsEveryGroupSoloOfTheUnitOff)
{
    GoOnline();
    OpenFromManager();
    // Group solos 3 and 12 are turned on first, so the clear has something to turn off.
    PutUnit(OnSelected(ZKT09OnIndex(kp9::kGroupSolo, 3)), 1);
    PutUnit(OnSelected(ZKT09OnIndex(kp9::kGroupSolo, 12)), 1);
    sends.Clear();
    // HostF(6), the seventh soft key, is SOLO CLEAR. It turns off every group from 0 to
    // kGroupCount - 1, and because the link is online some values are sent.
    Press(HostF(6));
    for (int g = 0; g < kp9::kGroupCount; ++g) {
        EXPECT_EQ(GetCurZKT09PrmRW().Get(OnSelected(ZKT09OnIndex(kp9::kGroupSolo, g))), 0) << g;
    }
    EXPECT_FALSE(sends.values.empty());
}

TEST_F(ZKT09SetupTest, GroupMixOpensTheGroupMixPageOverSetup)
{
    OpenFromManager();
    // With no layout for the group-mix page, HostF(4), the fifth soft key, leaves SETUP in front
    // with the MANAGER behind it.
    SetZKT09PageLayout(EZKT09Page::kGroupMix, nullptr);
    Press(HostF(4));
    // Without the page the key does nothing.
    EXPECT_EQ(Front(), Overview());
    EXPECT_EQ(Front()->GetNext(), Window<CLCDWinPopupZKT09Manager>());
    SetZKT09PageLayout(EZKT09Page::kGroupMix, &TestPage);
    Press(HostF(4));
    // The test page is a plain popup: it may stand behind SETUP.
    bool open = false;
    // The whole window chain is searched, because the plain test popup may be placed behind SETUP
    // rather than in front of it.
    for (CHMIWindow* w = Front(); w != nullptr; w = w->GetNext()) {
        open = open || (w->GetTitle() != nullptr && std::string(w->GetTitle()) == "TEST PAGE");
    }
    EXPECT_TRUE(open);
    // The page layout is set back to none, so the test page does not stay registered for later
    // tests.
    SetZKT09PageLayout(EZKT09Page::kGroupMix, nullptr);
}

} // namespace
