/*
 * Checks how the emulated console system connects to the host side. Start makes the system's UI
 * and key managers the current ones, and destroying the system clears them. Host modifier keys
 * reach console key handling as flags. Host typing maps to text input only while a name field
 * exists. The user layer stepper follows the chosen model configuration.
 */
#include "tests/app/EmuSystemTestSupport.h"

#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIManager.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CLCDCrsNameEdit.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/params/CUICenterBus.h"
#include "console/surface/CModelConfig.h"
#include "console/surface/CUIGlobalKeyHandler.h"
#include "console/surface/CUIKeyManager.h"
#include "console/surface/CUIManager.h"
#include "platform/HeadlessWindowSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts each key it receives and always claims it, so a test can see whether a given key code
// reached the handler.
class CRecHandler : public CUIGlobalKeyHandler {
public:
    using CUIGlobalKeyHandler::CUIGlobalKeyHandler;
    bool OnOwnKey() override
    {
        ++taken;
        return true;
    }
    int taken = 0;
};

// A name edit with a length of 8, made creatable from a layout stream so the layout builder can
// place one.
class CEightCharName : public CLCDCrsNameEdit {
public:
    CEightCharName(CDataStream& stream, CHMIPane* parent) : CLCDCrsNameEdit(stream, parent, 8) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CEightCharName>(stream, parent);
    }
};

using EmuSurfaceWiringTest = test::EmuSystemFixture;

TEST_F(EmuSurfaceWiringTest, TheStartMakesTheSurfaceManagersCurrent)
{
    // Before Start the system's UI manager is not yet the current one.
    EXPECT_NE(GetCurrentHMIManager(), &system->GetUIManager());
    system->Start();
    EXPECT_EQ(GetCurrentHMIManager(), &system->GetUIManager());
    EXPECT_EQ(GetCurrentKeyManager(), &system->GetKeyManager());
    EXPECT_TRUE(CUICenterBusWatcher::IsCenterBusOn());
    system.reset();
    EXPECT_EQ(GetCurrentHMIManager(), nullptr);
    EXPECT_EQ(GetCurrentKeyManager(), nullptr);
}

TEST_F(EmuSurfaceWiringTest, AHostKeyWithShiftHeldArrivesWithTheShiftFlag)
{
    system->Start();
    // The plain key opens CH DISPLAY; another screen is shown first, so that
    // a plain 257 would show.
    const auto screenTitle = [this] {
        for (int i = 0; i < 3; ++i) system->Tick();
        const CLCDScreen* screen = GetCurrentLCDScreen();
        return std::string(screen != nullptr && screen->GetTitle() != nullptr ? screen->GetTitle() : "");
    };
    EmuKeyDown(0x0C08); // SYSTEM
    EmuKeyUp(0x0C08);
    ASSERT_EQ(screenTitle(), "SYSTEM");
    // Registered for key 257 combined with 0x1000; with shift held, the CH DISPLAY key must reach
    // it once and leave the SYSTEM screen in place.
    CRecHandler shifted(0x1000 | 257);
    windows.SetModifierFlags(platform::kModifierShift);
    EmuKeyDown(0x0C01); // the CH DISPLAY screen key
    EmuKeyUp(0x0C01);
    EXPECT_EQ(shifted.taken, 1);
    EXPECT_EQ(screenTitle(), "SYSTEM");
    EXPECT_TRUE(system->GetKeyManager().IsHostShiftDown());
    // With control held, the key manager reports the help flag instead.
    windows.SetModifierFlags(platform::kModifierControl);
    EmuKeyDown(0x0C01);
    EXPECT_EQ(system->GetKeyManager().GetModifiers(), CHMIKeyManager::kKeyFlagHelp);
    EXPECT_TRUE(system->GetKeyManager().IsHostControlDown());
    // Modifiers are cleared before the key-up, so the final plain press opens CH DISPLAY.
    windows.SetModifierFlags(0);
    EmuKeyUp(0x0C01);
    EmuKeyDown(0x0C01);
    EmuKeyUp(0x0C01);
    EXPECT_EQ(screenTitle(), "CHANNEL\rDISPLAY");
}

TEST_F(EmuSurfaceWiringTest, HostTypingBecomesTextInputOnlyWhileANameFieldExists)
{
    system->Start();
    // With no name field, the host letter maps to no console key (-1).
    EXPECT_EQ(EmuMapHostKey(0x0400 + 'a'), -1);
    CHMILayoutBuilder b;
    b.Add<CHMIPaneRect>(std::int16_t{0}, std::int16_t{0}, std::int16_t{100}, std::int16_t{20}).Children();
    b.Add<CEightCharName>(std::int16_t{2}, std::int16_t{2}).End().End();
    CHMILayout layout(b.Take());
    auto root = std::unique_ptr<CHMIPane>(BuildStream(&layout));
    ASSERT_NE(GetCurrentNameEdit(), nullptr);
    // While the 8-character field exists, 'a' maps to 2176 plus its character code 97.
    EXPECT_EQ(EmuMapHostKey(0x0400 + 'a'), 2176 + 97);
    // Destroying the pane tree removes the name edit and with it the text mapping.
    root.reset();
    EXPECT_EQ(GetCurrentNameEdit(), nullptr);
    EXPECT_EQ(EmuMapHostKey(0x0400 + 'a'), -1);
}

TEST_F(EmuSurfaceWiringTest, TheUserLayerStepperMovesByTheChosenPlansLayer)
{
    system->Start();
    // The first user layer step equals the chosen plan's strips per layer: 24 for config 2 and 16
    // for config 1.
    SelectModelConfig(2);
    EXPECT_EQ(UIValueSteppers().userLayer.IndexToValue(1), GetModelConfig().GetStripsPerLayer());
    EXPECT_EQ(UIValueSteppers().userLayer.IndexToValue(1), 24);
    SelectModelConfig(1);
    EXPECT_EQ(UIValueSteppers().userLayer.IndexToValue(1), 16);
}

} // namespace
