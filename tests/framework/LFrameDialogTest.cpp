/*
 * Drives dialogs, frame windows, message boxes and file panels through a headless window system
 * and a manual run loop. DialogTest's Drive installs a modal driver. When DoModal runs, the driver
 * acts on the window as a user would and then runs the queued commands, so each test's checks
 * happen inside the modal run before DoModal returns. Dialog items are bound in DoDataExchange,
 * filled in OnInitDialog and read back by UpdateData. Frames come from numbered templates and post
 * create, size and timer messages, and sheets run without a modal loop and report their result to
 * a callback.
 */
#include "framework/LFrameWnd.h"

#include "framework/LDrawServices.h"
#include "framework/LFileDialog.h"
#include "framework/LMessageBox.h"
#include "DrawTestSupport.h"
#include "WindowTestSupport.h"
#include "platform/BitmapContext.h"

#include <string>
#include <vector>

namespace {

class DialogTest : public test::WindowFixture {
protected:
    // The "user" acts on the dialog; then its queued commands run.
    void Drive(std::function<void(platform::HeadlessWindow&)> act)
    {
        // The driver is stored and called later from DoModal, so act is moved into the lambda
        // rather than captured by reference.
        m_windows.SetModalDriver([this, act = std::move(act)](platform::HeadlessWindow& window) {
            act(window);
            // Running pending work after the user's act lets the posted OK or Cancel reach the
            // dialog before the modal run ends.
            m_loop.RunPending();
        });
    }

    // m_folder comes before m_draw, so the folder exists when the drawing services are built over
    // it.
    std::filesystem::path m_folder = test::TempDir("dialogs");
    LDrawServices m_draw{m_folder.string()};
};

TEST_F(DialogTest, ReturnAnswersOkAndClosingAnswersTheStoredResult)
{
    {
        LFrameDialog dialog(163, nullptr);
        Drive([](platform::HeadlessWindow& window) { window.UserPressReturn(); });
        // Return answers 1, while closing the window and Escape both answer 2, and the dialog is
        // no longer modal once DoModal has returned.
        EXPECT_EQ(dialog.DoModal(), 1);
        EXPECT_FALSE(dialog.IsModal());
    }
    {
        LFrameDialog dialog(163, nullptr);
        Drive([](platform::HeadlessWindow& window) { window.UserClose(); });
        EXPECT_EQ(dialog.DoModal(), 2);
    }
    {
        LFrameDialog dialog(163, nullptr);
        Drive([](platform::HeadlessWindow& window) { window.UserPressEscape(); });
        EXPECT_EQ(dialog.DoModal(), 2);
    }
    // Closed windows are freed only when released, and after that none remain.
    m_windows.ReleaseClosedWindows();
    EXPECT_TRUE(m_windows.LiveWindows().empty());
}

TEST_F(DialogTest, RefusedInitAnswersZero)
{
    class Refusing : public LFrameDialog {
    public:
        Refusing() : LFrameDialog(163, nullptr) {}
        bool OnInitDialog() override { return false; }
    };
    Refusing dialog;
    // A refused OnInitDialog ends DoModal with 0 before any modal run starts.
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(m_windows.ModalRuns(), 0);
}

class SetupDialog : public LFrameDialog {
public:
    SetupDialog() : LFrameDialog(185, nullptr) {}
    void DoDataExchange(LFrameDlgDataXchg& exchange) override
    {
        // Radio 1057 shows choice and check box 1062 shows send; OnOK's UpdateData(true) copies
        // the user's changes back into them.
        BindRadio(exchange, 1057, choice);
        BindInt(exchange, 1062, send);
        popup.Attach(exchange, 1061);
        // No control has id 4242, and 1062 is the check box rather than a pop-up, so both items
        // are left without a control.
        missing.Attach(exchange, 4242);
        wrongKind.Attach(exchange, 1062);
    }
    bool OnInitDialog() override
    {
        // The base call comes first, so the bound controls already show the variables when the
        // pop-up is filled.
        LFrameDialog::OnInitDialog();
        popup.AddItem("24fps");
        popup.AddItem("25fps");
        popup.SetSelection(1);
        return true;
    }
    void OnOK() override
    {
        // The controls are read into the variables before the base OnOK ends the dialog.
        UpdateData(true);
        LFrameDialog::OnOK();
    }

    int32_t choice = 3;
    int32_t send = 1;
    LDialogItemComboBox popup;
    LDialogItemComboBox missing;
    LDialogItemComboBox wrongKind;
};

TEST_F(DialogTest, ItemsShowTheVariablesAndReadTheUsersChoicesBack)
{
    SetupDialog dialog;
    Drive([&dialog](platform::HeadlessWindow& window) {
        auto* radio = window.Control(1057);
        auto* check = window.Control(1062);
        ASSERT_NE(radio, nullptr);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(radio->SelectedCellTag(), 3);
        EXPECT_EQ(check->GetValue(), 1);
        EXPECT_EQ(dialog.popup.GetCount(), 2);
        EXPECT_EQ(dialog.popup.GetSelection(), 1);
        EXPECT_EQ(dialog.missing.GetControl(), nullptr);
        EXPECT_EQ(dialog.wrongKind.GetControl(), nullptr);
        dialog.missing.SetSelection(0);  // an empty item ignores everything
        EXPECT_EQ(dialog.missing.GetSelection(), -1);
        radio->UserSelectCell(1);
        check->UserClick();
        window.UserPressReturn();
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    // The user picked cell 1, and the click turned the check from 1 to 0.
    EXPECT_EQ(dialog.choice, 1);
    EXPECT_EQ(dialog.send, 0);
}

TEST_F(DialogTest, ProgressAndSliderItemsStartAtZero)
{
    class Progress : public LFrameDialog {
    public:
        Progress() : LFrameDialog(146, nullptr) {}
        void DoDataExchange(LFrameDlgDataXchg& exchange) override
        {
            bar.Attach(exchange, 1014);
            // Both items use id 1014, and the label's text reads back as what SetControlText
            // wrote.
            label.Attach(exchange, 1014);
            SetControlText(exchange, 1014, "Scene");
        }
        LDialogItemProgress bar;
        LDialogItemStatic label;
    };
    Progress dialog;
    Drive([&dialog](platform::HeadlessWindow& window) {
        auto* bar = static_cast<platform::HeadlessControl*>(dialog.bar.GetControl());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->Kind(), platform::ControlKind::kProgressBar);
        // A new bar is indeterminate until SetRange gives it bounds.
        EXPECT_TRUE(bar->IsIndeterminate());
        dialog.bar.SetRange(0, 10);
        EXPECT_FALSE(bar->IsIndeterminate());
        dialog.bar.SetDoubleValue(4);
        EXPECT_EQ(dialog.bar.GetDoubleValue(), 4);
        LVariString text;
        dialog.label.GetText(text);
        EXPECT_EQ(text.ToUTF8(), "Scene");
        window.UserPressEscape();
    });
    EXPECT_EQ(dialog.DoModal(), 2);
}

TEST_F(DialogTest, TabPagesBindTheirOwnItemsAndShowImages)
{
    class Zira : public LFrameDialog {
    public:
        Zira() : LFrameDialog(138, nullptr) {}
        void DoDataExchange(LFrameDlgDataXchg& exchange) override
        {
            tabs.Attach(exchange, 1000);
            // The exchange for the second tab binds the following items to controls in that page
            // only.
            portB = std::make_unique<LFrameDlgDataXchgTab>(tabs.GetTabView(1));
            picture.Attach(*portB, 1026);
            model.Attach(*portB, 1025);
            // BindInt shows inputs in a label, which reads back as the text "24".
            BindInt(*portB, 1019, inputs);
        }
        LDialogItemTabView tabs;
        std::unique_ptr<LFrameDlgDataXchgTab> portB;
        LDialogItemStatic picture;
        LDialogItemComboBox model;
        int32_t inputs = 24;
    };
    std::vector<uint32_t> pixels(6 * 4, 0xFF112233);
    // A 6x4 opaque image has rows of 6 pixels at 4 bytes, 24 bytes each; it is saved and
    // registered as image 150 for the picture item.
    auto surface = platform::ImageSurface::WrapARGB(pixels.data(), 6, 4, 6 * 4);
    ASSERT_TRUE(surface && surface->SavePng((m_folder / "Unit.png").string()));
    m_draw.Images().Register(150, "Unit.png", false);

    Zira dialog;
    Drive([&](platform::HeadlessWindow& window) {
        ASSERT_NE(dialog.picture.GetImageView(), nullptr);
        // Setting the image shows its width, 6, and setting null clears the view back to width 0.
        dialog.picture.SetImage(&m_draw.Images().Get(150));
        auto* view = static_cast<platform::HeadlessControl*>(dialog.picture.GetImageView());
        EXPECT_EQ(view->ImageWidth(), 6);
        dialog.picture.SetImage(nullptr);
        EXPECT_EQ(view->ImageWidth(), 0);
        EXPECT_EQ(dialog.model.AddItem("NB-26"), 0);
        EXPECT_EQ(dialog.tabs.GetSelection(), 0);
        auto* tabs = window.Control(1000);
        tabs->UserSelectTab(1);
        EXPECT_EQ(dialog.tabs.GetSelection(), 1);
        auto* count = static_cast<platform::HeadlessControl*>(tabs->TabPage(1)->FindChild(1019, platform::ControlKind::kLabel));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->GetText(), "24");
        // Port A's controls are other controls.
        EXPECT_NE(tabs->TabPage(0)->FindChild(1025, platform::ControlKind::kPopUpButton), dialog.model.GetControl());
        window.UserPressReturn();
    });
    EXPECT_EQ(dialog.DoModal(), 1);
}

TEST_F(DialogTest, LabelsAndPopupsMadeInCodeLeaveWithTheirItems)
{
    class Slots : public LFrameDialog {
    public:
        Slots() : LFrameDialog(153, nullptr) {}
        bool OnInitDialog() override
        {
            label = std::make_unique<LDialogItemStatic>();
            // The label is given the edges 10,10 to 90,30, and its control reads back as origin
            // 10,10 with size 80 by 20.
            label->CreateLabel("Slot 1", {10, 10, 90, 30}, *this);
            return LFrameDialog::OnInitDialog();
        }
        std::unique_ptr<LDialogItemStatic> label;
    };
    Slots dialog;
    platform::HeadlessControl* made = nullptr;
    Drive([&](platform::HeadlessWindow& window) {
        made = static_cast<platform::HeadlessControl*>(dialog.label->GetControl());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetText(), "Slot 1");
        EXPECT_EQ(made->Rect(), (platform::IntRect{10, 10, 80, 20}));
        // Destroying the item removes its control from the window.
        dialog.label.reset();
        EXPECT_TRUE(made->IsRemoved());
        window.UserPressReturn();
    });
    EXPECT_EQ(dialog.DoModal(), 1);
}

TEST_F(DialogTest, FrameFromTemplateTakesItsSizeTitleAndStyle)
{
    class Frame : public LFrameWnd {
    public:
        Frame() : LFrameWnd(nullptr, nullptr) {}
        const LMessageMap* GetMessageMap() const override { return LFrameWnd::GetMessageMap(); }
        LMsgResult Dispatch(LCmdMessage& message) override
        {
            messages.push_back(message.GetMessage());
            return LFrameWnd::Dispatch(message);
        }
        std::vector<int32_t> messages;
    };
    Frame frame;
    EXPECT_TRUE(frame.CreateFromTemplate(128, 0xFE0000));
    EXPECT_EQ(frame.GetTemplateNumber(), 128);
    EXPECT_EQ(frame.GetTitle().ToUTF8(), "KQ-52 Editor");
    EXPECT_TRUE(frame.WantsScrollView());
    // The four low style bits together make 15.
    EXPECT_EQ(frame.GetStyle(), 1u | 2u | 4u | 8u);
    LRect content;
    ASSERT_TRUE(frame.GetContentRect(content));
    EXPECT_EQ(content.Size(), (LSize{965, 685}));
    // Until the loop runs, Dispatch has seen nothing; afterwards only message 1 has arrived.
    EXPECT_TRUE(frame.messages.empty());  // the create message is posted
    m_loop.RunPending();
    EXPECT_EQ(frame.messages, (std::vector<int32_t>{1}));
    EXPECT_TRUE(frame.CanClose());
}

TEST_F(DialogTest, ResizedFrameGetsASizeMessage)
{
    class Frame : public LFrameWnd {
    public:
        Frame() : LFrameWnd(nullptr, nullptr) {}
        const LMessageMap* GetMessageMap() const override
        {
            static constexpr LMsgMapEntry entries[] = {MsgOnSize<&Frame::OnSize>()};
            // The map chains to the frame's own map, so messages without an entry here still reach
            // it.
            static const LMessageMap map{LFrameWnd::GetMessageMap(), entries};
            return &map;
        }
        void OnSize(uint32_t type, int32_t width, int32_t height)
        {
            sizes.push_back(LSize{width, height});
            EXPECT_EQ(type, 0u);
        }
        std::vector<LSize> sizes;
    };
    Frame frame;
    ASSERT_TRUE(frame.CreateFromTemplate(128, 0xFE0000));
    // Resizing the headless window delivers one size message at once, with type 0 and the new
    // size.
    static_cast<platform::HeadlessWindow*>(frame.GetCocoaWindow())->UserResize(500, 400);
    EXPECT_EQ(frame.sizes, (std::vector<LSize>{{500, 400}}));
}

TEST_F(DialogTest, FrameTimerPostsTimerMessages)
{
    class Frame : public LFrameWnd {
    public:
        Frame() : LFrameWnd(nullptr, nullptr) {}
        LMsgResult Dispatch(LCmdMessage& message) override
        {
            if (message.GetMessage() == kWmTimer) ++ticks;
            return LFrameWnd::Dispatch(message);
        }
        int ticks = 0;
    };
    Frame frame;
    frame.SetTimer(0, 10);
    m_loop.RunPending();  // the first firing is immediate, then its message runs
    m_loop.RunPending();
    // After two RunPending calls one tick has arrived.
    EXPECT_EQ(frame.ticks, 1);
    m_loop.Advance(30);
    m_loop.RunPending();
    // 30 at an interval of 10 adds three firings, each posting a message that the next RunPending
    // runs: 1 + 3 = 4.
    EXPECT_EQ(frame.ticks, 4);
    frame.KillTimer(0);
    m_loop.Advance(30);
    m_loop.RunPending();
    // After KillTimer, more time brings no more ticks.
    EXPECT_EQ(frame.ticks, 4);
}

TEST_F(DialogTest, UnknownTemplateGivesAPlainWindowOfTheDefaultSize)
{
    LFrameWnd frame(nullptr, nullptr);
    EXPECT_TRUE(frame.CreateFromTemplate(4711, 0));
    LRect content;
    ASSERT_TRUE(frame.GetContentRect(content));
    // A template number with no template still creates a window, 100 by 200, without a scroll
    // view.
    EXPECT_EQ(content.Size(), (LSize{100, 200}));
    EXPECT_FALSE(frame.WantsScrollView());
}

TEST_F(DialogTest, MessageBoxesAnswerTheirButtons)
{
    // Only the next message box uses the queued answer; the second box, with none queued, answers
    // 0.
    m_windows.QueueMessageBoxAnswer(7);
    EXPECT_EQ(ShowMessageBox("Locked data exist.\n\nInitialize them?", 0x33, "Caution"), 7);
    EXPECT_EQ(ShowMessageBox("Closed.", 0x21, nullptr), 0);
    ASSERT_EQ(m_windows.MessageBoxes().size(), 2u);
    const auto& first = m_windows.MessageBoxes()[0];
    // The text is split at the blank line into the message and the informative part.
    EXPECT_EQ(first.message, "Locked data exist.");
    EXPECT_EQ(first.informative, "Initialize them?");
    EXPECT_EQ(first.title, "Caution");
    ASSERT_EQ(first.buttons.size(), 3u);
    EXPECT_EQ(first.style, platform::AlertStyle::kCritical);
    EXPECT_EQ(m_windows.MessageBoxes()[1].buttons.size(), 2u);
}

TEST_F(DialogTest, FilePanels)
{
    LFileDialog save;
    save.Init(false, "q5pj", "Untitled.q5pj");
    m_windows.QueueFilePanelAnswer("/tmp/show");
    // The answered path has no extension, and GetPath adds the requested one.
    EXPECT_EQ(save.DoModal(), 1);
    EXPECT_EQ(save.GetPath().ToUTF8(), "/tmp/show.q5pj");
    EXPECT_TRUE(m_windows.FilePanels().back().save);
    EXPECT_EQ(m_windows.FilePanels().back().extension, "q5pj");

    LFileDialog open;
    open.Init(true, ".q5pj", "");
    // With no answer queued, the open panel answers 2.
    EXPECT_EQ(open.DoModal(), 2);
    EXPECT_FALSE(m_windows.FilePanels().back().save);
}

TEST(LFileDialogPathTest, SplitPathAndFileName)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    };
    // The extension is split at the last dot of the file name only: a dot in a folder name or a
    // leading dot gives no extension, and from archive.tar.gz only gz is taken.
    const Case cases[] = {
        {"/home/user/show.q5pj", "/home/user", "show", "q5pj"},
        {"show.q5pj", "", "show", "q5pj"},
        {"/a/b.c/name", "/a/b.c", "name", ""},
        {"/a/.hidden", "/a", ".hidden", ""},
        {"/a/archive.tar.gz", "/a", "archive.tar", "gz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LVariString folder, name, extension;
        SplitPath(c.path, &folder, &name, &extension);
        EXPECT_EQ(folder.ToUTF8(), c.folder);
        EXPECT_EQ(name.ToUTF8(), c.name);
        EXPECT_EQ(extension.ToUTF8(), c.extension);
    }
    LVariString name;
    // Null out-pointers are skipped, so only the name is filled.
    SplitPath("/x/y.z", nullptr, &name, nullptr);
    EXPECT_EQ(name.ToUTF8(), "y");
    GetFileName("/home/user/show.q5pj", name);
    EXPECT_EQ(name.ToUTF8(), "show.q5pj");

    const std::string longName(2000, 'n');
    SplitPath(("/d/" + longName + ".e").c_str(), nullptr, &name, nullptr);
    // A 2000-character name comes back cut to 1023 characters.
    EXPECT_EQ(name.ToUTF8().size(), 1023u);
}

} // namespace

namespace {

// Counts its own deletion.
class SheetDialog : public LFrameDialog {
public:
    // The count is held by reference, so it must outlive the dialog; the test reads it after the
    // sheet has deleted the dialog.
    SheetDialog(int& deleted) : LFrameDialog(163, nullptr), m_deleted(deleted) {}
    ~SheetDialog() override { ++m_deleted; }

private:
    int& m_deleted;
};

class SheetTest : public test::WindowFixture {
protected:
    LDrawServices m_draw;
};

TEST_F(SheetTest, ASheetAnswersAtOnceAndEndsItselfWithTheResult)
{
    LWindow parent({}, nullptr);
    parent.SetContentRect(LRect::FromSize(0, 0, 200, 100));
    parent.Show();
    struct SCase {
        const char* name;
        void (*act)(platform::HeadlessWindow&);
        int32_t result;
    };
    const SCase cases[] = {
        {"OK", [](platform::HeadlessWindow& w) { w.UserPressReturn(); }, 1},
        {"Cancel", [](platform::HeadlessWindow& w) { w.UserPressEscape(); }, 2},
        {"closed", [](platform::HeadlessWindow& w) { w.UserClose(); }, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        int deleted = 0;
        std::vector<int32_t> results;
        // The sheet takes ownership of the dialog, and the callback receives the result when the
        // sheet ends.
        ASSERT_TRUE(LFrameDialog::BeginSheet(std::make_unique<SheetDialog>(deleted), parent,
                                             [&](int32_t result) { results.push_back(result); }));
        // BeginSheet returns at once with the sheet shown on the parent, and no modal run takes
        // place.
        EXPECT_EQ(m_windows.ModalRuns(), 0);
        platform::HeadlessWindow* sheet = m_windows.LastWindow();
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->IsVisible());
        EXPECT_EQ(sheet->GetParentWindow(), parent.GetCocoaWindow());
        EXPECT_EQ(deleted, 0);
        c.act(*sheet);
        m_loop.RunPending();
        // Once the pending commands have run and the closed windows are released, the callback has
        // received the result and the dialog has been deleted exactly once.
        m_windows.ReleaseClosedWindows();
        EXPECT_EQ(results, (std::vector<int32_t>{c.result}));
        EXPECT_EQ(deleted, 1);
    }
}

} // namespace
