// The TEMPO popup as a person reaches it: FX EDIT of a delay effect, F6
// "TEMPO"; the tempo by the dial, TAP on F1, SLAVE TO MIDI CLOCK.

#include "tests/console/screens/fxedit/FxEditTestSupport.h"

#include "console/hmi/CHMICursor.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/screens/system/TempoPopup.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

namespace {

constexpr int kDelayX2 = 3;

class TempoOnFxEditTest : public test::FxEditFixture {
protected:
    // Answers the window at the front of the LCD group, which the popup tests compare against the
    // FX EDIT window.
    CHMIWindow* Front() { return system->GetToolkit().lcdGroup.GetFront(); }
    std::string FrontTitle()
    {
        CHMIWindow* front = Front();
        // An absent window or a null title gives an empty string, so a title check fails as a
        // mismatch rather than reading through null.
        return front != nullptr && front->GetTitle() != nullptr ? front->GetTitle() : "";
    }
};

TEST_F(TempoOnFxEditTest, F6OfADelayOpensTempoOverFxEdit)
{
    // Effect 0 gets the delay type first; only then does FX EDIT label soft key 6 (F6) "TEMPO".
    SetType(0, kDelayX2);
    PressFxEdit(0);
    ASSERT_NE(Window(), nullptr);
    ASSERT_EQ(KeyLabel(5), "TEMPO");
    SoftKey(5);
    ASSERT_EQ(FrontTitle(), "TEMPO");
    // The popup must be opened by FX EDIT, so that CLOSE leads back there.
    EXPECT_EQ(Front()->GetOpener(), Window());
    EXPECT_EQ(KeyLabel(0), "TAP");

    const auto dials = test::PanesOf<CLCDCrsDialSP>(Front());
    ASSERT_EQ(dials.size(), 1u);
    const std::int32_t before = GetCurrentPrmRW().Get(tempo_popup::kTempo);
    (void)static_cast<CHMICursor*>(dials[0])->StepValue(-1, 0);
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(tempo_popup::kTempo), before - 10);

    const auto slave = test::PanesOf<CLCDCrsSelBtnBlue>(Front());
    ASSERT_EQ(slave.size(), 1u);
    // The popup's only select button is SLAVE TO MIDI CLOCK; pressing it sets that parameter to 1.
    EXPECT_TRUE(slave[0]->Press());
    Ticks(3);
    EXPECT_EQ(GetCurrentPrmRW().Get(tempo_popup::kSlaveToMidiClock), 1);

    SoftKey(7); // CLOSE
    EXPECT_EQ(Front(), Window());
}

} // namespace
