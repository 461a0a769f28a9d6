/*
 * Controls on plain variables: CUICtrlVarLong on a 32-bit variable, using its own member when none
 * is given, and CUICtrlVar<T> on a variable of type T with a byte range from its record. Both
 * install the default value stepper and bind the variable listener; on a change the listener base
 * runs first, then every control listener refreshes. Only CUICtrlVar<char> is instantiated here.
 */
#include "console/lcd/CUICtrlVar.h"

#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CHMIToolkit.h"

#include <memory>

CUICtrlVarLong::CUICtrlVarLong(CDataStream& stream, CHMICtrlHolder* holder) : CHMIControl(holder)
{
    Start(HMIReadRef<std::int32_t>(stream));
}

CUICtrlVarLong::CUICtrlVarLong(CHMICtrlHolder* holder, std::int32_t* variable) : CHMIControl(holder)
{
    Start(variable);
}

void CUICtrlVarLong::Start(std::int32_t* variable)
{
    SetStepper(GetDefaultValueStepper());
    // The fallback to m_own means m_variable is never null after Start.
    m_variable = variable != nullptr ? variable : &m_own;
    BindVariable(m_variable);
}

CHMIControl* CUICtrlVarLong::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlVarLong>(stream, holder).release();
}

void CUICtrlVarLong::WriteRecord(CHMILayoutBuilder& builder, std::int32_t* variable) { builder.Ref(variable); }

void CUICtrlVarLong::OnValueChanged()
{
    CPrmListenerVar<std::int32_t>::OnValueChanged();
    GetListeners().ForEach([](CHMICtrlListener& listener) { listener.Refresh(); });
}

template <class T>
CUICtrlVar<T>::CUICtrlVar(CDataStream& stream, CHMICtrlHolder* holder) : CHMIControl(holder)
{
    SetStepper(GetDefaultValueStepper());
    this->BindVariable(HMIReadRef<T>(stream));
    // The bytes are cast back to signed, so a stored 0xFF reads as -1 and the range can lie
    // anywhere in -128..127.
    m_minimum = static_cast<std::int8_t>(HMIReadU8(stream));
    m_maximum = static_cast<std::int8_t>(HMIReadU8(stream));
}

template <class T>
CHMIControl* CUICtrlVar<T>::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlVar<T>>(stream, holder).release();
}

template <class T>
void CUICtrlVar<T>::WriteRecord(CHMILayoutBuilder& builder, T* variable, std::int8_t minimum, std::int8_t maximum)
{
    // Written in the order the stream constructor reads: reference, lowest, highest.
    builder.Ref(variable).U8(static_cast<std::uint8_t>(minimum)).U8(static_cast<std::uint8_t>(maximum));
}

template <class T>
void CUICtrlVar<T>::OnValueChanged()
{
    CPrmListenerVar<T>::OnValueChanged();
    GetListeners().ForEach([](CHMICtrlListener& listener) { listener.Refresh(); });
}

// Other element types would need this file's definitions instantiated as well.
template class CUICtrlVar<char>;
