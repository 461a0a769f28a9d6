#include "console/params/CPrmCheckerMemRec.h"

#include "console/params/CPrmRW.h"
#include "console/params/PrmCheckerSupport.h"

void CPrmCheckerMemRec::AfterWrite(prm::Address address, std::int32_t value)
{
    constexpr int kInputLevel = 1;
    if (prm::BlockOf(address) != prm::kBlockMemRec || prm::ParamOf(address) != kInputLevel) {
        return;
    }
    // The two inputs are the two sub-records of the one recorder element.
    const int other = prm::SubIndexOf(address) == 0 ? 1 : 0;
    (void)SetPrmWithFlags(GetStore(), prm::MakeAddress(prm::kBlockMemRec, 0, other, kInputLevel), value,
                          prm::kFollowUpFlags);
}
