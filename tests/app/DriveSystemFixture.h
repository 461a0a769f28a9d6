#pragma once

// The console side over a USB-memory folder of the test's own: built,
// started, and showing the SYSTEM screen; keys go through the bridge.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "platform/HeadlessWindowSystem.h"
#include "tests/app/EmuSystemTestSupport.h"
#include "tests/support/TempFolderTest.h"

#include <filesystem>
#include <memory>
#include <string>

namespace test {

class DriveSystemTest : public TempFolderTest {
protected:
    static constexpr std::int32_t kSystemKey = 0x0C08;

    void SetUp() override
    {
        TempFolderTest::SetUp();
        platform::InstallWindowSystem(&m_windows);
        m_drive = m_folder / "usb";
        std::filesystem::create_directories(m_drive);
        PrepareDrive();
        SEmuConsoleHost host;
        host.usbMemoryFolder = m_drive.string();
        m_system = std::make_unique<CEmuConsoleSystem>(host);
        m_system->Start();
        Ticks(2);
        Press(kSystemKey);
        m_systemScreen = Front();
    }
    void TearDown() override
    {
        m_system.reset();
        platform::InstallWindowSystem(nullptr);
        TempFolderTest::TearDown();
    }
    // The drive's contents and the screens' folders before the console starts.
    virtual void PrepareDrive() {}

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) m_system->Tick();
    }
    // A key press and release, then the ticks the screens take to follow.
    void Press(std::int32_t hostKey)
    {
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        Ticks(m_pressTicks);
    }
    CHMIWindow* Front() { return LcdFront(*m_system); }
    std::string FrontTitle() { return LcdFrontTitle(*m_system); }
    std::string FrontText(int line) { return LcdFrontText(*m_system, line); }
    std::string KeyLabel(int n) { return LcdSoftKeyLabel(*m_system, n); }

    std::filesystem::path m_drive;
    std::unique_ptr<CEmuConsoleSystem> m_system;
    CHMIWindow* m_systemScreen = nullptr;
    platform::HeadlessWindowSystem m_windows;
    int m_pressTicks = 3;
};

} // namespace test
