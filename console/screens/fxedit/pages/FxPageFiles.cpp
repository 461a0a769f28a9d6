// The page files' start-up: every page file's element factories, then the
// pages built here, each registered in the FX EDIT page table while it lives.

#include "console/screens/fxedit/pages/FxPageFiles.h"

#include "console/screens/fxedit/FxEditPages.h"
#include "console/screens/fxedit/pages/FxPageFactories.h"

namespace {

void UnregisterFxPage(int type, const CHMILayout* page)
{
    if (FxEditPageStream(type, 0) == page) {
        (void)RegisterFxEditPage(type, 0, nullptr);
    }
}

} // namespace

CFxEditPageFiles::CFxEditPageFiles()
{
    (void)RegisterFxPageFactories(GetHMIRefRegistry());
    WriteXModDelay();
    WriteGeqX1();
    (void)RegisterFxEditPage(fx_pages::kXModDelayType, 0, &m_xmod);
    (void)RegisterFxEditPage(fx_pages::kGeqX1Type, 0, &m_geqX1);
    WriteStReverbPages(m_pageSet);
    WriteLongDelayPage(m_pageSet);
    WriteModulationPages(m_pageSet);
    WriteReverbGatePages(m_pageSet);
}

CFxEditPageFiles::~CFxEditPageFiles()
{
    UnregisterFxPage(fx_pages::kGeqX1Type, &m_geqX1);
    UnregisterFxPage(fx_pages::kXModDelayType, &m_xmod);
}
