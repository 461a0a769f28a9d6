// The main of every benchmark program: runs the benchmarks as Google
// Benchmark's own main does and exits with 1 when any of them reported an
// error with SkipWithError, so a broken benchmark fails the run that
// started it instead of printing a line nobody reads.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string_view>
#include <type_traits>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Run = benchmark::BenchmarkReporter::Run;

// Whether the run ended in an error (newer releases of the library name
// the error as a kind of skip).
template <class R>
bool Failed(const R& run)
{
    if constexpr (requires { run.skipped; }) {
        using Skipped = std::remove_cvref_t<decltype(run.skipped)>;
        return run.skipped == Skipped::SkippedWithError;
    } else {
        return run.error_occurred;
    }
}

// Shows the results through the reporter the command line chose and counts
// the runs that failed.
class CountingReporter final : public benchmark::BenchmarkReporter {
public:
    explicit CountingReporter(std::unique_ptr<benchmark::BenchmarkReporter> shown) : m_shown(std::move(shown)) {}

    bool ReportContext(const Context& context) override { return m_shown->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (Failed(run)) ++m_failures;
        }
        m_shown->ReportRuns(runs);
    }
    void Finalize() override { m_shown->Finalize(); }

    [[nodiscard]] int Failures() const { return m_failures; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_shown;
    int m_failures = 0;
};

// The console reporter (coloured on a terminal), or JSON when asked for.
std::unique_ptr<benchmark::BenchmarkReporter> ShownReporter(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--benchmark_format=json") return std::make_unique<benchmark::JSONReporter>();
    }
    const bool colour = ::isatty(STDOUT_FILENO) != 0;
    return std::make_unique<benchmark::ConsoleReporter>(colour ? benchmark::ConsoleReporter::OO_Color
                                                               : benchmark::ConsoleReporter::OO_None);
}

} // namespace

int main(int argc, char** argv)
{
    CountingReporter reporter(ShownReporter(argc, argv));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    (void)benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.Failures() == 0) return 0;
    std::fprintf(stderr, "%s: %d benchmark run(s) reported an error\n", argv[0], reporter.Failures());
    return 1;
}
