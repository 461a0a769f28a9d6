#pragma once

#include "framework/LMouseHandler.h"
#include "framework/LPane.h"

#include <cstdint>

class LGraphPort;

// The strip's channel number, white on the panel colour.
class CPanePanelChNumber : public LPane {
public:
    static constexpr int32_t kPaneIdBase = 4000;

    CPanePanelChNumber(LDataStreamPane& stream, LPane* parent);
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);

    void OnDraw(LGraphPort& port) override;
};

// "MAIN" above the MAIN strip.
class CPanePanelChTitleMain : public LPane {
public:
    using LPane::LPane;
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);

    void OnDraw(LGraphPort& port) override;
};

// The title of a group of strips, from the current strip handler; one text,
// or two halves split at a carriage return. It refuses the mouse.
class CPanePanelChGrpTitle : public LPane, public LMouseHandler {
public:
    static constexpr int32_t kPaneIdBase = 2000;

    // Reads the rectangle, then the group index (8-bit).
    CPanePanelChGrpTitle(LDataStreamPane& stream, LPane* parent);
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);

    void OnDraw(LGraphPort& port) override;
    bool OnMouseDown(uint32_t modifiers, LPoint local) override;

    [[nodiscard]] int32_t GetGroupIndex() const noexcept { return m_group; }

private:
    int8_t m_group;
};

// White panel text centred at x with its top at y, in the proportional font.
void DrawPanelText(LGraphPort& port, const char* text, int32_t x, int32_t y, int32_t colour);
