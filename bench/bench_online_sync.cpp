// A full synchronisation with scenes and libraries each way against the
// in-process simulated console, from the ONLINE key to the online state;
// and from a full console: 300 named scenes and every library entry, each
// of which must arrive as the console holds it.

#include "bench/BenchRunFolder.h"
#include "app/CEmuConsoleSystem.h"
#include "app/CKQApplication.h"
#include "app/CMainFrame.h"
#include "app/link/CDlgOnlineSync.h"
#include "app/link/COnlineManager.h"
#include "framework/LCmdMessage.h"
#include "framework/LMidiSystem.h"
#include "platform/Clock.h"
#include "platform/HeadlessWindowSystem.h"
#include "platform/ManualRunLoop.h"
#include "platform/MidiBackEndVirtual.h"
#include "platform/RunLoop.h"
#include "tests/app/FullConsoleSupport.h"
#include "tools/consolesim/VirtualConsoleEndpoint.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// Queued for the message box that follows the sync dialog when the transfer goes to the console
// (see Drive).
constexpr int kAnswerOk = 1;
// Queued for that box when the transfer comes from the console: the document is not saved.
constexpr int kAnswerDoNotSave = 7;

// Runs the application headless on a fake clock and a manual run loop, with a simulated console on
// its virtual MIDI back end; modal windows go to Drive, which answers them as a user would.
class Harness {
public:
    Harness()
    {
        // The window system is installed before the application is made and removed only after it
        // is gone.
        platform::InstallWindowSystem(&m_windows);
        const std::filesystem::path& dir = m_folder.Path();
        SKQAppConfig config;
        config.resources = dir.string();
        config.preferencesPath = (dir / "preferences.ini").string();
        config.midiBackEnd = "virtual";
        m_app = std::make_unique<CKQApplication>(config, m_clock);
        m_app->StartMainThread();
        (void)m_app->Launch();
        m_loop.RunPending();
        // The dynamic_cast on a reference throws std::bad_cast if the back end is not the virtual
        // one that the config asks for.
        auto& backEnd = dynamic_cast<platform::MidiBackEndVirtual&>(m_app->GetMidi().GetBackEnd());
        m_console = std::make_unique<consolesim::VirtualConsoleEndpoint>(backEnd);
        m_app->GetMidi().Rescan();
        // From here on every modal window the application shows is handed to Drive.
        m_windows.SetModalDriver([this](platform::HeadlessWindow& window) { Drive(window); });
    }
    ~Harness()
    {
        // Teardown runs in reverse: no window is driven any more, the link goes offline, and the
        // endpoint goes before the application that owns its back end.
        m_windows.SetModalDriver(nullptr);
        m_app->GetLink().GoOffline(true);
        m_console.reset();
        m_app.reset();
        platform::InstallWindowSystem(nullptr);
    }
    [[nodiscard]] consolesim::SimulatedConsole& Console() { return m_console->Console(); }

    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // One transfer in the direction (0 console to computer), with scenes and
    // libraries or without; true when online at its end.
    bool Synchronise(int direction, bool withEntries = true)
    {
        m_direction = direction;
        m_withEntries = withEntries;
        COnlineManager& manager = m_app->GetLink();
        // The toggle opens the sync dialog, which Drive fills in from m_direction and
        // m_withEntries, so both are set first.
        manager.ToggleOnline();
        Pump();
        const bool online = manager.GetState() == COnlineManager::kStateOnline;
        // Going offline again lets every iteration start from the same state.
        manager.GoOffline(true);
        return online;
    }

private:
    // Settled when offline with the base sync state or online with the online one; a failed
    // transfer settles offline, so Pump returns and Synchronise reports false.
    bool Settled()
    {
        COnlineManager& manager = m_app->GetLink();
        const std::int32_t state = manager.GetState();
        return (state == COnlineManager::kStateOffline && &manager.GetSyncState() == &manager.States().base) ||
               (state == COnlineManager::kStateOnline && &manager.GetSyncState() == &manager.States().online);
    }
    void Tick()
    {
        // Each tick is 10 ms of fake time followed by a timer message to the main frame.
        m_clock.Advance(10);
        (void)m_app->GetMainFrame()->Send(kWmTimer, 0, 0);
    }
    void Pump()
    {
        // At most 20000 ticks, 200 s of fake time; it returns unsettled if that runs out.
        for (int i = 0; i < 20000; ++i) {
            m_loop.RunPending();
            // Checked only after the first tick, so a state that still reads offline before the
            // toggle takes effect does not end the pump.
            if (i > 0 && Settled()) return;
            Tick();
        }
    }
    void Drive(platform::HeadlessWindow& window)
    {
        if (window.Control(CDlgSynchronize::kDirection) != nullptr) {
            window.Control(CDlgSynchronize::kDirection)->UserSelectCell(m_direction);
            for (const int option : {CDlgSynchronize::kScenes, CDlgSynchronize::kLibraries}) {
                // A click toggles the box, so it is clicked only when its value differs from the
                // one wanted.
                if ((window.Control(option)->GetValue() != 0) != m_withEntries) window.Control(option)->UserClick();
            }
            window.UserPressReturn();
            m_loop.RunPending();
            // The box that follows: to the console, "Data in the CONSOLE will be
            // overwritten." (OK); from it, whether to save the document (No).
            m_windows.QueueMessageBoxAnswer(m_direction != 0 ? kAnswerOk : kAnswerDoNotSave);
        } else if (window.Control(CDlgSyncProgress::kBar) != nullptr) {
            // The progress window is modal, so the transfer is pumped from inside it until it
            // settles.
            Pump();
        }
    }

    // First in, last out: the application's files live in it.
    bench::RunFolder m_folder{"kq52-bench-online-sync"};
    // The run loop below keeps this clock, so the clock is declared first and outlives it.
    platform::FakeClock m_clock{1000};
    platform::ManualRunLoop m_loop{m_clock};
    platform::ScopedRunLoop m_scope{m_loop};
    platform::HeadlessWindowSystem m_windows;
    std::unique_ptr<CKQApplication> m_app;
    std::unique_ptr<consolesim::VirtualConsoleEndpoint> m_console;
    // 0 is console to computer and 1 is computer to console; Synchronise sets it and Drive reads
    // it.
    int m_direction = 0;
    bool m_withEntries = true;
};

void SynchroniseEachWay(benchmark::State& state, int direction)
{
    Harness harness;
    // One harness serves every iteration; each iteration is a whole trip online and back offline.
    for (auto _ : state) {
        if (!harness.Synchronise(direction)) state.SkipWithError("the link did not go online");
    }
}

void BM_SyncConsoleToComputer(benchmark::State& state) { SynchroniseEachWay(state, 0); }

void BM_SyncFullConsoleToComputer(benchmark::State& state)
{
    Harness harness;
    const std::vector<test::SConsoleEntry> moved = test::MoveEntriesToConsole(harness.Console(), 1);
    // 300 scenes plus 1850 library entries must have reached the console.
    if (moved.size() != 300u + 1850u) state.SkipWithError("the application could not fill every entry");
    for (auto _ : state) {
        if (!harness.Synchronise(0)) state.SkipWithError("the link did not go online");
        if (!test::EntriesNotAsOnConsole(harness.Console(), moved).empty()) {
            state.SkipWithError("entries arrived other than the console holds them");
        }
    }
}
void BM_SyncComputerToConsole(benchmark::State& state) { SynchroniseEachWay(state, 1); }

} // namespace

BENCHMARK(BM_SyncConsoleToComputer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncComputerToConsole)->Unit(benchmark::kMillisecond);
// A single iteration: one full transfer and its check of every entry.
BENCHMARK(BM_SyncFullConsoleToComputer)->Unit(benchmark::kMillisecond)->Iterations(1);
