/*
 * Tests the soft key that switches between AUX and MTX. The key is added from a layout with a
 * label, a callback and an argument, and it runs the callback on press. It draws its key without
 * the label and asks for a redraw of its own slot when the selected channel changes. Slots are
 * resolved by FKeys().Rebuild, so the fixture rebuilds after opening a layout and fetches the key
 * from buffer 0.
 */
#include "console/surface/CUIFKeyCmdrSwitchAuxMtx.h"

#include "SurfaceTestSupport.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/surface/CUISelectedCh.h"
#include "tests/console/lcd/DrawTestSupport.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::uint8_t kKey = 5;
constexpr int kLabelPen = 15;

// What the named callback last saw.
struct SPressed {
    // An argument of -1 and a count of 0 mark that no press has happened yet.
    std::intptr_t argument = -1;
    CHMIFKeyCmdr* commander = nullptr;
    int count = 0;
};
SPressed g_pressed;

// Records the argument and commander and returns true, so the press counts as handled.
bool RecordPress(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    g_pressed.argument = argument;
    g_pressed.commander = commander;
    ++g_pressed.count;
    return true;
}

// Counts the redraw requests of one soft key.
class CKeyRedraws : public CHMIFKeyListener {
public:
    using CHMIFKeyListener::CHMIFKeyListener;
    // Counts change notices for the slot given at construction only.
    void OnFKeyChanged(int /*key*/) override { ++count; }
    int count = 0;
};

bool AnyInk(const test::CLCDTestPort& key, int pen)
{
    // Scans the whole 78 by 48 key area for any pixel in the given pen.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 78; ++x)
            if (key.Is(x, y, pen)) return true;
    return false;
}

class SwitchAuxMtxKeyTest : public test::CLCDWidgetTest, public test::CSurfaceFixture {
protected:
    SwitchAuxMtxKeyTest()
    {
        // The press record is global, so each test starts from a cleared one.
        g_pressed = {};
        selected.Start();
    }
    void OpenWithKey()
    {
        ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                      // Adds the switch key at slot 5 with label AUX\rMTX, RecordPress and
                      // argument 7.
                      b.Add<AddLCDFKeyCmd<CUIFKeyCmdrSwitchAuxMtx>>(kKey, "AUX\rMTX", &RecordPress,
                                                                    std::int32_t{7});
                  }),
                  nullptr);
        FKeys().Rebuild();
        key = dynamic_cast<CUIFKeyCmdrSwitchAuxMtx*>(FKeys().GetBuffer(0).At(kKey));
        ASSERT_NE(key, nullptr);
    }
    void Select(int kind, int index)
    {
        ASSERT_TRUE(selected.Set(kind, index));
        service.Tick(2);
    }

    CUISelectedCh selected{&service};
    CUIFKeyCmdrSwitchAuxMtx* key = nullptr;
};

TEST_F(SwitchAuxMtxKeyTest, PressRunsTheCallbackItsRecordNames)
{
    OpenWithKey();
    EXPECT_EQ(key->GetLabel(), "AUX\rMTX");
    EXPECT_TRUE(FKeys().PressKey(kKey));
    // One press runs the callback once with the record's argument 7 and the key itself as
    // commander; the key's server is the selected-channel object.
    EXPECT_EQ(g_pressed.count, 1);
    EXPECT_EQ(g_pressed.argument, 7);
    EXPECT_EQ(g_pressed.commander, key);
    EXPECT_EQ(key->GetServer(), static_cast<CTargetChServer*>(&selected));
}

TEST_F(SwitchAuxMtxKeyTest, DrawsTheKeyButNoLabel)
{
    OpenWithKey();
    test::CLCDTestPort drawn(78, 48);
    key->Draw(drawn.port, {0, 0, 78, 48});
    // The middle of the key is drawn, but no pixel uses the label pen 15.
    EXPECT_FALSE(drawn.Untouched(39, 24));
    EXPECT_FALSE(AnyInk(drawn, kLabelPen));
    // The same label on a plain soft key is inked.
    test::CLCDTestPort plain(78, 48);
    CLCDFKeyCmdr("AUX\rMTX", nullptr, 0).Draw(plain.port, {0, 0, 78, 48});
    EXPECT_TRUE(AnyInk(plain, kLabelPen));
}

TEST_F(SwitchAuxMtxKeyTest, SelectedChannelChangeRedrawsItsKeyOnly)
{
    OpenWithKey();
    CKeyRedraws own(FKeys(), kKey);
    CKeyRedraws other(FKeys(), kKey - 1);
    const struct {
        int kind;
        int index;
    } changes[] = {{CTargetCh::kCh, 3}, {CTargetCh::kCh, 4}, {CTargetCh::kMtx, 1}, {CTargetCh::kAux, 0}};
    int expected = 0;
    for (const auto& c : changes) {
        // kind * 100 + index gives each change a distinct trace number.
        SCOPED_TRACE(c.kind * 100 + c.index);
        Select(c.kind, c.index);
        // Each selection change, whatever its kind, adds exactly one redraw of slot 5 and none of
        // slot 4.
        EXPECT_EQ(own.count, ++expected);
    }
    EXPECT_EQ(other.count, 0);
    // Reselecting the channel it holds changes nothing.
    Select(CTargetCh::kAux, 0);
    EXPECT_EQ(own.count, expected);
}

TEST_F(SwitchAuxMtxKeyTest, KeyTakenByAFrontWindowIsNotRedrawn)
{
    OpenWithKey();
    CHMILayout front;
    CHMILayoutBuilder b;
    // A front window with its own HOME key in slot 5 takes that slot once the keys are rebuilt.
    b.Add<CLCDWindow>(std::int16_t{1}, std::int16_t{46}, std::int16_t{200}, std::int16_t{100}, nullptr,
                      static_cast<const SHMIDrawScript*>(nullptr))
        .Children()
        .Add<AddLCDFKeyCmdrCmd>(kKey, "HOME", static_cast<CHMIFKeyCmdr::Callback>(nullptr), std::int32_t{0})
        .End()
        .End();
    b.BuildInto(front);
    ASSERT_NE(OpenWindowFromStream(&front), nullptr);
    FKeys().Rebuild();
    ASSERT_NE(FKeys().GetBuffer(0).At(kKey), key);
    CKeyRedraws own(FKeys(), kKey);
    Select(CTargetCh::kCh, 9);
    // The covered switch key no longer asks for a redraw when the selection changes.
    EXPECT_EQ(own.count, 0);
}

} // namespace
