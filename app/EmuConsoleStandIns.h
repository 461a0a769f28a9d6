#pragma once

// Minimal implementations of the console subsystems that the bridge calls
// and that do not exist yet. Each does the least that keeps the desktop side
// working offline and answers honestly ("nothing there", "not available");
// the start-up replaces each by the real subsystem when it is built.

#include "app/CEmuMeterStore.h"
#include "app/EmuConsoleServices.h"
#include "console/library/CLibDataMemory.h"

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

class CEmuUnitStandIn : public CEmuUnitServices {
public:
    void ResetZiraSplitDevices() override {}
    void RefreshZiraInfo(std::int32_t) override {}
    void StartVirtualSplitUnitManager() override {}
    void ResetZKT70Unit(std::int32_t) override {}
    void SetSelectedUnitPrm(std::int32_t, std::int32_t, std::int32_t) override {}
    void SetZKT09Prm(std::int32_t, std::int32_t) override {}
};

class CEmuSystemStandIn : public CEmuSystemServices {
public:
    void RunInitialize(std::int32_t, bool) override {}
};

// Every stand-in in one object, built by the start-up.
struct SEmuStandIns {
    explicit SEmuStandIns(CLibDataMemory* libraryStore = nullptr) noexcept : libraries(libraryStore) {}

    CEmuMeterStore meters;
    CEmuProjectStandIn projects;
    CEmuLibraryStandIn libraries;
    CEmuUnitStandIn units;
    CEmuSystemStandIn system;
};
