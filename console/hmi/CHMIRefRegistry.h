#pragma once

// References of the compiled-in console data. A layout stream refers to
// factories, commands, strings, images, draw scripts, nested streams and
// other records through 32-bit words; the words are indices into this
// registry, so streams are the same bytes on every host, whatever its
// pointer width. Each entry remembers the type it was registered as: a word
// read back as another type, or a word that names nothing, answers null and
// the reader treats the stream as malformed.
//
// A text (const char) is a value: equal texts answer one index wherever
// their bytes lie. Whether two equal literals share an address is up to the
// compiler and the linker (a batched build, or a sanitizer's padding of
// literals, decides it otherwise), and the streams' bytes must not depend
// on it. The registry keeps its own copy of each text, so a text may come
// from a buffer that dies before the registry (a screen family's names);
// a text's characters are taken as they are when it is registered. Every
// other object is known by its address.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class CHMIRefRegistry {
public:
    static constexpr std::uint32_t kNone = 0;
    // Words at and above this value are the stream's control words (0, -1,
    // -2, -3 read as unsigned), so no index may reach them.
    static constexpr std::uint32_t kFirstReserved = 0x80000000u;

    CHMIRefRegistry() = default;
    CHMIRefRegistry(const CHMIRefRegistry&) = delete;
    CHMIRefRegistry& operator=(const CHMIRefRegistry&) = delete;

    // The index of an object (registered on first use; the same object and
    // type always answer the same index). Null answers kNone.
    template <class T>
        requires(!std::is_function_v<T>)
    [[nodiscard]] std::uint32_t Add(T* object)
    {
        if (object == nullptr) {
            return kNone;
        }
        return Intern(TagOf<T>(), reinterpret_cast<std::uintptr_t>(object), const_cast<std::remove_cv_t<T>*>(object),
                      nullptr);
    }

    // The index of a text: one index for all texts of these characters,
    // which reads back as the registry's own copy of them. A variable of
    // type char is registered as an object, by its address.
    [[nodiscard]] std::uint32_t Add(const char* text);

    // The index of a function.
    template <class R, class... A>
    [[nodiscard]] std::uint32_t AddFn(R (*fn)(A...))
    {
        if (fn == nullptr) {
            return kNone;
        }
        using Fn = R (*)(A...);
        return Intern(TagOf<Fn>(), reinterpret_cast<std::uintptr_t>(fn), nullptr, reinterpret_cast<void (*)()>(fn));
    }

    // The object behind an index, or null when the index is none, unknown or
    // was registered as another type.
    template <class T>
        requires(!std::is_function_v<T>)
    [[nodiscard]] T* Get(std::uint32_t index) const
    {
        const SEntry* entry = Find(index, TagOf<T>());
        return entry != nullptr ? static_cast<T*>(entry->object) : nullptr;
    }

    template <class Fn>
        requires std::is_pointer_v<Fn> && std::is_function_v<std::remove_pointer_t<Fn>>
    [[nodiscard]] Fn GetFn(std::uint32_t index) const
    {
        const SEntry* entry = Find(index, TagOf<Fn>());
        return entry != nullptr ? reinterpret_cast<Fn>(entry->function) : nullptr;
    }

    // True when the index names an entry (of any type).
    [[nodiscard]] bool IsKnown(std::uint32_t index) const noexcept
    {
        return index != kNone && index <= m_entries.size();
    }
    [[nodiscard]] std::size_t Count() const noexcept { return m_entries.size(); }

private:
    template <class T>
    struct STag {
        static constexpr char id = 0;
    };
    template <class T>
    [[nodiscard]] static const void* TagOf() noexcept
    {
        return &STag<std::remove_cv_t<T>>::id;
    }

    struct SEntry {
        const void* tag;
        void* object;
        void (*function)();
    };

    std::uint32_t Intern(const void* tag, std::uintptr_t key, void* object, void (*function)());
    [[nodiscard]] const SEntry* Find(std::uint32_t index, const void* tag) const noexcept;

    std::vector<SEntry> m_entries;
    std::map<std::pair<const void*, std::uintptr_t>, std::uint32_t> m_index;
    std::map<std::string, std::uint32_t, std::less<>> m_texts;
};

// The registry of the run. It holds only what start-up code and screens
// register; it has no constructor that depends on other objects.
[[nodiscard]] CHMIRefRegistry& GetHMIRefRegistry();

// The object a soft-key callback's argument word names: the word is a
// reference index of the run's registry; null when it is none or out of range.
template <class T>
[[nodiscard]] T* HMIRefOfArgument(std::intptr_t argument)
{
    if (argument <= 0 || argument > static_cast<std::intptr_t>(UINT32_MAX)) {
        return nullptr;
    }
    return GetHMIRefRegistry().Get<T>(static_cast<std::uint32_t>(argument));
}
