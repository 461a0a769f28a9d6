/*
 * Maps each value type to its width and to the functions that read it, write it in host order and
 * write it big-endian, and answers every descriptor query by one lookup in that table. A
 * descriptor that is null or has a type outside 0..6 gets no row, so the public accessors turn it
 * into 0 or into no write at all.
 */
#include "console/params/SPrmDesc.h"

#include "console/runtime/BigEndian.h"

#include <array>
#include <cstring>

namespace {

// Copying through memcpy lets a member sit at any byte offset of a packed record, with no
// alignment requirement.
template <class T>
T Load(const void* p) noexcept
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
void Store(void* p, T v) noexcept
{
    std::memcpy(p, &v, sizeof v);
}

struct STypeOps {
    int width;
    std::int32_t (*get)(const void*);
    void (*set)(void*, std::int32_t);
    void (*setBE)(void*, std::int32_t);
};

std::int32_t GetS8(const void* p) { return Load<std::int8_t>(p); }
std::int32_t GetS16(const void* p) { return Load<std::int16_t>(p); }
std::int32_t GetS32(const void* p) { return Load<std::int32_t>(p); }
std::int32_t GetU8(const void* p) { return Load<std::uint8_t>(p); }
std::int32_t GetU16(const void* p) { return Load<std::uint16_t>(p); }
// The high half comes first, each half in host order: halves 0x0001 and 0x0002 read as 0x00010002,
// that is 65538.
std::int32_t GetHalves(const void* p)
{
    const auto hi = Load<std::uint16_t>(p);
    const auto lo = Load<std::uint16_t>(static_cast<const std::uint8_t*>(p) + 2);
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(hi) << 16) | lo);
}
std::int32_t GetNone(const void*) { return 0; }

// The cast keeps only the low bytes: 300 stored as an 8-bit value becomes 44, and 70000 as a
// 16-bit value becomes 4464. An S16 holding 0xFFFF then reads as -1 and a U16 as 65535.
void Set8(void* p, std::int32_t v) { Store(p, static_cast<std::uint8_t>(v)); }
void Set16(void* p, std::int32_t v) { Store(p, static_cast<std::uint16_t>(v)); }
void Set32(void* p, std::int32_t v) { Store(p, static_cast<std::uint32_t>(v)); }
void SetHalves(void* p, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    Store(p, static_cast<std::uint16_t>(u >> 16));
    Store(static_cast<std::uint8_t*>(p) + 2, static_cast<std::uint16_t>(u));
}
void SetNone(void*, std::int32_t) {}

void Set16BE(void* p, std::int32_t v) { big_endian::Store(static_cast<std::uint8_t*>(p), 2, static_cast<std::uint32_t>(v)); }
// Two big-endian halves, the high one first: the bytes of a big-endian word.
void Set32BE(void* p, std::int32_t v) { big_endian::Store(static_cast<std::uint8_t*>(p), 4, static_cast<std::uint32_t>(v)); }

// Indexed by the type number, so the rows must stay in EPrmValueType order. The 8-bit types write
// the same byte for either order, and the none type has width 0 and ignores writes.
constexpr std::array<STypeOps, kPrmTypeCount> kTypeOps = {{
    {1, GetS8, Set8, Set8},
    {2, GetS16, Set16, Set16BE},
    {4, GetS32, Set32, Set32BE},
    {1, GetU8, Set8, Set8},
    {2, GetU16, Set16, Set16BE},
    {4, GetHalves, SetHalves, Set32BE},
    {0, GetNone, SetNone, SetNone},
}};

const STypeOps* OpsOf(const SPrmDesc* desc) noexcept
{
    if (desc == nullptr || desc->type < 0 || desc->type >= kPrmTypeCount) {
        return nullptr;
    }
    return &kTypeOps[static_cast<std::size_t>(desc->type)];
}

} // namespace

int PrmValueWidth(const SPrmDesc* desc) noexcept
{
    const STypeOps* ops = OpsOf(desc);
    return ops != nullptr ? ops->width : 0;
}

std::int32_t GetTypedValue(const SPrmDesc* desc, const void* member) noexcept
{
    const STypeOps* ops = OpsOf(desc);
    return ops != nullptr && member != nullptr ? ops->get(member) : 0;
}

void SetTypedValue(const SPrmDesc* desc, void* member, std::int32_t value) noexcept
{
    const STypeOps* ops = OpsOf(desc);
    if (ops != nullptr && member != nullptr) {
        ops->set(member, value);
    }
}

int SetTypedValueBE(const SPrmDesc* desc, void* member, std::int32_t value) noexcept
{
    const STypeOps* ops = OpsOf(desc);
    if (ops == nullptr || member == nullptr) {
        return 0;
    }
    ops->setBE(member, value);
    return 1;
}
