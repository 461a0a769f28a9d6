#pragma once

// FX EDIT's streams (the window, the header, the generic pages), its
// single-instance opener with the window-state server that user-key LEDs
// watch, and the keys 388-391; built once by the console's start-up, which
// also installs the opener and the page server for the user keys.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/hmi/CUIWindowState.h"
#include "console/screens/fxedit/FxEditPages.h"

#include <array>
#include <memory>

class CUIActionRangeKeyHandler;

class CFxEditScreens : public common::CurrentInstance<CFxEditScreens> {
public:
    static constexpr int kGenericCells = 12;

    CFxEditScreens();
    ~CFxEditScreens();
    CFxEditScreens(const CFxEditScreens&) = delete;
    CFxEditScreens& operator=(const CFxEditScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetWindowLayout() const noexcept { return &m_window; }
    [[nodiscard]] const CHMILayout* GetHeaderLayout() const noexcept { return &m_header; }
    // The generic page of a type; a type outside the table gets the empty page.
    [[nodiscard]] const CHMILayout* GetGenericPage(int type) const noexcept;
    // The page background the page streams of types 1 to 11 start with.
    [[nodiscard]] const SHMIDrawScript* GetPageBackground() const noexcept { return m_pageBack.Script(); }
    [[nodiscard]] CLCDUniWindowWithState& Opener() noexcept { return m_opener; }
    [[nodiscard]] CUIWindowStateServer& StateServer() noexcept { return m_state; }

private:
    void WriteScripts();
    void WriteWindow();
    void WriteHeader();
    void WriteGenericPage(CHMILayout& layout, int type);

    CHMIDrawScriptData m_pageBack;
    CHMIDrawScriptData m_headerBack;
    std::array<CHMILayout, fx_edit::kTypes> m_generic;
    CHMILayout m_empty;
    CHMILayout m_header;
    CHMILayout m_window;
    CUIWindowStateServer m_state;
    CLCDUniWindowWithState m_opener{&m_window, m_state};
    std::unique_ptr<CUIActionRangeKeyHandler> m_keys;
};
