#pragma once

// The display blackout as a window: while it is open and PANEL BLACKOUT's
// ENABLE is on, "blackout in force" is 1 and the panel's SEL, SOLO and MUTE
// LEDs follow it. The user key assigned DISPLAY BLACKOUT opens and closes it;
// some panel keys end it (and still act, unless the window takes them).

#include "console/hmi/CHMIStream.h"
#include "console/hmi/CUIWindowState.h"
#include "console/lcd/CLCDWindow.h"
#include "console/params/CPrmListenerSys.h"
#include "console/params/CPrmListenerVar.h"

#include <cstdint>

namespace blackout {
inline constexpr std::uint32_t kEnable = 0x1700002e;
inline constexpr std::uint32_t kMuteExcluded = 0x1700012f;
inline constexpr std::uint32_t kInForce = 0x1700003d;
inline constexpr std::int32_t kExitKey = 1923;
enum EKeyGroup : int { kSoftKeys = 0, kScreenKeys = 2, kGroup3 = 3, kSel = 4, kMute = 6 };
} // namespace blackout

class CLCDWinLcdBacklightOff;

// Writes "in force" when `always`, or when the blackout is enabled; else nothing.
void SetBlackoutActive(CLCDWinLcdBacklightOff& window, std::int32_t value, bool always);
// The window's answer to a key: whether it takes it (see the key table of the window).
bool BlackoutWindowKeyDown(CLCDWinLcdBacklightOff& window, std::int32_t key);

class CLCDWinLcdBacklightOff : public CLCDWindow {
public:
    static constexpr std::int32_t kLayer = 620;

    // Brings the blackout into force when it is enabled.
    explicit CLCDWinLcdBacklightOff(CDataStream& stream);
    // The blackout ends with the window.
    ~CLCDWinLcdBacklightOff() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    void DrawSelf(CHMIGraphPort& /*port*/) override {}
    // Another window became active: the blackout ends.
    void Deactivate() override;
    bool OnKeyDown(std::int32_t key) override;
    // Invisible: the soft keys stay those of the windows behind it.
    bool CollectFKeys(CHMIFKeyBuffer& /*buffer*/) override { return false; }

    // Asks for the close on the next notification (never while a key or an activation runs).
    void RequestCloseSoon() { (void)m_closer.Write(1); }

private:
    // ENABLE changed: the blackout follows it at once.
    class CEnableListener : public CPrmListenerSys {
    public:
        explicit CEnableListener(CLCDWinLcdBacklightOff& owner) noexcept : m_owner(owner) {}
        void OnValueChanged() override { SetBlackoutActive(m_owner, GetCache(), true); }

    private:
        CLCDWinLcdBacklightOff& m_owner;
    };
    class CCloseListener : public CPrmListenerVar<std::int8_t> {
    public:
        explicit CCloseListener(CLCDWinLcdBacklightOff& owner) noexcept : m_owner(owner) {}
        void OnValueChanged() override { (void)m_owner.RequestClose(); }

    private:
        CLCDWinLcdBacklightOff& m_owner;
    };

    std::int8_t m_closeRequest = 0;
    CEnableListener m_enable{*this};
    CCloseListener m_closer{*this};
};

// The window's stream, its single-instance opener with the state server
// that lights the user key, installed as the DISPLAY BLACKOUT key's opener.
class CBlackoutWindow {
public:
    CBlackoutWindow();
    ~CBlackoutWindow();
    CBlackoutWindow(const CBlackoutWindow&) = delete;
    CBlackoutWindow& operator=(const CBlackoutWindow&) = delete;

    [[nodiscard]] CLCDUniWindowWithState& GetOpener() noexcept { return m_opener; }
    [[nodiscard]] CUIWindowStateServer& GetStateServer() noexcept { return m_server; }

private:
    CHMILayout m_layout;
    CUIWindowStateServer m_server;
    CLCDUniWindowWithState m_opener{&m_layout, m_server};
};
