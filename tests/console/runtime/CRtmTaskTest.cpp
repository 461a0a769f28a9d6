/*
 * Tests the task layer: a packet posted to a task that has not started, or to no task, runs at
 * once on the caller and returns its callback's int32. Tasks join a global list for their lifetime
 * and carry fixed numbers and handled event bits. Each owns a message box whose ring Run drains
 * when the mail bit is pending. Guards and the millisecond clock are checked last.
 */
#include "console/runtime/CRtmTask.h"
#include "console/runtime/CRtmTaskKinds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

TEST(CRtmTaskTest, PacketPostedToAnUnstartedTaskRunsAtOnce)
{
    CCommandTask command;
    int runs = 0;
    // The callback gets the ViaTaskParam record, and its answer comes back: 41 + 1.
    const std::int32_t answer = RunCallForTask(&command, [&](ViaTaskParam* p) {
        ++runs;
        return static_cast<std::int32_t>(p->word[0] + 1);
    }, ViaTaskParam{{41, 0, 0}});
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(answer, 42);
}

TEST(CRtmTaskTest, PostingToNullStillRuns)
{
    bool ran = false;
    // A callback returning nothing answers 0.
    EXPECT_EQ(RunCallForTask(nullptr, [&] { ran = true; }), 0);
    EXPECT_TRUE(ran);
}

TEST(CRtmTaskTest, InnerPacketCompletesBeforeTheOuterContinues)
{
    std::vector<int> order;
    // Inline runs nest, so the inner packet finishes before the outer goes on: 1, 2, 3.
    RunCallForTask(nullptr, [&] {
        order.push_back(1);
        RunCallForTask(nullptr, [&] { order.push_back(2); });
        order.push_back(3);
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

struct Base {
    virtual ~Base() = default;
    virtual std::int32_t Handle(ViaTaskParam* p) { return static_cast<std::int32_t>(p->word[1]); }
};
struct Derived : Base {
    std::int32_t Handle(ViaTaskParam* p) override { return static_cast<std::int32_t>(p->word[1] * 10); }
};

TEST(CRtmTaskTest, MemberPacketBuiltForTheBaseRunsTheOverride)
{
    Derived d;
    // Built with the base's member pointer, the call still dispatches virtually: 7 × 10.
    ViaTaskPacket<Base> packet(&d, &Base::Handle, ViaTaskParam{{0, 7, 0}});
    EXPECT_EQ(RunForTask(nullptr, packet), 70);
}

std::int32_t Doubler(ViaTaskParam* p)
{
    return static_cast<std::int32_t>(p->word[2] * 2);
}

TEST(CRtmTaskTest, StaticPacketGetsTheArgumentRecord)
{
    ViaTaskPacketStatic packet(&Doubler, ViaTaskParam{{0, 0, 21}});
    EXPECT_EQ(RunForTask(nullptr, packet), 42);
    // A packet without a function answers 0.
    ViaTaskPacketStatic empty(nullptr);
    EXPECT_EQ(RunForTask(nullptr, empty), 0);
    EXPECT_TRUE(CanRunInline());
}

TEST(CRtmTaskTest, TasksJoinAndLeaveTheTaskList)
{
    // Counted from the present size, since the global list may already hold other tasks.
    const int before = GetRtmTaskList().Count();
    {
        CDiskTask disk;
        CPlayListTask play;
        EXPECT_EQ(GetRtmTaskList().Count(), before + 2);
        // A new task joins at the tail.
        EXPECT_EQ(GetRtmTaskList().Tail(), &play);
        EXPECT_EQ(disk.GetNumber(), 19);
        EXPECT_EQ(play.GetNumber(), 22);
        EXPECT_EQ(disk.GetId(), -1);
    }
    EXPECT_EQ(GetRtmTaskList().Count(), before);
}

TEST(CRtmTaskTest, WorkerTaskNumbersAndEventRows)
{
    CDiskTask disk;
    CCommandTask command;
    CFileListTask fileList;
    CPlayListTask playList;
    struct Case {
        const CRtmTask* task;
        const CRtmEvFlag* flag;
        int number;
        std::uint32_t handled;
    };
    // Each worker kind has its own number; only the play-list task's flag handles bit 2 as well as
    // bit 1.
    const Case cases[] = {
        {&disk, &disk.GetEvFlag(), 19, 0x2},
        {&command, &command.GetEvFlag(), 20, 0x2},     {&fileList, &fileList.GetEvFlag(), 21, 0x2},
        {&playList, &playList.GetEvFlag(), 22, 0x6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(c.task->GetNumber(), c.number);
        EXPECT_EQ(c.flag->GetHandledBits(), c.handled);
    }
}

TEST(CRtmTaskTest, EventFlagRowsGoToTheirLowestBit)
{
    CPlayListTask play;
    EXPECT_EQ(play.GetEvFlag().GetHandledBits(), 0x6u);
    // Row 2 holds mask 4, its lowest bit; SetFlag takes a bit outside the handled rows and marks
    // it pending.
    EXPECT_EQ(play.GetEvFlag().GetEntry(2).mask, 4u);
    EXPECT_FALSE(play.GetEvFlag().HasId());
    EXPECT_TRUE(play.GetEvFlag().SetFlag(0x10));
    EXPECT_EQ(play.GetEvFlag().GetPendingBits(), 0x10u);
}


TEST(CRtmTaskTest, MailboxDrainsInOrderAndWraps)
{
    CCommandTask command;
    command.Init();
    CRtmTaskMsgBox& box = command.GetMsgBox();
    std::vector<int> order;
    // Three rounds through one ring check the wrap; the puts raise the mail bit, and Run drains
    // the box in put order.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(box.Put([&order, i] {
                order.push_back(i);
                return 0;
            }));
        }
        EXPECT_EQ(command.GetEvFlag().GetPendingBits() & CRtmTaskMsgBox::kMailBit, CRtmTaskMsgBox::kMailBit);
        command.Run(); // the mail bit drains the box
        EXPECT_TRUE(box.IsEmpty());
        EXPECT_FALSE(box.IsBusy());
    }
    ASSERT_EQ(order.size(), 60u);
    EXPECT_EQ(order[59], 19);
}

TEST(CRtmTaskTest, MailboxWithoutRingRefuses)
{
    CDiskTask disk;
    // Put refuses until AllocRing gives a ring; a ring of 2 takes one message and refuses the
    // next.
    EXPECT_FALSE(disk.GetMsgBox().Put([] { return 0; }));
    disk.GetMsgBox().AllocRing(2);
    EXPECT_TRUE(disk.GetMsgBox().Put([] { return 0; }));
    EXPECT_FALSE(disk.GetMsgBox().Put([] { return 0; })); // full
}

TEST(CRtmTaskTest, GuardsMarkAndUnmark)
{
    std::uint8_t flag = 0;
    // Enter sets the flag to 1 and Leave sets it back to 0, for a raw byte or an SRtmGuard.
    EnterCriticalGuard(flag);
    EXPECT_EQ(flag, 1);
    LeaveCriticalGuard(flag);
    EXPECT_EQ(flag, 0);
    SRtmGuard guard;
    EnterCriticalGuard(guard);
    EXPECT_EQ(guard.flag, 1);
    LeaveCriticalGuard(guard);
    EXPECT_EQ(guard.flag, 0);
}

} // namespace

namespace {

TEST(CRtmTaskClockTest, TickMsIsTheTimeOfDayInMilliseconds)
{
    using namespace std::chrono;
    const auto before = static_cast<std::uint32_t>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    const std::uint32_t tick = GetTickMs();
    // Unsigned difference: correct across the 32-bit wrap.
    EXPECT_LT(tick - before, 1000u);
}

} // namespace
