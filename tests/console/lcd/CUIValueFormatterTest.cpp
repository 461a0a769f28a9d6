/*
 * Tests the value formatters, which write an int32 as text into a caller's char buffer and report,
 * through GetMaxWidth, the width of their widest possible text in a font. Text pre-fills its
 * buffer with 'X', so a formatter that writes no terminator fails instead of passing by luck, and
 * ExpectTexts runs table-driven cases tagged with their value. Further tests cover null-terminated
 * text lists, cutting text to short buffers, the shared formatter instances, and
 * CUIValueFormatterDlyTime. That formatter reads its unit from the system parameters and asks its
 * owning pane to redraw through a hook when that unit changes.
 */
#include "console/lcd/CUIValueFormatter.h"
#include "console/lcd/CUIValueFormatterObjects.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "console/hmi/CHMITextFont.h"
#include "console/lcd/CHMIGraphics.h"
#include "tests/console/params/SysPrmTestSupport.h"

namespace {

// Filling the buffer with 'X' first means the memchr check fails unless Format wrote a '\0'
// itself.
std::string Text(const CUIValueFormatter& formatter, std::int32_t value)
{
    std::array<char, 16> buffer;
    buffer.fill('X');
    formatter.Format(value, buffer);
    // Without a terminator, building the string from buffer.data() would read past the array.
    EXPECT_NE(std::memchr(buffer.data(), '\0', buffer.size()), nullptr);
    return buffer.data();
}

struct Case {
    std::int32_t value;
    const char* text;
};

void ExpectTexts(const CUIValueFormatter& formatter, std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        // The trace tags each failure with the value that caused it.
        SCOPED_TRACE(std::to_string(c.value));
        EXPECT_EQ(Text(formatter, c.value), c.text);
    }
}

TEST(ValueFormatterTest, Levels)
{
    // Tenths of a dB: -1000 and INT32_MIN both print -Inf, and values that are not negative get a
    // leading space (0 gives " 0.0dB").
    ExpectTexts(CUIValueFormatterLevel{},
        {{-999, "-99.9dB"}, {-1000, "-Inf dB"}, {0, " 0.0dB"}, {100, " 10.0dB"}, {-5, "-0.5dB"},
            {-2147483647 - 1, "-Inf dB"}});
    ExpectTexts(CUIValueFormatterLevelNU{}, {{-999, "-99.9"}, {-1000, "-Inf"}, {57, " 5.7"}});
    // Each raw step is 6 dB: -16 gives -96.0dB and 1 gives 6.0dB, while -17 is already -Inf.
    ExpectTexts(CUIValueFormatterOutATT{}, {{-17, "-Inf dB"}, {-16, "-96.0dB"}, {0, " 0.0dB"}, {1, " 6.0dB"}});
    ExpectTexts(CUIValueFormatterLevelOnly{}, {{-1000, "-Inf"}, {-999, "-99.9"}, {5, " 0.5"}, {123, "12.3"}});
    ExpectTexts(CUIValueFormatterDB{}, {{-12, "-12dB"}, {0, "0dB"}});
    ExpectTexts(CUIValueFormatter01DB{}, {{-125, "-12.5dB"}, {5, " 0.5dB"}, {100, "10.0dB"}});
}

TEST(ValueFormatterTest, Frequencies)
{
    // Below 1000 the value prints in Hz. From 1000 on it prints in kHz with two decimals,
    // truncated, so 1999 gives 1.99k.
    ExpectTexts(CUIValueFormatterFreq{}, {{999, "999Hz"}, {1000, "1.00k"}, {1999, "1.99k"}, {20000, "20.00k"}});
    // Freq3 rounds instead: 1235 gives 1.24k and 9995 gives 10.00k, while 12345 and up keep a
    // single decimal (12.3k).
    ExpectTexts(CUIValueFormatterFreq3{},
        {{999, "999"}, {1000, "1.00k"}, {1234, "1.23k"}, {1235, "1.24k"}, {9995, "10.00k"}, {12345, "12.3k"},
            {19950, "20.0k"}, {20000, "20.0k"}});
}

TEST(ValueFormatterTest, TimesQAndPan)
{
    ExpectTexts(CUIValueFormatterQ{}, {{141, "1.41"}, {5, "0.05"}, {1000, "10.00"}});
    ExpectTexts(CUIValueFormatterMsec{}, {{250, "250ms"}});
    ExpectTexts(CUIValueFormatter01ms{}, {{125, "12.5ms"}, {0, "0.0ms"}});
    // 64 is the centre. 65..127 read R1..R63, and 1 and 0 read L63 and L64.
    ExpectTexts(CUIValueFormatterPan{}, {{64, "C"}, {65, "R1"}, {127, "R63"}, {1, "L63"}, {0, "L64"}});
    ExpectTexts(CUIValueFormatterTimeMin{}, {{0, "OFF"}, {15, "15min"}});
    // Any nonzero value, even a negative one, reads ON.
    ExpectTexts(CUIValueFormatterOffOn{}, {{0, "OFF"}, {1, "ON"}, {-3, "ON"}});
    ExpectTexts(CUIValueFormatterBlank{}, {{42, ""}});
}

TEST(ValueFormatterTest, GainsShowTheInputSensitivity)
{
    // The shown sensitivity is -10 minus the value: -12 gives +2dBu and -72 gives +62dBu.
    ExpectTexts(CUIValueFormatterGainIB{}, {{-10, "0dBu"}, {-12, "+2dBu"}, {0, "-10dBu"}, {-72, "+62dBu"}});
    // For the stereo input it is 4 minus the value: 14 gives -10dBu.
    ExpectTexts(CUIValueFormatterGainStIn{}, {{4, "0dBu"}, {14, "-10dBu"}});
}

TEST(ValueFormatterTest, PaddedNumbers)
{
    // The value shown is the value plus one, right-aligned in three characters: -6 gives " -5".
    ExpectTexts(CUIValueFormatterUserLayer{}, {{0, "  1"}, {-6, " -5"}, {-1, "  0"}, {98, " 99"}});
    // Scenes are zero-padded to three characters with the sign included, so -5 gives "-05".
    ExpectTexts(CUIValueFormatterScene{}, {{0, "000"}, {7, "007"}, {-5, "-05"}, {299, "299"}});
}

TEST(ValueFormatterTest, Decimals)
{
    // The first argument limits the digits and point of the number, not counting the sign. When
    // the decimal form is too wide, the fraction is dropped: 12.34 would need five characters, so
    // 1234 prints "12".
    ExpectTexts(CUIValueFormatterDecimal{4, 2, "x"}, {{105, "1.05x"}, {1234, "12x"}, {999, "9.99x"}});
    ExpectTexts(CUIValueFormatterDecimal{4, 2}, {{105, "1.05"}, {-150, "-1.50"}, {-5, "-0.05"}});
    ExpectTexts(CUIValueFormatterDecimal{4, 0}, {{42, "42"}});
    // 100 would be "10.0", four characters against a limit of three, so it prints "10". -5 still
    // prints "-0.5" because the sign is not counted.
    ExpectTexts(CUIValueFormatterDecimal{3, 1}, {{0, "0.0"}, {99, "9.9"}, {100, "10"}, {999, "99"}, {-5, "-0.5"}});
    // 3125 would be "312.5", so it prints "312".
    ExpectTexts(CUIValueFormatterDecimal{4, 1, "ms"}, {{999, "99.9ms"}, {3125, "312ms"}, {10000, "1000ms"}});
    // -906 and below read -Inf, and -905 is the lowest value still shown as a number.
    ExpectTexts(CUIValueFormatterDBInf{4, 1}, {{-906, "-Inf"}, {-905, "-90.5"}, {-3, "-0.3"}, {0, "0.0"}});
}

TEST(ValueFormatterTest, TextLists)
{
    // The nullptr ends the list, so its count is 3.
    static constexpr const char* kTexts[] = {"A", "LONG", "MID", nullptr};
    const CUIValueFormatterStr list(kTexts);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetWidestIndex(), 1);
    // Indexes outside 0..count-1 give an empty string, and "LONG" at index 1 is the widest entry.
    ExpectTexts(list, {{-1, ""}, {0, "A"}, {2, "MID"}, {3, ""}});

    const CUIValueFormatterStrTable table(kTexts, 3);
    // The table variant prints "---" instead of an empty string for an index outside its count.
    ExpectTexts(table, {{-1, "---"}, {1, "LONG"}, {3, "---"}});

    const CUIValueFormatterStrOffset offset(kTexts, -2);
    // An offset of -2 maps value -2 to entry 0 and value 0 to entry 2. Value 1 reaches the
    // terminating nullptr and -3 falls before the list, so both give "".
    ExpectTexts(offset, {{-2, "A"}, {0, "MID"}, {1, ""}, {-3, ""}});
}

TEST(ValueFormatterTest, ListsOfMoreThan127TextsFormatEveryEntry)
{
    // The arrays are static so the c_str pointers outlive the formatter, and texts is
    // value-initialised, so entry 200 is the terminating nullptr. 200 entries is more than a
    // signed 8-bit count can hold.
    static std::array<std::string, 200> names;
    static std::array<const char*, 201> texts{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = "N" + std::to_string(i);
        texts[i] = names[i].c_str();
    }
    const CUIValueFormatterStr list(texts.data());
    EXPECT_EQ(list.GetCount(), 200);
    EXPECT_EQ(list.GetWidestIndex(), 100); // the first three-digit name
    ExpectTexts(list, {{150, "N150"}, {199, "N199"}, {200, ""}});
    SLCDFonts fonts;
    // The maximum width is the width of the widest entry itself.
    EXPECT_EQ(list.GetMaxWidth(fonts.font14pl), fonts.font14pl.GetStringWidth("N100"));
}

TEST(ValueFormatterTest, EmptyListHasNoEntriesAndTheFirstIndexAsWidest)
{
    static constexpr const char* kNone[] = {nullptr};
    const CUIValueFormatterStr list(kNone);
    EXPECT_EQ(list.GetCount(), 0);
    // With no entries, GetWidestIndex still answers 0, and Format writes an empty string.
    EXPECT_EQ(list.GetWidestIndex(), 0);
    EXPECT_EQ(Text(list, 0), "");
    EXPECT_EQ(list.GetMaxWidth(HMITextFont()), 0);
}

TEST(ValueFormatterTest, MaxWidthMeasuresTheWidestTextInTheGivenFont)
{
    SLCDFonts fonts;
    const CHMITextFont& font = fonts.font14pl;
    static constexpr const char* kTexts[] = {"NORMAL", "INVERT", nullptr};
    const CUIValueFormatterStr phase(kTexts);
    struct Row {
        const CUIValueFormatter* formatter;
        const char* widest;
    };
    const CUIValueFormatterLevel level;
    const CUIValueFormatterOutATT att;
    const CUIValueFormatterLevelNU levelNU;
    const CUIValueFormatterFreq freq;
    const CUIValueFormatterFreq3 freq3;
    const CUIValueFormatterQ q;
    const CUIValueFormatterMsec msec;
    const CUIValueFormatter01ms ms01;
    const CUIValueFormatterPan pan;
    const CUIValueFormatterGainStIn gain;
    const CUIValueFormatterOffOn offOn;
    const CUIValueFormatterTimeMin minutes;
    const CUIValueFormatterScene scene;
    const CUIValueFormatterDecimal decimal(4, 1, "ms");
    const CUIValueFormatterDBInf dbInf(4, 1);
    // Each row gives the string whose width in font14pl GetMaxWidth has to equal.
    const Row rows[] = {
        {&level, "-99.9dB"},
        {&att, "-99.9dB"},
        {&levelNU, "-99.9"},
        {&freq, "99.99k"},
        {&freq3, "20.0k"},
        {&q, "00.00"},
        {&msec, "0000ms"},
        {&ms01, "000.0ms"},
        {&pan, "R63"},
        {&gain, "+99dBu"},
        {&offOn, "OFF"},
        {&minutes, "999min"},
        {&scene, "000"},
        {&decimal, "1000ms"},
        {&dbInf, "1000"},
        {&phase, "NORMAL"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.widest);
        EXPECT_EQ(row.formatter->GetMaxWidth(font), font.GetStringWidth(row.widest));
        EXPECT_GT(row.formatter->GetMaxWidth(font), 0);
    }
    // A blank formatter takes no width at all.
    EXPECT_EQ(CUIValueFormatterBlank{}.GetMaxWidth(font), 0);
    static constexpr const char* kTable[] = {"X"};
    EXPECT_EQ(CUIValueFormatterStrTable(kTable, 1).GetMaxWidth(font), 0);
}

TEST(ValueFormatterTest, LongTextsAreCutToTheBuffer)
{
    const CUIValueFormatterLevel level;
    char small[4];
    std::memset(small, 'X', sizeof small);
    level.Format(-125, small);
    // A four-byte buffer keeps three characters and the terminator.
    EXPECT_STREQ(small, "-12");

    char one[1] = {'X'};
    level.Format(-125, one);
    // A one-byte buffer gets only the terminator.
    EXPECT_EQ(one[0], '\0');

    static constexpr const char* kTexts[] = {"PRE PHASE", nullptr};
    const CUIValueFormatterStr list(kTexts);
    char five[5];
    list.Format(0, five);
    EXPECT_STREQ(five, "PRE ");
    // UserLayer's "  1", cut to a two-byte span, keeps a single space.
    CUIValueFormatterUserLayer{}.Format(0, std::span<char>(five, 2));
    EXPECT_STREQ(five, " ");
    CUIValueFormatterBlank{}.Format(0, std::span<char>()); // an empty buffer is left alone
}

TEST(ValueFormatterTest, SharedListsKeepTheirCountsAndWidestEntries)
{
    const SUIValueFormatters& shared = UIValueFormatters();
    struct Row {
        const CUIValueFormatterStr* list;
        std::int32_t count;
        std::int32_t widest;
    };
    // Each row pairs a shared list with its entry count and the index of its widest entry.
    const Row rows[] = {{&shared.pickOff, 4, 3}, {&shared.pickOffShort, 4, 0}, {&shared.phase, 2, 0},
        {&shared.noteValues, 21, 1}, {&shared.filterTypes, 10, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.list->GetText(0));
        EXPECT_EQ(row.list->GetCount(), row.count);
        EXPECT_EQ(row.list->GetWidestIndex(), row.widest);
    }
    EXPECT_EQ(Text(shared.noteValues, 20), "1/1");
    EXPECT_EQ(Text(shared.delayFeet, 1234), "1234ft");
    EXPECT_EQ(Text(shared.seconds, 25), "2.5sec");
    EXPECT_EQ(Text(shared.faderLevel, -1000), "-Inf");
}

// The hook is registered as a plain function, so the record goes in a global vector that the
// fixture clears.
std::vector<CHMIPane*> g_redrawn;
void RecordRedraw(CHMIPane* pane) { g_redrawn.push_back(pane); }

class DlyTimeTest : public testing::Test, public test::CSysFixture {
protected:
    DlyTimeTest()
    {
        // The fixture installs the system parameters and the redraw hook. The destructor removes
        // both, so later tests do not see them.
        SetSysPrmRW(&sys);
        SetPrmPaneRedrawHook(RecordRedraw);
        g_redrawn.clear();
    }
    ~DlyTimeTest() override
    {
        SetPrmPaneRedrawHook(nullptr);
        SetSysPrmRW(nullptr);
    }
    // This writes system parameter 0x24, which the test below expects GetDelayUnit to read back.
    void Unit(int unit) { PutSys(0x24, unit); }
};

TEST_F(DlyTimeTest, TheDelayUnitChoosesTheText)
{
    const CUIValueFormatterDlyTime delay;
    struct Row {
        int unit;
        std::int32_t microseconds;
        const char* text;
        const char* label;
    };
    // Units 0 and 1 show milliseconds rounded to tenths (1049 gives 1.0ms and 1050 gives 1.1ms).
    // Unit 2 shows metres, 3 feet, 4, 6 and 7 frames, and -1 raw samples with the value printed
    // unchanged.
    const Row rows[] = {
        {0, 1000, "1.0ms", "TIME"},
        {0, 1049, "1.0ms", "TIME"},
        {0, 1050, "1.1ms", "TIME"},
        {2, 100000, "34.4m", "DISTANCE"},
        {3, 100000, "113ft", "DISTANCE"},
        {4, 1000000, "24F", "FRAME"},
        {6, 1000000, "30F", "FRAME"},
        {7, 400000, "12F", "FRAME"},
        {-1, 19200, "19200", "SAMPLE"},
        {1, 1000, "1.0ms", "TIME"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.unit) + " " + std::to_string(row.microseconds));
        Unit(row.unit);
        EXPECT_EQ(delay.GetDelayUnit(), row.unit);
        EXPECT_EQ(Text(delay, row.microseconds), row.text);
        EXPECT_STREQ(delay.GetUnitLabel(), row.label);
    }
    SLCDFonts fonts;
    // The width is measured while unit 1, from the last row, is still set.
    EXPECT_EQ(delay.GetMaxWidth(fonts.font14pl), fonts.font14pl.GetStringWidth("000.0ms"));
}

TEST_F(DlyTimeTest, ItsPaneRedrawsWhenTheUnitChanges)
{
    static int pane = 0;
    // The address of a static int serves only as an identity to compare with what the hook
    // records.
    CHMIPane* owner = reinterpret_cast<CHMIPane*>(&pane);
    const CUIValueFormatterDlyTime delay(owner);
    EXPECT_EQ(delay.GetAddress(), CUIValueFormatterDlyTime::kDelayUnit);
    Unit(2);
    service.Tick();
    // After a unit change and one service tick, the hook should have been called exactly once, for
    // the owner.
    EXPECT_EQ(g_redrawn, std::vector<CHMIPane*>{owner});
}

} // namespace
