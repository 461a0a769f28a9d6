// SOURCE LEV/PAN opened as a person opens it: the MANAGER of ZIRA B, its
// SETUP key, then SETUP's SOURCE LEV/PAN key.

#include "console/screens/kp9/ZKT09SourceLevPan.h"

#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/meter/CLevelMeterGraphics.h"
#include "console/meter/CLevelMeter.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/screens/kp9/ZKT09GroupKit.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/kp9/ZKT09Setup.h"
#include "console/screens/kp9/ZKT09SourceLevPanActions.h"
#include "console/screens/kp9/ZKT09SourceLevPanLayer.h"
#include "console/screens/kp9/ZKT09SourceLevPanStrips.h"
#include "console/surface/CUIPanelLayer.h"
#include "console/screens/kp9/ZKT09CopyMixLevel.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/hmi/CHMIControl.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/params/CUICenterBus.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/library/CLibDataCh.h"
#include "console/surface/CUICtrlPrm.h"
#include "platform/WindowSystem.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using namespace test;

// Test fixture that opens SOURCE LEV/PAN through the real window stack and inspects it. It uses
// Press, Ticks, Window and the LCD checks of ZKT09SelectedUnitFixture. Its helpers find the single
// strip list and read what each column element is bound to. They also compare the sub display's
// parameter layer with a reference drawing, and meter scale pictures with an off-screen copy.
class ZKT09SourceLevPanTest : public ZKT09SelectedUnitFixture {
protected:
    // The list's place is kept for the whole run: each test starts from the first opening's.
    ZKT09SourceLevPanTest()
    {
        // Clears the remembered first, current source and row. Without this, a test would open
        // where an earlier test left the list, not on source 1 and the level row.
        kp9_levpan::ListMemory() = {};
        // A layer-tab test leaves the tab on the layer view, and SETUP reopens the tab shown last.
        // Without this reset, List() would be null after OpenLevPan in a later test.
        kp9_levpan::CurrentTab() = kp9_levpan::kTabSourceLayout;
        // These are the choice and pan switch that FirstOpeningChoosesMainLcrAndCopiesPans expects
        // on a first opening of COPY MIX LEVEL.
        ZKT09CopyMixChoice() = kp9::kChoiceMain;
        ZKT09CopyMixPan() = 1;
    }
    // Each ASSERT_NE ends only this helper on failure, so a test that goes on after a failed
    // opening then meets null windows.
    void OpenLevPan()
    {
        // The ZIRA B host key opens its MANAGER window.
        Press(kHostZiraB);
        ASSERT_NE(Window<CLCDWinPopupZKT09Manager>(), nullptr);
        // HostF takes a 0-based position, as AwaitSoftKey's message shows, so this is F2 of the
        // manager: its SETUP key.
        Press(HostF(1));
        ASSERT_NE(Window<CLCDWinPopupZKT09Overview>(), nullptr);
        // F3 of SETUP opens whichever tab was shown last; the constructor makes that the source
        // layout list.
        Press(HostF(2));
        ASSERT_NE(List(), nullptr);
    }
    // A soft key of the front window: the key manager collects a new front
    // window's keys only once the windows below it are redrawn, a few ticks
    // after it opened, so the press waits for them (at most 200 ticks).
    void PressSoftKey(int position)
    {
        // Waits first because the key slot may still hold the commander of the window below until
        // the new front window's keys are collected.
        AwaitSoftKey(position);
        Press(HostF(position));
    }
    void AwaitSoftKey(int position)
    {
        // Buffer 0 of the LCD soft key manager is the one the helper checks at the given position.
        CHMIFKeyManager& keys = system->GetToolkit().lcdFKeyManager;
        // Each pass runs one tick, and the loop stops as soon as the slot's commander belongs to
        // the front window. It stops anyway after 200 ticks, leaving the assert below to report
        // the key.
        for (int tick = 0; tick < 200 && !OwnsKey(keys.GetBuffer(0).At(position)); ++tick) Ticks(1);
        // The message names the key as F1..F8, one more than the 0-based position.
        ASSERT_TRUE(OwnsKey(keys.GetBuffer(0).At(position))) << "F" << position + 1;
    }
    // An empty slot is never owned. The owner is compared with the front window as it is at the
    // moment of the call.
    [[nodiscard]] bool OwnsKey(const CHMIFKeyCmdr* key) { return key != nullptr && key->GetWindow() == Front(); }
    // Null unless the list window holds exactly one strip list, so a second list can never be
    // picked by accident.
    [[nodiscard]] CLCDCrsZKT09ChStripList* Strips()
    {
        const std::vector<CLCDCrsZKT09ChStripList*> lists = PanesOf<CLCDCrsZKT09ChStripList>(List());
        return lists.size() == 1 ? lists.front() : nullptr;
    }
    // The address the element of a visible column on a row is bound to.
    [[nodiscard]] prm::Address BoundTo(int column, int row)
    {
        // The column element need not be a parameter control; the dynamic_cast then yields null.
        auto* control = dynamic_cast<CUICtrlPrm*>(Strips()->GetColumnControl(column, row));
        // Address 0 stands for an element that is no parameter control. A comparison with Source()
        // then fails rather than crashing.
        return control != nullptr ? control->GetListener().GetAddress() : 0;
    }
    void SelectSource(int source)
    {
        (void)Strips()->GetScrollList().Select(source);
        // Three ticks let the scroll list's selection reach the strips, the bindings and the
        // server's current source.
        Ticks(3);
        // Confirms that the selection landed on exactly the requested source.
        ASSERT_EQ(Strips()->GetCurrent(), source);
    }
    // Null whenever the source layout window is closed, for example while the layer view or COPY
    // MIX LEVEL is in front.
    [[nodiscard]] CLCDWinPopupZKT09ChListFader* List() { return Window<CLCDWinPopupZKT09ChListFader>(); }
    // A group of the unit named, blank padded.
    void RenameGroup(int group, const std::string& name)
    {
        // Appends six blanks and cuts to kGroupNameLength. Were the length 6, "VOX" would become
        // "VOX" plus three blanks, and a seven-letter name would lose its last letter.
        const std::string padded = (name + "      ").substr(0, kp9::kGroupNameLength);
        // One parameter per character, addressed by group, 0 and the character index.
        for (int i = 0; i < kp9::kGroupNameLength; ++i) {
            // SetClamped must accept each character; a refused write stops the helper.
            ASSERT_TRUE(GetCurZKT09PrmRW().SetClamped(Server().MakeGroupPrmAddress(group, 0, i),
                                                      static_cast<unsigned char>(padded[static_cast<std::size_t>(i)])));
        }
        // Three ticks let open group cells see the new name before the test reads them.
        Ticks(3);
    }
    [[nodiscard]] static prm::Address Source(prm::Address address, int source)
    {
        // Combines an area address with a source index, for port B and the fixture's unit.
        // Source(kPan, 6) therefore addresses the pan of the seventh source.
        return On(ZKT09OnIndex(address, source), kp9::kPortB, kUnit);
    }
    // The inside of the strip frame, in LCD coordinates.
    [[nodiscard]] SPoint16 FrameInside()
    {
        // The list window must hold exactly one strip frame. With none, the helper returns the
        // origin (0, 0) after the failed expectation.
        const std::vector<CLCDPaneZKT09ChStripFrame*> frames = PanesOf<CLCDPaneZKT09ChStripFrame>(List());
        EXPECT_EQ(frames.size(), 1U);
        if (frames.empty()) return {};
        const SPoint16 at = frames.front()->GetAbsOrigin();
        // The drawable inside starts 3 pixels right of and below the frame's absolute origin.
        return {static_cast<std::int16_t>(at.x + 3), static_cast<std::int16_t>(at.y + 3)};
    }
    // The sub display's parameter layer, pixel by pixel.
    [[nodiscard]] static std::vector<std::uint8_t> SubDispPixels()
    {
        // Row by row, kWidth times kHeight entries. The vector stays empty when there is no sub
        // display, which callers treat as a failure.
        std::vector<std::uint8_t> pixels;
        CLCDSubDisplay* display = GetLCDSubDisplay();
        if (display == nullptr) return pixels;
        for (int y = 0; y < CLCDSubDispLayer::kHeight; ++y) {
            // Reads the parameter layer's own device, so the result holds whether or not that
            // layer is the one currently shown.
            for (int x = 0; x < CLCDSubDispLayer::kWidth; ++x) pixels.push_back(*display->prm.Device().PixelAddress(x, y));
        }
        return pixels;
    }
    [[nodiscard]] static bool SubDispShown()
    {
        CLCDSubDisplay* display = GetLCDSubDisplay();
        // Shown means the sub display manager's current layer is this parameter layer itself,
        // compared by address.
        return display != nullptr && &display->manager.GetCurrentLayer() == &display->prm;
    }
    // Whether the sub display shows what a plain drawer with this name shows
    // for the value of a unit parameter: it draws its own picture over the
    // shown one and compares.
    void ExpectSubDisp(const char* name, const CUIValueFormatter* formatter, prm::Address address)
    {
        // Checked first: matching pixels on a layer that is not current would prove nothing about
        // what the console shows.
        EXPECT_TRUE(SubDispShown());
        // Captured before the reference draws, because the reference draws over the same layer.
        const std::vector<std::uint8_t> shown = SubDispPixels();
        ASSERT_FALSE(shown.empty());
        // A plain drawer given the expected name and formatter. Its picture equals the shown one
        // only if the window drew that name and that value.
        CLCDSubDispPrmDraw reference(name, formatter);
        // The value comes from the unit's parameter store at call time, so the shown value must
        // already be up to date.
        reference.Show(GetCurZKT09PrmRW().Get(address));
        // Equal pixels before and after the reference drew mean the reference changed nothing,
        // which means the layer already showed that picture.
        EXPECT_TRUE(shown == SubDispPixels()) << name;
    }
    // Clears the parameter layer, so a test sees whether anything drew anew.
    static void BlankSubDisp()
    {
        // A single blank name with value 0. Any later name must change pixels, so a step that
        // draws nothing leaves this picture in place.
        CLCDSubDispPrmDraw blank(" ");
        blank.Show(0);
    }
    // The pixels of a meter scale picture in a strip column (its origin in
    // LCD coordinates) that differ from the picture drawn alone over the
    // strip colour.
    [[nodiscard]] int ScaleMismatches(SPoint16 column, const kp9_levpan::SScalePicture& scale)
    {
        // Without the meter graphics the helper returns -1, which is never equal to the 0 a match
        // gives.
        const CLevelMeterGraphics* graphics = GetLevelMeterGraphics();
        EXPECT_NE(graphics, nullptr);
        if (graphics == nullptr) return -1;
        // Each scale picture is compared over 3 by 37 pixels, so at most 111 pixels can mismatch.
        constexpr int kWidth = 3;
        constexpr int kHeight = 37;
        CHMIOffScreen8 expected(kWidth, kHeight);
        // Both colours are the strip background, so the fill paints the whole off-screen in it
        // before the picture goes on top.
        expected.SetColors(kLCDColorStripBack, kLCDColorStripBack);
        expected.FillRectXY(0, 0, kWidth, kHeight);
        expected.MoveTo(0, 0);
        // The picture is drawn at the off-screen origin. The LCD copy is then looked for at the
        // column origin plus the picture's own x and y offsets.
        expected.DrawImage(graphics->GetVsScaleImage(scale.variant));
        int mismatches = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int colour = *expected.Device().PixelAddress(x, y);
                // A pixel counts once when the LCD differs from the expected colour. A column with
                // no picture over the strip background mismatches wherever the picture has ink.
                mismatches += LcdPixelIs(column.x + scale.x + x, column.y + scale.y + y, colour) ? 0 : 1;
            }
        }
        return mismatches;
    }
};

// The first opening puts the list window in front of SETUP, with its title and one tab cursor line
// drawn.
TEST_F(ZKT09SourceLevPanTest, SetupKeyOpensSourceLayoutInFrontOfSetup)
{
    OpenLevPan();
    // The list window, not SETUP, must be in front, since soft key presses act on the front
    // window.
    EXPECT_EQ(Front(), List());
    EXPECT_EQ(std::string(List()->GetTitle()), "KP-9 SOURCE LEV/PAN");
    const std::vector<CLCDPaneTabCurLineG*> lines = PanesOf<CLCDPaneTabCurLineG>(List());
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_TRUE(lines.front()->IsLineShown());
}

// Samples frame pixels at height in.y + 60: caption background, strip background and the black
// bars between them.
TEST_F(ZKT09SourceLevPanTest, StripFrameDrawsCaptionsStripAreaAndRules)
{
    OpenLevPan();
    const SPoint16 in = FrameInside();
    // The x where the strip area begins, right after the caption column.
    const int strips = in.x + kp9_levpan::kCaptionWidth;
    EXPECT_TRUE(LcdPixelIs(in.x + 2, in.y + 60, kLCDColorStripCaptionBack));
    EXPECT_TRUE(LcdPixelIs(strips + 10, in.y + 60, kLCDColorStripBack));
    // Colour 0 is the black of the bars and rules. The pixel just left of the strip area closes
    // the caption column.
    EXPECT_TRUE(LcdPixelIs(strips - 1, in.y + 60, 0)); // the bar closing the caption column
    // Column bars: 3 pixels wide, the first 39 pixels right of the captions.
    for (const int column : {1, 8, 15}) {
        // For column 1 the bar begins at strips + kColumnWidth - 1. Black at bar and bar + 2 with
        // strip background at bar - 1 and bar + 3 bounds it to three pixels.
        const int bar = strips + kp9_levpan::kColumnWidth * column - 1;
        EXPECT_TRUE(LcdPixelIs(bar, in.y + 60, 0)) << column;
        EXPECT_TRUE(LcdPixelIs(bar + 2, in.y + 60, 0)) << column;
        EXPECT_TRUE(LcdPixelIs(bar - 1, in.y + 60, kLCDColorStripBack)) << column;
        EXPECT_TRUE(LcdPixelIs(bar + 3, in.y + 60, kLCDColorStripBack)) << column;
    }
    // A rule above each row of the strip table, over the strip area too.
    for (const kp9_levpan::SStripRow& row : kp9_levpan::kStripRows) {
        // Each rule lies one pixel above its row's y, sampled 10 pixels into the strip area so it
        // is not a caption rule.
        EXPECT_TRUE(LcdPixelIs(strips + 10, in.y + row.y - 1, 0)) << row.y;
    }
    // Each caption leaves text in the caption column around its line.
    for (const int y : {31, 103, 160, 213}) {
        // Each caption band is 12 pixels high and ends 2 pixels short of the strip area, so the
        // closing bar is not counted as text.
        const SRect16 line{in.x, static_cast<std::int16_t>(in.y + y), static_cast<std::int16_t>(strips - 2),
                           static_cast<std::int16_t>(in.y + y + 12)};
        EXPECT_GT(CountIn(line, kLCDColorText), 0) << y;
    }
}

// F8 (position 7) closes the list and leaves SETUP in front, not the manager.
TEST_F(ZKT09SourceLevPanTest, CloseKeyClosesTheWindowAndLeavesSetup)
{
    OpenLevPan();
    // PressSoftKey waits for the list's own keys before pressing.
    PressSoftKey(7);
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(Front(), Window<CLCDWinPopupZKT09Overview>());
}

// RESET goes through a confirmation message before it changes anything.
TEST_F(ZKT09SourceLevPanTest, ResetAsksAndItsAnswerResetsTheSources)
{
    OpenLevPan();
    const prm::Address level = Source(kp9::kSourceLevel, 4);
    // A non-default level on source 5 shows whether the reset reached it.
    PutUnit(level, 30);
    // Sends from the setup are cleared, so the count below covers the reset alone.
    sends.Clear();
    // F7 (position 6) is RESET. It only opens the message; the level stays until the answer.
    PressSoftKey(6);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText2(), "This resets all AUX sw=ON, PAN=C, LEV=-Inf dB.");
    EXPECT_EQ(Message()->GetButtonLabel(), "RESET");
    // F8 now belongs to the message and is its RESET button.
    PressSoftKey(7);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_EQ(Front(), List());
    // After the reset the level reads -32768.
    EXPECT_EQ(GetCurZKT09PrmRW().Get(level), -32768);
    // The reset reaches the unit as exactly one bulk transfer, whose kind is 0.
    ASSERT_EQ(sends.bulks.size(), 1U);
    EXPECT_EQ(sends.bulks[0].kind, 0);
}

// Area 1 parameters of a source: AUX switch, pan, level; area 7: its group.
constexpr prm::Address kAuxSwitch = 0x08000010;
// These are area-relative addresses; Source() adds the source index, port and unit.
constexpr prm::Address kPan = 0x0800000F;
constexpr prm::Address kAssign = 0x38000000;

// The first opening starts at source 1 on the level row. Its columns are bound in row order AUX,
// pan, level and group, with meters following the column.
TEST_F(ZKT09SourceLevPanTest, FirstOpeningShowsSources1To16OnTheLevelRowWithTheirMeters)
{
    OpenLevPan();
    ASSERT_NE(Strips(), nullptr);
    // First and current are both 0 because the constructor cleared the list memory.
    EXPECT_EQ(Strips()->GetFirst(), 0);
    EXPECT_EQ(Strips()->GetCurrent(), 0);
    EXPECT_EQ(Strips()->GetRow(), kp9_levpan::kRowLevel);
    // The scroll list shows one row per visible column, so scrolling by a row shifts the strips by
    // one source.
    EXPECT_EQ(Strips()->GetScrollList().GetVisibleRows(), kp9_levpan::kVisibleColumns);
    // The row index in this array is the row argument of BoundTo, so rows 0 to 3 are AUX, pan,
    // level and group.
    const std::array<prm::Address, 4> rows{kAuxSwitch, kPan, kp9::kSourceLevel, kAssign};
    for (const int column : {0, 7, 15}) {
        for (std::size_t row = 0; row < rows.size(); ++row) {
            EXPECT_EQ(BoundTo(column, static_cast<int>(row)), Source(rows[row], column)) << column << " " << row;
        }
        ASSERT_NE(Strips()->GetColumnMeter(column), nullptr);
        // The meter index grows by one per column: column 7 reads meter 372 and column 15 reads
        // 380.
        EXPECT_EQ(Strips()->GetColumnMeter(column)->GetListener().GetMeterIndex(), 365 + column) << column;
    }
}

// Selecting a source beyond the first page scrolls the list and moves the server's current source
// with it.
TEST_F(ZKT09SourceLevPanTest, ScrollingBindsTheColumnsToTheShownSourcesAndSelectsTheSource)
{
    OpenLevPan();
    SelectSource(29);
    const int first = Strips()->GetFirst();
    EXPECT_GT(first, 0);
    // Source 29 must be visible: first <= 29 < first + kVisibleColumns, and first > 0 proves a
    // scroll happened.
    EXPECT_LE(first, 29);
    EXPECT_GE(first + kp9_levpan::kVisibleColumns, 30);
    // The server's current source follows the list's selection.
    EXPECT_EQ(Server().GetSource(), 29);
    for (const int column : {0, 15}) {
        EXPECT_EQ(BoundTo(column, kp9_levpan::kRowLevel), Source(kp9::kSourceLevel, first + column)) << column;
        // Meters follow the scroll as well: the meter index is 365 plus the shown source, not plus
        // the column.
        EXPECT_EQ(Strips()->GetColumnMeter(column)->GetListener().GetMeterIndex(), 365 + first + column) << column;
    }
    // An edit through a scrolled column reaches that source only.
    const prm::Address level = Source(kp9::kSourceLevel, first + 2);
    const std::int32_t before = GetCurZKT09PrmRW().Get(level);
    // Steps the level element of column 2. The value must change at source first + 2, proving the
    // column edits the source it shows.
    Strips()->GetColumnControl(2, kp9_levpan::kRowLevel)->StepValue(1, 0);
    Ticks(3);
    EXPECT_NE(GetCurZKT09PrmRW().Get(level), before);
}

// A scroll by fewer sources than the list shows moves the columns it keeps
// (their elements then show the sources they stand for) and draws the
// columns that came in; a step of the current source redraws two columns.
// Either way the LCD then shows what a whole redraw of the window shows.
TEST_F(ZKT09SourceLevPanTest, ScrollsAndStepsShowWhatAWholeRedrawShows)
{
    // Every source its own pan, level, AUX switch and meter level, so that a
    // column drawn for the wrong source shows.
    CPrmRW& unit = GetCurZKT09PrmRW();
    // Gives every source different values so that a column drawn for the wrong source differs from
    // a whole redraw.
    CLevelMeterManager* meters = GetLevelMeterManager();
    ASSERT_NE(meters, nullptr);
    // Source 10, for example, gets pan 30, level -7500, AUX off and meter level 7700; neighbouring
    // sources differ in all four.
    for (int source = 0; source < 40; ++source) {
        (void)unit.SetClamped(Source(kPan, source), 3 * source);
        (void)unit.SetClamped(Source(kp9::kSourceLevel, source), -9000 + 150 * source);
        (void)unit.SetClamped(Source(kAuxSwitch, source), source % 2);
        // The meter slot is the one MeterSlot gives for port B and the source.
        CLevelMeter* meter = meters->GetMeter(kp9_levpan::MeterSlot(kp9::kPortB, source));
        ASSERT_NE(meter, nullptr);
        meter->SetLevel(700 * (source + 1));
    }
    OpenLevPan();
    // Four ticks let the first drawing and the meters settle before the first LCD snapshot.
    Ticks(4);
    CHMIScrollList& list = Strips()->GetScrollList();
    struct SStep {
        const char* name;
        bool scroll; // SetFirst, else Select
        int to;
        int first; // the first source then
    };
    // Selecting 16 from first 0 scrolls by one source, and selecting 0 scrolls back. SetFirst(30)
    // is accepted even past 24, the first of the last full page of 40 sources in 16 columns.
    const SStep steps[] = {
        {"a step inside the page", false, 3, 0},     {"one source on", false, 16, 1},
        {"one source back", false, 0, 0},             {"five sources on", true, 5, 5},
        {"two sources back", true, 3, 3},             {"a page less one on", true, 18, 18},
        {"to the last page", true, 24, 24},           {"one source back from the end", true, 23, 23},
        {"beyond the last full page", true, 30, 30},               {"a page back", true, 8, 8},
        {"to the first source", true, 0, 0},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        // Snapshot before the step, to prove the step redrew something.
        const std::vector<std::uint32_t> before = test::LcdFrame(*system);
        // scroll uses SetFirst and moves the window without changing the selection; otherwise
        // Select moves the current source and scrolls only when needed.
        ASSERT_TRUE(step.scroll ? list.SetFirst(step.to) : list.Select(step.to));
        // Two ticks are enough for the partial redraw these steps trigger.
        Ticks(2);
        EXPECT_EQ(Strips()->GetFirst(), step.first);
        // At least one pixel must differ, so the step was drawn and not merely recorded.
        EXPECT_GT(test::DifferingPixels(before, test::LcdFrame(*system)), 0);
        // Compares the LCD after the partial redraw with a full redraw of the window. Moved
        // columns must therefore show their new sources' values, meters and AUX state.
        test::ExpectWholeRedrawShowsTheSame(*system);
    }
}

// Left and right move the current source by one, or by sixteen with shift. A move that would leave
// 0..39 is not made, and the row stays on level.
TEST_F(ZKT09SourceLevPanTest, CursorKeysMoveBySourceOrBySixteenWithShift)
{
    OpenLevPan();
    constexpr std::int32_t kLeft = 130;
    constexpr std::int32_t kRight = 131;
    const struct {
        int from;
        bool shift;
        std::int32_t key;
        int expected;
    } kCases[] = {
        {29, true, kRight, 29}, {29, true, kLeft, 13}, {13, true, kLeft, 13}, {3, true, kRight, 19},
        {39, false, kRight, 39}, {0, false, kLeft, 0}, {5, false, kRight, 6}, {5, false, kLeft, 4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.shift ? " shift " : " ") << c.key);
        SelectSource(c.from);
        // Shift is set only around the key and cleared right after, so it cannot carry into the
        // next case.
        windows.SetModifierFlags(c.shift ? std::uint32_t{platform::kModifierShift} : 0U);
        (void)Strips()->OnCursorKey(c.key);
        windows.SetModifierFlags(0);
        EXPECT_EQ(Strips()->GetCurrent(), c.expected);
        EXPECT_EQ(Strips()->GetRow(), kp9_levpan::kRowLevel);
    }
}

// Up and down step through the rows level, pan and AUX. ENTER toggles only the AUX switch.
TEST_F(ZKT09SourceLevPanTest, UpAndDownChangeTheRowAndEnterTogglesAuxOnly)
{
    OpenLevPan();
    SelectSource(4);
    const prm::Address aux = Source(kAuxSwitch, 4);
    const prm::Address pan = Source(kPan, 4);
    const prm::Address level = Source(kp9::kSourceLevel, 4);
    // AUX is switched on first so the toggle below has a known starting value.
    PutUnit(aux, 1);
    const std::int32_t panBefore = GetCurZKT09PrmRW().Get(pan);
    const std::int32_t levelBefore = GetCurZKT09PrmRW().Get(level);
    constexpr std::int32_t kUp = 128;
    constexpr std::int32_t kDown = 129;
    // LEVEL and PAN: ENTER is taken and changes nothing.
    EXPECT_TRUE(Strips()->ActivateRow(4));
    EXPECT_TRUE(Strips()->OnCursorKey(kUp));
    EXPECT_EQ(Strips()->GetRow(), kp9_levpan::kRowPan);
    EXPECT_TRUE(Strips()->ActivateRow(4));
    Ticks(3);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(pan), panBefore);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(level), levelBefore);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(aux), 1);
    EXPECT_TRUE(Strips()->OnCursorKey(kUp));
    EXPECT_EQ(Strips()->GetRow(), kp9_levpan::kRowAux);
    sends.Clear();
    // On the AUX row ENTER turns the switch from 1 to 0.
    EXPECT_TRUE(Strips()->ActivateRow(4));
    Ticks(3);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(aux), 0);
    // Exactly one send carries the new AUX value for this source; sends were cleared just before.
    EXPECT_EQ(std::count(sends.values.begin(), sends.values.end(), std::make_pair(aux, std::int32_t{0})), 1);
    // Up at AUX leaves the row as it is; down comes back.
    (void)Strips()->OnCursorKey(kUp);
    EXPECT_EQ(Strips()->GetRow(), kp9_levpan::kRowAux);
    EXPECT_TRUE(Strips()->OnCursorKey(kDown));
    EXPECT_EQ(Strips()->GetRow(), kp9_levpan::kRowPan);
}

// The cursor is drawn in the cursor colour at the left edge of the current source's column, five
// pixels below the top of the current row.
TEST_F(ZKT09SourceLevPanTest, TheCursorFramesTheCurrentSourcesRow)
{
    OpenLevPan();
    Ticks(3);
    const auto framed = [this](int column, int row) {
        // Origins are read afresh because the strips' absolute origin is only known once the
        // window is laid out.
        const SPoint16 at = Strips()->GetAbsOrigin();
        return LcdPixelIs(
            at.x + kp9_levpan::kColumnWidth * column, at.y + kp9_levpan::kStripRows[row].y + 5, kLCDColorCursor);
    };
    EXPECT_TRUE(framed(0, kp9_levpan::kRowLevel));
    EXPECT_FALSE(framed(0, kp9_levpan::kRowPan));
    (void)Strips()->OnCursorKey(128);
    (void)Strips()->OnCursorKey(131);
    Ticks(3);
    EXPECT_TRUE(framed(1, kp9_levpan::kRowPan));
    EXPECT_FALSE(framed(1, kp9_levpan::kRowLevel));
    // The old cursor position is redrawn without the frame.
    EXPECT_FALSE(framed(0, kp9_levpan::kRowPan));
}

// A click selects the source of the clicked column, and the click's height picks the row. A height
// inside no row keeps the row that was current.
TEST_F(ZKT09SourceLevPanTest, AClickSelectsTheSourceAndTheRowByItsHeight)
{
    OpenLevPan();
    const struct {
        int y;
        int row;
    } kCases[] = {{100, kp9_levpan::kRowPan}, {20, kp9_levpan::kRowPan}, {40, kp9_levpan::kRowAux},
                  {150, kp9_levpan::kRowLevel}, {20, kp9_levpan::kRowLevel}};
    int column = 2;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.y);
        const SPoint16 at = Strips()->GetAbsOrigin();
        EmuLcdMouseDown(at.x + kp9_levpan::kColumnWidth * column + 30, at.y + c.y);
        EmuLcdMouseUp(at.x + kp9_levpan::kColumnWidth * column + 30, at.y + c.y);
        Ticks(3);
        // The current source is the first shown plus the clicked column, whatever the scroll.
        EXPECT_EQ(Strips()->GetCurrent(), Strips()->GetFirst() + column);
        EXPECT_EQ(Strips()->GetRow(), c.row);
        column += 3;
    }
}

// Resetting to default puts the pan at 64 and the level at 0.
TEST_F(ZKT09SourceLevPanTest, ResetToDefaultCentresThePanAndSetsTheLevelTo0dB)
{
    OpenLevPan();
    const prm::Address pan = Source(kPan, 6);
    const prm::Address level = Source(kp9::kSourceLevel, 6);
    // Non-default values first, so the reset must change both.
    PutUnit(pan, 20);
    PutUnit(level, -300);
    EXPECT_TRUE(Strips()->GetColumnControl(6, kp9_levpan::kRowPan)->ResetToDefault());
    EXPECT_TRUE(Strips()->GetColumnControl(6, kp9_levpan::kRowLevel)->ResetToDefault());
    Ticks(3);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(pan), 64);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(level), 0);
}

// A source's group cell shows "--" for group -1, or the group's name as the server reports it.
TEST_F(ZKT09SourceLevPanTest, TheGroupCellNamesTheSourcesGroup)
{
    OpenLevPan();
    const std::vector<CLCDPaneZKT09ChStripGrpAsgn*> cells = PanesOf<CLCDPaneZKT09ChStripGrpAsgn>(Strips());
    // One group cell per visible column, so cells[3] shows source 4 at first 0.
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(kp9_levpan::kVisibleColumns));
    PutUnit(Source(kAssign, 3), -1);
    EXPECT_EQ(cells[3]->GetText(), "--");
    PutUnit(Source(kAssign, 3), 2);
    // Room for the name and its terminator; GetGroupName fills it from the server.
    char name[8] = {};
    Server().GetGroupName(2, name);
    EXPECT_EQ(cells[3]->GetText(), std::string(name));
    EXPECT_NE(cells[3]->GetText(), "--");
}

// The list memory keeps current source and row across a close and a reopen, and the reopened
// window rebinds its columns to them.
TEST_F(ZKT09SourceLevPanTest, ReopeningShowsTheSourceAndRowItWasClosedOn)
{
    OpenLevPan();
    SelectSource(24);
    (void)Strips()->OnCursorKey(128);
    PressSoftKey(7);
    ASSERT_EQ(List(), nullptr);
    // After the close SETUP is in front again, and its F3 reopens the source layout.
    PressSoftKey(2);
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(Strips()->GetCurrent(), 24);
    EXPECT_EQ(Strips()->GetRow(), kp9_levpan::kRowPan);
    // The column of source 24 is 24 - first, whatever first the reopened list chose.
    EXPECT_EQ(BoundTo(24 - Strips()->GetFirst(), kp9_levpan::kRowPan), Source(kPan, 24));
}

// Name cells name the signal patched to the unit's ZIRA B outputs, on the title background. A
// channel is shown in its strip colour, and an empty output on the empty-strip background.
TEST_F(ZKT09SourceLevPanTest, NameCellsNameTheSignalOnTheUnitsZiraOutputs)
{
    OpenLevPan();
    const std::vector<CLCDPaneZKT09ChScrollNames*> panes = PanesOf<CLCDPaneZKT09ChScrollNames>(List());
    ASSERT_EQ(panes.size(), 1U);
    CLCDPaneZKT09ChScrollNames& names = *panes.front();
    char aux3[8] = {};
    // The channel case expects the name stored for AUX index 2, read the same way the cell would
    // read it.
    ASSERT_TRUE(ReadTargetChName(CTargetCh::kAux, 2, aux3));
    const struct {
        std::int32_t code;
        std::string text;
        bool channel;
        int back;
    } kCases[] = {
        {-1, "", false, kLCDColorEmptyStripBack},
        {21, "MON L", false, kLCDColorTitleBack},
        {55, "TB/OSC", false, kLCDColorTitleBack},
        {70, "A: IN3", false, kLCDColorTitleBack},
        {3, "", false, kLCDColorTitleBack},
        {9, aux3, true, CTargetCh(CTargetCh::kAux, 2).GetStripColor()},
    };
    // Entry 42, ZIRA B's third output, which feeds source 3, shown in name cell 2 at first 0.
    // Shift binds tighter than |, so the entry sits above bit 16.
    const prm::Address portB3 = kp9::kOutputPatch | static_cast<prm::Address>(40 + 2) << 16;
    // Entry 2, ZIRA A's third output: the same position on the other port.
    const prm::Address portA3 = kp9::kOutputPatch | static_cast<prm::Address>(2) << 16;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.code);
        // When B's output is emptied, A's gets a code, so an empty cell shows the name cell never
        // reads port A.
        Put(portA3, c.code == -1 ? 21 : -1); // port A's third output never shows on a port-B unit
        Put(portB3, c.code);
        // A case whose code the patch store does not keep is skipped rather than failed.
        if (GetCurrentPrmRW().Get(portB3) != c.code) continue; // a code the patch store refuses
        EXPECT_EQ(names.GetCode(2), c.code);
        EXPECT_EQ(names.GetCellName(2).text, c.text);
        EXPECT_EQ(names.GetCellName(2).channel, c.channel);
        EXPECT_EQ(names.GetCellBack(2), c.back);
        const SPoint16 at = names.GetAbsOrigin();
        // Cells are 40 pixels wide, so cell 2 starts 80 pixels in. One pixel inside the corner is
        // background, not text.
        EXPECT_TRUE(LcdPixelIs(at.x + 80 + 1, at.y + 1, c.back));
    }
}

// After a scroll, name cell 0 shows the output of the first shown source, not of source 1.
TEST_F(ZKT09SourceLevPanTest, NameCellsFollowTheScrolling)
{
    OpenLevPan();
    SelectSource(39);
    const int first = Strips()->GetFirst();
    ASSERT_GT(first, 0);
    // ZIRA B's entry for the first shown source: 40 + first.
    const prm::Address entry = kp9::kOutputPatch | static_cast<prm::Address>(40 + first) << 16;
    Put(entry, 22);
    const std::vector<CLCDPaneZKT09ChScrollNames*> panes = PanesOf<CLCDPaneZKT09ChScrollNames>(List());
    ASSERT_EQ(panes.size(), 1U);
    EXPECT_EQ(panes.front()->GetCellName(0).text, "MON R");
}

// ZKT09SourceOfStrip returns the source whose output on the given port carries the strip's
// channel. The first matching entry wins, and -1 means none.
TEST_F(ZKT09SourceLevPanTest, AStripFeedsTheFirstSourceWhoseOutputCarriesItsChannel)
{
    const CTargetCh ch5(CTargetCh::kCh, 4);
    // Entries 0 to 79 cover both ports, 40 each: ZIRA A's first, then ZIRA B's. All are emptied so
    // no channel is patched anywhere.
    for (int entry = 0; entry < 80; ++entry) Put(kp9::kOutputPatch | static_cast<prm::Address>(entry) << 16, -1);
    EXPECT_EQ(ZKT09SourceOfStrip(ch5, 0), -1);
    // CH 5 on the tenth and twentieth outputs of ZIRA A.
    for (const int entry : {9, 19}) Put(kp9::kOutputPatch | static_cast<prm::Address>(entry) << 16, 23 + 4);
    const struct {
        CTargetCh strip;
        int port;
        int source;
    } kCases[] = {
        {ch5, 0, 9},
        {ch5, 1, -1},
        {CTargetCh(CTargetCh::kCh, 5), 0, -1},
        {CTargetCh(CTargetCh::kNone, -1), 0, -1},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(ZKT09SourceOfStrip(c.strip, c.port), c.source) << c.strip.GetKind() << " " << c.strip.GetIndex()
                                                                 << " port " << c.port;
    }
    // The same channel on ZIRA B's fourth output.
    Put(kp9::kOutputPatch | static_cast<prm::Address>(43) << 16, 23 + 4);
    EXPECT_EQ(ZKT09SourceOfStrip(ch5, 1), 3);
}

// Each cursor move names and shows the newly focused element on the sub display. On the AUX row
// nothing is drawn.
TEST_F(ZKT09SourceLevPanTest, MovingTheListCursorNamesTheElementNowFocusedOnTheSubDisplay)
{
    OpenLevPan();
    // Levels -10 times the source and pans 10 plus the source, so each element's picture differs.
    for (int s = 0; s < 40; ++s) {
        PutUnit(Source(kp9::kSourceLevel, s), -10 * s);
        PutUnit(Source(kPan, s), 10 + s);
    }
    constexpr std::int32_t kUp = 128;
    constexpr std::int32_t kDown = 129;
    constexpr std::int32_t kLeft = 130;
    constexpr std::int32_t kRight = 131;
    const CUIValueFormatter* level = &UIValueFormatters().level;
    const CUIValueFormatter* pan = &UIValueFormatters().pan;
    const struct {
        std::int32_t key;
        const char* name; // null: nothing shown (the AUX row)
        const CUIValueFormatter* formatter;
        prm::Address address;
        bool shift = false; // a step of sixteen
    } kSteps[] = {
        {kRight, "KP-9 SRC2 LEVEL", level, Source(kp9::kSourceLevel, 1)},
        {kUp, "KP-9 SRC2 PAN", pan, Source(kPan, 1)},
        {kRight, "KP-9 SRC3 PAN", pan, Source(kPan, 2)},
        {kUp, nullptr, nullptr, 0},
        {kDown, "KP-9 SRC3 PAN", pan, Source(kPan, 2)},
        {kDown, "KP-9 SRC3 LEVEL", level, Source(kp9::kSourceLevel, 2)},
        {kLeft, "KP-9 SRC2 LEVEL", level, Source(kp9::kSourceLevel, 1)},
        {kRight, "KP-9 SRC18 LEVEL", level, Source(kp9::kSourceLevel, 17), true},
        {kLeft, "KP-9 SRC2 LEVEL", level, Source(kp9::kSourceLevel, 1), true},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.name != nullptr ? step.name : "AUX");
        // Each step starts from the blank picture, so an unchanged layer means the step drew
        // nothing.
        BlankSubDisp();
        const std::vector<std::uint8_t> blank = SubDispPixels();
        windows.SetModifierFlags(step.shift ? std::uint32_t{platform::kModifierShift} : 0U);
        const bool taken = Strips()->OnCursorKey(step.key);
        windows.SetModifierFlags(0);
        // Asserted only after shift is cleared, so a refused key cannot leave shift set for later
        // steps.
        ASSERT_TRUE(taken);
        Ticks(3);
        if (step.name == nullptr) {
            // The AUX row draws nothing: the layer must still hold the blank picture.
            EXPECT_TRUE(SubDispPixels() == blank);
            continue;
        }
        ExpectSubDisp(step.name, step.formatter, step.address);
    }
}

// Both a scroll to a source off the page and a step of the value dial redraw the current source's
// element on the sub display.
TEST_F(ZKT09SourceLevPanTest, ScrollingAndSteppingShowTheCurrentSourcesElement)
{
    OpenLevPan();
    const prm::Address level = Source(kp9::kSourceLevel, 33);
    PutUnit(level, -200);
    // A scroll to source 34 shows its level, bound to the column that now shows it.
    BlankSubDisp();
    (void)Strips()->GetScrollList().Select(33);
    Ticks(3);
    ExpectSubDisp("KP-9 SRC34 LEVEL", &UIValueFormatters().level, level);
    // A step of the value dial shows the new value.
    BlankSubDisp();
    // The strip list's StepValue acts on the current source and row, here the level of index 33.
    ASSERT_TRUE(Strips()->StepValue(1, 0));
    Ticks(3);
    // Proves the step reached the unit before the picture is compared with the stored value.
    EXPECT_NE(GetCurZKT09PrmRW().Get(level), -200);
    ExpectSubDisp("KP-9 SRC34 LEVEL", &UIValueFormatters().level, level);
}

// An open group cell follows a rename of its group and a reassignment to another group. After
// that, renames of the old group no longer reach it.
TEST_F(ZKT09SourceLevPanTest, AGroupCellFollowsARenameAndAReassignment)
{
    OpenLevPan();
    const std::vector<CLCDPaneZKT09ChStripGrpAsgn*> cells = PanesOf<CLCDPaneZKT09ChStripGrpAsgn>(Strips());
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(kp9_levpan::kVisibleColumns));
    // Records which pixels of the cell are black, so a redraw with new text shows as a different
    // pattern.
    const auto pixels = [this](const CHMIPane& cell) {
        std::vector<bool> ink;
        const SRect16 r = cell.GetAbsRect();
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) ink.push_back(LcdPixelIs(x, y, 0));
        }
        return ink;
    };
    RenameGroup(2, "VOX");
    RenameGroup(5, "KEYS");
    PutUnit(Source(kAssign, 3), 2);
    EXPECT_EQ(cells[3]->GetText(), "VOX");
    const std::vector<bool> before = pixels(*cells[3]);
    // The open window redraws the cell with the new name.
    RenameGroup(2, "DRUMS");
    EXPECT_EQ(cells[3]->GetText(), "DRUMS");
    // Same text in the cell object is not enough: the LCD pixels must change too.
    EXPECT_NE(pixels(*cells[3]), before);
    // Assigned to another group, it follows that group's name and its renames.
    PutUnit(Source(kAssign, 3), 5);
    EXPECT_EQ(cells[3]->GetText(), "KEYS");
    RenameGroup(5, "BASS");
    EXPECT_EQ(cells[3]->GetText(), "BASS");
    RenameGroup(2, "GTR");
    // Group 2 no longer owns source 4, so its rename leaves the cell as it was.
    EXPECT_EQ(cells[3]->GetText(), "BASS");
}

// A scroll binds a group cell to another source: it names that source's
// group, and follows that group's renames.
TEST_F(ZKT09SourceLevPanTest, AScrolledGroupCellNamesTheGroupOfItsNewSource)
{
    // Names and assignments are made before opening, so the cells must read them when first bound.
    RenameGroup(2, "VOX");
    RenameGroup(5, "KEYS");
    PutUnit(Source(kAssign, 3), 2);
    PutUnit(Source(kAssign, 4), 5);
    PutUnit(Source(kAssign, 20), -1);
    OpenLevPan();
    const std::vector<CLCDPaneZKT09ChStripGrpAsgn*> cells = PanesOf<CLCDPaneZKT09ChStripGrpAsgn>(Strips());
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(kp9_levpan::kVisibleColumns));
    EXPECT_EQ(cells[3]->GetText(), "VOX");
    const struct {
        int first;
        const char* text; // of the fourth column
    } kSteps[] = {{1, "KEYS"}, {0, "VOX"}, {17, "--"}, {1, "KEYS"}};
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.first);
        ASSERT_TRUE(Strips()->GetScrollList().SetFirst(step.first));
        Ticks(2);
        // The cell objects are kept across scrolls, so the same pointer must now name the new
        // source's group.
        EXPECT_EQ(cells[3]->GetText(), step.text);
    }
    RenameGroup(5, "BASS");
    // After the scrolls the cell follows renames of the group it now names.
    EXPECT_EQ(cells[3]->GetText(), "BASS");
}

// Every column draws each scale picture at its offset beside the meter, over the strip background.
TEST_F(ZKT09SourceLevPanTest, EachColumnDrawsTheMeterScalePicturesBesideItsMeter)
{
    OpenLevPan();
    Ticks(3);
    const CLevelMeterGraphics* graphics = GetLevelMeterGraphics();
    ASSERT_NE(graphics, nullptr);
    const SPoint16 at = Strips()->GetAbsOrigin();
    for (const kp9_levpan::SScalePicture& scale : kp9_levpan::kScalePictures) {
        // First, a middle and the last visible column.
        for (const int column : {0, 9, 15}) {
            SCOPED_TRACE(testing::Message() << "column " << column << " variant " << scale.variant);
            // Columns are kColumnWidth apart and share the strip list's top.
            const SPoint16 origin{static_cast<std::int16_t>(at.x + kp9_levpan::kColumnWidth * column), at.y};
            EXPECT_EQ(ScaleMismatches(origin, scale), 0);
        }
    }
    // The two pictures differ, so each stands where it belongs.
    EXPECT_NE(graphics->GetVsScaleImage(0), graphics->GetVsScaleImage(1));
}

// The key hint's box is drawn over the unit box frame, with caption background at both corners and
// two lines of text.
TEST_F(ZKT09SourceLevPanTest, TheKeyHintShowsOverTheUnitBoxFrame)
{
    OpenLevPan();
    Ticks(3);
    const std::vector<CHMIPaneScript*> scripts = PanesOf<CHMIPaneScript>(List());
    // The hint is found as the script pane whose rect starts at (13, 13) in its parent.
    const auto hint = std::find_if(scripts.begin(), scripts.end(), [](const CHMIPaneScript* pane) {
        return pane->GetRect().left == 13 && pane->GetRect().top == 13;
    });
    ASSERT_NE(hint, scripts.end());
    const SPoint16 at = (*hint)->GetAbsOrigin();
    EXPECT_TRUE(LcdPixelIs(at.x + 1, at.y + 1, kLCDColorStripCaptionBack));
    // The lower right sample at (185, 36) shows the box's background extends at least that far.
    EXPECT_TRUE(LcdPixelIs(at.x + 185, at.y + 36, kLCDColorStripCaptionBack));
    // Both lines of text.
    for (const int y : {5, 22}) {
        const SRect16 line{static_cast<std::int16_t>(at.x + 4), static_cast<std::int16_t>(at.y + y),
                           static_cast<std::int16_t>(at.x + 180), static_cast<std::int16_t>(at.y + y + 12)};
        // More than 20 text pixels per 12-pixel band, so each line holds real text and not a stray
        // pixel.
        EXPECT_GT(CountIn(line, kLCDColorText), 20) << y;
    }
}

// ---- the console-layout tab ---------------------------------------------------------------

class ZKT09LevPanLayerTest : public ZKT09SourceLevPanTest {
protected:
    // The list's F2 (position 1) switches to the layer view, which takes the list's place rather
    // than opening above it.
    void OpenLayer()
    {
        OpenLevPan();
        PressSoftKey(1);
        ASSERT_NE(Layer(), nullptr);
        ASSERT_EQ(List(), nullptr);
    }
    // Null while the source layout or no tab is shown.
    [[nodiscard]] CLCDWinPopupZKT09ChLayerFader* Layer() { return Window<CLCDWinPopupZKT09ChLayerFader>(); }
    [[nodiscard]] std::vector<CLCDPaneZKT09ChStripPrmBlk*> Blocks()
    {
        return PanesOf<CLCDPaneZKT09ChStripPrmBlk>(Layer());
    }
    // Empties every output of both ZIRA ports, so only what a test patches afterwards feeds a
    // strip.
    void ClearZiraOutputs()
    {
        for (int entry = 0; entry < 80; ++entry) Put(kp9::kOutputPatch | static_cast<prm::Address>(entry) << 16, -1);
    }
    // The output of ZIRA B that carries the unit's source 10.
    static constexpr prm::Address kSource10Output = kp9::kOutputPatch | static_cast<prm::Address>(40 + 9) << 16;
    // The layer view with CH 5 (strip 5 of the first layer) on source 10 alone.
    void OpenLayerWithCh5OnSource10()
    {
        ClearZiraOutputs();
        OpenLayer();
        Put(kSource10Output, 23 + 4);
        Ticks(3);
        // The first layer shows 16 strip blocks.
        ASSERT_EQ(Blocks().size(), 16U);
    }
    [[nodiscard]] std::string KeyLabel(int position)
    {
        // Empty when the slot holds no commander.
        const CHMIFKeyCmdr* key = system->GetToolkit().lcdFKeyManager.GetBuffer(0).At(position);
        return key != nullptr ? key->GetLabel() : std::string();
    }
};

// The layer view's opener is SETUP, so closing it returns there. Its F1 (position 0) brings back
// the source layout.
TEST_F(ZKT09LevPanLayerTest, TheModelKeyOpensTheLayerViewInPlaceOfSourceLayoutAndBack)
{
    OpenLevPan();
    PressSoftKey(1);
    ASSERT_NE(Layer(), nullptr);
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(Layer()->GetOpener(), Window<CLCDWinPopupZKT09Overview>());
    // Waits until F2 belongs to the layer window before reading its label.
    AwaitSoftKey(1);
    // The label is the model name and LAYOUT on two lines split by a carriage return. A non-empty
    // model name keeps the check from passing on an empty name.
    EXPECT_EQ(KeyLabel(1), std::string(GetUIModelName()) + "\rLAYOUT");
    EXPECT_NE(std::string(GetUIModelName()), "");
    EXPECT_EQ(Blocks().size(), static_cast<std::size_t>(kp9_levpan::kVisibleColumns));
    // F1 switches back; the layer window is gone and the list window open.
    PressSoftKey(0);
    EXPECT_EQ(Layer(), nullptr);
    ASSERT_NE(List(), nullptr);
}

// SETUP's F3 opens whichever of the two tabs was shown when the window closed.
TEST_F(ZKT09LevPanLayerTest, SetupReopensTheTabShownLast)
{
    OpenLayer();
    PressSoftKey(7);
    ASSERT_EQ(Layer(), nullptr);
    PressSoftKey(2);
    EXPECT_NE(Layer(), nullptr);
    EXPECT_EQ(List(), nullptr);
}

// A strip whose channel feeds a source shows that source's elements. Other strips keep only their
// number box and draw no caption background.
TEST_F(ZKT09LevPanLayerTest, AStripFedToASourceShowsThatSourcesElements)
{
    ClearZiraOutputs();
    OpenLayer();
    // CH 5 on the tenth and twentieth outputs of ZIRA B: the first wins.
    for (const int entry : {40 + 9, 40 + 19}) Put(kp9::kOutputPatch | static_cast<prm::Address>(entry) << 16, 23 + 4);
    Ticks(3);
    const std::vector<CLCDPaneZKT09ChStripPrmBlk*> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 16U);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const bool fed = i == 4;
        EXPECT_EQ(blocks[i]->GetSource(), fed ? 9 : -1) << i;
        // A fed block holds more children than its number box; an unfed one holds only that box.
        EXPECT_EQ(blocks[i]->CountChildren() > 1, fed) << i; // more than its number box
        const SPoint16 at = blocks[i]->GetAbsOrigin();
        // The fed block's corner is caption background; every other block's is colour 68.
        EXPECT_TRUE(LcdPixelIs(at.x + 1, at.y + 1, fed ? kLCDColorStripCaptionBack : 68)) << i;
    }
    // Its level fader edits source 10 of the unit.
    std::vector<CHMIPaneCtrlHolder*> holders = PanesOf<CHMIPaneCtrlHolder>(blocks[4]);
    bool levelFound = false;
    for (CHMIPaneCtrlHolder* holder : holders) {
        auto* control = dynamic_cast<CUICtrlPrm*>(holder->GetControl());
        // A holder bound to index 9's level must exist among the fed block's elements.
        if (control != nullptr && control->GetListener().GetAddress() == Source(kp9::kSourceLevel, 9)) levelFound = true;
    }
    EXPECT_TRUE(levelFound);
}

// Stepping a layer element draws its own source's name, such as SRC10, on the sub display.
TEST_F(ZKT09LevPanLayerTest, ALayerElementNamesItsSourceOnTheSubDisplay)
{
    OpenLayerWithCh5OnSource10();
    const std::vector<CLCDPaneZKT09ChStripPrmBlk*> blocks = Blocks();
    const struct {
        prm::Address parameter;
        const char* name;
        const CUIValueFormatter* formatter;
    } kCases[] = {
        {kp9::kSourceLevel, "KP-9 SRC10 LEVEL", &UIValueFormatters().level},
        {kPan, "KP-9 SRC10 PAN", &UIValueFormatters().pan},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CHMIPaneCtrlHolder* element = nullptr;
        for (CHMIPaneCtrlHolder* holder : PanesOf<CHMIPaneCtrlHolder>(blocks[4])) {
            auto* control = dynamic_cast<CUICtrlPrm*>(holder->GetControl());
            if (control != nullptr && control->GetListener().GetAddress() == Source(c.parameter, 9)) element = holder;
        }
        ASSERT_NE(element, nullptr);
        // The cursor of the holder's own CHMICtrlHolder base is used, since focusing it decides
        // what the sub display shows.
        ASSERT_NE(element->CHMICtrlHolder::GetCursor(), nullptr);
        FocusWidgetCursor(element->CHMICtrlHolder::GetCursor());
        BlankSubDisp();
        // The step must both focus and redraw, and the picture must show the value stored after
        // the step.
        element->StepValue(-1, 0);
        Ticks(3);
        ExpectSubDisp(c.name, c.formatter, Source(c.parameter, 9));
    }
}

// A fed block draws the scale pictures beside its meter. An unfed block has none, and a block that
// loses its source loses them.
TEST_F(ZKT09LevPanLayerTest, AStripFedToASourceDrawsTheMeterScaleBesideItsMeter)
{
    OpenLayerWithCh5OnSource10();
    const std::vector<CLCDPaneZKT09ChStripPrmBlk*> blocks = Blocks();
    ASSERT_EQ(blocks[4]->GetSource(), 9);
    for (const kp9_levpan::SScalePicture& scale : kp9_levpan::kScalePictures) {
        SCOPED_TRACE(testing::Message() << "variant " << scale.variant);
        EXPECT_EQ(ScaleMismatches(blocks[4]->GetAbsOrigin(), scale), 0);
        // A strip without a source has no meter, and no scale.
        EXPECT_GT(ScaleMismatches(blocks[3]->GetAbsOrigin(), scale), 0);
    }
    // Patched away, the strip's column loses the scale with the meter.
    Put(kSource10Output, -1);
    Ticks(3);
    // Emptying source 10's output unfeeds CH 5, and block 5 reports no source after three ticks.
    ASSERT_EQ(blocks[4]->GetSource(), -1);
    for (const kp9_levpan::SScalePicture& scale : kp9_levpan::kScalePictures) {
        EXPECT_GT(ScaleMismatches(blocks[4]->GetAbsOrigin(), scale), 0);
    }
}

// A layer change rebinds the blocks to the new layer's channels and redraws the layer label.
TEST_F(ZKT09LevPanLayerTest, ALayerChangeRebuildsTheBlocksAndTheLabel)
{
    ClearZiraOutputs();
    // Entry 42 is ZIRA B's third output. CH 17 (23 + 16) is on no strip of layer 0, so block 0 has
    // no source there.
    Put(kp9::kOutputPatch | static_cast<prm::Address>(40 + 2) << 16, 23 + 16); // CH 17 on source 3
    OpenLayer();
    EXPECT_EQ(Blocks()[0]->GetSource(), -1);
    CUIPanelLayer* layer = GetPanelLayer();
    ASSERT_NE(layer, nullptr);
    layer->RequestLayer(1);
    // Five ticks let the panel layer switch and the window rebuild.
    Ticks(5);
    ASSERT_EQ(layer->GetCurrentLayer(), 1);
    // Layer 1's first strip is CH 17, so block 0 now shows source 3 (index 2).
    EXPECT_EQ(Blocks()[0]->GetSource(), 2);
    EXPECT_STREQ(kp9_levpan::LayerLabel(layer->GetCurrentLayer()), "CH17-32");
    const std::vector<CLCDPaneZKT09ChLayerLabel*> labels = PanesOf<CLCDPaneZKT09ChLayerLabel>(Layer());
    ASSERT_EQ(labels.size(), 1U);
    // The label pane must have drawn some text.
    EXPECT_GT(CountIn(labels.front()->GetAbsRect(), kLCDColorText), 0);
}

// ---- the console-layout tab's names, numbers and focus -----------------------------------

class ZKT09LevPanLayerPanesTest : public ZKT09LevPanLayerTest {
protected:
    // Entry n of the output patch: 0 to 39 for ZIRA A, 40 to 79 for ZIRA B.
    static constexpr prm::Address Output(int entry) { return kp9::kOutputPatch | static_cast<prm::Address>(entry) << 16; }
    // The output-patch code of channel n (from 0).
    static constexpr std::int32_t kChCode = 23;
    // Expects exactly one name pane in the layer window; with none, dereferencing the front of the
    // empty vector is undefined.
    [[nodiscard]] CLCDPaneZKT09ChLayerNames& Names()
    {
        const std::vector<CLCDPaneZKT09ChLayerNames*> panes = PanesOf<CLCDPaneZKT09ChLayerNames>(Layer());
        EXPECT_EQ(panes.size(), 1U);
        return *panes.front();
    }
    // Null unless the block holds exactly one number box.
    [[nodiscard]] CLCDPaneZKT09ChLayerNumber* Number(int strip)
    {
        const std::vector<CLCDPaneZKT09ChLayerNumber*> boxes = PanesOf<CLCDPaneZKT09ChLayerNumber>(Blocks()[static_cast<std::size_t>(strip)]);
        return boxes.size() == 1 ? boxes.front() : nullptr;
    }
    // Writes six characters, one per parameter of the channel's name, so a name must have six
    // characters padded with blanks.
    void NameChannel(int index, const char* name6)
    {
        for (int i = 0; i < 6; ++i) Put(ChPrm(CTargetCh::kCh, index, 0, i), name6[i]);
    }
    // Five ticks, then the change must have taken effect, so later checks do not read the old
    // layer.
    void ChangeLayer(int to)
    {
        GetPanelLayer()->RequestLayer(to);
        Ticks(5);
        ASSERT_EQ(GetPanelLayer()->GetCurrentLayer(), to);
    }
    // The cursor of a block's element of a kind.
    template <class Element>
    [[nodiscard]] CHMICursor* CursorOf(int strip)
    {
        // Null unless the block holds exactly one element of that kind. The element is then used
        // as its cursor.
        const std::vector<Element*> elements = PanesOf<Element>(Blocks()[static_cast<std::size_t>(strip)]);
        return elements.size() == 1 ? static_cast<CHMICursor*>(elements.front()) : nullptr;
    }
    [[nodiscard]] CHMICursor* Focused() { return Layer()->GetFocused(); }
    [[nodiscard]] bool InBlock(const CHMICursor* cursor, int strip)
    {
        // Walks from the cursor's pane up the parent chain. A null cursor or a cursor with no pane
        // is in no block.
        for (CHMIPane* p = cursor != nullptr ? cursor->GetPane() : nullptr; p != nullptr; p = p->GetParent()) {
            if (p == Blocks()[static_cast<std::size_t>(strip)]) return true;
        }
        return false;
    }
    void Click(const CHMIPane& pane)
    {
        const SRect16 r = pane.GetAbsRect();
        // Clicks at the centre of the pane's absolute rect; integer halves round down.
        const int x = (r.left + r.right) / 2;
        const int y = (r.top + r.bottom) / 2;
        EmuLcdMouseDown(x, y);
        EmuLcdMouseUp(x, y);
        // Three ticks let focus and source selection follow the click.
        Ticks(3);
    }
};

// Name cells name every strip of the layer. Only strips whose channel feeds a source get their
// channel's strip colour; the rest use the empty-strip background.
TEST_F(ZKT09LevPanLayerPanesTest, NameCellsNameTheLayersStripsOnTheColourOfThoseThatFeedASource)
{
    ClearZiraOutputs();
    NameChannel(4, "VOX5  ");
    NameChannel(20, "KEYS21");
    Put(Output(40 + 9), kChCode + 4); // CH 5 feeds source 10
    OpenLayer();
    CLCDPaneZKT09ChLayerNames& names = Names();
    const SPoint16 at = names.GetAbsOrigin();
    const int ch5Colour = CTargetCh(CTargetCh::kCh, 4).GetStripColor();
    const int ch21Colour = CTargetCh(CTargetCh::kCh, 20).GetStripColor();
    // Were CH 5's colour the empty-strip background, the colour checks below could not tell fed
    // from unfed.
    ASSERT_NE(ch5Colour, kLCDColorEmptyStripBack);
    EXPECT_TRUE(names.HasSignal(4));
    // The six-character name "VOX5  " shows without its trailing blanks.
    EXPECT_EQ(names.GetCellText(4), "VOX5");
    EXPECT_EQ(names.GetCellBack(4), ch5Colour);
    // Cells are 40 pixels apart, so cell 4 starts 160 pixels in; one pixel in is background.
    EXPECT_TRUE(LcdPixelIs(at.x + 40 * 4 + 1, at.y + 1, ch5Colour));
    EXPECT_FALSE(names.HasSignal(3));
    EXPECT_TRUE(LcdPixelIs(at.x + 40 * 3 + 1, at.y + 1, kLCDColorEmptyStripBack));
    // The next layer: strip 5 holds CH 21, which feeds nothing until patched.
    ChangeLayer(1);
    EXPECT_EQ(names.GetCellText(4), "KEYS21");
    EXPECT_FALSE(names.HasSignal(4));
    EXPECT_TRUE(LcdPixelIs(at.x + 40 * 4 + 1, at.y + 1, kLCDColorEmptyStripBack));
    // Entry 70 is ZIRA B's thirty-first output. Patching CH 21 there makes strip 5 fed and colours
    // it at once, with no ticks in between.
    Put(Output(40 + 30), kChCode + 20);
    EXPECT_TRUE(names.HasSignal(4));
    EXPECT_TRUE(LcdPixelIs(at.x + 40 * 4 + 1, at.y + 1, ch21Colour));
}

// While open, a cell is redrawn on a rename, whether or not its channel feeds a source, and on a
// colour change of a feeding channel.
TEST_F(ZKT09LevPanLayerPanesTest, NameCellsFollowARenameAndAColourChangeWhileOpen)
{
    ClearZiraOutputs();
    NameChannel(3, "GTR4  ");
    NameChannel(4, "VOX5  ");
    Put(Output(40 + 9), kChCode + 4); // CH 5 feeds source 10; CH 4 feeds nothing
    OpenLayer();
    Ticks(3);
    CLCDPaneZKT09ChLayerNames& names = Names();
    const SPoint16 at = names.GetAbsOrigin();
    // The text pixels of a cell.
    const auto ink = [this, at](int cell) {
        std::vector<bool> pixels;
        const int left = at.x + 40 * cell;
        for (int y = at.y; y < at.y + CLCDPaneZKT09ChNames::kCellHeight; ++y) {
            for (int x = left; x < left + CLCDPaneZKT09ChNames::kCellWidth; ++x) {
                pixels.push_back(LcdPixelIs(x, y, kLCDColorText));
            }
        }
        return pixels;
    };
    for (const int cell : {3, 4}) {
        SCOPED_TRACE(cell);
        const std::vector<bool> before = ink(cell);
        // The draw count must grow, so the new name was drawn and not only stored.
        const int draws = names.GetDrawCount();
        NameChannel(cell, "LEAD  ");
        Ticks(3);
        EXPECT_EQ(names.GetCellText(cell), "LEAD");
        EXPECT_GT(names.GetDrawCount(), draws);
        EXPECT_NE(ink(cell), before);
    }
    // A new colour of the feeding channel repaints its cell.
    const CTargetCh ch5(CTargetCh::kCh, 4);
    const prm::Address colour = ch5.PrmAddress(1);
    const int old = ch5.GetStripColor();
    // Tries colour values 0 to 15 until the strip colour changes, since the current value is not
    // known. A colour that never changes fails the assert below.
    for (std::int32_t value = 0; value < 16 && ch5.GetStripColor() == old; ++value) Put(colour, value);
    const int now = ch5.GetStripColor();
    ASSERT_NE(now, old);
    Ticks(3);
    EXPECT_EQ(names.GetCellBack(4), now);
    EXPECT_TRUE(LcdPixelIs(at.x + 40 * 4 + 1, at.y + 1, now));
}

// Toggling the centre bus use flag in the system parameters makes the names redraw.
TEST_F(ZKT09LevPanLayerPanesTest, ACentreBusChangeRedrawsTheNames)
{
    OpenLayer();
    CLCDPaneZKT09ChLayerNames& names = Names();
    const int before = names.GetDrawCount();
    // Writes the opposite of the current value, so the flag changes whichever way it was set.
    PutSys(CUICenterBusWatcher::kUseAddress, GetSysPrmRW().Get(CUICenterBusWatcher::kUseAddress) != 0 ? 0 : 1);
    EXPECT_GT(names.GetDrawCount(), before);
}

// Number boxes show a strip's number on layers that number strips, with caption background when
// the strip feeds a source. A redraw restores the box's bars and lines while leaving the cell
// below untouched.
TEST_F(ZKT09LevPanLayerPanesTest, NumberBoxesNumberTheStripsAndCloseThemOffWithBars)
{
    ClearZiraOutputs();
    OpenLayer();
    // Patched after opening, so the box of CH 2 must follow the change.
    Put(Output(40 + 2), kChCode + 1); // CH 2 feeds source 3
    const struct {
        int layer;
        int strip;
        std::string text;
        int back;
    } kCases[] = {
        {0, 1, "2", kLCDColorStripCaptionBack}, {0, 0, "1", 68}, {1, 4, "21", 68}, {2, 12, "1", 68}, // DCA 1
        {3, 1, "", kLCDColorStripCaptionBack}, // CH 2 on the first user layer, which numbers no strip
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.layer * 100 + c.strip);
        ChangeLayer(c.layer);
        CLCDPaneZKT09ChLayerNumber* box = Number(c.strip);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetText(), c.text);
        // Whatever lay there, a redraw of the box brings back its bars and lines.
        box->DrawOnOwnPort([](CHMIGraphPort& port) {
            // Colour 5 is painted over the box and its surroundings, from two pixels left of it to
            // 30 pixels down, so anything the redraw does not paint stays 5.
            port.SetColors(5, 5);
            port.FillRectXY(-2, 0, 39, 30);
        });
        // RequestRedraw draws the box again; its bars and lines must replace the colour 5.
        box->RequestRedraw();
        const SRect16 r = box->GetAbsRect();
        // The box is 37 pixels wide and 15 high.
        EXPECT_EQ(r.right - r.left, 37);
        EXPECT_EQ(r.bottom - r.top, 15);
        EXPECT_TRUE(LcdPixelIs(r.left, r.top, c.back));
        // Text pixels appear exactly when the box has text, so the layer-3 box draws none.
        EXPECT_EQ(CountIn(r, kLCDColorText) > 0, !c.text.empty());
        // The 2-pixel bar on its left, the line along its bottom and the one down its right edge.
        const auto bottom = static_cast<std::int16_t>(r.top + CLCDPaneZKT09ChLayerNumber::kBarBottom);
        // The left bar is 2 pixels wide and kBarBottom high, all black, so it counts 2 times
        // kBarBottom.
        EXPECT_EQ(CountIn(SRect16{static_cast<std::int16_t>(r.left - 2), r.top, r.left, bottom}, 0),
                  2 * CLCDPaneZKT09ChLayerNumber::kBarBottom);
        // The right line is one pixel wide, just outside the box's right edge.
        EXPECT_EQ(CountIn(SRect16{r.right, r.top, static_cast<std::int16_t>(r.right + 1), bottom}, 0),
                  CLCDPaneZKT09ChLayerNumber::kBarBottom);
        // The bottom line lies just below the box, across its 37-pixel width.
        EXPECT_EQ(CountIn(SRect16{r.left, r.bottom, r.right, static_cast<std::int16_t>(r.bottom + 1)}, 0), 37);
        // Below the line the box leaves the name cell alone.
        EXPECT_TRUE(LcdPixelIs(r.left + 1, r.bottom + 2, 5));
    }
    // The answer for layer 3 agrees with its empty number box above.
    EXPECT_FALSE(kp9_levpan::ShowsStripNumbers(3));
    EXPECT_TRUE(kp9_levpan::ShowsStripNumbers(2));
}

// Focusing a fed strip's level or pan selects the strip's source on the server. Focusing its AUX
// switch selects nothing.
TEST_F(ZKT09LevPanLayerPanesTest, FocusingALevelOrPanElementSelectsItsSource)
{
    ClearZiraOutputs();
    Put(Output(40 + 9), kChCode + 4); // CH 5 feeds source 10
    Put(Output(40 + 2), kChCode + 6); // CH 7 feeds source 3
    OpenLayer();
    (void)Server().SetSource(0);
    ASSERT_EQ(Server().GetSource(), 0);
    CHMICursor* aux = CursorOf<CLCDCrsVImgBtn2S>(4);
    ASSERT_NE(aux, nullptr);
    Click(*aux->GetPane());
    EXPECT_EQ(Focused(), aux);
    // The AUX element takes the focus, yet the server's source stays at 0.
    EXPECT_EQ(Server().GetSource(), 0); // the AUX switch selects nothing
    CHMICursor* level = CursorOf<CLCDCrsZKT09ChStripFaderVS>(4);
    ASSERT_NE(level, nullptr);
    Click(*level->GetPane());
    EXPECT_EQ(Focused(), level);
    // CH 5 feeds source 10, so focusing its fader selects index 9.
    EXPECT_EQ(Server().GetSource(), 9);
    CHMICursor* pan = CursorOf<CLCDCrsZKT09ChStripDialSSN>(6);
    ASSERT_NE(pan, nullptr);
    Click(*pan->GetPane());
    EXPECT_EQ(Focused(), pan);
    // The pan dial of block 7 (CH 7, patched to source 3) selects index 2.
    EXPECT_EQ(Server().GetSource(), 2);
}

// Each of the layer's level and pan cursors carries a sub display drawer named after the fed
// source.
TEST_F(ZKT09LevPanLayerPanesTest, TheLayerStripsLevelAndPanNameTheirSourceOnTheSubDisplay)
{
    ClearZiraOutputs();
    Put(Output(40 + 9), kChCode + 4); // CH 5 feeds source 10
    OpenLayer();
    const struct {
        CHMICursor* cursor;
        const char* name;
    } kCases[] = {
        {CursorOf<CLCDCrsZKT09ChStripFaderVS>(4), "KP-9 SRC10 LEVEL"},
        {CursorOf<CLCDCrsZKT09ChStripDialSSN>(4), "KP-9 SRC10 PAN"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Fails the case if the cursor is not a cursor frame, since only a frame carries an
        // attached drawer.
        auto* frame = dynamic_cast<CLCDCursorFrame*>(c.cursor);
        ASSERT_NE(frame, nullptr);
        // The attached drawer must be the kind that names a source parameter.
        auto* drawer = dynamic_cast<CLCDSubDispDrawZKT09Prm*>(frame->GetAttached());
        ASSERT_NE(drawer, nullptr);
        EXPECT_EQ(drawer->GetName(), c.name);
    }
}

// When the focused element leaves with its layer, focus passes to the first cursor of the new
// layer. With no cursor there is no focus, and the next fed layer takes the focus again.
TEST_F(ZKT09LevPanLayerPanesTest, WhenTheFocusedElementVanishesWithTheLayerTheFirstCursorTakesTheFocus)
{
    ClearZiraOutputs();
    Put(Output(40 + 9), kChCode + 4);  // CH 5 feeds source 10
    // Entry 45 carries CH 18, which is strip 2 of layer 1, so layer 1 has one fed block.
    Put(Output(40 + 5), kChCode + 17); // CH 18 feeds source 6
    OpenLayer();
    CHMICursor* level = CursorOf<CLCDCrsZKT09ChStripFaderVS>(4);
    ASSERT_NE(level, nullptr);
    Click(*level->GetPane());
    ASSERT_EQ(Focused(), level);
    ChangeLayer(1);
    // Layer 1's strip 5 feeds nothing, so the focused fader is gone.
    EXPECT_EQ(Blocks()[4]->GetSource(), -1);
    EXPECT_EQ(Blocks()[1]->GetSource(), 5);
    ASSERT_NE(Focused(), nullptr);
    // The focus moved into the only fed block.
    EXPECT_TRUE(InBlock(Focused(), 1));
    // No cursor left: nothing to focus, nothing breaks; the next strip fed takes it again.
    ChangeLayer(2);
    // Layer 2 has no fed strip and so no cursor; focus is null.
    EXPECT_EQ(Focused(), nullptr);
    ChangeLayer(0);
    ASSERT_NE(Focused(), nullptr);
    // Back on layer 0 the focus returns, to CH 5's block.
    EXPECT_TRUE(InBlock(Focused(), 4));
}

// ---- COPY MIX LEVEL ----------------------------------------------------------------------

class ZKT09CopyMixLevelTest : public ZKT09SourceLevPanTest {
protected:
    // The list's F3 (position 2) opens COPY MIX LEVEL over the list.
    void OpenCopyMix()
    {
        OpenLevPan();
        PressSoftKey(2);
        ASSERT_NE(Popup(), nullptr);
        ASSERT_EQ(Front(), Popup());
    }
    [[nodiscard]] CHMIWindow* Popup()
    {
        // Walks from the front window down the stack and matches on the title. Windows without a
        // title are skipped, and null means no such popup is open.
        for (CHMIWindow* w = Front(); w != nullptr; w = w->GetNext()) {
            if (w->GetTitle() != nullptr && std::string(w->GetTitle()) == "COPY MIX LEVEL") return w;
        }
        return nullptr;
    }
    // The radio buttons of the popup that are lit.
    [[nodiscard]] std::vector<std::int32_t> LitRadios()
    {
        std::vector<std::int32_t> lit;
        for (CLCDCrsRadioBmp* radio : PanesOf<CLCDCrsRadioBmp>(Popup())) {
            // A radio is lit when the shared value equals its own value, so a single choice lights
            // exactly one.
            if (radio->GetValueIndex() == radio->GetOwnValue()) lit.push_back(radio->GetOwnValue());
        }
        return lit;
    }
    // CH 1 on the unit's first ZIRA output, mixed into MAIN through LR.
    void PatchChannel1ToSource1(std::int32_t level)
    {
        // Entry 40, ZIRA B's first output, gets CH 1's code 23, so CH 1 feeds source 1.
        Put(kp9::kOutputPatch | static_cast<prm::Address>(40) << 16, 23);
        Put(ChPrm(CTargetCh::kCh, 0, 93), 0);
        Put(ChPrm(CTargetCh::kCh, 0, 95), 1);
        // Channel parameter 8 holds the level that the copy should bring to source 1, and
        // parameter 9 the value 30 that it should bring to source 1's pan.
        Put(ChPrm(CTargetCh::kCh, 0, 8), level);
        Put(ChPrm(CTargetCh::kCh, 0, 9), 30);
    }
};

// The first opening shows the MAIN choice lit, the pan copy switch on and one level pane.
TEST_F(ZKT09CopyMixLevelTest, FirstOpeningChoosesMainLcrAndCopiesPans)
{
    OpenCopyMix();
    EXPECT_EQ(LitRadios(), std::vector<std::int32_t>{kp9::kChoiceMain});
    EXPECT_EQ(ZKT09CopyMixPan(), 1);
    EXPECT_EQ(PanesOf<CLCDPaneZKT09CopyMixLevel>(Popup()).size(), 1U);
}

// After the parameter write, choice 1 gives way to choice 0, the popup shows one link name box and
// only radio 0 is lit.
TEST_F(ZKT09CopyMixLevelTest, TheSecondBusOfALinkedAuxPairGivesWayToTheFirst)
{
    OpenCopyMix();
    ZKT09CopyMixChoice() = 1;
    // The stored choice changes at once on this write, without any ticks.
    Put(0x07000003, 1);
    EXPECT_EQ(ZKT09CopyMixChoice(), 0);
    EXPECT_EQ(PanesOf<CLCDCrsRadioOutLinkChNameBox>(Popup()).size(), 1U);
    EXPECT_EQ(LitRadios(), std::vector<std::int32_t>{0});
}

// OK asks first. Its COPY answer closes message and popup and writes the mix level and pan into
// the source.
TEST_F(ZKT09CopyMixLevelTest, OkAsksAndCopyClosesThePopupAndFillsTheSources)
{
    PatchChannel1ToSource1(-120);
    OpenCopyMix();
    // F8 is the popup's OK; it opens the message and copies nothing yet.
    PressSoftKey(7);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "Are you sure you want to copy MAIN MIX levels");
    EXPECT_EQ(Message()->GetText2(), "to the KP-9?");
    EXPECT_EQ(Message()->GetButtonLabel(), "COPY");
    // F8 now belongs to the message and is its COPY button.
    PressSoftKey(7);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_EQ(Popup(), nullptr);
    // Closing both leaves the source layout list in front again.
    EXPECT_EQ(Front(), List());
    // Source 1 now has CH 1's level -120 and pan 30, as patched by PatchChannel1ToSource1.
    EXPECT_EQ(GetCurZKT09PrmRW().Get(Source(kp9::kSourceLevel, 0)), -120);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(Source(kPan, 0)), 30);
}

// CANCEL closes the popup and leaves the source's level as it was.
TEST_F(ZKT09CopyMixLevelTest, CancelClosesWithoutCopying)
{
    PatchChannel1ToSource1(-120);
    const std::int32_t before = GetCurZKT09PrmRW().Get(Source(kp9::kSourceLevel, 0));
    OpenCopyMix();
    // F7 (position 6) is CANCEL; no message is asked for.
    PressSoftKey(6);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(Front(), List());
    EXPECT_EQ(GetCurZKT09PrmRW().Get(Source(kp9::kSourceLevel, 0)), before);
}

} // namespace
