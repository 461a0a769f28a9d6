// The LCD present: the console's dirty rectangle handed to the LCD pane,
// which converts it into the window's bitmap as it draws, for a full 800 x 480 frame and
// for a small rectangle, each against a plain memcpy of the same bytes in
// the same run. Targets: the full-frame present at most 1.5x the copy, the
// small rectangle's at most 3x. The counter "copy_ratio" of a present is its
// CPU time over that of as many copies of the same rectangle, timed right
// after it.

#include "app/devices/CEmuGraphDevice.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/runtime/CHMIPeriodical.h"
#include "framework/LCGImage.h"
#include "framework/LDrawServices.h"
#include "framework/LGraphPort.h"
#include "framework/LPane.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr SRect16 kFullFrame{0, 0, kWidth, kHeight};
// A value field being edited: 64 x 16 pixels.
constexpr SRect16 kSmallRect{368, 232, 432, 248};

// The window's bitmap and the top pane that draws into it.
struct SWindowBitmap {
    SWindowBitmap()
    {
        (void)bitmap.Create({kWidth, kHeight});
        port.SetBounds({0, 0, kWidth, kHeight});
    }
    LCGImageARGB bitmap;
    LGraphPortCGImage port{&bitmap};
};

class CWindowPane : public LPane {
public:
    explicit CWindowPane(LGraphPort& port) : LPane(nullptr, LRect{0, 0, kWidth, kHeight}), m_port(port) {}
    LGraphPort* GetGraphPort() const override { return &m_port; }

private:
    LGraphPort& m_port;
};

// The LCD pane: its drawing is where the frame buffer's pixels are converted.
class CLcdPane : public LPane {
public:
    CLcdPane(LPane* parent, CEmuGraphDevice& device) : LPane(parent, LRect{0, 0, kWidth, kHeight}), m_device(device) {}
    void OnDraw(LGraphPort& port) override { m_device.Draw(port); }

private:
    CEmuGraphDevice& m_device;
};

struct SPresentRig {
    SPresentRig()
    {
        // Opaque colours, as the console's screens nearly all are (the top
        // byte of a console colour is its transparency).
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                ColorToARGBBytes(device.PixelAddress(x, y), static_cast<std::uint32_t>(x * 7 + y * 4099) & 0xFFFFFFu);
            }
        }
        attached = window.bitmap.HasPixels() && emu.Attach(&pane);
    }
    ~SPresentRig() { emu.Detach(&pane); }

    LDrawServices draw;  // the pane's redraw goes through them
    CHMIPeriodicalService service;
    CLCDGraphDevice device{&service};
    CEmuGraphDeviceLCD emu{device};
    SWindowBitmap window;
    CWindowPane root{window.port};
    CLcdPane pane{&root, emu};
    bool attached = false;
};

// The same bytes, row by row as the rectangle lies in the frame.
class SRectCopy {
public:
    explicit SRectCopy(SRect16 rect)
        : m_rect(rect), m_from(kWidth * kHeight, 0x12345678u), m_to(kWidth * kHeight),
          m_rowBytes(static_cast<std::size_t>(rect.right - rect.left) * 4)
    {
    }
    void Run()
    {
        for (int y = m_rect.top; y < m_rect.bottom; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(m_rect.left);
            std::memcpy(m_to.data() + at, m_from.data() + at, m_rowBytes);
        }
        benchmark::ClobberMemory();
    }

private:
    SRect16 m_rect;
    std::vector<std::uint32_t> m_from;
    std::vector<std::uint32_t> m_to;
    std::size_t m_rowBytes;
};

// The CPU time of the calling thread, in nanoseconds: what other programs
// take of the core does not count.
double ThreadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

void Present(benchmark::State& state, SRect16 rect)
{
    SPresentRig rig;
    if (!rig.attached) {
        state.SkipWithError("the LCD device did not attach to the pane");
        return;
    }
    const double start = ThreadCpuNs();
    for (auto _ : state) {
        rig.emu.ShowRect(rect);
        benchmark::ClobberMemory();
    }
    const double presented = ThreadCpuNs() - start;
    // A present that left the window's bitmap untouched measured nothing.
    const int x = rect.right - 1;
    const int y = rect.bottom - 1;
    const std::uint32_t shown = rig.window.bitmap.GetPixel(x, y);
    if (shown == 0 || shown != EmuPixelToDesktop(rig.device.PixelAddress(x, y))) {
        state.SkipWithError("the present did not draw the frame buffer's pixels into the window's bitmap");
        return;
    }
    // As many copies as presents, on the same core, right after.
    SRectCopy copy(rect);
    copy.Run();
    const double copyStart = ThreadCpuNs();
    for (benchmark::IterationCount n = 0; n < state.iterations(); ++n) copy.Run();
    const double copied = ThreadCpuNs() - copyStart;
    state.counters["copy_ratio"] = presented / std::max(copied, 1.0);
    const auto pixels = static_cast<std::int64_t>(rect.right - rect.left) * (rect.bottom - rect.top);
    state.SetBytesProcessed(state.iterations() * pixels * 4);
}

void Copy(benchmark::State& state, SRect16 rect)
{
    SRectCopy copy(rect);
    for (auto _ : state) copy.Run();
    const auto pixels = static_cast<std::int64_t>(rect.right - rect.left) * (rect.bottom - rect.top);
    state.SetBytesProcessed(state.iterations() * pixels * 4);
}

BENCHMARK_CAPTURE(Present, full_frame, kFullFrame);
BENCHMARK_CAPTURE(Copy, full_frame, kFullFrame);
BENCHMARK_CAPTURE(Present, small_rect, kSmallRect);
BENCHMARK_CAPTURE(Copy, small_rect, kSmallRect);

} // namespace
