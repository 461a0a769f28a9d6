#pragma once

// The channel-based kinds (channel, output channel, dynamics and EQ parts):
// their record is walked by one shape, which serves the byte order, the
// defaults, capture and the value visitors of the library popups.

#include "console/library/CLibData.h"
#include "console/library/LibStripApply.h"
#include "console/library/LibWalkers.h"

template <class TRecord>
class CLibDataChGen : public CLibDataGen<TRecord> {
public:
    // outputCapture: capture fills what an output bus lacks with the generic defaults.
    CLibDataChGen(CLibDataInfo& info, ELibShape shape, bool outputCapture) noexcept
        : CLibDataGen<TRecord>(info), m_shape(shape), m_outputCapture(outputCapture)
    {
    }

    void VisitValues(std::span<std::uint8_t> record, CLibValueCtrl& control) override { Walk(record, control); }

    // The strip whose name or gate type the default names use (none: -1).
    void SetNameTarget(int kind, int index) noexcept
    {
        m_targetKind = kind;
        m_targetIndex = index;
    }

    // Every parameter of a record at its descriptor default.
    void SetDefaults(std::span<std::uint8_t> record)
    {
        CLibValueCtrlInit defaults;
        VisitValues(record, defaults);
    }

protected:
    // The record's walker: every parameter of the kind, once.
    virtual void Walk(std::span<std::uint8_t> record, CLibValueCtrl& control) { LibWalk(record, m_shape, control); }

    // The walker with the conversion visitor: its own inverse.
    [[nodiscard]] bool ConvertByteOrder(std::span<std::uint8_t> record) override
    {
        CLibValueCtrlConvEndian convert;
        Walk(record, convert);
        return true;
    }
    [[nodiscard]] bool CaptureValues(std::span<std::uint8_t> record, int kind, int index) override
    {
        return lib::CaptureStrip(record, m_shape, kind, index, m_outputCapture);
    }
    [[nodiscard]] ELibShape Shape() const noexcept { return m_shape; }
    [[nodiscard]] int NameTargetKind() const noexcept { return m_targetKind; }
    [[nodiscard]] int NameTargetIndex() const noexcept { return m_targetIndex; }

private:
    ELibShape m_shape;
    bool m_outputCapture;
    int m_targetKind = -1;
    int m_targetIndex = -1;
};
