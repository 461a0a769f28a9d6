/*
 * Each channel strip reads its 8-bit index after the rectangle, publishes it as the global group
 * number and takes id 3000 plus the index, so strip 5 gets id 3005. ReadProperties then builds the
 * sub-panes from whichever script the virtual GetStripScript returns: the channel strip script or,
 * for the MAIN variant, the MAIN strip script.
 */
#include "app/panel/CPanePanelChStrip.h"

#include "app/panel/CMainPaneScript.h"
#include "framework/LPaneScript.h"

// ---- CPanePanelChStrip ----

CPanePanelChStrip::CPanePanelChStrip(LDataStreamPane& stream, LPane* parent)
    : LPaneImage(stream, parent, kImage), m_strip(stream.ReadI8())
{
    LPane::SetGroupNumberGlobal(m_strip);
    SetId(kPaneIdBase + m_strip);
}

LPane* CPanePanelChStrip::Factory(LDataStreamPane& stream, LPane* parent)
{
    return new CPanePanelChStrip(stream, parent);
}

void CPanePanelChStrip::ReadProperties(LDataStreamPane& stream)
{
    LPaneImage::ReadProperties(stream);
    // With no CMainPaneScript current the script is empty, and the strip keeps only its image.
    const auto script = GetStripScript();
    if (script.empty()) return;
    // The sub-panes read the strip index as their group number.
    LPane::SetGroupNumberGlobal(m_strip);
    (void)BuildSubPanes(this, script);
}

std::span<const uint8_t> CPanePanelChStrip::GetStripScript() const
{
    const CMainPaneScript* scripts = CMainPaneScript::Find();
    return scripts ? scripts->ChannelStrip() : std::span<const uint8_t>{};
}

LPane* CPanePanelChStripMain::Factory(LDataStreamPane& stream, LPane* parent)
{
    return new CPanePanelChStripMain(stream, parent);
}

std::span<const uint8_t> CPanePanelChStripMain::GetStripScript() const
{
    const CMainPaneScript* scripts = CMainPaneScript::Find();
    // The MAIN variant differs only in this script choice.
    return scripts ? scripts->MainStrip() : std::span<const uint8_t>{};
}

