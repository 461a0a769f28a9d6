/*
 * Checks the patch-bay bank layouts. GetPortBankLayout fills an SPBBankLayout for bank 0 (ZIRA A),
 * 1 (ZIRA B) or 2 (CONSOLE), using the ZIRA port records, the ZIRA mode in the system store and
 * the bound console model, and fails for any other bank. The port records and bindings are global,
 * so the fixture sets them before each test and restores them afterwards. The last tests cover the
 * per-model unit pictures and the CPBZiraInfo views, which read their port records live.
 */
#include "console/routing/PBBankLayout.h"

#include "console/routing/CPBZiraInfo.h"

#include "tests/console/stage/StageTestSupport.h"
#include "console/lcd/CUIModelInfo.h"
#include "console/stage/CZiraInfoPrms.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A console model with a fixed code: code 2 lets the console reach every ZIRA A output, while code
// 0 reaches only eight.
class CFixedModel : public CUIModelInfo {
public:
    explicit CFixedModel(int code) : m_code(code) {}
    const char* GetModelName() const override { return "model"; }
    int GetModelCode() const override { return m_code; }
    unsigned GetVersionWord() const override { return 0x1500; }
    unsigned GetBuildNumber() const override { return 1; }

private:
    int m_code;
};

class BankLayoutTest : public testing::Test {
protected:
    // Binds recording stores for system and scene, selects ZIRA mode 0, gives port A the NB-62
    // record and empties port B by hand.
    BankLayoutTest()
    {
        SetSysPrmRW(&system);
        SetCurrentPrmRW(&scene);
        system.Put(CZiraInfo::kZiraModeAddress, 0);
        BindUIModelInfo(&kq52);
        Port(CZiraInfo::kPortA).ResetToModel(kZiraIndexNB62); // 16 in, 8 out
        Port(CZiraInfo::kPortB).Block().model = kZiraCodeNone;
        Port(CZiraInfo::kPortB).Block().named = 0;
        Port(CZiraInfo::kPortB).UpdateChannelCounts();
    }
    // Unbinds the model and stores and writes back both port blocks held in saved, so later tests
    // see the records unchanged.
    ~BankLayoutTest() override
    {
        BindUIModelInfo(nullptr);
        GetZiraInfo(CZiraInfo::kPortA).Block() = saved[0];
        GetZiraInfo(CZiraInfo::kPortB).Block() = saved[1];
        SetCurrentPrmRW(nullptr);
        SetSysPrmRW(nullptr);
    }
    static CZiraInfo& Port(int port) { return GetZiraInfo(port); }

    // As a member, this is initialised before the constructor body runs, so it captures the blocks
    // before the fixture alters them.
    SZiraPortBlock saved[2] = {GetZiraInfo(CZiraInfo::kPortA).Block(), GetZiraInfo(CZiraInfo::kPortB).Block()};
    test::CRecordingStore system;
    test::CRecordingStore scene;
    CFixedModel kq52{2};
};

// The unit has 16 inputs, but the bank always shows 40 input columns. The half sizes come from
// this model's 88 × 43 picture: 44 and 21.
TEST_F(BankLayoutTest, ZiraAWithASixteenInputUnitOffersAllFortyInputColumns)
{
    SPBBankLayout layout;
    ASSERT_TRUE(GetPortBankLayout(0, layout));
    EXPECT_STREQ(layout.bankName, "ZIRA A");
    EXPECT_STREQ(layout.bankPrefix, "A:");
    EXPECT_EQ(layout.unitInputs, 16);
    EXPECT_EQ(layout.inputAvailable, 16);
    EXPECT_EQ(layout.inputCount, 40);
    EXPECT_EQ(layout.inputLimit, 40);
    EXPECT_EQ(layout.unitOutputs, 8);
    EXPECT_EQ(layout.outputAvailable, 8);
    EXPECT_EQ(layout.outputLimit, 40); // this console reaches every ZIRA A output
    EXPECT_EQ(layout.outputCount, 40);
    EXPECT_TRUE(layout.unitPresent);
    EXPECT_EQ(std::string(layout.unitName.data()), "NB-62");
    ASSERT_NE(layout.picture, nullptr);
    EXPECT_EQ(layout.halfWidth, 88 / 2);
    EXPECT_EQ(layout.halfHeight, 43 / 2);
}

// ZIRA mode 1 splits port A, which then yields no rows and no available outputs, yet the bank
// keeps its 40 output columns.
TEST_F(BankLayoutTest, TheSplitPortHasFortyOutputColumnsNoneAvailable)
{
    system.Put(CZiraInfo::kZiraModeAddress, 1);
    SPBBankLayout layout;
    ASSERT_TRUE(GetPortBankLayout(0, layout));
    EXPECT_EQ(GetZiraPortRows(GetPBZiraInfo(CZiraInfo::kPortA)), 0);
    EXPECT_EQ(layout.outputAvailable, 0);
    EXPECT_EQ(layout.outputCount, 40);
    EXPECT_EQ(layout.outputLimit, 40);
    EXPECT_EQ(std::string(layout.unitName.data()), "SPLIT");
}

// With console model code 0, only 8 ZIRA A outputs are usable, even though the KQ-64 record offers
// 40.
TEST_F(BankLayoutTest, OtherConsoleModelsReachEightZiraAOutputs)
{
    CFixedModel kq64{0};
    BindUIModelInfo(&kq64);
    Port(CZiraInfo::kPortA).ResetToModel(4); // a KQ-64: 40 outputs
    SPBBankLayout layout;
    ASSERT_TRUE(GetPortBankLayout(0, layout));
    EXPECT_EQ(layout.unitOutputs, 40);
    EXPECT_EQ(layout.outputAvailable, 8);
    EXPECT_EQ(layout.outputLimit, 8);
    EXPECT_EQ(layout.outputCount, 40);
}

// An empty port still lays out 40 columns each way, with no picture and no available outputs.
TEST_F(BankLayoutTest, AnEmptyZiraBPortHasNoUnitButFortyColumns)
{
    SPBBankLayout layout;
    ASSERT_TRUE(GetPortBankLayout(1, layout));
    EXPECT_FALSE(layout.unitPresent);
    EXPECT_EQ(std::string(layout.unitName.data()), "NO DEVICE");
    EXPECT_EQ(layout.picture, nullptr);
    EXPECT_EQ(layout.inputCount, 40);
    EXPECT_EQ(layout.outputCount, 40);
    EXPECT_EQ(layout.outputLimit, 40);
    EXPECT_EQ(layout.outputAvailable, 0);
}

// The CONSOLE bank has 12 unit inputs but 22 available input columns and 10 outputs, and no unit
// name. Banks 3 and −1 are refused.
TEST_F(BankLayoutTest, TheConsoleBankHasTwentyTwoInputAndTenOutputColumns)
{
    SPBBankLayout layout;
    ASSERT_TRUE(GetPortBankLayout(2, layout));
    EXPECT_STREQ(layout.bankName, "CONSOLE");
    EXPECT_EQ(layout.unitInputs, 12);
    EXPECT_EQ(layout.inputAvailable, 22);
    EXPECT_EQ(layout.inputCount, 22);
    EXPECT_EQ(layout.inputLimit, 22);
    EXPECT_EQ(layout.outputAvailable, 10);
    EXPECT_EQ(layout.outputCount, 10);
    EXPECT_EQ(layout.unitName[0], '\0');
    EXPECT_EQ(layout.halfWidth, 47 / 2 + 1);
    EXPECT_EQ(layout.halfHeight, 47 / 2 + 2);
    EXPECT_FALSE(GetPortBankLayout(3, layout));
    EXPECT_FALSE(GetPortBankLayout(-1, layout));
}

// The NB-70M fills all 40 rows, while the NB-26 gives 16, set by its own outputs.
TEST_F(BankLayoutTest, FortyChannelUnitsGiveFortyRows)
{
    Port(CZiraInfo::kPortB).ResetToModel(7); // NB-70M
    EXPECT_EQ(GetZiraPortRows(GetPBZiraInfo(CZiraInfo::kPortB)), 40);
    Port(CZiraInfo::kPortB).ResetToModel(3); // NB-26: its own outputs
    EXPECT_EQ(GetZiraPortRows(GetPBZiraInfo(CZiraInfo::kPortB)), 16);
}

// Each model's half sizes are its width and height halved by integer division, for example 77 →
// 38. Bytes 2 and 3 of each picture hold its height as a little-endian 16-bit value. Models 14 and
// −1 have no picture.
TEST(UnitPictures, EveryModelHasAPictureOfItsSize)
{
    constexpr int kSizes[14][2] = {{77, 45}, {108, 10}, {88, 43}, {88, 43}, {51, 45}, {70, 44}, {50, 42},
                                   {78, 34}, {57, 45},  {47, 47}, {77, 10}, {88, 27}, {55, 45}, {49, 48}};
    for (int model = 0; model < 14; ++model) {
        std::int16_t hw = 0;
        std::int16_t hh = 0;
        const SHMIPackedImage* picture = GetZiraUnitPicture(model, &hw, &hh);
        ASSERT_NE(picture, nullptr) << model;
        EXPECT_EQ(hw, kSizes[model][0] / 2) << model;
        EXPECT_EQ(hh, kSizes[model][1] / 2) << model;
        EXPECT_EQ(picture->bytes[2] | picture->bytes[3] << 8, kSizes[model][1]) << model;
    }
    EXPECT_EQ(GetZiraUnitPicture(14), nullptr);
    EXPECT_EQ(GetZiraUnitPicture(-1), nullptr);
}

} // namespace

namespace {

// After port A's model is set to none, HasUnit and HasInput change at once with no call to the
// view, so the view reads the record itself.
TEST_F(BankLayoutTest, ThePortViewsReadTheirRecordsAsTheyAreNow)
{
    const CPBZiraInfo& a = GetPBZiraInfo(CZiraInfo::kPortA);
    const CPBZiraInfo& b = GetPBZiraInfo(CZiraInfo::kPortB);
    EXPECT_EQ(&a.GetRecord(), &Port(CZiraInfo::kPortA));
    EXPECT_EQ(a.GetPort(), 0);
    EXPECT_EQ(b.GetPort(), 1);
    EXPECT_EQ(a.GetInputCount(), 16);
    EXPECT_EQ(a.GetOutputCount(), 8);
    // HasInput accepts indices 0 to the input count minus one, here 0 to 15, and accepts none for
    // a port without a unit.
    EXPECT_TRUE(a.HasInput(15));
    EXPECT_FALSE(a.HasInput(16));
    EXPECT_FALSE(a.HasInput(-1));
    EXPECT_FALSE(b.HasUnit());
    EXPECT_FALSE(b.HasInput(0));
    // The unit leaves port A: the view follows without being told.
    Port(CZiraInfo::kPortA).Block().model = kZiraCodeNone;
    EXPECT_FALSE(a.HasUnit());
    EXPECT_FALSE(a.HasInput(0));
}

} // namespace
