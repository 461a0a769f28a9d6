/*
 * A control over one bit of a byte map: the record gives the map reference, the bit index and the
 * bit count, and the constructor installs the default stepper and initialises the bit-map
 * listener. A change runs through the listener base, then refreshes each control listener.
 */
#include "console/lcd/CUICtrlVarBitMap.h"

#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CHMIToolkit.h"

#include <memory>

CUICtrlVarBitMap::CUICtrlVarBitMap(CHMICtrlHolder* holder, std::uint8_t* bytes, std::int32_t index,
                                   std::int32_t count)
    : CHMIControl(holder)
{
    SetStepper(GetDefaultValueStepper());
    // Init takes the index before the bytes, unlike this constructor.
    Init(index, bytes, count);
}

CUICtrlVarBitMap::CUICtrlVarBitMap(CDataStream& stream, CHMICtrlHolder* holder)
    // Braces: the fields are read in their order.
    : CUICtrlVarBitMap{holder, HMIReadRef<std::uint8_t>(stream), HMIReadS32(stream), HMIReadS32(stream)}
{
}

CHMIControl* CUICtrlVarBitMap::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlVarBitMap>(stream, holder).release();
}

void CUICtrlVarBitMap::WriteRecord(CHMILayoutBuilder& builder, std::uint8_t* bytes, std::int32_t index,
                                   std::int32_t count)
{
    // Same order as the stream constructor reads.
    builder.Ref(bytes).S32(index).S32(count);
}

void CUICtrlVarBitMap::OnValueChanged()
{
    CPrmListenerVarBitMap::OnValueChanged();
    GetListeners().ForEach([](CHMICtrlListener& listener) { listener.Refresh(); });
}
