#pragma once

// Telling interested objects when a single-instance window opens or closes:
// a server with its listeners, the opener that notifies when it opened the
// window, and the holder in the window that notifies when the window goes.

#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIUniWindow.h"
#include "console/runtime/CObjList.h"

class CUIWindowStateListener;

class CUIWindowStateServer {
public:
    CUIWindowStateServer() noexcept = default;
    CUIWindowStateServer(const CUIWindowStateServer&) = delete;
    CUIWindowStateServer& operator=(const CUIWindowStateServer&) = delete;
    // Its listeners are left without a server.
    virtual ~CUIWindowStateServer();

    // Every listener's OnWindowStateChanged, in list order.
    virtual void Notify();

    [[nodiscard]] CObjAnchor<CUIWindowStateListener>& GetListeners() noexcept { return m_listeners; }

private:
    CObjAnchor<CUIWindowStateListener> m_listeners;
};

class CUIWindowStateListener : public CObjLinker<CUIWindowStateListener> {
public:
    // Joins the server's list.
    explicit CUIWindowStateListener(CUIWindowStateServer* server) noexcept;
    CUIWindowStateListener(const CUIWindowStateListener&) = delete;
    CUIWindowStateListener& operator=(const CUIWindowStateListener&) = delete;
    // Leaves it.
    virtual ~CUIWindowStateListener();

    virtual void OnWindowStateChanged() {}

    [[nodiscard]] CUIWindowStateServer* GetServer() const noexcept { return m_server; }

private:
    friend class CUIWindowStateServer;
    CUIWindowStateServer* m_server;
};

// Notifies its server when it goes: a part of the watched window, or the
// window itself.
class CUIWindowStateNotifier {
public:
    explicit CUIWindowStateNotifier(CUIWindowStateServer* server) noexcept : m_server(server) {}
    CUIWindowStateNotifier(const CUIWindowStateNotifier&) = delete;
    CUIWindowStateNotifier& operator=(const CUIWindowStateNotifier&) = delete;
    virtual ~CUIWindowStateNotifier();

    [[nodiscard]] CUIWindowStateServer* GetServer() const noexcept { return m_server; }

private:
    CUIWindowStateServer* m_server;
};

// In the watched window: notifies its server when it goes with the window.
// Record: position, server reference.
class CUIWindowStateHolder : public CHMIPane, public CUIWindowStateNotifier {
public:
    CUIWindowStateHolder(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CUIWindowStateHolder>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, CUIWindowStateServer* server);
};

// A single-instance window whose opening is announced.
class CLCDUniWindowWithState : public CHMIUniWindow {
public:
    CLCDUniWindowWithState(const CHMILayout* stream, CUIWindowStateServer& server) noexcept
        : CHMIUniWindow(stream), m_server(server)
    {
    }
    // Opens as the single-instance opener does; the server is told when it opened.
    bool Open(CHMIWindow* opener, std::uint8_t flag) override;
    [[nodiscard]] CUIWindowStateServer& GetServer() const noexcept { return m_server; }

private:
    CUIWindowStateServer& m_server;
};
