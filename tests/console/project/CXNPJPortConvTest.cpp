// An effect unit's "ALGO" record: code, count and values out in file order;
// in, at most the unit's 128 values, and from a chunk too short for its
// count the values before its end, the rest of the unit kept.

#include "console/params/FxTypeTable.h"
#include "console/project/CXNPJPortConv.h"
#include "tests/console/files/FilesTestSupport.h"
#include "tests/console/files/XNPJTestTree.h"

#include <gtest/gtest.h>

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

} // namespace
