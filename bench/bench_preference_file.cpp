// Reading the preference file stays linear up to the largest file it reads
// (1 MiB): a file GLib takes whole is read in one pass, and a damaged one
// line by line, each line judged on its own without its section's text, so
// a long [section] line above many keys costs nothing more. Each benchmark
// reads files of 64 KiB to 1 MiB and reports the fitted complexity, which
// should come out O(N).

#include "platform/PreferenceFile.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

enum class Shape { Whole, DamagedUnderALongSection };

// A file just under the size: keys under one section; the damaged one has a
// section line of a quarter of the file and a stray line among every ten.
std::string FileOf(Shape shape, std::size_t size)
{
    std::string text = "[Preferences]\n";
    if (shape != Shape::Whole) {
        // Built in place: gcc's optimiser takes "[" + a long string for an overlap.
        text.assign(size / 4, 'S');
        text.front() = '[';
        text.append("]\n");
    }
    for (int i = 0; text.size() + 32 < size; ++i) {
        text += i % 10 == 9 && shape != Shape::Whole ? "stray line\n" : "Key " + std::to_string(i) + "=value\n";
    }
    return text;
}

void ReadPreferenceFile(benchmark::State& state, Shape shape)
{
    std::string pattern = (fs::temp_directory_path() / "kq-bench-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path path = fs::path(pattern) / "preferences.ini";
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    std::ofstream(path, std::ios::binary) << FileOf(shape, size);
    const auto expected = shape == Shape::Whole ? platform::PreferenceFile::LoadResult::Loaded
                                                : platform::PreferenceFile::LoadResult::Damaged;
    for (auto _ : state) {
        platform::PreferenceFile file(path.string());
        if (file.Load() != expected) {
            state.SkipWithError("the file was not read as it should be");
            break;
        }
        benchmark::DoNotOptimize(file.IsEmpty());
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(size));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
}

BENCHMARK_CAPTURE(ReadPreferenceFile, whole, Shape::Whole)
    ->RangeMultiplier(4)
    ->Range(64 << 10, 1 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadPreferenceFile, damaged_under_a_long_section, Shape::DamagedUnderALongSection)
    ->RangeMultiplier(4)
    ->Range(64 << 10, 1 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace
