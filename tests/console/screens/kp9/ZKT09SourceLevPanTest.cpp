// SOURCE LEV/PAN opened as a person opens it: the MANAGER of ZIRA B, its
// SETUP key, then SETUP's SOURCE LEV/PAN key.

#include "console/screens/kp9/ZKT09SourceLevPan.h"

#include "console/lcd/CLCDPaneFKey.h"
#include "console/screens/kp9/ZKT09GroupKit.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/kp9/ZKT09Setup.h"
#include "console/screens/kp9/ZKT09SourceLevPanActions.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace test;

class ZKT09SourceLevPanTest : public ZKT09SelectedUnitFixture {
protected:
    void OpenLevPan()
    {
        Press(kHostZiraB);
        ASSERT_NE(Window<CLCDWinPopupZKT09Manager>(), nullptr);
        Press(HostF(1));
        ASSERT_NE(Window<CLCDWinPopupZKT09Overview>(), nullptr);
        Press(HostF(2));
        ASSERT_NE(List(), nullptr);
    }
    // A soft key of the front window: the key manager collects a new front
    // window's keys only once the windows below it are redrawn, a few ticks
    // after it opened, so the press waits for them (at most 200 ticks).
    void PressSoftKey(int position)
    {
        CHMIFKeyManager& keys = system->GetToolkit().lcdFKeyManager;
        for (int tick = 0; tick < 200 && !OwnsKey(keys.GetBuffer(0).At(position)); ++tick) Ticks(1);
        ASSERT_TRUE(OwnsKey(keys.GetBuffer(0).At(position))) << "F" << position + 1;
        Press(HostF(position));
    }
    [[nodiscard]] bool OwnsKey(const CHMIFKeyCmdr* key) { return key != nullptr && key->GetWindow() == Front(); }
    [[nodiscard]] CLCDWinPopupZKT09ChListFader* List() { return Window<CLCDWinPopupZKT09ChListFader>(); }
    [[nodiscard]] static prm::Address Source(prm::Address address, int source)
    {
        return On(ZKT09OnIndex(address, source), kp9::kPortB, kUnit);
    }
    // The inside of the strip frame, in LCD coordinates.
    [[nodiscard]] SPoint16 FrameInside()
    {
        const std::vector<CLCDPaneZKT09ChStripFrame*> frames = PanesOf<CLCDPaneZKT09ChStripFrame>(List());
        EXPECT_EQ(frames.size(), 1U);
        if (frames.empty()) return {};
        const SPoint16 at = frames.front()->GetAbsOrigin();
        return {static_cast<std::int16_t>(at.x + 3), static_cast<std::int16_t>(at.y + 3)};
    }
};

TEST_F(ZKT09SourceLevPanTest, SetupKeyOpensSourceLayoutInFrontOfSetup)
{
    OpenLevPan();
    EXPECT_EQ(Front(), List());
    EXPECT_EQ(std::string(List()->GetTitle()), "KP-9 SOURCE LEV/PAN");
    const std::vector<CLCDPaneTabCurLineG*> lines = PanesOf<CLCDPaneTabCurLineG>(List());
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_TRUE(lines.front()->IsLineShown());
}

TEST_F(ZKT09SourceLevPanTest, StripFrameDrawsCaptionsStripAreaAndRules)
{
    OpenLevPan();
    const SPoint16 in = FrameInside();
    const int strips = in.x + kp9_levpan::kCaptionWidth;
    EXPECT_TRUE(LcdPixelIs(in.x + 2, in.y + 60, kp9_levpan::kCaptionBack));
    EXPECT_TRUE(LcdPixelIs(strips + 10, in.y + 60, kp9_levpan::kStripBack));
    EXPECT_TRUE(LcdPixelIs(strips - 1, in.y + 60, 0)); // the bar closing the caption column
    // Column bars: 3 pixels wide, the first 39 pixels right of the captions.
    for (const int column : {1, 8, 15}) {
        const int bar = strips + kp9_levpan::kColumnWidth * column - 1;
        EXPECT_TRUE(LcdPixelIs(bar, in.y + 60, 0)) << column;
        EXPECT_TRUE(LcdPixelIs(bar + 2, in.y + 60, 0)) << column;
        EXPECT_TRUE(LcdPixelIs(bar - 1, in.y + 60, kp9_levpan::kStripBack)) << column;
        EXPECT_TRUE(LcdPixelIs(bar + 3, in.y + 60, kp9_levpan::kStripBack)) << column;
    }
    // A rule above each row of the strip table, over the strip area too.
    for (const kp9_levpan::SStripRow& row : kp9_levpan::kStripRows) {
        EXPECT_TRUE(LcdPixelIs(strips + 10, in.y + row.y - 1, 0)) << row.y;
    }
    // Each caption leaves text in the caption column around its line.
    for (const int y : {31, 103, 160, 213}) {
        const SRect16 line{in.x, static_cast<std::int16_t>(in.y + y), static_cast<std::int16_t>(strips - 2),
                           static_cast<std::int16_t>(in.y + y + 12)};
        EXPECT_GT(CountIn(line, kp9::kPen), 0) << y;
    }
}

TEST_F(ZKT09SourceLevPanTest, CloseKeyClosesTheWindowAndLeavesSetup)
{
    OpenLevPan();
    PressSoftKey(7);
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(Front(), Window<CLCDWinPopupZKT09Overview>());
}

TEST_F(ZKT09SourceLevPanTest, ResetAsksAndItsAnswerResetsTheSources)
{
    OpenLevPan();
    const prm::Address level = Source(kp9::kSourceLevel, 4);
    PutUnit(level, 30);
    sends.Clear();
    PressSoftKey(6);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText2(), "This resets all AUX sw=ON, PAN=C, LEV=-Inf dB.");
    EXPECT_EQ(Message()->GetButtonLabel(), "RESET");
    PressSoftKey(7);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_EQ(Front(), List());
    EXPECT_EQ(GetCurZKT09PrmRW().Get(level), -32768);
    ASSERT_EQ(sends.bulks.size(), 1U);
    EXPECT_EQ(sends.bulks[0].kind, 0);
}

} // namespace
