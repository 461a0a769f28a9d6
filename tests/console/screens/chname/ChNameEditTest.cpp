// NAME EDIT opened through its opener on the console side of the
// application: the target's kind and number, its name in the editor, the
// colour labels, the templates recalled with F1 and the channel lock.

#include "console/screens/chname/ChNameEdit.h"

#include "console/hmi/CHMIWindow.h"
#include "app/bridge/EmuBridge.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/UserRights.h"
#include "tests/app/EmuScreenTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using test::ChPrm;

constexpr std::int32_t kHostF1 = 0x0300;

// Fixture for the NAME EDIT tests; Open must run first, because One searches the window that Open
// stores.
class ChNameEditTest : public test::EmuScreenFixture {
protected:
    // Sets the target on the server before opening, so the editor starts on that channel. Five
    // ticks let the window come up before Front reads it, and the title check makes sure later
    // pane searches look in NAME EDIT.
    void Open(int kind, int index)
    {
        ASSERT_TRUE(server.Set(kind, index));
        ASSERT_TRUE(OpenChNameEdit(&server, nullptr));
        Ticks(5);
        window = Front();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(std::string(window->GetTitle()), "NAME EDIT");
    }
    // Writes exactly six characters into the name parameters, padding short names with spaces
    // ("Mon 3" is stored as "Mon 3 ") and dropping any beyond six. Three ticks let open screens
    // take up the change.
    void PutName(int kind, int index, const char* name)
    {
        for (int k = 0; k < 6; ++k) {
            const std::int32_t c = k < static_cast<int>(std::strlen(name)) ? name[k] : ' ';
            ASSERT_TRUE(GetCurrentPrmRW().SetClamped(ChPrm(kind, index, 0, k), c));
        }
        Ticks(3);
    }
    // Reads the six stored characters back as they are, padding included, which is why the
    // expectations end in spaces, such as "Keep  ".
    [[nodiscard]] std::string StoredName(int kind, int index)
    {
        std::string name;
        for (int k = 0; k < 6; ++k) name += static_cast<char>(Get(ChPrm(kind, index, 0, k)));
        return name;
    }
    // The front window of the LCD window group, which is the one just opened.
    [[nodiscard]] CHMIWindow* Front() { return system->GetToolkit().lcdGroup.GetFront(); }
    // Returns the pane only when the window holds exactly one of that type, so both "none" and
    // "several" come back as nullptr and fail the caller's ASSERT_NE.
    template <class T>
    [[nodiscard]] T* One()
    {
        const auto found = test::PanesOf<T>(window);
        return found.size() == 1 ? found[0] : nullptr;
    }

    // The target source handed to OpenChNameEdit; calling Set on it later moves the open editor to
    // another channel.
    CTargetChServer server;
    // Null until Open has run.
    CHMIWindow* window = nullptr;
};

TEST_F(ChNameEditTest, OpenedForAnAuxItShowsItsNumberAndFollowsItsName)
{
    // The name is written before opening, so the editor must load it when it is built.
    PutName(CTargetCh::kAux, 2, "Mon 3");
    Open(CTargetCh::kAux, 2);
    auto* info = One<CChNamePaneChInfo>();
    ASSERT_NE(info, nullptr);
    // Index 2 is shown as AUX3 and, further down, MTX index 1 as MTX2: the shown number is the
    // index plus one.
    EXPECT_EQ(info->GetText(), "AUX3");
    auto* edit = One<CChNameCrsNameEdit>();
    ASSERT_NE(edit, nullptr);
    // The buffer holds the whole six-character field, including the padding space.
    EXPECT_EQ(std::string(edit->GetBuffer()), "Mon 3 ");
    EXPECT_EQ(GetCurrentNameEdit(), edit);

    // A name changed elsewhere (the console) is reloaded.
    PutName(CTargetCh::kAux, 2, "Wedge");
    EXPECT_EQ(std::string(edit->GetBuffer()), "Wedge ");
    // The target moves: the info and the editor follow.
    PutName(CTargetCh::kMtx, 1, "Zone B");
    // The MTX2 name was written before the move, so the editor must load it when the target
    // changes, not from a later write.
    ASSERT_TRUE(server.Set(CTargetCh::kMtx, 1));
    Ticks(3);
    EXPECT_EQ(info->GetText(), "MTX2");
    EXPECT_EQ(std::string(edit->GetBuffer()), "Zone B");
}

TEST_F(ChNameEditTest, DrumsThenSnTopThenF1PutsTheTemplateIntoTheName)
{
    PutName(CTargetCh::kCh, 4, "old");
    Open(CTargetCh::kCh, 4);
    auto* categories = One<CChNameCrsTemplateC>();
    auto* names = One<CChNameCrsTemplateN>();
    ASSERT_NE(categories, nullptr);
    ASSERT_NE(names, nullptr);
    // Twenty categories, the same count the template tree test checks.
    EXPECT_EQ(categories->GetScrollList().GetCount(), 20);
    // At first the names of the first category.
    ASSERT_NE(names->GetTree(), nullptr);
    // Before any selection, the NAME list shows the first category, whose nine names are the first
    // term of the total at the end of this file.
    EXPECT_STREQ(names->GetTree()->GetText(), "Bass");
    EXPECT_EQ(names->GetScrollList().GetCount(), 9);
    ASSERT_TRUE(categories->GetScrollList().Select(2)); // "Drums"
    Ticks(2);
    ASSERT_NE(names->GetTree(), nullptr);
    EXPECT_STREQ(names->GetTree()->GetText(), "Drums");
    // Row 22 of the Drums list; Drums is the third category, with 28 names.
    ASSERT_TRUE(names->GetScrollList().Select(22));
    ASSERT_STREQ(names->GetSelectedName(), "SN Top");
    // F1 copies the selected template into both the editor's buffer and the stored parameters;
    // both are checked.
    Press(kHostF1);
    auto* edit = One<CChNameCrsNameEdit>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(std::string(edit->GetBuffer()), "SN Top");
    EXPECT_EQ(StoredName(CTargetCh::kCh, 4), "SN Top");

    // ENTER on the NAME list does the same.
    ASSERT_TRUE(names->GetScrollList().Select(12)); // "HH"
    // Activating the row stores the two-letter name padded to the six-character field.
    EXPECT_TRUE(names->ActivateRow(12));
    EXPECT_EQ(StoredName(CTargetCh::kCh, 4), "HH    ");
}

TEST_F(ChNameEditTest, EachListMovesItsOwnScrollBarAndEachBarScrollsItsOwnList)
{
    Open(CTargetCh::kCh, 0);
    auto* categories = One<CChNameCrsTemplateC>();
    auto* names = One<CChNameCrsTemplateN>();
    ASSERT_NE(categories, nullptr);
    ASSERT_NE(names, nullptr);
    // PanesOf gives no order that is checked here, so the assert below confirms that bars[0] is
    // the left (category) bar before the names are used.
    const auto bars = test::PanesOf<CLCDPaneScrollBarVwF>(window);
    ASSERT_EQ(bars.size(), 2u);
    CLCDPaneScrollBarVwF& categoryBar = *bars[0];
    CLCDPaneScrollBarVwF& nameBar = *bars[1];
    ASSERT_LT(categoryBar.GetAbsRect().left, nameBar.GetAbsRect().left);
    ASSERT_TRUE(categories->GetScrollList().Select(2)); // "Drums": more names than rows
    Ticks(2);
    // Drums has more names than visible rows, so the NAME bar has room to scroll.
    ASSERT_GT(names->GetScrollList().GetCount(), names->GetScrollList().GetVisibleRows());

    // Scrolling a list moves its own bar only.
    ASSERT_TRUE(categories->GetScrollList().Select(19));
    Ticks(2);
    EXPECT_GT(categories->GetScrollList().GetFirst(), 0);
    // The bar's record mirrors its own list: the first visible row and the row count (20
    // categories).
    EXPECT_EQ(categoryBar.GetRecord().first, categories->GetScrollList().GetFirst());
    EXPECT_EQ(categoryBar.GetRecord().count, 20);
    EXPECT_EQ(nameBar.GetRecord().count, names->GetScrollList().GetCount());
    // Drums is reselected so that the NAME list holds a list long enough to scroll to row 22.
    ASSERT_TRUE(categories->GetScrollList().Select(2));
    ASSERT_TRUE(names->GetScrollList().Select(22));
    Ticks(2);
    EXPECT_GT(nameBar.GetRecord().first, 0);
    EXPECT_EQ(nameBar.GetRecord().first, names->GetScrollList().GetFirst());
    // Scrolling the NAME list leaves the category bar where its list is.
    EXPECT_EQ(categoryBar.GetRecord().first, categories->GetScrollList().GetFirst());

    // A click on a bar's track below its thumb scrolls that bar's list a page
    // down (the NAME list follows a new category, so it is clicked first).
    (void)names->GetScrollList().Scroll(0, 0.0);
    (void)categories->GetScrollList().Scroll(0, 0.0);
    Ticks(2);
    // Clicks at the bar's horizontal middle, four pixels above its bottom. With both lists
    // scrolled to the top, the thumb is at the top, so this point lies on the track below it.
    const auto clickBelowThumb = [this](const CLCDPaneScrollBarVwF& bar) {
        const SRect16 r = bar.GetAbsRect();
        EmuLcdMouseDown((r.left + r.right) / 2, r.bottom - 4);
        EmuLcdMouseUp((r.left + r.right) / 2, r.bottom - 4);
        Ticks(2);
    };
    clickBelowThumb(nameBar);
    EXPECT_GT(names->GetScrollList().GetFirst(), 0);
    EXPECT_EQ(nameBar.GetRecord().first, names->GetScrollList().GetFirst());
    // The click on the NAME bar must not scroll the category list.
    EXPECT_EQ(categories->GetScrollList().GetFirst(), 0);
    clickBelowThumb(categoryBar);
    EXPECT_GT(categories->GetScrollList().GetFirst(), 0);
    EXPECT_EQ(categoryBar.GetRecord().first, categories->GetScrollList().GetFirst());
}

TEST_F(ChNameEditTest, TheColourButtonOfTheLabelIsTheSelectedOne)
{
    Open(CTargetCh::kCh, 0);
    const auto buttons = test::PanesOf<CChNameCrsColorSel>(window);
    // One button per label value, 0 to 7.
    ASSERT_EQ(buttons.size(), 8u);
    // The palette index each button's swatch is expected to show, in button order.
    const int colours[] = {40, 41, 42, 43, 27, 28, 29, 47};
    for (int label = 0; label < 8; ++label) {
        // Parameter 1 of the channel holds the label; for each value, only the button with that
        // index may be on.
        ASSERT_TRUE(GetCurrentPrmRW().SetClamped(ChPrm(CTargetCh::kCh, 0, 1), label));
        Ticks(3);
        for (int k = 0; k < 8; ++k) {
            SCOPED_TRACE(testing::Message() << label << " " << k);
            EXPECT_EQ(buttons[static_cast<std::size_t>(k)]->IsOn(), k == label);
            EXPECT_EQ(buttons[static_cast<std::size_t>(k)]->GetSwatchColour(), colours[k]);
        }
    }
    // A label outside 0 to 7 (here 9) yields 40, the colour of button 0.
    EXPECT_EQ(ChNameLabelColour(9), 40);
    // Pressing a button writes its own index as the label.
    EXPECT_TRUE(buttons[5]->Press());
    Ticks(2);
    EXPECT_EQ(Get(ChPrm(CTargetCh::kCh, 0, 1)), 5);
}

TEST_F(ChNameEditTest, ALockedChannelKeepsItsName)
{
    PutName(CTargetCh::kAux, 2, "Keep");
    Open(CTargetCh::kAux, 2);
    // Sets the channel-access right for AUX index 2 to 0; from then on, both name and label writes
    // for that channel are refused.
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(user_rights::WithSub(user_rights::kChannelAccess,
                                                              user_rights::ChannelCode(CTargetCh::kAux, 2)),
                                         0));
    auto* edit = One<CChNameCrsNameEdit>();
    ASSERT_NE(edit, nullptr);
    // PutName reports the refusal and the stored name keeps its padded value.
    EXPECT_FALSE(edit->PutName("Drums"));
    EXPECT_EQ(StoredName(CTargetCh::kAux, 2), "Keep  ");
    // Reads the current label and presses the next button, wrapping with % 8, so an accepted press
    // would have changed the value.
    const std::int32_t label = Get(ChPrm(CTargetCh::kAux, 2, 1));
    const auto buttons = test::PanesOf<CChNameCrsColorSel>(window);
    (void)buttons[static_cast<std::size_t>((label + 1) % 8)]->Press();
    Ticks(2);
    EXPECT_EQ(Get(ChPrm(CTargetCh::kAux, 2, 1)), label);
}

// Builds the template tree alone, without a window.
TEST_F(ChNameEditTest, TheTemplateTreeHoldsTwentyCategoriesOfShortNames)
{
    const auto tree = BuildNameTemplateTree();
    ASSERT_EQ(tree->GetChildCount(), 20);
    int names = 0;
    bool drMom = false;
    for (int c = 0; c < tree->GetChildCount(); ++c) {
        const CDataTree* category = tree->GetChild(c);
        for (int n = 0; n < category->GetChildCount(); ++n) {
            const std::string name = category->GetChildText(n);
            // Every template fits the six-character name field.
            EXPECT_LE(name.size(), 6u) << name;
            drMom = drMom || (std::string(category->GetText()) == "Stage" && name == "Dr Mom");
            ++names;
        }
    }
    EXPECT_TRUE(drMom);
    // Per-category name counts, in category order; they add up to 203.
    EXPECT_EQ(names, 9 + 9 + 28 + 15 + 7 + 7 + 3 + 16 + 4 + 4 + 9 + 9 + 12 + 21 + 4 + 4 + 18 + 7 + 5 + 12);
    // The fifth category (index 4) is Group, with the seven names listed, matching the fifth term
    // of the sum.
    const CDataTree* group = tree->GetChild(4);
    ASSERT_STREQ(group->GetText(), "Group");
    const std::vector<std::string> expected = {"All", "Brass", "Cho", "Drums", "Fx", "Keys", "Perc"};
    ASSERT_EQ(group->GetChildCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(group->GetChildText(static_cast<int>(i)), expected[i]);
    }
}

} // namespace
