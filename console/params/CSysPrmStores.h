#pragma once

// The console records and the stores over them, as the start-up builds
// them: the console image holder, the configuration record, the user
// record, the current user; the system stores (one for changes from the
// console, four remote ones, the one screens use), the current-user store,
// the test store and the global network store.

#include "console/params/CConfigPrm.h"
#include "console/params/CNetPrmRW.h"
#include "console/params/CProjPrm.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/CSysUserPrm.h"
#include "console/params/CTestModePrmRW.h"
#include "console/params/CUsrPrmRW.h"

#include <array>
#include <memory>

class CConsoleRecords {
public:
    // userStore and calibration may be null (a rig without flash or faders).
    CConsoleRecords(CFlashBlockDevice& flash, CFlashRecordLog* userStore, CFaderCalTarget* calibration)
        : m_config(flash, calibration), m_users(userStore)
    {
    }

    // The start-up order: bind the default image and default it, check the
    // configuration record (rebuilt, since the flash starts empty), write and
    // save the default users, load the current user.
    void Start();

    [[nodiscard]] CProjPrm& Proj() noexcept { return m_proj; }
    [[nodiscard]] CConfigPrm& Config() noexcept { return m_config; }
    [[nodiscard]] CSysUserPrm& Users() noexcept { return m_users; }
    [[nodiscard]] CUserPrm& CurrentUser() noexcept { return m_currentUser; }

private:
    CProjPrm m_proj;
    CConfigPrm m_config;
    CSysUserPrm m_users;
    CUserPrm m_currentUser;
};

class CSysPrmStores {
public:
    static constexpr int kRemoteCount = 4;

    CSysPrmStores(CConsoleRecords& records, CPeriodicalService* service = nullptr);

    // Changes that come from the console: stored and announced, never sent back.
    [[nodiscard]] CPrmSysPrmRW& FromConsole() noexcept { return m_fromConsole; }
    [[nodiscard]] CRemoteSysPrmRW& Remote(int target) noexcept { return *m_remote[static_cast<std::size_t>(target)]; }
    // The store screens use.
    [[nodiscard]] CRemoteSysPrmRW& Ui() noexcept { return m_ui; }
    [[nodiscard]] CUsrPrmRW& CurrentUser() noexcept { return m_currentUser; }
    [[nodiscard]] CTestModePrmRW& Test() noexcept { return m_test; }
    // The one network store; it follows the image through the image holder's binder.
    [[nodiscard]] CRemoteNetPrmRW& Net() noexcept { return m_net; }

private:
    CPrmSysPrmRW m_fromConsole;
    std::array<std::unique_ptr<CRemoteSysPrmRW>, kRemoteCount> m_remote;
    CRemoteSysPrmRW m_ui;
    CUsrPrmRW m_currentUser;
    CTestModePrmRW m_test;
    CRemoteNetPrmRW m_net;
};
