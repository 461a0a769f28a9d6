#include "console/library/CLibValueCtrl.h"
#include "console/library/LibWalkers.h"

#include "console/params/PrmDescriptors.h"
#include "console/params/PrmRecordLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Noise(std::size_t size, std::mt19937& random)
{
    Bytes bytes(size);
    for (std::uint8_t& b : bytes) {
        b = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

constexpr ELibShape kShapes[] = {
    ELibShape::kChannel, ELibShape::kOutChannel, ELibShape::kGate,  ELibShape::kComp, ELibShape::kLimiter,
    ELibShape::kFilter,  ELibShape::kInEq,       ELibShape::kOutEq, ELibShape::kFx,   ELibShape::kGeq,
    ELibShape::kAux,     ELibShape::kMain,       ELibShape::kMtx,   ELibShape::kInPatch, ELibShape::kOutPatch,
};

// The planned byte-order change turns exactly the bytes the general walk
// turns, for records of the shape's size and of other sizes (a short
// record leaves its last values out), and turns them back.
TEST(LibWalkPlansTest, PlannedByteOrderChangeEqualsTheWalk)
{
    std::mt19937 random(51);
    for (const ELibShape shape : kShapes) {
        const auto size = static_cast<std::size_t>(LibShapeSize(shape));
        for (const std::size_t length : {size, size / 2, size + 7}) {
            SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(shape) << " length " << length);
            const Bytes original = Noise(length, random);
            Bytes walked = original;
            CLibValueCtrlConvEndian convert;
            LibWalk(walked, shape, convert);
            Bytes planned = original;
            LibConvertEndian(planned, shape);
            EXPECT_EQ(planned, walked);
            LibConvertEndian(planned, shape);
            EXPECT_EQ(planned, original);
        }
    }
}

// The planned copies between an output-channel record and the bus images
// give the bytes of the image visitor's walk both ways, for every bus block
// and for images shorter than the block's (their last values go missing and
// read as defaults).
TEST(LibWalkPlansTest, PlannedImageCopiesEqualTheWalk)
{
    std::mt19937 random(17);
    struct SCase {
        ELibShape shape;
        int block;
    };
    const SCase cases[] = {
        {ELibShape::kOutChannel, prm::kBlockAux}, {ELibShape::kOutChannel, prm::kBlockMain},
        {ELibShape::kOutChannel, prm::kBlockMtx}, {ELibShape::kChannel, prm::kBlockCh},
        {ELibShape::kFx, prm::kBlockFx},          {ELibShape::kGeq, prm::kBlockGeq},
    };
    for (const SCase& c : cases) {
        const prm::SPrmRecordLayout* layout = prm::SceneBlockLayout(c.block);
        ASSERT_NE(layout, nullptr);
        const auto size = static_cast<std::size_t>(LibShapeSize(c.shape));
        for (const auto imageSize : {static_cast<std::size_t>(layout->size), static_cast<std::size_t>(layout->size) / 3}) {
            SCOPED_TRACE(testing::Message() << "block " << c.block << " image " << imageSize);
            for (const auto direction : {CLibValueCtrlImage::EDirection::kRead, CLibValueCtrlImage::EDirection::kWrite}) {
                const Bytes record = Noise(size, random);
                const Bytes image = Noise(imageSize, random);
                Bytes walkedRecord = record;
                Bytes walkedImage = image;
                CLibValueCtrlImage visitor(walkedImage, c.block, direction);
                LibWalk(walkedRecord, c.shape, visitor);
                Bytes plannedRecord = record;
                Bytes plannedImage = image;
                LibCopyImage(plannedRecord, c.shape, plannedImage, c.block, direction);
                EXPECT_EQ(plannedRecord, walkedRecord);
                EXPECT_EQ(plannedImage, walkedImage);
                // The walk changed something: the case is not empty.
                EXPECT_TRUE(walkedRecord != record || walkedImage != image);
            }
        }
    }
}

} // namespace
