/*
 * Binds a listener to one bit of a byte array, and a listener that follows the input patch source
 * of every channel through owned sub-listeners.
 */
#include "console/params/CPrmListenerVarBitMap.h"

void CPrmListenerVarBitMap::Init(std::int32_t index, std::uint8_t* bytes, std::int32_t count)
{
    // Bad input leaves the previous binding untouched.
    if (bytes == nullptr || index < 0 || index >= count) {
        return;
    }
    m_index = index;
    m_count = count;
    m_bytes = bytes;
    // The variable is the byte holding the bit, so listeners of bits in one byte share an anchor
    // and are marked together.
    BindVariable(bytes + index / 8);
}

std::int32_t CPrmListenerVarBitMap::Read()
{
    if (m_bytes == nullptr) {
        return 0;
    }
    return (m_bytes[m_index / 8] >> (m_index % 8)) & 1;
}

std::int32_t CPrmListenerVarBitMap::Write(std::int32_t value)
{
    if (m_bytes == nullptr) {
        return value;
    }
    std::uint8_t& byte = m_bytes[m_index / 8];
    // Index 13 uses byte 1 with mask 0x20.
    const auto mask = static_cast<std::uint8_t>(1u << (m_index % 8));
    const bool on = value != 0;
    if (((byte & mask) != 0) != on) {
        byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
        MarkChanged();
    }
    return value;
}

CPrmListenerInPbChSrc::CPrmListenerInPbChSrc(CHMIPane* pane) : CPrmListener(pane)
{
    for (int i = 0; i < kChannels; ++i) {
        auto& child = m_children[static_cast<std::size_t>(i)];
        // Each child notifies this listener when its channel's source changes.
        child = std::make_unique<CPrmListenerSub>(this);
        (void)child->BindAddress(InputPatchSourceAddress(i));
    }
}

CPrmListenerInPbChSrc::~CPrmListenerInPbChSrc() = default;

std::int32_t CPrmListenerInPbChSrc::GetSource(int channel) const
{
    return channel >= 0 && channel < kChannels ? m_children[static_cast<std::size_t>(channel)]->GetCache() : -1;
}

int FindChannelWithSource(const CPrmListenerInPbChSrc& listener, std::int32_t source)
{
    // The lowest channel wins when several share a source; -1 when none does.
    for (int i = 0; i < CPrmListenerInPbChSrc::kChannels; ++i) {
        if (listener.GetSource(i) == source) {
            return i;
        }
    }
    return -1;
}
