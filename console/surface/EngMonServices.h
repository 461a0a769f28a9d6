#pragma once

// What the engineer's monitor needs of its neighbours: the unit list of
// stage-network port B (kept by the stage network's split-unit manager) and
// the personal mixers' selection and unit images (the personal-mixer
// model). Their owners install them; while one is missing, port B has no
// units and no personal mixer is selected.

#include <array>
#include <cstdint>

// Port B's units, in list order.
class CEngMonUnitList {
public:
    CEngMonUnitList() = default;
    CEngMonUnitList(const CEngMonUnitList&) = delete;
    CEngMonUnitList& operator=(const CEngMonUnitList&) = delete;
    virtual ~CEngMonUnitList() = default;

    [[nodiscard]] virtual int GetCount() const = 0;
    // The unit number of entry n, -1 outside the list.
    [[nodiscard]] virtual int GetIdAt(int n) const = 0;
    // The entry of the unit, -1 when the list does not hold it.
    [[nodiscard]] virtual int IndexOfId(int unit) const = 0;
    // The unit number of the entry after or before the unit's, -1 none.
    [[nodiscard]] virtual int NextId(int unit) const = 0;
    [[nodiscard]] virtual int PrevId(int unit) const = 0;
    // The unit's 24-bit device id; false when the list does not hold it.
    [[nodiscard]] virtual bool GetDeviceId(int unit, std::uint32_t& id) const = 0;
    // The fixed vendor bytes that lead every unit's identity.
    [[nodiscard]] virtual std::array<std::uint8_t, 3> GetVendorPrefix() const = 0;
};

// The personal mixers as the engineer's monitor sees them.
class CEngMonPersonalMixers {
public:
    CEngMonPersonalMixers() = default;
    CEngMonPersonalMixers(const CEngMonPersonalMixers&) = delete;
    CEngMonPersonalMixers& operator=(const CEngMonPersonalMixers&) = delete;
    virtual ~CEngMonPersonalMixers() = default;

    // The selected unit's port (0 A, 1 B) and number (-1 none).
    [[nodiscard]] virtual int GetSelectedPort() const = 0;
    [[nodiscard]] virtual int GetSelectedUnit() const = 0;
    // Selects another unit on the same port (the selection server's rules).
    virtual void SelectUnit(int unit) = 0;
    // The version word of the unit's image; -1 when there is no image.
    [[nodiscard]] virtual int GetImageVersion(int port, int unit) const = 0;
};

// Null uninstalls.
void SetEngMonUnitList(const CEngMonUnitList* portB) noexcept;
void SetEngMonPersonalMixers(CEngMonPersonalMixers* mixers) noexcept;
[[nodiscard]] const CEngMonUnitList* GetEngMonUnitList() noexcept;
[[nodiscard]] CEngMonPersonalMixers* GetEngMonPersonalMixers() noexcept;
