// A full redraw of USB MEMORY's file list, all 11 visible rows with their
// icons, names, dates and sizes, takes at most a tenth of the console's
// 10 ms tick. The drive is a temporary folder of 20 files and a folder;
// SYSTEM and F6 open the screen, and each iteration asks the list to redraw
// and runs the LCD window group's redraw step into the frame buffer.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "bench/BenchConsole.h"
#include "console/hmi/CHMIWindow.h"
#include "console/screens/disk/CLCDCrsFileList.h"
#include "platform/HeadlessWindowSystem.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

void Press(CEmuConsoleSystem& system, std::int32_t key)
{
    EmuKeyDown(key);
    EmuKeyUp(key);
    for (int i = 0; i < 3; ++i) system.Tick();
}

void RedrawUsbMemoryList(benchmark::State& state)
{
    std::string pattern = (fs::temp_directory_path() / "kq-bench-usb-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path drive = pattern;
    fs::create_directories(drive / "LIVE");
    for (int i = 0; i < 20; ++i) {
        std::ofstream(drive / ("TRACK" + std::to_string(10 + i) + "_MASTER.WAV")) << std::string(1000 * i, 'w');
    }
    platform::HeadlessWindowSystem windows;
    platform::InstallWindowSystem(&windows);
    {
        SEmuConsoleHost host;
        host.usbMemoryFolder = drive.string();
        CEmuConsoleSystem system(host);
        system.Start();
        Press(system, 0x0C08); // SYSTEM
        Press(system, 0x0305); // F6: USB MEMORY
        CHMIWindowGroup* group = GetCurrentWindowGroup();
        CLCDCrsFileList* list = group != nullptr ? FindFileList(group->GetFront()) : nullptr;
        if (list == nullptr || list->GetScrollList().GetCount() < 11 || list->GetScrollList().GetVisibleRows() != 11) {
            state.SkipWithError("no USB MEMORY list of 11 rows");
        } else {
            for (auto _ : state) {
                list->RequestRedraw();
                group->RedrawStep();
            }
            state.counters["tick"] = bench::PeriodPercent(state);
        }
        system.Stop();
    }
    platform::InstallWindowSystem(nullptr);
    std::error_code ignored;
    fs::remove_all(drive, ignored);
}
BENCHMARK(RedrawUsbMemoryList)->Unit(benchmark::kMicrosecond);

} // namespace
