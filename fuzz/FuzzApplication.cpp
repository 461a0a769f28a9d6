/*
 * Builds the one application of the process on a fake clock that starts at 1000 and a manual run
 * loop made current by ScopedRunLoop, then launches it. It then adds a source and a destination to
 * the virtual MIDI back end and opens the console link's ports on them. Inputs reach the
 * application only through the source and the run loop. Time moves only when the fuzzer ticks, so
 * each run depends on nothing but its input.
 */
#include "fuzz/FuzzApplication.h"

#include "app/CKQApplication.h"
#include "app/CMainFrame.h"
#include "app/CEmuConsoleSystem.h"
#include "app/link/CConsoleLink.h"
#include "framework/LMidiSystem.h"
#include "platform/Clock.h"
#include "platform/HeadlessWindowSystem.h"
#include "platform/ManualRunLoop.h"
#include "platform/MidiBackEndVirtual.h"
#include "platform/MidiSocketEndpoint.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fuzz {

// Members are built in declaration order: the loop needs the clock and the scope needs the loop,
// so this order is required. They are destroyed in reverse, so the scope ends before the loop and
// the clock.
struct FuzzApplication::SParts {
    platform::FakeClock clock{1000};
    platform::ManualRunLoop loop{clock};
    platform::ScopedRunLoop scope{loop};
    platform::HeadlessWindowSystem windows;
    std::unique_ptr<CKQApplication> app;
    // This pointer is not owned; it points into the application's MIDI system and is only valid
    // while app lives.
    platform::MidiBackEndVirtual* backEnd = nullptr;
    platform::MidiRef source = 0;
    platform::MidiRef destination = 0;
};

namespace {

std::string PreferencesPath()
{
    // The folder is named by process id so fuzzers running side by side never share a preferences
    // file.
    const auto folder = std::filesystem::temp_directory_path() / ("kq-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return (folder / "preferences.ini").string();
}

} // namespace

FuzzApplication& FuzzApplication::Get()
{
    // libFuzzer and the replay end with exit(): the application, finished
    // after the singletons it built, goes before them, as at the end of the
    // program's own run.
    static const std::unique_ptr<FuzzApplication> application(new FuzzApplication());
    return *application;
}

FuzzApplication::FuzzApplication() : m_parts(std::make_unique<SParts>())
{
    // The window system is installed before the application is built over it. The destructor
    // removes it only after the application is gone.
    platform::InstallWindowSystem(&m_parts->windows);
    SKQAppConfig config;
    config.preferencesPath = PreferencesPath();
    config.midiBackEnd = "virtual";
    m_parts->app = std::make_unique<CKQApplication>(config, m_parts->clock);
    m_app = m_parts->app.get();
    m_app->StartMainThread();
    if (!m_app->Launch()) {
        std::abort(); // no application to fuzz
    }
    // This runs what the launch posted before the MIDI setup below.
    m_parts->loop.RunPending();

    // The config asks for the "virtual" back end; the cast checks that it is one, since Inject and
    // TakeSent need that type.
    m_parts->backEnd = dynamic_cast<platform::MidiBackEndVirtual*>(&m_app->GetMidi().GetBackEnd());
    if (m_parts->backEnd == nullptr) {
        std::abort();
    }
    m_parts->source = m_parts->backEnd->AddSource(platform::ConsoleEndpointDesc(0x4B5201));
    m_parts->destination = m_parts->backEnd->AddDestination(platform::ConsoleEndpointDesc(0x4B5202));
    // The rescan turns the two new endpoints into devices, which OpenPorts then finds by name.
    m_app->GetMidi().Rescan();
    OpenPorts();
    RunPending();
    // Whatever the application sent while starting is dropped, so no input sees it.
    DropOutput();
}

void FuzzApplication::OpenPorts()
{
    CConsoleLink& link = m_app->GetConsole().GetLink();
    // If the ports are already open the call does nothing, so it can be called after every input.
    if (link.IsOutputOpen()) return;
    LMidiDevice* input = m_app->GetMidi().GetInDevices().FindByName(platform::MidiSocketEndpoint::kEndpointName);
    LMidiDevice* output = m_app->GetMidi().GetOutDevices().FindByName(platform::MidiSocketEndpoint::kEndpointName);
    if (!link.OpenPorts(input, output)) {
        std::abort(); // no way in for the console's bytes
    }
}

FuzzApplication::~FuzzApplication()
{
    // The application is reset first, while the window system and run loop it uses still exist.
    m_parts->app.reset();
    platform::InstallWindowSystem(nullptr);
}

void FuzzApplication::Inject(std::span<const std::uint8_t> bytes)
{
    (void)m_parts->backEnd->Inject(m_parts->source, bytes);
}

platform::HeadlessWindowSystem& FuzzApplication::Windows() noexcept { return m_parts->windows; }

void FuzzApplication::RunPending() { m_parts->loop.RunPending(); }

void FuzzApplication::Tick()
{
    // The clock moves 10 ms before the timer message, so timer handlers see that time has passed.
    m_parts->clock.Advance(10);
    if (CMainFrame* frame = m_app->GetMainFrame()) {
        (void)frame->Send(kWmTimer, 0, 0);
    }
    RunPending();
}

void FuzzApplication::DropOutput()
{
    (void)m_parts->backEnd->TakeSent(m_parts->destination);
}

} // namespace fuzz

// Building and launching the application takes seconds: it happens once,
// before the inputs and outside their time limit.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    (void)fuzz::FuzzApplication::Get();
    return 0;
}
