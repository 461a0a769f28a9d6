// The field converter against its fields taken one at a time, over every
// record table of the project and a few odd shapes: a plain copy is the file
// value, read signed where its range or block asks, clamped into its
// parameter's range and stored at the block's width (written back at the
// file's width on export); any other rule is what a converter of that one
// field does. Runs of copies must give exactly that, for random records and
// for every field at the edges of its width and range.

#include "console/params/PrmDescriptors.h"
#include "console/params/SPrmDesc.h"
#include "console/project/CXNPJFieldConv.h"
#include "console/project/XNPJFieldTable.h"
#include "console/runtime/BigEndian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using project::EFieldRule;
using project::SField;
using R = EFieldRule;

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kImageSize = 600;
constexpr std::size_t kImageAt = 8; // the block's place in the image, with room in front

struct STable {
    const char* path;
    std::span<const SField> fields;
    int block;
    int sub;
};

// Shapes no table has today: widths that differ between file and block, a
// three-byte value, gaps in the record and the block inside a row of copies,
// a constant and an export-only value between copies, copies that meet.
constexpr SField kOddShapes[] = {
    {0, 2, 0, R::kCopy, 8, 0, 1},
    {2, 1, 1, R::kCopy, 9, 0, 2},
    {3, 3, 4, R::kCopy, -1, 0, 4},
    {6, 1, 8, R::kCopy, 9, 0, 1},
    {7, 1, 10, R::kCopy, 10, 0, 1},
    {8, 1, 0, R::kConst, -1, 7, 1},
    {9, 1, 11, R::kCopy, 10, 0, -1},
    {10, 2, 12, R::kCopy, 8, 0, -2},
    {12, 2, 14, R::kExportOnly, -1, 0, 2},
    {14, 2, 16, R::kCopy, 8, 0, 2},
    {16, 4, 18, R::kCopy, 100, 0, 4},
    {20, 4, 22, R::kCopy, -1, 0, -4},
    {24, 1, 22, R::kCopy, 9, 0, 1},
};
constexpr SField kOddRules[] = {
    {0, 1, 0, R::kCopy, 34, 0, 1},
    {1, 1, 1, R::kFilterCode, -1, 0, -1, 1},
    {2, 2, 2, R::kCopy, 36, 0, 2},
    {4, 1, 1, R::kBool, -1, 0, 1},
    {5, 1, 4, R::kCopy, 9, 0, 1},
};

std::vector<STable> AllTables()
{
    constexpr std::array<int, 4> kStripBlocks = {prm::kBlockCh, prm::kBlockMain, prm::kBlockAux, prm::kBlockMtx};
    std::vector<STable> tables;
    for (const project::SStripRecord& record : project::StripRecords()) {
        for (std::size_t kind = 0; kind < kStripBlocks.size(); ++kind) {
            if ((record.kinds & (1u << kind)) == 0) {
                continue;
            }
            // Strip records clamp per list item: the sub-index picks the range.
            for (int sub = 0; sub < 8; ++sub) {
                tables.push_back({record.path, record.fields, kStripBlocks[kind], sub});
            }
        }
    }
    for (const project::SImageRecord& record : project::ImageRecords()) {
        tables.push_back({record.path, record.fields, record.block, 0});
    }
    tables.push_back({"odd shapes", kOddShapes, prm::kBlockCh, 0});
    tables.push_back({"odd shapes, system", kOddShapes, prm::kBlockSys, 0});
    tables.push_back({"odd rules", kOddRules, prm::kBlockCh, 0});
    return tables;
}

std::size_t RecordSize(std::span<const SField> fields)
{
    std::size_t size = 1;
    for (const SField& field : fields) {
        size = std::max<std::size_t>(size, std::size_t{field.at} + field.width);
    }
    return size;
}

// The record a section holds, made of the given bytes.
struct SSection {
    explicit SSection(const Bytes& bytes) : record(nullptr, "REC ", static_cast<std::uint32_t>(bytes.size()))
    {
        std::memcpy(record.GetRecord(), bytes.data(), bytes.size());
    }
    [[nodiscard]] Bytes Held() { return Bytes(record.GetRecord(), record.GetRecord() + record.GetRecordSize()); }
    CXNPJRecordPrm record;
};

const SPrmDesc* Range(const STable& table, const SField& field)
{
    return field.param < 0 ? nullptr : prm::GetBlockPrmDesc(table.block, field.param, table.sub);
}

bool Keeps(std::span<const SField> fields, const Bytes& record)
{
    for (const SField& field : fields) {
        if (field.rule == R::kFilterCode) {
            const int code = record[field.at];
            return field.alt == 0 ? code >= 1 && code <= 3 : code == 1;
        }
    }
    return false;
}

Bytes ImportOneByOne(const STable& table, const Bytes& record, Bytes image)
{
    std::uint8_t* base = image.data() + kImageAt;
    if (Keeps(table.fields, record)) {
        return image;
    }
    for (const SField& field : table.fields) {
        if (field.rule == R::kNoneFlag && record[field.at] != 0) {
            base[field.from] = 255;
            return image;
        }
    }
    SSection section(record);
    for (const SField& field : table.fields) {
        if (field.rule == R::kCopy) {
            const SPrmDesc* desc = Range(table, field);
            const bool isSigned = field.imageWidth < 0 || (desc != nullptr && desc->minimum < 0);
            std::int32_t value = big_endian::LoadValue(record.data() + field.at, field.width, isSigned);
            if (desc != nullptr) {
                value = std::clamp(value, desc->minimum, desc->maximum);
            }
            project::StoreHost(base + field.from, field.imageWidth, value);
        } else {
            project::CXNPJFieldConv one({&field, 1}, base, table.block, table.sub);
            one.Import(section.record);
        }
    }
    return image;
}

Bytes ExportOneByOne(const STable& table, const Bytes& record, Bytes image)
{
    SSection section(record);
    std::uint8_t* base = image.data() + kImageAt;
    for (const SField& field : table.fields) {
        if (field.rule == R::kCopy) {
            const std::int32_t value = project::LoadHost(base + field.from, field.imageWidth);
            big_endian::Store(section.record.GetRecord() + field.at, field.width, static_cast<std::uint32_t>(value));
        } else {
            project::CXNPJFieldConv one({&field, 1}, base, table.block, table.sub);
            one.Export(section.record);
        }
    }
    return section.Held();
}

Bytes Random(std::mt19937& random, std::size_t size)
{
    Bytes bytes(size);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

// The file values that matter for a field: the ends of its width, signed
// and unsigned, and of its range, with the values just outside.
std::vector<std::int64_t> EdgeValues(const STable& table, const SField& field)
{
    std::vector<std::int64_t> values = {
        0, 1, -1, 2, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, INT32_MAX, INT32_MIN, 44100, 48000, 9600};
    if (const SPrmDesc* desc = Range(table, field)) {
        for (const std::int64_t end : {std::int64_t{desc->minimum}, std::int64_t{desc->maximum}}) {
            values.insert(values.end(), {end - 1, end, end + 1});
        }
    }
    return values;
}

class CXNPJFieldConvTest : public ::testing::Test {
protected:
    // One record through the converter and through the fields one by one,
    // both ways, from the same image.
    void Check(const STable& table, project::CXNPJFieldConv& conv, Bytes& image, const Bytes& record)
    {
        const Bytes imported = ImportOneByOne(table, record, image);
        SSection in(record);
        conv.Import(in.record);
        ASSERT_EQ(image, imported) << "import of " << ::testing::PrintToString(record);

        const Bytes exported = ExportOneByOne(table, record, image);
        SSection out(record);
        conv.Export(out.record);
        ASSERT_EQ(out.Held(), exported) << "export of " << ::testing::PrintToString(record);
        ++m_checked;
    }

    std::mt19937 m_random{20261216};
    int m_checked = 0;
};

TEST_F(CXNPJFieldConvTest, EveryTableImportsAndExportsAsItsFieldsOneByOne)
{
    for (const STable& table : AllTables()) {
        SCOPED_TRACE(::testing::Message() << table.path << " block " << table.block << " sub " << table.sub);
        const std::size_t size = RecordSize(table.fields);
        Bytes image = Random(m_random, kImageSize);
        // One converter for the whole table, as a project keeps them.
        project::CXNPJFieldConv conv(table.fields, image.data() + kImageAt, table.block, table.sub);
        for (int n = 0; n < 20; ++n) {
            Check(table, conv, image, Random(m_random, size));
            if (HasFatalFailure()) {
                return;
            }
        }
        for (const std::uint8_t fill : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            std::fill(image.begin(), image.end(), fill);
            Check(table, conv, image, Bytes(size, fill));
        }
        for (const SField& field : table.fields) {
            for (const std::int64_t value : EdgeValues(table, field)) {
                Bytes record = Random(m_random, size);
                big_endian::Store(record.data() + field.at, field.width, static_cast<std::uint32_t>(value));
                Check(table, conv, image, record);
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }
    EXPECT_GT(m_checked, 10000);
}

// A one-byte field of a rule takes its bytes through a table laid when the
// program is built; the same rule on a two-byte field is worked out value by
// value. Both must agree on every byte, both ways.
TEST_F(CXNPJFieldConvTest, OneByteRulesAgreeWithTheRuleWorkedOutOnAWiderField)
{
    struct SRule {
        R rule;
        bool imports; // imports from the value as unsigned, as wide as the field
    };
    const SRule rules[] = {
        {R::kZero, true},
        {R::kSendPoint, true},
        {R::kFilterCode, true},
        {R::kLimit, true},
        {R::kBool, true},
        {R::kKeyInKind, true},
        {R::kOscMode, true},
        {R::kConfMode, true},
        {R::kMeterHold, true},
        {R::kMeterPeak, true},
        {R::kUiOrder, true},
        {R::kExportOnly, true},
        {R::kTimes10, false},
        {R::kNoneFlag, false},
        {R::kSampleRate, false},
        {R::kBaudRate, false},
        {R::kRatio, false},
        {R::kRecorderLink, false},
    };
    int checked = 0;
    for (const auto [rule, imports] : rules) {
        for (const std::int16_t alt : {0, 1, 4}) {
            for (const std::int8_t imageWidth : {1, -1}) {
                SCOPED_TRACE(::testing::Message() << "rule " << static_cast<int>(rule) << " alt " << alt
                                                  << " image width " << static_cast<int>(imageWidth));
                const SField narrow = {0, 1, 0, rule, -1, 3, imageWidth, alt};
                const SField wide = {0, 2, 0, rule, -1, 3, imageWidth, alt};
                for (int b = 0; b < 256; ++b) {
                    const auto byte = static_cast<std::uint8_t>(b);
                    std::array<std::uint8_t, 2> narrowImage = {0x5A, 0x5A};
                    std::array<std::uint8_t, 2> wideImage = narrowImage;
                    project::CXNPJFieldConv narrowConv({&narrow, 1}, narrowImage.data(), prm::kBlockCh, 0);
                    project::CXNPJFieldConv wideConv({&wide, 1}, wideImage.data(), prm::kBlockCh, 0);
                    // A filter code that keeps the record is read from the first byte.
                    if (imports && !Keeps({&narrow, 1}, Bytes{byte})) {
                        SSection narrowIn(Bytes{byte});
                        SSection wideIn(Bytes{0, byte});
                        narrowConv.Import(narrowIn.record);
                        wideConv.Import(wideIn.record);
                        ASSERT_EQ(narrowImage[0], wideImage[0]) << "import of " << b;
                    }

                    narrowImage[0] = byte;
                    wideImage[0] = byte;
                    SSection narrowOut(Bytes{0xA5});
                    SSection wideOut(Bytes{0xA5, 0xA5});
                    narrowConv.Export(narrowOut.record);
                    wideConv.Export(wideOut.record);
                    ASSERT_EQ(narrowOut.Held()[0], wideOut.Held()[1]) << "export of " << b;
                    ++checked;
                }
            }
        }
    }
    EXPECT_EQ(checked, 18 * 3 * 2 * 256);
}

} // namespace
