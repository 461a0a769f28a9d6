#pragma once

// Stand-in for the stage network's port information until the stage
// network exists: the ten words of model and slot data of each ZIRA port
// and the listeners told when a port's record changes.

#include "framework/LObjLinker.h"

#include <array>
#include <cstdint>

// The port information record the console sends for a port.
struct SZiraPortInfo {
    std::array<int32_t, 10> words{};
};

class CZiraInfoListener : public LObjLinker<CZiraInfoListener> {
public:
    virtual ~CZiraInfoListener() = default;
    virtual void OnZiraInfoChanged(int32_t /*port*/) {}
};

class CZiraInfoPrms {
public:
    static constexpr int32_t kPortA = 0;
    static constexpr int32_t kPortB = 1;

    explicit CZiraInfoPrms(int32_t port) : m_port(port) {}

    // The object of a port: 0 A, any other value B.
    [[nodiscard]] static CZiraInfoPrms& Of(int32_t port);

    void SetInfo(const SZiraPortInfo& info) { m_info = info; }
    [[nodiscard]] const SZiraPortInfo& GetInfo() const noexcept { return m_info; }
    void AddListener(CZiraInfoListener& listener) { m_listeners.Join(&listener); }
    void NotifyListeners();
    [[nodiscard]] int32_t GetPort() const noexcept { return m_port; }

private:
    int32_t m_port;
    SZiraPortInfo m_info;
    LObjAnchor<CZiraInfoListener> m_listeners;
};
