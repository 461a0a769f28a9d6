// The layout streams and draw scripts the console writes at start-up,
// fingerprinted, so that reordering or splitting the code that writes them
// cannot change a byte unnoticed. A stream's references are indices of the
// run's registry, which depend on everything registered before, so the
// fingerprints are taken in a process of their own (a death-test child that
// runs this test alone): it starts the console and nothing else. The bytes
// are the same whether the build compiles its files one by one or in
// batches: equal texts are one reference wherever the compiler put them.

#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIRefRegistry.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDScreen.h"
#include "console/screens/chdisplay/ChDisplay.h"
#include "console/screens/dynamics/DynPopups.h"
#include "console/screens/meter/CLCDScreenMeterLV.h"
#include "console/screens/meter/MeterScreens.h"
#include "console/screens/scene/SceneScreens.h"
#include "tests/app/EmuSystemTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kHostMeter = 0x0C00;
constexpr std::int32_t kHostF2 = 0x0301;

struct SFingerprint {
    std::size_t streams = 0;
    std::size_t bytes = 0;
    std::uint64_t hash = 14695981039346656037ull;

    void Mix(std::uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; }
    void Add(std::span<const std::uint8_t> stream)
    {
        ++streams;
        bytes += stream.size();
        for (int shift = 0; shift < 32; shift += 8) Mix(static_cast<std::uint8_t>(stream.size() >> shift));
        for (const std::uint8_t byte : stream) Mix(byte);
    }
    void Add(const CHMILayout* layout)
    {
        if (layout == nullptr) {
            Add(std::span<const std::uint8_t>{});
        } else {
            Add(layout->Bytes());
        }
    }
    bool operator==(const SFingerprint&) const = default;
};

struct SExpected {
    const char* name;
    SFingerprint fingerprint;
};

// Recorded from this code's start-up. A change meant to alter a stream, or
// the order in which start-up registers references, records them anew: the
// child prints what it found in this form.
const std::vector<SExpected>& RecordedFingerprints()
{
    static const std::vector<SExpected> expected{
        {"registered layouts", {269, 63244, 0x3b6b7c5d9efe1b7aull}},
        {"registered draw scripts", {203, 14365, 0x242e4de3cea0e62aull}},
        {"channel display", {7, 939, 0x557f24d9bf02771aull}},
        {"dynamics popups", {3, 3313, 0x0a73f32edf9a8badull}},
        {"recall parameter edit", {5, 4501, 0x02b0cc136f4a7a3full}},
        {"meter layer view", {2, 839, 0x5c2eafd8fa7091d4ull}},
    };
    return expected;
}

// Started console: every stream the registry holds, by type in registry
// order, then the top streams no other stream refers to.
std::vector<SFingerprint> TakeFingerprints()
{
    platform::HeadlessWindowSystem windows;
    platform::InstallWindowSystem(&windows);
    std::vector<SFingerprint> found(RecordedFingerprints().size());
    {
        auto system = std::make_unique<CEmuConsoleSystem>();
        system->Start();
        const auto ticks = [&system](int n) {
            for (int i = 0; i < n; ++i) system->Tick();
        };
        ticks(5);
        const CHMIRefRegistry& registry = GetHMIRefRegistry();
        for (std::uint32_t i = 1; i <= registry.Count(); ++i) {
            if (const auto* layout = registry.Get<const CHMILayout>(i)) found[0].Add(layout->Bytes());
            if (const auto* script = registry.Get<const SHMIDrawScript>(i)) found[1].Add(script->bytes);
        }
        if (const CChDisplayScreens* screens = CChDisplayScreens::Get()) {
            for (const CHMILayout* layout :
                 {screens->GetScreenLayout(), screens->GetMainPageLayout(), screens->GetGroupAssignLayout(),
                  screens->GetCloseOnAuxLayout(), screens->GetCloseOnDcaLayout()}) {
                found[2].Add(layout);
            }
            found[2].Add(screens->GetAttDraw()->bytes);
            found[2].Add(screens->GetHpfDraw()->bytes);
        }
        if (const CDynamicsScreens* screens = CDynamicsScreens::Get()) {
            for (const CHMILayout* layout :
                 {screens->GetCompLayout(), screens->GetGateLayout(), screens->GetLimiterLayout()}) {
                found[3].Add(layout);
            }
        }
        if (const CSceneScreens* screens = CSceneScreens::Get()) {
            found[4].Add(screens->GetRecallPrmLayout());
            for (int tab = 0; tab < scene::kDetailTabs; ++tab) found[4].Add(screens->GetDetailLayout(tab));
        }
        if (const CMeterScreens* screens = CMeterScreens::Get()) found[5].Add(screens->GetLayerViewLayout());
        // The layer view's page is held by its switcher only.
        for (const std::int32_t key : {kHostMeter, kHostF2}) {
            EmuKeyDown(key);
            EmuKeyUp(key);
            ticks(3);
        }
        for (CMeterLVPaneSwitcher* switcher : test::PanesOf<CMeterLVPaneSwitcher>(GetCurrentLCDScreen())) {
            found[5].Add(switcher->GetLayoutScript());
        }
    }
    platform::InstallWindowSystem(nullptr);
    return found;
}

// The child's check: it says every fingerprint it took and exits 0 when all
// are the recorded ones.
[[noreturn]] void CheckInThisProcess()
{
    const std::vector<SFingerprint> found = TakeFingerprints();
    bool same = true;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const SFingerprint& f = found[i];
        same = same && f == RecordedFingerprints()[i].fingerprint;
        std::fprintf(stderr, "{\"%s\", {%zu, %zu, 0x%016llxull}}\n", RecordedFingerprints()[i].name, f.streams, f.bytes,
                     static_cast<unsigned long long>(f.hash));
    }
    std::fflush(stderr);
    std::_Exit(same ? 0 : 1);
}

TEST(ScreenStreamsFingerprintTest, TheStartUpStreamsAreTheRecordedBytes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CheckInThisProcess(), ::testing::ExitedWithCode(0), "");
}

} // namespace
