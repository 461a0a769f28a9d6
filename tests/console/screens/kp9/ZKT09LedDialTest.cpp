// The LED dials of the KP-9 screens in a test window on the LCD: the lit
// LED and the reference mark follow the group's value, and a group dial
// lights only once a source of the selected unit is assigned to its group.

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIValueStepper.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDFramePicture.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/screens/kp9/ZKT09Controls.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "console/screens/kp9/ZKT09LedDial.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

using namespace test;
using S = std::int16_t;

constexpr int kGroup = 4;
constexpr prm::Address kGroupLevel = 0x30000006 | static_cast<prm::Address>(kGroup) << 13;
constexpr std::uint8_t kLitColour = 38;

// A popup of the selected unit with a frame holding the panes `panes` writes.
void WriteUnitWindow(CHMILayout& layout, const char* title, const std::function<void(CHMILayoutBuilder&)>& panes)
{
    CHMILayoutBuilder b;
    b.Add<CLCDWinPopupSelZKT09>(S{-1}, S{-1}, S{-1}, S{200}, title, static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
    panes(b);
    b.End().End().End();
    b.BuildInto(layout);
}

void WriteDials(CHMILayoutBuilder& b)
{
    b.Element(&CLCDCrsZKT09LedDialGrpLevel::Create);
    CHMIPaneCtrlHolder::WriteRecord(b, S{100}, S{40}, &CUICtrlPrmSelZKT09::Create);
    CUICtrlPrmS::WriteRecord(b, static_cast<std::int32_t>(kGroupLevel));
    b.Element(&CLCDCrsZKT09LedDialLevel::Create);
    CHMIPaneCtrlHolder::WriteRecord(b, S{100}, S{100}, &CUICtrlPrmSelZKT09::Create);
    CUICtrlPrmS::WriteRecord(b, static_cast<std::int32_t>(kGroupLevel));
    b.Element(&CLCDPaneZKT09LedValueBox::Create);
    CHMIPaneCtrlHolder::WriteRecord(b, S{200}, S{40}, &CUICtrlPrmSelZKT09::Create);
    CUICtrlPrmS::WriteRecord(b, static_cast<std::int32_t>(kGroupLevel));
    CLCDPaneValueBoxSqr::WriteSize(b, S{41}, S{16}, nullptr);
    b.Element(&CLCDPaneZKT09LedValueBoxR::Create);
    CHMIPaneCtrlHolder::WriteRecord(b, S{200}, S{70}, &CUICtrlPrmSelZKT09::Create);
    CUICtrlPrmS::WriteRecord(b, static_cast<std::int32_t>(kGroupLevel));
    CLCDPaneValueBoxSqr::WriteSize(b, S{41}, S{16}, nullptr);
}

const CHMILayout* DialWindow()
{
    static CHMILayout layout;
    if (layout.Bytes().empty()) WriteUnitWindow(layout, "DIALS", &WriteDials);
    return &layout;
}

constexpr prm::Address kGroupPan = 0x30000007 | static_cast<prm::Address>(kGroup) << 13;
constexpr std::int32_t kPanDefault = 64;
constexpr std::uint8_t kMarkColour = 34;
constexpr SPoint16 kMarkAt{13, 24};

// The face a screen gives its plain dial: one filled square of its own colour.
constexpr std::uint8_t kScreenFaceColour = 77;
constexpr auto kScreenFacePicture =
    lcd_picture::MakePicture<26, 26>(false, [](int, int) { return kScreenFaceColour; });
const SHMIPackedImage kScreenFace{kScreenFacePicture};

// Plain dials on the group's pan: no group test, the toolkit's step; the
// first without a face and with the kit's LEDs, the second with the screen's face.
const CHMILayout* PlainDialWindow()
{
    static CHMILayout layout;
    if (layout.Bytes().empty()) {
        WriteUnitWindow(layout, "PLAIN", [](CHMILayoutBuilder& b) {
            for (const auto& [x, face] : {std::pair<S, const SHMIPackedImage*>{100, nullptr}, {200, &kScreenFace}}) {
                b.Element(&CLCDCrsZKT09LedDial::Create);
                CHMIPaneCtrlHolder::WriteRecord(b, x, S{40}, &CUICtrlPrmSelZKT09::Create);
                CUICtrlPrmS::WriteRecord(b, static_cast<std::int32_t>(kGroupPan));
                CLCDCrsZKT09LedDial::WritePictures(b, face, nullptr);
            }
        });
    }
    return &layout;
}

class ZKT09LedDialTest : public ZKT09ScreenFixture {
protected:
    ZKT09LedDialTest()
    {
        Report(0, {3});
        EXPECT_TRUE(Server().SetPortAndUnit(0, 3));
        Ticks(3);
    }
    CLCDCrsZKT09LedDialGrpLevel* Open()
    {
        EXPECT_NE(OpenWindow(DialWindow(), nullptr), nullptr);
        Ticks(3);
        const auto dials = PanesOf<CLCDCrsZKT09LedDialGrpLevel>(Window<CLCDWinPopupSelZKT09>());
        return dials.empty() ? nullptr : dials.front();
    }
    int LitPixels(CLCDCrsZKT09LedDial& dial)
    {
        const SPoint16 at = dial.GetAbsOrigin();
        return CountIn({at.x, at.y, static_cast<S>(at.x + dial.Width()), static_cast<S>(at.y + dial.Height())},
                       kLitColour);
    }
};

TEST_F(ZKT09LedDialTest, AGroupWithoutSourcesShowsItsFaceOnlyAndAnAssignedSourceLightsIt)
{
    CTargetZKT09 unit;
    ASSERT_TRUE(unit.SetPortAndUnit(0, 3));
    // No source in any group.
    for (int s = 0; s < CLCDCrsZKT09LedGrpDial::kSources; ++s) PutUnit(unit.MakeSourceAssignAddress(s, 0, 0), -1);
    CLCDCrsZKT09LedDialGrpLevel* dial = Open();
    ASSERT_NE(dial, nullptr);
    EXPECT_FALSE(dial->IsLit());
    EXPECT_EQ(LitPixels(*dial), 0);
    PutUnit(unit.MakeSourceAssignAddress(17, 0, 0), kGroup);
    EXPECT_TRUE(dial->IsLit());
    EXPECT_GT(LitPixels(*dial), 0);
    // Another group's source does not count.
    PutUnit(unit.MakeSourceAssignAddress(17, 0, 0), kGroup + 1);
    EXPECT_FALSE(dial->IsLit());
}

TEST_F(ZKT09LedDialTest, TheLitLedAndTheMarkFollowTheGroupLevel)
{
    CTargetZKT09 unit;
    ASSERT_TRUE(unit.SetPortAndUnit(0, 3));
    PutUnit(unit.MakeSourceAssignAddress(0, 0, 0), kGroup);
    CLCDCrsZKT09LedDialGrpLevel* dial = Open();
    ASSERT_NE(dial, nullptr);
    const struct {
        std::int32_t value;
        int step;
        bool mark;
    } kCases[] = {{-420, 0, false}, {-419, 1, false}, {0, 6, true}, {9, 6, false}, {10, 7, false}, {200, 12, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        PutUnit(On(kGroupLevel, 0, 3), c.value);
        EXPECT_EQ(dial->GetRawValue(), c.value);
        EXPECT_EQ(dial->GetLedStep(), c.step);
        EXPECT_EQ(dial->ShowsMark(), c.mark);
    }
    // The LED pictures stand in the quarter of the ring their step is in.
    EXPECT_EQ(CLCDCrsZKT09LedDial::GetLedOffset(0).y, 13);
    EXPECT_EQ(CLCDCrsZKT09LedDial::GetLedOffset(5).x, 0);
    EXPECT_EQ(CLCDCrsZKT09LedDial::GetLedOffset(6).x, 13);
    EXPECT_EQ(CLCDCrsZKT09LedDial::GetLedOffset(12).y, 13);
}

TEST_F(ZKT09LedDialTest, ThePlainLevelDialStepsOverItsControlsRangeAndMarksItsDefault)
{
    CTargetZKT09 unit;
    ASSERT_TRUE(unit.SetPortAndUnit(0, 3));
    for (int s = 1; s < CLCDCrsZKT09LedGrpDial::kSources; ++s) PutUnit(unit.MakeSourceAssignAddress(s, 0, 0), -1);
    PutUnit(unit.MakeSourceAssignAddress(0, 0, 0), kGroup);
    ASSERT_NE(Open(), nullptr);
    // The group level dial is a level dial too: the plain one is the one of exactly that kind.
    std::vector<CLCDCrsZKT09LedDialLevel*> levels;
    for (CLCDCrsZKT09LedDialLevel* dial : PanesOf<CLCDCrsZKT09LedDialLevel>(Window<CLCDWinPopupSelZKT09>())) {
        if (typeid(*dial) == typeid(CLCDCrsZKT09LedDialLevel)) levels.push_back(dial);
    }
    ASSERT_EQ(levels.size(), 1U);
    CLCDCrsZKT09LedDialLevel& level = *levels.front();
    EXPECT_TRUE(level.IsLit());
    CHMIControl* control = level.GetControl();
    ASSERT_NE(control, nullptr);
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    control->GetRange(lo, hi);
    ASSERT_LT(lo, hi);

    // From the bottom of the range to its top the LED climbs the whole
    // ring, never turning back, and not by the group level dial's bounds.
    int last = -1;
    int apart = 0;
    for (std::int32_t v = lo; v <= hi; v += 10) {
        PutUnit(On(kGroupLevel, 0, 3), v);
        const int step = level.GetLedStep();
        EXPECT_GE(step, last) << v;
        apart += step != ZKT09LedStep(EZKT09Dial::kGroupLevel, v) ? 1 : 0;
        last = step;
    }
    EXPECT_GT(apart, 0);
    PutUnit(On(kGroupLevel, 0, 3), lo);
    EXPECT_EQ(level.GetLedStep(), 0);
    PutUnit(On(kGroupLevel, 0, 3), hi);
    EXPECT_EQ(level.GetLedStep(), CLCDCrsZKT09LedDial::kSteps - 1);

    // Its mark follows the control's default, not the group level's 0 dB.
    const std::int32_t reference = lo + (hi - lo) / 2;
    control->SetDefault(control->GetStepper().ValueToIndex(reference));
    PutUnit(On(kGroupLevel, 0, 3), 0);
    EXPECT_FALSE(level.ShowsMark());
    PutUnit(On(kGroupLevel, 0, 3), reference);
    EXPECT_TRUE(level.ShowsMark());

    // Like every group dial it goes dark once its group has no source.
    PutUnit(unit.MakeSourceAssignAddress(0, 0, 0), kGroup + 1);
    EXPECT_FALSE(level.IsLit());
    EXPECT_EQ(LitPixels(level), 0);
}

TEST_F(ZKT09LedDialTest, ThePlainDialMarksTheControlsDefaultValue)
{
    CTargetZKT09 unit;
    ASSERT_TRUE(unit.SetPortAndUnit(0, 3));
    // No source in the group: the plain dial does not ask.
    for (int s = 0; s < CLCDCrsZKT09LedGrpDial::kSources; ++s) PutUnit(unit.MakeSourceAssignAddress(s, 0, 0), -1);
    ASSERT_NE(OpenWindow(PlainDialWindow(), nullptr), nullptr);
    Ticks(3);
    const auto dials = PanesOf<CLCDCrsZKT09LedDial>(Window<CLCDWinPopupSelZKT09>());
    ASSERT_EQ(dials.size(), 2U);
    CLCDCrsZKT09LedDial& dial = *dials.front();
    EXPECT_TRUE(dial.IsLit());
    const SPoint16 origin = dial.GetAbsOrigin();
    const auto markDrawn = [&] { return LcdPixelIs(origin.x + kMarkAt.x, origin.y + kMarkAt.y, kMarkColour); };
    for (const std::int32_t value : {kPanDefault - 1, kPanDefault, kPanDefault + 1, 1, 127}) {
        SCOPED_TRACE(value);
        PutUnit(On(kGroupPan, 0, 3), value);
        EXPECT_EQ(dial.GetRawValue(), value);
        EXPECT_EQ(dial.ShowsMark(), value == kPanDefault);
        EXPECT_EQ(markDrawn(), value == kPanDefault);
        EXPECT_GT(LitPixels(dial), 0);
    }
    // A default of the control's own moves the mark with it.
    CHMIControl* control = dial.GetControl();
    ASSERT_NE(control, nullptr);
    control->SetDefault(control->GetStepper().ValueToIndex(100));
    PutUnit(On(kGroupPan, 0, 3), kPanDefault);
    EXPECT_FALSE(dial.ShowsMark());
    EXPECT_FALSE(markDrawn());
    PutUnit(On(kGroupPan, 0, 3), 100);
    EXPECT_TRUE(dial.ShowsMark());
    EXPECT_TRUE(markDrawn());
}

TEST_F(ZKT09LedDialTest, ThePlainDialDrawsThePicturesItsScreenGives)
{
    ASSERT_NE(OpenWindow(PlainDialWindow(), nullptr), nullptr);
    PutUnit(On(kGroupPan, 0, 3), 20);
    const auto dials = PanesOf<CLCDCrsZKT09LedDial>(Window<CLCDWinPopupSelZKT09>());
    ASSERT_EQ(dials.size(), 2U);
    const auto faceIn = [this](CLCDCrsZKT09LedDial& dial) {
        const SPoint16 at = dial.GetAbsOrigin();
        return CountIn({at.x, at.y, static_cast<S>(at.x + 26), static_cast<S>(at.y + 26)}, kScreenFaceColour);
    };
    // Without a face only the LED shows; with the screen's face, the face
    // fills the dial but where the LED stands.
    EXPECT_EQ(faceIn(*dials[0]), 0);
    EXPECT_GT(LitPixels(*dials[0]), 0);
    EXPECT_GT(faceIn(*dials[1]), 26 * 26 / 2);
    EXPECT_EQ(LitPixels(*dials[1]), LitPixels(*dials[0]));
}

// The right end of the text in a value box: the last column that differs from its background.
int TextRightEnd(CHMIPane& box, const std::function<bool(int, int)>& background)
{
    const SPoint16 at = box.GetAbsOrigin();
    int right = -1;
    for (int x = 0; x < box.Width(); ++x) {
        for (int y = 1; y < box.Height() - 1; ++y) {
            if (!background(at.x + x, at.y + y)) right = x;
        }
    }
    return right;
}

TEST_F(ZKT09LedDialTest, TheValueBoxesEndTheirTextFourAndTwoPixelsInside)
{
    ASSERT_NE(Open(), nullptr);
    PutUnit(On(kGroupLevel, 0, 3), 10);
    CLCDPaneZKT09LedValueBox* wide = PanesOf<CLCDPaneZKT09LedValueBox>(Window<CLCDWinPopupSelZKT09>()).front();
    CLCDPaneZKT09LedValueBoxR* narrow = PanesOf<CLCDPaneZKT09LedValueBoxR>(Window<CLCDWinPopupSelZKT09>()).front();
    const SPoint16 corner = wide->GetAbsOrigin();
    int back = -1;
    for (int colour = 0; colour < 256 && back < 0; ++colour) {
        if (LcdPixelIs(corner.x + 1, corner.y + 1, colour)) back = colour;
    }
    ASSERT_GE(back, 0);
    const auto isBack = [&](int x, int y) { return LcdPixelIs(x, y, back); };
    const int wideEnd = TextRightEnd(*wide, isBack);
    const int narrowEnd = TextRightEnd(*narrow, isBack);
    ASSERT_GE(wideEnd, 0);
    EXPECT_LE(wideEnd, wide->Width() - 4);
    EXPECT_GT(wideEnd, wide->Width() / 2);
    EXPECT_EQ(narrowEnd - wideEnd, 2);
}

} // namespace
