#pragma once

// SCENE QUICKVIEW's window: a popup that tells its window-state server when
// it goes, and whose key filter lets the panel's scene RECALL and STORE keys
// press its RECALL and STORE soft keys.

#include "console/hmi/CUIWindowState.h"
#include "console/lcd/CLCDWindowPopup.h"

#include <cstdint>

// Record: the popup's window record, the server reference.
class CLCDWinPopupSceneMemory : public CLCDWindowPopupX, public CUIWindowStateNotifier {
public:
    static constexpr int kRecallFKey = 0;
    static constexpr int kStoreFKey = 1;

    explicit CLCDWinPopupSceneMemory(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const char* title, const SHMIDrawScript* script,
                            CUIWindowStateServer* server);

    // The scene RECALL key presses F1, STORE F2; other keys are not taken.
    static bool KeyFilter(CHMIWindow* window, std::int32_t key);
};
