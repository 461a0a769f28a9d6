#pragma once

// A set of FX EDIT pages that owns its streams and panel drawings, and keeps
// each page registered in the page table while the set lives.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDPaneVImg.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CHMIValueStepper;

class CFxPageSet {
public:
    CFxPageSet() = default;
    CFxPageSet(const CFxPageSet&) = delete;
    CFxPageSet& operator=(const CFxPageSet&) = delete;
    ~CFxPageSet() { UnregisterAll(); }

    // The drawing the builder wrote, kept for the set's life.
    [[nodiscard]] const SHMIDrawScript* Keep(CHMIDrawScriptBuilder& drawing);
    // The page the builder wrote, registered as (type, page).
    bool Register(int type, int page, CHMILayoutBuilder& builder);
    // Every page of the set still registered is removed from the table.
    void UnregisterAll() noexcept;

private:
    struct SEntry {
        int type;
        int page;
        std::unique_ptr<CHMILayout> layout;
    };
    std::vector<std::unique_ptr<CHMIDrawScriptData>> m_drawings;
    std::vector<SEntry> m_pages;
};

// The skeleton every page shares: the framed page background, the pane at
// (3, 3) and the panel pane at (x, y) in colour 67 with the panel drawing
// first (a page with a title pane before its panel gives none and writes
// both). The caller writes the controls, then closes with EndFxPageSkeleton.
void BeginFxPageSkeleton(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, const SHMIDrawScript* panel);
void EndFxPageSkeleton(CHMILayoutBuilder& b);

// An on/off button at (x, y) with its label, lit in colour code 2 while
// parameter n is on; pressing it toggles n.
void WriteFxSwitchButton(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, const char* label, int n);

// A radio button of parameter n at (x, y) of its box, writing its value.
struct SFxRadio {
    std::int16_t x;
    std::int16_t y;
    const char* label;
    std::int8_t value;
};
// A selection box at (x, y), width x height, with its caption (or none)
// holding radio buttons of parameter n.
void WriteFxRadioBox(CHMILayoutBuilder& b, const SRect16& box, const char* caption, int n,
    std::span<const SFxRadio> radios);

// A framed parameter cell at (x, y), 120 x 42: the dial at (x + 5, y + 6)
// and the wide value box to its right, on parameter n of the edited unit.
void WriteFxParamCell(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, int n, CHMIValueStepper* stepper);

// The EQ page with fixed shelving outer bands; the first parameter is the
// EQ switch, then ATT, then LO GAIN, LO FREQ (after its TYPE and Q) and on.
// The drawing is the shared shelving EQ panel.
void WriteFxShelfEqPage(CHMILayoutBuilder& b, const SHMIDrawScript* panel, int first);
// The shelving EQ panel: the title and the four band titles.
void WriteFxShelfEqPanel(CHMIDrawScriptBuilder& d);

// A parameter knob of a row: value box x, parameter, gain stepping, and the
// side (2 left, 3 right) from which the cursor stays put, -1 for none.
struct SFxRowKnob {
    std::int16_t x;
    int param;
    bool gain;
    std::int8_t stay = -1;
    HMIElementFn box = nullptr; // another value box kind with the same record
};
inline constexpr std::int8_t kFxStayLeft = 2;
inline constexpr std::int8_t kFxStayRight = 3;
// A row pane at (x, y) of knobs at dialY with their value boxes 30 lower.
void WriteFxKnobRow(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, std::span<const SFxRowKnob> knobs,
    std::int16_t dialY = 38);
// Sets the current cursor's neighbour on that side to an id no cursor of
// FX EDIT carries, so that the cursor stays put there.
void WriteFxStay(CHMILayoutBuilder& b, std::int8_t side);

// A reverb panel: the title, the reverb box over the four lower boxes
// (standard, standard, narrow, and MIX of the given width) and their titles.
struct SFxReverbPanel {
    const char* title;
    std::int16_t left;
    std::int16_t right;
    std::int16_t mixWidth;
    std::int16_t mixCentre;
};
void WriteFxReverbPanel(CHMIDrawScriptBuilder& d, const SFxReverbPanel& panel);

// The stereo reverb pages (REVERB and EQ).
void WriteStReverbPages(CFxPageSet& set);

// The LONG DELAY page, and the displayed time of its tap (0 left, 1 right,
// 2 feedback) that the tap's box and knob share.
void WriteLongDelayPage(CFxPageSet& set);
[[nodiscard]] std::int32_t& LongDelayValueCell(int tap) noexcept;

// The St.CHORUS, St.FLANGER and St.PHASER pages.
void WriteModulationPages(CFxPageSet& set);

// The REVERB+GATE pages (REVERB, EQ and GATE).
void WriteReverbGatePages(CFxPageSet& set);
