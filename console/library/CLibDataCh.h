#pragma once

// The channel library (one input channel) and the output-channel library
// (one AUX, MAIN, MAIN C or matrix strip in a common 164-byte form). A whole
// channel is recalled through the category writer of the scene recall, so
// the recall filter's categories keep their parts of the target.

#include "console/library/CLibChPrmWriter.h"
#include "console/library/CLibDataChGen.h"
#include "console/library/LibRecords.h"

template <class TRecord>
class CLibDataChBase : public CLibDataChGen<TRecord> {
public:
    using CLibDataChGen<TRecord>::CLibDataChGen;

    // The name target's 6-character name as the word.
    bool DefaultName(int n, std::span<char> buffer) override;

    // The record onto the strip through the category writer; the refresh
    // command follows unless nothing with a flag was written.
    [[nodiscard]] virtual bool ApplyChannel(std::span<const std::uint8_t> record, int kind, int index,
                                            const CLibRecallFilter* categories) = 0;

protected:
    // Name, colour and stereo link (categories 0 to 2) keep the target's
    // values when a filter is given.
    [[nodiscard]] bool ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                                   const CLibRecallFilter* filter) override;
};

class CLibDataCh : public CLibDataChBase<SLibChPrm> {
public:
    explicit CLibDataCh(CLibDataInfo& info) noexcept : CLibDataChBase(info, ELibShape::kChannel, false) {}
    [[nodiscard]] bool ApplyChannel(std::span<const std::uint8_t> record, int kind, int index,
                                    const CLibRecallFilter* categories) override;

protected:
    [[nodiscard]] int ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record) override;
    [[nodiscard]] bool WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                   const std::uint8_t* extra) override;
};

class CLibDataOutCh : public CLibDataChBase<SLibOutChPrm> {
public:
    explicit CLibDataOutCh(CLibDataInfo& info) noexcept : CLibDataChBase(info, ELibShape::kOutChannel, true) {}
    [[nodiscard]] bool ApplyChannel(std::span<const std::uint8_t> record, int kind, int index,
                                    const CLibRecallFilter* categories) override;

protected:
    [[nodiscard]] int ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record) override;
    [[nodiscard]] bool WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                   const std::uint8_t* extra) override;
};

// A strip's 6-character name from the current store, terminated and without
// trailing blanks; false for a strip that does not exist.
[[nodiscard]] bool ReadTargetChName(int kind, int index, std::span<char> buffer);
