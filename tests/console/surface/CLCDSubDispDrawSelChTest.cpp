/*
 * Tests the sub-display drawers that work on the selected channel or on another target. They cover
 * the switch drawer's toggle and the cases where it refuses, the strip text before a caption, a
 * drawer taking the V server that is current when it is built, and a drawer attached from a layout
 * to its control pane. CRefusingStore turns down every clamped write, so a toggle through it must
 * fail and leave the live value alone. The fixture starts its CUISelectedCh so that drawers with
 * no target fall back to it.
 */
#include "console/surface/CLCDSubDispDrawSelCh.h"

#include "SurfaceTestSupport.h"
#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CUICtrlPrmTargetCh.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/params/CTargetCh.h"
#include "console/surface/CUICtrlPrm.h"
#include "console/surface/CUISelectedCh.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr prm::Address kEqOnCh1 = 0x04000036;

// A store that takes no write.
class CRefusingStore : public CDspSceneRW {
public:
    using CDspSceneRW::CDspSceneRW;
    // Refuses every write, whatever the address and value.
    bool SetClamped(prm::Address /*address*/, std::int32_t /*value*/) override { return false; }
};

class DrawSelChTest : public testing::Test, public test::CSurfaceFixture {
protected:
    DrawSelChTest() { selected.Start(); }
    CUISelectedCh selected{&service};
};

TEST_F(DrawSelChTest, TheSwitchDrawerTogglesAndShowsItsParameter)
{
    CLCDSubDispDrawSelChSW sw;
    EXPECT_STREQ(sw.GetCaption(), "SW");
    EXPECT_EQ(sw.GetFormatter(), &UIValueFormatters().offOn);
    // With no target set, the drawer works on the fixture's selected channel.
    EXPECT_EQ(sw.GetTarget(), &selected);
    const std::int32_t before = live.Get(kEqOnCh1);
    std::int32_t now = -1;
    // The new value comes back through `now`: 0 turns into 1 and any other value into 0.
    EXPECT_TRUE(sw.ToggleSwitch(kEqOnCh1, &now));
    EXPECT_EQ(now, before == 0 ? 1 : 0);
    EXPECT_EQ(live.Get(kEqOnCh1), now);
    EXPECT_TRUE(SubDisplayShown());
}

TEST_F(DrawSelChTest, TheSwitchDrawerRefusesWhatItCannotToggle)
{
    CLCDSubDispDrawSelChSW sw;
    // Offset 200 in this parameter block is not a parameter, so nothing is toggled.
    EXPECT_FALSE(sw.ToggleSwitch(0x04000000 | 200));  // no such parameter
    sw.SetKindMask(0x400);                            // AUX sends: a DCA has none
    const CTargetCh dca(CTargetCh::kDca, 0);
    sw.SetTarget(&dca);
    EXPECT_FALSE(sw.ToggleSwitch(kEqOnCh1));
    // Passing null goes back to the selected channel.
    sw.SetTarget(nullptr);
    EXPECT_EQ(sw.GetTarget(), &selected);

    // Wraps the mix scene and its extras, so reads still work while every write is refused.
    CRefusingStore refusing(prm::MixSceneSpan(Mix(), prm::kMixSceneSize), Extras());
    SetCurrentPrmRW(&refusing);
    const std::int32_t before = live.Get(kEqOnCh1);
    EXPECT_FALSE(sw.ToggleSwitch(kEqOnCh1));
    EXPECT_EQ(live.Get(kEqOnCh1), before);
    EXPECT_FALSE(SubDisplayShown());
    // Puts the live store back so that later writes go through again.
    SetCurrentPrmRW(&live);
}

TEST_F(DrawSelChTest, TheStripComesBeforeTheCaption)
{
    CLCDSubDispDrawSelCh2S draw("EQ", nullptr, "ON");
    draw.Show(1);
    // The caption line is wider than "EQ ON" alone: "CH1 " stands before it.
    int right = -1;
    // Records the rightmost pixel drawn in the caption pen within rows 3 to 16.
    for (int y = 3; y < 17; ++y)
        for (int x = 0; x < CLCDSubDispLayer::kWidth; ++x)
            if (*display.prm.Device().PixelAddress(x, y) == CLCDSubDispPrmDraw::kCaptionPen) right = std::max(right, x);
    // The width "EQ ON" alone would take: a margin of 3, "EQ", 1 pixel, then " ON".
    const int plain = 3 + fonts.font14pl.GetStringWidth("EQ") + 1 + fonts.font14pl.GetStringWidth(" ON");
    EXPECT_GT(right, plain);
}

TEST_F(DrawSelChTest, TheTargetDrawerFollowsTheVServer)
{
    CTargetChServer server;
    SetTargetChVServer(&server);
    // Built while the server is set, so it keeps that server after it is cleared.
    CLCDSubDispDrawTargetChV2S onServer;
    SetTargetChVServer(nullptr);
    CLCDSubDispDrawTargetChV2S onSelected;
    EXPECT_EQ(onServer.GetTarget(), &server);
    EXPECT_EQ(onSelected.GetTarget(), &selected);
}

// A control pane that is its own cursor frame.
class CFramedHolder : public CHMIPaneCtrlHolder, public CLCDCursorFrame {
public:
    CFramedHolder(CDataStream& stream, CHMIPane* parent) : CHMIPaneCtrlHolder(stream, parent), CLCDCursorFrame(this, this)
    {
        // Registers this pane in the build context, so the attach command that follows attaches
        // its drawer here.
        HMIBuildContext().pane = this;
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CFramedHolder>(stream, parent);
    }
};

TEST_F(DrawSelChTest, AnAttachedDrawerShowsItsControlsValue)
{
    static const char* const kCaption = "PAN";
    CHMILayoutBuilder b;
    b.Add<CFramedHolder>(0, 0, &CUICtrlPrm::Create).U32(0x04000009);  // CH 1 pan
    // The attach command's arguments are the caption, the formatter and a null second string.
    b.Add<LayoutCmdAttachCursorObject>(&CLCDSubDispDrawSelCh2S::Make)
        .Str(kCaption)
        .Ref(static_cast<const CUIValueFormatter*>(&UIValueFormatters().pan))
        .Str(static_cast<const char*>(nullptr));
    b.End();
    CHMILayout layout(b.Take());
    std::unique_ptr<CHMIPane> root(BuildStream(&layout));
    auto* holder = dynamic_cast<CFramedHolder*>(root.get());
    ASSERT_NE(holder, nullptr);
    auto* drawer = dynamic_cast<CLCDSubDispDrawSelCh2S*>(holder->GetAttached());
    ASSERT_NE(drawer, nullptr);
    EXPECT_STREQ(drawer->GetCaption(), "PAN");
    EXPECT_EQ(drawer->GetFormatter(), &UIValueFormatters().pan);
    EXPECT_FALSE(SubDisplayShown());
    // The sub display shows only once the target has been forwarded to the holder.
    holder->ForwardTargetToHolder();
    EXPECT_TRUE(SubDisplayShown());
    for (const auto factory : {&CLCDSubDispPrmDraw::Make, &CLCDSubDispPrmDraw2S::Make, &CLCDSubDispDrawSelCh::Make,
                               &CLCDSubDispDrawTargetChV2S::Make}) {
        // Each factory must produce an object derived from CLCDSubDispPrmDraw.
        std::unique_ptr<CLCDCursorAttachment> made(factory());
        EXPECT_NE(dynamic_cast<CLCDSubDispPrmDraw*>(made.get()), nullptr);
    }
}

} // namespace
