// PREAMP EDIT opened as a person opens it: the panel's PATCHBAY key, then
// the INPUT patchbay's F7, pressed through the bridge.

#include "console/screens/channel/PreampEdit.h"

#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDSubDispLayer.h"
#include "console/lcd/CLCDSubDispPrmDraw.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/params/UserRights.h"
#include "console/routing/CPBPaneCurPortInfo.h"
#include "console/routing/PBPortNames.h"
#include "tests/app/EmuScreenTestSupport.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <typeinfo>
#include <vector>

namespace {

constexpr std::int32_t kHostPatchbay = 0x0C04;
constexpr std::int32_t kHostF7 = 0x0306;
constexpr std::int32_t kHostF8 = 0x0307;
constexpr std::int32_t kHostCursorRight = 0x0003;
constexpr std::int32_t kHostInc = 0x0400 + '+';
constexpr int kBoard3 = 3;

prm::Address PortPrm(int port, int param) { return prm::MakeAddress(prm::kBlockInPort, port, 0, param); }
prm::Address InputPatch(int channel) { return prm::MakeAddress(prm::kBlockInPatch, channel, 0, 0); }

class PreampEditTest : public test::EmuScreenFixture {
protected:
    PreampEditTest()
    {
        // ZIRA A carries 16 boards of type 3; the 17th port has none.
        for (int port = 0; port < 16; ++port) Set(PortPrm(port, preamp::kBoardType), kBoard3);
        Set(PortPrm(16, preamp::kBoardType), 0x80);
        for (int c = 0; c < 32; ++c) Set(InputPatch(c), -1);
        // The bank shown last is the process's; an earlier test may have left another.
        GetPortBankSelect().SetBank(CPBPortBank::kZiraA);
        Press(kHostPatchbay);
        Open();
    }
    // The patchbay's PREAMP EDIT soft key.
    void Open() { Press(kHostF7); }
    using S = std::int16_t;
    static void Set(prm::Address address, std::int32_t value) { (void)GetCurrentPrmRW().SetClamped(address, value); }
    [[nodiscard]] CPaEditWinPopup* Window()
    {
        for (CHMIWindow* w = system->GetToolkit().lcdGroup.GetFront(); w != nullptr; w = w->GetNext()) {
            if (auto* popup = dynamic_cast<CPaEditWinPopup*>(w); popup != nullptr) return popup;
        }
        return nullptr;
    }
    [[nodiscard]] CPaEditPaneChStripHolder* Holder()
    {
        CPaEditWinPopup* w = Window();
        return w != nullptr ? w->GetHolder() : nullptr;
    }
    [[nodiscard]] CPBPanePreampChStrip* Strip(int i)
    {
        CPaEditPaneChStripHolder* h = Holder();
        return h != nullptr ? h->GetStrip(i) : nullptr;
    }
    // The control of a strip that edits a parameter of its port.
    CHMIControl* ControlOf(int strip, int param)
    {
        CPBPanePreampChStrip* s = Strip(strip);
        if (s == nullptr) return nullptr;
        CHMIControl* found = nullptr;
        for (CHMIPaneCtrlHolder* h : test::PanesOf<CHMIPaneCtrlHolder>(s)) {
            auto* control = dynamic_cast<CHMICtrlPrm*>(h->GetControl());
            if (control != nullptr && control->GetAddress() == PortPrm(s->GetPort(), param) &&
                dynamic_cast<CPaEditPaneVBoxGain*>(h) == nullptr && dynamic_cast<CLCDPaneValueBox*>(h) == nullptr) {
                found = control;
            }
        }
        return found;
    }

    // The pixels of the open window (empty when none is open).
    [[nodiscard]] std::vector<std::uint32_t> WindowPixels()
    {
        std::vector<std::uint32_t> all;
        CPaEditWinPopup* w = Window();
        if (w == nullptr) return all;
        const SRect16 r = w->GetAbsRect();
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                std::uint32_t p = 0;
                std::memcpy(&p, system->GetLcdDevice().PixelAddress(x, y), sizeof p);
                all.push_back(p);
            }
        }
        return all;
    }
    [[nodiscard]] static std::size_t Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
    {
        std::size_t n = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i] ? 1 : 0;
        return n;
    }
    // The cursor of a strip's pane that shows a parameter of its port.
    CHMICursor* CursorOf(int strip, int param)
    {
        CHMIControl* control = ControlOf(strip, param);
        for (CHMIPaneCtrlHolder* h : test::PanesOf<CHMIPaneCtrlHolder>(Strip(strip))) {
            if (h->GetControl() == control && control != nullptr) return static_cast<CHMIPane*>(h)->GetCursor();
        }
        return nullptr;
    }
    [[nodiscard]] CPBPanePreampChStrip* FocusedStrip()
    {
        CPaEditWinPopup* w = Window();
        CHMICursor* focused = w != nullptr ? w->GetFocused() : nullptr;
        return focused != nullptr && focused->GetPane() != nullptr
                   ? dynamic_cast<CPBPanePreampChStrip*>(FindAncestorById(focused->GetPane(), preamp::kStripId))
                   : nullptr;
    }

};

TEST_F(PreampEditTest, ThePatchbaysSoftKeyOpensTenStripsOfTheBank)
{
    ASSERT_NE(Window(), nullptr);
    CPaEditPaneChStripHolder* h = Holder();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetList().GetCount(), 16);
    for (int i = 0; i < preamp::kStrips; ++i) {
        CPBPanePreampChStrip* s = Strip(i);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetPort(), i);
        EXPECT_EQ(s->GetId(), preamp::kStripId);
        EXPECT_EQ(s->GetRect(), (SRect16{static_cast<S>(64 * i), 0, static_cast<S>(64 * i + 62), 225}));
    }
    // The unit box names the bank.
    const auto boxes = test::PanesOf<CPBPaneCurPortInfo>(Window());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_STREQ(PortBankName(GetPortBankSelect().GetBank()).longName, "ZIRA A");
    Press(kHostF8);
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(PreampEditTest, TheBoardDecidesWhatAStripEdits)
{
    const struct {
        int board;
        std::int32_t mode;
        std::set<int> params; // the port parameters its controls edit
    } rows[] = {
        {1, preamp::kBoard1, {1, 2, 3}},
        {3, preamp::kBoard3, {11, 12, 13}},
        {5, preamp::kStereoIn, {17}},
        {7, preamp::kOtherBoard, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.board);
        Put(PortPrm(4, preamp::kBoardType), row.board);
        CPBPanePreampChStrip* s = Strip(4);
        ASSERT_NE(s, nullptr);
        s->Refresh();
        EXPECT_EQ(s->GetStoredMode(), row.mode);
        std::set<int> params;
        for (CHMIPaneCtrlHolder* holder : test::PanesOf<CHMIPaneCtrlHolder>(s)) {
            if (auto* control = dynamic_cast<CHMICtrlPrm*>(holder->GetControl()); control != nullptr) {
                EXPECT_EQ(prm::IndexOf(control->GetAddress()), 4);
                params.insert(prm::ParamOf(control->GetAddress()));
            }
        }
        EXPECT_EQ(params, row.params);
    }
}

TEST_F(PreampEditTest, MovingRightFromTheTenthStripScrollsByOnePort)
{
    CPaEditWinPopup* w = Window();
    ASSERT_NE(w, nullptr);
    CHMIControl* pad = ControlOf(9, 12);
    ASSERT_NE(pad, nullptr);
    CHMICursor* cursor = nullptr;
    for (CLCDCrsColorBtnSwBF* b : test::PanesOf<CLCDCrsColorBtnSwBF>(Strip(9))) {
        if (b->GetControl() == pad) cursor = static_cast<CHMIPane*>(b)->GetCursor();
    }
    ASSERT_NE(cursor, nullptr);
    w->SetFocus(cursor);
    Ticks(2);
    // No cursor lies right of the tenth strip: the ports move instead.
    EXPECT_EQ(w->GetRightNeighbour(*cursor), nullptr);
    Ticks(2);
    CPaEditPaneChStripHolder* h = Holder();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetList().GetFirst(), 1);
    EXPECT_EQ(h->GetList().GetSelected(), 10);
    EXPECT_EQ(Strip(0)->GetPort(), 1);
    EXPECT_EQ(Strip(9)->GetPort(), 10);
    // The focus stays in the last strip, now on port 11.
    ASSERT_NE(w->GetFocused(), nullptr);
    EXPECT_EQ(FindAncestorById(w->GetFocused()->GetPane(), preamp::kStripId), Strip(9));
    // SHIFT + right moves eight more: the list ends at port 16.
    EXPECT_TRUE(w->OnKeyDown(preamp::kKeyPageRight));
    Ticks(2);
    EXPECT_EQ(h->GetList().GetSelected(), 15);
    EXPECT_EQ(Strip(9)->GetPort(), 15);
}

// A scroll redraws only what its new ports change and rebuilds the strips
// whose kind of board differs; the focus follows the selected strip. The
// whole window must then show what a full redraw shows (strip backgrounds,
// cursor outlines left behind, dial knobs of the old value) and, back on
// the first ports, what a freshly opened window on them shows.
TEST_F(PreampEditTest, AScrolledWindowShowsWhatAFreshWindowShows)
{
    Put(InputPatch(4), 7);                    // CH 5 from port 8: a name moves along
    Put(PortPrm(5, 11), 40);                  // a gain unlike its neighbours'
    Put(PortPrm(10, 12), 1);                  // a PAD on beside PADs off
    Put(PortPrm(11, preamp::kBoardType), 5);  // another kind of board: its strip is rebuilt
    CPaEditPaneChStripHolder* h = Holder();
    ASSERT_NE(h, nullptr);
    std::vector<std::uint32_t> shown = WindowPixels();
    std::vector<std::uint32_t> scrolled;
    for (const int step : {1, 1, 1, -1, 1, -1, -1, -1}) {
        SCOPED_TRACE(h->GetList().GetFirst());
        (void)h->GetList().Select(step > 0 ? h->GetList().GetFirst() + preamp::kStrips : h->GetList().GetFirst() - 1);
        h->GetList().Update();
        Ticks(2);
        scrolled = WindowPixels();
        EXPECT_GT(Differing(scrolled, shown), 0u); // the numbers at least moved
        Window()->RequestRedraw();
        Ticks(2);
        shown = WindowPixels();
        EXPECT_EQ(Differing(scrolled, shown), 0u);
    }
    ASSERT_EQ(h->GetList().GetFirst(), 0);
    ASSERT_NE(Window()->GetFocused(), nullptr);
    const SRect16 focus = Window()->GetFocused()->GetRect();
    Press(kHostF8);
    ASSERT_EQ(Window(), nullptr);
    Open();
    ASSERT_NE(Window(), nullptr);
    CHMICursor* same = nullptr;
    Window()->GetCursors().ForEach([&](CHMICursor& c) {
        if (c.GetRect() == focus) same = &c;
    });
    ASSERT_NE(same, nullptr);
    Window()->SetFocus(same);
    Ticks(2);
    EXPECT_EQ(Differing(WindowPixels(), scrolled), 0u);
}

TEST_F(PreampEditTest, TheSensitivityCountsThePad)
{
    std::vector<CPaEditPaneVBoxGain*> boxes;
    for (CPaEditPaneVBoxGain* b : test::PanesOf<CPaEditPaneVBoxGain>(Strip(2))) boxes.push_back(b);
    ASSERT_EQ(boxes.size(), 1u);
    const struct {
        int gain;
        int pad;
        int shown;
    } rows[] = {{0, 1, -20}, {0, 0, 0}, {30, 1, 10}, {30, 0, 30}};
    for (const auto& row : rows) {
        Put(PortPrm(2, 11), row.gain);
        Put(PortPrm(2, 12), row.pad);
        EXPECT_EQ(boxes[0]->GetShownValue(), row.shown) << row.gain << " " << row.pad;
    }
}

TEST_F(PreampEditTest, TheTalkbackPortsGainIsRefusedItsSwitchesAreNot)
{
    Put(preamp::kTalkbackPort, 3);
    Put(PortPrm(3, 11), 10);
    Put(PortPrm(3, 12), 0);
    Put(PortPrm(3, 13), 0);
    CHMIControl* gain = ControlOf(3, 11);
    CHMIControl* pad = ControlOf(3, 12);
    CHMIControl* phantom = ControlOf(3, 13);
    ASSERT_NE(gain, nullptr);
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(phantom, nullptr);
    gain->StepValue(1, 0);
    pad->StepValue(1, 0);
    phantom->StepValue(1, 0);
    Ticks(2);
    EXPECT_EQ(Get(PortPrm(3, 11)), 10);
    EXPECT_EQ(Get(PortPrm(3, 12)), 1);
    EXPECT_EQ(Get(PortPrm(3, 13)), 1);
    auto* lock = dynamic_cast<CPaEditCtrlLockPaGain*>(&gain->GetLock());
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->IsTalkbackPort());
    // Another port's gain edits.
    CHMIControl* other = ControlOf(4, 11);
    ASSERT_NE(other, nullptr);
    const std::int32_t before = Get(PortPrm(4, 11));
    other->StepValue(1, 0);
    Ticks(2);
    EXPECT_NE(Get(PortPrm(4, 11)), before);
}

TEST_F(PreampEditTest, AStripFollowsTheChannelItsPortFeeds)
{
    Put(InputPatch(4), 6); // CH 5 from port 7
    Ticks(2);
    CPBPanePreampChStrip* s = Strip(6);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->GetPatched().Equals(CTargetCh::kCh, 4));
    EXPECT_TRUE(s->GetPatchedName().Equals(CTargetCh::kCh, 4));
    EXPECT_FALSE(s->GetPatchedName().GetText().empty());
    // Without the right on CH 5 the PAD refuses.
    CHMIControl* pad = ControlOf(6, 12);
    ASSERT_NE(pad, nullptr);
    const prm::Address ch5 = user_rights::WithSub(user_rights::kChannelAccess,
                                                  user_rights::ChannelCode(CTargetCh::kCh, 4));
    (void)GetUsrPrmRW().SetClamped(ch5, 0);
    const std::int32_t before = Get(PortPrm(6, 12));
    pad->StepValue(1, 0);
    Ticks(2);
    EXPECT_EQ(Get(PortPrm(6, 12)), before);
    // With the right on CH 5 back, input group 0 decides.
    (void)GetUsrPrmRW().SetClamped(ch5, 1);
    const prm::Address group0 = user_rights::WithSub(user_rights::kChannelGroup, 0);
    (void)GetUsrPrmRW().SetClamped(group0, 0);
    pad->StepValue(1, 0);
    Ticks(2);
    EXPECT_EQ(Get(PortPrm(6, 12)), before);
    (void)GetUsrPrmRW().SetClamped(group0, 1);
    (void)GetUsrPrmRW().SetClamped(ch5, 0);
    // Patched elsewhere, the port is free again.
    Put(InputPatch(4), 9);
    Ticks(2);
    EXPECT_FALSE(s->GetPatched().IsValid());
    pad->StepValue(1, 0);
    Ticks(2);
    EXPECT_NE(Get(PortPrm(6, 12)), before);
}

TEST_F(PreampEditTest, AnotherBankIsCountedAgain)
{
    // ZIRA B carries six boards.
    for (int port = 40; port < 80; ++port) Set(PortPrm(port, preamp::kBoardType), port < 46 ? kBoard3 : 0);
    GetPortBankSelect().SetBank(CPBPortBank::kZiraB);
    Ticks(3);
    CPaEditPaneChStripHolder* h = Holder();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetList().GetCount(), 6);
    EXPECT_EQ(h->GetList().GetFirst(), 0);
    EXPECT_EQ(Strip(0)->GetPort(), GetPortBankSelect().GetPortNumber(0));
    EXPECT_EQ(Strip(5)->GetStoredMode(), preamp::kBoard3);
    EXPECT_EQ(Strip(6)->GetStoredMode(), preamp::kNoBoard);
    GetPortBankSelect().SetBank(CPBPortBank::kZiraA);
    Ticks(3);
    EXPECT_EQ(h->GetList().GetCount(), 16);
}

// The holder makes its strips itself; a strip builds its content only on a
// port with a board, and whatever that content builds (controls, the
// sensitivity box, locks) binds to the strip's own port.
TEST_F(PreampEditTest, AStripMadeInCodeBuildsItsContentOnItsPort)
{
    CPBPanePreampChStrip strip(nullptr, 3);
    EXPECT_EQ(strip.GetRect(), (SRect16{192, 0, 254, 225}));
    EXPECT_EQ(strip.GetId(), preamp::kStripId);
    EXPECT_EQ(strip.GetIndex(), 3);
    EXPECT_EQ(strip.GetFirstLayout(), nullptr);
    EXPECT_EQ(strip.CountChildren(), 0);
    Put(preamp::kTalkbackPort, 2);
    const struct {
        int port;
        std::int32_t mode;
        std::size_t controls; // +48V, PAD, gain dial, sensitivity box
    } rows[] = {{5, preamp::kBoard3, 4}, {16, preamp::kNoBoard, 0}, {2, preamp::kBoard3, 4}, {-1, preamp::kNoBoard, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.port);
        strip.SetPort(row.port);
        EXPECT_EQ(PaEditBuildStrip(), nullptr);
        EXPECT_EQ(strip.GetStoredMode(), row.mode);
        std::size_t controls = 0;
        for (CHMIPaneCtrlHolder* h : test::PanesOf<CHMIPaneCtrlHolder>(&strip)) {
            auto* control = dynamic_cast<CHMICtrlPrm*>(h->GetControl());
            if (control == nullptr) continue;
            ++controls;
            EXPECT_EQ(prm::IndexOf(control->GetAddress()), row.port);
            if (auto* lock = dynamic_cast<CPaEditCtrlLockPaGain*>(&control->GetLock()); lock != nullptr) {
                EXPECT_EQ(lock->IsTalkbackPort(), row.port == 2);
            }
        }
        EXPECT_EQ(controls, row.controls);
        const auto meters = test::PanesOf<CLCDPaneLvMeter>(&strip);
        ASSERT_EQ(meters.size(), row.mode == preamp::kNoBoard ? 0u : 1u);
        if (!meters.empty()) {
            EXPECT_EQ(meters[0]->GetListener().GetMeterIndex(), preamp::MeterSlotOfPort(row.port));
        }
    }
}

// The talkback microphone's gain refused by the panel's INC key: the sub
// display shows the talkback drawer's two lines, not the plain refusal.
TEST_F(PreampEditTest, TheTalkbackPortsGainKeyShowsTheTalkbackMessage)
{
    Put(preamp::kTalkbackPort, 3);
    Put(PortPrm(3, 11), 10);
    Put(InputPatch(6), 4); // CH 7 from port 5, whose right is taken below
    CHMICursor* tbGain = CursorOf(3, 11);
    CHMICursor* chGain = CursorOf(4, 11);
    ASSERT_NE(tbGain, nullptr);
    ASSERT_NE(chGain, nullptr);
    CLCDSubDisplay& display = system->GetSubDisplay();
    const auto subPixels = [&display] {
        std::vector<std::uint8_t> all;
        for (int y = 0; y < CLCDSubDispLayer::kHeight; ++y) {
            for (int x = 0; x < CLCDSubDispLayer::kWidth; ++x) all.push_back(*display.prm.Device().PixelAddress(x, y));
        }
        return all;
    };
    const auto secondLineInk = [&display] {
        int ink = 0;
        for (int y = CLCDSubDispDrawTbAlert::kSecondY; y < CLCDSubDispLayer::kHeight; ++y) {
            for (int x = 0; x < CLCDSubDispLayer::kWidth; ++x) {
                ink += *display.prm.Device().PixelAddress(x, y) == CLCDSubDispPrmDraw::kCaptionPen ? 1 : 0;
            }
        }
        return ink;
    };
    // How the shared drawers show the two refusals.
    display.tbAlert.Show(0);
    const std::vector<std::uint8_t> talkback = subPixels();
    display.locked.Show(0);
    const std::vector<std::uint8_t> plain = subPixels();
    ASSERT_NE(talkback, plain);
    EXPECT_EQ(secondLineInk(), 0);

    Window()->SetFocus(tbGain);
    Ticks(2);
    Press(kHostInc);
    EXPECT_EQ(Get(PortPrm(3, 11)), 10);
    EXPECT_EQ(&display.manager.GetCurrentLayer(), &display.prm);
    EXPECT_EQ(subPixels(), talkback);
    EXPECT_GT(secondLineInk(), 0); // "(TALKBACK MIC)"

    // A gain refused for the rights on its channel is the plain refusal.
    (void)GetUsrPrmRW().SetClamped(
        user_rights::WithSub(user_rights::kChannelAccess, user_rights::ChannelCode(CTargetCh::kCh, 6)), 0);
    const std::int32_t before = Get(PortPrm(4, 11));
    Window()->SetFocus(chGain);
    Ticks(2);
    Press(kHostInc);
    EXPECT_EQ(Get(PortPrm(4, 11)), before);
    EXPECT_EQ(subPixels(), plain);
}

// Cursor keys through the bridge: right along the +48V row to the tenth
// strip, then once more scrolls one port; SHIFT + right moves eight.
TEST_F(PreampEditTest, TheCursorKeyMovesRightFromTheTenthStripByOnePort)
{
    CHMICursor* first = CursorOf(0, 13);
    ASSERT_NE(first, nullptr);
    Window()->SetFocus(first);
    Ticks(2);
    const std::int16_t row = first->GetRect().top;
    CPaEditPaneChStripHolder* h = Holder();
    ASSERT_NE(h, nullptr);
    for (int strip = 1; strip < preamp::kStrips; ++strip) {
        Press(kHostCursorRight);
        EXPECT_EQ(FocusedStrip(), Strip(strip));
        EXPECT_EQ(h->GetList().GetFirst(), 0);
    }
    Press(kHostCursorRight);
    EXPECT_EQ(h->GetList().GetFirst(), 1);
    EXPECT_EQ(h->GetList().GetSelected(), 10);
    EXPECT_EQ(Strip(0)->GetPort(), 1);
    EXPECT_EQ(Strip(9)->GetPort(), 10);
    EXPECT_EQ(FocusedStrip(), Strip(9));
    ASSERT_NE(Window()->GetFocused(), nullptr);
    EXPECT_EQ(Window()->GetFocused()->GetRect().top, row);

    // The list holds 16 ports: eight more stop at the last one.
    windows.SetModifierFlags(platform::kModifierShift);
    Press(kHostCursorRight);
    windows.SetModifierFlags(0);
    Ticks(2);
    EXPECT_EQ(h->GetList().GetSelected(), 15);
    EXPECT_EQ(h->GetList().GetFirst(), 6);
    EXPECT_EQ(Strip(9)->GetPort(), 15);
    EXPECT_EQ(FocusedStrip(), Strip(9));
}

} // namespace
