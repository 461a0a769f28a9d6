/*
 * Pins down the parameter conversion helpers. It covers upgrading an older delay record,
 * default-filling a record through CPrmConv, and spreading an older recall record into the newer
 * element sets. It also covers applying value modes from a parameter descriptor and the unit
 * conversions the delay editors use. Each test builds its input bytes by hand and compares the
 * results byte for byte or value for value.
 */
#include "console/params/CPrmConv.h"
#include "console/params/PrmDelayUnits.h"
#include "console/params/PrmValueMode.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// The older delay layout as these tests build it: byte 0 holds the on flag, bytes 4 to 7 the
// microseconds in host byte order, and the rest stay zero.
std::array<std::uint8_t, 8> OldDelay(std::uint8_t on, std::int32_t us)
{
    std::array<std::uint8_t, 8> older{};
    older[0] = on;
    std::memcpy(older.data() + 4, &us, 4);
    return older;
}

// Samples come from microseconds times the rate: 100000 µs is 4800 samples at 48 kHz and 4410 at
// 44.1 kHz. SetDefaults clears the stale 99 and sets on to 1.
TEST(PrmConvMixDelay, DefaultsAndConversionAtBothRates)
{
    _SMixDelayPrm record{};
    record.samples = 99;
    CPrmConvMixDelayPrm conv(&record);
    conv.SetDefaults();
    EXPECT_EQ(record.on, 1);
    EXPECT_EQ(record.microseconds, 0);
    EXPECT_EQ(record.samples, 0);

    const auto older = OldDelay(1, 100000);
    conv.ConvertDelay(older.data(), prm::kRate48k);
    EXPECT_EQ(record.on, 1);
    EXPECT_EQ(record.microseconds, 100000);
    EXPECT_EQ(record.samples, 4800);
    conv.ConvertDelay(older.data(), prm::kRate44k1);
    EXPECT_EQ(record.samples, 4410);
}

// The generic CPrmConv<T>::SetDefaults zeroes every byte of the record.
TEST(PrmConvBase, TemplateDefaultsZeroTheRecord)
{
    std::array<std::uint8_t, 5> record{1, 2, 3, 4, 5};
    struct S5 {
        std::uint8_t b[5];
    };
    CPrmConv<S5> conv(reinterpret_cast<S5*>(record.data()));
    conv.SetDefaults();
    EXPECT_EQ(record, (std::array<std::uint8_t, 5>{}));
}

// Bytes 0 to 2 are copied, and target byte 3 keeps its 0xAB. The flag bits in older bytes 4 and 5
// fill sections from byte 6 on. Bits 2 and 6 are set here, so bytes 12 to 17, whose bits are
// clear, end up 0.
TEST(ConvertRecallRecord, SectionsFillTheirElementSets)
{
    const std::array<std::uint8_t, 6> older{0x11, 0x22, 0x33, 0x99, (1 << 2) | (1 << 6), 0x00};
    std::array<std::uint8_t, 18> target{};
    target.fill(0xAB);
    ConvertRecallRecord(target.data(), older.data());
    const std::array<std::uint8_t, 18> expected{0x11, 0x22, 0x33, 0xAB, 0x44, 0x00, 0xFF, 0xFF, 0xFF,
                                                0xFF, 0x00, 0xFF, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(target, expected);
}

// Each case sets one flag bit, with bit/8 choosing the older byte and bit%8 the bit within it. For
// example, bit 14 sets older[5] to 0x40 and yields 0x0F at target byte 12, with bytes 6 to 17
// otherwise 0.
TEST(ConvertRecallRecord, EverySectionRow)
{
    struct Case {
        int bit;
        int byte;
        std::uint8_t value;
    };
    const Case cases[] = {{5, 10, 0x07}, {14, 12, 0x0F}, {7, 13, 0x0F}, {8, 14, 0x0F},
                          {10, 15, 0x0F}, {11, 16, 0x0F}, {12, 17, 0x0F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        std::array<std::uint8_t, 6> older{};
        older[4 + c.bit / 8] = static_cast<std::uint8_t>(1 << (c.bit % 8));
        std::array<std::uint8_t, 18> target{};
        ConvertRecallRecord(target.data(), older.data());
        for (int i = 6; i < 18; ++i) {
            EXPECT_EQ(target[i], i == c.byte ? c.value : 0) << i;
        }
    }
}

// The descriptor holds minimum -480, maximum 240 and default 7. Check mode replaces the
// out-of-range 300 with the default and answers false. It keeps -480, since the bounds are
// inclusive, and a null descriptor is accepted.
TEST(ApplyPrmValueMode, DefaultCheckAndByteOrder)
{
    const SPrmDesc desc{-480, 240, 7, kPrmTypeS16, 1};
    std::int16_t member = 0;
    EXPECT_TRUE(ApplyPrmValueMode(kPrmModeDefault, &desc, &member));
    EXPECT_EQ(member, 7);
    member = 300;
    EXPECT_FALSE(ApplyPrmValueMode(kPrmModeCheck, &desc, &member));
    EXPECT_EQ(member, 7);
    member = -480;
    EXPECT_TRUE(ApplyPrmValueMode(kPrmModeCheck, &desc, &member));
    EXPECT_EQ(member, -480);
    EXPECT_TRUE(ApplyPrmValueMode(kPrmModeDefault, nullptr, &member));
}

// For each type, ToBE rewrites the value as big-endian bytes over the type's width (S16 -2 becomes
// FF FE), and GetTypedValueBE reads it back. FromBE then restores the native form.
TEST(ApplyPrmValueMode, ModeThreeUndoesModeTwoForEveryType)
{
    struct Case {
        std::int16_t type;
        std::int32_t value;
        std::array<std::uint8_t, 4> bigEndian;
    };
    const Case cases[] = {
        {kPrmTypeS8, -5, {0xFB, 0, 0, 0}},
        {kPrmTypeU8, 200, {0xC8, 0, 0, 0}},
        {kPrmTypeS16, -2, {0xFF, 0xFE, 0, 0}},
        {kPrmTypeU16, 0x1234, {0x12, 0x34, 0, 0}},
        {kPrmTypeS32, 0x01020304, {1, 2, 3, 4}},
        {kPrmTypeS32Halves, 0x01020304, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The full 32-bit range, so no case value is out of bounds.
        const SPrmDesc desc{-2147483647 - 1, 2147483647, 0, c.type, 1};
        std::array<std::uint8_t, 4> member{};
        SetTypedValue(&desc, member.data(), c.value);
        const int width = PrmValueWidth(&desc);
        ASSERT_TRUE(ApplyPrmValueMode(kPrmModeToBE, &desc, member.data()));
        EXPECT_EQ(0, std::memcmp(member.data(), c.bigEndian.data(), static_cast<size_t>(width)));
        EXPECT_EQ(GetTypedValueBE(&desc, member.data()), c.value);
        ASSERT_TRUE(ApplyPrmValueMode(kPrmModeFromBE, &desc, member.data()));
        EXPECT_EQ(GetTypedValue(&desc, member.data()), c.value);
    }
}

// These pairs round-trip: 1 frame and 33333 µs at 3000, 1 foot and 887 µs, 10 decimetres and 2910
// µs, and 17640 samples and 400000 µs at 44.1 kHz. 12345 µs gives 123 tenths of a millisecond,
// with the remainder dropped, and 19200 is the sample maximum at 48 kHz.
TEST(DelayUnits, ConversionsOfTheEditors)
{
    EXPECT_EQ(prm::FramesFromMicroseconds(33333, 3000), 1);
    EXPECT_EQ(prm::MicrosecondsFromFeet(1), 887);
    EXPECT_EQ(prm::MicrosecondsFromDecimetres(10), 2910);
    EXPECT_EQ(prm::MicrosecondsFromFrames(1, 3000), 33333);
    EXPECT_EQ(prm::FeetFromMicroseconds(887), 1);
    EXPECT_EQ(prm::DecimetresFromMicroseconds(2910), 10);
    EXPECT_EQ(prm::TenthMsFromMicroseconds(12345), 123);
    EXPECT_EQ(prm::SamplesFromMicroseconds(400000, prm::kRate44k1), 17640);
    EXPECT_EQ(prm::MicrosecondsFromSamples(17640, prm::kRate44k1), 400000);
    EXPECT_EQ(prm::MicrosecondsFromSamples(4800, prm::kRate48k), 100000);
    EXPECT_EQ(prm::MaxDelaySamples(prm::kRate48k), 19200);
}

} // namespace
