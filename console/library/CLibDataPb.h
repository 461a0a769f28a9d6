#pragma once

// The patchbay libraries: the input patch of the 32 channels and the output
// patch of the 92 output ports, each stored as one array chunk. A recall
// filter's section is a port: an input channel whose stored port is
// excluded is left without a port; an excluded output port keeps its source.

#include "console/library/CLibData.h"
#include "console/library/LibRecords.h"
#include "console/library/LibWalkers.h"

template <class TRecord>
class CLibDataPbGen : public CLibDataGen<TRecord> {
public:
    // block: the patch's parameter block; word: the default name's word.
    CLibDataPbGen(CLibDataInfo& info, ELibShape element, int block, const char* word) noexcept
        : CLibDataGen<TRecord>(info), m_element(element), m_block(block), m_word(word)
    {
    }
    bool DefaultName(int n, std::span<char> buffer) override { return CLibData::FormatDefaultName(m_word, n, buffer); }

protected:
    [[nodiscard]] int ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record) override;
    [[nodiscard]] bool WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                   const std::uint8_t* extra) override;
    [[nodiscard]] bool ConvertByteOrder(std::span<std::uint8_t> record) override;
    [[nodiscard]] bool CaptureValues(std::span<std::uint8_t> record, int kind, int index) override;
    // Writes element i (flags 15) unless keep(i, value) says it stays.
    template <class TKeep>
    [[nodiscard]] bool WriteElements(std::span<const std::uint8_t> record, TKeep&& keep);

private:
    [[nodiscard]] std::size_t ElementSize() const noexcept { return static_cast<std::size_t>(LibShapeSize(m_element)); }

    ELibShape m_element;
    int m_block;
    const char* m_word;
};

class CLibDataInPb : public CLibDataPbGen<SLibInPbPrm> {
public:
    explicit CLibDataInPb(CLibDataInfo& info) noexcept
        : CLibDataPbGen(info, ELibShape::kInPatch, prm::kBlockInPatch, "In Patch")
    {
    }

protected:
    [[nodiscard]] bool ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                                   const CLibRecallFilter* filter) override;
};

class CLibDataOutPb : public CLibDataPbGen<SLibOutPbPrm> {
public:
    explicit CLibDataOutPb(CLibDataInfo& info) noexcept
        : CLibDataPbGen(info, ELibShape::kOutPatch, prm::kBlockOutPatch, "OutPatch")
    {
    }

protected:
    [[nodiscard]] bool ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                                   const CLibRecallFilter* filter) override;
};
