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

    // A step of the converter's plan: a run of plain copies of one shape,
    // next to each other in the record and in the block, or one field taken
    // on its own (a rule other than a copy, or a copy of an odd shape).
    enum class EStep : std::uint8_t {
        kField,     // the field on its own
        kBytes,     // bytes as they are (a range that cannot clamp a byte)
        kSwap16,    // 16-bit values turned around, nothing to clamp
        kSwap32,    // 32-bit values turned around, nothing to clamp
        kClampU8,   // bytes clamped, unsigned in the file
        kClampS8,   // bytes clamped, signed in the file
        kClampU16,  // 16-bit values clamped, unsigned in the file
        kClampS16,  // 16-bit values clamped, signed in the file
        kClamp32,   // 32-bit values clamped
        kMapByte,   // one byte through the table of its rule
        kLimitByte, // one byte kept when up to alt, else def
    };
    struct SStep {
        EStep kind = EStep::kField;
        std::uint8_t count = 1;  // fields in the run
        std::uint8_t at = 0;     // the first field's offset in the record
        std::int16_t from = 0;   // the first field's offset in the block
        std::uint16_t field = 0; // the first field's row (and range)
    };

    [[nodiscard]] std::int32_t ExportValue(const SField& field) const;
    // A field of any rule, the plain copy included, one at a time.
    void ExportField(const SField& field, std::uint8_t* record) const;
    void ImportField(const SField& field, const SFieldRange& range, const std::uint8_t* value);
    // A plain copy reads the file value once, clamped into its place.
    void CopyField(const SField& field, const SFieldRange& range, const std::uint8_t* value) noexcept;
    void ExportRun(const SStep& step, std::uint8_t* record) const noexcept;
    // What the converter's fields come to for its block and sub-index: their
    // ranges, the steps of an import and of an export, the filter code field
    // and the "none" flag.
    struct SPlan {
        std::vector<SFieldRange> ranges;
        std::vector<SStep> imports;
        std::vector<SStep> exports;
        int filterField = -1; // the first filter code field, if any
        bool hasNoneFlag = false;
    };
    // The plan, found at the converter's first import or export. Converters
    // of the same fields, block and sub-index share one: a project holds
    // thousands of converters over a few hundred of them.
    const SPlan& Plan()
    {
        if (m_plan == nullptr) {
            m_plan = &SharedPlan(m_fields, m_block, m_sub);
        }
        return *m_plan;
    }
    [[nodiscard]] static const SPlan& SharedPlan(std::span<const SField> fields, int block, int sub);
    // The ranges, then the plain copies grouped into runs; fields that
    // import or export nothing have no step.
    [[nodiscard]] static SPlan MakePlan(std::span<const SField> fields, int block, int sub);
    [[nodiscard]] static EStep ImportShape(const SField& field, const SFieldRange& range) noexcept;
    [[nodiscard]] static EStep ExportShape(const SField& field) noexcept;
    static void AddStep(std::vector<SStep>& steps, EStep kind, std::size_t field, const SField& row);
    // A filter record whose code says "leave the filter as it is".
    [[nodiscard]] bool KeepsRecord(const SPlan& plan, const std::uint8_t* record) const;
    // Lays the fields' defaults once into m_defaults when the bytes they
    // cover form one unbroken run (empty otherwise).
    void LayDefaults();

    std::span<const SField> m_fields;
    std::uint8_t* m_base;
    int m_block;
    int m_sub;
    const SPlan* m_plan = nullptr;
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
