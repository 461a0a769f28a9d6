#pragma once

// EQ and filter response graphs of the channel screens: each pane keeps one
// curve per band on a shared frequency axis, sums them column by column and
// fills the sum around a 0 dB centre row (half the height is 20 dB) into a
// 1-bit image, which it copies into the LCD port in the curve colour. Draws
// are held back 20 ms after a change so that bursts of changes render once.
// The scale drawer adds the dotted decade grid; a draw script gives the
// frequency labels.

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIPane.h"
#include "console/lcd/CEQBandCurve.h"
#include "console/lcd/CEQFreqAxis.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/params/CPrmListener.h"

#include <array>
#include <cstdint>
#include <span>

// (The reserved-looking `_` prefix of the family's base is dropped.)
class CLCDPaneEQGraphBase : public CHMIPaneRect {
public:
    static constexpr std::uint8_t kCurveColor = 134;
    static constexpr std::uint8_t kOffColor = 6;
    static constexpr std::uint8_t kBackColor = 0;
    static constexpr std::uint8_t kTransparent = 255;
    static constexpr std::int32_t kRedrawTicks = 2; // 20 ms
    static constexpr int kRangeDb = 20;

    // Record: position and size. The image takes the pane's size and the
    // axis one point per column; redraws wait the given periodical ticks.
    CLCDPaneEQGraphBase(CDataStream& stream, CHMIPane* parent, CEQFreqAxis& axis,
                        std::int32_t redrawTicks = kRedrawTicks);

    // The underlay and the curve unless the delayed redraw is counting down
    // (rendered first when it changed), then the overlay.
    void DrawSelf(CHMIGraphPort& port) override;
    // Arms the delayed redraw instead of drawing at once (at once while no
    // service runs the delay).
    void RequestRedraw() override;

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void DrawOverlay(CHMIGraphPort& /*port*/) {}
    virtual void RenderCurve() { RenderInto(m_image.Device1()); }
    [[nodiscard]] virtual CFix15 GetColumnValue(std::int32_t column) = 0;
    [[nodiscard]] virtual bool IsCurveChanged() = 0;
    // Drawn before the curve; true when it drew, and the curve's clear
    // pixels then leave the drawing visible instead of painting the back colour.
    virtual bool DrawUnderlay(CHMIGraphPort& /*port*/) { return false; }

    // The row of a value in an image whose centre row is `half`: above it
    // for boosts, below it for cuts, half the height per 20 dB.
    [[nodiscard]] static int ResponseRow(CFix15 value, int half) noexcept;

    [[nodiscard]] CHMIGraphDevice1& GetImage() noexcept { return m_image.Device1(); }
    [[nodiscard]] CEQFreqAxis& GetAxis() const noexcept { return m_axis; }
    [[nodiscard]] bool IsRedrawCounting() const noexcept { return m_delay.IsCounting(); }
    void ArmRedraw() { m_delay.Arm(); }
    [[nodiscard]] std::uint8_t GetCurveColor() const noexcept { return m_curveColor; }
    void SetCurveColor(std::uint8_t color) noexcept { m_curveColor = color; }
    void SetDirty() noexcept { m_dirty = true; }
    [[nodiscard]] std::uint8_t GetGraphBackColor() const noexcept { return m_backColor; }

protected:
    // Clears the image and fills one response row per column.
    void RenderInto(CHMIGraphDevice1& image);
    // Copies an image (all of it) at the copy position: set pixels in the
    // pen, clear ones in the background colour (255: left as they are).
    void CopyImage(CHMIOffScreen1& image, CHMIGraphPort& port, std::uint8_t pen, std::uint8_t back);
    [[nodiscard]] CHMIOffScreen1& MainImage() noexcept { return m_image; }
    // Where the images land in the pane (the origin unless moved).
    void SetImageOrigin(SPoint16 origin) noexcept { m_copyAt = origin; }

private:
    CEQFreqAxis& m_axis;
    CHMIOffScreen1 m_image;
    CLCDDelayPaneDraw m_delay;
    SPoint16 m_copyAt{0, 0};
    std::uint8_t m_curveColor = kCurveColor;
    std::uint8_t m_backColor = kBackColor;
    bool m_dirty = true;
};

// The 4-band channel EQ with its high-pass filter: curves HPF, LO, LO-MID,
// HI-MID, HI. With the HPF drawn apart the bands go into the main image and
// the HPF into a second one, copied over it in the curve colour.
class CLCDPaneEQGraph : public CLCDPaneEQGraphBase {
public:
    enum ECurve { kHpf, kLo, kLoMid, kHiMid, kHi, kCurves };
    enum class ESum { kAll, kBands, kHpfOnly };

    CLCDPaneEQGraph(CDataStream& stream, CHMIPane* parent, CEQFreqAxis& axis,
                    std::int32_t redrawTicks = kRedrawTicks);

    // The base drawing, then the HPF image when it is drawn apart.
    void DrawSelf(CHMIGraphPort& port) override;
    void RenderCurve() override;
    [[nodiscard]] CFix15 GetColumnValue(std::int32_t column) override;
    [[nodiscard]] bool IsCurveChanged() override;

    [[nodiscard]] CEQBandCurve& Curve(int curve) noexcept { return m_curves[static_cast<std::size_t>(curve)]; }
    [[nodiscard]] bool IsHpfApart() const noexcept { return m_hpfApart; }
    void SetHpfApart(bool apart) noexcept { m_hpfApart = apart; }
    [[nodiscard]] CHMIGraphDevice1& GetHpfImage() noexcept { return m_hpfImage.Device1(); }

private:
    std::array<CEQBandCurve, kCurves> m_curves;
    CHMIOffScreen1 m_hpfImage;
    ESum m_sum = ESum::kAll;
    bool m_hpfApart = false;
};

// The 8-band EQ of the outputs.
class CLCDPaneEQGraph8 : public CLCDPaneEQGraphBase {
public:
    static constexpr int kBands = 8;

    CLCDPaneEQGraph8(CDataStream& stream, CHMIPane* parent, CEQFreqAxis& axis);

    [[nodiscard]] CFix15 GetColumnValue(std::int32_t column) override;
    [[nodiscard]] bool IsCurveChanged() override;
    [[nodiscard]] CEQBandCurve& Curve(int band) noexcept { return m_curves[static_cast<std::size_t>(band)]; }

private:
    std::array<CEQBandCurve, kBands> m_curves;
};

// The key-in filter of the dynamics: one curve whose on, type, frequency and
// Q the screen binds; a band-pass is drawn with its peak at 0 dB.
class CLCDPaneKeyInFltGraph : public CLCDPaneEQGraphBase, public CPrmListener {
public:
    static constexpr std::int32_t kTypeHpf = 0;
    static constexpr std::int32_t kTypeBpf = 2;
    static constexpr std::int32_t kTypeLpf = 3;

    CLCDPaneKeyInFltGraph(CDataStream& stream, CHMIPane* parent, CEQFreqAxis& axis);

    // Reads what is bound.
    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] CFix15 GetColumnValue(std::int32_t column) override;
    [[nodiscard]] bool IsCurveChanged() override { return m_curve.IsDirty(); }
    // A bound parameter changed: read again and redraw after the delay.
    void OnValueChanged() override;

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void Refresh();
    // Re-reads the listeners; true when the curve changed.
    virtual bool Update();

    [[nodiscard]] CPrmListenerSub& OnListener() noexcept { return m_on; }
    [[nodiscard]] CPrmListenerSub& TypeListener() noexcept { return m_type; }
    [[nodiscard]] CPrmListenerSub& FreqListener() noexcept { return m_freq; }
    [[nodiscard]] CPrmListenerSub& QListener() noexcept { return m_q; }
    [[nodiscard]] CFix15 GetLevelOffset() const noexcept { return m_levelOffset; }
    [[nodiscard]] CEQBandCurve& Curve() noexcept { return m_curve; }

private:
    CEQBandCurve m_curve;
    CFix15 m_levelOffset = CFix15::FromInt(0);
    CPrmListenerSub m_on{this};
    CPrmListenerSub m_type{this};
    CPrmListenerSub m_freq{this};
    CPrmListenerSub m_q{this};
};

// The dotted grid under a graph: horizontal lines of every other pixel, and
// vertical lines of every other row at the grid columns.
class CLCDGraphScaleDraw {
public:
    static constexpr int kMaxColumns = 8;
    static constexpr std::uint8_t kGridColor = 17;

    CLCDGraphScaleDraw() noexcept;
    virtual ~CLCDGraphScaleDraw() = default;

    virtual void SetWidth(int width) = 0;
    // n horizontal lines at y = i x h / (n - 1), from -margin to w + margin
    // + 1; then the grid columns from y = 1 to h - 1.
    void Draw(CHMIGraphPort& port, int width, int height, int lines) const;

    void SetMargin(int margin) noexcept { m_margin = margin; }
    void SetSecond(int value) noexcept { m_second = value; }
    [[nodiscard]] std::span<const int, kMaxColumns> GetColumns() const noexcept { return m_columns; }

protected:
    std::array<int, kMaxColumns> m_columns;

private:
    const SFillPattern* m_hPattern;
    const SFillPattern* m_vPattern;
    int m_margin = 0;
    int m_second = 0;
};

// The decades of the 20 Hz .. 20 kHz axis: 20, 100, 1k, 10k and 20k.
class CLCDGraphScaleDraw5 : public CLCDGraphScaleDraw {
public:
    void SetWidth(int width) override;
};

// "20", "100", "1k", "10k", "20k" under a graph.
[[nodiscard]] const SHMIDrawScript& EqFreqLabelScript() noexcept;
