#pragma once

// LCD faders and pan faders: a knob picture that moves over a background
// along a travel, with an optional level line or pan bar. The fader maps the
// control's stepper index linearly onto its travel, so the law is the
// stepper's. A drag moves the index by the distance from the press point;
// a host control-click resets the control to its default.

#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CLCDPaneCtrlHolder.h"
#include "console/lcd/CLCDSubDispPrmDraw.h"

#include <cstdint>

struct SHMIPackedImage;
struct SLCDFaderGeometry;

class CLCDPaneFader : public CLCDPaneCtrlHolder, public CLCDMouseTracker {
public:
    static constexpr std::uint8_t kLevelColor = 93;

    // Reads the control-holder record only.
    CLCDPaneFader(CDataStream& stream, CHMIPane* parent);

    // Background, then level and knob.
    void DrawSelf(CHMIGraphPort& port) override;
    void OnControlChanged(std::int32_t index) override;
    void RefreshPane() override { Redraw(); }
    // The travel rectangle at the pane's place on the LCD takes the press.
    bool HitTest(SPoint16 point) override;
    void OnTrackStarted() override { StartDrag(); }
    bool TrackTo(SPoint16 local) override { return Drag(local); }

    // ---- virtual operations, in their fixed order ----------------------------------
    [[nodiscard]] virtual SPoint16 ValueToPosition(std::int32_t index, std::int32_t lo, std::int32_t hi) = 0;
    virtual void DrawBackground(CHMIGraphPort& port);
    virtual void DrawLevel(CHMIGraphPort& /*port*/, SPoint16 /*knob*/) {}
    virtual void DrawKnobAt(CHMIGraphPort& port, SPoint16 knob);
    // The whole pane draws again.
    virtual void Redraw() { RequestRedraw(); }
    virtual void DrawKnob(CHMIGraphPort& port);
    virtual void RestoreBackground(CHMIGraphPort& port) { DrawBackground(port); }
    // 0 for a single-value range; else travel x (index - lo) / (hi - lo),
    // kept inside 0 .. travel length.
    [[nodiscard]] virtual std::int32_t ValueToOffset(std::int32_t index, std::int32_t lo, std::int32_t hi,
                                                     std::int32_t travel);
    virtual void StartDrag() = 0;
    virtual bool Drag(SPoint16 point) = 0;

    // ---- geometry -------------------------------------------------------------------
    [[nodiscard]] const SRect16& GetTravelRect() const noexcept { return m_travel; }
    [[nodiscard]] const SRect16& GetLevelRect() const noexcept { return m_level; }
    [[nodiscard]] std::int32_t GetTravelLength() const noexcept { return m_travelLength; }
    [[nodiscard]] std::int32_t GetKnobExtent() const noexcept { return m_extent; }
    [[nodiscard]] std::int32_t GetHalfExtent() const noexcept { return (m_extent - 1) / 2; }
    [[nodiscard]] std::uint8_t GetLevelColor() const noexcept { return m_levelColor; }
    // The knob of the control's current index.
    [[nodiscard]] SPoint16 GetKnobPosition();
    [[nodiscard]] std::int32_t GetDragStartIndex() const noexcept { return m_startIndex; }
    // The knob moves along x.
    [[nodiscard]] virtual bool IsHorizontal() const { return false; }

protected:
    // The sized kinds fix size, pictures and rectangles; the extent is the
    // knob's width (horizontal) or height (vertical).
    void ApplyGeometry(const SLCDFaderGeometry& geometry);
    void SetTravelLength(std::int32_t length) noexcept { m_travelLength = length; }
    [[nodiscard]] const SHMIPackedImage* GetBackgroundImage() const noexcept { return m_background; }
    // The press: a control-click resets and ends the drag; a press beside
    // the knob (its coordinate along the travel outside knob .. knob +
    // extent) ends it; else the drag starts from the current index. The
    // LCD cursor moves here in every case.
    void BeginDrag(bool horizontal);
    // The index the drag has reached: start + moved x range / travel.
    void DragBy(std::int32_t moved);
    [[nodiscard]] static SPoint16 PressPoint();

private:
    const SHMIPackedImage* m_knob = nullptr;
    const SHMIPackedImage* m_background = nullptr;
    std::int32_t m_extent = 0;
    SRect16 m_travel{};
    std::int32_t m_travelLength = 0;
    std::uint8_t m_levelColor = kLevelColor;
    SRect16 m_level{};
    std::int32_t m_startIndex = 0;
};

// The knob moves from left (the minimum) to right.
class CLCDPaneFaderH : public CLCDPaneFader {
public:
    using CLCDPaneFader::CLCDPaneFader;
    // Travel length = travel width - knob width.
    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] SPoint16 ValueToPosition(std::int32_t index, std::int32_t lo, std::int32_t hi) override;
    // The level fills from its left edge to the knob's right edge.
    void DrawLevel(CHMIGraphPort& port, SPoint16 knob) override;
    void StartDrag() override { BeginDrag(true); }
    [[nodiscard]] bool IsHorizontal() const override { return true; }
    bool Drag(SPoint16 point) override;
};

// The knob moves from bottom (the minimum) to top.
class CLCDPaneFaderV : public CLCDPaneFader {
public:
    using CLCDPaneFader::CLCDPaneFader;
    // Travel length = travel height - knob height.
    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] SPoint16 ValueToPosition(std::int32_t index, std::int32_t lo, std::int32_t hi) override;
    // A line below the knob down to the level's bottom.
    void DrawLevel(CHMIGraphPort& port, SPoint16 knob) override;
    void StartDrag() override { BeginDrag(false); }
    bool Drag(SPoint16 point) override;
};

// ---- the sized faders -------------------------------------------------------------------

// The fixed geometry of a fader kind: pane size, pictures (no background:
// the kind draws its own), travel and level rectangles.
struct SLCDFaderGeometry {
    std::int16_t width;
    std::int16_t height;
    const SHMIPackedImage& (*knob)();
    const SHMIPackedImage& (*background)();
    SRect16 travel;
    SRect16 level;
};
extern const SLCDFaderGeometry kLCDFaderVM;    // 31 x 160, travel 127
extern const SLCDFaderGeometry kLCDFaderVS;    // 21 x 85, travel 63
extern const SLCDFaderGeometry kLCDFaderVSS;   // 15 x 41, travel 31
extern const SLCDFaderGeometry kLCDFaderGEqVM; // 18 x 90, travel 60, no level
extern const SLCDFaderGeometry kLCDFaderGEqVS; // 9 x 38, travel 30, no level
extern const SLCDFaderGeometry kLCDFaderPanHS; // 54 x 14, travel 30
extern const SLCDFaderGeometry kLCDFaderPanHM; // 160 x 19, travel 127

// A fader of one fixed geometry along an axis (CLCDPaneFaderH or V).
template <class Axis, const SLCDFaderGeometry& Geometry>
class CLCDPaneFaderSized : public Axis {
public:
    CLCDPaneFaderSized(CDataStream& stream, CHMIPane* parent) : Axis(stream, parent) { this->ApplyGeometry(Geometry); }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneFaderSized>(stream, parent);
    }
};
using CLCDPaneFaderVM = CLCDPaneFaderSized<CLCDPaneFaderV, kLCDFaderVM>;
using CLCDPaneFaderVS = CLCDPaneFaderSized<CLCDPaneFaderV, kLCDFaderVS>;
using CLCDPaneFaderVSS = CLCDPaneFaderSized<CLCDPaneFaderV, kLCDFaderVSS>;
using CLCDPaneFaderGEqVM = CLCDPaneFaderSized<CLCDPaneFaderV, kLCDFaderGEqVM>;
using CLCDPaneFaderGEqVS = CLCDPaneFaderSized<CLCDPaneFaderV, kLCDFaderGEqVS>;

// A fader that takes the LCD cursor: a press focuses it.
template <class Fader>
class CLCDCrsFader : public Fader, public CLCDCursorFrame {
public:
    CLCDCrsFader(CDataStream& stream, CHMIPane* parent) : Fader(stream, parent), CLCDCursorFrame(this, this)
    {
        this->SetTargetCursor(this);
        HMIBuildContext().pane = this;
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsFader>(stream, parent);
    }
};
using CLCDCrsFaderVM = CLCDCrsFader<CLCDPaneFaderVM>;
using CLCDCrsFaderVS = CLCDCrsFader<CLCDPaneFaderVS>;

// The GEQ band fader with the cursor: the sub display shows "<label>Hz
// GAIN" and the gain in 0.1 dB steps.
class CLCDCrsFaderGEqVM : public CLCDCrsFader<CLCDPaneFaderGEqVM>, public CLCDSubDispPrmDraw {
public:
    static constexpr const char* kUnit = "Hz ";
    static constexpr const char* kName = "GAIN";

    CLCDCrsFaderGEqVM(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsFaderGEqVM>(stream, parent);
    }
    // The band's frequency text.
    void InitSubDispLabel(const char* label) noexcept { SetCaption(label); }
    void DrawName(CHMIGraphPort& port) override;
};

// The pan faders: the bar runs between the groove centre and the knob.
class CLCDCrsFaderPanH : public CLCDPaneFaderH, public CLCDCursorFrame {
public:
    CLCDCrsFaderPanH(CDataStream& stream, CHMIPane* parent);
    void DrawLevel(CHMIGraphPort& port, SPoint16 knob) override;
};

// 54 x 14 over one of two 50 x 14 backgrounds (the second on back colour 71).
class CLCDCrsFaderPanHS : public CLCDCrsFaderPanH {
public:
    static constexpr int kAltBackColor = 71;

    CLCDCrsFaderPanHS(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsFaderPanHS>(stream, parent);
    }
    // The first or second background by the back colour.
    void DrawBackground(CHMIGraphPort& port) override;
};

// 160 x 19 with a drawn background: L and R, the centre mark and a groove.
class CLCDCrsFaderPanHM : public CLCDCrsFaderPanH {
public:
    static constexpr int kCentreX = 79;

    CLCDCrsFaderPanHM(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsFaderPanHM>(stream, parent);
    }
    void DrawBackground(CHMIGraphPort& port) override;
};

// ---- pictures -------------------------------------------------------------------------
// Drawn once by our own code in the LCD palette; backgrounds opaque.
namespace lcd_fader {
[[nodiscard]] const SHMIPackedImage& KnobM();      // 15 x 22 (VM, VS, GEqVM)
[[nodiscard]] const SHMIPackedImage& KnobSS();     // 15 x 10
[[nodiscard]] const SHMIPackedImage& KnobGEqVS();  // 9 x 8
[[nodiscard]] const SHMIPackedImage& KnobPanHS();  // 6 x 12
[[nodiscard]] const SHMIPackedImage& KnobPanHM();  // 12 x 17
[[nodiscard]] const SHMIPackedImage& BackVM();     // 31 x 160
[[nodiscard]] const SHMIPackedImage& BackVS();     // 21 x 85
[[nodiscard]] const SHMIPackedImage& BackVSS();    // 15 x 41
[[nodiscard]] const SHMIPackedImage& BackGEqVM();  // 18 x 90
[[nodiscard]] const SHMIPackedImage& BackGEqVS();  // 9 x 38
[[nodiscard]] const SHMIPackedImage& BackPanHS(bool alternative);  // 50 x 14
// The groove cap of the drawn pan background, 2 x 6 (rows 0-2 left, 3-5 right).
[[nodiscard]] const SHMIPackedImage& PanHMCap();
} // namespace lcd_fader
