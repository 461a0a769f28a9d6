#include "console/screens/system/InitializeCmd.h"

#include "console/lcd/CUIMsgWinRequest.h"
#include "console/library/CLibDataMemory.h"
#include "console/library/LibDate.h"
#include "console/library/LibTarget.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/CSysUserPrm.h"
#include "console/params/CUsrPrmRW.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmImageDefaults.h"
#include "console/params/PrmNumbers.h"
#include "console/params/PrmRecordLayout.h"
#include "console/scene/CSceneFade.h"
#include "console/screens/library/LibHousekeeping.h"
#include "console/screens/library/UserPreferencesReset.h"
#include "console/screens/scene/CSceneManager.h"
#include "console/stage/CZiraInfoPrms.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

const SInitializeStores* g_stores = nullptr;

constexpr std::uint32_t kMixerResetFlags = kPrmFlagsAll;
constexpr prm::Address kTalkbackReset = 0x05000004;
constexpr prm::Address kDimmerSwitch = 0x0900000d;
// The current user's slot and the parameter after it: kept by SYSTEM SETTING.
constexpr prm::Address kKeptBySystem[] = {0x17000032, 0x17000033};
constexpr int kResetBySystem[] = {4, 5, 6, 7, 8, 9};

// Calls visit(address) for every instance and element of a system parameter.
template <class F>
void ForEachSysAddress(int param, F visit)
{
    int instances = 1;
    const SPrmDesc* desc = prm::SysParamDescriptor(param, 0, &instances);
    if (desc == nullptr) {
        return;
    }
    const int elements = std::max<int>(desc->count, 1);
    for (int instance = 0; instance < std::max(instances, 1); ++instance) {
        for (int element = 0; element < elements; ++element) {
            visit(SysPrmAddress(param, instance, element));
        }
    }
}

} // namespace

void SetInitializeStores(const SInitializeStores* stores) noexcept { g_stores = stores; }

SInitializeStores GetInitializeStores()
{
    if (g_stores != nullptr) {
        return *g_stores;
    }
    SInitializeStores stores;
    stores.scene = lib::CurrentSceneStore();
    stores.system = dynamic_cast<CPrmSysPrmRW*>(&GetSysPrmRW());
    stores.user = dynamic_cast<CUsrPrmRW*>(&GetUsrPrmRW());
    return stores;
}

void ResetSysPrmGroup(CPrmRW& store, int param)
{
    ForEachSysAddress(param, [&store](prm::Address address) { (void)store.ResetToDefault(address); });
}

void CopySysPrmGroup(CPrmRW& source, CPrmRW& destination, int param)
{
    ForEachSysAddress(param, [&](prm::Address address) { (void)destination.SetClamped(address, source.Get(address)); });
}

// ---- CCmdInitialize ---------------------------------------------------------------------------

void CCmdInitialize::Start(std::intptr_t includeLocked)
{
    if (Has(init_section::kMixer)) {
        InitMixer();
    }
    if (Has(init_section::kSystem)) {
        InitSystem();
    }
    if (Has(init_section::kScenes)) {
        InitSceneMemory();
    }
    CCmdHandler::Start(includeLocked);
}

void CCmdInitialize::InitMixer()
{
    if (CSceneFadeManager* fades = GetSceneFadeManager(); fades != nullptr) {
        fades->PostStopAll();
    }
    if (CSceneRW* scene = m_stores.scene; scene != nullptr) {
        // The defaults arrive as a loaded image, so that the checkers and
        // every listener see them.
        std::vector<std::uint8_t> defaults(prm::kMixSceneSize);
        (void)prm::SetMixImageDefaults(defaults.data(), kPrmModeDefault);
        scene->LoadImageAndReport(prm::MixSceneSpan(defaults.data(), prm::kMixSceneSize));
        (void)ResetPrmWithFlags(*scene, kTalkbackReset, kMixerResetFlags);
        (void)ResetPrmWithFlags(*scene, kDimmerSwitch, kMixerResetFlags);
        // The input kinds describe the units on the ZIRA ports, not the mix:
        // the defaults know no unit, so the units' kinds go back in as at
        // start, port A then B, and on to a connected console.
        GetZiraInfo(CZiraInfo::kPortA).ApplyInputKinds();
        GetZiraInfo(CZiraInfo::kPortB).ApplyInputKinds();
    }
    if (m_stores.system != nullptr) {
        ResetSysPrmGroup(*m_stores.system, prm::kSysMixer);
    }
    if (CSceneManager* scenes = GetSceneManager(); scenes != nullptr) {
        scenes->MarkModified(prm::kNoAddress, true);
    }
}

// The system defaults are built apart over a copy of the record; what the
// section keeps is copied into it from the store, then the whole record is
// loaded, so that the checkers and every listener see it.
void CCmdInitialize::InitSystem()
{
    CPrmSysPrmRW* system = m_stores.system;
    if (system != nullptr && system->GetRecord() != nullptr) {
        std::array<std::uint8_t, prm::kSysRecordSize> buffer{};
        std::copy_n(system->GetRecord(), buffer.size(), buffer.begin());
        (void)prm::ApplySysRecordMode(buffer.data(), kPrmModeDefault);
        CSysPrmRW work(buffer.data(), nullptr);
        for (const prm::Address address : kKeptBySystem) {
            (void)work.SetClamped(address, system->Get(address));
        }
        CopySysPrmGroup(*system, work, prm::kSysMixer);
        for (const int param : kResetBySystem) {
            ResetSysPrmGroup(*system, param);
            CopySysPrmGroup(*system, work, param);
        }
        // The scene-memory settings are kept by SYSTEM SETTING.
        for (int param = prm::kSysFirstScene; param <= prm::kSysLastScene; ++param) {
            CopySysPrmGroup(*system, work, param);
        }
        system->LoadImage(buffer.data());
    }
    if (CSceneRW* scene = m_stores.scene; scene != nullptr) {
        std::array<std::uint8_t, prm::kSceneExtrasSize> monitor{};
        (void)prm::ApplyMonitorRecordMode(monitor.data(), kPrmModeDefault);
        scene->LoadMonitorRecord(prm::SceneExtrasSpan(monitor));
    }
}

void CCmdInitialize::InitSceneMemory()
{
    if (m_stores.system != nullptr) {
        for (int param = prm::kSysFirstScene; param <= prm::kSysLastScene; ++param) {
            ResetSysPrmGroup(*m_stores.system, param);
        }
    }
    if (CSceneManager* scenes = GetSceneManager(); scenes != nullptr) {
        std::array<std::uint8_t, scene::kInfoSize> info{};
        prm::FixSceneInfo(info.data(), kPrmModeDefault);
        scenes->LoadCurrentInfo(-1, info.data());
    }
}

std::int32_t CCmdInitialize::Execute(std::intptr_t includeLocked)
{
    const bool withLocked = includeLocked != 0;
    ClearLibraryStore(withLocked);
    if (Has(init_section::kUserPreferences)) {
        ResetUserPreferences();
    }
    return 0;
}

// With both sections and the locked entries the whole store is formatted;
// the clears follow in every case, so that every library's listeners hear
// of it (after a format they find nothing left to clear).
void CCmdInitialize::ClearLibraryStore(bool withLocked)
{
    const bool scenes = Has(init_section::kScenes);
    const bool libraries = Has(init_section::kLibraries);
    if (withLocked && scenes && libraries && m_stores.libraryStore != nullptr) {
        (void)m_stores.libraryStore->Format();
    }
    if (CSceneManager* manager = GetSceneManager(); scenes && manager != nullptr) {
        (void)manager->ClearAllEntries(withLocked);
    }
    if (libraries) {
        ClearAllLibraries(withLocked);
    }
}

// The current user's preferences back to their defaults, dated now, stored
// into the user slot that the system names and saved.
void CCmdInitialize::ResetUserPreferences()
{
    if (m_stores.user == nullptr || m_stores.users == nullptr || m_stores.system == nullptr) {
        return;
    }
    CSysUserPrmManager manager(*m_stores.users);
    ::ResetUserPreferences(*m_stores.user, *m_stores.system, manager, LibDateNow());
}

void CCmdInitialize::Finish(std::int32_t result)
{
    if (CSceneManager* scenes = GetSceneManager(); scenes != nullptr && Has(init_section::kScenes)) {
        scenes->PostSetCurrentScene(0, false, false);
        (void)scenes->SetCursor(0, false);
    }
    if (m_showCompletion && result == 0) {
        CUIMsgWinReqMessage message("Completed.");
        message.title = "INITIALIZE";
        (void)message.Open(nullptr);
    }
    CCmdHandler::Finish(result);
}
