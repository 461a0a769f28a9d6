// The resident memory the start pays for: the emulated flash with its stores
// mounted, the desktop's view of the LCD shown whole once, and the whole
// console side started headless. Each measure runs in a child process of its
// own, so nothing an earlier run freed (and the allocator kept) hides the
// cost; "resident_MiB" is the growth of the child's resident set from before
// the build to after it. Besides, the relocation records of the editor's
// program, which its loader reads at every start.
// Targets: the flash at most 1 MiB (it was its full 16 MiB); the LCD view
// far below a copy of the screen ("copy_MiB": it kept one); the relocations
// far below their unpacked 2 MiB; the console start as small as it goes (the
// window's figure is kq_side_by_side's).

#include "BenchConsole.h"
#include "app/devices/CEmuFlashStores.h"
#include "app/devices/CEmuGraphDevice.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/runtime/CHMIPeriodical.h"
#include "framework/LGraphPort.h"
#include "framework/LPane.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <elf.h>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A line of /proc/self/status in MiB: the whole resident set ("VmRSS:") or
// its anonymous part ("RssAnon:").
double ResidentMiB(const std::string& field = "VmRSS:")
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stod(line.substr(field.size())) / 1024.0;
        }
    }
    return -1;
}

// The growth of a child's resident set (or of the field's part of it) while
// build's result lives; -1 on failure.
template <class Build>
double ResidentGrowthMiB(Build build, const std::string& field = "VmRSS:")
{
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const double before = ResidentMiB(field);
        double growth = -1;
        {
            auto built = build();
            growth = ResidentMiB(field) - before;
        }
        (void)!write(fds[1], &growth, sizeof growth);
        _exit(0);
    }
    close(fds[1]);
    double growth = -1;
    if (child < 0 || read(fds[0], &growth, sizeof growth) != sizeof growth) {
        growth = -1;
    }
    close(fds[0]);
    if (child > 0) {
        waitpid(child, nullptr, 0);
    }
    return growth;
}

void Report(benchmark::State& state, double growth)
{
    if (growth < 0) {
        state.SkipWithError("the measuring child failed");
        return;
    }
    state.counters["resident_MiB"] = growth;
}

void FlashStoresMounted(benchmark::State& state)
{
    double growth = 0;
    for (auto _ : state) {
        growth = ResidentGrowthMiB([] {
            auto stores = std::make_unique<CEmuFlashStores>();
            CFlashDataMemory::MountAll();
            return stores;
        });
    }
    Report(state, growth);
}
BENCHMARK(FlashStoresMounted)->Unit(benchmark::kMillisecond)->Iterations(1);

// The window's bitmap under the LCD pane, and the pane, which draws the LCD.
struct SWindowBitmap {
    SWindowBitmap() { (void)bitmap.Create({CLCDGDeviceBase::kWidth, CLCDGDeviceBase::kHeight}); }
    LCGImageARGB bitmap;
    LGraphPortCGImage port{&bitmap};
};

class CRootPane : public LPane {
public:
    explicit CRootPane(LGraphPort& port)
        : LPane(nullptr, LRect{0, 0, CLCDGDeviceBase::kWidth, CLCDGDeviceBase::kHeight}), m_port(port)
    {
    }
    LGraphPort* GetGraphPort() const override { return &m_port; }

private:
    LGraphPort& m_port;
};

class CLcdPane : public LPane {
public:
    CLcdPane(LPane* root, CEmuGraphDevice& device)
        : LPane(root, LRect{0, 0, CLCDGDeviceBase::kWidth, CLCDGDeviceBase::kHeight}), m_device(device)
    {
    }
    void OnDraw(LGraphPort& port) override { m_device.Draw(port); }

private:
    CEmuGraphDevice& m_device;
};

struct SLcdView {
    explicit SLcdView(CLCDGraphDevice& device, CRootPane& root) : emu(device), pane(&root, emu)
    {
        (void)emu.Attach(&pane);
        emu.ShowRect({0, 0, CLCDGDeviceBase::kWidth, CLCDGDeviceBase::kHeight});
    }
    CEmuGraphDeviceLCD emu;
    CLcdPane pane;
};

// The desktop's view of the LCD on top of the console's frame buffer and the
// window's bitmap, which exist without it. Its data only ("RssAnon"): the
// child maps the drawing code again as it runs it, which is no cost of the
// view's.
void EmuLcdShown(benchmark::State& state)
{
    double growth = 0;
    for (auto _ : state) {
        CHMIPeriodicalService service;
        CLCDGraphDevice device(&service);
        SWindowBitmap window;
        CRootPane root(window.port);
        growth = ResidentGrowthMiB([&] { return std::make_unique<SLcdView>(device, root); }, "RssAnon:");
    }
    Report(state, growth);
    state.counters["copy_MiB"] = CLCDGDeviceBase::kWidth * CLCDGDeviceBase::kHeight * 4 / 1048576.0;
}
BENCHMARK(EmuLcdShown)->Unit(benchmark::kMillisecond)->Iterations(1);

// The bytes of the program's relocation sections (-1 when it cannot be read).
double RelocationMiB(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    Elf64_Ehdr header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr)) {
        return -1;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    in.seekg(static_cast<std::streamoff>(header.e_shoff));
    if (!in.read(reinterpret_cast<char*>(sections.data()),
                 static_cast<std::streamsize>(sections.size() * sizeof(Elf64_Shdr)))) {
        return -1;
    }
    double bytes = 0;
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_type == SHT_RELA || section.sh_type == SHT_REL || section.sh_type == SHT_RELR) {
            bytes += static_cast<double>(section.sh_size);
        }
    }
    return bytes / 1048576.0;
}

void EditorRelocations(benchmark::State& state)
{
    double size = 0;
    for (auto _ : state) size = RelocationMiB(KQ_EDITOR_PROGRAM);
    if (size < 0) {
        state.SkipWithError("the editor's program could not be read");
        return;
    }
    state.counters["relocation_MiB"] = size;
}
BENCHMARK(EditorRelocations)->Unit(benchmark::kMillisecond)->Iterations(1);

void ConsoleStarted(benchmark::State& state)
{
    double growth = 0;
    for (auto _ : state) {
        growth = ResidentGrowthMiB([] { return std::make_unique<bench::CConsole>(); });
    }
    Report(state, growth);
}
BENCHMARK(ConsoleStarted)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
