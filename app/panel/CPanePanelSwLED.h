#pragma once

#include "app/link/COnlineManager.h"
#include "app/panel/CLEDBlinkServer.h"
#include "framework/LPaneValueCtrl.h"

#include <cstdint>

class LDataStreamPane;
class LPane;

// A panel key with an LED: a press sends the console key of its key id, a
// release (wherever the pointer is) its release; the LED state is its value
// control (0 dark, 1 lit, 2 blinking), set only from outside. Cells: dark,
// dark pressed, lit, lit pressed.
class CPanePanelSwLED : public LPaneImgBtn2sV, public CLEDBlinkListener {
public:
    static constexpr uint16_t kKeyHostQuiet = 778;  // the key id that never reaches the console
    static constexpr int32_t kLedCtrlBase = 11000;

    // Reads the rectangle, the value control, the image, the key id and the
    // LED number; strip keys add their strip index to both.
    CPanePanelSwLED(LDataStreamPane& stream, LPane* parent);
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);

    void OnPressed() override;
    void OnReleased() override {}
    void OnRelease(uint32_t modifiers, LPoint local) override;
    // 0 and 1 as stored; 2 or more shows the blink phase.
    int32_t GetValue(int32_t element) const override;
    void OnBlink() override;

    [[nodiscard]] uint16_t GetKeyId() const noexcept { return m_keyId; }
    // The stored LED state (0 to 2), not the phase shown.
    [[nodiscard]] int32_t GetLedState() const { return GetCurrentCtrl().GetValue(0); }
    [[nodiscard]] bool IsShownLit() const { return GetValue(0) != 0; }

protected:
    // Key ids and LED numbers of strip keys are offset by the strip.
    CPanePanelSwLED(LDataStreamPane& stream, LPane* parent, int32_t offset);

private:
    uint16_t m_keyId;
};

// One label line drawn on the key.
class CPanePanelSwLEDwTS : public CPanePanelSwLED {
public:
    static constexpr int32_t kLabelLit = 0x1B1B1B;
    static constexpr int32_t kLabelUnlit = 0xD9D5CE;

    // After the key's operands, a label reference (0 for none).
    CPanePanelSwLEDwTS(LDataStreamPane& stream, LPane* parent);
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);

    void OnDraw(LGraphPort& port) override;

    [[nodiscard]] const char* GetLabel1() const noexcept { return m_label1; }
    [[nodiscard]] virtual const char* GetLabel2() const { return nullptr; }

private:
    const char* m_label1;
};

// Two label lines.
class CPanePanelSwLEDwTS2 : public CPanePanelSwLEDwTS {
public:
    CPanePanelSwLEDwTS2(LDataStreamPane& stream, LPane* parent);
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);

    const char* GetLabel2() const override { return m_label2; }

private:
    const char* m_label2;
};

// The AUX layer key: an LED key with two lines of its own type.
class CPanePanelSwLayerAux : public CPanePanelSwLEDwTS2 {
public:
    using CPanePanelSwLEDwTS2::CPanePanelSwLEDwTS2;
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);
};

// A two-line key of the extra keys window that an Alt-click keeps held: its
// release waits for the next click on it. One mouse can then hold a key that
// works while held (a CH EDIT user button) and press another (a SEL key).
class CPanePanelSwLEDHold : public CPanePanelSwLEDwTS2 {
public:
    using CPanePanelSwLEDwTS2::CPanePanelSwLEDwTS2;
    ~CPanePanelSwLEDHold() override;
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);

    // A click on a held key only ends the hold.
    void OnPressed() override;
    void OnRelease(uint32_t modifiers, LPoint local) override;
    // A held key shows its pressed cell.
    uint8_t GetStateIndex() const override;

    [[nodiscard]] bool IsHeld() const noexcept { return m_held; }

private:
    bool m_held = false;
    bool m_holdAsked = false;
    bool m_endingHold = false;
};

// The ONLINE key: starts or stops the console link; its LED follows the
// link's state.
class CPanePanelSwOnline : public CPanePanelSwLED, public COnlineListener {
public:
    CPanePanelSwOnline(LDataStreamPane& stream, LPane* parent);
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);

    void OnPressed() override;
    void OnOnlineStateChanged() override;

    // The LED value of a link state: 1 online, 0 offline or connecting, else 2.
    [[nodiscard]] static int32_t LedForState(int32_t state);

private:
    bool m_flag = false;
};

// A strip's SOLO or MUTE key: six cells, 0 to 3 used.
class CPanePanelChSwLED : public CPanePanelSwLED {
public:
    CPanePanelChSwLED(LDataStreamPane& stream, LPane* parent);
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);

    void LayoutCells() override;
    [[nodiscard]] int32_t GetStrip() const { return GetGroupNumber(); }
};

// A strip's SEL key: cell 4 while the strip has no channel.
class CPanePanelChSelSwLED : public CPanePanelChSwLED {
public:
    static constexpr int32_t kPaneIdBase = 5000;

    CPanePanelChSelSwLED(LDataStreamPane& stream, LPane* parent);
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);

    uint8_t GetStateIndex() const override;
};
