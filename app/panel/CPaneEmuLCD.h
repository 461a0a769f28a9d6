#pragma once

#include "framework/LMouseHandler.h"
#include "framework/LPane.h"

// The emulated 800 x 480 LCD: shows the console's frame buffer and hands the
// mouse, in LCD pixels, to the console's LCD mouse.
class CPaneEmuLCD : public LPane, public LMouseHandler {
public:
    CPaneEmuLCD(LDataStreamPane& stream, LPane* parent);
    ~CPaneEmuLCD() override;
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);

    void OnDraw(LGraphPort& port) override;
    // Takes every press, so the drag and the release come back here.
    bool OnMouseDown(uint32_t modifiers, LPoint local) override;
    void OnPress(uint32_t modifiers, LPoint local) override;
    void OnDrag(uint32_t modifiers, LPoint local) override;
    void OnRelease(uint32_t modifiers, LPoint local) override;
};
