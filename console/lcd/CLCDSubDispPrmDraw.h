#pragma once

// Sub-display drawers: plain objects that controls, handlers and user
// buttons own to describe what they change. A drawer's Show draws its
// caption and the value's text into the sub display's parameter layer and
// brings that layer up for two seconds. Attached to a cursor frame, a
// drawer shows the focused control's value.

#include <cstdint>

#include "console/lcd/CLCDCursorFrame.h"

class CDataStream;
class CHMIGraphPort;
class CUIValueFormatter;

class CLCDSubDispPrmDraw : public CLCDCursorAttachment {
public:
    static constexpr int kValueLength = 16;
    static constexpr std::uint8_t kCaptionPen = 35;
    static constexpr std::uint8_t kValuePen = 34;
    static constexpr std::uint8_t kBack = 32;

    // Becomes the most recently built drawer.
    explicit CLCDSubDispPrmDraw(const char* caption = nullptr, const CUIValueFormatter* formatter = nullptr,
        const char* second = nullptr) noexcept;
    ~CLCDSubDispPrmDraw() override;

    // Stream record: caption, formatter.
    virtual void Read(CDataStream& stream);
    // Draws caption and value into the parameter layer and shows it.
    virtual void Show(std::int32_t value);
    // The caption, then (after a blank) the second caption, at the pen.
    virtual void DrawName(CHMIGraphPort& port);
    // The value's text (the formatter's, or the plain number), ending at the pen.
    virtual void DrawValue(CHMIGraphPort& port, std::int32_t value);

    // The factory that layout streams name to attach a drawer to a cursor frame.
    static CLCDCursorAttachment* Make();

    // As a cursor frame's attachment: the stream record, and the value shown.
    void ReadFromStream(CDataStream& stream) override { Read(stream); }
    void OnValue(std::int32_t raw) override { Show(raw); }

    void SetCaption(const char* caption) noexcept { m_caption = caption; }
    void SetSecondCaption(const char* second) noexcept { m_second = second; }
    void SetFormatter(const CUIValueFormatter* formatter) noexcept { m_formatter = formatter; }
    [[nodiscard]] const char* GetCaption() const noexcept { return m_caption; }
    [[nodiscard]] const char* GetSecondCaption() const noexcept { return m_second; }
    [[nodiscard]] const CUIValueFormatter* GetFormatter() const noexcept { return m_formatter; }

private:
    const char* m_caption;
    const CUIValueFormatter* m_formatter;
    const char* m_second;
};

// With a second caption in its stream record.
class CLCDSubDispPrmDraw2S : public CLCDSubDispPrmDraw {
public:
    using CLCDSubDispPrmDraw::CLCDSubDispPrmDraw;
    static CLCDCursorAttachment* Make();
    // Stream record: caption, formatter, second caption.
    void Read(CDataStream& stream) override;
};

// "OPERATION DENIED", without a value: a refused edit.
class CLCDSubDispDrawLocked : public CLCDSubDispPrmDraw {
public:
    static constexpr const char* kCaption = "OPERATION DENIED";

    CLCDSubDispDrawLocked() noexcept : CLCDSubDispPrmDraw(kCaption) {}
    void DrawValue(CHMIGraphPort& port, std::int32_t value) override;

protected:
    explicit CLCDSubDispDrawLocked(const char* second) noexcept : CLCDSubDispPrmDraw(kCaption, nullptr, second) {}
};

// "OPERATION DENIED" over "(TALKBACK MIC)": a gain edit of the talkback input.
class CLCDSubDispDrawTbAlert : public CLCDSubDispDrawLocked {
public:
    static constexpr const char* kSecond = "(TALKBACK MIC)";
    static constexpr int kSecondCentreX = 69;
    static constexpr int kSecondY = 18;

    CLCDSubDispDrawTbAlert() noexcept : CLCDSubDispDrawLocked(kSecond) {}
    // The caption, then the second text centred below it.
    void DrawName(CHMIGraphPort& port) override;
};

// The drawer built last (null when it is gone): layout objects built after a
// drawer adjust it.
[[nodiscard]] CLCDSubDispPrmDraw* GetCurrentSubDispDrawer() noexcept;
