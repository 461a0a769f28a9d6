/*
 * Tests for records that hold fixed-size tables: byte tables with a little-endian length word, bit
 * tables with a big-endian bit count, identifier tables, the information record, and names with an
 * optional extension byte. Each write test fills the record in an ExportRecord override and
 * compares WriteOne's section bytes with a hand-built section. Each read test feeds a section to
 * ReadOne and checks the result and the data left behind. Across these cases, stored tables longer
 * than the record are cut, shorter ones leave defaults in place, and a payload shorter than it
 * announces returns -1.
 */
#include "console/files/CXNPJBitTablePrm.h"
#include "console/files/CXNPJIdTablePrm.h"
#include "console/files/CXNPJInfoPrm.h"
#include "console/files/CXNPJNamePrm.h"
#include "console/files/CXNPJTablePrm.h"

#include "tests/console/files/FilesTestSupport.h"
#include "tests/console/files/SectionTestSupport.h"
#include "tests/console/files/XNPJTestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

using test::Bytes;
using test::Cat;
using test::ReadStream;
using test::Section;
using test::Text;

using test::ReadOne;
using test::WriteOne;

// The string spans the whole capacity from GetCount, so padding spaces are part of the compared
// text.
std::string NameText(CXNPJNamePrm& name)
{
    return std::string(name.GetData(), name.GetCount());
}

// ---- Byte tables ----------------------------------------------------------

TEST(CXNPJTablePrmTest, LengthWordIsLittleEndian)
{
    // WriteSection lays the defaults first; the bytes come from an export.
    struct Filled : CXNPJTablePrm<char> {
        using CXNPJTablePrm<char>::CXNPJTablePrm;
        // Fills every byte with consecutive letters, so a 16-byte table exports
        // "abcdefghijklmnop".
        void ExportRecord() override { std::iota(GetData(), GetData() + GetLength(), 'a'); }
    } filled(nullptr, 16, "SLOT");
    // A length of 16 is written low byte first as 0x10 0x00, ahead of the 16 exported bytes.
    EXPECT_EQ(WriteOne(filled), Section("SLOT", Cat({Bytes{0x10, 0x00}, Text("abcdefghijklmnop")})));
}

TEST(CXNPJTablePrmTest, LongerStoredTableIsCutAndTheNextSectionStillFound)
{
    // The stored table announces 20 bytes of 7, four more than this record holds.
    const Bytes file = Cat({Section("SLOT", Cat({Bytes{20, 0}, Bytes(20, 7)})), Section("NEXT", {})});
    ReadStream stream(file);
    CXNPJTablePrm<char> table(nullptr, 16, "SLOT");
    // Only 16 bytes fit; the four surplus bytes must still be consumed, or the NEXT section read
    // below would start inside them and fail.
    EXPECT_EQ(CXNPJPrm::ReadSection(table, *stream), 0);
    EXPECT_EQ(std::string(table.GetData(), 16), std::string(16, '\7'));
    test::WordsPrm<1> next(nullptr, "NEXT");
    EXPECT_EQ(CXNPJPrm::ReadSection(next, *stream), 0);
}

TEST(CXNPJTablePrmTest, ShortOrEmptyStoredTablesKeepDefaults)
{
    CXNPJTablePrm<char> table(nullptr, 4, "SLOT");
    // A length word of 0 loads nothing, so the table keeps its zero defaults and the trailing 9 9
    // are ignored.
    EXPECT_EQ(ReadOne(table, Section("SLOT", {0, 0, 9, 9})), 0);
    EXPECT_EQ(std::string(table.GetData(), 4), std::string(4, '\0'));
    // A length of 2 fills only the first two bytes with 9 (tab); the last two stay zero.
    EXPECT_EQ(ReadOne(table, Section("SLOT", {2, 0, 9, 9})), 0);
    EXPECT_EQ(std::string(table.GetData(), 4), std::string("\t\t\0\0", 4));
    // A payload shorter than its own length word says.
    EXPECT_EQ(ReadOne(table, Section("SLOT", {4, 0, 9})), -1);
}

TEST(CXNPJTablePrmTest, EmptyTableHasNoBuffer)
{
    // With zero capacity there is no buffer, the write is just the length word 0, and a stored
    // 5-byte table is skipped with success.
    CXNPJTablePrm<char> table(nullptr, 0, "SLOT");
    EXPECT_EQ(table.GetData(), nullptr);
    EXPECT_EQ(WriteOne(table), Section("SLOT", {0, 0}));
    EXPECT_EQ(ReadOne(table, Section("SLOT", {5, 0, 1, 2, 3, 4, 5})), 0);
}

// ---- Bit tables -----------------------------------------------------------

TEST(CXNPJBitTablePrmTest, CountIsBigEndian)
{
    struct Filled : CXNPJBitTablePrm {
        using CXNPJBitTablePrm::CXNPJBitTablePrm;
        void ExportRecord() override
        {
            (void)GetBitMap()->Set(0);
            (void)GetBitMap()->Set(31);
        }
    } bits(nullptr, 32, "CH  ");
    // The count 32 is written high byte first as 0x00 0x20. Bits are packed least significant
    // first within each byte, so bit 0 is 0x01 in byte 0 and bit 31 is 0x80 in byte 3.
    EXPECT_EQ(WriteOne(bits), Section("CH  ", {0x00, 0x20, 0x01, 0x00, 0x00, 0x80}));
}

TEST(CXNPJBitTablePrmTest, FewerStoredBitsLeaveTheRestClear)
{
    CXNPJBitTablePrm bits(nullptr, 32, "CH  ");
    // The count 0x000C is 12 bits, so only two stored bytes apply: 0xFF sets bits 0-7 and 0x0F
    // sets bits 8-11. The two trailing 0xFF are not applied.
    EXPECT_EQ(ReadOne(bits, Section("CH  ", {0x00, 0x0C, 0xFF, 0x0F, 0xFF, 0xFF})), 0);
    EXPECT_EQ(bits.GetData()[0], 0xFF);
    EXPECT_EQ(bits.GetData()[1], 0x0F);
    EXPECT_EQ(bits.GetData()[2], 0x00);
    EXPECT_EQ(bits.GetData()[3], 0x00);
    // 8 bits from the first byte plus 4 from the second make 12.
    EXPECT_EQ(bits.GetBitMap()->GetSetCount(), 12);
    EXPECT_FALSE(bits.GetBitMap()->Test(16));
}

TEST(CXNPJBitTablePrmTest, MoreStoredBitsAreCutAndZeroMeansNone)
{
    CXNPJBitTablePrm bits(nullptr, 3, "MAIN");
    // Eight stored bits in a 3-bit table: 0x05 sets bits 0 and 2, and the rest is cut.
    EXPECT_EQ(ReadOne(bits, Section("MAIN", {0x00, 0x08, 0x05, 0x00})), 0);
    EXPECT_TRUE(bits.GetBitMap()->Test(0));
    EXPECT_TRUE(bits.GetBitMap()->Test(2));
    // A count of 0 clears bits 0 and 2 from the previous read, so every read starts again from the
    // all-clear defaults. The trailing 0x07 is ignored.
    EXPECT_EQ(ReadOne(bits, Section("MAIN", {0x00, 0x00, 0x07})), 0);
    EXPECT_TRUE(bits.GetBitMap()->IsNoneSet()) << "defaults are all clear";
    // A count of 3 needs one data byte and none follows, so the read is short.
    EXPECT_EQ(ReadOne(bits, Section("MAIN", {0x00, 0x03})), -1);
}

TEST(CXNPJBitTablePrmTest, TenBitsWithTheFirstAndTheLastSet)
{
    struct Filled : CXNPJBitTablePrm {
        using CXNPJBitTablePrm::CXNPJBitTablePrm;
        void ExportRecord() override
        {
            SetBit(0, true);
            SetBit(9, true);
            SetBit(10, true); // beyond the table: ignored
        }
    } bits(nullptr, 10, "AUX ");
    // The count 10 is 0x00 0x0A. Bit 0 gives 0x01 in byte 0, and bit 9 is bit 1 of byte 1, giving
    // 0x02.
    EXPECT_EQ(WriteOne(bits), Section("AUX ", {0x00, 0x0A, 0x01, 0x02}));
    CXNPJBitTablePrm back(nullptr, 10, "AUX ");
    EXPECT_EQ(ReadOne(back, Section("AUX ", {0x00, 0x0A, 0x01, 0x02})), 0);
    EXPECT_TRUE(back.TestBit(0));
    EXPECT_TRUE(back.TestBit(9));
    EXPECT_FALSE(back.TestBit(1));
    EXPECT_FALSE(back.TestBit(10));
    back.SetBit(9, false);
    EXPECT_FALSE(back.TestBit(9));
}

// Bits taken from and given to places in one pass come out as SetBit and
// TestBit give them place by place: over set and clear bits alike, with more
// or fewer places than the table has bits, and from a table with none on.
TEST(CXNPJBitTablePrmTest, BitsFromAndIntoPlacesMatchOneByOne)
{
    // Each case fixes the table width, one source byte per place (nonzero means set), and the
    // table's starting bytes.
    struct SCase {
        std::uint16_t bits;
        std::vector<std::uint8_t> bytes; // one per place
        std::vector<std::uint8_t> before; // the table's bytes beforehand
    };
    const SCase cases[] = {
        {10, {1, 0, 7, 0, 0, 0, 0, 1, 0, 255}, {0x00, 0x00}},
        {10, {0, 0, 0, 1}, {0xFF, 0x03}},             // fewer places: the rest stays
        {3, {1, 1, 0, 1, 1, 1}, {0x04}},               // more places: cut
        {16, std::vector<std::uint8_t>(16, 0), {0xA5, 0x5A}},
        {12, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, {0x00, 0x00}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.bytes.size() << " places");
        // Rounds up to whole bytes: 10 bits take 2, 3 bits take 1, and 16 bits take 2.
        const std::uint32_t length = (c.bits + 7u) / 8u;
        // Copies the starting bytes and recounts, so the set count agrees with the bytes before
        // either path runs.
        const auto lay = [&c, length](CXNPJBitTablePrm& table) {
            std::copy_n(c.before.begin(), length, table.GetData());
            table.GetBitMap()->Recount();
        };
        std::vector<std::uint8_t> bytes = c.bytes;
        std::vector<std::uint8_t*> places;
        for (std::uint8_t& byte : bytes) {
            places.push_back(&byte);
        }
        CXNPJBitTablePrm one(nullptr, c.bits, "BITS");
        CXNPJBitTablePrm whole(nullptr, c.bits, "BITS");
        lay(one);
        lay(whole);
        // Only places within the table are applied, which mirrors the cut SetBitsFrom must make.
        for (std::size_t i = 0; i < std::min<std::size_t>(places.size(), c.bits); ++i) {
            one.SetBit(static_cast<std::int32_t>(i), *places[i] != 0);
        }
        // The one-pass path has to give the same bytes and the same set count as the bit-by-bit
        // path on the twin table.
        whole.SetBitsFrom(places);
        EXPECT_EQ(Bytes(whole.GetData(), whole.GetData() + length), Bytes(one.GetData(), one.GetData() + length));
        EXPECT_EQ(whole.GetBitMap()->GetSetCount(), one.GetBitMap()->GetSetCount());

        // Both buffers start at 9, so places past the table must be left untouched. In the 3-bit
        // case with six places, places 3-5 stay 9.
        std::vector<std::uint8_t> got(bytes.size(), 9);
        std::vector<std::uint8_t> expected(bytes.size(), 9);
        std::vector<std::uint8_t*> into;
        for (std::uint8_t& byte : got) {
            into.push_back(&byte);
        }
        for (std::size_t i = 0; i < std::min<std::size_t>(expected.size(), c.bits); ++i) {
            expected[i] = one.TestBit(static_cast<std::int32_t>(i)) ? 1 : 0;
        }
        whole.GetBitsInto(into);
        EXPECT_EQ(got, expected);
    }
    // A table whose bytes hold bits its count says are none answers 0, as
    // TestBit does.
    CXNPJBitTablePrm stale(nullptr, 8, "BITS");
    // The byte is written directly without Recount, so the bits are present while the set count
    // still says none.
    stale.GetData()[0] = 0xFF;
    std::uint8_t value = 9;
    std::uint8_t* place = &value;
    stale.GetBitsInto(std::span<std::uint8_t* const>(&place, 1));
    EXPECT_EQ(value, stale.TestBit(0) ? 1 : 0);
}

TEST(CXNPJTablePrmTest, ThreeBytesAfterTheirLittleEndianLength)
{
    struct Filled : CXNPJTablePrm<char> {
        using CXNPJTablePrm<char>::CXNPJTablePrm;
        void ExportRecord() override { std::iota(GetData(), GetData() + GetLength(), 'a'); }
    } filled(nullptr, 3, "SLOT");
    // Length 3 as 0x03 0x00, then 'a' 'b' 'c' as 0x61 0x62 0x63.
    EXPECT_EQ(WriteOne(filled), Section("SLOT", {0x03, 0x00, 0x61, 0x62, 0x63}));
}

// ---- Identifier tables ----------------------------------------------------

TEST(CXNPJIdTablePrmTest, EntriesAFileLeavesOutAreNone)
{
    // Three entries of four bytes each, twelve bytes in all.
    CXNPJIdTablePrm table(nullptr, "CH  ", 3);
    // One entry stored: the other two are none, not the first source.
    EXPECT_EQ(ReadOne(table, Section("CH  ", {0x00, 0x01, 0x04, 0x01, 0x00, 0x00})), 0);
    // The stored count 0x0001 brings the first entry 4 1 0 0. The remaining two entries start with
    // 255, and their other bytes are zero.
    EXPECT_EQ(Bytes(table.GetData(), table.GetData() + 12), (Bytes{4, 1, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0}));
    // A longer stored table is cut at the own count.
    EXPECT_EQ(ReadOne(table, Section("CH  ", Cat({Bytes{0x00, 0x04}, Bytes(16, 1)}))), 0);
    // Byte 8 starts the third entry, filled with 1 from the longer stored table.
    EXPECT_EQ(table.GetData()[8], 1);
}

// ---- Information ----------------------------------------------------------

TEST(CXNPJInfoPrmTest, WritesItsTextAndVersionRecord)
{
    struct Filled : CXNPJInfoPrm {
        using CXNPJInfoPrm::CXNPJInfoPrm;
        void ExportRecord() override
        {
            SetText("KQ-52JTX", 8);
            SetVersion(0x1500, 0x0102);
        }
    } info(nullptr);
    // The text length byte 8 comes first, then the text. Version 0x1500 and revision 0x0102
    // follow, each high byte first.
    EXPECT_EQ(WriteOne(info), Section("INFO", Cat({Bytes{8}, Text("KQ-52JTX"), Bytes{0x15, 0x00, 0x01, 0x02}})));
}

TEST(CXNPJInfoPrmTest, ReadsEveryLengthOfTextAndOfVersionRecord)
{
    struct SInfoCase {
        const char* name;
        Bytes payload;
        std::string text;
        std::uint16_t version;
        std::uint16_t revision;
    };
    const SInfoCase cases[] = {
        {"whole", Cat({Bytes{5}, Text("KQ-52"), Bytes{0x15, 0x00, 0x00, 0x07}}), "KQ-52", 0x1500, 7},
        {"2-byte record", Cat({Bytes{5}, Text("KQ-52"), Bytes{0x15, 0x00}}), "KQ-52", 0x1500, 0},
        {"1-byte record", Cat({Bytes{5}, Text("KQ-52"), Bytes{0x15}}), "KQ-52", 0x1500, 0},
        {"no record", Cat({Bytes{5}, Text("KQ-52")}), "KQ-52", 0, 0},
        {"longer record", Cat({Bytes{0}, Bytes{0x10, 0x0F, 0x00, 0x01, 0xEE}}), "", 0x100F, 1},
        {"255 characters", Cat({Bytes{255}, Bytes(255, 'K'), Bytes{0x01, 0x00}}), std::string(255, 'K'), 0x0100, 0},
    };
    for (const SInfoCase& c : cases) {
        SCOPED_TRACE(c.name);
        CXNPJInfoPrm info(nullptr);
        EXPECT_EQ(ReadOne(info, Section("INFO", c.payload)), 0);
        EXPECT_EQ(info.GetText(), c.text);
        EXPECT_EQ(info.GetVersion(), c.version);
        EXPECT_EQ(info.GetRevision(), c.revision);
    }
    CXNPJInfoPrm info(nullptr);
    // Six characters are announced but only two follow, so the read is short.
    EXPECT_EQ(ReadOne(info, Section("INFO", Cat({Bytes{6}, Text("KQ")}))), -1) << "text announced but missing";
}

// ---- Names ----------------------------------------------------------------

TEST(CXNPJNamePrmTest, ThreeCharactersOfSixArePaddedAndTheColourFollows)
{
    CXNPJNameExtPrm extension(nullptr);
    struct Filled : CXNPJNamePrm {
        using CXNPJNamePrm::CXNPJNamePrm;
        void ExportRecord() override
        {
            EXPECT_TRUE(SetText("CH1"));
            // Only the coloured twin was given an extension, so the plain one must check for null
            // before writing the colour.
            if (GetExtension() != nullptr) {
                GetExtension()->SetValue(5);
            }
        }
    } plain(nullptr, 6), coloured(nullptr, 6, &extension);
    // The capacity 6 comes first, then "CH1" padded with three spaces (0x20). The coloured variant
    // adds its extension value 5 after the padded name.
    EXPECT_EQ(WriteOne(plain), Section("NAME", {0x06, 0x43, 0x48, 0x31, 0x20, 0x20, 0x20}));
    EXPECT_EQ(WriteOne(coloured), Section("NAME", {0x06, 0x43, 0x48, 0x31, 0x20, 0x20, 0x20, 0x05}));
    CXNPJNamePrm none(nullptr, 0);
    // A name with zero capacity refuses any text.
    EXPECT_FALSE(none.SetText("X"));
}

TEST(CXNPJNamePrmTest, NameIsPaddedWithSpaces)
{
    struct Filled : CXNPJNamePrm {
        using CXNPJNamePrm::CXNPJNamePrm;
        void ExportRecord() override { CopyTextToName(*this, "ABCDE"); }
    } name(nullptr, 12);
    // CopyTextToName pads "ABCDE" with seven spaces to the 12-character capacity.
    EXPECT_EQ(WriteOne(name), Section("NAME", Cat({Bytes{0x0C}, Text("ABCDE"), Bytes(7, 0x20)})));

    CXNPJNamePrm back(nullptr, 12);
    // A stored length of 0 leaves the whole name as spaces.
    EXPECT_EQ(ReadOne(back, Section("NAME", {0})), 0);
    EXPECT_EQ(NameText(back), std::string(12, ' '));
    EXPECT_EQ(ReadOne(back, Section("NAME", Cat({Bytes{3}, Text("XYZ")}))), 0);
    EXPECT_EQ(NameText(back), "XYZ         ");
}

TEST(CXNPJNamePrmTest, TextCopiesStopAtNul)
{
    char text[6] = {};
    // Copying stops at the embedded NUL and pads the rest with spaces; a null source gives all
    // spaces.
    CopyNameToText(text, "AB\0CDE", 6);
    EXPECT_EQ(std::string(text, 6), "AB    ");
    CopyNameToText(text, nullptr, 6);
    EXPECT_EQ(std::string(text, 6), "      ");
}

// The expected extension is 0xFF whenever no extension byte is stored, which is the default after
// a read.
struct SExtCase {
    const char* name;
    Bytes payload;
    std::string text;
    std::uint8_t extension;
};

TEST(CXNPJNamePrmTest, ExtensionByteStandsBehindAllStoredCharacters)
{
    const SExtCase cases[] = {
        {"as written", Cat({Bytes{6}, Text("CH  01"), Bytes{0x21}}), "CH  01", 0x21},
        {"no extension stored", Cat({Bytes{6}, Text("CH  01")}), "CH  01", 0xFF},
        {"shorter stored name", Cat({Bytes{2}, Text("AB"), Bytes{0x05}}), "AB    ", 0x05},
        // The stored name is longer than this record: the extension is the
        // byte behind all twelve, not the seventh character.
        {"longer stored name", Cat({Bytes{12}, Text("ABCDEFGHIJKL"), Bytes{0x07}}), "ABCDEF", 0x07},
    };
    for (const SExtCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::JudgePrm judge;
        CXNPJNameExtPrm extension(nullptr);
        CXNPJNamePrm name(&judge, 6, &extension);
        EXPECT_EQ(ReadOne(name, Section("NAME", c.payload)), 0);
        EXPECT_EQ(NameText(name), c.text);
        EXPECT_EQ(extension.GetValue(), c.extension);
    }
}

TEST(CXNPJNamePrmTest, TheExtensionIsReadOnlyWhenAByteIsLeft)
{
    test::JudgePrm judge;
    CXNPJNameExtPrm extension(nullptr);
    CXNPJNamePrm name(&judge, 6, &extension);
    extension.SetValue(4);
    // Three of six characters and no extension byte: the text loads and the
    // extension keeps its default, whatever the root would say.
    EXPECT_EQ(ReadOne(name, Section("NAME", Cat({Bytes{3}, Text("ABC")}))), 0);
    EXPECT_EQ(NameText(name), "ABC   ");
    EXPECT_EQ(extension.GetValue(), 0xFF);
    // The zero count shows the missing extension byte was never handed to the judge as an absent
    // section.
    EXPECT_EQ(judge.asked, 0);
    // Characters announced but missing are a short read, not an absence.
    judge.forgiveAbsent = true;
    // Even with absences forgiven, three characters short of the six announced give -1.
    EXPECT_EQ(ReadOne(name, Section("NAME", Cat({Bytes{6}, Text("ABC")}))), -1);
}

TEST(CXNPJNamePrmTest, ExtensionIsWrittenBehindTheName)
{
    CXNPJNameExtPrm extension(nullptr);
    struct Filled : CXNPJNamePrm {
        using CXNPJNamePrm::CXNPJNamePrm;
        void ExportRecord() override
        {
            CopyTextToName(*this, "MUTE1");
            GetExtension()->SetValue(3);
        }
    } name(nullptr, 6, &extension);
    // "MUTE1" is padded to six characters with one space, and the extension byte 3 follows the
    // name.
    EXPECT_EQ(WriteOne(name), Section("NAME", Cat({Bytes{6}, Text("MUTE1 "), Bytes{3}})));
}

} // namespace
