#pragma once

// A listener over one bit of a bit map in memory, and a listener over the
// input-patch sources of the 32 input channels.

#include "console/params/CPrmListenerVar.h"

#include <array>
#include <cstdint>
#include <memory>

class CPrmListenerVarBitMap : public CPrmListenerVar<unsigned char> {
public:
    using CPrmListenerVar::CPrmListenerVar;

    // Binds to the byte of bit `index` of `bytes`; only with bytes and
    // 0 <= index < count (otherwise it stays as it was).
    void Init(std::int32_t index, std::uint8_t* bytes, std::int32_t count);

    // Whether the bit is set (0 unbound).
    [[nodiscard]] std::int32_t Read() override;
    // Sets or clears the bit when it differs, and marks the change.
    std::int32_t Write(std::int32_t value) override;

    [[nodiscard]] std::int32_t GetBitIndex() const noexcept { return m_index; }

private:
    std::int32_t m_index = -1;
    std::int32_t m_count = 0;
    std::uint8_t* m_bytes = nullptr;
};

class CPrmListenerInPbChSrc : public CPrmListener {
public:
    static constexpr int kChannels = 32;

    // Its 32 children bound to the patch sources, reporting to it.
    explicit CPrmListenerInPbChSrc(CHMIPane* pane = nullptr);
    ~CPrmListenerInPbChSrc() override;

    // The source of input channel i (0-31).
    [[nodiscard]] std::int32_t GetSource(int channel) const;

private:
    std::array<std::unique_ptr<CPrmListenerSub>, kChannels> m_children;
};

// The address of input channel i's patch source.
[[nodiscard]] constexpr prm::Address InputPatchSourceAddress(int channel)
{
    return 0x03000000u | static_cast<prm::Address>(channel) << 16;
}

// The lowest input channel (0-31) patched to the source, or -1.
[[nodiscard]] int FindChannelWithSource(const CPrmListenerInPbChSrc& listener, std::int32_t source);
