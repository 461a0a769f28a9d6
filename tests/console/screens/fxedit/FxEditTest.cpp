// FX EDIT opened the way a person does (keys 388-391 through the bridge):
// the window follows the selected unit, the page table decides its pages
// and page keys, the generic page stands in for types without a page, and
// F1-F7 switch pages, press KM-33's modes or open the library.

#include "console/screens/fxedit/FxEdit.h"
#include "console/screens/fxedit/FxEditScreens.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetRack.h"
#include "console/params/FxTypeTable.h"
#include "tests/console/screens/fxedit/FxEditTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr int kDualGeq = 0;
constexpr int kStReverb = 1;
constexpr int kReverbGate = 2;
constexpr int kDelayX2 = 3;
constexpr int kMTapDelay = 5;
constexpr int kKM33 = 16;

// A page stream that only marks itself: a script pane carrying the page's id.
struct STestPage {
    CHMILayout layout;
    explicit STestPage(int id)
    {
        CHMILayoutBuilder b;
        b.Add<CHMIPaneGen>(std::int16_t{0}, std::int16_t{0}, static_cast<CHMIPaneGen::DrawFn>(nullptr), id);
        b.End();
        b.BuildInto(layout);
    }
};

class CountingPageListener : public CUIEditFxPageListener {
public:
    void OnPageChanged() override { ++count; }
    int count = 0;
};

class FxEditTest : public test::FxEditFixture {
protected:
    FxEditTest()
    {
        for (int unit = 0; unit < fx_edit::kUnits; ++unit) GetEditFxPageServer().ResetPageSilently(unit);
    }
    // The page table as the start-up filled it comes back after each test.
    ~FxEditTest() override
    {
        for (int type = 0; type < fx_edit::kTypes; ++type)
            for (int page = 0; page < fx_edit::kMaxPages; ++page)
                (void)RegisterFxEditPage(type, page, saved[static_cast<std::size_t>(type)][static_cast<std::size_t>(page)]);
    }
    std::array<std::array<const CHMILayout*, fx_edit::kMaxPages>, fx_edit::kTypes> saved = [] {
        std::array<std::array<const CHMILayout*, fx_edit::kMaxPages>, fx_edit::kTypes> table{};
        for (int type = 0; type < fx_edit::kTypes; ++type)
            for (int page = 0; page < fx_edit::kMaxPages; ++page)
                table[static_cast<std::size_t>(type)][static_cast<std::size_t>(page)] = FxEditPageStream(type, page);
        return table;
    }();

    // The id of the test page the page area shows, -1 for another page.
    int ShownTestPage()
    {
        const auto marks = test::PanesOf<CHMIPaneGen>(PageArea());
        for (CHMIPaneGen* mark : marks) {
            if (mark->GetData() >= 100) return mark->GetData();
        }
        return -1;
    }
    CLCDPanePrmBlkEditFxPrms* PageArea()
    {
        const auto areas = test::PanesOf<CLCDPanePrmBlkEditFxPrms>(Window());
        return areas.size() == 1 ? areas[0] : nullptr;
    }

    STestPage reverb0{100}, reverb1{101}, delay0{300}, tap0{500}, tap1{501}, tap2{502};
    void RegisterTestPages()
    {
        ASSERT_TRUE(RegisterFxEditPage(kStReverb, 0, &reverb0.layout));
        ASSERT_TRUE(RegisterFxEditPage(kStReverb, 1, &reverb1.layout));
        ASSERT_TRUE(RegisterFxEditPage(kDelayX2, 0, &delay0.layout));
        ASSERT_TRUE(RegisterFxEditPage(kMTapDelay, 0, &tap0.layout));
        ASSERT_TRUE(RegisterFxEditPage(kMTapDelay, 1, &tap1.layout));
        ASSERT_TRUE(RegisterFxEditPage(kMTapDelay, 2, &tap2.layout));
    }
};

TEST_F(FxEditTest, TheFxEditKeysOpenSwitchAndCloseTheWindow)
{
    PressFxEdit(1);
    CLCDWinPopupEditFx* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->GetTitle(), "FX EDIT");
    EXPECT_EQ(GetTargetFxServer().GetTarget(), 1);
    const SRect16 rect = window->GetAbsRect();
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.right, 721);
    EXPECT_EQ(rect.bottom, 427);
    EXPECT_EQ(window->GetBackColor(), 66);
    EXPECT_EQ(KeyLabel(7), "CLOSE");

    // Another unit's key switches the open window to that unit.
    PressFxEdit(2);
    ASSERT_EQ(Window(), window);
    EXPECT_EQ(GetTargetFxServer().GetTarget(), 2);
    EXPECT_EQ(window->GetUnit(), 2);

    // The shown unit's key closes it.
    PressFxEdit(2);
    EXPECT_EQ(Window(), nullptr);
    // The user key service opens the same window.
    ASSERT_NE(UserBtnServices().fxEdit, nullptr);
    EXPECT_EQ(UserBtnServices().fxEdit, &CFxEditScreens::Get()->Opener());
    EXPECT_EQ(UserBtnServices().fxEditPage, &GetEditFxPageServer());
}

TEST_F(FxEditTest, TheGenericPageShowsTwelveCellsOfATypeWithoutPages)
{
    SetType(0, kDualGeq);
    PressFxEdit(0);
    ASSERT_NE(Window(), nullptr);
    const auto cells = test::PanesOf<CLCDPaneRackEditFx>(PageArea());
    ASSERT_EQ(cells.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[static_cast<std::size_t>(i)]->GetIndex(), i);
        EXPECT_EQ(cells[static_cast<std::size_t>(i)]->GetRect().left, 50 + 155 * (i % 4));
        EXPECT_EQ(cells[static_cast<std::size_t>(i)]->GetRect().top, 27 + 70 * (i / 4));
    }
    EXPECT_EQ(cells[11]->GetRect().left, 515);
    EXPECT_EQ(cells[11]->GetRect().top, 167);
    // Each cell's dial edits group 2, index n of the unit.
    const auto dials = test::PanesOf<CLCDCrsDialSP>(cells[5]);
    ASSERT_EQ(dials.size(), 1u);
    ASSERT_NE(dials[0]->GetControl(), nullptr);
    EXPECT_EQ(dials[0]->GetControl()->GetId(), 5);
    const auto boxes = test::PanesOf<CLCDPaneVBoxEditFxWide>(cells[5]);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_STREQ(boxes[0]->GetCaption(), FxParamRecord(kDualGeq, 5, 0)->name);
    EXPECT_EQ(boxes[0]->GetRect().Width(), 78);
    EXPECT_EQ(boxes[0]->GetRect().Height(), 30);
    EXPECT_EQ(boxes[0]->GetRect().left, 35);
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(KeyLabel(k), k == 6 ? "LIBRARY" : "");
    }
    // A unit without an effect shows no cell.
    SetType(0, -1);
    EXPECT_TRUE(test::PanesOf<CLCDPaneRackEditFx>(PageArea()).empty());
}

TEST_F(FxEditTest, PageKeysFollowThePageTable)
{
    RegisterTestPages();
    EXPECT_TRUE(FxEditHasPage(kMTapDelay, 2));
    EXPECT_FALSE(FxEditHasPage(kDelayX2, 0)); // one page: no page keys
    EXPECT_FALSE(FxEditHasPage(kMTapDelay, 3));
    SetType(0, kMTapDelay);
    PressFxEdit(0);
    ASSERT_NE(Window(), nullptr);
    const char* expected[] = {"PARAM 1", "PARAM 2", "PARAM 3", "", "", "TEMPO", "LIBRARY"};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(KeyLabel(k), expected[k]);
    }
    EXPECT_EQ(ShownTestPage(), 500);
    CountingPageListener pages;
    SoftKey(2);
    EXPECT_EQ(GetEditFxPageServer().GetPage(), 2);
    EXPECT_EQ(pages.count, 1);
    EXPECT_EQ(ShownTestPage(), 502);
    // A key of a page the type lacks changes nothing.
    SoftKey(3);
    EXPECT_EQ(GetEditFxPageServer().GetPage(), 2);
    EXPECT_EQ(pages.count, 1);
    // TEMPO has no popup yet: nothing happens.
    SoftKey(5);
    EXPECT_NE(Window(), nullptr);
    EXPECT_EQ(ShownTestPage(), 502);
}

TEST_F(FxEditTest, ATypeChangeBuildsPageZeroOfTheNewTypeWithoutAPageNotification)
{
    RegisterTestPages();
    ASSERT_TRUE(RegisterFxEditPage(kReverbGate, 0, &tap0.layout));
    ASSERT_TRUE(RegisterFxEditPage(kReverbGate, 1, &tap1.layout));
    SetType(0, kStReverb);
    PressFxEdit(0);
    SoftKey(1);
    ASSERT_EQ(ShownTestPage(), 101);
    CountingPageListener pages;
    // REVERB+GATE has a page 1 too, yet the new type starts on page 0.
    SetType(0, kReverbGate);
    EXPECT_EQ(GetEditFxPageServer().GetPage(), 0);
    EXPECT_EQ(ShownTestPage(), 500);
    SetType(0, kDelayX2);
    EXPECT_EQ(ShownTestPage(), 300);
    EXPECT_EQ(pages.count, 0);
}

TEST_F(FxEditTest, EachUnitKeepsItsPage)
{
    RegisterTestPages();
    SetType(0, kMTapDelay);
    SetType(1, kStReverb);
    PressFxEdit(0);
    SoftKey(1);
    PressFxEdit(1);
    EXPECT_EQ(ShownTestPage(), 100);
    PressFxEdit(0);
    EXPECT_EQ(ShownTestPage(), 501);
    EXPECT_EQ(GetEditFxPageServer().GetPageOf(1), 0);
}

TEST_F(FxEditTest, KM33ModeKeysWriteTheModeParameter)
{
    SetType(0, kKM33);
    PressFxEdit(0);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(KeyLabel(0), "1+4");
    EXPECT_EQ(KeyLabel(1), "2+4");
    EXPECT_EQ(KeyLabel(2), "3+4");
    const prm::Address mode = FxPrmAddress(0, 2, 1);
    Put(mode, 0);
    SoftKey(1);
    EXPECT_EQ(GetCurrentPrmRW().Get(mode), 6);
    SoftKey(3);
    SoftKey(4);
    EXPECT_EQ(GetCurrentPrmRW().Get(mode), 6);
    EXPECT_NE(Window(), nullptr);
}

TEST_F(FxEditTest, LibraryKeyOpensTheEffectLibraryOverTheWindow)
{
    SetType(0, kDelayX2);
    PressFxEdit(0);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(KeyLabel(6), "LIBRARY");
    SoftKey(6);
    CHMIWindow* front = system->GetToolkit().lcdGroup.GetFront();
    ASSERT_NE(front, nullptr);
    EXPECT_STREQ(front->GetTitle(), "FX LIBRARY");
}

// The TEMPO popup comes from the tempo screens; a stand-in stream shows
// that F6 opens what is registered, over FX EDIT, on the delay types only.
class FxEditTempoTest : public FxEditTest {
protected:
    FxEditTempoTest()
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopup>(std::int16_t{100}, std::int16_t{100}, std::int16_t{300}, std::int16_t{120}, "TEMPO TEST",
                               static_cast<const SHMIDrawScript*>(nullptr));
        b.End();
        b.BuildInto(tempo);
    }
    ~FxEditTempoTest() override { SetFxEditTempoStream(nullptr); }

    CHMIWindow* Front() { return system->GetToolkit().lcdGroup.GetFront(); }
    CHMILayout tempo;
};

TEST_F(FxEditTempoTest, TheDelayTypesTempoKeyOpensTheRegisteredStreamOverFxEdit)
{
    struct Case {
        int type;
        bool opens;
    };
    for (const Case c : {Case{kDelayX2, true}, Case{kMTapDelay, true}, Case{kStReverb, false}, Case{kKM33, false}}) {
        SCOPED_TRACE(c.type);
        SetType(0, c.type);
        PressFxEdit(0);
        ASSERT_NE(Window(), nullptr);
        // Nothing registered: F6 leaves FX EDIT in front.
        SetFxEditTempoStream(nullptr);
        SoftKey(5);
        EXPECT_EQ(Front(), Window());

        SetFxEditTempoStream(&tempo);
        EXPECT_EQ(FxEditTempoStream(), &tempo);
        SoftKey(5);
        CHMIWindow* front = Front();
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->GetTitle() != nullptr && std::string(front->GetTitle()) == "TEMPO TEST", c.opens);
        if (c.opens) {
            EXPECT_EQ(front->GetOpener(), Window());
            (void)front->RequestClose();
            Ticks(3);
        }
        EXPECT_EQ(Front(), Window());
        PressFxEdit(0); // the same key closes FX EDIT
        EXPECT_EQ(Window(), nullptr);
    }
}

} // namespace
