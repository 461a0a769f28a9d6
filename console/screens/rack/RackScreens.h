#pragma once

// The EFFECTS screen (tabs FX 1-4 and GEQ 1-4) and the EXTERNAL INSERT
// screen: their streams and scripts, the tab memorizer, the three cursor
// memories and the panel keys 258 and 259, built once by the console's
// start-up.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDTabScreenMemorizer.h"

#include <array>
#include <cstdint>
#include <memory>

class CHMIFKeyCmdr;
class CHMILayoutBuilder;
class CUIScrKeyHandler;
class CUIActionKeyHandler;

namespace rack_screen {
inline constexpr std::int16_t kEffectsKey = 258;
inline constexpr std::int16_t kExtInsKey = 259;
inline constexpr std::int16_t kEffectsLed = 2;
inline constexpr std::int16_t kExtInsLed = 3;
} // namespace rack_screen

// Selects effect unit n (side -1, listeners told) and opens FX EDIT when it
// is installed; true when a window opened.
bool EditFx(int unit);
// Selects GEQ n and opens GEQ EDIT when it is installed.
bool EditGeq(int unit);

// Opens the EFFECTS screen on a tab (0 FX, 1 GEQ) with a unit selected
// (-1: the selection stays), or the EXTERNAL INSERT screen; true when built.
bool OpenEffectsPage(int tab, int unit);
bool OpenExtInsPage(int insert);

// The EFFECTS key's action: shows the tab shown last (FX 1-4 at start);
// false before the screens are built.
bool OpenEffectsTab(std::uint16_t code);

class CRackScreens : public common::CurrentInstance<CRackScreens> {
public:
    CRackScreens();
    ~CRackScreens();
    CRackScreens(const CRackScreens&) = delete;
    CRackScreens& operator=(const CRackScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetFxLayout() const noexcept { return &m_fx; }
    [[nodiscard]] const CHMILayout* GetGeqLayout() const noexcept { return &m_geq; }
    [[nodiscard]] const CHMILayout* GetExtInsLayout() const noexcept { return &m_extIns; }
    [[nodiscard]] CLCDTabScreenMemorizer& GetMemorizer() noexcept { return m_tabs; }
    // The rack rows of the selected FX and GEQ that FX EDIT and GEQ EDIT
    // include at their top, and the GEQ strip's background script.
    [[nodiscard]] const CHMILayout* GetFxStripLayout() const noexcept { return &m_fxStrip; }
    [[nodiscard]] const CHMILayout* GetGeqStripLayout() const noexcept { return &m_geqStrip; }
    [[nodiscard]] const SHMIDrawScript* GetGeqStripScript() const noexcept { return m_geqStripBack.Script(); }

    // Shows a screen (0 FX, 1 GEQ, 2 EXTERNAL INSERT) with the cursor on the
    // first control of the unit's row, so that focusing it keeps the unit
    // selected (-1: the cursor the screen remembers).
    bool ShowWithUnit(int screen, int unit);

private:
    void WriteScripts();
    void WriteTabRow();
    void WriteFxLayout();
    void WriteGeqLayout();
    void WriteExtInsLayout();
    void FxRow(CHMILayoutBuilder& b, int unit);
    void GeqRow(CHMILayoutBuilder& b, int unit);
    void ExtInsRow(CHMILayoutBuilder& b, int unit);
    void ScreenHead(CHMILayoutBuilder& b, const char* title, const SHMIDrawScript* back, std::int16_t key,
                    std::int16_t led, SHMICrsMemory* memory);
    void WriteGeqSubLayouts(int unit);
    void WriteExtInsSubLayout(int unit);
    void WriteFxStrip();
    void WriteGeqStrip();

    CHMIDrawScriptData m_fxBack;
    CHMIDrawScriptData m_geqBack;
    CHMIDrawScriptData m_extInsBack;
    CHMIDrawScriptData m_fxRowText;
    CHMIDrawScriptData m_geqRowText;
    CHMIDrawScriptData m_extInsText;
    CHMIDrawScriptData m_geqStripBack;
    CHMILayout m_tabRow;
    CHMILayout m_fxStrip;
    CHMILayout m_geqStrip;
    CHMILayout m_fx;
    CHMILayout m_geq;
    CHMILayout m_extIns;
    std::array<CHMILayout, 4> m_geqFaders;
    std::array<CHMILayout, 4> m_geqPeq;
    std::array<CHMILayout, 4> m_extInsSub;
    std::array<SHMICrsMemory, 3> m_cursors{};
    CLCDTabScreenMemorizer m_tabs;
    std::unique_ptr<CUIActionKeyHandler> m_effectsKey;
    std::unique_ptr<CUIScrKeyHandler> m_extInsKey;
};
