// INPUT and OUTPUT PATCHBAY as a person reaches them: the panel's PATCHBAY
// key, the soft keys, clicks on the matrix cells and the CH DISPLAY jump,
// pressed through the bridge.

#include "console/screens/channel/PreampEdit.h"
#include "console/screens/patchbay/PatchbayScreens.h"

#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/routing/CPBPaneCurPortInfo.h"
#include "console/routing/PBPortNames.h"
#include "console/screens/patchbay/PatchbayPanes.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/params/CUICenterBus.h"
#include "console/routing/PBBankLayout.h"
#include "console/surface/CLCDFramePanes.h"
#include "console/surface/CUILEDManager.h"
#include "tests/console/screens/select/SelectPopupTestSupport.h"
#include "tests/support/PaneSearch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace matrix_grid;

constexpr std::int32_t kHostPatchbay = 0x0C04;
constexpr std::int32_t kHostDcaGroup = 0x0C05;
constexpr std::int32_t kHostChDisp = 0x0C01;
// The parameter the insert test writes to 1 so that EXT FX1 holds a port, and reads back as 0
// after DISABLE.
constexpr prm::Address kExtFx1 = 0x0F000002;

// The fixture resets what the screens remember between opens: the bank, every saved list position,
// the INPUT and OUTPUT rights, the confirmation setting and the current tab.
class PatchbayScreensTest : public test::SelectPopupFixture {
protected:
    PatchbayScreensTest()
    {
        // Both screens share the bank select. Starting on ZIRA A gives the 40 output columns other
        // tests count on.
        GetPortBankSelect().SetBank(CPBPortBank::kZiraA);
        for (EPBSavedList list : {EPBSavedList::kInputRows, EPBSavedList::kInputColumns, EPBSavedList::kOutputRows,
                                  EPBSavedList::kOutputColumns}) {
            PatchbaySavedPosition(list) = {0, 0};
        }
        PutUser(patchbay::kInputRight, 1);
        PutUser(patchbay::kOutputRight, 1);
        PutUser(patchbay::kConfirmPatchbay, 1);
        // Tab 0 is INPUT, so the PATCHBAY key opens INPUT in every test.
        CPatchbayScreens::Get()->GetMemorizer().SetCurrent(0);
    }
    // Here F goes through PressF with n - 1, so F(1) is the first soft key.
    void F(int n) { PressF(n - 1); }
    [[nodiscard]] std::string Title() const
    {
        const CLCDScreen* screen = GetCurrentLCDScreen();
        return screen != nullptr && screen->GetTitle() != nullptr ? screen->GetTitle() : "";
    }
    [[nodiscard]] std::string Label(int n)
    {
        // The keys are rebuilt first so the labels belong to the screen just shown. Slot n - 1 of
        // buffer 0 holds key n.
        CHMIFKeyManager& keys = system->GetToolkit().lcdFKeyManager;
        keys.Rebuild();
        CHMIFKeyCmdr* key = keys.GetBuffer(0).At(n - 1);
        return key != nullptr ? key->GetLabel() : "";
    }
    template <class T>
    T* ById(std::int16_t id)
    {
        CLCDScreen* screen = GetCurrentLCDScreen();
        // Finds a pane by id on the current screen. It gives null when there is no screen or the
        // pane is of another type.
        return screen != nullptr ? dynamic_cast<T*>(screen->FindById(id)) : nullptr;
    }
    CLCDPaneMatrixLine* Line(int n) { return ById<CLCDPaneMatrixLine>(LineId(n)); }
    // A press in the middle of a cell of a line.
    void ClickCell(int line, int cell)
    {
        CLCDPaneMatrixLine* pane = Line(line);
        ASSERT_NE(pane, nullptr);
        const SRect16 abs = pane->GetAbsRect();
        const SRect16 rect = pane->GetCellRect(cell);
        // The cell rect is relative to the line, so its centre is added to the line's absolute
        // corner. A cell from 0 to 23 gives x = left + 11.
        const int x = abs.left + (rect.left + rect.right) / 2;
        const int y = abs.top + (rect.top + rect.bottom) / 2;
        EmuLcdMouseDown(x, y);
        EmuLcdMouseUp(x, y);
        // The ticks let a question or a written patch show before the caller checks.
        Ticks(3);
    }
    [[nodiscard]] CLCDWindowPopupMsg* Question() { return dynamic_cast<CLCDWindowPopupMsg*>(Front()); }
    // In takes a channel index, so In(2) is CH 3. Out takes a port index.
    static prm::Address In(int ch) { return patch::InputPatchAddress(ch); }
    static prm::Address Out(int port) { return patch::OutputPatchAddress(port); }
};

TEST_F(PatchbayScreensTest, ThePatchbayKeyOpensInputWithItsMatrixAndKeys)
{
    Press(kHostPatchbay);
    EXPECT_EQ(Title(), "PATCHBAY");
    auto* frame = ById<CPBCrsMatrixFrmInput>(kFrameId);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(test::PlaceOf(*frame).x, 12);
    EXPECT_EQ(test::PlaceOf(*frame).y, 72);
    // The frame is both pane and cursor, and the casts pick which rect is read: 676 x 281 for the
    // pane, 23 x 18 for the cursor.
    EXPECT_EQ(static_cast<CHMIPane&>(*frame).GetRect().Width(), 676);
    EXPECT_EQ(static_cast<CHMIPane&>(*frame).GetRect().Height(), 281);
    // The grid has the focus: the cursor is the first cell, 23 x 18 at (150, 40) in the frame.
    const SRect16 cursor = static_cast<CHMICursor&>(*frame).GetRect();
    EXPECT_EQ(cursor.left - frame->GetAbsRect().left, 150);
    EXPECT_EQ(cursor.top - frame->GetAbsRect().top, 40);
    EXPECT_EQ(cursor.Width(), 23);
    EXPECT_EQ(cursor.Height(), 18);
    // INPUT builds 12 of these panes, and OUTPUT builds 21 of its own kind.
    EXPECT_EQ(Find<CPBPaneMatrixInput>(GetCurrentLCDScreen()).size(), 12u);
    EXPECT_NE(FindOne<CPBPaneCurPortInfo>(GetCurrentLCDScreen()), nullptr);
    const char* labels[] = {"INPUT", "OUTPUT", "ZIRA A", "ZIRA B", "CONSOLE", "LIBRARY", "PREAMP\rEDIT"};
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(Label(n), labels[n - 1]) << n;
    // Opening the screen holds one use of the PATCHBAY LED.
    EXPECT_EQ(system->GetLEDManager().GetUseCount(patchbay::kLed), 1);
    // The first cell of the first row is the cursor's, in colour 8.
    const SRect16 cell = Line(0)->GetAbsRect();
    // Colour 8 at 2, 2 inside the first line marks the cursor's cell.
    EXPECT_TRUE(LcdPixelIs(cell.left + 2, cell.top + 2, 8));
}

TEST_F(PatchbayScreensTest, OutputHas21ColumnsNoPreampKeyAndTheKeyReopensIt)
{
    Press(kHostPatchbay);
    // F2 switches to OUTPUT. DCA GROUP leaves the patchbay, and PATCHBAY reopens OUTPUT because
    // that tab is remembered.
    F(2);
    ASSERT_NE(ById<CPBCrsMatrixFrmOutput>(kFrameId), nullptr);
    EXPECT_EQ(Find<CPBPaneMatrixOutput>(GetCurrentLCDScreen()).size(), 21u);
    EXPECT_EQ(Label(7), "");
    Press(kHostDcaGroup);
    EXPECT_EQ(ById<CPBCrsMatrixFrmOutput>(kFrameId), nullptr);
    Press(kHostPatchbay);
    EXPECT_NE(ById<CPBCrsMatrixFrmOutput>(kFrameId), nullptr);
    // F1 goes back to INPUT.
    F(1);
    EXPECT_NE(ById<CPBCrsMatrixFrmInput>(kFrameId), nullptr);
}

TEST_F(PatchbayScreensTest, BankKeysRelayTheColumns)
{
    Press(kHostPatchbay);
    // F5 picks CONSOLE: 22 input columns and 10 output columns, against 40 output columns on ZIRA
    // A.
    F(5);
    EXPECT_EQ(GetPortBankSelect().GetBank(), CPBPortBank::kConsole);
    auto* columns = ById<CPBPaneInputListH>(kColumnListId);
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(columns->GetScrollList().GetCount(), 22);
    F(2);
    EXPECT_EQ(ById<CPBPaneOutputListH>(kColumnListId)->GetScrollList().GetCount(), 10);
    F(3);
    EXPECT_EQ(GetPortBankSelect().GetBank(), CPBPortBank::kZiraA);
    EXPECT_EQ(ById<CPBPaneOutputListH>(kColumnListId)->GetScrollList().GetCount(), 40);
    // Only the key of the bank shown stands on.
    CHMIFKeyManager& keys = system->GetToolkit().lcdFKeyManager;
    keys.Rebuild();
    // Buffer slots 2 to 4 are keys 3 to 5. Only slot 2, ZIRA A, is on.
    for (int n = 2; n <= 4; ++n) {
        auto* key = dynamic_cast<CPBFKeyCmdrCtrlBankSel*>(keys.GetBuffer(0).At(n));
        ASSERT_NE(key, nullptr) << n;
        EXPECT_EQ(key->IsOn(), n == 2) << n;
    }
}

// A bank change draws again only the soft keys and the column meters that
// show something else (the bank keys, the meters that turn labels); every
// one then shows what a whole redraw shows. The panes are painted over
// before the change to see which ones it draws.
TEST_F(PatchbayScreensTest, ABankChangeDrawsOnlyTheSoftKeysAndMetersThatChange)
{
    Press(kHostPatchbay);
    std::vector<CHMIPane*> keys;
    for (CHMIWindow* w = system->GetToolkit().lcdGroup.GetFront(); w != nullptr; w = w->GetNext()) {
        for (CLCDPaneFKey* key : test::PanesOf<CLCDPaneFKey>(w)) keys.push_back(key);
    }
    ASSERT_EQ(keys.size(), 8u);
    std::vector<CHMIPane*> meters;
    for (CPBPaneLevelMeter* meter : test::PanesOf<CPBPaneLevelMeter>(GetCurrentLCDScreen())) meters.push_back(meter);
    ASSERT_EQ(meters.size(), 21u);
    CLCDGraphDevice& lcd = system->GetLcdDevice();
    // Copies a pane's pixels row by row straight from LCD memory, Width() SColorARGB values per
    // row.
    const auto pixels = [&](const CHMIPane* pane) {
        const SRect16 r = pane->GetAbsRect();
        std::vector<std::uint8_t> bytes;
        for (int y = r.top; y < r.bottom; ++y) {
            const std::uint8_t* row = lcd.PixelAddress(r.left, y);
            bytes.insert(bytes.end(), row, row + static_cast<std::size_t>(r.Width()) * sizeof(SColorARGB));
        }
        return bytes;
    };
    // Every key and meter is filled with this byte before the change, so a pane still fully filled
    // afterwards was not drawn.
    constexpr std::uint8_t kPaint = 0x5A;
    // The three changes run in turn: CONSOLE, ZIRA B, then back to ZIRA A.
    for (const int bank : {CPBPortBank::kConsole, CPBPortBank::kZiraB, CPBPortBank::kZiraA}) {
        SCOPED_TRACE(bank);
        std::vector<std::vector<std::uint8_t>> before;
        for (const CHMIPane* pane : keys) before.push_back(pixels(pane));
        for (const CHMIPane* pane : meters) before.push_back(pixels(pane));
        for (const std::vector<CHMIPane*>* panes : {&keys, &meters}) {
            for (const CHMIPane* pane : *panes) {
                const SRect16 r = pane->GetAbsRect();
                for (int y = r.top; y < r.bottom; ++y) {
                    std::memset(lcd.PixelAddress(r.left, y), kPaint,
                                static_cast<std::size_t>(r.Width()) * sizeof(SColorARGB));
                }
            }
        }
        GetPortBankSelect().SetBank(bank);
        Ticks(3);
        // n runs over the keys and then the meters, in the order before was filled.
        std::size_t n = 0;
        for (const std::vector<CHMIPane*>* panes : {&keys, &meters}) {
            int drawn = 0;
            int changed = 0;
            for (CHMIPane* pane : *panes) {
                SCOPED_TRACE(n);
                const std::vector<std::uint8_t> after = pixels(pane);
                // Draw forces a whole redraw to get what the pane ought to show.
                pane->Draw();
                const std::vector<std::uint8_t> whole = pixels(pane);
                // A pane counts as drawn when any byte differs from the fill. It counts as changed
                // when its whole redraw differs from its look before the bank change.
                const bool painted = std::all_of(after.begin(), after.end(), [](std::uint8_t b) { return b == kPaint; });
                drawn += painted ? 0 : 1;
                changed += before[n] != whole ? 1 : 0;
                // A pane left filled must match its old look, and a drawn pane must match its
                // whole redraw. Each group's drawn count must equal its changed count.
                EXPECT_TRUE((painted ? before[n] : after) == whole);
                ++n;
            }
            EXPECT_EQ(drawn, changed);
        }
    }
}

TEST_F(PatchbayScreensTest, AClickOnTheChannelsOwnPortUnpatchesWithoutAQuestion)
{
    // On CONSOLE, cell 4 writes 84 and cell 0 writes 80 (see the next tests), so this click is on
    // the port CH 3 already holds.
    Put(In(2), 84);
    Press(kHostPatchbay);
    F(5);
    ClickCell(2, 4); // CH 3, CONSOLE IN 5
    EXPECT_EQ(Question(), nullptr);
    // -1 is the unpatched value.
    EXPECT_EQ(Get(In(2)), -1);
}

TEST_F(PatchbayScreensTest, TakingAPatchedChannelAsksWhileConfirmPatchbayIsOn)
{
    // Value 4 is the port the question names ZIRA A IN5.
    Put(In(2), 4);
    Press(kHostPatchbay);
    F(5);
    ClickCell(2, 0); // CONSOLE IN 1
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->GetTitleText(), "CONFIRMATION");
    EXPECT_EQ(Question()->GetText1(), "CH3 is already assigned to ZIRA A IN5.");
    EXPECT_EQ(Question()->GetText2(), "Do you want to change the assignment?");
    EXPECT_EQ(Question()->GetButtonLabel(), "ASSIGN");
    // PressF counts from 0, so 6 is CANCEL and 7 is ASSIGN.
    PressF(6); // CANCEL
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Get(In(2)), 4);
    ClickCell(2, 0);
    PressF(7); // ASSIGN
    EXPECT_EQ(Question(), nullptr);
    // ASSIGN writes 80, the value of cell 0.
    EXPECT_EQ(Get(In(2)), 80);
    // Without the setting the patch is written at once.
    PutUser(patchbay::kConfirmPatchbay, 0);
    // With the confirmation off, cell 1 is written at once as 81.
    ClickCell(2, 1);
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Get(In(2)), 81);
    // Without the right nothing is written.
    PutUser(patchbay::kInputRight, 0);
    // With the INPUT right off, the click writes nothing.
    ClickCell(2, 2);
    EXPECT_EQ(Get(In(2)), 81);
}

TEST_F(PatchbayScreensTest, AnEnabledInsertOnThePortIsDisabledFirst)
{
    // EXT FX1 is on and uses CONSOLE IN 5, and CH 4 is already patched. Two questions follow in
    // order: CAUTION to disable the insert, then CONFIRMATION for the change.
    Put(kExtFx1, 1);
    Put(In(3), 5);
    Press(kHostPatchbay);
    F(5);
    ClickCell(3, 4); // CH 4 to CONSOLE IN 5
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->GetTitleText(), "CAUTION");
    EXPECT_EQ(Question()->GetText1(), "CONSOLE IN5 is used for EXT FX1.");
    EXPECT_EQ(Question()->GetText2(), "Do you want to disable it?");
    EXPECT_EQ(Question()->GetButtonLabel(), "DISABLE");
    PressF(7); // DISABLE
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->GetTitleText(), "CONFIRMATION");
    PressF(7); // ASSIGN
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Get(In(3)), 84);
    // After both answers, CH 4 is on 84 and EXT FX1 is off.
    EXPECT_EQ(Get(kExtFx1), 0);
}

TEST_F(PatchbayScreensTest, OutputAssignmentAsksWhenThePortCarriesAnotherSource)
{
    Put(Out(80), 0); // MAIN L on CONSOLE OUT1
    Press(kHostPatchbay);
    F(2);
    F(5);
    ClickCell(0, 4); // AUX 1 (list position 4) onto column 1
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->GetText1(), "MAIN L is already assigned to CONSOLE OUT1.");
    PressF(7);
    // ASSIGN writes AUX 1's source value, 7, over MAIN L's 0.
    EXPECT_EQ(Get(Out(80)), 7);
}

TEST_F(PatchbayScreensTest, ChDisplayJumpsToTheSelectedChannelsPatch)
{
    Put(In(1), 42); // CH 2 on ZIRA B IN 3
    Select(CTargetCh::kCh, 1);
    Press(kHostChDisp);
    PressF(7);
    ASSERT_NE(ById<CPBCrsMatrixFrmInput>(kFrameId), nullptr);
    EXPECT_EQ(GetPortBankSelect().GetBank(), CPBPortBank::kZiraB);
    // ZIRA B IN 3 shows as bank ZIRA B with zero-based column 2 selected and CH 2 on row 1.
    EXPECT_EQ(ById<CPBPaneInputListH>(kColumnListId)->GetScrollList().GetSelected(), 2);
    EXPECT_EQ(ById<CPBPaneInputListV>(kRowListId)->GetScrollList().GetSelected(), 1);
    // An unpatched AUX keeps bank and column and moves the row cursor to it.
    for (int port = 0; port < patch::kOutputPorts; ++port) {
        if (Get(Out(port)) == 9) Put(Out(port), -1);
    }
    Select(CTargetCh::kAux, 2);
    Press(kHostChDisp);
    PressF(7);
    ASSERT_NE(ById<CPBCrsMatrixFrmOutput>(kFrameId), nullptr);
    EXPECT_EQ(GetPortBankSelect().GetBank(), CPBPortBank::kZiraB);
    // The bank stays ZIRA B, and the row cursor goes to the row FindOutputSourceOfTarget gives for
    // AUX index 2.
    EXPECT_EQ(ById<CPBPaneOutputListV>(kRowListId)->GetScrollList().GetSelected(), FindOutputSourceOfTarget(CTargetCh(CTargetCh::kAux, 2)));
}

} // namespace

namespace {

int g_preampOpened = 0;

// The running system wires F7 to PREAMP EDIT, which opens over the INPUT patchbay.
TEST_F(PatchbayScreensTest, F7OpensPreampEditOverTheInputPatchbay)
{
    Press(kHostPatchbay);
    F(7);
    auto* preamp = dynamic_cast<CPaEditWinPopup*>(Front());
    ASSERT_NE(preamp, nullptr);
    ASSERT_NE(preamp->GetHolder(), nullptr);
}

TEST_F(PatchbayScreensTest, PreampEditOpensThroughItsOpenerAndDoesNothingWithoutOne)
{
    Press(kHostPatchbay);
    // With no opener, F7 leaves the INPUT matrix current. The opener is cleared again at the end.
    SetPatchbayPreampOpener(nullptr);
    F(7);
    EXPECT_NE(ById<CPBCrsMatrixFrmInput>(kFrameId), nullptr); // nothing happened
    SetPatchbayPreampOpener([](CHMIWindow*) {
        ++g_preampOpened;
        return true;
    });
    F(7);
    EXPECT_EQ(g_preampOpened, 1);
    SetPatchbayPreampOpener(nullptr);
}

} // namespace

namespace {

TEST_F(PatchbayScreensTest, MetersShowTheSlotsOfTheColumnsShownAndThePairNamesOnConsole)
{
    Press(kHostPatchbay);
    auto* meters = FindOne<CPBPaneInputMeters>(GetCurrentLCDScreen());
    ASSERT_NE(meters, nullptr);
    struct SCase {
        int key; // bank key, 0 for none
        bool output;
        int meter;
        std::int32_t type;
    };
    // Each row gives a bank key, a meter index and the expected type. CONSOLE meters from 12 rise
    // by one per meter: -100 at 12, -92 at 20.
    const SCase cases[] = {
        {3, false, 0, 197},  {3, false, 20, 217}, {5, false, 11, 288}, {5, false, 12, -100},
        {5, false, 13, -99}, {5, false, 20, -92}, {4, false, 0, 237},
    };
    for (const SCase& c : cases) {
        F(c.key);
        CPBPaneMeters* shown = FindOne<CPBPaneInputMeters>(GetCurrentLCDScreen());
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->GetMeter(c.meter), nullptr);
        EXPECT_EQ(shown->GetMeter(c.meter)->GetType(), c.type) << c.key << " " << c.meter;
    }
    F(2);
    F(5);
    auto* outputs = FindOne<CPBPaneOutputMeters>(GetCurrentLCDScreen());
    ASSERT_NE(outputs, nullptr);
    EXPECT_EQ(outputs->GetMeter(0)->GetType(), 407);
    EXPECT_EQ(outputs->GetMeter(9)->GetType(), 416);
    // On OUTPUT CONSOLE, meters 0 to 9 are 407 to 416, and meter 10, past the ten columns, has
    // type -1.
    EXPECT_EQ(outputs->GetMeter(10)->GetType(), -1);
}

} // namespace

namespace {

TEST_F(PatchbayScreensTest, TheColumnBarIsBlankWhileEveryColumnFits)
{
    Press(kHostPatchbay);
    F(2);
    auto* bar = FindOne<CPBPaneScrollBarHwF>(GetCurrentLCDScreen());
    ASSERT_NE(bar, nullptr);
    // Scans the bar's middle row for the thumb colour.
    auto thumbShown = [&] {
        const SRect16 abs = bar->GetAbsRect();
        for (int x = abs.left; x < abs.right; ++x) {
            if (LcdPixelIs(x, (abs.top + abs.bottom) / 2, CLCDPaneScrollBar::kThumbColor)) return true;
        }
        return false;
    };
    EXPECT_FALSE(bar->IsBlank()); // ZIRA A: 40 columns
    EXPECT_TRUE(thumbShown());
    F(5); // CONSOLE: 10 columns
    // CONSOLE's 10 outputs all fit, so the bar turns blank and no thumb is drawn.
    EXPECT_TRUE(bar->IsBlank());
    EXPECT_FALSE(thumbShown());
}

} // namespace

namespace {

TEST_F(PatchbayScreensTest, LibraryOpensThePatchbayLibraryOfTheScreenShown)
{
    Press(kHostPatchbay);
    // F6 opens a window in front of the screen, titled for the INPUT patchbay.
    F(6);
    CHMIWindow* front = Front();
    ASSERT_NE(front, nullptr);
    EXPECT_NE(front, static_cast<CHMIWindow*>(GetCurrentLCDScreen()));
    ASSERT_NE(front->GetTitle(), nullptr);
    EXPECT_EQ(std::string(front->GetTitle()), "INPUT PATCHBAY LIBRARY");
}

} // namespace

namespace {

// The pixels of an LCD rectangle, to tell whether a pane drew something else.
std::vector<std::uint8_t> Snapshot(CEmuConsoleSystem& system, const SRect16& rect)
{
    // Comparing two snapshots of the same rect shows whether anything was drawn there between
    // them.
    std::vector<std::uint8_t> pixels;
    for (int y = rect.top; y < rect.bottom; ++y) {
        const auto* row = reinterpret_cast<const std::uint8_t*>(system.GetLcdDevice().PixelAddress(rect.left, y));
        pixels.insert(pixels.end(), row, row + rect.Width() * sizeof(SColorARGB));
    }
    return pixels;
}

TEST_F(PatchbayScreensTest, RowHeadingsAndTheCurrentBoxRedrawWhenTheirChannelIsRenamed)
{
    Press(kHostPatchbay);
    auto* rows = ById<CPBPaneInputListV>(kRowListId);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->GetRowName(0).GetTarget(), CTargetCh(CTargetCh::kCh, 0));
    SRect16 heading = rows->GetAbsRect();
    // Only the first row's heading, kCellHeight tall, is compared.
    heading.bottom = static_cast<std::int16_t>(heading.top + kCellHeight);
    auto* box = FindOne<CPBPaneCurInputInfo2>(GetCurrentLCDScreen());
    ASSERT_NE(box, nullptr);
    const auto headingBefore = Snapshot(*system, heading);
    const auto boxBefore = Snapshot(*system, box->GetAbsRect());
    // Renaming CH index 0 must redraw both the heading and the current box.
    ASSERT_TRUE(CTargetCh::WriteStripName(CTargetCh::kCh, 0, "KICK"));
    Ticks(3);
    EXPECT_NE(Snapshot(*system, heading), headingBefore);
    EXPECT_NE(Snapshot(*system, box->GetAbsRect()), boxBefore);
    // The box draws the name on the channel's own colour in its 61 x 18 name box.
    const SRect16 abs = box->GetAbsRect();
    // A point 52 right and 2 down from the box corner lies inside the name box and has the
    // channel's strip colour.
    EXPECT_TRUE(LcdPixelIs(abs.left + 51 + 1, abs.top + 1 + 1, CTargetCh(CTargetCh::kCh, 0).GetStripColor()));
    // Scrolling points the row listeners at the rows shown.
    rows->GetScrollList().Select(20);
    rows->GetScrollList().Update();
    Ticks(2);
    const std::int32_t first = rows->GetScrollList().GetFirst();
    ASSERT_GT(first, 0);
    // Row i's name listener watches CH index first + i.
    for (int i = 0; i < patchbay::kVisibleRows; ++i) {
        EXPECT_EQ(rows->GetRowName(i).GetTarget(), CTargetCh(CTargetCh::kCh, first + i)) << i;
    }
}

TEST_F(PatchbayScreensTest, OutputRowsFollowTheCentreBusSetting)
{
    constexpr prm::Address kCenterBus = CUICenterBusWatcher::kUseAddress;
    // The setting is written through the system parameter writer: 0 leaves MAIN C's row empty, and
    // 1 fills it.
    ASSERT_TRUE(GetSysPrmRW().SetClamped(kCenterBus, 0));
    Ticks(3);
    Press(kHostPatchbay);
    F(2);
    auto* rows = ById<CPBPaneOutputListV>(kRowListId);
    ASSERT_NE(rows, nullptr);
    constexpr int kMainCRow = 2;
    EXPECT_FALSE(rows->GetRowTarget(kMainCRow).IsValid());
    EXPECT_FALSE(rows->GetRowName(kMainCRow).GetTarget().IsValid());
    SRect16 heading = rows->GetAbsRect();
    // The heading of row 2 lies kMainCRow * kRowPitch down the list and is kCellHeight tall.
    heading.top = static_cast<std::int16_t>(heading.top + kMainCRow * kRowPitch);
    heading.bottom = static_cast<std::int16_t>(heading.top + kCellHeight);
    const auto hidden = Snapshot(*system, heading);
    ASSERT_TRUE(GetSysPrmRW().SetClamped(kCenterBus, 1));
    Ticks(3);
    EXPECT_EQ(rows->GetRowTarget(kMainCRow), CTargetCh(CTargetCh::kMainC, 0));
    EXPECT_EQ(rows->GetRowName(kMainCRow).GetTarget(), CTargetCh(CTargetCh::kMainC, 0));
    EXPECT_NE(Snapshot(*system, heading), hidden);
    ASSERT_TRUE(GetSysPrmRW().SetClamped(kCenterBus, 0));
    Ticks(3);
    // Turning the setting off again restores the exact pixels of the empty heading.
    EXPECT_EQ(Snapshot(*system, heading), hidden);
}

TEST_F(PatchbayScreensTest, TheDigitalOutputsHeadTheirColumnsWithTheirPortText)
{
    Press(kHostPatchbay);
    F(2);
    F(5);
    auto* columns = ById<CPBPaneOutputListH>(kColumnListId);
    ASSERT_NE(columns, nullptr);
    const SRect16 abs = columns->GetAbsRect();
    // Ink of the heading pen in the upper left corner of a column: the "D" of
    // "D OUT" on columns 9 and 10 (ports 88, 89), nothing on a centred number.
    auto inkedTopLeft = [&](int column) {
        const int left = abs.left + kColumnPitch * column;
        for (int x = left; x < left + 5; ++x) {
            for (int y = abs.top + 1; y < abs.top + 9; ++y) {
                if (LcdPixelIs(x, y, 34)) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inkedTopLeft(8));
    EXPECT_TRUE(inkedTopLeft(9));
    EXPECT_FALSE(inkedTopLeft(1));
}

// A meter whose level the test sets.
class CLevelledMeter : public CPBPaneLevelMeter {
public:
    using CPBPaneLevelMeter::CPBPaneLevelMeter;
    // Reports the level the test stores, with zero and false for the other fields.
    [[nodiscard]] SLvMeterLevels GetLevels() const override { return {level, 0, false}; }
    std::uint16_t level = 0;
};

TEST_F(PatchbayScreensTest, MetersAreLampsThatFollowTheirPortsLevel)
{
    Press(kHostPatchbay);
    F(2);
    F(5);
    auto* meters = FindOne<CPBPaneOutputMeters>(GetCurrentLCDScreen());
    ASSERT_NE(meters, nullptr);
    ASSERT_EQ(meters->GetMeter(0)->GetType(), 407);
    EXPECT_EQ(meters->GetMeter(0)->GetRect().Width(), 25);
    EXPECT_EQ(meters->GetMeter(0)->GetRect().Height(), 16);
    // A meter of the same kind laid over the first one, owned by the tree.
    auto* meter = std::make_unique<CLevelledMeter>(meters, std::int16_t{0}).release();
    meter->SetGraphPort(meters->GetGraphPort());
    meter->SetType(407);
    Ticks(1);
    const SRect16 abs = meter->GetAbsRect();
    // The lamp is a kSize square placed at kLampAt inside the meter.
    const SRect16 lamp{static_cast<std::int16_t>(abs.left + CPBPaneLevelMeter::kLampAt.x),
                       static_cast<std::int16_t>(abs.top + CPBPaneLevelMeter::kLampAt.y),
                       static_cast<std::int16_t>(abs.left + CPBPaneLevelMeter::kLampAt.x + CLCDPaneLevelIndi::kSize),
                       static_cast<std::int16_t>(abs.top + CPBPaneLevelMeter::kLampAt.y + CLCDPaneLevelIndi::kSize)};
    const int midX = (lamp.left + lamp.right) / 2;
    const int midY = (lamp.top + lamp.bottom) / 2;
    // The lamp colours of the four states: unlit, below -18 dB, up to full scale, over.
    constexpr std::array<int, 4> kStateColour{73, 161, 156, 146};
    constexpr int kRim = 0;
    struct SCase {
        std::uint16_t level;
        int state;
    };
    // The levels sit on both sides of the thresholds: 20480 is still state 1 and 20481 is state 2,
    // 32768 is still state 2 and 32769 is over, 0 is unlit and 1 is the lowest lit state.
    for (const SCase c :
         {SCase{20480, 1}, SCase{20481, 2}, SCase{32768, 2}, SCase{32769, 3}, SCase{0, 0}, SCase{1, 1}}) {
        SCOPED_TRACE(c.level);
        meter->level = c.level;
        meter->OnLevelChanged();
        Ticks(1);
        EXPECT_EQ(meter->GetState(), c.state);
        EXPECT_TRUE(LcdPixelIs(midX, midY, kStateColour[static_cast<std::size_t>(c.state)]));
        // The lamp's rim inside its 10 x 10, the meter background just outside.
        EXPECT_TRUE(LcdPixelIs(midX, lamp.top, kRim));
        EXPECT_TRUE(LcdPixelIs(midX, lamp.bottom - 1, kRim));
        EXPECT_TRUE(LcdPixelIs(lamp.left, midY, kRim));
        EXPECT_TRUE(LcdPixelIs(lamp.right - 1, midY, kRim));
        EXPECT_TRUE(LcdPixelIs(midX, lamp.top - 1, 67));
        EXPECT_TRUE(LcdPixelIs(midX, lamp.bottom, 67));
        EXPECT_TRUE(LcdPixelIs(lamp.left - 1, midY, 67));
        EXPECT_TRUE(LcdPixelIs(lamp.right, midY, 67));
    }
    // The dark strip along the bottom.
    EXPECT_TRUE(LcdPixelIs(abs.left + 1, abs.bottom - 1, 0));
    EXPECT_TRUE(LcdPixelIs(abs.left + 1, abs.bottom - 2, 0));
    EXPECT_TRUE(LcdPixelIs(abs.left + 1, abs.bottom - 3, 67));

    // A new level of the same state draws nothing: a mark left in the lamp stays.
    const auto mark = [&] {
        // Writes colour 5 straight into LCD memory at the lamp's centre, bypassing the pane.
        const SColorARGB c = LCDIndexColor(5);
        std::memcpy(system->GetLcdDevice().PixelAddress(midX, midY), &c, sizeof c);
    };
    mark();
    // 20000 is state 1, like the last level 1, so nothing is drawn and the mark stays. 40000 is
    // over, so the lamp redraws.
    meter->level = 20000;
    meter->OnLevelChanged();
    Ticks(1);
    EXPECT_TRUE(LcdPixelIs(midX, midY, 5));
    meter->level = 40000;
    meter->OnLevelChanged();
    Ticks(1);
    EXPECT_TRUE(LcdPixelIs(midX, midY, kStateColour[3]));

    // Without a slot only the strip shows.
    meter->SetType(-1);
    Ticks(1);
    EXPECT_TRUE(LcdPixelIs(midX, midY, 67));
    EXPECT_TRUE(LcdPixelIs(abs.left + 1, abs.bottom - 1, 0));
}

TEST_F(PatchbayScreensTest, TheOutputScreenFollowsTheSplitPort)
{
    // With the split port at 0, the list offers ZIRA A's layout.outputAvailable ports. With 1 it
    // offers none.
    ASSERT_TRUE(GetSysPrmRW().SetClamped(CPBPaneOutputMeters::kSplitPortAddress, 0));
    Ticks(3);
    Press(kHostPatchbay);
    F(2);
    auto* columns = ById<CPBPaneOutputListH>(kColumnListId);
    ASSERT_NE(columns, nullptr);
    SPBBankLayout layout;
    ASSERT_TRUE(GetPortBankLayout(CPBPortBank::kZiraA, layout));
    EXPECT_EQ(columns->GetAvailableCount(), layout.outputAvailable);
    ASSERT_GT(layout.outputAvailable, 0);
    ASSERT_TRUE(GetSysPrmRW().SetClamped(CPBPaneOutputMeters::kSplitPortAddress, 1));
    Ticks(3);
    EXPECT_EQ(columns->GetAvailableCount(), 0); // the split port leads to no unit's outputs
    ASSERT_TRUE(GetSysPrmRW().SetClamped(CPBPaneOutputMeters::kSplitPortAddress, 0));
    Ticks(3);
    EXPECT_EQ(columns->GetAvailableCount(), layout.outputAvailable);
}

TEST_F(PatchbayScreensTest, TheTopBarNamesTheSelectedBussFirstPort)
{
    // Clears AUX 3 (value 9) from every port so the bar starts unpatched.
    for (int port = 0; port < patch::kOutputPorts; ++port) {
        if (Get(Out(port)) == 9) Put(Out(port), -1); // AUX 3 nowhere
    }
    Select(CTargetCh::kAux, 2);
    CLCDPaneSelChAsgn* bar = nullptr;
    // The bar is searched in every window from the front, not only on one screen.
    for (CHMIWindow* w = Front(); w != nullptr && bar == nullptr; w = w->GetNext()) {
        bar = FindOne<CLCDPaneSelChAsgn>(w);
    }
    ASSERT_NE(bar, nullptr);
    const auto unpatched = Snapshot(*system, bar->GetAbsRect());
    // Patching AUX 3 onto port 83 redraws the bar, and unpatching restores the exact pixels.
    Put(Out(83), 9);
    EXPECT_NE(Snapshot(*system, bar->GetAbsRect()), unpatched);
    Put(Out(83), -1);
    EXPECT_EQ(Snapshot(*system, bar->GetAbsRect()), unpatched);
}

} // namespace

namespace {

// What the screen draws inside the matrix frame stays visible: the frame
// draws its outline only, over the corner of the bank label, the text
// "INPUTS" or "OUTPUTS", the heading triangle and the row list's left edge.
TEST_F(PatchbayScreensTest, TheScreensCornerShowsThroughTheMatrixFrame)
{
    Press(kHostPatchbay);
    CLCDScreen* screen = GetCurrentLCDScreen();
    ASSERT_NE(screen, nullptr);
    // The rects below are relative to the screen and are added to its corner.
    const SPoint16 at{screen->GetAbsRect().left, screen->GetAbsRect().top};
    auto inked = [&](const SRect16& r, int colour) {
        for (int x = r.left; x < r.right; ++x) {
            for (int y = r.top; y < r.bottom; ++y) {
                if (LcdPixelIs(at.x + x, at.y + y, colour)) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inked({57, 95, 110, 109}, 34));  // "INPUTS" in the text style
    // Colour 66 at 20, 105 is the corner's background, so the frame has not painted over it.
    EXPECT_TRUE(LcdPixelIs(at.x + 20, at.y + 105, 66)); // the corner's own background
    EXPECT_TRUE(inked({145, 86, 150, 99}, 34)); // the triangle, left of the headings
    EXPECT_TRUE(inked({148, 46, 155, 59}, 34)); // and between the CURRENT ASSIGN boxes
    EXPECT_TRUE(LcdPixelIs(at.x + 38, at.y + 200, 0)); // the row list's left edge
    F(2);
    screen = GetCurrentLCDScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(inked({57, 95, 110, 109}, 34)); // "OUTPUTS"
}

} // namespace

namespace {

TEST_F(PatchbayScreensTest, TheSourceBoxFollowsTheStripItShows)
{
    Put(Out(80), 0); // MAIN L on CONSOLE OUT 1
    Press(kHostPatchbay);
    F(2);
    F(5);
    auto* box = FindOne<CPBPaneCurOutputInfo1>(GetCurrentLCDScreen());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetNameListener().GetTarget(), CTargetCh(CTargetCh::kMain, 0));
    const auto before = Snapshot(*system, box->GetAbsRect());
    ASSERT_TRUE(CTargetCh::WriteStripName(CTargetCh::kMain, 0, "FOH L"));
    Ticks(3);
    EXPECT_NE(Snapshot(*system, box->GetAbsRect()), before);
    // A new source on the port: the box names that strip now, on its colour.
    Put(Out(80), 23 + 4); // CH 5
    EXPECT_EQ(box->GetNameListener().GetTarget(), CTargetCh(CTargetCh::kCh, 4));
    const SRect16 abs = box->GetAbsRect();
    EXPECT_TRUE(LcdPixelIs(abs.left + 51 + 1, abs.top + 1 + 1, CTargetCh(CTargetCh::kCh, 4).GetStripColor()));
    // A named source has no strip.
    Put(Out(80), 148); // CONSOLE IN 1
    EXPECT_FALSE(box->GetNameListener().GetTarget().IsValid());
}

} // namespace
