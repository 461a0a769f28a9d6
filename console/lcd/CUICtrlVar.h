#pragma once

// A screen control on a plain 32-bit variable: its value goes through an
// embedded variable listener, so every control and listener of the same
// variable re-reads on the next flush after a change.

#include "console/hmi/CHMIControl.h"
#include "console/params/CPrmListenerVar.h"

#include <cstdint>

class CHMILayoutBuilder;

// A control on a 32-bit variable.
class CUICtrlVarLong : public CHMIControl, public CPrmListenerVar<std::int32_t> {
public:
    // Record: the variable reference (none: the control's own variable).
    CUICtrlVarLong(CDataStream& stream, CHMICtrlHolder* holder);
    // variable null: the control's own variable.
    CUICtrlVarLong(CHMICtrlHolder* holder, std::int32_t* variable);

    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int32_t* variable);

    [[nodiscard]] std::int32_t GetRaw() override { return Read(); }
    void SetRaw(std::int32_t raw) override { (void)Write(raw); }
    void GetRange(std::int32_t& minimum, std::int32_t& maximum) override
    {
        (void)CPrmListener::GetRange(minimum, maximum);
    }
    // The variable changed: the control's listeners refresh.
    void OnValueChanged() override;

    [[nodiscard]] std::int32_t* GetVariableRef() const noexcept { return m_variable; }

private:
    void Start(std::int32_t* variable);

    std::int32_t m_own = 0;
    std::int32_t* m_variable = nullptr;
};

// A control on a plain variable of type T (the KP-9 screens, the vintage
// effect pages and the FX library's view switch use bytes) with a range of
// its own; its value is the variable itself, 0 while unbound. A write goes
// through the variable listener, so every listener of the same variable
// re-reads on the next flush.
template <class T>
class CUICtrlVar : public CHMIControl, public CPrmListenerVar<T> {
public:
    // Record: the variable reference, then the lowest and highest value (one byte each).
    CUICtrlVar(CDataStream& stream, CHMICtrlHolder* holder);

    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    static void WriteRecord(CHMILayoutBuilder& builder, T* variable, std::int8_t minimum, std::int8_t maximum);

    [[nodiscard]] std::int32_t GetRaw() override { return this->Read(); }
    void SetRaw(std::int32_t raw) override { (void)this->Write(raw); }
    void GetRange(std::int32_t& minimum, std::int32_t& maximum) override
    {
        minimum = m_minimum;
        maximum = m_maximum;
    }
    // The variable changed: the control's listeners refresh.
    void OnValueChanged() override;
};

extern template class CUICtrlVar<char>;
