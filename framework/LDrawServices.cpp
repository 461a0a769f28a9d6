#include "framework/LDrawServices.h"

#include "framework/LTextFontTable.h"
#include "framework/LValueCtrl.h"
#include "platform/Resources.h"

#include <cassert>

namespace {
LDrawServices* gServices = nullptr;
} // namespace

LDrawServices::LDrawServices() : LDrawServices(platform::ResourceDirectory()) {}

LDrawServices::LDrawServices(std::string imageFolder)
    : mBitmap6x8(TextFontGlyphs6x8(), 6, 8, 1, 255), mBitmap6x9(TextFontGlyphs6x9(), 6, 9, 32, 127),
      mFixedFont(mBitmap6x8), mPropFont(mBitmap6x8), mPropFont9(mBitmap6x9), mImages(std::move(imageFolder))
{
    assert(gServices == nullptr);
    mDefaultPort.SetFont(&mFixedFont);
    // The framework's own script references come first.
    mScriptRefs.AddCommand(&PaneCmdSetId);
    mScriptRefs.AddFactory(&PaneFactoryPane);
    mScriptRefs.AddCtrlFactory(&LValueCtrlShort::Factory);
    mScriptRefs.AddCtrlFactory(&LValueCtrlChar::Factory);
    gServices = this;
}

LDrawServices::~LDrawServices() { gServices = nullptr; }

LDrawServices& LDrawServices::Get()
{
    assert(gServices != nullptr);
    return *gServices;
}

LDrawServices* LDrawServices::Find() { return gServices; }
