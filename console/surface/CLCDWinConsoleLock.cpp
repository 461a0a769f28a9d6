/*
 * A full-screen lock window that blocks screen changes and registers itself with the UI manager as
 * the lock window when it is created. Opening and closing both go through the current user's
 * password prompt: the function key opens the window after the password, and Enter inside it
 * closes it the same way. Every key is swallowed while it is open. The window also decides which
 * graph port its children draw into, changing it whenever it is activated, deactivated or given a
 * new port.
 */
#include "console/surface/CLCDWinConsoleLock.h"

#include "console/hmi/CHMIManager.h"
#include "console/surface/CUIManager.h"
#include "console/surface/CUserPassword.h"

namespace {

CUIManager* UIManager() { return dynamic_cast<CUIManager*>(GetCurrentHMIManager()); }

} // namespace

CLCDWinConsoleLock::CLCDWinConsoleLock(CDataStream& stream) : CLCDWindow(stream)
{
    SetLayer(kLayer);
    // The flag keeps other screens from replacing the lock while it is open.
    SetFlags(GetFlags() | kFlagBlocksScreenChange);
}

CLCDWinConsoleLock::~CLCDWinConsoleLock()
{
    // The manager's entry is cleared only if it still points here, so a newer lock window stays
    // registered.
    if (CUIManager* manager = UIManager(); manager != nullptr && manager->GetLockWindow() == this) {
        manager->SetLockWindow(nullptr);
    }
    // The fader-handler part's own destructor leaves the current cell.
}

CHMIPane* CLCDWinConsoleLock::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinConsoleLock>(stream);
    window->Build();
    if (CUIManager* manager = UIManager()) {
        // Registration happens after Build, and ownership passes to the caller when the pointer is
        // released.
        manager->SetLockWindow(window.get());
    }
    return window.release();
}

void CLCDWinConsoleLock::RepointChildren()
{
    CHMIGraphPort* own = GetGraphPort();
    // While active, the children get no port; while inactive, they draw into the window's own
    // port.
    CHMIGraphPort* children = IsActive() ? nullptr : own;
    GetChildren().ForEach([children](CHMIPane& child) { child.SetGraphPort(children); });
}

void CLCDWinConsoleLock::SetGraphPort(CHMIGraphPort* port)
{
    CLCDWindow::SetGraphPort(port);
    RepointChildren();
}

void CLCDWinConsoleLock::Activate()
{
    CLCDWindow::Activate();
    RepointChildren();
    RequestRedraw();
}

void CLCDWinConsoleLock::Deactivate()
{
    CLCDWindow::Deactivate();
    RepointChildren();
    RequestRedraw();
}

bool CLCDWinConsoleLock::OnKeyDown(std::int32_t key)
{
    // Enter starts a password request whose callback closes this window; the result of that
    // request is returned.
    if (key == kEnterKey) {
        return RequestCurrentUserPassword(&CloseConsoleLockWindow, this);
    }
    // All other keys are consumed, so nothing under the lock reacts to them.
    return true;
}

bool CLCDWinConsoleLock::OnKeyUp(std::int32_t /*key*/) { return true; }

bool LockConsoleFKeyCallback(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    return RequestCurrentUserPassword(&OpenConsoleLockWindow, nullptr);
}

bool OpenConsoleLockWindow(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    const CHMILayout* layout = GetConsoleLockLayout();
    // Fails when no lock layout exists or the window could not be opened.
    return layout != nullptr && OpenWindowFromStream(layout) != nullptr;
}

bool CloseConsoleLockWindow(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    // Closing with no registered lock window does nothing, and the key still counts as handled.
    if (CUIManager* manager = UIManager(); manager != nullptr && manager->GetLockWindow() != nullptr) {
        (void)manager->GetLockWindow()->RequestClose();
    }
    return true;
}
