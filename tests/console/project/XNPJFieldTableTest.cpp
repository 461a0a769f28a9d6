// The record tables against the records' documented defaults: every record
// laid to its defaults gives exactly the documented bytes, and every field
// lies inside its record.

#include "console/params/SPrmDesc.h"
#include "console/project/CXNPJFieldConv.h"
#include "console/project/XNPJFieldTable.h"
#include "tests/console/files/FilesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

using test::Bytes;

// Lays a record's defaults as the save does: first the record's own defaults, then each field's
// default from the table, read against a zeroed 512-byte scratch image. The record is `size`
// bytes, the length of the expected row, and every field must end within it.
Bytes Defaults(std::span<const project::SField> fields, int block, std::size_t size)
{
    CXNPJRecordPrm record(nullptr, "REC ", static_cast<std::uint32_t>(size));
    std::uint8_t scratch[512] = {};
    project::CXNPJFieldConv conv(fields, scratch, block, 0);
    record.SetDefaults();
    conv.Defaults(record);
    for (const project::SField& field : fields) {
        EXPECT_LE(std::size_t{field.at} + field.width, size) << "a field past the record's end";
    }
    return Bytes(record.GetRecord(), record.GetRecord() + size);
}

// A record path and its expected default bytes; the byte count sets the record size.
struct SDefaults {
    const char* path;
    Bytes bytes;
};

TEST(XNPJFieldTableTest, StripRecordsLayTheirDefaults)
{
    // These rows are shared by several paths, and the filter, send and key-in bytes are expected
    // alike under each path that uses them.
    const Bytes filter = {0x00, 0x00, 0x00, 0x00, 0x00, 0x50, 0x00, 0x47, 0x01, 0x00};
    const Bytes send = {0x01, 0x07, 0x80, 0x00, 0x40, 0x01};
    const Bytes keyInCommon = {0x00, 0x00, 0xFF, 0x00, 0x00, 0x00};
    const SDefaults cases[] = {
        {"LINK", {0x00}},
        {"COM ", {0, 0, 0, 0, 0, 0}},
        {"MST ", {0x80, 0x00, 0x40, 0x00}},
        {"MAIN", {0x01, 0x07, 0x80, 0x00, 0x40, 0x00, 0x32, 0x00, 0x00, 0x00}},
        {"FLT ", filter},
        {"GATE/FLT ", filter},
        {"COMP/FLT ", filter},
        {"EQ  /COM ", {0, 0, 0, 0}},
        {"EQ  /BAND", {0x01, 0x00, 0x00, 0x00, 0x03, 0xE8, 0x00, 0x47}},
        {"GATE/COM ", {0x00, 0x01, 0xFF, 0x00, 0x00, 0x00}},
        {"GATE/GATE", {0xFE, 0x0C, 0x80, 0x00, 0x00, 0x00, 0x01, 0xF4, 0x00, 0x64}},
        {"GATE/EXP ", {0xFF, 0x10, 0x00, 0xC8, 0x00, 0x0A, 0x00, 0x64, 0x02, 0x00}},
        {"GATE/DUCK", {0xFF, 0x10, 0xFF, 0x38, 0x03, 0xE8, 0x00, 0xFA, 0x03, 0xE8}},
        {"COMP/COM ", keyInCommon},
        {"LMT /COM ", keyInCommon},
        {"COMP/COMP", {0xFF, 0xB0, 0x00, 0xFA, 0x01, 0x2C, 0x00, 0xFA, 0x00, 0x00, 0x04, 0x00}},
        {"LMT /COMP", {0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x01, 0xF4, 0x00, 0x00, 0x04, 0x00}},
        {"AUXS/SEND", send},
        {"MTXS/SEND", send},
        {"DIR /SEND", send},
        {"DLY ", Bytes{0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"GRP /FDR ", {0x00, 0x00, 0x80, 0x00}},
    };
    // Each match of a row with a strip record counts once, so the total equals the record count
    // only when the rows cover every strip record.
    int checked = 0;
    for (const SDefaults& c : cases) {
        SCOPED_TRACE(c.path);
        for (const project::SStripRecord& record : project::StripRecords()) {
            if (std::string_view(record.path) == c.path) {
                // Strip records are laid with the channel block; the image records below use each
                // record's own block.
                EXPECT_EQ(Defaults(record.fields, prm::kBlockCh, c.bytes.size()), c.bytes);
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, static_cast<int>(project::StripRecords().size())) << "every strip record has its row";
}

TEST(XNPJFieldTableTest, MixRecordsLayTheirDefaults)
{
    const SDefaults cases[] = {
        {"MIX /SCN /OSC /COM ", {0x00, 0x00, 0xFF, 0x4C, 0x03, 0xE8}},
        {"MIX /SCN /TMP ", {0x03, 0xE8, 0x00, 0x00}},
        {"MIX /METR", {0x00, 0x00, 0x01, 0x00, 0x00, 0x08, 0x00, 0x00}},
        {"MIX /MON /COM ", {0x80, 0x00, 0x00, 0x02, 0x00, 0x00}},
        {"MIX /SCN /XINS/UNIT",
         {0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}},
        {"MIX /MON /DLY ", Bytes{0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"MIX /SCN /MGRP/GRP /COM ", {0x00}},
        {"MIX /SCN /DCA /GRP /COM ", {0x00, 0x00, 0x00, 0x00}},
        {"MIX /SCN /TB  /COM ", {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}},
        {"MIX /SCN /REC /CH  ", {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"MIX /MON /SOLO", {0x00, 0x00, 0x00, 0x01, 0x00, 0x00}},
        {"MIX /MON /DIM ", {0x00, 0x00, 0xFF, 0x38, 0x00, 0x00}},
        {"MIX /SCN /FX  /UNIT/COM ", {0x00, 0x00}},
        {"MIX /SCN /GEQ /UNIT/COM ", {0x00, 0x00}},
        {"MIX /SCN /FX  /UNIT/RACK/CH  /COM ", {0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"MIX /SCN /GEQ /UNIT/RACK/CH  /COM ", {0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const SDefaults& c : cases) {
        SCOPED_TRACE(c.path);
        bool found = false;
        for (const project::SImageRecord& record : project::ImageRecords()) {
            if (std::string_view(record.path) == c.path) {
                EXPECT_EQ(Defaults(record.fields, record.block, c.bytes.size()), c.bytes);
                found = true;
            }
        }
        // Each row's path must name an image record; image records without a row are not checked
        // here.
        EXPECT_TRUE(found);
    }
}

// A converter that says its defaults fill a record lays every byte of it:
// a write then lays them over whatever the record held, unzeroed. Each
// table record is tried at the size its fields span and one byte longer.
TEST(XNPJFieldTableTest, DefaultsThatFillTheRecordLeaveNothingOfWhatItHeld)
{
    // Field tables of both kinds are gathered so that one loop checks them all.
    std::vector<std::span<const project::SField>> tables;
    for (const project::SStripRecord& record : project::StripRecords()) {
        tables.push_back(record.fields);
    }
    for (const project::SImageRecord& record : project::ImageRecords()) {
        tables.push_back(record.fields);
    }
    int filled = 0;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        std::size_t spanned = 0;
        for (const project::SField& field : tables[t]) {
            // The spanned size is the largest field end, at + width.
            spanned = std::max<std::size_t>(spanned, std::size_t{field.at} + field.width);
        }
        for (const std::size_t size : {spanned, spanned + 1}) {
            SCOPED_TRACE(testing::Message() << "table " << t << ", size " << size);
            CXNPJRecordPrm record(nullptr, "REC ", static_cast<std::uint32_t>(size));
            std::uint8_t scratch[512] = {};
            project::CXNPJFieldConv conv(tables[t], scratch, prm::kBlockCh, 0);
            // No field default may fall outside the record at either size.
            EXPECT_TRUE(conv.DefaultsStayInRecord());
            if (!conv.DefaultsFillRecord(record)) {
                continue;
            }
            ++filled;
            // A record one byte longer than its fields leaves that byte unset, so the converter
            // must not claim to fill it.
            EXPECT_EQ(size, spanned) << "a byte past the fields cannot be filled";
            record.SetDefaults();
            conv.Defaults(record);
            const Bytes overZeros(record.GetRecord(), record.GetRecord() + size);
            // Laying the defaults again over 0xA5 in every byte must give the bytes laid over
            // zeros, proving a filling converter leaves nothing of the earlier content.
            std::fill_n(record.GetRecord(), size, std::uint8_t{0xA5});
            conv.Defaults(record);
            EXPECT_EQ(Bytes(record.GetRecord(), record.GetRecord() + size), overZeros);
        }
    }
    // Without at least one fill, the checks inside the loop would never run.
    EXPECT_GT(filled, 0) << "some records are filled by their defaults";
}

} // namespace
