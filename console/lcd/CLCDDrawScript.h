#pragma once

// The LCD's draw-script interpreter: op codes 1 to 40 of the toolkit, then
// 41 to 47 of its own: the frame drawers' frames, sides, filled frames and
// bars, and the two common text styles. Op codes above 47 end the script.

#include "console/hmi/CHMIDrawScript.h"

class CHMITextFont;

class CLCDDrawScript : public CHMIDrawScript {
public:
    // `textFont`: the 14-pixel LCD font of op code 46; `smallFont`: the 5x9
    // font of op code 47.
    CLCDDrawScript(const CHMITextFont& textFont, const CHMITextFont& smallFont) noexcept
        : m_textFont(&textFont), m_smallFont(&smallFont)
    {}

    [[nodiscard]] bool Execute(int op, CHMIGraphPort& port, CHMIStream& stream) const override;

    // Font 14pl, pen colour 34, background not painted.
    void SetLCDTextStyle(CHMIGraphPort& port) const;
    // Font 5x9pl, pen colour 8, background not painted.
    void SetSmallTextStyle(CHMIGraphPort& port) const;

private:
    const CHMITextFont* m_textFont;
    const CHMITextFont* m_smallFont;
};
