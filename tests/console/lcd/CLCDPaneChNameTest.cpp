/*
 * Tests how channel-name panes find the strip they name. LCDChannelOfSource maps an effect or GEQ
 * source value to a channel kind and index. LCDChannelOfPrm maps a parameter address to a channel
 * and leaves its output untouched when it finds none. ChNameTest builds CLCDPaneChName panes from
 * a layout record over a parameter control or a plain control. The tests check that such a pane
 * follows the source value, keeps its last channel when the source names none, and fills a mark
 * colour in place of a name.
 */
#include "console/lcd/CLCDPaneChName.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "tests/console/lcd/DrawTestSupport.h"
#include "tests/console/params/PrmTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// This is the address of the effect source parameter used by the pane tests; its value selects the
// strip that the pane names.
constexpr prm::Address kFxSource = 0x0D000005;

TEST(ChannelOfPrm, SourcesNameTheirStrips)
{
    struct Case {
        std::int32_t value;
        bool geq;
        int kind;
        int index;
    };
    // In FX mode the cases check these mappings: 10 gives input channel 10, 32 and 33 give kMain 0
    // and 1, 34 to 49 give kAux 0 to 7, 50 to 53 give kMtx 0 to 3, and 55 gives kMainC, while 54,
    // 56 and -1 name no channel. In GEQ mode, 10 and 45 give none, but 35 still gives kAux 1 and
    // 55 still gives kMainC.
    const Case cases[] = {
        {10, false, CTargetCh::kCh, 10},  {55, false, CTargetCh::kMainC, 0}, {54, false, CTargetCh::kNone, 0},
        {-1, false, CTargetCh::kNone, 0}, {32, false, CTargetCh::kMain, 0},  {33, false, CTargetCh::kMain, 1},
        {34, false, CTargetCh::kAux, 0},  {49, false, CTargetCh::kAux, 7},   {50, false, CTargetCh::kMtx, 0},
        {53, false, CTargetCh::kMtx, 3},  {56, false, CTargetCh::kNone, 0},  {10, true, CTargetCh::kNone, 0},
        {45, true, CTargetCh::kNone, 0},  {35, true, CTargetCh::kAux, 1},    {55, true, CTargetCh::kMainC, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.geq ? " GEQ" : " FX"));
        const CTargetCh found = LCDChannelOfSource(c.value, c.geq);
        EXPECT_EQ(found.GetKind(), c.kind);
        // The index is compared only when a channel was found; for kNone it is left unchecked.
        if (c.kind != CTargetCh::kNone) {
            EXPECT_EQ(found.GetIndex(), c.index);
        }
    }
}

TEST(ChannelOfPrm, StripBlocksNameTheirStripAndUnitParametersOtherThanTheSourceNameNone)
{
    struct Case {
        prm::Address address;
        bool found;
        int kind;
        int index;
    };
    // In every found case the address's second byte equals the expected index. Effect parameters
    // other than the source, GEQ bands and other unit parameters return false.
    const Case cases[] = {
        {0x04030010, true, CTargetCh::kCh, 3},   {0x07050001, true, CTargetCh::kAux, 5},
        {0x08010001, true, CTargetCh::kMain, 1}, {0x0A020001, true, CTargetCh::kMute, 2},
        {0x0B010001, true, CTargetCh::kDca, 1},  {0x11030001, true, CTargetCh::kMtx, 3},
        {0x13000001, true, CTargetCh::kMainC, 0}, {0x0D000006, false, 0, 0},
        {0x0E000006, false, 0, 0}, // a GEQ band is no channel
        {0x0F000004, false, 0, 0}, // nor an insert parameter other than the source
        {0x05000001, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address);
        // The channel starts as kDca 7, a value no case expects, so a not-found case proves the
        // output was not written.
        CTargetCh channel(CTargetCh::kDca, 7);
        EXPECT_EQ(LCDChannelOfPrm(c.address, channel), c.found);
        if (c.found) {
            EXPECT_TRUE(channel.Equals(c.kind, c.index));
        } else {
            EXPECT_TRUE(channel.Equals(CTargetCh::kDca, 7)); // left alone
        }
    }
}

class ChNameTest : public testing::Test, public test::CPrmModelFixture {
protected:
    // Image() and extras come from the CPrmModelFixture base, which is constructed before cur. cur
    // is then made the current scene, so values set through it are what the panes built later
    // read.
    ChNameTest() : cur(Image(), extras.data()) { SetCurrentPrmRW(&cur); }

    // A pane of class T built from a record, its properties read.
    template <class T, class WriteControl>
    std::unique_ptr<T> Build(CHMIControl::Factory factory, WriteControl&& writeControl)
    {
        // The pane record is written first and then the record of the control it names. Both are
        // read back through CHMIStream, as a layout would supply them, and ReadProperties runs
        // last with an empty pane stream.
        CHMILayoutBuilder b;
        T::WriteRecord(b, 0, 0, factory);
        writeControl(b);
        // bytes and stream are kept as fixture members rather than locals, so they live as long as
        // the fixture.
        bytes = b.Take();
        stream = std::make_unique<CHMIPaneStream>(nullptr);
        CHMIStream record(bytes);
        // A failed OpenRead is reported, but the pane is still built from the record.
        EXPECT_TRUE(record.OpenRead());
        auto pane = std::make_unique<T>(record, nullptr);
        pane->ReadProperties(*stream);
        return pane;
    }
    std::unique_ptr<CLCDPaneChName> FxSourcePane()
    {
        return Build<CLCDPaneChName>(&CHMICtrlPrm::Create,
                                     [](CHMILayoutBuilder& b) { CHMICtrlPrm::WriteRecord(b, kFxSource); });
    }

    CCurSceneRW cur;
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<CHMIPaneStream> stream;
};

TEST_F(ChNameTest, AnEffectSourcePaneFollowsTheSourceAndKeepsItsChannelForNone)
{
    // Get returning 10 confirms SetClamped did not clamp the value, so the pane should start on
    // input channel 10.
    ASSERT_TRUE(cur.SetClamped(kFxSource, 10));
    ASSERT_EQ(cur.Get(kFxSource), 10);
    auto pane = FxSourcePane();
    EXPECT_TRUE(pane->GetTarget().Equals(CTargetCh::kCh, 10));
    // These 61 x 18 dimensions are also the image size used by the mark test below.
    EXPECT_EQ(pane->Width(), 61);
    EXPECT_EQ(pane->Height(), 18);

    // Source 54 names no channel, so after the tick the pane keeps input channel 10; 55 then moves
    // it to kMainC 0.
    ASSERT_TRUE(cur.SetClamped(kFxSource, 54));
    service.Tick();
    EXPECT_TRUE(pane->GetTarget().Equals(CTargetCh::kCh, 10));
    ASSERT_TRUE(cur.SetClamped(kFxSource, 55));
    service.Tick();
    EXPECT_TRUE(pane->GetTarget().Equals(CTargetCh::kMainC, 0));
}

TEST_F(ChNameTest, APaneOverAPlainControlUnbindsItsNameAndKeepsItsChannel)
{
    // A plain char control has no parameter address, so Refresh drops the name listener's binding
    // to kNoAddress while the channel set on the listener stays.
    std::int8_t cell = 0;
    auto pane = Build<CLCDPaneChName>(&CHMICtrlChar::Create, [&cell](CHMILayoutBuilder& b) {
        CHMICtrlChar::WriteRecord(b, &cell, std::int8_t{-1}, std::int8_t{5});
    });
    ASSERT_TRUE(pane->GetNameListener().SetTarget(CTargetCh::kCh, 3));
    EXPECT_NE(pane->GetNameListener().GetAddress(), prm::kNoAddress);
    pane->Refresh();
    EXPECT_EQ(pane->GetNameListener().GetAddress(), prm::kNoAddress);
    EXPECT_TRUE(pane->GetTarget().Equals(CTargetCh::kCh, 3));
}

TEST_F(ChNameTest, MarksFillTheirColourInPlaceOfAName)
{
    // A cell value of -1 is the case that draws a mark instead of a channel name.
    std::int8_t cell = -1;
    auto source = Build<CLCDCrsSelSrcChName>(&CHMICtrlChar::Create, [&cell](CHMILayoutBuilder& b) {
        CHMICtrlChar::WriteRecord(b, &cell, std::int8_t{-1}, std::int8_t{5});
    });
    // The image matches the pane's 61 x 18 size, so (0, 0) and (60, 17) are its opposite corners.
    test::CImage8 image(61, 18);
    source->SetGraphPort(&image);
    source->Draw();
    EXPECT_EQ(image.At(0, 0), CLCDPaneChName::kMarkFill);
    EXPECT_EQ(image.At(60, 17), CLCDPaneChName::kMarkFill);
    bool text = false;
    // Any pixel in row 6 carrying the mark pen counts as text drawn over the fill.
    for (int x = 0; x < 61; ++x) {
        text = text || image.At(x, 6) == CLCDPaneChName::kMarkPen;
    }
    EXPECT_TRUE(text); // "NONE"

    // Not -1: the channel's name, the pane not filled with the mark's colour.
    cell = 0;
    // Refilling with the untouched value first means a pixel still holding it was not drawn.
    image.Fill(test::kUntouched);
    source->Draw();
    EXPECT_EQ(image.At(0, 0), test::kUntouched);

    auto pane = FxSourcePane();
    // An index of -1 on the listener gives the effect source pane its "----" mark, filled like the
    // selector's.
    pane->GetNameListener().InitKindIndex(CTargetCh::kAux, -1);
    image.Fill(test::kUntouched);
    pane->SetGraphPort(&image);
    pane->Draw();
    EXPECT_EQ(image.At(0, 0), CLCDPaneChName::kMarkFill); // "----"
}

} // namespace
