/*
 * Holds the bound console objects in one global struct. The three the MIDI input thread needs
 * (meters, link and main frame) are mirrored in atomics, published with release stores and read
 * with acquire loads. Binding copies the whole set and syncs the meter store's level-meter switch;
 * unbinding binds an empty set and then resets the parser slots. EmuInitSystem runs the start-up
 * steps in a fixed order and skips each step whose object is missing.
 */
#include "app/bridge/EmuBridgeState.h"

#include "app/devices/CFlashDataMemory.h"
#include "console/params/CPrmRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/screens/scene/CSceneManager.h"

#include <cstdio>

namespace {

// Written only by EmuBindConsole; the input-thread accessors read the atomic copies below instead.
constinit SEmuConsole g_console{};
constinit std::atomic<CEmuMeterServices*> g_inputMeters{nullptr};
constinit std::atomic<CEmuLinkServices*> g_inputLink{nullptr};
constinit std::atomic<LThreadMsgHandler*> g_inputFrame{nullptr};

} // namespace

namespace emu_bridge {

SEmuConsole& Console() noexcept { return g_console; }
CEmuMeterServices* InputMeters() noexcept { return g_inputMeters.load(std::memory_order_acquire); }
CEmuLinkServices* InputLink() noexcept { return g_inputLink.load(std::memory_order_acquire); }
LThreadMsgHandler* InputFrame() noexcept { return g_inputFrame.load(std::memory_order_acquire); }

} // namespace emu_bridge

void EmuBindConsole(const SEmuConsole& console)
{
    // The struct and the meter switch are set before the release stores, so a reader that acquires
    // the new meters pointer also sees the switch set.
    g_console = console;
    if (console.meters) console.meters->SetLevelMeterOn(EmuIsLevelMeterOn());
    g_inputMeters.store(console.meters, std::memory_order_release);
    g_inputLink.store(console.link, std::memory_order_release);
    g_inputFrame.store(console.mainFrame, std::memory_order_release);
}

void EmuUnbindConsole()
{
    EmuBindConsole(SEmuConsole{});
    // The parser slots are reset only after the atomics are cleared.
    emu_bridge::ResetParserSlots();
}

const SEmuConsole& EmuGetConsole() { return g_console; }

// ------------------------------------------------------------ start, tick, stop

void EmuInitSystem()
{
    SEmuConsole& c = g_console;
    if (c.hmi) c.hmi->BindLcdMouse();
    CFlashDataMemory::MountAll();
    if (c.records) c.records->Start();
    // A failed format is reported on stderr, but start-up goes on.
    if (c.libraries && !c.libraries->FormatLibraryStore()) {
        std::fprintf(stderr, "kq52-editor: the library store could not be formatted\n");
    }
    if (c.preferences) {
        CEmuPreferenceConsole console;
        LoadAppPreferences(*c.preferences, console);
    }
    if (c.libraries) {
        c.libraries->ClearAllEntries(CEmuLibraryServices::kSceneMemory, true);
        // User libraries 1 through kUserLibraryCount inclusive are cleared, after the scene
        // memory.
        for (std::int32_t lib = 1; lib <= CEmuLibraryServices::kUserLibraryCount; ++lib) {
            c.libraries->ClearAllEntries(lib, true);
        }
    }
    // The screens read the current scene store from the first screen on; the
    // ZIRA input kinds are written into it.
    if (c.currentScene) SetCurrentPrmRW(c.currentScene);
    if (c.units) {
        c.units->ResetZiraSplitDevices();
        c.units->RefreshZiraInfo(0);
        c.units->RefreshZiraInfo(1);
    }
    // The input kinds written above are the connected units', not an edit:
    // the modified mark is decided against the current scene entry.
    if (CSceneManager* scenes = GetSceneManager()) (void)scenes->RecheckModified();
    if (c.hmi) {
        // The task is initialised before it is started; EmuTaskTick then forwards each tick to it.
        c.hmi->InitTask();
        c.hmi->StartTask();
    }
    if (c.libraries) c.libraries->InitSceneFadeControllers();
    if (c.units) {
        // The virtual split unit manager starts before both ZKT70 units, 0 and 1, are reset.
        c.units->StartVirtualSplitUnitManager();
        c.units->ResetZKT70Unit(0);
        c.units->ResetZKT70Unit(1);
    }
}

void EmuTaskTick()
{
    if (g_console.hmi) g_console.hmi->TickTask();
}

void EmuTaskStop()
{
    if (g_console.hmi) g_console.hmi->StopTask();
}

void EmuPanelCreated()
{
    if (g_console.surface) g_console.surface->PanelCreated();
}
