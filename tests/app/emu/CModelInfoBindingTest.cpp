/*
 * Tests that a CModelInfoBinding exposes its server's model through GetUIModelInfo and
 * GetUIModelName for as long as it lives. It also checks that a model-name pane built from a
 * layout record redraws when the model changes. Once the binding goes out of scope, the accessors
 * return null and an empty name again, and the server has no listeners left.
 */
#include "app/emu/CModelInfoBinding.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDPaneModelInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A model-name pane that counts its redraws.
class CCountingName : public CLCDPaneModelName {
public:
    using CLCDPaneModelName::CLCDPaneModelName;
    void RequestRedraw() override { ++redraws; }
    int redraws = 0;
};

TEST(ModelInfoBinding, TheServersModelReachesTheConsolesPanes)
{
    std::uint32_t word = 0x2000;
    CModelInfoServer server(word);
    EXPECT_EQ(GetUIModelInfo(), nullptr);
    EXPECT_STREQ(GetUIModelName(), "");
    {
        CModelInfoBinding binding(server);
        EXPECT_EQ(GetUIModelInfo(), &binding);
        EXPECT_STREQ(GetUIModelName(), "KQ-52");

        CHMILayoutBuilder b;
        CLCDPaneModelName::WriteRecord(b, 10, 20, 100, 30, 15, 255);
        const std::vector<std::uint8_t> bytes = b.Take();
        CHMIStream stream(bytes);
        ASSERT_TRUE(stream.OpenRead());
        CCountingName pane(stream, nullptr);
        EXPECT_EQ(pane.Width(), 100);

        server.SetModel(1);
        EXPECT_EQ(pane.redraws, 1);
        EXPECT_STREQ(GetUIModelName(), "KQ-58");
        // Passing true as the second argument changes the model without redrawing the pane.
        server.SetModel(2, true);
        EXPECT_EQ(pane.redraws, 1);
    }
    EXPECT_EQ(GetUIModelInfo(), nullptr);
    EXPECT_TRUE(server.Listeners().IsEmpty());
}

} // namespace
