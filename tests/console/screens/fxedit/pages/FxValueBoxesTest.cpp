// The effect value boxes on a REVERB+GATE test page of three knobs (a
// parameter box, a wide box and the attack-time box), opened the way a person
// does (key 388): captions and texts from the parameters' records, the wide
// box's centred value area, and the attack time in milliseconds.

#include "console/screens/fxedit/FxValueBoxes.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/screens/fxedit/pages/FxPageParts.h"
#include "tests/console/screens/fxedit/FxEditTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kReverbGate = 2;
constexpr int kRgSize = 0;
constexpr int kRgTime = 1;
constexpr int kRgAttack = 35;

class FxValueBoxesTest : public test::FxTestPageFixture {
protected:
    FxValueBoxesTest() : FxTestPageFixture(kReverbGate)
    {
        CHMILayoutBuilder b;
        b.Add<CLCDPaneBGC>(std::int16_t{0}, std::int16_t{0}, kLCDColorBackground).Children();
        WriteFxParamKnob(b, 69, 38, kRgTime, &UIValueSteppers().normal0);
        WriteFxParamKnob(b, 169, 38, kRgSize, &UIValueSteppers().normal0, &CLCDPaneVBoxEditFxWideWS::Create);
        WriteFxParamKnob(b, 299, 38, kRgAttack, &UIValueSteppers().normal0, &CLCDPaneVBoxEditFxAtkTime::Create);
        b.End();
        b.End();
        Show(b);
    }

    static prm::Address Prm(int n) { return FxPrmAddress(0, 2, n); }
    // The parameter box of n (the wide and attack kinds are parameter boxes too).
    CLCDPaneVBoxEditFxWS* Box(int n)
    {
        for (CLCDPaneVBoxEditFxWS* box : test::PanesOf<CLCDPaneVBoxEditFxWS>(Window())) {
            if (box->GetIndex() == n) return box;
        }
        return nullptr;
    }
    static std::string Text(CLCDPaneValueBox& box)
    {
        char text[CLCDPaneValueBox::kTextSize] = {};
        box.FormatValue(box.GetShownValue(), text);
        return text;
    }
};

TEST_F(FxValueBoxesTest, ABoxTakesCaptionAndTextFromItsRecord)
{
    CLCDPaneVBoxEditFxWS* time = Box(kRgTime);
    ASSERT_NE(time, nullptr);
    EXPECT_STREQ(time->GetCaption(), "TIME");
    EXPECT_EQ(time->GetRect().Width(), 56);
    EXPECT_EQ(time->GetRect().Height(), 30);
    Put(Prm(kRgTime), 30);
    EXPECT_EQ(Text(*time), "3.0s");
    EXPECT_EQ(time->GetFormatter(), &time->GetFxFormatter());
    // A parameter the type lacks leaves the caption and the text as they were.
    time->SetPrmInfo(0, 99);
    EXPECT_STREQ(time->GetCaption(), "TIME");
    EXPECT_EQ(Text(*time), "3.0s");
}

TEST_F(FxValueBoxesTest, TheWideBoxCentresItsValueArea)
{
    auto* size = dynamic_cast<CLCDPaneVBoxEditFxWideWS*>(Box(kRgSize));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->GetRect().Width(), 80);
    EXPECT_STREQ(size->GetCaption(), "SIZE");
    EXPECT_EQ(size->GetCaptionOrigin().x, 80 / 2 + 2);
    EXPECT_EQ(size->GetCaptionOrigin().y, 3);
    const SRect16 field = size->GetValueField();
    EXPECT_LT(field.Width(), 80 - 12); // narrowed to the widest text
    EXPECT_EQ(field.left, (80 - 8 - field.Width()) / 2 + 6);
    EXPECT_EQ(field.top, 16);
    EXPECT_EQ(field.bottom, 28);
    Put(Prm(kRgSize), 20);
    EXPECT_EQ(Text(*size), "20m");
}

TEST_F(FxValueBoxesTest, TheAttackTimeShowsTableMilliseconds)
{
    CLCDPaneVBoxEditFxWS* attack = Box(kRgAttack);
    ASSERT_NE(dynamic_cast<CLCDPaneVBoxEditFxAtkTime*>(attack), nullptr);
    EXPECT_STREQ(attack->GetCaption(), "ATK");
    struct SCase {
        std::int32_t index;
        const char* text;
    };
    // Entries 944, 1000 and 8000 of the step table, in tenths of a millisecond.
    for (const SCase c : {SCase{87, "94.4ms"}, SCase{88, "100ms"}, SCase{124, "800ms"}, SCase{0, "0.0ms"}}) {
        SCOPED_TRACE(c.index);
        Put(Prm(kRgAttack), c.index);
        EXPECT_EQ(Text(*attack), c.text);
    }
}

} // namespace
