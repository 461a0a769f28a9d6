#pragma once

// The console lock: a full-screen window that swallows every panel key,
// offers the panel a fader handler without faders, and closes only after
// ENTER and the current user's password.

#include "console/hmi/CHMIFKeyManager.h"
#include "console/lcd/CLCDWindow.h"
#include "console/surface/CUIPanelChHandler.h"

#include <cstdint>

class CHMILayout;

class CLCDWinConsoleLock : public CLCDWindow, public CUIPanelFaderHandler {
public:
    static constexpr std::int32_t kLayer = 640;
    static constexpr std::int32_t kEnterKey = 1922;

    // Layer 640, screen changes blocked; becomes the UI manager's lock window.
    explicit CLCDWinConsoleLock(CDataStream& stream);
    // The UI manager's lock window is cleared first.
    ~CLCDWinConsoleLock() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    // The children (the soft-key row) draw only while another window is
    // active in front of the lock.
    void SetGraphPort(CHMIGraphPort* port) override;
    void Activate() override;
    void Deactivate() override;
    // ENTER asks for the password; every other key is taken without effect.
    bool OnKeyDown(std::int32_t key) override;
    bool OnKeyUp(std::int32_t key) override;

    [[nodiscard]] CUIPanelFaderHandler* GetFaderHandler() override { return this; }
    [[nodiscard]] CUIPanelChFader* GetFader(int /*strip*/) override { return nullptr; }
    [[nodiscard]] CUIPanelChFader* GetMainFader() override { return nullptr; }

private:
    void RepointChildren();
};

// The lock window's layout stream for the current drawing objects (null
// while there are none).
[[nodiscard]] const CHMILayout* GetConsoleLockLayout();

// The SETUP screen's lock soft key: the current user's password, then the lock.
bool LockConsoleFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander);
// Opens the lock window; true when one was built.
bool OpenConsoleLockWindow(std::intptr_t argument, CHMIFKeyCmdr* commander);
// Asks the lock window, when there is one, to close; true.
bool CloseConsoleLockWindow(std::intptr_t argument, CHMIFKeyCmdr* commander);
