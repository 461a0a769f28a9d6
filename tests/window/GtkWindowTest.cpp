// The GTK glue with a real display (run under xvfb-run).

#include "framework/LDrawServices.h"
#include "framework/LFramework.h"
#include "framework/LFrameWnd.h"
#include "framework/LKeyManager.h"
#include "framework/LPaneRoot.h"
#include "framework/LWindow.h"
#include "platform/GtkWindowSystem.h"
#include "GtkTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kRed = 0xFFFF0000;

class Fill : public LPane {
public:
    Fill(LPane* parent, const LRect& rect, int32_t colour) : LPane(parent, rect), m_colour(colour) {}
    void OnDraw(LGraphPort& port) override { port.FillRect(GetLocalRect(), m_colour); }

private:
    int32_t m_colour;
};

class GtkWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_display = test::OpenDisplay(); }

    void SetUp() override
    {
        if (!s_display) GTEST_SKIP() << "no display";
        m_services = std::make_unique<LFrameworkServices>();
        m_services->StartMainThread();
        m_keys = std::make_unique<LKeyManager>(m_services->PeriodicalService());
        platform::InstallWindowSystem(&m_windows);
    }

    void TearDown() override
    {
        platform::InstallWindowSystem(nullptr);
        platform::GtkWindowSystem::ProcessEvents(20);
    }

    // Waits, with a deadline, until the view shows the expected pixel.
    static bool WaitForPixel(platform::NativeView& view, int x, int y, uint32_t expected)
    {
        std::vector<uint32_t> pixels;
        return test::ProcessEventsUntil(
            [&] { return view.ReadPixels({x, y, 1, 1}, pixels) && pixels.size() == 1 && pixels[0] == expected; });
    }

    static inline bool s_display = false;
    LDrawServices m_draw;
    platform::GtkWindowSystem m_windows;
    std::unique_ptr<LFrameworkServices> m_services;
    std::unique_ptr<LKeyManager> m_keys;
};

TEST_F(GtkWindowTest, RealWindowShowsThePaneTreesPixels)
{
    LWindow window({}, nullptr);
    window.SetContentRect(LRect::FromSize(0, 0, 120, 80));
    window.Create();
    LPaneRoot* root = window.GetRootPane();
    ASSERT_NE(root, nullptr);
    auto* pane = new Fill(root, LRect::FromSize(30, 20, 16, 12), 0xFF0000);
    window.Show();
    pane->Refresh();
    platform::NativeView* view = root->GetView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitForPixel(*view, 31, 21, kRed));
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(view->ReadPixels({29, 19, 18, 14}, pixels));
    // Inside the pane red; the row and column just outside not.
    EXPECT_EQ(pixels[1 * 18 + 1], kRed);
    EXPECT_EQ(pixels[12 * 18 + 16], kRed);
    EXPECT_NE(pixels[0 * 18 + 1], kRed);
    EXPECT_NE(pixels[1 * 18 + 0], kRed);
    EXPECT_NE(pixels[13 * 18 + 16], kRed);
    EXPECT_NE(pixels[12 * 18 + 17], kRed);
    EXPECT_EQ(m_keys->GetTarget(), root);
}

TEST_F(GtkWindowTest, ScrollingWindowKeepsTheWholeRootReachable)
{
    class Scrolling : public LWindow {
    public:
        Scrolling() : LWindow({}, nullptr) {}
        bool WantsScrollView() const override { return true; }
    };
    Scrolling window;
    window.SetContentRect(LRect::FromSize(0, 0, 300, 200));
    window.Show();
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return window.GetCocoaWindow()->HasScrollView(); }));
    LRect content;
    ASSERT_TRUE(window.GetContentRect(content));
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
    EXPECT_EQ(radio->SelectedCellTag(), -1);  // none chosen at first
    EXPECT_TRUE(radio->SelectCellWithTag(3));
    EXPECT_EQ(radio->SelectedCellTag(), 3);
    EXPECT_FALSE(radio->SelectCellWithTag(9));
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
    ASSERT_NE(tabs->TabPage(1), nullptr);
    EXPECT_NE(tabs->TabPage(1)->FindChild(1025, platform::ControlKind::kPopUpButton), nullptr);
    EXPECT_EQ(tabs->SelectedTab(), 0);

    auto progress = m_windows.CreateFromTemplate(146);
    EXPECT_EQ(progress->FindControl(1014, platform::ControlKind::kProgressBar)->Kind(),
              platform::ControlKind::kProgressBar);
    EXPECT_EQ(m_windows.CreateFromTemplate(4711), nullptr);
}

// Ends the dialog from its own queue, as a control's action would.
class TimedDialog : public LFrameDialog {
public:
    TimedDialog() : LFrameDialog(163, nullptr) {}
    bool OnInitDialog() override
    {
        (void)Post(kWmCommand + 1000, 0, 0);
        return LFrameDialog::OnInitDialog();
    }
    LMsgResult Dispatch(LCmdMessage& message) override
    {
        if (message.GetMessage() == kWmCommand + 1000) {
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
