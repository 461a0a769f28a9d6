#include "console/lcd/CUICtrlVarBitMap.h"

#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CHMIToolkit.h"

#include <memory>

CUICtrlVarBitMap::CUICtrlVarBitMap(CDataStream& stream, CHMICtrlHolder* holder) : CHMIControl(holder)
{
    SetStepper(GetDefaultValueStepper());
    auto* bytes = HMIReadRef<std::uint8_t>(stream);
    const std::int32_t index = HMIReadS32(stream);
    const std::int32_t count = HMIReadS32(stream);
    Init(index, bytes, count);
}

CHMIControl* CUICtrlVarBitMap::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlVarBitMap>(stream, holder).release();
}

void CUICtrlVarBitMap::WriteRecord(CHMILayoutBuilder& builder, std::uint8_t* bytes, std::int32_t index,
                                   std::int32_t count)
{
    builder.Ref(bytes).S32(index).S32(count);
}

void CUICtrlVarBitMap::OnValueChanged()
{
    CPrmListenerVarBitMap::OnValueChanged();
    GetListeners().ForEach([](CHMICtrlListener& listener) { listener.Refresh(); });
}
