#pragma once

// Doubles of the layout-stream and window tests: a pane that records its
// build calls, a small window group drawing into an 8-bit image, and a
// window whose close can be deferred.

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

// Everything the recording objects did, in order.
inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// A pane with a one-byte name after its position that logs "X read",
// "X built" and "X gone".
class CRecPane : public CHMIPane {
public:
    CRecPane(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent), m_name(static_cast<char>(HMIReadU8(stream)))
    {
    }
    ~CRecPane() override { Log().push_back(std::string(1, m_name) + " gone"); }

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CRecPane>(stream, parent); }
    static void WriteRecord(CHMILayoutBuilder& b, char name, std::int16_t x = 0, std::int16_t y = 0)
    {
        CHMIPane::WriteRecord(b, x, y);
        b.U8(static_cast<std::uint8_t>(name));
    }

    void ReadProperties(CHMIPaneStream& /*stream*/) override { Log().push_back(std::string(1, m_name) + " read"); }
    void OnBuilt() override { Log().push_back(std::string(1, m_name) + " built"); }
    void DrawSelf(CHMIGraphPort& /*port*/) override
    {
        ++draws;
        Log().push_back(std::string(1, m_name) + " draw");
    }
    void Erase() override
    {
        ++erases;
        CHMIPane::Erase();
    }

    [[nodiscard]] char Name() const { return m_name; }
    int draws = 0;
    int erases = 0;

private:
    char m_name;
};

// The image of a test group. It is a base of the group, built before the
// group's windows exist and destroyed after the group has deleted them, so
// a window that draws while it goes still draws into live memory.
struct STestGroupImage {
    STestGroupImage(int width, int height) : image(width, height) {}
    CHMIOffScreen8 image;
};

// A window group of 64 x 32 pixels drawing into an 8-bit image.
class CTestGroup : public STestGroupImage, public CHMIWindowGroup {
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 32;

    CTestGroup() : STestGroupImage(kWidth, kHeight) {}

    std::unique_ptr<CHMIGraphPort> CreateGraphPort() override
    {
        auto port = std::make_unique<CHMIGraphPort8>(image.Device8());
        port->SetBounds({0, 0, kWidth, kHeight});
        return port;
    }
    void OnMasksUpdated() override { ++maskPasses; }
    [[nodiscard]] std::uint32_t GetSize() const override { return PackPoint16(kWidth, kHeight); }

    int maskPasses = 0;
};

// A window with a name byte after the window record; its layer comes from
// the record too, and it can defer its close.
class CTestWindow : public CHMIWindow {
public:
    CTestWindow(CDataStream& stream, CHMIWindowGroup* group = nullptr) : CHMIWindow(stream, group)
    {
        m_name = static_cast<char>(HMIReadU8(stream));
        SetLayer(HMIReadS16(stream));
    }
    ~CTestWindow() override { Log().push_back(std::string(1, m_name) + " closed"); }

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
    {
        auto window = std::make_unique<CTestWindow>(stream);
        window->Build();
        return window.release();
    }
    static void WriteRecord(CHMILayoutBuilder& b, char name, std::int16_t layer, SRect16 rect = {0, 0, 64, 32})
    {
        CHMIWindow::WriteRecord(b, rect.left, rect.top, rect.Width(), rect.Height(), nullptr, nullptr);
        b.U8(static_cast<std::uint8_t>(name)).S16(layer);
    }

    bool RequestClose() override
    {
        ++closeRequests;
        if (deferClose) {
            return true;
        }
        return CHMIWindow::RequestClose();
    }
    void DrawSelf(CHMIGraphPort& port) override
    {
        ++draws;
        Log().push_back(std::string(1, m_name) + " draw");
        CHMIWindow::DrawSelf(port);
    }
    bool OnKeyDown(std::int32_t key) override
    {
        Log().push_back(std::string(1, m_name) + " key " + std::to_string(key));
        return handlesKeys || CHMIWindow::OnKeyDown(key);
    }
    [[nodiscard]] bool CanActivate() override { return canActivate; }
    [[nodiscard]] bool IsTemporary() const override
    {
        return lcdTemporary ? GetLayer() >= 300 && GetLayer() <= 999 : CHMIWindow::IsTemporary();
    }

    [[nodiscard]] char Name() const { return m_name; }
    bool deferClose = false;
    bool handlesKeys = false;
    bool canActivate = true;
    bool lcdTemporary = false;
    int closeRequests = 0;
    int draws = 0;

private:
    char m_name = '?';
};

// A layout holding one test window.
inline std::unique_ptr<CHMILayout> WindowLayout(char name, std::int16_t layer, SRect16 rect = {0, 0, 64, 32})
{
    CHMILayoutBuilder b;
    b.Add<CTestWindow>(name, layer, rect).End();
    return std::make_unique<CHMILayout>(b.Take());
}

} // namespace test
