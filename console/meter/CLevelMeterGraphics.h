#pragma once

// The metering's drawing material, built once at start-up and released at
// exit: the segment image pairs, the frame images of the framed bars, the
// lamp and clip images, the small scale images and the four scale scripts
// of the medium meters. While it lives it is the current material, through
// which panes and scale painters reach it.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/meter/CLevelMeterSegImg.h"

#include <array>
#include <cstdint>
#include <vector>

class CLevelMeterGraphics {
public:
    static constexpr int kFrameHeight = 5;
    static constexpr int kMinFrameWidth = 8;
    static constexpr int kMaxFrameWidth = 14;
    static constexpr int kLampSize = 10;
    static constexpr int kLampStates = 4;
    static constexpr int kScaleScriptCount = 4;

    CLevelMeterGraphics();
    CLevelMeterGraphics(const CLevelMeterGraphics&) = delete;
    CLevelMeterGraphics& operator=(const CLevelMeterGraphics&) = delete;
    ~CLevelMeterGraphics();

    CLevelMeterSegImgVS segVS;
    CLevelMeterSegImgVM segVM;
    CLevelMeterSegImgVL segVL;
    CLevelMeterSegImgVL_BBC segVL_BBC;
    CLevelMeterSegImgVL_NORDIC segVL_NORDIC;
    CLevelMeterSegImgGrVS segGrVS;
    CLevelMeterSegImgGrVM segGrVM;
    CLevelMeterSegImgGrVSS segGrVSS;

    // An 8-bit frame image of the width (8..14), five rows; null for another width.
    [[nodiscard]] const std::uint8_t* GetFrameImage(int width) const noexcept;
    // Four 10-row states: off, below -18 dB, up to full scale, full scale.
    [[nodiscard]] const std::uint8_t* GetLampImage() const noexcept { return m_lamp.data(); }
    // Two 10-row states: not over, over.
    [[nodiscard]] const std::uint8_t* GetClipImage() const noexcept { return m_clip.data(); }
    [[nodiscard]] const std::uint8_t* GetVsTickImage() const noexcept { return m_vsTicks.data(); }
    [[nodiscard]] const std::uint8_t* GetVsScaleImage(int variant) const noexcept;
    [[nodiscard]] const std::uint8_t* GetVsLabelImage() const noexcept { return m_vsLabels.data(); }
    // Medium-meter scales 1-4 (1 and 2 with labels; 2 and 4 wider apart).
    [[nodiscard]] const SHMIDrawScript* GetMediumScaleScript(int n) const noexcept;

private:
    void BuildScaleScripts();

    std::array<std::vector<std::uint8_t>, kMaxFrameWidth - kMinFrameWidth + 1> m_frames;
    std::vector<std::uint8_t> m_lamp;
    std::vector<std::uint8_t> m_clip;
    std::vector<std::uint8_t> m_vsTicks;
    std::array<std::vector<std::uint8_t>, 2> m_vsScale;
    std::vector<std::uint8_t> m_vsLabels;
    std::array<CHMIDrawScriptData, kScaleScriptCount> m_scaleScripts;
    CLevelMeterGraphics* m_previous;
};

// The current material (null outside its life).
[[nodiscard]] CLevelMeterGraphics* GetLevelMeterGraphics() noexcept;
