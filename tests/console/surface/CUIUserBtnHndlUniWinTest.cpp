/*
 * Tests the user keys that open windows: FX EDIT, display blackout, KP-9 setup and KP-9 manager,
 * plus the FX GEQ and GEQ EDIT keys. The fixture builds one layout per window, each holding a
 * state holder that reports to its own server. It puts the windows and the three-unit selection
 * into the user-button services before any handler is made. Each test makes handlers as buttons,
 * presses them and checks which window is open, the targets and the LEDs. A key that closes its
 * window needs Ticks(2) before FindOpen returns null.
 */
#include "console/surface/CUIUserBtnHndlUniWin.h"

#include "UserBtnTestSupport.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/params/CTargetRack.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window that stands in front of the plain windows (layer 550).
class CFrontWindow : public CLCDWindow {
public:
    static constexpr std::int32_t kLayer = 550;
    // The layer is set in the constructor, so it is already in place when Create calls Build.
    explicit CFrontWindow(CDataStream& stream) : CLCDWindow(stream) { SetLayer(kLayer); }
    // Has the pane factory's signature and ignores the parent. The caller owns the raw pointer
    // that release() hands back.
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
    {
        auto window = std::make_unique<CFrontWindow>(stream);
        window->Build();
        return window.release();
    }
};

// A test window of class W that tells its server when it goes.
template <class W>
void BuildStateWindow(CHMILayout& layout, CUIWindowStateServer& server)
{
    // Positions and sizes are passed to the builder as they stand. The draw script is null, so the
    // window has no script.
    CHMILayoutBuilder b;
    b.Add<W>(std::int16_t{1}, std::int16_t{46}, std::int16_t{200}, std::int16_t{100}, nullptr,
             static_cast<const SHMIDrawScript*>(nullptr));
    // Children() nests the state holder inside the window, so the holder goes when the window
    // closes and reports this to the server. End().End() then closes the child scope and the
    // window.
    b.Children();
    b.Add<CUIWindowStateHolder>(&server);
    b.End().End();
    b.BuildInto(layout);
}

// ZIRA B with three KP-9 units (ids 10-12 at rows 0-2).
class CThreeUnits : public CUIUserBtnZKT09Targets {
public:
    std::int32_t GetSelectedPort() override { return port; }
    // Maps unit ids 10-12 to rows 0-2. Any other unit, such as the 4 used in the manager test,
    // gives -1.
    std::int32_t GetSelectedUnitRow() override { return unit >= 10 ? unit - 10 : -1; }
    bool Select(std::int32_t p, std::int32_t u) override
    {
        // Both fields are updated even when nothing changed. The return value only reports whether
        // the pair differs from the old one.
        const bool changed = p != port || u != unit;
        port = p;
        unit = u;
        return changed;
    }
    // Only port 1 has units. Row 5 gives -1, which is why the KP-9 setup key for row 5 opens
    // nothing.
    std::int32_t GetUnitAt(std::int32_t p, std::int32_t row) override { return p == 1 && row < 3 ? 10 + row : -1; }
    std::int32_t port = 0;
    // Port 0 with unit -1 means no unit is selected when a test starts.
    std::int32_t unit = -1;
};

class UserBtnWindowKeysTest : public test::CLCDTest, public test::CUserBtnFixture {
protected:
    UserBtnWindowKeysTest()
    {
        // The layouts are built before their windows are put into the services, so a handler made
        // later always finds a built layout.
        BuildStateWindow<CLCDWindow>(fxLayout, fxServer);
        BuildStateWindow<CFrontWindow>(blackoutLayout, blackoutServer);
        BuildStateWindow<CLCDWindow>(setupLayout, setupServer);
        UserBtnServices().fxEdit = &fxEdit;
        UserBtnServices().backlightOff = &blackout;
        UserBtnServices().zkt09Setup = &setup;
        UserBtnServices().zkt09 = &units;
        (void)GetTargetFxServer().Set(3, 0, true);
    }
    // Runs before the members are destroyed, so open windows close while their layouts and servers
    // still exist.
    ~UserBtnWindowKeysTest() override { (void)Group().CloseLayerRange(-1, -1); }

    // A window handler as button n (LED 43 + n).
    template <class T, class... Args>
    T& Make(int button, Args... args)
    {
        // The arguments arrive by value and are forwarded to T's constructor. UpdateLed runs right
        // after Setup, so the LED shows the starting state before any press.
        auto handler = std::make_unique<T>(args...);
        handler->Setup(button, 0, 0);
        handler->UpdateLed();
        // The reference stays valid while the vector grows, because the handler lives on the heap
        // and only the unique_ptr moves.
        T& result = *handler;
        handlers.push_back(std::move(handler));
        return result;
    }

    CUIWindowStateServer fxServer;
    CUIWindowStateServer blackoutServer;
    CUIWindowStateServer setupServer;
    CHMILayout fxLayout;
    CHMILayout blackoutLayout;
    CHMILayout setupLayout;
    // Members are initialised in declaration order. The servers and layouts above are therefore
    // built before these windows take their addresses.
    CLCDUniWindowWithState fxEdit{&fxLayout, fxServer};
    CLCDUniWindowWithState blackout{&blackoutLayout, blackoutServer};
    CLCDUniWindowWithState setup{&setupLayout, setupServer};
    CThreeUnits units;
    // The manager window is not put into the services here. Only
    // Kp9ManagerSelectsZiraBWithoutAUnit builds its layout and installs it.
    CUIWindowStateServer managerServer;
    CHMILayout managerLayout;
    CLCDUniWindowWithState kp9Manager{&managerLayout, managerServer};
    std::vector<std::unique_ptr<CUIUserBtnHandler>> handlers;
};

TEST_F(UserBtnWindowKeysTest, EditFxSwitchesTheOpenWindowsTargetAndClosesOnItsOwn)
{
    auto& fx1 = Make<CUIUserBtnHndlEditFX>(0, 0);
    auto& fx2 = Make<CUIUserBtnHndlEditFX>(1, 1);
    EXPECT_TRUE(fx1.OnPress());
    ASSERT_NE(fxEdit.FindOpen(), nullptr);
    EXPECT_EQ(GetTargetFxServer().GetTarget(), 0);
    EXPECT_EQ(Led(0), CHMILEDManager::kOn);
    EXPECT_EQ(Led(1), CHMILEDManager::kOff);

    // FX 2 while the window shows FX 1: it stays open on FX 2.
    CHMIWindow* window = fxEdit.FindOpen();
    // The press retargets FX EDIT to FX 2 rather than opening a second window. The same window
    // pointer is expected afterwards.
    EXPECT_TRUE(fx2.OnPress());
    Ticks(2);
    EXPECT_EQ(fxEdit.FindOpen(), window);
    EXPECT_EQ(GetTargetFxServer().GetTarget(), 1);
    EXPECT_EQ(Led(1), CHMILEDManager::kOn);
    EXPECT_EQ(Led(0), CHMILEDManager::kOff);

    // Pressed again: the window closes and the LED goes dark.
    EXPECT_TRUE(fx2.OnPress());
    Ticks(2);
    EXPECT_EQ(fxEdit.FindOpen(), nullptr);
    EXPECT_EQ(Led(1), CHMILEDManager::kOff);
}

TEST_F(UserBtnWindowKeysTest, APressClosesTheTiedWindowsInFrontFirst)
{
    auto& fx1 = Make<CUIUserBtnHndlEditFX>(0, 0);
    // Button 2, so LED 45.
    auto& dark = Make<CUIUserBtnHndlUniWin>(2, &blackout, 2);
    EXPECT_TRUE(fx1.OnPress());
    EXPECT_TRUE(dark.OnPress());
    ASSERT_NE(blackout.FindOpen(), nullptr);
    // The own target again, but the blackout lies in front: it closes, FX EDIT stays.
    EXPECT_TRUE(fx1.OnPress());
    Ticks(2);
    EXPECT_EQ(blackout.FindOpen(), nullptr);
    EXPECT_NE(fxEdit.FindOpen(), nullptr);
    EXPECT_EQ(Led(0), CHMILEDManager::kOn);
    EXPECT_EQ(Led(2), CHMILEDManager::kOff);
}

TEST_F(UserBtnWindowKeysTest, DisplayBlackoutBlinksWhileTheBacklightOffWindowIsOpen)
{
    auto& dark = Make<CUIUserBtnHndlUniWin>(5, &blackout, 2);
    EXPECT_EQ(Led(5), CHMILEDManager::kOff);
    EXPECT_TRUE(dark.OnPress());
    // Unlike the FX keys, this key's LED blinks rather than lights while its window is open.
    EXPECT_EQ(Led(5), CHMILEDManager::kBlink);
    EXPECT_TRUE(dark.OnPress());
    Ticks(2);
    EXPECT_EQ(blackout.FindOpen(), nullptr);
    EXPECT_EQ(Led(5), CHMILEDManager::kOff);
}

TEST_F(UserBtnWindowKeysTest, Kp9SetupOfARowWithoutAUnitOpensNothing)
{
    auto& row5 = Make<CUIUserBtnHndlZKT09Setup>(0, 5);
    // The press still answers true, even though GetUnitAt(1, 5) gives -1 and no window opens.
    EXPECT_TRUE(row5.OnPress());
    EXPECT_EQ(setup.FindOpen(), nullptr);
    EXPECT_EQ(Led(0), CHMILEDManager::kOff);

    auto& row2 = Make<CUIUserBtnHndlZKT09Setup>(1, 2);
    EXPECT_TRUE(row2.OnPress());
    EXPECT_NE(setup.FindOpen(), nullptr);
    // Row 2 on port 1 gives unit 10 + 2 = 12 through GetUnitAt. Select stores it before the setup
    // window opens.
    EXPECT_EQ(units.port, 1);
    EXPECT_EQ(units.unit, 12);
    EXPECT_EQ(Led(1), CHMILEDManager::kOn);
}

TEST_F(UserBtnWindowKeysTest, AnFxGeqKeyWaitsForTheSingleGeqAlgorithm)
{
    constexpr prm::Address kFx3Type = 0x0d020001;
    // The live value is set and flushed with a tick before the handlers are made, so the FX 3 type
    // is 0 when they read it.
    PutLive(kFx3Type, 0);
    service.Tick();
    auto& fx3 = Make<CUIUserBtnHndlEditFX>(0, 2);
    auto& fx3Geq = Make<CUIUserBtnHndlEditFXGEQ>(1, 2);
    // A false answer means the key was not taken and the press goes on to other handlers.
    EXPECT_FALSE(fx3Geq.OnPress()); // another algorithm: nothing, passed on
    EXPECT_EQ(fxEdit.FindOpen(), nullptr);

    EXPECT_TRUE(fx3.OnPress());
    EXPECT_EQ(Led(1), CHMILEDManager::kOff);
    PutLive(kFx3Type, CUIUserBtnHndlEditFXGEQ::kGeqAlgorithm);
    service.Tick();
    // The tick delivers the parameter change to the GEQ key. Its LED follows the open FX 3 window
    // without another press.
    EXPECT_EQ(Led(1), CHMILEDManager::kOn); // without a key press
}

TEST_F(UserBtnWindowKeysTest, Kp9ManagerSelectsZiraBWithoutAUnit)
{
    BuildStateWindow<CLCDWindow>(managerLayout, managerServer);
    UserBtnServices().zkt09Manager = &kp9Manager;
    units.port = 0;
    // Unit 4 is below 10, so the starting selection has no row.
    units.unit = 4;
    auto& key = Make<CUIUserBtnHndlZKT09Mgr>(3);
    EXPECT_TRUE(key.OnPress());
    EXPECT_EQ(units.port, 1);
    // The manager key selects port 1 and clears the unit to -1.
    EXPECT_EQ(units.unit, -1);
    EXPECT_NE(kp9Manager.FindOpen(), nullptr);
    EXPECT_EQ(Led(3), CHMILEDManager::kOn);
    // Another port selected elsewhere darkens the key; the window stays.
    units.port = 0;
    // RefreshAllLeds re-reads the selection. Port 0 no longer matches the key's port 1, so the LED
    // goes dark while the window stays open.
    key.RefreshAllLeds();
    EXPECT_EQ(Led(3), CHMILEDManager::kOff);
    // The same port again closes it.
    units.port = 1;
    EXPECT_TRUE(key.OnPress());
    Ticks(2);
    EXPECT_EQ(kp9Manager.FindOpen(), nullptr);
}

TEST_F(UserBtnWindowKeysTest, AnFxGeqKeyTurnsTheOpenFxEditToItsGeqPage)
{
    class CPage : public CUIUserBtnFxEditPage {
    public:
        std::int32_t GetPage() override { return page; }
        bool SetPage(std::int32_t p) override
        {
            const bool changed = p != page;
            page = p;
            // Notifying on every SetPage, changed or not, lets the keys refresh their LEDs when
            // the page is set.
            NotifyUserBtnFxPageChanged();
            return changed;
        }
        // Starts on page 2. The GEQ key later turns it to page 0, so 0 is that key's page.
        std::int32_t page = 2;
    } page;
    UserBtnServices().fxEditPage = &page;
    // The live value at this address is set to the GEQ algorithm and flushed, so the GEQ key for
    // FX 2 has something to act on.
    PutLive(0x0d010001, CUIUserBtnHndlEditFXGEQ::kGeqAlgorithm);
    service.Tick();
    auto& fx2 = Make<CUIUserBtnHndlEditFX>(0, 1);
    auto& fx2Geq = Make<CUIUserBtnHndlEditFXGEQ>(1, 1);
    EXPECT_TRUE(fx2.OnPress());
    // FX 2 is shown, but the page is still 2, so the GEQ key stays dark.
    EXPECT_EQ(Led(1), CHMILEDManager::kOff); // FX 2 shown, but on another page
    // Same unit, another page: the page turns and the window stays open.
    EXPECT_TRUE(fx2Geq.OnPress());
    Ticks(2);
    EXPECT_EQ(page.page, 0);
    EXPECT_NE(fxEdit.FindOpen(), nullptr);
    EXPECT_EQ(Led(1), CHMILEDManager::kOn);
    // On its page already: it closes.
    EXPECT_TRUE(fx2Geq.OnPress());
    Ticks(2);
    EXPECT_EQ(fxEdit.FindOpen(), nullptr);
    EXPECT_EQ(Led(1), CHMILEDManager::kOff);
}

TEST_F(UserBtnWindowKeysTest, AHandlerLeavesTheListWhenItGoes)
{
    // The count is relative because other handlers may already be registered. The test checks only
    // what one constructor and destructor do to it.
    const int before = UserButtonWindowHandlers().Count();
    {
        CUIUserBtnHndlEditGEQ geq(1);
        EXPECT_EQ(UserButtonWindowHandlers().Count(), before + 1);
        // With no GEQ EDIT opener in the services, the key still takes the press and sets the GEQ
        // target to 1.
        EXPECT_EQ(geq.GetServer(), nullptr); // no GEQ EDIT opener installed
        EXPECT_TRUE(geq.OnPress());          // taken, opens nothing
        EXPECT_EQ(GetTargetGeqServer().GetTarget(), 1);
    }
    EXPECT_EQ(UserButtonWindowHandlers().Count(), before);
}

} // namespace
