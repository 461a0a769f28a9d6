/*
 * Checks the conversions between numbered codes and the four-byte identifiers (kind, group, index,
 * 0) used for sources, patches and inserts, and the two-byte short identifiers. Hand-written
 * reference runs are converted both ways code by code, and boundary and out-of-range values are
 * checked one at a time. A final sweep compares every number from -300 to 599, and a large block
 * of identifiers, against the library's own range tables searched in order. Short identifiers are
 * widened to four bytes with group 0, so one check serves all four encodings.
 */
#include "console/project/XNPJIdCodes.h"

#include "console/project/XNPJIdCodeTable.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

using project::PortId;

// A run of codes and the reference of its first code; the index counts up.
struct SRefRun {
    // Codes first to last, both inclusive, map to consecutive indexes starting at `index` under
    // one kind and group; for example, run {0, 39, 4, 0, 0} gives code 5 the identifier (4, 0, 5,
    // 0).
    std::int32_t first;
    std::int32_t last;
    std::uint8_t kind;
    std::uint8_t group;
    std::uint8_t index;
};

// The reference tables as the port and patchbay records give them: source
// codes, input-port codes, output-port codes and port codes.
constexpr SRefRun kSourceRows[] = {
    {0, 6, 0, 2, 0},     {7, 14, 0, 3, 0},    {15, 18, 0, 4, 0},   {19, 20, 0, 6, 0},
    {21, 22, 0, 5, 0},   {23, 54, 0, 0, 0},   {55, 55, 3, 2, 0},   {56, 63, 3, 0, 0},
    {64, 65, 3, 1, 0},   {66, 67, 2, 2, 0},   {68, 107, 4, 0, 0},  {108, 147, 4, 1, 0},
    {148, 155, 1, 0, 0}, {156, 159, 1, 1, 0},
};
// Input-port codes, converted by the patch functions.
constexpr SRefRun kInputPortRows[] = {
    {0, 39, 4, 0, 0}, {40, 79, 4, 1, 0}, {80, 87, 1, 0, 0},   {88, 91, 1, 1, 0},
    {92, 93, 3, 1, 0}, {94, 101, 3, 0, 0}, {102, 103, 2, 2, 0},
};
// Output-port codes, converted by the insert functions.
constexpr SRefRun kOutputPortRows[] = {
    {0, 39, 4, 0, 0}, {40, 79, 4, 1, 0}, {80, 87, 1, 0, 0}, {88, 89, 2, 0, 0}, {90, 91, 2, 2, 0},
};
// Port references have no group byte.
constexpr SRefRun kPortRows[] = {
    {0, 31, 0, 0, 0}, {32, 33, 2, 0, 0}, {55, 55, 2, 0, 2}, {34, 41, 3, 0, 0}, {42, 49, 5, 0, 0}, {50, 53, 4, 0, 0},
};

template <typename Encode, typename Decode>
int CheckRows(std::span<const SRefRun> rows, Encode encode, Decode decode)
{
    int codes = 0;
    for (const SRefRun& row : rows) {
        for (std::int32_t code = row.first; code <= row.last; ++code, ++codes) {
            SCOPED_TRACE(code);
            // The index counts up from the run's start, and the sum is cut to a byte.
            const auto index = static_cast<std::uint8_t>(row.index + code - row.first);
            const PortId id{row.kind, row.group, index, 0};
            // Encoding must give the exact identifier, trailing zero byte included, and decoding
            // that identifier must give the code back.
            EXPECT_EQ(encode(code), id);
            EXPECT_EQ(decode(id.data()), code);
        }
    }
    // The count lets the caller confirm that each table covers the whole code range.
    return codes;
}

TEST(XNPJIdCodesTest, EveryCodeOfTheReferenceTablesBothWays)
{
    // The tables hold 160 sources (0 to 159), 104 input ports and 92 output ports; port codes skip
    // 54, so 0 to 55 gives 55.
    EXPECT_EQ(CheckRows(kSourceRows, project::EncodePortId, project::DecodePortId), 160);
    EXPECT_EQ(CheckRows(kInputPortRows, project::EncodePatchId, project::DecodePatchId), 104);
    EXPECT_EQ(CheckRows(kOutputPortRows, project::EncodeInsertId, project::DecodeInsertId), 92);
    const auto encodePort = [](std::int32_t code) {
        const project::ShortId id = project::EncodeShortId(code);
        // A short identifier has only a kind and an index, so the group and last byte are laid as
        // 0 to compare it with PortId.
        return PortId{id[0], 0, id[1], 0};
    };
    const auto decodePort = [](const std::uint8_t* id) {
        // Only bytes 0 and 2 go to the short decoder.
        const std::uint8_t ref[] = {id[0], id[2]};
        return project::DecodeShortId(ref);
    };
    EXPECT_EQ(CheckRows(kPortRows, encodePort, decodePort), 55);
    // Where the two descriptions differ, the older one holds: (3, 3, 0, 0)
    // reads as source 55 (both write (3, 2, 0, 0)), and an insert stored as
    // the console's connector 9 to 12 reads as 88 to 91.
    const std::uint8_t talkback[] = {3, 3, 0, 0};
    EXPECT_EQ(project::DecodePortId(talkback), 55);
    for (std::uint8_t i = 8; i < 12; ++i) {
        const std::uint8_t wide[] = {1, 0, i, 0};
        EXPECT_EQ(project::DecodeInsertId(wide), 80 + i);
    }
    // Gate key-in of input channel 5, input patched to ZIRA port B channel 1.
    EXPECT_EQ(project::EncodePortId(27), (PortId{0, 0, 4, 0}));
    EXPECT_EQ(project::EncodePatchId(40), (PortId{4, 1, 0, 0}));
}

TEST(XNPJIdCodesTest, PortIdentifiersEncodeAndDecodeEverySource)
{
    for (std::int32_t source = 0; source < 160; ++source) {
        SCOPED_TRACE(source);
        const PortId id = project::EncodePortId(source);
        // Every valid source gets a real kind, never kIdNone.
        EXPECT_NE(id[0], project::kIdNone);
        EXPECT_EQ(project::DecodePortId(id.data()), source);
    }
    EXPECT_EQ(project::EncodePortId(55), (PortId{3, 2, 0, 0}));
    EXPECT_EQ(project::EncodePortId(70), (PortId{4, 0, 2, 0}));
    // A value out of range on either side encodes as kind 255 followed by zeros.
    EXPECT_EQ(project::EncodePortId(-1), (PortId{255, 0, 0, 0}));
    EXPECT_EQ(project::EncodePortId(160), (PortId{255, 0, 0, 0}));
    const std::uint8_t talkback[] = {3, 3, 0, 0};
    EXPECT_EQ(project::DecodePortId(talkback), 55);
    const std::uint8_t beyond[] = {0, 0, 40, 0};
    // Kind 0, group 0 runs over indexes 0 to 31 in kSourceRows, so index 40 names no source.
    EXPECT_EQ(project::DecodePortId(beyond), -1);
}

TEST(XNPJIdCodesTest, ShortIdentifiers)
{
    for (std::int32_t source = 0; source < 56; ++source) {
        SCOPED_TRACE(source);
        const project::ShortId id = project::EncodeShortId(source);
        // Short codes run from 0 to 53 plus 55; 54 has no identifier and reads back as -1.
        const bool valid = source <= 53 || source == 55;
        EXPECT_EQ(project::DecodeShortId(id.data()), valid ? source : -1);
    }
    EXPECT_EQ(project::EncodeShortId(55), (project::ShortId{2, 2}));
    EXPECT_EQ(project::EncodeShortId(33), (project::ShortId{2, 1}));
    EXPECT_EQ(project::EncodeShortId(54), (project::ShortId{255, 0}));
}

TEST(XNPJIdCodesTest, PatchAndInsertIdentifiers)
{
    for (std::int32_t value = 0; value < 104; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(project::DecodePatchId(project::EncodePatchId(value).data()), value);
    }
    EXPECT_EQ(project::EncodePatchId(104), (PortId{255, 0, 0, 0}));
    // The patch decoder reports a missing identifier as 255, not -1.
    EXPECT_EQ(project::DecodePatchId(project::EncodePatchId(104).data()), 255);
    for (std::int32_t value = 0; value < 92; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(project::DecodeInsertId(project::EncodeInsertId(value).data()), value);
    }
    const std::uint8_t wide[] = {1, 0, 10, 0};
    // Index 10 lies in the 8 to 11 range that reads as 88 to 91, giving 90; index 12 lies past
    // that range.
    EXPECT_EQ(project::DecodeInsertId(wide), 90);
    const std::uint8_t outside[] = {1, 0, 12, 0};
    EXPECT_EQ(project::DecodeInsertId(outside), 255);
}

// Every identifier against the ranges searched in their order: the first
// range that holds a number gives its identifier, the first that holds an
// identifier gives its number.
TEST(XNPJIdCodesTest, EveryIdentifierAsTheRangesInTheirOrderGiveIt)
{
    using project::SIdRange;
    // One encoding under sweep: its range table, its converters, and the value decode returns when
    // no range matches (-1 for port and short, kIdNone for patch and insert).
    struct SEncoding {
        const char* name;
        std::span<const SIdRange> ranges;
        PortId (*encode)(std::int32_t);
        std::int32_t (*decode)(const std::uint8_t*);
        std::int32_t invalid;
    };
    const auto encodeShort = [](std::int32_t number) {
        const project::ShortId id = project::EncodeShortId(number);
        return PortId{id[0], 0, id[1], 0};
    };
    const auto decodeShort = [](const std::uint8_t* id) {
        const std::uint8_t ref[] = {id[0], id[2]};
        // A short identifier has no group, so any nonzero group decodes as invalid.
        return id[1] == 0 ? project::DecodeShortId(ref) : -1;
    };
    // The captureless lambdas convert to the plain function pointers that SEncoding holds.
    const SEncoding encodings[] = {
        {"port", project::PortIdRanges(), project::EncodePortId, project::DecodePortId, -1},
        {"short", project::ShortIdRanges(), encodeShort, decodeShort, -1},
        {"patch", project::PatchIdRanges(), project::EncodePatchId, project::DecodePatchId, project::kIdNone},
        {"insert", project::InsertIdRanges(), project::EncodeInsertId, project::DecodeInsertId, project::kIdNone},
    };
    for (const SEncoding& e : encodings) {
        SCOPED_TRACE(e.name);
        for (std::int32_t number = -300; number < 600; ++number) {
            PortId expected{project::kIdNone, 0, 0, 0};
            for (const SIdRange& range : e.ranges) {
                if (number >= range.first && number <= range.last) {
                    // The first range that holds the number wins, and the identifier's index is
                    // base plus the offset into that range.
                    expected = {range.kind, range.group, static_cast<std::uint8_t>(range.base + number - range.first), 0};
                    break;
                }
            }
            // ASSERT stops at the first mismatch, so one wrong range gives one message rather than
            // hundreds.
            ASSERT_EQ(e.encode(number), expected) << number;
        }
        // The kinds in use and beyond, and the top ones.
        std::vector<int> kinds = {127, 128, 254, 255};
        for (int kind = 0; kind < 16; ++kind) {
            kinds.push_back(kind);
        }
        // Kinds 0 to 15 plus 127, 128, 254 and 255, groups 0 to 11 and every index: 20 × 12 × 256
        // = 61440 identifiers per encoding.
        for (const int kind : kinds) {
            for (int group = 0; group < 12; ++group) {
                for (int index = 0; index < 256; ++index) {
                    std::int32_t expected = e.invalid;
                    for (const SIdRange& range : e.ranges) {
                        // Decoding is bounded by decodeCount rather than by first and last, so the
                        // identifiers a range reads are set apart from the ones it writes.
                        if (range.kind == kind && range.group == group && index >= range.base
                            && index < range.base + range.decodeCount) {
                            expected = range.first + index - range.base;
                            break;
                        }
                    }
                    const std::uint8_t id[] = {static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(group),
                                               static_cast<std::uint8_t>(index), 0};
                    ASSERT_EQ(e.decode(id), expected) << kind << " " << group << " " << index;
                }
            }
        }
    }
}

} // namespace
