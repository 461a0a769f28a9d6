/*
 * Checks when a channel key pressed while a popup is open closes that popup. SEL closes it and
 * selects the strip; SOLO can close it without being used up; both act only with the preference
 * parameter on. The fixture pins the panel layer state to layer 0 and builds a one-window LCD
 * layout to open as the popup. The solo fixture adds the real panel layer on layer 0, with
 * select-with-solo turned on.
 */
#include "console/surface/CUIPopupChannelKeys.h"

#include "SurfaceTestSupport.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/params/PrmNumbers.h"
#include "console/surface/CModelConfig.h"
#include "console/surface/CUIPanelLayer.h"
#include "console/surface/CUISelectedAux.h"
#include "console/surface/CUISelectedCh.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The panel on its first layer (CH 1-16).
class CFirstLayer : public CUIPanelLayerState {
public:
    int GetCurrentLayer() const override { return 0; }
    int GetLastUserPosition() const override { return -1; }
    int GetLastFixedLayer() const override { return 0; }
};

class PopupChannelKeysTest : public test::CLCDTest, public test::CSurfaceFixture {
protected:
    PopupChannelKeysTest()
    {
        SelectModelConfig(0);
        SetPanelLayerState(&layer);
        selected.Start();
        CHMILayoutBuilder b;
        b.Add<CLCDWindow>(std::int16_t{1}, std::int16_t{46}, std::int16_t{200}, std::int16_t{100}, nullptr,
                          static_cast<const SHMIDrawScript*>(nullptr))
            .End();
        b.BuildInto(layout);
    }
    ~PopupChannelKeysTest() override { SetPanelLayerState(nullptr); }

    CFirstLayer layer;
    CUISelectedCh selected{&service};
    CHMILayout layout;
};

TEST_F(PopupChannelKeysTest, SelKeyClosesThePopupAndSelectsTheStrip)
{
    CHMIWindow* popup = OpenWindowFromStream(&layout);
    ASSERT_NE(popup, nullptr);
    // Without the preference the key is not the popup's.
    PutUser(0x18000017, 0);
    // 512 + 2 is SEL on strip 2.
    EXPECT_FALSE(ClosePopupOnChannelKey(popup, 512 + 2));
    PutUser(0x18000017, 1);
    // SOLO and other keys are never used up.
    EXPECT_FALSE(ClosePopupOnChannelKey(popup, 640 + 2));
    EXPECT_FALSE(ClosePopupOnChannelKey(popup, 256));
    EXPECT_TRUE(ClosePopupOnChannelKey(popup, 512 + 2));
    service.Tick(2);
    Ticks(2);
    // Once the ticks run, no window is left open and strip 2's channel is selected.
    EXPECT_EQ(Group().GetFront(), nullptr);
    EXPECT_EQ(selected.GetKind(), CTargetCh::kCh);
    EXPECT_EQ(selected.GetIndex(), 2);
}

// The real panel layer on layer 0, its handlers current.
class PopupSoloKeyTest : public PopupChannelKeysTest {
protected:
    PopupSoloKeyTest()
    {
        aux.Start();
        SelectPanelHandlers(false);
        panel.RequestLayer(0);
        service.Tick(3);
        PutUser(0x18000017, 1);
        PutUser(CUIPanelLayer::kSelectWithSolo, 1);
    }
    [[nodiscard]] bool SoloKeyCloses(int strip)
    {
        CHMIWindow* popup = OpenWindowFromStream(&layout);
        EXPECT_NE(popup, nullptr);
        Ticks(1);
        EXPECT_FALSE(ClosePopupOnChannelKey(popup, 640 + strip)); // never used up
        Ticks(2);
        const bool closed = Group().GetFront() != popup;
        // The popup is closed here if the key left it open, so each call starts with no popup.
        if (!closed) (void)popup->RequestClose();
        Ticks(2);
        return closed;
    }

    CUISelectedAux aux{selected, &service};
    CUIPanelLayer panel{selected, aux, &service};
};

TEST_F(PopupSoloKeyTest, ASoloKeyClosesThePopupOnlyForAStripWhoseSoloIsOff)
{
    ASSERT_EQ(PanelHandlers().solo, &panel.AsSolo());
    EXPECT_TRUE(SoloKeyCloses(2));
    // With solo on for strip 2, its SOLO key leaves the popup open.
    PutLive(prm::MakeAddress(prm::kBlockCh, 2, 0, prm::kStripSolo), 1);
    service.Tick(2);
    EXPECT_FALSE(SoloKeyCloses(2));
    EXPECT_TRUE(SoloKeyCloses(3));
    PutUser(CUIPanelLayer::kSelectWithSolo, 0);
    // With select-with-solo off, or later with the preference off, the popup stays open.
    EXPECT_FALSE(SoloKeyCloses(3));
    PutUser(CUIPanelLayer::kSelectWithSolo, 1);
    PutUser(0x18000017, 0);
    EXPECT_FALSE(SoloKeyCloses(3));
}

} // namespace
