#pragma once

// Record converters as data: each record of a section is a row of fields,
// each field one value of the file record (big-endian) tied to a value of a
// console block, with the rule that turns one into the other and the
// parameter whose range clamps it on import.

#include <cstdint>
#include <span>

namespace project {

enum class EFieldRule : std::uint8_t {
    kCopy,         // the value as it is; import clamps into the parameter's range
    kExportOnly,   // written, never imported
    kConst,        // the default is written; nothing is imported
    kZero,         // written 0; import sets the image byte to 0
    kSendPoint,    // 0, 1, 2, 3 written as 0, 5, 6, 7
    kFilterCode,   // -3, -2, -1 written as 5, 6, 7; alt 1 for a key-in filter
    kRatio,        // ratio index written as the ratio x 100
    kLimit,        // imported when 0 to param, else alt
    kBool,         // imported 1 when 1, else 0
    kKeyInKind,    // imported 0 and 2 kept, else 1
    kOscMode,      // 0, 1, 2 written as 0, 2, 1
    kPortId,       // 16-bit source as a 4-byte port identifier
    kPortIdByte,   // byte source as a 4-byte port identifier
    kShortId,      // byte source as a 2-byte short identifier
    kPatchId,      // byte patch value as a 4-byte patch identifier
    kInsertId,     // byte insert destination as a 4-byte identifier
    kSampleRate,   // 0, 1 written as 48000, 44100
    kConfMode,     // 0..5 written as 0, 2, 3, 1, 4, 5
    kMeterHold,    // 4 written as 0, else value + 1
    kMeterPeak,    // 0..4 written as 1, 5, 6, 7, 8
    kTimes10,      // written x 10, imported (v + 9) / 10 with v signed
    kUiOrder,      // 0..7 written as 0, 7, 1, 2, 3, 4, 5, 6; negative as 255
    kBaudRate,     // baud-rate index written as the rate
    kNoneFlag,     // 255 when the byte is 255 (none); a set flag imports only that
    kRecorderMode, // external recorder mode as two bytes (mode, sub-mode)
    kRecorderLink, // 255 when the byte is 1; imported 1 when the rate bytes ask
};

struct SField {
    std::uint8_t at;    // offset in the file record
    std::uint8_t width; // bytes in the file record
    std::int16_t from;  // offset in the console block
    EFieldRule rule;
    std::int16_t param;     // clamping parameter, -1 none
    std::int32_t def;       // file value before reading
    std::int8_t imageWidth; // bytes in the block when no parameter says (negative: signed)
    std::int16_t alt = 0;
};

// A record: its fields and its parameter block (for the clamping ranges).
struct SRecordConv {
    const char* path; // place in the tree with list items left out
    std::span<const SField> fields;
    std::uint8_t block;
};

} // namespace project
