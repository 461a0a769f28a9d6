/*
 * Resets the chosen sections by building default images in scratch buffers and loading them
 * through the live stores, so their listeners see an ordinary image load. Only bits 1 and 2 act,
 * and includeLocked is ignored: sections 3 runs both blocks, while sections 4 does nothing.
 */
#include "app/CEmuInitializeService.h"

#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/params/PrmImageDefaults.h"

#include <vector>

namespace {
constexpr std::int32_t kMixerParameters = 1;
constexpr std::int32_t kSystemSettings = 2;
constexpr int kSysRecordSize = 264;
} // namespace

void CEmuInitializeService::RunInitialize(std::int32_t sections, bool /*includeLocked*/)
{
    if ((sections & kMixerParameters) != 0) {
        // The vector starts zero-filled before the defaults are written into it, and the helper's
        // result is discarded.
        std::vector<std::uint8_t> mix(prm::kMixSceneSize);
        (void)prm::SetMixImageDefaults(mix.data(), 0);
        m_liveMix.LoadImageAndReport(prm::MixSceneSpan(mix.data(), prm::kMixSceneSize));
        std::vector<std::uint8_t> monitor(prm::kSceneExtrasSize);
        (void)prm::ApplyMonitorRecordMode(monitor.data(), 0);
        // The monitor record is loaded on its own, after the scene.
        m_liveMix.LoadMonitorRecord(prm::SceneExtrasSpan(monitor.data(), prm::kSceneExtrasSize));
    }
    if ((sections & kSystemSettings) != 0) {
        std::vector<std::uint8_t> system(kSysRecordSize);
        (void)prm::ApplySysRecordMode(system.data(), 0);
        m_systemStores.FromConsole().LoadImage(system.data());
    }
}
