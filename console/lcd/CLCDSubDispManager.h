#pragma once

// The sub display's manager: it shows the highest-priority active layer and,
// every 40 ms, hands the area of that layer drawn since the last tick to its
// listeners (the LCD's help frame mirrors the sub display with it).

#include <array>
#include <cstdint>

#include "console/hmi/CHMIGeometry.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/runtime/CObjList.h"

class CHMIGraphPort;
class CLCDSubDispLayer;
class CLCDSubDispManager;

// Told about every changed area of the shown layer. Links itself into the
// manager's list when built and out when destroyed.
class CLCDSubDispListener : public CObjLinker<CLCDSubDispListener> {
public:
    // Joins the given manager, or the current one when null (none: joins nothing).
    explicit CLCDSubDispListener(CLCDSubDispManager* manager = nullptr) noexcept;
    CLCDSubDispListener(const CLCDSubDispListener&) = delete;
    CLCDSubDispListener& operator=(const CLCDSubDispListener&) = delete;
    virtual ~CLCDSubDispListener();

    // The layer's port and the changed area (right and bottom exclusive).
    virtual void OnRectChanged(CHMIGraphPort& port, const SRect16& rect) = 0;

private:
    friend class CLCDSubDispManager;
    CLCDSubDispManager* m_manager = nullptr;
};

class CLCDSubDispManager : public CHMIPeriodical {
public:
    static constexpr int kLayerCount = 7;
    static constexpr double kIntervalMs = 40.0;
    using Layers = std::array<CLCDSubDispLayer*, kLayerCount>;

    // The layers in priority order (first is highest) and the blank layer,
    // which is current at first. They are only stored here: the layers may be
    // built after the manager.
    CLCDSubDispManager(const Layers& layers, CLCDSubDispLayer& blank, CPeriodicalService* service = nullptr) noexcept;
    ~CLCDSubDispManager() override;

    // The first active layer, or the blank one, becomes current; a new current
    // layer is marked dirty as a whole.
    void Reselect();
    // The whole current layer goes to the listeners on the next tick.
    void RefreshMirror();
    void OnPeriodic(std::int32_t ticks) override;

    [[nodiscard]] CLCDSubDispLayer& GetCurrentLayer() const noexcept { return *m_current; }
    [[nodiscard]] CObjAnchor<CLCDSubDispListener>& GetListeners() noexcept { return m_listeners; }
    void AddListener(CLCDSubDispListener& listener) noexcept;
    void RemoveListener(CLCDSubDispListener& listener) noexcept;

private:
    Layers m_layers;
    CLCDSubDispLayer* m_blank;
    CLCDSubDispLayer* m_current;
    CObjAnchor<CLCDSubDispListener> m_listeners;
};

// The manager of the running sub display (null when there is none).
[[nodiscard]] CLCDSubDispManager* GetLCDSubDispManager() noexcept;
void SetLCDSubDispManager(CLCDSubDispManager* manager) noexcept;
