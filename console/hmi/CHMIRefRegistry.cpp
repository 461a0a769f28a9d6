/*
 * Hands out 32-bit indices for objects, functions and texts, and maps them back. Intern finds or
 * adds an entry keyed by a (type tag, address) pair. Add for texts first looks up the characters
 * in its own map, so equal texts share one copy and therefore one key. Find turns an index back
 * into an entry only when the entry's tag matches the type asked for.
 */
#include "console/hmi/CHMIRefRegistry.h"

#include <string_view>

std::uint32_t CHMIRefRegistry::Intern(const void* tag, std::uintptr_t key, void* object, void (*function)())
{
    const auto found = m_index.find({tag, key});
    if (found != m_index.end()) {
        return found->second;
    }
    // The next index is the size plus one, so refusing here keeps every index below kFirstReserved
    // and clear of the stream's control words.
    if (m_entries.size() + 1 >= kFirstReserved) {
        return kNone;
    }
    m_entries.push_back(SEntry{tag, object, function});
    // Indices are 1-based: the first entry answers 1, so kNone (0) never names an entry, and Find
    // undoes this with index - 1.
    const auto index = static_cast<std::uint32_t>(m_entries.size());
    m_index.emplace(std::pair{tag, key}, index);
    return index;
}

std::uint32_t CHMIRefRegistry::Add(const char* text)
{
    if (text == nullptr) {
        return kNone;
    }
    const std::string_view content{text};
    if (const auto found = m_texts.find(content); found != m_texts.end()) {
        return found->second;
    }
    // A map's node never moves, so the copy's characters stay where the
    // entry points for the registry's life.
    const auto copy = m_texts.emplace(std::string{content}, kNone).first;
    // The key is the copy's address, not the caller's pointer, so equal texts from different
    // buffers reach the same entry.
    char* characters = const_cast<char*>(copy->first.c_str());
    const std::uint32_t index =
        Intern(TagOf<const char>(), reinterpret_cast<std::uintptr_t>(characters), characters, nullptr);
    // The registry is full: the placeholder copy is dropped, so a later Add of the same text does
    // not find an entry holding kNone.
    if (index == kNone) {
        m_texts.erase(copy);
        return kNone;
    }
    copy->second = index;
    return index;
}

const CHMIRefRegistry::SEntry* CHMIRefRegistry::Find(std::uint32_t index, const void* tag) const noexcept
{
    if (!IsKnown(index)) {
        return nullptr;
    }
    const SEntry& entry = m_entries[index - 1];
    return entry.tag == tag ? &entry : nullptr;
}

CHMIRefRegistry& GetHMIRefRegistry()
{
    // A function-local static is constructed on the first call, so code that registers during
    // start-up finds it ready.
    static CHMIRefRegistry registry;
    return registry;
}
