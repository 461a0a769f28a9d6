// The project file's chunks over the bridge's project streams: a save moves
// back over its own bytes to patch every size, and a load reads the tree
// back from the desktop's buffer.

#include "app/devices/CDataStreamProject.h"
#include "console/files/XNPJSkeleton.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

std::uint32_t SizeField(const CProjectBytes& data, std::uint32_t at)
{
    const auto* b = data.GetBuffer() + at + 4;
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

TEST(ProjectChunksOverBridgeStreams, SkeletonSavesAndLoadsThroughTheDesktopBuffer)
{
    CProjectBytes buffer;
    CDataStreamProjectSave save(buffer);
    files::XNPJSkeleton written(false);
    ASSERT_TRUE(written.Write(save));
    ASSERT_EQ(save.GetWrittenEnd(), buffer.GetLength());
    EXPECT_EQ(SizeField(buffer, 0), buffer.GetLength() - 8);

    CDataStreamProjectLoad load(buffer.GetBuffer(), static_cast<std::uint32_t>(buffer.GetLength()));
    files::XNPJSkeleton read(false);
    EXPECT_EQ(read.Read(load), 0);

    CDataStreamProjectLoad cut(buffer.GetBuffer(), static_cast<std::uint32_t>(buffer.GetLength() - 1));
    EXPECT_EQ(read.Read(cut), -3) << "a file one byte short is damaged";
}

} // namespace
