// PREAMP EDIT opened as a person opens it: a soft key whose callback is
// OpenPreampEdit, pressed through the bridge.

#include "console/screens/channel/PreampEdit.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDSubDisplay.h"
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

constexpr std::int32_t kHostF7 = 0x0306;
constexpr std::int32_t kHostF8 = 0x0307;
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
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopup>(S{-1}, S{-1}, S{-1}, S{200}, "PATCH", static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{6}, "PREAMP\rEDIT",
                                 static_cast<CHMIFKeyCmdr::Callback>(&OpenPreampEdit), 0);
        b.End().End();
        b.BuildInto(m_opener);
        // Opened as the screens open their windows: in the LCD's group.
        SetCurrentWindowGroup(&system->GetToolkit().lcdGroup);
        EXPECT_TRUE(TryOpenWindowFromStream(&m_opener));
        Ticks(3);
        Press(kHostF7);
        SetCurrentWindowGroup(nullptr);
    }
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

    CHMILayout m_opener;
};

TEST_F(PreampEditTest, TheSoftKeyOpensTenStripsOfTheBank)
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

// A scroll redraws only what its new ports change; the strips' headers (port
// number, channel name, separators) must then show what a full redraw shows.
TEST_F(PreampEditTest, AScrolledStripShowsWhatAFullRedrawShows)
{
    Put(InputPatch(4), 7);                    // CH 5 from port 8: a name moves along
    Put(PortPrm(5, 11), 40);                  // a gain unlike its neighbours'
    Put(PortPrm(10, 12), 1);                  // a PAD on beside PADs off
    Put(PortPrm(11, preamp::kBoardType), 5);  // another kind of board: its strip is rebuilt
    CPaEditPaneChStripHolder* h = Holder();
    ASSERT_NE(h, nullptr);
    const SRect16 r = h->GetAbsRect();
    constexpr int kHeaderRows = 39;
    const auto pixels = [&] {
        std::vector<std::uint32_t> all;
        for (int y = r.top; y < r.top + kHeaderRows; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                std::uint32_t p = 0;
                std::memcpy(&p, system->GetLcdDevice().PixelAddress(x, y), sizeof p);
                all.push_back(p);
            }
        }
        return all;
    };
    const auto differing = [](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i] ? 1 : 0;
        return n;
    };
    std::vector<std::uint32_t> shown = pixels();
    for (const int step : {1, 1, 1, -1, 1, -1, -1, -1}) {
        SCOPED_TRACE(h->GetList().GetFirst());
        (void)h->GetList().Select(step > 0 ? h->GetList().GetFirst() + preamp::kStrips : h->GetList().GetFirst() - 1);
        h->GetList().Update();
        Ticks(2);
        const std::vector<std::uint32_t> scrolled = pixels();
        EXPECT_GT(differing(scrolled, shown), 0u); // the numbers at least moved
        Window()->RequestRedraw();
        Ticks(2);
        shown = pixels();
        EXPECT_EQ(differing(scrolled, shown), 0u);
    }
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

} // namespace
