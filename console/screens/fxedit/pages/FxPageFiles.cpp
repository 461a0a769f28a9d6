// The page files' start-up: every page file's element factories, then the
// pages built here, each registered in the FX EDIT page table while it lives.

#include "console/screens/fxedit/pages/FxPageFiles.h"

#include "console/screens/fxedit/FxEditPages.h"
#include "console/screens/fxedit/pages/ChStripPages.h"
#include "console/screens/fxedit/pages/FxPageFactories.h"

namespace {

// Clears the slot only while it still holds this very page, so a page another owner has since put
// at that type and index is left in place.
void UnregisterFxPage(int type, const CHMILayout* page, int index = 0)
{
    if (FxEditPageStream(type, index) == page) {
        (void)RegisterFxEditPage(type, index, nullptr);
    }
}

} // namespace

// The factories go into the registry before any page is written, so every element class the page
// streams name can be found whichever page is built first.
CFxEditPageFiles::CFxEditPageFiles()
{
    (void)RegisterFxPageFactories(GetHMIRefRegistry());
    WriteXModDelay();
    WriteGeqX1();
    WriteDelayX2();
    WritePShifter();
    WriteMTapDelay();
    (void)RegisterFxEditPage(fx_pages::kXModDelayType, 0, &m_xmod);
    (void)RegisterFxEditPage(fx_pages::kDelayX2Type, 0, &m_delayX2);
    (void)RegisterFxEditPage(fx_pages::kPShifterType, 0, &m_pShifter);
    // M.TAP DELAY has three pages, registered under one type at indexes 0, 1 and 2, each pointing
    // at its own layout.
    for (int page = 0; page < fx_pages::kMTapDelayPages; ++page) {
        (void)RegisterFxEditPage(fx_pages::kMTapDelayType, page, &m_mtap[static_cast<std::size_t>(page)]);
    }
    (void)RegisterFxEditPage(fx_pages::kGeqX1Type, 0, &m_geqX1);
    // The CH STRIP pages are built and registered by their own object.
    m_chStrip = std::make_unique<CFxChStripPages>();
    WriteStReverbPages(m_pageSet);
    WriteLongDelayPage(m_pageSet);
    WriteModulationPages(m_pageSet);
    WriteReverbGatePages(m_pageSet);
}

// The CH STRIP pages are dropped explicitly between the other removals rather than left to member
// destruction; each removal checks that the slot still holds this object's page.
CFxEditPageFiles::~CFxEditPageFiles()
{
    // Passes the page index, since UnregisterFxPage defaults to index 0 and the M.TAP pages sit at
    // 0 to 2.
    for (int page = 0; page < fx_pages::kMTapDelayPages; ++page) {
        UnregisterFxPage(fx_pages::kMTapDelayType, &m_mtap[static_cast<std::size_t>(page)], page);
    }
    UnregisterFxPage(fx_pages::kPShifterType, &m_pShifter);
    UnregisterFxPage(fx_pages::kDelayX2Type, &m_delayX2);
    m_chStrip.reset();
    UnregisterFxPage(fx_pages::kGeqX1Type, &m_geqX1);
    UnregisterFxPage(fx_pages::kXModDelayType, &m_xmod);
}
