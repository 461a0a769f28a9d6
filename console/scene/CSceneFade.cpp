/*
 * Runs scene fades. The manager builds one controller per faded address over the live store, and a
 * recall then goes through PrepareFade, the image load, and StartPrepared, in that order.
 * PrepareFade copies the recalled image and lets each controller read its target from the copy and
 * its start from the live store. It then writes those start values back into the image, so the
 * load itself does not jump. Armed controllers step every 100 ms, write interpolated values
 * straight into the live store and raise the manager's written flag. The watcher, on another
 * periodical service, clears that flag under g_writtenGuard and forwards each written value.
 */
#include "console/scene/CSceneFade.h"

#include "console/params/CPrmNotifier.h"
#include "console/params/CSceneRW.h"
#include "console/params/PrmNumbers.h"
#include "console/runtime/CRtmTask.h"

#include <algorithm>

namespace {

// Set and read through SetSceneFadeManager and GetSceneFadeManager; the manager's destructor
// clears it only while it still points at that manager.
CSceneFadeManager* g_manager = nullptr;
// Guards the clearing of the manager's written flag. Controllers set that flag from the
// mix-effects service while the watcher clears it.
SRtmGuard g_writtenGuard;


// Strip parameters that each channel of a stereo pair keeps for itself.
[[nodiscard]] bool IsPerChannel(int param) noexcept
{
    // A parameter listed here keeps its own address as lead, so it never follows a paired strip's
    // value.
    constexpr std::array<int, 10> kPerChannel = {0, 1, 3, 4, 9, 18, 41, 73, 78, 87};
    return std::find(kPerChannel.begin(), kPerChannel.end(), param) != kPerChannel.end();
}

// In these blocks, strips pair an even index with the next odd one, and Setup looks for a link
// switch on the even strip.
[[nodiscard]] bool IsPairedBlock(int block) noexcept
{
    return block == prm::kBlockCh || block == prm::kBlockAux || block == prm::kBlockMtx;
}

// Same block, sub-index and parameter, at another index.
[[nodiscard]] prm::Address WithIndex(prm::Address a, int index) noexcept
{
    return prm::MakeAddress(prm::BlockOf(a), index, prm::SubIndexOf(a), prm::ParamOf(a));
}

} // namespace

void SetSceneFadeManager(CSceneFadeManager* manager) noexcept { g_manager = manager; }
CSceneFadeManager* GetSceneFadeManager() noexcept { return g_manager; }

// ---- controller -----------------------------------------------------------

CSceneFadeCtrl::CSceneFadeCtrl(CSceneFadeManager& manager, CPeriodicalService* service)
    : CPeriodicalListener(service, true), m_manager(manager)
{
    // Stays stopped until the manager arms it, so a built controller does nothing before a fade is
    // prepared.
    SetInterval(kPeriodMs);
    Stop();
}

bool CSceneFadeCtrl::Setup(prm::Address address, CSceneRW& live, const CSceneFadeLevelScale* scale)
{
    // A controller whose address does not resolve returns here with m_live still null, so Start,
    // GetValue and WriteValue do nothing for it.
    SPrmResolved resolved;
    if (!live.Resolve(address, resolved)) {
        return false;
    }
    m_live = &live;
    m_resolved = resolved;
    m_address = address;
    // Only addresses that the filter flags as levels fade in fader positions through the scale;
    // pans and all other parameters move in raw value.
    m_scale = (m_filter.Build(address) & CSceneFilterInfo::kFlagLevel) != 0 ? scale : nullptr;
    const int block = prm::BlockOf(address);
    const int param = prm::ParamOf(address);
    m_lead = address;
    // Example: a level at AUX index 5 gets lead AUX 4 and a link switch at AUX 4, so while the
    // pair is linked both sides fade from the lead's value.
    if (!IsPerChannel(param) && IsPairedBlock(block)) {
        const int lead = prm::IndexOf(address) & ~1;
        m_lead = WithIndex(address, lead);
        m_link = prm::MakeAddress(block, lead, 0, prm::kStripLink);
    } else if (!IsPerChannel(param) && block == prm::kBlockMain) {
        // MAIN elements always follow element 0 and have no link switch.
        m_lead = WithIndex(address, 0);
        m_main = true;
    }
    SPrmResolved check;
    // A lead that does not resolve falls back to the own address, and a link that does not resolve
    // is dropped, so ValueAddress returns only addresses that resolved here.
    if (!live.Resolve(m_lead, check)) {
        m_lead = address;
        m_main = false;
    }
    if (m_link != prm::kNoAddress && !live.Resolve(m_link, check)) {
        m_link = prm::kNoAddress;
    }
    return true;
}

prm::Address CSceneFadeCtrl::ValueAddress(CPrmRW& store) const
{
    // Both the start and the target value come from this address. It is the lead for MAIN, the
    // lead for a pair only while that store's link switch is non-zero, and otherwise the own
    // address.
    if (m_main) {
        return m_lead;
    }
    return m_link != prm::kNoAddress && store.Get(m_link) != 0 ? m_lead : m_address;
}

std::int32_t CSceneFadeCtrl::GetValue() { return m_live != nullptr ? m_live->Get(ValueAddress(*m_live)) : 0; }

void CSceneFadeCtrl::Start(const SSceneInfo& info, int scene, std::int32_t time, CPrmRW& target)
{
    if (m_live == nullptr || m_filter.IsExcludedFromFade(info)) {
        return;
    }
    // Read before any running fade is stopped; the target store is the untouched copy of the
    // recalled image.
    const std::int32_t targetValue = target.Get(ValueAddress(target));
    bool stoppedSameScene = false;
    if (IsRunning()) {
        Stop();
        // Recalling the scene that is already fading stops the fade where it stands and arms
        // nothing.
        stoppedSameScene = m_scene == scene;
    }
    // Any running fade has been stopped even when the new scene has fade off. A filtered parameter
    // returned earlier and keeps running.
    if (!info.Has(SSceneInfo::kFlagFade)) {
        return;
    }
    m_armed = false;
    m_written = false;
    m_scene = static_cast<std::int16_t>(scene);
    m_current = GetValue();
    // There is no fade when the value already matches or when the time is zero or negative.
    if (stoppedSameScene || time <= 0 || targetValue == m_current) {
        return;
    }
    m_elapsed = 0;
    m_time = time;
    // Example with no scale: current 200, target 1200 and time 2500 ms give steps of 40.
    m_start = m_scale != nullptr ? m_scale->ValueToPosition(m_current) : m_current;
    m_target = m_scale != nullptr ? m_scale->ValueToPosition(targetValue) : targetValue;
    m_armed = true;
}

void CSceneFadeCtrl::WriteStartInto(CPrmRW& store)
{
    // Stores that take flags get the clamp flag; other stores clamp through SetClamped.
    if (auto* flagStore = dynamic_cast<CPrmFlagRW*>(&store); flagStore != nullptr) {
        (void)SetPrmWithFlags(*flagStore, m_address, GetValue(), kPrmFlagClamp);
    } else {
        (void)store.SetClamped(m_address, GetValue());
    }
}

void CSceneFadeCtrl::OnPeriodic(std::int32_t /*ticks*/) { Step(); }

void CSceneFadeCtrl::Step()
{
    // A fade that has started is no longer prepared, so StartPrepared will not arm it again.
    m_armed = false;
    m_elapsed += kPeriodMs;
    std::int32_t value = m_target;
    // Example: start 0, target 1000, time 2500. The first step, at elapsed 100, gives 40; the step
    // at 2500 writes 1000 exactly and stops the timer.
    if (m_elapsed < m_time) {
        value = scene::FadeValue(m_start, m_target, m_elapsed, m_time);
    } else {
        Stop();
    }
    SetValue(value);
}

void CSceneFadeCtrl::SetValue(std::int32_t value)
{
    WriteValue(m_scale != nullptr ? m_scale->PositionToValue(value) : value);
}

void CSceneFadeCtrl::WriteValue(std::int32_t value)
{
    // An unchanged value is not written, so it raises no written flag and nothing is sent for it.
    if (m_live == nullptr || m_live->GetResolved(m_resolved) == value) {
        return;
    }
    // Straight into the live image: no checkers, nothing forwarded; the
    // watcher sends the value later.
    (void)m_live->CPrmRecordRW::SetResolved(m_resolved, value);
    if (auto* dsp = dynamic_cast<CDspSceneRW*>(m_live); dsp != nullptr && dsp->GetNotifier() != nullptr) {
        dsp->GetNotifier()->MarkChanged(m_address);
    }
    // The watcher reads both flags: the manager's flag says that some controller wrote, and this
    // one says which.
    m_written = true;
    m_manager.MarkValuesWritten();
}

void CSceneFadeCtrl::SendValue()
{
    if (m_live != nullptr) {
        // Sends what the live store holds now, not necessarily the last faded value.
        m_live->SendValueIfForwarding(m_address, m_live->GetResolved(m_resolved));
    }
}

// ---- manager ----------------------------------------------------------------

CSceneFadeManager::CWatcher::CWatcher(CSceneFadeManager& manager, CPeriodicalService& service)
    : CPeriodicalListener(&service, true), m_manager(manager)
{
    // Fires every 200 ms and is armed at once, for the manager's lifetime.
    SetInterval(200);
    Arm();
}

CSceneFadeManager::~CSceneFadeManager()
{
    if (g_manager == this) {
        g_manager = nullptr;
    }
}

void CSceneFadeManager::Build(CSceneRW& live, CPeriodicalService& fxService, CPeriodicalService& hmiService,
                              const CSceneFadeLevelScale* scale)
{
    // Rebuilding replaces every earlier controller.
    m_controllers.clear();
    m_controllers.reserve(scene::kFadeControllerCount);
    // Controllers are created in table order, one per element 0 to count-1, so At(i) follows that
    // order; the result of Setup is ignored.
    for (const scene::SFadedParam& p : scene::FadedParams()) {
        for (int i = 0; i < p.count; ++i) {
            auto controller = std::make_unique<CSceneFadeCtrl>(*this, &fxService);
            (void)controller->Setup(prm::MakeAddress(p.block, i, 0, p.param), live, scale);
            m_controllers.push_back(std::move(controller));
        }
    }
    m_watcher = std::make_unique<CWatcher>(*this, hmiService);
    // Scratch copy for PrepareFade; its size also serves as the check that Build has run.
    m_copy.assign(prm::kMixSceneSize, 0);
}

bool CSceneFadeManager::PrepareFade(int scene, prm::MixSceneSpan image, const SSceneInfo& info)
{
    // Before Build the copy is empty, so no fade is prepared.
    if (m_copy.size() != prm::kMixSceneSize) {
        return false;
    }
    std::copy(image.begin(), image.end(), m_copy.begin());
    {
        // Targets are read from the copy because the loop below overwrites the image with start
        // values.
        CSceneRW target(prm::MixSceneSpan(m_copy.data(), prm::kMixSceneSize), nullptr);
        // Fade time is counted in 100 ms units: 25 units give 2500 ms.
        const std::int32_t time = static_cast<std::int32_t>(info.FadeTime()) * 100;
        for (const auto& c : m_controllers) {
            c->Start(info, scene, time, target);
        }
    }
    // Every controller that was not filtered has already stopped its running fade in Start, so a
    // recall with fade off ends those fades.
    if (!info.Has(SSceneInfo::kFlagFade)) {
        return false;
    }
    CSceneRW recalled(image, nullptr);
    for (const auto& c : m_controllers) {
        if (c->IsArmed()) {
            // The image is then loaded with the values the live store holds now, and the fades
            // carry them on to the recalled values.
            c->WriteStartInto(recalled);
        }
    }
    return true;
}

void CSceneFadeManager::StartPrepared()
{
    // Call after the image load; only the controllers that Start armed begin counting.
    for (const auto& c : m_controllers) {
        if (c->IsArmed()) {
            c->Arm();
        }
    }
}

void CSceneFadeManager::PostStopAll()
{
    for (const auto& c : m_controllers) {
        // Disarming keeps a later StartPrepared from restarting a fade that was prepared but
        // stopped here.
        c->Stop();
        c->Disarm();
    }
}

bool CSceneFadeManager::IsAnyRunning() const
{
    return std::any_of(m_controllers.begin(), m_controllers.end(), [](const auto& c) { return c->IsRunning(); });
}

void CSceneFadeManager::MarkModifiedIfRunning()
{
    // Marks the scene modified, with no particular address, whenever any controller is still
    // counting.
    if (IsAnyRunning()) {
        GetSceneStoreHooks().MarkSceneModified(prm::kNoAddress);
    }
}

void CSceneFadeManager::SendWrittenValues()
{
    // A quick check without the guard; a set that is missed here is caught on the next 200 ms
    // tick.
    if (m_valuesWritten == 0) {
        return;
    }
    EnterCriticalGuard(g_writtenGuard);
    // Cleared before the scan, so a controller that writes during the scan raises the flag again
    // and is sent on the next tick.
    m_valuesWritten = 0;
    LeaveCriticalGuard(g_writtenGuard);
    for (const auto& c : m_controllers) {
        if (c->IsWritten()) {
            // Cleared before sending, so a write that lands during the send is kept for the next
            // tick.
            c->ClearWritten();
            c->SendValue();
        }
    }
}

CSceneFadeCtrl* CSceneFadeManager::Find(prm::Address address) const
{
    // Linear search that returns the first controller with that address, or null when none
    // matches.
    for (const auto& c : m_controllers) {
        if (c->GetAddress() == address) {
            return c.get();
        }
    }
    return nullptr;
}
