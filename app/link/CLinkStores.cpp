/*
 * Stores received library entries. While a parameter-sync command runs, they go to the sync
 * manager; otherwise they go straight into the library managers with the link origin. The current
 * mix is handled separately. The unit stores start the virtual split unit manager together with a
 * listener that forwards online state changes to it, and they remove both in the destructor. They
 * also store received ZIRA unit lists and build unit lists and unit ids from the split device
 * managers.
 */
#include "app/link/CLinkStores.h"

#include "app/link/COnlineManager.h"
#include "console/library/CLibManager.h"
#include "console/library/CPrmSyncManager.h"
#include "console/link/CLibSetupper.h"
#include "console/params/CSceneRW.h"
#include "console/stage/CPrmZKT70RW.h"
#include "console/stage/CZiraInfoPrms.h"
#include "console/stage/CZiraSplitDevInfoManager.h"
#include "console/stage/CZiraVirtualSplitUnitManager.h"

#include <algorithm>
#include <cstring>

bool CLinkLibraryStore::StoreCurrentMix(const SLinkEntry& in)
{
    // An empty current mix is refused.
    if (in.empty) return false;
    // During a sync command, all received bytes go to the sync manager, and the store counts as
    // done only when at least kImageSize bytes arrived.
    if (CPrmSyncManager* sync = GetPrmSyncManager(); sync != nullptr && sync->GetCommand() != nullptr) {
        sync->ReceiveCurrentScene(in.data.data(), in.data.size());
        return in.data.size() >= CCmdPrmSynchronizer::kImageSize;
    }
    // Otherwise the size must equal kMixEntrySize exactly, and only its first kMixSceneSize bytes
    // are loaded.
    if (m_liveMix == nullptr || in.data.size() != kMixEntrySize) return false;
    // The copy keeps the received bytes apart from the image being replaced.
    std::vector<std::uint8_t> image(in.data.begin(), in.data.begin() + prm::kMixSceneSize);
    m_liveMix->LoadImage(prm::MixSceneSpan(image.data(), prm::kMixSceneSize));
    return true;
}

// Hands every connection state change of the online manager to the virtual unit's manager.
class CEmuUnitStores::COnlineLink : public COnlineListener {
public:
    void OnOnlineStateChanged() override
    {
        const COnlineManager* manager = COnlineManager::Get();
        if (CZiraVirtualSplitUnitManager* units = GetZiraVirtualSplitUnitManager(); units && manager) {
            units->OnOnlineStateChanged(manager->GetState());
        }
    }
};

CEmuUnitStores::CEmuUnitStores() = default;

CEmuUnitStores::~CEmuUnitStores()
{
    // The listener goes first, so it stops forwarding before the manager it forwards to is
    // deleted.
    m_onlineLink.reset();
    DeleteZiraVirtualSplitUnitManager();
}

bool CLinkLibraryStore::StoreEntry(std::int32_t kind, std::int32_t entry, const SLinkEntry& in)
{
    // The current mix has only entry 0; any other entry number fails.
    if (kind == kCurrentMix) return entry == 0 && StoreCurrentMix(in);
    if (CPrmSyncManager* sync = GetPrmSyncManager(); sync != nullptr && sync->GetCommand() != nullptr) {
        const int slot = lib::SyncSlotOfLibrary(kind);
        // A library kind without a sync slot is rejected.
        if (slot < 0) return false;
        // An empty entry only marks the slot as received.
        if (in.empty) {
            sync->MarkLibraryReceived(slot);
        } else {
            sync->ReceiveLibraryEntry(slot, entry, in.data.data(), in.data.size(), in.locked);
        }
        return true;
    }
    CLibManager* manager = CLibManager::Find(kind);
    if (manager == nullptr || !manager->IsValidEntry(entry)) return false;
    if (in.empty) {
        // Clearing an entry that does not exist still counts as success.
        const int cleared = manager->Clear(entry, kLinkOrigin);
        return cleared == lib::kResultOK || cleared == lib::kResultNotExist;
    }
    if (manager->SetRaw(entry, in.data.data(), in.data.size(), kLinkOrigin) != lib::kResultOK) return false;
    // The lock is applied after the data. A received unlocked entry never calls Lock with false.
    if (in.locked && !manager->GetData().IsLocked(entry)) (void)manager->Lock(entry, true, kLinkOrigin);
    return true;
}

void CEmuUnitStores::ResetZiraSplitDevices()
{
    (void)GetZiraSplitDevInfoMemory().CheckRecord();
}

void CEmuUnitStores::RefreshZiraInfo(std::int32_t port) { GetZiraInfo(port).ApplyInputKinds(); }

void CEmuUnitStores::StartVirtualSplitUnitManager()
{
    // The old listener is dropped before the manager is created and a new one is made afterwards,
    // so a listener exists only while a manager does.
    m_onlineLink.reset();
    CreateZiraVirtualSplitUnitManager();
    m_onlineLink = std::make_unique<COnlineLink>();
}

void CEmuUnitStores::ResetZKT70Unit(std::int32_t unit) { GetCurZKT70PrmRW().ResetUnit(unit); }

void CEmuUnitStores::StoreZiraUnitList(std::int32_t port, std::int32_t model, std::span<const std::uint8_t> data,
                                       std::int32_t count)
{
    CZiraSplitDevInfoManager::PostReplaceUnits(GetZiraSplitDevManager(port), model, data, count);
}

std::vector<std::uint8_t> CEmuUnitStores::WireUnitList(std::int32_t port) const
{
    CZiraUnitListSetupper setupper(port, kModelKP9);
    // If Prepare fails, an empty list is returned.
    if (!setupper.Prepare()) return {};
    return {setupper.Data().begin(), setupper.Data().end()};
}

std::vector<std::int32_t> CEmuUnitStores::UnitIds(std::int32_t port) const
{
    const CZiraSplitUnitInfo& list = GetZiraSplitDevManager(port).GetUnitList();
    std::vector<std::int32_t> ids;
    // The ids come back in the list's own order, one for each counted unit.
    for (std::int32_t n = 0; n < list.GetCount(); ++n) ids.push_back(list.GetIdAt(n));
    return ids;
}
