#pragma once

#include "framework/LPane.h"

#include <cstdint>
#include <span>

// One channel strip: image 130 and, built under it from the strip script,
// its number display, SEL and SOLO keys, fader and MUTE key. Its index is the
// group number its sub-panes add to their ids, key ids and LED numbers.
class CPanePanelChStrip : public LPaneImage {
public:
    static constexpr int32_t kImage = 130;
    static constexpr int32_t kPaneIdBase = 3000;

    // Reads the rectangle, then the strip index (8-bit).
    CPanePanelChStrip(LDataStreamPane& stream, LPane* parent);
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);

    void ReadProperties(LDataStreamPane& stream) override;
    [[nodiscard]] virtual std::span<const uint8_t> GetStripScript() const;

    [[nodiscard]] int32_t GetStripIndex() const noexcept { return m_strip; }

private:
    int8_t m_strip;
};

// The MAIN strip: no number display, no MUTE key.
class CPanePanelChStripMain : public CPanePanelChStrip {
public:
    using CPanePanelChStrip::CPanePanelChStrip;
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);

    std::span<const uint8_t> GetStripScript() const override;
};
