/*
 * Checks the built-in preset libraries, which are read-only. For each table, the preset info must
 * hold exactly the bodies that the record builder produces, and the matching data kind must decode
 * them and return the builder's names. Other tests pin decoded bytes of limiter, effect,
 * compressor, patch and output-channel presets, and check that a preset library refuses every
 * change. Each test gets a table's shared info object from LibPresetInfo and reads records through
 * a CLibData kind built on it.
 */
#include "console/library/presets/LibPresets.h"
#include "console/library/presets/tools/LibPresetRecords.h"

#include "console/library/CLibDataCh.h"
#include "console/library/CLibDataDyn.h"
#include "console/library/CLibDataEq.h"
#include "console/library/CLibDataFx.h"
#include "console/library/CLibDataPb.h"
#include "console/params/CPrmRW.h"
#include "console/params/FxTypeTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Pairs a preset table with the number of presets it must hold.
struct STableCase {
    ELibPresetTable table;
    int count;
};

// Both info.Count() and the builder's body count are checked against these numbers, so adding a
// preset to a table means raising its count here; the effect table's 61 is also checked through
// the GEQ view.
constexpr STableCase kTables[] = {
    {ELibPresetTable::kChannel, 17}, {ELibPresetTable::kOutChannel, 1}, {ELibPresetTable::kComp, 18},
    {ELibPresetTable::kEq4, 34},     {ELibPresetTable::kFxGeq, 61},     {ELibPresetTable::kGate, 10},
    {ELibPresetTable::kLimiter, 1},  {ELibPresetTable::kInPatch, 6},    {ELibPresetTable::kOutPatch, 3},
};

// The kind that reads a table.
std::unique_ptr<CLibData> KindOf(ELibPresetTable table, CLibDataInfo& info)
{
    // Maps each table to the one kind that decodes its records; the effect and GEQ table is
    // decoded here through CLibDataFx, not the GEQ view.
    switch (table) {
    case ELibPresetTable::kChannel:
        return std::make_unique<CLibDataCh>(info);
    case ELibPresetTable::kOutChannel:
        return std::make_unique<CLibDataOutCh>(info);
    case ELibPresetTable::kComp:
        return std::make_unique<CLibDataComp>(info);
    case ELibPresetTable::kEq4:
        return std::make_unique<CLibDataFltEq>(info);
    case ELibPresetTable::kFxGeq:
        return std::make_unique<CLibDataFx>(info);
    case ELibPresetTable::kGate:
        return std::make_unique<CLibDataGate>(info);
    case ELibPresetTable::kLimiter:
        return std::make_unique<CLibDataLmt>(info);
    case ELibPresetTable::kInPatch:
        return std::make_unique<CLibDataInPb>(info);
    case ELibPresetTable::kOutPatch:
        return std::make_unique<CLibDataOutPb>(info);
    }
    return nullptr;
}

TEST(LibPresetsTest, EveryTableHoldsTheWritersBytesAndReadsBackWithItsNames)
{
    for (const STableCase& c : kTables) {
        SCOPED_TRACE(presets::PresetTableStem(c.table));
        // LibPresetInfo hands back a reference, so every kind in this iteration reads the same
        // info object.
        CLibDataInfoPreset& info = LibPresetInfo(c.table);
        ASSERT_EQ(info.Count(), c.count);
        EXPECT_TRUE(info.IsPreset());
        const auto bodies = presets::BuildPresetBodies(c.table);
        ASSERT_EQ(static_cast<int>(bodies.size()), c.count);
        auto kind = KindOf(c.table, info);
        // One zero-filled buffer of the kind's record size is reused for every preset of the
        // table.
        std::vector<std::uint8_t> record(static_cast<std::size_t>(kind->RecordSize()), 0);
        for (int n = 0; n < c.count; ++n) {
            SCOPED_TRACE(n);
            std::size_t size = 0;
            // GetEntry returns the stored body and writes its length to size, so the body can be
            // compared byte for byte with the builder's.
            const std::uint8_t* body = info.GetEntry(n, &size);
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(std::vector<std::uint8_t>(body, body + size), bodies[static_cast<std::size_t>(n)].body);
            // Decode reports success with 1.
            EXPECT_EQ(kind->Decode(n, record), 1);
            // Room for twelve characters and a terminating zero, zero-filled so the string ends
            // even if fewer are written.
            char name[13] = {};
            EXPECT_TRUE(kind->ReadName(n, name, true));
            EXPECT_EQ(std::string(name), bodies[static_cast<std::size_t>(n)].name);
        }
        // Both an index equal to the count and a negative index give no entry, even with no size
        // pointer.
        EXPECT_EQ(info.GetEntry(c.count, nullptr), nullptr);
        EXPECT_EQ(info.GetEntry(-1, nullptr), nullptr);
    }
}

TEST(LibPresetsTest, PresetLibrariesRefuseEveryChange)
{
    CLibDataInfoPreset& info = LibPresetInfo(ELibPresetTable::kGate);
    const std::uint8_t body[4] = {0, 0, 0, 0};
    EXPECT_FALSE(info.WriteEntry(0, body, sizeof body, nullptr));
    EXPECT_FALSE(info.DeleteEntry(0));
    EXPECT_FALSE(info.DeleteAndClose(0));
    EXPECT_FALSE(info.ClearAll(true));
    EXPECT_FALSE(info.SetLock(0, true));
    EXPECT_FALSE(info.WriteRaw(0, body, sizeof body));
    EXPECT_FALSE(info.InsertRaw(0, body, sizeof body));
    // Flush still succeeds, since nothing can be pending on a preset library.
    EXPECT_TRUE(info.Flush());
    // Preset entries carry no lock, no date and no raw access.
    EXPECT_FALSE(info.IsLocked(0));
    std::uint32_t date = 0;
    EXPECT_FALSE(info.GetDate(0, date));
    EXPECT_EQ(info.GetRaw(0, nullptr), nullptr);
    CLibDataGate gate(info);
    // The rename is refused, so the first gate preset still reads back under its own name.
    EXPECT_FALSE(gate.Rename(0, "Mine"));
    char name[13] = {};
    EXPECT_TRUE(gate.ReadName(0, name, true));
    EXPECT_STREQ(name, "Gate");
}

TEST(LibPresetsTest, LimiterPresetHasTheGivenValues)
{
    CLibDataLmt limiter(LibPresetInfo(ELibPresetTable::kLimiter));
    SLibLmtPrm r;
    ASSERT_EQ(limiter.Decode(0, r), 1);
    // Copies two bytes into an int16 with memcpy, which avoids an unaligned read; the bytes are
    // taken in host order.
    auto s16 = [&](std::size_t at) {
        std::int16_t v = 0;
        std::memcpy(&v, &r.bytes[at], 2);
        return v;
    };
    EXPECT_EQ(r.bytes[0], 1);
    EXPECT_EQ(r.bytes[1], 0);
    EXPECT_EQ(s16(2), -1);
    EXPECT_EQ(r.bytes[6], 13);
    EXPECT_EQ(r.bytes[7], 2);
    EXPECT_EQ(s16(10), 500);
}

// For each listed preset, GetStoredType and the first two bytes of GetInfo, read in host order,
// must give the same type, for example type 12 for preset 1.
TEST(LibPresetsTest, EffectPresetTypes)
{
    CLibDataFx fx(LibPresetInfo(ELibPresetTable::kFxGeq));
    const struct {
        int preset;
        int type;
    } cases[] = {{0, -1}, {1, 12}, {2, 1}, {12, 11}, {13, 16}, {15, 18}, {16, 2}, {34, 1}, {46, 3}, {53, 6}, {60, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        int type = 0;
        ASSERT_TRUE(fx.GetStoredType(c.preset, type));
        EXPECT_EQ(type, c.type);
        std::uint8_t info[2] = {};
        ASSERT_TRUE(fx.GetInfo(c.preset, info));
        std::int16_t host = 0;
        std::memcpy(&host, info, 2);
        EXPECT_EQ(host, c.type);
    }
    // The GEQ view lists the same presets.
    CLibDataGeq geq(LibPresetInfo(ELibPresetTable::kFxGeq));
    // The GEQ view of the same table lists all 61 presets.
    EXPECT_EQ(geq.Count(), 61);
}

// Every effect preset holds its type's defaults, each in its own width: a
// delay time keeps all 32 bits (200,000 us is more than 16 bits hold).
TEST(LibPresetsTest, EffectPresetsHoldTheirTypesDefaultsInFullWidth)
{
    CLibDataFx fx(LibPresetInfo(ELibPresetTable::kFxGeq));
    // The type sits as an int16 at byte 12, and parameter i starts at byte 14 + 2*i, so parameter
    // 3 is read from byte 20.
    constexpr std::size_t kParamOffset = 14;
    int wideValues = 0;
    for (int n = 0; n < fx.Count(); ++n) {
        SCOPED_TRACE(n);
        SLibFxPrm r;
        ASSERT_EQ(fx.Decode(n, r), 1);
        std::int16_t type = 0;
        std::memcpy(&type, &r.bytes[12], 2);
        for (int i = 0; i < FxTypeParamCount(type); ++i) {
            const SPrmDesc* desc = FxParamDescriptor(type, i, 0);
            // Parameters whose width is 0 hold no value and are skipped.
            if (PrmValueWidth(desc) == 0) continue;
            SCOPED_TRACE(i);
            EXPECT_EQ(GetTypedValue(desc, &r.bytes[kParamOffset + 2 * static_cast<std::size_t>(i)]), desc->defaultValue);
            wideValues += PrmValueWidth(desc) == 4 ? 1 : 0;
        }
    }
    // At least one 4-byte value must have been checked, so the test cannot pass without testing
    // any wide parameter.
    EXPECT_GT(wideValues, 0);
}

TEST(LibPresetsTest, OutputCompressorViewReadsTheCompressorPresets)
{
    // Both views read the compressor table; the output view decodes into the limiter record
    // layout.
    CLibDataOutComp outComp(LibPresetInfo(ELibPresetTable::kComp));
    CLibDataComp comp(LibPresetInfo(ELibPresetTable::kComp));
    EXPECT_EQ(outComp.Count(), 18);
    SLibCompPrm c;
    ASSERT_EQ(comp.Decode(1, c), 1);
    SLibLmtPrm r;
    ASSERT_EQ(outComp.Decode(1, r), 1);
    // Bytes 0 and 2 carry over from the compressor record, byte 1 is 1 in the output form, and
    // preset 1's threshold reads -80 at byte 16.
    EXPECT_EQ(r.bytes[0], c.bytes[0]);
    EXPECT_EQ(r.bytes[1], 1);
    EXPECT_EQ(r.bytes[2], c.bytes[2]);
    std::int16_t threshold = 0;
    std::memcpy(&threshold, &r.bytes[16], 2);
    EXPECT_EQ(threshold, -80);
}

TEST(LibPresetsTest, PatchPresetsAsTabled)
{
    CLibDataInPb in(LibPresetInfo(ELibPresetTable::kInPatch));
    SLibInPbPrm r;
    ASSERT_EQ(in.Decode(0, r), 1);
    // The input patch bytes are signed: preset 0 holds 80, 100 and 93 at bytes 16, 28 and 31.
    EXPECT_EQ(static_cast<std::int8_t>(r.bytes[16]), 80);
    EXPECT_EQ(static_cast<std::int8_t>(r.bytes[28]), 100);
    EXPECT_EQ(static_cast<std::int8_t>(r.bytes[31]), 93);
    ASSERT_EQ(in.Decode(1, r), 1);
    // Every byte of input patch preset 1 reads as -1 when signed.
    for (std::uint8_t port : r.bytes) {
        EXPECT_EQ(static_cast<std::int8_t>(port), -1);
    }
    CLibDataOutPb out(LibPresetInfo(ELibPresetTable::kOutPatch));
    SLibOutPbPrm o;
    ASSERT_EQ(out.Decode(2, o), 1);
    // Output port p's source is an int16 at byte 2*p, in host order; port 40 is read from byte 80.
    auto source = [&](int port) {
        std::int16_t v = 0;
        std::memcpy(&v, &o.bytes[static_cast<std::size_t>(2 * port)], 2);
        return v;
    };
    EXPECT_EQ(source(40), 23);
    EXPECT_EQ(source(72), 7);
    EXPECT_EQ(source(91), 1);
    ASSERT_EQ(out.Decode(1, o), 1);
    EXPECT_EQ(source(0), -1);
    EXPECT_EQ(source(90), 0);
}

TEST(LibPresetsTest, OutputChannelPresetReadsItsOlderDelay)
{
    CLibDataOutCh outCh(LibPresetInfo(ELibPresetTable::kOutChannel));
    SLibOutChPrm r;
    ASSERT_EQ(outCh.Decode(0, r), 1);
    EXPECT_EQ(r.bytes[148], 1); // delay on by default
    std::int32_t samples = -1;
    std::memcpy(&samples, &r.bytes[156], 4);
    // The int32 at byte 156 holds a delay of 0 samples.
    EXPECT_EQ(samples, 0);
}

} // namespace
