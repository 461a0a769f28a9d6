#pragma once

// Small pieces that the sections of the scene recall and user records share:
// a section whose absence is never an error, and the owner of the sections
// and converters of a tree built in code.

#include "console/files/CXNPJPrm.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace project {

// A section that accepts no file version: the chain forgives its absence.
template <typename Base>
class CXNPJNoVersion : public Base {
public:
    using Base::Base;
    [[nodiscard]] bool AcceptsVersion(std::uint16_t /*version*/, std::int16_t /*revision*/) const override
    {
        return false;
    }
};

// Owns sections and converters; a section's converter is set as it is bound.
class CXNPJSectionOwner {
public:
    template <typename T, typename... Args>
    T& Make(Args&&... args)
    {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        T& section = *made;
        m_sections.push_back(std::move(made));
        return section;
    }
    template <typename T, typename... Args>
    void Bind(CXNPJPrm& section, Args&&... args)
    {
        m_converters.push_back(std::make_unique<T>(std::forward<Args>(args)...));
        section.SetConverter(m_converters.back().get());
    }

private:
    std::vector<std::unique_ptr<CXNPJPrm>> m_sections;
    std::vector<std::unique_ptr<CXNPJConv>> m_converters;
};

} // namespace project
