// A project saved to a file and loaded back, against a plain copy of a file
// of the same size on the same disk (read whole, written atomically), at
// three sizes: small (the console as started, nothing stored), medium (40
// entries of five libraries, locked and not, 20 stored scenes with their
// recall settings and a changed global recall filter) and full (every entry
// of those libraries and every scene). Its load reads a console's user block
// too.

#include "bench/BenchRunFolder.h"
#include "app/CEmuConsoleSystem.h"
#include "app/CProjectDocument.h"
#include "app/bridge/EmuBridge.h"
#include "app/devices/CDataStreamProject.h"
#include "app/devices/CFile.h"
#include "platform/AtomicFile.h"
#include "console/library/CLibDataInfo.h"
#include "console/library/CLibDataScene.h"
#include "console/library/CLibManagers.h"
#include "console/library/LibTarget.h"
#include "console/library/presets/LibPresets.h"
#include "console/params/CSysPrmStores.h"
#include "console/params/PrmImageDefaults.h"
#include "console/project/XNPJLibKinds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path& Folder()
{
    static const bench::RunFolder folder("kq52-bench-project-io");
    return folder.Path();
}

using Bytes = std::vector<std::uint8_t>;

Bytes Chunk(const char* tag, const Bytes& payload)
{
    Bytes chunk(tag, tag + 4);
    const auto size = static_cast<std::uint32_t>(payload.size() + 2);
    for (int shift = 24; shift >= 0; shift -= 8) {
        chunk.push_back(static_cast<std::uint8_t>(size >> shift));
    }
    chunk.push_back(0);
    chunk.push_back(0);
    chunk.insert(chunk.end(), payload.begin(), payload.end());
    return chunk;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// A console's user block: the current user with name, password and preferences.
Bytes UserBlock()
{
    const Bytes user = Chunk("USER", Cat({Chunk("NAME", {8, 'E', 'N', 'G', 'I', 'N', 'E', 'E', 'R'}),
                                          Chunk("COM ", {8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 0, 0, 0, 0}),
                                          Chunk("PREF", Chunk("COM ", {0, 0, 0, 1, 0, 0, 0, 1}))}));
    return Chunk("USER", Cat({Chunk("COM ", {1, 2}), Chunk("CUR ", user)}));
}

// The saved file with the user block behind its sections.
void WriteWithUsers(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Bytes block = UserBlock();
    file.insert(file.end(), block.begin(), block.end());
    const auto size = static_cast<std::uint32_t>(file.size() - 8);
    for (int i = 0; i < 4; ++i) {
        file[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
    }
    std::ofstream(to, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                              static_cast<std::streamsize>(file.size()));
}

enum EShowSize : int { kSmall = 0, kMedium = 1, kFull = 2 };
constexpr int kWarmUpRounds = 16;

// The show's libraries over the console's library store, unless the
// console built its own managers.
class ShowLibraries {
public:
    ShowLibraries(CEmuConsoleSystem& console, int size)
    {
        CLibDataMemory& store = console.GetLibraryStore();
        if (CLibManager::Find(lib::kLibCh) == nullptr) {
            m_managers = std::make_unique<CLibManagers>(store, &LibPresetIndex);
        }
        if (CLibManager::Find(lib::kLibScene) == nullptr) {
            m_sceneIndex = std::make_unique<CLibDataInfoMemory>(lib::kLibScene, store);
            m_scenes = std::make_unique<CLibDataScene>(*m_sceneIndex);
            m_sceneManager = std::make_unique<CLibManager>(*m_scenes, nullptr, std::uint8_t{lib::kLibScene});
        }
        if (size == kSmall) {
            return;
        }
        for (const int id : {lib::kLibCh, lib::kLibGate, lib::kLibComp, lib::kLibEq, lib::kLibInPb}) {
            CLibManager* library = CLibManager::Find(id);
            const int entries = library == nullptr ? 0 : size == kFull ? library->GetData().Count() : 40;
            for (int n = 0; n < entries; ++n) {
                (void)library->Store(n, lib::kTargetCh, n % 32, "Entry");
                (void)library->Lock(n, n % 4 == 0);
            }
        }
        StoreScenes(console, size);
        // A changed global recall filter: input channels 1 and 32.
        std::uint8_t* system = console.GetSysStores().Ui().GetRecord();
        system[13] = 1;
        system[13 + 31] = 1;
    }

private:
    static void StoreScenes(CEmuConsoleSystem& console, int size)
    {
        CLibManager* scenes = CLibManager::Find(lib::kLibScene);
        if (scenes == nullptr) {
            return;
        }
        Bytes record(project::kSceneRecordSize, 0);
        std::copy_n(console.GetRecords().Proj().GetConsoleImage() + prm::kImageMixOffset, 14924, record.begin());
        std::copy_n("Song            ", 16, record.begin() + project::kSceneNameOffset);
        record[project::kSceneInfoOffset] = 0x87;
        record[project::kSceneInfoOffset + 1] = 3;
        record[project::kSceneInfoOffset + 5] = 0x40;
        const int count = size == kFull ? scenes->GetData().Count() : 20;
        for (int n = 0; n < count; ++n) {
            const CLibStat header(0x7D921A45, n % 3 == 0, false);
            (void)scenes->WriteEntryAs(n, record, &header, record.data() + project::kSceneNameOffset);
        }
        (void)scenes->Flush();
    }

    std::unique_ptr<CLibManagers> m_managers;
    std::unique_ptr<CLibDataInfoMemory> m_sceneIndex;
    std::unique_ptr<CLibDataScene> m_scenes;
    std::unique_ptr<CLibManager> m_sceneManager;
};

fs::path ShowPath(std::int64_t size)
{
    return Folder() / ("show-" + std::to_string(size) + ".q5pj");
}

// One copy of the file: read whole, written atomically beside it.
bool CopyOnce(const fs::path& source, const std::string& target, std::vector<char>& bytes)
{
    const auto size = static_cast<std::int64_t>(bytes.size());
    CFile file;
    return file.Open(source.c_str(), O_RDONLY) && file.Read(bytes.data(), size) == size &&
           platform::WriteFileAtomically(target, bytes.data(), size);
}

// The same copy written without the sync to the disk: what reading and
// writing the bytes cost the processor.
bool CopyOnceUnsynced(const fs::path& source, const std::string& target, std::vector<char>& bytes)
{
    const auto size = static_cast<std::int64_t>(bytes.size());
    CFile in;
    CFile out;
    return in.Open(source.c_str(), O_RDONLY) && in.Read(bytes.data(), size) == size &&
           out.Open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC) && out.Write(bytes.data(), size) == size &&
           out.Close();
}

// The process's CPU time in milliseconds.
double CpuMs()
{
    timespec now{};
    (void)clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The CPU time of one step in milliseconds, run as many times as the
// benchmark's iterations; 0 when a step failed.
template <class Step>
double CpuMsPerRun(benchmark::State& state, const Step& step)
{
    const double from = CpuMs();
    for (benchmark::IterationCount n = 0; n < state.iterations(); ++n) {
        if (!step()) {
            state.SkipWithError("a step failed");
            return 0.0;
        }
    }
    return (CpuMs() - from) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// The show saved to the path, and beside it with the user block; false
// (the benchmark skipped) when the save failed.
bool SaveShow(benchmark::State& state, const std::string& path, const std::string& withUsers)
{
    if (SaveProjectFile(path) != kDocOk) {
        state.SkipWithError("save failed");
        return false;
    }
    WriteWithUsers(path, withUsers);
    return true;
}

// The save and load, and beside it ("copy_ms", "x_copy") the CPU time of a
// copy of the saved file, measured as many times in the same run.
// Target: x_copy at most 3 at every size.
// For a closer look: the save and the load alone ("save_ms", "load_ms",
// measured after the rounds above, as many times), and the copy without the
// sync to the disk, whose cost varies most from one disk to another
// ("copy_unsynced_ms", "x_copy_unsynced": save and load without the save's
// sync against it).
void SaveAndLoadProject(benchmark::State& state)
{
    CEmuConsoleSystem console;
    console.Start();
    ShowLibraries show(console, static_cast<int>(state.range(0)));
    const std::string path = ShowPath(state.range(0)).string();
    const std::string withUsers = (Folder() / "show-users.q5pj").string();
    if (!SaveShow(state, path, withUsers)) {
        return;
    }
    // The flash's pages are made on their first write: a few rounds first let
    // the library store's ring pass over every block, as a long run has.
    for (int round = 0; round < kWarmUpRounds; ++round) {
        if (SaveProjectFile(path) != kDocOk || LoadProjectFile(withUsers) != kDocOk) {
            state.SkipWithError("save or load failed");
            return;
        }
    }
    const double start = CpuMs();
    for (auto _ : state) {
        if (SaveProjectFile(path) != kDocOk || LoadProjectFile(withUsers) != kDocOk) {
            state.SkipWithError("save or load failed");
            return;
        }
    }
    const auto runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double saveLoadMs = (CpuMs() - start) / runs;
    std::vector<char> bytes(static_cast<std::size_t>(fs::file_size(path)));
    const std::string copy = (Folder() / "copy.bin").string();
    const double copyStart = CpuMs();
    for (benchmark::IterationCount n = 0; n < state.iterations(); ++n) {
        if (!CopyOnce(path, copy, bytes)) {
            state.SkipWithError("copy failed");
            return;
        }
    }
    const double copyMs = (CpuMs() - copyStart) / runs;
    const auto measure = [&state](const auto& step) { return CpuMsPerRun(state, step); };
    const double saveMs = measure([&path] { return SaveProjectFile(path) == kDocOk; });
    const double loadMs = measure([&withUsers] { return LoadProjectFile(withUsers) == kDocOk; });
    const double unsyncedMs = measure([&] { return CopyOnceUnsynced(path, copy, bytes); });
    // A save's sync costs what the synced copy's costs beyond the unsynced one.
    const double syncMs = std::max(copyMs - unsyncedMs, 0.0);
    state.counters["save_ms"] = saveMs;
    state.counters["load_ms"] = loadMs;
    state.counters["copy_unsynced_ms"] = unsyncedMs;
    state.counters["x_copy_unsynced"] = unsyncedMs > 0 ? std::max(saveLoadMs - syncMs, 0.0) / unsyncedMs : 0;
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["copy_ms"] = copyMs;
    state.counters["x_copy"] = copyMs > 0 ? saveLoadMs / copyMs : 0;
}
BENCHMARK(SaveAndLoadProject)->ArgName("size")->Arg(kSmall)->Arg(kMedium)->Arg(kFull)->Unit(benchmark::kMillisecond);

// The save and the load without their files: the walk over the project's
// sections alone, into memory and out of it (the bytes a load reads are the
// saved ones with the user block behind them, as above). The time per
// iteration is one save and one load; "save_ms" and "load_ms" part it.
void SaveAndLoadInMemory(benchmark::State& state)
{
    CEmuConsoleSystem console;
    console.Start();
    ShowLibraries show(console, static_cast<int>(state.range(0)));
    const std::string path = ShowPath(state.range(0)).string();
    const std::string withUsers = (Folder() / "show-users-memory.q5pj").string();
    if (!SaveShow(state, path, withUsers)) {
        return;
    }
    std::ifstream in(withUsers, std::ios::binary);
    const Bytes loaded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto round = [&loaded] {
        CProjectBytes saved;
        return EmuSaveProject(saved) && EmuLoadProject(loaded);
    };
    for (int n = 0; n < kWarmUpRounds; ++n) {
        if (!round()) {
            state.SkipWithError("save or load failed");
            return;
        }
    }
    for (auto _ : state) {
        if (!round()) {
            state.SkipWithError("save or load failed");
            return;
        }
    }
    const auto measure = [&state](const auto& step) { return CpuMsPerRun(state, step); };
    state.counters["save_ms"] = measure([] {
        CProjectBytes saved;
        return EmuSaveProject(saved);
    });
    state.counters["load_ms"] = measure([&loaded] { return EmuLoadProject(loaded); });
}
BENCHMARK(SaveAndLoadInMemory)->ArgName("size")->Arg(kSmall)->Arg(kMedium)->Arg(kFull)->Unit(benchmark::kMillisecond);

void CopyFileOfTheSameSize(benchmark::State& state)
{
    const fs::path source = ShowPath(state.range(0));
    const std::string target = (Folder() / "copy.bin").string();
    if (!fs::exists(source)) {
        // The run's filter left the saves out; the copy has its show all the same.
        CEmuConsoleSystem console;
        console.Start();
        ShowLibraries show(console, static_cast<int>(state.range(0)));
        if (SaveProjectFile(source.string()) != kDocOk) {
            state.SkipWithError("save failed");
            return;
        }
    }
    const auto size = static_cast<std::int64_t>(fs::file_size(source));
    std::vector<char> bytes(static_cast<std::size_t>(size));
    for (auto _ : state) {
        if (!CopyOnce(source, target, bytes)) {
            state.SkipWithError("copy failed");
            break;
        }
    }
}
BENCHMARK(CopyFileOfTheSameSize)->ArgName("size")->Arg(kSmall)->Arg(kMedium)->Arg(kFull)->Unit(benchmark::kMillisecond);

} // namespace
