#pragma once

// GEQ bands on the console faders: the mode variable (0 off, 1..3 the band
// ranges 20-630, 125-4k, 630-20k), the binding of one console fader to one
// band, the on-fader handler that stands in for the console's strip
// handlers, the band-fader holder pane with its 31 LCD band faders, and the
// soft keys that choose the range.

#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDSubDispPrmDraw.h"
#include "console/params/CPrmListener.h"
#include "console/params/CPrmListenerVar.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/screens/geqfader/CLCDWinPopupGeqFader.h"
#include "console/surface/CUIPanelChFader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CHMIControl;

namespace geq_fader {
inline constexpr int kStripControls = 64;
inline constexpr double kWriteIntervalMs = 50.0;
inline constexpr std::int16_t kHolderId = 1000;
inline constexpr std::int16_t kHolderWidth = 624;
inline constexpr std::int16_t kHolderHeight = 146;
inline constexpr std::int32_t kFirstLayerKey = 1408;
inline constexpr std::int32_t kLastLayerKey = 1415;
} // namespace geq_fader

// The on-fader mode (global, outlives the windows).
[[nodiscard]] char& GeqOnFaderMode() noexcept;
// Writes the mode and tells its listeners on the next flush.
void SetGeqOnFaderMode(int mode);
// The first band of a mode's range: 0 for modes 0 and 1, 8 for 2, 15 for 3.
[[nodiscard]] int GeqOnFaderRangeStart(int mode) noexcept;

// What the sub display shows for a band: "<label>Hz GAIN" over its gain in dB.
class CGeqBandSubDispDraw : public CLCDSubDispPrmDraw {
public:
    CGeqBandSubDispDraw() noexcept;
    void DrawName(CHMIGraphPort& port) override;
};

// One console fader on one band: the fader law of the window base, the
// "0.5dB STEP" snap, and at most one parameter write per 50 ms; each write
// shows the band on the sub display.
class CUIPanelGeqFaderPrm : public CUIPanelChFader, public CPrmListener, public CHMIPeriodical {
public:
    explicit CUIPanelGeqFaderPrm(CLCDWinPopupGeqFader* owner);

    void Bind(prm::Address address);
    void SetBand(int band) noexcept;
    void SetLock(CHMICtrlLock* lock) noexcept { m_lock = lock; }

    [[nodiscard]] int GetPosition() override;
    void OnMove(int position) override;
    void OnTouch(bool touched) override;
    void OnValueChanged() override;
    void OnPeriodic(std::int32_t ticks) override;

    [[nodiscard]] int GetBand() const noexcept { return m_band; }
    [[nodiscard]] const char* GetBandLabel() const noexcept { return m_label; }
    [[nodiscard]] std::int32_t GetCurrent() const noexcept { return m_current; }
    [[nodiscard]] std::int32_t GetTarget() const noexcept { return m_target; }
    [[nodiscard]] CGeqBandSubDispDraw& GetSubDisp() noexcept { return m_subDisp; }

private:
    void CursorToBand();

    CGeqBandSubDispDraw m_subDisp;

    CLCDWinPopupGeqFader* m_owner;
    CHMICtrlLock* m_lock = nullptr;
    std::int32_t m_current = 0;
    std::int32_t m_target = 0;
    std::int32_t m_lastWritten = 0;
    int m_band = 255;
    const char* m_label = nullptr;
};

// The on-fader handler of a GEQ: 64 strip bindings (only with an owning
// popup), MUTE flattens a band, the MUTE LED shows a non-flat band.
class CFxEditOnFaderHndlrGeq : public CFxEditOnFaderHandler {
public:
    explicit CFxEditOnFaderHndlrGeq(CHMIPane* pane);
    ~CFxEditOnFaderHndlrGeq() override;

    [[nodiscard]] CUIPanelGeqFaderPrm* GetStripControl(int strip) noexcept;
    [[nodiscard]] CUIPanelChFader* GetFader(int strip) override { return GetStripControl(strip); }
    [[nodiscard]] CUIPanelChFader* GetMainFader() override { return nullptr; }
    [[nodiscard]] CUIPanelChStrip* GetStripForFader(int /*fader*/) override { return nullptr; }
    void OnFaderTouched(int /*fader*/) override {}
    void ResetFader(int fader) override;
    void UpdateSelStrip(int strip) override;
    void UpdateSoloStrip(int strip) override;
    void UpdateMuteStrip(int strip) override;
    void OnMuteKeyDown(int strip) override;
    void RefreshMuteLeds();

protected:
    // The binding of a strip, bound or not.
    [[nodiscard]] CUIPanelGeqFaderPrm* StripAt(int strip) noexcept;

private:
    std::array<std::unique_ptr<CUIPanelGeqFaderPrm>, geq_fader::kStripControls> m_strips;
};

// The band-fader holder (pane id 1000): 31 band faders from its layout,
// the console faders bound to the mode's range, the layer keys and LEDs.
// Record: position, size, band-fader layout, unused word.
class CFxEditPaneGeqFaderHolderBase : public CLCDPanePrmBlk, public CFxEditOnFaderHndlrGeq {
public:
    CFxEditPaneGeqFaderHolderBase(CDataStream& stream, CHMIPane* parent);
    ~CFxEditPaneGeqFaderHolderBase() override;

    [[nodiscard]] std::int32_t GetMode() override { return 1; }
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override { return nullptr; }
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;

    [[nodiscard]] bool IsActive() override { return IsOnFaderActive(); }
    [[nodiscard]] bool IsBandOnFader(int band) override;
    [[nodiscard]] bool OnLayerKey(std::int32_t code) override;
    void ShowLayerLeds() override;

    [[nodiscard]] virtual bool IsOnFaderActive() { return GeqOnFaderMode() != 0; }
    virtual void OnModeChanged();
    [[nodiscard]] virtual prm::Address BandParamAddress(int band) = 0;
    // Binds the console faders to the mode's range.
    void BindConsoleFaders();
    // Bands 0..30 back to their defaults (clamp, check, forward).
    void ResetBandsToDefault();
    // Each band fader's sub display names its band (its control id).
    void LabelBandFaders();

private:
    class CModeListener : public CPrmListenerVar<char> {
    public:
        explicit CModeListener(CFxEditPaneGeqFaderHolderBase& owner) : m_owner(owner) {}
        void OnValueChanged() override { m_owner.OnModeChanged(); }

    private:
        CFxEditPaneGeqFaderHolderBase& m_owner;
    };
    CModeListener m_mode{*this};
};

// An LCD band fader. Its knob shows whether the band sits on a console
// fader. When it becomes the focused cursor of the active window it marks a
// redraw as pending, and the next tick of its 100 ms periodical shows the
// band's gain on the sub display: a fader that only passes the focus on
// (a burst of band moves) shows nothing.
class CLCDCrsFaderEditGeq : public CLCDCrsFaderGEqVM, public CUIGeqOnFaderListener, public CHMIPeriodical {
public:
    static constexpr double kFocusIntervalMs = 100.0;

    CLCDCrsFaderEditGeq(CDataStream& stream, CHMIPane* parent);

    void DrawKnobAt(CHMIGraphPort& port, SPoint16 knob) override;
    void OnStateChanged() override;
    void OnPeriodic(std::int32_t ticks) override;

    // Whether the band of this fader sits on a console fader now.
    [[nodiscard]] virtual bool IsBandOnConsoleFader() { return false; }
    [[nodiscard]] bool IsRedrawPending() const noexcept { return m_redrawPending != 0; }

private:
    std::uint8_t m_redrawPending = 0;
};

// A band fader of a holder: on a console fader while the holder's range holds its band.
class CFxEditPaneGeqFader : public CLCDCrsFaderEditGeq {
public:
    using CLCDCrsFaderEditGeq::CLCDCrsFaderEditGeq;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CFxEditPaneGeqFader>(stream, parent);
    }
    [[nodiscard]] bool IsBandOnConsoleFader() override;
};

// The FLAT answer: the holder with the answer's pane id in the window that
// opened the confirmation resets its bands; then the confirmation closes.
bool GeqFlatConfirmAction(std::intptr_t paneId, CHMIFKeyCmdr* commander);
// Opens the "make GEQ flat" confirmation over the key's window unless the lock refuses.
bool GeqFlatConfirm(CHMIFKeyCmdr* commander, CHMICtrlLock* lock);

// F1 of the GEQ pages: the selected unit's pair link, always with the
// pair's access rule (linking copies this unit onto its partner); the label
// names the pair, "LINK\rGEQ1/2" or "LINK\rGEQ3/4".
class CGeqLinkFKeyBase : public CLCDFKeyCmdrCtrl {
public:
    CGeqLinkFKeyBase(CDataStream& stream, CHMICtrlLock* lock, int unit);
    [[nodiscard]] const std::string& GetLabel() const override { return m_label; }

protected:
    // The selection moved: a new label, the keys drawn again.
    void Follow(int unit);

private:
    std::string m_label;
};

// The pieces GEQ EDIT and the GEQ x1 page share: the "0.5dB STEP" block
// (a pane at (-15, -296) of its blue frame) and the three band-range keys F5-F7.
void WriteHalfDbStepBlock(CHMILayoutBuilder& builder);
void WriteGeqOnFaderKeys(CHMILayoutBuilder& builder);

// A soft key that selects an on-fader mode (its argument); pressed while
// latched it turns the mode off.
class CFxEditFKeyGeqOnFader : public CLCDFKeyCmdr {
public:
    explicit CFxEditFKeyGeqOnFader(CDataStream& stream);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label, std::int32_t mode)
    {
        CHMIFKeyCmdr::WriteRecord(builder, label, nullptr, mode);
    }
    bool Execute() override;
    [[nodiscard]] bool IsLatched() override;

protected:
    [[nodiscard]] ELCDFKeyImage GetKeyImage() override;
    [[nodiscard]] int GetLabelPen() override { return IsLatched() ? kOnLabelPen : kLabelPen; }

private:
    class CModeListener : public CPrmListenerVar<char> {
    public:
        explicit CModeListener(CFxEditFKeyGeqOnFader& owner) : m_owner(owner) {}
        void OnValueChanged() override;

    private:
        CFxEditFKeyGeqOnFader& m_owner;
    };
    CModeListener m_mode{*this};
};
