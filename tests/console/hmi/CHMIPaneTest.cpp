/*
 * Tests the pane tree: layout flags on resize, absolute origins, shown and visible state, lookups
 * by id, deletion order, drawing guards and several drawing pane kinds. Each tree is built from a
 * CHMILayoutBuilder record stream through Build. The support header's test panes log their draws
 * and deletions into a shared Log, which SetUp clears.
 */
#include "console/hmi/CHMIPane.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "tests/console/hmi/HMITestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using test::CRecPane;
using test::Log;

// Builds a tree from a builder and hands out its root.
std::unique_ptr<CHMIPane> Build(CHMILayoutBuilder& b)
{
    // The layout is local to this call, and the caller owns the returned root and with it the
    // whole tree.
    CHMILayout layout(b.Take());
    return std::unique_ptr<CHMIPane>(BuildStream(&layout));
}

class PaneTest : public testing::Test {
protected:
    void SetUp() override { Log().clear(); }
};

struct SLayoutCase {
    std::uint8_t flags;
    SRect16 expected;
};

TEST_F(PaneTest, LayoutFlagsFollowTheParentsHeightChange)
{
    // The parent grows from 100 x 50 to 110 x 60, 10 more each way, and the child starts at
    // {0,20,10,30}. A following bottom moves top and bottom by 10, and adding a staying top moves
    // only the bottom. No flag leaves the child where it is, and the right and left flags do the
    // same across.
    const SLayoutCase cases[] = {
        {CHMIPane::kLayoutBottomFollows, {0, 30, 10, 40}},
        {CHMIPane::kLayoutBottomFollows | CHMIPane::kLayoutTopStays, {0, 20, 10, 40}},
        {0, {0, 20, 10, 30}},
        {CHMIPane::kLayoutRightFollows, {10, 20, 20, 30}},
        {CHMIPane::kLayoutRightFollows | CHMIPane::kLayoutLeftStays, {0, 20, 20, 30}},
    };
    for (const SLayoutCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        CHMILayoutBuilder b;
        b.Add<CHMIPaneRect>(0, 0, 100, 50).Add<CHMIPaneRect>(0, 20, 10, 10).End();
        std::unique_ptr<CHMIPane> root = Build(b);
        CHMIPane* child = root->GetChildren().Head();
        child->SetLayoutFlags(c.flags);

        root->SetSize(110, 60);

        EXPECT_EQ(child->GetRect(), c.expected);
        // The root sits at the origin, so the absolute y equals the child's own top.
        EXPECT_EQ(child->GetAbsOrigin().y, c.expected.top);
    }
}

TEST_F(PaneTest, AbsoluteOriginsAddUpAndFollowAMove)
{
    CHMILayoutBuilder b;
    b.Add<CHMIPaneRect>(100, 50, 300, 200).Add<CHMIPaneRect>(10, 20, 100, 100).Children().Add<CRecPane>('x', 3, 4).End().End();
    std::unique_ptr<CHMIPane> root = Build(b);
    CHMIPane* mid = root->GetChildren().Head();
    CHMIPane* leaf = mid->GetChildren().Head();
    // Origins add up: 100 + 10 + 3 is 113 and 50 + 20 + 4 is 74. In the window, which is the root,
    // the leaf is the empty rectangle at 13,24.
    EXPECT_EQ(leaf->GetAbsOrigin().x, 113);
    EXPECT_EQ(leaf->GetAbsOrigin().y, 74);
    EXPECT_EQ(leaf->GetRectInWindow(), (SRect16{13, 24, 13, 24}));

    // Moving the root to 0,0 leaves the leaf at absolute x 10 + 3.
    root->MoveTo(0, 0);
    EXPECT_EQ(leaf->GetAbsOrigin().x, 13);
    EXPECT_EQ(leaf->GetRoot(), root.get());
}

TEST_F(PaneTest, HidingAParentHidesTheSubtreeAndShowingRedrawsOnlyShownChildren)
{
    CHMIOffScreen8 port(32, 16);
    CHMILayoutBuilder b;
    b.Add<CRecPane>('r').Add<CRecPane>('p').Children().Add<CRecPane>('a').Add<CRecPane>('b').End().End();
    std::unique_ptr<CHMIPane> root = Build(b);
    root->SetGraphPort(&port);
    auto* p = static_cast<CRecPane*>(root->GetChildren().Head());
    auto* a = static_cast<CRecPane*>(p->GetChildren().Head());
    auto* bPane = static_cast<CRecPane*>(a->GetNextLinked());
    // b is hidden beforehand, so showing p can be checked to leave it undrawn.
    bPane->SetShown(false);
    Log().clear();

    // Hiding p erases it once; a keeps its own shown flag but is no longer visible.
    p->SetShown(false);
    EXPECT_FALSE(p->IsVisible());
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(a->IsShown());
    EXPECT_EQ(p->erases, 1);

    Log().clear();
    p->SetShown(true);
    EXPECT_TRUE(a->IsVisible());
    EXPECT_FALSE(bPane->IsVisible());
    EXPECT_EQ(Log(), (std::vector<std::string>{"p draw", "a draw"}));
}

TEST_F(PaneTest, SettingTheSameShownFlagDoesNothing)
{
    CHMIOffScreen8 port(32, 16);
    CHMILayoutBuilder b;
    b.Add<CRecPane>('r').End();
    std::unique_ptr<CHMIPane> root = Build(b);
    root->SetGraphPort(&port);
    auto* pane = static_cast<CRecPane*>(root.get());

    // The root is already shown, so this call neither draws nor erases.
    pane->SetShown(true);
    EXPECT_EQ(pane->draws, 0);
    EXPECT_EQ(pane->erases, 0);
}

TEST_F(PaneTest, APaneBuiltBelowAHiddenParentStartsInvisible)
{
    CHMILayoutBuilder b;
    b.Add<CRecPane>('r').End();
    std::unique_ptr<CHMIPane> root = Build(b);
    root->SetShown(false);
    CHMIPaneStream empty(nullptr);
    // A child constructed below a hidden parent keeps its own shown flag but is invisible from the
    // start.
    CRecPane* child = new CRecPane(GetZeroStream(), root.get()); // owned by root
    EXPECT_FALSE(child->IsVisible());
    EXPECT_TRUE(child->IsShown());
}

TEST_F(PaneTest, FindByIdPrefersTheSubtreeRootAndSearchesDepthFirst)
{
    CHMILayoutBuilder b;
    b.Add<CRecPane>('r')
        .Add<CRecPane>('p')
        .Children()
        .Add<CRecPane>('a')
        .Add<CRecPane>('b')
        .End()
        .Add<CRecPane>('q')
        .End();
    std::unique_ptr<CHMIPane> root = Build(b);
    CHMIPane* p = root->GetChildren().Head();
    CHMIPane* a = p->GetChildren().Head();
    CHMIPane* bPane = a->GetNextLinked();
    CHMIPane* q = p->GetNextLinked();
    p->SetId(7);
    a->SetId(7);
    bPane->SetId(8);
    q->SetId(8);

    // FindById checks the pane itself first, so p wins over its child a for id 7. For id 8 the
    // depth-first search reaches b under p before q, p's next sibling.
    EXPECT_EQ(p->FindById(7), p);
    EXPECT_EQ(root->FindById(8), bPane);
    // FindDescendantById skips the pane itself and so finds a; FindAncestorById walks up from b to
    // p.
    EXPECT_EQ(p->FindDescendantById(7), a);
    EXPECT_EQ(bPane->FindAncestorById(7), p);
    EXPECT_EQ(root->FindById(99), nullptr);

    Log().clear();
    RefreshPaneById(q, 8); // searches the whole window: b comes first
    EXPECT_TRUE(Log().empty()); // no port yet: nothing is drawn
    CHMIOffScreen8 port(8, 8);
    root->SetGraphPort(&port);
    // With a port, the refresh draws b; an unknown id draws nothing, so the log keeps its one
    // entry.
    RefreshPaneById(q, 8);
    EXPECT_EQ(Log(), (std::vector<std::string>{"b draw"}));
    RefreshPaneById(q, 99);
    EXPECT_EQ(Log().size(), 1u);
}

TEST_F(PaneTest, ChildrenAreDeletedLastFirst)
{
    CHMILayoutBuilder b;
    b.Add<CRecPane>('r').Add<CRecPane>('a').Children().Add<CRecPane>('x').Add<CRecPane>('y').End().Add<CRecPane>('b').End();
    std::unique_ptr<CHMIPane> root = Build(b);
    Log().clear();

    // b, the last child, goes first, and a's children y and x are deleted before a itself.
    root->DeleteChildren();

    EXPECT_EQ(Log(), (std::vector<std::string>{"b gone", "y gone", "x gone", "a gone"}));
    EXPECT_EQ(root->CountChildren(), 0);
}

TEST_F(PaneTest, DrawingWithoutAPortOrWhileHiddenDrawsNothing)
{
    CHMILayoutBuilder b;
    b.Add<CRecPane>('r').End();
    std::unique_ptr<CHMIPane> root = Build(b);
    auto* pane = static_cast<CRecPane*>(root.get());
    // No port has been set, so Draw does nothing.
    pane->Draw();
    EXPECT_EQ(pane->draws, 0);

    CHMIOffScreen8 port(8, 8);
    root->SetGraphPort(&port);
    pane->SetShown(false);
    pane->Draw();
    EXPECT_EQ(pane->draws, 0);
}

// A 1-bit image 8 pixels wide and 2 rows high: the first row all set, the
// second all clear.
constexpr std::array<std::uint8_t, 8> kOneBitImage{0x08, 0x00, 0x02, 0x00, 0xFF, 0xFF, 0x00, 0x00};
const SHMIPackedImage kImage{kOneBitImage};

TEST_F(PaneTest, BitMap1WithTransparentBackgroundLeavesClearBitsAlone)
{
    // 255 acts as a transparent background and leaves the fill color 5 under clear bits; any other
    // value, here 3, paints them.
    for (const std::uint8_t back : {std::uint8_t{255}, std::uint8_t{3}}) {
        SCOPED_TRACE(static_cast<int>(back));
        CHMIOffScreen8 port(16, 8);
        port.SetColors(5, 5);
        port.FillRect({0, 0, 16, 8});
        CHMILayoutBuilder b;
        // The image sits at (2,1) in color 9, so its 8 pixels span x 2 to 9.
        b.Add<CHMIPaneRect>(0, 0, 16, 8).Add<CHMIPaneBitMap1>(2, 1, &kImage, 9, back).End();
        std::unique_ptr<CHMIPane> root = Build(b);
        root->SetGraphPort(&port);

        root->GetChildren().Head()->Draw();

        auto at = [&](int x, int y) { return *port.Device().PixelAddress(x, y); };
        EXPECT_EQ(at(2, 1), 9);
        EXPECT_EQ(at(9, 1), 9);
        EXPECT_EQ(at(2, 2), back == 255 ? 5 : back);
        EXPECT_EQ(at(1, 1), 5);  // left of the image
        EXPECT_EQ(at(10, 1), 5); // right of it
    }
}

int g_scriptRuns = 0;
void CountScript(const SHMIDrawScript& /*script*/, CHMIGraphPort& /*port*/)
{
    ++g_scriptRuns;
}

class CFramedPane : public CHMIPaneFrameScript {
public:
    using CHMIPaneFrameScript::CHMIPaneFrameScript;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CFramedPane>(stream, parent); }
    void DrawFrame(CHMIGraphPort& /*port*/) override { ++frames; }
    int frames = 0;
};

TEST_F(PaneTest, FrameScriptPaneWithoutScriptDrawsOnlyItsFrame)
{
    // A one-byte script that exists only to be counted by the runner.
    static const std::array<std::uint8_t, 1> bytes{0};
    static const SHMIDrawScript script{bytes};
    // Installs a runner that counts its runs; it is reset at the end so later tests do no
    // counting.
    SetHMIDrawScriptRunner(&CountScript);
    g_scriptRuns = 0;
    CHMIOffScreen8 port(16, 8);
    CHMILayoutBuilder b;
    // The first record becomes the root, with no script, and the second becomes its child, with
    // the script.
    b.Element(&CFramedPane::Create);
    CHMIPaneFrameScript::WriteRecord(b, 0, 0, 10, 10, nullptr);
    b.Element(&CFramedPane::Create);
    CHMIPaneFrameScript::WriteRecord(b, 0, 0, 10, 10, &script);
    b.End();
    std::unique_ptr<CHMIPane> root = Build(b);
    root->SetGraphPort(&port);
    auto* second = static_cast<CFramedPane*>(root->GetChildren().Head());

    root->Draw();
    EXPECT_EQ(static_cast<CFramedPane*>(root.get())->frames, 1);
    EXPECT_EQ(second->frames, 1);
    EXPECT_EQ(g_scriptRuns, 1); // only the second has a script
    SetHMIDrawScriptRunner(nullptr);
}

int g_genData = 0;
void GenDraw(CHMIPane& /*pane*/, CHMIGraphPort& /*port*/, std::int32_t data)
{
    g_genData = data;
}

TEST_F(PaneTest, GenPaneCallsItsFunctionWithItsDataWord)
{
    CHMIOffScreen8 port(8, 8);
    CHMILayoutBuilder b;
    // The draw function receives the data word 1234 given in the record.
    b.Add<CHMIPaneGen>(1, 1, &GenDraw, 1234).End();
    std::unique_ptr<CHMIPane> root = Build(b);
    root->SetGraphPort(&port);
    root->Draw();
    EXPECT_EQ(g_genData, 1234);
}

// A pane whose children come from a script of its own.
class CScriptedPane : public CHMIPaneRect {
public:
    // The script is held by pointer, so it must outlive the pane.
    CScriptedPane(CDataStream& stream, CHMIPane* parent, const CHMILayout* script)
        : CHMIPaneRect(stream, parent), m_script(script)
    {
    }
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override { return m_script; }

private:
    const CHMILayout* m_script;
};

TEST_F(PaneTest, RebuildReplacesTheChildrenFromTheScript)
{
    CHMILayoutBuilder sb;
    sb.Add<CRecPane>('n').Add<CRecPane>('m').End();
    CHMILayout script(sb.Take());
    CHMILayoutBuilder rb;
    // The four 16-bit values are the rectangle record that CHMIPaneRect reads: 0, 0, 20, 20.
    rb.S16(0).S16(0).S16(20).S16(20);
    CHMILayout record(rb.Take());
    CHMIPaneStream stream(&record);
    CScriptedPane pane(stream, nullptr, &script);
    (void)new CRecPane(GetZeroStream(), &pane); // an old child, owned by pane
    Log().clear();

    pane.Rebuild();

    EXPECT_EQ(pane.CountChildren(), 2);
    // The old child was built from the zero stream, so its name byte is '\0'. Its deletion is
    // logged first, and the two script panes take its place.
    EXPECT_EQ(Log().front(), std::string(1, '\0') + " gone");
}

TEST_F(PaneTest, AMalformedChildScriptBuildsNothing)
{
    CHMILayoutBuilder sb;
    // A stray 32-bit value after the 'n' record makes the script malformed.
    sb.Add<CRecPane>('n').U32(0x7654321).End();
    CHMILayout script(sb.Take());
    CHMIPaneStream stream(nullptr);
    CScriptedPane pane(GetZeroStream(), nullptr, &script);

    // Building fails as a whole, and not even n is kept.
    EXPECT_FALSE(pane.BuildFromLayoutScript());
    EXPECT_EQ(pane.CountChildren(), 0);
}

} // namespace
