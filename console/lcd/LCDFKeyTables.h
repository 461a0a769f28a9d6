#pragma once

// Soft-key rows kept as data: each record puts one LCD soft-key commander
// at a position. A window's stream adds a row with WriteFKeyRecords.

#include "console/hmi/CHMIFKeyManager.h"

#include <cstdint>
#include <span>

class CHMILayoutBuilder;

struct SLCDFKeyRecord {
    std::uint8_t position;
    const char* label;
    CHMIFKeyCmdr::Callback callback;
    std::int32_t argument;
};

// The name-edit window's keys: INSERT, A/a, NUM, DELETE and CANCEL.
[[nodiscard]] std::span<const SLCDFKeyRecord> NameEditFKeyTable() noexcept;

// One AddLCDFKeyCmdrCmd per record, in table order.
void WriteFKeyRecords(CHMILayoutBuilder& builder, std::span<const SLCDFKeyRecord> records);
