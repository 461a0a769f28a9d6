/*
 * Tests parameter controls that rebind to the selected strip. A record carries a parameter word,
 * and each control kind turns it, together with the current selection, EQ band or input patch,
 * into a parameter address. Selection changes reach the controls only after service.Tick, so
 * Select ticks once after each Set.
 */
#include "console/surface/CUICtrlPrmSelCh.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/surface/CUISelectedCh.h"
#include "SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class CtrlPrmSelChTest : public testing::Test, public test::CSurfaceFixture {
protected:
    CtrlPrmSelChTest() { selected.Start(); }

    // A control of the kind built from a record with the parameter word.
    std::unique_ptr<CHMIControl> Build(CHMIControl::Factory factory, std::int32_t word)
    {
        CHMILayoutBuilder b;
        CUICtrlPrmS::WriteRecord(b, word);
        // The bytes stay in m_bytes rather than a local, so they outlive the stream and the
        // returned control.
        m_bytes = b.Take();
        CHMIStream stream(m_bytes);
        EXPECT_TRUE(stream.OpenRead());
        return std::unique_ptr<CHMIControl>(factory(stream, nullptr));
    }
    static prm::Address AddressOf(const std::unique_ptr<CHMIControl>& control)
    {
        return static_cast<CUICtrlPrm&>(*control).GetAddress();
    }
    void Select(int kind, int index)
    {
        ASSERT_TRUE(selected.Set(kind, index));
        service.Tick();
    }

    CUISelectedCh selected{&service};

private:
    std::vector<std::uint8_t> m_bytes;
};

TEST_F(CtrlPrmSelChTest, AControlFollowsTheSelection)
{
    auto pan = Build(&CUICtrlPrmSelCh::Create, 9);
    EXPECT_EQ(AddressOf(pan), prm::MakeAddress(prm::kBlockCh, 0, 0, 9));
    Select(CTargetCh::kCh, 3);
    EXPECT_EQ(AddressOf(pan), prm::MakeAddress(prm::kBlockCh, 3, 0, 9));
    PutLive(prm::MakeAddress(prm::kBlockCh, 3, 0, 9), 70);
    EXPECT_EQ(pan->GetRaw(), 70);
}

TEST_F(CtrlPrmSelChTest, TheEqBandComesFromTheBuildOrFromTheWord)
{
    // The CSID kind takes the EQ band current at build time (2) and keeps it on Rebind after the
    // current band returns to 0. The SID kind reads the band from the word's top byte, so 2 << 24
    // | 58 gives band 2, parameter 58.
    EqEditCurrentBand() = 2;
    auto built = Build(&CUICtrlPrmSelChCSID::Create, 58);
    EqEditCurrentBand() = 0;
    auto word = Build(&CUICtrlPrmSelChSID::Create, 2 << 24 | 58);
    EXPECT_EQ(AddressOf(built), prm::MakeAddress(prm::kBlockCh, 0, 2, 58));
    EXPECT_EQ(AddressOf(word), prm::MakeAddress(prm::kBlockCh, 0, 2, 58));
    built->Rebind();
    EXPECT_EQ(AddressOf(built), prm::MakeAddress(prm::kBlockCh, 0, 2, 58));
}

TEST_F(CtrlPrmSelChTest, LeftAndRightFollowTheStereoPair)
{
    // Selecting CH index 5 gives the pair 4 and 5, and AUX index 2 gives 2 and 3: the left control
    // takes the even index and the right control the one after it.
    Select(CTargetCh::kCh, 5);
    auto left = Build(&CUICtrlPrmSelChL::Create, 9);
    auto right = Build(&CUICtrlPrmSelChR::Create, 9);
    EXPECT_EQ(AddressOf(left), prm::MakeAddress(prm::kBlockCh, 4, 0, 9));
    EXPECT_EQ(AddressOf(right), prm::MakeAddress(prm::kBlockCh, 5, 0, 9));
    Select(CTargetCh::kAux, 2);
    EXPECT_EQ(AddressOf(left), prm::MakeAddress(prm::kBlockAux, 2, 0, 9));
    EXPECT_EQ(AddressOf(right), prm::MakeAddress(prm::kBlockAux, 3, 0, 9));
}

TEST_F(CtrlPrmSelChTest, AnInputBoardControlFollowsThePatchedPort)
{
    // An input patch of -1 means no port, so the control has no address. Once port 2 is patched,
    // the address moves to that port's block with the same parameter 1.
    PutLive(prm::MakeAddress(prm::kBlockInPatch, 0, 0, 0), -1);
    service.Tick();
    auto gain = Build(&CUICtrlPrmSelChIB::Create, 1);
    EXPECT_EQ(AddressOf(gain), prm::kNoAddress);  // no port patched
    PutLive(prm::MakeAddress(prm::kBlockInPatch, 0, 0, 0), 2);
    service.Tick();
    EXPECT_EQ(AddressOf(gain), prm::MakeAddress(prm::kBlockInPort, 2, 0, 1));
}

} // namespace
