/*
 * Tests the channel library popup, whose title and block content follow the kind of the selected
 * target. A CH target shows the first title and the input content; AUX, MAIN, MTX and MAINC show
 * "OUTPUT CH LIBRARY" and the output content. A DCA target has no content, and the window closes.
 * The fixture selects CH index 4 and registers the selection server. Open builds the window with a
 * block holding both content layouts and a target box beside it.
 */
#include "console/screens/library/CLCDWinPopupChLib.h"

#include "LibListTestSupport.h"
#include "tests/console/library/LibKindTestSupport.h"

#include "console/hmi/CHMIPaneScrollList.h"
#include "console/lcd/CLCDPaneWinClose.h"

#include <gtest/gtest.h>

namespace {

using namespace test;

class ChLibWindowTest : public CLibKindFixture {
protected:
    ChLibWindowTest()
    {
        // CH index 4 is shown as "CH5" by the box.
        EXPECT_TRUE(selected.Set(CTargetCh::kCh, 4));
        SetHMISelectionServers(&selected, nullptr);
    }
    ~ChLibWindowTest() override
    {
        (void)lcd.Group().CloseLayerRange(-1, -1);
        SetHMISelectionServers(nullptr, nullptr);
    }

    // The window with a block (input content: a 10-pixel pane, output: a
    // 20-pixel one) and the target box.
    void Open()
    {
        CHMILayoutBuilder in;
        in.Add<CHMIPaneRect>(std::int16_t{0}, std::int16_t{0}, std::int16_t{10}, std::int16_t{10}).End();
        inContent.Assign(in.Take());
        CHMILayoutBuilder out;
        out.Add<CHMIPaneRect>(std::int16_t{0}, std::int16_t{0}, std::int16_t{20}, std::int16_t{20}).End();
        outContent.Assign(out.Take());
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupChLib>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{-1}, std::int16_t{300}, "CH LIBRARY",
             static_cast<const SHMIDrawScript*>(nullptr), "OUTPUT CH LIBRARY")
            .Children();
        b.Add<CLCDPanePrmBlkChLib>(
            std::int16_t{0}, std::int16_t{0}, std::int16_t{100}, std::int16_t{100}, &inContent, &outContent);
        b.Add<CLCDPanePrmBoxLibTargCh>(std::int16_t{200}, std::int16_t{0});
        b.End().End();
        layout.Assign(b.Take());
        window = dynamic_cast<CLCDWinPopupChLib*>(OpenWindowFromStream(&layout));
        ASSERT_NE(window, nullptr);
        // The block is the window's first child and the box its last.
        block = dynamic_cast<CLCDPanePrmBlkChLib*>(window->GetChildren().Head());
        ASSERT_NE(block, nullptr);
        box = dynamic_cast<CLCDPanePrmBoxLibTargCh*>(window->GetChildren().Tail());
        ASSERT_NE(box, nullptr);
    }
    // The block's shown content is told apart by width: 10 for input, 20 for output, 0 when there
    // is no child.
    [[nodiscard]] int ContentWidth()
    {
        CHMIPane* content = block->GetChildren().Head();
        return content != nullptr ? content->Width() : 0;
    }

    SLCDWorld lcd;
    CTargetChServer selected;
    CHMILayout inContent;
    CHMILayout outContent;
    CHMILayout layout;
    CLCDWinPopupChLib* window = nullptr;
    CLCDPanePrmBlkChLib* block = nullptr;
    CLCDPanePrmBoxLibTargCh* box = nullptr;
};

TEST_F(ChLibWindowTest, TitleAndContentFollowTheKindOfTheTarget)
{
    Open();
    const struct {
        int kind;
        const char* title;
        int content;
    } cases[] = {
        {CTargetCh::kCh, "CH LIBRARY", 10},
        {CTargetCh::kAux, "OUTPUT CH LIBRARY", 20},
        {CTargetCh::kMain, "OUTPUT CH LIBRARY", 20},
        {CTargetCh::kMtx, "OUTPUT CH LIBRARY", 20},
        {CTargetCh::kMainC, "OUTPUT CH LIBRARY", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A case passes when the set succeeds or when the selection already has that kind.
        ASSERT_TRUE(selected.Set(c.kind, 0) || selected.GetKind() == c.kind);
        EXPECT_STREQ(window->GetTitle(), c.title);
        // The stored mode is 1 for input content and 2 for output content.
        EXPECT_EQ(block->GetStoredMode(), c.content == 10 ? 1 : 2);
        EXPECT_EQ(ContentWidth(), c.content);
    }
    // A DCA has no content: the window closes.
    ASSERT_TRUE(selected.Set(CTargetCh::kDca, 0));
    EXPECT_EQ(lib::ChLibContentOf(&selected), 0);
    // Two ticks give the window time to close once its target has no content.
    lcd.Ticks(2);
    EXPECT_FALSE(lcd.Group().Contains(window));
}

// Opened with a DCA selected, either no window comes back or it is gone after two ticks. Nothing
// is left from the popup layer up.
TEST_F(ChLibWindowTest, OpenedForATargetWithoutContentTheWindowCloses)
{
    ASSERT_TRUE(selected.Set(CTargetCh::kDca, 1));
    CHMILayoutBuilder b;
    b.Add<CLCDWinPopupChLib>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{-1}, std::int16_t{300}, "CH LIBRARY",
         static_cast<const SHMIDrawScript*>(nullptr), "OUTPUT CH LIBRARY")
        .End();
    layout.Assign(b.Take());
    CHMIWindow* opened = OpenWindowFromStream(&layout);
    lcd.Ticks(2);
    EXPECT_TRUE(opened == nullptr || !lcd.Group().Contains(opened));
    EXPECT_EQ(lcd.Group().CountLayerRange(CLCDWindowPopup2::kLayer, -1), 0);
}

TEST_F(ChLibWindowTest, TheBoxShowsTheTargetAndFollowsItsName)
{
    const char name[] = "Vocal ";
    // Writes "Vocal " into the six name characters of CH index 4. The box trims the blank and
    // shows "CH5 Vocal".
    for (int k = 0; k < 6; ++k) {
        Put(Ch(4, 0, k), name[k]);
    }
    Open();
    EXPECT_EQ(box->Width(), CLCDPanePrmBoxLibTargCh::kWidth);
    EXPECT_EQ(box->Height(), CLCDPanePrmBoxLibTargCh::kHeight);
    EXPECT_EQ(box->GetText(), "CH5 Vocal");
    // After the first character changes, ten service ticks bring the box's text up to date as "CH5
    // Local".
    Put(Ch(4, 0, 0), 'L');
    service.Tick(10);
    EXPECT_EQ(box->GetText(), "CH5 Local");
    // Selecting AUX index 1 makes the text start with "AUX2".
    ASSERT_TRUE(selected.Set(CTargetCh::kAux, 1));
    EXPECT_EQ(box->GetText().rfind("AUX2", 0), 0u);
}

} // namespace
