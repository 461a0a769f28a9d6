#pragma once

// The select popups' streams, scripts, tab memorizers and cursor memories,
// built once by the console's start-up: the FX, GEQ and external insert
// source popups (three, two and two pages) and the FX destination popup.
// The rack's source and destination buttons open the current tab of a
// memorizer after they selected their unit.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIMemorizer.h"
#include "console/hmi/CHMIStream.h"
#include "console/screens/rack/CRackTabWindowMemorizer.h"

#include <array>

class CSelectPopups : public common::CurrentInstance<CSelectPopups> {
public:
    static constexpr int kFxSrcPages = 3;
    static constexpr int kTwoPages = 2;
    // The cursor memories: three FX pages, two GEQ, two external insert, the destination page.
    static constexpr int kCursorMemories = 8;

    CSelectPopups();
    ~CSelectPopups();
    CSelectPopups(const CSelectPopups&) = delete;
    CSelectPopups& operator=(const CSelectPopups&) = delete;

    [[nodiscard]] CUITabWindowMemorizer& FxSrcTabMemorizer() noexcept { return m_fxSrcTabs; }
    [[nodiscard]] CRackTabWindowMemorizer& GeqSrcTabMemorizer() noexcept { return m_geqSrcTabs; }
    [[nodiscard]] CUITabWindowMemorizer& ExtInsSrcTabMemorizer() noexcept { return m_extInsSrcTabs; }
    [[nodiscard]] CUITabWindowMemorizer& FxDstTabMemorizer() noexcept { return m_fxDstTabs; }
    [[nodiscard]] const SHMICrsMemory& CursorMemory(int n) const noexcept
    {
        return m_cursors[static_cast<std::size_t>(n)];
    }

private:
    struct SSrcPopup;
    void WriteScripts();
    void WriteSourcePopup(const SSrcPopup& popup, int firstCursor);
    void WriteDestinationPopup();

    CHMIDrawScriptData m_srcFrame;
    CHMIDrawScriptData m_dstFrame;
    std::array<CHMILayout, kFxSrcPages> m_fxSrcPages;
    std::array<CHMILayout, kTwoPages> m_geqSrcPages;
    std::array<CHMILayout, kTwoPages> m_extInsSrcPages;
    std::array<CHMILayout, 3> m_headers;
    std::array<CHMILayout, 3> m_keyRows;
    CHMILayout m_fxDstPage;
    CHMILayout m_fxDstHeader;
    CHMILayout m_fxDstCloseKey;
    std::array<SHMICrsMemory, kCursorMemories> m_cursors{};
    CUITabWindowMemorizer m_fxSrcTabs;
    CRackTabWindowMemorizer m_geqSrcTabs;
    CUITabWindowMemorizer m_extInsSrcTabs;
    CUITabWindowMemorizer m_fxDstTabs;
};
