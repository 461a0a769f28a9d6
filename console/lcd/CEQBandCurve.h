#pragma once

// One band's response over a frequency axis, one value per pixel column,
// recomputed lazily only after its band values, calculator or axis changed.

#include "console/lcd/CEQFreqAxis.h"
#include "console/lcd/CEQGraphCalc.h"
#include "console/lcd/SEQBandPrm.h"

#include <cstdint>
#include <vector>

class CEQBandCurve {
public:
    explicit CEQBandCurve(const CEQFreqAxis* axis = nullptr) noexcept;

    // Dirty only when a value differs.
    void SetPrm(const SEQBandPrm& prm) noexcept;
    // Dirty only when the calculator differs.
    void SetCalc(const CEQGraphCalc* calc) noexcept;
    void SetCalcByType(std::int32_t type) noexcept;
    // Always dirty: the axis may have changed behind the same pointer.
    void SetAxis(const CEQFreqAxis* axis) noexcept;

    // The value at a pixel column, recomputed first when needed; 0 without
    // values or outside them.
    [[nodiscard]] CFix15 GetValue(std::int32_t column);

    [[nodiscard]] const SEQBandPrm& GetPrm() const noexcept { return m_prm; }
    [[nodiscard]] const CEQGraphCalc* GetCalc() const noexcept { return m_calc; }
    [[nodiscard]] const CEQFreqAxis* GetAxis() const noexcept { return m_axis; }
    [[nodiscard]] bool IsDirty() const noexcept { return m_dirty; }
    [[nodiscard]] std::int32_t GetCount() const noexcept { return m_count; }

private:
    void Compute();

    SEQBandPrm m_prm;
    bool m_dirty = true;
    std::int32_t m_count = 0;
    const CEQGraphCalc* m_calc;
    const CEQFreqAxis* m_axis;
    std::vector<CFix15> m_values;
};
