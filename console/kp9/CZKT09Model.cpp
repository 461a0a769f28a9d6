/*
 * Builds the one KP-9 model of the run and tears it down, and exposes it through free functions.
 * The constructor resets the mirror and attaches a follower that copies the newly selected unit's
 * image into the mirror. It then installs a KP-9 list on each port's manager, creates the memory
 * and copy managers, and binds the stage services last. The destructor unbinds first and gives
 * each manager a plain list, so no port keeps a list that refers to the destroyed model.
 */
#include "console/kp9/CZKT09Model.h"

#include "console/kp9/CZKT09CopyManager.h"
#include "console/kp9/CZKT09MemoryManager.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/kp9/ZKT09Image.h"
#include "console/stage/CZKT09StageServices.h"
#include "console/stage/CZiraSplitDevInfoManager.h"


using namespace zkt09;

namespace {

// Owned here: StartZKT09Model replaces it and StopZKT09Model empties it, so the accessor functions
// below give the null store or null while it is empty.
std::unique_ptr<CZKT09Model> g_model;

// The mirror follows the selection: a newly selected unit's image is copied in.
class CMirrorFollower : public CTargetZKT09Listener {
public:
    CMirrorFollower(CTargetZKT09Server& server, CRemoteZKT09PrmRW& store) noexcept
        : CTargetZKT09Listener(&server), m_store(store)
    {
    }
    // RefreshMirror copies only when the server's port and unit are the selection, and resets the
    // mirror to the default image for a negative port or unit.
    void OnTargetChanged() override { m_store.RefreshMirror(GetServer()->GetPort(), GetServer()->GetUnit()); }

private:
    CRemoteZKT09PrmRW& m_store;
};

// The stage network's way to fresh images and to the synchronisers.
class CStageServices : public CZKT09StageServices {
public:
    void InitZKT09UnitImage(std::span<std::uint8_t, kZKT09UnitImageSize> image, std::int32_t mode,
                            const char* name) override
    {
        (void)::InitZKT09UnitImage(image.data(), mode, name);
    }
    [[nodiscard]] CZKT09UnitImageReceiver* FindZKT09Synchronizer(CZiraSplitUnitInfo& list, std::int32_t id) override
    {
        // Only a KP-9 list has synchronisers; any other kind of list yields null.
        auto* kp9 = dynamic_cast<CZiraSplitUnitInfoZKT09*>(&list);
        return kp9 != nullptr ? kp9->GetSynchronizer(id) : nullptr;
    }
};

} // namespace

// m_images and m_notifier are declared before the two stores, so they exist when the stores take
// references to them.
CZKT09Model::CZKT09Model(CPeriodicalService* service, std::uint8_t* mirror, PortManagers ports)
    : m_notifier(service),
      m_images(kPortCount * kUnitCount),
      m_remote(m_images, kPortCount, kUnitCount, mirror, &m_notifier, &m_server),
      m_current(m_images, kPortCount, kUnitCount, mirror, &m_notifier, &m_server),
      m_managers(ports)
{
    if (mirror != nullptr) (void)InitZKT09UnitImage(mirror, kModeDefault, nullptr);
    m_mirrorFollower = std::make_unique<CMirrorFollower>(m_server, m_remote);
    for (std::size_t port = 0; port < m_managers.size(); ++port) {
        // A null entry falls back to the stage network's manager for that port index.
        if (m_managers[port] == nullptr) m_managers[port] = &GetZiraSplitDevManager(static_cast<std::int32_t>(port));
        auto list = std::make_unique<CZiraSplitUnitInfoZKT09>(*m_managers[port], m_server, service);
        m_ports[port] = list.get();
        // The manager takes ownership; m_ports keeps a raw pointer that stays valid until the
        // destructor installs a replacement list.
        m_managers[port]->InstallUnitList(std::move(list));
    }
    m_memories = std::make_unique<CZKT09MemoryManager>(service);
    m_copies = std::make_unique<CZKT09CopyManager>(service, nullptr);
    m_stageServices = std::make_unique<CStageServices>();
    // Bound last, so the stage network cannot reach a synchroniser before every port list exists.
    BindZKT09StageServices(m_stageServices.get());
}

// The ports get plain lists back: theirs refer to this model.
CZKT09Model::~CZKT09Model()
{
    BindZKT09StageServices(nullptr);
    m_copies.reset();
    m_memories.reset();
    for (CZiraSplitDevInfoManager* manager : m_managers) {
        manager->InstallUnitList(
            std::make_unique<CZiraSplitUnitInfo>(*manager, CZiraSplitDevInfoManager::kPersonalMixerKind));
    }
}

CZiraSplitUnitInfoZKT09* CZKT09Model::Port(int port) const noexcept
{
    // Any port other than 0 or 1 gives null instead of indexing past the array.
    return port == 0 || port == 1 ? m_ports[static_cast<std::size_t>(port)] : nullptr;
}

void StartZKT09Model(CPeriodicalService* service, std::uint8_t* mirror, CZKT09Model::PortManagers ports)
{
    // The old model is destroyed before the new one is built, so its binding and port lists are
    // released first and two models never coexist.
    g_model.reset();
    g_model = std::make_unique<CZKT09Model>(service, mirror, ports);
}

void StopZKT09Model() noexcept { g_model.reset(); }

CZKT09Model* GetZKT09Model() noexcept { return g_model.get(); }

CPrmRW& GetCurZKT09PrmRW() noexcept { return g_model ? static_cast<CPrmRW&>(g_model->Current()) : GetNullPrmRW(); }

CPrmRW& GetRemoteZKT09PrmRW() noexcept { return g_model ? static_cast<CPrmRW&>(g_model->Remote()) : GetNullPrmRW(); }

CTargetZKT09Server* GetTargetZKT09Server() noexcept { return g_model ? &g_model->Server() : nullptr; }

CPrmNotifier* GetZKT09PrmNotifier() noexcept { return g_model ? &g_model->Notifier() : nullptr; }
