#pragma once

// The console's 800 x 480 LCD: a 32-bit frame buffer whose pixels are the
// bytes A, R, G, B (A = 255 - the colour's top byte), the LCD graph ports that
// draw into it in palette indexes, and the hand-over of what changed to the
// display that shows it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "console/hmi/CHMIGraphPort.h"
#include "console/runtime/CHMIPeriodical.h"

class CLCDGDeviceBase : public CHMIGraphDevice32 {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 480;
    // Window and screen background (palette index 67), the device's clear colour.
    static constexpr std::uint32_t kClearColour = 0x385670;

    explicit CLCDGDeviceBase(void* pixels);

    // The colour of an LCD palette entry (255: white with alpha 0, never painted).
    [[nodiscard]] virtual SColorARGB IndexColor(int index) const;
    // The palette index nearest to a colour (entries 0 to 254).
    [[nodiscard]] virtual int NearestIndex(SColorARGB colour) const;
    // Fills the colour-to-index table NearestIndex reads; run once at start-up.
    static void BuildNearestIndexTable();
};

// Whatever shows the LCD (the desktop's LCD view, a recording test display).
class CLCDDisplaySink {
public:
    virtual ~CLCDDisplaySink() = default;
    // Right and bottom exclusive.
    virtual void ShowRect(const SRect16& rect) = 0;
};

// The global LCD device: owns its pixels and hands what changed on every 32 ms
// of the console's periodical service. Besides the dirty rect that bounds every
// change, it keeps the changed areas as a few rects, so that a meter at the
// left and the clock at the right are shown as two small rects, not as the
// screen between them: a rect inside a kept one adds nothing, rects that
// cover no more together than apart are joined, and when there are too many
// the bounding rect stands for them all.
class CLCDGraphDevice : public CLCDGDeviceBase, public CHMIPeriodical {
public:
    static constexpr int kIntervalMs = 32;
    static constexpr std::size_t kMaxDirtyRects = 16;

    explicit CLCDGraphDevice(CPeriodicalService* service = CHMIPeriodicalService::GetCurrent());
    void SetDisplay(CLCDDisplaySink* sink) { m_sink = sink; }
    // The periodical step: the changed rects are taken, emptied and shown.
    void OnPeriodical();
    void OnPeriodic(std::int32_t) override { OnPeriodical(); }
    void ShowRect(const SRect16& rect);
    void MarkDirty(int left, int top, int right, int bottom) override;

private:
    void AddChangedRect(SRect16 rect);

    std::vector<std::uint32_t> m_memory;
    CLCDDisplaySink* m_sink = nullptr;
    std::array<SRect16, kMaxDirtyRects> m_changed{};
    std::size_t m_changedCount = 0;
};

class CLCDGPortBase : public CHMIGraphPort32 {
public:
    // `palette`: the 256 LCD colours as 0xRRGGBB.
    CLCDGPortBase(CHMIGraphDevice32& device, std::span<const std::uint32_t> palette, const CHMITextFont& font);
    [[nodiscard]] SColorARGB ColorOfIndex(int index) const override;
    [[nodiscard]] SColorARGB ColorOf16Bit(std::uint16_t pixel, bool transparent) const override;

    struct SPixel16 {
        std::uint16_t value = 0;
        bool transparent = false;
    };
    [[nodiscard]] static SPixel16 Index16(int index);

private:
    std::span<const std::uint32_t> m_palette;
};

class CLCDGraphPort : public CLCDGPortBase {
public:
    using CLCDGPortBase::CLCDGPortBase;
    // The LCD ports are start-up objects that live until exit.
    void Release() override {}
};
