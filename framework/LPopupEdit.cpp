/*
 * Runs one pop-up edit over the root pane's window. Open builds the native field with a formatter
 * that passes typed text through the style's byte filter, then registers the editor with the root.
 * Commit and Cancel both go through End, which reads the text, unregisters the editor and tells
 * the owner whether the text was kept.
 */
#include "framework/LPopupEdit.h"

#include "framework/LWindow.h"

#include <cstring>
#include <string>

void LPopupEditStyle::FilterText(const char* text, LVariString& out) const
{
    if (text == nullptr || *text == '\0') {
        out.Assign("");
        return;
    }
    std::string allowed;
    allowed.reserve(std::strlen(text) + 1);
    for (const char* p = text; *p != '\0'; ++p) {
        if (IsCharAllowed(static_cast<uint8_t>(*p))) allowed.push_back(*p);
    }
    out.Assign(allowed.c_str());
}

LPopupEditStyle& DefaultPopupEditStyle()
{
    static LPopupEditStyle style;
    return style;
}

// The formatter holds the style by reference, so the style must outlive the editor.
LPopupEdit::LPopupEdit(LPopupEditOwner& owner, LPaneRoot& root, LPopupEditStyle& style)
    : m_owner(owner), m_root(root), m_style(style),
      m_formatter([&style](std::string_view text) {
          LVariString filtered;
          style.FilterText(std::string(text).c_str(), filtered);
          return std::string(filtered.View());
      }),
      m_delegate(*this)
{
}

LPopupEdit::~LPopupEdit()
{
    if (m_root.GetPopupEditor() == this) m_root.SetPopupEditor(nullptr);
}

bool LPopupEdit::Open(const LRect& rect, const char* text, int32_t maxLength)
{
    LWindow* window = m_root.GetWindow();
    platform::NativeWindow* native = window != nullptr ? window->GetCocoaWindow() : nullptr;
    if (native == nullptr) return false;
    m_formatter.SetMaxLength(maxLength);
    m_field = platform::MyPopupEditField::Open(*native, {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top},
                                              text != nullptr ? text : "", m_formatter, m_delegate);
    if (m_field == nullptr) return false;
    m_style.ApplyFont(*this);
    // The editor is registered only once the field exists, so a failed open leaves the root's
    // editor unchanged.
    m_root.SetPopupEditor(this);
    return true;
}

void LPopupEdit::Commit() { End(true); }

void LPopupEdit::Cancel() { End(false); }

void LPopupEdit::End(bool committed)
{
    if (m_field == nullptr) return;
    LVariString text;
    text.AssignUTF8(m_field->GetText());
    if (m_root.GetPopupEditor() == this) m_root.SetPopupEditor(nullptr);
    // The field goes after the owner heard the edit end, outside its own signal.
    std::unique_ptr<platform::MyPopupEditField> field = std::move(m_field);
    // m_field is already empty here, so a Commit or Cancel reached from inside the callback
    // returns at the first check instead of ending the edit twice.
    m_owner.OnPopupEditEnd(text, committed);
    field.reset();
}
