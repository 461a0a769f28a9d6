#pragma once

// Minimal implementations of the console subsystems that the bridge calls
// and that do not exist yet. Each does the least that keeps the desktop side
// working offline and answers honestly ("nothing there", "not available");
// the start-up replaces each by the real subsystem when it is built.

#include "app/CEmuMeterStore.h"
#include "app/EmuConsoleServices.h"
#include "console/library/CLibDataMemory.h"

// No strip handler: no strip has a channel, there is no panel encoder,
// packets and LED refreshes have no receiver.
class CEmuSurfaceStandIn : public CEmuSurfaceServices {
public:
    void PanelCreated() override {}
    void PostFaderTouch(std::int32_t) override {}
    void PostFaderMove(std::int32_t, std::int32_t) override {}
    [[nodiscard]] bool HasPanelEncoder() const override { return false; }
    void PostEncoderTurn(std::int32_t, std::int32_t) override {}
    [[nodiscard]] std::optional<SEmuStripTarget> GetAssignedStrip(std::int32_t) const override { return std::nullopt; }
    void RefreshPanelSelLeds(std::int32_t) override {}
    void RefreshPanelSoloLeds(std::int32_t) override {}
    void RefreshPanelMuteLeds(std::int32_t) override {}
    void ApplyUserPreferences() override {}
};

// No project writer or reader yet: both report failure.
class CEmuProjectStandIn : public CEmuProjectServices {
public:
    static constexpr std::int32_t kNotAvailable = -1;
    [[nodiscard]] std::int32_t WriteProject(CDataStreamRW&) override { return kNotAvailable; }
    [[nodiscard]] std::int32_t ReadProject(CDataStreamRW&) override { return kNotAvailable; }
};

// No scene memory or library managers yet: nothing stored, nothing locked,
// no scene current. The flash library store beneath them is real and is
// formatted at every start.
class CEmuLibraryStandIn : public CEmuLibraryServices {
public:
    explicit CEmuLibraryStandIn(CLibDataMemory* store = nullptr) noexcept : m_store(store) {}
    [[nodiscard]] bool FormatLibraryStore() override { return m_store == nullptr || m_store->Format(); }
    void ClearAllEntries(std::int32_t, bool) override {}
    [[nodiscard]] bool HasLockedEntry(std::int32_t) const override { return false; }
    void OnSceneEntryChanged(std::int32_t) override {}
    [[nodiscard]] std::int32_t GetCurrentSceneNumber() const override { return -1; }
    void InitSceneFadeControllers() override {}

private:
    CLibDataMemory* m_store;
};

class CEmuSystemStandIn : public CEmuSystemServices {
public:
    void RunInitialize(std::int32_t, bool) override {}
};

// Every stand-in in one object, built by the start-up.
struct SEmuStandIns {
    explicit SEmuStandIns(CLibDataMemory* libraryStore = nullptr) noexcept : libraries(libraryStore) {}

    CEmuSurfaceStandIn surface;
    CEmuMeterStore meters;
    CEmuProjectStandIn projects;
    CEmuLibraryStandIn libraries;
    CEmuSystemStandIn system;
};
