#pragma once

// The selected channel: the strip that the SEL keys choose and that the
// channel screens, the encoders and the direct switches edit. Requests are
// applied on the next tick, so that requests in between collapse into one
// change; reselecting the selected strip with the display request opens
// CH DISPLAY.

#include <array>
#include <cstdint>

#include "console/params/CPrmListenerSys.h"
#include "console/params/CTargetChServer.h"
#include "console/params/CUICenterBus.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/runtime/SWatchedValue.h"
#include "console/surface/CUIGlobalKeyHandler.h"

// Opens the CH DISPLAY screen; the channel screens install one.
class CUIChDisplayOpener {
public:
    virtual ~CUIChDisplayOpener() = default;
    virtual void OpenChDisplay() = 0;
};
// Null: none (a request opens nothing).
void SetChDisplayOpener(CUIChDisplayOpener* opener) noexcept;

class CUISelectedCh : public CTargetChServer,
                      public CUIGlobalKeyHandler,
                      public CHMIPeriodical,
                      public CUICenterBusListener {
public:
    static constexpr std::int32_t kModeKey = 1924;
    static constexpr int kModeLed = 72;
    static constexpr double kIntervalMs = 1.0;
    static constexpr prm::Address kShowChDisplay = 0x18000017;
    // The watched flags.
    enum EWatched { kIndexOdd, kIndexOddUnlinked, kLinkedOrOdd, kWatchedCount };

    // Kind none; the listener list survives (a global). Becomes the selected
    // channel while it lives.
    explicit CUISelectedCh(CPeriodicalService* service = nullptr);
    ~CUISelectedCh() override;

    // CH, MAIN, DCA, MTX and MAIN C as any target; AUX only with an index
    // other than -1; MUTE and anything else are refused.
    [[nodiscard]] bool Validate(int& kind, int& index) const override;
    // Keeps the request for the next tick; false for a request the selected
    // channel refuses (nothing changes then).
    bool Set(int kind, int index) override;
    // Set, and on acceptance the next tick may open CH DISPLAY.
    bool SelectWithDisplay(int kind, int index);
    // The next (previous) strip: CH 1-32, AUX 1-8, MTX 1-4, MAIN L, MAIN R,
    // MAIN C, then CH 1 again.
    bool SelectNext(bool display = false);
    bool SelectPrevious(bool display = false);

    void RebindOffsets() override;
    // Applies the pending request.
    void OnPeriodic(std::int32_t ticks) override;
    // HMI start: CH 1 at once, and the centre-bus list joined.
    void Start();
    // Key 1924: the mode flag and LED 72.
    bool OnOwnKey() override;
    void ToggleMode();

    [[nodiscard]] const CTargetCh& GetPending() const noexcept { return m_pending; }
    [[nodiscard]] bool IsDisplayRequested() const noexcept { return m_showDisplay; }
    [[nodiscard]] bool GetMode() const noexcept { return m_mode; }
    [[nodiscard]] SWatchedValue& GetWatched(EWatched flag) noexcept { return m_watched[flag]; }
    [[nodiscard]] CPrmListenerSys& GetSysListener() noexcept { return m_sysListener; }

private:
    bool Request(int kind, int index, bool display);
    [[nodiscard]] bool MayOpenChDisplay() const;

    CTargetCh m_pending;
    bool m_showDisplay = false;
    bool m_mode = false;
    CPrmListenerSys m_sysListener;
    std::array<SWatchedValue, kWatchedCount> m_watched;
};

// The selected channel (null before start-up and after shut-down).
[[nodiscard]] CUISelectedCh* GetSelectedCh() noexcept;
// The same as a plain target, for the locks and drawers.
[[nodiscard]] const CTargetCh* GetSelectedChTarget() noexcept;
