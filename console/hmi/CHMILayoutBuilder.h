#pragma once

// Writes layout streams in C++: each class appends its record through its
// own WriteRecord, the mirror of the order in which its constructor reads,
// so a screen's stream reads like its table and cannot drift from the
// reader. References are written as registry indices.
//
//   CHMILayoutBuilder b;
//   b.Add<CHMIWindow>(0, 0, 800, 480, "TITLE", nullptr)
//    .Add<CHMIPane>(1, 427).Children()
//        .Add<CHMIPaneRect>(0, 0, -1, 20)
//    .End()
//    .End();
//   layout.Assign(b.Take());

#include "console/hmi/CHMIRefRegistry.h"
#include "console/hmi/CHMIStream.h"

#include <cstdint>
#include <utility>
#include <vector>

class CHMILayoutBuilder {
public:
    explicit CHMILayoutBuilder(CHMIRefRegistry& registry = GetHMIRefRegistry()) noexcept : m_registry(registry) {}

    // ---- fields ---------------------------------------------------------------
    CHMILayoutBuilder& U8(std::uint8_t value);
    CHMILayoutBuilder& S8(std::int8_t value) { return U8(static_cast<std::uint8_t>(value)); }
    CHMILayoutBuilder& S16(std::int16_t value);
    CHMILayoutBuilder& S32(std::int32_t value);
    CHMILayoutBuilder& U32(std::uint32_t value);
    CHMILayoutBuilder& Point(std::int16_t x, std::int16_t y) { return S16(x).S16(y); }
    // A reference field (0 for null).
    template <class T>
    CHMILayoutBuilder& Ref(T* object)
    {
        return U32(m_registry.Add(object));
    }
    template <class R, class... A>
    CHMILayoutBuilder& Fn(R (*fn)(A...))
    {
        return U32(m_registry.AddFn(fn));
    }
    CHMILayoutBuilder& Str(const char* text) { return Ref(text); }

    // ---- words at element boundaries ------------------------------------------
    CHMILayoutBuilder& End() { return S32(kHMIWordEnd); }
    CHMILayoutBuilder& Children() { return S32(kHMIWordChildren); }
    CHMILayoutBuilder& Include(const CHMILayout* layout) { return S32(kHMIWordInclude).Ref(layout); }
    CHMILayoutBuilder& Precondition(HMIPreconditionFn check) { return S32(kHMIWordPrecondition).Fn(check); }
    CHMILayoutBuilder& Element(HMIElementFn element) { return Fn(element); }

    // The element word of class T (its Create) followed by its record.
    template <class T, class... Args>
    CHMILayoutBuilder& Add(Args&&... args)
    {
        Element(&T::Create);
        T::WriteRecord(*this, std::forward<Args>(args)...);
        return *this;
    }

    [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const noexcept { return m_bytes; }
    [[nodiscard]] std::vector<std::uint8_t> Take() { return std::exchange(m_bytes, {}); }
    void BuildInto(CHMILayout& layout) { layout.Assign(Take()); }

private:
    CHMIRefRegistry& m_registry;
    std::vector<std::uint8_t> m_bytes;
};
