#include "app/devices/CEmuGraphDevice.h"

#include "console/hmi/CHMIGraphDevice.h"
#include "framework/LPane.h"
#include "platform/BitmapContext.h"

#include <algorithm>

namespace {

CEmuGraphDeviceLCD* g_lcd = nullptr;

std::uint32_t Premultiply(std::uint32_t channel, std::uint32_t alpha) { return (channel * alpha + 127) / 255; }

} // namespace

std::uint32_t EmuPixelToDesktop(const std::uint8_t* p)
{
    const std::uint32_t a = p[0];
    if (a == 0) return 0;
    if (a == 255) return 0xFF000000u | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    return (a << 24) | (Premultiply(p[1], a) << 16) | (Premultiply(p[2], a) << 8) | Premultiply(p[3], a);
}

// ---------------------------------------------------------------- CImageDataEmuLCD

CImageDataEmuLCD::CImageDataEmuLCD() : LImageDataRGB(-1, "") {}

bool CImageDataEmuLCD::Load(const std::string&) { return HasPixels(); }

void CImageDataEmuLCD::Clear() {}

bool CImageDataEmuLCD::Allocate()
{
    if (!LImageDataRGB::Allocate()) return false;
    Update({0, 0, GetWidth(), GetHeight()});
    return true;
}

void CImageDataEmuLCD::Update(const LRect& rect)
{
    if (m_source == nullptr || m_source->Pixels() == nullptr || !HasPixels()) return;
    LRect area = rect;
    area.Intersect({0, 0, std::min(GetWidth(), m_source->Width()), std::min(GetHeight(), m_source->Height())});
    if (area.IsEmpty()) return;
    const std::size_t wordsPerRow = RowBytes() / 4;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        // One address per row on both sides.
        const std::uint8_t* from = m_source->PixelAddress(area.left, y);
        std::uint32_t* to = Pixels() + static_cast<std::size_t>(y) * wordsPerRow + static_cast<std::size_t>(area.left);
        for (int32_t x = area.left; x < area.right; ++x, from += 4) *to++ = EmuPixelToDesktop(from);
    }
    if (m_image) m_image->MarkDirty();
}

// ----------------------------------------------------------------- CEmuGraphDevice

CEmuGraphDevice::CEmuGraphDevice(int32_t width, int32_t height) : m_width(width), m_height(height) {}

bool CEmuGraphDevice::Attach(LPane* pane)
{
    m_pane = pane;
    return m_image.Create({m_width, m_height});
}

void CEmuGraphDevice::Detach(LPane* pane)
{
    if (m_pane == pane) m_pane = nullptr;
}

void CEmuGraphDevice::ShowRect(const SRect16& rect)
{
    if (m_pane == nullptr || rect.IsEmpty()) return;
    const LRect area{rect.left, rect.top, rect.right, rect.bottom};
    m_image.Update(area);
    m_pane->DrawRect(area, false);
}

// -------------------------------------------------------------- CEmuGraphDeviceLCD

CEmuGraphDeviceLCD::CEmuGraphDeviceLCD(CLCDGraphDevice& device)
    : CEmuGraphDevice(CLCDGDeviceBase::kWidth, CLCDGDeviceBase::kHeight), m_device(device)
{
    BindSource(&device);
    device.SetDisplay(this);
    if (g_lcd == nullptr) g_lcd = this;
}

CEmuGraphDeviceLCD::~CEmuGraphDeviceLCD()
{
    m_device.SetDisplay(nullptr);
    if (g_lcd == this) g_lcd = nullptr;
}

CEmuGraphDeviceLCD* CEmuGraphDeviceLCD::Get() noexcept { return g_lcd; }
