/*
 * Tests parameter-block panes that build one of two child layouts. A selected-channel block
 * follows the kind of the channel in the selection server, a toggle block follows its control's
 * index, and a centre-bus block follows a system parameter. Another test checks that building a
 * block's children leaves the enclosing stream's build context as it was. The fixture's first and
 * second layouts hold one and two background panes, so CountChildren shows which layout was built,
 * or 0 for neither.
 */
#include "console/lcd/CLCDPanePrmBlk.h"

#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDPaneWinClose.h"
#include "tests/console/lcd/LCDTestSupport.h"
#include "tests/console/params/SysPrmTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The build context as a stream command found it; one slot per tag.
template <int Tag>
struct SRecordContext {
    // Each tag keeps its own copy, set from the current build context when its Create runs during
    // the stream build.
    static inline SHMIBuildContext seen;
    static CHMIPane* Create(CHMIPaneStream& /*stream*/, CHMIPane* /*parent*/)
    {
        seen = HMIBuildContext();
        // Returning null adds no pane, so the record only samples the context.
        return nullptr;
    }
    static void WriteRecord(CHMILayoutBuilder& /*builder*/) {}
};

class PrmBlkTest : public test::CLCDWidgetTest {
protected:
    PrmBlkTest()
    {
        CHMILayoutBuilder c;
        c.Add<CLCDPaneBGC>(std::int16_t{0}, std::int16_t{0}, std::uint8_t{5});
        c.End();
        first.Assign(c.Take());
        CHMILayoutBuilder d;
        d.Add<CLCDPaneBGC>(std::int16_t{0}, std::int16_t{0}, std::uint8_t{6});
        d.Add<CLCDPaneBGC>(std::int16_t{0}, std::int16_t{0}, std::uint8_t{7});
        d.End();
        second.Assign(d.Take());
    }
    // Clears the selection servers, which a test may point at a local server.
    ~PrmBlkTest() override { SetHMISelectionServers(nullptr, nullptr); }

    template <class T>
    T* Only()
    {
        return dynamic_cast<T*>(window->GetChildren().Head());
    }

    CHMILayout first;
    CHMILayout second;
};

TEST_F(PrmBlkTest, ASelectedChannelBlockFollowsTheKindOfTheSelectedChannel)
{
    CTargetChServer selected;
    ASSERT_TRUE(selected.Set(CTargetCh::kCh, 0));
    SetHMISelectionServers(&selected, nullptr);
    ASSERT_NE(Open([this](CHMILayoutBuilder& b) {
                  b.Element(&CLCDPanePrmBlkSelCh::Create);
                  CLCDPanePrmBlkChPrm::WriteRecord(b, 0, 0, 200, 100, &first, nullptr, 0x400);
              }),
              nullptr);
    auto* block = Only<CLCDPanePrmBlkSelCh>();
    ASSERT_NE(block, nullptr);
    // A CH selection shares a bit with the mask 0x400, giving mode 1 and the first layout, with
    // one child.
    EXPECT_EQ(block->GetKindMask(), 0x400u);
    EXPECT_EQ(block->GetStoredMode(), 1);
    ASSERT_EQ(block->CountChildren(), 1);
    CHMIPane* child = block->GetChildren().Head();

    // Another CH gives the same mode: the children stay.
    ASSERT_TRUE(selected.Set(CTargetCh::kCh, 5));
    // A selection of the same kind keeps the mode, so the children are not rebuilt and the same
    // pointer remains.
    EXPECT_EQ(block->GetChildren().Head(), child);
    // An AUX shares no bit with the mask.
    ASSERT_TRUE(selected.Set(CTargetCh::kAux, 0));
    EXPECT_EQ(block->GetStoredMode(), 0);
    EXPECT_EQ(block->CountChildren(), 0);
    ASSERT_TRUE(selected.Set(CTargetCh::kCh, 1));
    // Returning to a CH rebuilds the first layout.
    EXPECT_EQ(block->CountChildren(), 1);
}

TEST_F(PrmBlkTest, AToggleBlockBuildsTheLayoutOfTheEndItsControlIsAt)
{
    std::int8_t cell = 1;
    ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                  b.Add<CLCDPaneToggleCtrlPrmBlk>(std::int16_t{0}, std::int16_t{0}, std::int16_t{200},
                                                  std::int16_t{100}, &first, &second, &CHMICtrlChar::Create);
                  // The control ranges over 0..2 and starts at 1, the middle index.
                  CHMICtrlChar::WriteRecord(b, &cell, std::int8_t{0}, std::int8_t{2});
              }),
              nullptr);
    auto* block = Only<CLCDPaneToggleCtrlPrmBlk>();
    ASSERT_NE(block, nullptr);
    // Only the two ends build a layout: index 0 builds the first, 2 builds the second, and 1
    // removes all children.
    EXPECT_EQ(block->CountChildren(), 0); // between the ends
    std::int32_t index = 0;
    block->SetValue(index);
    EXPECT_EQ(block->CountChildren(), 1);
    index = 2;
    block->SetValue(index);
    EXPECT_EQ(block->CountChildren(), 2);
    index = 1;
    block->SetValue(index);
    EXPECT_EQ(block->CountChildren(), 0);
}

TEST_F(PrmBlkTest, TheEnclosingBuildKeepsItsWholeContextAcrossABlock)
{
    constexpr const SHMIDrawScript* kNoScript = nullptr;
    std::int8_t outerCell = 0;
    std::int8_t innerCell = 0;
    auto control = [](std::int8_t& cell) {
        // The record captures the cell by reference, so each cell must outlive the build of the
        // layout that uses it.
        return SHMICtrlRecord{&CHMICtrlChar::Create, [&cell](CHMILayoutBuilder& b) {
                                  CHMICtrlChar::WriteRecord(b, &cell, std::int8_t{0}, std::int8_t{1});
                              }};
    };
    CHMILayout inner;
    {
        CHMILayoutBuilder c;
        // The inner layout brings its own selection button, F-key handler and commander, and then
        // samples the context with tag 2.
        c.Add<CLCDCrsSelBtnBlue>(std::int16_t{0}, std::int16_t{0}, control(innerCell), nullptr);
        c.Add<CHMIPaneFKeyHandler>(std::int16_t{0}, std::int16_t{20});
        c.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{1}, "IN", nullptr, 0);
        c.Add<SRecordContext<2>>();
        c.End();
        inner.Assign(c.Take());
    }
    ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                  b.Add<CLCDCrsSelBtnBlue>(std::int16_t{0}, std::int16_t{0}, control(outerCell), nullptr);
                  b.Add<SRecordContext<0>>();
                  b.Element(&CLCDPanePrmBlkCenterBus::Create);
                  CLCDPanePrmBlk::WriteRecord(b, 0, 40, 200, 100, &inner, kNoScript);
                  b.Add<SRecordContext<1>>();
              }),
              nullptr);
    // The button comes first. SRecordContext adds no pane, so the block is the second child.
    auto* block = dynamic_cast<CLCDPanePrmBlkCenterBus*>(
        window->GetChildren().Head()->CObjLinker<CHMIPane>::GetNextLinked());
    ASSERT_NE(block, nullptr);
    // The block starts in mode 1 and builds the inner layout at once: two panes, the button and
    // the F-key handler.
    EXPECT_EQ(block->CountChildren(), 2); // mode 1 at once
    const SHMIBuildContext& before = SRecordContext<0>::seen;
    const SHMIBuildContext& inside = SRecordContext<2>::seen;
    const SHMIBuildContext& after = SRecordContext<1>::seen;
    // The children made their own objects current...
    EXPECT_NE(inside.control, before.control);
    EXPECT_NE(inside.cursor, before.cursor);
    EXPECT_NE(inside.fkeyHandler, before.fkeyHandler);
    EXPECT_NE(inside.fkeyCommander, before.fkeyCommander);
    // ...and the enclosing stream continues with its own, the block as its pane.
    EXPECT_EQ(after.pane, block);
    EXPECT_EQ(after.window, before.window);
    EXPECT_EQ(after.control, before.control);
    EXPECT_EQ(after.cursor, before.cursor);
    EXPECT_EQ(after.mouseCommander, before.mouseCommander);
    EXPECT_EQ(after.fkeyCommander, before.fkeyCommander);
    EXPECT_EQ(after.fkeyHandler, before.fkeyHandler);
}

} // namespace

namespace {

class UseCenterBusTest : public testing::Test, public test::CSysFixture {
protected:
    // Routes system parameter access to the fixture's store for the test's lifetime.
    UseCenterBusTest() { SetSysPrmRW(&sys); }
    ~UseCenterBusTest() override { SetSysPrmRW(nullptr); }
};

TEST_F(UseCenterBusTest, TheCentreBusSettingChoosesTheLayout)
{
    CHMILayout with;
    CHMILayout without;
    {
        CHMILayoutBuilder c;
        c.Add<CLCDPaneBGC>(std::int16_t{0}, std::int16_t{0}, std::uint8_t{1});
        c.End();
        with.Assign(c.Take());
        CHMILayoutBuilder d;
        d.Add<CLCDPaneBGC>(std::int16_t{0}, std::int16_t{0}, std::uint8_t{2});
        d.Add<CLCDPaneBGC>(std::int16_t{0}, std::int16_t{0}, std::uint8_t{3});
        d.End();
        without.Assign(d.Take());
    }
    // Stores 0 under the low byte of kCenterBusUse before the block reads it.
    PutSys(static_cast<int>(CLCDPanePrmBlkUseCenterBus::kCenterBusUse & 0xFF), 0);
    CHMILayoutBuilder b;
    // Writes the block's record alone, without a window, and builds the pane straight from those
    // bytes.
    CLCDPanePrmBlk::WriteRecord(b, 0, 0, 100, 50, &with, &without);
    const std::vector<std::uint8_t> bytes = b.Take();
    CHMIStream record(bytes);
    ASSERT_TRUE(record.OpenRead());
    CLCDPanePrmBlkUseCenterBus block(record, nullptr);
    CHMIPaneStream rest(nullptr);
    // An empty property stream makes the block choose its layout from the stored parameter.
    block.ReadProperties(rest);
    EXPECT_EQ(block.GetStoredMode(), 0);
    EXPECT_EQ(block.CountChildren(), 2); // not used: the second layout

    PutSys(static_cast<int>(CLCDPanePrmBlkUseCenterBus::kCenterBusUse & 0xFF), 1);
    // Only the tick makes the block read the parameter again, so the change to 1 builds the first
    // layout, with one child.
    service.Tick();
    EXPECT_EQ(block.GetStoredMode(), 1);
    EXPECT_EQ(block.CountChildren(), 1);
}

} // namespace
