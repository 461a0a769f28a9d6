#pragma once

// The panel's direct switches on the selected channel (EQ, HPF, +48V, PAD),
// the talkback key and SOLO CLEAR: global key handlers that toggle or latch
// a parameter and light their LED from its value. The HMI task builds one
// set of them at its start.

#include <cstdint>
#include <memory>

#include "console/params/CPrmListener.h"
#include "console/params/CTargetChServer.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/surface/CLCDSubDispDrawSelCh.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUIGlobalKeyHandler.h"

class CUISelectedCh;

// Toggles a parameter of the selected channel and shows it on the sub display.
class CUISelChDirSwHandler : public CUIGlobalKeyHandler, public CLCDSubDispDrawSelChSW, public CPrmListener {
public:
    // parameter: a parameter number of the selected channel's strip.
    CUISelChDirSwHandler(CUISelectedCh& selected, std::int32_t key, int led, int parameter, const char* label);

    // Its own key: toggles unless the selected-channel lock refuses; taken either way.
    bool OnKeyDown(std::int32_t code) override;
    // The LED follows the value.
    void OnValueChanged() override;

    [[nodiscard]] int GetLed() const noexcept { return m_led; }
    [[nodiscard]] CUICtrlLockSelCh& GetLock() noexcept { return m_lock; }

protected:
    // For the input-board kinds, which bind themselves.
    CUISelChDirSwHandler(std::int32_t key, int led, const char* label);
    void ShowLed();

private:
    std::int32_t m_key;
    int m_led;
    CUICtrlLockSelCh m_lock;
};

// A switch of the input port patched to the selected channel: its parameter
// number depends on the port's kind (1 or 3; other kinds have none).
class CUISelChDirSwHandlerIB : public CUISelChDirSwHandler, public CTargetChListener {
public:
    CUISelChDirSwHandlerIB(
        CUISelectedCh& selected, std::int32_t key, int led, const char* label, int parameterKind1, int parameterKind3);

    void OnTargetPortChanged() override { Rebind(); }
    // Follows the port's parameter, or nothing.
    void Rebind();

private:
    CUISelectedCh& m_selected;
    int m_parameterKind1;
    int m_parameterKind3;
};

class CUISelChDirSwHandlerPhantom : public CUISelChDirSwHandlerIB {
public:
    explicit CUISelChDirSwHandlerPhantom(CUISelectedCh& selected);
};

class CUISelChDirSwHandlerPad : public CUISelChDirSwHandlerIB {
public:
    explicit CUISelChDirSwHandlerPad(CUISelectedCh& selected);
};

// A key that latches on a short press and acts momentarily when held: a
// press while off switches on; if it is held longer than 200 ms, the release
// switches off again; a press while on switches off.
class CUIGrabKeyHandler : public CUIGlobalKeyHandler, public CPrmListener, public CHMIPeriodical {
public:
    static constexpr double kHoldMs = 200.0;

    CUIGrabKeyHandler(std::int32_t key, int led, prm::Address address, CPeriodicalService* service = nullptr);

    bool OnKeyDown(std::int32_t code) override;
    bool OnKeyUp(std::int32_t code) override;
    void OnPeriodic(std::int32_t ticks) override;
    void OnValueChanged() override;

private:
    enum class EPress { kNone, kPending, kHeld };

    std::int32_t m_key;
    int m_led;
    EPress m_press = EPress::kNone;
};

// SOLO CLEAR: clears the active solo layer; its LED blinks while a solo layer is active.
class CUISoloClearSwHandler : public CUIGlobalKeyHandler, public CPrmListener {
public:
    CUISoloClearSwHandler(std::int32_t key, int led, prm::Address address);

    bool OnOwnKey() override;
    void OnValueChanged() override;

private:
    int m_led;
};

// The set the HMI task builds at its start.
struct SUISelChDirSwitches {
    explicit SUISelChDirSwitches(CUISelectedCh& selected, CPeriodicalService* service = nullptr);

    CUISelChDirSwHandler eq;
    CUISelChDirSwHandler hpf;
    CUIGrabKeyHandler talkback;
    CUISoloClearSwHandler soloClear;
    CUISelChDirSwHandlerPhantom phantom;
    CUISelChDirSwHandlerPad pad;
};
