/*
 * Tests controls bound to parameters of a scene model supplied by the fixture. CHMICtrlPrm reads
 * its parameter address from a layout stream, takes its value and range from the current scene,
 * writes clamped values back and notifies its listeners. A change made elsewhere in the scene
 * reaches those listeners as a refresh on the service tick. CHMICtrlPrmPtrID instead reads an
 * address record, whose offset cell is added to its base address.
 */
#include "console/hmi/CHMIControl.h"

#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "tests/console/params/PrmTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class CRecListener : public CHMICtrlListener {
public:
    void OnChanged(std::int32_t index) override { changes.push_back(index); }
    void Refresh() override { ++refreshes; }
    std::vector<std::int32_t> changes;
    int refreshes = 0;
};

class CtrlPrmTest : public testing::Test, public test::CPrmModelFixture {
protected:
    // The scene is installed as the current one before any control reads from it.
    CtrlPrmTest() : cur(Image(), extras.data()) { SetCurrentPrmRW(&cur); }
    CCurSceneRW cur;
};

TEST_F(CtrlPrmTest, AParameterControlReadsWritesAndRangesThroughItsParameter)
{
    CHMILayoutBuilder b;
    CHMICtrlPrm::WriteRecord(b, 0x04000005);
    const std::vector<std::uint8_t> bytes = b.Take();
    CHMIStream stream(bytes);
    ASSERT_TRUE(stream.OpenRead());
    // The value is set before the control exists, so the control must read it on construction.
    EXPECT_TRUE(cur.SetClamped(0x04000005, 30));

    CHMICtrlPrm control(stream, nullptr);
    CRecListener listener;
    listener.Attach(&control);
    EXPECT_EQ(control.GetRaw(), 30);
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    control.GetRange(lo, hi);
    // These bounds come from the parameter's own record, not from the stream.
    EXPECT_EQ(lo, -480);
    EXPECT_EQ(hi, 240);

    // 500 clamps to the maximum 240. The value goes both into v and into the scene.
    std::int32_t v = 500;
    control.SetValue(v);
    EXPECT_EQ(v, 240);
    EXPECT_EQ(cur.Get(0x04000005), 240);
    EXPECT_EQ(listener.changes, std::vector<std::int32_t>{240});

    // A change from elsewhere reaches the control's listeners on the tick.
    service.Tick();
    const int before = listener.refreshes;
    EXPECT_TRUE(cur.SetClamped(0x04000005, -10));
    service.Tick();
    EXPECT_EQ(listener.refreshes, before + 1);
    EXPECT_EQ(control.GetValueIndex(), -10);
}

TEST_F(CtrlPrmTest, AnAddressRecordControlFollowsItsOffsetCell)
{
    static SPrmOffset cell;
    static SPrmOfstAddr address{0x04000000, &cell};
    // Offset 5 added to base 0x04000000 gives 0x04000005, the parameter set just below. The static
    // cell is cleared at the end so other tests see no offset.
    SetPrmOffset(cell, 5);
    EXPECT_TRUE(cur.SetClamped(0x04000005, 12));

    CHMILayoutBuilder b;
    CHMICtrlPrmPtrID::WriteRecord(b, &address);
    const std::vector<std::uint8_t> bytes = b.Take();
    CHMIStream stream(bytes);
    ASSERT_TRUE(stream.OpenRead());
    CHMICtrlPrmPtrID control(stream, nullptr);
    EXPECT_EQ(control.GetRaw(), 12);
    EXPECT_EQ(control.GetListener().GetAddress(), 0x04000005u);
    ClearPrmOffset(cell);
}

} // namespace
