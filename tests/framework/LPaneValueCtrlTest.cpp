/*
 * Drives the pane controls through an LPaneRoot, sending mouse down, drag and up events in root
 * coordinates. The tests check press state, attached value controls, image cells and slider knob
 * geometry. The fixture makes a temporary folder with LDrawServices over it. WritePng saves gray
 * images there, so that images registered by number can size toggle and button panes when
 * ReadProperties runs with an empty stream. Click sends the full down, drag and up sequence of a
 * user press to whichever control lies under the points.
 */
#include "framework/LPaneValueCtrl.h"

#include "framework/LDrawServices.h"
#include "framework/LPaneRoot.h"
#include "DrawTestSupport.h"
#include "WindowTestSupport.h"
#include "platform/BitmapContext.h"

#include <string>
#include <vector>

namespace {

class ControlTest : public test::WindowFixture {
protected:
    ControlTest() : m_folder(test::TempDir("pane-controls")), m_draw(m_folder.string())
    {
        // An empty stream lets ReadProperties run with nothing to read. The tests also use this to
        // finish panes created directly rather than from a script.
        LDataStreamPane none({}, LPaneScriptRefs{});
        m_root.ReadProperties(none);
    }

    void WritePng(const std::string& name, int32_t w, int32_t h)
    {
        // Each pixel is opaque gray. The stride passed below is w * 4 bytes for one 32-bit pixel
        // per column.
        std::vector<uint32_t> pixels(static_cast<size_t>(w * h), 0xFF808080);
        auto surface = platform::ImageSurface::WrapARGB(pixels.data(), w, h, w * 4);
        ASSERT_TRUE(surface);
        ASSERT_TRUE(surface->SavePng((m_folder / name).string()));
    }

    void Click(LPoint down, LPoint up)
    {
        m_root.MouseDown(0, down);
        m_root.MouseDrag(0, up);
        m_root.MouseUp(0, up);
    }

    std::filesystem::path m_folder;
    LDrawServices m_draw;
    LPaneRoot m_root{nullptr, {0, 0, 200, 150}};
};

TEST_F(ControlTest, ReleaseOutsideTheButtonRunsOnlyThePressAction)
{
    auto* button = new LPaneButton(&m_root, LRect::FromSize(10, 10, 30, 20));
    int presses = 0;
    int releases = 0;
    // The user word is handed to the press action, so each press adds 1.
    button->SetPressAction([&](LPaneButton&, uint32_t word) { presses += static_cast<int>(word); });
    button->SetReleaseAction([&](LPaneButton&, uint32_t) { ++releases; });
    button->SetUserWord(1);

    m_root.MouseDown(0, {15, 15});
    EXPECT_TRUE(button->IsPressed());
    m_root.MouseDrag(0, {100, 100});
    EXPECT_FALSE(button->IsPressed());  // shown released while off the button
    m_root.MouseDrag(0, {16, 16});
    EXPECT_TRUE(button->IsPressed());
    m_root.MouseDrag(0, {100, 100});
    // Releasing off the button runs no release action, and the press count stays at the one press.
    m_root.MouseUp(0, {100, 100});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0);
    EXPECT_FALSE(button->IsPressed());

    Click({15, 15}, {20, 20});
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(releases, 1);
}

TEST_F(ControlTest, ToggleOnReleaseAlternatesOnlyWhenReleasedOverIt)
{
    WritePng("Toggle.png", 12, 40);
    m_draw.Images().Register(140, "Toggle.png", false);
    auto* toggle = new LPaneImgBtn2sV(&m_root, LRect::FromSize(10, 10, 0, 0), 140);
    LDataStreamPane none({}, LPaneScriptRefs{});
    toggle->ReadProperties(none);
    // A 40-pixel-high image split into four cells gives cells 10 high, so cell 3 starts at y 30.
    EXPECT_EQ(toggle->GetSize(), (LSize{12, 10}));  // four cells of 10
    EXPECT_EQ(toggle->GetCell(3), (LPoint{0, 30}));
    LValueCtrlChar control(0, 1);
    toggle->Attach(control);

    std::vector<int32_t> values;
    Click({12, 12}, {12, 12});
    values.push_back(control.GetValue(0));
    Click({12, 12}, {12, 12});
    values.push_back(control.GetValue(0));
    // The control only flips when released over the toggle. Point (13, 13) is still inside it, so
    // the fourth click flips it again.
    Click({12, 12}, {150, 12});  // released outside
    values.push_back(control.GetValue(0));
    Click({12, 12}, {13, 13});
    values.push_back(control.GetValue(0));
    EXPECT_EQ(values, (std::vector<int32_t>{1, 0, 0, 1}));

    // Four states: off 0, off pressed 1, on 2, on pressed 3.
    EXPECT_EQ(toggle->GetStateIndex(), 2);
    m_root.MouseDown(0, {12, 12});
    EXPECT_EQ(toggle->GetStateIndex(), 3);
    m_root.MouseUp(0, {12, 12});
    // The release over the toggle flips it from on to off, giving state 0.
    EXPECT_EQ(toggle->GetStateIndex(), 0);
}

TEST_F(ControlTest, TwoStateToggleHasHalfHeightCells)
{
    WritePng("Toggle2.png", 12, 40);
    m_draw.Images().Register(141, "Toggle2.png", false);
    auto* toggle = new LPaneImgBtn2sV(&m_root, LRect::FromSize(10, 10, 0, 0), 141);
    toggle->SetFourState(false);
    LDataStreamPane none({}, LPaneScriptRefs{});
    toggle->ReadProperties(none);
    EXPECT_EQ(toggle->GetSize(), (LSize{12, 20}));
    // With two states the cells are 40 / 2 = 20 high. The pressed states share the cell of their
    // unpressed state, so cells 2 and 3 both sit at y 20 and cell 1 at y 0.
    EXPECT_EQ(toggle->GetCell(2), (LPoint{0, 20}));
    EXPECT_EQ(toggle->GetCell(3), (LPoint{0, 20}));
    EXPECT_EQ(toggle->GetCell(1), (LPoint{0, 0}));
}

TEST_F(ControlTest, PlainImageButtonShowsItsHalves)
{
    WritePng("Button.png", 16, 30);
    m_draw.Images().Register(142, "Button.png", false);
    auto* button = new LPaneImgBtn(&m_root, LRect::FromSize(0, 0, 0, 0), 142);
    LDataStreamPane none({}, LPaneScriptRefs{});
    button->ReadProperties(none);
    // The 30-pixel image is split into two halves of 15.
    EXPECT_EQ(button->GetSize(), (LSize{16, 15}));
    EXPECT_EQ(button->GetCell(1), (LPoint{0, 15}));
    LPoint offset{};
    EXPECT_NE(button->GetImage(offset), nullptr);
    EXPECT_EQ(offset, (LPoint{0, 0}));
    m_root.MouseDown(0, {1, 1});
    offset = {};
    (void)button->GetImage(offset);
    // While pressed, the image is read from the lower half.
    EXPECT_EQ(offset, (LPoint{0, 15}));
    EXPECT_EQ(button->GetLastState(), 1);
    m_root.MouseUp(0, {1, 1});
}

TEST_F(ControlTest, ToggleBuiltFromAScriptReadsItsControlAndImage)
{
    WritePng("Script.png", 10, 40);
    m_draw.Images().Register(143, "Script.png", false);
    LPaneScriptRefs refs;
    LPaneScriptBuilder script(refs);
    // The control record and its values follow the rectangle, ending with image 143 registered
    // above. Their order must match what the factories read.
    script.Create(&LPaneImgBtn2sV::Factory).Rect(5, 6, 0, 0).Ctrl(&LValueCtrlChar::Factory).U32(0).I8(0).I8(1).I32(143);
    script.SetId(77).End();
    const auto bytes = script.Take();
    LDataStreamPane stream(bytes, refs);
    auto* toggle = dynamic_cast<LPaneImgBtn2sV*>(BuildPanesFromScript(stream, &m_root, nullptr));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->GetId(), 77);
    // The frame comes from the 10 x 40 image split into four cells of 10.
    EXPECT_EQ(toggle->GetFrame(), LRect::FromSize(5, 6, 10, 10));
    ASSERT_NE(toggle->GetOwnedCtrl(), nullptr);
    Click({6, 7}, {6, 7});
    EXPECT_EQ(toggle->GetValue(0), 1);
}

class Fader : public LPaneSliderV {
public:
    Fader(LPane* parent, const LRect& rect) : LPaneSliderV(parent, rect) { SetKnobHeight(10); }
};

TEST_F(ControlTest, SliderKnobFollowsTheValue)
{
    auto* fader = new Fader(&m_root, LRect::FromSize(20, 20, 20, 110));
    LValueCtrlShort control(0, 100);
    fader->Attach(control);
    // The travel is the height less the knob: 110 - 10 = 100.
    EXPECT_EQ(fader->GetTravel(), 100);
    EXPECT_EQ(fader->GetKnobRect(100), (LRect{0, 0, 20, 10}));
    EXPECT_EQ(fader->GetKnobRect(0), (LRect{0, 100, 20, 110}));
    // Value 100 puts the knob at the top. Value 33 gives a top of 100 - 33 = 67, and inverting
    // gives a top of 33.
    EXPECT_EQ(fader->GetKnobRect(33), (LRect{0, 67, 20, 77}));
    fader->SetInverted(true);
    EXPECT_EQ(fader->GetKnobRect(33), (LRect{0, 33, 20, 43}));
}

TEST_F(ControlTest, PressOffTheKnobJumpsAndOnTheKnobKeepsTheGrab)
{
    auto* fader = new Fader(&m_root, LRect::FromSize(20, 20, 20, 110));
    LValueCtrlShort control(0, 100);
    (void)control.SetValue(100);
    fader->Attach(control);
    control.SetPrimaryListener(fader);  // as for a control the fader owns
    fader->Refresh();  // draws the knob at the top
    ASSERT_EQ(fader->GetStoredKnobRect(), (LRect{0, 0, 20, 10}));

    m_root.MouseDown(0, {25, 20 + 80});
    // Root y 100 is local y 80 in the fader at y 20. The knob's top goes to 80 - 5 = 75, so the
    // value is 100 - 75 = 25.
    EXPECT_EQ(control.GetValue(0), 25);  // the knob's centre is at the pointer
    m_root.MouseUp(0, {25, 100});
    ASSERT_EQ(fader->GetStoredKnobRect(), (LRect{0, 75, 20, 85}));

    m_root.MouseDown(0, {25, 20 + 78});  // 3 below the knob's top
    EXPECT_EQ(control.GetValue(0), 25);
    // The grab stays 3 below the top, so local 50 gives a top of 47 and a value of 100 - 47 = 53.
    m_root.MouseDrag(0, {25, 20 + 50});
    EXPECT_EQ(control.GetValue(0), 53);
    m_root.MouseDrag(0, {25, 400});
    EXPECT_EQ(control.GetValue(0), 0);  // clamped
    m_root.MouseUp(0, {25, 400});
}

TEST_F(ControlTest, SliderWithAnEmptyRangeStaysAtTheTop)
{
    auto* fader = new Fader(&m_root, LRect::FromSize(20, 20, 20, 110));
    LValueCtrlShort control(5, 5);
    fader->Attach(control);
    // With min equal to max there is nothing to travel, so the knob stays at top 0 and drags leave
    // the value at 5.
    EXPECT_EQ(fader->GetKnobRect(5).top, 0);
    m_root.MouseDown(0, {25, 90});
    m_root.MouseDrag(0, {25, 40});
    EXPECT_EQ(control.GetValue(0), 5);
    m_root.MouseUp(0, {25, 40});
}

TEST_F(ControlTest, ProgramAssignmentsReachEveryMatchingControlWithoutCallbacks)
{
    auto* a = new LPaneButton(&m_root, LRect::FromSize(0, 0, 10, 10));
    auto* b = new LPaneButton(a, LRect::FromSize(0, 0, 5, 5));
    auto* ca = new LValueCtrlShort(0, 10);
    auto* cb = new LValueCtrlShort(0, 10);
    ca->SetId(7);
    cb->SetId(7);
    LDataStreamPane none({}, LPaneScriptRefs{});
    a->SetOwnedCtrl(none, ca);
    b->SetOwnedCtrl(none, cb);
    int callbacks = 0;
    a->LValueCtrlOwner::SetCallback([&](LValueCtrlOwner&, int32_t) { ++callbacks; });
    // Pane b is a child of a, so the pre-order search finds ca first.
    EXPECT_EQ(m_root.FindValueCtrl(7), ca);
    EXPECT_TRUE(m_root.SetCtrlValue(7, 4));
    EXPECT_EQ(ca->GetValue(0), 4);
    EXPECT_EQ(cb->GetValue(0), 4);
    // Assignments made by the program set both controls without running a's callback.
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(m_root.SetCtrlValue(8, 4));
    (void)a->SetValue(6);  // a user change runs the callback
    EXPECT_EQ(callbacks, 1);
}

} // namespace
