/*
 * Checks the library popup's rules for recalling an effect into a rack unit: the memory shares of
 * the other units summed against a limit of 100, the rule that allows a single St.REVERB, the
 * memory bar's width, and which entry types suit a GEQ unit. The fixture writes each unit's effect
 * type into the parameter store, and the lib_popup functions read it back from there.
 */
#include "console/screens/library/LibPopupKinds.h"

#include "tests/console/library/LibKindTestSupport.h"

#include "console/params/FxTypeTable.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace test;

class FxRulesTest : public CLibKindFixture {
protected:
    void Types(const std::array<int, 4>& types)
    {
        // Unit n's type goes at the base address with n in bits 16 and up.
        for (int n = 0; n < 4; ++n) Put(0x0D000001u | static_cast<prm::Address>(n) << 16, types[static_cast<std::size_t>(n)]);
    }
};

// Shares of the types used: 1 St.REVERB 44, 2 28, 5 21, 6 7, 9 none, 13 52.
TEST_F(FxRulesTest, TheStReverbRuleGoesFirstAndTheMemoryRuleCountsTheOtherThreeUnits)
{
    // A trace with the shares above: {9, 13, 2, 6} on unit 0 leaves 52 + 28 + 7 = 87 from the
    // others. Type 5 adds 21 for 108, which is over the limit, while type 6 reaches 94.
    const struct {
        std::array<int, 4> types;
        int unit;
        int type;
        int others;
        bool reverbFree;
        bool ramFits;
    } cases[] = {
        {{9, 13, 2, 6}, 0, 5, 87, true, false},  // 87 + 21 > 100
        {{9, 13, 2, 6}, 0, 6, 87, true, true},   // 94
        {{13, 9, 9, 9}, 0, 13, 0, true, true},   // the target's own type is not counted
        {{9, 1, 2, 2}, 0, 9, 100, true, true},   // exactly 100 fits
        {{9, 1, 2, 2}, 0, 6, 100, true, false},  // 107
        {{1, 9, 9, 9}, 1, 1, 44, false, true},   // a second St.REVERB
        {{1, 9, 9, 9}, 0, 1, 0, true, true},     // the St.REVERB unit itself
        {{9, 9, 9, 9}, 2, -1, 0, true, true},    // an empty entry has no share
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Types(c.types);
        EXPECT_EQ(lib_popup::FxLibOtherRam(c.unit), c.others);
        EXPECT_EQ(lib_popup::FxLibStReverbFree(c.unit, c.type), c.reverbFree);
        EXPECT_EQ(lib_popup::FxLibRamFits(c.unit, c.type), c.ramFits);
        // A recall needs both rules to pass.
        EXPECT_EQ(lib_popup::FxLibCanRecall(c.unit, c.type), c.reverbFree && c.ramFits);
    }
}

TEST(LibPopupBarTest, TheMemoryBarStaysInsideItsOutline)
{
    // The bar's inner width is the outline's span less two pixels for its edges.
    const int inner = CLCDPaneFxLibRamAcsInfo::kBar.right - CLCDPaneFxLibRamAcsInfo::kBar.left - 2;
    const struct {
        int sum;
        int width;
    } cases[] = {{0, 0}, {50, inner / 2}, {100, inner}, {144, inner}, {-5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(CLCDPaneFxLibRamAcsInfo::BarWidth(c.sum), c.width);
    }
}

TEST(LibPopupGeqTypesTest, OnlyTheTwoGeqTypesFitAGeqUnit)
{
    for (int type = -1; type <= 18; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(lib_popup::IsGeqEntryType(type), type == 0 || type == 12);
    }
}

} // namespace
