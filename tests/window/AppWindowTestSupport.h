#pragma once

// The whole application on a real display: built with the virtual MIDI back
// end and preferences of its own in the test folder, its main thread
// started; each test launches it.

#include "GtkTestSupport.h"
#include "app/CKQApplication.h"
#include "app/KQ_68_JTXAppDelegate.h"
#include "platform/Clock.h"
#include "platform/GtkWindowSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace test {

// KQ_TEST_TMP, else the system's temporary folder; created.
inline std::filesystem::path OutputFolder()
{
    const char* env = std::getenv("KQ_TEST_TMP");
    std::filesystem::path folder = env && *env ? env : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(folder);
    return folder;
}

class AppWindowFixture : public ::testing::Test {
protected:
    // The folder of the test's preferences under the output folder.
    explicit AppWindowFixture(std::string name) : m_name(std::move(name)) {}

    void SetUp() override
    {
        KQ_REQUIRE_DISPLAY(OpenDisplay());
        platform::InstallWindowSystem(&m_windows);
        SKQAppConfig config;
        config.preferencesPath = (OutputFolder() / m_name / "preferences.ini").string();
        config.midiBackEnd = "virtual";
        m_app = std::make_unique<KQApp>(config);
        m_app->app.StartMainThread();
    }
    void TearDown() override
    {
        m_app.reset();
        platform::InstallWindowSystem(nullptr);
    }

    struct KQApp {
        explicit KQApp(const SKQAppConfig& config) : app(config, platform::SystemClock()), delegate(app) {}
        CKQApplication app;
        KQ_68_JTXAppDelegate delegate;
    };

    std::string m_name;
    platform::GtkWindowSystem m_windows;
    std::unique_ptr<KQApp> m_app;
};

} // namespace test
