/*
 * Checks the NB-70S slot validator on a table of ten-slot layouts. Each layout comes with the
 * error code and the two slot numbers the result should carry. The test then checks the message
 * built for each code. Code 0 means the layout is valid, and slot numbers count from 1.
 */
#include "app/dialogs/NB70SlotRules.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The one-letter aliases keep each ten-slot row of the table on one line.
constexpr std::uint8_t I = kZiraSlotAnalogIn;
constexpr std::uint8_t D = kZiraSlotDigitalIn;
constexpr std::uint8_t O = kZiraSlotAnalogOut;
constexpr std::uint8_t P = kZiraSlotDigitalOut;
constexpr std::uint8_t B = kZiraSlotEmpty;

TEST(NB70SlotRulesTest, ConfigurationsAreCheckedInTheRulesOrder)
{
    struct SCase {
        const char* name;
        std::array<std::uint8_t, kZiraNB70SSlotCount> slots;
        std::int32_t error;
        std::int32_t first;
        std::int32_t second;
    };
    // Slots pair up as 1-2, 3-4 and so on, and within a pair only input versus output matters.
    // "every slot filled" passes with a digital and an analog input paired, while "a mixed pair
    // further on" fails at slots 9 and 10, which hold out and in.
    const SCase cases[] = {
        {"in in, rest blank", {I, I, B, B, B, B, B, B, B, B}, 0, 0, 0},
        {"out out in in", {O, O, I, I, B, B, B, B, B, B}, 0, 0, 0},
        {"every slot filled", {D, I, I, D, P, O, O, P, B, B}, 0, 0, 0},
        {"slot 1 blank", {B, B, B, B, B, B, B, B, B, B}, 1, 0, 0},
        {"in then out", {I, O, B, B, B, B, B, B, B, B}, 2, 1, 2},
        {"in, blank, blank, digital in", {I, B, B, D, B, B, B, B, B, B}, 3, 3, 4},
        {"a mixed pair further on", {I, I, I, I, I, I, I, I, O, I}, 2, 9, 10},
        {"in in out out in in", {I, I, O, O, I, I, B, B, B, B}, 4, 0, 0},
        {"a blank pair between runs", {I, I, B, B, O, O, B, B, I, I}, 4, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SNB70SlotError error = ValidateNB70Slots(c.slots);
        EXPECT_EQ(error.error, c.error);
        EXPECT_EQ(error.first, c.first);
        EXPECT_EQ(error.second, c.second);
    }
}

TEST(NB70SlotRulesTest, EachErrorHasItsText)
{
    // A default error gives an empty text. The other texts take their slot numbers from the first
    // and second fields.
    EXPECT_EQ(NB70SlotErrorText({}), "");
    EXPECT_EQ(NB70SlotErrorText({1, 0, 0}), "NB-70S configuration error.\t\n\n- Never leave slot1 blank.\t");
    EXPECT_EQ(NB70SlotErrorText({2, 1, 2}),
              "NB-70S configuration error.\t\n\n- Module type (MX- or MY-) of slot1 and slot2 must match.\t");
    EXPECT_EQ(NB70SlotErrorText({3, 3, 4}),
              "NB-70S configuration error.\t\n\n- Never leave slot3 blank, if you want to use slot4.\t");
    EXPECT_EQ(NB70SlotErrorText({4, 0, 0}),
              "NB-70S configuration error.\t\n\n- Never insert output modules in the middle of input modules.\t\n"
              "- Never insert input modules in the middle of output modules.\t");
}

} // namespace
