/*
 * Builds two section trees and binds each record to bytes the caller owns: "RCL " over a scene's
 * 18-byte info and "GFLT" over the global filter block. On export, each converter fills its record
 * or bit table from those bytes; on import, it writes the bytes back in place. Each container's
 * SParts owner holds the sections and converters it makes, so they live exactly as long as the
 * container. The caller's bytes must outlive the container.
 */
#include "console/project/CXNPJSceneRecallPrm.h"

#include "console/files/CXNPJBitTablePrm.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmNumbers.h"
#include "console/params/SPrmDesc.h"
#include "console/project/CXNPJFieldConv.h"
#include "console/project/XNPJRecallRecords.h"
#include "console/project/XNPJSectionParts.h"
#include "console/runtime/BigEndian.h"

#include <algorithm>
#include <span>
#include <vector>

namespace project {

namespace {

// Scene info: byte 0 the flags, 1 the KP-9 memory, 2-3 the fade time (host
// order), 4-5 the recall filter categories, 6-17 the recall sections.
constexpr int kFadeBit = 0;
// Bit numbers count within the flags byte 0; the category bits count from byte 4.
constexpr int kFilterBit = 1;
constexpr int kMemoryLinkBit = 2;
constexpr int kSecondFadeBit = 6;
constexpr int kStatusBit = 7;
constexpr int kCategoryByte = 4;
// Memory numbers run from 0 to 15.
constexpr int kMemoryCount = 16;

// Bit numbers run across bytes: bit 9 is byte 1, mask 0x02.
bool TestBit(const std::uint8_t* bytes, int bit) { return (bytes[bit / 8] & (1u << (bit % 8))) != 0; }

void PutBit(std::uint8_t* bytes, int bit, bool on)
{
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    // Sets or clears just that bit and leaves the byte's other bits as they were.
    bytes[bit / 8] = static_cast<std::uint8_t>(on ? bytes[bit / 8] | mask : bytes[bit / 8] & ~mask);
}

// Every section bound to these converters is made as a CXNPJRecordPrm or as CStatusPrm, which
// derives from it, so the cast holds.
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
        // The record holds the filter flag in byte 0, then one byte per category in
        // RecallCategoryOrder. For example, if entry 0 is 3, record byte 1 mirrors bit 3 counted
        // from info byte 4.
        record[0] = Flag(kFilterBit);
        for (std::size_t k = 0; k < RecallCategoryOrder().size(); ++k) {
            record[1 + k] = TestBit(m_info + kCategoryByte, RecallCategoryOrder()[k]) ? 1 : 0;
        }
    }
    // The info it works on starts cleared: only set categories are taken.
    void Import(CXNPJPrm& section) override
    {
        const std::uint8_t* record = RecordOf(section);
        SetFlag(kFilterBit, record[0]);
        for (std::size_t k = 0; k < RecallCategoryOrder().size(); ++k) {
            // A zero byte leaves the bit as it was.
            if (record[1 + k] != 0) {
                PutBit(m_info + kCategoryByte, RecallCategoryOrder()[k], true);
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
        // The info holds the fade time in host order at bytes 2-3; the record carries it
        // big-endian at bytes 2-3.
        big_endian::Store(record + 2, 2, LoadHost(m_info + 2, 2));
    }
    void Import(CXNPJPrm& section) override
    {
        const std::uint8_t* record = RecordOf(section);
        SetFlag(kFadeBit, record[0]);
        SetFlag(kSecondFadeBit, record[1]);
        StoreHost(m_info + 2, 2, big_endian::LoadValue(record + 2, 2, false));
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
        // An out-of-range number read from the file falls back to memory 0: 20 becomes 0, while 15
        // is kept.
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
        // Export only sets bits; a clear bit in the bytes leaves the table's bit as it was.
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
            // Import writes every bit, clear ones too, so the bytes end up matching the table
            // exactly: table bit 10 lands in byte 1 at mask 0x04.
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
        // For example, byte 5 sets every bit of the table; on import, one set bit gives 1 and no
        // set bits give 0.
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


using COwner = CXNPJSectionOwner;

} // namespace

// ---- "RCL " ---------------------------------------------------------------------

struct CXNPJConvSceneRecallPrm::SParts : COwner {};

// The info pointer is kept by the converters, not copied.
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
    // Each table reads its bits starting at its own byte offset in the info.
    for (const SXNPJRecallBits& table : RecallSections()) {
        auto& bits = p.Make<CXNPJBitTablePrm>(&sections, table.bits, table.tag);
        p.Bind<CBitsOfBytesConv>(bits, info + table.at);
        sections.AddChild(bits);
    }
    auto& status = p.Make<CStatusPrm>(this, "STAT", std::uint32_t{1});
    p.Bind<CRecallStatusConv>(status, info);
    // The top children are attached only after all are built, in the order FLT, FADE, KP9, SECT,
    // STAT.
    for (CXNPJPrm* child : {static_cast<CXNPJPrm*>(&filter), static_cast<CXNPJPrm*>(&fade),
             static_cast<CXNPJPrm*>(&memory), static_cast<CXNPJPrm*>(&sections), static_cast<CXNPJPrm*>(&status)}) {
        AddChild(*child);
    }
}

// Defined here, where SParts is complete, so that the unique_ptr can delete it.
CXNPJConvSceneRecallPrm::~CXNPJConvSceneRecallPrm() = default;

// ---- "GFLT" ---------------------------------------------------------------------

struct CXNPJConvSceneGlobalFltPrm::SParts : COwner {};

CXNPJConvSceneGlobalFltPrm::CXNPJConvSceneGlobalFltPrm(CXNPJPrm* parent, std::uint8_t* block)
    : CXNPJContainerPrm(parent, "GFLT"), m_parts(std::make_unique<SParts>())
{
    SParts& p = *m_parts;
    auto& sections = p.Make<CXNPJContainerPrm>(this, "SECT");
    for (const SXNPJRecallBits& table : GlobalFilterSections()) {
        auto& bits = p.Make<CXNPJBitTablePrm>(&sections, table.bits, table.tag);
        // A whole table stands for one byte of the block. Otherwise each bit has its own byte:
        // with at 10 and 3 bits, the bytes are 10, 11 and 12.
        if (table.whole) {
            p.Bind<CAllBitsConv>(bits, block + table.at);
        } else {
            std::vector<std::uint8_t*> places;
            places.reserve(static_cast<std::size_t>(table.bits));
            for (int i = 0; i < table.bits; ++i) {
                places.push_back(block + table.at + i);
            }
            p.Bind<CXNPJBitsConv>(bits, std::move(places));
        }
        sections.AddChild(bits);
    }
    auto& values = p.Make<CXNPJContainerPrm>(this, "PRM ");
    auto& input = p.Make<CXNPJRecordPrm>(&values, "CH  ", std::uint32_t{15});
    // The CH and OCH records are filled by element converters over the system block's input and
    // output filter values.
    p.Bind<CXNPJElementsConv>(input, block, GlobalFilterInputValues(), prm::kBlockSys, prm::kSysInputFilter,
        GlobalFilterInputValues()[0], false);
    auto& output = p.Make<CXNPJRecordPrm>(&values, "OCH ", std::uint32_t{11});
    p.Bind<CXNPJElementsConv>(output, block, GlobalFilterOutputValues(), prm::kBlockSys, prm::kSysOutputFilter,
        GlobalFilterOutputValues()[0], false);
    values.AddChild(input);
    values.AddChild(output);
    // The bit tables come before the values.
    AddChild(sections);
    AddChild(values);
}

// Defined here for the same reason: SParts must be complete where it is deleted.
CXNPJConvSceneGlobalFltPrm::~CXNPJConvSceneGlobalFltPrm() = default;

} // namespace project
