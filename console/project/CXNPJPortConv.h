#pragma once

// Converters of records with rules of their own: the port channels of the
// input and output boards and the effect unit's algorithm and pattern.

#include "console/files/CXNPJPrm.h"
#include "console/params/SPrmDesc.h"

#include <array>
#include <cstdint>
#include <memory>

namespace project {

// An input port channel (16-byte entry): written only when the entry is of
// the port's own type (ZIRA 1, XLR 3, TRS and RCA 5).
class CXNPJInPortConv : public CXNPJConv {
public:
    CXNPJInPortConv(std::uint8_t* entry, std::uint8_t type) noexcept : m_entry(entry), m_type(type) {}
    void Export(CXNPJPrm& section) override;
    void Import(CXNPJPrm& section) override;

private:
    // The ranges of the gain, the second and the third setting of the
    // port's type, looked up at the first import.
    void FindRanges();

    std::uint8_t* m_entry;
    std::uint8_t m_type;
    std::array<const SPrmDesc*, 3> m_ranges{};
    bool m_rangesFound = false;
};

// An output port channel: written only for sample-rate converter entries (type 2).
class CXNPJOutPortConv : public CXNPJConv {
public:
    explicit CXNPJOutPortConv(std::uint8_t* entry) noexcept : m_entry(entry) {}
    void Export(CXNPJPrm& section) override;
    void Import(CXNPJPrm& section) override;

private:
    std::uint8_t* m_entry;
};

// An effect or GEQ unit's "PAT ", after its name and algorithm were read:
// a unit without a loadable algorithm becomes "NONE" with no parameters.
class CXNPJUnitPatConv : public CXNPJConv {
public:
    explicit CXNPJUnitPatConv(std::uint8_t* unit) noexcept : m_unit(unit) {}
    void Export(CXNPJPrm& /*section*/) override {}
    void Import(CXNPJPrm& section) override;

private:
    std::uint8_t* m_unit;
};

// "ALGO": u16 algorithm code, u16 count n, n parameter words. Reading
// takes at most the unit's 128 values and passes over the rest.
class CXNPJAlgoPrm : public CXNPJPrm {
public:
    static constexpr int kValueCount = 128;
    static constexpr int kAlgorithmOffset = 12;
    static constexpr int kValuesOffset = 14;

    CXNPJAlgoPrm(CXNPJPrm* parent, std::uint8_t* unit, bool geq) noexcept
        : CXNPJPrm(parent, "ALGO"), m_unit(unit), m_geq(geq)
    {}

    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override;

    // The file's code of a unit algorithm and back (-1: no effect).
    [[nodiscard]] static std::int32_t FileCode(std::int32_t algorithm) noexcept;
    [[nodiscard]] static std::int32_t UnitAlgorithm(std::int32_t code) noexcept;

private:
    [[nodiscard]] std::int32_t CountOf(std::int32_t algorithm) const noexcept;

    std::uint8_t* m_unit;
    bool m_geq;
};

} // namespace project
