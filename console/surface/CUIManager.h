#pragma once

// The console's UI manager: decides who gets each panel key. A press goes
// to the open windows from the front to the active one, then along the
// route of its key group (soft keys, strip keys, send-bus and EQ band keys,
// layer keys, user buttons), then to the global key handlers in the order
// they joined, and last ENTER presses the latched soft key. While the
// console lock window is set every key but a soft key is swallowed.

#include "console/hmi/CHMIManager.h"
#include "console/runtime/CObjList.h"
#include "console/surface/CUIKeyRoutes.h"

#include <cstdint>
#include <optional>

class CHMIWindow;
class CUIGlobalKeyHandler;

class CUIManager : public CHMIManager {
public:
    CUIManager();
    ~CUIManager() override;

    // The base's answer, or while the console is locked.
    [[nodiscard]] bool IsBusy() override;
    void OnKeyDown(std::int32_t code) override { (void)RouteKeyDown(code); }
    void OnKeyUp(std::int32_t code) override { (void)RouteKeyUp(code); }

    // The routing itself; true when somebody took the key.
    bool RouteKeyDown(std::int32_t code);
    bool RouteKeyUp(std::int32_t code);

    // The console lock window (null: unlocked); the key manager's flags are
    // re-evaluated at once, so they are cleared while locked.
    void SetLockWindow(CHMIWindow* window);
    [[nodiscard]] CHMIWindow* GetLockWindow() const noexcept { return m_lockWindow; }

private:
    // The route of the key's group: an answer ends the routing (true when
    // taken), none goes on to the global handlers.
    std::optional<bool> RouteByGroup(int group, int index, std::int32_t code);
    bool ToGlobalHandlers(std::int32_t code, bool down);
    bool EnterFallback(std::int32_t code);

    CHMIWindow* m_lockWindow = nullptr;
};

// Where the routes of other components are installed.
[[nodiscard]] SUIKeyRoutes& UIKeyRoutes() noexcept;
// The global key handlers in joining order (kept when handlers joined before the manager).
[[nodiscard]] CObjAnchor<CUIGlobalKeyHandler>& GlobalKeyHandlers() noexcept;
