#pragma once

// The EQ libraries: the input channel's filter with its 4-band EQ, and the
// output channel's 8-band EQ. Filter section 0 and EQ section 1 of a recall
// filter keep their parts.

#include "console/library/CLibDataChGen.h"
#include "console/library/LibRecords.h"

template <class TRecord>
class CLibDataEqBase : public CLibDataChGen<TRecord> {
public:
    using CLibDataChGen<TRecord>::CLibDataChGen;
    bool DefaultName(int n, std::span<char> buffer) override { return CLibData::FormatDefaultName("EQ", n, buffer); }
};

class CLibDataFltEq : public CLibDataEqBase<SLibFltEqPrm> {
public:
    static constexpr int kFilterSection = 0;
    static constexpr int kEqSection = 1;

    explicit CLibDataFltEq(CLibDataInfo& info) noexcept : CLibDataEqBase(info, ELibShape::kFilter, false) {}

protected:
    // The filter part (bytes 0-7), then the 4-band EQ part (bytes 8-43).
    void Walk(std::span<std::uint8_t> record, CLibValueCtrl& control) override;
    [[nodiscard]] int ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record) override;
    [[nodiscard]] bool WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                   const std::uint8_t* extra) override;
    [[nodiscard]] bool CaptureValues(std::span<std::uint8_t> record, int kind, int index) override;
    // Onto an input channel, AUX, MAIN or MAIN C only.
    [[nodiscard]] bool ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                                   const CLibRecallFilter* filter) override;
};

class CLibDataOutEq : public CLibDataEqBase<SLibOutEqPrm> {
public:
    explicit CLibDataOutEq(CLibDataInfo& info) noexcept : CLibDataEqBase(info, ELibShape::kOutEq, true) {}

protected:
    [[nodiscard]] int ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record) override;
    [[nodiscard]] bool WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                   const std::uint8_t* extra) override;
    [[nodiscard]] bool ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                                   const CLibRecallFilter* filter) override;
};
