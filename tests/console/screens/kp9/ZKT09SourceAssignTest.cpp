// KP-9 SOURCE ASSIGN opened as a person opens it: the MANAGER (key 397),
// its SETUP key, then SETUP's SOURCE ASSIGN key. The grid's marks, the
// toggle by ENTER and by mouse, the tabs, CURRENT ASSIGN, the row heads'
// port names, CLEAR ALL and the MIX only option.

#include "console/screens/kp9/ZKT09SourceAssign.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/routing/PBPortNames.h"
#include "console/screens/kp9/ZKT09GroupKit.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/kp9/ZKT09Setup.h"
#include "console/screens/kp9/ZKT09SourceAssignActions.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

using namespace test;
using namespace matrix_grid;

constexpr int kOtherUnit = 9;

class ZKT09SourceAssignTest : public ZKT09SelectedUnitFixture {
protected:
    // The soft keys of a window are collected a few ticks after it opens.
    // The places the lists keep outlive a test.
    ZKT09SourceAssignTest() : ZKT09SelectedUnitFixture(5) { kp9_assign::ForgetPlaces(); }

    [[nodiscard]] CLCDWindowPopupX* Assign()
    {
        for (CHMIWindow* w = Front(); w != nullptr; w = w->GetNext()) {
            if (w->GetTitle() != nullptr && std::string(w->GetTitle()) == "KP-9 SOURCE ASSIGN") {
                return dynamic_cast<CLCDWindowPopupX*>(w);
            }
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> All()
    {
        return PanesOf<T>(Assign());
    }
    template <class T>
    [[nodiscard]] T* One()
    {
        const std::vector<T*> panes = All<T>();
        return panes.size() == 1 ? panes.front() : nullptr;
    }
    [[nodiscard]] CLCDPaneZKT09GrpAsgnLine* Line(int k)
    {
        for (CLCDPaneZKT09GrpAsgnLine* line : All<CLCDPaneZKT09GrpAsgnLine>()) {
            if (line->GetLineIndex() == k) return line;
        }
        return nullptr;
    }
    void Open()
    {
        Press(kHostZiraB);
        ASSERT_NE(Window<CLCDWinPopupZKT09Manager>(), nullptr);
        Press(HostF(1));
        ASSERT_NE(Window<CLCDWinPopupZKT09Overview>(), nullptr);
        Press(HostF(3));
        ASSERT_NE(Assign(), nullptr);
    }
    [[nodiscard]] static prm::Address AssignOf(int source, int unit = kUnit)
    {
        return On(ZKT09OnIndex(kp9::kSourceAssign, source), kp9::kPortB, unit);
    }
    void SetVersion(std::uint16_t word)
    {
        std::uint8_t* image = GetZKT09Model()->Current().GetUnitImage(kp9::kPortB, kUnit);
        ASSERT_NE(image, nullptr);
        std::copy_n(reinterpret_cast<const std::uint8_t*>(&word), sizeof word, image + kp9::kSysVersionOffset);
    }
    void ClickAt(const CHMIPane& pane, int x, int y)
    {
        const SPoint16 at = pane.GetAbsOrigin();
        EmuLcdMouseDown(at.x + x, at.y + y);
        EmuLcdMouseUp(at.x + x, at.y + y);
        Ticks(3);
    }
    void ClickCell(int line, int column) { ClickAt(*Line(line), kp9_assign::kCellPitch * column + 30, 8); }
    // The marked columns of a line, one bit per cell.
    [[nodiscard]] unsigned Marks(int line)
    {
        unsigned bits = 0;
        CLCDPaneZKT09GrpAsgnLine* pane = Line(line);
        for (int i = 0; pane != nullptr && i < pane->GetCellCount(); ++i) {
            if (HasMark(pane->GetCellState(i))) bits |= 1u << i;
        }
        return bits;
    }
    // Writes sent for one address.
    [[nodiscard]] std::vector<std::int32_t> SentTo(prm::Address address)
    {
        std::vector<std::int32_t> values;
        for (const auto& [sent, value] : sends.values) {
            if (sent == address) values.push_back(value);
        }
        return values;
    }
    [[nodiscard]] std::string SoftKeyLabel(int position)
    {
        CHMIFKeyManager* keys = GetCurrentFKeyManager();
        CHMIFKeyCmdr* key = keys != nullptr ? keys->GetBuffer(0).At(position) : nullptr;
        return key != nullptr ? key->GetLabel() : std::string();
    }
};

TEST_F(ZKT09SourceAssignTest, SetupsSourceAssignKeyOpensTheGridOfTheSelectedUnit)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(All<CLCDPaneZKT09GrpAsgnLine>().size(), static_cast<std::size_t>(kp9_assign::kVisibleRows));
    ASSERT_NE(One<CLCDCrsZKT09GrpAsgnFrame>(), nullptr);
    ASSERT_NE(One<CLCDPaneZKT09GrpAsgnListH>(), nullptr);
    ASSERT_NE(One<CLCDPaneZKT09GrpAsgnListV>(), nullptr);
    ASSERT_NE(One<CLCDPaneZKT09GrpAsgnSrc>(), nullptr);
    ASSERT_NE(One<CLCDCrsMixOnlyAsgnSrcsSelBtn>(), nullptr);
    EXPECT_EQ(One<CLCDCrsZKT09GrpAsgnFrame>()->GetFirstGroup(), 0);
    // Lines k stand 20 pixels apart at the grid's origin.
    const SPoint16 frame = One<CLCDCrsZKT09GrpAsgnFrame>()->GetAbsOrigin();
    for (int k = 0; k < kp9_assign::kVisibleRows; ++k) {
        ASSERT_NE(Line(k), nullptr);
        EXPECT_EQ(Line(k)->GetAbsOrigin().x - frame.x, kp9_assign::kGridX) << k;
        EXPECT_EQ(Line(k)->GetAbsOrigin().y - frame.y, 43 + 20 * k) << k;
        EXPECT_EQ(Line(k)->GetAddress(), AssignOf(k)) << k;
    }
    const std::array<std::string, 8> labels{"LAYER\r1-8", "LAYER\r9-16", "", "", "", "", "CLEAR\rALL", "CLOSE"};
    for (int f = 0; f < 8; ++f) EXPECT_EQ(SoftKeyLabel(f), labels[static_cast<std::size_t>(f)]) << f;
    // The corner cell and the grid's first cells.
    EXPECT_TRUE(LcdPixelIs(frame.x + 85, frame.y + 20, 66));
    const SPoint16 line1 = Line(1)->GetAbsOrigin();
    EXPECT_TRUE(LcdPixelIs(line1.x + kp9_assign::kCellPitch * 3 + 2, line1.y + 2, 32));
    Press(HostF(7));
    EXPECT_EQ(Assign(), nullptr);
}

TEST_F(ZKT09SourceAssignTest, AFreshImageShowsTheDiagonalOnBothTabs)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    for (int k = 0; k < kp9_assign::kVisibleRows; ++k) {
        EXPECT_EQ(Marks(k), k < 8 ? 1u << k : 0u) << k;
    }
    // The mark is drawn in the middle of the cell.
    const SPoint16 line2 = Line(2)->GetAbsOrigin();
    EXPECT_TRUE(LcdPixelIs(line2.x + kp9_assign::kCellPitch * 2 + 35, line2.y + 9, 0));
    EXPECT_FALSE(LcdPixelIs(line2.x + kp9_assign::kCellPitch * 3 + 35, line2.y + 9, 0));
    // LAYER 9-16: sources 9 and 10 in its first two columns.
    Press(HostF(1));
    ASSERT_NE(Assign(), nullptr);
    EXPECT_EQ(One<CLCDCrsZKT09GrpAsgnFrame>()->GetFirstGroup(), 8);
    for (int k = 0; k < kp9_assign::kVisibleRows; ++k) {
        EXPECT_EQ(Marks(k), k >= 8 ? 1u << (k - 8) : 0u) << k;
    }
    CLCDPaneZKT09GrpAsgnListH* heads = One<CLCDPaneZKT09GrpAsgnListH>();
    ASSERT_NE(heads, nullptr);
    const CTargetZKT09Server& server = Server();
    for (int i = 0; i < kp9_assign::kColumns; ++i) {
        EXPECT_EQ(heads->GetNameListener(i).GetAddress(), server.MakeGroupPrmAddress(8 + i, 0, 0)) << i;
    }
}

TEST_F(ZKT09SourceAssignTest, TheLastTabOpensAgainFromSetup)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    Press(HostF(1));
    ASSERT_NE(Assign(), nullptr);
    EXPECT_EQ(SoftKeyLabel(1), "LAYER\r9-16");
    Press(HostF(7));
    ASSERT_EQ(Assign(), nullptr);
    ASSERT_NE(Window<CLCDWinPopupZKT09Overview>(), nullptr);
    Press(HostF(3));
    ASSERT_NE(Assign(), nullptr);
    EXPECT_EQ(One<CLCDCrsZKT09GrpAsgnFrame>()->GetFirstGroup(), 8);
    Press(HostF(0));
    ASSERT_NE(Assign(), nullptr);
    EXPECT_EQ(One<CLCDCrsZKT09GrpAsgnFrame>()->GetFirstGroup(), 0);
}

TEST_F(ZKT09SourceAssignTest, ASourceInGroupThreeMovesToFiveInOneWriteAndLeavesItOnTheNextToggle)
{
    PutUnit(AssignOf(0), 2);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Marks(0), 1u << 2);
    Press(HostF(1));
    EXPECT_EQ(Marks(0), 0u);
    Press(HostF(0));
    ASSERT_NE(Assign(), nullptr);
    sends.Clear();
    // The first press moves the cursor, the second toggles.
    ClickCell(0, 4);
    EXPECT_TRUE(SentTo(AssignOf(0)).empty());
    EXPECT_EQ(Line(0)->GetCellState(4), kOnCursor);
    ClickCell(0, 4);
    EXPECT_EQ(SentTo(AssignOf(0)), std::vector<std::int32_t>{4});
    EXPECT_EQ(Marks(0), 1u << 4);
    EXPECT_EQ(Line(0)->GetCellState(4), kAssignedOnCursor);
    // ENTER toggles the cursor cell again: no group.
    CLCDCrsZKT09GrpAsgnFrame* frame = One<CLCDCrsZKT09GrpAsgnFrame>();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetGroup(), nullptr);
    frame->GetGroup()->SetFocus(frame);
    Ticks(2);
    Press(kHostEnter);
    EXPECT_EQ(SentTo(AssignOf(0)), (std::vector<std::int32_t>{4, -1}));
    EXPECT_EQ(GetCurZKT09PrmRW().Get(AssignOf(0)), -1);
    EXPECT_EQ(Marks(0), 0u);
}

TEST_F(ZKT09SourceAssignTest, CellStatesFollowTheCursorRowAndColumn)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // One press moves the row, the next the column.
    ClickCell(3, 6);
    EXPECT_EQ(Line(3)->GetCellState(6), kOnCursor);
    EXPECT_EQ(Line(5)->GetCellState(6), kAvailable);
    ClickCell(3, 6);
    // Row 3 and column 6 are the cursor's: the diagonal cell of row 3 too.
    struct SCase {
        int line;
        int cell;
        int state;
    };
    const std::array<SCase, 6> cases{{
        {3, 3, kAssignedOnCursor},
        {3, 0, kOnCursor},
        {6, 6, kAssignedOnCursor},
        {5, 6, kOnCursor},
        {5, 5, kAssigned},
        {5, 4, kAvailable},
    }};
    for (const SCase& c : cases) EXPECT_EQ(Line(c.line)->GetCellState(c.cell), c.state) << c.line << "/" << c.cell;
    const SPoint16 line5 = Line(5)->GetAbsOrigin();
    EXPECT_TRUE(LcdPixelIs(line5.x + kp9_assign::kCellPitch * 6 + 2, line5.y + 2, CellColor(kOnCursor)));
    EXPECT_TRUE(LcdPixelIs(line5.x + kp9_assign::kCellPitch * 4 + 2, line5.y + 2, CellColor(kAvailable)));
}

// The cursor keys move the grid's cursor; rows beyond the tenth scroll the
// lines onto later sources, and the lines, marks and CURRENT ASSIGN follow.
TEST_F(ZKT09SourceAssignTest, CursorKeysScrollTheLinesOntoLaterSources)
{
    constexpr std::int32_t kHostCursorDown = 0x0001;
    PutUnit(AssignOf(12), 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    CLCDCrsZKT09GrpAsgnFrame* frame = One<CLCDCrsZKT09GrpAsgnFrame>();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetGroup(), nullptr);
    frame->GetGroup()->SetFocus(frame);
    Ticks(2);
    for (int i = 0; i < 12; ++i) Press(kHostCursorDown);
    const CHMIScrollList& rows = One<CLCDPaneZKT09GrpAsgnListV>()->GetScrollList();
    ASSERT_EQ(rows.GetSelected(), 12);
    const int first = rows.GetFirst();
    EXPECT_EQ(first, 12 - (kp9_assign::kVisibleRows - 1));
    for (int k = 0; k < kp9_assign::kVisibleRows; ++k) {
        const int source = first + k;
        EXPECT_EQ(Line(k)->GetAddress(), AssignOf(source)) << k;
        const unsigned expected = source == 12 ? 1u << 1 : (source < 8 ? 1u << source : 0u);
        EXPECT_EQ(Marks(k), expected) << k;
    }
    EXPECT_EQ(One<CLCDPaneZKT09GrpAsgnSrc>()->GetSource(), 12);
    EXPECT_EQ(One<CLCDPaneZKT09GrpAsgnSrc>()->GroupLine().rfind("GRP2:", 0), 0U);
    // ENTER on the cursor cell (column 1, group 1) moves source 13 there.
    sends.Clear();
    Press(kHostEnter);
    EXPECT_EQ(SentTo(AssignOf(12)), std::vector<std::int32_t>{0});
    EXPECT_EQ(Marks(12 - first), 1u);
    // The other tab opens at the same source.
    Press(HostF(1));
    ASSERT_NE(One<CLCDPaneZKT09GrpAsgnListV>(), nullptr);
    EXPECT_EQ(One<CLCDPaneZKT09GrpAsgnListV>()->GetScrollList().GetSelected(), 12);
    EXPECT_EQ(One<CLCDPaneZKT09GrpAsgnSrc>()->GetSource(), 12);
}

TEST_F(ZKT09SourceAssignTest, ClearAllAsksThenLeavesNoMark)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    sends.Clear();
    Press(HostF(6));
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "This clears all Assignments.");
    EXPECT_EQ(Message()->GetButtonLabel(), "CLEAR");
    Press(kHostF8);
    ASSERT_NE(Assign(), nullptr);
    for (int k = 0; k < kp9_assign::kVisibleRows; ++k) EXPECT_EQ(Marks(k), 0u) << k;
    ASSERT_EQ(sends.bulks.size(), 1U);
    EXPECT_EQ(sends.bulks[0].kind, 0);
}

TEST_F(ZKT09SourceAssignTest, CurrentAssignShowsTheCursorSourceAndItsGroup)
{
    PutUnit(On(ZKT09OnIndex(0x30000000, 4), kp9::kPortB, kUnit), 'V');
    PutUnit(AssignOf(2), 4);
    ASSERT_NO_FATAL_FAILURE(Open());
    ClickCell(2, 0);
    CLCDPaneZKT09GrpAsgnSrc* current = One<CLCDPaneZKT09GrpAsgnSrc>();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetSource(), 2);
    EXPECT_EQ(current->SourceLine(), "SRC3:" + kp9_assign::SourceName(2));
    EXPECT_EQ(current->GroupLine(), "GRP5:" + kp9_assign::GroupName(4));
    EXPECT_EQ(kp9_assign::GroupName(4).front(), 'V');
    // A change of the value redraws the field: no group, no group line.
    PutUnit(AssignOf(2), -1);
    EXPECT_EQ(current->GroupLine(), "");
    EXPECT_EQ(current->Width(), CLCDPaneZKT09GrpAsgnSrc::kWidth);
    EXPECT_EQ(current->Height(), CLCDPaneZKT09GrpAsgnSrc::kHeight);
}

// What the console patches to the source's ZIRA output names the row: a
// named port with its number, a channel by its name, and nothing for an
// output that carries nothing or a code without an entry.
TEST_F(ZKT09SourceAssignTest, RowHeadsNameWhatTheConsoleSendsToEachSource)
{
    int named = -1;
    int channel = -1;
    for (int n = 0; n < GetOutputSourceCount(); ++n) {
        const SPBOutputSource* source = GetOutputSource(n);
        if (named < 0 && source->longName != nullptr && source->index >= 0) named = n;
        if (channel < 0 && source->longName == nullptr && source->kind == CTargetCh::kCh) channel = n;
    }
    ASSERT_GE(named, 0);
    ASSERT_GE(channel, 0);
    int missing = 0;
    while (missing < 160 && FindPortByKey(missing) >= 0) ++missing;
    ASSERT_LT(missing, 160);
    std::string namedText;
    ASSERT_TRUE(GetOutputSourceName(named, namedText));
    std::string channelText;
    (void)GetOutputSourceName(channel, channelText);
    struct SCase {
        int source;
        std::int32_t code;
        std::string name;
        int kind;
    };
    const std::array<SCase, 4> cases{{
        {0, GetOutputSource(named)->code, namedText, CTargetCh::kNone},
        {1, GetOutputSource(channel)->code, channelText, CTargetCh::kCh},
        {2, -1, "", CTargetCh::kNone},
        {3, missing, "", CTargetCh::kNone},
    }};
    // Port B's sources are the ZIRA outputs from 40 on.
    for (const SCase& c : cases) {
        Put(patch::OutputPatchAddress(40 + c.source), c.code);
        ASSERT_EQ(GetCurrentPrmRW().Get(patch::OutputPatchAddress(40 + c.source)), c.code);
    }
    ASSERT_NO_FATAL_FAILURE(Open());
    CLCDPaneZKT09GrpAsgnListV* rows = One<CLCDPaneZKT09GrpAsgnListV>();
    ASSERT_NE(rows, nullptr);
    for (const SCase& c : cases) {
        EXPECT_EQ(kp9_assign::SourceName(c.source), c.name) << c.source;
        EXPECT_EQ(rows->GetRowName(c.source).GetKind(), c.kind) << c.source;
        // The cursor on the row: CURRENT ASSIGN draws it without a name.
        ClickCell(c.source, 0);
        EXPECT_EQ(One<CLCDPaneZKT09GrpAsgnSrc>()->SourceLine(), "SRC" + std::to_string(c.source + 1) + ":" + c.name);
    }
    // A repatch while the screen is open renames the row: the channel's
    // listener lets go.
    Put(patch::OutputPatchAddress(41), -1);
    EXPECT_EQ(rows->GetRowName(1).GetKind(), CTargetCh::kNone);
    Put(patch::OutputPatchAddress(42), GetOutputSource(channel)->code);
    EXPECT_EQ(rows->GetRowName(2).GetKind(), CTargetCh::kCh);
    // Port A names its sources from output 0 on.
    Put(patch::OutputPatchAddress(0), GetOutputSource(named)->code);
    Put(patch::OutputPatchAddress(40), -1);
    ASSERT_TRUE(Server().SetPortAndUnit(0, kUnit));
    Ticks(3);
    EXPECT_EQ(kp9_assign::SourceName(0), namedText);
}

TEST_F(ZKT09SourceAssignTest, LinesAndCurrentAssignFollowANewlySelectedUnitAtOnce)
{
    Report(kp9::kPortB, {kUnit, kOtherUnit});
    PutUnit(AssignOf(1, kOtherUnit), 6);
    ASSERT_NO_FATAL_FAILURE(Open());
    ClickCell(1, 0);
    ASSERT_TRUE(Server().SetUnit(kOtherUnit));
    Ticks(3);
    ASSERT_NE(Assign(), nullptr);
    for (int k = 0; k < kp9_assign::kVisibleRows; ++k) EXPECT_EQ(Line(k)->GetAddress(), AssignOf(k, kOtherUnit)) << k;
    EXPECT_EQ(Marks(1), 1u << 6);
    EXPECT_EQ(One<CLCDPaneZKT09GrpAsgnSrc>()->GetAddress(), AssignOf(1, kOtherUnit));
    EXPECT_EQ(One<CLCDPaneZKT09GrpAsgnSrc>()->GroupLine().rfind("GRP7:", 0), 0U);
}

TEST_F(ZKT09SourceAssignTest, MixOnlyAnswersAnOlderUnitWithTheUpdateMessage)
{
    const prm::Address option = On(kp9::kMixOnlyAssigned, kp9::kPortB, kUnit);
    PutUnit(option, 1);
    SetVersion(0x1002);
    ASSERT_NO_FATAL_FAILURE(Open());
    CLCDCrsMixOnlyAsgnSrcsSelBtn* button = One<CLCDCrsMixOnlyAsgnSrcsSelBtn>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsSupported());
    EXPECT_EQ(button->GetImageIndex(), 0);
    ClickAt(*button, 5, 5);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "This function is not supported in this KP-9.");
    EXPECT_EQ(Message()->GetText2(), "Please update this KP-9.");
    EXPECT_EQ(GetCurZKT09PrmRW().Get(option), 1);
    Message()->Close();
    Ticks(3);
    ASSERT_EQ(Message(), nullptr);
    // The window's keys come back a few ticks later.
    Ticks(5);
    ASSERT_EQ(SoftKeyLabel(7), "CLOSE");
    Press(HostF(7));
    ASSERT_EQ(Assign(), nullptr);
    // A newer unit toggles, both ways.
    SetVersion(0x1003);
    Press(HostF(3));
    button = One<CLCDCrsMixOnlyAsgnSrcsSelBtn>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsSupported());
    EXPECT_EQ(button->GetImageIndex(), 1);
    sends.Clear();
    ClickAt(*button, 5, 5);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(option), 0);
    ClickAt(*button, 5, 5);
    EXPECT_EQ(GetCurZKT09PrmRW().Get(option), 1);
    EXPECT_EQ(SentTo(option), (std::vector<std::int32_t>{0, 1}));
}

} // namespace
