#pragma once

// The handler of one user button: what its key does when pressed and
// released, and what its key LED shows. Sixteen buttons share the eight
// user keys in two banks (buttons 0-7 normally, 8-15 while the host Shift
// key is held); a handler whose button is not in the shown bank leaves the
// LED alone. The kinds here act on parameters, scenes, meters, the
// selection and the tap tempo; the channel switches and the window keys
// have headers of their own.

#include "console/hmi/CHMICtrlLock.h"
#include "console/params/CPrmListener.h"
#include "console/params/CPrmListenerSys.h"
#include "console/params/CTargetChServer.h"
#include "console/surface/CLCDSubDispDrawSelCh.h"

#include <cstdint>
#include <memory>
#include <span>

class CUIUserBtnHandler {
public:
    static constexpr int kButtonCount = 16;
    static constexpr int kBankSize = 8;
    // Key LED of user key k is this + k (43-50).
    static constexpr int kUserButtonLedBase = 43;

    CUIUserBtnHandler() noexcept = default;
    CUIUserBtnHandler(const CUIUserBtnHandler&) = delete;
    CUIUserBtnHandler& operator=(const CUIUserBtnHandler&) = delete;
    virtual ~CUIUserBtnHandler() = default;

    // ---- virtual operations, in their fixed order ----------------------------------
    // Keeps the button, the item and the low byte of the sub-item.
    virtual void Setup(int button, int item, int subItem);
    // True when the key is taken; the base refreshes the LED and passes it on.
    [[nodiscard]] virtual bool OnPress();
    [[nodiscard]] virtual bool OnRelease();
    // The LED state of GetLedState on the key LED, while the button's bank is shown.
    virtual void UpdateLed();

    // ---- plain operations -----------------------------------------------------------
    [[nodiscard]] int GetButton() const noexcept { return m_button; }
    [[nodiscard]] int GetItem() const noexcept { return m_item; }
    [[nodiscard]] int GetSubItem() const noexcept { return m_subItem; }
    [[nodiscard]] int GetLedId() const noexcept { return kUserButtonLedBase + (m_button & (kBankSize - 1)); }
    // Whether the button belongs to the bank the keys serve now.
    [[nodiscard]] bool IsInShownBank() const;
    [[nodiscard]] bool IsHeld() const;

protected:
    // What the LED shows (0 off, 1 on, 2 blink); the base shows the held state.
    [[nodiscard]] virtual int GetLedState() { return IsHeld() ? 1 : 0; }

private:
    std::int8_t m_button = -1;
    std::uint8_t m_item = 0;
    std::uint8_t m_subItem = 0;
};

// The bank shown while the host Shift key is held is bank 2.
[[nodiscard]] bool IsUserBank2Shown();

// ---- handler kinds ------------------------------------------------------------------------

// An assignment that names no function: its key passes on, its LED stays dark.
class CUIUserBtnHndlNONE : public CUIUserBtnHandler {
protected:
    [[nodiscard]] int GetLedState() override { return 0; }
};

// The scene keys: a direct recall (code 0-299) or RECALL -1, STORE -2,
// PREV -3, NEXT -4, PREV RECALL -5, NEXT RECALL -6.
class CUIUserBtnHndlScene : public CUIUserBtnHandler {
public:
    enum ECode : int { kRecall = -1, kStore = -2, kPrev = -3, kNext = -4, kPrevRecall = -5, kNextRecall = -6 };
    explicit CUIUserBtnHndlScene(int code) noexcept : m_code(code) {}
    bool OnPress() override;
    [[nodiscard]] int GetCode() const noexcept { return m_code; }

private:
    int m_code;
};

// UNDO RECALL: lit while an undo is available.
class CUIUserBtnHndlSceneUndo : public CUIUserBtnHandler {
public:
    bool OnPress() override;

protected:
    [[nodiscard]] int GetLedState() override;
};

// Toggles one on/off parameter of the current store, after its lock.
class CUIUserBtnHndlPrmSw : public CUIUserBtnHandler, public CPrmListener {
public:
    // lock: none never vetoes.
    explicit CUIUserBtnHndlPrmSw(prm::Address address, std::unique_ptr<CHMICtrlLock> lock = nullptr,
                                 SPrmOffset* cell = nullptr);
    // Not taken when the lock vetoes (it reports itself) or the address does
    // not resolve; otherwise writes !value, taken.
    bool OnPress() override;
    void OnValueChanged() override { UpdateLed(); }
    [[nodiscard]] CHMICtrlLock* GetLock() const noexcept { return m_lock.get(); }

protected:
    [[nodiscard]] int GetLedState() override;
    void SetLock(std::unique_ptr<CHMICtrlLock> lock) noexcept { m_lock = std::move(lock); }

private:
    std::unique_ptr<CHMICtrlLock> m_lock;
};

// The four switch functions of the tree that toggle a plain parameter.
namespace user_btn {
inline constexpr prm::Address kOscillatorOn = 0x06000000;
inline constexpr prm::Address kDimmerOn = 0x0900000d;
inline constexpr prm::Address kMonitorSource = 0x09000001;
inline constexpr prm::Address kMainMuteInhibit = 0x17000048;
// MUTE GROUP n (0-3) and its user right.
[[nodiscard]] std::unique_ptr<CUIUserBtnHandler> MakeMuteGroupSwitch(int group);
// BYPASS GEQ n (0-3) and the unit's user right.
[[nodiscard]] std::unique_ptr<CUIUserBtnHandler> MakeGeqBypassSwitch(int unit);
[[nodiscard]] std::unique_ptr<CUIUserBtnHandler> MakeOscillatorSwitch();
[[nodiscard]] std::unique_ptr<CUIUserBtnHandler> MakeDimmerSwitch();
} // namespace user_btn

// BYPASS FX entry k: FX unit k / 2, side k mod 2. Side B's key switches
// side A while the unit's two sides are linked; a change of the link moves
// the binding at once.
class CUIUserBtnHndlEffBypsFX : public CUIUserBtnHndlPrmSw {
public:
    explicit CUIUserBtnHndlEffBypsFX(int entry);
    void Notify(CPrmListener& from) override;
    // Bypass of side e of the unit: e = 1 only for side B while unlinked.
    void RebindBypass();
    [[nodiscard]] static prm::Address LinkAddress(int unit) noexcept;

private:
    int m_unit;
    int m_side;
    CPrmListener m_link{this};
};

// MUTE MAIN L/R and MAIN C: the target's mute, shown on the sub display
// after each toggle; the MAIN mute inhibit refreshes the LED.
class CUIUserBtnHndlMute : public CUIUserBtnHndlPrmSw {
public:
    static constexpr std::uint8_t kChannelGroup = 12;
    static constexpr std::uint8_t kBusGroup = 7;

    CUIUserBtnHndlMute(int kind, int index);
    bool OnPress() override;
    [[nodiscard]] const CTargetChServer& GetTarget() const noexcept { return m_target; }

private:
    // "MAIN L/R" for the MAIN pair, else the channel's name, then the caption.
    class CDrawer : public CLCDSubDispDrawSelCh {
    public:
        using CLCDSubDispDrawSelCh::CLCDSubDispDrawSelCh;
        void DrawName(CHMIGraphPort& port) override;
    };

    CTargetChServer m_target;
    CDrawer m_drawer;
    CPrmListenerSysSub m_inhibit{this};
};

// SOURCE SELECT entry k: writes the monitor source of the entry.
class CUIUserBtnHndlMonSrc : public CUIUserBtnHandler, public CPrmListener {
public:
    explicit CUIUserBtnHndlMonSrc(int entry);
    bool OnPress() override;
    void OnValueChanged() override { UpdateLed(); }
    // AUX 1-8 7-14, MTX 1-4 15-18, MAIN LR 0, MAIN C 2, MAIN MONO 6, MAIN LCR 3, REC L/R 19; else -1.
    [[nodiscard]] static std::int32_t SourceOfEntry(int entry) noexcept;
    [[nodiscard]] std::int32_t GetSource() const noexcept { return m_source; }

protected:
    [[nodiscard]] int GetLedState() override;

private:
    std::int32_t m_source;
};

// DESTINATION SELECT entry k: toggles its talkback destination switch.
class CUIUserBtnHndlTbDst : public CUIUserBtnHandler, public CPrmListener {
public:
    explicit CUIUserBtnHndlTbDst(int entry);
    bool OnPress() override;
    void OnValueChanged() override { UpdateLed(); }
    // AUX 0-7, MTX 8-11, MAIN L 12, MAIN R 13, MAIN C 14; none otherwise.
    [[nodiscard]] static prm::Address DestinationOfEntry(int entry) noexcept;

protected:
    [[nodiscard]] int GetLedState() override;
};

// PEAK CLEAR: the peak and over holds of every meter.
class CUIUserBtnHndlMeterClr : public CUIUserBtnHandler {
public:
    bool OnPress() override;
};

// CHANGE METER POINT: steps a metering point system parameter through its cycle.
class CUIUserBtnHndlMeterPos : public CUIUserBtnHandler {
public:
    bool OnPress() override;
    // The entry after value in the cycle; the first after the last one or
    // for a value outside it.
    [[nodiscard]] static std::int32_t NextPoint(std::span<const std::int8_t> cycle, std::int32_t value) noexcept;

protected:
    CUIUserBtnHndlMeterPos(prm::Address address, std::span<const std::int8_t> cycle) noexcept
        : m_address(address), m_cycle(cycle)
    {
    }

private:
    prm::Address m_address;
    std::span<const std::int8_t> m_cycle;
};

// CH: PREAMP, PRE FADER, POST FADER.
class CUIUserBtnHndlMeterPosIn : public CUIUserBtnHndlMeterPos {
public:
    static constexpr prm::Address kAddress = 0x17000007;
    CUIUserBtnHndlMeterPosIn() noexcept;
};

// BUS: PRE EQ, PRE FADER, POST LIMITER.
class CUIUserBtnHndlMeterPosOut : public CUIUserBtnHndlMeterPos {
public:
    static constexpr prm::Address kAddress = 0x17000008;
    CUIUserBtnHndlMeterPosOut() noexcept;
};

// CH SELECT PREVIOUS (item 0) and NEXT (item 1).
class CUIUserBtnHndlChSelect : public CUIUserBtnHandler {
public:
    bool OnPress() override;
};

// TAP TEMPO: the key LED is a beat LED of the tempo task while the button's
// bank is shown.
class CUIUserBtnHndlTapTempo : public CUIUserBtnHandler {
public:
    ~CUIUserBtnHndlTapTempo() override;
    bool OnPress() override;
    void UpdateLed() override;
    [[nodiscard]] bool IsBeatLedRegistered() const noexcept { return m_registered; }

private:
    void Unregister();

    bool m_registered = false;
};
