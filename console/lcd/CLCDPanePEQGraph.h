#pragma once

// Parametric-EQ graphs: the summed response of eight bands as a filled area
// between the 0 dB row and the curve (+-20 dB over the height), over a
// logarithmic frequency grid, with a marker per band. The large and medium
// graphs let the mouse drag a band marker to change its frequency and
// gain. Subclasses supply and take the band settings.

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIMouseCommander.h"
#include "console/hmi/CHMIPane.h"
#include "console/lcd/CEQBandCurve.h"
#include "console/lcd/CEQFreqAxis.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/runtime/CHMIPeriodical.h"

#include <array>
#include <cstdint>
#include <span>

class CHMICtrlLock;

// One band as the subclass gives it: Hz, dB, Q, band type (0 peaking,
// 1 low shelf, 2 high shelf, 3 LPF1, 4 HPF1, 5 LPF2, 6 HPF2, 7 BPF,
// 8 notch, other: flat) and the on flag.
struct SPEQBandParams {
    CFix15 freq = CFix15::FromInt(1000);
    CFix15 gain = CFix15::FromInt(0);
    CFix15 q = CFix15::FromInt(1);
    std::int32_t type = 0;
    bool on = false;
};

class CLCDPanePEQGraph : public CHMIPane {
public:
    static constexpr int kBands = 8;
    static constexpr std::uint8_t kCurveColor = 134;
    static constexpr std::uint8_t kBackColor = 0;
    static constexpr std::uint8_t kGridColor = 17;
    static constexpr std::int32_t kRedrawTicks = 20;
    static constexpr double kRangeDb = 20.0;

    // Record: the pane position; the size is the kind's.
    CLCDPanePEQGraph(CDataStream& stream, CHMIPane* parent, std::int16_t width, std::int16_t height,
                     CEQFreqAxis& axis);
    // The delayed redraw stops with the pane.
    ~CLCDPanePEQGraph() override;

    // Computes the 0 dB row, the scale and the frequency lines.
    void ReadProperties(CHMIPaneStream& stream) override;
    // A pending update first; the curve (re-rendered when a band changed)
    // unless the delayed redraw is counting down; the scale on top.
    void DrawSelf(CHMIGraphPort& port) override;

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void DrawScale(CHMIGraphPort& /*port*/) {}
    virtual void RenderCurve();
    virtual void GetBandParams(int band, SPEQBandParams& params) = 0;
    virtual void SetBandParams(int /*band*/, const SPEQBandParams& /*params*/) {}

    // Reads the bands; a change arms the delayed redraw.
    void UpdateCurves();
    // The column of a frequency and the row of a gain.
    [[nodiscard]] int ColumnOf(CFix15 hz) const;
    [[nodiscard]] int RowOf(double db) const;

    [[nodiscard]] int GetZeroRow() const noexcept { return m_zeroRow; }
    [[nodiscard]] double GetScale() const noexcept { return m_scale; }
    [[nodiscard]] const CHMIGraphDevice1& GetImage() noexcept { return m_image.Device1(); }
    [[nodiscard]] bool IsRedrawCounting() const noexcept { return m_delay.IsCounting(); }
    [[nodiscard]] CEQFreqAxis& GetAxis() const noexcept { return m_axis; }
    [[nodiscard]] bool IsBandOn(int band) const noexcept { return m_on[static_cast<std::size_t>(band)]; }
    // Asks before a drag (null: never locked).
    void SetEditLock(CHMICtrlLock* lock) noexcept { m_lock = lock; }

protected:
    // Copies every band record in; true when any band changed.
    bool UpdateBands();
    [[nodiscard]] CHMICtrlLock* GetEditLock() const noexcept { return m_lock; }
    [[nodiscard]] SPEQBandParams& Record(int band) noexcept { return m_records[static_cast<std::size_t>(band)]; }

private:
    // Asks for the delayed draw; draws at once when no service would count down.
    void ArmDelayedDraw();

    CEQFreqAxis& m_axis;
    std::array<CEQBandCurve, kBands> m_curves;
    std::array<bool, kBands> m_on{};
    std::array<bool, kBands> m_changed{};
    std::array<SPEQBandParams, kBands> m_records{};
    CHMIOffScreen1 m_image;
    CLCDDelayPaneDraw m_delay;  // draws the pane once, 20 ticks after the first request
    SPoint16 m_blitOffset{0, 0};
    int m_zeroRow = 0;
    double m_scale = 1.0;
    bool m_updatePending = true;
    bool m_redrawNeeded = false;
    CHMICtrlLock* m_lock = nullptr;
};

// The large graph: 617 x 161, nine level lines, ten frequency lines,
// markers, mouse drag.
class CLCDPanePEQGraphL : public CLCDPanePEQGraph, public CHMIMouseTracker {
public:
    static constexpr int kGrabMargin = 10;

    CLCDPanePEQGraphL(CDataStream& stream, CHMIPane* parent);
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawScale(CHMIGraphPort& port) override;
    virtual void DrawLevelLines(CHMIGraphPort& port);

    // Grabs the band whose marker is nearest the press, when near enough.
    void OnTrackStarted() override;
    bool TrackTo(SPoint16 local) override;
    void OnTrackEnded(SPoint16 /*local*/) override { m_grabbed = -1; }

    [[nodiscard]] int GetGrabbedBand() const noexcept { return m_grabbed; }
    [[nodiscard]] const SRect16& GetMarkerRect(int band) const noexcept
    {
        return m_markers[static_cast<std::size_t>(band)];
    }
    // Lays out the markers from the current band records.
    void PlaceMarkers();

protected:
    CLCDPanePEQGraphL(CDataStream& stream, CHMIPane* parent, std::int16_t height, int levelDivisions);

private:
    int m_levelDivisions;
    std::array<int, 10> m_freqLines{};
    std::array<SRect16, kBands> m_markers{};
    int m_grabbed = -1;
    SPoint16 m_grabOffset{0, 0};
};

// The medium graph: 617 x 41, five level lines.
class CLCDPanePEQGraphM : public CLCDPanePEQGraphL {
public:
    CLCDPanePEQGraphM(CDataStream& stream, CHMIPane* parent);
};

// The small graph: 269 x 39, three level lines, eight frequency lines, no
// markers, no mouse.
class CLCDPanePEQGraphS : public CLCDPanePEQGraph {
public:
    CLCDPanePEQGraphS(CDataStream& stream, CHMIPane* parent);
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawScale(CHMIGraphPort& port) override;

private:
    std::array<int, 8> m_freqLines{};
};

// The 7 x 7 marker of a band (1 to 4 hollow, 5 to 8 filled), bit 7 leftmost.
[[nodiscard]] std::span<const std::uint8_t, 7> PEQMarkerRows(int band) noexcept;
// Draws that marker in the pen colour with its top-left at (left, top).
void DrawPEQMarker(CHMIGraphPort& port, int left, int top, int band);
