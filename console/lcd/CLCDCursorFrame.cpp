/*
 * Outlines its pane with a focus frame as a cursor kind and can carry one owned attachment that
 * receives the holder control's raw value on each Refresh and on value-limit events. Layout
 * commands read while a layout is built act on the current build cursor when it is a
 * CLCDCursorFrame: they attach an object made by a factory from the record, set explicit margins
 * or pick a margin preset. Margins widen or shrink both the absolute rect and the drawn frame.
 * DrawHighlight keeps the last state it saw, so the outline is drawn or erased only on entering or
 * leaving focus.
 */
#include "console/lcd/CLCDCursorFrame.h"

#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIPane.h"

namespace {

SRect16 AddMargins(const SRect16& rect, const SRect16& margins) noexcept
{
    // Each edge adds its own margin, with the sum cut to 16 bits: rect (10,10,50,30) with margins
    // (-2,-2,2,2) gives (8,8,52,32).
    return {static_cast<std::int16_t>(rect.left + margins.left), static_cast<std::int16_t>(rect.top + margins.top),
            static_cast<std::int16_t>(rect.right + margins.right),
            static_cast<std::int16_t>(rect.bottom + margins.bottom)};
}

} // namespace

CLCDCursorFrame* GetCurrentCursorFrame() noexcept
{
    // nullptr when there is no build cursor or it is another cursor kind.
    return dynamic_cast<CLCDCursorFrame*>(HMIBuildContext().cursor);
}

CLCDCursorFrame::CLCDCursorFrame(CHMIPane* pane, CHMICtrlHolder* holder) noexcept : CHMICursor(pane, holder) {}

CLCDCursorFrame::~CLCDCursorFrame()
{
    // While the whole frame still exists: the group remembers its rect.
    Detach();
    // The raw pointer is cleared before the owned object is released, so it never points at a
    // destroyed attachment.
    m_attached = nullptr;
    m_owned.reset();
}

void CLCDCursorFrame::AdoptAttached(std::unique_ptr<CLCDCursorAttachment> object) noexcept
{
    m_owned = std::move(object);
    // m_attached points into m_owned; adopting a new object destroys the previous one.
    m_attached = m_owned.get();
}

void CLCDCursorFrame::ForwardTargetToHolder()
{
    CHMICtrlHolder* holder = GetHolder();
    // Nothing is forwarded without an attachment, a holder, or a control on that holder.
    if (m_attached == nullptr || holder == nullptr) {
        return;
    }
    if (CHMIControl* control = holder->GetControl(); control != nullptr) {
        m_attached->OnValue(control->GetRaw());
    }
}

void CLCDCursorFrame::Refresh()
{
    // The base refresh runs first, so the attachment gets the value after it.
    CHMICursor::Refresh();
    ForwardTargetToHolder();
}

void CLCDCursorFrame::OnValueLimit(std::int32_t /*overshoot*/)
{
    // The overshoot is ignored; the attachment just receives the control's current raw value.
    ForwardTargetToHolder();
}

SRect16 CLCDCursorFrame::GetRect()
{
    const CHMIPane* pane = GetPane();
    // Absolute screen coordinates, unlike GetFrameRect's pane-local rect; an empty rect without a
    // pane.
    return pane != nullptr ? AddMargins(pane->GetAbsRect(), m_margins) : SRect16{};
}

int CLCDCursorFrame::GetFrameRect(SRect16& rect)
{
    const CHMIPane* pane = GetPane();
    rect = AddMargins(pane != nullptr ? pane->GetSizeRect() : SRect16{}, m_margins);
    // The return value is the outline thickness in lines.
    return m_lines;
}

int CLCDCursorFrame::GetFrameBackColor()
{
    const CHMIPane* pane = GetPane();
    return pane != nullptr ? pane->GetBackColor() : 0;
}

void CLCDCursorFrame::DrawHighlight()
{
    CHMIPane* pane = GetPane();
    CHMIGraphPort* port = pane != nullptr ? pane->GetGraphPort() : nullptr;
    const std::int32_t state = GetHighlightState();
    const std::int32_t drawn = m_drawnState;
    // The state is recorded even when there is no port, so the next call compares against it.
    m_drawnState = state;
    if (port == nullptr) {
        return;
    }
    // Only the focused state shows: entering it draws the outline, leaving
    // it erases the outline, any other change draws nothing.
    int pen = 0;
    // Entering focus draws in the highlight colour and leaving it draws in the pane's background
    // colour; other changes, e.g. between two unfocused states, draw nothing.
    if (state == kFocused) {
        pen = m_highlightColor;
    } else if (drawn == kFocused) {
        pen = GetFrameBackColor();
    } else {
        return;
    }
    SRect16 rect;
    const int lines = GetFrameRect(rect);
    SPortDrawStateSave save(*port);
    SPortOriginSave origin(*port);
    // Both saves restore the pen and origin on return; the port is set up for the pane so the
    // pane-local rect lands on it.
    pane->InitGraphPort();
    (void)port->SetPenColor(pen);
    for (int i = 0; i < lines; ++i) {
        port->FrameRect(rect);
        // Each line steps one pixel inward: two lines on (0,0,40,20) frame (0,0,40,20) then
        // (1,1,39,19).
        rect = {static_cast<std::int16_t>(rect.left + 1), static_cast<std::int16_t>(rect.top + 1),
                static_cast<std::int16_t>(rect.right - 1), static_cast<std::int16_t>(rect.bottom - 1)};
    }
}

void CLCDCursorFrame::SetCursorMarginPreset(int preset) noexcept
{
    const std::span<const SRect16> presets = lcd_cursor::MarginPresets();
    // A negative or out-of-range preset leaves the margins unchanged.
    if (preset >= 0 && static_cast<std::size_t>(preset) < presets.size()) {
        m_margins = presets[static_cast<std::size_t>(preset)];
    }
}

// ---- layout commands ----------------------------------------------------------------

CHMIPane* LayoutCmdAttachCursorObject::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const auto factory = HMIReadFnRef<CLCDCursorAttachment::Factory>(stream);
    if (factory == nullptr) {
        return nullptr;
    }
    // The object is owned from creation, so it is destroyed if no frame adopts it.
    std::unique_ptr<CLCDCursorAttachment> object(factory());
    if (object == nullptr) {
        return nullptr;
    }
    object->ReadFromStream(stream);
    // With no current cursor frame the object is dropped; the command returns no pane either way.
    if (CLCDCursorFrame* frame = GetCurrentCursorFrame(); frame != nullptr) {
        object->SetHolder(frame->GetHolder());
        frame->AdoptAttached(std::move(object));
    }
    return nullptr;
}

void LayoutCmdAttachCursorObject::WriteRecord(CHMILayoutBuilder& builder, CLCDCursorAttachment::Factory factory)
{
    builder.Fn(factory);
}

CHMIPane* LayoutCmdCursorMargins::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    SRect16 margins;
    // Read in the order left, top, right, bottom, as WriteRecord emits them.
    margins.left = HMIReadS16(stream);
    margins.top = HMIReadS16(stream);
    margins.right = HMIReadS16(stream);
    margins.bottom = HMIReadS16(stream);
    // Margins are applied only when every read succeeded.
    if (CLCDCursorFrame* frame = GetCurrentCursorFrame(); frame != nullptr && !stream.IsFailure()) {
        frame->SetMargins(margins);
    }
    return nullptr;
}

void LayoutCmdCursorMargins::WriteRecord(CHMILayoutBuilder& builder, std::int16_t left, std::int16_t top,
                                         std::int16_t right, std::int16_t bottom)
{
    builder.S16(left).S16(top).S16(right).S16(bottom);
}

CHMIPane* LayoutCmdCursorMarginPreset::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const std::int8_t preset = HMIReadS8(stream);
    if (CLCDCursorFrame* frame = GetCurrentCursorFrame(); frame != nullptr && !stream.IsFailure()) {
        // The signed byte passes through unchanged; SetCursorMarginPreset ignores negative values.
        frame->SetCursorMarginPreset(preset);
    }
    return nullptr;
}

void LayoutCmdCursorMarginPreset::WriteRecord(CHMILayoutBuilder& builder, std::int8_t preset)
{
    builder.S8(preset);
}
