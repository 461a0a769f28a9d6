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
