#pragma once

// Parameter addresses, descriptors and the typed value accessors that every
// parameter store reads and writes through.

#include <cstdint>

// 32-bit parameter address: block << 24 | index << 16 | sub-index << 8 | parameter.
namespace prm {

using Address = std::uint32_t;

inline constexpr Address kNoAddress = 0xFFFFFFFFu;

[[nodiscard]] constexpr Address MakeAddress(int block, int index, int sub, int param) noexcept
{
    return (static_cast<Address>(block & 0xFF) << 24) | (static_cast<Address>(index & 0xFF) << 16) |
           (static_cast<Address>(sub & 0xFF) << 8) | static_cast<Address>(param & 0xFF);
}
[[nodiscard]] constexpr int BlockOf(Address a) noexcept { return static_cast<int>(a >> 24); }
[[nodiscard]] constexpr int IndexOf(Address a) noexcept { return static_cast<int>((a >> 16) & 0xFF); }
// Sub-index and parameter bytes read as signed bytes: a set bit 7 is negative.
[[nodiscard]] constexpr int SubIndexOf(Address a) noexcept { return static_cast<std::int8_t>((a >> 8) & 0xFF); }
[[nodiscard]] constexpr int ParamOf(Address a) noexcept { return static_cast<std::int8_t>(a & 0xFF); }

// Blocks with descriptors.
enum Block : int {
    kBlockInPort = 1,
    kBlockOutPort = 2,
    kBlockInPatch = 3,
    kBlockCh = 4,
    kBlockTalkback = 5,
    kBlockOsc = 6,
    kBlockAux = 7,
    kBlockMain = 8,
    kBlockMonitor = 9,
    kBlockMuteGrp = 10,
    kBlockDca = 11,
    kBlockOutPatch = 12,
    kBlockFx = 13,
    kBlockGeq = 14,
    kBlockExtIns = 15,
    kBlockMemRec = 16,
    kBlockMtx = 17,
    kBlockTempo = 18,
    kBlockMainC = 19,
    kBlockSys = 0x17,
    kBlockUser = 0x18,
    kBlockNet = 0x1B,
};

} // namespace prm

// Storage type of a parameter value (the descriptor's type field).
enum EPrmValueType : std::int16_t {
    kPrmTypeS8 = 0,
    kPrmTypeS16 = 1,
    kPrmTypeS32 = 2,
    kPrmTypeU8 = 3,
    kPrmTypeU16 = 4,
    kPrmTypeS32Halves = 5, // two 16-bit halves, high half first
    kPrmTypeNone = 6,
    kPrmTypeCount = 7,
};

// 16-byte parameter descriptor, laid out as the console stores it.
struct SPrmDesc {
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t defaultValue;
    std::int16_t type;
    std::int16_t count;
};
static_assert(sizeof(SPrmDesc) == 16);

// Byte width of a value of the descriptor's type (0 for none or an unknown type).
[[nodiscard]] int PrmValueWidth(const SPrmDesc* desc) noexcept;

// Reads the member through the getter of the descriptor's type; 0 when either is missing.
[[nodiscard]] std::int32_t GetTypedValue(const SPrmDesc* desc, const void* member) noexcept;
// Stores the value, truncated to the width, in host order; nothing when either is missing.
void SetTypedValue(const SPrmDesc* desc, void* member, std::int32_t value) noexcept;
// Stores the value in big-endian order (records written for the console or for
// files); answers 0 when either is missing, else 1.
int SetTypedValueBE(const SPrmDesc* desc, void* member, std::int32_t value) noexcept;
