#include "app/KQ_68_JTXAppDelegate.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/GtkWindowSystem.h"

#include <cstdio>
#include <cstdlib>

// The entry: the window system, the application's objects in order, the
// main thread bound to the main loop, sleep and wake registered, then the
// launch and the main loop until the main window is closed.
int main(int argc, char** argv)
{
    platform::LetWritesFailAtTheFileSizeLimit();
    if (!platform::GtkWindowSystem::Initialise()) {
        std::fprintf(stderr, "kq52-editor: cannot open the display\n");
        return 1;
    }
    platform::GtkWindowSystem windows;
    platform::InstallWindowSystem(&windows);
    int result = 0;
    {
        SKQAppConfig config;
        if (const char* midi = std::getenv("KQ_MIDI")) config.midiBackEnd = midi;
        if (const char* socket = std::getenv("KQ_CONSOLE_SOCKET")) config.consoleSocket = socket;
        CKQApplication app(config, platform::SystemClock());
        app.StartMainThread();
        KQ_68_JTXAppDelegate delegate(app);
        // Without the system's notice the program simply does not hear of sleep.
        (void)delegate.RegisterPowerNotification();
        if (delegate.ApplicationDidFinishLaunching(argc > 1 ? argv[1] : nullptr)) {
            delegate.Run();
        } else {
            result = 1;
        }
        delegate.ApplicationWillTerminate();
    }
    platform::InstallWindowSystem(nullptr);
    return result;
}
