/*
 * Checks the fixed-point types: CFix15 keeps a value times 32768 in an int32 (15 fraction bits),
 * and CFix31 keeps 31 fraction bits in an int64. The cases pin conversion from int and double,
 * rounding, reciprocal, product and quotient, rescaling to other fraction widths, and wrapping
 * arithmetic at the int32 limits.
 */
#include "console/runtime/CFix15.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(CFix15Test, FromIntShiftsAndWraps)
{
    EXPECT_EQ(CFix15::FromInt(-1).Raw(), -32768);
    EXPECT_EQ(CFix15::FromInt(1).Raw(), 32768);
    EXPECT_EQ(CFix15::FromInt(65535).Raw(), 65535 * 32768);
    // 65536 × 32768 is 2^31, one past int32 max, so the shift wraps to the minimum.
    EXPECT_EQ(CFix15::FromInt(65536).Raw(), std::numeric_limits<std::int32_t>::min());
}

TEST(CFix15Test, FromDoubleTruncates)
{
    // Conversion drops the fraction toward zero: 0.1 × 32768 = 3276.8 gives 3276, and ±0.99999
    // gives ±32767.
    EXPECT_EQ(CFix15::FromDouble(0.99999).Raw(), 32767);
    EXPECT_EQ(CFix15::FromDouble(-0.99999).Raw(), -32767);
    EXPECT_EQ(CFix15::FromDouble(0.1).Raw(), 3276);
    EXPECT_DOUBLE_EQ(CFix15::FromRaw(49152).ToDouble(), 1.5);
}

TEST(CFix15Test, RoundingTakesHalvesUpward)
{
    struct Case {
        std::int32_t raw;
        std::int32_t rounded;
    };
    // Halves round up, not away from zero: 1.5 gives 2, but -1.5 gives -1 and -0.5 gives 0, while
    // one raw step past -0.5 (-16385) already gives -1.
    const Case cases[] = {
        {49152, 2}, {-49152, -1}, {-8192, 0}, {16384, 1}, {-16384, 0}, {16383, 0}, {-16385, -1}, {0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(CFix15::FromRaw(c.raw).ToIntRounded(), c.rounded);
    }
}

TEST(CFix15Test, ReciprocalProductAndQuotient)
{
    EXPECT_EQ(CFix15::FromRaw(32768).Recip().Raw(), 32768);
    // A zero value's reciprocal answers 0, like a quotient by zero below.
    EXPECT_EQ(CFix15::FromRaw(0).Recip().Raw(), 0);
    EXPECT_EQ(CFix15::FromRaw(65536).Recip().Raw(), 16384);
    EXPECT_EQ(CFix15::FromRaw(-65536).Recip().Raw(), -16384);
    EXPECT_EQ((CFix15::FromInt(3) * CFix15::FromRaw(16384)).Raw(), 49152);
    EXPECT_EQ((CFix15::FromInt(-3) * CFix15::FromRaw(16384)).Raw(), -49152);
    EXPECT_EQ((CFix15::FromInt(3) / CFix15::FromInt(2)).Raw(), 49152);
    EXPECT_EQ((CFix15::FromInt(-1) / CFix15::FromInt(3)).Raw(), -10922); // truncates toward zero
    EXPECT_EQ((CFix15::FromInt(1) / CFix15::FromRaw(0)).Raw(), 0);
}

TEST(CFix15Test, FractionConversions)
{
    const CFix15 v = CFix15::FromRaw(-49152); // -1.5
    // Fewer bits shift right arithmetically, so -1.5 floors to -2 at 0 bits; more bits shift left
    // (-98304 at 16).
    EXPECT_EQ(v.ToFraction(0), -2);          // arithmetic shift
    EXPECT_EQ(v.ToFraction(14), -24576);
    EXPECT_EQ(v.ToFraction(15), -49152);
    EXPECT_EQ(v.ToFraction(16), -98304);
}

TEST(CFix15Test, SumsWrapWithoutUndefinedBehaviour)
{
    const CFix15 max = CFix15::FromRaw(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ((max + CFix15::FromRaw(1)).Raw(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ((-CFix15::FromRaw(std::numeric_limits<std::int32_t>::min())).Raw(),
              std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(FixAbs(std::numeric_limits<std::int32_t>::min()), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(FixAbs(-5), 5);
}

TEST(CFix15Test, IntegerHelpers)
{
    CFix15 v = CFix15::FromInt(2);
    v.AddInt(3);
    EXPECT_EQ(v.Raw(), 5 * 32768);
    v.SubInt(7);
    EXPECT_EQ(v.Raw(), -2 * 32768);
    v = CFix15::FromRaw(-7);
    // DivInt truncates toward zero: raw -7 / 2 gives -3, not -4.
    v.DivInt(2);
    EXPECT_EQ(v.Raw(), -3);
    v = CFix15::FromInt(1000);
    v.DivReal(20.0);
    EXPECT_EQ(v.Raw(), 50 * 32768); // 1000 Hz / 20 Hz is the ratio 50
}

TEST(CFix31Test, ConversionsAndRounding)
{
    EXPECT_EQ(CFix31::FromInt(-1).Raw(), -(std::int64_t{1} << 31));
    EXPECT_EQ(CFix31::FromDouble(0.5).Raw(), std::int64_t{1} << 30);
    EXPECT_EQ(CFix31::FromDouble(0.5).ToIntRounded(), 1);
    EXPECT_EQ(CFix31::FromDouble(0.49).ToIntRounded(), 0);
    EXPECT_EQ(CFix31::FromDouble(-1.5).ToIntRounded(), -1);
    EXPECT_EQ(CFix31::FromInt(7).ToIntRounded(), 7);
}

} // namespace
