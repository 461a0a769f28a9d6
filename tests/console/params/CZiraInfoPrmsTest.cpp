/*
 * Tests the per-port records of interface-unit information. A pending block stays apart from the
 * current one until it is taken over or applied, and listeners learn of each take-over through the
 * record's port number. GetZiraInfoPrms maps any port number onto one of two shared records, while
 * the pending-data setter ignores ports it does not know. The NB70 helper builds a block of one
 * model with chosen slot codes.
 */
#include "console/params/CZiraInfoPrms.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PortListener : CZiraInfoListener {
    void OnZiraInfoChanged(std::int32_t port) override { ports.push_back(port); }
    std::vector<std::int32_t> ports;
};

// Builds an NB70S block whose leading slots take the given codes in order and whose remaining
// slots stay blank.
SZiraPortInfo NB70(std::initializer_list<std::uint8_t> slots)
{
    SZiraPortInfo info;
    CZiraModelInfo::SetModelIndex(info, kZiraNB70S);
    auto codes = CZiraModelInfo::SlotCodes(info);
    // Blanking every slot first lets the list be shorter than the slot count.
    std::fill(codes.begin(), codes.end(), kSlotBlank);
    std::copy(slots.begin(), slots.end(), codes.begin());
    return info;
}

TEST(ZiraInfoPrmsTest, PortOneIsBAndEveryOtherPortIsA)
{
    // Port 1 and kPortB name the same record; 0, 2, 7 and -1 all fall to port A.
    EXPECT_EQ(&GetZiraInfoPrms(1), &GetZiraInfoPrms(CZiraInfoPrms::kPortB));
    EXPECT_EQ(GetZiraInfoPrms(1).GetPort(), 1);
    for (const std::int32_t port : {0, 2, 7, -1}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(GetZiraInfoPrms(port).GetPort(), 0);
    }
}

TEST(ZiraInfoPrmsTest, APendingBlockIsTakenOverOnceAndAnnounced)
{
    CZiraInfoPrms record(CZiraInfoPrms::kPortB);
    PortListener listener;
    record.AddListener(listener);
    EXPECT_FALSE(record.TakePending());

    record.SetPending(NB70({kSlotAnalogIn, kSlotDigitalIn, kSlotAnalogOut}));
    EXPECT_TRUE(record.IsPending());
    // SetPending leaves the current block at the default model until TakePending runs.
    EXPECT_EQ(CZiraModelInfo::GetModelIndex(record.GetInfo()), kZiraNB62);
    EXPECT_TRUE(record.TakePending());
    EXPECT_FALSE(record.IsPending());
    EXPECT_EQ(CZiraModelInfo::GetModelIndex(record.GetInfo()), kZiraNB70S);
    // An analog input plus a digital input give 8 inputs; the single analog output gives 4
    // outputs.
    EXPECT_EQ(CZiraModelInfo::InputCount(record.GetInfo()), 8);
    EXPECT_EQ(CZiraModelInfo::OutputCount(record.GetInfo()), 4);
    // The listener hears exactly once, with port 1 taken from the record.
    EXPECT_EQ(listener.ports, (std::vector<std::int32_t>{1}));
    // Once taken, the pending block cannot be taken again.
    EXPECT_FALSE(record.TakePending());
}

TEST(ZiraInfoPrmsTest, PendingInformationForAnUnknownPortChangesNothing)
{
    const SZiraPortInfo a = GetZiraInfoPrms(0).GetPendingInfo();
    const SZiraPortInfo b = GetZiraInfoPrms(1).GetPendingInfo();
    const bool pendingA = GetZiraInfoPrms(0).IsPending();
    const bool pendingB = GetZiraInfoPrms(1).IsPending();
    // Port 2 is dropped here, unlike GetZiraInfoPrms, which maps it to port A.
    SetPendingZiraPortInfo(2, NB70({kSlotDigitalOut}));
    EXPECT_EQ(GetZiraInfoPrms(0).GetPendingInfo().words, a.words);
    EXPECT_EQ(GetZiraInfoPrms(1).GetPendingInfo().words, b.words);
    EXPECT_EQ(GetZiraInfoPrms(0).IsPending(), pendingA);
    EXPECT_EQ(GetZiraInfoPrms(1).IsPending(), pendingB);
}

TEST(ZiraInfoPrmsTest, ALoadedBlockIsAppliedOnlyWhenTheProjectHeldOne)
{
    CZiraInfoPrms record(CZiraInfoPrms::kPortA);
    record.SetPending(NB70({kSlotAnalogIn}));
    // Without SetProjectProvided the loaded block is not applied; once provided, it applies a
    // single time.
    EXPECT_FALSE(record.ApplyLoaded());
    record.SetProjectProvided();
    EXPECT_TRUE(record.ApplyLoaded());
    // One analog-input slot gives 4 inputs.
    EXPECT_EQ(CZiraModelInfo::InputCount(record.GetInfo()), 4);
    EXPECT_FALSE(record.ApplyLoaded());
}

TEST(ZiraInfoPrmsTest, TheDefaultIsModelCodeTwo)
{
    CZiraInfoPrms record(CZiraInfoPrms::kPortA);
    SetZiraPortInfo(record, NB70({kSlotAnalogIn}));
    // The reset discards the NB70S block in favour of the default model.
    record.ResetToDefault();
    EXPECT_EQ(CZiraModelInfo::GetModelIndex(record.GetInfo()), kZiraNB62);
}

TEST(ZiraInfoPrmsTest, ADestroyedListenerLeavesTheRecord)
{
    CZiraInfoPrms record(CZiraInfoPrms::kPortA);
    {
        PortListener gone;
        record.AddListener(gone);
    }
    PortListener stays;
    record.AddListener(stays);
    // Only stays records a call, with port 0; gone left the record when it was destroyed.
    record.NotifyListeners();
    EXPECT_EQ(stays.ports, (std::vector<std::int32_t>{0}));
}

} // namespace
