/*
 * Checks input-port and talkback writes so that the talkback microphone's settings reach the port
 * that feeds the talkback. A port-type change zeroes the settings the new type keeps: parameters 1
 * to 4 for type 1 and 5 to 10 for type 2. Microphone parameters 14 to 16 written on an input port
 * are forwarded to the current talkback source port. Changing the source pushes the extras
 * element's microphone parameters to the new port. BeforeImage repeats that push onto an incoming
 * scene image, and every path returns true, so no write is refused here.
 */
#include "console/params/CPrmCheckerInBrd.h"

#include "console/params/CPrmNotifier.h"
#include "console/params/CSceneRW.h"
#include "console/params/PrmCheckerSupport.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmNumbers.h"
#include "console/params/PrmRecordLayout.h"

namespace {

using namespace prm;

// Parameters 14 to 16 are the talkback microphone settings handled by Check and BeforeImage.
constexpr int kFirstMicParam = 14;
constexpr int kLastMicParam = 16;
// Ports run 0 to 91; ports from 80 up take the stage mapping in ApplyTalkbackPort.
constexpr int kLastPort = 91;
constexpr int kFirstStagePort = 80;

// Clears the settings that a port of the new type keeps. The element still
// holds its old type while the change is checked, so the places are found
// with the new type's layout and written directly (stored, not forwarded).
void ClearTypeSettings(CSceneRW& store, int port, int type, int first, int last)
{
    // For each parameter in first..last, the shared descriptor (sub-index -1) gives the sub-record
    // count. Each sub-record's offset comes from the new type's layout, and a negative offset
    // means the new type has no such field, so it is skipped.
    std::uint8_t* element = store.GetElement(kBlockInPort, port);
    const SPrmRecordLayout* layout = SceneBlockLayout(kBlockInPort);
    if (element == nullptr || layout == nullptr) {
        return;
    }
    // The cast yields null for a plain scene store; then values are still zeroed but no change is
    // announced.
    auto* live = dynamic_cast<CDspSceneRW*>(&store);
    for (int p = first; p <= last; ++p) {
        const SPrmDesc* shared = GetBlockPrmDesc(kBlockInPort, p, -1);
        if (shared == nullptr) {
            continue;
        }
        for (int s = 0; s < shared->count; ++s) {
            const int off = PrmFieldOffset(*layout, p, s, shared->count, type);
            if (off >= 0) {
                SetTypedValue(GetBlockPrmDesc(kBlockInPort, p, s), element + off, 0);
            }
        }
        if (live != nullptr && live->GetNotifier() != nullptr) {
            live->GetNotifier()->MarkChanged(MakeAddress(kBlockInPort, port, 0, p));
        }
    }
}

} // namespace

void CPrmCheckerInBrd::ApplyTalkbackPort(CPrmFlagRW& store, int port, int param, std::int32_t value)
{
    // Out-of-range ports, including the source value -1, write nothing.
    if (port < 0 || port > kLastPort) {
        return;
    }
    // Ports below 80 take the setting only when their kind is 1, at param - 13 (14..16 become
    // 1..3). Stage ports always take it at param - 3 (11..13).
    if (port < kFirstStagePort) {
        if (store.Get(MakeAddress(kBlockInPort, port, 0, kInPortKind)) == 1) {
            (void)SetPrmWithFlags(store, MakeAddress(kBlockInPort, port, 0, param - 13), value, kFollowUpFlags);
        }
        return;
    }
    (void)SetPrmWithFlags(store, MakeAddress(kBlockInPort, port, 0, param - 3), value, kFollowUpFlags);
}

bool CPrmCheckerInBrd::Check(Address address, std::int32_t value)
{
    const int block = BlockOf(address);
    const int param = ParamOf(address);
    CPrmFlagRW& store = GetStore();
    // Values with bit 0x80 set skip clearing, and types other than 1 or 2 clear nothing.
    if (block == kBlockInPort && param == kInPortKind && (value & 0x80) == 0) {
        if (value == 1) {
            ClearTypeSettings(GetSceneStore(), IndexOf(address), 1, 1, 4);
        } else if (value == 2) {
            ClearTypeSettings(GetSceneStore(), IndexOf(address), 2, 5, 10);
        }
        return true;
    }
    // A microphone setting written on any input-port element, the extras element included, is
    // copied to the port currently selected as talkback source.
    if (block == kBlockInPort && param >= kFirstMicParam && param <= kLastMicParam) {
        const std::int32_t source = store.Get(MakeAddress(kBlockTalkback, 0, 0, kTalkbackSource));
        if (source != -1) {
            ApplyTalkbackPort(store, source, param, value);
        }
        return true;
    }
    // Runs before the new source is stored, so the incoming value itself is used as the port while
    // the settings come from the extras element.
    if (block == kBlockTalkback && param == kTalkbackSource && value != -1) {
        for (int p = kFirstMicParam; p <= kLastMicParam; ++p) {
            ApplyTalkbackPort(store, value, p, store.Get(MakeAddress(kBlockInPort, kExtrasInPortIndex, 0, p)));
        }
    }
    return true;
}

bool CPrmCheckerInBrd::BeforeImage(MixSceneSpan image)
{
    // The microphone settings travel in the extras record, which the image
    // does not replace: the store's own are carried.
    CSceneRW incoming(image, GetSceneStore().GetExtras(), prm::PlainSceneChecker);
    // The source is read from the incoming image, not the live store, so the image's own selection
    // decides the port.
    const std::int32_t source = incoming.Get(MakeAddress(kBlockTalkback, 0, 0, kTalkbackSource));
    if (source == -1) {
        return true;
    }
    for (int p = kFirstMicParam; p <= kLastMicParam; ++p) {
        ApplyTalkbackPort(incoming, source, p, incoming.Get(MakeAddress(kBlockInPort, kExtrasInPortIndex, 0, p)));
    }
    return true;
}
