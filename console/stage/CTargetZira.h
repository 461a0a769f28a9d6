#pragma once

// The merge-unit target: the ZIRA port whose NB-70M the merge-unit screens
// edit, with the listeners that are told whenever it is set.

#include "console/runtime/CObjList.h"

#include <cstdint>

class CTargetZiraServer;

class CTargetZira {
public:
    CTargetZira() = default;
    CTargetZira(const CTargetZira&) = delete;
    CTargetZira& operator=(const CTargetZira&) = delete;
    virtual ~CTargetZira() = default;

    // 0 = ZIRA port A, 1 = port B.
    [[nodiscard]] std::int32_t GetPort() const noexcept { return m_port; }

protected:
    void StorePort(std::int8_t port) noexcept { m_port = port; }

private:
    std::int8_t m_port = 0;
};

class CTargetZiraListener : public CObjLinker<CTargetZiraListener> {
public:
    // Links into the server's list (none: into no list).
    explicit CTargetZiraListener(CTargetZiraServer* server) noexcept;
    CTargetZiraListener(const CTargetZiraListener&) = delete;
    CTargetZiraListener& operator=(const CTargetZiraListener&) = delete;
    virtual ~CTargetZiraListener();

    virtual void OnTargetChanged() {}

    [[nodiscard]] CTargetZiraServer* GetTargetServer() const noexcept { return m_server; }
    // The server's port (0 without a server).
    [[nodiscard]] std::int32_t GetTargetPort() const noexcept;

private:
    CTargetZiraServer* m_server;
};

class CTargetZiraServer : public CTargetZira {
public:
    // Ports 0 and 1 only: any other is refused and nobody is told. Every
    // listener is told, in list order, also when the port stays the same.
    virtual bool SetTarget(std::int32_t port);

    [[nodiscard]] CObjAnchor<CTargetZiraListener>& GetListeners() noexcept { return m_listeners; }

private:
    CObjAnchor<CTargetZiraListener> m_listeners;
};

// The one target of the merge-unit screens, for the whole run.
[[nodiscard]] CTargetZiraServer& GetTargetZiraServer() noexcept;
