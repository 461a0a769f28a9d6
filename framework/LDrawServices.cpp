/*
 * Builds the drawing services in member order: glyph bitmaps, the fonts built on them, the default
 * port, the image bank and the script registry. Last of all, m_current registers the object as the
 * current instance. The helper asserts that no other services are current at that moment.
 */
#include "framework/LDrawServices.h"

#include "framework/LTextFontTable.h"
#include "framework/LValueCtrl.h"
#include "platform/Resources.h"

#include <cassert>

namespace {

// One set of services at a time: the next is built once the last has gone.
LDrawServices* OnlyServices(LDrawServices* services)
{
    // This runs while m_current is being initialised, after every other member is built, so it
    // checks that the previous services have already gone.
    assert(LDrawServices::Find() == nullptr);
    return services;
}

} // namespace

LDrawServices::LDrawServices() : LDrawServices(platform::ResourceDirectory()) {}

LDrawServices::LDrawServices(std::string imageFolder)
    : m_bitmap6x8(TextFontGlyphs6x8(), 6, 8, 1, 255), m_bitmap6x9(TextFontGlyphs6x9(), 6, 9, 32, 127),
      m_fixedFont(m_bitmap6x8), m_propFont(m_bitmap6x8), m_propFont9(m_bitmap6x9), m_images(std::move(imageFolder)),
      m_current(OnlyServices(this))
{
    // The fixed font is set on the default port explicitly, once every font member exists.
    m_defaultPort.SetFont(&m_fixedFont);
    // The framework's own script references come first.
    m_scriptRefs.AddCommand(&PaneCmdSetId);
    m_scriptRefs.AddFactory(&PaneFactoryPane);
    m_scriptRefs.AddCtrlFactory(&LValueCtrlShort::Factory);
    m_scriptRefs.AddCtrlFactory(&LValueCtrlChar::Factory);
}

LDrawServices::~LDrawServices() = default;

LDrawServices& LDrawServices::Get()
{
    LDrawServices* services = Find();
    // Get requires live services; callers that may run without them use Find.
    assert(services != nullptr);
    return *services;
}

// Returns the registered current instance, or null when there is none.
LDrawServices* LDrawServices::Find() { return common::CurrentInstance<LDrawServices>::Get(); }
