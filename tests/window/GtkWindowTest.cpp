// The GTK glue with a real display (run under xvfb-run).

#include "framework/LDrawServices.h"
#include "framework/LFramework.h"
#include "framework/LFrameWnd.h"
#include "framework/LKeyManager.h"
#include "framework/LPaneRoot.h"
#include "framework/LPopupEdit.h"
#include "framework/LPopupList.h"
#include "framework/LWindow.h"
#include "platform/GtkWindowSystem.h"
#include "platform/MyCocoaWindow.h"
#include "platform/MyPopupListView.h"
#include "GtkTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The few toolkit calls that show which window has the focus; declared here
// so that this test needs no toolkit headers.
extern "C" {
// Toolkit calls that show whether a window is on screen and which one is active; the glue's
// widgets are passed in as untyped pointers.
void* gtk_widget_get_window(void* widget);
int gdk_window_is_viewable(void* window);
int gtk_window_is_active(void* window);
void gtk_window_present(void* window);
void gtk_window_set_modal(void* window, int modal);
int gtk_window_get_focus_on_map(void* window);
}

namespace {

// Pixels read back from the view carry a top byte set above the colour that the pane fills with.
constexpr uint32_t kRed = 0xFFFF0000;

class Fill : public LPane {
public:
    Fill(LPane* parent, const LRect& rect, int32_t colour) : LPane(parent, rect), m_colour(colour) {}
    // Fills its whole local rectangle with one colour, which gives the pixel test sharp edges to
    // check.
    void OnDraw(LGraphPort& port) override { port.FillRect(GetLocalRect(), m_colour); }

private:
    int32_t m_colour;
};

class GtkWindowTest : public test::GtkFixture {
protected:
    // Waits, with a deadline, until the view shows the expected pixel.
    static bool WaitForPixel(platform::NativeView& view, int x, int y, uint32_t expected)
    {
        std::vector<uint32_t> pixels;
        // One pixel is read on each poll. A failed read or a wrong size counts as not drawn yet,
        // so the wait ends only on the expected colour or at the deadline.
        return test::ProcessEventsUntil(
            [&] { return view.ReadPixels({x, y, 1, 1}, pixels) && pixels.size() == 1 && pixels[0] == expected; });
    }
};

TEST_F(GtkWindowTest, RealWindowShowsThePaneTreesPixels)
{
    LWindow window({}, nullptr);
    window.SetContentRect(LRect::FromSize(0, 0, 120, 80));
    window.Create();
    LPaneRoot* root = window.GetRootPane();
    // The root is fetched after Create and checked for null before the pane goes into it.
    ASSERT_NE(root, nullptr);
    auto* pane = new Fill(root, LRect::FromSize(30, 20, 16, 12), 0xFF0000);
    window.Show();
    // Refresh asks for the pane to be drawn; WaitForPixel then polls until the drawing reaches the
    // view.
    pane->Refresh();
    platform::NativeView* view = root->GetView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitForPixel(*view, 31, 21, kRed));
    std::vector<uint32_t> pixels;
    // The read is one pixel wider on each side: 18 by 14 from 29,19, while the pane fills x 30 to
    // 45 and y 20 to 31. Index row*18+column: 1*18+1 is 30,20 and 12*18+16 is 45,31, the pane's
    // corners; 0*18+1, 1*18+0, 13*18+16 and 12*18+17 are the pixels just above, left, below and
    // right.
    ASSERT_TRUE(view->ReadPixels({29, 19, 18, 14}, pixels));
    // Inside the pane red; the row and column just outside not.
    EXPECT_EQ(pixels[1 * 18 + 1], kRed);
    EXPECT_EQ(pixels[12 * 18 + 16], kRed);
    EXPECT_NE(pixels[0 * 18 + 1], kRed);
    EXPECT_NE(pixels[1 * 18 + 0], kRed);
    EXPECT_NE(pixels[13 * 18 + 16], kRed);
    EXPECT_NE(pixels[12 * 18 + 17], kRed);
    // Once the window is shown, the key manager is expected to send keys to its root.
    EXPECT_EQ(m_keys->GetTarget(), root);
}

// Shown checked, radio and check buttons draw their marks without the SVG
// image loader, which would bring librsvg and its libraries in for the rest
// of the run. Only under the default theme, whose assets the marks name.
TEST_F(GtkWindowTest, CheckedButtonsDrawWithoutTheSvgLoader)
{
    // rfind at position 0 is a prefix test: the test runs when GTK_THEME is unset or starts with
    // Adwaita, and is skipped for any other theme.
    if (const char* theme = std::getenv("GTK_THEME"); theme != nullptr && std::string(theme).rfind("Adwaita", 0) != 0) {
        GTEST_SKIP() << "another theme";
    }
    auto window = m_windows.CreateFromTemplate(185);
    ASSERT_NE(window, nullptr);
    auto* radio = window->FindControl(1057, platform::ControlKind::kRadioMatrix);
    auto* check = window->FindControl(1062, platform::ControlKind::kCheckBox);
    ASSERT_NE(radio, nullptr);
    ASSERT_NE(check, nullptr);
    // A selected radio cell and a set check box are the states whose marks get drawn.
    ASSERT_TRUE(radio->SelectCellWithTag(3));
    check->SetValue(1);
    window->Show(false);
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return window->IsVisible(); }));
    // Extra event time after the window turns visible, so the marks are drawn before the mappings
    // are read.
    platform::GtkWindowSystem::ProcessEvents(100);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) EXPECT_EQ(line.find("librsvg"), std::string::npos) << line;
}

TEST_F(GtkWindowTest, ScrollingWindowKeepsTheWholeRootReachable)
{
    class Scrolling : public LWindow {
    public:
        Scrolling() : LWindow({}, nullptr) {}
        // Asks the glue to put the root inside a scroll view.
        bool WantsScrollView() const override { return true; }
    };
    Scrolling window;
    window.SetContentRect(LRect::FromSize(0, 0, 300, 200));
    window.Show();
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return window.GetCocoaWindow()->HasScrollView(); }));
    LRect content;
    ASSERT_TRUE(window.GetContentRect(content));
    // The visible content is expected to be no larger than the 300 by 200 asked for, even with the
    // scroll view around it.
    EXPECT_LE(content.Width(), 300);
    EXPECT_LE(content.Height(), 200);
}

TEST_F(GtkWindowTest, TemplateControlsTakeAndGiveValues)
{
    auto window = m_windows.CreateFromTemplate(185);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), "System Setup");
    auto* radio = window->FindControl(1057, platform::ControlKind::kRadioMatrix);
    auto* popup = window->FindControl(1061, platform::ControlKind::kPopUpButton);
    auto* check = window->FindControl(1062, platform::ControlKind::kCheckBox);
    ASSERT_NE(radio, nullptr);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(check, nullptr);
    // A new matrix answers -1 until a cell is chosen; selecting a tag that no cell has answers
    // false.
    EXPECT_EQ(radio->SelectedCellTag(), -1);  // none chosen at first
    EXPECT_TRUE(radio->SelectCellWithTag(3));
    EXPECT_EQ(radio->SelectedCellTag(), 3);
    EXPECT_FALSE(radio->SelectCellWithTag(9));
    // AddItem answers the new item's index, counting from 0.
    EXPECT_EQ(popup->AddItem("24fps"), 0);
    EXPECT_EQ(popup->AddItem("25fps"), 1);
    EXPECT_EQ(popup->SelectedIndex(), -1);
    popup->SelectIndex(1);
    EXPECT_EQ(popup->SelectedIndex(), 1);
    EXPECT_EQ(popup->GetText(), "25fps");
    check->SetValue(1);
    EXPECT_EQ(check->GetValue(), 1);
    popup->SetEnabled(false);
    EXPECT_FALSE(popup->IsEnabled());

    auto zira = m_windows.CreateFromTemplate(138);
    auto* tabs = zira->FindControl(1000, platform::ControlKind::kTabView);
    ASSERT_NE(tabs, nullptr);
    // Tab pages are looked up by index, and a control inside a page through that page's FindChild.
    ASSERT_NE(tabs->TabPage(1), nullptr);
    EXPECT_NE(tabs->TabPage(1)->FindChild(1025, platform::ControlKind::kPopUpButton), nullptr);
    EXPECT_EQ(tabs->SelectedTab(), 0);

    auto progress = m_windows.CreateFromTemplate(146);
    EXPECT_EQ(progress->FindControl(1014, platform::ControlKind::kProgressBar)->Kind(),
              platform::ControlKind::kProgressBar);
    // A number with no template behind it answers null.
    EXPECT_EQ(m_windows.CreateFromTemplate(4711), nullptr);
}

// Ends the dialog from its own queue, as a control's action would.
class TimedDialog : public LFrameDialog {
public:
    // Built from template 163, the same dialog the other tests create.
    TimedDialog() : LFrameDialog(163, nullptr) {}
    bool OnInitDialog() override
    {
        (void)Post(kWmCommand + 1000, 0, 0);
        return LFrameDialog::OnInitDialog();
    }
    LMsgResult Dispatch(LCmdMessage& message) override
    {
        if (message.GetMessage() == kWmCommand + 1000) {
            // OnOK ends the modal run, which the test expects to make DoModal answer 1.
            OnOK();
            return 0;
        }
        return LFrameDialog::Dispatch(message);
    }
};

TEST_F(GtkWindowTest, ModalDialogRunsTheFrameworksQueueAndEndsWithItsResult)
{
    TimedDialog dialog;
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_FALSE(dialog.IsModal());
}

} // namespace

namespace {

TEST_F(GtkWindowTest, DialogsStandOverTheMainWindowAndBoxesCarryTheApplicationsName)
{
    std::unique_ptr<platform::NativeWindow> main = m_windows.CreatePaneWindow({40, 40, 400, 300}, platform::kStyleTitled);
    // Show(false) shows the window without giving it the focus, as
    // AWindowShownWithoutFocusLeavesItWhereItIs checks.
    main->Show(false);
    std::unique_ptr<platform::NativeWindow> dialog = m_windows.CreateFromTemplate(163);
    ASSERT_NE(dialog, nullptr);
    dialog->Show(false);
    auto* glue = dynamic_cast<platform::MyCocoaWindow*>(dialog.get());
    auto* mainGlue = dynamic_cast<platform::MyCocoaWindow*>(main.get());
    ASSERT_NE(glue, nullptr);
    ASSERT_NE(mainGlue, nullptr);
    // A template dialog stands over the main window, and not the other way round.
    EXPECT_TRUE(glue->StandsOver(*mainGlue));
    EXPECT_FALSE(mainGlue->StandsOver(*glue));

    // A sheet's window stands over the parent it is given, not the main window.
    std::unique_ptr<platform::NativeWindow> other = m_windows.CreatePaneWindow({80, 80, 300, 200}, platform::kStyleTitled);
    std::unique_ptr<platform::NativeWindow> sheet = m_windows.CreateFromTemplate(163);
    ASSERT_NE(sheet, nullptr);
    // Given a parent, the sheet stands over that window and not over the main window made earlier.
    sheet->SetParentWindow(*other);
    sheet->Show(false);
    auto* sheetGlue = dynamic_cast<platform::MyCocoaWindow*>(sheet.get());
    auto* otherGlue = dynamic_cast<platform::MyCocoaWindow*>(other.get());
    ASSERT_NE(sheetGlue, nullptr);
    EXPECT_TRUE(sheetGlue->StandsOver(*otherGlue));
    EXPECT_FALSE(sheetGlue->StandsOver(*mainGlue));
    sheet->Close();
    other->Close();

    platform::SetApplicationName("KQ-52 Editor");
    // An empty title falls back to the name set just above; a given title is kept as it is.
    EXPECT_EQ(platform::DescribeMessageBox("Text.", 0, "").title, "KQ-52 Editor");
    EXPECT_EQ(platform::DescribeMessageBox("Text.", 0, "Caution").title, "Caution");
    dialog->Close();
    main->Close();
}

} // namespace

namespace {

void* GtkOf(const platform::NativeWindow& window)
{
    const auto* glue = dynamic_cast<const platform::MyCocoaWindow*>(&window);
    // Null when the window is not GTK glue; the toolkit calls take the widget untyped.
    return glue != nullptr ? static_cast<void*>(glue->Widget()) : nullptr;
}

// Shows the window, waits until it is on screen, then gives it the focus.
bool Focus(platform::NativeWindow& window)
{
    // Showing with focus alone is not relied on: once the window is viewable it is presented, and
    // the wait continues until the toolkit reports it active. Answers false if either wait reaches
    // its deadline.
    window.Show(true);
    if (!test::ProcessEventsUntil([&] {
            void* gdk = gtk_widget_get_window(GtkOf(window));
            return gdk != nullptr && gdk_window_is_viewable(gdk) != 0;
        })) {
        return false;
    }
    gtk_window_present(GtkOf(window));
    return test::ProcessEventsUntil([&] { return gtk_window_is_active(GtkOf(window)) != 0; });
}

TEST_F(GtkWindowTest, AWindowShownWithoutFocusLeavesItWhereItIs)
{
    std::unique_ptr<platform::NativeWindow> main = m_windows.CreatePaneWindow({40, 40, 400, 300}, platform::kStyleTitled);
    ASSERT_TRUE(Focus(*main));
    std::unique_ptr<platform::NativeWindow> tool = m_windows.CreatePaneWindow({40, 400, 300, 50}, platform::kStyleTitled);
    tool->Show(false);
    // A window shown without focus is set not to take the focus when it is mapped.
    EXPECT_EQ(gtk_window_get_focus_on_map(GtkOf(*tool)), 0);
    ASSERT_TRUE(test::ProcessEventsUntil([&] {
        void* gdk = gtk_widget_get_window(GtkOf(*tool));
        return gdk != nullptr && gdk_window_is_viewable(gdk) != 0;
    }));
    // Extra event time for any focus change to happen before the active windows are checked.
    platform::GtkWindowSystem::ProcessEvents(100);
    EXPECT_NE(gtk_window_is_active(GtkOf(*main)), 0);
    EXPECT_EQ(gtk_window_is_active(GtkOf(*tool)), 0);
    tool->Close();
    main->Close();
}

TEST_F(GtkWindowTest, BoxesStandOverTheMainWindowWhenAToolWindowHasTheFocusAndOverAModalDialog)
{
    std::unique_ptr<platform::NativeWindow> main = m_windows.CreatePaneWindow({40, 40, 400, 300}, platform::kStyleTitled);
    ASSERT_TRUE(Focus(*main));
    // DialogParent is the window a box is expected to stand over: here the focused main window.
    EXPECT_EQ(static_cast<void*>(m_windows.DialogParent()), GtkOf(*main));

    std::unique_ptr<platform::NativeWindow> tool = m_windows.CreatePaneWindow({40, 400, 300, 50}, platform::kStyleTitled);
    ASSERT_TRUE(Focus(*tool));
    // A focused tool window does not become the parent; boxes still go over the main window.
    EXPECT_EQ(static_cast<void*>(m_windows.DialogParent()), GtkOf(*main));

    // A dialog being run is what a box opened from it stands over.
    std::unique_ptr<platform::NativeWindow> dialog = m_windows.CreateFromTemplate(163);
    ASSERT_NE(dialog, nullptr);
    // Made modal through the toolkit directly, as a dialog being run would be; once focused, it
    // becomes the parent.
    gtk_window_set_modal(GtkOf(*dialog), 1);
    ASSERT_TRUE(Focus(*dialog));
    EXPECT_EQ(static_cast<void*>(m_windows.DialogParent()), GtkOf(*dialog));
    dialog->Close();
    tool->Close();
    main->Close();
}

struct EditEnds : LPopupEditOwner {
    void OnPopupEditEnd(const LVariString& text, bool committed) override
    {
        // Logs each end of the popup editor, marked commit or cancel, with the final text.
        ends.push_back(std::string(committed ? "commit " : "cancel ") + std::string(text.View()));
    }
    std::vector<std::string> ends;
};

TEST_F(GtkWindowTest, APopupEditorFiltersTypingAndEndsByReturnOrEscape)
{
    LFrameDialog dialog(163, nullptr);
    ASSERT_TRUE(dialog.CreateFromTemplate(163, 0));
    dialog.ShowCocoaWindow(true);
    // A small root on the dialog gives the editor the pane root it opens in; the root records
    // which editor is open.
    LPaneRoot root(&dialog, LRect{0, 0, 10, 10});
    EditEnds owner;
    for (const bool useReturn : {true, false}) {
        SCOPED_TRACE(useReturn);
        // Each pass gets a new editor, opened on "ab" with a limit of 8 characters.
        LPopupEdit edit(owner, root);
        ASSERT_TRUE(edit.Open(LRect{10, 10, 200, 36}, "ab", 8));
        EXPECT_EQ(root.GetPopupEditor(), &edit);
        platform::MyPopupEditField* field = edit.Field();
        ASSERT_NE(field, nullptr);
        // "ab" plus "cdefgh" reaches the limit of 8 exactly.
        field->Type("cdefgh");
        EXPECT_EQ(field->GetText(), "abcdefgh");
        field->Type("i"); // a ninth character is refused
        EXPECT_EQ(field->GetText(), "abcdefgh");
        if (useReturn) {
            field->PressReturn();
        } else {
            field->PressEscape();
        }
        // Either key ends the editor: its field is gone, and the root no longer names it.
        EXPECT_EQ(edit.Field(), nullptr);
        EXPECT_EQ(root.GetPopupEditor(), nullptr);
    }
    // Escape still reports the typed text, marked as cancelled.
    EXPECT_EQ(owner.ends, (std::vector<std::string>{"commit abcdefgh", "cancel abcdefgh"}));
}

} // namespace

namespace {

struct DropdownLog : platform::DropdownEvents {
    // Records the dropdown's choice and close callbacks in the order they arrive.
    void OnDropdownChosen(int index) override { log.push_back("chosen " + std::to_string(index)); }
    void OnDropdownClosed() override { log.push_back("closed"); }
    std::vector<std::string> log;
};

TEST_F(GtkWindowTest, ADropdownOpensAtItsPointAndReportsTheChosenItem)
{
    std::unique_ptr<platform::NativeWindow> window = m_windows.CreatePaneWindow({40, 40, 300, 200}, platform::kStyleTitled);
    window->Show(true);
    // A short run of events before the dropdown opens at a point of the shown window.
    platform::GtkWindowSystem::ProcessEvents(50);
    DropdownLog owner;
    platform::MyDropdownView dropdown(owner, 120);
    for (const char* text : {"24fps", "25fps", "30fps"}) (void)dropdown.AddItem(text);
    ASSERT_TRUE(dropdown.OpenAt(*window, 50, 60));
    EXPECT_TRUE(dropdown.IsOpen());
    // No item is selected when the list opens.
    EXPECT_EQ(dropdown.GetSelection(), -1);
    EXPECT_EQ(dropdown.GetButtonRect().x, 60);
    EXPECT_EQ(dropdown.GetButtonRect().y, 35);
    // Choosing an item reports the choice first and the close after it.
    ASSERT_TRUE(dropdown.ChooseItem(2));
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return !dropdown.IsOpen(); }));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"chosen 2", "closed"}));

    // Leaving the list chooses nothing.
    ASSERT_TRUE(dropdown.OpenAt(*window, 50, 60));
    // Leaving reports only the close, which makes three entries in all.
    dropdown.Leave();
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return !dropdown.IsOpen(); }));
    EXPECT_EQ(owner.log.back(), "closed");
    EXPECT_EQ(owner.log.size(), 3u);
}

TEST_F(GtkWindowTest, APopupMenuItemReportsItsOwnChoice)
{
    std::unique_ptr<platform::NativeWindow> window = m_windows.CreatePaneWindow({40, 40, 300, 200}, platform::kStyleTitled);
    window->Show(true);
    platform::GtkWindowSystem::ProcessEvents(50);
    platform::MyPopupMenuView menu(1);
    std::vector<std::string> chosen;
    // Each item carries its own action, and only the chosen item's action runs.
    platform::MyPopupMenuItem copy(menu, "Copy", [&] { chosen.push_back("copy"); });
    platform::MyPopupMenuItem paste(menu, "Paste", [&] { chosen.push_back("paste"); });
    ASSERT_TRUE(menu.OpenAt(*window, 30, 30));
    EXPECT_EQ(menu.GetButtonRect().x, 25);
    EXPECT_EQ(menu.GetButtonRect().width, 5);
    // GetIndex gives the item's place in the menu, which ChooseItem takes.
    ASSERT_TRUE(menu.ChooseItem(paste.GetIndex()));
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return !menu.IsOpen(); }));
    EXPECT_EQ(chosen, (std::vector<std::string>{"paste"}));
}

} // namespace

namespace {

struct Owner : LDropdownOwner {
    // A framework owner given to the GTK dropdown in place of DropdownEvents; it logs what it
    // hears.
    void OnDropdownSelect(int32_t index) override { log.push_back("select " + std::to_string(index)); }
    void OnDropdownClose() override { log.push_back("close"); }
    std::vector<std::string> log;
};

struct Item : LPopupMenuItem {
    using LPopupMenuItem::LPopupMenuItem;
    // A framework menu item that counts its OnChosen calls.
    void OnChosen() override { ++chosen; }
    int chosen = 0;
};

TEST_F(GtkWindowTest, FrameworkOwnersAndItemsHearTheirLists)
{
    std::unique_ptr<platform::NativeWindow> window = m_windows.CreatePaneWindow({40, 40, 300, 200}, platform::kStyleTitled);
    window->Show(true);
    platform::GtkWindowSystem::ProcessEvents(50);

    Owner owner;
    platform::MyDropdownView dropdown(owner, 60);
    (void)dropdown.AddItem("A");
    (void)dropdown.AddItem("B");
    ASSERT_TRUE(dropdown.OpenAt(*window, 20, 40));
    ASSERT_TRUE(dropdown.ChooseItem(1));
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return !dropdown.IsOpen(); }));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"select 1", "close"}));

    Item first("First");
    Item second("Second");
    platform::MyPopupMenuView menu(80);
    // The items are expected in the order of the AddTo calls, which makes First index 0.
    first.AddTo(menu);
    second.AddTo(menu);
    EXPECT_EQ(menu.ItemCount(), 2);
    ASSERT_TRUE(menu.OpenAt(*window, 20, 40));
    ASSERT_TRUE(menu.ChooseItem(0));
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return !menu.IsOpen(); }));
    // Choosing index 0 reaches only the first item.
    EXPECT_EQ(first.chosen, 1);
    EXPECT_EQ(second.chosen, 0);
}

} // namespace
