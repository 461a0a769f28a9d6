#pragma once

// EQ graphs that follow a target channel's EQ: listener bundles per band
// bind the channel's type, gain, frequency and Q (and the HPF of input
// channels); any change of a bound parameter or of the target unbinds,
// rebinds and re-reads everything, and a change redraws after the delay.
// The 8-band graph shows a marker per band that the mouse drags.

#include "console/hmi/CHMIMouseCommander.h"
#include "console/lcd/CLCDPaneEQGraph.h"
#include "console/params/CPrmListener.h"
#include "console/params/CTargetChServer.h"
#include "console/surface/CUICtrlLock.h"

#include <array>
#include <cstdint>

class CEQGraphCalc;

namespace eq_prm {
inline constexpr std::uint32_t kInputKindFlag = 0x4;
} // namespace eq_prm

// A band's type, gain and frequency listeners.
class CPrmListenersEQ {
public:
    explicit CPrmListenersEQ(CPrmListener* parent) noexcept;
    CPrmListenersEQ(const CPrmListenersEQ&) = delete;
    CPrmListenersEQ& operator=(const CPrmListenersEQ&) = delete;
    virtual ~CPrmListenersEQ() = default;

    // ---- virtual operations, in their fixed order ----------------------------------
    // The band's values into the curve; true when the curve is dirty.
    virtual bool Update(CEQBandCurve& curve);
    // The calculator of the band type.
    [[nodiscard]] virtual const CEQGraphCalc& GetCalc();
    virtual void SetParent(CPrmListener* parent);

    // Binds gain and frequency (and the type when asked) of the band.
    virtual void Bind(CTargetChServer& server, int band, bool withType);
    virtual void Unbind();

    [[nodiscard]] CPrmListenerSub& Type() noexcept { return m_type; }
    [[nodiscard]] CPrmListenerSub& Gain() noexcept { return m_gain; }
    [[nodiscard]] CPrmListenerSub& Freq() noexcept { return m_freq; }
    // The band's type (0 while unbound); types 3 and 4 have no gain.
    [[nodiscard]] std::int32_t GetType();
    [[nodiscard]] bool HasGain() { return GetType() != 3 && GetType() != 4; }

protected:
    // The band values with the given Q.
    [[nodiscard]] SEQBandPrm ReadPrm(double q);

private:
    CPrmListenerSub m_type;
    CPrmListenerSub m_gain;
    CPrmListenerSub m_freq;
};

// With the band's Q.
class CPrmListenersEQwQ : public CPrmListenersEQ {
public:
    explicit CPrmListenersEQwQ(CPrmListener* parent) noexcept : CPrmListenersEQ(parent), m_q(parent) {}

    bool Update(CEQBandCurve& curve) override;
    void SetParent(CPrmListener* parent) override;
    void Bind(CTargetChServer& server, int band, bool withType) override;
    void Unbind() override;
    [[nodiscard]] CPrmListenerSub& Q() noexcept { return m_q; }

private:
    CPrmListenerSub m_q;
};

// The high-pass filter's on and frequency.
class CPrmListenersFLT {
public:
    explicit CPrmListenersFLT(CPrmListener* parent) noexcept : m_on(parent), m_freq(parent) {}
    virtual ~CPrmListenersFLT() = default;

    virtual bool Update(CEQBandCurve& curve);
    void Bind(CTargetChServer& server);
    void Unbind();
    [[nodiscard]] CPrmListenerSub& On() noexcept { return m_on; }
    [[nodiscard]] CPrmListenerSub& Freq() noexcept { return m_freq; }

private:
    CPrmListenerSub m_on;
    CPrmListenerSub m_freq;
};

// The value of a listener, 0 while it is bound to nothing.
[[nodiscard]] std::int32_t BoundValue(CPrmListener& listener);

// The 4-band EQ and HPF of a target channel.
class CLCDPaneEQGraphTargetCh : public CLCDPaneEQGraph, public CTargetChListener, public CPrmListener {
public:
    CLCDPaneEQGraphTargetCh(CDataStream& stream, CHMIPane* parent, CEQFreqAxis& axis, CTargetChServer* server);

    // The first draw binds and reads.
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    // A bound parameter changed.
    void OnValueChanged() override { Refresh(); }
    void OnTargetChanged() override { Refresh(); }

    // ---- virtual operations, in their fixed order ----------------------------------
    // Update; a change arms the delayed redraw.
    virtual void Refresh();
    // Unbinds, binds on the current target and re-reads; true when changed.
    virtual bool Update();

    [[nodiscard]] bool IsRebindNeeded() const noexcept { return m_rebind; }
    [[nodiscard]] CPrmListenersFLT& Hpf() noexcept { return m_hpf; }
    [[nodiscard]] CPrmListenersEQwQ& Band(int band) noexcept { return m_bands[static_cast<std::size_t>(band)]; }

private:
    bool m_rebind = true;
    bool m_on = false;
    const CEQGraphCalc* m_hpfCalc;
    CPrmListenersFLT m_hpf{this};
    std::array<CPrmListenersEQwQ, 4> m_bands{CPrmListenersEQwQ{this}, CPrmListenersEQwQ{this},
                                             CPrmListenersEQwQ{this}, CPrmListenersEQwQ{this}};
};

// Bound to the selected channel.
class CLCDPaneEQGraphSelCh : public CLCDPaneEQGraphTargetCh {
public:
    CLCDPaneEQGraphSelCh(CDataStream& stream, CHMIPane* parent, CEQFreqAxis& axis);
};

// The 8-band EQ of a target channel with draggable band markers.
class CLCDPaneEQGraph8TargetCh : public CLCDPaneEQGraph8,
                                 public CTargetChListener,
                                 public CPrmListener,
                                 public CHMIMouseTracker {
public:
    static constexpr std::uint8_t kChannelGroup = 6;
    static constexpr std::uint8_t kBusGroup = 1;
    static constexpr int kGrabMargin = 10;
    static constexpr SRect16 kMarkerRect{-3, -3, 4, 4};

    CLCDPaneEQGraph8TargetCh(CDataStream& stream, CHMIPane* parent, CEQFreqAxis& axis, CTargetChServer* server);

    // The lock follows the target; the centre row is stored.
    void ReadProperties(CHMIPaneStream& stream) override;
    // A pending rebind first; the curve; then the markers when shown.
    void DrawSelf(CHMIGraphPort& port) override;
    void OnValueChanged() override { Refresh(); }
    void OnTargetChanged() override { Refresh(); }
    void OnTrackStarted() override { StartDragBand(); }
    bool TrackTo(SPoint16 local) override { return DragBand(local); }
    void OnTrackEnded(SPoint16 /*local*/) override { EndDragBand(); }

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void Refresh();
    virtual bool Update();
    virtual bool DragBand(SPoint16 point);
    virtual void StartDragBand();
    virtual void EndDragBand() { m_dragged = -1; }

    // Computes the marker rectangles from the bound values.
    void PlaceMarkers();
    void SetShowMarkers(bool show) noexcept { m_showMarkers = show; }
    [[nodiscard]] bool IsShowMarkers() const noexcept { return m_showMarkers; }
    [[nodiscard]] const SRect16& GetMarkerRect(int band) const noexcept
    {
        return m_markers[static_cast<std::size_t>(band)];
    }
    [[nodiscard]] int GetDraggedBand() const noexcept { return m_dragged; }
    [[nodiscard]] CPrmListenersEQwQ& Band(int band) noexcept { return m_bands[static_cast<std::size_t>(band)]; }
    [[nodiscard]] CUICtrlLockTargetCh& GetEditLock() noexcept { return m_lock; }

private:
    bool m_rebind = true;
    bool m_on = false;
    std::array<CPrmListenersEQwQ, kBands> m_bands{
        CPrmListenersEQwQ{this}, CPrmListenersEQwQ{this}, CPrmListenersEQwQ{this}, CPrmListenersEQwQ{this},
        CPrmListenersEQwQ{this}, CPrmListenersEQwQ{this}, CPrmListenersEQwQ{this}, CPrmListenersEQwQ{this}};
    bool m_showMarkers = false;
    int m_centre = 0;
    std::array<SRect16, kBands> m_markers{};
    int m_dragged = -1;
    SPoint16 m_grabOffset{0, 0};
    CUICtrlLockTargetCh m_lock;
};

// Bound to the selected channel.
class CLCDPaneEQGraph8SelCh : public CLCDPaneEQGraph8TargetCh {
public:
    CLCDPaneEQGraph8SelCh(CDataStream& stream, CHMIPane* parent, CEQFreqAxis& axis);
};
