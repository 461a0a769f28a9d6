#pragma once

// The 18-byte scene info of every scene entry and of the current scene: its
// flags, KP-9 memory, fade time and the per-scene recall maps. A set bit in
// any map keeps the current value on recall.

#include <array>
#include <cstdint>

struct SSceneInfo {
    enum EFlag : std::uint8_t {
        kFlagFade = 0x01,
        kFlagRecallFilter = 0x02,
        kFlagZKT09Link = 0x04,
        kFlagPanFade = 0x40,
        kFlagCentreBus = 0x80,
    };
    // Byte offsets of the maps.
    enum EMap : int {
        kMapSection = 4,
        kMapCh = 6,
        kMapMain = 10,
        kMapAux = 11,
        kMapMtx = 12,
        kMapMuteGrp = 13,
        kMapDca = 14,
        kMapFx = 15,
        kMapGeq = 16,
        kMapExtIns = 17,
    };
    // Section map bits that the recall reads itself.
    enum ESection : int {
        kSectionInPatch = 0,
        kSectionPreamp = 1,
        kSectionTalkbackOsc = 3,
        kSectionOsc = 4,
        kSectionOutPatch = 9,
        kSectionMemRec = 13,
    };
    static constexpr int kMainCBit = 2;
    static constexpr int kSize = 18;

    std::array<std::uint8_t, kSize> bytes{};

    [[nodiscard]] bool Has(EFlag flag) const noexcept { return (bytes[0] & flag) != 0; }
    // Bit i of the map at a byte offset.
    [[nodiscard]] bool TestBit(int map, int i) const noexcept
    {
        const int at = map + i / 8;
        return i >= 0 && at < kSize && ((bytes[static_cast<std::size_t>(at)] >> (i % 8)) & 1) != 0;
    }
    void SetBit(int map, int i, bool on) noexcept;
    // Fade time in 100 ms units (host order).
    [[nodiscard]] std::uint16_t FadeTime() const noexcept
    {
        return static_cast<std::uint16_t>(bytes[2] | bytes[3] << 8);
    }
    void SetFadeTime(std::uint16_t units) noexcept
    {
        bytes[2] = static_cast<std::uint8_t>(units & 0xFF);
        bytes[3] = static_cast<std::uint8_t>(units >> 8);
    }
};
static_assert(sizeof(SSceneInfo) == 18);

// Normalisation: mode 0 clears the info, mode 1 drops a KP-9 memory number
// above 15, mode 2 swaps the two bytes of the fade time.
void NormalizeSceneInfo(SSceneInfo& info, int mode) noexcept;
