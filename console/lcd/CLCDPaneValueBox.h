#pragma once

// Value boxes: panes that show one control's value as text through a value
// formatter (a plain decimal number without one), in a frame, with a
// caption above. The value field is narrowed to the formatter's widest text
// and centred. The cursor kinds take the focus and are dragged with the
// mouse: up and right raise the value.

#include "console/hmi/CHMICtrlHolder.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDMouse.h"

#include <cstdint>
#include <span>

class CHMITextFont;
class CLCDFrameDraw;
class CUIValueFormatter;

class CLCDPaneValueBox : public CHMIPaneCtrlHolder {
public:
    static constexpr std::uint8_t kCaptionColor = 35;
    static constexpr std::uint8_t kValueColor = 34;
    static constexpr std::uint8_t kValueBack = 0;
    static constexpr std::size_t kTextSize = 16;

    // Record: position, control word (and the control's record), caption, formatter.
    CLCDPaneValueBox(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneValueBox>(stream, parent);
    }
    // The position and the control word; the control's record follows, then WriteLabels.
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, CHMIControl::Factory factory)
    {
        CHMIPaneCtrlHolder::WriteRecord(builder, x, y, factory);
    }
    static void WriteLabels(CHMILayoutBuilder& builder, const char* caption, const CUIValueFormatter* formatter);
    // The labels of the kinds whose caption is a picture.
    static void WriteImageLabels(CHMILayoutBuilder& builder, const SHMIPackedImage* caption,
                                 const CUIValueFormatter* formatter);

    // Lays the fields out and narrows the value field to the formatter.
    void ReadProperties(CHMIPaneStream& stream) override;
    // A size command after the box lays the fields out again for the new size.
    void OnBuilt() override;
    // Frame, caption, value.
    void DrawSelf(CHMIGraphPort& port) override;

    // ---- virtual operations, in their fixed order ----------------------------------
    [[nodiscard]] virtual const CLCDFrameDraw* GetFrameDrawer();
    virtual void LayoutFields();
    [[nodiscard]] virtual std::int32_t GetShownValue();
    virtual void DrawCaption(CHMIGraphPort& port);
    virtual void DrawValue(CHMIGraphPort& port);
    virtual void DrawValueText(CHMIGraphPort& port, const char* text);
    virtual void SetValueColors(CHMIGraphPort& port);
    [[nodiscard]] virtual const CHMITextFont* GetValueFont();

    // ---- state ----------------------------------------------------------------------
    [[nodiscard]] const char* GetCaption() const noexcept { return m_caption; }
    [[nodiscard]] const CUIValueFormatter* GetFormatter() const noexcept { return m_formatter; }
    // The caption picture of the kinds that have one, else null.
    [[nodiscard]] const SHMIPackedImage* GetCaptionPicture() const noexcept { return m_captionPicture; }
    [[nodiscard]] SPoint16 GetCaptionOrigin() const noexcept { return m_captionOrigin; }
    [[nodiscard]] const SRect16& GetValueField() const noexcept { return m_field; }
    // The value's text as DrawValue writes it.
    void FormatValue(std::int32_t value, std::span<char> buffer) const;

protected:
    // For the kinds whose third word is the pane size (no caption).
    struct SSizeWord {};
    CLCDPaneValueBox(CDataStream& stream, CHMIPane* parent, SSizeWord);
    // For the kinds whose third word names a caption picture instead of a text.
    struct SCaptionPicture {};
    CLCDPaneValueBox(CDataStream& stream, CHMIPane* parent, SCaptionPicture);

    void SetCaptionOrigin(SPoint16 origin) noexcept { m_captionOrigin = origin; }
    // A box whose caption follows what it shows (a parameter's record, a unit).
    void SetCaption(const char* caption) noexcept { m_caption = caption; }
    void SetValueField(const SRect16& field) noexcept { m_field = field; }
    // A box that formats its values itself names itself after it was read.
    void SetFormatter(const CUIValueFormatter* formatter) noexcept { m_formatter = formatter; }
    // What reading the properties lays out: the fields, narrowed.
    virtual void LayoutOnRead();
    // The field W pixels wide, W the formatter's widest text (`fallback`
    // when it has none), centred over `span` pixels from `offset`.
    void NarrowField(int fallback, int span, int offset);
    [[nodiscard]] bool InOneContext();
    // The wide framed kind's pieces (caption over a field inset by 6, the
    // field narrowed over w - 8 from x 6, the DSH frame pair), for every box
    // drawn that way.
    [[nodiscard]] const CLCDFrameDraw* GetWideFrameDrawer();
    void LayoutWideFields();
    void LayoutWideOnRead();

private:
    const char* m_caption = nullptr;
    const SHMIPackedImage* m_captionPicture = nullptr;
    const CUIValueFormatter* m_formatter = nullptr;
    SPoint16 m_captionOrigin{0, 0};
    SRect16 m_field{0, 0, 0, 0};
    std::uint32_t m_laidOutSize = 0;
};

class CLCDPaneValueBoxStd : public CLCDPaneValueBox {
public:
    CLCDPaneValueBoxStd(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneValueBoxStd>(stream, parent);
    }
};

class CLCDPaneValueBoxLow : public CLCDPaneValueBox {
public:
    CLCDPaneValueBoxLow(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneValueBoxLow>(stream, parent);
    }
    [[nodiscard]] const CLCDFrameDraw* GetFrameDrawer() override;
    void LayoutFields() override;
    void DrawCaption(CHMIGraphPort& /*port*/) override {}
};

class CLCDPaneValueBoxDSH : public CLCDPaneValueBox {
public:
    CLCDPaneValueBoxDSH(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneValueBoxDSH>(stream, parent);
    }
    [[nodiscard]] const CLCDFrameDraw* GetFrameDrawer() override;
    void LayoutFields() override;

protected:
    // Narrowed over w - 8 from x 6.
    void LayoutOnRead() override;
};

class CLCDPaneValueBoxDSSH : public CLCDPaneValueBox {
public:
    CLCDPaneValueBoxDSSH(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneValueBoxDSSH>(stream, parent);
    }
    [[nodiscard]] const CLCDFrameDraw* GetFrameDrawer() override;
    void DrawCaption(CHMIGraphPort& /*port*/) override {}
    void DrawValueText(CHMIGraphPort& port, const char* text) override;

protected:
    // Sets the field only: not narrowed.
    void LayoutOnRead() override;
};

class CLCDPaneValueBoxDSV : public CLCDPaneValueBox {
public:
    static constexpr std::uint8_t kCaptionColorDSV = 10;

    CLCDPaneValueBoxDSV(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneValueBoxDSV>(stream, parent);
    }
    [[nodiscard]] const CLCDFrameDraw* GetFrameDrawer() override { return nullptr; }
    void LayoutFields() override;
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] virtual std::span<const std::uint8_t> GetBackgroundImage();
};

// Only the value, over the whole pane (size in the record, no caption).
class CLCDPaneValueBoxSqr : public CLCDPaneValueBox {
public:
    // Record: position, control word (and record), size word, formatter.
    CLCDPaneValueBoxSqr(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneValueBoxSqr>(stream, parent);
    }
    static void WriteSize(CHMILayoutBuilder& builder, std::int16_t width, std::int16_t height,
                          const CUIValueFormatter* formatter);

    [[nodiscard]] const CLCDFrameDraw* GetFrameDrawer() override { return nullptr; }
    void LayoutFields() override;
    void DrawSelf(CHMIGraphPort& port) override;
    void DrawValueText(CHMIGraphPort& port, const char* text) override;
};

// The cursor part of the focusable boxes: a cursor frame and a drag tracker
// whose start value is the LCD mouse's shared slot.
template <class Box>
class CLCDCrsValueBoxOf : public Box, public CLCDCursorFrame, public CLCDMouseTracker {
public:
    CLCDCrsValueBoxOf(CDataStream& stream, CHMIPane* parent)
        : Box(stream, parent), CLCDCursorFrame(this, this), CLCDMouseTracker(this)
    {
        SetTargetCursor(this);
        HMIBuildContext().pane = this;
    }
    // A box kind read another way (the tag names which).
    template <class Tag>
    CLCDCrsValueBoxOf(CDataStream& stream, CHMIPane* parent, Tag tag)
        : Box(stream, parent, tag), CLCDCursorFrame(this, this), CLCDMouseTracker(this)
    {
        SetTargetCursor(this);
        HMIBuildContext().pane = this;
    }

    void OnTrackStarted() override;
    bool TrackTo(SPoint16 local) override;
    // The value a drag of d pixels (up and right positive) gives.
    [[nodiscard]] virtual std::int32_t DragValue(std::int32_t start, std::int32_t d, std::int32_t lo,
                                                 std::int32_t hi) = 0;
};

class CLCDCrsValueBox : public CLCDCrsValueBoxOf<CLCDPaneValueBox> {
public:
    static constexpr std::int32_t kDragScale = 64;

    using CLCDCrsValueBoxOf::CLCDCrsValueBoxOf;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsValueBox>(stream, parent);
    }
    // kDragScale pixels cover the whole range.
    [[nodiscard]] std::int32_t DragValue(std::int32_t start, std::int32_t d, std::int32_t lo,
                                         std::int32_t hi) override;
};

class CLCDCrsValueBoxSqr : public CLCDCrsValueBoxOf<CLCDPaneValueBoxSqr> {
public:
    static constexpr std::int32_t kPixelsPerStep = 30;

    using CLCDCrsValueBoxOf::CLCDCrsValueBoxOf;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsValueBoxSqr>(stream, parent);
    }
    // One step per 30 pixels, rounded to the nearest step (halves away from 0).
    [[nodiscard]] std::int32_t DragValue(std::int32_t start, std::int32_t d, std::int32_t lo,
                                         std::int32_t hi) override;
};

// The light-blue framed kind: the field inset by 5 and 3, right-aligned.
class CLCDCrsValueBoxLow : public CLCDCrsValueBoxSqr {
public:
    using CLCDCrsValueBoxSqr::CLCDCrsValueBoxSqr;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsValueBoxLow>(stream, parent);
    }
    [[nodiscard]] const CLCDFrameDraw* GetFrameDrawer() override;
    void LayoutFields() override;
    void DrawSelf(CHMIGraphPort& port) override;
    void DrawValueText(CHMIGraphPort& port, const char* text) override;
};

// Right-aligned 13 pixels inside the right edge, in the 13-point font.
class CLCDCrsValueBoxSqr13p : public CLCDCrsValueBoxSqr {
public:
    static constexpr int kRightGap = 13;

    using CLCDCrsValueBoxSqr::CLCDCrsValueBoxSqr;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsValueBoxSqr13p>(stream, parent);
    }
    void DrawValueText(CHMIGraphPort& port, const char* text) override;
    [[nodiscard]] const CHMITextFont* GetValueFont() override;
};

// Shows the control's raw value instead of its step index.
class CLCDCrsValueBoxSqr13pRV : public CLCDCrsValueBoxSqr13p {
public:
    using CLCDCrsValueBoxSqr13p::CLCDCrsValueBoxSqr13p;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsValueBoxSqr13pRV>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetShownValue() override;
};
