#pragma once

#include "framework/LImageBank.h"
#include "framework/LPaneOffScreen.h"

#include <cstdint>

// The off-screen frame that holds the panel keys on its background image.
class CPaneButtonsFrame : public LPaneOffScreen {
public:
    // Reads the rectangle, then the background image number (signed 32-bit).
    CPaneButtonsFrame(LDataStreamPane& stream, LPane* parent);
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);

    void OnDraw(LGraphPort& port) override;
    // Paints the background into the frame's own bitmap, then every key.
    void OnChildrenBuilt(LDataStreamPane& stream) override;

    [[nodiscard]] int32_t GetImageNumber() const;

private:
    int32_t m_imageNumber;
    LImageDataRef m_image;  // bound (and so loaded) at the first drawing
};

// The same frame for the sends-on-fader keys; hidden when created.
class CPaneButtonsFrameSOF : public CPaneButtonsFrame {
public:
    CPaneButtonsFrameSOF(LDataStreamPane& stream, LPane* parent);
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);
};
