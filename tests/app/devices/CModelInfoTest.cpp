/*
 * Tests CModelInfo, which maps a small model code to the console's names and keeps that code in
 * bits 12 to 15 of a 32-bit word, either its own word or one the caller passes in.
 * CModelInfoServer and CSelectedSerialPort announce changes to listeners that join in their
 * constructor and leave in their destructor. The server can be told to change the model without
 * telling anyone.
 */
#include "app/devices/CModelInfo.h"
#include "console/runtime/CTargetSerialPortServer.h"

#include "console/params/CConsoleModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ModelInfo, NamesByModelCode)
{
    struct Case {
        int code;
        const char* name;
        const char* internal;
        const char* kind;
    };
    // Code 5 stays 5 in GetModel yet takes the KQ-52 names, the same as code 2.
    const Case cases[] = {
        {0, "KQ-64", "ZKT64", "LIVE MIXING CONSOLE"},
        {1, "KQ-58", "ZKT58", "MIXING CONSOLE"},
        {2, "KQ-52", "ZKT52", "LIVE MIXING CONSOLE"},
        {5, "KQ-52", "ZKT52", "LIVE MIXING CONSOLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CModelInfo info;
        info.SetModel(c.code);
        EXPECT_EQ(info.GetModel(), c.code);
        EXPECT_STREQ(info.GetModelName(), c.name);
        EXPECT_STREQ(info.GetModelCode(), c.internal);
        EXPECT_STREQ(info.GetKindText(), c.kind);
        // The program file name is the internal code plus ".PRG", for example "ZKT64.PRG" for code
        // 0.
        EXPECT_EQ(std::string(info.GetModelCode()) + ".PRG", std::string(c.internal) + ".PRG");
    }
}

TEST(ModelInfo, DefaultIsKq52AndOnlyLowFourBitsAreUsed)
{
    CModelInfo info;
    // 0x2000 holds code 2 (KQ-52) in bits 12 to 15, since 0x2000 >> 12 is 2.
    EXPECT_EQ(info.GetModelWord(), 0x2000u);
    // 0x12 is masked to its low four bits, 0x2, so the word is still 0x2000.
    info.SetModel(0x12);
    EXPECT_EQ(info.GetModel(), 2);
    EXPECT_EQ(info.GetModelWord(), 0x2000u);
}

TEST(ModelInfo, ExternalWordIsShared)
{
    // Only bits 12 to 15 change: setting code 0 turns 0x2ABC into 0x0ABC and keeps the low 12
    // bits.
    uint32_t word = 0x2ABC;
    CModelInfo info(word);
    info.SetModel(0);
    EXPECT_EQ(word, 0x0ABCu);
    // The global server has its own word, so this local change leaves it at KQ-52.
    EXPECT_STREQ(CModelInfoServer::Global().GetModelName(), "KQ-52");
    // Word() hands back the same object on every call.
    EXPECT_EQ(&CConsoleModel::Word(), &CConsoleModel::Word());
    EXPECT_EQ(CConsoleModel::Code(), CModelInfoServer::Global().GetModel());
}

class CountingListener : public CModelInfoListener {
public:
    using CModelInfoListener::CModelInfoListener;
    void OnModelChanged() override { ++calls; }
    int calls = 0;
};

TEST(ModelInfo, ListenersHearChangesUnlessSilentAndLeaveOnDestruction)
{
    uint32_t word = 0x2000;
    CModelInfoServer server(word);
    CountingListener a(server);
    {
        CountingListener b(server);
        // A false second argument notifies every listener; true changes the model silently.
        server.SetModel(1, false);
        EXPECT_EQ(a.calls, 1);
        EXPECT_EQ(b.calls, 1);
        server.SetModel(0, true);
        EXPECT_EQ(a.calls, 1);
    }
    // b's destructor took it off the list, so only a is left.
    EXPECT_EQ(server.Listeners().Count(), 1);
    // With no second argument the change is announced, so a counts a second call.
    server.SetModel(2);
    EXPECT_EQ(a.calls, 2);
}

TEST(ModelInfo, DestroyedListenerLeavesServerEmpty)
{
    uint32_t word = 0x2000;
    CModelInfoServer server(word);
    { CountingListener gone(server); }
    // A change with no listeners still stores the new code.
    EXPECT_TRUE(server.Listeners().IsEmpty());
    server.SetModel(1, false);
    EXPECT_EQ(server.GetModel(), 1);
}

class PortListener : public CTargetSerialPortListener {
public:
    using CTargetSerialPortListener::CTargetSerialPortListener;
    void OnSerialPortChanged() override { ++calls; }
    int calls = 0;
};

TEST(SelectedSerialPort, NotifiesListenersInOrder)
{
    CSelectedSerialPort port;
    PortListener a(port);
    PortListener b(port);
    port.NotifyChanged();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    // Head() is the first listener that joined.
    EXPECT_EQ(port.Listeners().Head(), &a);
}

} // namespace
