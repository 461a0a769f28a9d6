#pragma once

// The "ZIRA" section: what the console knows of the units on its two ZIRA
// ports, carried as the stage network's 40-byte port blocks. Per port an
// "INFO" section holds the device "DEV " with "COM " (model, channel counts,
// name flag and name) and "SLOT" (the 20 slot modules, renumbered).

#include "console/files/CXNPJPrm.h"
#include "console/files/CXNPJTablePrm.h"
#include "console/stage/CZiraInfoPrms.h"

#include <array>
#include <cstdint>
#include <memory>

namespace project {

// "COM " of a port's device, 20 bytes: model code, input and output counts,
// the name flag and the 16 name bytes in the block's own order. Models
// outside 0 to 5 travel as none (255), both ways.
class CXNPJZiraComConv : public CXNPJConv {
public:
    static constexpr std::uint32_t kRecordSize = 20;

    explicit CXNPJZiraComConv(SZiraPortBlock& block) noexcept : m_block(block) {}
    void Defaults(CXNPJPrm& section) override;
    void Export(CXNPJPrm& section) override;
    void Import(CXNPJPrm& section) override;

private:
    SZiraPortBlock& m_block;
};

// "SLOT": the 20 slot module codes, renumbered both ways. A file code the
// console has no module for reads as module code 0.
class CXNPJZiraSlotConv : public CXNPJConv {
public:
    explicit CXNPJZiraSlotConv(SZiraPortBlock& block) noexcept : m_block(block) {}
    void Export(CXNPJPrm& section) override;
    void Import(CXNPJPrm& section) override;

    // The file code of a module code and back.
    [[nodiscard]] static std::uint8_t FileCode(std::uint8_t module) noexcept;
    [[nodiscard]] static std::uint8_t ModuleCode(std::uint8_t file) noexcept;

private:
    SZiraPortBlock& m_block;
};

// "CONF": byte 6 of the flash configuration record, written and never
// applied; no file version carries it, so its absence is always forgiven.
class CXNPJZiraConfPrm : public CXNPJRecordPrm {
public:
    CXNPJZiraConfPrm(CXNPJPrm* parent, std::uint8_t value) noexcept
        : CXNPJRecordPrm(parent, "CONF", std::uint32_t{1}), m_value(value)
    {}
    void ExportRecord() override { GetRecord()[0] = m_value; }
    [[nodiscard]] bool AcceptsVersion(std::uint16_t /*version*/, std::int16_t /*revision*/) const override
    {
        return false;
    }

private:
    std::uint8_t m_value;
};

// The section over the two port blocks. Reading also takes the older
// layout, whose payload is a count followed directly by "PORT" chunks; a
// count of 0 reads nothing, counts above 2 read two ports.
class CXNPJProjZiraPrm : public CXNPJContainerPrm {
public:
    static constexpr int kPortCount = 2;

    CXNPJProjZiraPrm(CXNPJPrm* parent, SZiraPortBlock& portA, SZiraPortBlock& portB, std::uint8_t configByte);
    ~CXNPJProjZiraPrm() override;

    // Looks at the first six payload bytes to tell the layouts apart.
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;

private:
    struct SPort;

    std::int32_t ReadOlderLayout(CXNPJDataStreamChunk& zira, std::uint16_t count);

    CXNPJZiraConfPrm m_conf;
    CXNPJItemListPrm m_ports;
    std::array<std::unique_ptr<SPort>, kPortCount> m_port;
};

} // namespace project
