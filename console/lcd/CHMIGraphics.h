#pragma once

// The drawing objects that live for the whole run, built once at start-up in
// this order and destroyed in reverse: the LCD fonts, the LCD frame buffer with
// its two graph ports, and the null device and port of panes not on a screen.

#include <cstdint>
#include <memory>
#include <span>

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMITextFont.h"
#include "console/lcd/CLCDGraphDevice.h"

// The LCD widgets' own stripe patterns (same rows as the toolkit's).
inline constexpr SFillPattern kLCDFillEvenColumns = SFillPattern::FromWord(0xAAAAAAAAu);
inline constexpr SFillPattern kLCDFillOddColumns = SFillPattern::FromWord(0x55555555u);
inline constexpr SFillPattern kLCDFillEvenRows = SFillPattern::FromWord(0xFF00FF00u);
inline constexpr SFillPattern kLCDFillOddRows = SFillPattern::FromWord(0x00FF00FFu);

struct SLCDFonts {
    CLCDTextFont12f font12f;
    CLCDTextFont14f font14f;
    CLCDTextFont14fl font14fl;
    CLCDTextFont14p font14p;
    CLCDTextFont14pl font14pl;
    CLCDTextFont13pl font13pl;
    CLCDTextFont20p font20p;
    CLCDTextFont20pl font20pl;
    CLCDTextFont5x9pl font5x9pl;
    CLCDTextFont4x5pl font4x5pl;
    CLCDTextFont5x6pl font5x6pl;
    CLCDTextFontChNumber fontChNumber;
};

class CHMIGraphics {
public:
    // `lcdPalette`: the LCD's 256 colours (0xRRGGBB) that the LCD ports paint with;
    // `service`: the periodical service that ticks the LCD device.
    CHMIGraphics(std::span<const std::uint32_t> lcdPalette, CPeriodicalService* service);
    CHMIGraphics(const CHMIGraphics&) = delete;
    CHMIGraphics& operator=(const CHMIGraphics&) = delete;

    SLCDFonts fonts;
    CLCDGraphDevice lcdDevice;
    CLCDGraphPort lcdPort;
    CLCDGraphPort lcdPort2;
    CHMIGraphDevice nullDevice;
    CHMIGraphPortNull nullPort;
};

// Builds the drawing objects; the caller (the console's start-up) owns them.
[[nodiscard]] std::unique_ptr<CHMIGraphics> BuildHMIGraphics(
    std::span<const std::uint32_t> lcdPalette, CPeriodicalService* service = CHMIPeriodicalService::GetCurrent());
