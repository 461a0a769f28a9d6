#pragma once

// The converters that give the sections of the project tree their meaning:
// records through their field rows, names, assignment bit tables, identifier
// tables and raw image copies. Each is bound to one place of the console's
// memory; export reads it, import writes it.

#include "console/files/CXNPJPrm.h"
#include "console/params/SPrmDesc.h"
#include "console/project/XNPJFields.h"

#include <cstdint>
#include <span>
#include <vector>

namespace project {

class CXNPJFieldConv : public CXNPJConv {
public:
    // sub: the element index that picks per-element parameter ranges.
    CXNPJFieldConv(std::span<const SField> fields, std::uint8_t* base, int block, int sub) noexcept
        : m_fields(fields), m_base(base), m_block(block), m_sub(sub)
    {}

    void Defaults(CXNPJPrm& section) override;
    [[nodiscard]] bool DefaultsStayInRecord() const noexcept override { return true; }
    [[nodiscard]] bool DefaultsFillRecord(CXNPJPrm& section) override;
    void Export(CXNPJPrm& section) override;
    void Import(CXNPJPrm& section) override;

private:
    // What an import takes from a field's clamping parameter.
    struct SFieldRange {
        std::int32_t minimum = 0;
        std::int32_t maximum = 0;
        bool clamped = false;  // a parameter gives the range
        bool isSigned = false; // the file value is read signed
    };

    [[nodiscard]] std::int32_t ExportValue(const SField& field) const;
    // A field of any rule but a plain copy, which Import takes in line.
    void ImportField(const SField& field, const SFieldRange& range, const std::uint8_t* value);
    // A plain copy reads the file value once, clamped into its place.
    void CopyField(const SField& field, const SFieldRange& range, const std::uint8_t* value) noexcept;
    // The ranges of the fields, found at the first import with the fields
    // an import looks at first: a library pack imports every entry through
    // the same converters.
    [[nodiscard]] const std::vector<SFieldRange>& FieldRanges()
    {
        if (m_ranges.size() != m_fields.size()) {
            FindRanges();
        }
        return m_ranges;
    }
    // Finds them, with the filter code field and the "none" flag.
    void FindRanges();
    // A filter record whose code says "leave the filter as it is".
    [[nodiscard]] bool KeepsRecord(const std::uint8_t* record) const;
    // Lays the fields' defaults once into m_defaults when the bytes they
    // cover form one unbroken run (empty otherwise).
    void LayDefaults();

    std::span<const SField> m_fields;
    std::uint8_t* m_base;
    int m_block;
    int m_sub;
    std::vector<SFieldRange> m_ranges;
    int m_filterField = -1; // the first filter code field, if any
    bool m_hasNoneFlag = false;
    // The record bytes from m_defaultsAt on as the defaults leave them: a
    // save and a load lay them on every record of the converter.
    std::vector<std::uint8_t> m_defaults;
    std::size_t m_defaultsAt = 0;
    bool m_defaultsLaid = false;
};

// A strip delay: a record of at most 11 bytes (an older file) carries no
// third value, which is then computed from the second at the sampling
// frequency of the system image (byte 0: 1 for 44.1 kHz).
class CXNPJDelayConv : public CXNPJFieldConv {
public:
    static constexpr std::uint32_t kShortRecord = 11;

    CXNPJDelayConv(std::span<const SField> fields, std::uint8_t* base, int block, const std::uint8_t* rate) noexcept
        : CXNPJFieldConv(fields, base, block, 0), m_rate(rate)
    {}
    void Import(CXNPJPrm& section) override;

private:
    const std::uint8_t* m_rate;
};

// A strip's EQ bands travel through a staging copy: before reading or
// writing the list, the staging takes the strip's bands; the bands read go
// into the staging, and the strip takes them only when the file had the
// strip's band count and no shelving or filter band carries gain.
class CXNPJEqConv : public CXNPJConv {
public:
    static constexpr int kBandSize = 8;
    static constexpr int kMaxBands = 8;

    CXNPJEqConv(std::uint8_t* bands, std::uint8_t* staging, int count) noexcept
        : m_bands(bands), m_staging(staging), m_count(count)
    {}
    void Defaults(CXNPJPrm& section) override;
    void Export(CXNPJPrm& /*section*/) override {}
    void Import(CXNPJPrm& section) override;

    // Whether bands of these types and gains may be taken.
    [[nodiscard]] static bool AreBandsLoadable(const std::uint8_t* bands, int count);
    // Whether the last read took the file's bands.
    [[nodiscard]] bool WereBandsTaken() const noexcept { return m_taken; }
    void SetTaken(bool taken) noexcept { m_taken = taken; }

private:
    std::uint8_t* m_bands;
    std::uint8_t* m_staging;
    int m_count;
    bool m_taken = false;
};

// A name of count characters at base, with its extension byte at base +
// count when the section has one (clamped by the parameter when given).
class CXNPJNameConv : public CXNPJConv {
public:
    CXNPJNameConv(std::uint8_t* base, int extBlock, int extParam) noexcept
        : m_base(base), m_extBlock(extBlock), m_extParam(extParam)
    {}
    void Export(CXNPJPrm& section) override;
    void Import(CXNPJPrm& section) override;

private:
    std::uint8_t* m_base;
    int m_extBlock;
    int m_extParam;
};

// Bit i is the byte (0 or 1) at the i-th place.
class CXNPJBitsConv : public CXNPJConv {
public:
    explicit CXNPJBitsConv(std::vector<std::uint8_t*> places) noexcept : m_places(std::move(places)) {}
    void Export(CXNPJPrm& section) override;
    void Import(CXNPJPrm& section) override;

private:
    std::vector<std::uint8_t*> m_places;
};

// Identifier tables: entry i from the console value at base + i x step.
class CXNPJIdsConv : public CXNPJConv {
public:
    enum class EKind : std::uint8_t { kPatchByte, kPort16 };
    CXNPJIdsConv(std::uint8_t* base, int step, EKind kind) noexcept : m_base(base), m_step(step), m_kind(kind) {}
    void Export(CXNPJPrm& section) override;
    void Import(CXNPJPrm& section) override;

private:
    std::uint8_t* m_base;
    int m_step;
    EKind m_kind;
};

// A record of one byte per value: record byte i is the byte at base +
// from[i], element from[i] - first of one parameter, whose range clamps it
// on import; bytes of the file are signed when asked or when the range goes
// below 0.
class CXNPJElementsConv : public CXNPJConv {
public:
    CXNPJElementsConv(std::uint8_t* base, std::span<const std::uint16_t> from, int block, int param, int first,
                      bool isSigned) noexcept
        : m_base(base), m_from(from), m_block(block), m_param(param), m_first(first), m_signed(isSigned)
    {}
    void Export(CXNPJPrm& section) override;
    void Import(CXNPJPrm& section) override;

protected:
    // The file's value of record byte i, clamped, into its place.
    void ImportValue(std::size_t i, std::uint8_t value);

private:
    std::uint8_t* m_base;
    std::span<const std::uint16_t> m_from;
    int m_block;
    int m_param;
    int m_first;
    bool m_signed;
};

// Host-order value access of the converters (big-endian values are
// console/runtime/BigEndian.h's); width negative for a signed value.
[[nodiscard]] std::int32_t LoadHost(const std::uint8_t* bytes, int width) noexcept;
void StoreHost(std::uint8_t* bytes, int width, std::int32_t value) noexcept;

} // namespace project
