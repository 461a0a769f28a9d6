/*
 * Limits how many of the 32 channels may have one processor switch on. CountedChannels turns a
 * store into a bit set of the channels that use a place, and GetFreeCount subtracts its size from
 * the limit. Check decides a single write before it is stored and records the channels it refuses.
 * BeforeImage switches channels off in an incoming scene image, from the highest channel down,
 * until the image fits the limit. It then reports the channels the image would have switched on
 * anew.
 */
#include "console/params/CPrmCheckerChSw.h"

#include "console/params/CSceneRW.h"
#include "console/params/PrmCheckerSupport.h"
#include "console/params/PrmNumbers.h"

#include <bit>

namespace {

using namespace prm;


// Address of parameter param on channel c, sub-index 0.
constexpr Address Ch(int c, int param) noexcept { return MakeAddress(kBlockCh, c, 0, param); }

} // namespace

CPrmCheckerChSw::CPrmCheckerChSw(CSceneRW& store, int switchParam, int limit)
    : CScenePrmChecker(store), m_switchParam(switchParam), m_limit(limit)
{
}

std::uint32_t CPrmCheckerChSw::CountedChannels(CPrmRW& store) const
{
    std::uint32_t set = 0;
    for (int even = 0; even < kChannels; even += 2) {
        const bool evenOn = store.Get(Ch(even, m_switchParam)) != 0;
        if (store.Get(Ch(even, kStripLink)) != 0) {
            // A linked pair uses both bits by its even switch alone, e.g. pair 4/5 linked with 4
            // on gives 0x30 whatever channel 5's switch says.
            set |= evenOn ? (3u << even) : 0u;
            continue;
        }
        set |= evenOn ? (1u << even) : 0u;
        set |= store.Get(Ch(even + 1, m_switchParam)) != 0 ? (2u << even) : 0u;
    }
    return set;
}

int CPrmCheckerChSw::GetFreeCount() const { return m_limit - std::popcount(CountedChannels(GetStore())); }

bool CPrmCheckerChSw::Check(Address address, std::int32_t value)
{
    // Only the last check's refusals and reason are kept.
    m_refused.ClearAll();
    // A switch-off and writes to other blocks are never refused.
    if (value == 0 || BlockOf(address) != kBlockCh) {
        return true;
    }
    CPrmFlagRW& store = GetStore();
    const int c = IndexOf(address);
    const int even = c & ~1;
    const int param = ParamOf(address);
    if (param == kStripLink) {
        // Linking: the odd side's processor goes off, and the even side's
        // counts twice from now on.
        (void)SetPrmWithFlags(store, Ch(c | 1, m_switchParam), 0, kFollowUpFlags);
        // The store is not linked yet, so with the odd switch now off the pair still counts one
        // place if the even switch is on; the link needs one more.
        const int need = store.Get(Ch(even, m_switchParam)) != 0 ? 1 : 0;
        if (GetFreeCount() < need) {
            (void)SetPrmWithFlags(store, Ch(even, m_switchParam), 0, kFollowUpFlags);
            (void)m_refused.Set(even);
            (void)m_refused.Set(c | 1);
        }
        // The reason is set on every link request; GetRefusedCount tells whether anything was
        // actually switched off.
        m_refused.SetReason(1);
        return true;
    }
    if (param != m_switchParam) {
        return true;
    }
    int need = 1;
    // In a linked pair, switching on needs 2 places while the even switch is off and 0 once it is
    // on, for either channel of the pair.
    if (store.Get(Ch(even, kStripLink)) != 0) {
        need = store.Get(Ch(even, m_switchParam)) == 0 ? 2 : 0;
    }
    if (GetFreeCount() < need) {
        (void)m_refused.Set(c);
        return false;
    }
    return true;
}

bool CPrmCheckerChSw::BeforeImage(MixSceneSpan image)
{
    m_refused.ClearAll();
    // A temporary scene store over the image itself, with no checker, so the switches are cleared
    // in place.
    CSceneRW incoming(image, nullptr);
    std::uint32_t fresh = CountedChannels(incoming);
    // For example, 27 counted channels against a limit of 24 gives 3 over.
    int over = std::popcount(fresh) - m_limit;
    if (over <= 0) {
        return true;
    }
    // Only channels the image switches on anew are reported.
    fresh &= ~CountedChannels(GetStore());
    // Both channels of a linked pair reach the same branch; once the first has cleared the pair,
    // the second finds both switches off and frees nothing.
    for (int n = kChannels - 1; n >= 0 && over > 0; --n) {
        const int even = n & ~1;
        if (incoming.Get(Ch(even, kStripLink)) != 0) {
            const bool evenOn = incoming.Get(Ch(even, m_switchParam)) != 0;
            if (evenOn || incoming.Get(Ch(even + 1, m_switchParam)) != 0) {
                (void)SetPrmWithFlags(incoming, Ch(even, m_switchParam), 0, kFollowUpFlags);
                (void)SetPrmWithFlags(incoming, Ch(even + 1, m_switchParam), 0, kFollowUpFlags);
                // A linked pair counts by its even switch alone: a stray odd
                // switch frees no place.
                over -= evenOn ? 2 : 0;
            }
        } else if (incoming.Get(Ch(n, m_switchParam)) != 0) {
            (void)SetPrmWithFlags(incoming, Ch(n, m_switchParam), 0, kFollowUpFlags);
            over -= 1;
        }
    }
    for (int c = 0; c < kChannels; ++c) {
        if ((fresh >> c) & 1u) {
            (void)m_refused.Set(c);
        }
    }
    // False whenever channels had to be switched off, even though the image now fits.
    return false;
}
