// INPUT and OUTPUT PATCHBAY as a person reaches them: the panel's PATCHBAY
// key, the soft keys, clicks on the matrix cells and the CH DISPLAY jump,
// pressed through the bridge.

#include "console/screens/channel/PreampEdit.h"
#include "console/screens/patchbay/PatchbayScreens.h"

#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/routing/CPBPaneCurPortInfo.h"
#include "console/routing/PBPortNames.h"
#include "console/screens/patchbay/PatchbayPanes.h"
#include "console/surface/CUILEDManager.h"
#include "tests/console/screens/select/SelectPopupTestSupport.h"

#include <string>

namespace {

using namespace matrix_grid;

constexpr std::int32_t kHostPatchbay = 0x0C04;
constexpr std::int32_t kHostDcaGroup = 0x0C05;
constexpr std::int32_t kHostChDisp = 0x0C01;
constexpr prm::Address kExtFx1 = 0x0F000002;

class PatchbayScreensTest : public test::SelectPopupFixture {
protected:
    PatchbayScreensTest()
    {
        GetPortBankSelect().SetBank(CPBPortBank::kZiraA);
        for (EPBSavedList list : {EPBSavedList::kInputRows, EPBSavedList::kInputColumns, EPBSavedList::kOutputRows,
                                  EPBSavedList::kOutputColumns}) {
            PatchbaySavedPosition(list) = {0, 0};
        }
        PutUser(patchbay::kInputRight, 1);
        PutUser(patchbay::kOutputRight, 1);
        PutUser(patchbay::kConfirmPatchbay, 1);
        CPatchbayScreens::Get()->GetMemorizer().SetCurrent(0);
    }
    void F(int n) { PressF(n - 1); }
    [[nodiscard]] std::string Title() const
    {
        const CLCDScreen* screen = GetCurrentLCDScreen();
        return screen != nullptr && screen->GetTitle() != nullptr ? screen->GetTitle() : "";
    }
    [[nodiscard]] std::string Label(int n)
    {
        CHMIFKeyManager& keys = system->GetToolkit().lcdFKeyManager;
        keys.Rebuild();
        CHMIFKeyCmdr* key = keys.GetBuffer(0).At(n - 1);
        return key != nullptr ? key->GetLabel() : "";
    }
    template <class T>
    T* ById(std::int16_t id)
    {
        CLCDScreen* screen = GetCurrentLCDScreen();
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
        const int x = abs.left + (rect.left + rect.right) / 2;
        const int y = abs.top + (rect.top + rect.bottom) / 2;
        EmuLcdMouseDown(x, y);
        EmuLcdMouseUp(x, y);
        Ticks(3);
    }
    [[nodiscard]] CLCDWindowPopupMsg* Question() { return dynamic_cast<CLCDWindowPopupMsg*>(Front()); }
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
    EXPECT_EQ(static_cast<CHMIPane&>(*frame).GetRect().Width(), 676);
    EXPECT_EQ(static_cast<CHMIPane&>(*frame).GetRect().Height(), 281);
    // The grid has the focus: the cursor is the first cell, 23 x 18 at (150, 40) in the frame.
    const SRect16 cursor = static_cast<CHMICursor&>(*frame).GetRect();
    EXPECT_EQ(cursor.left - frame->GetAbsRect().left, 150);
    EXPECT_EQ(cursor.top - frame->GetAbsRect().top, 40);
    EXPECT_EQ(cursor.Width(), 23);
    EXPECT_EQ(cursor.Height(), 18);
    EXPECT_EQ(Find<CPBPaneMatrixInput>(GetCurrentLCDScreen()).size(), 12u);
    EXPECT_NE(FindOne<CPBPaneCurPortInfo>(GetCurrentLCDScreen()), nullptr);
    const char* labels[] = {"INPUT", "OUTPUT", "ZIRA A", "ZIRA B", "CONSOLE", "LIBRARY", "PREAMP\rEDIT"};
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(Label(n), labels[n - 1]) << n;
    EXPECT_EQ(system->GetLEDManager().GetUseCount(patchbay::kLed), 1);
    // The first cell of the first row is the cursor's, in colour 8.
    const SRect16 cell = Line(0)->GetAbsRect();
    EXPECT_TRUE(LcdPixelIs(cell.left + 2, cell.top + 2, 8));
}

TEST_F(PatchbayScreensTest, OutputHas21ColumnsNoPreampKeyAndTheKeyReopensIt)
{
    Press(kHostPatchbay);
    F(2);
    ASSERT_NE(ById<CPBCrsMatrixFrmOutput>(kFrameId), nullptr);
    EXPECT_EQ(Find<CPBPaneMatrixOutput>(GetCurrentLCDScreen()).size(), 21u);
    EXPECT_EQ(Label(7), "");
    Press(kHostDcaGroup);
    EXPECT_EQ(ById<CPBCrsMatrixFrmOutput>(kFrameId), nullptr);
    Press(kHostPatchbay);
    EXPECT_NE(ById<CPBCrsMatrixFrmOutput>(kFrameId), nullptr);
    F(1);
    EXPECT_NE(ById<CPBCrsMatrixFrmInput>(kFrameId), nullptr);
}

TEST_F(PatchbayScreensTest, BankKeysRelayTheColumns)
{
    Press(kHostPatchbay);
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
    for (int n = 2; n <= 4; ++n) {
        auto* key = dynamic_cast<CPBFKeyCmdrCtrlBankSel*>(keys.GetBuffer(0).At(n));
        ASSERT_NE(key, nullptr) << n;
        EXPECT_EQ(key->IsOn(), n == 2) << n;
    }
}

TEST_F(PatchbayScreensTest, AClickOnTheChannelsOwnPortUnpatchesWithoutAQuestion)
{
    Put(In(2), 84);
    Press(kHostPatchbay);
    F(5);
    ClickCell(2, 4); // CH 3, CONSOLE IN 5
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Get(In(2)), -1);
}

TEST_F(PatchbayScreensTest, TakingAPatchedChannelAsksWhileConfirmPatchbayIsOn)
{
    Put(In(2), 4);
    Press(kHostPatchbay);
    F(5);
    ClickCell(2, 0); // CONSOLE IN 1
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->GetTitleText(), "CONFIRMATION");
    EXPECT_EQ(Question()->GetText1(), "CH3 is already assigned to ZIRA A IN5.");
    EXPECT_EQ(Question()->GetText2(), "Do you want to change the assignment?");
    EXPECT_EQ(Question()->GetButtonLabel(), "ASSIGN");
    PressF(6); // CANCEL
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Get(In(2)), 4);
    ClickCell(2, 0);
    PressF(7); // ASSIGN
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Get(In(2)), 80);
    // Without the setting the patch is written at once.
    PutUser(patchbay::kConfirmPatchbay, 0);
    ClickCell(2, 1);
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Get(In(2)), 81);
    // Without the right nothing is written.
    PutUser(patchbay::kInputRight, 0);
    ClickCell(2, 2);
    EXPECT_EQ(Get(In(2)), 81);
}

TEST_F(PatchbayScreensTest, AnEnabledInsertOnThePortIsDisabledFirst)
{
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
    EXPECT_TRUE(bar->IsBlank());
    EXPECT_FALSE(thumbShown());
}

} // namespace

namespace {

TEST_F(PatchbayScreensTest, LibraryOpensThePatchbayLibraryOfTheScreenShown)
{
    Press(kHostPatchbay);
    F(6);
    CHMIWindow* front = Front();
    ASSERT_NE(front, nullptr);
    EXPECT_NE(front, static_cast<CHMIWindow*>(GetCurrentLCDScreen()));
    ASSERT_NE(front->GetTitle(), nullptr);
    EXPECT_EQ(std::string(front->GetTitle()), "INPUT PATCHBAY LIBRARY");
}

} // namespace
