// Replays fuzz inputs without libFuzzer: every file named on the command
// line, or found in a folder named there, goes once through the target's
// entry point, after the target's LLVMFuzzerInitialize where it has one (as
// libFuzzer calls it: once, before the inputs, outside their time limit).
// A sanitizer finding ends the run; so does an input that takes longer than
// --timeout=<seconds>, as libFuzzer's -timeout does; no input at all is a
// failure too, so a corpus that went missing does not pass unseen.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& path)
{
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            if (entry.is_regular_file()) {
                inputs.push_back(entry.path());
            }
        }
        std::sort(inputs.begin(), inputs.end());
    } else if (std::filesystem::is_regular_file(path)) {
        inputs.push_back(path);
    }
    return inputs;
}

// Aborts the run when one input takes longer than the limit (none: 0).
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit) : m_limit(limit)
    {
        if (m_limit.count() > 0) {
            m_thread = std::thread([this] { Watch(); });
        }
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    void Start(const std::string& input)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_input = input;
        m_started = std::chrono::steady_clock::now();
        m_running = true;
    }
    void Stop()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_running = false;
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_done) {
            if (m_running && std::chrono::steady_clock::now() - m_started > m_limit) {
                std::fprintf(stderr, "%s took longer than %lld s: a hang\n", m_input.c_str(),
                             static_cast<long long>(m_limit.count()));
                std::abort();
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(100));
        }
    }

    std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_input;
    std::chrono::steady_clock::time_point m_started;
    bool m_running = false;
    bool m_done = false;
    std::thread m_thread;
};

constexpr std::string_view kTimeoutOption = "--timeout=";

} // namespace

int main(int argc, char** argv)
{
    std::chrono::seconds limit{0};
    int first = 1;
    if (argc > 1 && std::string_view(argv[1]).starts_with(kTimeoutOption)) {
        limit = std::chrono::seconds(std::atoi(argv[1] + kTimeoutOption.size()));
        first = 2;
    }
    if (LLVMFuzzerInitialize != nullptr) {
        (void)LLVMFuzzerInitialize(&argc, &argv);
    }
    Watchdog watchdog(limit);
    std::size_t count = 0;
    for (int i = first; i < argc; ++i) {
        for (const auto& input : InputsOf(argv[i])) {
            std::ifstream file(input, std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            std::printf("%s (%zu bytes)\n", input.c_str(), bytes.size());
            std::fflush(stdout);
            watchdog.Start(input.string());
            (void)LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            watchdog.Stop();
            ++count;
        }
    }
    std::printf("%zu inputs replayed\n", count);
    return count > 0 ? 0 : 1;
}
