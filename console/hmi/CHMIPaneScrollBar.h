#pragma once

// A scroll bar over a scroll list: it keeps a copy of the list's record,
// places a thumb along its track in proportion to the first visible row,
// and scrolls the list when the thumb is dragged or the track pressed
// before or after it (repeating while the button is held).

#include "console/hmi/CHMIMouseCommander.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIScrollList.h"

#include <cstdint>

class CHMIPaneScrollBar : public CHMIPaneRect, public CHMIScrollListener, public CHMIMouseTracker {
public:
    static constexpr std::int32_t kMinThumbLength = 6;
    // Parts under the pointer.
    enum : int { kPartNone = 0, kPartThumb = 1, kPartLineUp = 2, kPartLineDown = 3, kPartPageUp = 4, kPartPageDown = 5 };

    // Record: position and size; the track is the pane's local rect.
    CHMIPaneScrollBar(CDataStream& stream, CHMIPane* parent, bool vertical);
    ~CHMIPaneScrollBar() override = default;

    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height)
    {
        CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    }

    // (listener) The list changed.
    void OnUpdate() override { RefreshFromList(); }
    // (tracker)
    bool ButtonDown(int button, SPoint16 local) override;
    bool TrackTo(SPoint16 local) override;
    void OnTrackEnded(SPoint16 local) override;
    void OnTrackCancelled() override { OnTrackEnded({}); }
    void RepeatStep(std::int32_t value, SPoint16 local) override;

    // ---- virtual operations, in their fixed order ----------------------------------
    [[nodiscard]] virtual std::int32_t GetThumbLength() { return kMinThumbLength; }
    // Along the track from its start; -1 when no thumb shows.
    [[nodiscard]] virtual std::int32_t GetThumbPos();
    [[nodiscard]] virtual SRect16 GetThumbRect(std::int32_t pos) = 0;
    [[nodiscard]] virtual int PartAtPoint(SPoint16 point);
    virtual bool ScrollList(int kind, double amount);
    // Copies the list's record and redraws.
    virtual void RefreshFromList();

    [[nodiscard]] const SHMIScrollRecord& GetRecord() const noexcept { return m_record; }
    [[nodiscard]] const SRect16& GetTrackRect() const noexcept { return m_track; }
    void SetTrackRect(const SRect16& track) noexcept { m_track = track; }
    [[nodiscard]] bool IsVertical() const noexcept { return m_vertical; }
    [[nodiscard]] int GetPressedPart() const noexcept { return m_pressed; }

protected:
    // Track length along the axis.
    [[nodiscard]] std::int32_t TrackLength() const noexcept { return m_vertical ? m_track.Height() : m_track.Width(); }
    [[nodiscard]] std::int32_t Along(SPoint16 point) const noexcept { return m_vertical ? point.y : point.x; }

private:
    SHMIScrollRecord m_record;
    SRect16 m_track;
    bool m_vertical;
    int m_pressed = kPartNone;
    std::int32_t m_dragOffset = 0;
    std::int32_t m_pressAt = 0;
};
