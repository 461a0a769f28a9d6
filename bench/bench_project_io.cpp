// A full project saved to a file and loaded back, against a plain copy of a
// file of the same size on the same disk (read whole, written atomically).

#include "app/CEmuConsoleSystem.h"
#include "app/CFile.h"
#include "app/CProjectDocument.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path Folder()
{
    const fs::path folder = fs::temp_directory_path() / "kq52-bench-project-io";
    fs::create_directories(folder);
    return folder;
}

void SaveAndLoadProject(benchmark::State& state)
{
    CEmuConsoleSystem console;
    console.Start();
    const std::string path = (Folder() / "show.q5pj").string();
    for (auto _ : state) {
        if (SaveProjectFile(path) != kDocOk || LoadProjectFile(path) != kDocOk) {
            state.SkipWithError("save or load failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}
BENCHMARK(SaveAndLoadProject)->Unit(benchmark::kMillisecond);

void CopyFileOfTheSameSize(benchmark::State& state)
{
    const fs::path source = Folder() / "show.q5pj";
    const std::string target = (Folder() / "copy.bin").string();
    const auto size = static_cast<std::int64_t>(fs::exists(source) ? fs::file_size(source) : 34235);
    std::vector<char> bytes(static_cast<std::size_t>(size));
    for (auto _ : state) {
        CFile file;
        if (!file.Open(source.c_str(), O_RDONLY) || file.Read(bytes.data(), size) != size
            || !WriteFileAtomically(target, bytes.data(), size)) {
            state.SkipWithError("copy failed");
            break;
        }
    }
}
BENCHMARK(CopyFileOfTheSameSize)->Unit(benchmark::kMillisecond);

} // namespace
