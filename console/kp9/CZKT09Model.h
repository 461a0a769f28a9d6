#pragma once

// The personal-mixer model of the whole run: the image array of every KP-9
// slot (2 ports x 128 units), the one notifier of every KP-9 listener, the
// selected unit, the two global stores, each port's KP-9 unit list with its
// synchronisers, and the memory manager. Built by the console's start-up in
// this order and destroyed in reverse.

#include "console/kp9/CTargetZKT09.h"
#include "console/kp9/CZKT09PrmRW.h"
#include "console/params/CPrmNotifier.h"

#include <array>
#include <cstdint>
#include <memory>

class CPeriodicalService;
class CZiraSplitDevInfoManager;
class CZiraSplitUnitInfoZKT09;
class CZKT09CopyManager;
class CZKT09MemoryManager;
class CZKT09StageServices;

class CZKT09Model {
public:
    using PortManagers = std::array<CZiraSplitDevInfoManager*, 2>;

    // service: the HMI periodical service; mirror: the selected unit's
    // 2,042-byte image in the project record (none for null); ports: the
    // split-unit managers of ports A and B, which take over the KP-9 lists.
    CZKT09Model(CPeriodicalService* service, std::uint8_t* mirror, PortManagers ports);
    ~CZKT09Model();
    CZKT09Model(const CZKT09Model&) = delete;
    CZKT09Model& operator=(const CZKT09Model&) = delete;

    [[nodiscard]] CPrmNotifier32& Notifier() noexcept { return m_notifier; }
    [[nodiscard]] CTargetZKT09Server& Server() noexcept { return m_server; }
    [[nodiscard]] CRemoteZKT09PrmRW& Remote() noexcept { return m_remote; }
    [[nodiscard]] CCurZKT09PrmRW& Current() noexcept { return m_current; }
    // Every slot holds the default image (no unit name) until a unit's own arrives.
    [[nodiscard]] CZKT09UnitImages& Images() noexcept { return m_images; }
    // The port's KP-9 list (owned by the port's manager); null for another port.
    [[nodiscard]] CZiraSplitUnitInfoZKT09* Port(int port) const noexcept;
    [[nodiscard]] CZKT09MemoryManager& Memories() noexcept { return *m_memories; }
    [[nodiscard]] CZKT09CopyManager& Copies() noexcept { return *m_copies; }

private:
    CPrmNotifier32 m_notifier;
    CZKT09UnitImages m_images;
    CTargetZKT09Server m_server;
    CRemoteZKT09PrmRW m_remote;
    CCurZKT09PrmRW m_current;
    // Keeps the project record's mirror on the selected unit.
    std::unique_ptr<CTargetZKT09Listener> m_mirrorFollower;
    PortManagers m_managers;
    std::array<CZiraSplitUnitInfoZKT09*, 2> m_ports{};
    std::unique_ptr<CZKT09MemoryManager> m_memories;
    std::unique_ptr<CZKT09CopyManager> m_copies;
    // What the stage network reaches of this model.
    std::unique_ptr<CZKT09StageServices> m_stageServices;
};

// The model of the run; null before StartZKT09Model and after StopZKT09Model.
// Without port managers the stage network's two global ones serve.
void StartZKT09Model(CPeriodicalService* service, std::uint8_t* mirror, CZKT09Model::PortManagers ports = {});
void StopZKT09Model() noexcept;
[[nodiscard]] CZKT09Model* GetZKT09Model() noexcept;

// Shortcuts into the started model.
// The stores: the store that holds nothing while no model runs.
[[nodiscard]] CPrmRW& GetCurZKT09PrmRW() noexcept;
[[nodiscard]] CPrmRW& GetRemoteZKT09PrmRW() noexcept;
// Null while no model runs.
[[nodiscard]] CTargetZKT09Server* GetTargetZKT09Server() noexcept;
[[nodiscard]] CPrmNotifier* GetZKT09PrmNotifier() noexcept;
