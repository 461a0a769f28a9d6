/*
 * Tests how GetPrmDesc and the related descriptor lookups turn a packed parameter address, or a
 * block, parameter and sub-index, into an SPrmDesc row with minimum, maximum, default, storage
 * type and element count, or into null. In the test addresses the top byte is the block, the low
 * byte the parameter number and byte 1 the element or sub-index; 0x04000339 is band 3 of parameter
 * 0x39, and 0xFF there means sub-index -1. The tests pin individual rows, and the fallback from
 * per-element rows to a group's shared row once the index passes the row's count. They also pin
 * the exact set of numbered parameters per block, the internal consistency of every table row, and
 * the FX and GEQ algorithm rows that depend on the unit type. Full system and user settings tables
 * close the file.
 */
#include "console/params/PrmDescriptors.h"

#include "console/params/CPrmUnitTypeInfo.h"
#include "console/params/PrmDescTables.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <span>

namespace {

using prm::GetPrmDesc;

// Expected values for one row found by full address; the aggregate initializers in TellingRows
// rely on this field order, which differs from SSettingRow's order below.
struct SRowCase {
    prm::Address address;
    int minimum;
    int maximum;
    int defaultValue;
    int type;
    int count;
};

// Checks one expected row; ASSERT_NE leaves only this helper on a null descriptor, so the calling
// loop still checks the remaining rows.
void ExpectRow(const SRowCase& c)
{
    // std::hex applies to the rest of the message, so the failing address prints as it is written
    // in the table.
    SCOPED_TRACE(testing::Message() << std::hex << "address 0x" << c.address);
    const SPrmDesc* d = GetPrmDesc(c.address);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->minimum, c.minimum);
    EXPECT_EQ(d->maximum, c.maximum);
    EXPECT_EQ(d->defaultValue, c.defaultValue);
    EXPECT_EQ(d->type, c.type);
    EXPECT_EQ(d->count, c.count);
}

TEST(PrmDescriptorsTest, TellingRows)
{
    // Each entry is a full address with its expected row; several addresses share values across
    // blocks, e.g. faders at 0x04/0x08/0x13 default to -32768 while 0x07 and 0x11 default to 0
    // over the same range.
    const SRowCase rows[] = {
        {0x04000000, 32, 127, 32, kPrmTypeS8, 6},          // strip name
        {0x0D000000, 32, 127, 32, kPrmTypeS8, 12},         // FX name
        {0x0E000000, 32, 127, 32, kPrmTypeS8, 12},         // GEQ name
        {0x18000000, 32, 127, 32, kPrmTypeS8, 8},          // user name
        {0x04000008, -32768, 100, -32768, kPrmTypeS16, 1}, // CH fader
        {0x08000008, -32768, 100, -32768, kPrmTypeS16, 1},
        {0x13000008, -32768, 100, -32768, kPrmTypeS16, 1},
        {0x07000008, -32768, 100, 0, kPrmTypeS16, 1},
        {0x11000008, -32768, 100, 0, kPrmTypeS16, 1},
        {0x0B000005, -32768, 100, 0, kPrmTypeS16, 1}, // DCA level
        {0x04000005, -480, 240, 0, kPrmTypeS16, 1},
        {0x07000005, -480, 0, 0, kPrmTypeS16, 1},
        {0x04000001, 0, 7, 0, kPrmTypeS8, 1},
        {0x07000001, 0, 7, 4, kPrmTypeS8, 1},
        {0x04000009, 1, 127, 64, kPrmTypeS8, 1},
        {0x0400000D, -480, 150, 0, kPrmTypeS16, 1},
        {0x0400000E, 20, 20000, 80, kPrmTypeS16, 1},
        {0x0400000F, 36, 1600, 71, kPrmTypeS16, 1},
        {0x04000011, 0, 2, 1, kPrmTypeS8, 1},   // gate mode
        {0x04000012, -1, 159, -1, kPrmTypeS16, 1},
        {0x04000013, -800, 0, -500, kPrmTypeS16, 1},
        {0x04000016, 0, 8000, 500, kPrmTypeS16, 1},
        {0x04000019, 0, 13, 6, kPrmTypeS8, 1},
        {0x0400001A, 0, 9, 2, kPrmTypeS8, 1},
        {0x04000028, 0, 0, 0, kPrmTypeS8, 1},   // compressor mode
        {0x04000029, -1, 159, -1, kPrmTypeS16, 1},
        {0x0400002A, -400, 0, -80, kPrmTypeS16, 1},
        {0x0400002B, 0, 13, 7, kPrmTypeS8, 1},
        {0x0400002C, 0, 9, 4, kPrmTypeS8, 1},
        {0x0400002D, 0, 8000, 300, kPrmTypeS16, 1},
        {0x0400002E, 0, 8000, 250, kPrmTypeS16, 1},
        {0x0400002F, -400, 400, 0, kPrmTypeS16, 1},
        {0x0700003F, -1, -1, -1, kPrmTypeS16, 1}, // limiter
        {0x07000040, -400, 0, 0, kPrmTypeS16, 1},
        {0x07000041, 0, 13, 13, kPrmTypeS8, 1},
        {0x07000042, 0, 9, 2, kPrmTypeS8, 1},
        {0x07000043, 0, 8000, 0, kPrmTypeS16, 1},
        {0x07000044, 0, 8000, 500, kPrmTypeS16, 1},
        {0x04000039, 0, 4, 1, kPrmTypeS8, 4},     // input EQ band 0 type
        {0x04000339, 0, 4, 2, kPrmTypeS8, 4},     // band 3
        {0x0400003B, 20, 20000, 100, kPrmTypeS16, 4},
        {0x0400033B, 20, 20000, 10000, kPrmTypeS16, 4},
        {0x0400003A, -150, 150, 0, kPrmTypeS16, 4},
        {0x0400003C, 36, 1600, 200, kPrmTypeS16, 4},
        {0x0700003B, 20, 20000, 50, kPrmTypeS16, 8}, // output EQ
        {0x0700073B, 20, 20000, 10000, kPrmTypeS16, 8},
        {0x0700003C, 36, 1600, 71, kPrmTypeS16, 8},
        {0x0700013C, 36, 1600, 300, kPrmTypeS16, 8},
        {0x0700073C, 36, 1600, 71, kPrmTypeS16, 8},
        {0x04000048, -32768, 100, -32768, kPrmTypeS16, 8}, // AUX send level
        {0x04000056, -32768, 100, -32768, kPrmTypeS16, 4}, // MTX send level
        {0x03000000, -1, 103, -1, kPrmTypeS8, 1},
        {0x0C000000, -1, 159, -1, kPrmTypeS16, 1},
        {0x0F000000, -1, 87, -1, kPrmTypeS8, 1},
        {0x0F000001, -1, 87, -1, kPrmTypeS8, 1},
        {0x0D000001, -1, 18, -1, kPrmTypeS16, 1},
        {0x0E000001, 0, 18, 12, kPrmTypeS16, 1},
        {0x0D000002, -32768, 32767, 0, kPrmTypeS16, 128},
        {0x0E000002, -32768, 32767, 0, kPrmTypeS16, 128},
        {0x12000000, 50, 3000, 1000, kPrmTypeS16, 1},
        {0x07000064, 0, 400000, 0, kPrmTypeS32, 1},
        {0x07000065, 0, 19200, 0, kPrmTypeS32, 1},
        {0x1B000002, 0, 255, 192, kPrmTypeU8, 4},
        {0x1B000302, 0, 255, 100, kPrmTypeU8, 4},
        {0x1B000103, 0, 255, 255, kPrmTypeU8, 4},
        {0x1B000304, 0, 255, 1, kPrmTypeU8, 4},
        {0x18000003, INT32_MIN, INT32_MAX, 0, kPrmTypeS32, 1},
        {0x1800001C, 0, 299, 0, kPrmTypeS16, 1},
        {0x17000030, 0, 255, 255, kPrmTypeU8, 6},
        {0x17000000, 0, 1, 0, kPrmTypeS8, 1},
        {0x17000024, -1, 7, 0, kPrmTypeS8, 1},
        {0x1700004D, 0, 161, 160, kPrmTypeS16, 1},
        {0x01000000, 0, 255, 128, kPrmTypeU8, 1}, // input-port kind tag
        {0x09000000, -32768, 100, -32768, kPrmTypeS16, 1},
        {0x0900000E, -32768, 0, -200, kPrmTypeS16, 1},
        {0x06000002, -32768, 0, -180, kPrmTypeS16, 1},
        {0x06000003, 20, 20000, 1000, kPrmTypeS16, 1},
        {0x05000005, -1, 91, -1, kPrmTypeS8, 1},
    };
    // Every entry is checked, and a failure names its address through the trace in ExpectRow.
    for (const SRowCase& c : rows) {
        ExpectRow(c);
    }
}

// Element indices below a row's count may have their own rows; anything else resolves to the
// shared row, compared here by pointer identity.
TEST(PrmDescriptorsTest, PerElementRowsFallBackToTheSharedRow)
{
    // AUX 0 band 3 type: default 0; band 7: 2; band 8 (past the count): shared row.
    ASSERT_NE(GetPrmDesc(0x07000339), nullptr);
    // 0x07000339 is block 7, element 3, parameter 0x39 = 57, the same parameter
    // AuxParamDescriptor(57, -1) is asked for below.
    EXPECT_EQ(GetPrmDesc(0x07000339)->defaultValue, 0);
    EXPECT_EQ(GetPrmDesc(0x07000739)->defaultValue, 2);
    const SPrmDesc* shared = prm::AuxParamDescriptor(57, -1);
    ASSERT_NE(shared, nullptr);
    // Output EQ rows have count 8, so element 8 is past the last per-element row and returns
    // exactly the shared pointer.
    EXPECT_EQ(GetPrmDesc(0x07000839), shared);
    // Element 7 is the last one in range and keeps its own row.
    EXPECT_NE(GetPrmDesc(0x07000739), shared);
    // Sub-index -1 gives the shared row.
    EXPECT_EQ(GetPrmDesc(0x0400FF39), prm::ChannelParamDescriptor(57, 4));
    // The input EQ has per-band rows for 57 and 59 only: 60 is shared.
    EXPECT_EQ(GetPrmDesc(0x0400003C), GetPrmDesc(0x0400033C));
    // Network octets: 0x1B000102 is octet 1 of parameter 2; octet 5 is past the count.
    EXPECT_EQ(GetPrmDesc(0x1B000102)->defaultValue, 168);
    // Element 5 exceeds the count of 4, so the lookup yields the shared network row, whose count
    // is checked next.
    EXPECT_EQ(GetPrmDesc(0x1B000502), prm::NetParamDescriptor(2, -1));
    EXPECT_EQ(GetPrmDesc(0x1B000502)->count, 4);
}

// Addresses past a block's numbered parameters, in blocks with no table, or with a sub-index
// outside a row's range, must all give null rather than a neighbouring row.
TEST(PrmDescriptorsTest, AddressesWithoutDescriptor)
{
    // E.g. 0x04000080 is parameter 128 of block 4, past the 0..96 span that block covers;
    // 0xFFFFFFFF has block 0xFF.
    for (prm::Address a : {0x04000080u, 0x040000FFu, 0x040000C1u, 0x14000000u, 0x00000000u, 0x16000000u,
                           0x19000000u, 0x1A000000u, 0x1C000000u, 0xFFFFFFFFu, 0x1B000015u, 0x17000052u,
                           0x1800001Fu, 0x04000061u, 0x07000046u, 0x07000059u, 0x1100004Bu}) {
        SCOPED_TRACE(testing::Message() << std::hex << a);
        EXPECT_EQ(GetPrmDesc(a), nullptr);
    }
    // Block 0x13's parameter 8 resolves to the very pointer MainParamDescriptor returns, so blocks
    // can share rows by identity.
    EXPECT_EQ(GetPrmDesc(0x13000008), prm::MainParamDescriptor(8, 0));
}

// The parameter numbers that have a descriptor, block by block.
std::set<int> Numbers(std::initializer_list<std::pair<int, int>> ranges)
{
    // Expands inclusive ranges into a set; {0, 0} yields {0}, and overlapping ranges merge because
    // the container is a set.
    std::set<int> s;
    for (auto [a, b] : ranges) {
        for (int p = a; p <= b; ++p) {
            s.insert(p);
        }
    }
    return s;
}

// For each listed block, a descriptor must exist for exactly the listed parameter numbers among
// 0..127 at element 0, sub-index 0.
TEST(PrmDescriptorsTest, EveryBlockDescribesExactlyItsNumbers)
{
    const struct {
        int block;
        std::set<int> numbers;
    } blocks[] = {
        {1, Numbers({{0, 18}})},
        {2, Numbers({{0, 7}})},
        {3, Numbers({{0, 0}})},
        {4, Numbers({{0, 60}, {70, 74}, {79, 88}, {93, 96}})},
        {5, Numbers({{0, 10}})},
        {6, Numbers({{0, 10}})},
        {7, Numbers({{0, 10}, {39, 69}, {75, 78}, {84, 88}, {93, 96}, {99, 101}})},
        {8, Numbers({{0, 10}, {39, 74}, {84, 88}, {97, 101}})},
        {9, Numbers({{0, 15}})},
        {10, Numbers({{0, 8}})},
        {11, Numbers({{0, 10}})},
        {12, Numbers({{0, 0}})},
        {13, Numbers({{0, 8}})},
        {14, Numbers({{0, 8}})},
        {15, Numbers({{0, 5}})},
        {16, Numbers({{0, 1}})},
        {17, Numbers({{0, 10}, {39, 69}, {99, 101}})},
        {18, Numbers({{0, 1}})},
        {19, Numbers({{0, 10}, {39, 74}, {84, 88}, {97, 101}})},
        {0x17, Numbers({{0, 81}})},
        {0x18, Numbers({{0, 30}})},
        {0x1B, Numbers({{0, 20}})},
    };
    for (const auto& b : blocks) {
        for (int p = 0; p < 128; ++p) {
            SCOPED_TRACE(testing::Message() << "block " << b.block << " parameter " << p);
            const SPrmDesc* d = GetPrmDesc(prm::MakeAddress(b.block, 0, 0, p));
            // Comparing the two booleans fails on a missing row and on an unexpected extra row
            // alike.
            EXPECT_EQ(d != nullptr, b.numbers.count(p) == 1);
        }
    }
    // Blocks absent from the table must give null for every parameter number.
    for (int block : {0, 20, 21, 22, 25, 26, 0x1C, 0x20}) {
        for (int p = 0; p < 128; ++p) {
            EXPECT_EQ(GetPrmDesc(prm::MakeAddress(block, 0, 0, p)), nullptr) << block << "/" << p;
        }
    }
}

// Walks the raw tables: each group holds contiguous rows numbered from g.first, and perElement
// lists extra rows, one per element, for single parameters of the group.
TEST(PrmDescriptorsTest, EveryRowIsConsistent)
{
    for (const prm::SPrmBlockDescs& b : prm::PrmBlockDescTable()) {
        for (const prm::SPrmDescGroup& g : b.groups) {
            auto check = [&](const SPrmDesc& d, int param) {
                SCOPED_TRACE(testing::Message() << "block " << b.block << " parameter " << param);
                EXPECT_LE(d.minimum, d.maximum);
                EXPECT_GE(d.defaultValue, d.minimum);
                EXPECT_LE(d.defaultValue, d.maximum);
                EXPECT_GE(d.count, 1);
                EXPECT_GE(d.type, 0);
                // kPrmTypeNone serves as the exclusive upper bound of valid storage type codes.
                EXPECT_LT(d.type, kPrmTypeNone);
            };
            for (std::size_t i = 0; i < g.rows.size(); ++i) {
                check(g.rows[i], g.first + static_cast<int>(i));
            }
            for (const prm::SPrmElemDescs& e : g.perElement) {
                // The shared row is found by offsetting the per-element parameter from the group's
                // first number, so e.param must lie inside the group's rows.
                const SPrmDesc& shared = g.rows[static_cast<std::size_t>(e.param - g.first)];
                // Exactly one per-element row per counted element; this is what makes an index at
                // or past the count fall back to the shared row.
                EXPECT_EQ(static_cast<int>(e.elements.size()), shared.count) << e.param;
                for (const SPrmDesc& d : e.elements) {
                    check(d, e.param);
                    // Per-element rows may change range and default, but never the count or
                    // storage type of the shared row.
                    EXPECT_EQ(d.count, shared.count);
                    EXPECT_EQ(d.type, shared.type);
                }
            }
        }
    }
}

// The third argument of SysParamDescriptor receives an instance number for the parameter; only
// that output is checked after the first call.
TEST(PrmDescriptorsTest, SystemInstancesAndOutputChannelOrder)
{
    int n = 0;
    ASSERT_NE(prm::SysParamDescriptor(25, 0, &n), nullptr);
    EXPECT_EQ(n, 4);
    (void)prm::SysParamDescriptor(69, 0, &n);
    EXPECT_EQ(n, 2);
    (void)prm::SysParamDescriptor(71, 0, &n);
    EXPECT_EQ(n, 2);
    (void)prm::SysParamDescriptor(0, 0, &n);
    EXPECT_EQ(n, 1);
    // AUX first (its default level 0), MAIN for the group fader, none past MTX.
    EXPECT_EQ(prm::OutChannelParamDescriptor(8, 0), prm::AuxParamDescriptor(8, 0));
    // 97 is not among block 7's numbers but is in block 0x13's, so the lookup falls through to the
    // MAIN row.
    EXPECT_EQ(prm::OutChannelParamDescriptor(97, 0), prm::MainParamDescriptor(97, 0));
    // 11 is past 0..10 in every output block, so no block answers.
    EXPECT_EQ(prm::OutChannelParamDescriptor(11, 0), nullptr);
}

// Arguments are block parameter, element, unit type and sub-index; parameter 2 is the 128-element
// algorithm array whose valid length depends on the type.
TEST(PrmDescriptorsTest, UnitAlgorithmParametersFollowTheType)
{
    // Type 12 has 112 parameters, type 1 33; a negative type gives the placeholder.
    EXPECT_NE(prm::FxUnitParamDescriptor(2, 100, 12, 0), nullptr);
    // Element 100 exceeds type 1's 33 parameters, so null even though the array row counts 128.
    EXPECT_EQ(prm::FxUnitParamDescriptor(2, 100, 1, 0), nullptr);
    EXPECT_EQ(prm::FxUnitParamDescriptor(2, -1, 1, 0), nullptr);
    // A negative type returns a placeholder matching the full 0x0D000002 row: 128 elements over
    // the whole S16 range.
    const SPrmDesc* placeholder = prm::FxUnitParamDescriptor(2, 100, -1, 0);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->count, 128);
    EXPECT_EQ(placeholder->minimum, -32768);
    EXPECT_EQ(placeholder->maximum, 32767);
    // Parameter 1 is not type-dependent, so the plain block row comes back whatever type is
    // passed.
    EXPECT_EQ(prm::FxUnitParamDescriptor(1, 0, 12, 0), GetPrmDesc(0x0D000001));
    // For type 12 the GEQ array ends after element 41; element 42 gives null.
    EXPECT_NE(prm::GeqUnitParamDescriptor(2, 41, 12, 0), nullptr);
    EXPECT_EQ(prm::GeqUnitParamDescriptor(2, 42, 12, 0), nullptr);
    // The GEQ lookup delegates to the installed unit type info and returns its pointer unchanged.
    EXPECT_EQ(prm::GeqUnitParamDescriptor(2, 31, 0, 0), GetPrmUnitTypeInfo().GeqParamDescriptor(0, 31, 0));
    // Type 5 has no GEQ algorithm rows at all, not even element 0.
    EXPECT_EQ(prm::GeqUnitParamDescriptor(2, 0, 5, 0), nullptr);
}

} // namespace

namespace {

// Row of a settings table; order is param, count, type, minimum, maximum, default, unlike
// SRowCase.
struct SSettingRow {
    int param;
    int count;
    int type;
    int minimum;
    int maximum;
    int defaultValue;
};

// Short aliases keep the settings tables one row per cell.
constexpr int S8 = kPrmTypeS8;
constexpr int S16 = kPrmTypeS16;
constexpr int S32 = kPrmTypeS32;
constexpr int U8 = kPrmTypeU8;

// Looks each row up with sub-index -1, the shared row; ASSERT_NE returns from this whole helper,
// so rows after a missing one go unchecked.
void ExpectSettingRows(int block, std::span<const SSettingRow> rows)
{
    for (const SSettingRow& r : rows) {
        // std::dec switches back so the parameter number prints in decimal after the hex block.
        SCOPED_TRACE(testing::Message() << "block 0x" << std::hex << block << std::dec << " parameter " << r.param);
        const SPrmDesc* d = prm::GetBlockPrmDesc(block, r.param, -1);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->count, r.count);
        EXPECT_EQ(d->type, r.type);
        EXPECT_EQ(d->minimum, r.minimum);
        EXPECT_EQ(d->maximum, r.maximum);
        EXPECT_EQ(d->defaultValue, r.defaultValue);
    }
}

// Every row of the system settings, as the settings screens and the defaults rely on them.
TEST(PrmDescriptorsTest, SystemSettingRows)
{
    // Parameter numbers run 0..81 without gaps, one entry per number.
    constexpr SSettingRow rows[] = {
        {0, 1, S8, 0, 1, 0},       {1, 1, S8, 0, 5, 0},         {2, 1, S8, 0, 1, 1},
        {3, 1, S8, 0, 1, 1},       {4, 1, S16, -18, 0, 0},      {5, 1, S8, 0, 4, 1},
        {6, 1, S8, 0, 1, 0},       {7, 1, S8, 0, 7, 0},         {8, 1, S8, 0, 4, 4},
        {9, 1, S8, 0, 2, 0},       {10, 1, S8, 0, 3, 0},        {11, 32, S8, 0, 1, 0},
        {12, 2, S8, 0, 1, 0},      {13, 1, S8, 0, 1, 0},        {14, 8, S8, 0, 1, 0},
        {15, 4, S8, 0, 1, 0},      {16, 4, S8, 0, 1, 0},        {17, 4, S8, 0, 1, 0},
        {18, 1, S8, 0, 1, 0},      {19, 1, S8, 0, 1, 0},        {20, 1, S8, 0, 1, 0},
        {21, 1, S8, 0, 1, 0},      {22, 1, S8, 0, 1, 0},        {23, 14, S8, 0, 1, 0},
        {24, 10, S8, 0, 1, 0},     {25, 5, S8, 0, 1, 0},        {26, 5, S8, 0, 1, 0},
        {27, 1, S8, 0, 31, 16},    {28, 1, S8, 0, 1, 0},        {29, 1, S8, 0, 6, 6},
        {30, 1, S8, 0, 1, 0},      {31, 16, S8, -1, 31, -1},    {32, 16, S16, -32768, 100, 0},
        {33, 16, S16, -32768, 100, -32768},                     {34, 1, S8, 0, 2, 0},
        {35, 1, S8, 0, 1, 0},      {36, 1, S8, -1, 7, 0},       {37, 1, S8, 0, 10, 10},
        {38, 1, S8, 0, 10, 7},     {39, 1, S8, 0, 1, 0},        {40, 1, S8, 0, 1, 0},
        {41, 1, S8, 0, 1, 0},      {42, 1, S8, 0, 4, 2},        {43, 1, S8, 0, 1, 0},
        {44, 1, S8, 0, 1, 0},      {45, 1, S8, 0, 1, 0},        {46, 1, S8, 0, 1, 0},
        {47, 4, S8, 0, 1, 0},      {48, 6, U8, 0, 255, 255},    {49, 1, S8, 0, 1, 1},
        {50, 1, S8, 0, 2, 0},      {51, 1, S8, -1, 1, -1},      {52, 1, S8, 0, 1, 0},
        {53, 1, S8, 0, 1, 0},      {54, 1, S8, -1, 12, -1},     {55, 1, S8, 0, 1, 0},
        {56, 1, S8, 0, 2, 0},      {57, 1, S8, 0, 2, 0},        {58, 1, S8, 0, 1, 0},
        {59, 1, S16, -1, 511, -1}, {60, 1, S8, -2, 127, -1},    {61, 1, S8, 0, 1, 0},
        {62, 1, S8, 0, 1, 0},      {63, 1, S8, 0, 1, 0},        {64, 1, S8, 0, 2, 0},
        {65, 1, S8, 0, 1, 0},      {66, 2, S8, -1, 6, -1},      {67, 2, S8, 0, 40, 0},
        {68, 2, S8, 0, 40, 0},     {69, 20, S8, 0, 5, 3},       {70, 2, S8, 0, 1, 0},
        {71, 16, S8, 0, 127, 0},   {72, 1, S8, 0, 1, 0},        {73, 1, S8, 0, 1, 1},
        {74, 1, S8, -1, 7, -1},    {75, 1, S8, 0, 1, 0},        {76, 1, S16, -32768, 100, 0},
        {77, 1, S16, 0, 161, 160}, {78, 1, S16, 0, 161, 161},   {79, 1, U8, 0, 127, 127},
        {80, 1, U8, 0, 127, 0},    {81, 4, S8, 0, 3, 3},
    };
    // Fails the build if a row is added or dropped, keeping the count in step with the null check
    // for 82 below.
    static_assert(std::size(rows) == 82);
    ExpectSettingRows(prm::kBlockSys, rows);
    // 82 is the first number past the table and must have no row.
    EXPECT_EQ(prm::GetBlockPrmDesc(prm::kBlockSys, 82, -1), nullptr);
}

// Every row of a user's settings.
TEST(PrmDescriptorsTest, UserSettingRows)
{
    // Parameter numbers run 0..30 without gaps.
    constexpr SSettingRow rows[] = {
        {0, 8, S8, 32, 127, 32},  {1, 8, S8, 0, 127, 0},   {2, 1, S8, 0, 1, 0},
        {3, 1, S32, -2147483647 - 1, 2147483647, 0},       {4, 47, S8, 0, 1, 1},
        {5, 14, S8, 0, 1, 1},     {6, 10, S8, 0, 1, 1},    {7, 4, S8, 0, 1, 1},
        {8, 4, S8, 0, 1, 1},      {9, 4, S8, 0, 1, 1},     {10, 1, S8, 0, 1, 1},
        {11, 1, S8, 0, 1, 1},     {12, 10, S8, 0, 1, 1},   {13, 5, S8, 0, 1, 1},
        {14, 1, S8, 0, 1, 1},     {15, 32, S16, -1, 50, 0}, {16, 16, S8, 0, 127, 0},
        {17, 16, S8, 0, 127, 0},  {18, 16, S16, -32768, 32767, 0},                  {19, 3, S8, 0, 1, 1},
        {20, 1, S8, 0, 1, 0},     {21, 1, S8, 0, 1, 0},    {22, 1, S8, 0, 1, 0},
        {23, 1, S8, 0, 1, 1},     {24, 1, S8, 0, 2, 0},    {25, 1, S8, 0, 1, 0},
        {26, 1, S8, 0, 1, 0},     {27, 1, S8, 0, 1, 0},    {28, 1, S16, 0, 299, 0},
        {29, 1, S8, 0, 1, 0},     {30, 1, S16, 0, 31, 0},
    };
    // Keeps the row count tied to the null check for parameter 31.
    static_assert(std::size(rows) == 31);
    ExpectSettingRows(prm::kBlockUser, rows);
    // 31 is the first number past the user table.
    EXPECT_EQ(prm::GetBlockPrmDesc(prm::kBlockUser, 31, -1), nullptr);
}

} // namespace
