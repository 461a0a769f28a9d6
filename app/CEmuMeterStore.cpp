/*
 * Keeps each slot's last meter word in a 64-bit atomic: bit 32 marks it received and the low 32
 * bits hold the word. A reset stores 0, so GetWord answers none until the next delivery.
 */
#include "app/CEmuMeterStore.h"

std::int32_t MeterKindMask(std::int32_t slot)
{
    for (const SMeterKindRange& r : MeterKindRanges()) {
        // This is a linear scan, and slot 0 (or any slot outside the table) gets mask 0, which no
        // reset matches.
        if (slot >= r.first && slot <= r.last) return r.kindMask;
    }
    return 0;
}

void CEmuMeterStore::ResetMeters(std::int32_t mask)
{
    for (std::int32_t slot = 0; slot < kSlotCount; ++slot) {
        if ((MeterKindMask(slot) & mask) != 0) {
            m_slots[static_cast<std::size_t>(slot)].store(0, std::memory_order_release);
        }
    }
}

bool CEmuMeterStore::DeliverMeterWord(std::int32_t word)
{
    const std::int32_t slot = SlotOfWord(word);
    if (!IsSlot(slot)) return false;
    // The uint32 cast keeps a negative word's sign out of the flag: word -1 becomes 0x1FFFFFFFF.
    const std::uint64_t entry = kReceived | static_cast<std::uint32_t>(word);
    m_slots[static_cast<std::size_t>(slot)].store(entry, std::memory_order_release);
    return true;
}

std::optional<std::int32_t> CEmuMeterStore::GetWord(std::int32_t slot) const
{
    if (!IsSlot(slot)) return std::nullopt;
    const std::uint64_t v = m_slots[static_cast<std::size_t>(slot)].load(std::memory_order_acquire);
    if ((v & kReceived) == 0) return std::nullopt;
    // Dropping bit 32 and reinterpreting the low half returns the delivered word, including
    // negative ones.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}
