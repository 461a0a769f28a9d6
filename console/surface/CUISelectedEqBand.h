#pragma once

// The selected EQ band: what a band key means depends on what the console
// shows, so the band lives in a band handler (the 4-band EQ of an input
// channel, the 8-band EQ of an output, the two-position choice of the
// dynamics popups, or none). One service holds the handler that is current,
// takes the panel's band keys and tells the band panes when the selection
// changes. Every handler keeps its own band for the whole run.

#include <cstdint>

#include "common/CurrentInstance.h"
#include "console/params/CTargetChServer.h"
#include "console/runtime/CObjList.h"
#include "console/surface/CUIKeyRoutes.h"

class CHMIWindowGroup;

// The handler of strips without EQ: no band key moves anything.
class CUIEqBandHandler {
public:
    static constexpr int kFirstBandLed = 67;
    static constexpr int kBandLeds = 4;

    constexpr CUIEqBandHandler() noexcept = default;
    CUIEqBandHandler(const CUIEqBandHandler&) = delete;
    CUIEqBandHandler& operator=(const CUIEqBandHandler&) = delete;
    virtual ~CUIEqBandHandler() = default;

    // ---- virtual operations, in their fixed order --------------------------------
    // LEDs 67-70 off.
    virtual void ShowBandLeds();
    [[nodiscard]] virtual std::int32_t GetBand() const { return m_band; }
    // True when the band changed.
    virtual bool SetBand(std::int32_t /*band*/) { return false; }
    virtual bool ApplyBandKey(std::int32_t /*code*/) { return false; }

protected:
    // Stores the band unless it is already the band or outside 0..count - 1.
    bool StoreBand(std::int32_t band, std::int32_t count) noexcept;

private:
    std::int32_t m_band = 0;
};

// The four bands of an input channel's EQ: the key's code is the band, and
// LED 67 + band shows it.
class CUIEqBandHandler4Band : public CUIEqBandHandler {
public:
    static constexpr std::int32_t kBands = 4;

    constexpr CUIEqBandHandler4Band() noexcept = default;
    void ShowBandLeds() override;
    bool SetBand(std::int32_t band) override { return StoreBand(band, kBands); }
    bool ApplyBandKey(std::int32_t code) override { return SetBand(code); }
};

// N bands stepped by two keys: code 2 the band below, code 3 the band above.
class CUIEqBandHandlerNBand : public CUIEqBandHandler {
public:
    static constexpr std::int32_t kCodeDown = 2;
    static constexpr std::int32_t kCodeUp = 3;

    explicit constexpr CUIEqBandHandlerNBand(std::int32_t count) noexcept : m_count(count) {}
    bool SetBand(std::int32_t band) override { return StoreBand(band, m_count); }
    bool ApplyBandKey(std::int32_t code) override;
    [[nodiscard]] std::int32_t GetCount() const noexcept { return m_count; }

private:
    std::int32_t m_count;
};

// The four handlers of the run, each at band 0 at start.
[[nodiscard]] CUIEqBandHandler& NoEqBandHandler() noexcept;
[[nodiscard]] CUIEqBandHandler4Band& EqBandHandler4() noexcept;
[[nodiscard]] CUIEqBandHandlerNBand& EqBandHandler8() noexcept;
[[nodiscard]] CUIEqBandHandlerNBand& EqBandHandler2() noexcept;

// A pane that shows one band of one handler. Joins the list when built; its
// owner sets the handler and the band.
class CUISelEqBandListener : public CObjLinker<CUISelEqBandListener> {
public:
    enum EState : std::int32_t { kNotCurrent = 0, kOtherBand = 1, kThisBand = 2 };

    CUISelEqBandListener() noexcept;
    CUISelEqBandListener(const CUISelEqBandListener&) = delete;
    CUISelEqBandListener& operator=(const CUISelEqBandListener&) = delete;
    virtual ~CUISelEqBandListener();

    // ---- virtual operations, in their fixed order --------------------------------
    // Recomputes the state; a different state is told to OnSelBandChanged.
    virtual void OnSelBandUpdate();
    [[nodiscard]] virtual bool IsSelBand() const { return m_state == kThisBand; }
    virtual void UpdateSelBandState();
    virtual void OnSelBandChanged() {}

    void SetEqBandHandler(CUIEqBandHandler* handler) noexcept { m_handler = handler; }
    void SetEqBand(std::int32_t band) noexcept { m_band = band; }
    [[nodiscard]] CUIEqBandHandler* GetEqBandHandler() const noexcept { return m_handler; }
    [[nodiscard]] std::int32_t GetEqBand() const noexcept { return m_band; }
    [[nodiscard]] std::int32_t GetSelBandState() const noexcept { return m_state; }

private:
    CUIEqBandHandler* m_handler = nullptr;
    std::int32_t m_band = -1;
    std::int32_t m_state = kNotCurrent;
};
[[nodiscard]] CObjAnchor<CUISelEqBandListener>& SelEqBandListeners() noexcept;

// The current handler; follows the selected channel and the open windows.
class CUISelectedEqBand : public CTargetChListener, public CUIEqBandKeyRoute {
public:
    // Follows `selected` (the selected channel's server); becomes the service
    // and the UI manager's band-key route while it lives.
    explicit CUISelectedEqBand(CTargetChServer* selected);
    ~CUISelectedEqBand() override;

    void OnTargetChanged() override { ChooseHandler(); }
    // The band key's value is the code.
    void OnBandKey(int index) override { (void)SelectBand(index); }

    // The first window of the current group that offers a handler decides,
    // else the selected channel's kind; a new handler shows its LEDs and is
    // told to the listeners.
    void ChooseHandler();
    // The current handler applies the key; a change shows the LEDs and is
    // told. The key is always taken.
    bool SelectBand(std::int32_t code);
    void NotifyListeners();

    [[nodiscard]] CUIEqBandHandler& GetHandler() const noexcept { return *m_handler; }

private:
    [[nodiscard]] CUIEqBandHandler* HandlerOfWindows() const;
    [[nodiscard]] CUIEqBandHandler& HandlerOfKind() const;

    CUIEqBandHandler* m_handler;
    // Last: it is current (GetSelectedEqBand()) only while the rest of it exists.
    common::CurrentInstance<CUISelectedEqBand> m_current{this};
};

// The service (null while there is none).
[[nodiscard]] CUISelectedEqBand* GetSelectedEqBand() noexcept;
// The current handler: the no-EQ handler while there is no service.
[[nodiscard]] CUIEqBandHandler& CurrentEqBandHandler() noexcept;
