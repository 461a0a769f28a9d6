/*
 * Start brings the console records up in a fixed order, and the CSysPrmStores constructor builds
 * every system store over the system records of the image holder. Stores register in member order:
 * m_fromConsole heads the system store list, then m_ui, then the remote stores 0 to 3.
 */
#include "console/params/CSysPrmStores.h"

void CConsoleRecords::Start()
{
    m_proj.SetConsoleImage(static_cast<std::uint8_t*>(nullptr));
    (void)prm::ApplyConsoleImageMode(m_proj.GetDefaultImage(), kPrmModeDefault);
    (void)m_config.Check();
    m_users.ResetUserRecord(true);
    m_currentUser.LoadCurrentUser(m_users, m_proj.GetSysRecord());
}

CSysPrmStores::CSysPrmStores(CConsoleRecords& records, CPeriodicalService* service)
    : m_fromConsole(records.Proj().GetSysRecord(), records.Proj().GetSysRecord2()),
      m_ui(records.Proj().GetSysRecord(), records.Proj().GetSysRecord2(), -1),
      m_currentUser(records.CurrentUser().GetImage()),
      m_test(nullptr, &m_fromConsole, service),
      m_net(records.Proj().GetNetRecord(), records.Proj().GetNetStatusRecord())
{
    // Lets the image holder rebind the network stores whenever it changes the image.
    records.Proj().SetNetworkBinder(&CPrmNetPrmRW::BindNetworkRecord);
    // All four remote stores share the same two records and differ only in the target they send
    // to.
    for (int t = 0; t < kRemoteCount; ++t) {
        m_remote[static_cast<std::size_t>(t)] =
            std::make_unique<CRemoteSysPrmRW>(records.Proj().GetSysRecord(), records.Proj().GetSysRecord2(), t);
    }
}
