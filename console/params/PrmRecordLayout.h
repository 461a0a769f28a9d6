#pragma once

// Places of parameters inside their records. One field table per record
// family: a parameter's byte offset, the step between its sub-indexes, the
// step between its instances and, for the port records, the kind tag that
// must be in the element for the field to exist.

#include "console/params/SPrmDesc.h"

#include <array>
#include <cstdint>
#include <span>

namespace prm {

struct SPrmField {
    std::int16_t param;
    std::int16_t offset;
    std::int16_t stride;     // bytes per sub-index; 0: every sub-index addresses one place
    std::int16_t instStride; // bytes per instance (the address's index byte)
    std::int16_t kind;       // kind tag the element must hold, -1 for any
};

// The first field of each parameter 0-127 (-1: none) of one field table, so
// that a lookup does not search the table from its start.
inline constexpr int kPrmIndexedParams = 128;
struct SPrmFieldIndex {
    const SPrmField* fields; // the table indexed
    std::array<std::int16_t, kPrmIndexedParams> first;
};

template <std::size_t N>
[[nodiscard]] constexpr SPrmFieldIndex MakePrmFieldIndex(const std::array<SPrmField, N>& fields) noexcept
{
    SPrmFieldIndex index{fields.data(), {}};
    index.first.fill(-1);
    for (std::size_t i = N; i-- > 0;) {
        const int param = fields[i].param;
        if (param >= 0 && param < kPrmIndexedParams) {
            index.first[static_cast<std::size_t>(param)] = static_cast<std::int16_t>(i);
        }
    }
    return index;
}

struct SPrmRecordLayout {
    std::span<const SPrmField> fields;
    int size;
    bool anySub; // the record's values have no sub-index: any sub-index addresses the value
    // Used only while it indexes the fields above (a copy given other fields searches).
    const SPrmFieldIndex* index = nullptr;
};

// Record sizes of the blocks' elements.
inline constexpr int kChRecordSize = 210;
inline constexpr int kAuxRecordSize = 160;
inline constexpr int kMainRecordSize = 156;
inline constexpr int kMtxRecordSize = 128;
inline constexpr int kOutChLibRecordSize = 164;
inline constexpr int kSysRecordSize = 264;
inline constexpr int kSys2RecordSize = 114;
inline constexpr int kUserRecordSize = 272;
inline constexpr int kNetRecordSize = 576;
// Parameter 10 and three reserved bytes close the 580-byte network section.
inline constexpr int kNetIdRecordSize = 4;
inline constexpr int kNetStatusRecordSize = 132;

// Layout of the element record of a scene block (1 to 19; 5 and 6 have their
// own views of one shared record); null for a block without one.
[[nodiscard]] const SPrmRecordLayout* SceneBlockLayout(int block) noexcept;

// Other records.
[[nodiscard]] const SPrmRecordLayout& OutChannelLibLayout() noexcept;
[[nodiscard]] const SPrmRecordLayout& SysRecordLayout() noexcept;  // parameters 0-51
[[nodiscard]] const SPrmRecordLayout& Sys2RecordLayout() noexcept; // parameters 52-81
[[nodiscard]] const SPrmRecordLayout& UserRecordLayout() noexcept;
[[nodiscard]] const SPrmRecordLayout& NetRecordLayout() noexcept;       // parameters 0-10 (10 at byte 576)
[[nodiscard]] const SPrmRecordLayout& NetStatusRecordLayout() noexcept; // parameters 11-20

// Sub-record layouts shared with library entries.
[[nodiscard]] const SPrmRecordLayout& FilterSubLayout() noexcept;
[[nodiscard]] const SPrmRecordLayout& GateSubLayout() noexcept;
[[nodiscard]] const SPrmRecordLayout& CompSubLayout() noexcept;
[[nodiscard]] const SPrmRecordLayout& InEqSubLayout() noexcept;
[[nodiscard]] const SPrmRecordLayout& OutEqSubLayout() noexcept;
[[nodiscard]] const SPrmRecordLayout& OutDynSubLayout() noexcept;
[[nodiscard]] const SPrmRecordLayout& AuxSendSubLayout() noexcept;
[[nodiscard]] const SPrmRecordLayout& MtxSendSubLayout() noexcept;
[[nodiscard]] const SPrmRecordLayout& DirectOutSubLayout() noexcept;
[[nodiscard]] const SPrmRecordLayout& DelaySubLayout() noexcept;

// Byte offset of (parameter, sub-index, instance) in a record, or -1 when the
// parameter has no place there, the sub-index is not below count, the
// instance is not below instances, or the field needs another kind tag.
[[nodiscard]] int PrmFieldOffset(const SPrmRecordLayout& layout, int param, int sub, int count, int kind = -1,
                                 int instance = 0, int instances = 1) noexcept;

// Kind tag of a port element (blocks 1 and 2): its first byte.
[[nodiscard]] int PortElementKind(const std::uint8_t* element) noexcept;

} // namespace prm
