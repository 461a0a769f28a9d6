#include "console/lcd/CUICtrlVar.h"

#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CHMIToolkit.h"

#include <memory>

_CUICtrlVar::_CUICtrlVar(CDataStream& stream, CHMICtrlHolder* holder) : CHMIControl(holder)
{
    Start(HMIReadRef<std::int32_t>(stream));
}

_CUICtrlVar::_CUICtrlVar(CHMICtrlHolder* holder, std::int32_t* variable) : CHMIControl(holder) { Start(variable); }

void _CUICtrlVar::Start(std::int32_t* variable)
{
    SetStepper(GetDefaultValueStepper());
    m_variable = variable != nullptr ? variable : &m_own;
    BindVariable(m_variable);
}

CHMIControl* _CUICtrlVar::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<_CUICtrlVar>(stream, holder).release();
}

void _CUICtrlVar::WriteRecord(CHMILayoutBuilder& builder, std::int32_t* variable) { builder.Ref(variable); }

void _CUICtrlVar::OnValueChanged()
{
    CPrmListenerVar<std::int32_t>::OnValueChanged();
    GetListeners().ForEach([](CHMICtrlListener& listener) { listener.Refresh(); });
}
