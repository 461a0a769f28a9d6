/*
 * Tests the dynamics and EQ library kinds: gate, compressor, output compressor, limiter, and the
 * 4-band and 8-band EQ. The output compressor shares the compressor's info memory, so both kinds
 * read the same entries. The tests check exact stored bytes and chunk sets, which follow the
 * gate's type or the compressor's form. Decoding is checked for entries with missing or extra
 * data, and conversion for its round trip. Apply and Capture are checked against channel, AUX and
 * matrix parameters, and so are filters and default names.
 */
#include "LibKindTestSupport.h"

#include "console/library/CLibDataDyn.h"
#include "console/library/CLibDataEq.h"
#include "console/library/CLibRecallFilter.h"

namespace {

using namespace test;

class LibDynTest : public CLibKindFixture {
public:
    CLibDataInfoMemory gates{4, lib.store};
    CLibDataInfoMemory comps{5, lib.store};
    CLibDataInfoMemory limiters{8, lib.store};
    CLibDataInfoMemory eqs{6, lib.store};
    CLibDataInfoMemory outEqs{7, lib.store};
    CLibDataGate gate{gates};
    CLibDataComp comp{comps};
    CLibDataOutComp outComp{comps};
    CLibDataLmt limiter{limiters};
    CLibDataFltEq fltEq{eqs};
    CLibDataOutEq outEq{outEqs};

    SLibGatePrm DefaultGate(int type)
    {
        SLibGatePrm r;
        gate.SetDefaults(r.bytes);
        r.bytes[1] = static_cast<std::uint8_t>(type);
        return r;
    }
};

TEST_F(LibDynTest, GateEntryOfTypeOneAtDefaultsHoldsTheGivenBytes)
{
    ASSERT_TRUE(gate.Encode(0, DefaultGate(1), "Gate"));
    const std::vector<std::uint8_t> body = Body(gates, 0, 50);
    // After the 16-byte name chunk, each chunk is a header of id, 0 and a big-endian length, then
    // its data: 8 + 14 + 12 bytes, so 50 in all.
    const std::vector<std::uint8_t> expected = {
        0x00, 0x00, 0x00, 0x04, 0x00, 0x01, 0xFF, 0xFF,                                           // chunk 0
        0x01, 0x00, 0x00, 0x0A, 0xFE, 0x0C, 0x80, 0x00, 0x00, 0x00, 0x01, 0xF4, 0x00, 0x64,       // chunk 1
        0x04, 0x00, 0x00, 0x08, 0x00, 0x02, 0x00, 0x00, 0x03, 0xE8, 0x00, 0x64,                   // chunk 4
    };
    ASSERT_EQ(body.size(), 50u);
    EXPECT_EQ(std::vector<std::uint8_t>(body.begin() + 16, body.end()), expected);
    // The name chunk's header gives length 12: a 12-character padded name follows.
    EXPECT_EQ(std::vector<std::uint8_t>(body.begin(), body.begin() + 8),
              (std::vector<std::uint8_t>{0xFF, 0x00, 0x00, 0x0C, 'G', 'a', 't', 'e'}));
}

TEST_F(LibDynTest, GateChunksFollowTheType)
{
    // Byte ranges of the three sets: gate, expander, ducking.
    const struct {
        std::size_t first;
        std::size_t end;
    } sets[] = {{4, 14}, {14, 22}, {22, 32}};
    // Types 0, 1 and 2 store only chunk 2, 1 or 3 and its set of bytes; type 3 stores none, so
    // decoding restores only that set and leaves the others as they were.
    const struct {
        int type;
        std::vector<int> ids;
        int storedSet;
    } cases[] = {{0, {0xFF, 0, 2, 4}, 1}, {1, {0xFF, 0, 1, 4}, 0}, {2, {0xFF, 0, 3, 4}, 2}, {3, {0xFF, 0, 4}, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SLibGatePrm r = DefaultGate(c.type);
        for (std::size_t i = 4; i < 32; ++i) {
            // Bytes 4 to 31 hold their own index, so every set has content distinct from the
            // defaults.
            r.bytes[i] = static_cast<std::uint8_t>(i);
        }
        ASSERT_TRUE(gate.Encode(c.type, r, "G"));
        EXPECT_EQ(ChunkIds(Body(gates, c.type)), c.ids);
        SLibGatePrm back = DefaultGate(0);
        const SLibGatePrm before = back;
        EXPECT_EQ(gate.Decode(c.type, back), 1);
        EXPECT_EQ(back.bytes[1], c.type);
        for (int s = 0; s < 3; ++s) {
            const SLibGatePrm& expect = s == c.storedSet ? r : before;
            EXPECT_TRUE(std::equal(back.bytes.begin() + static_cast<std::ptrdiff_t>(sets[s].first),
                                   back.bytes.begin() + static_cast<std::ptrdiff_t>(sets[s].end),
                                   expect.bytes.begin() + static_cast<std::ptrdiff_t>(sets[s].first)))
                << "set " << s;
        }
    }
}

TEST_F(LibDynTest, CompressorOfFormOneHasNoOwnChunkAndFormZeroNeedsIt)
{
    SLibCompPrm r;
    comp.SetDefaults(r.bytes);
    r.bytes[1] = 1;
    r.bytes[0] = 1;
    ASSERT_TRUE(comp.Encode(0, r, "C"));
    // Form 1 stores no chunk 1.
    EXPECT_EQ(ChunkIds(Body(comps, 0)), (std::vector<int>{0xFF, 0, 2}));
    SLibCompPrm back;
    comp.SetDefaults(back.bytes);
    EXPECT_EQ(comp.Decode(0, back), 1);
    EXPECT_EQ(back.bytes, r.bytes);

    // The same body with the form byte 0 lacks chunk 1.
    std::vector<std::uint8_t> body = Body(comps, 0);
    // 16 + 5 is data byte 1 of chunk 0, the form byte; with it at 0, Decode expects chunk 1 and
    // returns 0.
    body[16 + 5] = 0;
    ASSERT_TRUE(comps.WriteEntry(1, body.data(), body.size(), nullptr));
    EXPECT_EQ(comp.Decode(1, back), 0);
}

TEST_F(LibDynTest, LimiterOfFormOneReadsDefaultCompressorValues)
{
    SLibLmtPrm r;
    limiter.SetDefaults(r.bytes);
    r.bytes[1] = 1;
    r.bytes[16] = 0x12; // p42, not stored
    ASSERT_TRUE(limiter.Encode(0, r, "L"));
    // Form 1 stores only the name and chunk 0.
    EXPECT_EQ(ChunkIds(Body(limiters, 0)), (std::vector<int>{0xFF, 0}));
    SLibLmtPrm back;
    back.bytes.fill(0x33);
    EXPECT_EQ(limiter.Decode(0, back), 1);
    SLibLmtPrm defaults;
    limiter.SetDefaults(defaults.bytes);
    // From byte 16 up to, but not including, the last byte, Decode writes the defaults.
    EXPECT_TRUE(std::equal(back.bytes.begin() + 16, back.bytes.end() - 1, defaults.bytes.begin() + 16));
    // Bytes 4-15 were not stored: they stay as the caller's record had them.
    EXPECT_EQ(back.bytes[5], 0x33);
}

TEST_F(LibDynTest, OutputCompressorIsStoredInTheCompressorForm)
{
    SLibLmtPrm r;
    outComp.SetDefaults(r.bytes);
    r.bytes[0] = 1;
    r.bytes[2] = 0;
    r.bytes[3] = 5; // key-in 5 in host order below
    const std::int16_t keyIn = 5;
    std::memcpy(&r.bytes[2], &keyIn, 2);
    r.bytes[16] = 0x44;
    // The stored chunk 0 holds 1, 0, then key-in 5 big-endian; the threshold at byte 16 is not
    // stored and reads back as -80.
    ASSERT_TRUE(outComp.Encode(0, r, "OC"));
    const auto body = Body(comps, 0, 36);
    EXPECT_EQ(ChunkIds(body), (std::vector<int>{0xFF, 0, 2}));
    EXPECT_EQ(std::vector<std::uint8_t>(body.begin() + 16, body.end()),
              (std::vector<std::uint8_t>{0, 0, 0, 4, 1, 0, 0, 5, 2, 0, 0, 8, 0, 2, 0, 0, 0x03, 0xE8, 0, 0x64}));
    SLibLmtPrm back;
    EXPECT_EQ(outComp.Decode(0, back), 1);
    EXPECT_EQ(back.bytes[0], 1);
    EXPECT_EQ(back.bytes[1], 1);
    std::int16_t backKeyIn = 0;
    std::memcpy(&backKeyIn, &back.bytes[2], 2);
    EXPECT_EQ(backKeyIn, 5);
    std::int16_t threshold = 0;
    std::memcpy(&threshold, &back.bytes[16], 2);
    EXPECT_EQ(threshold, -80);
    // The input-channel view cannot read it: its form byte says chunk 1 follows.
    SLibCompPrm asComp;
    EXPECT_EQ(comp.Decode(0, asComp), 0);
}

TEST_F(LibDynTest, ConvertingTwiceRestoresEveryRecord)
{
    SLibGatePrm g;
    // i * 7 + 1 makes bytes 4 and 5 hold 29 and 36, so the swap is visible.
    for (std::size_t i = 0; i < g.bytes.size(); ++i) {
        g.bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    const SLibGatePrm original = g;
    CLibValueCtrlConvEndian convert;
    gate.VisitValues(g.bytes, convert);
    EXPECT_NE(g.bytes, original.bytes);
    EXPECT_EQ(g.bytes[0], original.bytes[0]);  // one-byte values stay
    EXPECT_EQ(g.bytes[4], original.bytes[5]);  // 16-bit values swap
    gate.VisitValues(g.bytes, convert);
    EXPECT_EQ(g.bytes, original.bytes);
}

TEST_F(LibDynTest, GateOfTypeTwoWritesDuckingOnlyAndKeepsTheKeyIn)
{
    // Key-in p18 is preset to 7 to show that Apply never writes it.
    Put(Ch(3, 18), 7);
    const std::int32_t gateThreshold = Get(Ch(3, 19));
    const std::int32_t expanderRatio = Get(Ch(3, 25));
    SLibGatePrm r = DefaultGate(2);
    std::int16_t v = -300;
    std::memcpy(&r.bytes[22], &v, 2); // p29
    std::memcpy(&r.bytes[4], &v, 2);  // p19, not applied for type 2
    r.bytes[16] = 9;                  // p25, not applied
    v = 20;
    std::memcpy(&r.bytes[2], &v, 2); // key-in 20, never applied
    // Type 2 writes p29 from bytes 22 and 23 and sets p17 to the type; p19 and p25 keep their live
    // values.
    ASSERT_TRUE(gate.Apply(r.bytes, 0, 3, nullptr));
    EXPECT_EQ(Get(Ch(3, 29)), -300);
    EXPECT_EQ(Get(Ch(3, 17)), 2);
    EXPECT_EQ(Get(Ch(3, 19)), gateThreshold);
    EXPECT_EQ(Get(Ch(3, 25)), expanderRatio);
    EXPECT_EQ(Get(Ch(3, 18)), 7);
    ASSERT_FALSE(hooks.commands.empty());
    EXPECT_EQ(hooks.commands.back(), 0x16040300u);
}

TEST_F(LibDynTest, CompressorOfFormOneWritesCommonAndKeyInFilterOnly)
{
    SLibCompPrm r;
    comp.SetDefaults(r.bytes);
    r.bytes[0] = 1;
    r.bytes[1] = 1;
    r.bytes[6] = 2;  // p43
    r.bytes[16] = 1; // p49
    // Form 1 writes p39 (byte 0) and p49 (byte 16) but leaves ratio p43 as it was.
    const std::int32_t ratio = Get(Ch(0, 43));
    ASSERT_TRUE(comp.Apply(r.bytes, 0, 0, nullptr));
    EXPECT_EQ(Get(Ch(0, 39)), 1);
    EXPECT_EQ(Get(Ch(0, 49)), 1);
    EXPECT_EQ(Get(Ch(0, 43)), ratio);
}

TEST_F(LibDynTest, TargetsWithoutTheSectionWriteNothing)
{
    SLibGatePrm g = DefaultGate(1);
    g.bytes[0] = 1;
    EXPECT_FALSE(gate.Apply(g.bytes, 1, 0, nullptr)); // an AUX has no gate
    // Channel index 32 is refused like the AUX.
    EXPECT_FALSE(gate.Apply(g.bytes, 0, 32, nullptr));
    SLibFltEqPrm eq;
    fltEq.SetDefaults(eq.bytes);
    eq.bytes[8] = 1; // EQ on
    const std::int32_t before = Get(prm::MakeAddress(prm::kBlockMtx, 1, 0, 54));
    // The 4-band EQ onto matrix 1 fails, and the matrix's p54 keeps its value.
    EXPECT_FALSE(fltEq.Apply(eq.bytes, 5, 1, nullptr));
    EXPECT_EQ(Get(prm::MakeAddress(prm::kBlockMtx, 1, 0, 54)), before);
    EXPECT_TRUE(hooks.commands.empty());
    EXPECT_TRUE(hooks.sent.empty());
}

TEST_F(LibDynTest, EightBandEqOnAuxSendsItsRefreshCommand)
{
    SLibOutEqPrm r;
    outEq.SetDefaults(r.bytes);
    r.bytes[0] = 1;
    ASSERT_TRUE(outEq.Apply(r.bytes, 1, 2, nullptr));
    // The 8-band EQ writes p54 for AUX 2 and queues that AUX's command.
    EXPECT_EQ(Get(Aux(2, 54)), 1);
    ASSERT_FALSE(hooks.commands.empty());
    EXPECT_EQ(hooks.commands.back(), 0x16050200u);
}

TEST_F(LibDynTest, FilterAndEqSectionsOfTheFilter)
{
    SLibFltEqPrm r;
    fltEq.SetDefaults(r.bytes);
    r.bytes[0] = 1; // filter on
    r.bytes[8] = 1; // EQ on
    CLibRecallFilter both(2);
    (void)both.Set(0);
    (void)both.Set(1);
    // With both sections filtered nothing is written and no command is queued.
    ASSERT_TRUE(fltEq.Apply(r.bytes, 0, 1, &both));
    EXPECT_EQ(Get(Ch(1, 11)), 0);
    EXPECT_EQ(Get(Ch(1, 54)), 0);
    EXPECT_TRUE(hooks.commands.empty());
    CLibRecallFilter eqOnly(2);
    (void)eqOnly.Set(1);
    // With only the EQ filtered, the filter section's p11 becomes 1, p54 stays 0, and one command
    // is queued.
    ASSERT_TRUE(fltEq.Apply(r.bytes, 0, 1, &eqOnly));
    EXPECT_EQ(Get(Ch(1, 11)), 1);
    EXPECT_EQ(Get(Ch(1, 54)), 0);
    EXPECT_EQ(hooks.commands.size(), 1u);
}

TEST_F(LibDynTest, FourBandEqReadsAtMostFourBands)
{
    SLibFltEqPrm r;
    fltEq.SetDefaults(r.bytes);
    ASSERT_TRUE(fltEq.Encode(0, r, "EQ"));
    std::vector<std::uint8_t> body = Body(eqs, 0, 76);
    // A fifth band element appended to the band array.
    const std::size_t array = 16 + 12 + 8;
    body[array + 3] = static_cast<std::uint8_t>(body[array + 3] + 8);
    body[array + 5] = 5;
    body.insert(body.end(), 8, 0x77);
    ASSERT_TRUE(eqs.WriteEntry(1, body.data(), body.size(), nullptr));
    SLibFltEqPrm back;
    // Decode still succeeds and ignores the fifth band, giving back the encoded record.
    EXPECT_EQ(fltEq.Decode(1, back), 1);
    EXPECT_EQ(back.bytes, r.bytes);
}

TEST_F(LibDynTest, CaptureFillsTheRecordFromTheChannel)
{
    Put(Ch(4, 16), 1);
    Put(Ch(4, 19), -123);
    SLibGatePrm r;
    // Capture copies p16 into byte 0 and p19 into bytes 4 and 5.
    ASSERT_TRUE(gate.Capture(r.bytes, 0, 4));
    EXPECT_EQ(r.bytes[0], 1);
    std::int16_t v = 0;
    std::memcpy(&v, &r.bytes[4], 2);
    EXPECT_EQ(v, -123);
    // Channel index 32 fails, as in Apply.
    EXPECT_FALSE(gate.Capture(r.bytes, 0, 32));
}

TEST_F(LibDynTest, DefaultNamesOfTheDynamicsKinds)
{
    char name[16] = {};
    // Before SetNameTarget the gate has no channel to name from, so DefaultName fails.
    EXPECT_FALSE(gate.DefaultName(1, name));
    gate.SetNameTarget(0, 2);
    Put(Ch(2, 17), 2);
    // With p17 at 2 the prefix is "Ducking"; at 0 it is "Expander", and index -1 drops the number.
    ASSERT_TRUE(gate.DefaultName(1, name));
    EXPECT_STREQ(name, "Ducking 001");
    Put(Ch(2, 17), 0);
    ASSERT_TRUE(gate.DefaultName(-1, name));
    EXPECT_STREQ(name, "Expander");
    ASSERT_TRUE(limiter.DefaultName(12, name));
    EXPECT_STREQ(name, "LMT 012");
    // The output compressor's store name uses the "Comp" prefix with the index.
    ASSERT_TRUE(outComp.GetStoreName(3, name));
    EXPECT_STREQ(name, "Comp 003");
}

} // namespace
