#pragma once

// What the library transfer reads and writes on the computer's side: the
// library entries by kind, the current mix, the ZIRA unit lists and the
// KP-9 unit images. The scene memory and the user libraries are reached
// through CLinkLibraryAccess.

#include "app/EmuConsoleServices.h"

#include <array>
#include <cstdint>
#include <map>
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
    // The entry of a kind (64 the current mix, entry 0); false when the kind cannot be read.
    [[nodiscard]] virtual bool ReadEntry(std::int32_t kind, std::int32_t entry, SLinkEntry& out) = 0;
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
    [[nodiscard]] bool ReadEntry(std::int32_t kind, std::int32_t entry, SLinkEntry& out) override;
    [[nodiscard]] bool StoreEntry(std::int32_t kind, std::int32_t entry, const SLinkEntry& in) override;

private:
    [[nodiscard]] bool ReadCurrentMix(SLinkEntry& out) const;
    [[nodiscard]] bool StoreCurrentMix(const SLinkEntry& in);

    CSceneRW* m_current;
    CDspSceneRW* m_liveMix;
};

// The least of the personal-mixer and stage-unit stores: the unit list of
// each ZIRA port (12-byte records) and the 2,042-byte image of each KP-9
// unit received.
class CEmuUnitStores : public CEmuUnitServices {
public:
    static constexpr std::size_t kUnitRecord = 12;
    static constexpr std::size_t kUnitImageSize = 2042;
    static constexpr std::int32_t kModelKP9 = 5;

    using Record = std::array<std::uint8_t, kUnitRecord>;

    void ResetZiraSplitDevices() override;
    void RefreshZiraInfo(std::int32_t) override {}
    void StartVirtualSplitUnitManager() override {}
    void ResetZKT70Unit(std::int32_t) override {}
    void SetSelectedUnitPrm(std::int32_t, std::int32_t, std::int32_t) override {}
    void SetZKT09Prm(std::int32_t, std::int32_t) override {}

    // A received unit list replaces the port's list of that model.
    void StoreZiraUnitList(std::int32_t port, std::int32_t model, std::span<const std::uint8_t> data,
                           std::int32_t count);
    [[nodiscard]] const std::vector<Record>& UnitList(std::int32_t port) const;
    // The port's records as the wire carries them (the first three fields big-endian).
    [[nodiscard]] std::vector<std::uint8_t> WireUnitList(std::int32_t port) const;
    // The unit numbers of a port's list (each record's first 16-bit field after the device id).
    [[nodiscard]] std::vector<std::int32_t> UnitIds(std::int32_t port) const;
    void SetUnitImage(std::int32_t port, std::int32_t unit, std::span<const std::uint8_t> image);
    [[nodiscard]] const std::vector<std::uint8_t>* GetUnitImage(std::int32_t port, std::int32_t unit) const;

private:
    std::array<std::vector<Record>, 2> m_lists;
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::uint8_t>> m_images;
};
