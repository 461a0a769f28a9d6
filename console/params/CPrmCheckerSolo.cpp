/*
 * Hands solo-related writes to the scene store's solo manager when the console is not online and a
 * manager exists; otherwise every write passes. Strip solo switches, DCA solo and the monitor's
 * gate and compressor key-in solos go to the manager, and the direct write is refused. A monitor
 * layer write is reported to the manager and still stored. BeforeImage clears MAIN C's solo in an
 * incoming image when the LCR system is off.
 */
#include "console/params/CPrmCheckerSolo.h"

#include "console/params/CPrmSoloManager.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/PrmCheckerSupport.h"
#include "console/params/PrmNumbers.h"

namespace {

using namespace prm;

constexpr int kMonitorLayer = 3;
constexpr int kMonitorGateKeyIn = 8;
constexpr int kMonitorCompKeyIn = 9;

} // namespace

bool CPrmCheckerSolo::Check(Address address, std::int32_t value)
{
    CPrmSoloManager* solo = GetSceneStore().GetSoloManager();
    // Online, or without a solo manager, writes are stored as they are.
    if (GetOnlineState() == kOnlineStateOnline || solo == nullptr) {
        return true;
    }
    const int block = BlockOf(address);
    const int param = ParamOf(address);
    const int index = IndexOf(address);
    if (param == kStripSolo) {
        switch (block) {
        case kBlockCh:
            solo->SoloCh(index, value);
            return false;
        case kBlockAux:
            solo->SoloAux(index, value, -1);
            return false;
        case kBlockMtx:
            solo->SoloMtx(index, value, -1);
            return false;
        case kBlockMain:
            solo->SoloMain(index, value);
            return false;
        case kBlockMainC:
            // MAIN C is passed to SoloMain as index 2, after MAIN elements 0 and 1.
            solo->SoloMain(2, value);
            return false;
        default:
            break;
        }
    }
    if (block == kBlockDca && param == kDcaSolo) {
        solo->SoloDca(index, value);
        return false;
    }
    if (block == kBlockMonitor) {
        if (param == kMonitorGateKeyIn) {
            solo->SoloGateKeyIn(value);
            return false;
        }
        if (param == kMonitorCompKeyIn) {
            solo->SoloCompKeyIn(value);
            return false;
        }
        // The layer write is not refused: the manager is told and the value is still stored.
        if (param == kMonitorLayer) {
            solo->SelectLayer(value);
        }
    }
    return true;
}

bool CPrmCheckerSolo::BeforeImage(MixSceneSpan image)
{
    // With LCR off, a recalled image cannot bring a MAIN C solo.
    if (GetSysPrmValue(kSysLcrOn) == 0) {
        CSceneRW incoming(image, nullptr);
        (void)SetPrmWithFlags(incoming, MakeAddress(kBlockMainC, 0, 0, kStripSolo), 0, kFollowUpFlags);
    }
    return true;
}
