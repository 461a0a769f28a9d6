#pragma once

#include "framework/LImageBank.h"
#include "framework/LMouseHandler.h"
#include "framework/LPane.h"
#include "framework/LValueCtrl.h"

#include <cstdint>
#include <functional>

class LGraphPort;

// A pane that shows a value control: a change made by the user runs the
// owner callback and redisplays; an assignment by the program only redisplays.
// From a script it reads its control (factory reference and the control's
// own fields) after the pane rectangle.
class LPaneValueCtrl : public LPane, public LValueCtrlOwner {
public:
    LPaneValueCtrl(LPane* parent, const LRect& rect);
    LPaneValueCtrl(LDataStreamPane& stream, LPane* parent);

    virtual void OnCtrlValueChanged(int32_t value);
    virtual void OnCtrlValueSet();
    virtual void OnCtrlDisplay();

    LValueCtrl* FindValueCtrl(int32_t id) const override;
    bool SetCtrlValue(int32_t id, int32_t value) override;
    void OnValueChanged(int32_t value) override { OnCtrlValueChanged(value); }
    void OnValueSet() override { OnCtrlValueSet(); }
    void OnOverflow(int32_t) override {}
};

// A push button: pressed while the mouse is held over it; the release action
// runs only when the mouse is released over it.
class LPaneButton : public LPaneValueCtrl, public LMouseHandler {
public:
    using Action = std::function<void(LPaneButton& button, uint32_t userWord)>;

    LPaneButton(LPane* parent, const LRect& rect);
    LPaneButton(LDataStreamPane& stream, LPane* parent);
    static LPane* Factory(LDataStreamPane& stream, LPane* parent) { return new LPaneButton(stream, parent); }

    void OnDraw(LGraphPort& port) override;

    // The mouse handler's side.
    bool OnMouseDown(uint32_t, LPoint local) override { return MouseDownTest(local); }
    void OnPress(uint32_t, LPoint local) override { Press(local); }
    void OnDrag(uint32_t, LPoint local) override { Track(local); }
    void OnRelease(uint32_t, LPoint local) override { Release(local); }
    void OnCancel() override { Cancel(); }
    void OnCaptureEnd() override { CaptureEnded(); }

    virtual bool MouseDownTest(LPoint local);
    virtual void Press(LPoint local);
    virtual void Track(LPoint local);
    virtual void Release(LPoint local);
    virtual void Cancel();
    virtual void CaptureEnded();
    virtual void OnPressed();
    virtual void OnReleased();
    // Inside the local rect.
    [[nodiscard]] virtual bool HitTestLocal(LPoint local) const;
    // The image to draw and the offset into it, or none.
    [[nodiscard]] virtual LImageData* GetImage(LPoint& offset);
    [[nodiscard]] virtual uint8_t GetStateIndex() const { return 0; }

    void SetPressAction(Action action) { m_onPress = std::move(action); }
    void SetReleaseAction(Action action) { m_onRelease = std::move(action); }
    void SetUserWord(uint32_t word) noexcept { m_userWord = word; }
    [[nodiscard]] bool IsPressed() const noexcept { return m_pressed; }
    [[nodiscard]] uint8_t GetLastState() const noexcept { return m_lastState; }
    void SetImageOffset(LPoint offset) noexcept { m_imageOffset = offset; }

protected:
    void SetPressed(bool pressed) noexcept { m_pressed = pressed; }
    uint8_t m_lastState = 0;

private:
    LPoint m_imageOffset;
    bool m_pressed = false;
    Action m_onPress;
    Action m_onRelease;
    uint32_t m_userWord = 0;
};

// A button that shows its state by one cell of a vertical strip of images:
// the top half up, the bottom half down.
class LPaneImgBtn : public LPaneButton {
public:
    // From a script: after the control, a signed 32-bit image number.
    LPaneImgBtn(LDataStreamPane& stream, LPane* parent);
    LPaneImgBtn(LPane* parent, const LRect& rect, int32_t imageNumber);
    static LPane* Factory(LDataStreamPane& stream, LPane* parent) { return new LPaneImgBtn(stream, parent); }

    void ReadProperties(LDataStreamPane& stream) override;
    LImageData* GetImage(LPoint& offset) override;
    uint8_t GetStateIndex() const override { return IsPressed() ? 1 : 0; }

    [[nodiscard]] virtual LImageDataRef& GetImageRef() { return m_image; }
    virtual void LayoutCells();

    [[nodiscard]] LPoint GetCell(int index) const { return m_cells[index]; }

protected:
    void SetCell(int index, LPoint offset) { m_cells[index] = offset; }
    [[nodiscard]] LSize ImageSize();

private:
    LImageDataRef m_image;
    LPoint m_cells[6];
};

// A toggle: its control holds 0 or 1; it toggles on press, or on release.
class LPaneImgBtn2s : public LPaneImgBtn {
public:
    using LPaneImgBtn::LPaneImgBtn;

    uint8_t GetStateIndex() const override;
    void OnPressed() override;
    void OnReleased() override;
    void LayoutCells() override = 0;
    virtual void Toggle();

    void SetToggleOnRelease(bool on) noexcept { m_toggleOnRelease = on; }
    void SetFourState(bool on) noexcept { m_fourState = on; }
    [[nodiscard]] bool IsFourState() const noexcept { return m_fourState; }

private:
    bool m_toggleOnRelease = false;
    bool m_fourState = false;
};

// The toggle with cells stacked vertically: four states (off, off pressed, on,
// on pressed) or two (off, on). Toggles on release, four-state, from the start.
class LPaneImgBtn2sV : public LPaneImgBtn2s {
public:
    LPaneImgBtn2sV(LDataStreamPane& stream, LPane* parent);
    LPaneImgBtn2sV(LPane* parent, const LRect& rect, int32_t imageNumber);
    static LPane* Factory(LDataStreamPane& stream, LPane* parent) { return new LPaneImgBtn2sV(stream, parent); }
    void LayoutCells() override;
};

// A slider with a track and a knob; subclasses draw them.
class LPaneSlider : public LPaneValueCtrl, public LMouseHandler {
public:
    LPaneSlider(LPane* parent, const LRect& rect);
    LPaneSlider(LDataStreamPane& stream, LPane* parent);

    void OnDraw(LGraphPort& port) override;
    // Redraws only the old and the new knob.
    void OnCtrlDisplay() override;

    bool OnMouseDown(uint32_t, LPoint local) override { return MouseDownTest(local); }
    void OnPress(uint32_t, LPoint local) override { Press(local); }
    void OnDrag(uint32_t, LPoint local) override { DragTo(local); }
    void OnCaptureEnd() override { CaptureEndEntry(); }

    virtual void DrawTrack(LGraphPort& port);
    virtual void DrawBeforeKnob(LGraphPort& port, const LRect& previousKnob);
    virtual void DrawKnob(LGraphPort& port, const LRect& knob, int32_t value);
    [[nodiscard]] virtual int32_t GetKnobHeight() const { return m_knobHeight; }
    [[nodiscard]] virtual LRect GetKnobRect(int32_t value) const;
    virtual void CaptureEnded();
    virtual bool MouseDownTest(LPoint local);
    virtual void Press(LPoint local);
    virtual void DragTo(LPoint local);
    virtual void CaptureEndEntry() { CaptureEnded(); }
    // Adjusts the grab point; true when the knob jumps to the pointer.
    virtual bool HitKnob(LPoint& grab);
    [[nodiscard]] virtual int32_t ValueForOffset(int32_t dx, int32_t dy) const;

    [[nodiscard]] LRect GetStoredKnobRect() const noexcept { return m_knobRect; }
    [[nodiscard]] LPoint GetGrabPoint() const noexcept { return m_grab; }
    [[nodiscard]] int32_t GetValueAtPress() const noexcept { return m_valueAtPress; }

protected:
    void SetKnobHeight(int32_t height) noexcept { m_knobHeight = height; }
    void GetCtrlRange(int32_t& minimum, int32_t& maximum) const;

private:
    int32_t m_knobHeight = 0;
    LRect m_knobRect;
    LPoint m_grab;
    int32_t m_valueAtPress = 0;
};

// A vertical slider: the maximum at the top unless inverted.
class LPaneSliderV : public LPaneSlider {
public:
    using LPaneSlider::LPaneSlider;

    LRect GetKnobRect(int32_t value) const override;
    bool HitKnob(LPoint& grab) override;
    int32_t ValueForOffset(int32_t dx, int32_t dy) const override;
    [[nodiscard]] virtual int32_t GetKnobHalf() const { return GetKnobHeight() / 2; }
    [[nodiscard]] virtual int32_t GetTravel() const { return GetLocalRect().Height() - GetKnobHeight(); }

    void SetInverted(bool inverted) noexcept { m_inverted = inverted ? 1 : 0; }
    [[nodiscard]] bool IsInverted() const noexcept { return m_inverted != 0; }

private:
    uint8_t m_inverted = 0;
};
