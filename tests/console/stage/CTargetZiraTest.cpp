/*
 * Checks that SetTarget calls each listener in registration order on every accepted call, even
 * when the port stays the same. A listener destroyed at the end of its scope hears nothing more.
 * Ports other than 0 and 1 are refused and leave the port and the log as they were.
 */
#include "console/stage/CTargetZira.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CRecordingTarget : public CTargetZiraListener {
public:
    CRecordingTarget(CTargetZiraServer& server, std::vector<int>& log, int id)
        : CTargetZiraListener(&server), m_log(log), m_id(id)
    {
    }
    // Logs id·10 + port, so 21 means listener 2 saw port 1.
    void OnTargetChanged() override { m_log.push_back(m_id * 10 + GetTargetPort()); }

private:
    std::vector<int>& m_log;
    int m_id;
};

TEST(TargetZiraTest, EverySetTellsEveryListenerInOrderAndOtherPortsAreRefused)
{
    CTargetZiraServer server;
    std::vector<int> log;
    CRecordingTarget first(server, log, 1);
    {
        CRecordingTarget second(server, log, 2);
        EXPECT_TRUE(server.SetTarget(1));
        EXPECT_TRUE(server.SetTarget(1));
        EXPECT_EQ(log, (std::vector<int>{11, 21, 11, 21}));
    }
    log.clear();
    // Both refusals leave the port at 1 and call no listener.
    EXPECT_FALSE(server.SetTarget(2));
    EXPECT_FALSE(server.SetTarget(-1));
    EXPECT_EQ(server.GetPort(), 1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(server.SetTarget(0));
    EXPECT_EQ(log, (std::vector<int>{10}));
}


} // namespace
