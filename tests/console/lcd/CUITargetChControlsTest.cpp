/*
 * Tests controls bound through layout records. It covers parameter controls that read the strip a
 * target-channel server selects, their V variants that use the global server and carry a strip
 * lock, and variable controls over a long or a char. The fixture makes its parameter set current,
 * seeds two addresses and points the server at channel strip 0. Each test writes records with
 * WriteRecord, opens them as one stream and builds controls that read the records in order.
 * Listener refreshes are checked across service ticks.
 */
#include "console/lcd/CUICtrlPrmTargetCh.h"
#include "console/lcd/CUICtrlVar.h"

#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "tests/console/params/PrmTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class CRecListener : public CHMICtrlListener {
public:
    // Counts refreshes, so tests can see when a change reaches listeners.
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

class TargetChControlsTest : public testing::Test, public test::CPrmModelFixture {
protected:
    // The seeded values -100 and -200 are what controls read on strips 0 and 1.
    TargetChControlsTest() : cur(Image(), extras.data())
    {
        SetCurrentPrmRW(&cur);
        EXPECT_TRUE(cur.SetClamped(0x04000008, -100));
        EXPECT_TRUE(cur.SetClamped(0x04010008, -200));
        EXPECT_TRUE(server.Set(CTargetCh::kCh, 0));
    }
    // Some tests point the global V server at the fixture's server, so it is cleared before that
    // server is destroyed.
    ~TargetChControlsTest() override { SetTargetChVServer(nullptr); }

    // The bytes of a record, opened for reading.
    struct SRecord {
        std::vector<std::uint8_t> bytes;
        std::unique_ptr<CHMIStream> stream;
    };
    // Takes the builder's bytes and opens a read stream over them. Controls built from the stream
    // one after another read successive records.
    static SRecord Open(CHMILayoutBuilder& b)
    {
        SRecord r{b.Take(), nullptr};
        r.stream = std::make_unique<CHMIStream>(r.bytes);
        EXPECT_TRUE(r.stream->OpenRead());
        return r;
    }

    CCurSceneRW cur;
    CTargetChServer server;
};

TEST_F(TargetChControlsTest, AControlReadsTheParameterOfTheServersStrip)
{
    CHMILayoutBuilder b;
    CUICtrlPrmTargetCh::WriteRecord(b, &server, 8, 0);
    SRecord r = Open(b);
    CUICtrlPrmTargetCh control(*r.stream, nullptr);
    EXPECT_EQ(control.GetTargetServer(), &server);
    EXPECT_EQ(control.GetRaw(), -100);
    // Moving the server to strip 1 changes the raw value at once, with no tick.
    ASSERT_TRUE(server.Set(CTargetCh::kCh, 1));
    EXPECT_EQ(control.GetRaw(), -200); // at once
    control.SetRaw(-300);
    // The write goes to the parameter of the strip the server now selects.
    EXPECT_EQ(cur.Get(0x04010008), -300);
}

TEST_F(TargetChControlsTest, VControlsTakeTheGlobalServerAndTheLockFollowsIt)
{
    SetTargetChVServer(&server);
    CHMILayoutBuilder b;
    // Two records in one stream: the plain control reads the first, the locked one the second.
    CUICtrlPrmTargetChV::WriteRecord(b, 8, 0);
    CUICtrlPrmTargetChV::WriteRecord(b, 8, 0);
    SRecord r = Open(b);
    CUICtrlPrmTargetChV plain(*r.stream, nullptr);
    CUICtrlPrmTargetChVwL locked(*r.stream, nullptr);
    EXPECT_EQ(plain.GetRaw(), -100);
    EXPECT_TRUE(locked.GetStripLock().Equals(CTargetCh::kCh, 0));
    EXPECT_EQ(&locked.GetLock(), &locked.GetStripLock());
    ASSERT_TRUE(server.Set(CTargetCh::kAux, 2));
    EXPECT_TRUE(locked.GetStripLock().Equals(CTargetCh::kAux, 2));
    EXPECT_FALSE(locked.GetLock().IsLocked()); // the user rights give the rule

    SetTargetChVServer(nullptr);
    CHMILayoutBuilder none;
    CUICtrlPrmTargetChV::WriteRecord(none, 8, 0);
    SRecord r2 = Open(none);
    CUICtrlPrmTargetChV unbound(*r2.stream, nullptr);
    // With no global server the control is bound to no address.
    EXPECT_EQ(unbound.GetAddress(), prm::kNoAddress);
}

TEST_F(TargetChControlsTest, VariableControlsShareTheirVariable)
{
    std::int32_t variable = 3;
    CHMILayoutBuilder b;
    CUICtrlVarLong::WriteRecord(b, &variable);
    // A null variable gives the control its own storage, apart from the shared one.
    CUICtrlVarLong::WriteRecord(b, nullptr);
    SRecord r = Open(b);
    CUICtrlVarLong a(*r.stream, nullptr);
    CUICtrlVarLong own(*r.stream, nullptr);
    CUICtrlVarLong b2(nullptr, &variable);
    EXPECT_EQ(a.GetVariableRef(), &variable);
    EXPECT_NE(own.GetVariableRef(), &variable);
    CRecListener listener;
    listener.Attach(&b2);
    EXPECT_EQ(b2.GetRaw(), 3);
    std::int32_t index = 5;
    // SetValue writes the shared variable at once, but listeners refresh only on the next service
    // tick.
    a.SetValue(index);
    EXPECT_EQ(variable, 5);
    EXPECT_EQ(listener.refreshes, 0);
    service.Tick();
    EXPECT_EQ(listener.refreshes, 1);
    EXPECT_EQ(b2.GetRaw(), 5);
    own.SetRaw(9);
    EXPECT_EQ(own.GetRaw(), 9);
    EXPECT_EQ(variable, 5);
}

TEST_F(TargetChControlsTest, AByteControlClampsToItsRangeAndTellsTheByteListenersOnTheNextFlush)
{
    char byte = 0;
    CHMILayoutBuilder b;
    // Three records: ranges 0 to 1 and -2 to 5 over the same char, and one with no variable, which
    // reads 0.
    CUICtrlVar<char>::WriteRecord(b, &byte, 0, 1);
    CUICtrlVar<char>::WriteRecord(b, &byte, -2, 5);
    CUICtrlVar<char>::WriteRecord(b, nullptr, 0, 1);
    SRecord r = Open(b);
    CUICtrlVar<char> key(*r.stream, nullptr);
    CUICtrlVar<char> other(*r.stream, nullptr);
    CUICtrlVar<char> unbound(*r.stream, nullptr);
    // Both bounds start at 9, so GetRange must write each of them.
    std::int32_t lo = 9;
    std::int32_t hi = 9;
    key.GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 1);
    other.GetRange(lo, hi);
    EXPECT_EQ(lo, -2);
    EXPECT_EQ(hi, 5);
    EXPECT_EQ(unbound.GetRaw(), 0);

    CRecListener listener;
    listener.Attach(&other);
    std::int32_t index = 7; // above the range: the highest value
    // 7 is clamped to the top of the range, 1, and the clamped value is written back into index.
    key.SetValue(index);
    EXPECT_EQ(byte, 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(listener.refreshes, 0);
    service.Tick();
    EXPECT_EQ(listener.refreshes, 1);
    EXPECT_EQ(other.GetRaw(), 1);
    // Writing the value it holds notifies nothing.
    key.SetRaw(1);
    service.Tick();
    EXPECT_EQ(listener.refreshes, 1);
}

} // namespace
