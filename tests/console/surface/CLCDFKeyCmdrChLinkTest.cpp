#include "console/surface/CLCDFKeyCmdrChLink.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/surface/CUISelectedCh.h"
#include "SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ChLinkKeyTest : public testing::Test, public test::CSurfaceFixture {
protected:
    ChLinkKeyTest()
    {
        selected.Start();
        CHMILayoutBuilder b;
        CLCDFKeyCmdrChLink::WriteRecord(b, "ST LINK");
        b.BuildInto(record);
        CHMIPaneStream stream(&record);
        key = std::make_unique<CLCDFKeyCmdrChLink>(stream);
    }
    void Select(int kind, int index)
    {
        ASSERT_TRUE(selected.Set(kind, index));
        service.Tick(2);
    }

    CUISelectedCh selected{&service};
    CHMILayout record;
    std::unique_ptr<CLCDFKeyCmdrChLink> key;
};

TEST_F(ChLinkKeyTest, LabelAndAvailabilityFollowTheSelectedKind)
{
    const struct {
        int kind;
        int index;
        const char* label;
        bool available;
    } cases[] = {{CTargetCh::kCh, 4, "ST LINK", true},      {CTargetCh::kAux, 1, "ST LINK", true},
                 {CTargetCh::kMtx, 0, "ST LINK", true},     {CTargetCh::kMainC, 0, "LINK to\rMAIN L/R", true},
                 {CTargetCh::kDca, 2, "ST LINK", false},    {CTargetCh::kMain, 0, "ST LINK", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Select(c.kind, c.index);
        EXPECT_EQ(key->GetLabel(), c.label);
        EXPECT_EQ(key->IsAvailable(), c.available);
    }
}

TEST_F(ChLinkKeyTest, DcaKeyDoesNothingWhenPressed)
{
    Select(CTargetCh::kDca, 0);
    EXPECT_FALSE(key->Execute());
    EXPECT_FALSE(key->IsOn());
}

TEST_F(ChLinkKeyTest, PressingTogglesTheSelectedChannelsLink)
{
    Select(CTargetCh::kCh, 4);
    const bool before = key->IsOn();
    EXPECT_TRUE(key->Execute());
    service.Tick(2);
    EXPECT_NE(key->IsOn(), before);
    EXPECT_TRUE(key->Execute());
    service.Tick(2);
    EXPECT_EQ(key->IsOn(), before);
}

} // namespace
