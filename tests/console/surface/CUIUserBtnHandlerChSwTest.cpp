/*
 * Tests for CUIUserBtnHandlerChSw, the CH EDIT user-button functions. While its button is held,
 * such a function takes over the panel's SEL keys, so a SEL press switches a parameter of that
 * strip's channel instead of selecting it. The fixture builds the selected channel, the selected
 * aux and a panel layer on layer 0, applies the layer with ticks, and then initialises the
 * user-button manager. Tests check the parameters written, the captions and sub-display, the SEL
 * lamps, the hand-over between held buttons, locks, and preamp addresses that follow the input
 * board type.
 */
#include "console/surface/CUIUserBtnHandlerChSw.h"

#include "UserBtnTestSupport.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/surface/CUIPanelLayer.h"
#include "console/surface/CUISelectedAux.h"
#include "console/surface/CUISelectedCh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

class CSelLampPanel : public test::CRecLedPanel {
public:
    // Only the last state per strip is kept.
    void SetPanelSelLamp(int strip, int state) override { sel[strip] = state; }
    std::map<int, int> sel;
};

// Builds the address of one strip parameter, always with sub-index 0.
prm::Address StripPrm(int block, int index, int param) { return prm::MakeAddress(block, index, 0, param); }

// The panel layer on layer 0 (CH 1-16), a user-button manager, and CH EDIT
// functions assigned to buttons by the tests.
class UserBtnChSwTest : public testing::Test, public test::CUserBtnFixture {
protected:
    UserBtnChSwTest()
    {
        SetPanelOutput(&panel);
        selected.Start();
        aux.Start();
        SelectPanelHandlers(false);
        layer.RequestLayer(0);
        service.Tick(3);
        manager.Init();
    }
    ~UserBtnChSwTest() override { SetPanelOutput(nullptr); }

    // CH EDIT item on a button, applied at once.
    CUIUserBtnHandlerChSw& AssignChEdit(int button, int item)
    {
        Assign(button, 8, item);
        // The assignment takes effect on the rebuild this tick runs. Casting to a reference throws
        // std::bad_cast if the button holds another handler type.
        service.Tick();
        return dynamic_cast<CUIUserBtnHandlerChSw&>(*manager.GetHandler(button));
    }
    void ToLayer(int n)
    {
        // Three ticks, as in the constructor, are enough for the layer change to apply.
        layer.RequestLayer(n);
        service.Tick(3);
    }
    // Presses the SEL key of a strip on the current layer.
    void Sel(int strip) { layer.OnStripKeyDown(CUIPanelLayer::kSelGroup, strip); }
    // True while the sub-display is showing the user-button CH EDIT layer.
    [[nodiscard]] bool CaptionShown() { return &display.manager.GetCurrentLayer() == &display.ubChEd; }

    CSelLampPanel panel;
    CUISelectedCh selected{&service};
    CUISelectedAux aux{selected, &service};
    CUIPanelLayer layer{selected, aux, &service};
    CUIUserBtnManager manager;
};

TEST_F(UserBtnChSwTest, CompSwTogglesTheCompressorOfACh)
{
    auto& comp = AssignChEdit(2, 3);
    // The button down returns false, but the handler takes over the SEL keys and shows its
    // caption.
    EXPECT_FALSE(manager.OnButtonDown(2)); // the key itself passes on
    EXPECT_EQ(PanelHandlers().sel, static_cast<CUIPanelChSelHandler*>(&comp));
    EXPECT_TRUE(CaptionShown());
    Sel(1);
    // SEL on strip 1 switches CH 2's parameter 39 and names the channel it edited.
    EXPECT_EQ(live.Get(StripPrm(prm::kBlockCh, 1, 39)), 1);
    EXPECT_STREQ(comp.GetCaption(), "COMP");
    EXPECT_TRUE(SubDisplayShown());
    EXPECT_TRUE(comp.GetEditedChannel().Equals(CTargetCh::kCh, 1));
    service.Tick();
    // After the tick, bit 1 of the switch set is on and strip 1 blinks; strip 0's switch is off,
    // so its lamp is off.
    EXPECT_EQ(comp.GetSwitchSet(), 1u << 1);
    EXPECT_EQ(panel.sel[1], kLampBlink);
    EXPECT_EQ(panel.sel[0], kLampOff);
}

TEST_F(UserBtnChSwTest, CompSwTogglesTheLimiterOfAnAux)
{
    auto& comp = AssignChEdit(2, 3);
    ToLayer(2); // AUX 1-8 on strips 0-7
    EXPECT_FALSE(manager.OnButtonDown(2));
    Sel(0);
    // On an AUX strip the same item switches parameter 61 and is captioned LIMITER.
    EXPECT_EQ(live.Get(StripPrm(prm::kBlockAux, 0, 61)), 1);
    EXPECT_STREQ(comp.GetCaption(), "LIMITER");
    EXPECT_EQ(comp.GetKindMask(), 512u);
}

TEST_F(UserBtnChSwTest, GateSwChangesNothingOnAnAuxWithoutAGate)
{
    (void)AssignChEdit(4, 2);
    ToLayer(2);
    const std::int32_t before = live.Get(StripPrm(prm::kBlockAux, 0, 16));
    EXPECT_FALSE(manager.OnButtonDown(4));
    Sel(0);
    // An AUX strip has no gate, so the value and the sub-display are left alone.
    EXPECT_EQ(live.Get(StripPrm(prm::kBlockAux, 0, 16)), before);
    EXPECT_FALSE(SubDisplayShown());
    // On a CH it switches the gate.
    ToLayer(0);
    Sel(0);
    EXPECT_EQ(live.Get(StripPrm(prm::kBlockCh, 0, 16)), 1);
}

TEST_F(UserBtnChSwTest, PhaseUsesTheNormalInvertTexts)
{
    auto& phase = AssignChEdit(0, 1);
    EXPECT_STREQ(phase.GetCaption(), "PHASE");
    EXPECT_STREQ(phase.GetSelCaption(), "PHASE SW");
    EXPECT_EQ(phase.GetFormatter(), &UIValueFormatters().phase);
    EXPECT_FALSE(manager.OnButtonDown(0));
    Sel(3);
    EXPECT_EQ(live.Get(StripPrm(prm::kBlockCh, 3, 4)), 1);
    // A second SEL on the same strip switches the value back to 0.
    Sel(3);
    EXPECT_EQ(live.Get(StripPrm(prm::kBlockCh, 3, 4)), 0);
}

TEST_F(UserBtnChSwTest, TheLowerHeldButtonOwnsTheSelKeysAndReleasingHandsThemOn)
{
    Assign(1, 8, 1); // PHASE SW
    Assign(4, 8, 2); // GATE SW
    // Both assignments are applied by one rebuild on this tick.
    service.Tick();  // one rebuild makes both
    auto* phase = manager.GetHandler(1);
    auto* gate = manager.GetHandler(4);
    CUIPanelChSelHandler* standard = PanelHandlers().sel;
    (void)manager.OnButtonDown(4);
    (void)manager.OnButtonDown(1);
    // With both held, button 1, the lower number, owns the SEL keys, whatever the order of the
    // presses.
    EXPECT_EQ(PanelHandlers().sel, dynamic_cast<CUIPanelChSelHandler*>(phase));
    (void)manager.OnButtonUp(1);
    // Releasing button 1 hands the SEL keys to button 4, which is still held, and the caption
    // stays up.
    EXPECT_EQ(PanelHandlers().sel, dynamic_cast<CUIPanelChSelHandler*>(gate));
    EXPECT_TRUE(CaptionShown());
    (void)manager.OnButtonUp(4);
    EXPECT_EQ(PanelHandlers().sel, standard);
    EXPECT_FALSE(CaptionShown());
    // Released, the SEL keys select again.
    Sel(5);
    // Two ticks let the SEL key's selection request apply.
    service.Tick(2);
    EXPECT_TRUE(selected.Equals(CTargetCh::kCh, 5));
}

TEST_F(UserBtnChSwTest, TheCaptionIsCentredOnTheUserButtonLayer)
{
    (void)AssignChEdit(0, 5); // PAD SW
    (void)manager.OnButtonDown(0);
    ASSERT_TRUE(CaptionShown());
    const int width = display.font.GetStringWidth("[SEL]:") + display.font.GetStringWidth("PAD SW");
    // The expected text span starts at left and runs for width pixels. The scan finds the leftmost
    // and rightmost pixels drawn in the caption pen; the first must lie within 2 pixels of left,
    // and the last must lie among the span's last 3 columns.
    const int left = (CLCDSubDispLayer::kWidth - width) / 2;
    int first = CLCDSubDispLayer::kWidth;
    int last = -1;
    for (int y = 0; y < CLCDSubDispLayer::kHeight; ++y) {
        for (int x = 0; x < CLCDSubDispLayer::kWidth; ++x) {
            if (*display.ubChEd.Device().PixelAddress(x, y) == CUIUserBtnHandlerChSw::kCaptionPen) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    EXPECT_GE(first, left);
    EXPECT_LE(first, left + 2);
    EXPECT_LT(last, left + width);
    EXPECT_GT(last, left + width - 4);
    (void)manager.OnButtonUp(0);
    // Releasing the button deactivates the caption layer.
    EXPECT_FALSE(display.ubChEd.IsActive());
}

TEST_F(UserBtnChSwTest, ReleasingRestoresTheStandardSelLeds)
{
    (void)AssignChEdit(0, 3);
    PutLive(StripPrm(prm::kBlockCh, 0, 39), 1); // CH 1, the selected channel, compressor on
    service.Tick();
    (void)manager.OnButtonDown(0);
    // While held, the lamps show the switch state, so CH 1 blinks because its compressor is on.
    EXPECT_EQ(panel.sel[0], kLampBlink);
    (void)manager.OnButtonUp(0);
    // After release, the standard lamps return and light only the selected channel's strip.
    EXPECT_EQ(panel.sel[0], kLampOn); // the selected channel's strip
    EXPECT_EQ(panel.sel[1], kLampOff);
}

TEST_F(UserBtnChSwTest, ALockedChannelRefusesWithTheLocksReport)
{
    (void)AssignChEdit(0, 3);
    PutUser(user_rights::WithSub(user_rights::kChannelAccess, 2), 0);
    (void)manager.OnButtonDown(0);
    Sel(2);
    // The user's channel access for CH 3 is refused, so the compressor stays off.
    EXPECT_EQ(live.Get(StripPrm(prm::kBlockCh, 2, 39)), 0);
    EXPECT_TRUE(SubDisplayShown()); // "OPERATION DENIED"
}

TEST_F(UserBtnChSwTest, SetUnityResetsTheStripsFader)
{
    (void)AssignChEdit(0, 4);
    PutLive(StripPrm(prm::kBlockCh, 6, 8), -300);
    service.Tick();
    (void)manager.OnButtonDown(0);
    Sel(6);
    // The fader value of -300 is set back to 0.
    EXPECT_EQ(live.Get(StripPrm(prm::kBlockCh, 6, 8)), 0);
}

TEST_F(UserBtnChSwTest, PreampSwitchesFollowTheInputBoardType)
{
    auto& p48 = AssignChEdit(0, 0);
    CUIPanelChStrip& strip = layer.GetLayerStrip(0);
    const int port = strip.GetPatchedPort();
    ASSERT_GE(port, 0);
    const prm::Address boardType = prm::MakeAddress(prm::kBlockInPort, port, 0, 0);
    struct SCase {
        std::int32_t type;
        prm::Address param; // none: the board has no phantom power switch
    };
    // A kind-1 board uses parameter 3, a kind-3 board uses parameter 13, and a kind-2 board has no
    // switch.
    const SCase cases[] = {{1, 3}, {3, 13}, {2, prm::kNoAddress}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        PutLive(boardType, c.type);
        service.Tick();
        ASSERT_EQ(strip.GetInputBoardType(), c.type);
        const SPrmOfstAddr address = p48.GetSwitchPrm(strip);
        if (c.param == prm::kNoAddress) {
            EXPECT_FALSE(address.IsValid());
            continue;
        }
        // The address keeps the parameter as a base plus the strip's input-port cell, so it
        // follows the strip's patched port.
        EXPECT_EQ(address.base, c.param);
        EXPECT_EQ(address.cell, &strip.GetCell(CTargetChServer::ECell::kInputPort));
        EXPECT_EQ(address.GetAddress(), prm::MakeAddress(prm::kBlockInPort, port, 0, static_cast<int>(c.param)));
    }
    // An output strip has no preamp.
    ToLayer(2);
    // Strip 0 on layer 2 is an output strip, so there is no address.
    EXPECT_FALSE(p48.GetSwitchPrm(layer.GetLayerStrip(0)).IsValid());
}

} // namespace
