// The LCD present: the console's dirty rectangle converted into the window's
// pixels (and the pane asked to redraw it), for a full 800 x 480 frame and
// for a small rectangle, each against a plain memcpy of the same bytes in
// the same run. Target: the full-frame present at most 3x the copy.

#include "app/devices/CEmuGraphDevice.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/runtime/CHMIPeriodical.h"
#include "framework/LDrawServices.h"
#include "framework/LPane.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr SRect16 kFullFrame{0, 0, kWidth, kHeight};
// A value field being edited: 64 x 16 pixels.
constexpr SRect16 kSmallRect{368, 232, 432, 248};

struct SPresentRig {
    SPresentRig()
    {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                ColorToARGBBytes(device.PixelAddress(x, y), 0xFF000000u | static_cast<std::uint32_t>(x * 7 + y));
            }
        }
        attached = emu.Attach(&pane);
    }
    ~SPresentRig() { emu.Detach(&pane); }

    LDrawServices draw;  // the pane's redraw goes through them
    CHMIPeriodicalService service;
    CLCDGraphDevice device{&service};
    CEmuGraphDeviceLCD emu{device};
    LPane pane{nullptr, LRect{0, 0, kWidth, kHeight}};
    bool attached = false;
};

void Present(benchmark::State& state, SRect16 rect)
{
    SPresentRig rig;
    if (!rig.attached) {
        state.SkipWithError("the LCD device did not attach to the pane");
        return;
    }
    for (auto _ : state) {
        rig.emu.ShowRect(rect);
        benchmark::ClobberMemory();
    }
    const auto pixels = static_cast<std::int64_t>(rect.right - rect.left) * (rect.bottom - rect.top);
    state.SetBytesProcessed(state.iterations() * pixels * 4);
}

// The same bytes, row by row as the rectangle lies in the frame.
void Copy(benchmark::State& state, SRect16 rect)
{
    std::vector<std::uint32_t> from(kWidth * kHeight, 0x12345678u);
    std::vector<std::uint32_t> to(kWidth * kHeight);
    const std::size_t rowBytes = static_cast<std::size_t>(rect.right - rect.left) * 4;
    for (auto _ : state) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(rect.left);
            std::memcpy(to.data() + at, from.data() + at, rowBytes);
        }
        benchmark::ClobberMemory();
    }
    const auto pixels = static_cast<std::int64_t>(rect.right - rect.left) * (rect.bottom - rect.top);
    state.SetBytesProcessed(state.iterations() * pixels * 4);
}

BENCHMARK_CAPTURE(Present, full_frame, kFullFrame);
BENCHMARK_CAPTURE(Copy, full_frame, kFullFrame);
BENCHMARK_CAPTURE(Present, small_rect, kSmallRect);
BENCHMARK_CAPTURE(Copy, small_rect, kSmallRect);

} // namespace
