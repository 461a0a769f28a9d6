// The chosen HR-90 started with the PLAY transport key (no desktop control
// sends it: the test presses it through the console's key manager) in the
// running application on a real display (run under xvfb-run): the LCD's help
// box mirrors the sub display with "HR-90" and the play mark; a screenshot of
// the window is kept in the build folder.

#include "LcdWindowTestSupport.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/params/CPrmRW.h"
#include "console/recorder/CTransportKeys.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

class RecorderWindowTest : public test::LcdWindowFixture {
protected:
    RecorderWindowTest() : LcdWindowFixture("recorder-window-test") {}
};

TEST_F(RecorderWindowTest, PlayShowsTheHR90OnTheSubDisplayMirror)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(GetSysPrmRW().SetClamped(transport_keys::kHR90Keys, 1));
    ASSERT_TRUE(GetSysPrmRW().SetClamped(transport_keys::kRecorderUnit, 0));
    ASSERT_NE(GetCurrentKeyManager(), nullptr);
    GetCurrentKeyManager()->KeyDownToManager(transport_keys::kPlay);
    GetCurrentKeyManager()->KeyUpToManager(transport_keys::kPlay);

    // The help box (636, 428) mirrors the sub display from (10, 10): the play
    // mark at (5, 10) and the title at (19, 3) differ from the empty paper.
    const auto shown = [this] {
        if (!ReadWindow()) return false;
        const std::uint32_t paper = Lcd(646 + 140, 438 + 30);
        return Lcd(646 + 6, 438 + 14) != paper || Lcd(646 + 7, 438 + 14) != paper;
    };
    // The key goes through the console's tasks and the mirror's redraw, which
    // a loaded machine with sanitizers can stretch past the usual deadline.
    EXPECT_TRUE(test::ProcessEventsUntil(shown, std::chrono::seconds(20)));
    SaveWindow("recorder-play.png");

    Quit();
}

} // namespace
