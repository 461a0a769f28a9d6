// NB-70M CONFIGURATION used as a person reaches it: SYSTEM, F2, the port's
// tab, the NB-70M row and F5 "NB-70M CONFIG", all through the bridge.

#include "tests/app/MergeUnitScreenFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace mergeunit_test;

// Adds nothing to MergeUnitScreenFixture; it only gives these tests their own suite name.
class MergeUnitConfigTest : public MergeUnitScreenFixture {};

TEST_F(MergeUnitConfigTest, F5OpensTheMergeViewOfThePortsUnitWithNoDevices)
{
    OpenConfig(1);
    EXPECT_EQ(KeyLabel(0), "MERGE");
    EXPECT_EQ(KeyLabel(1), "OUTPUT");
    EXPECT_EQ(KeyLabel(4), "AUTO\rMAP");
    EXPECT_EQ(KeyLabel(7), "CLOSE");
    const auto icons = Panes<CZKT70PaneSlaveDevIcon>();
    ASSERT_EQ(icons.size(), 4u);
    for (CZKT70PaneSlaveDevIcon* icon : icons) {
        EXPECT_STREQ(icon->DeviceName(), "NO DEVICE");
        EXPECT_EQ(icon->Width(), 101);
        EXPECT_EQ(icon->Height(), 64);
    }
    const auto consoles = Panes<CZKT70PaneConsoleIcon>();
    ASSERT_EQ(consoles.size(), 1u);
    EXPECT_STREQ(consoles.front()->PortText(), "ZIRA B");
    ASSERT_NE(MergeOverview(), nullptr);
    EXPECT_EQ(MergeOverview()->GetUnit(), 1);

    // No device: the band under the header holds nothing but its background.
    const std::vector<std::uint32_t> pixels = test::PixelsUnder(m_system->GetLcdDevice(), *MergeOverview());
    const int width = MergeOverview()->Width();
    // Index width + 1 is the pixel at column 1 of row 1, just inside the border, and serves as the
    // background colour. For a width of 200 that is index 201.
    const std::uint32_t back = pixels[static_cast<std::size_t>(width + 1)];
    // Forty rows from the band's top are scanned, and columns 0 and width - 1 are skipped so the
    // frame does not count as content.
    for (int y = CZKT70CrsInPbOverview::kBandTop; y < CZKT70CrsInPbOverview::kBandTop + 40; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            ASSERT_EQ(pixels[static_cast<std::size_t>(y * width + x)], back) << x << "," << y;
        }
    }
}

TEST_F(MergeUnitConfigTest, TheStripFollowsTheDevicesAndTheMergePatch)
{
    OpenConfig(0);
    // Port 1 gets model 3 with 8 inputs and port 3 gets model 5 with 16 inputs, so two of the four
    // icons name a device.
    WritePrm(PortPrm(0, 1, zkt70::kPortModel), 3);
    WritePrm(PortPrm(0, 1, zkt70::kPortInputs), 8);
    WritePrm(PortPrm(0, 3, zkt70::kPortModel), 5);
    WritePrm(PortPrm(0, 3, zkt70::kPortInputs), 16);
    // Field 0 of a merged channel holds its source port and field 1 holds the channel, so merged
    // channel 0 comes from port 3, channel 2.
    WritePrm(MergePrm(0, 0, 0), 3);
    WritePrm(MergePrm(0, 0, 1), 2);
    // Value 40 in the channel field is what CLEAR writes in the patchbay tests, so merged channels
    // 1 and up have no source and draw no dot.
    for (int channel = 1; channel < zkt70::kMergedChannels; ++channel) WritePrm(MergePrm(0, channel, 1), 40);
    // Three ticks let the written parameters reach the screen before its pixels are read.
    Ticks(3);

    CZKT70CrsInPbOverview* overview = MergeOverview();
    ASSERT_NE(overview, nullptr);
    const int width = overview->Width();
    const std::vector<std::uint32_t> pixels = test::PixelsUnder(m_system->GetLcdDevice(), *overview);
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; };
    const int top = CZKT70CrsInPbOverview::kBandTop;
    const int left = overview->StripLeft(26);
    // Pixel (1,1) is taken as the background colour that the strip must differ from.
    const std::uint32_t back = at(1, 1);
    // 27 pixels wide on a row without a dot.
    EXPECT_EQ(at(left - 1, top + 1), back);
    EXPECT_EQ(at(left + 27, top + 1), back);
    for (int x = left; x < left + 27; ++x) EXPECT_NE(at(x, top + 1), back) << x;
    // Merged channel 0 from port 3 channel 2: one dot at the left edge + 12.
    const std::uint32_t strip = at(left + 1, top + 1);
    EXPECT_NE(at(left + 12, top), strip);
    EXPECT_EQ(at(left + 11, top), strip);
    EXPECT_EQ(at(left + 13, top), strip);
    EXPECT_EQ(at(left + 12, top + 1), strip);

    // The icons name the devices of the ports.
    const auto icons = Panes<CZKT70PaneSlaveDevIcon>();
    ASSERT_EQ(icons.size(), 4u);
    // The icons follow port order: index 0 is port 1 and index 2 is port 3, which got devices,
    // while port 2 got none.
    EXPECT_STRNE(icons[0]->DeviceName(), "NO DEVICE");
    EXPECT_STREQ(icons[1]->DeviceName(), "NO DEVICE");
    EXPECT_STRNE(icons[2]->DeviceName(), "NO DEVICE");
}

TEST_F(MergeUnitConfigTest, TheViewShownLastOpensNext)
{
    OpenConfig(1);
    SoftKeyPress(1); // OUTPUT
    // OUTPUT swaps the content inside the same window, so the title stays and the merge overview
    // goes away.
    ASSERT_EQ(FrontTitle(), "NB-70M CONFIGURATION");
    EXPECT_EQ(MergeOverview(), nullptr);
    EXPECT_EQ(Panes<CZKT70PaneSlaveDevIcon>().size(), 4u);
    SoftKeyPress(7); // CLOSE
    EXPECT_NE(FrontTitle(), "NB-70M CONFIGURATION");
    // Key index 4 is F5, "NB-70M CONFIG", on the screen left after CLOSE, so this reopens the
    // window, and it must come back in the OUTPUT view chosen last.
    SoftKeyPress(4);
    ASSERT_EQ(FrontTitle(), "NB-70M CONFIGURATION");
    EXPECT_EQ(MergeOverview(), nullptr) << "OUTPUT again";
    SoftKeyPress(0); // MERGE
    ASSERT_EQ(FrontTitle(), "NB-70M CONFIGURATION");
    EXPECT_NE(MergeOverview(), nullptr);
}

TEST_F(MergeUnitConfigTest, AnOutputBoxDrawsOneSegmentPerShownChannel)
{
    OpenConfig(0);
    SoftKeyPress(1); // OUTPUT
    const auto boxes = Panes<CZKT70CrsOutPbOverview>();
    ASSERT_EQ(boxes.size(), 4u);
    CZKT70CrsOutPbOverview* box = boxes[0];
    ASSERT_EQ(box->GetPort(), 1);
    EXPECT_EQ(box->ShownChannels(), 0) << "no device";

    // Builds the address of one output channel's source in unit 0's output patch block, with the
    // channel as the fourth component.
    const auto outputPrm = [](int channel) { return zkt70::Address(0, zkt70::kBlockOutputPatch, 0, channel, 0); };
    WritePrm(PortPrm(0, 1, zkt70::kPortModel), 3);
    const struct {
        std::int32_t count;
        int segment;
    } cases[] = {{16, 2}, {3, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        WritePrm(PortPrm(0, 1, zkt70::kPortOutputCover), c.count);
        // Writing 40 to all forty channels before each case clears what the previous case left.
        // Only output channel 1 then has a source.
        for (int j = 0; j < 40; ++j) WritePrm(outputPrm(j), 40);
        WritePrm(outputPrm(1), 5); // output channel 1 from console channel 5
        Ticks(3);
        ASSERT_EQ(box->ShownChannels(), c.count);
        const int width = box->Width();
        const std::vector<std::uint32_t> pixels = test::PixelsUnder(m_system->GetLcdDevice(), *box);
        const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; };
        const int y = CZKT70CrsOutPbOverview::kBandTop + 5;
        const int left = box->StripLeft();
        // The strip colour is read one row above the sampled row, where no segment is drawn.
        const std::uint32_t strip = at(left + 1, y - 1);
        int drawn = 0;
        // Only channel 1 is patched, so every differing pixel belongs to its segment. Channel 0's
        // segment fills the first c.segment pixels, so channel 1's segment cannot start earlier.
        for (int x = left + 1; x < left + 41; ++x) {
            if (at(x, y) != strip) {
                EXPECT_GE(x, left + 1 + c.segment) << "channel 1's segment starts after channel 0's";
                ++drawn;
            }
        }
        EXPECT_EQ(drawn, c.segment);
    }
}

TEST_F(MergeUnitConfigTest, AutoMapAsksAndChangesNothing)
{
    OpenConfig(0);
    CHMIWindow* config = Front();
    // The unit's parameter bytes are captured before the key so that any write done by AUTO MAP
    // would show up as a difference.
    const std::vector<std::uint8_t> before = Image(0);
    SoftKeyPress(4);
    ASSERT_EQ(FrontTitle(), "CONFIRMATION");
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "This optimizes the patchbay settings.");
    EXPECT_EQ(Message()->GetText2(), "Are you sure you want to execute?");
    EXPECT_EQ(KeyLabel(7), "OK");
    // OK is confirmed, yet the window must return to the front and the image must stay byte for
    // byte the same.
    SoftKeyPress(7);
    EXPECT_EQ(Front(), config);
    EXPECT_EQ(Image(0), before);
}

TEST_F(MergeUnitConfigTest, WithoutTheRightAutoMapIsRefused)
{
    OpenConfig(0);
    // The current right is saved and written back at the end, so later tests run with it.
    const std::int32_t right = GetUsrPrmRW().Get(kSystemRight);
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(kSystemRight, 0));
    SoftKeyPress(4);
    EXPECT_EQ(FrontTitle(), "CAUTION");
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "This operation is not allowed.");
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(kSystemRight, right));
}

TEST_F(MergeUnitConfigTest, SplitMergedInputsChangesOnlyThroughItsConfirmation)
{
    OpenConfig(1);
    CHMIWindow* config = Front();
    // The cases run in order and each starts from the value the previous one left: cancelling
    // leaves 0, the turn button sets 1, and then the same button, now labelled TURN OFF, sets 0
    // again. The question and label depend on that starting value.
    const struct {
        int key; // CANCEL or the turn button
        const char* question;
        const char* button;
        std::int32_t after;
    } cases[] = {
        {6, "Are you sure you want to turn \"Split merged inputs\" on?", "TURN\rON", 0},
        {7, "Are you sure you want to turn \"Split merged inputs\" on?", "TURN\rON", 1},
        {7, "Are you sure you want to turn \"Split merged inputs\" off?", "TURN\rOFF", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        const std::int32_t before = Split(1);
        ClickSplitButton();
        ASSERT_EQ(FrontTitle(), "CONFIRMATION");
        ASSERT_NE(Message(), nullptr);
        EXPECT_EQ(Message()->GetText1(), c.question);
        EXPECT_EQ(KeyLabel(7), c.button);
        // The confirmation only asks; the split parameter must not change until a key answers it.
        EXPECT_EQ(Split(1), before) << "nothing written before the answer";
        SoftKeyPress(c.key);
        ASSERT_EQ(Front(), config) << FrontTitle();
        EXPECT_EQ(Split(1), c.after);
        EXPECT_EQ(Split(0), 0) << "the other unit stays";
    }
}

TEST_F(MergeUnitConfigTest, TheMergeViewsBranchToPort4FollowsTheOption)
{
    OpenConfig(0);
    CHMIWindow* config = Front();
    const SPoint16 client = MergeOverview()->GetAbsOrigin();
    // Window client points: on the branch, on the line to the console port, inside the unit box.
    const auto lcd = [&](int x, int y) {
        std::uint32_t p = 0;
        // memcpy reads the 32-bit pixel from the byte address without casting the pointer.
        std::memcpy(&p, m_system->GetLcdDevice().PixelAddress(client.x - 229 + x, client.y - 137 + y), sizeof p);
        return p;
    };
    const std::vector<std::uint32_t> overview = test::PixelsUnder(m_system->GetLcdDevice(), *MergeOverview());
    // The line colour and the unit box colour are sampled first; each branch point is then
    // compared against them. The points stay the unit colour while the option is off and take the
    // line colour once it is on.
    const std::uint32_t line = lcd(351, 230);
    const std::uint32_t unit = lcd(460, 215);
    EXPECT_NE(line, unit);
    EXPECT_EQ(lcd(460, 205), unit) << "off: the branch does not show";
    EXPECT_EQ(lcd(545, 150), unit);
    ClickSplitButton();
    ASSERT_EQ(FrontTitle(), "CONFIRMATION");
    ASSERT_EQ(KeyLabel(7), "TURN\rON");
    SoftKeyPress(7);
    ASSERT_EQ(Front(), config) << FrontTitle();
    ASSERT_EQ(Split(0), 1);
    EXPECT_EQ(lcd(460, 205), line);
    EXPECT_EQ(lcd(545, 150), line);
    // The branch lies outside the overview pane: that pane's pixels stay identical through both
    // changes.
    EXPECT_EQ(test::PixelsUnder(m_system->GetLcdDevice(), *MergeOverview()), overview);
    // Clearing the option directly in the unit's parameters, not through the button, must also
    // remove the branch, so the drawing follows the parameter.
    WritePrm(zkt70::Address(0, zkt70::kBlockSelfInfo, 0, 0, zkt70::kSelfSplitMerged), 0);
    Ticks(3);
    EXPECT_EQ(lcd(460, 205), unit);
    EXPECT_EQ(lcd(545, 150), unit);
    EXPECT_EQ(test::PixelsUnder(m_system->GetLcdDevice(), *MergeOverview()), overview);
}

TEST_F(MergeUnitConfigTest, WithoutTheRightTheSplitButtonAsksNothing)
{
    OpenConfig(0);
    CHMIWindow* config = Front();
    const std::int32_t right = GetUsrPrmRW().Get(kSystemRight);
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(kSystemRight, 0));
    ClickSplitButton();
    // Without the right the click may show a CAUTION box or nothing at all. Either way the box is
    // closed, and the window and the split value must be unchanged.
    if (FrontTitle() == "CAUTION") {
        (void)Front()->RequestClose();
        Ticks(2);
    }
    EXPECT_EQ(Front(), config);
    EXPECT_EQ(Split(0), 0);
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(kSystemRight, right));
}

TEST_F(MergeUnitConfigTest, TheWindowClosesWhenItsUnitIsNoLongerAnNB70M)
{
    OpenConfig(1);
    // Setting port 0 to 3 leaves the window open; only port 1, whose unit the window shows, set to
    // 3, closes it.
    SetUnit(0, 3); // the other port: it stays
    EXPECT_EQ(FrontTitle(), "NB-70M CONFIGURATION");
    SetUnit(1, 3);
    EXPECT_NE(FrontTitle(), "NB-70M CONFIGURATION");
}

} // namespace
