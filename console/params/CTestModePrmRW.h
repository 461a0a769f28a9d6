#pragma once

// Store of the test settings (block 0x70, parameters 38-60) over an image of
// its own. A change of the routing preset (parameter 43) writes the preset's
// output patch and monitor sources first.

#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmRW.h"

#include <array>
#include <cstdint>
#include <span>

// A test parameter's descriptor: the common descriptor and an index count.
struct STestPrmDesc {
    SPrmDesc desc;
    std::int8_t indexCount;
    std::int16_t offset;  // place in the test image
    std::int16_t stride;  // bytes between sub-indexes
};

class CTestModePrmRW : public CPrmRecordRW {
public:
    static constexpr int kBlock = 0x70;
    static constexpr int kFirstParam = 38;
    static constexpr int kLastParam = 60;
    static constexpr int kPresetParam = 43;
    static constexpr int kImageSize = 134;

    // Presets write through the live-mix store that does not forward and the
    // system store that does not forward; either may be null in a test rig.
    explicit CTestModePrmRW(CPrmFlagRW* liveMix = nullptr, CPrmFlagRW* system = nullptr,
                            CPeriodicalService* service = nullptr);

    [[nodiscard]] bool Resolve(prm::Address address, SPrmResolved& resolved) override;
    void OnChanged(const SPrmResolved& resolved, std::int32_t value) override;
    [[nodiscard]] CPrmNotifier* GetNotifier() noexcept { return &m_notifier; }

    void SetPresetTargets(CPrmFlagRW* liveMix, CPrmFlagRW* system) noexcept
    {
        m_liveMix = liveMix;
        m_system = system;
    }
    // Writes preset v: output patch (flags 15) and system 77, 78 (flags 13).
    void ApplyPreset(int preset);

    [[nodiscard]] static std::span<const STestPrmDesc> Descriptors() noexcept;
    [[nodiscard]] const std::array<std::uint8_t, kImageSize>& GetImage() const noexcept { return m_image; }

private:
    std::array<std::uint8_t, kImageSize> m_image{};
    CPrmNotifier32 m_notifier;
    CPrmFlagRW* m_liveMix;
    CPrmFlagRW* m_system;
};

// The output-patch source that preset p gives output o, or kPresetKeeps.
inline constexpr std::int32_t kPresetKeeps = -1000;
[[nodiscard]] std::int32_t TestPresetSource(int preset, int output) noexcept;

// One rule of a preset's table: outputs first..last take a source from the
// base. The first rule that covers an output decides; an output no rule
// covers keeps its source.
struct STestPresetRule {
    enum class Kind : std::uint8_t {
        kFixed,      // base
        kOffset,     // output + base
        kCycle12,    // base + (output - first) % 12
        kAlternate,  // base + (output - first) % 2
    };
    std::int16_t first;
    std::int16_t last;
    std::int16_t base;
    Kind kind;
};
// The rules of preset p (empty for an unknown preset).
[[nodiscard]] std::span<const STestPresetRule> TestPresetRules(int preset) noexcept;
