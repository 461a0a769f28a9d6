#pragma once

// The INPUT and OUTPUT patchbay screens: their streams and frame script, the
// tab memorizer behind the panel's PATCHBAY key (260), and the jump from
// CH DISPLAY to the patch of the selected channel. Built once by the
// console's start-up.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDTabScreenMemorizer.h"

#include <cstdint>
#include <memory>

class CHMIFKeyCmdr;
class CHMIWindow;
class CTargetCh;
class CUITabScrKeyHandler;

// F7 "PREAMP\rEDIT" of the INPUT screen opens what the installer gives; with
// none the key does nothing and is not reported handled.
using PatchbayPreampOpener = bool (*)(CHMIWindow* opener);
void SetPatchbayPreampOpener(PatchbayPreampOpener opener) noexcept;

// Shows the patch of a strip: a bus's first output port on the OUTPUT
// screen (its bank, column and source row), any other strip's input port on
// the INPUT screen (its bank, column and channel row). An unpatched strip
// keeps bank and column. True when a screen was requested.
bool OpenPatchbayForTarget(const CTargetCh& target);
// The same for the console's current target channel (the soft key's action).
bool OpenPatchbayForTargetFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
inline bool OpenPatchbayOfChannel(const CTargetCh& target) { return OpenPatchbayForTarget(target); }

class CPatchbayScreens : public common::CurrentInstance<CPatchbayScreens> {
public:
    CPatchbayScreens();
    ~CPatchbayScreens();
    CPatchbayScreens(const CPatchbayScreens&) = delete;
    CPatchbayScreens& operator=(const CPatchbayScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetInputLayout() const noexcept { return &m_input; }
    [[nodiscard]] const CHMILayout* GetOutputLayout() const noexcept { return &m_output; }
    [[nodiscard]] CLCDTabScreenMemorizer& GetMemorizer() noexcept { return m_tabs; }

private:
    void WriteScripts();
    void WriteScreen(CHMILayout& layout, bool input);

    CHMIDrawScriptData m_frameScript;
    CHMIDrawScriptData m_inputBack;
    CHMIDrawScriptData m_outputBack;
    CHMILayout m_input;
    CHMILayout m_output;
    CLCDTabScreenMemorizer m_tabs;
    std::unique_ptr<CUITabScrKeyHandler> m_key;
};
