// kq_side_by_side: the application (kq52-editor) measured against a bare GTK3
// window of the same size with a 10 ms timer, both running at once on the
// display of DISPLAY (run it under xvfb-run). For each case it starts both,
// lets them settle, takes the CPU time of each over the same seconds from
// its threads' schedstat and the resident memory from /proc/<pid>/status, ends
// both, and repeats, the order of starting alternating; it prints the
// medians and their ratios.
//
// Cases: "idle" (offline, the start screen); "meters" (online with the
// console simulator sending 65 meter slots at 20 Hz); "fader" (a mouse drag
// of a fader up and down, through the XTest extension). "meters" needs the
// simulator and "fader" the position of a fader (--fader X,Y in the main
// window); without them the case is left out and said so.
//
// A manual tool: no test runs it. It includes GTK and X11 itself, to be the
// bare window and to find and drive the application's window.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build-rel/platform/kq_side_by_side
//       --app build-rel/app/kq52-editor --sim build-rel/tools/consolesim/kq52-console-sim
//       --online 872,47 --fader 184,686

#include <gtk/gtk.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// ---- the bare window ------------------------------------------------------

gboolean OnTick(gpointer)
{
    return G_SOURCE_CONTINUE;
}

int RunBareWindow(int width, int height)
{
    gtk_init(nullptr, nullptr);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bare");
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    g_timeout_add(10, OnTick, nullptr);
    gtk_main();
    return 0;
}

// ---- processes and /proc ---------------------------------------------------

struct Options {
    std::string self;
    std::string app;
    std::string sim;
    std::optional<std::pair<int, int>> fader;  // in the main window
    std::optional<std::pair<int, int>> online; // the ONLINE key, in the main window
    int runs = 5;
    double seconds = 5;
    double settle = 3;
    std::vector<std::string> cases{"idle", "meters", "fader"};
    std::string smaps; // a folder for the application's memory maps of each run
};

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int stdinFd = -1)
{
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    for (const std::string& pair : env) {
        putenv(strdup(pair.c_str()));
    }
    if (stdinFd >= 0) {
        dup2(stdinFd, STDIN_FILENO);
        close(stdinFd);
    }
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

void Stop(pid_t pid)
{
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// User plus system CPU time in seconds, from the clock ticks of
// /proc/<pid>/stat: a tick is 10 ms, coarse beside an idle window's few
// milliseconds a second.
double CpuSecondsFromTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    double ticks = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n >= 14) {
            ticks += std::stod(field);
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU time in seconds, to the nanosecond: the time on a processor of each of
// the process's threads (/proc/<pid>/task/<tid>/schedstat), summed. Where the
// kernel keeps no such counts, the clock ticks.
double CpuSeconds(pid_t pid)
{
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", error);
    double nanoseconds = 0;
    bool counted = false;
    for (; !error && tasks != std::filesystem::directory_iterator(); tasks.increment(error)) {
        std::ifstream in(tasks->path() / "schedstat");
        double onCpu = 0;
        if (in >> onCpu) {
            nanoseconds += onCpu;
            counted = true;
        }
    }
    return counted ? nanoseconds / 1e9 : CpuSecondsFromTicks(pid);
}

double ResidentMiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

// ---- the X display -------------------------------------------------------

struct SWindow {
    Window id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The viewable top-level windows of the process.
std::vector<SWindow> FindWindows(Display* display, pid_t pid)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    std::vector<SWindow> found;
    if (pidAtom == None) {
        return found;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return found;
    }
    for (unsigned i = 0; i < count; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) != Success || data == nullptr) {
            continue;
        }
        const auto owner = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
        XWindowAttributes attributes{};
        if (owner != pid || XGetWindowAttributes(display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable) {
            continue;
        }
        found.push_back(SWindow{children[i], attributes.x, attributes.y, attributes.width, attributes.height});
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// The largest of them: the main window.
std::optional<SWindow> FindWindow(Display* display, pid_t pid)
{
    std::optional<SWindow> largest;
    for (const SWindow& window : FindWindows(display, pid)) {
        if (!largest || window.width * window.height > largest->width * largest->height) {
            largest = window;
        }
    }
    return largest;
}

// The smallest window of the process above 100 pixels wide besides the main
// window: the dialog or message box just opened.
std::optional<SWindow> FindDialog(Display* display, pid_t pid, Window main)
{
    std::optional<SWindow> smallest;
    for (const SWindow& window : FindWindows(display, pid)) {
        if (window.id != main && window.width >= 100 &&
            (!smallest || window.width * window.height < smallest->width * smallest->height)) {
            smallest = window;
        }
    }
    return smallest;
}

std::optional<SWindow> WaitForWindow(Display* display, pid_t pid, double seconds)
{
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        if (auto window = FindWindow(display, pid)) {
            return window;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

void MoveTo(Display* display, const SWindow& window, int x, int y)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), window.x + x, window.y + y, 0);
    XFlush(display);
}

void Button(Display* display, bool down)
{
    XTestFakeButtonEvent(display, 1, down ? True : False, 0);
    XFlush(display);
}

void Click(Display* display, const SWindow& window, int x, int y)
{
    MoveTo(display, window, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Button(display, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Button(display, false);
}

void PressKey(Display* display, KeySym key)
{
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
}

// ---- one case --------------------------------------------------------------

struct SSample {
    double appCpu = 0;  // percent of a core
    double bareCpu = 0;
    double appMiB = 0;
    double bareMiB = 0;
};

class CRun {
public:
    CRun(const Options& options, Display* display) : m_options(options), m_display(display) {}

    // The application's window size, from a first start.
    bool FindSize()
    {
        const pid_t app = Spawn({m_options.app}, {});
        std::optional<SWindow> window = WaitForWindow(m_display, app, 30);
        if (window) {
            std::this_thread::sleep_for(std::chrono::duration<double>(m_options.settle));
            window = FindWindow(m_display, app);
        }
        Stop(app);
        if (!window) {
            return false;
        }
        m_width = window->width;
        m_height = window->height;
        return true;
    }
    [[nodiscard]] int Width() const { return m_width; }
    [[nodiscard]] int Height() const { return m_height; }

    std::optional<SSample> Once(const std::string& kind, bool bareFirst)
    {
        char folder[] = "/tmp/kq-side-by-side-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            return std::nullopt;
        }
        const std::string socketFolder = std::string(folder) + "/link";
        std::vector<std::string> env;
        if (kind == "meters") {
            env.push_back("KQ_CONSOLE_SOCKET=" + socketFolder);
        }
        // Each start gets its own preferences.
        env.push_back("XDG_CONFIG_HOME=" + std::string(folder) + "/config");
        const std::vector<std::string> bareArgs{m_options.self, "--bare", std::to_string(m_width),
                                                std::to_string(m_height)};
        pid_t bare = -1;
        pid_t app = -1;
        if (bareFirst) {
            bare = Spawn(bareArgs, {});
        }
        app = Spawn({m_options.app}, env);
        if (!bareFirst) {
            bare = Spawn(bareArgs, {});
        }
        m_app = app;
        const auto appWindow = WaitForWindow(m_display, app, 30);
        const auto bareWindow = WaitForWindow(m_display, bare, 30);
        std::optional<SSample> sample;
        pid_t sim = -1;
        int simInput = -1;
        if (appWindow && bareWindow && Prepare(kind, *appWindow, socketFolder, sim, simInput)) {
            sample = Measure(kind, *appWindow, app, bare, simInput);
        }
        if (simInput >= 0) {
            close(simInput);
        }
        Stop(app);
        Stop(bare);
        Stop(sim);
        std::string remove = "rm -rf '" + std::string(folder) + "'";
        (void)std::system(remove.c_str());
        return sample;
    }

private:
    bool Prepare(const std::string& kind, const SWindow& window, const std::string& socketFolder, pid_t& sim,
                 int& simInput)
    {
        std::this_thread::sleep_for(std::chrono::duration<double>(m_options.settle));
        if (kind != "meters") {
            return true;
        }
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            return false;
        }
        sim = Spawn({m_options.sim, socketFolder + "/console.sock", "--stdin"}, {}, pipeFds[0]);
        close(pipeFds[0]);
        simInput = pipeFds[1];
        fcntl(simInput, F_SETFD, FD_CLOEXEC);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        // ONLINE, the dialog's default answer (console to computer), then
        // "No" (the middle button) to saving the untitled project first.
        const auto [x, y] = *m_options.online;
        Click(m_display, window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        PressKey(m_display, XK_Return);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const auto box = FindDialog(m_display, m_app, window.id);
        if (!box) {
            return false;
        }
        Click(m_display, *box, box->width / 2, box->height * 74 / 100);
        // The synchronisation runs its steps; give it time to finish.
        std::this_thread::sleep_for(std::chrono::duration<double>(m_options.settle + 5));
        return true;
    }

    SSample Measure(const std::string& kind, const SWindow& window, pid_t app, pid_t bare, int simInput)
    {
        const double app0 = CpuSeconds(app);
        const double bare0 = CpuSeconds(bare);
        const auto start = Clock::now();
        const auto end = start + std::chrono::duration<double>(m_options.seconds);
        if (kind == "idle") {
            std::this_thread::sleep_until(end);
        } else if (kind == "meters") {
            // 65 slots at 20 Hz, each level moving.
            for (int step = 0; Clock::now() < end; ++step) {
                std::string line = "meters";
                for (int slot = 0; slot < 65; ++slot) {
                    char pair[24];
                    std::snprintf(pair, sizeof pair, " %d:%d", slot, (step * 37 + slot * 53) % 1024);
                    line += pair;
                }
                line += '\n';
                if (write(simInput, line.data(), line.size()) < 0) {
                    break;
                }
                std::this_thread::sleep_until(start + std::chrono::milliseconds(50 * (step + 1)));
            }
        } else if (kind == "fader") {
            // Up 60 pixels and back in 2-pixel steps at 50 Hz.
            const auto [x, y] = *m_options.fader;
            MoveTo(m_display, window, x, y);
            Button(m_display, true);
            for (int step = 0; Clock::now() < end; ++step) {
                const int phase = step % 60;
                const int offset = phase < 30 ? -2 * phase : -2 * (60 - phase);
                MoveTo(m_display, window, x, y + offset);
                std::this_thread::sleep_until(start + std::chrono::milliseconds(20 * (step + 1)));
            }
            Button(m_display, false);
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        SSample sample;
        sample.appCpu = 100.0 * (CpuSeconds(app) - app0) / elapsed;
        sample.bareCpu = 100.0 * (CpuSeconds(bare) - bare0) / elapsed;
        sample.appMiB = ResidentMiB(app);
        sample.bareMiB = ResidentMiB(bare);
        if (!m_options.smaps.empty()) {
            KeepMaps(app, m_options.smaps + "/" + kind + "-" + std::to_string(++m_runs[kind]) + ".smaps");
            KeepMaps(bare, m_options.smaps + "/" + kind + "-" + std::to_string(m_runs[kind]) + "-bare.smaps");
        }
        return sample;
    }

    // A copy of the process's memory maps, to see what is resident where.
    static void KeepMaps(pid_t pid, const std::string& path)
    {
        std::ifstream in("/proc/" + std::to_string(pid) + "/smaps", std::ios::binary);
        std::ofstream out(path, std::ios::binary);
        out << in.rdbuf();
    }

    const Options& m_options;
    Display* m_display;
    std::map<std::string, int> m_runs;
    pid_t m_app = -1;
    int m_width = 0;
    int m_height = 0;
};

double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::optional<std::pair<int, int>> ParsePoint(const char* text)
{
    int x = 0;
    int y = 0;
    if (std::sscanf(text, "%d,%d", &x, &y) != 2) {
        return std::nullopt;
    }
    return std::make_pair(x, y);
}

constexpr const char* kUsage =
    "usage: kq_side_by_side --app PATH [--sim PATH] [--online X,Y] [--fader X,Y] [--runs N]\n"
    "                       [--seconds S] [--settle S] [--cases idle,meters,fader] [--smaps FOLDER]\n"
    "       kq_side_by_side --bare WIDTH HEIGHT\n"
    "\n"
    "Run under xvfb-run. Positions are in the application's main window. With --smaps,\n"
    "each run's memory maps of both processes (/proc/PID/smaps) are kept in the folder.\n";

bool ParseOptions(int argc, char** argv, Options& options)
{
    options.self = argv[0];
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (value == nullptr) {
            return false;
        }
        ++i;
        if (name == "--app") {
            options.app = value;
        } else if (name == "--sim") {
            options.sim = value;
        } else if (name == "--fader") {
            options.fader = ParsePoint(value);
        } else if (name == "--online") {
            options.online = ParsePoint(value);
        } else if (name == "--runs") {
            options.runs = std::max(1, std::atoi(value));
        } else if (name == "--seconds") {
            options.seconds = std::max(0.5, std::atof(value));
        } else if (name == "--settle") {
            options.settle = std::max(0.0, std::atof(value));
        } else if (name == "--smaps") {
            options.smaps = value;
        } else if (name == "--cases") {
            options.cases.clear();
            std::istringstream list(value);
            for (std::string item; std::getline(list, item, ',');) {
                options.cases.push_back(item);
            }
        } else {
            return false;
        }
    }
    return !options.app.empty();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--bare") == 0) {
        return RunBareWindow(std::atoi(argv[2]), std::atoi(argv[3]));
    }
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The real path of this program, for starting its bare window.
    if (char* self = realpath("/proc/self/exe", nullptr)) {
        options.self = self;
        std::free(self);
    }
    Display* display = XOpenDisplay(nullptr);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (display == nullptr || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fputs("kq_side_by_side: no display with the XTest extension (run it under xvfb-run)\n", stderr);
        return 1;
    }
    CRun run(options, display);
    if (!run.FindSize()) {
        std::fputs("kq_side_by_side: the application showed no window\n", stderr);
        return 1;
    }
    std::printf("window %dx%d, %d runs of %.1f s per case, medians\n", run.Width(), run.Height(), options.runs,
                options.seconds);
    std::printf("%-8s %10s %10s %7s %10s %10s %9s\n", "case", "app %cpu", "bare %cpu", "ratio", "app MiB",
                "bare MiB", "app-bare");
    for (const std::string& kind : options.cases) {
        if (kind == "meters" && (options.sim.empty() || !options.online)) {
            std::printf("%-8s left out: needs --sim and --online\n", kind.c_str());
            continue;
        }
        if (kind == "fader" && !options.fader) {
            std::printf("%-8s left out: needs --fader\n", kind.c_str());
            continue;
        }
        if (kind != "idle" && kind != "meters" && kind != "fader") {
            std::printf("%-8s unknown case\n", kind.c_str());
            continue;
        }
        std::vector<double> appCpu;
        std::vector<double> bareCpu;
        std::vector<double> appMiB;
        std::vector<double> bareMiB;
        for (int i = 0; i < options.runs; ++i) {
            if (const auto sample = run.Once(kind, i % 2 == 0)) {
                appCpu.push_back(sample->appCpu);
                bareCpu.push_back(sample->bareCpu);
                appMiB.push_back(sample->appMiB);
                bareMiB.push_back(sample->bareMiB);
            }
        }
        if (appCpu.empty()) {
            std::printf("%-8s no run succeeded\n", kind.c_str());
            continue;
        }
        const double app = Median(appCpu);
        const double bare = Median(bareCpu);
        std::printf("%-8s %10.2f %10.2f %6.1fx %10.1f %10.1f %+9.1f\n", kind.c_str(), app, bare,
                    bare > 0 ? app / bare : 0.0, Median(appMiB), Median(bareMiB), Median(appMiB) - Median(bareMiB));
    }
    XCloseDisplay(display);
    return 0;
}
