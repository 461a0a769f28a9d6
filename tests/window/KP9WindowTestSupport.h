#pragma once

// What the KP-9 window tests share: a key of the Extra Keys window pressed
// as a person clicks it, and the soft keys of the front LCD window settled.

#include "AppWindowTestSupport.h"
#include "app/CExtraKeysWindow.h"
#include "app/Czkt52_emuApp.h"
#include "app/panel/CPanePanelSwLED.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "framework/LPaneRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace test {

inline CPanePanelSwLED* PanelKeyWithId(LPane* pane, std::uint16_t keyId)
{
    for (LPane* c = pane->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
        if (auto* key = dynamic_cast<CPanePanelSwLED*>(c); key != nullptr && key->GetKeyId() == keyId) return key;
        if (CPanePanelSwLED* key = PanelKeyWithId(c, keyId)) return key;
    }
    return nullptr;
}

// Opens the Extra Keys window (View > Extra Keys) and clicks the key.
inline void ClickExtraKey(std::uint16_t keyId)
{
    ASSERT_NE(Czkt52_emuApp::Get(), nullptr);
    ASSERT_TRUE(Czkt52_emuApp::Get()->PostMenuCommand(kCmdExtraKeys));
    ASSERT_TRUE(ProcessEventsUntil([] { return CExtraKeysWindow::Find() != nullptr; }));
    CPanePanelSwLED* key = PanelKeyWithId(CExtraKeysWindow::Find()->GetRootPane(), keyId);
    ASSERT_NE(key, nullptr);
    key->OnPressed();
    key->OnReleased();
}

// The front window's soft keys are built (F8 reads CLOSE) and drawn.
inline void SettleCloseKey()
{
    ASSERT_TRUE(ProcessEventsUntil([] {
        CHMIFKeyManager* keys = GetCurrentFKeyManager();
        const CHMIFKeyCmdr* close = keys != nullptr ? keys->GetBuffer(0).At(7) : nullptr;
        return close != nullptr && close->GetLabel() == "CLOSE";
    }));
    (void)ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(500));
}

} // namespace test
