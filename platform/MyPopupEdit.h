#pragma once

// The native side of the pop-up text editor: the formatter that keeps the
// typed text to the allowed characters and a maximum length, the delegate
// that turns Return into commit and Escape into cancel, and the one-line
// GTK entry laid over a window that uses both.

#include "platform/WindowSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The allowed bytes of a text, in order (the editor style's filter).
using PopupEditFilter = std::function<std::string(std::string_view)>;

class MyPopupEditFormatter {
public:
    static constexpr std::int32_t kNoLimit = 2147483647;

    explicit MyPopupEditFormatter(PopupEditFilter filter) : m_filter(std::move(filter)) {}
    void SetMaxLength(std::int32_t length) noexcept { m_maxLength = length; }
    [[nodiscard]] std::int32_t GetMaxLength() const noexcept { return m_maxLength; }

    // The value of the field is its text.
    [[nodiscard]] std::string StringForObjectValue(std::string_view value) const { return std::string(value); }
    bool GetObjectValue(std::string_view text, std::string& value) const
    {
        value = std::string(text);
        return true;
    }
    // Refused (false, no new string) when the filtered text is longer than the
    // maximum; otherwise the filtered text, none when it is empty.
    [[nodiscard]] bool IsPartialStringValid(std::string_view partial, std::optional<std::string>& newString) const;

private:
    PopupEditFilter m_filter;
    std::int32_t m_maxLength = kNoLimit;
};

// What a delegate ends: the editor.
class PopupEditTarget {
public:
    virtual ~PopupEditTarget() = default;
    virtual void Commit() = 0;
    virtual void Cancel() = 0;
};

class MyPopupEditDelegate {
public:
    explicit MyPopupEditDelegate(PopupEditTarget& edit) : m_edit(edit) {}
    // "insertNewline:" commits, "cancel:" and "cancelOperation:" cancel (true);
    // every other command is left to the field (false).
    bool DoCommandBySelector(std::string_view command);

private:
    PopupEditTarget& m_edit;
};

// A GTK entry over a window: inserted text passes the formatter, "activate"
// commits and Escape cancels through the delegate.
class MyPopupEditField {
public:
    [[nodiscard]] static std::unique_ptr<MyPopupEditField> Open(NativeWindow& window, IntRect rect, std::string_view text,
                                                              MyPopupEditFormatter& formatter,
                                                              MyPopupEditDelegate& delegate);
    ~MyPopupEditField();
    MyPopupEditField(const MyPopupEditField&) = delete;
    MyPopupEditField& operator=(const MyPopupEditField&) = delete;

    [[nodiscard]] std::string GetText() const;
    // What typing does: the text is inserted at the cursor when the formatter allows it.
    void Type(std::string_view text);
    // What a key does: Return commits, Escape cancels.
    void PressReturn();
    void PressEscape();

    // Toolkit signals.
    void OnInsertText(const char* text, int length, int* position);
    bool OnKeyPress(unsigned keyval);
    void OnActivate();

private:
    MyPopupEditField(void* entry, MyPopupEditFormatter& formatter, MyPopupEditDelegate& delegate);

    void* m_entry;
    MyPopupEditFormatter& m_formatter;
    MyPopupEditDelegate& m_delegate;
    bool m_filtering = false;
};

} // namespace platform
