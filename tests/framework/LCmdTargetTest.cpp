/*
 * Tests message-map dispatch on command targets. BaseTarget and DerivedTarget each publish a
 * static map of typed entries, and the derived map links to the base one. Dispatch looks for a
 * message first in the target's own map and then along the base links, calls the member through
 * the entry's dispatcher kind, and answers the handler's result, or zero when nothing matches. The
 * tests also cover id ranges, the code that marks update-UI queries, argument passing,
 * pointer-sized parameters, per-target serial numbers and resetting a message with
 * LCmdMessageInit.
 */
#include "framework/LCmdTarget.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// A target without a thread, enough to test look-up and dispatch.
class BaseTarget : public LCmdTarget {
public:
    // Refusing every queued message keeps these targets to direct Dispatch calls.
    bool Enqueue(std::unique_ptr<LCmdMessage>) override { return false; }
    const LMessageMap* GetMessageMap() const override { return &s_map; }

    void OnRange() { calls.push_back("base range"); }
    int OnShared() { calls.push_back("base shared"); return 11; }
    // Clearing the flag is how an update-UI handler reports the command as disabled.
    void OnQuery(uint8_t* enabled) { calls.push_back("base query"); *enabled = 0; }
    virtual void OnVirtual() { calls.push_back("base virtual"); }

    std::vector<std::string> calls;
    static const LMessageMap s_map;
};

class DerivedTarget : public BaseTarget {
public:
    const LMessageMap* GetMessageMap() const override { return &s_map; }

    int OnShared() { calls.push_back("derived shared"); return 22; }
    intptr_t OnPrivate(intptr_t w, intptr_t l) { calls.push_back("private"); return w * 1000 + l; }
    void OnSize(uint32_t type, int32_t width, int32_t height)
    {
        calls.push_back("size " + std::to_string(type) + " " + std::to_string(width) + "x" + std::to_string(height));
    }
    void OnTimer(uintptr_t* id) { calls.push_back("timer " + std::to_string(*id)); ++*id; }
    int OnCreate(LCreateRecord* scratch) { calls.push_back(scratch != nullptr ? "create" : "create none"); return 0; }
    void OnClose() { calls.push_back("close"); }
    void OnVirtual() override { calls.push_back("derived virtual"); }

    static const LMessageMap s_map;
};

// Id 100 to 110 is a range, 200 is also mapped in the derived map, 300 answers only update-UI
// queries, and 400 calls a virtual member.
constexpr std::array kBaseEntries = {
    MsgOnCommandRange<&BaseTarget::OnRange>(100, 110),
    MsgOnCommand<&BaseTarget::OnShared>(200),
    MsgOnUpdateUI<&BaseTarget::OnQuery>(300),
    MsgOnCommand<&BaseTarget::OnVirtual>(400),
};
// The entry for 200 shadows the base entry with the same id; the rest cover the message, size,
// timer, create and signal dispatcher kinds.
constexpr std::array kDerivedEntries = {
    MsgOnCommand<&DerivedTarget::OnShared>(200),
    MsgOnMessage<&DerivedTarget::OnPrivate>(0x8001),
    MsgOnSize<&DerivedTarget::OnSize>(),
    MsgOnTimer<&DerivedTarget::OnTimer>(),
    MsgOnCreate<&DerivedTarget::OnCreate>(),
    MsgOnSignal<&DerivedTarget::OnClose>(kWmClose),
};

constinit const LMessageMap BaseTarget::s_map{nullptr, kBaseEntries};
// The first argument is the map that lookup falls back to; the base map's null ends the chain.
constinit const LMessageMap DerivedTarget::s_map{&BaseTarget::s_map, kDerivedEntries};

TEST(LCmdTargetTest, IdRangeIsInclusiveOfTheLastIdOnly)
{
    struct Case {
        uint32_t id;
        bool handled;
    };
    const Case cases[] = {{99, false}, {100, true}, {105, true}, {110, true}, {111, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each case gets a fresh target, so calls counts only this one message.
        BaseTarget target;
        LCmdMessage message(kWmCommand, c.id);
        (void)target.Dispatch(message);
        EXPECT_EQ(target.calls.size(), c.handled ? 1u : 0u);
    }
}

TEST(LCmdTargetTest, CodeMustMatch)
{
    BaseTarget target;
    // The update-UI entry (code -1) ignores an ordinary command for the id.
    LCmdMessage ordinary(kWmCommand, 300);
    EXPECT_EQ(target.Dispatch(ordinary), 0);
    EXPECT_TRUE(target.calls.empty());
    // And an update-UI query finds no ordinary command entry.
    LCmdMsgUpdCmdUI query(200);
    EXPECT_EQ(target.Dispatch(query), 0);
    EXPECT_TRUE(query.IsEnabled());
    EXPECT_TRUE(target.calls.empty());
}

TEST(LCmdTargetTest, UpdateUiHandlerMayClearTheAnswer)
{
    BaseTarget target;
    LCmdMsgUpdCmdUI query(300);
    // An update-UI query carries code -1 and starts enabled; only a handler's write changes that.
    EXPECT_EQ(query.GetCode(), -1);
    EXPECT_TRUE(query.IsEnabled());
    (void)target.Dispatch(query);
    EXPECT_FALSE(query.IsEnabled());
}

TEST(LCmdTargetTest, DerivedEntryWinsOverTheBaseEntry)
{
    DerivedTarget target;
    LCmdMessage message(kWmCommand, 200);
    // 22 is the derived handler's return value, which shows that Dispatch answers the handler's
    // result.
    EXPECT_EQ(target.Dispatch(message), 22);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"derived shared"}));
}

TEST(LCmdTargetTest, LookupFallsBackToTheBaseMap)
{
    DerivedTarget target;
    LCmdMessage message(kWmCommand, 101);
    (void)target.Dispatch(message);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"base range"}));
}

TEST(LCmdTargetTest, UnmatchedMessageAnswersZero)
{
    DerivedTarget target;
    LCmdMessage message(kWmPaint, 0);
    EXPECT_EQ(target.Dispatch(message), 0);
    EXPECT_TRUE(target.calls.empty());
}

TEST(LCmdTargetTest, VirtualHandlerIsTakenFromTheTarget)
{
    DerivedTarget target;
    LCmdMessage message(kWmCommand, 400);
    (void)target.Dispatch(message);
    // The entry names BaseTarget::OnVirtual, yet the derived override runs, so the call goes
    // through the target's virtual function.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"derived virtual"}));
}

TEST(LCmdTargetTest, DispatcherKindsPassTheirArguments)
{
    DerivedTarget target;
    LCmdMessage priv(0x8001, 0, 7, 9);
    // The message dispatcher passes wParam 7 and lParam 9 unchanged: 7 * 1000 + 9 = 7009.
    EXPECT_EQ(target.Dispatch(priv), 7009);
    LCmdMsgWmSize size(965, 685);
    (void)target.Dispatch(size);
    LCmdMessage timer(kWmTimer, 0, 3, 0);
    (void)target.Dispatch(timer);
    // OnTimer increments the id it was given, yet the message still holds 3.
    EXPECT_EQ(timer.GetWParam(), 3); // the handler got a copy
    LCmdMessage create(kWmCreate, 0);
    (void)target.Dispatch(create);
    LCmdMessage close(kWmClose, 0);
    (void)target.Dispatch(close);
    // LCmdMsgWmSize(965, 685) arrives as type 0 and 965x685, and OnCreate gets a non-null record
    // although the create message was built with no extra data.
    EXPECT_EQ(target.calls,
              (std::vector<std::string>{"private", "size 0 965x685", "timer 3", "create", "close"}));
}

TEST(LCmdTargetTest, ParametersCarryPointersOnWideBuilds)
{
    static_assert(sizeof(intptr_t) >= sizeof(void*));
    int value = 5;
    LCmdMessage message(0x8002, 0, 0, reinterpret_cast<intptr_t>(&value));
    // The address survives the round trip through the intptr_t lParam.
    EXPECT_EQ(reinterpret_cast<int*>(message.GetLParam()), &value);
}

TEST(LCmdTargetTest, SerialsAreUniqueEvenAtTheSameAddress)
{
    uint32_t first = 0;
    {
        BaseTarget a;
        // The serial is read before a is destroyed; b may reuse a's storage, and its serial must
        // still differ.
        first = a.GetSerial();
    }
    BaseTarget b;
    BaseTarget c;
    EXPECT_NE(b.GetSerial(), first);
    EXPECT_NE(b.GetSerial(), c.GetSerial());
}

TEST(LCmdTargetTest, InitResetsTargetAndCode)
{
    LCmdMsgUpdCmdUI query(5);
    // 77 is stored as the target serial so the test can show that Init clears it.
    query.SetTarget(nullptr, 77);
    LCmdMessageInit(query, kWmCommand, 9);
    EXPECT_EQ(query.GetCode(), 0);
    EXPECT_EQ(query.GetId(), 9u);
    EXPECT_EQ(query.GetTargetSerial(), 0u);
}

} // namespace
