#include "console/project/CXNPJSceneRecallPrm.h"

#include "console/files/CXNPJBitTablePrm.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/SPrmDesc.h"
#include "console/project/CXNPJFieldConv.h"
#include "console/project/XNPJSectionParts.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace project {

namespace {

// Scene info: byte 0 the flags, 1 the KP-9 memory, 2-3 the fade time (host
// order), 4-5 the recall filter categories, 6-17 the recall sections.
constexpr int kFadeBit = 0;
constexpr int kFilterBit = 1;
constexpr int kMemoryLinkBit = 2;
constexpr int kSecondFadeBit = 6;
constexpr int kStatusBit = 7;
constexpr int kCategoryByte = 4;
constexpr int kMemoryCount = 16;

// The file's order of the 15 recall filter categories, record bytes 1 to 15.
constexpr std::array<std::uint8_t, 15> kCategoryOrder = {1, 0, 9, 2, 5, 6, 14, 7, 8, 3, 4, 10, 11, 12, 13};

bool TestBit(const std::uint8_t* bytes, int bit) { return (bytes[bit / 8] & (1u << (bit % 8))) != 0; }

void PutBit(std::uint8_t* bytes, int bit, bool on)
{
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    bytes[bit / 8] = static_cast<std::uint8_t>(on ? bytes[bit / 8] | mask : bytes[bit / 8] & ~mask);
}

std::uint8_t* RecordOf(CXNPJPrm& section) { return static_cast<CXNPJRecordPrm&>(section).GetRecord(); }

template <typename Base>
using CNoVersion = CXNPJNoVersion<Base>;

// The status flag: whatever its reading answers, the scene loads.
class CStatusPrm : public CXNPJRecordPrm {
public:
    using CXNPJRecordPrm::CXNPJRecordPrm;
    [[nodiscard]] bool OnChildResult(std::int32_t /*result*/, CXNPJPrm* /*child*/) override { return true; }
};

// ---- recall converters over the scene info --------------------------------

class CInfoConv : public CXNPJConv {
public:
    explicit CInfoConv(std::uint8_t* info) noexcept : m_info(info) {}

protected:
    [[nodiscard]] std::uint8_t Flag(int bit) const { return TestBit(m_info, bit) ? 1 : 0; }
    void SetFlag(int bit, std::uint8_t value) { PutBit(m_info, bit, value != 0); }

    std::uint8_t* m_info;
};

class CRecallFilterConv : public CInfoConv {
public:
    using CInfoConv::CInfoConv;
    void Export(CXNPJPrm& section) override
    {
        std::uint8_t* record = RecordOf(section);
        record[0] = Flag(kFilterBit);
        for (std::size_t k = 0; k < kCategoryOrder.size(); ++k) {
            record[1 + k] = TestBit(m_info + kCategoryByte, kCategoryOrder[k]) ? 1 : 0;
        }
    }
    // The info it works on starts cleared: only set categories are taken.
    void Import(CXNPJPrm& section) override
    {
        const std::uint8_t* record = RecordOf(section);
        SetFlag(kFilterBit, record[0]);
        for (std::size_t k = 0; k < kCategoryOrder.size(); ++k) {
            if (record[1 + k] != 0) {
                PutBit(m_info + kCategoryByte, kCategoryOrder[k], true);
            }
        }
    }
};

class CRecallFadeConv : public CInfoConv {
public:
    using CInfoConv::CInfoConv;
    void Export(CXNPJPrm& section) override
    {
        std::uint8_t* record = RecordOf(section);
        record[0] = Flag(kFadeBit);
        record[1] = Flag(kSecondFadeBit);
        StoreBE(record + 2, 2, LoadHost(m_info + 2, 2));
    }
    void Import(CXNPJPrm& section) override
    {
        const std::uint8_t* record = RecordOf(section);
        SetFlag(kFadeBit, record[0]);
        SetFlag(kSecondFadeBit, record[1]);
        StoreHost(m_info + 2, 2, LoadBE(record + 2, 2, false));
    }
};

class CRecallMemoryConv : public CInfoConv {
public:
    using CInfoConv::CInfoConv;
    void Export(CXNPJPrm& section) override
    {
        std::uint8_t* record = RecordOf(section);
        record[0] = Flag(kMemoryLinkBit);
        record[1] = m_info[1];
    }
    void Import(CXNPJPrm& section) override
    {
        const std::uint8_t* record = RecordOf(section);
        SetFlag(kMemoryLinkBit, record[0]);
        m_info[1] = record[1] < kMemoryCount ? record[1] : 0;
    }
};

class CRecallStatusConv : public CInfoConv {
public:
    using CInfoConv::CInfoConv;
    void Export(CXNPJPrm& section) override { RecordOf(section)[0] = Flag(kStatusBit); }
    void Import(CXNPJPrm& section) override { SetFlag(kStatusBit, RecordOf(section)[0]); }
};

// Bit i of the table is bit i of the bytes.
class CBitsOfBytesConv : public CXNPJConv {
public:
    explicit CBitsOfBytesConv(std::uint8_t* bytes) noexcept : m_bytes(bytes) {}
    void Export(CXNPJPrm& section) override
    {
        auto& bits = static_cast<CXNPJBitTablePrm&>(section);
        for (int i = 0; i < bits.GetBitCount(); ++i) {
            if (TestBit(m_bytes, i)) {
                (void)bits.GetBitMap()->Set(i);
            }
        }
    }
    void Import(CXNPJPrm& section) override
    {
        auto& bits = static_cast<CXNPJBitTablePrm&>(section);
        for (int i = 0; i < bits.GetBitCount(); ++i) {
            PutBit(m_bytes, i, bits.GetBitMap()->Test(i));
        }
    }

private:
    std::uint8_t* m_bytes;
};

// Four bits for one byte: all set when the byte is not 0; any set gives 1.
class CAllBitsConv : public CXNPJConv {
public:
    explicit CAllBitsConv(std::uint8_t* byte) noexcept : m_byte(byte) {}
    void Export(CXNPJPrm& section) override
    {
        auto& bits = static_cast<CXNPJBitTablePrm&>(section);
        if (*m_byte != 0) {
            bits.GetBitMap()->SetAll();
        }
    }
    void Import(CXNPJPrm& section) override
    {
        *m_byte = static_cast<CXNPJBitTablePrm&>(section).GetBitMap()->IsNoneSet() ? 0 : 1;
    }

private:
    std::uint8_t* m_byte;
};

// The global filter's per-category records, in file order.
constexpr std::uint16_t kInputValues[] = {60, 61, 62, 63, 64, 65, 66, 70, 67, 68, 71, 69, 72, 73};
constexpr std::uint16_t kOutputValues[] = {74, 75, 81, 76, 77, 79, 78, 82, 83, 80};
constexpr int kInputFilterParam = 23;
constexpr int kOutputFilterParam = 24;

// A table of the recall sections: tag, bits, first info byte.
struct SSectTable {
    const char* tag;
    std::uint16_t bits;
    std::uint8_t at;
};
constexpr std::array<SSectTable, 9> kRecallSections = {{
    {"CH  ", 32, 6},
    {"MAIN", 3, 10},
    {"AUX ", 8, 11},
    {"MTX ", 4, 12},
    {"MGRP", 4, 13},
    {"DCA ", 4, 14},
    {"FX  ", 4, 15},
    {"GEQ ", 4, 16},
    {"XINS", 4, 17},
}};
// The global filter's tables: tag, bits, first block byte; whole: one byte for all bits.
struct SFilterTable {
    const char* tag;
    std::uint16_t bits;
    std::uint8_t at;
    bool whole;
};
constexpr std::array<SFilterTable, 9> kFilterSections = {{
    {"CH  ", 32, 0, false},
    {"MAIN", 3, 32, false},
    {"AUX ", 8, 35, false},
    {"MTX ", 4, 43, false},
    {"MGRP", 4, 47, false},
    {"DCA ", 4, 51, false},
    {"FX  ", 4, 55, true},
    {"XINS", 4, 57, true},
    {"PBAY", 2, 58, false},
}};

using COwner = CXNPJSectionOwner;

} // namespace

// ---- "RCL " ---------------------------------------------------------------------

struct CXNPJConvSceneRecallPrm::SParts : COwner {};

CXNPJConvSceneRecallPrm::CXNPJConvSceneRecallPrm(CXNPJPrm* parent, std::uint8_t* info)
    : CXNPJContainerPrm(parent, "RCL "), m_parts(std::make_unique<SParts>())
{
    SParts& p = *m_parts;
    auto& filter = p.Make<CXNPJRecordPrm>(this, "FLT ", std::uint32_t{17});
    p.Bind<CRecallFilterConv>(filter, info);
    auto& fade = p.Make<CXNPJRecordPrm>(this, "FADE", std::uint32_t{4});
    p.Bind<CRecallFadeConv>(fade, info);
    auto& memory = p.Make<CXNPJRecordPrm>(this, "KP9 ", std::uint32_t{2});
    p.Bind<CRecallMemoryConv>(memory, info);
    // Only the recall sections may be missing from any file.
    auto& sections = p.Make<CNoVersion<CXNPJContainerPrm>>(this, "SECT");
    for (const SSectTable& table : kRecallSections) {
        auto& bits = p.Make<CXNPJBitTablePrm>(&sections, table.bits, table.tag);
        p.Bind<CBitsOfBytesConv>(bits, info + table.at);
        sections.AddChild(bits);
    }
    auto& status = p.Make<CStatusPrm>(this, "STAT", std::uint32_t{1});
    p.Bind<CRecallStatusConv>(status, info);
    for (CXNPJPrm* child : {static_cast<CXNPJPrm*>(&filter), static_cast<CXNPJPrm*>(&fade),
             static_cast<CXNPJPrm*>(&memory), static_cast<CXNPJPrm*>(&sections), static_cast<CXNPJPrm*>(&status)}) {
        AddChild(*child);
    }
}

CXNPJConvSceneRecallPrm::~CXNPJConvSceneRecallPrm() = default;

// ---- "GFLT" ---------------------------------------------------------------------

struct CXNPJConvSceneGlobalFltPrm::SParts : COwner {};

CXNPJConvSceneGlobalFltPrm::CXNPJConvSceneGlobalFltPrm(CXNPJPrm* parent, std::uint8_t* block)
    : CXNPJContainerPrm(parent, "GFLT"), m_parts(std::make_unique<SParts>())
{
    SParts& p = *m_parts;
    auto& sections = p.Make<CXNPJContainerPrm>(this, "SECT");
    for (const SFilterTable& table : kFilterSections) {
        auto& bits = p.Make<CXNPJBitTablePrm>(&sections, table.bits, table.tag);
        if (table.whole) {
            p.Bind<CAllBitsConv>(bits, block + table.at);
        } else {
            std::vector<std::uint8_t*> places;
            for (int i = 0; i < table.bits; ++i) {
                places.push_back(block + table.at + i);
            }
            p.Bind<CXNPJBitsConv>(bits, std::move(places));
        }
        sections.AddChild(bits);
    }
    auto& values = p.Make<CXNPJContainerPrm>(this, "PRM ");
    auto& input = p.Make<CXNPJRecordPrm>(&values, "CH  ", std::uint32_t{15});
    p.Bind<CXNPJElementsConv>(input, block, kInputValues, prm::kBlockSys, kInputFilterParam, kInputValues[0], false);
    auto& output = p.Make<CXNPJRecordPrm>(&values, "OCH ", std::uint32_t{11});
    p.Bind<CXNPJElementsConv>(
        output, block, kOutputValues, prm::kBlockSys, kOutputFilterParam, kOutputValues[0], false);
    values.AddChild(input);
    values.AddChild(output);
    AddChild(sections);
    AddChild(values);
}

CXNPJConvSceneGlobalFltPrm::~CXNPJConvSceneGlobalFltPrm() = default;

} // namespace project
