/*
 * Tests the bitmap listener, which binds to one bit of a caller's byte array, and the lookup over
 * patch-source listeners. Bit i sits in byte i/8 at bit i%8, so with bits = {0x00, 0x04, 0x00},
 * bit 10 reads 1. Writes through one listener reach other listeners on the same bit at the next
 * tick.
 */
#include "console/params/CPrmListenerVarBitMap.h"

#include "console/params/CPrmRW.h"
#include "console/params/CSceneRW.h"

#include "SysPrmTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<CHMIPane*>& g_redrawn = test::RedrawnPanes();
using test::FakePane;

class BitMapListenerTest : public testing::Test, public test::CSysFixture {
protected:
    BitMapListenerTest()
    {
        SetCurrentPrmRW(&live);
        SetPrmPaneRedrawHook(test::RecordPaneRedraw);
        g_redrawn.clear();
    }
    ~BitMapListenerTest() override { SetPrmPaneRedrawHook(nullptr); }

    CDspSceneRW live{prm::MixSceneSpan(Mix(), prm::kMixSceneSize), Extras()};
    std::uint8_t bits[3]{0x00, 0x04, 0x00};
};

// Init takes the bit index, the bytes and the bit count 24. An index outside 0 to 23 or null bytes
// leaves the listener unbound at -1, reading 0.
TEST_F(BitMapListenerTest, BoundOnlyInsideTheMap)
{
    const struct {
        std::int32_t index;
        std::uint8_t* bytes;
        bool bound;
    } cases[] = {{10, bits, true}, {24, bits, false}, {-1, bits, false}, {3, nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        CPrmListenerVarBitMap l;
        l.Init(c.index, c.bytes, 24);
        EXPECT_EQ(l.GetBitIndex(), c.bound ? c.index : -1);
        EXPECT_EQ(l.Read(), c.bound ? 1 : 0);
    }
}

// Bit 17 is byte 2, mask 0x02. The second write of 1 changes nothing, so the reader redraws only
// for the first write and for the write of 0.
TEST_F(BitMapListenerTest, WritingTheSameBitTwiceNotifiesOnce)
{
    CPrmListenerVarBitMap writer;
    CPrmListenerVarBitMap reader(FakePane());
    writer.Init(17, bits, 24);
    reader.Init(17, bits, 24);
    (void)writer.Write(1);
    service.Tick();
    (void)writer.Write(1);
    service.Tick();
    EXPECT_EQ(bits[2], 0x02);
    EXPECT_EQ(reader.GetCache(), 1);
    EXPECT_EQ(g_redrawn.size(), 1u);
    (void)writer.Write(0);
    service.Tick();
    EXPECT_EQ(bits[2], 0x00);
    EXPECT_EQ(g_redrawn.size(), 2u);
}

// Channels 4 and 9 both take source 12, and the search returns the lower channel, or -1 when no
// channel has the source. GetSource(32) returns -1.
TEST_F(BitMapListenerTest, PatchSourceOfTheLowerChannelIsFound)
{
    ASSERT_TRUE(SetPrmWithFlags(live, InputPatchSourceAddress(4), 12, 8));
    ASSERT_TRUE(SetPrmWithFlags(live, InputPatchSourceAddress(9), 12, 8));
    CPrmListenerInPbChSrc sources;
    EXPECT_EQ(FindChannelWithSource(sources, 12), 4);
    EXPECT_EQ(FindChannelWithSource(sources, 77), -1);
    EXPECT_EQ(sources.GetSource(32), -1);
}

} // namespace
