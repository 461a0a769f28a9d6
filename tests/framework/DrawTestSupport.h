/*
 * Shared fixtures for the framework drawing tests. TempDir picks a per-test folder under
 * KQ_TEST_TMP or the system temp directory, and DrawFixture builds drawing services over such a
 * folder. Canvas pairs an ARGB bitmap with a graph port bounded to it, so a test can draw and then
 * read or count pixels. PortPane is a parentless pane that hands its port to every child, and
 * FillPane fills its local rect and counts its draws and child builds, with a Factory for panes
 * built from a script stream.
 */
#pragma once

#include "framework/LDrawServices.h"
#include "framework/LGraphPort.h"
#include "framework/LPane.h"
#include "framework/LPaneScript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace test {

inline std::filesystem::path TempDir(const std::string& name)
{
    // An unset or empty KQ_TEST_TMP falls back to the system temp directory; create_directories
    // leaves an existing folder alone, so repeated fixtures reuse it.
    const char* env = std::getenv("KQ_TEST_TMP");
    auto dir = std::filesystem::path(env && *env ? env : std::filesystem::temp_directory_path().string()) /
               ("framework-" + name);
    std::filesystem::create_directories(dir);
    return dir;
}

// The drawing services over a private image folder.
class DrawFixture : public ::testing::Test {
protected:
    // m_folder is declared before m_services, so it is initialised first and its path is ready
    // when the services are built.
    explicit DrawFixture(const std::string& folder = "images") : m_folder(TempDir(folder)), m_services(m_folder.string())
    {
    }

    std::filesystem::path m_folder;
    LDrawServices m_services;
};

// A bitmap with a port over it.
struct Canvas {
    explicit Canvas(int32_t width = 32, int32_t height = 16)
    {
        (void)bitmap.Create({width, height});
        port.SetBounds({0, 0, width, height});
    }
    uint32_t At(int32_t x, int32_t y) const { return bitmap.GetPixel(x, y); }
    int32_t Count(uint32_t value) const
    {
        int32_t n = 0;
        for (int32_t y = 0; y < bitmap.GetHeight(); ++y)
            for (int32_t x = 0; x < bitmap.GetWidth(); ++x) n += bitmap.GetPixel(x, y) == value;
        return n;
    }

    LCGImageARGB bitmap;
    // The bitmap is declared first, so it is built before the port that takes its address.
    LGraphPortCGImage port{&bitmap};
};

// A top pane whose children draw into the given port.
class PortPane : public LPane {
public:
    PortPane(LGraphPort& port, const LRect& rect) : LPane(nullptr, rect), m_port(port) {}
    LGraphPort* GetGraphPort() const override { return &m_port; }

private:
    // Only a reference is held, so the port must outlive the pane.
    LGraphPort& m_port;
};

// A pane that fills itself and counts its draws.
class FillPane : public LPane {
public:
    FillPane(LDataStreamPane& stream, LPane* parent) : LPane(stream, parent) {}
    FillPane(LPane* parent, const LRect& rect, int32_t colour) : LPane(parent, rect), m_colour(colour) {}

    void OnDraw(LGraphPort& port) override
    {
        ++draws;
        port.FillRect(GetLocalRect(), m_colour);
    }
    void OnChildrenBuilt(LDataStreamPane&) override { ++childrenBuilt; }

    static LPane* Factory(LDataStreamPane& stream, LPane* parent) { return new FillPane(stream, parent); }

    int draws = 0;
    int childrenBuilt = 0;

private:
    int32_t m_colour = 0xFF0000;
};

// Sets the alpha byte to full, so Opaque(0x00FF00) is 0xFF00FF00, the form an ARGB bitmap reads
// back after a fill.
inline constexpr uint32_t Opaque(uint32_t rgb) { return 0xFF000000u | rgb; }

} // namespace test
