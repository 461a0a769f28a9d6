#pragma once

// The top-level key and busy policy of the console's user interface. The
// surface control installs its own manager; until then the base serves,
// which handles no key and is busy while any window blocks screen changes.

#include <cstdint>

class CHMIManager {
public:
    CHMIManager() = default;
    CHMIManager(const CHMIManager&) = delete;
    CHMIManager& operator=(const CHMIManager&) = delete;
    // A destroyed current manager is no longer current.
    virtual ~CHMIManager();

    // True when any window of any window group blocks screen changes.
    [[nodiscard]] virtual bool IsBusy();
    [[nodiscard]] virtual std::int32_t Reserved() { return 0; }
    virtual void OnKeyDown(std::int32_t /*key*/) {}
    virtual void OnKeyUp(std::int32_t /*key*/) {}
    virtual void OnMadeCurrent() {}
    virtual void OnReplaced() {}
};

// The current manager; null before start-up makes one current.
[[nodiscard]] CHMIManager* GetCurrentHMIManager() noexcept;
// Tells the old manager it was replaced and the new one it is current.
void SetCurrentHMIManager(CHMIManager* manager);
