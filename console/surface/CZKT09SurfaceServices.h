#pragma once

// The surface's views of the personal-mixer model and of the stage network:
// port B's unit list and the personal mixers for the engineer's monitor,
// the KP-9 selection for the user buttons. One object installs all three
// while it lives; the start-up builds it once the personal-mixer model runs.

#include "console/surface/CUIUserBtnServices.h"
#include "console/surface/EngMonServices.h"

class CZiraSplitDevInfoManager;

// Port B's personal-mixer list of the stage network, read at every call
// (the personal-mixer model puts its own list over the port's).
class CEngMonZiraUnitList : public CEngMonUnitList {
public:
    // The units report no vendor bytes of their own: every identity leads with these.
    static constexpr std::array<std::uint8_t, 3> kVendorPrefix{0x00, 0xA0, 0xDE};

    explicit CEngMonZiraUnitList(CZiraSplitDevInfoManager& portB) noexcept : m_portB(portB) {}

    [[nodiscard]] int GetCount() const override;
    [[nodiscard]] int GetIdAt(int n) const override;
    [[nodiscard]] int IndexOfId(int unit) const override;
    [[nodiscard]] int NextId(int unit) const override;
    [[nodiscard]] int PrevId(int unit) const override;
    // The unit's 24-bit serial number.
    [[nodiscard]] bool GetDeviceId(int unit, std::uint32_t& id) const override;
    [[nodiscard]] std::array<std::uint8_t, 3> GetVendorPrefix() const override { return kVendorPrefix; }

private:
    CZiraSplitDevInfoManager& m_portB;
};

// The running personal-mixer model's selection and unit images (none while no model runs).
class CEngMonZKT09Mixers : public CEngMonPersonalMixers {
public:
    [[nodiscard]] int GetSelectedPort() const override;
    [[nodiscard]] int GetSelectedUnit() const override;
    void SelectUnit(int unit) override;
    // The system version word of the unit's image.
    [[nodiscard]] int GetImageVersion(int port, int unit) const override;
};

// The KP-9 selection server as the user buttons see it; rows are those of
// the port's KP-9 list (without the engineer's monitor unit).
class CUIUserBtnZKT09Server : public CUIUserBtnZKT09Targets {
public:
    [[nodiscard]] std::int32_t GetSelectedPort() override;
    [[nodiscard]] std::int32_t GetSelectedUnitRow() override;
    bool Select(std::int32_t port, std::int32_t unit) override;
    [[nodiscard]] std::int32_t GetUnitAt(std::int32_t port, std::int32_t row) override;
};

// Installs the three views; the destructor takes out those still installed.
class CZKT09SurfaceServices {
public:
    // Without a manager the stage network's port B manager serves.
    explicit CZKT09SurfaceServices(CZiraSplitDevInfoManager* portB = nullptr);
    ~CZKT09SurfaceServices();
    CZKT09SurfaceServices(const CZKT09SurfaceServices&) = delete;
    CZKT09SurfaceServices& operator=(const CZKT09SurfaceServices&) = delete;

private:
    CEngMonZiraUnitList m_portB;
    CEngMonZKT09Mixers m_mixers;
    CUIUserBtnZKT09Server m_targets;
};
