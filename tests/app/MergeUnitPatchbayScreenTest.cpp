// NB-70M MERGE PATCHBAY and OUTPUT PATCHBAY reached as a person reaches
// them: NB-70M CONFIGURATION, then ENTER or a click on the merge overview,
// or a click on a port's output box. Nothing in the system describes the
// devices on the unit's ports, so the tests write the device records.

#include "console/screens/mergeunit/ZKT70MergePatchbay.h"
#include "console/screens/mergeunit/ZKT70OutputPatchbay.h"
#include "console/lcd/CUIModelInfo.h"
#include "tests/app/MergeUnitScreenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace mergeunit_test;

// The host key code that Press sends for ENTER here.
constexpr std::int32_t kEnterKey = 262;
// The two kinds select which grid's remembered rows, columns and current port are read or reset.
constexpr int kMergeKind = zkt70_pb::kMergePortKind;
constexpr int kOutputKind = zkt70_pb::kOutputPortKind;

class MergeUnitPatchbayTest : public MergeUnitScreenFixture {
protected:
    MergeUnitPatchbayTest()
    {
        // The grids' places are kept across openings: every test starts at the top left.
        for (int kind : {kMergeKind, kOutputKind}) {
            // Row and column memory outlive the windows. One test sets the merge columns to {12,
            // 12}, and without this reset the next test would open scrolled.
            zkt70_pb::RowMemory(kind) = {0, 0};
            zkt70_pb::ColumnMemory(kind) = {0, 0};
        }
    }

    // Writes a port's device record and ticks so the screens pick it up. Model -1 is used below
    // for a port with no device.
    void Device(int unit, int port, std::int32_t model, std::int32_t inputs, std::int32_t outputs,
                std::int32_t patched)
    {
        WritePrm(PortPrm(unit, port, zkt70::kPortModel), model);
        WritePrm(PortPrm(unit, port, zkt70::kPortInputs), inputs);
        WritePrm(PortPrm(unit, port, zkt70::kPortOutputs), outputs);
        WritePrm(PortPrm(unit, port, zkt70::kPortOutputCover), patched);
        Ticks(3);
    }
    // A newly opened window's soft keys arrive a tick after it: up to 20 ticks for them.
    void SettleKeys()
    {
        CHMIFKeyManager& keys = m_system->GetToolkit().lcdFKeyManager;
        // Stops as soon as soft key slot 7 of buffer 0 is filled. After 20 ticks it returns
        // anyway, and a later label check then fails rather than hanging.
        for (int i = 0; i < 20 && keys.GetBuffer(0).At(7) == nullptr; ++i) Ticks(1);
    }
    void Settle(std::int32_t hostKey)
    {
        Press(hostKey);
        SettleKeys();
    }
    // Hides the namespace's SoftKey, so the call is qualified: that function turns n into a host
    // key, which is then pressed and settled.
    void SoftKey(int n) { Settle(mergeunit_test::SoftKey(n)); }
    // Press and release land at a point relative to the pane. Soft keys are then settled because a
    // click can open a new window.
    void Click(CHMIPane& pane, int x, int y)
    {
        const SPoint16 at = pane.GetAbsOrigin();
        EmuLcdMouseDown(at.x + x, at.y + y);
        EmuLcdMouseUp(at.x + x, at.y + y);
        Ticks(3);
        SettleKeys();
    }
    // Opens the merge patchbay with ENTER on the merge overview.
    void OpenMerge(int unit)
    {
        OpenConfig(unit);
        ASSERT_NE(MergeOverview(), nullptr);
        Settle(kEnterKey);
        ASSERT_EQ(FrontTitle(), "NB-70M MERGE PATCHBAY");
    }
    // The merge patchbay of a port: ENTER, then the port's PORTn key.
    void OpenMergePort(int unit, int port)
    {
        OpenMerge(unit);
        // The current port is remembered across openings, so a PORTn key, found at index port - 1,
        // is pressed only when another port is shown.
        if (zkt70_pb::GetCurrentPort(kMergeKind) != port) SoftKey(port - 1);
        ASSERT_EQ(FrontTitle(), "NB-70M MERGE PATCHBAY");
        ASSERT_EQ(zkt70_pb::GetCurrentPort(kMergeKind), port);
    }
    void OpenOutput(int unit, int port)
    {
        OpenConfig(unit);
        SoftKey(1); // OUTPUT
        const auto boxes = Panes<CZKT70CrsOutPbOverview>();
        ASSERT_EQ(boxes.size(), 4u);
        // Point (50,30) lies inside the chosen port's box and opens its patchbay.
        Click(*boxes[static_cast<std::size_t>(port - 1)], 50, 30);
        ASSERT_EQ(FrontTitle(), "NB-70M OUTPUT PATCHBAY");
    }
    // Finds the on-screen line with the given index among all panes of that type, or nullptr when
    // none is shown.
    template <class Line>
    Line* GridLine(int index)
    {
        for (Line* line : Panes<Line>()) {
            if (line->GetLineIndex() == index) return line;
        }
        return nullptr;
    }
    // The merge cell of visible row r and column c.
    void ClickMergeCell(int r, int c)
    {
        auto* line = GridLine<CZKT70PaneInPbLine>(r);
        ASSERT_NE(line, nullptr);
        // Cells are 25 pixels wide along a row line, so column 3 is clicked at x = 85, inside 75
        // to 99.
        Click(*line, c * 25 + 10, 9);
    }
    void ClickOutputCell(int c, int r)
    {
        // The output grid is transposed: each line is a column and cells are 20 pixels tall, so
        // row 7 is clicked at y = 149.
        auto* line = GridLine<CZKT70PaneOutPbLine>(c);
        ASSERT_NE(line, nullptr);
        Click(*line, 10, r * 20 + 9);
    }
    static std::int32_t Get(prm::Address address) { return GetCurZKT70PrmRW().Get(address); }
    static prm::Address OutPrm(int unit, int port, int channel) { return zkt70_pb::OutputPrm(unit, port, channel); }
    // Takes the SYSTEM right away for the scope's length.
    struct SNoRight {
        SNoRight() : right(GetUsrPrmRW().Get(kSystemRight)) { (void)GetUsrPrmRW().SetClamped(kSystemRight, 0); }
        ~SNoRight() { (void)GetUsrPrmRW().SetClamped(kSystemRight, right); }
        std::int32_t right;
    };
};

TEST_F(MergeUnitPatchbayTest, EnterOnTheMergeOverviewOpensTheLastPortWithItsKeys)
{
    Device(1, 2, 3, 8, 8, 8);
    OpenMerge(1);
    // Port 1 has no device, so its tab's second line is blank, while port 2, which has a device,
    // gets the label PortTabLabel builds.
    EXPECT_EQ(zkt70_pb::GetCurrentPort(kMergeKind), 1) << "the first opening shows PORT1";
    EXPECT_EQ(KeyLabel(0), "PORT1\r ") << "no device: an empty second line";
    EXPECT_EQ(KeyLabel(1), zkt70_pb::PortTabLabel("PORT2", 1, 2));
    EXPECT_NE(KeyLabel(1), "PORT2\r ");
    EXPECT_EQ(KeyLabel(5), "CLEAR");
    EXPECT_EQ(KeyLabel(7), "CLOSE");

    CHMIWindow* config = nullptr;
    SoftKey(2); // PORT3
    ASSERT_EQ(FrontTitle(), "NB-70M MERGE PATCHBAY");
    EXPECT_EQ(zkt70_pb::GetCurrentPort(kMergeKind), 3);
    SoftKey(7); // CLOSE
    ASSERT_EQ(FrontTitle(), "NB-70M CONFIGURATION");
    config = Front();
    // A click opens it too, at the port shown last.
    Click(*MergeOverview(), 40, 30);
    ASSERT_EQ(FrontTitle(), "NB-70M MERGE PATCHBAY");
    EXPECT_EQ(zkt70_pb::GetCurrentPort(kMergeKind), 3);
    const auto boxes = Panes<CZKT70PaneInPbCurPortDevInfo>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front()->GetPort(), 3);
    EXPECT_EQ(boxes.front()->DeviceName(), "NO DEVICE");

    // Its opener is the overview: closing that closes it.
    (void)config->RequestClose();
    Ticks(3);
    EXPECT_NE(FrontTitle(), "NB-70M MERGE PATCHBAY");
}

TEST_F(MergeUnitPatchbayTest, AMergeCellAssignsAndTheSameCellUnassigns)
{
    Device(1, 1, 3, 8, 8, 8);
    Device(1, 2, 5, 8, 8, 8);
    WritePrm(MergePrm(1, 5, 0), 1);
    WritePrm(MergePrm(1, 5, 1), 3);
    OpenMergePort(1, 2);
    auto* line = GridLine<CZKT70PaneInPbLine>(5);
    ASSERT_NE(line, nullptr);
    // Merged channel 5 comes from port 1, so the PORT2 view marks no cell on that row.
    EXPECT_EQ(line->AssignedOffset({0, 0, 20, 40, 8}), -1) << "sourced from port 1: no mark in PORT2";

    const struct {
        std::int32_t channel;
        std::int32_t port;
    } steps[] = {{3, 2}, {40, 2}, {3, 2}};
    for (const auto& step : steps) {
        ClickMergeCell(5, 3);
        EXPECT_EQ(Get(MergePrm(1, 5, 1)), step.channel);
        EXPECT_EQ(Get(MergePrm(1, 5, 0)), step.port);
        EXPECT_EQ(Get(MergePrm(1, 4, 0)), 1) << "another row stays";
    }
    // After the last click the cell is both assigned and under the cursor. The source is then
    // shown one-based as IN4.
    EXPECT_EQ(line->GetCellState(3), matrix_grid::kAssignedOnCursor);
    EXPECT_EQ(Get(MergePrm(0, 5, 1)), 5) << "the other unit stays";
    const auto sources = Panes<CZKT70PaneInPbCurAsgnSrc>();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources.front()->Text(), "PORT2 IN4");
}

TEST_F(MergeUnitPatchbayTest, RowsNameTheConsoleChannelsOfTheUnitsPort)
{
    for (int unit : {0, 1}) {
        SCOPED_TRACE(unit);
        Device(unit, 1, 3, 8, 8, 8);
        OpenMerge(unit);
        const auto rows = Panes<CZKT70PanePbListV>();
        ASSERT_EQ(rows.size(), 1u);
        // Row 5 is named with the one-based console channel IN6 and with A for unit 0 or B for
        // unit 1. The destination text adds a space after the colon.
        const std::string expected = std::string(GetUIModelName()) + (unit == 0 ? " A:IN6" : " B:IN6");
        EXPECT_EQ(rows.front()->RowText(5), expected);
        ClickMergeCell(5, 0);
        const auto destinations = Panes<CZKT70PaneInPbCurAsgnDst>();
        ASSERT_EQ(destinations.size(), 1u);
        EXPECT_EQ(destinations.front()->Text(), std::string(GetUIModelName()) + (unit == 0 ? " A: IN6" : " B: IN6"));
    }
    // The model name is checked last, so the loop's failures still report both units.
    EXPECT_EQ(std::string(GetUIModelName()), "KQ-52");
}

TEST_F(MergeUnitPatchbayTest, ClearUnassignsExactlyThePortsChannels)
{
    Device(0, 3, 5, 16, 8, 8);
    for (int channel = 0; channel < zkt70::kMergedChannels; ++channel) {
        // Only channels 0, 7 and 39 come from port 3; the others alternate between ports 1 and 2.
        // Their channel fields are channel % 16.
        const bool port3 = channel == 0 || channel == 7 || channel == 39;
        WritePrm(MergePrm(0, channel, 0), port3 ? 3 : 1 + channel % 2);
        WritePrm(MergePrm(0, channel, 1), channel % 16);
    }
    OpenMergePort(0, 3);
    CHMIWindow* window = Front();
    // What the clear must leave: the port's channels unassigned, nothing else touched.
    SZKT70Image expected = *GetCurZKT70PrmRW().GetUnitImage(0);
    CZKT70PrmRW expectedView(&expected);
    const std::vector<std::uint8_t> before = Image(0);
    SoftKey(5);
    ASSERT_EQ(FrontTitle(), "CONFIRMATION");
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "This clears all PORT3 assignments.");
    EXPECT_EQ(Message()->GetText2(), "Are you sure you want to clear?");
    EXPECT_EQ(KeyLabel(7), "CLEAR");
    EXPECT_EQ(Image(0), before) << "nothing before the answer";
    SoftKey(7);
    ASSERT_EQ(Front(), window);
    for (int channel : {0, 7, 39}) {
        // Clearing writes 40 to the channel field and keeps 3 in the port field.
        EXPECT_EQ(Get(MergePrm(0, channel, 1)), 40) << channel;
        EXPECT_EQ(Get(MergePrm(0, channel, 0)), 3) << channel;
    }
    // Applied to the copy, the clear leaves only these three channel fields changed, and the whole
    // image is compared byte for byte.
    for (int channel : {0, 7, 39}) ASSERT_TRUE(expectedView.SetClamped(MergePrm(0, channel, 1), 40));
    EXPECT_EQ(Image(0), std::vector<std::uint8_t>(expected.begin(), expected.end()))
        << "only the port's channels changed";
}

TEST_F(MergeUnitPatchbayTest, WithoutTheRightNeitherGridChangesAnything)
{
    Device(0, 1, 3, 16, 16, 16);
    const std::vector<std::uint8_t> before = Image(0);
    for (bool merge : {true, false}) {
        SCOPED_TRACE(merge);
        if (merge) {
            OpenMergePort(0, 1);
        } else {
            OpenOutput(0, 1);
        }
        CHMIWindow* window = Front();
        // The right is taken away only for this iteration; the destructor restores it before the
        // other grid opens.
        SNoRight noRight;
        if (merge) {
            ClickMergeCell(2, 2);
        } else {
            ClickOutputCell(2, 2);
        }
        // A cell click without the right may or may not show CAUTION, but CLEAR below must always
        // show it.
        if (FrontTitle() == "CAUTION") {
            (void)Front()->RequestClose();
            Ticks(2);
        }
        EXPECT_EQ(Image(0), before);
        SoftKey(5);
        EXPECT_EQ(FrontTitle(), "CAUTION");
        ASSERT_NE(Message(), nullptr);
        EXPECT_EQ(Message()->GetText1(), "This operation is not allowed.");
        (void)Front()->RequestClose();
        Ticks(2);
        EXPECT_EQ(Front(), window);
        EXPECT_EQ(Image(0), before);
    }
}

TEST_F(MergeUnitPatchbayTest, TheLampsShowTheLevelsOfTheDevicesChannels)
{
    Device(0, 2, 3, 12, 8, 8);
    // Byte 1 of port 2's table: channel 3 level 3, channel 5 level 2.
    const prm::Address byte1 = zkt70::Address(0, zkt70::kBlockLevels, 1, 1, 0);
    ASSERT_TRUE(GetCurZKT70PrmRW().SetClamped(byte1, 0b110010));
    OpenMergePort(0, 2);
    auto lamps = Panes<CZKT70PaneInPbLevelIndi>();
    ASSERT_EQ(lamps.size(), 20u);
    const struct {
        int column;
        int level;
    } cases[] = {{0, 0}, {3, 3}, {4, 0}, {5, 2}, {11, 0}, {12, -1}, {19, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(lamps[static_cast<std::size_t>(c.column)]->ChannelLevel(), c.level) << c.column;
    }
    // Lamps take their level only after ticks; ChannelLevel reads the parameter directly.
    Ticks(12);
    EXPECT_EQ(lamps[5]->GetLevel(), 2);
    EXPECT_EQ(lamps[12]->GetLevel(), -1);

    // Scrolled by 12, lamp 0 stands over channel 12: blank.
    SoftKey(7);
    // Closing, then setting the column memory, makes the next ENTER open the grid scrolled by 12
    // on the remembered port 2.
    zkt70_pb::ColumnMemory(kMergeKind) = {12, 12};
    Settle(kEnterKey);
    ASSERT_EQ(FrontTitle(), "NB-70M MERGE PATCHBAY");
    lamps = Panes<CZKT70PaneInPbLevelIndi>();
    ASSERT_EQ(lamps.size(), 20u);
    EXPECT_EQ(lamps[0]->ChannelLevel(), -1);
}

TEST_F(MergeUnitPatchbayTest, AnOutputCellAssignsAndClearKeepsChannelsBeyondTheCount)
{
    Device(0, 1, 3, 16, 16, 16);
    OpenOutput(0, 1);
    EXPECT_EQ(zkt70_pb::GetCurrentPort(kOutputKind), 1);
    EXPECT_EQ(KeyLabel(5), "CLEAR");
    EXPECT_EQ(KeyLabel(7), "CLOSE");
    // Repeated clicks on row 7 of column 0 assign 7, unassign with 40, then assign 7 again.
    for (std::int32_t expected : {7, 40, 7}) {
        ClickOutputCell(0, 7);
        EXPECT_EQ(Get(OutPrm(0, 1, 0)), expected);
    }
    ClickOutputCell(1, 7);
    EXPECT_EQ(Get(OutPrm(0, 1, 1)), 7) << "two columns may share a source";
    const auto sources = Panes<CZKT70PaneOutPbCurAsgnSrc>();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources.front()->Text(), std::string(GetUIModelName()) + " A: OUT8");

    WritePrm(PortPrm(0, 1, zkt70::kPortOutputCover), 8);
    // The count becomes 8 and all forty channels get channel % 20. The clear writes 40 only below
    // the count, so channel 25, for one, keeps 5.
    for (int channel = 0; channel < 40; ++channel) WritePrm(OutPrm(0, 1, channel), channel % 20);
    Ticks(3);
    ASSERT_EQ(FrontTitle(), "NB-70M OUTPUT PATCHBAY");
    SoftKey(5);
    ASSERT_EQ(FrontTitle(), "CONFIRMATION");
    EXPECT_EQ(Message()->GetText1(), "This clears all PORT1 assignments.");
    SoftKey(7);
    ASSERT_EQ(FrontTitle(), "NB-70M OUTPUT PATCHBAY");
    for (int channel = 0; channel < 40; ++channel) {
        EXPECT_EQ(Get(OutPrm(0, 1, channel)), channel < 8 ? 40 : channel % 20) << channel;
    }
}

TEST_F(MergeUnitPatchbayTest, Port4FollowsSplitMergedInputs)
{
    for (int port : {3, 4}) Device(0, port, 3, 16, 16, 16);
    WritePrm(zkt70_pb::SplitPrm(0), 1);
    const struct {
        int port;
        const char* label;
        std::int32_t firstSlot;
    } cases[] = {{4, "IN", 197}, {3, "OUT", 325}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        OpenOutput(0, c.port);
        const auto rows = Panes<CZKT70PaneOutPbListV>();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front()->RowText(0), std::string(GetUIModelName()) + " A:" + c.label + "1");
        const auto meters = Panes<CZKT70PaneLevelIndiZiraOut>();
        ASSERT_EQ(meters.size(), 9u);
        for (std::size_t k = 0; k < meters.size(); ++k) {
            EXPECT_EQ(meters[k]->GetMeterSlot(), c.firstSlot + static_cast<std::int32_t>(k));
        }
    }
    // Off again: port 4's rows and meters follow while its window is open.
    OpenOutput(0, 4);
    // Turning the option off while port 4's window is open switches its rows and meters back to
    // OUT and 325 without reopening it.
    WritePrm(zkt70_pb::SplitPrm(0), 0);
    Ticks(3);
    EXPECT_EQ(Panes<CZKT70PaneOutPbListV>().front()->RowText(0), std::string(GetUIModelName()) + " A:OUT1");
    EXPECT_EQ(Panes<CZKT70PaneLevelIndiZiraOut>().front()->GetMeterSlot(), 325);
}

TEST_F(MergeUnitPatchbayTest, AnOutputBoxTakesTheCursorOnlyWithChannelsAndEnterOpensIt)
{
    Device(0, 1, 3, 16, 16, 16);
    OpenConfig(0);
    SoftKey(1); // OUTPUT
    const auto boxes = Panes<CZKT70CrsOutPbOverview>();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_TRUE(boxes[0]->IsEnabled());
    // Only port 1 has a device with output channels, so only its box is enabled.
    for (std::size_t port = 1; port < boxes.size(); ++port) EXPECT_FALSE(boxes[port]->IsEnabled()) << port + 1;
    // The one box with channels has the cursor: ENTER opens its window.
    Settle(kEnterKey);
    ASSERT_EQ(FrontTitle(), "NB-70M OUTPUT PATCHBAY");
    EXPECT_EQ(zkt70_pb::GetCurrentPort(kOutputKind), 1);
    SoftKey(7); // CLOSE
    // The box pointers taken before the patchbay opened are reused, so the configuration window
    // must keep the same boxes.
    ASSERT_EQ(Panes<CZKT70CrsOutPbOverview>().size(), 4u);

    const struct {
        prm::Address address;
        std::int32_t value;
        bool enabled;
    } steps[] = {
        {PortPrm(0, 1, zkt70::kPortOutputCover), 0, false},
        {PortPrm(0, 1, zkt70::kPortOutputCover), 4, true},
        {PortPrm(0, 1, zkt70::kPortModel), -1, false},
        {PortPrm(0, 1, zkt70::kPortModel), 3, true},
    };
    for (const auto& step : steps) {
        WritePrm(step.address, step.value);
        Ticks(3);
        EXPECT_EQ(boxes[0]->IsEnabled(), step.enabled) << step.value;
    }
}

TEST_F(MergeUnitPatchbayTest, AClickOnAnOutputBoxMovesTheCursorToIt)
{
    Device(1, 1, 3, 16, 16, 16);
    Device(1, 2, 5, 8, 8, 8);
    OpenConfig(1);
    SoftKey(1); // OUTPUT
    const auto boxes = Panes<CZKT70CrsOutPbOverview>();
    ASSERT_EQ(boxes.size(), 4u);
    CHMICrsGroup* group = boxes[1]->GetGroup();
    ASSERT_NE(group, nullptr);
    // The box that is clicked does not yet hold the cursor, so the focus seen after CLOSE comes
    // from the click.
    EXPECT_NE(group->GetFocused(), static_cast<CHMICursor*>(boxes[1]));
    Click(*boxes[1], 50, 30);
    ASSERT_EQ(FrontTitle(), "NB-70M OUTPUT PATCHBAY");
    EXPECT_EQ(zkt70_pb::GetCurrentPort(kOutputKind), 2);
    SoftKey(7); // CLOSE
    ASSERT_EQ(FrontTitle(), "NB-70M CONFIGURATION");
    EXPECT_EQ(group->GetFocused(), static_cast<CHMICursor*>(boxes[1]));
}

TEST_F(MergeUnitPatchbayTest, AnOutputWindowClosesWhenItsDeviceGoes)
{
    const struct {
        const char* what;
        int port;
        prm::Address address;
        std::int32_t value;
        bool closes;
    } cases[] = {
        {"device removed", 2, PortPrm(1, 2, zkt70::kPortModel), -1, true},
        {"count 0", 2, PortPrm(1, 2, zkt70::kPortOutputCover), 0, true},
        {"another port's device removed", 2, PortPrm(1, 1, zkt70::kPortModel), -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rewrites both devices first, so a removal in one case does not carry into the
        // next.
        Device(1, 1, 3, 8, 8, 8);
        Device(1, 2, 5, 8, 8, 8);
        OpenOutput(1, c.port);
        WritePrm(c.address, c.value);
        Ticks(3);
        EXPECT_EQ(FrontTitle() == "NB-70M OUTPUT PATCHBAY", !c.closes) << FrontTitle();
    }
    // Opened on a port without a device: an empty grid that stays open.
    Device(1, 3, -1, 0, 0, 0);
    OpenOutput(1, 3);
    Ticks(3);
    EXPECT_EQ(FrontTitle(), "NB-70M OUTPUT PATCHBAY");
    const auto columns = Panes<CZKT70PaneOutPbListH>();
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns.front()->GetScrollList().GetCount(), 0);
}

} // namespace
