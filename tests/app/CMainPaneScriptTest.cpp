/*
 * Checks the panel built from CMainPaneScript in the launched app: pane ids and root rectangles of
 * the frames, keys and channel strips; each key's image, labels, key id and LED control; strip
 * layouts 0 to 5; LED values and blinking; and the events keys, faders, LCD and wheel send to the
 * m_hmi and m_surface doubles. Helpers search the pane tree depth-first by pane id, by key id, or
 * for the switch key that owns a value control. Later tests compare the script's raw little-endian
 * bytes and read pixel colours back from the root bitmap.
 */
#include "app/panel/CMainPaneScript.h"

#include "AppTestSupport.h"
#include "app/link/COnlineManager.h"
#include "app/panel/CLEDBlinkServer.h"
#include "app/panel/CPaneEmuChStripFrame.h"
#include "app/panel/CPanePanelChStrip.h"
#include "app/panel/CPanePanelFader.h"
#include "app/panel/CPanePanelSwLED.h"
#include "app/panel/CPaneRoot.h"
#include "framework/LMidiSystem.h"
#include "framework/LValueCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PanelTest : public test::AppFixture {
protected:
    void SetUp() override { Launch(); }

    CPaneEmuChStripFrame& Strips()
    {
        // The strip frame is found by the pane id its class declares, on each call rather than
        // once.
        auto* strips = dynamic_cast<CPaneEmuChStripFrame*>(Root()->FindPane(CPaneEmuChStripFrame::kPaneId));
        EXPECT_NE(strips, nullptr);
        return *strips;
    }

    // Every pane under the root with the id.
    std::vector<LPane*> All(int32_t id)
    {
        std::vector<LPane*> found;
        // Starts below the root: the root itself is never matched.
        Collect(Root(), id, found);
        return found;
    }

    // Depth-first: each child is checked, then its subtree, before the next sibling, so panes come
    // back in tree order.
    static void Collect(LPane* pane, int32_t id, std::vector<LPane*>& found)
    {
        for (LPane* c = pane->GetFirstChild(); c; c = c->GetNextSibling()) {
            if (c->GetId() == id) found.push_back(c);
            Collect(c, id, found);
        }
    }

    // The key whose control has the id, in the frame with that pane id.
    CPanePanelSwLED* KeyIn(int32_t frameId, int32_t ctrlId)
    {
        // Returns null when either the frame or the control is missing, so callers can ASSERT on
        // the result.
        LPane* frame = Root()->FindPane(frameId);
        if (!frame) return nullptr;
        LValueCtrl* ctrl = frame->FindValueCtrl(ctrlId);
        if (!ctrl) return nullptr;
        return KeyOf(frame, ctrl);
    }

    // Depth-first like Collect; the first key whose owned control is ctrl is returned, or null if
    // none is.
    static CPanePanelSwLED* KeyOf(LPane* pane, LValueCtrl* ctrl)
    {
        for (LPane* c = pane->GetFirstChild(); c; c = c->GetNextSibling()) {
            if (auto* key = dynamic_cast<CPanePanelSwLED*>(c); key && key->GetOwnedCtrl() == ctrl) return key;
            if (CPanePanelSwLED* key = KeyOf(c, ctrl)) return key;
        }
        return nullptr;
    }

    void Click(int x, int y)
    {
        // Press and release at the same point, with no drag between.
        View()->UserPress(x, y);
        View()->UserRelease(x, y);
    }
};

TEST_F(PanelTest, MainWindowPanes)
{
    LPane* lcd = Root()->FindPane(1000);
    ASSERT_NE(lcd, nullptr);
    // The LCD pane is 800 x 480 at (11, 11).
    EXPECT_EQ(lcd->GetFrame(), (LRect{11, 11, 811, 491}));
    EXPECT_EQ(Root()->FindPane(1001)->GetFrame(), (LRect{0, 502, 965, 685}));
    EXPECT_EQ(Root()->FindPane(1003)->GetFrame(), (LRect{814, 50, 965, 502}));
    // 1001 is the strip section along the bottom and 1003 the key frame at the right.
    EXPECT_EQ(All(1002).size(), 2u); // the AUX layer key in each frame
    // A key takes one cell of its image: CH DISP 64 x 28 at (11, 23) in its frame.
    CPanePanelSwLED* chDisp = KeyIn(1003, 11401);
    ASSERT_NE(chDisp, nullptr);
    // The root rect is the frame origin plus the group offset, (814 + 11, 50 + 23) = (825, 73),
    // with the key's 64 x 28 size.
    EXPECT_EQ(chDisp->GetRootRect(), (LRect{825, 73, 889, 101}));
    EXPECT_EQ(chDisp->GetKeyId(), 0x0C01);
    auto* labelled = dynamic_cast<CPanePanelSwLEDwTS*>(chDisp);
    ASSERT_NE(labelled, nullptr);
    EXPECT_STREQ(labelled->GetLabel1(), "CH DISP");
}

// The key with the key id under a pane.
CPanePanelSwLED* KeyWithId(LPane* pane, uint16_t keyId)
{
    // Same depth-first order as KeyOf, matched on key id; the first match wins, so a key id found
    // in both frames must be searched from its frame's pane.
    for (LPane* c = pane->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (auto* key = dynamic_cast<CPanePanelSwLED*>(c); key && key->GetKeyId() == keyId) return key;
        if (CPanePanelSwLED* key = KeyWithId(c, keyId)) return key;
    }
    return nullptr;
}

TEST_F(PanelTest, PanelKeysHaveTheirPlacesImagesLabelsAndLeds)
{
    struct Case {
        int32_t frame;
        uint16_t keyId;
        LPoint at; // on the root: frame, group and key offsets added
        int32_t image;
        const char* label1;
        const char* label2;
        int32_t led;
    };
    const Case cases[] = {
        // Key frame: screen keys in the group at (11, 23) of the frame at (814, 50).
        {1003, 0x0C01, {825, 73}, 135, "CH DISP", nullptr, 401},
        {1003, 0x0C00, {825, 102}, 135, "METER", nullptr, 400},
        {1003, 0x0C02, {825, 131}, 135, "INT FX", nullptr, 402},
        {1003, 0x0C03, {825, 160}, 135, "EXT FX", nullptr, 403},
        {1003, 0x0C04, {825, 189}, 135, "PATCHBAY", nullptr, 404},
        {1003, 0x0C05, {890, 73}, 135, "DCA", "GROUP", 405},
        {1003, 0x0C06, {890, 102}, 135, "MUTE", "GROUP", 406},
        {1003, 0x0C0B, {890, 131}, 135, "TALKBACK/", "OSC", 411},
        {1003, 0x0C0C, {890, 160}, 135, "MONITOR", nullptr, 412},
        {1003, 0x1100, {890, 189}, 135, "HELP", nullptr, 417},
        // Edit keys at (11, 174).
        {1003, 0x0D00, {825, 224}, 136, "GATE/EXP", nullptr, 413},
        {1003, 0x0D01, {825, 243}, 136, "COMP", nullptr, 414},
        {1003, 0x0D02, {890, 224}, 136, "EQ", nullptr, 415},
        {1003, 0x0D03, {890, 243}, 136, "SENDS", nullptr, 416},
        // Scene keys at (11, 245); the four without an LED share control 11000 + 65535.
        {1003, 0x0C07, {825, 295}, 181, "SCENE", nullptr, 407},
        {1003, 0x1101, {825, 330}, 159, "PREV", nullptr, 65535},
        {1003, 0x1102, {890, 330}, 159, "NEXT", nullptr, 65535},
        {1003, 0x1103, {825, 355}, 160, "RECALL", nullptr, 65535},
        {1003, 0x1104, {890, 355}, 160, "STORE", nullptr, 65535},
        // Common keys, in each frame.
        {1003, 0x1105, {825, 423}, 182, "SENDS", "ON FADER", 418},
        {1003, 0x0800, {825, 465}, 134, "CH", "1-16", 0},
        {1003, 0x0801, {868, 465}, 134, "CH", "17-32", 1},
        {1003, 0x0802, {911, 465}, 134, "AUX", "Mtx/Dca", 2},
        {1004, 0x1105, {825, 423}, 182, "SENDS", "ON FADER", 418},
        {1004, 0x0802, {911, 465}, 134, "AUX", "Mtx/Dca", 2},
        // Sends-on-fader frame: AUX keys at (33, 82), MTX keys at (33, 256).
        {1004, 0x0E00, {847, 132}, 134, "1", nullptr, 600},
        {1004, 0x0E03, {847, 219}, 134, "4", nullptr, 603},
        {1004, 0x0E04, {890, 132}, 134, "5", nullptr, 604},
        {1004, 0x0E07, {890, 219}, 134, "8", nullptr, 607},
        {1004, 0x0F00, {847, 306}, 134, "1", nullptr, 700},
        {1004, 0x0F01, {847, 335}, 134, "2", nullptr, 701},
        {1004, 0x0F02, {890, 306}, 134, "3", nullptr, 702},
        {1004, 0x0F03, {890, 335}, 134, "4", nullptr, 703},
    };
    // Each row is checked from its own frame, since some key ids appear in both 1003 and 1004.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " key " << std::hex << c.keyId);
        LPane* frame = Root()->FindPane(c.frame);
        ASSERT_NE(frame, nullptr);
        CPanePanelSwLED* key = KeyWithId(frame, c.keyId);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetRootRect().TopLeft(), c.at);
        ASSERT_NE(key->GetImageRef().Get(), nullptr);
        EXPECT_EQ(key->GetImageRef().Get()->GetNumber(), c.image);
        auto* labelled = dynamic_cast<CPanePanelSwLEDwTS*>(key);
        ASSERT_NE(labelled, nullptr);
        EXPECT_STREQ(labelled->GetLabel1(), c.label1);
        // A null label2 in the table means the key must have no second label at all, not an empty
        // one.
        if (c.label2) {
            EXPECT_STREQ(labelled->GetLabel2(), c.label2);
        } else {
            EXPECT_EQ(labelled->GetLabel2(), nullptr);
        }
        ASSERT_NE(key->GetOwnedCtrl(), nullptr);
        // The owned control's id is the LED number plus 11000, so the four keys without an LED all
        // have control 76535.
        EXPECT_EQ(key->GetOwnedCtrl()->GetId(), 11000 + c.led);
    }

    // The ONLINE key above the frames.
    auto* online = dynamic_cast<CPanePanelSwOnline*>(KeyWithId(Root(), 0xFFFF));
    // Searched from the root, 0xFFFF finds the ONLINE key above both frames.
    ASSERT_NE(online, nullptr);
    EXPECT_EQ(online->GetRootRect().TopLeft(), (LPoint{825, 9}));
    EXPECT_EQ(online->GetImageRef().Get()->GetNumber(), 155);
    EXPECT_EQ(online->GetOwnedCtrl()->GetId(), 11900);
}

TEST_F(PanelTest, StripLayouts)
{
    struct Case {
        int32_t layout;
        int32_t strips;
        int32_t mainStrip;
    };
    // Strip count and MAIN index per layout: 0 to 2 give 25 strips, 3 gives 13, 4 and 5 give 17,
    // and MAIN is the last strip in each.
    const Case cases[] = {{0, 25, 24}, {1, 25, 24}, {2, 25, 24}, {3, 13, 12}, {4, 17, 16}, {5, 17, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        Strips().SetLayout(c.layout);
        EXPECT_EQ(Strips().GetLayout(), c.layout);
        for (int32_t s = 0; s < c.strips; ++s) {
            // Strip s is pane 3000 + s; SEL 5000 + s and controls 10000 + s and 11200 + s exist on
            // every strip, while number 4000 + s and control 11300 + s exist only off MAIN.
            auto* strip = dynamic_cast<CPanePanelChStrip*>(Root()->FindPane(3000 + s));
            ASSERT_NE(strip, nullptr) << s;
            EXPECT_EQ(strip->GetStripIndex(), s);
            const bool isMain = dynamic_cast<CPanePanelChStripMain*>(strip) != nullptr;
            EXPECT_EQ(isMain, s == c.mainStrip);
            EXPECT_NE(Root()->FindPane(5000 + s), nullptr);
            EXPECT_EQ(Root()->FindPane(4000 + s) != nullptr, !isMain);
            EXPECT_NE(Root()->FindValueCtrl(10000 + s), nullptr);
            EXPECT_NE(Root()->FindValueCtrl(11200 + s), nullptr);
            EXPECT_EQ(Root()->FindValueCtrl(11300 + s) != nullptr, !isMain);
        }
        // The id just past the last strip must not exist, so a layout with fewer strips leaves
        // none of the old ones behind.
        EXPECT_EQ(Root()->FindPane(3000 + c.strips), nullptr);
    }
}

TEST_F(PanelTest, StripLayoutsPlaceTheirFramesAndMainStrip)
{
    // Strips sit 36 apart in their sunken frame at y 13; every frame's and the
    // strip section's client area starts 2 pixels in.
    auto inFrame = [](int frameX, int position) {
        return LPoint{2 + frameX + 2 + 36 * position, 502 + 2 + 13 + 2};
    };
    // MAIN sits on the strip section itself, not in a frame: (920, 519).
    const LPoint mainOnSection{2 + 918, 502 + 2 + 15};
    struct Place {
        int32_t strip;
        LPoint at;
    };
    struct Case {
        int32_t layout;
        std::vector<Place> places;
    };
    const Case cases[] = {
        {0, {{0, inFrame(7, 0)}, {7, inFrame(7, 7)}, {8, inFrame(303, 0)}, {16, inFrame(599, 0)}, {24, mainOnSection}}},
        {1, {{0, inFrame(7, 0)}, {12, inFrame(448, 0)}, {23, inFrame(448, 11)}, {24, mainOnSection}}},
        {2, {{0, inFrame(7, 0)}, {15, inFrame(7, 15)}, {16, inFrame(592, 0)}, {24, mainOnSection}}},
        {3, {{0, inFrame(7, 0)}, {12, mainOnSection}}},
        {4, {{0, inFrame(163, 0)}, {8, inFrame(460, 0)}, {16, inFrame(867, 0)}}},
        {5, {{0, inFrame(163, 0)}, {8, inFrame(460, 0)}, {12, inFrame(613, 0)}, {15, inFrame(613, 3)}, {16, inFrame(867, 0)}}},
    };
    for (const Case& c : cases) {
        Strips().SetLayout(c.layout);
        for (const Place& p : c.places) {
            SCOPED_TRACE(testing::Message() << "layout " << c.layout << " strip " << p.strip);
            LPane* strip = Root()->FindPane(3000 + p.strip);
            ASSERT_NE(strip, nullptr);
            EXPECT_EQ(strip->GetRootRect().TopLeft(), p.at);
        }
    }

    // A channel strip's own panes: number, SEL, SOLO and MUTE.
    Strips().SetLayout(3);
    // Strip 5 in layout 3's first frame, from which the offsets below are measured.
    const LPoint s = inFrame(7, 5);
    ASSERT_NE(Root()->FindPane(4005), nullptr);
    // The number, SEL, SOLO and MUTE panes all sit 3 pixels right of the strip's origin, stacked
    // downward at 2, 13, 30 and 47.
    EXPECT_EQ(Root()->FindPane(4005)->GetRootRect(), LRect::FromSize(s.x + 3, s.y + 2, 28, 8));
    ASSERT_NE(Root()->FindPane(5005), nullptr);
    EXPECT_EQ(Root()->FindPane(5005)->GetRootRect().TopLeft(), (LPoint{s.x + 3, s.y + 13}));
    CPanePanelSwLED* solo = KeyIn(3005, 11205);
    CPanePanelSwLED* mute = KeyIn(3005, 11305);
    ASSERT_NE(solo, nullptr);
    ASSERT_NE(mute, nullptr);
    EXPECT_EQ(solo->GetRootRect().TopLeft(), (LPoint{s.x + 3, s.y + 30}));
    EXPECT_EQ(mute->GetRootRect().TopLeft(), (LPoint{s.x + 3, s.y + 47}));
    // The low byte of the key id is the strip index: 0x0B05 and 0x0A05 for strip 5.
    EXPECT_EQ(solo->GetKeyId(), 0x0B05);
    EXPECT_EQ(mute->GetKeyId(), 0x0A05);
    EXPECT_EQ(mute->GetImageRef().Get()->GetNumber(), 156);
}

TEST_F(PanelTest, LayoutThreeLeavesThirteenStrips)
{
    Strips().SetLayout(0);
    ASSERT_NE(Root()->FindPane(3020), nullptr);
    Strips().SetLayout(3);
    int count = 0;
    // Ids up to 3029 are counted so any strip left over from layout 0 would show.
    for (int32_t s = 0; s < 30; ++s) count += Root()->FindPane(3000 + s) != nullptr;
    EXPECT_EQ(count, 13);
    EXPECT_EQ(Root()->FindPane(3020), nullptr);
    EXPECT_EQ(Root()->FindPane(4012), nullptr); // the MAIN strip has no number
    // Strip 11 sits at 36 x 11 in the frame at (7, 13), 2 pixels in each.
    EXPECT_EQ(Root()->FindPane(3011)->GetRootRect().TopLeft(), (LPoint{2 + 7 + 2 + 36 * 11, 502 + 2 + 13 + 2}));
}

TEST_F(PanelTest, LayoutOutsideTheRangeLeavesNoStrips)
{
    // Outside 0 to 5 the strip frame is left with no children at all.
    Strips().SetLayout(6);
    EXPECT_EQ(Strips().CountChildren(), 0);
    Strips().SetLayout(-1);
    EXPECT_EQ(Strips().CountChildren(), 0);
}

TEST_F(PanelTest, LedValuesReachEveryKeyWithTheControl)
{
    CPanePanelSwLED* layerA = KeyIn(1003, 11000);
    CPanePanelSwLED* layerB = KeyIn(1004, 11000);
    ASSERT_NE(layerA, nullptr);
    ASSERT_NE(layerB, nullptr);
    // One SetCtrlValue reaches the AUX layer key in both frames, since each has its own key on
    // control 11000.
    EXPECT_TRUE(Root()->SetCtrlValue(11000, 1));
    EXPECT_EQ(layerA->GetLedState(), 1);
    EXPECT_EQ(layerB->GetLedState(), 1);
    // LED state 1 shows as cell index 2 of the key's image.
    EXPECT_EQ(layerA->GetStateIndex(), 2);

    // DCA GROUP exists only in the key frame; 7 is kept as 2 (blinking).
    CPanePanelSwLED* dca = KeyIn(1003, 11405);
    ASSERT_NE(dca, nullptr);
    EXPECT_EQ(KeyIn(1004, 11405), nullptr);
    EXPECT_TRUE(Root()->SetCtrlValue(11405, 7));
    EXPECT_EQ(dca->GetLedState(), 2);
}

TEST_F(PanelTest, BlinkingKeysFollowTheSharedPhase)
{
    CPanePanelSwLED* dca = KeyIn(1003, 11405);
    ASSERT_NE(dca, nullptr);
    Tick(); // the first millisecond tick only takes the time
    // Setting 2 makes the key show the server's current phase at once, without waiting for a
    // toggle.
    const uint8_t phase = CLEDBlinkServer::Get()->GetPhase();
    (void)Root()->SetCtrlValue(11405, 2);
    EXPECT_EQ(dca->GetValue(0), phase); // at once, the current phase
    // After 40 ticks the phase has changed and the key's value follows it.
    for (int i = 0; i < 40; ++i) Tick();
    EXPECT_NE(CLEDBlinkServer::Get()->GetPhase(), phase);
    EXPECT_EQ(dca->GetValue(0), CLEDBlinkServer::Get()->GetPhase());
    (void)Root()->SetCtrlValue(11405, 1);
    EXPECT_EQ(dca->GetValue(0), 1);
}

TEST_F(PanelTest, KeysSendPressAndReleaseEvenOutside)
{
    Click(830, 80); // CH DISP
    EXPECT_EQ(m_hmi.events, (std::vector<std::string>{"down 257", "up 257"}));
    m_hmi.events.clear();
    // Dragging off the key and releasing elsewhere still sends the release, so no press is left
    // unmatched.
    View()->UserPress(830, 80);
    View()->UserDrag(100, 100);
    View()->UserRelease(100, 100);
    EXPECT_EQ(m_hmi.events, (std::vector<std::string>{"down 257", "up 257"}));
    // The value is never toggled by a click.
    EXPECT_EQ(KeyIn(1003, 11401)->GetLedState(), 0);
}

TEST_F(PanelTest, StripKeysAddTheStripIndex)
{
    Strips().SetLayout(4);
    // Strip 3's MUTE is found through its control 11303 inside strip pane 3003.
    auto* mute3 = dynamic_cast<CPanePanelChSwLED*>(KeyOf(Root()->FindPane(3003), Root()->FindValueCtrl(11303)));
    ASSERT_NE(mute3, nullptr);
    // The strip key id is 0x0A00 plus strip index 3.
    EXPECT_EQ(mute3->GetKeyId(), 0x0A03);
    const LRect r = mute3->GetRootRect();
    EXPECT_EQ(r.Size(), (LSize{29, 16}));
    // Clicked 5 pixels inside its 29 x 16 rectangle.
    Click(r.left + 5, r.top + 5);
    EXPECT_EQ(m_hmi.events, (std::vector<std::string>{"down 771", "up 771"}));
}

TEST_F(PanelTest, SelKeyShowsNoTargetCell)
{
    // The surface double reports strip 2 as assigned.
    m_surface.assigned = 2;
    Strips().SetLayout(4);
    auto* sel2 = dynamic_cast<CPanePanelChSelSwLED*>(Root()->FindPane(5002));
    auto* sel3 = dynamic_cast<CPanePanelChSelSwLED*>(Root()->FindPane(5003));
    ASSERT_NE(sel2, nullptr);
    ASSERT_NE(sel3, nullptr);
    (void)Root()->SetCtrlValue(11103, 1);
    (void)Root()->SetCtrlValue(11102, 1);
    // With both LEDs on, the assigned strip's SEL shows cell 2 and the other strip's shows cell 4.
    EXPECT_EQ(sel2->GetStateIndex(), 2);
    EXPECT_EQ(sel3->GetStateIndex(), 4);
}

TEST_F(PanelTest, FadersSendOnlyTheUsersMoves)
{
    Strips().SetLayout(4);
    // The loop keeps looking along strip 1's children until it finds a fader.
    auto* fader = dynamic_cast<CPanePanelFader*>(Root()->FindPane(3001)->GetFirstChild());
    for (LPane* c = Root()->FindPane(3001)->GetFirstChild(); c && !fader; c = c->GetNextSibling()) {
        fader = dynamic_cast<CPanePanelFader*>(c);
    }
    ASSERT_NE(fader, nullptr);
    // 300 is set but kept as 255, and a value set by code sends no surface event.
    EXPECT_TRUE(Root()->SetCtrlValue(10001, 300));
    EXPECT_EQ(fader->GetValue(0), 255);
    EXPECT_TRUE(m_surface.events.empty());
    // The knob at the top: drag it down by its travel's half.
    const LRect knob = fader->GetStoredKnobRect();
    EXPECT_EQ(knob.Height(), 22);
    const LRect r = fader->GetRootRect();
    View()->UserPress(r.left + 7, r.top + 5);
    // Dragged 32 pixels down from the knob; only the user's drag sends move events, and the last
    // one is checked.
    View()->UserDrag(r.left + 7, r.top + 5 + 32);
    View()->UserRelease(r.left + 7, r.top + 5 + 32);
    ASSERT_FALSE(m_surface.events.empty());
    EXPECT_EQ(m_surface.events.back(), "move 1 127");
    // A click beside the knob neither jumps nor drags.
    m_surface.events.clear();
    // Pressed near the bottom, away from the knob at the top, then dragged: no event at all.
    View()->UserPress(r.left + 7, r.bottom - 2);
    View()->UserDrag(r.left + 7, r.bottom - 10);
    View()->UserRelease(r.left + 7, r.bottom - 10);
    EXPECT_TRUE(m_surface.events.empty());
}

TEST_F(PanelTest, OnlineKeyFollowsTheLink)
{
    LValueCtrl* led = Root()->FindValueCtrl(11900);
    ASSERT_NE(led, nullptr);
    struct Case {
        int32_t state;
        int32_t value;
    };
    // Link state 1 shows 1; 0 and 2 show 0; 3 to 6 show 2. The last case returns to 0 for the test
    // below.
    const Case cases[] = {{1, 1}, {0, 0}, {2, 0}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        m_app->GetLink().SetState(c.state);
        EXPECT_EQ(led->GetValue(0), c.value);
    }
    // Pressed while connecting: the link closes.
    m_app->GetLink().SetState(COnlineManager::kStateConnect);
    // (830, 15) lies on the ONLINE key at (825, 9).
    Click(830, 15);
    EXPECT_EQ(m_app->GetLink().GetState(), COnlineManager::kStateClosing);
    // Closing the link sends no key events to the HMI.
    EXPECT_TRUE(m_hmi.events.empty());
}

TEST_F(PanelTest, OnlineKeyWithCancelledDialogStaysOffline)
{
    // The dialog is not confirmed here, so the link stays offline and keeps no candidates.
    Click(830, 15);
    EXPECT_EQ(m_app->GetLink().GetState(), COnlineManager::kStateOffline);
    EXPECT_TRUE(m_app->GetLink().Candidates().empty());
}

TEST(PaneRootStatic, WheelSteps)
{
    // Steps are truncated toward zero: 0.5 gives 0 and -2.5 gives -2.
    EXPECT_EQ(CPaneRoot::WheelSteps(0.5), 0);
    EXPECT_EQ(CPaneRoot::WheelSteps(1.0), 1);
    EXPECT_EQ(CPaneRoot::WheelSteps(-2.5), -2);
    EXPECT_EQ(CPaneRoot::WheelSteps(3.0), 3);
}

} // namespace

namespace {

class OnlineKeyTest : public PanelTest {
protected:
    // Adds a virtual MIDI source; it is listed only after the devices are read again.
    void AddInput(const char* name, int32_t id)
    {
        auto* backEnd = dynamic_cast<platform::MidiBackEndVirtual*>(&m_app->GetMidi().GetBackEnd());
        ASSERT_NE(backEnd, nullptr);
        platform::MidiBackEndVirtual::EndpointDesc desc;
        desc.uniqueId = id;
        desc.name = name;
        desc.hasEntity = false;
        desc.hasDevice = false;
        (void)backEnd->AddSource(desc);
    }
};

TEST_F(OnlineKeyTest, ConfirmedDialogConnectsThroughTheConsolesPorts)
{
    AddInput("Other Synth", 1);
    AddInput("KQ-52", 2);
    AddInput("KQ-52 Port 2", 3);
    // Read again so all three sources are listed before the dialog looks for them.
    m_app->GetMidi().Rescan();
    // Accepts the dialog with Return, drains posted work, then queues answer 7 for the save
    // question that follows.
    m_windows.SetModalDriver([this](platform::HeadlessWindow& window) {
        window.UserPressReturn();
        m_loop.RunPending();
        // From the console (the dialog's default): do not save the document first.
        m_windows.QueueMessageBoxAnswer(7);
    });
    Click(830, 15);
    EXPECT_EQ(m_app->GetLink().GetState(), COnlineManager::kStateConnect);
    std::vector<std::string> names;
    for (const COnlineDeviceList& candidate : m_app->GetLink().Candidates()) names.emplace_back(candidate.name.c_str());
    // Other Synth is left out; both KQ-52 sources are candidates, in the order they were added.
    EXPECT_EQ(names, (std::vector<std::string>{"KQ-52", "KQ-52 Port 2"}));
}

TEST_F(PanelTest, LcdAndWheelReachTheConsole)
{
    // LCD positions are reported relative to the LCD pane's origin (11, 11): a press at (111, 61)
    // arrives as (100, 50).
    View()->UserPress(111, 61);
    View()->UserDrag(121, 71);
    View()->UserRelease(121, 71);
    // A move comes before down, and the drag's position is reported twice before up.
    EXPECT_EQ(m_hmi.lcd, (std::vector<std::string>{"move 100 50", "down", "move 110 60", "move 110 60", "up"}));
    m_surface.encoder = true;
    // 2.5 becomes 2 steps and 0.5 becomes 0, as WheelSteps truncates.
    View()->UserWheel(2.5, 300, 600);
    View()->UserWheel(0.5, 300, 600);
    // A turn of less than a step turns by 0 steps.
    EXPECT_EQ(m_surface.events, (std::vector<std::string>{"turn 6 2", "turn 6 0"}));
}

} // namespace

namespace {

void PutU32(std::vector<uint8_t>& bytes, uint32_t v)
{
    // Least significant byte first: 0x01020304 gives 04 03 02 01.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& bytes, uint16_t v)
{
    // Low byte first, then high byte.
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
}

TEST(MainPaneScriptBytes, MainStripScript)
{
    // The reference table from these draw services supplies the factory indices the script
    // encodes.
    LDrawServices services(test::AppTempDir("script-bytes").string());
    LPaneScriptRefs& refs = services.ScriptRefs();
    CMainPaneScript scripts(refs);
    std::vector<uint8_t> expected;
    // Appends one key record: byte 2, factory index, x, y, two zero 16-bit fields, control factory
    // index, zero storage, bytes 0 and 2, then image, key id and LED, all little-endian.
    auto key = [&](LPaneFactory factory, int16_t x, int16_t y, int32_t image, uint16_t keyId, uint16_t led) {
        expected.push_back(2);
        PutU32(expected, refs.AddFactory(factory));
        PutU16(expected, static_cast<uint16_t>(x));
        PutU16(expected, static_cast<uint16_t>(y));
        PutU16(expected, 0);
        PutU16(expected, 0);
        PutU32(expected, refs.AddCtrlFactory(&LValueCtrlChar::Factory));
        PutU32(expected, 0); // own storage
        expected.push_back(0);
        expected.push_back(2);
        PutU32(expected, static_cast<uint32_t>(image));
        PutU16(expected, keyId);
        PutU16(expected, led);
    };
    key(&CPanePanelChSelSwLED::Factory, 3, 13, 157, 0x0900, 100);
    key(&CPanePanelChSwLED::Factory, 3, 30, 158, 0x0B00, 200);
    // Then the fader record: factory index, four 16-bit values, short control factory, zero
    // storage, 0 and 255, and a closing 0 byte.
    expected.push_back(2);
    PutU32(expected, refs.AddFactory(&CPanePanelFader::Factory));
    for (const uint16_t v : {11, 67, 15, 86}) PutU16(expected, v);
    PutU32(expected, refs.AddCtrlFactory(&LValueCtrlShort::Factory));
    PutU32(expected, 0);
    PutU16(expected, 0);
    PutU16(expected, 255);
    expected.push_back(0);
    const auto script = scripts.MainStrip();
    // The script's bytes must match exactly, byte for byte and in order.
    EXPECT_EQ(std::vector<uint8_t>(script.begin(), script.end()), expected);
}

TEST(MainPaneScriptBytes, LayoutsAndKeyTables)
{
    // Layout 3 has three entries; layouts -1 and 6, outside 0 to 5, give empty lists.
    EXPECT_EQ(StripLayout(3).size(), 3u);
    EXPECT_TRUE(StripLayout(-1).empty());
    EXPECT_TRUE(StripLayout(6).empty());
    ASSERT_EQ(PanelKeyGroupsA().size(), 3u);
    EXPECT_EQ(PanelKeyGroupsA()[0].keys.size(), 10u);
    // The second scene key has LED 65535, the value for keys without an LED.
    EXPECT_EQ(PanelKeyGroupsA()[2].keys[1].led, 65535);
    ASSERT_EQ(PanelKeyGroupsB().size(), 2u);
    EXPECT_EQ(PanelKeyGroupsB()[0].keys[7].keyId, 0x0E07);
    EXPECT_EQ(PanelLayerKeys()[2].paneId, 1002);
    EXPECT_EQ(PanelSofKey().keyId, 0x1105);
}

} // namespace

namespace {

int WhitePixels(const LPaneRoot& root, const LRect& r)
{
    int n = 0;
    // Counts pixels in r whose low 24 bits are 0xFFFFFF, ignoring the top byte.
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) n += (root.Bitmap().GetPixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    return n;
}

TEST_F(PanelTest, ChannelNumbersShowTheStripsChannel)
{
    m_surface.assigned = 2; // AUX, index 2
    ASSERT_EQ(Strips().GetLayout(), 4); // built at launch, before the channel was assigned
    LPane* numbered = Root()->FindPane(4002);
    LPane* empty = Root()->FindPane(4003);
    ASSERT_NE(numbered, nullptr);
    ASSERT_NE(empty, nullptr);
    // The glue asks the number display to redraw once the strip has its channel.
    EXPECT_EQ(WhitePixels(*Root(), numbered->GetRootRect()), 0);
    // Refresh draws the number now that strip 2 is assigned; strip 3 stays blank.
    numbered->Refresh();
    EXPECT_GT(WhitePixels(*Root(), numbered->GetRootRect()), 4);
    EXPECT_EQ(WhitePixels(*Root(), empty->GetRootRect()), 0);
    // "MAIN" above the MAIN strip.
    EXPECT_GT(WhitePixels(*Root(), LRect::FromSize(867 + 2, 502 + 2 + 3, 35, 9)), 4);
}

// The rows of r (relative to its top) that hold a pixel of the colour.
std::vector<int32_t> RowsWithColour(const LPaneRoot& root, const LRect& r, uint32_t colour)
{
    std::vector<int32_t> rows;
    // Each row is listed once, at its first matching pixel, so the result is ascending and has no
    // duplicates.
    for (int32_t y = r.top; y < r.bottom; ++y) {
        for (int32_t x = r.left; x < r.right; ++x) {
            if ((root.Bitmap().GetPixel(x, y) & 0xFFFFFF) == colour) {
                rows.push_back(y - r.top);
                break;
            }
        }
    }
    return rows;
}

TEST_F(PanelTest, KeyLabelsAreCentredInTheirKeyAndColouredByTheLed)
{
    // Unlit labels are drawn in kUnlit and lit ones in kLit.
    constexpr uint32_t kUnlit = 0xD9D5CE;
    constexpr uint32_t kLit = 0x1B1B1B;
    // Keys of 28 rows: one line from row 14 - 4, two lines from 14 - 9 and 14 + 1, 8 rows each.
    CPanePanelSwLED* chDisp = KeyIn(1003, 11401);
    CPanePanelSwLED* dcaGroup = KeyIn(1003, 11405);
    ASSERT_NE(chDisp, nullptr);
    ASSERT_NE(dcaGroup, nullptr);
    ASSERT_EQ(chDisp->GetRootRect().Height(), 28);
    ASSERT_EQ(dcaGroup->GetRootRect().Height(), 28);
    // True when every row lies in one of the half-open bands; an empty list passes.
    auto within = [](const std::vector<int32_t>& rows, std::initializer_list<std::pair<int32_t, int32_t>> bands) {
        for (const int32_t row : rows) {
            bool inside = false;
            for (const auto& [first, end] : bands) inside = inside || (row >= first && row < end);
            if (!inside) return false;
        }
        return true;
    };

    chDisp->Refresh();
    dcaGroup->Refresh();
    const std::vector<int32_t> oneLine = RowsWithColour(*Root(), chDisp->GetRootRect(), kUnlit);
    ASSERT_FALSE(oneLine.empty());
    // One line: 14 - 4 = 10 up to 10 + 8 = 18.
    EXPECT_TRUE(within(oneLine, {{10, 18}}));
    EXPECT_TRUE(RowsWithColour(*Root(), chDisp->GetRootRect(), kLit).empty());
    const std::vector<int32_t> twoLines = RowsWithColour(*Root(), dcaGroup->GetRootRect(), kUnlit);
    ASSERT_FALSE(twoLines.empty());
    // Two lines: 14 - 9 = 5 up to 13, and 14 + 1 = 15 up to 23.
    EXPECT_TRUE(within(twoLines, {{5, 13}, {15, 23}}));
    // The first and last rows show both lines were drawn, not just one.
    EXPECT_TRUE(within({twoLines.front()}, {{5, 13}}));
    EXPECT_TRUE(within({twoLines.back()}, {{15, 23}}));

    EXPECT_TRUE(Root()->SetCtrlValue(11401, 1));
    chDisp->Refresh();
    const std::vector<int32_t> lit = RowsWithColour(*Root(), chDisp->GetRootRect(), kLit);
    // Lit, the same rows change colour: the label keeps its place and only its colour follows the
    // LED.
    EXPECT_EQ(lit, oneLine);
    EXPECT_TRUE(RowsWithColour(*Root(), chDisp->GetRootRect(), kUnlit).empty());
}

} // namespace
