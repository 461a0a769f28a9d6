#pragma once

// The LCD's permanent frame: the background window (layer 1000, always
// open) whose panes come from the frame layout stream, and whose own lines
// separate the top bar, the screen area, the meter column and the soft-key
// row. It redraws only for dirty areas that reach beyond the screen area.

#include "console/lcd/CLCDWindow.h"

class CLCDWindowBG : public CLCDWindow {
public:
    static constexpr std::int32_t kLayer = 1000;
    static constexpr SRect16 kRect{0, 0, 800, 480};
    static constexpr SRect16 kScreenArea{1, 46, 721, 427};
    static constexpr int kLineColor = 0;

    explicit CLCDWindowBG(CHMIWindowGroup* group = nullptr);
    ~CLCDWindowBG() override = default;

    // The frame's panes.
    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    void DrawFrame(CHMIGraphPort& port) override;
    // True only when the rect reaches beyond the screen area.
    [[nodiscard]] bool IntersectsDirty(const SRect16& rect) const override;
    // Added operation (none in the base).
    [[nodiscard]] virtual int Reserved() { return 0; }
};
