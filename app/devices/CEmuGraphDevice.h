#pragma once

// The desktop's view of the console LCD: an image that the main window's LCD
// pane draws, kept in step with the console's 32-bit frame buffer. The
// console's pixels are the bytes A, R, G, B; the desktop's are native
// premultiplied 0xAARRGGBB words. Only the rectangles the console reports as
// changed are converted, on their way to the pane.

#include "console/lcd/CLCDGraphDevice.h"
#include "framework/LGeometry.h"
#include "framework/LImageBank.h"

#include <cstddef>
#include <cstdint>

class CHMIGraphDevice32;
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

// An image whose pixels follow a console frame buffer; it is not in the image
// bank (number -1) and has no file.
class CImageDataEmuLCD : public LImageDataRGB {
public:
    CImageDataEmuLCD();

    void Bind(const CHMIGraphDevice32* source) { m_source = source; }
    [[nodiscard]] const CHMIGraphDevice32* GetSource() const { return m_source; }

    // Nothing to load: the pixels come from the frame buffer.
    [[nodiscard]] bool Load(const std::string& folder) override;
    // The frame buffer, not a fill word, decides what the image shows.
    void Clear() override;
    // An own buffer of the image's size, converted whole from the frame buffer.
    [[nodiscard]] bool Allocate() override;

    // Converts the part of the frame buffer inside the rectangle (cut to the
    // image and the buffer) and tells the platform image it changed.
    void Update(const LRect& rect);

private:
    const CHMIGraphDevice32* m_source = nullptr;
};

// An emulated display: its size, its image and the pane that shows it.
class CEmuGraphDevice : public CLCDDisplaySink {
public:
    CEmuGraphDevice(int32_t width, int32_t height);
    ~CEmuGraphDevice() override = default;
    CEmuGraphDevice(const CEmuGraphDevice&) = delete;
    CEmuGraphDevice& operator=(const CEmuGraphDevice&) = delete;

    // Called by the LCD pane when it is built: the pane shows the device and
    // the image is made over the frame buffer. False when the image could not
    // be made (the pane then draws nothing).
    bool Attach(LPane* pane);
    // Called when that pane is destroyed.
    void Detach(LPane* pane);

    // Right and bottom exclusive. Without a pane the rectangle is dropped;
    // with one, that part of the image is converted and the pane redraws it.
    void ShowRect(const SRect16& rect) override;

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
};

// The console LCD as the desktop shows it: 800 x 480, fed by the console's
// LCD device, whose display it becomes.
class CEmuGraphDeviceLCD : public CEmuGraphDevice {
public:
    explicit CEmuGraphDeviceLCD(CLCDGraphDevice& device);
    ~CEmuGraphDeviceLCD() override;

    [[nodiscard]] CLCDGraphDevice& GetDevice() const { return m_device; }

    // The application's emulated LCD; none before the start-up builds it.
    [[nodiscard]] static CEmuGraphDeviceLCD* Get() noexcept;

private:
    CLCDGraphDevice& m_device;
};
