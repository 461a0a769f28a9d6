/*
 * Exercises the LCD button panes: picture, select, value, radio, colour, popup and channel-name
 * buttons, plus select-button groups and boxes. Each test opens a window through the
 * CLCDWidgetTest fixture's Open with a builder callback, then finds panes by type with Find. It
 * checks the frame a button shows through GetImageIndex, the value a press writes, and pixels
 * through At. Each control is built over an SCell whose value the control reads and writes through
 * a pointer, so a test can change the cell directly to change what a button shows. The cells must
 * stay alive while the window is open.
 */
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDPaneVImg.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDButtonPictures.h"
#include "console/lcd/CLCDDrawForChBtn.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDWindow.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// A null of the script pointer type, so the window record gets a typed argument rather than a bare
// nullptr.
constexpr const SHMIDrawScript* kNoScript = nullptr;

// A byte control over a test cell.
struct SCell {
    std::int8_t value = 0;
    std::int8_t lo = 0;
    std::int8_t hi = 1;
};

// The char control record carries the address of the cell's value and its lo..hi range.
void Control(CHMILayoutBuilder& b, SCell& cell)
{
    CHMICtrlChar::WriteRecord(b, &cell.value, cell.lo, cell.hi);
}

SHMICtrlRecord Char(SCell& cell)
{
    // Pairs the control's create function with a writer that captures the cell by reference, so a
    // button record can write the control record later, in its own place in the stream.
    return {&CHMICtrlChar::Create, [&cell](CHMILayoutBuilder& b) { Control(b, cell); }};
}

class ButtonTest : public test::CLCDWidgetTest {
protected:
    // The first pane of class T below the window, depth first.
    template <class T>
    T* Find(int skip = 0)
    {
        // A depth-first walk with an explicit stack. Children are pushed in reverse, so the first
        // child is popped first and matches come in build order.
        std::vector<CHMIPane*> stack{window};
        while (!stack.empty()) {
            CHMIPane* pane = stack.back();
            stack.pop_back();
            // The skip counter drops only on a real match other than the window, thanks to
            // short-circuit evaluation. Find<T>(1) therefore returns the second match.
            if (auto* found = dynamic_cast<T*>(pane); found != nullptr && pane != window && skip-- == 0) {
                return found;
            }
            std::vector<CHMIPane*> children;
            pane->GetChildren().ForEach([&children](CHMIPane& child) { children.push_back(&child); });
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
        return nullptr;
    }
};

TEST_F(ButtonTest, FramesFollowTheValue)
{
    SCell plain{7, 0, 9};
    SCell twoState{0, 0, 5};
    SCell select{0, 2, 6};
    SCell value{3, 0, 9};
    SCell radio{4, 0, 9};
    static const char* const kCaption = "A";
    ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                  b.Element(&CLCDPaneVImg::Create);
                  CLCDPaneVImg::WriteRecord(b, 0, 0, &CHMICtrlChar::Create);
                  Control(b, plain);
                  b.Add<CLCDCrsVImgBtn2S>(std::int16_t{0}, std::int16_t{40}, Char(twoState), &LCDRadioStripImage());
                  b.Add<CLCDCrsSelBtnBlue>(std::int16_t{0}, std::int16_t{80}, Char(select), kCaption);
                  b.Add<CLCDCrsSelBtnValue>(std::int16_t{0}, std::int16_t{120}, Char(value), kCaption,
                                            std::int8_t{3}, std::int8_t{5});
                  b.Add<CLCDCrsRadioBlue>(std::int16_t{0}, std::int16_t{160}, Char(radio), kCaption,
                                          std::int8_t{4});
              }),
              nullptr);
    auto* img = Find<CLCDPaneVImg>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->GetImageIndex(), 0); // no picture: one frame, 7 names none
    img->SetImage(&LCDSelectStripImage(), lcd_button::kSelectFrames);
    EXPECT_EQ(img->GetImageIndex(), 0); // 7 is past the third frame
    plain.value = 2;
    // With the select strip set, value 2 shows frame 2; a negative value falls back to frame 0.
    EXPECT_EQ(img->GetImageIndex(), 2);
    plain.value = -1;
    EXPECT_EQ(img->GetImageIndex(), 0);

    auto* two = Find<CLCDCrsVImgBtn2S>();
    EXPECT_EQ(two->GetImageIndex(), 0);
    twoState.value = 3;
    // Value 0 shows frame 0, and value 3 shows frame 1.
    EXPECT_EQ(two->GetImageIndex(), 1);
    EXPECT_EQ(two->Width(), 16);
    EXPECT_EQ(two->Height(), 16);

    auto* sel = Find<CLCDCrsSelBtnBlue>();
    EXPECT_EQ(sel->GetImageIndex(), 1); // 0 is clamped nowhere: it is not the low end 2
    select.value = 2;
    // A select button with range 2..6 shows frame 0 only at its low end, 2.
    EXPECT_EQ(sel->GetImageIndex(), 0);
    EXPECT_STREQ(sel->GetTitle(), "A");
    EXPECT_EQ(sel->Height(), 16);

    auto* val = Find<CLCDCrsSelBtnValue>();
    EXPECT_EQ(val->GetImageIndex(), 1);
    value.value = 5;
    // With A = 3 and B = 5, value 3 shows frame 1 and value 5 shows frame 0.
    EXPECT_EQ(val->GetImageIndex(), 0);

    auto* rad = Find<CLCDCrsRadioBlue>();
    EXPECT_EQ(rad->GetImageIndex(), 1);
    EXPECT_EQ(rad->GetOwnValue(), 4);
    rad->SetOwnValue(5);
    // A radio shows frame 1 only while the value equals its own value. Changing the own value from
    // 4 to 5 turns it off.
    EXPECT_EQ(rad->GetImageIndex(), 0);
}

TEST_F(ButtonTest, PressesGoWhereTheirKindSays)
{
    SCell vimg{3, 0, 6};
    SCell select{3, 0, 6};
    SCell value{2, 0, 9};
    SCell radio{0, 0, 9};
    ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                  b.Element(&CLCDCrsVImgBtn::Create);
                  CLCDPaneVImg::WriteRecord(b, 0, 0, &CHMICtrlChar::Create);
                  Control(b, vimg);
                  b.Add<CLCDCrsSelBtnBlue>(std::int16_t{0}, std::int16_t{40}, Char(select), nullptr);
                  b.Add<CLCDCrsSelBtnValue>(std::int16_t{0}, std::int16_t{80}, Char(value), nullptr,
                                            std::int8_t{4}, std::int8_t{7});
                  b.Add<CLCDCrsRadioBlue>(std::int16_t{0}, std::int16_t{120}, Char(radio), nullptr,
                                          std::int8_t{6});
              }),
              nullptr);
    auto* plain = Find<CLCDCrsVImgBtn>();
    auto* sel = Find<CLCDCrsSelBtnBlue>();
    auto* val = Find<CLCDCrsSelBtnValue>();
    auto* rad = Find<CLCDCrsRadioBlue>();

    // Between the ends: a picture button goes to the low end, a select button to the high end.
    EXPECT_TRUE(plain->Press());
    EXPECT_EQ(vimg.value, 0);
    EXPECT_TRUE(plain->Press());
    EXPECT_EQ(vimg.value, 6);
    EXPECT_TRUE(sel->Press());
    EXPECT_EQ(select.value, 6);
    EXPECT_TRUE(sel->Press());
    EXPECT_EQ(select.value, 0);
    // Neither A nor B: to A; then B and back.
    EXPECT_TRUE(val->Press());
    // Traced from 2: the value goes to 4, then 7, then back to 4.
    EXPECT_EQ(value.value, 4);
    EXPECT_TRUE(val->Press());
    EXPECT_EQ(value.value, 7);
    EXPECT_TRUE(val->Press());
    EXPECT_EQ(value.value, 4);
    EXPECT_TRUE(rad->Press());
    // A radio press always writes its own value, so the second press leaves 6.
    EXPECT_EQ(radio.value, 6);
    EXPECT_TRUE(rad->Press());
    EXPECT_EQ(radio.value, 6);
}

TEST_F(ButtonTest, EnterAndClicksPressStepsDoNothing)
{
    SCell a{0, 0, 1};
    SCell b2{0, 0, 1};
    ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                  b.Add<CLCDCrsSelBtnBlue>(std::int16_t{0}, std::int16_t{0}, Char(a), nullptr);
                  b.Add<CLCDCrsSelBtnBlue>(std::int16_t{0}, std::int16_t{40}, Char(b2), nullptr);
              }),
              nullptr);
    auto* first = Find<CLCDCrsSelBtnBlue>(0);
    auto* second = Find<CLCDCrsSelBtnBlue>(1);
    CHMICursor& cursor = *first;
    // Enter presses the focused button: 0 becomes 1.
    EXPECT_TRUE(cursor.OnKeyDown(test::kKeyEnter));
    EXPECT_EQ(a.value, 1);
    // Encoder, INC and DEC leave a button as it is.
    EXPECT_TRUE(cursor.OnKeyDown(test::kKeyDec));
    EXPECT_TRUE(cursor.StepValue(-1, 0));
    static_cast<CHMICtrlHolder&>(*first).StepValue(-1, 0);
    // Each step call is accepted, but the value stays 1.
    EXPECT_EQ(a.value, 1);

    // A click presses the second button and moves the focus to it.
    EXPECT_TRUE(second->ButtonDown(0, {2, 2}));
    EXPECT_EQ(b2.value, 1);
    ASSERT_NE(window->GetCrsGroup(), nullptr);
    EXPECT_EQ(window->GetCrsGroup()->GetFocused(), static_cast<CHMICursor*>(second));
}

TEST_F(ButtonTest, AllAndClrSwitchTheirGroupInJoiningOrderThroughNestedGroups)
{
    // Static, because the change callback is a plain function and cannot capture.
    static std::vector<int> order;
    order.clear();
    struct SLogged {
        static void Log(CHMIControl* control, std::int32_t value)
        {
            // Only changes to a nonzero value are logged, so the list holds the buttons switched
            // on.
            if (value != 0) {
                order.push_back(control->GetId());
            }
        }
    };
    std::array<SCell, 4> cells{};
    ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                  b.Add<CLCDCrsSelBtnALL>(std::int16_t{600}, std::int16_t{0});
                  b.Add<CLCDCrsSelBtnBlue>(std::int16_t{0}, std::int16_t{0}, Char(cells[0]), nullptr); // outside any group
                  b.Add<CLCDPaneSelBtnGroup>(std::int16_t{0}, std::int16_t{40}).Children();
                  b.Add<CLCDCrsSelBtnBlue>(std::int16_t{0}, std::int16_t{0}, Char(cells[1]), nullptr);
                  b.Add<CLCDPaneSelBtnBox>(std::int16_t{0}, std::int16_t{20}, std::int16_t{200}, std::int16_t{60},
                                           "BOX")
                      .Children();
                  b.Add<CLCDCrsSelBtnBlue>(std::int16_t{0}, std::int16_t{20}, Char(cells[2]), nullptr);
                  b.End();
                  b.Add<CLCDCrsSelBtnBlue>(std::int16_t{0}, std::int16_t{100}, Char(cells[3]), nullptr);
                  b.Add<CLCDCrsSelBtnALL>(std::int16_t{300}, std::int16_t{0});
                  b.Add<CLCDCrsSelBtnCLR>(std::int16_t{360}, std::int16_t{0});
                  b.End();
              }),
              nullptr);
    for (int i = 0; i < 4; ++i) {
        auto* button = Find<CLCDCrsSelBtnBlue>(i);
        ASSERT_NE(button, nullptr);
        // Each id equals the button's Find index, so the log names the buttons in build order.
        button->GetControl()->SetId(static_cast<std::int16_t>(i));
        button->GetControl()->SetChangeCallback(&SLogged::Log);
    }
    // The ALL button at 600 is built first, outside any group, so it is match 0.
    auto* outside = Find<CLCDCrsSelBtnALL>(0);
    auto* all = Find<CLCDCrsSelBtnALL>(1);
    auto* clr = Find<CLCDCrsSelBtnCLR>();
    ASSERT_NE(clr, nullptr);
    EXPECT_EQ(all->GetGroupValue(), 1);
    EXPECT_EQ(clr->GetGroupValue(), 0);
    EXPECT_STREQ(clr->GetTitle(), "CLR");
    EXPECT_EQ(all->CHMIPane::GetRect().left, 300);
    EXPECT_EQ(all->Width(), 40);
    EXPECT_EQ(all->Height(), 20);
    EXPECT_EQ(all->GetImageIndex(), 0);

    // With no group, the outer ALL press reports false and switches nothing.
    EXPECT_FALSE(outside->Press());
    EXPECT_TRUE(order.empty());

    EXPECT_TRUE(all->Press());
    // Buttons 1, 2 and 3 switch on in joining order, including 2 inside the nested box.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(cells[0].value, 0); // built outside the group
    EXPECT_TRUE(clr->Press());
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(cells[static_cast<std::size_t>(i)].value, 0);
    }
    EXPECT_EQ(clr->GetImageIndex(), 0); // range 0..0 whatever was pressed
}

TEST_F(ButtonTest, AGroupOutlivedByNoMember)
{
    SCell cell;
    ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                  b.Add<CLCDPaneSelBtnGroup>(std::int16_t{0}, std::int16_t{0}).Children();
                  b.Add<CLCDCrsSelBtnBlue>(std::int16_t{0}, std::int16_t{0}, Char(cell), nullptr);
                  b.End();
              }),
              nullptr);
    auto* group = Find<CLCDPaneSelBtnGroup>();
    EXPECT_EQ(group->CountMembers(), 1);
    delete Find<CLCDCrsSelBtnBlue>();
    // Deleting the member removes it from the group, which stays in place with no members.
    EXPECT_EQ(group->CountMembers(), 0);
}

TEST_F(ButtonTest, AColourButtonLightsInItsColourAndCentresAPictureCaption)
{
    SCell on{1, 0, 1};
    SCell lines{0, 0, 1};
    static constexpr const char* kTwoLines = "ON\r\rAIR";
    ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                  b.Element(&CLCDCrsColorBtnSS::Create);
                  CLCDCrsColorBtnBase::WriteRecord(b, 0, 0, Char(on), &LCDPopupArrowImage(),
                                                   std::uint8_t{0x05});
                  b.Element(&CLCDCrsColorBtnM::Create);
                  CLCDCrsColorBtnBase::WriteRecord(b, 100, 0, Char(lines), kTwoLines, std::uint8_t{2});
              }),
              nullptr);
    auto* ss = Find<CLCDCrsColorBtnSS>();
    // The colour number is the record byte 0x05.
    EXPECT_EQ(ss->GetColorNumber(), 5);
    EXPECT_TRUE(ss->IsCaptionImage());
    // When on, the colour button shows the frame numbered by its colour, here 5; when off it shows
    // frame 0.
    EXPECT_EQ(ss->GetImageIndex(), 5);
    on.value = 0;
    EXPECT_EQ(ss->GetImageIndex(), 0);
    on.value = 1;
    window->Draw();
    // The 12 x 6 arrow centred in the 20 x 11 button: from (4, 2); frame 5 is
    // past the 4-frame strip, so only the caption shows.
    EXPECT_TRUE(At(4, 2, 15));
    EXPECT_TRUE(At(15, 2, 15));
    EXPECT_FALSE(At(4, 3, 15));

    auto* m = Find<CLCDCrsColorBtnM>();
    EXPECT_EQ(m->Width(), 58);
    EXPECT_EQ(m->Height(), 31);
    // Off: frame 0's fill (37) between the caps, text in 15 on two lines.
    int textRowsTop = 0;
    int textRowsBottom = 0;
    // For each row, the first pixel of colour 15 counts that row as text above or below row 15.
    // Ink on both sides shows the two-line caption.
    for (int y = 1; y < 30; ++y) {
        for (int x = 100 + 3; x < 100 + 55; ++x) {
            if (At(x, y, 15)) {
                (y < 15 ? textRowsTop : textRowsBottom) += 1;
                break;
            }
        }
    }
    EXPECT_GT(textRowsTop, 0);
    EXPECT_GT(textRowsBottom, 0);
    EXPECT_TRUE(At(100 + 3, 0, 103));  // top line of frame 0
    EXPECT_TRUE(At(100 + 3, 30, 97));  // bottom line
}

TEST_F(ButtonTest, ACapButtonLowerThanItsCapDrawsOnlyLinesAndFill)
{
    SCell cell;
    ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                  b.Add<CLCDCrsColorBtnXwBF>(std::int16_t{0}, std::int16_t{0}, Char(cell), nullptr,
                                             std::uint8_t{1}, std::int16_t{40}, std::int16_t{7});
              }),
              nullptr);
    auto* button = Find<CLCDCrsColorBtnXwBF>();
    EXPECT_EQ(button->Width(), 40);
    EXPECT_EQ(button->Height(), 7);
    // The picture starts 2 pixels in, inside the 2-pixel frame.
    EXPECT_EQ(button->GetImageOffset().x, 2);
    window->Draw();
    // Inside the 2-pixel frame: 3 rows, shorter than the 5-row cap.
    EXPECT_FALSE(At(2, 3, 37));  // no cap at the left
    EXPECT_TRUE(At(5, 2, 103));  // top line
    EXPECT_TRUE(At(5, 3, 37));   // fill
    EXPECT_TRUE(At(5, 4, 97));   // bottom line
}

TEST_F(ButtonTest, APopupButtonOpensItsWindowOwnedByTheButtonsWindow)
{
    // Static, so the layout stays alive for the popup window opened from it.
    static CHMILayout popup;
    CHMILayoutBuilder p;
    p.Add<CLCDWindow>(std::int16_t{100}, std::int16_t{100}, std::int16_t{200}, std::int16_t{100}, nullptr, kNoScript)
        .End();
    popup.Assign(p.Take());
    class CPopupButton : public CLCDCrsPUWinBtnLF {
    public:
        using CLCDCrsPUWinBtnLF::CLCDCrsPUWinBtnLF;
        static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
        {
            return HMICreatePane<CPopupButton>(stream, parent);
        }
        // The script is null until the test sets it. A press then returns false and opens nothing.
        const CHMILayout* GetPopupScript() override { return script; }
        const CHMILayout* script = nullptr;
    };
    SCell cell;
    ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                  b.Element(&CPopupButton::Create);
                  CLCDPaneVImg::WriteRecord(b, 0, 0, &CHMICtrlChar::Create);
                  Control(b, cell);
              }),
              nullptr);
    auto* button = Find<CPopupButton>();
    EXPECT_EQ(button->Width(), CLCDCrsPUWinBtnLF::kWidth);
    EXPECT_EQ(button->Height(), CLCDCrsPUWinBtnLF::kHeight);
    EXPECT_FALSE(button->Press());
    EXPECT_EQ(Group().CountWindows(), 1);
    button->script = &popup;
    EXPECT_TRUE(button->Press());
    // The press opens the popup as a second window in the same group.
    EXPECT_EQ(Group().CountWindows(), 2);
    window->Draw();
    EXPECT_TRUE(At(50, 17, 68)); // the middle row between the caps
}

TEST_F(ButtonTest, ChannelButtonsShowTheirChannelThroughTheDrawer)
{
    SCell select;
    SCell radio{0, 0, 3};
    ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                  b.Add<CLCDCrsSelBtnChName>(std::int16_t{0}, std::int16_t{0}, Char(select), std::int8_t{-1},
                                             std::int8_t{0});
                  b.Add<CLCDCrsRadioChName>(std::int16_t{0}, std::int16_t{40}, Char(radio), std::int8_t{0},
                                            std::int8_t{CTargetCh::kAux}, std::int8_t{2});
              }),
              nullptr);
    auto* sel = Find<CLCDCrsSelBtnChName>();
    auto* rad = Find<CLCDCrsRadioChName>();
    // A select channel button built with channel -1 has no title and no valid target.
    EXPECT_EQ(sel->GetTitle(), nullptr);
    EXPECT_FALSE(sel->GetChannel().GetNameListener().GetTarget().IsValid());
    // Without a drawer of its own, the channel uses the shared group-and-name drawer.
    EXPECT_EQ(&sel->GetChannel().GetDrawer(), &LCDChBtnDrawers().grpChName);
    EXPECT_TRUE(rad->GetChannel().GetNameListener().GetTarget().Equals(CTargetCh::kAux, 2));
    // The first record byte is the radio button's own value.
    EXPECT_EQ(rad->GetOwnValue(), 0);
    EXPECT_EQ(rad->GetImageIndex(), 1);

    // No channel: "----" in the off colour in the kind box at the pen
    // (19, 3), the name box at (65, -1) only filled with the background.
    window->Draw();
    bool dashes = false;
    for (int x = 19; x < 19 + 45; ++x) {
        for (int y = 3; y < 13; ++y) {
            dashes = dashes || At(x, y, 10);
        }
    }
    EXPECT_TRUE(dashes);
    const int back = sel->GetBackColor();
    for (int x = 65; x < 65 + 61; x += 6) {
        EXPECT_TRUE(At(x, 8, back)) << x;
    }

    sel->GetChannel().SetDrawer(&LCDChBtnDrawers().numName);
    EXPECT_EQ(UnpackPoint16(sel->GetChannel().GetDrawer().GetNamePos()).x, 39);
    sel->GetChannel().SetDrawer(nullptr);
    // Setting a null drawer falls back to the group-and-name drawer.
    EXPECT_EQ(&sel->GetChannel().GetDrawer(), &LCDChBtnDrawers().grpChName);
}

TEST_F(ButtonTest, ReversedKindsAndTheLinkedOutputPair)
{
    SCell rev{0, 0, 4};
    SCell pair{3, 0, 9};
    ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                  b.Add<CLCDPaneSelBtnGroup>(std::int16_t{0}, std::int16_t{0}).Children();
                  b.Element(&CLCDCrsSelBtnBlueRev::Create);
                  CLCDCrsSelBtnBlue::WriteRecord(b, 0, 0, Char(rev), nullptr);
                  b.Add<CLCDCrsSelBtnAllRev>(std::int16_t{100}, std::int16_t{0}, std::int8_t{0}, "NONE");
                  b.End();
                  b.Element(&CLCDCrsRadioOutLinkChNameBox::Create);
                  CLCDCrsRadioChNameBox::WriteRecord(b, 0, 60, Char(pair), nullptr, std::int8_t{2},
                                                     std::int8_t{CTargetCh::kMtx}, std::int8_t{0});
              }),
              nullptr);
    auto* blueRev = Find<CLCDCrsSelBtnBlueRev>();
    auto* allRev = Find<CLCDCrsSelBtnAllRev>();
    auto* link = Find<CLCDCrsRadioOutLinkChNameBox>();
    // On at the low end; a press leaves it, the next comes back.
    EXPECT_EQ(blueRev->GetImageIndex(), 1);
    EXPECT_TRUE(blueRev->Press());
    EXPECT_EQ(rev.value, 4);
    EXPECT_EQ(blueRev->GetImageIndex(), 0);
    // The one button that steps, and the other way.
    CHMICtrlHolder& holder = *blueRev;
    holder.StepValue(1, 0);
    // Stepping by +1 lowers the reversed value from 4 to 3.
    EXPECT_EQ(rev.value, 3);
    EXPECT_TRUE(blueRev->Press());
    // From between the ends, a reversed press goes to the low end, 0; a plain select button goes
    // to the high end.
    EXPECT_EQ(rev.value, 0);
    // The group value and caption come from the record: 0 switches the group
    // off, which for the reversed button is the high end.
    EXPECT_STREQ(allRev->GetTitle(), "NONE");
    EXPECT_EQ(allRev->GetGroupValue(), 0);
    EXPECT_TRUE(allRev->Press());
    EXPECT_EQ(rev.value, 4);
    EXPECT_EQ(blueRev->GetImageIndex(), 0);

    EXPECT_TRUE(link->GetNameListener().GetTarget().Equals(CTargetCh::kMtx, 0));
    // The second listener targets the channel after the first: matrix 0 and then matrix 1.
    EXPECT_TRUE(link->GetSecondNameListener().GetTarget().Equals(CTargetCh::kMtx, 1));
    EXPECT_EQ(link->Height(), 26);
    EXPECT_EQ(link->GetImageIndex(), 1); // 3 is the own value + 1
    pair.value = 2;
    EXPECT_EQ(link->GetImageIndex(), 1);
    pair.value = 4;
    // The pair is on for value 2 (its own value) or 3 (own value + 1), and off for 4. A press
    // writes the own value, 2.
    EXPECT_EQ(link->GetImageIndex(), 0);
    EXPECT_TRUE(link->Press());
    EXPECT_EQ(pair.value, 2);
}

TEST_F(ButtonTest, ASelectButtonBoxDrawsItsCaptionWhereTheStreamPutsIt)
{
    ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                  // Placed before any box, this record changes nothing. The next one sets the
                  // caption origin of the box built just before it.
                  b.Add<SetSelBtnCaptionPos>(std::int16_t{1}, std::int16_t{1}); // no box yet: nothing
                  b.Add<CLCDPaneSelBtnBox>(std::int16_t{0}, std::int16_t{0}, std::int16_t{200}, std::int16_t{60},
                                           "INPUT");
                  b.Add<SetSelBtnCaptionPos>(std::int16_t{40}, std::int16_t{30});
                  b.Add<CLCDPaneSelBtnBoxCT>(std::int16_t{300}, std::int16_t{0}, std::int16_t{100},
                                             std::int16_t{60}, "OUT");
              }),
              nullptr);
    auto* box = Find<CLCDPaneSelBtnBox>();
    auto* centred = Find<CLCDPaneSelBtnBoxCT>();
    EXPECT_EQ(box->GetCaptionOrigin().x, 40);
    EXPECT_EQ(box->GetCaptionOrigin().y, 30);
    // The centred box works out its own caption x: 24 in its 100-pixel width.
    EXPECT_EQ(centred->GetCaptionOrigin().x, 24);
    EXPECT_EQ(box->GetBackColor(), CLCDPaneSelBtnBox::kBackColor);
    EXPECT_EQ(box->GetId(), CLCDSelBtnCtrl::kGroupId);
    window->Draw();
    EXPECT_TRUE(At(2, 2, CLCDPaneSelBtnBox::kBackColor));
    EXPECT_TRUE(At(199, 59, CLCDPaneSelBtnBox::kBackColor));
    // The caption's ink only from the origin on.
    auto inkInRows = [this](int left, int right, int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (!At(x, y, CLCDPaneSelBtnBox::kBackColor)) {
                    return true;
                }
            }
        }
        return false;
    };
    // Ink appears only from row 28 and from x 40 on, which matches the origin (40, 30).
    EXPECT_FALSE(inkInRows(0, 200, 0, 28));
    EXPECT_TRUE(inkInRows(40, 200, 28, 50));
    EXPECT_FALSE(inkInRows(0, 38, 28, 50));
    // Centred: ink on both sides of the middle.
    EXPECT_TRUE(inkInRows(330, 350, 0, 30));
    EXPECT_TRUE(inkInRows(350, 370, 0, 30));
}

TEST_F(ButtonTest, EachDrawerFillsItsBoxesForNoChannel)
{
    SCell cell;
    ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                  b.Add<CLCDPaneBGC>(std::int16_t{0}, std::int16_t{0}, std::uint8_t{77}).Children();
                  b.Add<CLCDCrsSelBtnChName>(std::int16_t{0}, std::int16_t{0}, Char(cell), std::int8_t{-1},
                                             std::int8_t{0});
                  b.End();
              }),
              nullptr);
    auto* button = Find<CLCDCrsSelBtnChName>();
    ASSERT_EQ(button->GetBackColor(), 77);
    const SLCDChBtnDrawers& d = LCDChBtnDrawers();
    struct Case {
        const char* name;
        const CLCDDrawForChBtn* drawer;
        bool dashes;      // ink of the off colour in the box at the pen
        SPoint16 filled;  // a point filled with the background (x < 0: none)
        SPoint16 clear;   // a point left alone
    };
    const Case cases[] = {
        {"plain", &d.plain, true, {20, 4}, {90, 8}},
        {"group and name", &d.grpChName, true, {90, 8}, {150, 8}},
        {"number and name", &d.numName, true, {50, 8}, {110, 8}},
        {"name always", &d.grpChNameA, false, {-1, 0}, {90, 8}},
        {"display text", &d.typGrpChName, false, {20, 4}, {90, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->GetChannel().SetDrawer(c.drawer);
        // Each case repaints the area in colour 5 first, so fill left by the previous drawer
        // cannot satisfy the checks.
        window->InitGraphPort();
        window->GetGraphPort()->SetPenColor(5);
        window->GetGraphPort()->FillRectXY(0, 0, 300, 40);
        button->Draw();
        bool ink = false;
        for (int x = 19; x < 19 + 45; ++x) {
            for (int y = 3; y < 13; ++y) {
                ink = ink || At(x, y, 10);
            }
        }
        EXPECT_EQ(ink, c.dashes);
        // A negative x marks a drawer that fills nothing with the background, so the fill check is
        // skipped.
        if (c.filled.x >= 0) {
            EXPECT_TRUE(At(c.filled.x, c.filled.y, 77));
        }
        EXPECT_FALSE(At(c.clear.x, c.clear.y, 77));
    }
}

TEST_F(ButtonTest, ARadioNameBoxShowsItsCaptionOrTheChannelsBox)
{
    SCell cell;
    ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                  b.Add<CLCDCrsRadioChNameBox>(std::int16_t{0}, std::int16_t{0}, Char(cell), "OWN", std::int8_t{1},
                                               std::int8_t{CTargetCh::kCh}, std::int8_t{4});
              }),
              nullptr);
    auto* radio = Find<CLCDCrsRadioChNameBox>();
    EXPECT_STREQ(radio->GetTitle(), "OWN");
    EXPECT_TRUE(radio->GetNameListener().GetTarget().Equals(CTargetCh::kCh, 4));
    // The value 0 is not the own value 1, so frame 0 shows. The press then writes 1.
    EXPECT_EQ(radio->GetImageIndex(), 0);
    EXPECT_TRUE(radio->Press());
    EXPECT_EQ(cell.value, 1);
    window->Draw();
    // The label box of the channel in its colour at (65, -1).
    EXPECT_TRUE(At(70, 8, radio->GetNameListener().GetTarget().GetStripColor()));
}

TEST_F(ButtonTest, AClickThatClosesTheButtonsWindowLeavesTheButtonAlone)
{
    class CClosingButton : public CLCDCrsVImgBtn {
    public:
        using CLCDCrsVImgBtn::CLCDCrsVImgBtn;
        static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
        {
            return HMICreatePane<CClosingButton>(stream, parent);
        }
        bool Press() override
        {
            // Closes the window that holds the button, while the click is still being handled.
            static_cast<CHMIWindow*>(GetRoot())->Close();
            return true;
        }
    };
    SCell cell;
    ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                  b.Element(&CClosingButton::Create);
                  CLCDPaneVImg::WriteRecord(b, 0, 0, &CHMICtrlChar::Create);
                  Control(b, cell);
              }),
              nullptr);
    auto* button = Find<CClosingButton>();
    ASSERT_EQ(Group().CountWindows(), 1);
    // Under the sanitizers a touch of the closed button after the press fails the test.
    EXPECT_TRUE(button->ButtonDown(0, {1, 1}));
    EXPECT_EQ(Group().CountWindows(), 0);
    // Cleared because the window it pointed at is now closed.
    window = nullptr;
}

} // namespace
