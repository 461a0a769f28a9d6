// What the patchbays read of the merge-unit store: the addresses of the
// patches, the devices' counts, the port-4 option and the PORTn labels.

#include "console/screens/mergeunit/ZKT70MergePatchbay.h"
#include "console/stage/CZiraInfoPrms.h"

#include <gtest/gtest.h>

namespace {

class ZKT70PatchbayHelpers : public ::testing::Test {
protected:
    ~ZKT70PatchbayHelpers() override
    {
        // The merge-unit store is global, and resetting every unit keeps one test's writes out of
        // the next.
        for (int unit = 0; unit < zkt70::kUnitCount; ++unit) GetCurZKT70PrmRW().ResetUnit(unit);
    }
    static void Write(prm::Address address, std::int32_t value)
    {
        // Asserts that the store accepts the write.
        ASSERT_TRUE(GetCurZKT70PrmRW().SetClamped(address, value));
    }
};

TEST_F(ZKT70PatchbayHelpers, AddressesCarryTheUnitInBit31)
{
    const struct {
        prm::Address address;
        prm::Address expected;
    } cases[] = {
        {zkt70_pb::MergePrm(0, 5, 1), 0x02050001u},
        {zkt70_pb::MergePrm(1, 39, 0), 0x82270000u},
        {zkt70_pb::OutputPrm(0, 1, 7), 0x04000700u},
        {zkt70_pb::OutputPrm(1, 4, 39), 0x84032700u},
        {zkt70_pb::PortPrm(1, 2, zkt70::kPortOutputCover), 0x85020009u},
        {zkt70_pb::SplitPrm(1), 0x86000002u},
    };
    // The traces show the fields. MergePrm(1, 39, 0) sets bit 31 for unit 1 and puts 39 (0x27) in
    // bits 16 to 23. OutputPrm takes ports from 1 and stores them from 0, so port 1 becomes 0 and
    // port 4 becomes 3, with the output in bits 8 to 15.
    for (const auto& c : cases) EXPECT_EQ(c.address, c.expected) << std::hex << c.expected;
}

TEST_F(ZKT70PatchbayHelpers, ADevicesCountsAreZeroWithoutADevice)
{
    Write(zkt70_pb::PortPrm(0, 2, zkt70::kPortInputs), 12);
    // A model of -1 means no device, and the count reads 0 until a model is set, then reads what
    // the port's inputs hold.
    EXPECT_EQ(zkt70_pb::DeviceModel(0, 2), -1);
    EXPECT_EQ(zkt70_pb::DeviceCount(0, 2, zkt70::kPortInputs), 0);
    Write(zkt70_pb::PortPrm(0, 2, zkt70::kPortModel), 3);
    EXPECT_EQ(zkt70_pb::DeviceCount(0, 2, zkt70::kPortInputs), 12);
    // Each unit keeps its own port parameters.
    EXPECT_EQ(zkt70_pb::DeviceCount(1, 2, zkt70::kPortInputs), 0) << "the other unit has none";
}

TEST_F(ZKT70PatchbayHelpers, OnlyPort4CarriesTheMergedInputsAndOnlyWhileTheOptionIsOn)
{
    const struct {
        int port;
        std::int32_t option;
        bool carries;
    } cases[] = {{4, 0, false}, {4, 1, true}, {3, 1, false}, {1, 1, false}};
    for (const auto& c : cases) {
        Write(zkt70_pb::SplitPrm(1), c.option);
        EXPECT_EQ(zkt70_pb::CarriesMergedInputs(1, c.port), c.carries) << c.port << " " << c.option;
        // Unit 0's option is never written here, so it stays off for every port.
        EXPECT_FALSE(zkt70_pb::CarriesMergedInputs(0, c.port)) << "the other unit's option is off";
    }
}

TEST_F(ZKT70PatchbayHelpers, APortKeyNamesItsDeviceOnItsSecondLine)
{
    // A carriage return splits the label's two lines, and with no device the second line is a
    // single space.
    EXPECT_EQ(zkt70_pb::PortTabLabel("PORT2", 0, 2), "PORT2\r ");
    Write(zkt70_pb::PortPrm(0, 2, zkt70::kPortModel), 3);
    CZiraModelInfo info;
    info.SetModelIndex(3);
    const std::string name = info.GetModelName();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(zkt70_pb::PortTabLabel("PORT2", 0, 2), "PORT2\r" + name);
    EXPECT_EQ(zkt70_pb::PortTabLabel("PORT2", 1, 2), "PORT2\r ") << "the other unit's port 2 is empty";
}

TEST_F(ZKT70PatchbayHelpers, TheCurrentPortsStayWithinOneToFour)
{
    // Each kind keeps its own current port, and values outside 1 to 4 are ignored.
    for (int kind : {zkt70_pb::kMergePortKind, zkt70_pb::kOutputPortKind}) {
        zkt70_pb::SetCurrentPort(kind, 3);
        for (int refused : {0, 5, -1}) {
            zkt70_pb::SetCurrentPort(kind, refused);
            EXPECT_EQ(zkt70_pb::GetCurrentPort(kind), 3) << refused;
        }
    }
    zkt70_pb::SetCurrentPort(zkt70_pb::kMergePortKind, 2);
    EXPECT_EQ(zkt70_pb::GetCurrentPort(zkt70_pb::kOutputPortKind), 3) << "the kinds keep their own";
    // The current ports live past the test, so both are put back to 1.
    zkt70_pb::SetCurrentPort(zkt70_pb::kMergePortKind, 1);
    zkt70_pb::SetCurrentPort(zkt70_pb::kOutputPortKind, 1);
}

} // namespace
