/*
 * Builds LCD screens from their stream record and handles their keys. Each constructor makes the
 * newest screen the current one, which GetCurrentLCDScreen returns until that screen is destroyed,
 * and SetScreenKeyCmd writes into that current screen, so the command has to come after the
 * screen's record in the stream. Activation passes the title to the title server. Key handling
 * tries the window's own handling first, then the back screen, then the home key.
 */
#include "console/lcd/CLCDScreen.h"

#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDScrTitle.h"
#include "console/lcd/CLCDTabScreenMemorizer.h"
#include "console/params/CPrmRW.h"

#include <memory>

namespace {

// Set by every constructor and cleared only by the destructor of the screen it points at, so an
// older screen going away leaves a newer current screen in place.
CLCDScreen* g_currentScreen = nullptr;

} // namespace

CLCDScreen* GetCurrentLCDScreen() noexcept { return g_currentScreen; }

bool IsHomeScreenMeter() { return GetUsrPrmRW().Get(CLCDScreen::kHomeScreenAddress) == 1; }

CLCDScreen::CLCDScreen(CDataStream& stream, CHMIWindowGroup* group) : CLCDWindow(kScreenRect, group)
{
    // Because the constructor is running, this calls CLCDScreen's own ResetScreenDefaults, not a
    // subclass override.
    ResetScreenDefaults();
    SetTitle(HMIReadRef<const char>(stream));
    SetFrameScript(HMIReadRef<const SHMIDrawScript>(stream));
    g_currentScreen = this;
}

CLCDScreen::~CLCDScreen()
{
    if (g_currentScreen == this) {
        g_currentScreen = nullptr;
    }
}

CHMIPane* CLCDScreen::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // If Build throws, the unique_ptr frees the screen; release hands ownership to the caller only
    // after a successful build.
    auto screen = std::make_unique<CLCDScreen>(stream);
    screen->Build();
    return screen.release();
}

void CLCDScreen::WriteRecord(CHMILayoutBuilder& builder, const char* title, const SHMIDrawScript* frameScript)
{
    // Field order must match the constructor's reads: title reference first, then frame script
    // reference.
    builder.Str(title).Ref(frameScript);
}

void CLCDScreen::ResetScreenDefaults()
{
    SetLayer(kLayer);
    // Clears bit 1 of the inherited flags and keeps the other bits.
    SetFlags(GetFlags() & ~2u);
    m_homeOnExit = 1;
    m_screenKey = -1;
    SetRect(kScreenRect);
}

void CLCDScreen::DrawFrame(CHMIGraphPort& port)
{
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        objects->frameDrawers.blueB.Draw(port, GetSizeRect());
    }
}

void CLCDScreen::Activate()
{
    CLCDWindow::Activate();
    if (CLCDScrTitleServer* server = GetLCDScrTitleServer(); server != nullptr) {
        server->SetTitle(GetTitle());
    }
}

bool CLCDScreen::OnKeyDown(std::int32_t key)
{
    if (CLCDWindow::OnKeyDown(key)) {
        return true;
    }
    if (key == kExitKey && m_backScreen != nullptr) {
        (void)ShowScreen(m_backScreen);
        return true;
    }
    // Example: with m_screenKey 5 and m_homeOnExit 1, keys 5 and 1923 go on to the home step and
    // any other key returns false. With m_homeOnExit 0, only key 5 goes on. The default of -1
    // matches only a key of -1.
    if (key != m_screenKey && !(key == kExitKey && (m_homeOnExit & 1) != 0)) {
        return false;
    }
    // A subclass that returns true has handled the repeated key itself. Otherwise the key manager
    // gets 0x100 when the home preference reads 1 and 0x101 otherwise. The key counts as handled
    // even when there is no key manager.
    if (!OnScreenKeyAgain()) {
        if (CHMIKeyManager* keys = GetCurrentKeyManager(); keys != nullptr) {
            (void)keys->KeyDown(IsHomeScreenMeter() ? kHomeMeterKey : kHomeKey);
        }
    }
    return true;
}

CHMIPane* SetScreenKeyCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const std::int16_t key = HMIReadS16(stream);
    // A failed read or a missing current screen leaves every screen key unchanged. Returning null
    // means the command adds no pane.
    if (g_currentScreen != nullptr && stream.IsSuccess()) {
        g_currentScreen->SetScreenKey(key);
    }
    return nullptr;
}

void SetScreenKeyCmd::WriteRecord(CHMILayoutBuilder& builder, std::int16_t key) { builder.S16(key); }
