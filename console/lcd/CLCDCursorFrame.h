#pragma once

// The LCD's cursor: a rectangular outline around its pane, a little larger
// than the pane, drawn when the cursor takes the focus and erased when it
// loses it. An attached object (a sub-display drawer) is told the value of
// the edited control whenever the cursor refreshes. Layout-stream commands
// adjust the margins and attach the object.

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIStream.h"

#include <cstdint>
#include <memory>
#include <span>

class CDataStream;
class CHMICtrlHolder;
class CHMILayoutBuilder;
class CHMIPane;

// What a cursor frame tells about the value of its control.
class CLCDCursorAttachment {
public:
    CLCDCursorAttachment() = default;
    CLCDCursorAttachment(const CLCDCursorAttachment&) = delete;
    CLCDCursorAttachment& operator=(const CLCDCursorAttachment&) = delete;
    virtual ~CLCDCursorAttachment() = default;

    // Reads the object's own fields from the layout stream.
    virtual void ReadFromStream(CDataStream& /*stream*/) {}
    // The raw value of the control changed or hit a limit.
    virtual void OnValue(std::int32_t /*raw*/) {}
    virtual void SetHolder(CHMICtrlHolder* holder) { m_holder = holder; }
    [[nodiscard]] CHMICtrlHolder* GetHolder() const noexcept { return m_holder; }

    // A factory that a layout stream names.
    using Factory = CLCDCursorAttachment* (*)();

private:
    CHMICtrlHolder* m_holder = nullptr;
};

class CLCDCursorFrame : public CHMICursor {
public:
    static constexpr std::uint8_t kHighlightColor = 36;
    static constexpr std::uint8_t kSecondColor = 149;
    static constexpr int kDefaultLines = 2;

    // Becomes the pane's cursor and the build's current cursor; reads
    // nothing from the layout stream.
    CLCDCursorFrame(CHMIPane* pane, CHMICtrlHolder* holder) noexcept;
    // Gives up the focus, deletes the owned object and leaves pane and group.
    ~CLCDCursorFrame() override;

    void Refresh() override;
    void OnValueLimit(std::int32_t overshoot) override;
    // The pane's absolute rect plus the margins.
    [[nodiscard]] SRect16 GetRect() override;
    // Draws (focused), erases (leaving the focus) or leaves the outline.
    void DrawHighlight() override;

    // The pane's local rect plus the margins; answers the line count.
    virtual int GetFrameRect(SRect16& rect);
    [[nodiscard]] virtual int GetFrameBackColor();

    // Margins added to the pane rect: left, top, right, bottom.
    void SetMargins(const SRect16& margins) noexcept { m_margins = margins; }
    [[nodiscard]] const SRect16& GetMargins() const noexcept { return m_margins; }
    // Presets 0 to 6; other numbers change nothing.
    void SetCursorMarginPreset(int preset) noexcept;
    void SetLineCount(int lines) noexcept { m_lines = lines; }
    [[nodiscard]] int GetLineCount() const noexcept { return m_lines; }
    [[nodiscard]] std::int32_t GetDrawnState() const noexcept { return m_drawnState; }
    void SetHighlightColor(std::uint8_t color) noexcept { m_highlightColor = color; }
    [[nodiscard]] std::uint8_t GetHighlightColor() const noexcept { return m_highlightColor; }
    [[nodiscard]] std::uint8_t GetSecondColor() const noexcept { return m_secondColor; }

    // The object told about value changes (not owned).
    void SetAttached(CLCDCursorAttachment* object) noexcept { m_attached = object; }
    // The object, owned and attached; an earlier owned one is deleted.
    void AdoptAttached(std::unique_ptr<CLCDCursorAttachment> object) noexcept;
    [[nodiscard]] CLCDCursorAttachment* GetAttached() const noexcept { return m_attached; }
    // The control's raw value to the attached object.
    void ForwardTargetToHolder();

private:
    std::uint8_t m_highlightColor = kHighlightColor;
    std::uint8_t m_secondColor = kSecondColor;
    SRect16 m_margins{-2, -2, 2, 2};
    int m_lines = kDefaultLines;
    std::int32_t m_drawnState = 0;
    CLCDCursorAttachment* m_attached = nullptr;
    std::unique_ptr<CLCDCursorAttachment> m_owned;
};

namespace lcd_cursor {
// The margin presets 0 to 6 (left, top, right, bottom).
[[nodiscard]] std::span<const SRect16> MarginPresets() noexcept;
// The preset of the frame drawn around a value dial.
inline constexpr std::int8_t kDialMarginPreset = 4;
} // namespace lcd_cursor

// The cursor frame the layout build made last (the build's current cursor
// when it is a frame), or null.
[[nodiscard]] CLCDCursorFrame* GetCurrentCursorFrame() noexcept;

// Attaches an object made by a factory to the current cursor frame; the
// object reads its fields first.
struct LayoutCmdAttachCursorObject {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    // The object's own fields follow.
    static void WriteRecord(CHMILayoutBuilder& builder, CLCDCursorAttachment::Factory factory);
};

// The current cursor frame's margins: left, top, right, bottom.
struct LayoutCmdCursorMargins {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t left, std::int16_t top, std::int16_t right,
                            std::int16_t bottom);
};

// A margin preset for the current cursor frame.
struct LayoutCmdCursorMarginPreset {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int8_t preset);
};
