#pragma once

// A control over one bit of a bit map in memory: raw 0 or 1.

#include "console/hmi/CHMIControl.h"
#include "console/params/CPrmListenerVarBitMap.h"

class CUICtrlVarBitMap : public CHMIControl, public CPrmListenerVarBitMap {
public:
    // Record: the bit map (reference), the bit index and the bit count (32 bits each).
    CUICtrlVarBitMap(CDataStream& stream, CHMICtrlHolder* holder);

    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    static void WriteRecord(CHMILayoutBuilder& builder, std::uint8_t* bytes, std::int32_t index, std::int32_t count);

    [[nodiscard]] std::int32_t GetRaw() override { return Read(); }
    void SetRaw(std::int32_t raw) override { (void)Write(raw); }
    void GetRange(std::int32_t& minimum, std::int32_t& maximum) override
    {
        minimum = 0;
        maximum = 1;
    }
    // The bit changed: the control's listeners refresh.
    void OnValueChanged() override;

protected:
    // Over bit `index` of `count` bits at `bytes`, for kinds with their own record.
    CUICtrlVarBitMap(CHMICtrlHolder* holder, std::uint8_t* bytes, std::int32_t index, std::int32_t count);
};
