/*
 * Checks stereo-link writes for input channels, AUX, MAIN and matrix pairs, where a pair is an
 * even element and the following odd one. Check passes link writes to LinkPair, which copies the
 * pair-shared parameters from side s to side t. It also copies the send columns into AUX and
 * matrix pairs and the DCA and mute-group assignments. A link written on the odd side is moved to
 * the even side and refused. AfterWrite then adjusts the AUX matrix-send pans, clears the odd
 * side's solo, and moves a monitor source off an odd matrix onto its even partner.
 */
#include "console/params/CPrmCheckerLink.h"

#include "console/params/CPrmRW.h"
#include "console/params/PrmCheckerSupport.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmNumbers.h"

#include <algorithm>
#include <array>

namespace {

using namespace prm;

// Parameter numbers 2 to 101 are scanned for copying; those without a descriptor in the block are
// skipped.
constexpr int kFirstCopied = 2;
constexpr int kLastCopied = 101;
// The monitor source value for matrix m is m + 15.
constexpr int kMonitorMtxBase = 15;
constexpr std::uint32_t kCopyFlags = 13;
constexpr int kGroups = 4;

// Parameters that stay per side and are never copied across a pair.
constexpr std::array<int, 10> kPerSide = {0, 1, 3, 4, 9, 18, 41, 73, 78, 87};

// Assignment parameter numbers of the member kind in the DCA block and in the mute-group block.
struct SLinkKind {
    int block;
    int dcaParam;
    int muteParam;
};

constexpr std::array<SLinkKind, 4> kKinds = {{
    {kBlockCh, 6, 4},
    {kBlockAux, 8, 6},
    {kBlockMain, 7, 5},
    {kBlockMtx, 9, 7},
}};

const SLinkKind* KindOf(int block) noexcept
{
    for (const SLinkKind& k : kKinds) {
        if (k.block == block) {
            return &k;
        }
    }
    return nullptr;
}

// Copies sub-index s of a send parameter onto sub-index t for every element of a block.
void CopySendColumn(CPrmFlagRW& store, int block, int elements, int firstParam, int lastParam, int s, int t)
{
    // Sends into a bus pair are sub-indices of the source elements' send parameters. For example,
    // linking AUX 2 and 3 copies sub-index 2 of parameters 70 to 74 onto sub-index 3 on all 32
    // channels and both MAIN elements.
    for (int p = firstParam; p <= lastParam; ++p) {
        for (int j = 0; j < elements; ++j) {
            (void)SetPrmWithFlags(store, MakeAddress(block, j, t, p), store.Get(MakeAddress(block, j, s, p)),
                                  kCopyFlags);
        }
    }
}

} // namespace

// A linear search through the ten per-side numbers; anything not listed is shared by the pair.
bool CPrmCheckerLink::IsPairSharedPrm(int param) noexcept
{
    return std::find(kPerSide.begin(), kPerSide.end(), param) == kPerSide.end();
}

bool CPrmCheckerLink::Check(Address address, std::int32_t value)
{
    // Writes of any other parameter, or of a link in a block outside the four kinds, pass
    // unchanged.
    if (ParamOf(address) != kStripLink || KindOf(BlockOf(address)) == nullptr) {
        return true;
    }
    return LinkPair(BlockOf(address), IndexOf(address), value);
}

bool CPrmCheckerLink::LinkPair(int block, int a, std::int32_t v)
{
    const SLinkKind& kind = *KindOf(block);
    CPrmFlagRW& store = GetStore();
    // Unlinking always copies even to odd, and linking copies from the written side to its
    // partner. For example, a=5 with v=1 gives s=5 and t=4, a=4 gives s=4 and t=5, and a=5 with
    // v=0 gives s=4 and t=5.
    const int s = v == 0 ? (a & ~1) : a;
    const int t = v == 0 ? (a | 1) : (a ^ 1);

    // Solo is synchronised only from the even side: the odd side follows it on, or is cleared with
    // all flags.
    if ((s & 1) == 0) {
        if (store.Get(MakeAddress(block, s, 0, kStripSolo)) != 0) {
            (void)SetPrmWithFlags(store, MakeAddress(block, t, 0, kStripSolo), 1, kPrmFlagForward);
        } else {
            (void)SetPrmWithFlags(store, MakeAddress(block, t, 0, kStripSolo), 0, kPrmFlagsAll);
        }
    }
    // Copies every sub-index of each shared parameter; the descriptor at sub-index 0 gives the
    // count.
    for (int p = kFirstCopied; p <= kLastCopied; ++p) {
        const SPrmDesc* d = GetBlockPrmDesc(block, p, 0);
        if (d == nullptr || !IsPairSharedPrm(p)) {
            continue;
        }
        for (int i = 0; i < d->count; ++i) {
            (void)SetPrmWithFlags(store, MakeAddress(block, t, i, p), store.Get(MakeAddress(block, s, i, p)),
                                  kCopyFlags);
        }
    }
    // AUX pairs receive channel and MAIN sends 70 to 74. Matrix pairs receive sends 84 to 88 from
    // channels, AUX and MAIN.
    if (block == kBlockAux) {
        CopySendColumn(store, kBlockCh, 32, 70, 74, s, t);
        CopySendColumn(store, kBlockMain, 2, 70, 74, s, t);
    } else if (block == kBlockMtx) {
        CopySendColumn(store, kBlockCh, 32, 84, 88, s, t);
        CopySendColumn(store, kBlockAux, 8, 84, 88, s, t);
        CopySendColumn(store, kBlockMain, 2, 84, 88, s, t);
    }
    // In the group blocks the member element is the sub-index, so s and t select the two sides'
    // assignment bits.
    for (int g = 0; g < kGroups; ++g) {
        (void)SetPrmWithFlags(store, MakeAddress(kBlockDca, g, t, kind.dcaParam),
                              store.Get(MakeAddress(kBlockDca, g, s, kind.dcaParam)), kCopyFlags);
    }
    for (int g = 0; g < kGroups; ++g) {
        (void)SetPrmWithFlags(store, MakeAddress(kBlockMuteGrp, g, t, kind.muteParam),
                              store.Get(MakeAddress(kBlockMuteGrp, g, s, kind.muteParam)), kCopyFlags);
    }
    // An unlink also clears the odd side's link value.
    if (v == 0) {
        (void)SetPrmWithFlags(store, MakeAddress(block, a | 1, 0, kStripLink), 0, kPrmFlagForward);
    }
    // By now the odd side's settings have already been copied onto the even side, so the second
    // pass from the even side keeps them.
    if ((s & 1) != 0) {
        // The link lives on the even side: write it there, which copies the
        // pair once more from the even side, and refuse this write.
        (void)store.SetClamped(MakeAddress(block, t, 0, kStripLink), v);
        return false;
    }
    return true;
}

// Runs after the link value is stored, for the same four kinds as Check.
void CPrmCheckerLink::AfterWrite(Address address, std::int32_t value)
{
    const int block = BlockOf(address);
    if (ParamOf(address) != kStripLink || KindOf(block) == nullptr) {
        return;
    }
    CPrmFlagRW& store = GetStore();
    const int a = IndexOf(address);
    const int even = a & ~1;
    // An AUX link clears the odd side's solo and sets the four matrix-send pans to 1 on the even
    // side and 127 on the odd side; an unlink sets both to 64.
    if (block == kBlockAux) {
        if (value != 0) {
            (void)SetPrmWithFlags(store, MakeAddress(kBlockAux, a | 1, 0, kStripSolo), 0, kFollowUpFlags);
        }
        for (int k = 0; k < 4; ++k) {
            (void)SetPrmWithFlags(store, MakeAddress(kBlockAux, even, k, kMtxSendPan), value != 0 ? 1 : 64,
                                  kFollowUpFlags);
            (void)SetPrmWithFlags(store, MakeAddress(kBlockAux, even + 1, k, kMtxSendPan), value != 0 ? 127 : 64,
                                  kFollowUpFlags);
        }
        return;
    }
    // For the other kinds an unlink needs no follow-up.
    if (value == 0) {
        return;
    }
    (void)SetPrmWithFlags(store, MakeAddress(block, even + 1, 0, kStripSolo), 0, kFollowUpFlags);
    if (block == kBlockMtx) {
        const Address source = MakeAddress(kBlockMonitor, 0, 0, kMonitorSource);
        // For example, linking matrix 2 and 3 while the monitor source is 18 (matrix 3) moves it
        // to 17 (matrix 2).
        if (store.Get(source) == (a | 1) + kMonitorMtxBase) {
            (void)SetPrmWithFlags(store, source, even + kMonitorMtxBase, kFollowUpFlags);
        }
    }
}
