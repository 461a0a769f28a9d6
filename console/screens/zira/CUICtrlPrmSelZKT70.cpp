/*
 * Parameter select controls that read and write the merge-unit parameter store. The constructor
 * attaches the merge-unit notifier and binds the record's number, and BindPrm puts the target
 * port's low bit into the address's top bit. CheckZKT70UserRight gates edits on the system lock.
 */
#include "console/screens/zira/CUICtrlPrmSelZKT70.h"

#include "console/lcd/MessageWindowRequest.h"
#include "console/screens/system/SystemScreen.h"
#include "console/stage/CPrmZKT70RW.h"
#include "console/surface/CUICtrlLock.h"

#include <memory>

CUICtrlPrmSelZKT70::CUICtrlPrmSelZKT70(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmS(stream, holder), CTargetZiraListener(&GetTargetZiraServer())
{
    SetNotifier(GetZKT70PrmNotifier());
    BindPrm(GetPrmNumber(), 0);
}

CHMIControl* CUICtrlPrmSelZKT70::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    // The caller takes ownership of the raw pointer released from the unique_ptr.
    return std::make_unique<CUICtrlPrmSelZKT70>(stream, holder).release();
}

CHMIControl* CUICtrlPrmSelZKT70Dummy::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmSelZKT70Dummy>(stream, holder).release();
}

void CUICtrlPrmSelZKT70::BindPrm(std::int32_t number, std::int32_t /*offset*/)
{
    // Only the port's low bit is kept and moved to bit 31: port 1 with number 5 binds 0x80000005,
    // while port 2 binds plain 5.
    const auto unit = static_cast<prm::Address>(GetTargetPort() & 1) << 31;
    (void)Bind(static_cast<prm::Address>(number) | unit, nullptr);
}

CPrmRW& CUICtrlPrmSelZKT70::GetStore() { return GetCurZKT70PrmRW(); }

bool CheckZKT70UserRight()
{
    // A false result from CheckAndReport grants the right; otherwise the caution window is posted
    // and the edit is refused.
    if (!GetSystemLock().CheckAndReport()) return true;
    PostMessageWindowRequest(kMsgWinCautionOK, system_screen::kNotAllowed, nullptr, -1);
    return false;
}
