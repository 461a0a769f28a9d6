/*
 * A parameter control over the system store. The constructor sets the system notifier and then
 * binds the 4-byte address read from the record. GetStore sends every read and write to the system
 * parameter store.
 */
#include "console/hmi/CUICtrlPrmSys.h"

#include "console/hmi/CHMIStream.h"
#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmRW.h"

#include <memory>

CUICtrlPrmSys::CUICtrlPrmSys(CDataStream& stream, CHMICtrlHolder* holder) : CHMICtrlPrm(holder)
{
    // Bound only now, so that the binding reads the system store.
    SetNotifier(GetSysPrmNotifier());
    (void)BindAddress(HMIReadU32(stream));
}

CHMIControl* CUICtrlPrmSys::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmSys>(stream, holder).release();
}

CPrmRW& CUICtrlPrmSys::GetStore() { return GetSysPrmRW(); }
