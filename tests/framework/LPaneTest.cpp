/*
 * Checks how panes are built, placed, drawn and searched. Byte scripts are written with
 * LPaneScriptBuilder and turned into panes by BuildSubPanes or BuildPanesFromScript, and the tests
 * then check the resulting frames, ids, parents and draw counts. The fixture's refs registry is
 * used both when a script is written and when it is read, so factories, commands and included
 * scripts added by the builder resolve on reading. Other tests build panes directly to check
 * hiding, drawing into a canvas, coordinates across parents and bridges, resize notices, searches,
 * destruction and group numbers. Three small pane classes stand in for image panes, panes that
 * build their own children and panes that own a value control.
 */
#include "framework/LPane.h"

#include "DrawTestSupport.h"
#include "framework/LCoodinateBridge.h"
#include "framework/LValueCtrl.h"
#include "platform/BitmapContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test::Canvas;
using test::FillPane;
using test::Opaque;
using test::PortPane;

class LPaneTest : public test::DrawFixture {
protected:
    LPaneTest() : test::DrawFixture("panes") {}

    LPaneScriptRefs refs;
    // Each builder records its factories, commands and included scripts in refs, so the same refs
    // must be passed to the build call that reads the bytes.
    LPaneScriptBuilder Script() { return LPaneScriptBuilder(refs); }
};

// An image pane of image 170, as a panel class would be.
class ImagePane : public LPaneImage {
public:
    // Image 170 is the one that NonPositiveSizes writes and registers, so a zero width or height
    // can take that image's side.
    ImagePane(LDataStreamPane& stream, LPane* parent) : LPaneImage(stream, parent, 170) {}
    static LPane* Factory(LDataStreamPane& stream, LPane* parent) { return new ImagePane(stream, parent); }
};

// Builds its children from its own script, as strip panes do.
class BuilderPane : public LPaneSubPanesBuilder {
public:
    BuilderPane(LDataStreamPane& stream, LPane* parent) : LPaneSubPanesBuilder(stream, parent) {}
    std::span<const uint8_t> GetSubPaneScript() const override { return s_script; }
    static LPane* Factory(LDataStreamPane& stream, LPane* parent) { return new BuilderPane(stream, parent); }
    // The script is static and shared by every BuilderPane in every test, so a test that relies on
    // its contents sets it first.
    static inline std::vector<uint8_t> s_script;
};

// A pane that shows a value control, as the control panes do.
class CtrlPane : public LPane, public LValueCtrlOwner {
public:
    CtrlPane(LPane* parent, int32_t id) : LPane(parent, {0, 0, 4, 4}), LValueCtrlOwner(this), m_ctrl(0, 100)
    {
        m_ctrl.SetId(id);
        // Attach runs in the body, after the base classes and m_ctrl have been built.
        Attach(m_ctrl);
    }
    LValueCtrl* FindValueCtrl(int32_t id) const override
    {
        // The method is const, so m_ctrl is const here, and the cast returns the non-const pointer
        // that the signature needs. When the id is not this pane's, the search goes on through
        // LPane's own lookup.
        return m_ctrl.GetId() == id ? const_cast<LValueCtrlShort*>(&m_ctrl) : LPane::FindValueCtrl(id);
    }
    bool SetCtrlValue(int32_t id, int32_t value) override
    {
        const bool mine = m_ctrl.GetId() == id;
        if (mine) m_ctrl.Assign(value);
        // The base call comes first in the || so that it runs even when this pane matched. With
        // the operands swapped, a match here would stop the value from reaching later panes with
        // the same id.
        return LPane::SetCtrlValue(id, value) || mine;
    }
    LValueCtrlShort m_ctrl;
};

TEST_F(LPaneTest, ScriptBytesBuildAPaneWithItsId)
{
    auto b = Script();
    b.Create(&PaneFactoryPane).Rect(11, 11, 800, 480).SetId(1000).End();
    // Adding a factory or command that is already registered is expected to return the index the
    // builder wrote. The expected bytes depend on this, so these indexes come from refs rather
    // than being fixed numbers.
    const uint32_t factory = refs.AddFactory(&PaneFactoryPane);
    const uint32_t setId = refs.AddCommand(&PaneCmdSetId);
    const std::vector<uint8_t> expected = {
        0x02, uint8_t(factory), 0, 0, 0, 0x0B, 0x00, 0x0B, 0x00, 0x20, 0x03, 0xE0, 0x01,
        0x04, uint8_t(setId),   0, 0, 0, 0xE8, 0x03, 0x00, 0x00, 0x00};
    EXPECT_EQ(b.Bytes(), expected);

    LPane top(nullptr, {0, 0, 965, 685});
    LPane* pane = BuildSubPanes(&top, b.Bytes(), refs);
    ASSERT_NE(pane, nullptr);
    // Rect takes a position and a size, so the frame's right is 11 + 800 = 811 and its bottom is
    // 11 + 480 = 491.
    EXPECT_EQ(pane->GetFrame(), (LRect{11, 11, 811, 491}));
    EXPECT_EQ(pane->GetSize(), (LSize{800, 480}));
    EXPECT_EQ(pane->GetId(), 1000);
    EXPECT_EQ(pane->GetParent(), &top);
    EXPECT_EQ(top.FindPane(1000), pane);
    // A pane given no id reports -1. FindAncestor(-1) in GeometryFollowsTheTree matches on this
    // value.
    EXPECT_EQ(top.GetId(), -1);
}

TEST_F(LPaneTest, NonPositiveSizes)
{
    // The image is 12 x 7 with a stride of 12 * 4 = 48 bytes. Registering it under 170 gives
    // ImagePane a natural size to fall back on.
    std::vector<uint32_t> pixels(12 * 7, 0xFF000000);
    auto surface = platform::ImageSurface::WrapARGB(pixels.data(), 12, 7, 48);
    ASSERT_TRUE(surface->SavePng((m_folder / "Image170.png").string()));
    m_services.Images().Register(170, "Image170.png");

    struct Case {
        LPaneFactory factory;
        int16_t x, w, h;
        LRect frame;
    };
    // A size of -n reaches n - 1 short of the parent's far edge, so -3 at x 11 gives a right of
    // 965 - 2 = 963. A size of 0 stays 0 for a plain pane, but an image pane takes the image's
    // side instead: width 0 at x 5 gives 5 + 12 = 17, and height 0 gives 7.
    const Case cases[] = {
        {&PaneFactoryPane, 11, -1, 10, {11, 0, 965, 10}},   // to the parent's right edge
        {&PaneFactoryPane, 11, -3, 10, {11, 0, 963, 10}},   // -n stops n - 1 short
        {&PaneFactoryPane, 0, 10, -1, {0, 0, 10, 685}},     // to the bottom edge
        {&PaneFactoryPane, 5, 0, 10, {5, 0, 5, 10}},        // a plain pane keeps 0
        {&ImagePane::Factory, 5, 0, 0, {5, 0, 17, 7}},      // the image's size
        {&ImagePane::Factory, 5, 30, 0, {5, 0, 35, 7}},     // one side natural
    };
    LPane top(nullptr, {0, 0, 965, 685});
    for (const Case& c : cases) {
        // Every case has a different right edge, so the trace names the case that failed.
        SCOPED_TRACE(c.frame.right);
        auto b = Script();
        b.Create(c.factory).Rect(c.x, 0, c.w, c.h).End();
        LPane* pane = BuildSubPanes(&top, b.Bytes(), refs);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->GetFrame(), c.frame);
    }
}

TEST_F(LPaneTest, IncludesShareTheParentAndChildrenFollowThePaneBeforeTheInclude)
{
    auto inc = Script();
    inc.Create(&FillPane::Factory).Rect(1, 1, 2, 2).SetId(20).End();
    const std::vector<uint8_t> included = inc.Take();

    auto b = Script();
    b.Create(&FillPane::Factory).Rect(0, 0, 50, 50).SetId(10);
    // The included panes are built at this same level under the target. The Children block that
    // follows still belongs to pane 10, the last pane before the include.
    b.Include(included);
    b.Children().Create(&FillPane::Factory).Rect(3, 3, 4, 4).SetId(30).End();
    b.End();

    LPane top(nullptr, {0, 0, 100, 100});
    auto* target = new FillPane(&top, {0, 0, 100, 100}, 0);
    LPane* first = BuildSubPanes(target, b.Bytes(), refs);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetId(), 10);
    LPane* p20 = target->FindPane(20);
    LPane* p30 = target->FindPane(30);
    ASSERT_TRUE(p20 && p30);
    EXPECT_EQ(p20->GetParent(), target);
    EXPECT_EQ(p30->GetParent(), first);
    // Told once for the included script and once for its own level.
    EXPECT_EQ(target->childrenBuilt, 2);
    EXPECT_EQ(static_cast<FillPane*>(first)->childrenBuilt, 1);
}

TEST_F(LPaneTest, ChildrenAtTheStartOfALevelGoUnderTheTarget)
{
    auto b = Script();
    // Children opens a nested level. The first End closes that level and the second ends the
    // script. With no pane before the nested level, its panes go under the target, and the call
    // returns null because the top level made no pane.
    b.Children().Create(&PaneFactoryPane).Rect(1, 2, 3, 4).SetId(5).End().End();
    LPane top(nullptr, {0, 0, 10, 10});
    EXPECT_EQ(BuildSubPanes(&top, b.Bytes(), refs), nullptr);
    ASSERT_NE(top.FindPane(5), nullptr);
    EXPECT_EQ(top.FindPane(5)->GetParent(), &top);
}

TEST_F(LPaneTest, DamagedScriptsStopCleanly)
{
    LPane top(nullptr, {0, 0, 10, 10});
    {
        // An unknown factory: nothing is built and the stream reports it.
        const uint8_t bytes[] = {0x02, 0x63, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0};
        LDataStreamPane stream(bytes, refs);
        // Nothing is registered in refs in this test, so the factory index in these bytes cannot
        // resolve.
        EXPECT_EQ(BuildPanesFromScript(stream, &top, &top), nullptr);
        EXPECT_TRUE(stream.IsFailure());
    }
    {
        // Cut in the middle of a pane's rectangle.
        auto b = Script();
        b.Create(&PaneFactoryPane).Rect(1, 1, 5, 5).SetId(8).End();
        // Only the first eight bytes are kept. The return value is ignored because the failure
        // must show on the stream itself.
        const std::vector<uint8_t> cut(b.Bytes().begin(), b.Bytes().begin() + 8);
        LDataStreamPane stream(cut, refs);
        (void)BuildPanesFromScript(stream, &top, &top);
        EXPECT_TRUE(stream.IsFailure());
    }
    {
        // A script that includes itself stops at the depth limit.
        std::vector<uint8_t> self(6, 0);
        // The vector is registered first to learn its index, and is then given the bytes of an
        // include of that same index followed by an end.
        const uint32_t index = refs.AddScript(self);
        self = {0x01, uint8_t(index), 0, 0, 0, 0x00};
        LDataStreamPane stream(self, refs);
        (void)BuildPanesFromScript(stream, &top, &top);
        EXPECT_TRUE(stream.IsFailure());
    }
    {
        // A command with no pane before it changes nothing.
        auto b = Script();
        b.SetId(99).End();
        LDataStreamPane stream(b.Bytes(), refs);
        // The target and parent are both null here. SetId has no pane to act on, and the stream
        // still reads to its end without failing.
        EXPECT_EQ(BuildPanesFromScript(stream, nullptr, nullptr), nullptr);
        EXPECT_TRUE(stream.IsSuccess());
    }
}

TEST_F(LPaneTest, ANestedBuildDrawsOnceWhenTheOutermostEnds)
{
    // Sub-pane scripts are read with the framework's registry.
    LPaneScriptBuilder inner(m_services.ScriptRefs());
    inner.Create(&FillPane::Factory).Rect(0, 0, 2, 2).SetId(2).End();
    BuilderPane::s_script = inner.Take();
    refs.AddFactory(&BuilderPane::Factory);

    auto b = Script();
    b.Create(&FillPane::Factory).Rect(0, 0, 8, 8).SetId(1);
    // A single End closes the whole script. BuilderPane builds pane 2 under itself from s_script
    // while the outer build is still open.
    b.Create(&BuilderPane::Factory).Rect(8, 0, 8, 8).SetId(3).End();

    Canvas c;
    PortPane top(c.port, {0, 0, 32, 16});
    auto* target = new FillPane(&top, {0, 0, 32, 16}, 0x0000FF);
    (void)BuildSubPanes(target, b.Bytes(), refs);
    auto* p1 = static_cast<FillPane*>(target->FindPane(1));
    auto* p2 = static_cast<FillPane*>(target->FindPane(2));
    ASSERT_TRUE(p1 && p2);
    EXPECT_EQ(p2->GetParent()->GetId(), 3);
    // Each pane draws exactly once, even though the builder pane's own build was nested inside the
    // outer one, and the nest count is back to 0 afterwards.
    EXPECT_EQ(target->draws, 1);
    EXPECT_EQ(p1->draws, 1);
    EXPECT_EQ(p2->draws, 1);
    EXPECT_EQ(LPane::GetBuildNestCount(), 0);
    // Panes made by FillPane::Factory fill red, so pixel (0, 0) shows pane 1 over the blue target.
    // At x 20, past both built panes, only the target shows.
    EXPECT_EQ(c.At(0, 0), Opaque(0xFF0000));
    EXPECT_EQ(c.At(20, 0), Opaque(0x0000FF));
}

TEST_F(LPaneTest, DrawingWhileABuildIsOpen)
{
    Canvas c;
    PortPane top(c.port, {0, 0, 32, 16});
    FillPane pane(&top, {0, 0, 4, 4}, 0xFF0000);
    {
        LBuildPanesNestCount guard(nullptr);
        pane.Redraw();
        // While the guard lives the nest count is 1, so Redraw draws nothing.
        EXPECT_EQ(pane.draws, 0);
        {
            LBuildPanesNestSaver saver;
            pane.Redraw();
            // Inside the saver's scope Redraw does draw. After the scope ends, the guard's count
            // of 1 is still in force.
            EXPECT_EQ(pane.draws, 1);
        }
        EXPECT_EQ(LPane::GetBuildNestCount(), 1);
    }
    EXPECT_EQ(LPane::GetBuildNestCount(), 0);
}

TEST_F(LPaneTest, ShowingUnderAHiddenAncestorWaitsForTheAncestor)
{
    Canvas c;
    PortPane top(c.port, {0, 0, 32, 16});
    FillPane parent(&top, {0, 0, 16, 16}, 0x0000FF);
    FillPane child(&parent, {2, 2, 6, 6}, 0xFF0000);
    parent.Show(false);
    EXPECT_EQ(child.GetHideFlags(), LPane::kHiddenAncestor);
    EXPECT_FALSE(child.IsVisible());
    // A pane under a hidden ancestor gets the default port instead of the canvas's port.
    EXPECT_EQ(child.GetGraphPort(), &LGraphPort::GetDefaultPort());
    child.Show(false);
    // Hiding and then showing the child changes only its own flag. kHiddenAncestor still keeps it
    // unseen and undrawn.
    child.Show(true);
    EXPECT_EQ(child.draws, 0);
    EXPECT_EQ(c.Count(Opaque(0xFF0000)), 0);
    FillPane late(&parent, {8, 8, 10, 10}, 0x00FF00); // built under a hidden ancestor
    EXPECT_FALSE(late.IsVisible());
    // Showing the ancestor clears kHiddenAncestor in both children, and the child draws once.
    parent.Show(true);
    EXPECT_TRUE(child.IsVisible());
    EXPECT_TRUE(late.IsVisible());
    EXPECT_EQ(child.draws, 1);
    EXPECT_EQ(c.At(2, 2), Opaque(0xFF0000));
    EXPECT_EQ(c.At(1, 1), Opaque(0x0000FF));
    EXPECT_EQ(c.At(8, 8), Opaque(0x00FF00));
}

TEST_F(LPaneTest, DrawRectClipsAndLeavesChildrenAlone)
{
    Canvas c;
    PortPane top(c.port, {0, 0, 32, 16});
    FillPane parent(&top, {4, 4, 20, 12}, 0x0000FF);
    FillPane child(&parent, {0, 0, 4, 4}, 0xFF0000);
    // The rectangle is in the parent's local space, so {0, 0, 2, 2} covers canvas x and y 4 and 5,
    // which is 2 x 2 = 4 blue pixels. The child is not drawn.
    parent.DrawRect({0, 0, 2, 2}, false);
    EXPECT_EQ(child.draws, 0);
    EXPECT_EQ(c.Count(Opaque(0x0000FF)), 4);
    EXPECT_EQ(c.At(4, 4), Opaque(0x0000FF));
    EXPECT_EQ(c.At(6, 4), 0u);
    parent.Redraw();
    EXPECT_EQ(child.draws, 1);
    EXPECT_EQ(c.At(4, 4), Opaque(0xFF0000)); // later children on top
    EXPECT_EQ(c.At(8, 8), Opaque(0x0000FF));
    // Right edges are exclusive, so the parent covers x 4 to 19 and x 20 stays empty.
    EXPECT_EQ(c.At(20, 8), 0u);
}

TEST_F(LPaneTest, TransparentPanesRedrawTheirParentFirst)
{
    auto b = Script();
    // An empty script gives the builder pane no children. The static script may still hold bytes
    // from an earlier test, so it is cleared here.
    BuilderPane::s_script.clear();
    b.Create(&BuilderPane::Factory).Rect(2, 2, 4, 4).SetId(4).End();
    Canvas c;
    PortPane top(c.port, {0, 0, 32, 16});
    auto* parent = new FillPane(&top, {0, 0, 16, 16}, 0x0000FF);
    (void)BuildSubPanes(parent, b.Bytes(), refs);
    const int before = parent->draws;
    // Refreshing the transparent built pane also draws its parent once more.
    parent->FindPane(4)->Refresh();
    EXPECT_EQ(parent->draws, before + 1);
    EXPECT_TRUE(parent->FindPane(4)->IsTransparent());
    parent->Destroy();
}

TEST_F(LPaneTest, GeometryFollowsTheTree)
{
    LPane top(nullptr, {0, 0, 200, 100});
    LPane a(&top, {10, 20, 110, 80});
    LPane b(&a, {5, 6, 25, 16});
    // Root rectangles add up the position of each ancestor: 10 + 5 = 15 and 20 + 6 = 26.
    EXPECT_EQ(b.GetRootRect(), (LRect{15, 26, 35, 36}));
    EXPECT_EQ(b.GetPortOrigin(), (LPoint{15, 26}));
    EXPECT_EQ(b.GetBridgeRect(), (LRect{15, 26, 35, 36}));
    EXPECT_EQ(b.GetLocalRect(), (LRect{0, 0, 20, 10}));
    a.MoveTo({30, 40}, true);
    EXPECT_EQ(b.GetPortOrigin(), (LPoint{35, 46}));
    EXPECT_EQ(a.GetPosition(), (LPoint{30, 40}));
    // Pane a is 100 x 60, so b becomes 100 x 60 from its own position: 5 + 100 = 105 and 6 + 60 =
    // 66.
    b.SetSize(-1, -1, true);
    EXPECT_EQ(b.GetFrame(), (LRect{5, 6, 105, 66})); // -1 is the full client size here
    EXPECT_EQ(b.GetNaturalSize(), (LSize{20, 10}));
    // The search starts at the parent rather than at b itself, so a is the first pane found with
    // id -1.
    EXPECT_EQ(b.FindAncestor(-1), &a);
    EXPECT_EQ(b.FindAncestor(1234), nullptr);
}

TEST_F(LPaneTest, BridgeRectsAreInTheBridgeOwnersSpace)
{
    // A pane that is a coordinate space of its own, as off-screen panes are.
    struct BridgePane : LPane, LCoodinateBridge {
        BridgePane(LPane* parent, const LRect& rect) : LPane(parent, rect), LCoodinateBridge(this) {}
        LCoodinateBridge* GetCoordinateBridge() const override
        {
            return const_cast<LCoodinateBridge*>(static_cast<const LCoodinateBridge*>(this));
        }
    };
    LPane top(nullptr, {0, 0, 200, 100});
    BridgePane bridge(&top, {10, 20, 110, 80});
    LPane inner(&bridge, {5, 6, 25, 16});
    LPane deeper(&inner, {1, 1, 3, 3});
    EXPECT_EQ(inner.GetCoordinateBridge(), static_cast<LCoodinateBridge*>(&bridge));
    EXPECT_EQ(inner.GetBridgeRect(), (LRect{5, 6, 25, 16}));
    // Bridge rectangles are measured from the bridge pane, so deeper's rectangle is 5 + 1 = 6 and
    // 6 + 1 = 7. Its root rectangle also adds the bridge's 10 and 20.
    EXPECT_EQ(deeper.GetBridgeRect(), (LRect{6, 7, 8, 9}));
    EXPECT_EQ(deeper.GetRootRect(), (LRect{16, 27, 18, 29}));
}

TEST_F(LPaneTest, ResizingTellsTheChildren)
{
    struct Child : LPane {
        using LPane::LPane;
        void OnParentResized(LSize old) override { told.push_back(old); }
        std::vector<LSize> told;
    };
    LPane top(nullptr, {0, 0, 50, 50});
    Child child(&top, {0, 0, 5, 5});
    // The width changes from 50 to 60, so the child is told the old size.
    top.SetFrame({0, 0, 60, 50}, true);
    top.MoveTo({3, 3}, true); // same size: nothing
    ASSERT_EQ(child.told.size(), 1u);
    EXPECT_EQ(child.told[0], (LSize{50, 50}));
}

TEST_F(LPaneTest, SearchesArePreOrderAndSetCtrlValueReachesEveryMatch)
{
    LPane top(nullptr, {0, 0, 50, 50});
    auto* a = new LPane(&top, {0, 0, 5, 5});
    auto* b = new LPane(a, {0, 0, 5, 5});
    auto* c = new LPane(b, {0, 0, 5, 5});
    auto* d = new LPane(&top, {0, 0, 5, 5});
    c->SetId(3);
    d->SetId(3);
    // The search is pre-order: it goes down a, b and c before it reaches d, so c wins over d.
    EXPECT_EQ(top.FindPane(3), c);
    // A search covers only the descendants, never the pane it starts from.
    EXPECT_EQ(c->FindPane(3), nullptr);

    auto* first = new CtrlPane(b, 7);
    auto* second = new CtrlPane(d, 7);
    EXPECT_EQ(top.FindValueCtrl(7), &first->m_ctrl);
    // Every control with id 7 takes the value, and the call is true if any matched. With no match
    // it is false.
    EXPECT_TRUE(top.SetCtrlValue(7, 42));
    EXPECT_EQ(first->m_ctrl.GetValue(0), 42);
    EXPECT_EQ(second->m_ctrl.GetValue(0), 42);
    EXPECT_FALSE(top.SetCtrlValue(8, 1));
    EXPECT_EQ(top.FindValueCtrl(8), nullptr);
}

TEST_F(LPaneTest, DestroyingAPaneUnlinksItAndItsSubtree)
{
    LPane top(nullptr, {0, 0, 50, 50});
    auto* a = new LPane(&top, {0, 0, 5, 5});
    new LPane(a, {0, 0, 5, 5});
    auto* b = new LPane(&top, {0, 0, 5, 5});
    EXPECT_EQ(top.CountChildren(), 2);
    a->Destroy();
    EXPECT_EQ(top.CountChildren(), 1);
    // Destroy removes a together with its child, leaving b as the only direct child.
    EXPECT_EQ(top.GetFirstChild(), b);
}

TEST_F(LPaneTest, PanesRecordTheGroupNumber)
{
    LPane top(nullptr, {0, 0, 50, 50});
    LPane::SetGroupNumberGlobal(5);
    LPane a(&top, {0, 0, 5, 5});
    LPane::SetGroupNumberGlobal(0);
    LPane b(&top, {0, 0, 5, 5});
    // The group number is taken when the pane is constructed, so a keeps 5 after the global value
    // changes.
    EXPECT_EQ(a.GetGroupNumber(), 5);
    EXPECT_EQ(b.GetGroupNumber(), 0);
}

} // namespace
