/*
 * Keeps one virtual personal-mixer unit on port B while the link is offline. Creation, or a change
 * to state 0, posts CreateVirtualUnit to the HMI task. That handler posts the removal of port B's
 * personal-mixer units and the add of the virtual unit, then hands its synchroniser a freshly
 * set-up image. The single manager lives in g_manager.
 */
#include "console/stage/CZiraVirtualSplitUnitManager.h"

#include "console/lcd/CHMITask.h"
#include "console/stage/CZKT09StageServices.h"
#include "console/stage/CZiraSplitDevInfoManager.h"

#include <array>
#include <memory>

namespace {

constinit std::unique_ptr<CZiraVirtualSplitUnitManager> g_manager;

} // namespace

void CZiraVirtualSplitUnitManager::OnOnlineStateChanged(std::int32_t state)
{
    // Every other state leaves port B's units as they are.
    if (state == 0) {
        PostCreateVirtualUnit();
    }
}

void CZiraVirtualSplitUnitManager::PostCreateVirtualUnit()
{
    ViaTaskPacket<CZiraVirtualSplitUnitManager> packet(this, &CZiraVirtualSplitUnitManager::CreateVirtualUnit);
    (void)RunForTask(GetHMITask(), packet);
}

std::int32_t CZiraVirtualSplitUnitManager::CreateVirtualUnit(ViaTaskParam* /*param*/)
{
    constexpr std::uint8_t kind = CZiraSplitDevInfoManager::kPersonalMixerKind;
    // The removal is posted before the add, so the virtual unit takes the place of all other
    // personal-mixer units.
    CZiraSplitDevInfoManager::PostRemoveKind(*m_portB, kind);
    SZiraSplitDevInfo unit;
    unit.serial = kVirtualSerial;
    unit.id = kVirtualId;
    unit.model = kind;
    // The flag is set for this add, unlike the re-adds of ReplaceUnits and Move.
    CZiraSplitDevInfoManager::PostAddUnit(*m_portB, unit, true);

    CZKT09StageServices& services = GetZKT09StageServices();
    auto image = std::make_unique<std::array<std::uint8_t, kZKT09UnitImageSize>>();
    services.InitZKT09UnitImage(*image, 0, kVirtualName);
    // When no synchroniser is found for id 1, no image is sent.
    if (CZKT09UnitImageReceiver* synchronizer = services.FindZKT09Synchronizer(m_portB->GetUnitList(), kVirtualId)) {
        synchronizer->ReceiveUnitImage(-1, *image);
    }
    return 0;
}

void CreateZiraVirtualSplitUnitManager()
{
    // The old manager is destroyed before the new one is built, so two never exist together.
    g_manager.reset();
    g_manager = std::make_unique<CZiraVirtualSplitUnitManager>(GetZiraSplitDevManager(1));
    g_manager->PostCreateVirtualUnit();
}

CZiraVirtualSplitUnitManager* GetZiraVirtualSplitUnitManager() noexcept { return g_manager.get(); }

void DeleteZiraVirtualSplitUnitManager() noexcept { g_manager.reset(); }
