#pragma once

// The window base of the editing popups whose graphic-EQ bands can go onto
// the console faders (GEQ EDIT, FX EDIT). While such a popup is in front it
// decides what drives the console strips: the first active on-fader handler
// that one of its panes registered, else nothing (the console's own strip
// handling stays). The fader law that maps a band's gain onto the 0..255
// fader scale lives here too, shared by every band-on-fader binding.

#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/SPrmDesc.h"
#include "console/runtime/CObjList.h"
#include "console/surface/CUIPanelChHandler.h"

#include <cstdint>

class CHMICtrlLock;
class CLCDWinPopupGeqFader;

// Told when the on-fader state may have changed; nothing announces through
// it yet, so it only keeps its members in one list.
class CUIGeqOnFaderListener : public CObjLinker<CUIGeqOnFaderListener> {
public:
    CUIGeqOnFaderListener() noexcept;
    CUIGeqOnFaderListener(const CUIGeqOnFaderListener&) = delete;
    CUIGeqOnFaderListener& operator=(const CUIGeqOnFaderListener&) = delete;
    virtual ~CUIGeqOnFaderListener();
    virtual void OnGeqOnFaderChanged() {}
};

// The five strip handlers in one object (the SEL, SOLO and MUTE parts keep
// their operations apart). Built inside a pane, it joins the list of the
// GEQ fader popup that owns the pane (none: it never becomes active) and
// leaves it when it goes.
class CFxEditOnFaderHandler : public CUIPanelChStripSelPart,
                              public CUIPanelChStripSoloPart,
                              public CUIPanelChStripMutePart,
                              public CUIPanelFaderHandler,
                              public CUIPanelChMeterHandler,
                              public CObjLinker<CFxEditOnFaderHandler> {
public:
    explicit CFxEditOnFaderHandler(CHMIPane* pane);
    ~CFxEditOnFaderHandler() override;

    [[nodiscard]] virtual bool IsActive() { return false; }
    [[nodiscard]] virtual bool IsBandOnFader(int /*band*/) { return false; }

    [[nodiscard]] CLCDWinPopupGeqFader* GetOwner() const noexcept { return m_owner; }

private:
    CLCDWinPopupGeqFader* m_owner;
};

class CLCDWinPopupGeqFader : public CLCDWindowPopup, public CUIGeqOnFaderListener {
public:
    explicit CLCDWinPopupGeqFader(CDataStream& stream) : CLCDWindowPopup(stream) {}
    ~CLCDWinPopupGeqFader() override;

    // The nearest GEQ fader popup among the pane's ancestors (the pane itself included).
    [[nodiscard]] static CLCDWinPopupGeqFader* OwnerOf(CHMIPane* pane);

    void RegisterOnFaderHandler(CFxEditOnFaderHandler& handler);
    void UnregisterOnFaderHandler(CFxEditOnFaderHandler& handler);
    // The first registered handler that is active, or none.
    [[nodiscard]] CFxEditOnFaderHandler* ActiveOnFaderHandler();

    [[nodiscard]] CUIPanelChSelHandler* GetSelHandler() override;
    [[nodiscard]] CUIPanelChSoloHandler* GetSoloHandler() override;
    [[nodiscard]] CUIPanelChMuteHandler* GetMuteHandler() override;
    [[nodiscard]] CUIPanelFaderHandler* GetFaderHandler() override;
    [[nodiscard]] CUIPanelChMeterHandler* GetMeterHandler() override;

    // ---- what the kinds answer ----------------------------------------------------------
    // The address of band 0..30 of the unit being edited.
    [[nodiscard]] virtual prm::Address BandParamAddress(int band) = 0;
    // The lock every band control and band binding of the window uses.
    [[nodiscard]] virtual CHMICtrlLock* GetBandLock() = 0;
    // Whether the window itself is the strip-handler set.
    [[nodiscard]] virtual bool UsesWindowBands() { return true; }

private:
    CObjAnchor<CFxEditOnFaderHandler> m_handlers;
};

namespace geq_fader {
inline constexpr int kPivot = 127;
inline constexpr int kTop = 255;
inline constexpr int kBands = 31;
// The system switch of the half-decibel snap.
inline constexpr prm::Address kHalfDbStep = 0x17000027;
} // namespace geq_fader

// The toolkit's rounding map of x from [lo, hi] onto [first, last].
[[nodiscard]] std::int32_t MapValueRounded(std::int32_t x, std::int32_t lo, std::int32_t hi, std::int32_t first,
                                           std::int32_t last) noexcept;
// A gain in [minimum, maximum] on the fader scale: 0 sits on the pivot 127,
// each side maps linearly onto its half.
[[nodiscard]] std::int32_t GeqGainToFader(std::int32_t value, std::int32_t minimum, std::int32_t maximum) noexcept;
[[nodiscard]] std::int32_t GeqFaderToGain(std::int32_t position, std::int32_t minimum, std::int32_t maximum) noexcept;
// Truncated toward zero to a multiple of 0.5 dB (5 in tenths).
[[nodiscard]] constexpr std::int32_t SnapHalfDb(std::int32_t value) noexcept { return 5 * (value / 5); }
// The 31 band labels, "20" to "20k"; null outside 0..30.
[[nodiscard]] const char* GeqBandLabel(int band) noexcept;
