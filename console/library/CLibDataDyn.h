#pragma once

// The dynamics libraries: gate (with expander and ducking), input-channel
// compressor, output-channel limiter and the output-channel compressor view
// of the compressor library.

#include "console/library/CLibDataChGen.h"
#include "console/library/LibRecords.h"

class CLibDataGate : public CLibDataChGen<SLibGatePrm> {
public:
    explicit CLibDataGate(CLibDataInfo& info) noexcept : CLibDataChGen(info, ELibShape::kGate, false) {}

    // "Expander", "Gate" or "Ducking" by the name target's gate type.
    bool DefaultName(int n, std::span<char> buffer) override;

protected:
    [[nodiscard]] int ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record) override;
    [[nodiscard]] bool WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                   const std::uint8_t* extra) override;
    // 16-17, the set of the record's type, 34-38 onto an input channel; the
    // key-in source (18) stays.
    [[nodiscard]] bool ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                                   const CLibRecallFilter* filter) override;
};

template <class TRecord>
class CLibDataCompBase : public CLibDataChGen<TRecord> {
public:
    CLibDataCompBase(CLibDataInfo& info, ELibShape shape, const char* word) noexcept
        : CLibDataChGen<TRecord>(info, shape, shape == ELibShape::kLimiter), m_word(word)
    {
    }
    bool DefaultName(int n, std::span<char> buffer) override { return CLibData::FormatDefaultName(m_word, n, buffer); }

private:
    const char* m_word;
};

class CLibDataComp : public CLibDataCompBase<SLibCompPrm> {
public:
    explicit CLibDataComp(CLibDataInfo& info) noexcept : CLibDataCompBase(info, ELibShape::kComp, "Comp") {}

protected:
    [[nodiscard]] int ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record) override;
    [[nodiscard]] bool WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                   const std::uint8_t* extra) override;
    // 39-41, 42-48 only for form 0, 49-53 onto an input channel; the key-in
    // source (41) stays.
    [[nodiscard]] bool ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                                   const CLibRecallFilter* filter) override;
};

class CLibDataLmt : public CLibDataCompBase<SLibLmtPrm> {
public:
    explicit CLibDataLmt(CLibDataInfo& info, const char* word = "LMT") noexcept
        : CLibDataCompBase(info, ELibShape::kLimiter, word)
    {
    }

protected:
    [[nodiscard]] int ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record) override;
    [[nodiscard]] bool WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                   const std::uint8_t* extra) override;
    // 61-62, then 64-69 for form 0 or 42-48 for form 1, onto a strip; the
    // key-in source (63) stays.
    [[nodiscard]] bool ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                                   const CLibRecallFilter* filter) override;
};

// Output-channel dynamics kept in the compressor library's form: chunk 0
// with the form byte 0, no chunk 1, a default key-in filter chunk 2; read
// back as the compressor form (byte 1 = 1) with default compressor values.
// Such an entry does not read through the input-channel compressor view.
class CLibDataOutComp : public CLibDataLmt {
public:
    explicit CLibDataOutComp(CLibDataInfo& info) noexcept : CLibDataLmt(info, "Comp") {}

    void VisitValues(std::span<std::uint8_t> record, CLibValueCtrl& control) override;

protected:
    [[nodiscard]] int ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record) override;
    [[nodiscard]] bool WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                   const std::uint8_t* extra) override;
};
