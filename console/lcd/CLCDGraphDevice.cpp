#include "console/lcd/CLCDGraphDevice.h"

#include "console/lcd/CLCDPalette.h"

CLCDGDeviceBase::CLCDGDeviceBase(void* pixels) : CHMIGraphDevice32(kWidth, kHeight, pixels)
{
    const SColorARGB c = SColorARGB::FromValue(kClearColour);
    SetClearBytes(c.a, c.r, c.g, c.b);
}

SColorARGB CLCDGDeviceBase::IndexColor(int index) const { return LCDIndexColor(index); }

int CLCDGDeviceBase::NearestIndex(SColorARGB colour) const { return LCDNearestIndex(colour); }

void CLCDGDeviceBase::BuildNearestIndexTable() { BuildLCDNearestIndexTable(); }

CLCDGraphDevice::CLCDGraphDevice(CPeriodicalService* service)
    : CLCDGDeviceBase(nullptr), CHMIPeriodical(service, true), m_memory(static_cast<std::size_t>(kWidth) * kHeight)
{
    SetPixels(m_memory.data());
    Clear();
    SetPeriodAndArm(kIntervalMs);
}

void CLCDGraphDevice::OnPeriodical()
{
    if (!IsDirty()) return;
    ShowRect(TakeDirtyRect());
}

void CLCDGraphDevice::ShowRect(const SRect16& rect)
{
    if (m_sink != nullptr) m_sink->ShowRect(rect);
}

CLCDGPortBase::CLCDGPortBase(
    CHMIGraphDevice32& device, std::span<const std::uint32_t> palette, const CHMITextFont& font)
    : CHMIGraphPort32(device), m_palette(palette)
{
    SetDefaultFont(font);
    SetDefaults(15, 0, 67);
    SetBounds({0, 0, CLCDGDeviceBase::kWidth, CLCDGDeviceBase::kHeight});
}

SColorARGB CLCDGPortBase::ColorOfIndex(int index) const
{
    const auto i = static_cast<std::uint8_t>(index);
    if (i == 255) return {0, 255, 255, 255};
    const std::uint32_t rgb = i < m_palette.size() ? m_palette[i] : 0;
    return SColorARGB::Opaque(
        static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
}

SColorARGB CLCDGPortBase::ColorOf16Bit(std::uint16_t pixel, bool transparent) const
{
    if (transparent) return {0, 255, 255, 255};
    return SColorARGB::Opaque(static_cast<std::uint8_t>((pixel >> 11) * 8),
        static_cast<std::uint8_t>(((pixel >> 5) & 0x3F) * 4), static_cast<std::uint8_t>((pixel & 0x1F) * 8));
}

CLCDGPortBase::SPixel16 CLCDGPortBase::Index16(int index) { return {0, static_cast<std::uint8_t>(index) == 255}; }
