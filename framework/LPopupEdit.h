#pragma once

// The pop-up text editor: a native one-line field laid over a pane, whose
// style says which bytes may be typed and which font it uses. No pane of
// this application opens one; the root pane ends an open one on a click or
// a resize.

#include "framework/LPaneRoot.h"
#include "framework/LVariData.h"
#include "platform/MyPopupEdit.h"

#include <cstdint>
#include <memory>

class LPopupEdit;
class LTextFont;

class LPopupEditStyle {
public:
    LPopupEditStyle() = default;
    virtual ~LPopupEditStyle() = default;

    virtual int32_t Slot2() { return 20; }
    virtual void Slot3() {}
    // The field takes the style's font when it has one.
    virtual void ApplyFont(LPopupEdit& /*editor*/) {}
    [[nodiscard]] virtual bool GetFlag() const { return m_flag; }
    [[nodiscard]] virtual bool IsCharAllowed(uint8_t /*byte*/) const { return true; }
    // The allowed bytes of the text, in order; none or empty gives the empty text.
    virtual void FilterText(const char* text, LVariString& out) const;

private:
    // The style's settings as the console keeps them; only the flag is read
    // here, the rest stays for the native field that may one day take them.
    [[maybe_unused]] uint32_t m_word0 = 0;
    [[maybe_unused]] LTextFont* m_font = nullptr;
    [[maybe_unused]] int32_t m_word2 = 0;
    [[maybe_unused]] int32_t m_word3 = 0;
    [[maybe_unused]] int32_t m_word4 = 6;
    [[maybe_unused]] uint32_t m_word5 = 0;
    [[maybe_unused]] uint32_t m_word6 = 0xFFFFFF;
    bool m_flag = false;
};

// The one style of the run.
[[nodiscard]] LPopupEditStyle& DefaultPopupEditStyle();

// Told how an edit ended.
class LPopupEditOwner {
public:
    virtual ~LPopupEditOwner() = default;
    virtual void OnPopupEditEnd(const LVariString& text, bool committed) = 0;
};

class LPopupEdit : public LRootPopupEditor, public platform::PopupEditTarget {
public:
    LPopupEdit(LPopupEditOwner& owner, LPaneRoot& root, LPopupEditStyle& style = DefaultPopupEditStyle());
    ~LPopupEdit() override;
    LPopupEdit(const LPopupEdit&) = delete;
    LPopupEdit& operator=(const LPopupEdit&) = delete;

    // Lays the field over the rectangle of the root's window; false when the window has none.
    bool Open(const LRect& rect, const char* text, int32_t maxLength);
    // Ends the edit keeping the text, or without it.
    void Commit() override;
    void Cancel() override;
    void EndPopupEdit() override { Commit(); }

    [[nodiscard]] platform::MyPopupEditFormatter& Formatter() noexcept { return m_formatter; }
    [[nodiscard]] platform::MyPopupEditField* Field() const noexcept { return m_field.get(); }

private:
    void End(bool committed);

    LPopupEditOwner& m_owner;
    LPaneRoot& m_root;
    LPopupEditStyle& m_style;
    platform::MyPopupEditFormatter m_formatter;
    platform::MyPopupEditDelegate m_delegate;
    std::unique_ptr<platform::MyPopupEditField> m_field;
};
