/*
 * Maps each EXNPJSends group to its tag and to the strip's count and member functions.
 * GetSendCount and GetSend call through these member pointers, so the call reaches the kind's
 * overrides of the virtual per-group getters.
 */
#include "console/files/CXNPJMixChPrm.h"

#include <cstring>

namespace {

// The operations of each group, in the order of EXNPJSends.
struct SSendOps {
    char tag[5];
    std::int32_t (CXNPJMixChPrm::*count)() const;
    CXNPJPrm* (CXNPJMixChPrm::*member)(std::int32_t) const;
};

constexpr SSendOps kSendOps[] = {
    {"AUXS", &CXNPJMixChPrm::GetAuxSendCount, &CXNPJMixChPrm::GetAuxSend},
    {"MTXS", &CXNPJMixChPrm::GetMtxSendCount, &CXNPJMixChPrm::GetMtxSend},
    {"DIR ", &CXNPJMixChPrm::GetDirectOutCount, &CXNPJMixChPrm::GetDirectOut},
    {"CHRX", &CXNPJMixChPrm::GetChRxCount, &CXNPJMixChPrm::GetChRx},
};
// Keeps the table in step with the number of groups that Ops indexes by.
static_assert(std::size(kSendOps) == kXNPJSendGroups);

const SSendOps& Ops(EXNPJSends group) { return kSendOps[static_cast<std::size_t>(group)]; }

} // namespace

std::int32_t CXNPJMixChPrm::GetSendCount(EXNPJSends group) const { return (this->*Ops(group).count)(); }

CXNPJPrm* CXNPJMixChPrm::GetSend(EXNPJSends group, std::int32_t index) const
{
    return (this->*Ops(group).member)(index);
}

bool CXNPJMixChPrm::FindSendGroup(const char* tag, EXNPJSends& group) noexcept
{
    for (std::size_t i = 0; i < kXNPJSendGroups; ++i) {
        // Compares exactly 4 characters, trailing space included: "DIR " gives kDirect, while
        // "DIR" does not match.
        if (std::strncmp(kSendOps[i].tag, tag, 4) == 0) {
            group = static_cast<EXNPJSends>(i);
            return true;
        }
    }
    return false;
}
