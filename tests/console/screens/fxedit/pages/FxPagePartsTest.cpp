// The shared parts of the effect page files: the element factories of every
// page file, registered once per class, and the code-drawn titles as a page
// shows them in FX EDIT (a P.SHIFTER x2 test page with two half-page
// titles, the left-aligned kind, and an M.TAP tap title).

#include "console/lcd/CLCDColors.h"
#include "console/screens/fxedit/pages/FxPageFactories.h"
#include "console/screens/fxedit/pages/ChStripPanes.h"
#include "console/screens/fxedit/pages/FxPageParts.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/screens/fxedit/FxDelayControls.h"
#include "tests/console/screens/fxedit/FxEditTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr std::uint16_t Uses(std::initializer_list<EFxPageFile> files)
{
    std::uint16_t mask = 0;
    for (EFxPageFile f : files) mask = static_cast<std::uint16_t>(mask | 1u << static_cast<unsigned>(f));
    return mask;
}

const SFxPageFactory* Row(const char* name)
{
    for (const SFxPageFactory& row : FxPageFactories()) {
        if (std::string(row.className) == name) return &row;
    }
    return nullptr;
}

TEST(FxPageFactoriesTest, EachClassIsRegisteredOnce)
{
    CHMIRefRegistry registry;
    const int count = RegisterFxPageFactories(registry);
    EXPECT_EQ(static_cast<std::size_t>(count), registry.Count());
    // Twenty classes, the CH STRIP x2 blocks among them.
    EXPECT_EQ(FxPageFactories().size(), 20u);
    EXPECT_EQ(count, 20);
    const std::uint32_t dial = registry.AddFn(&CLCDCrsDialSP::Create);
    const std::uint32_t delay = registry.AddFn(&CUICtrlPrmSelFxDelayUSecWS::Create);
    EXPECT_EQ(RegisterFxPageFactories(registry), count);
    EXPECT_EQ(static_cast<std::size_t>(count), registry.Count()); // nothing twice
    EXPECT_EQ(registry.AddFn(&CLCDCrsDialSP::Create), dial);
    EXPECT_EQ(registry.GetFn<CHMIControl::Factory>(delay), &CUICtrlPrmSelFxDelayUSecWS::Create);
    // The CH STRIP x2 blocks are registered with the rest.
    const std::size_t registered = registry.Count();
    (void)registry.AddFn(&CLCDPanePrmBlkFxChStripGate::Create);
    (void)registry.AddFn(&CLCDPanePrmBlkFxChStripEnh::Create);
    EXPECT_EQ(registry.Count(), registered);
}

TEST(FxPageFactoriesTest, EachPageFileFindsTheClassesItsStreamsUse)
{
    using F = EFxPageFile;
    struct SCase {
        const char* name;
        std::uint16_t files;
    };
    const SCase cases[] = {
        {"CHMIPaneGen", Uses({F::kPShifter, F::kDelayX2, F::kLongDelay, F::kMTapDelay, F::kChStrip, F::kXModDelay})},
        {"CLCDPaneVBoxEditFxWideWS", Uses({F::kReverbGate, F::kStReverb, F::kChStrip})},
        {"CLCDPaneVBoxEditFxAtkTime", Uses({F::kReverbGate, F::kChStrip})},
        {"CLCDCrsColorBtnSwBF",
            Uses({F::kReverbGate, F::kStChorus, F::kStFlanger, F::kStPhaser, F::kStReverb, F::kChStrip})},
        {"CLCDCrsRadioBlue",
            Uses({F::kPShifter, F::kDelayX2, F::kReverbGate, F::kStPhaser, F::kChStrip, F::kXModDelay})},
        {"CLCDPaneEditFxDelayMSec", Uses({F::kDelayX2, F::kLongDelay, F::kMTapDelay, F::kChStrip, F::kXModDelay})},
        {"CLCDPanePrmBlkFxChStripGate", Uses({F::kChStrip})},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SFxPageFactory* row = Row(c.name);
        ASSERT_NE(row, nullptr);
        for (int f = 0; f < kFxPageFiles; ++f) {
            SCOPED_TRACE(f);
            EXPECT_EQ(FxPageFileUses(*row, static_cast<F>(f)), (c.files >> f & 1u) != 0);
        }
    }
    // Every file builds from scripts, panes, backgrounds, dials, controls and value boxes.
    for (const char* common :
        {"CHMIPaneScript", "CHMIPane", "CLCDPaneBGC", "CLCDCrsDialSP", "CUICtrlPrmSelFx", "CLCDPaneVBoxEditFxWS"}) {
        SCOPED_TRACE(common);
        ASSERT_NE(Row(common), nullptr);
        for (int f = 0; f < kFxPageFiles; ++f) EXPECT_TRUE(FxPageFileUses(*Row(common), static_cast<F>(f)));
    }
    // A row names a pane's factory or a control's: one, never both.
    for (const SFxPageFactory& row : FxPageFactories()) {
        SCOPED_TRACE(row.className);
        EXPECT_NE(row.pane != nullptr, row.control != nullptr);
    }
}

TEST(FxPageTitlesTest, TheTapTitleNumbersFromOne)
{
    EXPECT_EQ(FxTapTitleText(0), "DELAY1");
    EXPECT_EQ(FxTapTitleText(11), "DELAY12");
}

// A P.SHIFTER x2 page of two half-page titles, a left-aligned half title
// below them and a tap title.
class FxPageTitlesScreenTest : public test::FxTestPageFixture {
protected:
    static constexpr int kPShifter = 10;
    FxPageTitlesScreenTest() : FxTestPageFixture(kPShifter)
    {
        CHMILayoutBuilder b;
        b.Add<CLCDPaneBGC>(std::int16_t{0}, std::int16_t{0}, kLCDColorBackground).Children();
        WriteFxTitlePane(b, 0, 0, &DrawFxHalfPageTitle, "PITCH SHIFTER A");
        WriteFxTitlePane(b, 0, 112, &DrawFxHalfPageTitle, "PITCH SHIFTER B");
        b.End();
        b.Add<CHMIPaneGen>(std::int16_t{0}, std::int16_t{210}, &DrawFxTapTitle, 11);
        b.End();
        Show(b);
    }

    SRect16 Area()
    {
        const auto areas = test::PanesOf<CLCDPanePrmBlkEditFxPrms>(Window());
        return areas.size() == 1 ? areas[0]->GetAbsRect() : SRect16{};
    }
    // The leftmost and rightmost columns with text colour in rows [top, bottom) of the page.
    std::pair<int, int> TextColumns(int top, int bottom, int left = 0, int right = 702)
    {
        const SRect16 area = Area();
        int first = -1;
        int last = -1;
        for (int x = left; x < right; ++x)
            for (int y = top; y < bottom; ++y)
                if (LcdPixelIs(area.left + x, area.top + y, kLCDColorText)) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }
};

TEST_F(FxPageTitlesScreenTest, HalfPageTitlesAreCentredInTheirHalves)
{
    ASSERT_NE(Window(), nullptr);
    for (int top : {0, 112}) {
        SCOPED_TRACE(top);
        const auto [first, last] = TextColumns(top + 5, top + 20);
        ASSERT_GE(first, 0);
        EXPECT_LE(std::abs((first + last) / 2 - fx_page::kHalfTitleCentre), 2);
        // The rest of the half is erased in the title colour.
        EXPECT_TRUE(LcdPixelIs(Area().left + 690, Area().top + top + 100, kLCDColorBackground));
    }
    const auto [first, last] = TextColumns(210 + 4, 210 + 18, 0, 300);
    ASSERT_GE(first, 0);
    EXPECT_LE(std::abs((first + last) / 2 - fx_page::kTapTitleCentre), 2);
}

} // namespace

namespace {

// A DELAY x2 test page: a left-aligned half-page title over the delay block.
class FxDelayBlockScreenTest : public test::FxTestPageFixture {
protected:
    static constexpr int kDelayX2 = 3;
    static constexpr std::int16_t kBlockTop = 112;
    FxDelayBlockScreenTest() : FxTestPageFixture(kDelayX2)
    {
        CHMIDrawScriptBuilder d;
        WriteFxDelayBlock(d);
        d.End();
        d.BuildInto(block);
        CHMILayoutBuilder b;
        b.Add<CLCDPaneBGC>(std::int16_t{0}, std::int16_t{0}, kLCDColorBackground).Children();
        WriteFxTitlePane(b, 0, 0, &DrawFxHalfPageTitleLeft, "DELAY A");
        b.End();
        b.Add<CHMIPaneScript>(std::int16_t{0}, kBlockTop, block.Script());
        b.End();
        Show(b);
    }

    CHMIDrawScriptData block;
};

TEST_F(FxDelayBlockScreenTest, TheLeftTitleStartsAtItsColumnOverTheDelayBlock)
{
    ASSERT_NE(Window(), nullptr);
    // The left-aligned title: text from x 283, nothing left of it.
    int first = -1;
    for (int x = 0; x < 702 && first < 0; ++x)
        for (int y = 5; y < 20 && first < 0; ++y)
            if (PageIs(x, y, kLCDColorText)) first = x;
    EXPECT_GE(first, fx_page::kHalfTitleLeft);
    EXPECT_LT(first, fx_page::kHalfTitleLeft + 6);
    EXPECT_TRUE(PageIs(5, 100, kLCDColorBackground));

    // The block: boxes of 92 rows with an 18-row band and 2-pixel sides and bottom.
    const int top = kBlockTop + 19;
    struct SPixel {
        int x;
        int y;
        bool box;
    };
    const SPixel pixels[] = {
        {2 + 30, top + 50, true},     // the unit column, erased whole
        {66 + 1, top + 2, true},      // DELAY: the band
        {66 + 1, top + 50, true},     // its left side
        {66 + 2, top + 50, false},    // just inside
        {196 + 127, top + 50, true},  // LO FREQ DAMP: the right side
        {196 + 128, top + 50, false}, // just outside
        {563 + 60, top + 91, true},   // MIX: the bottom
        {563 + 60, top + 89, false},  // just above it
        {563 + 60, top + 92, false},  // below the box
    };
    for (const SPixel& p : pixels) {
        SCOPED_TRACE(p.x);
        SCOPED_TRACE(p.y);
        EXPECT_EQ(PageIs(p.x, p.y, kLCDColorValueBack), p.box);
    }
}

} // namespace

namespace {

// A St.CHORUS test page: the shelving EQ block with a FEEDBACK box over it.
class FxEqBlockScreenTest : public test::FxTestPageFixture {
protected:
    static constexpr int kStChorus = 7;
    static constexpr std::int16_t kBoxX = 300;
    static constexpr std::int16_t kBoxY = 100;
    FxEqBlockScreenTest() : FxTestPageFixture(kStChorus)
    {
        CHMIDrawScriptBuilder d;
        WriteFxEqBlock(d, true);
        d.Colors(kLCDColorText, kLCDColorValueBack);
        WriteFxFeedbackBox(d, kBoxX, kBoxY);
        d.End();
        d.BuildInto(script);
        CHMILayoutBuilder b;
        b.Add<CHMIPaneScript>(std::int16_t{0}, std::int16_t{0}, script.Script());
        b.End();
        Show(b);
    }

    CHMIDrawScriptData script;
};

TEST_F(FxEqBlockScreenTest, TheEqBlockCentresItsBandTitlesAndTheFeedbackBoxStandsOverIt)
{
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(PageIs(690, 220, kLCDColorBackground)); // erased up to (693, 227)
    EXPECT_FALSE(PageIs(694, 228, kLCDColorBackground));
    // Each band title centred on its column on row 31.
    for (const int centre : {208, 327, 446, 565}) {
        SCOPED_TRACE(centre);
        int first = -1;
        int last = -1;
        for (int x = centre - 55; x <= centre + 55; ++x)
            for (int y = 31; y < 45; ++y)
                if (PageIs(x, y, kLCDColorText)) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        ASSERT_GE(first, 0);
        EXPECT_LE(std::abs((first + last) / 2 - centre), 2);
    }
    EXPECT_TRUE(PageIs(kBoxX + 1, kBoxY + 50, kLCDColorValueBack));
    EXPECT_FALSE(PageIs(kBoxX + 2, kBoxY + 50, kLCDColorValueBack));
    EXPECT_TRUE(PageIs(kBoxX + 127, kBoxY + 91, kLCDColorValueBack));
}

} // namespace
