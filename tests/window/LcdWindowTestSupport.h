#pragma once

// The application launched on a real display for a test that reads what
// its main window shows on the LCD: the launch up to a selected channel,
// the window's pixels, a palette colour as the window shows it, a PNG of
// the window in the output folder, and the quit.

#include "AppWindowTestSupport.h"
#include "app/CMainFrame.h"
#include "app/Czkt52_emuApp.h"
#include "console/lcd/CLCDPalette.h"
#include "console/surface/CUISelectedCh.h"
#include "framework/LPaneRoot.h"
#include "platform/BitmapContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

class LcdWindowFixture : public AppWindowFixture {
protected:
    using AppWindowFixture::AppWindowFixture;

    // Launched, the main window's view found and a channel selected.
    void Launch()
    {
        ASSERT_TRUE(m_app->delegate.ApplicationDidFinishLaunching(nullptr));
        m_frame = m_app->app.GetMainFrame();
        ASSERT_NE(m_frame, nullptr);
        LPaneRoot* root = m_frame->GetRootPane();
        ASSERT_NE(root, nullptr);
        m_view = root->GetView();
        ASSERT_NE(m_view, nullptr);
        ASSERT_TRUE(ProcessEventsUntil([] { return GetSelectedCh() != nullptr && GetSelectedCh()->IsValid(); }));
    }
    // The whole window into the pixels; false while it cannot be read.
    bool ReadWindow()
    {
        return m_view->ReadPixels({0, 0, kMainWindowWidth, kMainWindowHeight}, m_pixels) &&
               m_pixels.size() == std::size_t{kMainWindowWidth} * kMainWindowHeight;
    }
    // A pixel of the LCD in the pixels last read.
    [[nodiscard]] std::uint32_t Lcd(int x, int y) const
    {
        return m_pixels[static_cast<std::size_t>(kLcdTop + y) * kMainWindowWidth +
                        static_cast<std::size_t>(kLcdLeft + x)] &
               0xFFFFFFu;
    }
    // The window as a PNG in the output folder: read again once the LCD has
    // settled, else the pixels last read.
    void SaveWindow(const std::string& name)
    {
        if (SWindowPixels settled; m_view != nullptr && settled.ReadSettled(*m_view)) {
            m_pixels = std::move(settled.pixels);
        }
        ASSERT_EQ(m_pixels.size(), std::size_t{kMainWindowWidth} * kMainWindowHeight);
        std::vector<std::uint32_t> copy(m_pixels);
        for (std::uint32_t& p : copy) p |= 0xFF000000u;
        auto surface = platform::ImageSurface::WrapARGB(copy.data(), kMainWindowWidth, kMainWindowHeight,
                                                        kMainWindowWidth * 4);
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(surface->SavePng((OutputFolder() / name).string()));
    }

    CMainFrame* m_frame = nullptr;
    platform::NativeView* m_view = nullptr;
    std::vector<std::uint32_t> m_pixels;
};

} // namespace test
