#pragma once

// The keeper of one ZIRA port's split units: its table and its
// personal-mixer list. Every change runs as a packet posted to the HMI task.

#include "console/stage/CZiraSplitDevInfo.h"
#include "console/stage/CZiraSplitUnitInfo.h"
#include "console/runtime/TaskMsgBase.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CZiraSplitDevInfoManager {
public:
    static constexpr std::uint8_t kPersonalMixerKind = 5;

    CZiraSplitDevInfoManager(std::int32_t port, CZiraSplitDevInfoMemory& memory);
    CZiraSplitDevInfoManager(const CZiraSplitDevInfoManager&) = delete;
    CZiraSplitDevInfoManager& operator=(const CZiraSplitDevInfoManager&) = delete;
    virtual ~CZiraSplitDevInfoManager();

    [[nodiscard]] std::int32_t GetPort() const noexcept { return m_port; }
    [[nodiscard]] CZiraSplitDevInfo& GetTable() noexcept { return m_table; }
    // The personal-mixer list of the port.
    [[nodiscard]] CZiraSplitUnitInfo& GetUnitList() noexcept { return *m_unitList; }
    // The personal-mixer model installs its own list over this port.
    void InstallUnitList(std::unique_ptr<CZiraSplitUnitInfo> list);

    static void PostAddUnit(CZiraSplitDevInfoManager& manager, const SZiraSplitDevInfo& entry, bool flag);
    // wire: count 12-byte big-endian records (no more than the bytes hold).
    static void PostReplaceUnits(CZiraSplitDevInfoManager& manager, std::int32_t kind,
                                 std::span<const std::uint8_t> wire, std::int32_t count);
    static void PostRemoveKind(CZiraSplitDevInfoManager& manager, std::int32_t kind);

    std::int32_t OnAddUnit(ViaTaskParam* param);
    std::int32_t OnReplaceUnits(ViaTaskParam* param);
    std::int32_t OnRemoveKind(ViaTaskParam* param);

private:
    std::int32_t m_port;
    CZiraSplitDevInfo m_table;
    std::unique_ptr<CZiraSplitUnitInfo> m_unitList;
    std::vector<SZiraSplitDevInfo> m_received; // the copy a posted replace takes
};

// Port A's manager for 0, port B's for any other value.
[[nodiscard]] CZiraSplitDevInfoManager& GetZiraSplitDevManager(std::int32_t port);

// The unit on the other end of a port's link (none in this program).
class CZiraPeerDevPrmManager {
public:
    static constexpr std::uint8_t kNoPeer = 255;

    explicit CZiraPeerDevPrmManager(std::uint8_t port) noexcept : m_port(port) {}
    CZiraPeerDevPrmManager(const CZiraPeerDevPrmManager&) = delete;
    CZiraPeerDevPrmManager& operator=(const CZiraPeerDevPrmManager&) = delete;
    virtual ~CZiraPeerDevPrmManager() = default;

    [[nodiscard]] std::uint8_t GetPort() const noexcept { return m_port; }
    [[nodiscard]] std::uint8_t GetPeerId() const noexcept { return m_peerId; }

private:
    std::uint8_t m_port;
    std::uint8_t m_peerId = kNoPeer;
};

// Port B's for 1, port A's for any other value.
[[nodiscard]] CZiraPeerDevPrmManager& GetZiraPeerDevPrmManager(std::int32_t port);

// A unit named by port (0 A, 1 B) and unit id.
class CZiraSplitDevID {
public:
    constexpr CZiraSplitDevID() noexcept = default;
    constexpr CZiraSplitDevID(std::uint8_t port, std::uint8_t id) noexcept : m_port(port), m_id(id) {}

    void Copy(const CZiraSplitDevID& other) noexcept { *this = other; }
    [[nodiscard]] constexpr bool Equals(const CZiraSplitDevID& other) const noexcept
    {
        return m_port == other.m_port && m_id == other.m_id;
    }
    void Set(std::uint8_t port, std::uint8_t id) noexcept
    {
        m_port = port;
        m_id = id;
    }
    [[nodiscard]] constexpr bool IsValid() const noexcept { return ((m_port | m_id) & 0x80) == 0; }
    // port << 8 | id, -1 when invalid.
    [[nodiscard]] constexpr std::int32_t GetKey() const noexcept { return IsValid() ? m_port << 8 | m_id : -1; }
    [[nodiscard]] constexpr std::uint8_t GetPort() const noexcept { return m_port; }
    [[nodiscard]] constexpr std::uint8_t GetId() const noexcept { return m_id; }

private:
    std::uint8_t m_port = 0xFF;
    std::uint8_t m_id = 0xFF;
};
