#pragma once

// The effect and GEQ libraries: one unit's settings (name, type, algorithm
// parameters: record bytes 0-269). An effect entry is recalled only when
// the effect-type rule accepts its type for the unit; a GEQ entry always.

#include "console/library/CLibData.h"
#include "console/library/LibRecords.h"
#include "console/library/LibWalkers.h"

template <class TRecord>
class CLibDataUnitGen : public CLibDataGen<TRecord> {
public:
    CLibDataUnitGen(CLibDataInfo& info, ELibShape shape) noexcept : CLibDataGen<TRecord>(info), m_shape(shape) {}

    // The type stored in entry n (chunk 0's first two bytes), read without
    // decoding the rest: 2 bytes, host order. False for an empty entry, a
    // missing chunk or a chunk 0 too short to hold a type.
    [[nodiscard]] bool GetInfo(int n, std::span<std::uint8_t> out) override;
    [[nodiscard]] bool GetStoredType(int n, int& type);
    // The selected unit's name.
    bool GetStoreName(int n, std::span<char> buffer) override;

protected:
    [[nodiscard]] int ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record) override;
    [[nodiscard]] bool WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                   const std::uint8_t* extra) override;
    [[nodiscard]] bool ConvertByteOrder(std::span<std::uint8_t> record) override;
    [[nodiscard]] bool CaptureValues(std::span<std::uint8_t> record, int kind, int index) override;
    // Groups 0-2 of the record as a fresh unit image.
    void FillUnitImage(std::span<const std::uint8_t> record, CLibValueCtrl& buffer) const;
    [[nodiscard]] virtual int SelectedUnit() const = 0;
    [[nodiscard]] virtual int UnitBlock() const = 0;

private:
    ELibShape m_shape;
};

class CLibDataFx : public CLibDataUnitGen<SLibFxPrm> {
public:
    explicit CLibDataFx(CLibDataInfo& info) noexcept : CLibDataUnitGen(info, ELibShape::kFx) {}

protected:
    [[nodiscard]] bool ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                                   const CLibRecallFilter* filter) override;
    [[nodiscard]] int SelectedUnit() const override;
    [[nodiscard]] int UnitBlock() const override;
};

class CLibDataGeq : public CLibDataUnitGen<SLibGeqPrm> {
public:
    explicit CLibDataGeq(CLibDataInfo& info) noexcept : CLibDataUnitGen(info, ELibShape::kGeq) {}

protected:
    [[nodiscard]] bool ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                                   const CLibRecallFilter* filter) override;
    [[nodiscard]] int SelectedUnit() const override;
    [[nodiscard]] int UnitBlock() const override;
};

// Whether FX unit `unit` may take `type` in the current store: no second
// unit of type 1, and the effect memory of the four units within its budget.
[[nodiscard]] bool EffectTypeRule(int unit, int type);
