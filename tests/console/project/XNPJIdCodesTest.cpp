#include "console/project/XNPJIdCodes.h"

#include <gtest/gtest.h>

namespace {

using project::PortId;

TEST(XNPJIdCodesTest, PortIdentifiersEncodeAndDecodeEverySource)
{
    for (std::int32_t source = 0; source < 160; ++source) {
        SCOPED_TRACE(source);
        const PortId id = project::EncodePortId(source);
        EXPECT_NE(id[0], project::kIdNone);
        EXPECT_EQ(project::DecodePortId(id.data()), source);
    }
    EXPECT_EQ(project::EncodePortId(55), (PortId{3, 2, 0, 0}));
    EXPECT_EQ(project::EncodePortId(70), (PortId{4, 0, 2, 0}));
    EXPECT_EQ(project::EncodePortId(-1), (PortId{255, 0, 0, 0}));
    EXPECT_EQ(project::EncodePortId(160), (PortId{255, 0, 0, 0}));
    const std::uint8_t talkback[] = {3, 3, 0, 0};
    EXPECT_EQ(project::DecodePortId(talkback), 55);
    const std::uint8_t beyond[] = {0, 0, 40, 0};
    EXPECT_EQ(project::DecodePortId(beyond), -1);
}

TEST(XNPJIdCodesTest, ShortIdentifiers)
{
    for (std::int32_t source = 0; source < 56; ++source) {
        SCOPED_TRACE(source);
        const project::ShortId id = project::EncodeShortId(source);
        const bool valid = source <= 53 || source == 55;
        EXPECT_EQ(project::DecodeShortId(id.data()), valid ? source : -1);
    }
    EXPECT_EQ(project::EncodeShortId(55), (project::ShortId{2, 2}));
    EXPECT_EQ(project::EncodeShortId(33), (project::ShortId{2, 1}));
    EXPECT_EQ(project::EncodeShortId(54), (project::ShortId{255, 0}));
}

TEST(XNPJIdCodesTest, PatchAndInsertIdentifiers)
{
    for (std::int32_t value = 0; value < 104; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(project::DecodePatchId(project::EncodePatchId(value).data()), value);
    }
    EXPECT_EQ(project::EncodePatchId(104), (PortId{255, 0, 0, 0}));
    EXPECT_EQ(project::DecodePatchId(project::EncodePatchId(104).data()), 255);
    for (std::int32_t value = 0; value < 92; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(project::DecodeInsertId(project::EncodeInsertId(value).data()), value);
    }
    const std::uint8_t wide[] = {1, 0, 10, 0};
    EXPECT_EQ(project::DecodeInsertId(wide), 90);
    const std::uint8_t outside[] = {1, 0, 12, 0};
    EXPECT_EQ(project::DecodeInsertId(outside), 255);
}

} // namespace
