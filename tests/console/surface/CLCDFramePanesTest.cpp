/*
 * Tests the frame panes of the LCD top bar, meter column and soft-key row. Each test builds a
 * one-window layout around a single pane. It then changes a system address, a live parameter, the
 * current user record or the selected channel, and checks the pane's state and the LCD pixels.
 * FramePanesTest combines the LCD and surface fixtures and starts its CUISelectedCh in the
 * constructor, so every test begins with a channel selected. Open must run before First, because
 * First reads the window that Open stores. Flush is the common way to push a change through to
 * both pane state and pixels.
 */
#include "console/surface/CLCDFramePanes.h"

#include "SurfaceTestSupport.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/meter/CLevelMeterGraphics.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/surface/CLCDFrameLayout.h"
#include "console/surface/CUISelectedCh.h"
#include "console/stage/CZiraInfoPrms.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The port address the lamp pane is built with and that the tests write port states to.
constexpr prm::Address kPortA = 0x17000038;

class FramePanesTest : public test::CLCDTest, public test::CSurfaceFixture {
protected:
    // The body runs after the member `selected` has been built on the fixture's service, so the
    // channel is started before any pane binds to it.
    FramePanesTest() { selected.Start(); }

    // A top bar holding the panes `fill` writes.
    template <class Fill>
    CHMIWindow* Open(Fill&& fill)
    {
        // A CLCDWindow 800 wide and 45 high at the origin, with no draw script; Children opens its
        // child list for `fill`.
        CHMILayoutBuilder b;
        b.Add<CLCDWindow>(std::int16_t{0}, std::int16_t{0}, std::int16_t{800}, std::int16_t{45}, nullptr,
                          static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        fill(b);
        // The first End closes the child list and the second closes the window; both are needed
        // before BuildInto.
        b.End().End();
        // The layout is a fixture member, so the built stream stays in place for the rest of the
        // test.
        b.BuildInto(layout);
        window = OpenWindowFromStream(&layout);
        return window;
    }
    template <class T>
    T* First()
    {
        // dynamic_cast yields null when the head child is not a T, which is why every test asserts
        // on the result.
        return dynamic_cast<T*>(window->GetChildren().Head());
    }
    void Flush()
    {
        // Two service ticks let the panes' listeners take up the new values, then one fixture tick
        // lets the LCD redraw; the tests check pixels only after both.
        service.Tick(2);
        Ticks(1);
    }
    // The LCD's pixels of a rectangle, row after row.
    std::vector<std::uint8_t> Pixels(int left, int top, int width, int height)
    {
        // Holds raw ARGB bytes, so a 74 by 14 rectangle gives 14 rows of 74 times
        // sizeof(SColorARGB) bytes; comparing two snapshots catches any change inside the
        // rectangle.
        std::vector<std::uint8_t> pixels;
        for (int y = top; y < top + height; ++y) {
            const auto* row = reinterpret_cast<const std::uint8_t*>(device.PixelAddress(left, y));
            pixels.insert(pixels.end(), row, row + width * sizeof(SColorARGB));
        }
        return pixels;
    }

    CUISelectedCh selected{&service};
    CHMILayout layout;
    CHMIWindow* window = nullptr;
};

TEST_F(FramePanesTest, ZiraLampFollowsThePortState)
{
    ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                  b.Add<CLCDPaneZiraStatus>(std::int16_t{449}, std::int16_t{19}, std::uint32_t{kPortA});
              }),
              nullptr);
    auto* lamp = First<CLCDPaneZiraStatus>();
    ASSERT_NE(lamp, nullptr);
    // The pane is given only its top-left corner and comes out 10 pixels square, so (454, 24)
    // below is its middle.
    EXPECT_EQ(lamp->GetRect(), (SRect16{449, 19, 459, 29}));
    EXPECT_FALSE(lamp->IsLit());
    // State 2 lights the lamp at the next flush; state 1 makes it blink, starting dark; state 0
    // turns it off.
    PutSysAddress(kPortA, 2);
    Flush();
    EXPECT_TRUE(lamp->IsLit());
    // The lit rows are green in the middle of the lamp.
    EXPECT_TRUE(PixelIs(454, 24, 22));
    PutSysAddress(kPortA, 1);
    Flush();
    EXPECT_FALSE(lamp->IsLit()); // phase 0 of the blink
    Ticks(28); // 275 ms later
    EXPECT_TRUE(lamp->IsLit());
    PutSysAddress(kPortA, 0);
    Flush();
    EXPECT_FALSE(lamp->IsLit());
}

// The soft-key row's colour strip redraws on every panel-layer change.
TEST_F(FramePanesTest, TheSoftKeyRowListensToThePanelLayer)
{
    // The row is placed at y -10, so its strip rows 49 to 51 land at -10 + 49 = 39 inside the bar.
    ASSERT_NE(Open([](CHMILayoutBuilder& b) { b.Add<CLCDPaneFrameFKey>(std::int16_t{1}, std::int16_t{-10}); }),
              nullptr);
    auto* row = First<CLCDPaneFrameFKey>();
    ASSERT_NE(row, nullptr);
    Flush();
    const int color = CLCDPaneFrameFKey::GetStripColor();
    // The strip (rows 49-51 of the row) lies at y 39 inside the top bar.
    ASSERT_TRUE(PixelIs(11, 39, color));
    // The pixel is overwritten in device memory with the next index colour, so only a redraw set
    // off by the listener call can bring the strip colour back.
    const SColorARGB other = LCDIndexColor(color + 1);
    std::memcpy(device.PixelAddress(11, 39), &other, sizeof other);
    // Every registered panel-layer listener is called, and the soft-key row is among them.
    PanelLayerListeners().ForEach([](CUIPanelLayerListener& l) { l.OnLayerChanged(); });
    EXPECT_TRUE(PixelIs(11, 39, color));
}

// A new current user record: the pane reads the new name at once.
TEST_F(FramePanesTest, TheUserPaneFollowsTheCurrentUser)
{
    ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                  b.Add<CLCDPaneCurUser>(std::int16_t{566}, std::int16_t{27}, std::int16_t{74}, std::int16_t{14});
              }),
              nullptr);
    auto* pane = First<CLCDPaneCurUser>();
    ASSERT_NE(pane, nullptr);
    // A copy of the user image, so the fixture's own user record is left unchanged.
    std::array<std::uint8_t, prm::kUserImageSize> otherImage = userImage;
    CUsrPrmRW other(otherImage.data());
    // Writes the eight name characters at 0x18000000 | k << 8: "BOB" followed by five spaces; for
    // example k = 1 writes 'O' at 0x18000100.
    for (int k = 0; k < 8; ++k) {
        ASSERT_TRUE(SetPrmWithFlags(other, 0x18000000 | static_cast<prm::Address>(k << 8), k < 3 ? "BOB"[k] : ' ',
                                    kPrmFlagClamp));
    }
    Flush();
    // Covers the pane's rectangle, 74 by 14 at (566, 27).
    auto snapshot = [this] { return Pixels(566, 27, 74, 14); };
    const auto before = snapshot();
    SetUsrPrmRW(&other);
    // No Flush follows, so the pane must redraw from the user-changed notification alone.
    NotifyUserChanged();
    EXPECT_NE(snapshot(), before);
    SetUsrPrmRW(&user);
    NotifyUserChanged();
    // Switching back must restore the exact pixels, so the pane reads the current record on each
    // change and keeps no earlier name.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(FramePanesTest, AssignmentStateFollowsTheSelectedChannel)
{
    ASSERT_NE(Open([](CHMILayoutBuilder& b) { b.Add<CLCDPaneSelChAsgn>(std::int16_t{202}, std::int16_t{28}); }),
              nullptr);
    auto* pane = First<CLCDPaneSelChAsgn>();
    ASSERT_NE(pane, nullptr);
    const struct {
        int kind;
        int index;
        int state;
    } cases[] = {{CTargetCh::kAux, 0, CLCDPaneSelChAsgn::kAssigned},
                 {CTargetCh::kDca, 1, CLCDPaneSelChAsgn::kNothing},
                 {CTargetCh::kMainC, 0, CLCDPaneSelChAsgn::kAssigned},
                 {CTargetCh::kMtx, 2, CLCDPaneSelChAsgn::kAssigned}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(selected.Set(c.kind, c.index));
        Flush();
        EXPECT_EQ(pane->GetState(), c.state);
        EXPECT_FALSE(pane->GetBlinker().IsBlinking());
    }
    // An input channel without a patch blinks while a stage-network port reports 1.
    PutSysAddress(kPortA, CLCDPaneZiraStatus::kBlinkingState);
    // -1 is the value this test writes at 0x03030000 to leave the CH 3 selected next without a
    // patch.
    PutLive(0x03030000, -1);
    ASSERT_TRUE(selected.Set(CTargetCh::kCh, 3));
    Flush();
    EXPECT_EQ(pane->GetState(), CLCDPaneSelChAsgn::kUnassigned);
    EXPECT_TRUE(pane->GetBlinker().IsBlinking());
    // Scans the pane's rectangle, x 202 to 381 and y 28 to 37, for any pixel of the given colour
    // index.
    auto inkedIn = [this](int colour) {
        for (int x = 202; x < 382; ++x) {
            for (int y = 28; y < 38; ++y) {
                if (PixelIs(x, y, colour)) return true;
            }
        }
        return false;
    };
    // A console port counts as assigned and shows its port name in colour 15.
    PutLive(0x03030000, 90);
    Flush();
    EXPECT_EQ(pane->GetState(), CLCDPaneSelChAsgn::kAssigned);
    EXPECT_FALSE(pane->GetBlinker().IsBlinking());
    EXPECT_TRUE(inkedIn(15));
    EXPECT_FALSE(inkedIn(10));
    // A stage-network port counts only while the unit there has the channel.
    CZiraInfo& zira = GetZiraInfo(CZiraInfo::kPortA);
    CZiraInfo& ziraB = GetZiraInfo(CZiraInfo::kPortB);
    // Both port blocks are saved before they are changed. The loop below uses only EXPECT, so the
    // restore at the end is always reached.
    const SZiraPortBlock saved = zira.Block();
    const SZiraPortBlock savedB = ziraB.Block();
    // Port A gets a 16-input unit and port B none, so only port A's inputs can count.
    zira.ResetToModel(kZiraIndexNB62); // 16 inputs
    ziraB.Block().model = kZiraCodeNone; // no unit on port B
    ziraB.UpdateChannelCounts();
    struct SPortCase {
        std::int32_t patch;
        int state;
    };
    // With that setup, patch 5 counts as assigned while patches 20 and 45 do not.
    for (const SPortCase c : {SPortCase{5, CLCDPaneSelChAsgn::kAssigned}, SPortCase{20, CLCDPaneSelChAsgn::kUnassigned},
                              SPortCase{45, CLCDPaneSelChAsgn::kUnassigned}}) {
        PutLive(0x03030000, c.patch);
        Flush();
        EXPECT_EQ(pane->GetState(), c.state) << c.patch;
    }
    // Restores both units so that later tests see the original blocks.
    zira.Block() = saved;
    ziraB.Block() = savedB;
}

// A bus shows its first output port; the name follows an output patch
// written while the bus stays selected, with dots while more ports carry it.
TEST_F(FramePanesTest, ABusShowsItsOutputPortAndFollowsTheOutputPatch)
{
    ASSERT_NE(Open([](CHMILayoutBuilder& b) { b.Add<CLCDPaneSelChAsgn>(std::int16_t{202}, std::int16_t{28}); }),
              nullptr);
    auto* pane = First<CLCDPaneSelChAsgn>();
    ASSERT_NE(pane, nullptr);
    auto inkedIn = [this](int colour) {
        for (int x = 202; x < 382; ++x) {
            for (int y = 28; y < 38; ++y) {
                if (PixelIs(x, y, colour)) return true;
            }
        }
        return false;
    };
    constexpr prm::Address kOut82 = 0x0C510000; // CONSOLE OUT 2
    constexpr prm::Address kOut3 = 0x0C020000;  // ZIRA A OUT 3
    // The live value an output port holds when it is patched to the selected AUX, index 1.
    constexpr std::int32_t kAux2 = 8;
    // Clears every one of the 92 output ports already patched to that AUX, so the bus starts with
    // no port; port 81 here is 0x0C000000 | 81 << 16 = 0x0C510000, the same address as kOut82.
    for (std::uint32_t port = 0; port < 92; ++port) {
        if (live.Get(0x0C000000 | port << 16) == kAux2) PutLive(0x0C000000 | port << 16, -1);
    }
    ASSERT_TRUE(selected.Set(CTargetCh::kAux, 1));
    Flush();
    EXPECT_TRUE(inkedIn(10)); // "NO ASSIGN"
    EXPECT_FALSE(inkedIn(15));
    auto snapshot = [this] { return Pixels(202, 28, 180, 10); };
    // A single patched port swaps "NO ASSIGN" in colour 10 for the port name in colour 15.
    PutLive(kOut82, kAux2);
    Flush();
    EXPECT_TRUE(inkedIn(15));
    EXPECT_FALSE(inkedIn(10));
    const auto onePort = snapshot();
    // A second port changes the text but keeps the first port's name, so the pixels differ from
    // onePort.
    PutLive(kOut3, kAux2);
    Flush();
    const auto twoPorts = snapshot(); // "A: OUT 3..."
    EXPECT_NE(twoPorts, onePort);
    PutLive(kOut3, -1);
    Flush();
    // Removing the second port must restore the one-port pixels exactly.
    EXPECT_EQ(snapshot(), onePort);
    PutLive(kOut82, -1);
    Flush();
    EXPECT_TRUE(inkedIn(10));
}

// The rects the LCD hands to its display.
class RecordingDisplay : public CLCDDisplaySink {
public:
    // Keeps every rect the device hands over, so the tests can count how many blink steps reached
    // the display.
    void ShowRect(const SRect16& rect) override { shown.push_back(rect); }
    std::vector<SRect16> shown;
};

// An unassigned input channel blinks only while a port's lamp blinks, and a
// blink step redraws only when it shows or hides the text.
TEST_F(FramePanesTest, AnUnassignedChannelBlinksOnlyWhileAPortReportsOne)
{
    ASSERT_NE(Open([](CHMILayoutBuilder& b) { b.Add<CLCDPaneSelChAsgn>(std::int16_t{202}, std::int16_t{28}); }),
              nullptr);
    auto* pane = First<CLCDPaneSelChAsgn>();
    ASSERT_NE(pane, nullptr);
    RecordingDisplay display;
    device.SetDisplay(&display);
    auto inked = [this] {
        for (int x = 202; x < 382; ++x) {
            for (int y = 28; y < 38; ++y) {
                if (PixelIs(x, y, 10)) return true;
            }
        }
        return false;
    };
    // One blink step: the tick that reaches it, then the redraw and the hand-over.
    auto step = [this] {
        // Integer division gives the whole number of tick periods in one blink interval.
        Ticks(static_cast<int>(CLCDFrameBlinker::kIntervalMs / CHMIPeriodicalService::kTickPeriodMs));
        Ticks(1);
        device.OnPeriodical();
    };
    PutLive(0x03030000, -1);
    ASSERT_TRUE(selected.Set(CTargetCh::kCh, 3));
    Flush();
    // Hands the first draw over now, so that clearing `shown` afterwards leaves only what the
    // blink steps cause.
    device.OnPeriodical();
    // No port reports 1 (offline): "NO ASSIGN" stands still and nothing is shown again.
    EXPECT_EQ(pane->GetState(), CLCDPaneSelChAsgn::kUnassigned);
    EXPECT_FALSE(pane->GetBlinker().IsBlinking());
    EXPECT_TRUE(inked());
    display.shown.clear();
    // Four steps with no port blinking must neither hand over a rect nor hide the text.
    for (int i = 0; i < 4; ++i) step();
    EXPECT_TRUE(display.shown.empty());
    EXPECT_TRUE(inked());

    const struct {
        prm::Address port;
    } ports[] = {{CLCDPaneZiraStatus::kPortAAddress}, {CLCDPaneZiraStatus::kPortBAddress}};
    for (const auto& c : ports) {
        SCOPED_TRACE(c.port);
        PutSysAddress(c.port, CLCDPaneZiraStatus::kBlinkingState);
        Flush();
        ASSERT_TRUE(pane->GetBlinker().IsBlinking());
        EXPECT_FALSE(inked()); // phase 0 hides
        display.shown.clear();
        step(); // phase 1 shows
        EXPECT_TRUE(inked());
        // Only a step that changes between hidden and shown hands a rect over, so this first step
        // counts one.
        EXPECT_EQ(display.shown.size(), 1u);
        step(); // phase 2 looks like phase 1: nothing to show
        EXPECT_TRUE(inked());
        EXPECT_EQ(display.shown.size(), 1u);
        step(); // phase 0 hides again
        EXPECT_FALSE(inked());
        EXPECT_EQ(display.shown.size(), 2u);
        // The port stops reporting 1: the next step stops the blink with the text shown.
        PutSysAddress(c.port, 2);
        step();
        EXPECT_FALSE(pane->GetBlinker().IsBlinking());
        EXPECT_TRUE(inked());
        display.shown.clear();
        step();
        // Once the blink has stopped, a further step hands over nothing.
        EXPECT_TRUE(display.shown.empty());
    }
    // `display` is a local, so the device must drop its pointer before the test returns.
    device.SetDisplay(nullptr);
}

TEST_F(FramePanesTest, SelectedChannelNameShowsKindAndNumber)
{
    ASSERT_NE(Open([](CHMILayoutBuilder& b) { b.Add<CLCDPaneSelChName>(std::int16_t{202}, std::int16_t{4}); }),
              nullptr);
    EXPECT_EQ(GetTargetChKindName(CTargetCh::kCh), "CH");
    // A negative kind yields an empty name.
    EXPECT_EQ(GetTargetChKindName(-1), "");
    // CH 1 after the start: text in colour 15 left of x 202 + 30.
    Flush();
    bool inked = false;
    // Scans x 202 to 231 and y 4 to 25 for colour 15, the start of the "CH 1" text.
    for (int x = 202; x < 232 && !inked; ++x) {
        for (int y = 4; y < 26 && !inked; ++y) {
            inked = PixelIs(x, y, 15);
        }
    }
    EXPECT_TRUE(inked);
}

TEST_F(FramePanesTest, MeterColumnTakesTheLayoutOfTheScale)
{
    // Built before Open, so the pane finds the layouts whose scripts are compared below.
    CLCDFrameLayouts layouts{objects};
    ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                  b.Add<CLCDPaneFrameMeter>(std::int16_t{722}, std::int16_t{0}, std::int16_t{77}, std::int16_t{45});
              }),
              nullptr);
    auto* meter = First<CLCDPaneFrameMeter>();
    ASSERT_NE(meter, nullptr);
    const struct {
        std::int32_t scale;
        int type;
    } cases[] = {{1, 3}, {2, 5}, {0, 1}, {2, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        PutSysAddress(CLCDPaneFrameMeter::kScaleAddress, c.scale);
        Flush();
        EXPECT_EQ(meter->GetType(), c.type);
        EXPECT_EQ(meter->GetLayoutScript(), layouts.GetMeterLayout(c.type));
    }
}

// The meter column's bars follow the scale: L, C and R on slots 1, 3 and 2.
template <class L, class C, class R>
void ExpectMainBars(CHMIPane& column)
{
    // Children 0, 1 and 2 are the left, centre and right bars; a failed ASSERT below returns only
    // from this helper, not from the calling test.
    auto* left = dynamic_cast<L*>(column.GetChildren().At(0));
    auto* centre = dynamic_cast<C*>(column.GetChildren().At(1));
    auto* right = dynamic_cast<R*>(column.GetChildren().At(2));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(centre, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->GetListener().GetSlot(), 1);
    EXPECT_EQ(centre->GetListener().GetSlot(), 3);
    EXPECT_EQ(right->GetListener().GetSlot(), 2);
    EXPECT_EQ(left->GetRect().left, 16);
    EXPECT_EQ(centre->GetRect().left, 30);
    EXPECT_EQ(right->GetRect().left, 42);
    EXPECT_EQ(left->GetRect().top, 31);
    EXPECT_NE(left->GetListener().GetMeter(), nullptr);
}

TEST_F(FramePanesTest, MeterColumnShowsTheMainBarsOfItsScale)
{
    CLCDFrameLayouts layouts{objects};
    // The graphics and the built meter manager must exist before Open, so that each bar's listener
    // finds a meter.
    CLevelMeterGraphics graphics;
    CLevelMeterManager manager(&service);
    manager.Build();
    ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                  b.Add<CLCDPaneFrameMeter>(std::int16_t{722}, std::int16_t{0}, std::int16_t{77}, std::int16_t{381});
              }),
              nullptr);
    auto* column = First<CLCDPaneFrameMeter>();
    ASSERT_NE(column, nullptr);
    ExpectMainBars<CLCDPaneLvMeterVLF_L, CLCDPaneLvMeterVLF_C, CLCDPaneLvMeterVLF_R>(*column);
    // Slot 3 is the centre bar's slot, so that meter is active.
    EXPECT_TRUE(manager.GetMeter(3)->IsActive());
    PutSysAddress(CLCDPaneFrameMeter::kScaleAddress, 1);
    Flush();
    ExpectMainBars<CLCDPaneLvMeterVLF_BBC_L, CLCDPaneLvMeterVLF_BBC_C, CLCDPaneLvMeterVLF_BBC_R>(*column);
    PutSysAddress(CLCDPaneFrameMeter::kScaleAddress, 2);
    Flush();
    ExpectMainBars<CLCDPaneLvMeterVLF_NORDIC_L, CLCDPaneLvMeterVLF_NORDIC_C, CLCDPaneLvMeterVLF_NORDIC_R>(*column);
    // After two scale changes the column still has exactly three children, so each change replaces
    // the bars rather than adding to them.
    EXPECT_EQ(column->CountChildren(), 3);
}

} // namespace
