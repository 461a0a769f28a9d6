/*
 * Each global key handler is in the shared handler list for exactly its lifetime, because the
 * constructor appends it and the destructor removes it. The screen and popup kinds add their
 * own-key actions here.
 */
#include "console/surface/CUIGlobalKeyHandler.h"

#include "console/lcd/CLCDWindow.h"
#include "console/surface/CUIManager.h"

namespace {

constexpr std::int32_t kFirstPopupLayer = 201;
constexpr std::int32_t kLastPopupLayer = 400;

} // namespace

CUIGlobalKeyHandler::CUIGlobalKeyHandler(std::int32_t code) noexcept : m_code(code)
{
    GlobalKeyHandlers().Append(this);
}

CUIGlobalKeyHandler::~CUIGlobalKeyHandler() { GlobalKeyHandlers().Remove(this); }

bool CUIScrKeyHandler::OnOwnKey()
{
    // A screen request needs an LCD window group and a screen, and the key counts as unhandled
    // without either.
    auto* group = dynamic_cast<CLCDWindowGroup*>(GetCurrentWindowGroup());
    if (group == nullptr || GetScreenStream() == nullptr) {
        return false;
    }
    group->RequestScreen(GetScreenStream());
    return true;
}

bool CUIPUWKeyHandler::OnOwnKey()
{
    Toggle();
    return true;
}

// With no window group nothing is in the way, so the popup may open. Otherwise the popup may open
// only if no window in layers 201-400 is left after the close attempt.
bool CUIPUWKeyHandler::PrepareOpen()
{
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    if (group == nullptr) {
        return true;
    }
    (void)group->CloseLayerRange(kFirstPopupLayer, kLastPopupLayer);
    return group->CountLayerRange(kFirstPopupLayer, kLastPopupLayer) == 0;
}
