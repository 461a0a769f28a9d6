#include "app/emu/CEmuInitialize.h"

#include "console/library/LibDate.h"
#include "console/params/CProjPrm.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/CSysUserPrm.h"
#include "console/params/PrmImageDefaults.h"
#include "console/params/PrmRecordLayout.h"
#include "console/screens/library/UserPreferencesReset.h"

#include <cstdio>
#include <cstring>
#include <vector>

void CEmuInitialize::RunInitialize(std::int32_t sections, bool includeLocked)
{
    if ((sections & kMixer) != 0) InitMixer();
    if ((sections & kSystem) != 0) InitSystem();
    ClearScenesAndLibraries(sections, includeLocked);
    if ((sections & kUserPreferences) != 0) ResetUserPreferences();
}

// The current user's preferences back to their defaults, dated now, stored
// into the user slot that the system store names and saved.
void CEmuInitialize::ResetUserPreferences()
{
    if (m_currentUser == nullptr || m_users == nullptr || m_system == nullptr) return;
    CSysUserPrmManager manager(*m_users);
    ::ResetUserPreferences(*m_currentUser, *m_system, manager, LibDateNow());
}

void CEmuInitialize::ClearScenesAndLibraries(std::int32_t sections, bool includeLocked)
{
    if (m_libraries == nullptr) return;
    const bool scenes = (sections & kScenes) != 0;
    const bool libraries = (sections & kLibraries) != 0;
    if (scenes && libraries && includeLocked && !m_libraries->FormatLibraryStore()) {
        std::fprintf(stderr, "kq52-editor: the library store could not be formatted\n");
    }
    if (scenes) m_libraries->ClearAllEntries(CEmuLibraryServices::kSceneMemory, includeLocked);
    if (libraries) {
        for (std::int32_t lib = 1; lib <= CEmuLibraryServices::kUserLibraryCount; ++lib) {
            m_libraries->ClearAllEntries(lib, includeLocked);
        }
    }
}

void CEmuInitialize::InitMixer()
{
    if (m_proj == nullptr) return;
    (void)prm::ApplyMonitorRecordMode(m_proj->GetMonitorRecord(), 0);
    // The defaults are built apart and arrive as a loaded image, so that the
    // checkers and listeners see them.
    std::vector<std::uint8_t> defaults(prm::kMixSceneSize);
    (void)prm::SetMixImageDefaults(defaults.data(), 0);
    if (m_liveMix == nullptr) {
        std::memcpy(m_proj->GetMixImage(), defaults.data(), defaults.size());
        return;
    }
    m_liveMix->LoadImage(prm::MixSceneSpan(defaults.data(), prm::kMixSceneSize));
}

void CEmuInitialize::InitSystem()
{
    if (m_proj == nullptr) return;
    (void)prm::ApplySys2RecordMode(m_proj->GetSysRecord2(), 0);
    std::vector<std::uint8_t> defaults(prm::kSysRecordSize);
    (void)prm::ApplySysRecordMode(defaults.data(), 0);
    if (m_system == nullptr) {
        std::memcpy(m_proj->GetSysRecord(), defaults.data(), defaults.size());
        return;
    }
    m_system->LoadImage(defaults.data());
}
