#pragma once

// The desktop's view of the console LCD: what the main window's LCD pane
// draws from the console's 32-bit frame buffer. The console's pixels are the
// bytes A, R, G, B; the desktop's are native premultiplied 0xAARRGGBB words.
// Only the rectangles the console reports as changed are converted, as the
// pane redraws them.

#include "common/CurrentInstance.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "framework/LGeometry.h"
#include "framework/LCGImage.h"

#include <cstddef>
#include <cstdint>

class CHMIGraphDevice32;
class LGraphPort;
class LPane;

// The console's pixel bytes as a desktop pixel word. Alpha 0 (the console's
// "no colour", -1) is not valid premultiplied data: it becomes 0, fully
// transparent. Other alphas premultiply the colour.
[[nodiscard]] std::uint32_t EmuPixelToDesktop(const std::uint8_t* argbBytes);
// Rows of console pixels and the desktop words they become.
struct SPixelRows {
    const std::uint8_t* from = nullptr;
    std::size_t fromStride = 0; // bytes
    std::uint32_t* to = nullptr;
    std::size_t toStride = 0; // words
    std::size_t width = 0;
    std::size_t count = 0;
};
// Converts every pixel of the rows as EmuPixelToDesktop does.
void ConvertRows(const SPixelRows& rows);
// Draws the converted pixels over the desktop words the rows hold, as an
// image is drawn into a port (source over): an opaque pixel replaces the word,
// a transparent one leaves it, any other blends with it.
void ComposeRows(const SPixelRows& rows);

// The desktop's view of a console frame buffer. It keeps no copy of the
// screen: the window's own bitmap already holds what was shown. When the pane
// draws into a port over a bitmap, the part of the frame buffer it asks for
// is converted straight into the bitmap's rows, inside the port's clip. Into
// any other port it is converted a band of rows at a time into a buffer of a
// few rows and drawn from there at its place.
class CImageDataEmuLCD {
public:
    static constexpr int32_t kBandRows = 16;

    void Bind(const CHMIGraphDevice32* source) { m_source = source; }
    [[nodiscard]] const CHMIGraphDevice32* GetSource() const { return m_source; }

    // The size shown and the band buffer for its width; false when the buffer
    // cannot be made (nothing is drawn then).
    [[nodiscard]] bool Create(LSize size);
    [[nodiscard]] int32_t GetWidth() const { return m_size.width; }
    [[nodiscard]] int32_t GetHeight() const { return m_size.height; }
    [[nodiscard]] bool HasPixels() const { return m_band.HasPixels(); }

    // Converts the part of the frame buffer inside the rectangle (cut to the
    // image and the buffer) and draws it into the port at the same place.
    void Draw(LGraphPort& port, const LRect& rect);

private:
    void DrawInto(const SPortPixels& pixels, LGraphPort& port, const LRect& area);
    void DrawThroughBands(LGraphPort& port, const LRect& area);

    const CHMIGraphDevice32* m_source = nullptr;
    LSize m_size;
    LCGImageARGB m_band;
};

// An emulated display: its size, its image and the pane that shows it.
class CEmuGraphDevice : public CLCDDisplaySink {
public:
    CEmuGraphDevice(int32_t width, int32_t height);
    ~CEmuGraphDevice() override = default;
    CEmuGraphDevice(const CEmuGraphDevice&) = delete;
    CEmuGraphDevice& operator=(const CEmuGraphDevice&) = delete;

    // Called by the LCD pane when it is built: the pane shows the device. False
    // when the image could not be made (the pane then draws nothing).
    bool Attach(LPane* pane);
    // Called when that pane is destroyed.
    void Detach(LPane* pane);

    // Right and bottom exclusive. Without a pane the rectangle is dropped;
    // with one, the pane redraws it.
    void ShowRect(const SRect16& rect) override;
    // The pane's drawing: the rectangle being shown, or the whole display
    // when the pane is redrawn for any other reason.
    void Draw(LGraphPort& port);

    [[nodiscard]] LPane* GetPane() const { return m_pane; }
    [[nodiscard]] CImageDataEmuLCD& GetImage() { return m_image; }
    [[nodiscard]] int32_t GetWidth() const { return m_width; }
    [[nodiscard]] int32_t GetHeight() const { return m_height; }
    [[nodiscard]] int32_t GetRowBytes() const { return m_width * 4; }

protected:
    void BindSource(const CHMIGraphDevice32* source) { m_image.Bind(source); }

private:
    int32_t m_width;
    int32_t m_height;
    CImageDataEmuLCD m_image;
    LPane* m_pane = nullptr;
    LRect m_showing; // set while ShowRect has the pane redraw
};

// The console LCD as the desktop shows it: 800 x 480, fed by the console's
// LCD device, whose display it becomes. The newest one built is the
// current one (CEmuGraphDeviceLCD::Get()), which the panel's LCD pane shows.
class CEmuGraphDeviceLCD : public CEmuGraphDevice, public common::CurrentInstance<CEmuGraphDeviceLCD> {
public:
    explicit CEmuGraphDeviceLCD(CLCDGraphDevice& device);
    ~CEmuGraphDeviceLCD() override;

    [[nodiscard]] CLCDGraphDevice& GetDevice() const { return m_device; }

private:
    CLCDGraphDevice& m_device;
};
