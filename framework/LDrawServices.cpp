#include "framework/LDrawServices.h"

#include "framework/LTextFontTable.h"
#include "framework/LValueCtrl.h"
#include "platform/Resources.h"

#include <cassert>

namespace {
LDrawServices* g_services = nullptr;
} // namespace

LDrawServices::LDrawServices() : LDrawServices(platform::ResourceDirectory()) {}

LDrawServices::LDrawServices(std::string imageFolder)
    : m_bitmap6x8(TextFontGlyphs6x8(), 6, 8, 1, 255), m_bitmap6x9(TextFontGlyphs6x9(), 6, 9, 32, 127),
      m_fixedFont(m_bitmap6x8), m_propFont(m_bitmap6x8), m_propFont9(m_bitmap6x9), m_images(std::move(imageFolder))
{
    assert(g_services == nullptr);
    m_defaultPort.SetFont(&m_fixedFont);
    // The framework's own script references come first.
    m_scriptRefs.AddCommand(&PaneCmdSetId);
    m_scriptRefs.AddFactory(&PaneFactoryPane);
    m_scriptRefs.AddCtrlFactory(&LValueCtrlShort::Factory);
    m_scriptRefs.AddCtrlFactory(&LValueCtrlChar::Factory);
    g_services = this;
}

LDrawServices::~LDrawServices() { g_services = nullptr; }

LDrawServices& LDrawServices::Get()
{
    assert(g_services != nullptr);
    return *g_services;
}

LDrawServices* LDrawServices::Find() { return g_services; }
