/*
 * Implements the per-unit synchronisers that store received images and parts for one port's units.
 * Data from device -1 is stored through the current store and so forwarded to the unit; data from
 * any other device goes to the remote store and is only applied. After StartSync a synchroniser
 * waits for its first image under a timeout watch. That image readies it, lists the unit and
 * rebuilds the port's list, and parts are dropped until then.
 */
#include "console/kp9/CZKT09PrmSync.h"

#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/kp9/ZKT09Image.h"

using namespace zkt09;

namespace {

// Data made by this program is forwarded to the unit; the console's is only applied.
CEveryZKT09PrmRW* StoreFor(std::int32_t device)
{
    CZKT09Model* model = GetZKT09Model();
    if (model == nullptr) return nullptr;
    // With no model running nothing is stored, but the hooks that follow the store still run.
    return device == -1 ? static_cast<CEveryZKT09PrmRW*>(&model->Current()) : &model->Remote();
}

} // namespace

void CZKT09PrmSynchronizerBase::ReceiveUnitImage(std::int32_t device, std::span<const std::uint8_t> image)
{
    if (image.size() != static_cast<std::size_t>(kImageSize)) return;
    // Read before storing: only the first image after StartSync counts, and a synchroniser built
    // ready never sees one as first.
    const bool first = m_state == kWaitingForImage;
    StoreImage(device, image.data());
    OnImageStored();
    if (first) {
        m_state = kReady;
        OnFirstImage();
    }
}

void CZKT09PrmSynchronizerBase::ReceiveMixPart(std::int32_t device, std::span<const std::uint8_t> part)
{
    if (m_state != kReady || part.size() != static_cast<std::size_t>(kMixPartSize)) return;
    StoreMixPart(device, part.data());
    OnMixPartStored();
}

void CZKT09PrmSynchronizerBase::ReceiveSystemPart(std::int32_t device, std::span<const std::uint8_t> part)
{
    if (m_state != kReady || part.size() != static_cast<std::size_t>(kSystemPartSize)) return;
    StoreSystemPart(device, part.data());
    OnSystemPartStored();
}

void CZKT09PrmSynchronizer::StartSync()
{
    SetState(kWaitingForImage);
    StartWatch();
}

void CZKT09PrmSynchronizer::StartWatch()
{
    if (GetState() != kWaitingForImage) return;
    if (m_watcher == nullptr) m_watcher = std::make_unique<CTimeoutWatcher>(*this, m_service);
    m_watcher->ArmWatch();
}

void CZKT09PrmSynchronizer::StoreImage(std::int32_t device, const std::uint8_t* image)
{
    if (CEveryZKT09PrmRW* store = StoreFor(device)) (void)store->SetUnitImage(m_list.GetPort(), m_unit, image);
}

void CZKT09PrmSynchronizer::StoreSystemPart(std::int32_t device, const std::uint8_t* part)
{
    if (CEveryZKT09PrmRW* store = StoreFor(device)) (void)store->SetSystemPart(m_list.GetPort(), m_unit, part);
}

void CZKT09PrmSynchronizer::StoreMixPart(std::int32_t device, const std::uint8_t* part)
{
    if (CEveryZKT09PrmRW* store = StoreFor(device)) (void)store->SetMixPart(m_list.GetPort(), m_unit, part);
}

void CZKT09PrmSynchronizer::OnFirstImage()
{
    // If the state is not ready, the unit is not marked, but the list is still rebuilt.
    if (GetState() == kReady) {
        m_list.MarkSynchronized(m_unit);
        m_watcher.reset();
    }
    m_list.Rebuild(true);
}

// The watch may end inside its own expiry: nothing of it is used afterwards.
void CZKT09PrmSynchronizer::OnTimeout(std::int32_t count)
{
    // The first expiry passes 0 and rearms the same watcher. The second passes 1 and destroys the
    // watcher, which leaves the unit waiting but unwatched.
    if (count == 0 && m_watcher != nullptr) {
        m_watcher->ArmWatch();
        return;
    }
    m_watcher.reset();
}

void CZKT09PrmSynchronizer::Reset() noexcept
{
    m_watcher.reset();
    SetState(kReady);
}

CZKT09PrmSyncManager::CZKT09PrmSyncManager(CZiraSplitUnitInfoZKT09& list, CPeriodicalService* service)
{
    for (std::size_t unit = 0; unit < m_synchronizers.size(); ++unit) {
        // Unit ids 0 to 127 each get their own synchroniser, all sharing the port's list and
        // service.
        m_synchronizers[unit] = std::make_unique<CZKT09PrmSynchronizer>(static_cast<std::int16_t>(unit), list, service);
    }
}

CZKT09PrmSynchronizer* CZKT09PrmSyncManager::GetSynchronizer(int unit) const noexcept
{
    if (unit < 0 || unit >= kUnitCount) return nullptr;
    return m_synchronizers[static_cast<std::size_t>(unit)].get();
}
