/*
 * Tests the basic parameter control. It covers binding from a record, stepping in raw units and
 * defaults. It also covers the system-store kind and the sub-index command that rebinds the
 * relative control made just before it. Each stream is built with CHMILayoutBuilder and opened
 * before a control reads from it.
 */
#include "console/surface/CUICtrlPrm.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/params/CPrmNotifier.h"
#include "console/surface/CUIValueStepperEncoder.h"
#include "SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr prm::Address kFader = 0x04000008;

// Parameter (number, sub-index) of CH 2.
class CCh2Ctrl : public CUICtrlPrmS {
public:
    using CUICtrlPrmS::CUICtrlPrmS;
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder)
    {
        return std::make_unique<CCh2Ctrl>(stream, holder).release();
    }
    // Records number and sub-index with SetPrm before binding to CH 2 (block index 1) with that
    // sub-index and number.
    void BindPrm(std::int32_t number, std::int32_t sub) override
    {
        SetPrm(number, sub);
        (void)Bind(prm::MakeAddress(prm::kBlockCh, 1, sub, number), nullptr);
    }
};

class CtrlPrmTest : public testing::Test, public test::CSurfaceFixture {
protected:
    std::vector<std::uint8_t> Record(prm::Address address)
    {
        CHMILayoutBuilder b;
        b.U32(address);
        return b.Take();
    }
};

TEST_F(CtrlPrmTest, ASceneControlStepsRawUnitsAndDefaultsToTheParameter)
{
    const std::vector<std::uint8_t> bytes = Record(kFader);
    CHMIStream stream(bytes);
    ASSERT_TRUE(stream.OpenRead());
    CUICtrlPrm control(stream, nullptr);
    EXPECT_EQ(&control.GetStepper(), &GetEncoderValueStepper());
    PutLive(kFader, -100);
    // Three notches add 3 raw units: -100 becomes -97.
    control.StepValue(3, 0);
    EXPECT_EQ(live.Get(kFader), -97);

    EXPECT_TRUE(control.HasDefault());
    EXPECT_EQ(control.GetDefault(), live.GetDefault(kFader));
    // SetDefault replaces the parameter's own default.
    control.SetDefault(-50);
    EXPECT_EQ(control.GetDefault(), -50);

    // A control built without a stream has no parameter and so no default.
    CUICtrlPrm unbound(nullptr);
    EXPECT_FALSE(unbound.HasDefault());
}

TEST_F(CtrlPrmTest, ASystemControlUsesTheSystemStoreAndNotifier)
{
    const prm::Address unit = SysPrmAddress(0x24);
    const std::vector<std::uint8_t> bytes = Record(unit);
    CHMIStream stream(bytes);
    ASSERT_TRUE(stream.OpenRead());
    std::unique_ptr<CHMIControl> control(CUICtrlPrmSys::Create(stream, nullptr));
    auto& sysControl = static_cast<CUICtrlPrmSys&>(*control);
    EXPECT_EQ(sysControl.GetNotifier(), GetSysPrmNotifier());
    EXPECT_EQ(sysControl.GetAddress(), unit);
    // PutSys, GetRaw and SetRaw all go through the system store, not the live scene store.
    PutSys(0x24, 2);
    EXPECT_EQ(control->GetRaw(), 2);
    control->SetRaw(3);
    EXPECT_EQ(sys.Get(unit), 3);
}

TEST_F(CtrlPrmTest, TheSubIndexCommandBindsTheLastRelativeControl)
{
    CHMILayoutBuilder b;
    CUICtrlPrmS::WriteRecord(b, 72);  // AUX send level, sub-index = AUX
    // The command record holds sub-index 3.
    SetPrmSubIndexCmd::WriteRecord(b, 3);
    CHMILayout layout;
    b.BuildInto(layout);
    CHMIPaneStream stream(&layout);
    ASSERT_TRUE(stream.OpenRead());
    CCh2Ctrl control(stream, nullptr);
    EXPECT_EQ(GetLastCtrlPrmS(), &control);
    EXPECT_EQ(GetLastCtrlPrmNumber(), 72);
    // Create builds no control and returns nullptr, but it rebinds the last relative control,
    // giving CH 2, sub-index 3, parameter 72.
    EXPECT_EQ(SetPrmSubIndexCmd::Create(stream, nullptr), nullptr);
    EXPECT_EQ(control.GetAddress(), prm::MakeAddress(prm::kBlockCh, 1, 3, 72));
    EXPECT_EQ(control.GetPrmSubIndex(), 3);

    // Unbind then Rebind keeps the sub-index the command set.
    control.Unbind();
    control.Rebind();
    EXPECT_EQ(control.GetAddress(), prm::MakeAddress(prm::kBlockCh, 1, 3, 72));
}

} // namespace
