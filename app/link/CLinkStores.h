#pragma once

// Where the library transfer stores what arrives on the computer's side: the
// library entries by kind, the current mix and the ZIRA unit lists. What
// leaves is read by the link's setuppers (console/link/CLibSetupper); the
// current mix they read is the one bound here.

#include "app/bridge/EmuConsoleServices.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class CDspSceneRW;
class CSceneRW;

// One library entry as the link moves it.
struct SLinkEntry {
    bool empty = true;
    bool locked = false;
    std::uint16_t format = 0;
    std::vector<std::uint8_t> data;
};

class CLinkLibraryAccess {
public:
    virtual ~CLinkLibraryAccess() = default;
    // The current mix that leaves as kind 64 (none: it cannot be sent).
    [[nodiscard]] virtual const CSceneRW* CurrentMix() const noexcept = 0;
    // True only when the entry was stored (an empty one: cleared).
    [[nodiscard]] virtual bool StoreEntry(std::int32_t kind, std::int32_t entry, const SLinkEntry& in) = 0;
};

// The scene memory and the libraries through their managers (the link's
// kinds are library ids; 64 the current mix, entry 0): an entry travels as
// its stored form. While a synchronisation command is held, what arrives is
// buffered by the synchronisation manager instead of being written.
class CLinkLibraryStore : public CLinkLibraryAccess {
public:
    static constexpr std::int32_t kCurrentMix = 64;
    static constexpr std::size_t kMixEntrySize = 14960;
    // The origin of the entries the link writes itself: the console's party.
    static constexpr std::uint16_t kLinkOrigin = 0x1000;

    CLinkLibraryStore(CSceneRW* current, CDspSceneRW* liveMix) noexcept : m_current(current), m_liveMix(liveMix) {}
    [[nodiscard]] const CSceneRW* CurrentMix() const noexcept override { return m_current; }
    [[nodiscard]] bool StoreEntry(std::int32_t kind, std::int32_t entry, const SLinkEntry& in) override;

private:
    [[nodiscard]] bool StoreCurrentMix(const SLinkEntry& in);

    CSceneRW* m_current;
    CDspSceneRW* m_liveMix;
};

// The unit services of the console side: the split-unit tables and the
// virtual KP-9 of console/stage (the unit lists arrive and leave through
// them). The KP-9 images are the personal-mixer model's.
class CEmuUnitStores : public CEmuUnitServices {
public:
    static constexpr std::size_t kUnitRecord = 12;
    static constexpr std::int32_t kModelKP9 = 5;

    CEmuUnitStores();
    ~CEmuUnitStores() override;
    CEmuUnitStores(const CEmuUnitStores&) = delete;
    CEmuUnitStores& operator=(const CEmuUnitStores&) = delete;

    // The split-unit memory record is checked at start.
    void ResetZiraSplitDevices() override;
    // The port's input kinds into the current scene.
    void RefreshZiraInfo(std::int32_t port) override;
    // The virtual KP-9 on port B, renewed whenever the link goes offline.
    void StartVirtualSplitUnitManager() override;
    // The merge unit's image back to its defaults.
    void ResetZKT70Unit(std::int32_t unit) override;

    // A received unit list (12-byte big-endian records) replaces the port's units of that kind.
    void StoreZiraUnitList(std::int32_t port, std::int32_t model, std::span<const std::uint8_t> data,
                           std::int32_t count);
    // The port's personal-mixer list as the wire carries it (the unit list message's content).
    [[nodiscard]] std::vector<std::uint8_t> WireUnitList(std::int32_t port) const;
    // The unit ids of a port's personal-mixer list, in order.
    [[nodiscard]] std::vector<std::int32_t> UnitIds(std::int32_t port) const;

private:
    class COnlineLink;

    std::unique_ptr<COnlineLink> m_onlineLink;
};
