#include "console/routing/CPrmListenerChPB.h"

#include "tests/console/params/PrmTestSupport.h"
#include "console/routing/PBPortNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PatchListenerTest : public testing::Test, public test::CPrmModelFixture {
protected:
    PatchListenerTest() : cur(Image(), extras.data())
    {
        SetCurrentPrmRW(&cur);
        for (int port = 0; port < patch::kOutputPorts; ++port) Patch(port, -1);
        for (int ch = 0; ch < patch::kInputChannels; ++ch) (void)cur.SetClamped(patch::InputPatchAddress(ch), -1);
        service.Tick();
    }
    void Patch(int port, std::int32_t code) { (void)cur.SetClamped(patch::OutputPatchAddress(port), code); }
    std::string Name()
    {
        std::string text;
        (void)GetPatchName(listener, text);
        return text;
    }

    CCurSceneRW cur;
    test::CCountingHandler handler;
    CPrmListenerChPB listener{&handler};
};

constexpr int kAux1 = 7; // source code of AUX 1

TEST_F(PatchListenerTest, ABusFollowsAnOutputPatchChangeAlone)
{
    listener.Set(CTargetCh::kAux, 0);
    EXPECT_EQ(handler.notified, 1); // a new strip is told at once
    EXPECT_EQ(listener.GetFirstPort(), -1);
    EXPECT_EQ(Name(), "");
    Patch(81, kAux1);
    service.Tick();
    EXPECT_EQ(handler.notified, 2);
    EXPECT_EQ(listener.GetFirstPort(), 81);
    EXPECT_EQ(Name(), "C: OUT 2");
    // A second port carrying the bus adds the dots; a port before it becomes the first.
    Patch(41, kAux1);
    service.Tick();
    EXPECT_EQ(handler.notified, 3);
    EXPECT_EQ(Name(), "B: OUT 2...");
    // A change elsewhere in the scene that leaves the bus's ports alone tells nobody.
    Patch(5, 0);
    (void)cur.SetClamped(patch::InputPatchAddress(3), 7);
    service.Tick();
    EXPECT_EQ(handler.notified, 3);
    Patch(41, -1);
    Patch(81, -1);
    service.Tick();
    EXPECT_EQ(handler.notified, 4);
    EXPECT_EQ(Name(), "");
}

TEST_F(PatchListenerTest, AnInputChannelFollowsItsOwnInputPatchOnly)
{
    listener.Set(CTargetCh::kCh, 2);
    const int told = handler.notified;
    (void)cur.SetClamped(patch::InputPatchAddress(2), 85);
    service.Tick();
    EXPECT_EQ(handler.notified, told + 1);
    EXPECT_EQ(listener.GetCache(), 85);
    EXPECT_EQ(Name(), "C: IN 6");
    EXPECT_EQ(listener.GetFirstPort(), -1);
    Patch(3, 23 + 2); // CH 3 on an output port is no input patch
    (void)cur.SetClamped(patch::InputPatchAddress(1), 4);
    service.Tick();
    EXPECT_EQ(handler.notified, told + 1);
}

TEST_F(PatchListenerTest, SettingSilentlyRebindsWithoutTellingAndKeepsTheSameStrip)
{
    Patch(60, 0); // MAIN L
    EXPECT_TRUE(listener.SetSilent(CTargetCh::kMain, 0));
    EXPECT_EQ(handler.notified, 0);
    EXPECT_EQ(listener.GetFirstPort(), 60);
    EXPECT_FALSE(listener.SetSilent(CTargetCh::kMain, 0));
    service.Tick(); // the write before binding is no news to the listener
    EXPECT_EQ(handler.notified, 0);
    EXPECT_EQ(Name(), "B: OUT 21");
}

TEST_F(PatchListenerTest, StripsWithoutAPatchHaveNoName)
{
    for (const CTargetCh& strip : {CTargetCh(CTargetCh::kDca, 0), CTargetCh(CTargetCh::kMute, 1)}) {
        listener.Set(strip.GetKind(), strip.GetIndex());
        EXPECT_EQ(listener.GetFirstPort(), -1);
        std::string text = "x";
        EXPECT_FALSE(GetPatchName(listener, text));
        EXPECT_EQ(text, "");
    }
}

} // namespace
