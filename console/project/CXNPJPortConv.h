#pragma once

// Converters of records with rules of their own: the port channels of the
// input and output boards, the ZIRA port information, the effect unit's
// algorithm and pattern, and the KP-9 image parts.

#include "console/files/CXNPJPrm.h"
#include "console/files/CXNPJTablePrm.h"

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
    std::uint8_t* m_entry;
    std::uint8_t m_type;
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

// "COM " of a ZIRA port's device: model code, three bytes and four 32-bit
// values kept in the host's (little-endian) order.
class CXNPJZiraComConv : public CXNPJConv {
public:
    explicit CXNPJZiraComConv(std::uint8_t* record) noexcept : m_record(record) {}
    void Defaults(CXNPJPrm& section) override;
    void Export(CXNPJPrm& section) override;
    void Import(CXNPJPrm& section) override;

private:
    std::uint8_t* m_record;
};

// "SLOT": the 20 slot module codes, renumbered.
class CXNPJZiraSlotConv : public CXNPJConv {
public:
    explicit CXNPJZiraSlotConv(std::uint8_t* record) noexcept : m_record(record) {}
    void Export(CXNPJPrm& section) override;
    void Import(CXNPJPrm& section) override;

private:
    std::uint8_t* m_record;
};

// The ZIRA section over the two port information records: "CONF" (byte 6
// of the flash configuration record, never imported) and the "PORT" list of
// the two ports, each an "INFO" section with its device "DEV " ("COM ",
// "SLOT"). Reading also takes the older layout, whose payload is a count
// followed directly by "PORT" chunks; a count of 0 there reads nothing.
class CXNPJZiraPrm : public CXNPJContainerPrm {
public:
    static constexpr int kPortCount = 2;

    CXNPJZiraPrm(CXNPJPrm* parent, std::uint8_t* recordA, std::uint8_t* recordB, std::uint8_t configByte);
    ~CXNPJZiraPrm() override;

    // Looks at the first six payload bytes to tell the layouts apart.
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;

private:
    struct SPort;
    class CConfPrm;

    std::int32_t ReadOlderLayout(CXNPJDataStreamChunk& zira, std::uint16_t count);

    std::unique_ptr<CConfPrm> m_conf;
    CXNPJItemListPrm m_ports;
    std::array<std::unique_ptr<SPort>, kPortCount> m_port;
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

// A part of the KP-9 unit image, read over the present bytes; it tells
// whether the file held the whole part.
class CXNPJImagePartPrm : public CXNPJPrm {
public:
    CXNPJImagePartPrm(CXNPJPrm* parent, const char* tag, std::uint8_t* part, std::uint32_t size) noexcept
        : CXNPJPrm(parent, tag), m_part(part), m_size(size)
    {}

    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool IsComplete() const noexcept { return m_complete; }

private:
    std::uint8_t* m_part;
    std::uint32_t m_size;
    bool m_complete = false;
};

} // namespace project
