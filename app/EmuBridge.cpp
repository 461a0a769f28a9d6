#include "app/EmuBridgeState.h"

#include "app/CFlashDataMemory.h"
#include "console/params/CSysPrmStores.h"
#include "console/params/CPrmRW.h"

#include <cstdio>

namespace {

constinit SEmuConsole gConsole{};
constinit std::atomic<CEmuMeterServices*> gInputMeters{nullptr};
constinit std::atomic<CEmuLinkServices*> gInputLink{nullptr};
constinit std::atomic<LThreadMsgHandler*> gInputFrame{nullptr};

} // namespace

namespace emu_bridge {

SEmuConsole& Console() noexcept { return gConsole; }
CEmuMeterServices* InputMeters() noexcept { return gInputMeters.load(std::memory_order_acquire); }
CEmuLinkServices* InputLink() noexcept { return gInputLink.load(std::memory_order_acquire); }
LThreadMsgHandler* InputFrame() noexcept { return gInputFrame.load(std::memory_order_acquire); }

} // namespace emu_bridge

void EmuBindConsole(const SEmuConsole& console)
{
    gConsole = console;
    gInputMeters.store(console.meters, std::memory_order_release);
    gInputLink.store(console.link, std::memory_order_release);
    gInputFrame.store(console.mainFrame, std::memory_order_release);
}

void EmuUnbindConsole()
{
    EmuBindConsole(SEmuConsole{});
    emu_bridge::ResetParserSlots();
}

const SEmuConsole& EmuGetConsole() { return gConsole; }

// ------------------------------------------------------------ start, tick, stop

void EmuInitSystem()
{
    SEmuConsole& c = gConsole;
    if (c.hmi) c.hmi->BindLcdMouse();
    CFlashDataMemory::MountAll();
    if (c.records) c.records->Start();
    if (c.libraries && !c.libraries->FormatLibraryStore()) {
        std::fprintf(stderr, "kq52-editor: the library store could not be formatted\n");
    }
    if (c.preferences) {
        CEmuPreferenceConsole console;
        LoadAppPreferences(*c.preferences, console);
    }
    if (c.libraries) {
        c.libraries->ClearAllEntries(CEmuLibraryServices::kSceneMemory, true);
        for (std::int32_t lib = 1; lib <= CEmuLibraryServices::kUserLibraryCount; ++lib) {
            c.libraries->ClearAllEntries(lib, true);
        }
    }
    if (c.units) {
        c.units->ResetZiraSplitDevices();
        c.units->RefreshZiraInfo(0);
        c.units->RefreshZiraInfo(1);
    }
    // The screens read the current scene store from the first screen on.
    if (c.currentScene) SetCurrentPrmRW(c.currentScene);
    if (c.hmi) {
        c.hmi->InitTask();
        c.hmi->StartTask();
    }
    if (c.libraries) c.libraries->InitSceneFadeControllers();
    if (c.units) {
        c.units->StartVirtualSplitUnitManager();
        c.units->ResetZKT70Unit(0);
        c.units->ResetZKT70Unit(1);
    }
}

void EmuTaskTick()
{
    if (gConsole.hmi) gConsole.hmi->TickTask();
}

void EmuTaskStop()
{
    if (gConsole.hmi) gConsole.hmi->StopTask();
}

void EmuPanelCreated()
{
    if (gConsole.surface) gConsole.surface->PanelCreated();
}
