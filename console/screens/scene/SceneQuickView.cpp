/*
 * Implements the scene memory popup, which also notifies a window-state server named in its
 * record. Its key filter turns RECALL and STORE, with or without modifiers, into presses of its
 * own soft keys.
 */
#include "console/screens/scene/SceneQuickView.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/screens/scene/SceneMessages.h"

#include <memory>

CLCDWinPopupSceneMemory::CLCDWinPopupSceneMemory(CDataStream& stream)
    : CLCDWindowPopupX(stream), CUIWindowStateNotifier(HMIReadRef<CUIWindowStateServer>(stream))
{
}

CHMIPane* CLCDWinPopupSceneMemory::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupSceneMemory>(stream);
    window->Build();
    return window.release();
}

void CLCDWinPopupSceneMemory::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                          std::int16_t width, std::int16_t height, const char* title,
                                          const SHMIDrawScript* script, CUIWindowStateServer* server)
{
    CLCDWindowPopupX::WriteRecord(builder, x, y, width, height, title, script);
    // Written after the base fields so the constructor finds it next.
    builder.Ref(server);
}

bool CLCDWinPopupSceneMemory::KeyFilter(CHMIWindow* /*window*/, std::int32_t key)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    const std::int32_t plain = keys != nullptr ? keys->StripModifiers(key) : key;
    // Every other key is passed on to the window.
    if (plain != scene::kKeyRecall && plain != scene::kKeyStore) {
        return false;
    }
    if (CHMIFKeyManager* fkeys = GetCurrentFKeyManager(); fkeys != nullptr) {
        (void)fkeys->PressKey(plain == scene::kKeyRecall ? kRecallFKey : kStoreFKey);
    }
    // RECALL and STORE are taken even when no soft key manager exists to press.
    return true;
}
