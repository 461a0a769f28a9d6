#pragma once

// The benchmarks' console: the live mix over a default image, the system
// stores, and a formatted library store over the emulated flash with the
// scene entries' index and data.

#include "app/devices/CEmuFlashMemory.h"
#include "app/devices/CFlashDataMemory.h"
#include "console/library/CLibDataInfo.h"
#include "console/library/CLibDataMemory.h"
#include "console/library/CLibDataScene.h"
#include "console/params/CPrmNotifier.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/PrmImageDefaults.h"

#include <array>
#include <memory>

namespace bench {

class CBenchService : public CHMIPeriodicalService {
public:
    CBenchService() : CHMIPeriodicalService(false, true) {}
};

// The console's live mix over a default image and a formatted library store.
struct SSceneWorld {
    SSceneWorld()
    {
        StartPrmNotifiers(&service);
        (void)prm::SetMixImageDefaults(image.data(), kPrmModeDefault);
        (void)prm::ApplySysRecordMode(sys.data(), kPrmModeDefault);
        (void)prm::ApplySys2RecordMode(sys2.data(), kPrmModeDefault);
        sysStore = std::make_unique<CPrmSysPrmRW>(sys.data(), sys2.data());
        live = std::make_unique<CCurSceneRW>(prm::MixSceneSpan(image), extras.data());
        SetCurrentPrmRW(live.get());
        (void)store.Format();
    }
    ~SSceneWorld()
    {
        SetCurrentPrmRW(nullptr);
        live.reset();
        sysStore.reset();
        StopPrmNotifiers();
    }

    CBenchService service;
    std::array<std::uint8_t, prm::kMixSceneSize> image{};
    std::array<std::uint8_t, prm::kSceneExtrasSize> extras{};
    std::array<std::uint8_t, 264> sys{};
    std::array<std::uint8_t, 114> sys2{};
    std::unique_ptr<CPrmSysPrmRW> sysStore;
    std::unique_ptr<CCurSceneRW> live;
    CEmuFlashMemory flash;
    CFlashPageDataMemory entries{flash, 32, 0x800000};
    CFlashVariDataMemory index{flash, -6, 2};
    CLibDataMemory store{entries, index};
    CLibDataInfoMemory scenes{0, store};
    CLibDataScene data{scenes};
};

} // namespace bench
