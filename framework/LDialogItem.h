#pragma once

#include "framework/LGeometry.h"
#include "framework/LObjLinker.h"
#include "platform/WindowSystem.h"

#include <cstdint>

class LFrameDlgDataXchg;
class LFrameDialog;
class LImageData;
class LVariString;

// A dialog control bound by its tag. An item keeps the control only when it
// is of the item's kind; an empty item ignores every operation.
class LDialogItem : public LObjLinker<LDialogItem> {
public:
    LDialogItem() = default;
    virtual ~LDialogItem();
    LDialogItem(const LDialogItem&) = delete;
    LDialogItem& operator=(const LDialogItem&) = delete;

    // Lets go of the control; one created in code leaves its window.
    virtual void Release();
    // Finds the control by tag and keeps it when it is of the item's kind.
    virtual void Attach(LFrameDlgDataXchg& exchange, int32_t tag);
    // Variables to the control, and back.
    virtual void ToControl() {}
    virtual void FromControl() {}

    void SetDoubleValue(int32_t value);
    [[nodiscard]] int32_t GetDoubleValue() const;
    void SetRange(int32_t minimum, int32_t maximum);
    void SetEnabled(bool enabled);
    void SetVisible(bool visible);
    void Redraw();
    void SetStringValue(const char* text);

    [[nodiscard]] platform::NativeControl* GetControl() const noexcept { return m_control; }
    [[nodiscard]] bool IsCreatedByCode() const noexcept { return m_createdByCode; }

protected:
    // Whether a control of that kind is one this item takes.
    [[nodiscard]] virtual bool Accepts(platform::ControlKind kind) const;
    // The kind asked for when a tag names two controls.
    [[nodiscard]] virtual platform::ControlKind WantedKind() const { return platform::ControlKind::kButton; }
    virtual void OnAttached() {}
    void Adopt(platform::NativeControl* control, bool createdByCode);

    platform::NativeControl* m_control = nullptr;
    bool m_createdByCode = false;
};

class LDialogItemButton : public LDialogItem {};

// A text field or an image view.
class LDialogItemStatic : public LDialogItem {
public:
    void GetText(LVariString& text) const;
    // None shows the empty string.
    void SetText(const char* text);
    // The image of a bank entry, or none to clear it.
    void SetImage(LImageData* image);
    // A label made in code inside the dialog's content area (left, top, right, bottom).
    void CreateLabel(const char* text, const LRect& rect, LFrameDialog& dialog);
    [[nodiscard]] platform::NativeControl* GetImageView() const noexcept { return m_imageView; }

protected:
    bool Accepts(platform::ControlKind kind) const override;
    platform::ControlKind WantedKind() const override { return platform::ControlKind::kLabel; }
    void OnAttached() override;

private:
    platform::NativeControl* m_imageView = nullptr;
};

class LDialogItemComboBox : public LDialogItem {
public:
    int32_t AddItem(const char* text);
    void RemoveItem(int32_t index);
    [[nodiscard]] int32_t GetCount() const;
    [[nodiscard]] int32_t GetSelection() const;
    void SetSelection(int32_t index);
    void CreatePopup(const LRect& rect, LFrameDialog& dialog);

protected:
    bool Accepts(platform::ControlKind kind) const override { return kind == platform::ControlKind::kPopUpButton; }
    platform::ControlKind WantedKind() const override { return platform::ControlKind::kPopUpButton; }
};

class LDialogItemTabView : public LDialogItem {
public:
    [[nodiscard]] int32_t GetSelection() const;
    // The view of one tab (for a tab's own data exchange), or none.
    [[nodiscard]] platform::NativeControl* GetTabView(int32_t index) const;

protected:
    bool Accepts(platform::ControlKind kind) const override { return kind == platform::ControlKind::kTabView; }
    platform::ControlKind WantedKind() const override { return platform::ControlKind::kTabView; }
};

class LDialogItemProgress : public LDialogItem {
protected:
    bool Accepts(platform::ControlKind kind) const override { return kind == platform::ControlKind::kProgressBar; }
    platform::ControlKind WantedKind() const override { return platform::ControlKind::kProgressBar; }
    void OnAttached() override;
};

class LDialogItemSlider : public LDialogItem {
protected:
    bool Accepts(platform::ControlKind kind) const override { return kind == platform::ControlKind::kSlider; }
    platform::ControlKind WantedKind() const override { return platform::ControlKind::kSlider; }
    void OnAttached() override;
};

class LDialogItemSliderValue : public LDialogItemSlider {
public:
    explicit LDialogItemSliderValue(int32_t& value) : m_value(value) {}
    void ToControl() override;
    void FromControl() override;

private:
    int32_t& m_value;
};

// A control whose integer value is bound to a variable.
class LDialogItemInt : public LDialogItem {
public:
    explicit LDialogItemInt(int32_t& value) : m_value(value) {}
    void ToControl() override;
    void FromControl() override;

protected:
    int32_t& m_value;
};

// A radio matrix: the variable is the tag of the selected cell.
class LDialogItemRadio : public LDialogItemInt {
public:
    using LDialogItemInt::LDialogItemInt;
    void ToControl() override;
    void FromControl() override;

protected:
    bool Accepts(platform::ControlKind kind) const override { return kind == platform::ControlKind::kRadioMatrix; }
    platform::ControlKind WantedKind() const override { return platform::ControlKind::kRadioMatrix; }
};
