/*
 * Checks that CLibValueCtrlImage moves a parameter value between a four-byte member buffer and a
 * block's element image, at the offset the block's record layout gives. It does this for the
 * channel, AUX, main, matrix, effect, GEQ and both patch blocks, writing and then reading back.
 */
#include "console/library/CLibValueCtrl.h"

#include "console/params/PrmDescriptors.h"
#include "console/params/PrmRecordLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// The element images of the scene blocks are reached through places the
// image visitor keeps per block; every parameter element (and one past each
// parameter's count) must land where the block's layout puts it, in both
// directions, and nowhere when the layout has no room for it.
TEST(CLibValueCtrlTest, ImageVisitorsReachEveryElementWhereTheLayoutPutsIt)
{
    const int blocks[] = {prm::kBlockCh, prm::kBlockAux, prm::kBlockMain, prm::kBlockMtx,
                          prm::kBlockFx, prm::kBlockGeq, prm::kBlockInPatch, prm::kBlockOutPatch};
    int reached = 0;
    for (const int block : blocks) {
        const prm::SPrmRecordLayout* layout = prm::SceneBlockLayout(block);
        ASSERT_NE(layout, nullptr) << block;
        // Parameters 0 to 139 are tried; one with no element-0 descriptor is skipped by the inner
        // loop.
        for (int param = 0; param < 140; ++param) {
            const SPrmDesc* first = prm::GetBlockPrmDesc(block, param, 0);
            // Element runs up to count inclusive, one past the last, where the first descriptor
            // stands in because there is no own descriptor.
            for (int element = 0; first != nullptr && element <= first->count; ++element) {
                SCOPED_TRACE(testing::Message() << "block " << block << " param " << param << " element " << element);
                const SPrmDesc* own = prm::GetBlockPrmDesc(block, param, element);
                const SPrmDesc* desc = own != nullptr ? own : first;
                // Without an own descriptor the offset is -1, and nothing may be written.
                const int offset = own != nullptr ? prm::PrmFieldOffset(*layout, param, element, first->count) : -1;
                // A value counts as placed only if it fits whole within the layout's size.
                const bool placed = offset >= 0 && offset + PrmValueWidth(own) <= layout->size;
                // Values run from 1 to 100 and are never zero, so a write shows against the zeroed
                // image.
                const auto value = static_cast<std::int32_t>(1 + (param + element) % 100);

                std::vector<std::uint8_t> image(static_cast<std::size_t>(layout->size), 0);
                std::array<std::uint8_t, 4> member{};
                SetTypedValue(desc, member.data(), value);
                CLibValueCtrlImage(image, block, CLibValueCtrlImage::EDirection::kWrite)
                    .Visit(desc, member.data(), param, element);
                std::vector<std::uint8_t> expected(image.size(), 0);
                if (placed) {
                    SetTypedValue(own, expected.data() + offset, value);
                    ++reached;
                }
                EXPECT_EQ(image, expected);

                member.fill(0);
                CLibValueCtrlImage(image, block, CLibValueCtrlImage::EDirection::kRead)
                    .Visit(desc, member.data(), param, element);
                // An element that was not placed reads back as the descriptor's default.
                EXPECT_EQ(GetTypedValue(desc, member.data()), placed ? value : desc->defaultValue);
            }
        }
    }
    // At least one element must be placed, so the test cannot pass by skipping everything.
    EXPECT_GT(reached, 0);
}

} // namespace
