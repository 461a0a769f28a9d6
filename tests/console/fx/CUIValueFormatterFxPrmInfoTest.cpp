/*
 * Tests the formatter that turns effect parameter values into short display texts. Each case looks
 * up a parameter record with FxParamRecord, binds it to a CUIValueFormatterFxPrmInfo, formats into
 * a 16-char buffer and compares the text. The cases cover choice lists, balance, frequency and
 * level tables, numbers with units and decimal exponents, and the standalone FormatFxNumber rule.
 * They also cover an unbound formatter, buffers too short for the text, and a sweep of every
 * 16-bit record just past both ends of its range.
 */
#include "console/fx/CUIValueFormatterFxPrmInfo.h"

#include "console/hmi/CHMITextFont.h"
#include "console/params/FxTypeTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

// The buffer is filled with 'X' first, so a terminator found by memchr can only have been written
// by Format.
std::string Text(const CUIValueFormatter& formatter, std::int32_t value)
{
    std::array<char, 16> buffer;
    buffer.fill('X');
    formatter.Format(value, buffer);
    EXPECT_NE(std::memchr(buffer.data(), '\0', buffer.size()), nullptr);
    return buffer.data();
}

struct SCase {
    std::int32_t value;
    const char* text;
};

// The texts of values of parameter n of an effect type.
void ExpectTexts(int type, int n, std::initializer_list<SCase> cases, int mode = 0)
{
    // Mode 0 is the default; the GEQ x1 PEQ records are read with mode 1. ASSERT_NE only leaves
    // this helper, so the calling test goes on.
    const SFxPrmInfo* info = FxParamRecord(type, n, mode);
    ASSERT_NE(info, nullptr);
    const CUIValueFormatterFxPrmInfo formatter(info);
    for (const SCase& c : cases) {
        // Names the type, parameter and value, so a failing EXPECT_EQ points at its case.
        SCOPED_TRACE(testing::Message() << "type " << type << " n " << n << " value " << c.value);
        EXPECT_EQ(Text(formatter, c.value), c.text);
    }
}

TEST(FxPrmInfoFormatterTest, Choices)
{
    // Values outside the choice list on either side print "---". Here 13 is the last valid choice
    // and 14 is one past it.
    ExpectTexts(11, 3, {{-1, "---"}, {14, "---"}, {13, " INF:1"}, {0, "1.00:1"}}); // CH STRIP x2 ratio
    ExpectTexts(10, 0, {{5, "---"}, {3, "Poly Mid"}, {0, "MonoVoice"}});          // P.SHIFTER mode 2..4
    ExpectTexts(11, 102, {{7, "30fps"}, {8, "---"}});                              // delay unit
}

TEST(FxPrmInfoFormatterTest, ChoicesOfGeqX1PeqBandsStopAtTheirMaximum)
{
    // The record is read with mode 1. Index 4 is the last choice, so 5 falls outside and prints
    // "---".
    const CUIValueFormatterFxPrmInfo formatter(FxParamRecord(12, 3, 1)); // band 1 type, 0..4
    EXPECT_EQ(Text(formatter, 4), "HPF1");
    EXPECT_EQ(Text(formatter, 5), "---");
}

TEST(FxPrmInfoFormatterTest, Balance)
{
    // 64 is the centre. Below it the text is L plus 64 - v (1 gives L63); above it, R plus v - 64
    // (127 gives R63, 65 gives R1).
    ExpectTexts(1, 14, {{1, "L63"}, {64, "C"}, {127, "R63"}, {65, "R1"}}); // St.REVERB "BAL"
}

TEST(FxPrmInfoFormatterTest, FrequencyAndLevelTables)
{
    // CH STRIP x2 band 1 frequency, DELAY x2 wet level.
    ExpectTexts(11, 27, {{140, "20.00k"}, {48, "100Hz"}, {88, "1.00k"}, {89, "1.06k"}, {141, "---"}, {-1, "---"}});
    // Level table: 0 is -Inf and 100 is 0 dB. Non-negative levels get a leading space where the
    // minus sign would go. 128 and -1 fall outside the table.
    ExpectTexts(3, 7, {{0, "-Inf dB"}, {100, " 0.0dB"}, {99, "-0.2dB"}, {127, " 6.0dB"}, {1, "-80.0dB"},
                       {128, "---"}, {-1, "---"}});
}

TEST(FxPrmInfoFormatterTest, NumbersWithUnitsAndExponents)
{
    // TIME is held in tenths, so 30 prints as 3.0s. SIZE has no decimals and a unit of m.
    ExpectTexts(1, 2, {{30, "3.0s"}, {1, "0.1s"}});                  // St.REVERB "TIME"
    ExpectTexts(1, 1, {{20, "20m"}});                                // St.REVERB "SIZE"
    ExpectTexts(3, 2, {{-5, "-0.5dB"}, {-360, "-36.0dB"}, {0, "0.0dB"}}); // DELAY x2 "GAIN"
    ExpectTexts(6, 3, {{-180, "-180\xB0"}, {0, "0\xB0"}});           // X.MOD DELAY "PHASE"
    // An exponent of 0 prints the whole value followed by its unit, with no decimal point.
    ExpectTexts(3, 19, {{200000, "200000us"}});                      // DELAY x2 "TIME" in microseconds
    // Q is held in hundredths: 300 gives 3.00, and 36 gets a leading zero, giving 0.36.
    ExpectTexts(12, 6, {{300, "3.00"}, {36, "0.36"}}, 1);            // GEQ x1 PEQ band 1 "Q"
    ExpectTexts(12, 5, {{20000, "20000Hz"}}, 1);                     // GEQ x1 PEQ band 1 "FREQ"
}

// The degree sign is one character of the LCD text font, not a byte sequence.
TEST(FxPrmInfoFormatterTest, DegreeSignIsOneFontCharacter)
{
    // The unit of the X.MOD DELAY PHASE record must be exactly one byte.
    const char* unit = FxParamRecord(6, 3, 0)->unit;
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(std::strlen(unit), 1u);
    const int code = static_cast<unsigned char>(unit[0]);
    EXPECT_EQ(code, 176);
    SGlyphDesc glyph;
    // The font must have a glyph for that code. The loop ORs the first bitmap byte of each row, so
    // at least one pixel there must be set.
    ASSERT_TRUE(HMITextFont().GetGlyph(code, glyph));
    int bits = 0;
    for (int row = 0; row < glyph.height; ++row) {
        bits |= glyph.bitmap[row * glyph.bytesPerRow];
    }
    EXPECT_NE(bits, 0);
}

TEST(FxPrmInfoFormatterTest, TableEntriesAsNumbers)
{
    // Here the table entry is printed as a number with the record's decimals: index 30 gives 3.6ms
    // and 124 gives 800.0ms.
    ExpectTexts(11, 6, {{30, "3.6ms"}, {0, "0.0ms"}, {124, "800.0ms"}}); // attack, one decimal
    ExpectTexts(11, 7, {{76, "500ms"}});                                 // release
    ExpectTexts(11, 28, {{60, "2.00"}, {30, "0.36"}, {96, "16.00"}});    // Q, two decimals
    // Frequencies switch precision with size: 0.01Hz, 1.00Hz, 10.0Hz, then 100Hz. 141 lies past
    // the table.
    ExpectTexts(8, 0, {{88, "10.0Hz"}, {1, "0.01Hz"}, {48, "1.00Hz"}, {128, "100Hz"}, {141, "---"}});
}

TEST(FxPrmInfoFormatterTest, NumberRule)
{
    struct SRule {
        std::int64_t number;
        int exponent;
        const char* text;
    };
    // A negative exponent places a decimal point, padding with leading zeros (5e-3 gives 0.005). A
    // positive exponent appends zeros (5e2 gives 500, -7e1 gives -70). The INT32_MIN rows check
    // that the most negative 32-bit value keeps its sign and every digit.
    const SRule rules[] = {
        {0, -1, "0.0"},     {-5, -1, "-0.5"},   {1350, -1, "135.0"}, {5, -3, "0.005"}, {-1005, -3, "-1.005"},
        {5, -2, "0.05"},    {5, 2, "500"},      {-7, 1, "-70"},      {42, 0, "42"},
        {INT32_MIN, -1, "-214748364.8"},        {INT32_MIN, 0, "-2147483648"},
    };
    for (const SRule& r : rules) {
        SCOPED_TRACE(testing::Message() << r.number << "e" << r.exponent);
        std::array<char, 16> buffer{};
        FormatFxNumber(buffer, r.number, r.exponent, nullptr);
        EXPECT_STREQ(buffer.data(), r.text);
    }
}

TEST(FxPrmInfoFormatterTest, UnboundAndShortBuffers)
{
    // With no record bound, GetPrmInfo is null and values print as plain decimals.
    const CUIValueFormatterFxPrmInfo unbound;
    EXPECT_EQ(unbound.GetPrmInfo(), nullptr);
    EXPECT_EQ(Text(unbound, -42), "-42");

    CUIValueFormatterFxPrmInfo level;
    level.SetPrmInfo(FxParamRecord(3, 7, 0));
    // A 4-char buffer keeps the first three characters of "-Inf dB" plus the terminator.
    std::array<char, 4> small;
    small.fill('X');
    level.Format(0, small);
    EXPECT_STREQ(small.data(), "-In");
    // A one-char buffer has room only for the terminator. The empty span that follows must be
    // accepted without any write.
    std::array<char, 1> one{'X'};
    level.Format(0, one);
    EXPECT_EQ(one[0], '\0');
    level.Format(0, std::span<char>());
}

// Every record of every type formats values in and just outside its range
// into a terminated text (the sanitizers watch the table reads).
TEST(FxPrmInfoFormatterTest, EveryRecordFormatsSafely)
{
    // Walks every type in both modes and every parameter of that type. Missing records and records
    // that are not 16-bit are skipped. Values run from minimum - 2 to maximum + 2, and each must
    // produce a non-empty terminated text.
    for (int type = 0; type < fx::kFxTypeCount; ++type) {
        for (int mode = 0; mode < 2; ++mode) {
            for (int n = 0; n < FxTypeParamCount(type); ++n) {
                const SFxPrmInfo* info = FxParamRecord(type, n, mode);
                if (info == nullptr || info->desc.type != kPrmTypeS16) {
                    continue;
                }
                SCOPED_TRACE(testing::Message() << "type " << type << " n " << n);
                const CUIValueFormatterFxPrmInfo formatter(info);
                for (std::int32_t v = info->desc.minimum - 2; v <= info->desc.maximum + 2; ++v) {
                    const std::string text = Text(formatter, v);
                    EXPECT_FALSE(text.empty());
                }
            }
        }
    }
}

} // namespace
