/*
 * Tests the soft key that switches the link parameter of the selected channel. It checks the key's
 * label and availability for each channel kind, that pressing toggles the link, and that an
 * outside change of the parameter shows on the key and asks the key row to redraw. The fixture
 * builds the key from a layout record labelled ST LINK and changes the selection through
 * CUISelectedCh. The service is ticked after each change so the key sees it.
 */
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
    // Ticking the service after Set lets the key pick up the new selection before it is checked.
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
    // MAIN C shows its own label, and DCA and MAIN offer no link.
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
    // On a DCA, Execute reports false and the key stays off.
    EXPECT_FALSE(key->Execute());
    EXPECT_FALSE(key->IsOn());
}

TEST_F(ChLinkKeyTest, PressingTogglesTheSelectedChannelsLink)
{
    Select(CTargetCh::kCh, 4);
    // The toggle is checked against the starting state, whatever the link was.
    const bool before = key->IsOn();
    EXPECT_TRUE(key->Execute());
    // A write from the key is only seen after the service ticks.
    service.Tick(2);
    EXPECT_NE(key->IsOn(), before);
    EXPECT_TRUE(key->Execute());
    service.Tick(2);
    EXPECT_EQ(key->IsOn(), before);
}

// A soft-key manager that counts the rebuilds it is asked for.
class CCountingFKeys : public CLCDFKeyManager {
public:
    // Counts each request, then still runs the normal rebuild.
    void RequestRebuild() override
    {
        ++requests;
        CLCDFKeyManager::RequestRebuild();
    }
    int requests = 0;
};

// The key switches the link parameter of the selected kind: the stereo link
// of CH, AUX and MTX, MAIN C's link to MAIN L/R; it shows an outside change
// of that parameter and leaves the other one alone.
TEST_F(ChLinkKeyTest, TheKeyShowsAndSwitchesTheLinkParameterOfTheSelectedKind)
{
    constexpr prm::Address kMainCLink = 0x13000061;
    constexpr prm::Address kMainCStereo = 0x13000003;
    const struct {
        int kind;
        int index;
        prm::Address link;  // what the key shows and writes
        prm::Address other; // what it leaves alone
    } cases[] = {{CTargetCh::kCh, 4, 0x04040003, kMainCLink},
                 {CTargetCh::kAux, 1, 0x07000003, kMainCLink},
                 {CTargetCh::kMtx, 0, 0x11000003, kMainCLink},
                 {CTargetCh::kMainC, 0, kMainCLink, kMainCStereo}};
    // The counting manager replaces the current one for this test, and the previous manager is
    // restored at the end because the setting is global.
    CHMIFKeyManager* const previous = GetCurrentFKeyManager();
    CCountingFKeys keys;
    SetCurrentFKeyManager(&keys);
    // The key holds slot 0 while the counting manager is current and is released with -1 at the
    // end.
    key->SetAssignedKey(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Select(c.kind, c.index);
        // Each case starts with the link off.
        PutLive(c.link, 0);
        service.Tick(2);
        ASSERT_FALSE(key->IsOn());
        // Keeps the other parameter's value to check that pressing the key leaves it unchanged.
        const std::int32_t other = live.Get(c.other);

        keys.requests = 0;
        PutLive(c.link, 1); // from outside the key
        service.Tick(2);
        EXPECT_TRUE(key->IsOn());
        EXPECT_GT(keys.requests, 0); // the row redraws

        EXPECT_TRUE(key->Execute());
        service.Tick(2);
        EXPECT_EQ(live.Get(c.link), 0);
        EXPECT_FALSE(key->IsOn());
        EXPECT_EQ(live.Get(c.other), other);
    }
    key->SetAssignedKey(-1);
    SetCurrentFKeyManager(previous);
}

} // namespace
