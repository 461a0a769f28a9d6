/*
 * Ties the LCD frame buffer to the palette and to the display. Each mark made dirty is also kept
 * as one of a few changed rects. The periodical step hands those rects to the display sink. The
 * ports turn palette indexes and 16-bit pixels into ARGB colours.
 */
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
    // The base was built before m_memory existed, so the pixels are attached only here, and then
    // cleared.
    SetPixels(m_memory.data());
    Clear();
    SetPeriodAndArm(kIntervalMs);
}

void CLCDGraphDevice::OnPeriodical()
{
    if (!IsDirty()) return;
    const SRect16 bounds = TakeDirtyRect();
    const std::size_t count = m_changedCount;
    m_changedCount = 0;
    // With no kept rects the whole bounding dirty rect is shown; otherwise only the kept rects
    // inside it are shown.
    if (count == 0) ShowRect(bounds);
    for (std::size_t n = 0; n < count; ++n) ShowRect(m_changed[n]);
}

void CLCDGraphDevice::MarkDirty(int left, int top, int right, int bottom)
{
    // The kept rects belong to the dirty rect: once that was emptied (taken or
    // reset by anyone) they start again.
    if (!IsDirty()) m_changedCount = 0;
    CLCDGDeviceBase::MarkDirty(left, top, right, bottom);
    // Inclusive right and bottom become exclusive, so (10, 20, 19, 29) gives {10, 20, 20, 30}; the
    // clip then drops whatever lies off the screen.
    SRect16 marked{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
        static_cast<std::int16_t>(right + 1), static_cast<std::int16_t>(bottom + 1)};
    IntersectRect16(marked, Bounds());
    if (!marked.IsEmpty()) AddChangedRect(marked);
}

namespace {

std::int32_t Area(const SRect16& r) { return std::int32_t{r.Width()} * r.Height(); }

} // namespace

void CLCDGraphDevice::AddChangedRect(SRect16 rect)
{
    for (std::size_t n = 0; n < m_changedCount; ++n) {
        const SRect16& kept = m_changed[n];
        if (rect.left >= kept.left && rect.top >= kept.top && rect.right <= kept.right && rect.bottom <= kept.bottom)
            return;
    }
    // A joined rect may now join another: look again until none does.
    for (std::size_t n = 0; n < m_changedCount;) {
        const SRect16 joined = UnionRect16Copy(m_changed[n], rect);
        // Rects are joined only when their union covers no more than both apart. {0,0,10,10} and
        // {10,0,20,10} give 200 = 100 + 100 and join; {0,0,10,10} with {20,20,30,30} gives 900 >
        // 200 and stays apart.
        if (Area(joined) > Area(m_changed[n]) + Area(rect)) {
            ++n;
            continue;
        }
        rect = joined;
        // The last kept rect fills the freed slot, and the scan restarts because the grown rect
        // may now join rects already passed.
        m_changed[n] = m_changed[--m_changedCount];
        n = 0;
    }
    if (m_changedCount == m_changed.size()) {
        // When all slots are full, every kept rect and the new one collapse into one bounding
        // rect.
        for (std::size_t n = 0; n < m_changedCount; ++n) UnionRect16(rect, m_changed[n]);
        m_changedCount = 0;
    }
    m_changed[m_changedCount++] = rect;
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
    // Index 255 is transparent white with alpha 0; indexes past the palette come out black.
    if (i == 255) return {0, 255, 255, 255};
    const std::uint32_t rgb = i < m_palette.size() ? m_palette[i] : 0;
    return SColorARGB::Opaque(
        static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
}

SColorARGB CLCDGPortBase::ColorOf16Bit(std::uint16_t pixel, bool transparent) const
{
    if (transparent) return {0, 255, 255, 255};
    // The 5-6-5 fields are widened by multiplying, so 0xFFFF gives 248, 252, 248.
    return SColorARGB::Opaque(static_cast<std::uint8_t>((pixel >> 11) * 8),
        static_cast<std::uint8_t>(((pixel >> 5) & 0x3F) * 4), static_cast<std::uint8_t>((pixel & 0x1F) * 8));
}

CLCDGPortBase::SPixel16 CLCDGPortBase::Index16(int index) { return {0, static_cast<std::uint8_t>(index) == 255}; }
