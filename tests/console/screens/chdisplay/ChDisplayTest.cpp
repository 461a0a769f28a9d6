// CHANNEL DISPLAY as a person reaches it: the console side of the
// application started (the screen is the first one), the panel's CH DISP,
// SEL and soft keys pressed through the bridge, touches with the LCD mouse.

#include "console/screens/chdisplay/ChDisplay.h"

#include "app/bridge/EmuBridge.h"
#include "app/CEmuConsoleSystem.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CHMITask.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDPalette.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/MessageWindowRequest.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetRack.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/channel/ChEditSoftKeys.h"
#include "console/surface/CUILEDManager.h"
#include "console/surface/CUISelectedCh.h"
#include "tests/app/EmuSystemTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Drives the whole emulated console. The fixture starts the system and runs five ticks so the
// first screen, CHANNEL DISPLAY of CH 1, is up before any test body. Tests press the host key
// codes below, write parameters into the current, system and user stores, select channels and
// touch panes with the LCD mouse. They then read screen titles, panes found by class, soft-key
// commanders, popups and LCD pixels. ChDisplaySeamTest installs recording openers for the screen's
// seams into a global and removes them in its destructor; other tests also reset the globals they
// set before ending, so later tests see the defaults.
constexpr std::int32_t kHostSelCh1 = 0x0900;
constexpr std::int32_t kHostChDisp = 0x0C01;
constexpr std::int32_t kHostSystem = 0x0C08;
constexpr std::int32_t kHostF1 = 0x0300;
constexpr prm::Address kHomeScreen = 0x18000016;
constexpr prm::Address kShowOnReselect = 0x18000017;
constexpr prm::Address kInputMetering = 0x17000007;
constexpr prm::Address kBusMetering = 0x17000008;

// Builds a channel parameter address from a kind and index; the sub index defaults to 0.
prm::Address ChPrm(int kind, int index, int param, int sub = 0) { return CTargetCh(kind, index).PrmAddress(param, sub); }

class ChDisplayTest : public test::EmuSystemFixture {
protected:
    ChDisplayTest()
    {
        system->Start();
        Ticks(5);
    }

    // The function keys are consecutive codes from F1, so F8 is kHostF1 + 7.
    void PressF(int n) { Press(kHostF1 + n - 1); }
    // A value written past the checkers (which keep one unit per insert
    // point), as a loaded mix may hold it.
    void PutUnchecked(prm::Address address, std::int32_t value)
    {
        // A flagged write needs the current store to be a CPrmFlagRW. As a gtest ASSERT inside a
        // void helper, a failure here only returns from the helper, and the test body carries on.
        auto* store = dynamic_cast<CPrmFlagRW*>(&GetCurrentPrmRW());
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(SetPrmWithFlags(*store, address, value, kPrmFlagClamp));
        Ticks(2);
    }
    // Writes into the system store with clamping; used for metering points, the delay unit and
    // other system settings.
    static void PutSys(prm::Address address, std::int32_t value)
    {
        ASSERT_TRUE(GetSysPrmRW().SetClamped(address, value));
    }
    // A pair's link lives on its even member, so callers pass the even index.
    void Link(int kind, int even, bool on) { Put(ChPrm(kind, even, prm::kStripLink), on ? 1 : 0); }
    // Null whenever the current screen is not CHANNEL DISPLAY; tests use this to tell whether the
    // screen is up.
    [[nodiscard]] static CLCDScreenChDisp* Screen() { return dynamic_cast<CLCDScreenChDisp*>(GetCurrentLCDScreen()); }
    [[nodiscard]] std::string ScreenTitle() const
    {
        const CLCDScreen* screen = GetCurrentLCDScreen();
        // Returns an empty string both when no screen exists and when the screen has no title.
        return screen != nullptr && screen->GetTitle() != nullptr ? screen->GetTitle() : "";
    }
    template <class T>
    std::vector<T*> Find(CHMIPane* root = nullptr)
    {
        std::vector<T*> found;
        // Searches under root when one is given, otherwise under the channel display screen. The
        // result is empty when neither exists.
        CHMIPane* from = root != nullptr ? root : Screen();
        if (from != nullptr) test::CollectPanes(*from, found);
        return found;
    }
    // The one pane of exactly class T (and mask, for the plain blocks).
    template <class T>
    T* One(std::uint32_t mask = 0xFFFFFFFFu)
    {
        T* one = nullptr;
        for (T* pane : Find<T>()) {
            // The typeid match rejects subclasses of T. The mask filter applies only to parameter
            // blocks and only when a mask is given. Returning null both for none and for two or
            // more matches means that ASSERT_NE(One<T>(), nullptr) also proves the pane is unique.
            if (typeid(*pane) != typeid(T)) continue;
            if constexpr (std::is_base_of_v<CLCDPanePrmBlkChPrm, T>) {
                if (mask != 0xFFFFFFFFu && pane->GetKindMask() != mask) continue;
            }
            if (one != nullptr) return nullptr;
            one = pane;
        }
        return one;
    }
    [[nodiscard]] CHMIWindow* Front() const { return system->GetToolkit().lcdGroup.GetFront(); }
    // Null when the front window is not a message popup, for example after the question has been
    // answered or dismissed.
    [[nodiscard]] CLCDWindowPopupMsg* Message() const { return dynamic_cast<CLCDWindowPopupMsg*>(Front()); }
    [[nodiscard]] CLCDPUWGrpAsgn* GroupAssign() const
    {
        // Walks from the front window down the stack, so the popup is found even when another
        // window lies above it.
        for (CHMIWindow* w = Front(); w != nullptr; w = w->GetNext()) {
            if (auto* popup = dynamic_cast<CLCDPUWGrpAsgn*>(w); popup != nullptr) return popup;
        }
        return nullptr;
    }
    [[nodiscard]] CHMIFKeyCmdr* Key(int n)
    {
        CHMIFKeyManager& keys = system->GetToolkit().lcdFKeyManager;
        // Rebuilding first makes the commanders match the current selection before buffer 0's slot
        // n - 1 is read.
        keys.Rebuild();
        return keys.GetBuffer(0).At(n - 1);
    }
    [[nodiscard]] bool LcdPixelIs(int x, int y, int index) const
    {
        SColorARGB c;
        // Copies the raw pixel out of device memory and compares it with the palette colour for
        // the index. The memcpy reads the pixel's bytes without casting device memory to a pointer
        // of that type.
        std::memcpy(&c, system->GetLcdDevice().PixelAddress(x, y), sizeof c);
        return c == LCDIndexColor(index);
    }
    [[nodiscard]] bool AnyPixelIn(const SRect16& r, int index) const
    {
        for (int y = r.top; y < r.bottom; ++y) {
            // Half-open scan of the rectangle that stops at the first matching pixel.
            for (int x = r.left; x < r.right; ++x) {
                if (LcdPixelIs(x, y, index)) return true;
            }
        }
        return false;
    }
    void Touch(CHMIPane& pane, int dx = 5, int dy = 5)
    {
        // Presses and releases at the same point, offset from the pane's top left, then ticks so
        // the click is handled and redrawn.
        const SRect16 abs = pane.GetAbsRect();
        EmuLcdMouseDown(abs.left + dx, abs.top + dy);
        EmuLcdMouseUp(abs.left + dx, abs.top + dy);
        Ticks(3);
    }
};

// ---- reaching the screen ----------------------------------------------------------------------

TEST_F(ChDisplayTest, StartUpShowsChannelDisplayOfCh1WithItsFrameAndLed)
{
    CLCDScreenChDisp* screen = Screen();
    ASSERT_NE(screen, nullptr);
    // Start-up opens the screen on CH 1, and the screen holds exactly one use of its LED.
    EXPECT_EQ(ScreenTitle(), "CHANNEL\rDISPLAY");
    EXPECT_TRUE(system->GetSelectedCh().Equals(CTargetCh::kCh, 0));
    EXPECT_EQ(system->GetLEDManager().GetUseCount(ch_disp::kScreenLed), 1);

    const auto hosts = Find<CChDispPaneTargetChSwitcher>();
    ASSERT_EQ(hosts.size(), 1u);
    const SRect16 host = hosts[0]->GetRect();
    // The page host sits at (7, 7) and is 706 x 367.
    EXPECT_EQ(host.left, 7);
    EXPECT_EQ(host.top, 7);
    EXPECT_EQ(host.right - host.left, 706);
    EXPECT_EQ(host.bottom - host.top, 367);

    // The page's column lines in pen 0, the screen's own background beside them.
    const SRect16 area = screen->GetAbsRect();
    // Each column line is one pixel wide: pen 0 at x, something else at x + 1.
    for (const int x : {136, 582}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(LcdPixelIs(area.left + x, area.top + 100, 0));
        EXPECT_FALSE(LcdPixelIs(area.left + x + 1, area.top + 100, 0));
    }
    // "PREAMP" in the text pen inside its title area, nothing of it below.
    ASSERT_NE(One<CChDispPanePrmBlkPREAMP>(), nullptr);
    const SRect16 preamp = One<CChDispPanePrmBlkPREAMP>()->GetAbsRect();
    // Pen 34 must appear somewhere in the PREAMP block's title strip, x 40 to 100 and y 8 to 22 of
    // the block.
    EXPECT_TRUE(AnyPixelIn({static_cast<std::int16_t>(preamp.left + 40), static_cast<std::int16_t>(preamp.top + 8),
                            static_cast<std::int16_t>(preamp.left + 100), static_cast<std::int16_t>(preamp.top + 22)},
                           34));
}

TEST_F(ChDisplayTest, TheChDispKeyAndReselectionOpenIt)
{
    // Leaving for SYSTEM releases the LED use; coming back takes it again.
    Press(kHostSystem);
    ASSERT_EQ(ScreenTitle(), "SYSTEM");
    EXPECT_EQ(system->GetLEDManager().GetUseCount(ch_disp::kScreenLed), 0);
    Press(kHostChDisp);
    EXPECT_NE(Screen(), nullptr);
    EXPECT_EQ(system->GetLEDManager().GetUseCount(ch_disp::kScreenLed), 1);

    (void)GetUsrPrmRW().SetClamped(kShowOnReselect, 1);
    Press(kHostSystem);
    ASSERT_EQ(ScreenTitle(), "SYSTEM");
    // With show-on-reselect on, selecting the channel that is already selected reopens the screen.
    Press(kHostSelCh1); // CH 1 is selected: selected again
    EXPECT_NE(Screen(), nullptr);
}

TEST_F(ChDisplayTest, ItsOwnKeyDoesNothingWhileHomeAndLeadsToMeterOtherwise)
{
    CLCDScreenChDisp* before = Screen();
    ASSERT_NE(before, nullptr);
    // With the home-screen setting at 0, the key keeps the same screen object. With it at 1, the
    // same key leads to METER instead.
    Press(kHostChDisp);
    EXPECT_EQ(Screen(), before);
    (void)GetUsrPrmRW().SetClamped(kHomeScreen, 1);
    Press(kHostChDisp);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(ScreenTitle(), "METER");
}

TEST_F(ChDisplayTest, TheStartScreenFollowsTheHomeScreenPreference)
{
    (void)GetUsrPrmRW().SetClamped(kHomeScreen, 1);
    // The start hook is called directly twice, so the same hook is shown to follow both values of
    // the preference.
    system->GetToolkit().task.Hooks().startScreen();
    Ticks(3);
    EXPECT_EQ(ScreenTitle(), "METER");
    (void)GetUsrPrmRW().SetClamped(kHomeScreen, 0);
    system->GetToolkit().task.Hooks().startScreen();
    Ticks(3);
    EXPECT_NE(Screen(), nullptr);
}

TEST_F(ChDisplayTest, OpenChDisplayIfNoScreenPostsTheKeyOnlyWithoutAScreen)
{
    // False while any screen is current. After the SYSTEM screen is closed, the call reports true
    // and the posted key opens the channel display.
    EXPECT_FALSE(OpenChDisplayIfNoScreen());
    Press(kHostSystem);
    ASSERT_EQ(ScreenTitle(), "SYSTEM");
    GetCurrentLCDScreen()->Close();
    Ticks(3);
    ASSERT_EQ(GetCurrentLCDScreen(), nullptr);
    EXPECT_TRUE(OpenChDisplayIfNoScreen());
    Ticks(3);
    EXPECT_NE(Screen(), nullptr);
}

// ---- blocks by kind ------------------------------------------------------------------------------

struct SModeRow {
    int kind;
    bool linked;
    // Expected GetMode of each block, in the order of the blocks vector in the test below; 0 is
    // what DCA and MUTE show everywhere.
    int preamp, gate, compLmt, insert, panBal, dca, mute, mainLcr, center;
};

// The blocks' modes for every kind, the output assignment with LCR off.
constexpr SModeRow kModeRows[] = {
    {CTargetCh::kCh, false, 1, 1, 1, 1, 1, 1, 1, 2, 1},   {CTargetCh::kCh, true, 1, 1, 1, 1, 1, 1, 1, 2, 1},
    {CTargetCh::kAux, false, 2, 0, 2, 1, 0, 1, 1, 0, 2},  {CTargetCh::kAux, true, 2, 0, 2, 1, 2, 1, 1, 0, 2},
    {CTargetCh::kMain, true, 2, 0, 2, 1, 2, 1, 1, 0, 3},  {CTargetCh::kDca, false, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {CTargetCh::kMute, false, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {CTargetCh::kMtx, false, 2, 0, 2, 1, 0, 1, 1, 0, 4},
    {CTargetCh::kMtx, true, 2, 0, 2, 1, 2, 1, 1, 0, 4},   {CTargetCh::kMainC, false, 2, 0, 2, 1, 0, 1, 1, 0, 3},
};

TEST_F(ChDisplayTest, EveryBlockChoosesItsModeByTheKindAndLink)
{
    // Each block must exist exactly once; the gate and insert blocks share a class and are told
    // apart by their kind masks.
    const std::vector<CLCDPanePrmBlkChPrm*> blocks = {
        One<CChDispPanePrmBlkPREAMP>(),       One<CLCDPanePrmBlkSelChF>(ch_disp::kMaskGate),
        One<CChDispPanePrmBlkCompLmt>(),      One<CLCDPanePrmBlkSelChF>(ch_disp::kMaskInsert),
        One<CChDispDPanePrmBlkPanBal>(),      One<CLCDPanePrmBlkSelCh>(ch_disp::kMaskDca),
        One<CLCDPanePrmBlkSelCh>(ch_disp::kMaskMute), One<CChDispPanePrmBlkMainLCR>(),
        One<CChDispPanePrmBlkCenter>()};
    for (CLCDPanePrmBlkChPrm* block : blocks) ASSERT_NE(block, nullptr);
    CTargetChServer* selected = &system->GetSelectedCh();
    for (const SModeRow& row : kModeRows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << (row.linked ? " linked" : ""));
        // MAIN, DCA, MUTE and MAIN C are never linked by this test, so their rows keep the link
        // they have.
        if (row.kind != CTargetCh::kMain && row.kind != CTargetCh::kDca && row.kind != CTargetCh::kMute &&
            row.kind != CTargetCh::kMainC) {
            Link(row.kind, 0, row.linked);
        }
        // A separate server set to index 0 of the row's kind. Each block follows it only while its
        // mode is read and then goes back to the selected channel, so the screen itself stays on
        // CH 1.
        CTargetChServer double_;
        ASSERT_TRUE(double_.Set(row.kind, 0));
        const int expected[] = {row.preamp, row.gate, row.compLmt, row.insert, row.panBal,
                                row.dca,    row.mute, row.mainLcr, row.center};
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(i);
            blocks[i]->Follow(&double_);
            EXPECT_EQ(blocks[i]->GetMode(), expected[i]);
            blocks[i]->Follow(selected);
        }
    }
}

TEST_F(ChDisplayTest, TheSameKindRebuildsNoBlockAndAnotherKindRebuildsThePage)
{
    const std::vector<CHMIPane*> before = Find<CHMIPane>();
    Select(CTargetCh::kCh, 1);
    // A different channel of the same kind leaves every pane pointer unchanged: nothing is
    // rebuilt.
    EXPECT_EQ(Find<CHMIPane>(), before);

    Select(CTargetCh::kDca, 1);
    // The DCA page has no PREAMP block; selecting CH 1 again rebuilds the input page.
    EXPECT_EQ(One<CChDispPanePrmBlkPREAMP>(), nullptr); // the (empty) DCA page
    Select(CTargetCh::kCh, 0);
    EXPECT_NE(One<CChDispPanePrmBlkPREAMP>(), nullptr);
}

TEST_F(ChDisplayTest, TheCentreAndDcaPagesAreTheOnesInstalled)
{
    CHMILayout page;
    {
        CHMILayoutBuilder b;
        b.Add<CHMIPaneRect>(std::int16_t{3}, std::int16_t{4}, std::int16_t{20}, std::int16_t{10}).End();
        b.BuildInto(page);
    }
    // Slot 2 matches the centre mode that kModeRows gives an AUX. Because CH uses centre mode 1,
    // the channel page keeps its own centre with its sends frame.
    SetChDispCenterPage(2, {&page, nullptr});
    SetChDispDcaPage(&page);
    Select(CTargetCh::kAux, 0);
    CChDispPanePrmBlkCenter* centre = One<CChDispPanePrmBlkCenter>();
    ASSERT_NE(centre, nullptr);
    // The installed layout holds one rectangle, so the centre has exactly one child.
    EXPECT_EQ(centre->CountChildren(), 1);
    // Another kind rebuilds the page host, and the centre with it.
    Select(CTargetCh::kCh, 0);
    ASSERT_NE(One<CChDispPanePrmBlkCenter>(), nullptr);
    EXPECT_FALSE(Find<CChDispPaneSendsFrm>().empty());
    Select(CTargetCh::kDca, 0);
    const auto hosts = Find<CChDispPaneTargetChSwitcher>();
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0]->CountChildren(), 1);
    EXPECT_EQ(One<CChDispPanePrmBlkCenter>(), nullptr);
    // The empty page and the null DCA page restore the default pages, so later tests build the
    // normal screen.
    SetChDispCenterPage(2, {});
    SetChDispDcaPage(nullptr);
}

TEST_F(ChDisplayTest, TheFaderResetsTo0dBAndTheScreenKeepsItsCursor)
{
    const auto faders = Find<CLCDCrsFaderVM>();
    ASSERT_EQ(faders.size(), 1u);
    Put(ChPrm(CTargetCh::kCh, 0, prm::kStripFader), -300);
    // Resetting from -300 must store 0, the 0 dB default.
    ASSERT_TRUE(faders[0]->GetControl()->ResetToDefault());
    Ticks(2);
    EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 0, prm::kStripFader)), 0);

    // Touching 15 and 80 pixels into the fader focuses it. After a round trip through SYSTEM, the
    // rebuilt screen gets the same focus id back.
    Touch(*faders[0], 15, 80);
    ASSERT_NE(Screen()->GetFocused(), nullptr);
    ASSERT_EQ(Screen()->GetFocused()->GetId(), ch_disp::kIdFader);
    Press(kHostSystem);
    Press(kHostChDisp);
    ASSERT_NE(Screen(), nullptr);
    ASSERT_NE(Screen()->GetFocused(), nullptr);
    EXPECT_EQ(Screen()->GetFocused()->GetId(), ch_disp::kIdFader);
}

TEST_F(ChDisplayTest, AuxPanBalanceFollowsTheLinkAndBindsParameter9)
{
    Select(CTargetCh::kAux, 0);
    CChDispDPanePrmBlkPanBal* block = One<CChDispDPanePrmBlkPanBal>();
    ASSERT_NE(block, nullptr);
    // Unlinked, the block stays in mode 0 with no dial. Linking the pair moves it to mode 2 with
    // one dial editing AUX 1's strip pan.
    EXPECT_EQ(block->GetStoredMode(), 0);
    EXPECT_TRUE(Find<CLCDCrsDialSN>(block).empty());
    Link(CTargetCh::kAux, 0, true);
    Ticks(2);
    EXPECT_EQ(block->GetStoredMode(), 2);
    const auto dials = Find<CLCDCrsDialSN>(block);
    ASSERT_EQ(dials.size(), 1u);
    auto* control = dynamic_cast<CHMICtrlPrm*>(dials[0]->GetControl());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetAddress(), ChPrm(CTargetCh::kAux, 0, prm::kStripPan));
}

// ---- soft keys ----------------------------------------------------------------------------------

TEST_F(ChDisplayTest, SoftKeyLabelsFollowTheKind)
{
    const struct {
        int kind;
        bool copyLib, groupAssign;
        const char* f6;
        const char* f7;
        const char* f8;
    } rows[] = {
        {CTargetCh::kCh, true, true, "", "", "Patchbay"},
        {CTargetCh::kAux, true, true, "GEQ\rEDIT", "COPY\rMAIN MIX", "Patchbay"},
        {CTargetCh::kMain, true, true, "GEQ\rEDIT", "", "Patchbay"},
        {CTargetCh::kMtx, true, true, "GEQ\rEDIT", "COPY\rMTX MIX", "Patchbay"},
        {CTargetCh::kDca, false, false, "", "CLEAR\rALL", "DCA\rGROUP"},
    };
    // The second channel of each kind is selected. F2 is always NAME EDIT, while a DCA has no
    // copy, library or group assign; an empty label means the key shows nothing.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        Select(row.kind, 1);
        EXPECT_EQ(Key(2)->GetLabel(), "NAME\rEDIT");
        EXPECT_EQ(Key(3)->IsAvailable(), row.copyLib);
        EXPECT_EQ(Key(4)->IsAvailable(), row.copyLib);
        EXPECT_EQ(Key(5)->IsAvailable(), row.groupAssign);
        EXPECT_EQ(Key(6)->GetLabel(), row.f6);
        EXPECT_EQ(Key(7)->GetLabel(), row.f7);
        EXPECT_EQ(Key(8)->GetLabel(), row.f8);
    }
}

TEST_F(ChDisplayTest, CopyMainMixCopiesFadersIntoTheAuxSendsOfEveryLeadChannel)
{
    Link(CTargetCh::kCh, 4, true); // CH 5/6
    Put(ChPrm(CTargetCh::kCh, 4, prm::kStripFader), -123);
    Put(ChPrm(CTargetCh::kCh, 5, prm::kStripFader), -456);
    Put(ChPrm(CTargetCh::kCh, 4, prm::kStripPan), 20);
    Put(ChPrm(CTargetCh::kCh, 0, prm::kStripFader), -50);
    // Values read before the copy, for the sends that the copy must not touch.
    const std::int32_t ch6Before = Get(ChPrm(CTargetCh::kCh, 5, prm::kAuxSendLevel, 2));
    const std::int32_t panBefore = Get(ChPrm(CTargetCh::kCh, 4, prm::kAuxSendPan, 2));
    Select(CTargetCh::kAux, 2);
    PressF(7);
    ASSERT_NE(Message(), nullptr);
    // The question counts from one: AUX index 2 is shown as AUX3. F8 answers it and the popup
    // goes.
    EXPECT_EQ(Message()->GetText1(), "Copy MAIN mix levels to all AUX3 send levels?");
    PressF(8);
    EXPECT_EQ(Message(), nullptr);
    // The checked address must then hold CH 5's fader, -123. Only a pair's lead channel is copied:
    // CH 1 gets -50, while CH 6's send and CH 5's send pan stay as they were.
    EXPECT_EQ(Get(0x04040248), -123);
    EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 0, prm::kAuxSendLevel, 2)), -50);
    EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 5, prm::kAuxSendLevel, 2)), ch6Before);
    EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 4, prm::kAuxSendPan, 2)), panBefore);

    // The question goes when the selection leaves the AUX kind.
    PressF(7);
    ASSERT_NE(Message(), nullptr);
    // Moving the selection to a MTX removes the open question without any answer.
    Select(CTargetCh::kMtx, 0);
    EXPECT_EQ(Message(), nullptr);
    Select(CTargetCh::kAux, 2);

    Link(CTargetCh::kAux, 2, true);
    Put(ChPrm(CTargetCh::kCh, 4, prm::kStripFader), -200);
    PressF(7);
    PressF(8);
    EXPECT_EQ(Get(0x04040248), -200);
    // With AUX 3/4 linked, the copy also brings the send pan, which now equals CH 5's strip pan of
    // 20.
    EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 4, prm::kAuxSendPan, 2)), 20);
}

TEST_F(ChDisplayTest, ClearAllOfADcaAsksThenRemovesEveryMembership)
{
    // Membership addresses of CH 3 and AUX 1 in DCA 2 (index 1); both are set before the DCA is
    // selected.
    const prm::Address ch3 = CTargetCh(CTargetCh::kCh, 2).GetGroupAssignAddress(CTargetCh::kDca, 1, true);
    const prm::Address aux1 = CTargetCh(CTargetCh::kAux, 0).GetGroupAssignAddress(CTargetCh::kDca, 1, true);
    Put(ch3, 1);
    Put(aux1, 1);
    Select(CTargetCh::kDca, 1);
    PressF(7);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "Are you sure you want to clear DCA2 all assignment?");
    PressF(8);
    // After F8 confirms, both memberships are cleared, whichever kind of channel holds them.
    EXPECT_EQ(Get(ch3), 0);
    EXPECT_EQ(Get(aux1), 0);
}

TEST_F(ChDisplayTest, ClearAllUnderTheDcaLockAsksNothing)
{
    (void)GetUsrPrmRW().SetClamped(0x1800000B, 0);
    Select(CTargetCh::kDca, 1);
    EXPECT_TRUE(Key(7)->Press());
    Ticks(2);
    EXPECT_EQ(Message(), nullptr);
}

TEST_F(ChDisplayTest, GroupIndicatorsShowTheMembershipsOfTheLeadChannel)
{
    Link(CTargetCh::kCh, 2, true);
    // The membership is set on CH 3, the lead of the CH 3/4 pair. Selecting CH 4 must still show
    // it, so the indicator reads the lead's memberships.
    Put(CTargetCh(CTargetCh::kCh, 2).GetGroupAssignAddress(CTargetCh::kDca, 1, true), 1);
    Select(CTargetCh::kCh, 3);
    const auto dcas = Find<CChDispCrsGrpInfoDCA>();
    ASSERT_EQ(dcas.size(), 1u);
    for (int g = 0; g < 4; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(dcas[0]->IsMember(g), g == 1);
    }
    const SRect16 r = dcas[0]->GetAbsRect();
    // The second indicator's pixels (x 13 to 22) show the on colour and the first's (x 0 to 11) do
    // not.
    EXPECT_TRUE(
        AnyPixelIn({static_cast<std::int16_t>(r.left + 13), r.top, static_cast<std::int16_t>(r.left + 23), r.bottom},
            kLCDColorIndicatorOn));
    EXPECT_FALSE(AnyPixelIn({r.left, r.top, static_cast<std::int16_t>(r.left + 12), r.bottom}, kLCDColorIndicatorOn));
}

TEST_F(ChDisplayTest, GeqEditSearchesTheUnitsFromTheTop)
{
    // Two GEQ units on one insert point can only be written unchecked. F6 then targets index 3,
    // the highest, whereas the insert indicator picks the lowest.
    PutUnchecked(0x0e010005, 32); // GEQ 2 on MAIN L
    PutUnchecked(0x0e030005, 32); // GEQ 4 on MAIN L
    ASSERT_EQ(Get(0x0e010005), 32);
    Select(CTargetCh::kMain, 0);
    PressF(6);
    EXPECT_EQ(GetTargetGeqServer().GetTarget(), 3);
}

// What the installed openers were asked.
struct SOpened {
    // kCount marks that no opener has been called; argument and count start at -1 and 0.
    EChDispSeam seam = EChDispSeam::kCount;
    std::int32_t argument = -1;
    int count = 0;
};
// Reset by each ChDisplaySeamTest construction, so a test sees only its own calls.
SOpened g_opened;

// One instance per seam, so the seam recorded comes from the template argument. It returns true,
// so the screen treats the request as opened.
template <EChDispSeam Seam>
bool RecordOpen(std::int32_t argument, CHMIWindow* /*opener*/)
{
    g_opened.seam = Seam;
    g_opened.argument = argument;
    ++g_opened.count;
    return true;
}

class ChDisplaySeamTest : public ChDisplayTest {
protected:
    ChDisplaySeamTest()
    {
        // Clears the record before installing the five recording openers.
        g_opened = {};
        SetChDispOpener(EChDispSeam::kGeqEdit, &RecordOpen<EChDispSeam::kGeqEdit>);
        SetChDispOpener(EChDispSeam::kFxEdit, &RecordOpen<EChDispSeam::kFxEdit>);
        SetChDispOpener(EChDispSeam::kEffects, &RecordOpen<EChDispSeam::kEffects>);
        SetChDispOpener(EChDispSeam::kPatchbay, &RecordOpen<EChDispSeam::kPatchbay>);
        SetChDispOpener(EChDispSeam::kDcaGroup, &RecordOpen<EChDispSeam::kDcaGroup>);
    }
    ~ChDisplaySeamTest() override
    {
        for (const EChDispSeam seam : {EChDispSeam::kGeqEdit, EChDispSeam::kFxEdit, EChDispSeam::kEffects,
                                       EChDispSeam::kPatchbay, EChDispSeam::kDcaGroup}) {
            // Removing the openers lets later fixtures use the installed defaults again.
            SetChDispOpener(seam, nullptr);
        }
    }
};

TEST_F(ChDisplaySeamTest, GeqEditFallsBackToAGraphicEqEffectThenToTheEffectsPage)
{
    Select(CTargetCh::kAux, 1); // insert code 35
    Put(0x0d020001, 12);        // FX 3 is a graphic EQ, side B on AUX 2
    Put(0x0d020105, 35);
    // F6 finds the GEQ effect on side B and asks for FX edit with 2 << 8 | 1 = 513: unit 2 in the
    // high byte, side 1 in the low. The FX server target is set to the same unit and side.
    PressF(6);
    EXPECT_EQ(g_opened.seam, EChDispSeam::kFxEdit);
    EXPECT_EQ(g_opened.argument, 2 << 8 | 1);
    int side = -1;
    EXPECT_EQ(GetTargetFxServer().GetTarget(&side), 2);
    EXPECT_EQ(side, 1);

    // With the insert source cleared, no unit is found, so F6 falls back to the effects seam with
    // the GEQ kind as its argument.
    Put(0x0d020105, 0);
    PressF(6);
    EXPECT_EQ(g_opened.seam, EChDispSeam::kEffects);
    EXPECT_EQ(g_opened.argument, static_cast<std::int32_t>(EChDispInsert::kGeq));
}

TEST_F(ChDisplaySeamTest, TheInsertIndicatorSelectsTheLowestUnitAndOpensItsPage)
{
    PutUnchecked(0x0e000005, 32); // GEQ 1 and GEQ 3 on MAIN L
    PutUnchecked(0x0e020005, 32);
    ASSERT_EQ(Get(0x0e000005), 32);
    Select(CTargetCh::kMain, 0);
    for (CChDispCrsInsert* insert : Find<CChDispCrsInsert>()) {
        if (insert->GetKind() == EChDispInsert::kGeq) Touch(*insert);
    }
    // Touching the indicator selects GEQ 1 (index 0), the lowest of the two units, and then opens
    // the effects page.
    EXPECT_EQ(GetTargetGeqServer().GetTarget(), 0);
    EXPECT_EQ(g_opened.seam, EChDispSeam::kEffects);
    EXPECT_EQ(g_opened.argument, static_cast<std::int32_t>(EChDispInsert::kGeq));
}

TEST_F(ChDisplayTest, TheInsertIndicatorOpensTheEffectsScreen)
{
    PutUnchecked(0x0e010005, 32); // GEQ 2 on MAIN L
    ASSERT_EQ(Get(0x0e010005), 32);
    Select(CTargetCh::kMain, 0);
    CChDispCrsInsert* geq = nullptr;
    for (CChDispCrsInsert* insert : Find<CChDispCrsInsert>()) {
        if (insert->GetKind() == EChDispInsert::kGeq) geq = insert;
    }
    ASSERT_NE(geq, nullptr);
    // No opener is installed here, so the default opener runs and the EFFECTS screen appears. It
    // is reached only after GEQ 2 (index 1) has become the target.
    EXPECT_EQ(CChDispCrsInsert::GeqState(1, 32), 1);
    Touch(*geq);
    Ticks(3);
    EXPECT_EQ(GetTargetGeqServer().GetTarget(), 1);
    EXPECT_EQ(ScreenTitle(), "EFFECTS");
}

TEST_F(ChDisplaySeamTest, F8OpensThePatchbayOrTheDcaGroupScreen)
{
    Select(CTargetCh::kMtx, 2);
    PressF(8);
    EXPECT_EQ(g_opened.seam, EChDispSeam::kPatchbay);
    // The patchbay gets the matrix index (2), and the DCA group screen gets the DCA index (1).
    EXPECT_EQ(g_opened.argument, 2);
    Select(CTargetCh::kDca, 1);
    PressF(8);
    EXPECT_EQ(g_opened.seam, EChDispSeam::kDcaGroup);
    EXPECT_EQ(g_opened.argument, 1);
}

TEST_F(ChDisplayTest, LibraryOpensTheChannelOrOutputChannelLibrary)
{
    // Static, so the captureless lambda can reach it and convert to the opener's function type.
    static std::vector<EChEditLibrary> asked;
    asked.clear();
    SetChEditLibraryOpener([](EChEditLibrary library, CHMIWindow* /*opener*/) {
        asked.push_back(library);
        return true;
    });
    PressF(4);
    Select(CTargetCh::kAux, 0);
    PressF(4);
    Select(CTargetCh::kDca, 0);
    // F4 on a DCA reaches no library, so only two requests are recorded: the channel library for
    // CH and the output channel library for AUX.
    PressF(4);
    SetChEditLibraryOpener(nullptr);
    EXPECT_EQ(asked, (std::vector<EChEditLibrary>{EChEditLibrary::kChannel, EChEditLibrary::kOutputChannel}));
}

TEST_F(ChDisplayTest, SeamsAnswerNotBuiltUntilInstalledAndThenOpenFromTheScreen)
{
    static CHMIWindow* seen = nullptr;
    SetChDispOpener(EChDispSeam::kNameEdit, [](std::int32_t, CHMIWindow* opener) {
        seen = opener;
        return true;
    });
    EXPECT_TRUE(Key(2)->Press());
    // The opener receives the screen itself as the window that opened it.
    EXPECT_EQ(seen, Screen());
    SetChDispOpener(EChDispSeam::kNameEdit, nullptr);
    // With the opener removed, the key reports unhandled. The patchbay seam is installed by the
    // system, so F8 opens its screen.
    EXPECT_FALSE(Key(2)->Press());
    // The patchbay is installed: F8 opens it.
    EXPECT_TRUE(Key(8)->Press());
    Ticks(3);
    EXPECT_EQ(ScreenTitle(), "PATCHBAY");
}

TEST_F(ChDisplayTest, NameEditCopyAndCopyMtxMixOpenTheirPopupsOverTheScreen)
{
    struct Case {
        int kind;
        int fkey;
        const char* title;
    };
    for (const Case& c : {Case{CTargetCh::kCh, 2, "NAME EDIT"}, Case{CTargetCh::kCh, 3, "CHANNEL COPY"},
                          Case{CTargetCh::kAux, 3, "AUX/MTX/MAIN COPY"}, Case{CTargetCh::kMtx, 7, "COPY MTX MIX"}}) {
        SCOPED_TRACE(c.title);
        Select(c.kind, 0);
        ASSERT_NE(Screen(), nullptr);
        PressF(c.fkey);
        ASSERT_NE(Front(), nullptr);
        ASSERT_NE(Front()->GetTitle(), nullptr);
        EXPECT_STREQ(Front()->GetTitle(), c.title);
        EXPECT_EQ(Front()->GetOpener(), Screen());
        // Each popup is closed and ticked away before the next case, so Front always finds the new
        // popup.
        Front()->RequestClose();
        Ticks(3);
    }
}

// ---- meters ---------------------------------------------------------------------------------------

TEST_F(ChDisplayTest, TheStripMeterFollowsTheMeteringPoint)
{
    // The test expects input metering value 6 to read PRE FD, and each channel's strip meter
    // listens to its own slot: CH 1 76, CH 2 77.
    PutSys(kInputMetering, 6);
    Ticks(2);
    const auto stripSlots = [this] {
        std::vector<std::int32_t> slots;
        for (CChDispPaneLvMeterMain* meter : Find<CChDispPaneLvMeterMain>()) slots.push_back(meter->GetListener().GetSlot());
        return slots;
    };
    ASSERT_EQ(Find<CChDispPaneMainMeterInfo>().size(), 1u);
    EXPECT_STREQ(CChDispPaneMainMeterInfo::TextOfPosition(Find<CChDispPaneMainMeterInfo>()[0]->GetPosition()), "PRE FD");
    EXPECT_EQ(stripSlots(), std::vector<std::int32_t>{76});
    Select(CTargetCh::kCh, 1);
    EXPECT_EQ(stripSlots(), std::vector<std::int32_t>{77});
    Link(CTargetCh::kCh, 0, true);
    Ticks(2);
    // Linked, CH 2's strip shows both slots of the pair, 76 and 77.
    EXPECT_EQ(stripSlots(), (std::vector<std::int32_t>{76, 77}));

    PutSys(kBusMetering, 4);
    Ticks(2);
    // Bus metering value 4 reads POST LIM, and AUX 5's strip takes slot 72.
    Select(CTargetCh::kAux, 4);
    EXPECT_STREQ(CChDispPaneMainMeterInfo::TextOfPosition(Find<CChDispPaneMainMeterInfo>()[0]->GetPosition()),
                 "POST LIM");
    EXPECT_EQ(stripSlots(), std::vector<std::int32_t>{72});
}

TEST_F(ChDisplayTest, TheSecondChannelOfALinkedPairShowsItsOwnSlots)
{
    Link(CTargetCh::kCh, 0, true);
    Select(CTargetCh::kCh, 1);
    // With CH 2 selected as the second channel of the pair, the gate's level meters take slots 54
    // and 55, its gain reduction 57 and the clip lamp 51.
    CLCDPanePrmBlkChPrm* gate = One<CLCDPanePrmBlkSelChF>(ch_disp::kMaskGate);
    ASSERT_NE(gate, nullptr);
    std::vector<std::int32_t> levels;
    for (CLCDPaneLvMeterVSF* meter : Find<CLCDPaneLvMeterVSF>(gate)) levels.push_back(meter->GetListener().GetSlot());
    EXPECT_EQ(levels, (std::vector<std::int32_t>{54, 55}));
    const auto gr = Find<CLCDPaneLvMeterGrVSF>(gate);
    ASSERT_EQ(gr.size(), 1u);
    EXPECT_EQ(gr[0]->GetListener().GetSlot(), 57);
    const auto lamps = Find<CLCDPaneClipIndi1>(One<CChDispPanePrmBlkPREAMP>());
    ASSERT_EQ(lamps.size(), 1u);
    EXPECT_EQ(lamps[0]->GetListener().GetSlot(), 51);
}

// ---- left column --------------------------------------------------------------------------------

TEST_F(ChDisplayTest, PreampContentFollowsTheInputBoardAndThePadCorrectsSens)
{
    constexpr int kPort = 7;
    Put(0x03000000, kPort); // CH 1 from port 7
    // With board value 3 written for port 7, the board block takes mode 2; value 7 later moves it
    // to mode 0.
    Put(0x01000000 | kPort << 16, 3);
    Put(0x0100000B | kPort << 16, 30); // gain
    Put(0x0100000C | kPort << 16, 1);  // PAD on
    Ticks(3);
    CChDispPanePrmBlkIB* ib = One<CChDispPanePrmBlkIB>();
    ASSERT_NE(ib, nullptr);
    EXPECT_EQ(ib->GetStoredMode(), 2);
    const auto boxes = Find<CChDispPaneVBoxGainIB>(ib);
    ASSERT_EQ(boxes.size(), 1u);
    std::array<char, 16> text{};
    std::array<char, 16> expected{};
    // With the PAD on, the stored gain of 30 is shown as 10. The drawer with pad parameter 12
    // computes the same 10, and it shows 30 once the PAD is off.
    boxes[0]->FormatValue(boxes[0]->GetShownValue(), text);
    UIValueFormatters().gainIB.Format(10, expected);
    EXPECT_STREQ(text.data(), expected.data());
    CChDispSubDispDrawPreamp drawer;
    drawer.SetPadParam(12);
    EXPECT_EQ(drawer.ShownValue(30), 10);
    Put(0x0100000C | kPort << 16, 0);
    boxes[0]->FormatValue(boxes[0]->GetShownValue(), text);
    UIValueFormatters().gainIB.Format(30, expected);
    EXPECT_STREQ(text.data(), expected.data());
    EXPECT_EQ(drawer.ShownValue(30), 30);

    // The gain dial's face follows the function of the panel's preamp knob.
    const auto dials = Find<CChDispCrsDialGain>(ib);
    ASSERT_EQ(dials.size(), 1u);
    // The gain dial shows its red face until the preamp-knob system setting is 1, then the purple
    // one.
    EXPECT_TRUE(dials[0]->IsRedFace());
    EXPECT_EQ(dials[0]->GetFaceImage(), GetLargeDialPictures(EDialColor::kRed).face);
    PutSys(ch_disp::kPreampKnob, 1);
    Ticks(2);
    EXPECT_FALSE(dials[0]->IsRedFace());
    EXPECT_EQ(dials[0]->GetFaceImage(), GetLargeDialPictures(EDialColor::kPurple).face);

    Put(0x01000000 | kPort << 16, 7);
    Ticks(2);
    EXPECT_EQ(ib->GetStoredMode(), 0);
    EXPECT_TRUE(Find<CChDispPaneVBoxGainIB>(ib).empty());
    // In mode 0 the gain box is gone, but the clip lamp remains and a switch for CH 1's parameter
    // 4 is still shown.
    EXPECT_EQ(Find<CLCDPaneClipIndi1>(One<CChDispPanePrmBlkPREAMP>()).size(), 1u);
    bool phase = false;
    for (CLCDCrsColorBtnSwBF* button : Find<CLCDCrsColorBtnSwBF>(One<CChDispPanePrmBlkPREAMP>())) {
        const auto* control = dynamic_cast<const CHMICtrlPrm*>(button->GetControl());
        phase |= control != nullptr && control->GetAddress() == ChPrm(CTargetCh::kCh, 0, 4);
    }
    EXPECT_TRUE(phase);
}

TEST_F(ChDisplayTest, AnAuxShowsAttAndLim)
{
    Select(CTargetCh::kAux, 0);
    EXPECT_EQ(One<CChDispPanePrmBlkPREAMP>()->GetStoredMode(), 2);
    const auto boxes = Find<CLCDPaneValueBoxDSV>(One<CChDispPanePrmBlkPREAMP>());
    ASSERT_EQ(boxes.size(), 1u);
    // An AUX's preamp block shows ATT. Its dynamics button reads LIM, and COMP once the dynamics
    // type is 1.
    EXPECT_STREQ(boxes[0]->GetCaption(), "ATT");
    const auto lim = Find<CChDispCrsLmtBtn>();
    ASSERT_EQ(lim.size(), 1u);
    EXPECT_STREQ(lim[0]->GetTitle(), "LIM");
    Put(ChPrm(CTargetCh::kAux, 0, prm::kDynamicsType), 1);
    EXPECT_STREQ(lim[0]->GetTitle(), "COMP");
}

TEST_F(ChDisplayTest, ALinkedBusInCompressorModeShowsTheCompressorMeters)
{
    Link(CTargetCh::kAux, 0, true);
    Put(ChPrm(CTargetCh::kAux, 0, prm::kDynamicsType), 1);
    const struct {
        int index;
        std::int32_t gainReduction;
    } rows[] = {{0, 62}, {1, 63}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        Select(CTargetCh::kAux, row.index);
        const auto switchers = Find<CChDispPaneLmtMeterSwitcher>();
        ASSERT_EQ(switchers.size(), 1u);
        EXPECT_EQ(switchers[0]->GetStoredMode(), 4);
        std::vector<std::int32_t> inputs;
        for (CLCDPaneLvMeterVSF* meter : Find<CLCDPaneLvMeterVSF>(switchers[0])) {
            inputs.push_back(meter->GetListener().GetSlot());
        }
        EXPECT_EQ(inputs, (std::vector<std::int32_t>{60, 61}));
        const auto gr = Find<CLCDPaneLvMeterGrVSF>(switchers[0]);
        ASSERT_EQ(gr.size(), 1u);
        EXPECT_EQ(gr[0]->GetListener().GetSlot(), row.gainReduction);
    }
    Put(ChPrm(CTargetCh::kAux, 0, prm::kDynamicsType), 0);
    // The switcher takes mode 4 when linked in compressor mode, 2 when linked with the type back
    // at 0, and 1 when unlinked.
    EXPECT_EQ(Find<CChDispPaneLmtMeterSwitcher>()[0]->GetStoredMode(), 2);
    Link(CTargetCh::kAux, 0, false);
    EXPECT_EQ(Find<CChDispPaneLmtMeterSwitcher>()[0]->GetStoredMode(), 1);
}

TEST_F(ChDisplayTest, InsertIndicatorsTellSidesAndSwitches)
{
    // Each row sets FX 2's side A and side B source and switch. The expected state runs from 0 to
    // 6, and the colour is the pen the state digit takes.
    const struct {
        int sourceA, switchA, sourceB, switchB, state;
        std::uint8_t colour;
    } rows[] = {
        {4, 1, 4, 0, 5, kLCDColorInsertOff},
        {4, 1, 4, 1, 6, kLCDColorIndicatorOn},
        {4, 1, 9, 0, 2, kLCDColorIndicatorOn},
        {9, 0, 4, 0, 3, kLCDColorInsertOff},
        {9, 1, 9, 1, 0, 0},
    };
    Select(CTargetCh::kCh, 4);
    CChDispCrsInsert* fx = nullptr;
    for (CChDispCrsInsert* insert : Find<CChDispCrsInsert>()) {
        if (insert->GetKind() == EChDispInsert::kFx) fx = insert;
    }
    ASSERT_NE(fx, nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        Put(0x0d010005, row.sourceA);
        Put(0x0d010004, row.switchA);
        Put(0x0d010105, row.sourceB);
        Put(0x0d010104, row.switchB);
        Ticks(3);
        // The digit sits at x 11 to 20 of the indicator. State 0 leaves it free of both insert
        // colours.
        EXPECT_EQ(fx->GetState(1), row.state);
        const SRect16 r = fx->GetAbsRect();
        const SRect16 digit{static_cast<std::int16_t>(r.left + 11), r.top, static_cast<std::int16_t>(r.left + 21),
                            r.bottom};
        if (row.state != 0) {
            EXPECT_TRUE(AnyPixelIn(digit, row.colour));
        } else {
            EXPECT_FALSE(AnyPixelIn(digit, kLCDColorIndicatorOn));
            EXPECT_FALSE(AnyPixelIn(digit, kLCDColorInsertOff));
        }
    }
}

// ---- right column -------------------------------------------------------------------------------

TEST_F(ChDisplayTest, LcrChangesTheCenterTextAndTheOutputSwitches)
{
    // Parameter 94 of CH 1 is set to 50. Formatting 50 shows "50%" only while LCR is on, and "---"
    // when it is off.
    Put(ChPrm(CTargetCh::kCh, 0, 94), 50);
    Put(ChPrm(CTargetCh::kCh, 0, prm::kLcrOn), 1);
    Ticks(2);
    const auto centre = Find<CChDispPaneVBoxCSR>();
    ASSERT_EQ(centre.size(), 1u);
    std::array<char, 16> text{};
    centre[0]->FormatValue(50, text);
    EXPECT_STREQ(text.data(), "50%");
    CChDispPanePrmBlkMainLCR* out = One<CChDispPanePrmBlkMainLCR>();
    ASSERT_NE(out, nullptr);
    // LCR on puts the output block in mode 1 with one switch; LCR off puts it in mode 2 with two
    // switches, as kModeRows gives CH.
    EXPECT_EQ(out->GetStoredMode(), 1);
    EXPECT_EQ(Find<CLCDCrsColorBtnSwBF>(out).size(), 1u);

    Put(ChPrm(CTargetCh::kCh, 0, prm::kLcrOn), 0);
    Ticks(2);
    centre[0]->FormatValue(50, text);
    EXPECT_STREQ(text.data(), "---");
    EXPECT_EQ(out->GetStoredMode(), 2);
    EXPECT_EQ(Find<CLCDCrsColorBtnXwBF>(out).size(), 2u);
}

TEST_F(ChDisplayTest, LcrCannotBeSwitchedOnInCentreBusModeButOff)
{
    const prm::Address lcrOn = ChPrm(CTargetCh::kCh, 0, prm::kLcrOn);
    Put(lcrOn, 1);
    // Centre bus mode is set while LCR is on. A press may still switch LCR off.
    PutSys(ch_disp::kCenterBusMode, 1);
    Ticks(2);
    const auto lcr = Find<CChDispCrsBtnLCRMode>();
    ASSERT_EQ(lcr.size(), 1u);
    (void)lcr[0]->Press();
    Ticks(2);
    EXPECT_EQ(Get(lcrOn), 0);
    // A further press reports handled but leaves LCR off. Only with centre bus mode at 0 does a
    // press turn it back on.
    EXPECT_TRUE(lcr[0]->Press()); // refused, and handled
    Ticks(2);
    EXPECT_EQ(Get(lcrOn), 0);
    PutSys(ch_disp::kCenterBusMode, 0);
    Ticks(2);
    (void)lcr[0]->Press();
    Ticks(2);
    EXPECT_EQ(Get(lcrOn), 1);
}

TEST_F(ChDisplayTest, SwitchesEditOnlyWithTheUsersRights)
{
    const struct {
        int param;
        prm::Address right; // the current user's right that the switch's lock reads
    } rows[] = {
        {16, 0x18000005 + 4 * 256},  // GATE: input-channel group 4
        {6, 0x18000005 + 12 * 256},  // MUTE: input-channel group 12
        {95, 0x18000005 + 13 * 256}, // L/R: input-channel group 13
        {4, 0x18000004},             // phase: the right for CH 1
    };
    // For each switch, the right is cleared and a touch must leave the value unchanged; the right
    // is then set and a touch must change it.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.param);
        CLCDCrsColorBtnBase* button = nullptr;
        for (CLCDCrsColorBtnBase* candidate : Find<CLCDCrsColorBtnBase>()) {
            const auto* control = dynamic_cast<const CHMICtrlPrm*>(candidate->GetControl());
            if (control != nullptr && control->GetAddress() == ChPrm(CTargetCh::kCh, 0, row.param)) button = candidate;
        }
        ASSERT_NE(button, nullptr);
        const std::int32_t before = Get(ChPrm(CTargetCh::kCh, 0, row.param));
        (void)GetUsrPrmRW().SetClamped(row.right, 0);
        Touch(*button);
        EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 0, row.param)), before);
        (void)GetUsrPrmRW().SetClamped(row.right, 1);
        Touch(*button);
        EXPECT_NE(Get(ChPrm(CTargetCh::kCh, 0, row.param)), before);
    }
}

// ---- GROUP ASSIGN --------------------------------------------------------------------------------

TEST_F(ChDisplayTest, TheMuteIndicatorOpensGroupAssignOnTheFirstMuteButton)
{
    const auto mutes = Find<CChDispCrsGrpInfoMute>();
    ASSERT_EQ(mutes.size(), 1u);
    // The touch opens GROUP ASSIGN with the first mute button focused. The requested focus is back
    // at 0 afterwards, so F5 later opens the popup without that focus.
    Touch(*mutes[0]);
    CLCDPUWGrpAsgn* popup = GroupAssign();
    ASSERT_NE(popup, nullptr);
    EXPECT_STREQ(popup->GetTitle(), "GROUP ASSIGN");
    ASSERT_NE(popup->GetFocused(), nullptr);
    EXPECT_EQ(popup->GetFocused()->GetId(), ch_disp::kIdFirstMute);
    EXPECT_EQ(ChDispRequestedFocus(), 0);
    PressF(8);
    EXPECT_EQ(GroupAssign(), nullptr);

    PressF(5);
    popup = GroupAssign();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetFocused(), nullptr);
    EXPECT_NE(popup->GetFocused()->GetId(), ch_disp::kIdFirstMute);
}

// Each group button shows its number at the label pen (19, 3) and the
// group's name centred in the 61 x 18 box at (32, -1) of the button, on the
// number's row: "DCA 4" and "MGP 4" stay inside their box's frame.
TEST_F(ChDisplayTest, GroupNamesStandCentredInTheirBoxesOnTheNumbersRow)
{
    // Pen 10 is the text colour the scan looks for; the label and name box offsets are relative to
    // each button's top left.
    constexpr int kOffText = 10;
    constexpr SPoint16 kLabel{19, 3};
    constexpr SRect16 kNameBox{32, -1, 93, 17};
    PressF(5);
    CLCDPUWGrpAsgn* popup = GroupAssign();
    ASSERT_NE(popup, nullptr);
    Ticks(2);
    std::vector<CChDispCrsSelBtnAsgn*> buttons;
    for (CChDispCrsSelBtnAsgn* b : Find<CChDispCrsSelBtnAsgnDCA>(popup)) buttons.push_back(b);
    for (CChDispCrsSelBtnAsgn* b : Find<CChDispCrsSelBtnAsgnMute>(popup)) buttons.push_back(b);
    // Four DCA and four mute buttons in all.
    ASSERT_EQ(buttons.size(), 8u);
    for (CChDispCrsSelBtnAsgn* button : buttons) {
        if (button == popup->GetFocused()) continue; // its cursor frame is drawn over the label
        SCOPED_TRACE(button->GetGroup().GetIndex());
        const SRect16 r = button->GetAbsRect();
        // Ink of the number (left of the name's box) and of the name, up to
        // the box's frame or short of the next button.
        const int end = std::min<int>(button->GetParent()->GetAbsRect().right, r.left + kNameBox.right + 20);
        SRect16 digit{INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN};
        SRect16 name = digit;
        // Rows from two above the button to two below the box's bottom, 17. Each text pixel widens
        // the digit's or the name's extent, split at the box's left edge, 32.
        for (int y = r.top - 2; y < r.top + kNameBox.bottom + 2; ++y) {
            for (int x = r.left + kLabel.x; x < end; ++x) {
                if (!LcdPixelIs(x, y, kOffText)) continue;
                SRect16& ink = x < r.left + kNameBox.left ? digit : name;
                ink = {std::min<std::int16_t>(ink.left, static_cast<std::int16_t>(x)),
                       std::min<std::int16_t>(ink.top, static_cast<std::int16_t>(y)),
                       std::max<std::int16_t>(ink.right, static_cast<std::int16_t>(x + 1)),
                       std::max<std::int16_t>(ink.bottom, static_cast<std::int16_t>(y + 1))};
            }
        }
        ASSERT_LT(digit.left, digit.right);
        ASSERT_LT(name.left, name.right);
        EXPECT_EQ(name.top, digit.top) << "the name stands on the number's row";
        EXPECT_LE(name.right, r.left + kNameBox.right);
        // Centred: as much room left of the ink as right of it, within a pixel.
        const int leftRoom = name.left - (r.left + kNameBox.left);
        const int rightRoom = r.left + kNameBox.right - name.right;
        EXPECT_LE(std::abs(leftRoom - rightRoom), 2) << leftRoom << " " << rightRoom;
    }
}

TEST_F(ChDisplayTest, GroupButtonsFollowTheSelectionAndClose)
{
    Select(CTargetCh::kCh, 4);
    PressF(5);
    ASSERT_NE(GroupAssign(), nullptr);
    const auto mutes = Find<CChDispCrsSelBtnAsgnMute>(GroupAssign());
    ASSERT_EQ(mutes.size(), 4u);
    // The open popup stays up when the selection moves to AUX 2, and its buttons rebind to that
    // channel's addresses.
    Select(CTargetCh::kAux, 1);
    ASSERT_NE(GroupAssign(), nullptr);
    EXPECT_EQ(mutes[0]->GetBoundAddress(), 0x0A000106u);
    EXPECT_EQ(mutes[3]->GetBoundAddress(), 0x0A030106u);

    // A press adds the channel to the group, a second removes it.
    const prm::Address dca3 = CTargetCh(CTargetCh::kAux, 1).GetGroupAssignAddress(CTargetCh::kDca, 2, true);
    const auto dcas = Find<CChDispCrsSelBtnAsgnDCA>(GroupAssign());
    ASSERT_EQ(dcas.size(), 4u);
    // Touching the third DCA button sets AUX 2's membership of DCA 3 to 1, and a second touch
    // clears it.
    Touch(*dcas[2]);
    EXPECT_EQ(Get(dca3), 1);
    Touch(*dcas[2]);
    EXPECT_EQ(Get(dca3), 0);

    // Selecting a DCA closes the popup.
    Select(CTargetCh::kDca, 0);
    EXPECT_EQ(GroupAssign(), nullptr);
}

} // namespace
