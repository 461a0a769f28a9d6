/*
 * Shared fixture for the meter screen tests. It installs a headless window system, builds and
 * starts a CEmuConsoleSystem, and drives it with emulated panel keys and LCD mouse events. It
 * reads back screens, panes, soft key labels, LCD pixels and parameters. Every input helper ends
 * with a few ticks, so the console has handled the event before the test looks. The window system
 * is installed before the system is made and removed only after the system is destroyed.
 * CTextRecorderFont lets SubDispText capture what a sub-display drawer writes as plain text.
 */
#pragma once

// The console side of the application, started, with the meter screens
// reached the way a person reaches them: panel keys and LCD clicks through
// the bridge.

#include "tests/support/PaneSearch.h"
#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMITextFont.h"
#include "console/lcd/CLCDSubDispPrmDraw.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDPalette.h"
#include "console/lcd/CLCDScreen.h"
#include "console/params/CPrmRW.h"
#include "console/surface/CUISelectedCh.h"
#include "platform/HeadlessWindowSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test {

inline constexpr std::int32_t kMeterHostKey = 0x0C00;
// F1 is kHostFKey, so F6 is kHostFKey + 5.
inline constexpr std::int32_t kHostFKey = 0x0300; // + n for F(n + 1)
inline constexpr std::int32_t kHostLayerKey = 0x0800; // + layer
inline constexpr std::int32_t kHostCursorRight = 0x0003;
inline constexpr std::int32_t kHostCursorLeft = 0x0002;
inline constexpr std::int32_t kHostCursorDown = 0x0001;
inline constexpr std::int32_t kHostEnter = 0x0400 + '\r';

// A font that keeps the characters drawn with it instead of drawing them.
class CTextRecorderFont : public CHMITextFont {
public:
    // Every glyph advances the pen by kWidth, so a text of n characters moves the pen 6 * n
    // pixels.
    static constexpr int kWidth = 6;
    CTextRecorderFont() : CHMITextFont(nullptr, kWidth, 12, 32, 126) {}
    [[nodiscard]] int GetCharWidth(int /*ch*/) const override { return kWidth; }
    int DrawGlyph(CHMIGraphPort& port, int ch) const override;
    // The text is mutable because DrawGlyph is const; it grows with each glyph until the caller
    // clears it.
    mutable std::string text;
};

class MeterScreenFixture : public ::testing::Test {
protected:
    MeterScreenFixture()
    {
        platform::InstallWindowSystem(&windows);
        system = std::make_unique<CEmuConsoleSystem>();
        system->Start();
        // Three ticks after Start, as after each input helper, let start-up finish before the
        // first test step.
        Ticks(3);
    }
    ~MeterScreenFixture() override
    {
        // The system is destroyed before the window system is uninstalled, the reverse of
        // construction order.
        system.reset();
        platform::InstallWindowSystem(nullptr);
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            system->Tick();
        }
    }
    // A key pressed and released on the panel, then a few ticks.
    void Press(std::int32_t hostKey)
    {
        // Down and up are sent back to back before any tick, so the console sees one complete
        // press.
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        Ticks(3);
    }
    void PressShifted(std::int32_t hostKey)
    {
        // Shift is held only around the key events and cleared before the ticks, so later input is
        // not shifted.
        windows.SetModifierFlags(platform::kModifierShift);
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        windows.SetModifierFlags(0);
        Ticks(3);
    }
    void Click(int x, int y)
    {
        EmuLcdMouseDown(x, y);
        EmuLcdMouseUp(x, y);
        Ticks(3);
    }
    [[nodiscard]] CLCDScreen* Screen() const { return GetCurrentLCDScreen(); }
    [[nodiscard]] std::string ScreenTitle() const
    {
        // This is empty when there is no screen or the screen has no title, so callers can compare
        // strings without null checks.
        return Screen() != nullptr && Screen()->GetTitle() != nullptr ? Screen()->GetTitle() : "";
    }
    template <class T>
    [[nodiscard]] std::vector<T*> Find(CHMIPane* root = nullptr) const
    {
        std::vector<T*> found;
        // With no root, the search starts at the current screen; with no screen at all, the result
        // is empty.
        if (root == nullptr) root = Screen();
        if (root != nullptr) CollectPanes(*root, found);
        return found;
    }
    [[nodiscard]] std::string KeyLabel(int n)
    {
        CHMIFKeyManager* keys = GetCurrentFKeyManager();
        // Rebuild runs first so the labels reflect the current screen; slot n of buffer 0 is read,
        // and an empty slot gives an empty string.
        keys->Rebuild();
        CHMIFKeyCmdr* commander = keys->GetBuffer(0).At(n);
        return commander != nullptr ? commander->GetLabel() : std::string();
    }
    // The colour of an LCD pixel is the palette colour of the index.
    [[nodiscard]] bool PixelIs(int x, int y, int index) const
    {
        const std::uint8_t* p = system->GetLcdDevice().PixelAddress(x, y);
        // Byte 0 is skipped and bytes 1 to 3 form the RGB value. The palette entry is masked to
        // its low 24 bits, so only RGB is compared.
        const std::uint32_t rgb = static_cast<std::uint32_t>(p[1]) << 16 | p[2] << 8 | p[3];
        return rgb == (LCDPalette()[static_cast<std::size_t>(index)] & 0xFFFFFF);
    }
    // The bytes of an LCD rectangle, row after row.
    [[nodiscard]] std::vector<std::uint8_t> LcdPixels(const SRect16& rect) const
    {
        std::vector<std::uint8_t> pixels;
        for (int y = rect.top; y < rect.bottom; ++y) {
            const std::uint8_t* row = system->GetLcdDevice().PixelAddress(rect.left, y);
            // Each row appends Width() pixels of sizeof(SColorARGB) bytes; right and bottom are
            // exclusive.
            pixels.insert(pixels.end(), row, row + static_cast<std::size_t>(rect.Width()) * sizeof(SColorARGB));
        }
        return pixels;
    }
    void PutSys(std::uint32_t address, std::int32_t value)
    {
        (void)GetSysPrmRW().SetClamped(address, value);
        Ticks(3);
    }
    void PutPrm(std::uint32_t address, std::int32_t value)
    {
        (void)GetCurrentPrmRW().SetClamped(address, value);
        Ticks(3);
    }
    [[nodiscard]] CTargetCh Selected() const
    {
        const CUISelectedCh* selected = GetSelectedCh();
        // With no selected-channel object, this returns a default CTargetCh.
        return selected != nullptr ? CTargetCh(selected->GetKind(), selected->GetIndex()) : CTargetCh();
    }
    void Select(int kind, int index)
    {
        (void)GetSelectedCh()->Set(kind, index);
        Ticks(3);
    }

    // What a sub-display drawer writes: its title, and the value's text
    // with the pen's distance from the right edge where the value ends.
    struct SSubDispText {
        std::string title;
        std::string value;
        int valueEnd = 0;
    };
    // The name is drawn from the origin and captured, then cleared, and the value is drawn with
    // the pen starting at (139, 18). valueEnd is how far the pen ends left of 139. If the pen
    // finishes at x 133, valueEnd is 6, one glyph width.
    [[nodiscard]] SSubDispText SubDispText(CLCDSubDispPrmDraw& drawer, std::int32_t value)
    {
        CLCDSubDisplay& display = system->GetSubDisplay();
        CHMIGraphPort& port = display.prm;
        CTextRecorderFont font;
        port.SetFont(font);
        SSubDispText shown;
        port.MoveTo(0, 0);
        drawer.DrawName(port);
        shown.title = font.text;
        font.text.clear();
        port.MoveTo(139, 18);
        drawer.DrawValue(port, value);
        shown.value = font.text;
        shown.valueEnd = 139 - port.PenPos().x;
        // The display's own font is set back before the local recorder font goes out of scope.
        port.SetFont(display.font);
        return shown;
    }

    platform::HeadlessWindowSystem windows;
    std::unique_ptr<CEmuConsoleSystem> system;
};

inline int CTextRecorderFont::DrawGlyph(CHMIGraphPort& port, int ch) const
{
    // Nothing is drawn: the character is recorded and the pen moves one fixed width, as a real
    // glyph would.
    text += static_cast<char>(ch);
    port.Move(kWidth, 0);
    return kWidth;
}

} // namespace test
