#pragma once

// While the console link is offline, one virtual KP-9 unit sits on port B so
// that the personal-mixer screens have a unit to edit. The start-up creates
// the one manager; the online manager's listener hands it every state change.

#include "console/runtime/TaskMsgBase.h"

#include <cstdint>

class CZiraSplitDevInfoManager;

class CZiraVirtualSplitUnitManager {
public:
    static constexpr std::uint32_t kVirtualSerial = 0;
    static constexpr std::int16_t kVirtualId = 1;
    static constexpr const char* kVirtualName = "Virtual";

    explicit CZiraVirtualSplitUnitManager(CZiraSplitDevInfoManager& portB) noexcept : m_portB(&portB) {}
    CZiraVirtualSplitUnitManager(const CZiraVirtualSplitUnitManager&) = delete;
    CZiraVirtualSplitUnitManager& operator=(const CZiraVirtualSplitUnitManager&) = delete;
    virtual ~CZiraVirtualSplitUnitManager() = default;

    // The online manager's connection state changed; 0 is offline.
    virtual void OnOnlineStateChanged(std::int32_t state);
    void PostCreateVirtualUnit();
    // Port B's KP-9 units give way to the one virtual unit, which receives a fresh image.
    std::int32_t CreateVirtualUnit(ViaTaskParam* param);

private:
    CZiraSplitDevInfoManager* m_portB;
};

// Replaces the manager (at most one exists) and puts the virtual unit on port B at once.
void CreateZiraVirtualSplitUnitManager();
// The manager, or null before the start-up made it.
[[nodiscard]] CZiraVirtualSplitUnitManager* GetZiraVirtualSplitUnitManager() noexcept;
// Deletes the manager (the start-up's end).
void DeleteZiraVirtualSplitUnitManager() noexcept;
