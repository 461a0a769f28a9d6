#pragma once

// A parameter control over the system store (and its notifier).

#include "console/hmi/CHMIControl.h"

class CUICtrlPrmSys : public CHMICtrlPrm {
public:
    // Record: the 4-byte parameter address.
    CUICtrlPrmSys(CDataStream& stream, CHMICtrlHolder* holder);

    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    using CHMICtrlPrm::WriteRecord;

    [[nodiscard]] CPrmRW& GetStore() override;
};
