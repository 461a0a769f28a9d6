#pragma once

// The parameter writers of a strip recall: each walks one strip record shape
// over a range of parameters with a value control. The scene recall uses
// them on scene elements; the channel libraries on their entry records.
// ApplyCategories writes, through a writer, the parameter ranges whose
// category a filter does not keep.

#include "console/library/CLibRecallFilter.h"
#include "console/library/CLibValueCtrl.h"
#include "console/library/LibWalkers.h"

#include <cstdint>
#include <memory>
#include <span>

class CLibChPrmWriter {
public:
    static constexpr int kCategoryCount = 17;
    static constexpr int kCategoryComp = 7;
    static constexpr int kCategoryLimiter = 9;

    CLibChPrmWriter(std::span<std::uint8_t> record, ELibShape shape, int dynOffset) noexcept
        : m_record(record), m_shape(shape), m_dynOffset(dynOffset)
    {
    }
    virtual ~CLibChPrmWriter() = default;
    CLibChPrmWriter(const CLibChPrmWriter&) = delete;
    CLibChPrmWriter& operator=(const CLibChPrmWriter&) = delete;

    // The record's parameters first to end-1 through the control.
    virtual void WriteRange(int first, int end, CLibValueCtrl& control);
    // Output shapes keep the inactive dynamics form: category 7 (compressor)
    // unless the form is 1, category 9 (limiter) unless it is 0.
    virtual void Prepare(CLibRecallFilter& categories, CLibValueCtrl& control);
    virtual void Finish(int /*flags*/, CLibValueCtrl& /*control*/) {}

    // An object the writer destroys with itself.
    void Own(std::unique_ptr<CLibValueCtrl> owned) noexcept { m_owned = std::move(owned); }

private:
    std::span<std::uint8_t> m_record;
    ELibShape m_shape;
    int m_dynOffset; // -1: no dynamics part
    std::unique_ptr<CLibValueCtrl> m_owned;
};

class CLibChPrmWriterCh : public CLibChPrmWriter {
public:
    explicit CLibChPrmWriterCh(std::span<std::uint8_t> record) noexcept : CLibChPrmWriter(record, ELibShape::kChannel, -1) {}
};
class CLibChPrmWriterOutCh : public CLibChPrmWriter {
public:
    explicit CLibChPrmWriterOutCh(std::span<std::uint8_t> record) noexcept
        : CLibChPrmWriter(record, ELibShape::kOutChannel, 96)
    {
    }
};
class CLibChPrmWriterAux : public CLibChPrmWriter {
public:
    explicit CLibChPrmWriterAux(std::span<std::uint8_t> record) noexcept : CLibChPrmWriter(record, ELibShape::kAux, 96) {}
};
class CLibChPrmWriterMain : public CLibChPrmWriter {
public:
    explicit CLibChPrmWriterMain(std::span<std::uint8_t> record) noexcept : CLibChPrmWriter(record, ELibShape::kMain, 86) {}
};
class CLibChPrmWriterMtx : public CLibChPrmWriter {
public:
    explicit CLibChPrmWriterMtx(std::span<std::uint8_t> record) noexcept : CLibChPrmWriter(record, ELibShape::kMtx, 86) {}
};

// For each parameter range whose category the filter (null: none) does not
// keep, the writer writes it through the control; parameters 97 and 98 are
// always written. The writer works on its own copy of the filter. Answers
// the flags of the ranges written, -1 when none carried a flag.
[[nodiscard]] int ApplyCategories(CLibChPrmWriter& writer, CLibValueCtrl& control, const CLibRecallFilter* categories);
