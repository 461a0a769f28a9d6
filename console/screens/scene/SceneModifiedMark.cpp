/*
 * Decides which parameter changes leave the current scene unmarked as modified, and walks those of
 * them a parameter store resolves. A parameter matches by block and parameter number for any
 * element, or by exact address. The monitor level matches only while its lock parameter reads 0.
 */
#include "console/screens/scene/CSceneManager.h"

#include "console/params/CPrmRW.h"

#include <array>

namespace {

// A parameter of a block (any element) that never marks the scene.
struct SExcludedParam {
    int block;
    int param;
};
constexpr std::array<SExcludedParam, 6> kSolos{{
    {prm::kBlockCh, 7},
    {prm::kBlockAux, 7},
    {prm::kBlockMain, 7},
    {prm::kBlockMtx, 7},
    {prm::kBlockMainC, 7},
    {prm::kBlockDca, 4},
}};
// Single addresses that never mark the scene.
constexpr std::array<prm::Address, 8> kAddresses{
    0x0168000E, 0x0168000F, 0x01680010, // input port 104, parameters 14 to 16
    0x05000004,                         // talkback on
    0x09000001, 0x09000002, 0x09000003, 0x0900000D,
};
// Excluded only while the monitor level lock reads 0.
constexpr prm::Address kMonitorLevel = 0x09000000;
// The walk tries elements 0 to 255 of each block.
constexpr int kMaxElements = 256;

} // namespace

bool scene::IsExcludedFromModifiedMark(prm::Address address)
{
    for (const SExcludedParam& p : kSolos) {
        if (prm::BlockOf(address) == p.block && prm::ParamOf(address) == p.param) {
            return true;
        }
    }
    for (const prm::Address a : kAddresses) {
        if (a == address) {
            return true;
        }
    }
    return address == kMonitorLevel && GetSysPrmRW().Get(kMonitorLevelLock) == 0;
}

void scene::ForEachExcludedAddress(CPrmRW& store, const std::function<void(prm::Address)>& visit)
{
    SPrmResolved resolved;
    for (const SExcludedParam& p : kSolos) {
        for (int element = 0; element < kMaxElements; ++element) {
            // Field 0 is used for the third address part, and only addresses the store resolves
            // are visited.
            const prm::Address a = prm::MakeAddress(p.block, element, 0, p.param);
            if (store.Resolve(a, resolved)) {
                visit(a);
            }
        }
    }
    for (const prm::Address a : kAddresses) {
        if (store.Resolve(a, resolved)) {
            visit(a);
        }
    }
    // The lock is read at the time of the walk, so the monitor level may or may not be visited.
    if (IsExcludedFromModifiedMark(kMonitorLevel) && store.Resolve(kMonitorLevel, resolved)) {
        visit(kMonitorLevel);
    }
}
