#pragma once

// What the user buttons reach of other components: the scene memory, the
// meters' peak clear, the KP-9 selection, the FX EDIT page and the openers
// of the windows the window keys toggle. Each owner installs its part when
// it is built and removes it when it goes; a part nobody installed does
// nothing (its buttons stay dark and refuse quietly).

#include <cstdint>

class CLCDUniWindowWithState;

// The scene memory's operations a scene key runs; each follows the scene
// memory's own refusals and messages.
class CUIUserBtnSceneMemory {
public:
    virtual ~CUIUserBtnSceneMemory() = default;
    [[nodiscard]] virtual std::int32_t GetSelected() = 0;
    virtual void SelectNext() = 0;
    virtual void SelectPrevious() = 0;
    virtual void StoreSelected() = 0;
    // With the recall confirmation when the scene memory asks for one.
    virtual void RecallScene(std::int32_t number) = 0;
    // With the undo confirmation.
    virtual void UndoRecall() = 0;
    [[nodiscard]] virtual bool IsUndoAvailable() = 0;
};

// The selected KP-9 port and unit.
class CUIUserBtnZKT09Targets {
public:
    virtual ~CUIUserBtnZKT09Targets() = default;
    [[nodiscard]] virtual std::int32_t GetSelectedPort() = 0;
    // The selected unit's row in its port's unit list, -1 without one.
    [[nodiscard]] virtual std::int32_t GetSelectedUnitRow() = 0;
    // Selects the port and the unit (-1: none); true when that changed anything.
    virtual bool Select(std::int32_t port, std::int32_t unit) = 0;
    // The unit id at a row of the port's unit list, negative when the row has none.
    [[nodiscard]] virtual std::int32_t GetUnitAt(std::int32_t port, std::int32_t row) = 0;
};

// The page of the FX EDIT window.
class CUIUserBtnFxEditPage {
public:
    virtual ~CUIUserBtnFxEditPage() = default;
    [[nodiscard]] virtual std::int32_t GetPage() = 0;
    // Refused when the unit's algorithm has no such page; true when the page changed.
    virtual bool SetPage(std::int32_t page) = 0;
};

struct SUIUserBtnServices {
    CUIUserBtnSceneMemory* scenes = nullptr;
    CUIUserBtnZKT09Targets* zkt09 = nullptr;
    CUIUserBtnFxEditPage* fxEditPage = nullptr;
    // The window openers.
    CLCDUniWindowWithState* backlightOff = nullptr;
    CLCDUniWindowWithState* zkt09Manager = nullptr;
    CLCDUniWindowWithState* zkt09Setup = nullptr;
    CLCDUniWindowWithState* geqEdit = nullptr;
    CLCDUniWindowWithState* fxEdit = nullptr;
};

// Where the owners install their parts.
[[nodiscard]] SUIUserBtnServices& UserBtnServices() noexcept;

// The owners tell the user buttons when what a key LED shows may have
// changed: the scene list or the current scene, the FX EDIT page.
void NotifyUserBtnSceneChanged();
void NotifyUserBtnFxPageChanged();
