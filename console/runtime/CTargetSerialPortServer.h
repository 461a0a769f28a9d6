/*
 * Declares a server that keeps a list of serial-port listeners and tells them of a change, a
 * process-wide selected-port instance of that server, and the listener base, which joins a
 * server's list when built and leaves it when destroyed.
 */
#pragma once

// Broadcaster for changes of the selected serial port; the serial-port
// information pane of the system screens listens to it.

#include "console/runtime/CObjList.h"
#include "console/runtime/TaskMsgBase.h"

class CTargetSerialPortListener;

class CTargetSerialPortServer {
public:
    CTargetSerialPortServer() = default;
    CTargetSerialPortServer(const CTargetSerialPortServer&) = delete;
    CTargetSerialPortServer& operator=(const CTargetSerialPortServer&) = delete;
    virtual ~CTargetSerialPortServer() = default;

    // The base version calls OnSerialPortChanged on each joined listener through a UI-task packet.
    virtual void NotifyChanged();

    [[nodiscard]] CObjAnchor<CTargetSerialPortListener>& Listeners() noexcept { return m_listeners; }

private:
    std::int32_t NotifyListeners(ViaTaskParam* param);

    CObjAnchor<CTargetSerialPortListener> m_listeners;
};

class CSelectedSerialPort : public CTargetSerialPortServer {
public:
    [[nodiscard]] static CSelectedSerialPort& Global();
};

class CTargetSerialPortListener : public CObjLinker<CTargetSerialPortListener> {
public:
    explicit CTargetSerialPortListener(CTargetSerialPortServer& server);
    CTargetSerialPortListener(const CTargetSerialPortListener&) = delete;
    CTargetSerialPortListener& operator=(const CTargetSerialPortListener&) = delete;
    virtual ~CTargetSerialPortListener();

    virtual void OnSerialPortChanged() {}

private:
    // Held by reference, so the server must outlive the listener.
    CTargetSerialPortServer& m_server;
};
