/*
 * Sends a unit's complete KP-9 bulk messages and the unit's acknowledgements to the parts of the
 * model that handle them. Memory names need only the model. Images and parts also need the unit's
 * synchroniser; they are copied into a host buffer, converted from wire order in bulk mode, and
 * handed over. Replies go to the memory manager or to the copy transfer. Without a model, every
 * message is dropped.
 */
#include "console/kp9/ZKT09BulkRouting.h"

#include "console/kp9/CZKT09CopyManager.h"
#include "console/kp9/CZKT09LinkSends.h"
#include "console/kp9/CZKT09MemoryManager.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/kp9/ZKT09Image.h"

#include <vector>

using namespace zkt09;

void ApplyZKT09Bulk(int port, int unit, int kind, int entry, std::span<const std::uint8_t> data, int device)
{
    CZKT09Model* model = GetZKT09Model();
    if (model == nullptr) return;
    if (kind == CZKT09LinkSends::kBulkMemoryName) {
        if (data.size() == static_cast<std::size_t>(kMemoryNameLength)) {
            // A name of any other length than kMemoryNameLength is dropped; the memory index
            // passed is one less than the message's entry number.
            model->Memories().OnMemoryNameReceived(port, unit, entry - 1, reinterpret_cast<const char*>(data.data()));
        }
        return;
    }
    CZiraSplitUnitInfoZKT09* list = model->Port(port);
    CZKT09PrmSynchronizer* synchronizer = list != nullptr ? list->GetSynchronizer(unit) : nullptr;
    if (synchronizer == nullptr) return;
    // The span is read-only and the Init functions swap words in place, so the bytes are converted
    // in a copy that the synchroniser then receives.
    std::vector<std::uint8_t> host(data.begin(), data.end());
    switch (kind) {
    case CZKT09LinkSends::kBulkImage:
        // A message of the wrong size is dropped before any conversion and never reaches the
        // synchroniser.
        if (host.size() != static_cast<std::size_t>(kImageSize)) return;
        (void)InitZKT09UnitImage(host.data(), kModeBulk, nullptr);
        synchronizer->ReceiveUnitImage(device, host);
        break;
    case CZKT09LinkSends::kBulkMixPart:
        if (host.size() != static_cast<std::size_t>(kMixPartSize)) return;
        (void)InitZKT09MixPart(host.data(), kModeBulk);
        synchronizer->ReceiveMixPart(device, host);
        break;
    case CZKT09LinkSends::kBulkSystemPart:
        if (host.size() != static_cast<std::size_t>(kSystemPartSize)) return;
        (void)InitZKT09SystemPart(host.data(), kModeBulk, nullptr);
        synchronizer->ReceiveSystemPart(device, host);
        break;
    default:
        // Project blocks (kind 1) and all memories at once (kind 5): no
        // transfer of this program asks a unit for them, so they are dropped.
        break;
    }
}

void ApplyZKT09BulkReply(int port, int unit, int kind, int entry, int /*result*/)
{
    CZKT09Model* model = GetZKT09Model();
    if (model == nullptr) return;
    switch (kind) {
    case CZKT09LinkSends::kBulkMemoryName:
        // The result argument is not looked at for any kind.
        model->Memories().OnRenameReply(port, unit, entry);
        break;
    case CZKT09LinkSends::kBulkImage:
        // A whole image arrived: the transfer to that unit may go on.
        model->Copies().OnUnitReply(port, unit, -1);
        break;
    default:
        break;
    }
}
