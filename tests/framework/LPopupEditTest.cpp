/*
 * Tests the popup edit's byte filter, length limit and key handling. A style decides for each byte
 * whether it is allowed, and FilterText copies only the allowed bytes into an output string. A
 * formatter wraps a filtering function and checks the length of the filtered text against its
 * maximum. A delegate maps command selectors to Commit or Cancel on its target. FormatterOf joins
 * a style to a formatter, so the formatter tests exercise both together.
 */
#include "framework/LPopupEdit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A style that allows digits only.
struct DigitsStyle : LPopupEditStyle {
    bool IsCharAllowed(uint8_t byte) const override { return byte >= '0' && byte <= '9'; }
};

// Logs each Commit and Cancel in call order, so a test can see which selectors ended the edit.
struct Ends : platform::PopupEditTarget {
    void Commit() override { log.push_back("commit"); }
    void Cancel() override { log.push_back("cancel"); }
    std::vector<std::string> log;
};

platform::MyPopupEditFormatter FormatterOf(const LPopupEditStyle& style)
{
    // The lambda captures the style by reference, so the style must outlive the returned
    // formatter; each test keeps both in the same scope.
    return platform::MyPopupEditFormatter([&style](std::string_view text) {
        LVariString out;
        style.FilterText(std::string(text).c_str(), out);
        return std::string(out.View());
    });
}

TEST(PopupEditStyleTest, TheDefaultStyleKeepsItsValuesAndAllowsEveryByte)
{
    LPopupEditStyle& style = DefaultPopupEditStyle();
    EXPECT_EQ(&style, &DefaultPopupEditStyle());
    EXPECT_EQ(style.Slot2(), 20);
    EXPECT_FALSE(style.GetFlag());
    for (int byte = 1; byte < 256; ++byte) EXPECT_TRUE(style.IsCharAllowed(static_cast<uint8_t>(byte)));
    LVariString out("old");
    // A null text empties the output rather than leaving the old contents in place.
    style.FilterText(nullptr, out);
    EXPECT_EQ(out.View(), "");
    style.FilterText("\x01 \xFF text", out);
    EXPECT_EQ(out.View(), "\x01 \xFF text");
}

TEST(PopupEditStyleTest, AStyleFiltersTheBytesItRefuses)
{
    DigitsStyle digits;
    LVariString out;
    digits.FilterText("a1b22c333", out);
    EXPECT_EQ(out.View(), "122333");
}

TEST(PopupEditFormatterTest, TheMaximumLengthRefusesOnlyLongerTexts)
{
    platform::MyPopupEditFormatter formatter = FormatterOf(DefaultPopupEditStyle());
    EXPECT_EQ(formatter.GetMaxLength(), platform::MyPopupEditFormatter::kNoLimit);
    std::optional<std::string> shown;
    // With no limit set, even a 5000-byte text is accepted.
    EXPECT_TRUE(formatter.IsPartialStringValid(std::string(5000, 'x'), shown));
    formatter.SetMaxLength(8);
    EXPECT_TRUE(formatter.IsPartialStringValid("12345678", shown));
    EXPECT_EQ(shown, std::optional<std::string>("12345678"));
    EXPECT_FALSE(formatter.IsPartialStringValid("123456789", shown));
    // A refused text leaves shown empty, and so does an accepted empty text on the next check.
    EXPECT_EQ(shown, std::nullopt);
    EXPECT_TRUE(formatter.IsPartialStringValid("", shown));
    EXPECT_EQ(shown, std::nullopt);
    std::string value;
    EXPECT_TRUE(formatter.GetObjectValue("abc", value));
    EXPECT_EQ(value, "abc");
    EXPECT_EQ(formatter.StringForObjectValue("abc"), "abc");
}

TEST(PopupEditFormatterTest, TheLengthCountsTheFilteredText)
{
    DigitsStyle digits;
    platform::MyPopupEditFormatter formatter = FormatterOf(digits);
    formatter.SetMaxLength(3);
    std::optional<std::string> shown;
    // "1a2b3c" filters to "123", which is three bytes and fits the limit of 3; shown carries the
    // filtered text back to the field.
    EXPECT_TRUE(formatter.IsPartialStringValid("1a2b3c", shown));
    EXPECT_EQ(shown, std::optional<std::string>("123"));
    // "1234" filters to itself, four bytes, one over the limit.
    EXPECT_FALSE(formatter.IsPartialStringValid("1234", shown));
}

TEST(PopupEditDelegateTest, ReturnCommitsEscapeCancelsTheRestIsTheFields)
{
    Ends ends;
    platform::MyPopupEditDelegate delegate(ends);
    // Return and both cancel selectors answer true, meaning they were handled; the rest answer
    // false, are left to the field and add nothing to the log.
    EXPECT_TRUE(delegate.DoCommandBySelector("insertNewline:"));
    EXPECT_TRUE(delegate.DoCommandBySelector("cancelOperation:"));
    EXPECT_TRUE(delegate.DoCommandBySelector("cancel:"));
    EXPECT_FALSE(delegate.DoCommandBySelector("insertTab:"));
    EXPECT_FALSE(delegate.DoCommandBySelector("moveLeft:"));
    EXPECT_EQ(ends.log, (std::vector<std::string>{"commit", "cancel", "cancel"}));
}

} // namespace
