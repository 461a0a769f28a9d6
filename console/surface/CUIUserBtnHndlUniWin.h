#pragma once

// The window keys of the user buttons: each toggles a single-instance window
// tied to a target (the KP-9 manager, one KP-9 unit's setup, a GEQ's or an
// effect's edit window, the backlight-off window). The first press selects
// the key's target and opens the window; a press while the window shows the
// key's own target closes it; a press while it shows another target
// switches the target and keeps it open. The key LED shows whether the
// window is open on the key's own target. Every handler is in one list, so
// that any open or close of a tied window refreshes the LEDs of all.

#include "console/hmi/CUIWindowState.h"
#include "console/params/CPrmListener.h"
#include "console/runtime/CObjList.h"
#include "console/surface/CUIUserBtnHandler.h"

#include <cstdint>

class CHMIWindow;

class CUIUserBtnHndlUniWin : public CObjLinker<CUIUserBtnHndlUniWin>,
                             public CUIUserBtnHandler,
                             public CUIWindowStateListener {
public:
    // opener: none leaves the key dark and opens nothing; ledState: 1 on, 2 blink.
    CUIUserBtnHndlUniWin(CLCDUniWindowWithState* opener, int ledState);
    ~CUIUserBtnHndlUniWin() override;

    // Always taken; see the class comment.
    bool OnPress() override;
    void OnWindowStateChanged() override { RefreshAllLeds(); }

    // ---- virtual operations, in their fixed order ----------------------------------
    // Every window handler's LED, in list order.
    virtual void RefreshAllLeds();
    // The LED state while the opener's window is open, else 0.
    [[nodiscard]] int GetLedState() override;
    // Opens (or brings to the front) the window; true when it is open.
    virtual bool OpenWindow();
    virtual bool CloseWindow();
    virtual void AfterWindowChange() {}
    // Makes the key's target the current one; true when that changed anything.
    virtual bool SelectTarget() { return false; }

    // ---- plain operations -----------------------------------------------------------
    // Asks every window of the handlers' openers that lies in front of the
    // window to close; true when any was asked.
    bool CloseWindowsInFront(const CHMIWindow& window);
    // The opener's open window, when it has an id.
    [[nodiscard]] CHMIWindow* FindOpenWindow() const;
    [[nodiscard]] CLCDUniWindowWithState* GetOpener() const noexcept { return m_opener; }

private:
    CLCDUniWindowWithState* m_opener;
    std::uint8_t m_ledState;
};

// Every window handler, in the order they were built.
[[nodiscard]] CObjAnchor<CUIUserBtnHndlUniWin>& UserButtonWindowHandlers() noexcept;

// KP-9 MANAGER on ZIRA B (port 1).
class CUIUserBtnHndlZKT09Mgr : public CUIUserBtnHndlUniWin {
public:
    static constexpr std::int32_t kPort = 1;
    CUIUserBtnHndlZKT09Mgr();
    bool SelectTarget() override;
    [[nodiscard]] int GetLedState() override;
};

// KP-9 SETUP of the unit at a row of ZIRA B's unit list.
class CUIUserBtnHndlZKT09Setup : public CUIUserBtnHndlUniWin {
public:
    static constexpr std::int32_t kPort = 1;
    explicit CUIUserBtnHndlZKT09Setup(int row);
    // Nothing without a unit at the row.
    bool OpenWindow() override;
    bool SelectTarget() override;
    [[nodiscard]] int GetLedState() override;

private:
    int m_row;
};

// GEQ EDIT on GEQ n.
class CUIUserBtnHndlEditGEQ : public CUIUserBtnHndlUniWin {
public:
    explicit CUIUserBtnHndlEditGEQ(int unit);
    bool SelectTarget() override;
    [[nodiscard]] int GetLedState() override;

private:
    int m_unit;
};

// FX EDIT on FX n.
class CUIUserBtnHndlEditFX : public CUIUserBtnHndlUniWin {
public:
    explicit CUIUserBtnHndlEditFX(int unit);
    bool SelectTarget() override;
    [[nodiscard]] int GetLedState() override;
    [[nodiscard]] int GetUnit() const noexcept { return m_unit; }

private:
    int m_unit;
};

// FX EDIT on FX n's GEQ page (page 0), for a unit running the single GEQ.
// The unit's algorithm and the page are watched.
class CUIUserBtnHndlEditFXGEQ : public CUIUserBtnHndlEditFX, public CPrmListener {
public:
    static constexpr int kGeqAlgorithm = 12;
    static constexpr std::int32_t kGeqPage = 0;
    explicit CUIUserBtnHndlEditFXGEQ(int unit);
    // Nothing, and not taken, while the unit runs another algorithm.
    bool OnPress() override;
    bool SelectTarget() override;
    [[nodiscard]] int GetLedState() override;
    void OnValueChanged() override { UpdateLed(); }

private:
    [[nodiscard]] bool RunsGeq() { return Read() == kGeqAlgorithm; }
};
