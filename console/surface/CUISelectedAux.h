#pragma once

// The selected send bus: the AUX (1-8) or MTX (1-4) whose sends the faders
// control while the sends-on-fader mode is on, and whose number the AUX and
// MTX select keys show. Requests are applied on its 20 ms tick; the choice
// is mirrored into system parameter 54 for the console, drives the keys'
// LEDs and is told to the send-bus listeners. While the host Shift key is
// held the select keys switch the selected channel's sends instead.

#include <cstdint>

#include "common/CurrentInstance.h"
#include "console/params/CPrmListenerSys.h"
#include "console/params/CTargetChServer.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/runtime/CObjList.h"
#include "console/surface/CLCDSubDispDrawSelCh.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUIGlobalKeyHandler.h"
#include "console/surface/CUIKeyManager.h"
#include "console/surface/CUIKeyRoutes.h"

class CUISelectedCh;

// Told when the selected bus or the mode changes. Joins the list when built.
class CUISelAuxListener : public CObjLinker<CUISelAuxListener> {
public:
    CUISelAuxListener() noexcept;
    CUISelAuxListener(const CUISelAuxListener&) = delete;
    CUISelAuxListener& operator=(const CUISelAuxListener&) = delete;
    virtual ~CUISelAuxListener();

    virtual void OnSelAuxUpdate() {}
    virtual void OnSelAuxChanged() {}
    virtual void OnSelAuxLinkChanged() {}
    virtual void OnSelAuxKindChanged() {}
    virtual void OnSelAuxReserved() {}
};
[[nodiscard]] CObjAnchor<CUISelAuxListener>& SelAuxListeners() noexcept;

class CUISelectedAux : public CUIGlobalKeyHandler,
                       public CPrmListener,
                       public CHMIPeriodical,
                       public CUIShiftKeyListener,
                       public CLCDSubDispDrawSelChSW,
                       public CTargetChListener,
                       public CUISendKeyRoute {
public:
    static constexpr std::int32_t kModeKey = 1926;
    static constexpr double kIntervalMs = 20.0;
    static constexpr int kFirstBusLed = 31; // AUX 1-8: 31-38, MTX 1-4: 39-42
    static constexpr int kModeLed = 71;
    static constexpr prm::Address kOnFaderBus = 0x17000036;
    static constexpr prm::Address kOnFaderEnable = 0x1800001A;
    static constexpr std::uint32_t kSysWriteFlags = 13;
    static constexpr std::uint32_t kAuxSendFlag = 0x400;
    static constexpr std::uint32_t kMtxSendFlag = 0x20000;

    // Installs itself as the UI manager's send-key route while it lives.
    explicit CUISelectedAux(CUISelectedCh& selected, CPeriodicalService* service = nullptr);
    ~CUISelectedAux() override;

    // HMI start: AUX 1 applied at once, the LEDs refreshed, the user setting bound.
    void Start();

    // The select keys (index 0-based).
    void OnAuxKey(int index) override { SelectBus(CTargetCh::kAux, index); }
    void OnMtxKey(int index) override { SelectBus(CTargetCh::kMtx, index); }
    void SelectBus(int kind, int index);
    // Key 1926: the sends-on-fader mode, unless the ON FADER right refuses.
    bool OnKeyDown(std::int32_t code) override;
    void ToggleMode();

    void OnPeriodic(std::int32_t ticks) override;
    // The link listener re-read; the user setting (its handler's caller) changed.
    void OnValueChanged() override;
    void Notify(CPrmListener& from) override;
    void OnShiftChanged() override { m_ledRefresh = true; }
    void OnTargetChanged() override { m_ledRefresh = true; }

    // ---- queries ----------------------------------------------------------------
    [[nodiscard]] const CTargetCh& GetBus() const noexcept { return m_bus; }
    [[nodiscard]] int GetSelectedAux() const noexcept;
    [[nodiscard]] int GetSelectedMtx() const noexcept;
    // The bus index while the mode is on (MTX as it is), -1 while off.
    [[nodiscard]] int GetOnFaderBus() const noexcept;
    [[nodiscard]] bool IsModeOn() const noexcept { return m_mode; }
    // The mode and user setting 26 both on.
    [[nodiscard]] bool IsOnFaderActive();
    // 1 AUX send, 2 AUX send pan, 3 MTX send, 4 MTX send pan, 6 MTX fed by an AUX, 0 none.
    [[nodiscard]] int GetFaderModeCode() const;
    [[nodiscard]] bool IsBusLinked() const noexcept { return m_linked; }
    [[nodiscard]] std::uint32_t GetLedMask() const noexcept { return m_ledMask; }

private:
    void Apply();
    void Broadcast();
    [[nodiscard]] bool RereadLink();
    void WriteOnFaderBus();
    void UpdateLeds();
    void ToggleSend(int kind, int index);
    [[nodiscard]] std::uint32_t SendMask();
    // The lead of a linked pair of buses of the kind, else the index.
    [[nodiscard]] static int LeadBus(int kind, int index);
    template <class Fn>
    void Tell(Fn fn)
    {
        SelAuxListeners().ForEach(fn);
    }

    CUISelectedCh& m_selected;
    CTargetChServer m_bus;
    CTargetCh m_pending;
    bool m_linked = false;
    bool m_mode = false;
    bool m_broadcast = false;
    bool m_ledRefresh = false;
    std::uint32_t m_ledMask = 0;
    CPrmListenerUser m_enable;
    int m_sendShown = -1;
    char m_sendCaption[16] = {};
    CUICtrlLockSelCh m_sendLock{10, 8};
    // Last: it is current (GetSelectedAux()) only while the rest of it exists.
    common::CurrentInstance<CUISelectedAux> m_current{this};
};

// The selected send bus (null before start-up and after shut-down).
[[nodiscard]] CUISelectedAux* GetSelectedAux() noexcept;
