// An effect unit's "ALGO" record: code, count and values out in file order;
// in, at most the unit's 128 values, and from a chunk too short for its
// count the values before its end, the rest of the unit kept.

#include "console/files/CXNPJMixPortChPrm.h"
#include "console/params/FxTypeTable.h"
#include "console/params/PrmDescriptors.h"
#include "console/project/CXNPJPortConv.h"
#include "tests/console/files/FilesTestSupport.h"
#include "tests/console/files/XNPJTestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

using project::CXNPJAlgoPrm;
using test::Bytes;
using test::Cat;
using test::Section;
using test::U16;

constexpr std::size_t kUnitSize = CXNPJAlgoPrm::kValuesOffset + 2 * CXNPJAlgoPrm::kValueCount;

using Unit = std::array<std::uint8_t, kUnitSize>;

// A unit whose every byte says its place, so that a value left alone shows.
Unit Numbered()
{
    Unit unit{};
    for (std::size_t i = 0; i < unit.size(); ++i) {
        unit[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return unit;
}

std::uint16_t ValueAt(const Unit& unit, int i)
{
    const std::size_t at = CXNPJAlgoPrm::kValuesOffset + 2 * static_cast<std::size_t>(i);
    return static_cast<std::uint16_t>(unit[at] | unit[at + 1] << 8);
}

Bytes Values(int from, int count)
{
    Bytes bytes;
    for (int i = from; i < from + count; ++i) {
        const Bytes word = U16(static_cast<std::uint16_t>(0x1000 + i));
        bytes.insert(bytes.end(), word.begin(), word.end());
    }
    return bytes;
}

TEST(CXNPJAlgoPrmTest, WritesCodeCountAndTheUnitsValues)
{
    test::JudgePrm judge;
    Unit unit = Numbered();
    unit[CXNPJAlgoPrm::kAlgorithmOffset] = 3;
    unit[CXNPJAlgoPrm::kAlgorithmOffset + 1] = 0;
    CXNPJAlgoPrm algo(&judge, unit.data(), false);
    CDataStreamBuffer stream;
    ASSERT_TRUE(stream.BeginWrite());
    ASSERT_TRUE(CXNPJPrm::WriteSection(algo, stream));

    const int count = FxTypeParamCount(3);
    ASSERT_GT(count, 0);
    Bytes values;
    for (int i = 0; i < count; ++i) {
        const Bytes word = U16(ValueAt(unit, i));
        values.insert(values.end(), word.begin(), word.end());
    }
    EXPECT_EQ(test::Written(stream), Section("ALGO", Cat({U16(3), U16(static_cast<std::uint16_t>(count)), values})));
}

TEST(CXNPJAlgoPrmTest, ReadsTheValuesTheChunkHolds)
{
    struct SCase {
        const char* name;
        std::uint16_t count;
        Bytes values;
        int landed; // values taken from the file; the unit keeps the rest
        bool done;
    };
    const Bytes halfValue = {0x55};
    const SCase cases[] = {
        {"none", 0, {}, 0, true},
        {"five", 5, Values(0, 5), 5, true},
        {"all 128", 128, Values(0, 128), 128, true},
        {"more than the unit holds", 130, Values(0, 130), 128, true},
        {"three of ten", 10, Values(0, 3), 3, false},
        {"three and a half of ten", 10, Cat({Values(0, 3), halfValue}), 3, false},
        {"127 of 200", 200, Values(0, 127), 127, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::JudgePrm judge;
        Unit unit = Numbered();
        const Unit before = unit;
        CXNPJAlgoPrm algo(&judge, unit.data(), false);
        test::ReadStream in(Section("ALGO", Cat({U16(4), U16(c.count), c.values})));
        const std::int32_t result = CXNPJPrm::ReadSection(algo, *in);
        EXPECT_EQ(result == 0, c.done) << result;
        EXPECT_EQ(unit[CXNPJAlgoPrm::kAlgorithmOffset], 4);
        for (int i = 0; i < CXNPJAlgoPrm::kValueCount; ++i) {
            const std::uint16_t expected = i < c.landed ? static_cast<std::uint16_t>(0x1000 + i) : ValueAt(before, i);
            ASSERT_EQ(ValueAt(unit, i), expected) << "value " << i;
        }
    }
}

// An input port's settings land clamped into the ranges of its type's
// parameters: gain, pad and phantom for a console XLR or ZIRA input, the
// sensitivity alone for a TRS or RCA input; the converter finds them once.
TEST(CXNPJInPortConvTest, SettingsLandClampedIntoTheirTypesRanges)
{
    struct SType {
        std::uint8_t type;
        std::array<int, 3> params; // -1: not taken
        int (*value)(std::int8_t gain);
    };
    const SType types[] = {
        {3, {11, 12, 13}, [](std::int8_t gain) { return -gain - 10; }},
        {1, {1, 2, 3}, [](std::int8_t gain) { return -gain - 10; }},
        {5, {17, -1, -1}, [](std::int8_t gain) { return 4 - gain; }},
    };
    const std::uint8_t values[] = {0x00, 0x01, 0x02, 0x7F, 0x80, 0xC0, 0xF6, 0xFF};
    for (const SType& t : types) {
        SCOPED_TRACE(static_cast<int>(t.type));
        std::uint8_t entry[16] = {};
        CXNPJMixInPortChPrm section(nullptr);
        project::CXNPJInPortConv conv(entry, t.type);
        section.SetConverter(&conv);
        for (const std::uint8_t gain : values) {
            for (const std::uint8_t other : values) {
                std::fill(std::begin(entry), std::end(entry), std::uint8_t{0xEE});
                test::ReadStream in(Section("CH  ", Bytes{1, 3, gain, other, other}));
                ASSERT_EQ(CXNPJPrm::ReadSection(section, *in), 0);
                const int read[] = {t.value(static_cast<std::int8_t>(gain)), other, other};
                for (std::size_t i = 0; i < t.params.size(); ++i) {
                    std::uint8_t expected = 0xEE;
                    if (t.params[i] >= 0) {
                        const SPrmDesc* desc = prm::GetBlockPrmDesc(prm::kBlockInPort, t.params[i], 0);
                        ASSERT_NE(desc, nullptr);
                        expected = static_cast<std::uint8_t>(std::clamp(read[i], desc->minimum, desc->maximum));
                    }
                    EXPECT_EQ(entry[1 + i], expected) << "setting " << i << " from " << int{gain} << ", " << int{other};
                }
            }
        }
    }
}

} // namespace
