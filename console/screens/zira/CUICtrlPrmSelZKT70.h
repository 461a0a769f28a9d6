#pragma once

// The merge-unit screens' parameter controls: bound to the merge-unit store
// and notifier, their address taking the unit of the merge-unit target when
// they bind; and the user-right check that guards the merge-unit edits.

#include "console/stage/CTargetZira.h"
#include "console/surface/CUICtrlPrm.h"

class CUICtrlPrmSelZKT70 : public CUICtrlPrmS, public CTargetZiraListener {
public:
    // Record: the 4-byte parameter address without the unit bit. Binds at once.
    CUICtrlPrmSelZKT70(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);

    // address | target port << 31, the offset unused.
    void BindPrm(std::int32_t number, std::int32_t offset) override;
    [[nodiscard]] CPrmRW& GetStore() override;
};

// The same control whose chosen value is not written: only its change callback acts.
class CUICtrlPrmSelZKT70Dummy : public CUICtrlPrmSelZKT70 {
public:
    using CUICtrlPrmSelZKT70::CUICtrlPrmSelZKT70;
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    void SetRaw(std::int32_t /*raw*/) override {}
};

// True when the current user may edit the merge units; else the caution
// "This operation is not allowed." and false.
bool CheckZKT70UserRight();
