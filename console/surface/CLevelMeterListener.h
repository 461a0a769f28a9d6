#pragma once

// The panel strips' level meters as the metering sees them: one listener
// per strip that follows a meter slot (-1 none). The metering reads the
// slot's level for the strip; until it exists, the binding is all there is.

#include <array>
#include <memory>

class CLevelMeterListener {
public:
    CLevelMeterListener() = default;
    CLevelMeterListener(const CLevelMeterListener&) = delete;
    CLevelMeterListener& operator=(const CLevelMeterListener&) = delete;
    virtual ~CLevelMeterListener() = default;

    virtual void SetMeterIndex(int slot) { m_slot = slot; }
    [[nodiscard]] int GetMeterIndex() const noexcept { return m_slot; }

private:
    int m_slot = -1;
};

// The meter of panel strip n.
class CLevelMeterListenerP : public CLevelMeterListener {
public:
    explicit CLevelMeterListenerP(int strip) noexcept : m_strip(strip) {}
    [[nodiscard]] int GetStrip() const noexcept { return m_strip; }

private:
    int m_strip;
};

// The 64 panel meter listeners, created at the HMI task's start and
// deleted at its end; reachable by strip while they live.
class CPanelMeterListeners {
public:
    static constexpr int kCount = 64;

    CPanelMeterListeners();
    ~CPanelMeterListeners();
    CPanelMeterListeners(const CPanelMeterListeners&) = delete;
    CPanelMeterListeners& operator=(const CPanelMeterListeners&) = delete;

private:
    std::array<std::unique_ptr<CLevelMeterListenerP>, kCount> m_listeners;
};

// The listener of strip n, null outside 0-63 or while none exist.
[[nodiscard]] CLevelMeterListenerP* GetPanelMeterListener(int strip) noexcept;
