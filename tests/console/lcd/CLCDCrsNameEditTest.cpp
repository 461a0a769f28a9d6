/*
 * Tests the eight-cell name edit field, its password variant, the name history and the centred
 * frame pane, each driven through a test window built from a layout. CTestNameEdit reads its
 * allowed set and history from g_setup when it is constructed, loads g_setup.source as its text
 * and records every store back into g_setup, so a test must fill g_setup before calling Open. Keys
 * go straight to OnKeyDown, while the soft-key functions act on whichever field is current. The
 * drawing tests render a field into a 72 by 14 off-screen image and count pixels by colour.
 */
#include "console/lcd/CLCDCrsNameEdit.h"

#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CUINameEditHistory.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::CTestWindow;

// Text characters arrive as key codes made of the group shifted left by seven plus the character
// code, so typing 'A' sends kText + 65.
constexpr std::int32_t kText = CLCDCrsNameEdit::kTextGroup << 7;
// Capital letters, digits and the blank; a lower-case character typed into a field that uses this
// set is rejected.
constexpr const char* kUpperAndDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";

// What the fixture gives the next field it builds.
struct SNameEditSetup {
    // Null passes no allowed set, as in the tests that load lower-case text and digits.
    const char* allowed = nullptr;
    // Handed to the field's constructor; null when the test uses no history.
    CUINameEditHistory* history = nullptr;
    const char* source = "";
    // Last text the field stored, as a terminated string.
    std::string stored;
    // Number of stores, so a test can check that a rejected key or an empty history step stored
    // nothing.
    int stores = 0;
};
// A global because the field's constructor and overrides get no test object; the fixture resets it
// before and after each test.
SNameEditSetup g_setup;

class CTestNameEdit : public CLCDCrsNameEditGen {
public:
    // The allowed set and history are read from g_setup only here, so they must be set before Open
    // builds the field.
    CTestNameEdit(CDataStream& stream, CHMIPane* parent)
        : CLCDCrsNameEditGen(stream, parent, 8, g_setup.allowed, g_setup.history)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CTestNameEdit>(stream, parent);
    }
    void LoadText(char* buffer, int length) override
    {
        // strncpy pads the rest of buffer with NUL bytes when source is shorter, and the field
        // then shows blanks in those cells.
        std::strncpy(buffer, g_setup.source, static_cast<std::size_t>(length));
    }
    void StoreText(const char* buffer, int /*length*/) override
    {
        // Reads buffer as a terminated string and ignores the length.
        g_setup.stored = buffer;
        ++g_setup.stores;
    }
};

class CTestPassword : public CLCDCrsNameEditPW {
public:
    // Six cells, with no allowed set or history.
    CTestPassword(CDataStream& stream, CHMIPane* parent) : CLCDCrsNameEditPW(stream, parent, 6) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CTestPassword>(stream, parent);
    }
};

class NameEditTest : public test::CUITest {
protected:
    NameEditTest() { g_setup = {}; }
    ~NameEditTest() override
    {
        // Closing first lets the field release itself as the current name edit and add its text to
        // any history while g_setup still holds this test's setup; resetting afterwards keeps that
        // setup from reaching the next test.
        CloseAll();
        g_setup = {};
    }

    // A window with a plain cursor pane and the field (focused).
    template <class Field = CTestNameEdit>
    Field* Open()
    {
        CHMILayoutBuilder b;
        // Window 'w' on layer 600 covering 64 by 32 pixels, with the field as its child at (0, 2).
        b.Add<CTestWindow>('w', std::int16_t{600}, SRect16{0, 0, 64, 32}).Children();
        b.Add<Field>(std::int16_t{0}, std::int16_t{2});
        b.End().End();
        // The layout stays in the fixture for the rest of the test instead of being freed when
        // Open returns.
        layouts.push_back(std::make_unique<CHMILayout>(b.Take()));
        window = OpenWindow(layouts.back().get(), nullptr);
        // One redraw step and one tick let the group settle, so the field holds the focus when the
        // test starts.
        group.RedrawStep();
        service.Ticks(1);
        // The field is the window's last child; the result is null if the window did not open or
        // the child has another type.
        return window != nullptr ? dynamic_cast<Field*>(window->GetChildren().Tail()) : nullptr;
    }
    void CloseAll()
    {
        // Each Close takes the front window off the group, so the loop ends once no window is
        // left.
        while (CHMIWindow* w = group.GetFront()) {
            w->Close();
        }
        window = nullptr;
    }
    static std::string Text(CLCDCrsNameEdit& edit)
    {
        // Room for the eight cells plus the terminator.
        char text[64];
        edit.GetText(text, sizeof text);
        return text;
    }
    static void Type(CLCDCrsNameEdit& edit, const char* text)
    {
        // The cast keeps characters above 127 from adding a negative offset to kText.
        for (const char* p = text; *p != '\0'; ++p) {
            (void)edit.OnKeyDown(kText + static_cast<unsigned char>(*p));
        }
    }

    CHMIWindow* window = nullptr;
    std::vector<std::unique_ptr<CHMILayout>> layouts;
};

TEST_F(NameEditTest, FieldLoadsItsTextPaddedWithBlanks)
{
    g_setup.source = "MIX";
    CTestNameEdit* edit = Open();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->CHMIPane::GetId(), CLCDCrsNameEdit::kPaneId);
    // Eight cells of nine pixels each give 72; the height is one 14-pixel line.
    EXPECT_EQ(edit->Width(), 72);
    EXPECT_EQ(edit->Height(), 14);
    EXPECT_EQ(Text(*edit), "MIX     ");
    EXPECT_EQ(edit->GetCommitted(), "MIX     ");
    // The field can also be found from its window, and it is the current name edit that the soft
    // keys act on.
    EXPECT_EQ(FindNameEditPane(window), edit);
    EXPECT_EQ(GetCurrentNameEdit(), edit);
}

TEST_F(NameEditTest, GetTextAlwaysTerminates)
{
    g_setup.source = "ABCDEFGH";
    CTestNameEdit* edit = Open();
    ASSERT_NE(edit, nullptr);
    char small[4] = {'x', 'x', 'x', 'x'};
    // A four-byte buffer gets three characters and the terminator; a one-byte buffer gets only the
    // terminator.
    edit->GetText(small, 4);
    EXPECT_STREQ(small, "ABC");
    char one[1] = {'x'};
    edit->GetText(one, 1);
    EXPECT_EQ(one[0], '\0');
}

TEST_F(NameEditTest, TypedCharactersReplaceAndAdvance)
{
    g_setup.allowed = kUpperAndDigits;
    CTestNameEdit* edit = Open();
    ASSERT_NE(edit, nullptr);
    Type(*edit, "AB");
    EXPECT_EQ(Text(*edit), "AB      ");
    EXPECT_EQ(edit->GetCursorPos(), 2);
    // Each accepted character is stored at once.
    EXPECT_EQ(g_setup.stored, "AB      ");
    // Outside the allowed set: nothing changes.
    const int stores = g_setup.stores;
    Type(*edit, "a");
    EXPECT_EQ(Text(*edit), "AB      ");
    EXPECT_EQ(edit->GetCursorPos(), 2);
    EXPECT_EQ(g_setup.stores, stores);
    // On the last cell the character is replaced and the cursor stays.
    Type(*edit, "CDEFGHIJ");
    EXPECT_EQ(Text(*edit), "ABCDEFGJ");
    EXPECT_EQ(edit->GetCursorPos(), 7);
}

TEST_F(NameEditTest, DeleteAndBackspaceCodesCloseTheGap)
{
    g_setup.source = "ABCDEF";
    CTestNameEdit* edit = Open();
    ASSERT_NE(edit, nullptr);
    (void)edit->SetCursorPos(2);
    (void)edit->OnKeyDown(kText + CLCDCrsNameEdit::kDeleteCode);
    EXPECT_EQ(Text(*edit), "ABDEF   ");
    (void)edit->OnKeyDown(kText + CLCDCrsNameEdit::kBackspaceCode);
    EXPECT_EQ(Text(*edit), "ADEF    ");
    EXPECT_EQ(edit->GetCursorPos(), 1);
    (void)edit->SetCursorPos(0);
    (void)edit->OnKeyDown(kText + CLCDCrsNameEdit::kBackspaceCode);
    EXPECT_EQ(Text(*edit), "ADEF    ");
}

TEST_F(NameEditTest, SoftKeysEditTheCurrentField)
{
    // Before any field is open there is no current name edit, so the soft keys report false.
    EXPECT_FALSE(NameEditInsertChar(0, nullptr));
    EXPECT_FALSE(NameEditHistory(0, nullptr));
    g_setup.source = "ab1DEFGH";
    CTestNameEdit* edit = Open();
    ASSERT_NE(edit, nullptr);
    (void)edit->SetCursorPos(1);
    // Inserting at cell 1 puts a blank there and pushes H off the end; deleting then closes the
    // gap with a trailing blank.
    EXPECT_TRUE(NameEditInsertChar(0, nullptr));
    EXPECT_EQ(Text(*edit), "a b1DEFG");
    EXPECT_TRUE(NameEditDeleteChar(0, nullptr));
    EXPECT_EQ(Text(*edit), "ab1DEFG ");
    EXPECT_TRUE(NameEditToggleCase(0, nullptr));
    EXPECT_EQ(Text(*edit), "aB1DEFG ");
    EXPECT_TRUE(NameEditToggleCase(0, nullptr));
    EXPECT_EQ(Text(*edit), "ab1DEFG ");
    (void)edit->SetCursorPos(2);
    // Toggling case on the digit 1 gives A, and PutNum then writes 0 into the same cell.
    EXPECT_TRUE(NameEditToggleCase(0, nullptr));
    EXPECT_EQ(Text(*edit), "abADEFG ");
    EXPECT_TRUE(NameEditPutNum(0, nullptr));
    EXPECT_EQ(Text(*edit), "ab0DEFG ");
    edit->ClearAll();
    EXPECT_EQ(Text(*edit), "        ");
}

TEST_F(NameEditTest, PuttingAForbiddenCharacterPutsABlank)
{
    g_setup.allowed = "ABC ";
    g_setup.source = "ABC";
    CTestNameEdit* edit = Open();
    ASSERT_NE(edit, nullptr);
    // PutNum writes 0 at cell 0, but 0 is outside "ABC ", so a blank goes there instead.
    EXPECT_TRUE(NameEditPutNum(0, nullptr));
    EXPECT_EQ(Text(*edit), " BC     ");
}

TEST_F(NameEditTest, CursorKeysMoveInsideAndPassOnAtTheEnds)
{
    CTestNameEdit* edit = Open();
    ASSERT_NE(edit, nullptr);
    // Left and right move the cursor by one cell and report the key as taken.
    EXPECT_TRUE(edit->OnKeyDown(test::kKeyRight));
    EXPECT_EQ(edit->GetCursorPos(), 1);
    EXPECT_TRUE(edit->OnKeyDown(test::kKeyLeft));
    EXPECT_EQ(edit->GetCursorPos(), 0);
    // No neighbour cursor: the ordinary handling does not take it.
    EXPECT_FALSE(edit->OnKeyDown(test::kKeyLeft));
    (void)edit->SetCursorPos(99);
    EXPECT_EQ(edit->GetCursorPos(), 7);
    EXPECT_FALSE(edit->OnKeyDown(test::kKeyRight));
}

TEST_F(NameEditTest, SteppingMovesThroughTheAllowedSetAndStopsAtItsEnds)
{
    g_setup.allowed = "ABC";
    g_setup.source = "B";
    CTestNameEdit* edit = Open();
    ASSERT_NE(edit, nullptr);
    // B steps up to C, the end of the set; a further step stays on C but still takes the key.
    EXPECT_TRUE(edit->OnKeyDown(test::kKeyInc));
    EXPECT_EQ(Text(*edit)[0], 'C');
    EXPECT_TRUE(edit->OnKeyDown(test::kKeyInc));
    EXPECT_EQ(Text(*edit)[0], 'C');
    // The general field steps with cursor up and down when no neighbour takes them.
    EXPECT_TRUE(edit->OnKeyDown(test::kKeyDown));
    EXPECT_TRUE(edit->OnKeyDown(test::kKeyDown));
    EXPECT_TRUE(edit->OnKeyDown(test::kKeyDown));
    EXPECT_EQ(Text(*edit)[0], 'A');
    EXPECT_EQ(g_setup.stored.substr(0, 1), "A");
}

TEST_F(NameEditTest, CurrentNameEditIsReleasedWithItsField)
{
    CTestNameEdit* edit = Open();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetCurrentNameEdit(), edit);
    CloseAll();
    EXPECT_EQ(GetCurrentNameEdit(), nullptr);
}

TEST_F(NameEditTest, AClickMovesTheCursorToTheCellAndTakesTheFocus)
{
    CHMIMouseBtnRepeat repeat;
    CLCDMouse mouse;
    SetCurrentMouse(&mouse);
    CTestNameEdit* edit = Open();
    ASSERT_NE(edit, nullptr);
    // Dropping the focus first shows that the click is what gives it back.
    static_cast<CHMICrsGroup*>(window)->SetFocus(nullptr);
    ASSERT_FALSE(edit->HasFocus());
    // The press at x = 30 falls in cell 3 (30 / 9), and the later one at x = 50 falls in cell 5.
    test::MousePress(mouse, 30, 5);
    mouse.ButtonUp(0);
    EXPECT_EQ(edit->GetCursorPos(), 3);
    EXPECT_TRUE(edit->HasFocus());
    // A disabled field takes the click but not the focus.
    static_cast<CHMICrsGroup*>(window)->SetFocus(nullptr);
    edit->SetEnabled(false);
    test::MousePress(mouse, 50, 5);
    mouse.ButtonUp(0);
    EXPECT_EQ(edit->GetCursorPos(), 5);
    EXPECT_FALSE(edit->HasFocus());
    SetCurrentMouse(nullptr);
}

TEST(NameEditHistoryTest, AddingKeepsEachNameOnceNewestFirst)
{
    // Entries hold at most four characters, so THREE is kept as THRE. Entries 1 to 3 hold three
    // names, and entry 0 holds the latest one added.
    CUINameEditHistory history(4, 3);
    history.Add("");
    EXPECT_EQ(history.GetEntry(1)[0], '\0');
    history.Add("ONE");
    history.Add("TWO");
    history.Add("THREE");
    EXPECT_STREQ(history.GetEntry(0), "THRE");
    EXPECT_STREQ(history.GetEntry(1), "THRE");
    EXPECT_STREQ(history.GetEntry(2), "TWO");
    EXPECT_STREQ(history.GetEntry(3), "ONE");
    // Adding TWO again moves it to the front instead of storing it twice.
    history.Add("TWO");
    EXPECT_STREQ(history.GetEntry(1), "TWO");
    EXPECT_STREQ(history.GetEntry(2), "THRE");
    EXPECT_STREQ(history.GetEntry(3), "ONE");
    // With all three entries full, FOUR pushes out the oldest, ONE.
    history.Add("FOUR");
    EXPECT_STREQ(history.GetEntry(1), "FOUR");
    EXPECT_STREQ(history.GetEntry(2), "TWO");
    EXPECT_STREQ(history.GetEntry(3), "THRE");
    // The newest again: only the work slot is written.
    history.Add("FOUR");
    EXPECT_STREQ(history.GetEntry(1), "FOUR");
    EXPECT_STREQ(history.GetEntry(2), "TWO");
    EXPECT_STREQ(history.GetEntry(3), "THRE");
}

TEST_F(NameEditTest, HistoryStepsThroughOtherNamesAndAChangedNameIsRemembered)
{
    // OLD is added before MIX, so MIX is the newest entry.
    CUINameEditHistory history(8, 4);
    history.Add("OLD");
    history.Add("MIX");
    g_setup.history = &history;
    g_setup.source = "MIX";
    CTestNameEdit* edit = Open();
    ASSERT_NE(edit, nullptr);
    // The first step skips MIX, the field's current text, then loads and commits OLD; the next
    // step goes back to MIX.
    EXPECT_TRUE(NameEditHistory(0, nullptr));
    EXPECT_EQ(Text(*edit), "OLD     ");
    EXPECT_EQ(edit->GetCommitted(), "OLD     ");
    EXPECT_TRUE(NameEditHistory(0, nullptr));
    EXPECT_EQ(Text(*edit), "MIX     ");
    // Typing NEW over MIX changes the name, so closing the field adds it at the front, without the
    // field's padding blanks.
    Type(*edit, "NEW");
    CloseAll();
    EXPECT_EQ(GetCurrentNameEdit(), nullptr);
    EXPECT_STREQ(history.GetEntry(1), "NEW");
    EXPECT_STREQ(history.GetEntry(2), "MIX");
    EXPECT_STREQ(history.GetEntry(3), "OLD");
}

TEST_F(NameEditTest, HistoryOfOnlyTheCurrentTextChangesNothing)
{
    CUINameEditHistory history(8, 4);
    history.Add("MIX");
    g_setup.history = &history;
    g_setup.source = "MIX";
    CTestNameEdit* edit = Open();
    ASSERT_NE(edit, nullptr);
    const int stores = g_setup.stores;
    // With no other name to step to, nothing is loaded or stored and the index stays 0; closing
    // adds nothing, so entry 2 stays empty.
    EXPECT_TRUE(NameEditHistory(0, nullptr));
    EXPECT_EQ(Text(*edit), "MIX     ");
    EXPECT_EQ(g_setup.stores, stores);
    EXPECT_EQ(edit->GetHistoryIndex(), 0);
    CloseAll();
    EXPECT_STREQ(history.GetEntry(2), "");
}

TEST_F(NameEditTest, PasswordCountsWhatIsEntered)
{
    CTestPassword* pw = Open<CTestPassword>();
    ASSERT_NE(pw, nullptr);
    // The password text is only what was entered, not padded out to six cells.
    EXPECT_EQ(Text(*pw), "");
    Type(*pw, "se");
    EXPECT_EQ(pw->GetEntered(), 2);
    EXPECT_EQ(Text(*pw), "se");
    // The cursor never goes past the entered text.
    EXPECT_FALSE(pw->SetCursorPos(5));
    (void)pw->SetCursorPos(0);
    // Inserting at cell 0 adds a blank and counts it; the two deletes at cell 0 then remove the
    // blank and the s.
    pw->InsertChar();
    EXPECT_EQ(pw->GetEntered(), 3);
    EXPECT_EQ(Text(*pw), " se");
    pw->DeleteChar();
    pw->DeleteChar();
    EXPECT_EQ(Text(*pw), "e");
    pw->ClearAll();
    EXPECT_EQ(pw->GetEntered(), 0);
    EXPECT_EQ(pw->GetCursorPos(), 0);
}

class NameEditDrawTest : public NameEditTest {
protected:
    // fonts is declared before objects, so it is built before objects receives it.
    NameEditDrawTest() : objects(fonts) {}

    SLCDFonts fonts;
    CLCDDrawObjects objects;
    // The same 72 by 14 size as a field, so each cell covers nine columns.
    CHMIOffScreen8 image{72, 14};
    [[nodiscard]] int Count(std::uint8_t colour, int left, int right)
    {
        int n = 0;
        for (int y = 0; y < 14; ++y) {
            for (int x = left; x < right; ++x) {
                n += *image.Device().PixelAddress(x, y) == colour ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(NameEditDrawTest, PasswordShowsOnlyAsterisksWithoutTheFocus)
{
    CTestPassword* pw = Open<CTestPassword>();
    ASSERT_NE(pw, nullptr);
    // Two characters are entered, then the focus is dropped, so the field draws without its
    // cursor.
    Type(*pw, "WW");
    (void)pw->SetCursorPos(0);
    static_cast<CHMICrsGroup*>(window)->SetFocus(nullptr);
    ASSERT_FALSE(pw->HasFocus());
    pw->DrawSelf(image);
    // A reference asterisk drawn with the field's 14-pixel font in the text colour on colour 0;
    // both entered cells must match it pixel for pixel.
    CHMIOffScreen8 star(9, 14);
    star.SetFont(fonts.font14f);
    star.SetColors(CLCDCrsNameEdit::kTextColor, 0);
    star.MoveTo(0, 0);
    star.DrawChar('*');
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 9; ++x) {
            ASSERT_EQ(*image.Device().PixelAddress(x, y), *star.Device().PixelAddress(x, y)) << x << "," << y;
            ASSERT_EQ(*image.Device().PixelAddress(x + 9, y), *star.Device().PixelAddress(x, y)) << x << "," << y;
        }
    }
    // None of the six cells, columns 0 to 53, shows the cursor colour.
    EXPECT_EQ(Count(CLCDCrsNameEdit::kCursorColor, 0, 54), 0);
}

TEST_F(NameEditDrawTest, FocusedFieldMarksTheCursorCell)
{
    g_setup.source = "AB";
    CTestNameEdit* edit = Open();
    ASSERT_NE(edit, nullptr);
    (void)edit->SetCursorPos(1);
    edit->DrawSelf(image);
    // The cursor colour depends on whether the focus is active, so either colour is accepted; cell
    // 1 covers columns 9 to 17, and cell 0 must show neither colour.
    const int marked = Count(edit->HasActiveFocus() ? CLCDCrsNameEdit::kCursorColor
                                                    : CLCDCrsNameEdit::kCursorInactiveColor,
                             9, 18);
    EXPECT_GT(marked, 0);
    EXPECT_EQ(Count(CLCDCrsNameEdit::kCursorColor, 0, 9), 0);
    EXPECT_EQ(Count(CLCDCrsNameEdit::kCursorInactiveColor, 0, 9), 0);
}

TEST(NameEditFrameTest, AdjustedFrameIsCentredForItsCharacterCount)
{
    CHMILayoutBuilder b;
    // The frame is built straight from the stream with no window and becomes the first child of an
    // 800 by 480 parent; its top comes out equal to the second operand, 120.
    b.Add<CHMIPaneRect>(std::int16_t{0}, std::int16_t{0}, std::int16_t{800}, std::int16_t{480}).Children();
    b.Add<CLCDPaneNameEditFrameAdjust>(std::int16_t{5}, std::int16_t{120}, std::int16_t{8}).End().End();
    CHMILayout layout(b.Take());
    std::unique_ptr<CHMIPane> root(BuildStream(&layout));
    ASSERT_NE(root, nullptr);
    CHMIPane* frame = root->GetChildren().Head();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Width(), 89);
    EXPECT_EQ(frame->Height(), 28);
    EXPECT_EQ(frame->GetRect().left, 306);
    EXPECT_EQ(frame->GetRect().top, 120);
}

} // namespace
