#pragma once

// The console's 800 x 480 LCD: a 32-bit frame buffer whose pixels are the
// bytes A, R, G, B (A = 255 - the colour's top byte), the LCD graph ports that
// draw into it in palette indexes, and the hand-over of what changed to the
// display that shows it.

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

// The global LCD device: owns its pixels and hands its dirty rect on every 32 ms
// of the console's periodical service.
class CLCDGraphDevice : public CLCDGDeviceBase, public CHMIPeriodical {
public:
    static constexpr int kIntervalMs = 32;

    explicit CLCDGraphDevice(CPeriodicalService* service = CHMIPeriodicalService::GetCurrent());
    void SetDisplay(CLCDDisplaySink* sink) { m_sink = sink; }
    // The periodical step: a non-empty dirty rect is taken, emptied and shown.
    void OnPeriodical();
    void OnPeriodic(std::int32_t) override { OnPeriodical(); }
    void ShowRect(const SRect16& rect);

private:
    std::vector<std::uint32_t> m_memory;
    CLCDDisplaySink* m_sink = nullptr;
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
