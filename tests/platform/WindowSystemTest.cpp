/*
 * Checks the platform's window-side descriptions and the headless window system that runs them
 * without a display. DescribeMessageBox turns text, flags and title into buttons, a style and a
 * message split. WithExtension fixes save names, and the template table gives numbered windows
 * with tagged controls. HeadlessWindowSystem builds windows from those templates and answers
 * message boxes and file panels from queued scripted answers, recording each box it is shown.
 */
#include "platform/WindowSystem.h"

#include "platform/HeadlessWindowSystem.h"
#include "platform/WindowTemplate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Expected buttons as title and result pairs, in the order the box lists them.
struct BoxCase {
    std::uint32_t flags;
    std::vector<std::pair<std::string, int>> buttons;
    platform::AlertStyle style;
};

TEST(WindowSystemTest, MessageBoxButtonsAndStyleFollowTheFlags)
{
    using S = platform::AlertStyle;
    // Each row pairs a flags value with the exact buttons, results and style that
    // DescribeMessageBox must produce for it; 0x45 must still fall back to a lone OK.
    const BoxCase cases[] = {
        { 0x00, { { "OK", 1 } }, S::kInformational },
        { 0x21, { { "OK", 1 }, { "Cancel", 2 } }, S::kInformational },
        { 0x33, { { "Yes", 6 }, { "No", 7 }, { "Cancel", 2 } }, S::kCritical },
        { 0x04, { { "Yes", 6 }, { "No", 7 } }, S::kInformational },
        { 0x10, { { "OK", 1 } }, S::kCritical },
        { 0x02, { { "OK", 1 } }, S::kInformational },
        { 0x45, { { "OK", 1 } }, S::kInformational },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const auto box = platform::DescribeMessageBox("Text", c.flags, "");
        std::vector<std::pair<std::string, int>> buttons;
        // Titles are turned into std::string, so the gathered list compares directly with the
        // expected vector and prints whole on mismatch.
        for (const auto& button : box.buttons)
            buttons.emplace_back(std::string(button.title), button.result);
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(box.style, c.style);
    }
}

TEST(WindowSystemTest, MessageBoxTextSplitsAtTheFirstBlankLine)
{
    // Only the first blank line splits the text: later blank lines stay inside the informative
    // part, and a single newline does not split at all.
    auto box = platform::DescribeMessageBox("First sentence.\n\nSecond sentence.\n\nThird.", 0, "Caution");
    EXPECT_EQ(box.message, "First sentence.");
    EXPECT_EQ(box.informative, "Second sentence.\n\nThird.");
    EXPECT_EQ(box.title, "Caution");
    box = platform::DescribeMessageBox("One line.\nAnother.", 0, "");
    EXPECT_EQ(box.message, "One line.\nAnother.");
    EXPECT_TRUE(box.informative.empty());
}

TEST(WindowSystemTest, SaveNamesGetTheExtension)
{
    // The extension is appended unless the name already ends with it, compared case-insensitively.
    // A different extension is kept and the new one added after it. A name that is only ".q5pj"
    // still gets the extension, and an empty extension leaves the path as it is.
    EXPECT_EQ(platform::WithExtension("/tmp/show", "q5pj"), "/tmp/show.q5pj");
    EXPECT_EQ(platform::WithExtension("/tmp/show.q5pj", "q5pj"), "/tmp/show.q5pj");
    EXPECT_EQ(platform::WithExtension("/tmp/show.Q5PJ", "q5pj"), "/tmp/show.Q5PJ");
    EXPECT_EQ(platform::WithExtension("/tmp/show.txt", "q5pj"), "/tmp/show.txt.q5pj");
    EXPECT_EQ(platform::WithExtension("/tmp/.q5pj", "q5pj"), "/tmp/.q5pj.q5pj");
    EXPECT_EQ(platform::WithExtension("/tmp/show", ""), "/tmp/show");
}

TEST(WindowSystemTest, TemplatesHaveTheApplicationsNumbersAndTags)
{
    std::set<int> numbers;
    for (const auto& entry : platform::WindowTemplates()) {
        // The insert reports false on a repeated number, so a duplicate entry in the table fails
        // here with its number shown.
        EXPECT_TRUE(numbers.insert(entry.number).second) << entry.number;
    }
    EXPECT_EQ(numbers, (std::set<int> { 100, 128, 138, 139, 144, 146, 153, 161, 163, 185, 186 }));
    EXPECT_EQ(platform::FindWindowTemplate(999), nullptr);
    const auto* main = platform::FindWindowTemplate(128);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->windowClass, platform::WindowClass::kPaneWindow);

    struct TagCase {
        int window;
        int tag;
        platform::ControlKind kind;
    };
    using K = platform::ControlKind;
    // Each row names a template, a control tag and kind. The headless system builds that template,
    // and FindControl must return a control of exactly that kind for the tag.
    const TagCase tags[] = {
        { 100, 1047, K::kLabel },
        { 139, 1003, K::kCheckBox },
        { 139, 1035, K::kRadioMatrix },
        { 139, 1055, K::kRadioMatrix },
        { 144, 1009, K::kRadioMatrix },
        { 144, 1018, K::kSlider },
        { 146, 1015, K::kProgressBar },
        { 161, 1040, K::kLabel },
        { 163, 1046, K::kCheckBox },
        { 185, 1057, K::kRadioMatrix },
        { 185, 1061, K::kPopUpButton },
        { 185, 1065, K::kCheckBox },
        { 138, 1000, K::kTabView },
        { 186, 2, K::kButton },
    };
    platform::HeadlessWindowSystem windows;
    for (const auto& c : tags) {
        SCOPED_TRACE(std::to_string(c.window) + " " + std::to_string(c.tag));
        auto window = windows.CreateFromTemplate(c.window);
        ASSERT_NE(window, nullptr);
        auto* control = window->FindControl(c.tag, c.kind);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Kind(), c.kind);
    }
}

TEST(WindowSystemTest, ProgressTemplateAnswersTag1014ByKind)
{
    platform::HeadlessWindowSystem windows;
    auto window = windows.CreateFromTemplate(146);
    ASSERT_NE(window, nullptr);
    // Template 146 holds two controls under tag 1014, a label and a progress bar; the kind
    // argument alone picks which one is found.
    EXPECT_EQ(window->FindControl(1014, platform::ControlKind::kLabel)->Kind(), platform::ControlKind::kLabel);
    EXPECT_EQ(
        window->FindControl(1014, platform::ControlKind::kProgressBar)->Kind(), platform::ControlKind::kProgressBar);
}

TEST(WindowSystemTest, TabPagesHoldTheirOwnControls)
{
    platform::HeadlessWindowSystem windows;
    auto window = windows.CreateFromTemplate(138);
    auto* tabs = window->FindControl(1000, platform::ControlKind::kTabView);
    ASSERT_NE(tabs, nullptr);
    // The window-level search does not descend into tab pages: tag 1025 is found only through a
    // page's own FindChild. Each page holds a distinct control under it, and TabPage past the last
    // page gives null.
    EXPECT_EQ(window->FindControl(1025, platform::ControlKind::kPopUpButton), nullptr);
    auto* portA = tabs->TabPage(0);
    auto* portB = tabs->TabPage(1);
    ASSERT_NE(portA, nullptr);
    ASSERT_NE(portB, nullptr);
    EXPECT_EQ(tabs->TabPage(2), nullptr);
    auto* popupA = portA->FindChild(1025, platform::ControlKind::kPopUpButton);
    auto* popupB = portB->FindChild(1025, platform::ControlKind::kPopUpButton);
    ASSERT_NE(popupA, nullptr);
    EXPECT_NE(popupA, popupB);
}

TEST(WindowSystemTest, HeadlessAnswersComeFromTheScript)
{
    platform::HeadlessWindowSystem windows;
    // With no queued answer, a message box answers 0 and a file panel answers false. A queued
    // answer is used by the next run, and every box is recorded, answered or not.
    EXPECT_EQ(windows.RunMessageBox(platform::DescribeMessageBox("x", 0x21, "")), 0);
    windows.QueueMessageBoxAnswer(6);
    EXPECT_EQ(windows.RunMessageBox(platform::DescribeMessageBox("y", 0x33, "")), 6);
    ASSERT_EQ(windows.MessageBoxes().size(), 2u);
    EXPECT_EQ(windows.MessageBoxes()[1].message, "y");

    std::string path;
    EXPECT_FALSE(windows.RunFilePanel({ true, "q5pj", "" }, path));
    windows.QueueFilePanelAnswer("/tmp/show");
    EXPECT_TRUE(windows.RunFilePanel({ true, "q5pj", "" }, path));
    // The scripted path comes back with the panel's extension appended, as WithExtension does.
    EXPECT_EQ(path, "/tmp/show.q5pj");
}

} // namespace
