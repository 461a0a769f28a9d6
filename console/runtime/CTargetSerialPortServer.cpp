/*
 * Notifies serial-port listeners through a packet run for the UI task, and keeps each listener
 * joined to its server for as long as the listener lives.
 */
#include "console/runtime/CTargetSerialPortServer.h"

#include "console/runtime/CRtmTask.h"

namespace {

constexpr int kUiTask = 0;

} // namespace

void CTargetSerialPortServer::NotifyChanged()
{
    // Posted to the UI task, which runs it at once.
    ViaTaskPacket<CTargetSerialPortServer> packet(this, &CTargetSerialPortServer::NotifyListeners);
    (void)RunForTask(FindRtmTask(kUiTask), packet);
}

std::int32_t CTargetSerialPortServer::NotifyListeners(ViaTaskParam*)
{
    m_listeners.ForEach([](CTargetSerialPortListener& listener) { listener.OnSerialPortChanged(); });
    return 0;
}

CSelectedSerialPort& CSelectedSerialPort::Global()
{
    // Built on first use and shared by every caller.
    static CSelectedSerialPort port;
    return port;
}

CTargetSerialPortListener::CTargetSerialPortListener(CTargetSerialPortServer& server) : m_server(server)
{
    m_server.Listeners().Append(this);
}

CTargetSerialPortListener::~CTargetSerialPortListener()
{
    // The server must still exist here, since the listener removes itself from the server's list.
    m_server.Listeners().Remove(this);
}
