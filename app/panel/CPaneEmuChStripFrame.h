#pragma once

#include "framework/LPane.h"

#include <cstdint>
#include <span>

// The sunken frame behind a group of strips: image 133 as a stretchable
// frame; its children sit 2 pixels in.
class CPaneSinkFrameB : public LPane {
public:
    static constexpr int32_t kImage = 133;

    using LPane::LPane;
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);

    void OnDraw(LGraphPort& port) override;
    LPoint GetClientOrigin() const override { return {2, 2}; }
};

// The strip section: image 165 behind one of six strip layouts, none until
// the console software chooses one.
class CPaneEmuChStripFrame : public LPaneSubPanesBuilder {
public:
    static constexpr int32_t kPaneId = 1001;
    static constexpr int32_t kImage = 165;

    CPaneEmuChStripFrame(LDataStreamPane& stream, LPane* parent);
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);

    void OnDraw(LGraphPort& port) override;
    LPoint GetClientOrigin() const override { return {2, 2}; }
    std::span<const uint8_t> GetSubPaneScript() const override;

    // Nothing when unchanged; otherwise rebuilds the strips, then has the
    // console refresh the strip LEDs and push every fader of its model.
    void SetLayout(int32_t layout);
    [[nodiscard]] int32_t GetLayout() const noexcept { return m_layout; }

private:
    int32_t m_layout = -1;
};
