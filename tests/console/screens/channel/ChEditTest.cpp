// What the channel-edit popups share: the value texts and graph helpers on
// their own, the SHIFT switches and the LINK confirmation as a person
// reaches them through the bridge.

#include "console/lcd/CLCDColors.h"
#include "console/screens/channel/ChEditGraphs.h"
#include "console/screens/channel/ChEditPanes.h"
#include "console/screens/channel/ChEditPopup.h"
#include "console/screens/channel/ChEditSoftKeys.h"

#include "app/bridge/EmuBridge.h"
#include "app/CEmuConsoleSystem.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDPalette.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/surface/CUICtrlPrmSelCh.h"
#include "console/surface/CUIKeyManager.h"
#include "console/surface/CUILEDManager.h"
#include "console/surface/CUISelectedEqBand.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmRW.h"
#include "console/surface/CUISelectedCh.h"
#include "platform/HeadlessWindowSystem.h"
#include "tests/app/EmuSystemTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>
#include <string>

namespace {

// A pair can be compared and printed by EXPECT_EQ, which SPoint16 is not relied on to support.
std::pair<int, int> XY(SPoint16 p) { return {p.x, p.y}; }

// The buffer is always 16 zeroed bytes, but only length of them is offered to the formatter, so
// length must not exceed 16. With length 4 the ratio "1.00:1" is cut to "1.0", leaving room for
// the terminator, and the zeroing keeps data() terminated even when nothing is written.
std::string Text(const CUIValueFormatter& formatter, std::int32_t value, std::size_t length = 16)
{
    std::array<char, 16> buffer{};
    formatter.Format(value, std::span<char>(buffer.data(), length));
    return buffer.data();
}

// Every index from 13 upwards, 40 included, reads "INF:1". GetCompRatioValue gives 1600 for index
// 12 ("16.0:1") and 0 for the infinite ratio. Knee values outside 0 to 9 format as an empty
// string.
TEST(ChEditValueTexts, RatiosAndKneesReadAsOnTheConsole)
{
    const struct {
        std::int32_t index;
        const char* text;
    } ratios[] = {{0, "1.00:1"}, {1, "1.12:1"}, {7, "2.50:1"}, {11, "8.00:1"}, {12, "16.0:1"}, {13, "INF:1"},
                  {40, "INF:1"}};
    for (const auto& row : ratios) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(Text(ChEditRatioFormatter(), row.index), row.text);
    }
    EXPECT_EQ(Text(ChEditRatioFormatter(), 0, 4), "1.0");
    EXPECT_EQ(GetCompRatioValue(12), 1600);
    EXPECT_EQ(GetCompRatioValue(13), 0);

    const struct {
        std::int32_t value;
        const char* text;
    } knees[] = {{0, "HARD"}, {1, "SOFT1"}, {9, "SOFT9"}, {10, ""}, {-1, ""}};
    for (const auto& row : knees) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(Text(ChEditKneeFormatter(), row.value), row.text);
    }
}

// The rect is 100 by 50 and the results are relative to it, not offset by its left of 10 or top of
// 20. Y runs from 50 at fraction 0 up to 0 at fraction 1, and x runs from -1 to 99.
TEST(ChEditGraphHelpers, GraphPointsCountUpwardsFromTheBottom)
{
    const SRect16 rect{10, 20, 110, 70}; // 100 x 50
    EXPECT_EQ(XY(MapGraphPoint(rect, 0.0, 0.0)), std::make_pair(-1, 50));
    EXPECT_EQ(XY(MapGraphPoint(rect, 1.0, 1.0)), std::make_pair(99, 0));
    EXPECT_EQ(XY(MapGraphPoint(rect, 0.505, 0.5)), std::make_pair(50, 25));

    std::array<std::int32_t, 2> values{};
    CChEditGraphPrms prms(values.data(), 2);
    // After clearing the flag, writing the value a parameter already holds (0) leaves it clean.
    // Only a real change (7) marks it dirty.
    prms.SetDirty(false);
    prms.SetPrm(1, 0);
    EXPECT_FALSE(prms.IsDirty());
    prms.SetPrm(1, 7);
    EXPECT_TRUE(prms.IsDirty());
    EXPECT_EQ(prms.GetPrm(1), 7);
    prms.SetPrm(5, 7); // outside: ignored
    EXPECT_EQ(prms.GetPrm(5), 0);
}

// Cells 0 and 8 share the row at y 166 and cell 16 starts the second row at y 8. With 32 cells,
// index 31 is channel 31 and index 32 has no valid target.
TEST(ChEditGraphHelpers, OverviewCellsLieInTwoRowsOfSixteen)
{
    EXPECT_EQ(XY(CLCDWinPopupGCOvView::GetCellPosition(0)), std::make_pair(30, 166));
    EXPECT_EQ(XY(CLCDWinPopupGCOvView::GetCellPosition(8)), std::make_pair(356, 166));
    EXPECT_EQ(XY(CLCDWinPopupGCOvView::GetCellPosition(16)), std::make_pair(30, 8));
    EXPECT_EQ(CLCDWinPopupGCOvView::GetCellRect(0), (SRect16{39, 212, 76, 365}));
    const CTargetCh cell = CLCDWinPopupGCOvView::GetCellTarget(31);
    EXPECT_EQ(cell.GetKind(), CTargetCh::kCh);
    EXPECT_EQ(cell.GetIndex(), 31);
    EXPECT_FALSE(CLCDWinPopupGCOvView::GetCellTarget(32).IsValid());
}

// Codes 0 and 1 are MAIN, 2 is MAIN C, 7 to 14 are AUX 0 to 7, 15 to 18 are MTX, and 23 to 54 are
// CH 0 to 31. The gaps and anything past 54 give no target. Each valid code maps back to itself,
// while a DCA, which has no code, maps to -2.
TEST(ChEditKeyIn, CodesNameStripsBothWays)
{
    const struct {
        std::int32_t code;
        int kind;
        int index;
    } rows[] = {{0, CTargetCh::kMain, 0}, {1, CTargetCh::kMain, 1},  {2, CTargetCh::kMainC, 0},
                {7, CTargetCh::kAux, 0},  {14, CTargetCh::kAux, 7},  {15, CTargetCh::kMtx, 0},
                {18, CTargetCh::kMtx, 3}, {23, CTargetCh::kCh, 0},   {54, CTargetCh::kCh, 31}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        const CTargetCh target = KeyInCodeToTarget(row.code);
        EXPECT_EQ(target.GetKind(), row.kind);
        EXPECT_EQ(target.GetIndex(), row.index);
        EXPECT_EQ(TargetToKeyInCode(target), row.code);
    }
    for (const std::int32_t none : {-1, 3, 6, 19, 22, 55, 60, 68, 159}) {
        SCOPED_TRACE(none);
        EXPECT_FALSE(KeyInCodeToTarget(none).IsValid());
    }
    EXPECT_EQ(TargetToKeyInCode(CTargetCh(CTargetCh::kDca, 0)), -2);
    std::string name = "x";
    // Without a namer installed the call fails and also clears the string it was given.
    EXPECT_FALSE(GetInputPortName(0, name)); // no port names until the patch model has them
    EXPECT_TRUE(name.empty());
    SetInputPortNamer([](int port, std::string& text) {
        text = "IN" + std::to_string(port + 1);
        return true;
    });
    EXPECT_TRUE(GetInputPortName(0, name));
    EXPECT_EQ(name, "IN1");
    // The namer is process-wide state, so it is removed again and later tests start without one.
    SetInputPortNamer(nullptr);
}

// The opener is a process-wide hook. Without it every open fails, and it is removed at the end for
// the same reason as the port namer.
TEST(ChEditLibrary, NoLibraryPopupOpensUntilOneIsInstalled)
{
    EXPECT_FALSE(OpenChEditLibrary(EChEditLibrary::kEq4Band, nullptr));
    static EChEditLibrary asked = EChEditLibrary::kChannel;
    SetChEditLibraryOpener([](EChEditLibrary library, CHMIWindow*) {
        asked = library;
        return true;
    });
    EXPECT_TRUE(OpenChEditLibrary(EChEditLibrary::kEq8Band, nullptr));
    EXPECT_EQ(asked, EChEditLibrary::kEq8Band);
    SetChEditLibraryOpener(nullptr);
}

// ---- through the bridge -----------------------------------------------------------------------

constexpr std::int32_t kHostComp = 0x0D01;
// The low byte of these host codes matches the F-key slot. 0x0306 presses slot 6, "LINK (L <- R)",
// and 0x0307 presses slot 7, "LINK (L -> R)".
constexpr std::int32_t kHostF7 = 0x0306;
constexpr std::int32_t kHostF8 = 0x0307;
constexpr prm::Address kCh3Comp = 0x04020027;
// 0x18000005 + 5 * 256 is 0x18000505, the user-level right that the SHIFT switches need.
constexpr prm::Address kCompGroupRight = 0x18000005 + 5 * 256;
constexpr prm::Address kCh3Fader = 0x04020008;
constexpr prm::Address kCh4Fader = 0x04030008;

// Each test starts the emulated system and lets five ticks run before it acts.
class ChEditBridgeTest : public test::EmuSystemFixture {
protected:
    ChEditBridgeTest()
    {
        system->Start();
        Ticks(5);
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) system->Tick();
    }
    // The three ticks let the new selection reach the screens before the test checks anything.
    void Select(int kind, int index)
    {
        ASSERT_TRUE(system->GetSelectedCh().Set(kind, index));
        Ticks(3);
    }
    // Shift is held only for the key's down and up, then released, so later presses are plain.
    void ShiftPress(std::int32_t hostKey)
    {
        windows.SetModifierFlags(platform::kModifierShift);
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        windows.SetModifierFlags(0);
        Ticks(3);
    }
    void Press(std::int32_t hostKey)
    {
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        Ticks(3);
    }
    [[nodiscard]] std::int32_t Get(prm::Address address) { return GetCurrentPrmRW().Get(address); }
    // The two ticks let both fader writes settle before the link copies one side onto the other.
    void SetFaders(std::int32_t ch3, std::int32_t ch4)
    {
        ASSERT_TRUE(GetCurrentPrmRW().SetClamped(kCh3Fader, ch3));
        ASSERT_TRUE(GetCurrentPrmRW().SetClamped(kCh4Fader, ch4));
        Ticks(2);
    }
    // Returns null when the front LCD window is not a message popup, including when no window is
    // open.
    [[nodiscard]] CLCDWindowPopupMsg* Message()
    {
        return dynamic_cast<CLCDWindowPopupMsg*>(system->GetToolkit().lcdGroup.GetFront());
    }
};

// Index 2 is CH 3. Each SHIFT+COMP press toggles its compressor switch and brings the sub-display
// to its parameter layer.
TEST_F(ChEditBridgeTest, ShiftCompSwitchesTheSelectedChannelsCompressor)
{
    Select(CTargetCh::kCh, 2);
    ASSERT_EQ(Get(kCh3Comp), 0);
    ShiftPress(kHostComp);
    EXPECT_EQ(Get(kCh3Comp), 1);
    EXPECT_EQ(&system->GetSubDisplay().manager.GetCurrentLayer(), &system->GetSubDisplay().prm);
    ShiftPress(kHostComp);
    EXPECT_EQ(Get(kCh3Comp), 0);

    // SHIFT+GATE/EXP switches the gate the same way.
    const prm::Address gate = CTargetCh(CTargetCh::kCh, 2).PrmAddress(16, 0);
    ASSERT_EQ(Get(gate), 0);
    ShiftPress(0x0D00);
    EXPECT_EQ(Get(gate), 1);

    // Without the compressor right nothing changes.
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(kCompGroupRight, 0));
    ShiftPress(kHostComp);
    EXPECT_EQ(Get(kCh3Comp), 0);
}

// The key manager's shortcut flag is set on the SHIFT press and cleared either by that key's
// release or by the next key down.
TEST_F(ChEditBridgeTest, ShiftSwitchMarksTheShortcutUsedUntilTheNextKeyEvent)
{
    CUIKeyManager& keys = system->GetKeyManager();
    Select(CTargetCh::kCh, 2);
    ASSERT_EQ(keys.GetShortcutUsed(), 0);

    // The press of SHIFT+COMP marks it; passing on the release clears it.
    windows.SetModifierFlags(platform::kModifierShift);
    EmuKeyDown(kHostComp);
    EXPECT_EQ(keys.GetShortcutUsed(), 1);
    EmuKeyUp(kHostComp);
    EXPECT_EQ(keys.GetShortcutUsed(), 0);

    // The next press of another key clears it too, even when the mark is
    // refused by the lock (a vetoed switch still used the shortcut).
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(kCompGroupRight, 0));
    EmuKeyDown(kHostComp);
    EXPECT_EQ(keys.GetShortcutUsed(), 1);
    windows.SetModifierFlags(0);
    EmuKeyDown(kHostF7);
    EXPECT_EQ(keys.GetShortcutUsed(), 0);
    EmuKeyUp(kHostF7);
    EmuKeyUp(kHostComp);

    // With a DCA selected the SHIFT code is no shortcut of the key.
    Select(CTargetCh::kDca, 0);
    windows.SetModifierFlags(platform::kModifierShift);
    EmuKeyDown(kHostComp);
    EXPECT_EQ(keys.GetShortcutUsed(), 0);
    EmuKeyUp(kHostComp);
    windows.SetModifierFlags(0);
}

// A DCA has no compressor, so its parameter 39 is unchanged. On an AUX the same key toggles
// parameter 61 instead.
TEST_F(ChEditBridgeTest, ShiftOnAKindWithoutTheSectionTogglesNothing)
{
    Select(CTargetCh::kDca, 0);
    const prm::Address dcaSwitch = CTargetCh(CTargetCh::kDca, 0).PrmAddress(39, 0);
    const std::int32_t before = Get(dcaSwitch);
    ShiftPress(kHostComp);
    EXPECT_EQ(Get(dcaSwitch), before);
    // The limiter key switches a bus's limiter.
    Select(CTargetCh::kAux, 0);
    const prm::Address limiter = CTargetCh(CTargetCh::kAux, 0).PrmAddress(61, 0);
    ASSERT_EQ(Get(limiter), 0);
    ShiftPress(kHostComp);
    EXPECT_EQ(Get(limiter), 1);
}

// Selecting index 3 (CH 4) asks about the pair CH 3 and CH 4, using both strip names. F7 takes the
// "L <- R" slot, so CH 4's fader of -200 is copied onto CH 3.
TEST_F(ChEditBridgeTest, LinkAsksNamingBothMembersAndLinksFromTheChosenSide)
{
    ASSERT_TRUE(CTargetCh::WriteStripName(CTargetCh::kCh, 2, "KICK"));
    ASSERT_TRUE(CTargetCh::WriteStripName(CTargetCh::kCh, 3, "SNARE"));
    SetFaders(-100, -200);
    Select(CTargetCh::kCh, 3);
    ASSERT_TRUE(ConfirmChLink(system->GetSelectedCh(), nullptr));
    Ticks(2);
    CLCDWindowPopupMsg* message = Message();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetText1(), "LINK CH3 (KICK) and CH4 (SNARE)?");
    CHMIFKeyManager& keys = system->GetToolkit().lcdFKeyManager;
    keys.Rebuild();
    EXPECT_EQ(keys.GetBuffer(0).At(5)->GetLabel(), "CANCEL");
    EXPECT_EQ(keys.GetBuffer(0).At(6)->GetLabel(), "LINK\r(L <- R)");
    EXPECT_EQ(keys.GetBuffer(0).At(7)->GetLabel(), "LINK\r(L -> R)");
    Press(kHostF7);
    EXPECT_EQ(Message(), nullptr);
    // Linked from R (CH 4): the pair is linked and CH 3 took CH 4's settings.
    EXPECT_EQ(Get(0x04020003), 1);
    EXPECT_EQ(Get(kCh3Fader), -200);
    EXPECT_EQ(Get(kCh4Fader), -200);

    // A linked pair asks nothing.
    EXPECT_FALSE(ConfirmChLink(system->GetSelectedCh(), nullptr));
}

// F8 takes the "L -> R" slot, so CH 3's fader of -100 is copied onto CH 4.
TEST_F(ChEditBridgeTest, LinkFromTheLeftWritesTheEvenMember)
{
    SetFaders(-100, -200);
    Select(CTargetCh::kCh, 3);
    ASSERT_TRUE(ConfirmChLink(system->GetSelectedCh(), nullptr));
    Ticks(2);
    Press(kHostF8);
    // Linked from L (CH 3): CH 4 took CH 3's settings.
    EXPECT_EQ(Get(0x04020003), 1);
    EXPECT_EQ(Get(kCh3Fader), -100);
    EXPECT_EQ(Get(kCh4Fader), -100);
}

// Moving the selection to index 6 closes the question, and neither member's link value becomes 1.
TEST_F(ChEditBridgeTest, ASelectionChangeClosesTheLinkQuestionUnlinked)
{
    Select(CTargetCh::kCh, 3);
    ASSERT_TRUE(ConfirmChLink(system->GetSelectedCh(), nullptr));
    Ticks(2);
    ASSERT_NE(Message(), nullptr);
    Select(CTargetCh::kCh, 6);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_EQ(Get(0x04030003), 0);
    EXPECT_EQ(Get(0x04020003), 0);
    // MAIN C is never asked about.
    Select(CTargetCh::kMainC, 0);
    EXPECT_FALSE(ConfirmChLink(system->GetSelectedCh(), nullptr));
}

// CRecPos counts position callbacks. Each row writes an input or output metering point through the
// system store, selects the kind it belongs to, and expects the main meter position given in the
// row.
TEST_F(ChEditBridgeTest, TheMainMeterFollowsTheMeteringPointOfTheKind)
{
    class CRecPos : public CChDispMainMeterPos {
    public:
        void OnPositionChanged() override { ++changes; }
        int changes = 0;
    };
    Select(CTargetCh::kCh, 0);
    CRecPos position;
    const struct {
        prm::Address address;
        std::int32_t value;
        int kind;
        int expected;
    } rows[] = {{CChDispMainMeterPos::kInputPoint, 0, CTargetCh::kCh, 1},
                {CChDispMainMeterPos::kInputPoint, 6, CTargetCh::kCh, 3},
                {CChDispMainMeterPos::kInputPoint, 3, CTargetCh::kCh, 3},
                {CChDispMainMeterPos::kInputPoint, 7, CTargetCh::kCh, 4},
                {CChDispMainMeterPos::kOutputPoint, 1, CTargetCh::kAux, 2},
                {CChDispMainMeterPos::kOutputPoint, 4, CTargetCh::kAux, 5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        Select(row.kind, 0);
        ASSERT_TRUE(GetSysPrmRW().SetClamped(row.address, row.value));
        Ticks(3);
        EXPECT_EQ(position.GetPosition(), row.expected);
    }
    EXPECT_GT(position.changes, 0);
}

// ---- panes in a window -----------------------------------------------------------------------

constexpr std::int16_t kGateKeyIn = 18;
// Parameter indexes for the gate key-in, the gate filter type and the fader, used with PrmAddress
// for the selected channel.
constexpr std::int16_t kGateFilterType = 36;
constexpr std::int16_t kFaderParam = 8;
// Slot 3 in the low byte, the slot the LINK key is added at below.
constexpr std::int32_t kHostF4 = 0x0303;

// A parameter control of the selected channel.
void SelChControl(CHMILayoutBuilder& b, std::int32_t param) { CUICtrlPrmSelCh::WriteRecord(b, param); }

// The one value of CRowPrms, a base so that it exists before the set that
// points at it.
struct SRowValue {
    // Holds the single curve value CRowPrms hands to CChEditGraphPrms with a count of 1.
    std::array<std::int32_t, 1> values{};
};

// A graph whose curve is one row at the height its one value names.
class CRowPrms : private SRowValue, public CChEditGraphPrms {
public:
    CRowPrms() : CChEditGraphPrms(values.data(), 1) {}
    // Counts recomputations so a test can see that a selection change recomputed the curve.
    void Compute() override { ++computed; }
    void DrawCurve(CHMIGraphPort& port) override
    {
        port.SetPenColor(1);
        // Draws a 60-pixel-wide, one-pixel-high row at y = value, in pen colour 1.
        port.FillRectXY(0, GetPrm(0), 60, GetPrm(0) + 1);
    }
    int computed = 0;
};

class CRowGraph : public CChEditPaneGraph {
public:
    CRowGraph(CDataStream& stream, CHMIPane* parent) : CChEditPaneGraph(stream, parent, m_prms, GetSelectedCh()) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CRowGraph>(stream, parent); }
    // The value is 5 plus the selected index (index 0 gives row 5, index 3 gives row 8). The
    // return reports whether it changed, since an unchanged value leaves the parameters clean.
    bool Update() override
    {
        const CTargetChServer* server = GetServer();
        m_prms.SetPrm(0, server != nullptr ? 5 + server->GetIndex() : 0);
        return m_prms.IsDirty();
    }
    CRowPrms m_prms;
};

// Builds two small layouts for the filter switcher (a plain rect, then an info box) and a
// channel-edit popup. The popup's mask is 0x20 and its LED is 13, and it holds one pane of each
// kind under test.
class ChEditPanesTest : public ChEditBridgeTest {
protected:
    ChEditPanesTest()
    {
        CHMILayoutBuilder a;
        a.Add<CHMIPaneRect>(std::int16_t{0}, std::int16_t{0}, std::int16_t{10}, std::int16_t{10}).End();
        a.BuildInto(layoutA);
        CHMILayoutBuilder bl;
        bl.Add<CLCDPaneInfoBox>(std::int16_t{0}, std::int16_t{0}, std::int16_t{10}, std::int16_t{10}).End();
        bl.BuildInto(layoutB);

        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupChEdit>(std::int16_t{100}, std::int16_t{60}, std::int16_t{500}, std::int16_t{300}, "TEST",
                                  static_cast<const SHMIDrawScript*>(nullptr), std::uint32_t{0x20}, std::int16_t{13})
            .Children();
        // The key-in button edits gate parameter 18. Its fields give pair mode 1 and channel group
        // 4, as the key-in test reads back.
        b.Add<CChEditCrsBtnKeyIn>(std::int16_t{10}, std::int16_t{10}, &CUICtrlPrmSelCh::Create);
        SelChControl(b, kGateKeyIn);
        CChEditCrsBtnKeyIn::WriteKeyInFields(b, 1, 4, 255);
        // The filter block's holder reads gate filter type 36, and the switcher shows layoutA for
        // type 0 and layoutB for type 2.
        b.Add<CChEditPaneSwKeyInFilterQ>(std::int16_t{10}, std::int16_t{60}, std::int16_t{40}, std::int16_t{20});
        CHMICtrlHolder::WriteHolderRecord(b, &CUICtrlPrmSelCh::Create);
        SelChControl(b, kGateFilterType);
        CChEditPanePrmSwitcher::WriteLayouts(b, &layoutA, &layoutB);
        b.Add<CChEditPaneEqBandHeader>(std::int16_t{10}, std::int16_t{100}, std::int16_t{80}, std::int16_t{20}, "PARAM 1",
                                       &EqBandHandler4(), std::int8_t{0});
        b.Add<CChEditPaneSrcInfo>(std::int16_t{10}, std::int16_t{130}, std::int16_t{150}, std::int16_t{36});
        // COPY goes to F-key slot 2 and LINK to slot 3.
        b.Add<AddLCDFKeyCmd<CChEditFKeyCmdrCopyLib>>(std::uint8_t{2}, "COPY", &CloseWindowFKeyCallback, 0);
        b.Add<AddLCDFKeyCmd<CChEditFKeyCmdrLink>>(std::uint8_t{3}, "LINK");
        b.Add<CLCDPaneValueBoxDSH>(std::int16_t{200}, std::int16_t{10}, &CChEditCtrlPrmSelCh::Create);
        SelChControl(b, kFaderParam);
        CLCDPaneValueBox::WriteLabels(b, "FADER", nullptr);
        b.Add<CRowGraph>(std::int16_t{300}, std::int16_t{100}, std::int16_t{60}, std::int16_t{40});
        // The first End closes the popup's children and the second closes the popup itself.
        b.End().End();
        b.BuildInto(popup);
    }
    void Open()
    {
        window = OpenWindow(&popup, nullptr);
        ASSERT_NE(window, nullptr);
        Ticks(3);
    }
    // Only direct children of the window are searched, and the first match is returned.
    template <class T>
    T* Find()
    {
        T* found = nullptr;
        window->GetChildren().ForEach([&found](CHMIPane& child) {
            if (found == nullptr) found = dynamic_cast<T*>(&child);
        });
        return found;
    }
    // How many pixels of the pane on the LCD are in the palette colour.
    int CountColour(const CHMIPane& pane, int index)
    {
        const SRect16 r = pane.GetAbsRect();
        const SColorARGB want = LCDIndexColor(index);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                SColorARGB c;
                // The pixel is copied out with memcpy instead of read through a cast pointer into
                // the device buffer.
                std::memcpy(&c, system->GetLcdDevice().PixelAddress(x, y), sizeof c);
                n += c == want ? 1 : 0;
            }
        return n;
    }
    // Whether the window is still among the LCD's windows (never touching a closed one).
    bool IsOpen()
    {
        // Pointers are only compared, so a window already closed and destroyed is never
        // dereferenced.
        for (CHMIWindow* w = system->GetToolkit().lcdGroup.GetFront(); w != nullptr; w = w->GetNext()) {
            if (w == window) return true;
        }
        return false;
    }

    CHMILayout layoutA, layoutB, popup;
    CHMIWindow* window = nullptr;
};

// A key-in of -1 (self) draws more pixels in colour 15 than a key-in of 60 (no source). Key-in 2
// draws MAIN C's caption and raises the count again.
TEST_F(ChEditPanesTest, TheKeyInButtonShowsSelfAChannelOrNothing)
{
    Select(CTargetCh::kCh, 3);
    const prm::Address keyIn = CTargetCh(CTargetCh::kCh, 3).PrmAddress(kGateKeyIn, 0);
    ASSERT_TRUE(GetCurrentPrmRW().SetClamped(keyIn, -1));
    Open();
    auto* button = Find<CChEditCrsBtnKeyIn>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetPairMode(), 1);
    const int self = CountColour(*button, 15);
    EXPECT_GT(self, 0);
    ASSERT_TRUE(GetCurrentPrmRW().SetClamped(keyIn, 60));
    Ticks(3);
    const int nothing = CountColour(*button, 15);
    EXPECT_LT(nothing, self);
    ASSERT_TRUE(GetCurrentPrmRW().SetClamped(keyIn, 2));
    Ticks(3);
    EXPECT_GT(CountColour(*button, 15), nothing); // MAIN C's caption
    EXPECT_EQ(button->ValueTarget(2).GetKind(), CTargetCh::kMainC);

    // The popup it opens learns what to edit: the even member, groups 4 and none.
    SetKeyInSelectLayout(nullptr);
    EXPECT_FALSE(button->Press()); // KEY-IN SELECT does not exist yet
    EXPECT_EQ(ChEditKeyInSelect().channel, 2);
    EXPECT_EQ(ChEditKeyInSelect().channelGroup, 4);
}

// Type 0 keeps layoutA. After a write of 2, the block rebuilds from layoutB, whose first child is
// the info box.
TEST_F(ChEditPanesTest, TheFilterBlockBuildsItsBandPassLayoutForType2)
{
    Select(CTargetCh::kCh, 0);
    const prm::Address type = CTargetCh(CTargetCh::kCh, 0).PrmAddress(kGateFilterType, 0);
    ASSERT_TRUE(GetCurrentPrmRW().SetClamped(type, 0));
    Open();
    auto* block = Find<CChEditPaneSwKeyInFilterQ>();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetLayoutScript(), &layoutA);
    ASSERT_TRUE(GetCurrentPrmRW().SetClamped(type, 2));
    Ticks(3);
    EXPECT_EQ(block->GetLayoutScript(), &layoutB);
    EXPECT_NE(dynamic_cast<CLCDPaneInfoBox*>(block->GetChildren().Head()), nullptr);
}

TEST_F(ChEditPanesTest, HeaderSourceInfoAndCopyKeyFollowTheSelection)
{
    Select(CTargetCh::kCh, 0);
    Open();
    auto* header = Find<CChEditPaneEqBandHeader>();
    ASSERT_NE(header, nullptr);
    Ticks(3);
    // More than 60 * 12 pixels in colour 71 means the header has filled its band area.
    EXPECT_GT(CountColour(*header, 71), 60 * 12);
    auto* info = Find<CChEditPaneSrcInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetName().GetTarget().GetIndex(), 0);

    CHMIFKeyManager& keys = system->GetToolkit().lcdFKeyManager;
    keys.Rebuild();
    CHMIFKeyCmdr* copy = keys.GetBuffer(0).At(2);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsAvailable());

    Select(CTargetCh::kCh, 5);
    EXPECT_EQ(info->GetName().GetTarget().GetIndex(), 5);
    // A kind without a gate closes the popup (its mask is 0x20).
    Select(CTargetCh::kAux, 0);
    EXPECT_FALSE(IsOpen());
}

// The popup takes no key feed, sits on the popup layer and holds one use of LED 13. Another
// channel keeps it open, but a DCA closes it and releases the LED.
TEST_F(ChEditPanesTest, ThePopupCountsAsAScreenAndLightsItsLed)
{
    Select(CTargetCh::kCh, 0);
    Open();
    EXPECT_NE(window->GetFlags() & CHMIWindow::kFlagNoKeyFeed, 0u);
    EXPECT_EQ(window->GetLayer(), CLCDWindowPopup::kLayer);
    EXPECT_EQ(system->GetLEDManager().GetUseCount(13), 1);
    Select(CTargetCh::kCh, 1);
    EXPECT_TRUE(IsOpen());
    Select(CTargetCh::kDca, 0);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(system->GetLEDManager().GetUseCount(13), 0);
}

// Index 5 is asked about as "CH5" and links through index 4's value (0x04040003). A second F4 on
// the now linked pair unlinks at once and opens no message.
TEST_F(ChEditPanesTest, TheLinkKeyAsksForAnUnlinkedPairAndUnlinksAtOnce)
{
    Select(CTargetCh::kCh, 5);
    Open();
    Press(kHostF4);
    CLCDWindowPopupMsg* message = Message();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetText1().rfind("LINK CH5 (", 0), 0u);
    Press(kHostF8);
    EXPECT_EQ(Get(0x04040003), 1);
    // A linked pair unlinks without a question.
    Press(kHostF4);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_EQ(Get(0x04040003), 0);
}

TEST_F(ChEditPanesTest, TheOwnLockControlFollowsTheSelectionUnderTheChannelRight)
{
    Select(CTargetCh::kCh, 0);
    Open();
    CLCDPaneValueBoxDSH* box = Find<CLCDPaneValueBoxDSH>();
    ASSERT_NE(box, nullptr);
    auto* control = dynamic_cast<CChEditCtrlPrmSelCh*>(box->GetControl());
    ASSERT_NE(control, nullptr);
    // The control acts as its own lock, and its offset address moves to the fader of whichever
    // channel is selected.
    EXPECT_EQ(&control->GetLock(), static_cast<CHMICtrlLock*>(control));
    Select(CTargetCh::kCh, 4);
    EXPECT_EQ(control->GetOfstAddr().GetAddress(), CTargetCh(CTargetCh::kCh, 4).PrmAddress(kFaderParam, 0));
}

// RefreshNow plus the ticks draw the curve. For index 0 the row sits at top + 5 with background
// just below it. After index 3 is selected, Compute runs again and the row moves to top + 8.
TEST_F(ChEditPanesTest, AGraphCopiesItsCurveOverItsBackgroundAndFollowsTheChannel)
{
    Select(CTargetCh::kCh, 0);
    Open();
    auto* graph = Find<CRowGraph>();
    ASSERT_NE(graph, nullptr);
    graph->RefreshNow();
    Ticks(3);
    const SRect16 r = graph->GetAbsRect();
    const auto at = [this](int x, int y) {
        SColorARGB c;
        std::memcpy(&c, system->GetLcdDevice().PixelAddress(x, y), sizeof c);
        return c;
    };
    EXPECT_EQ(at(r.left + 10, r.top + 5), LCDIndexColor(kLCDColorDynamicsCurve));
    EXPECT_EQ(at(r.left + 10, r.top + 6), LCDIndexColor(kLCDColorGraphBack));
    const int computed = graph->m_prms.computed;
    Select(CTargetCh::kCh, 3);
    Ticks(3);
    EXPECT_GT(graph->m_prms.computed, computed);
    EXPECT_EQ(at(r.left + 10, r.top + 8), LCDIndexColor(kLCDColorDynamicsCurve));
    EXPECT_EQ(at(r.left + 10, r.top + 5), LCDIndexColor(kLCDColorGraphBack));
}

} // namespace
