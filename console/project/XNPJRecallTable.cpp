/*
 * Holds the scene recall and global recall filter records as constant arrays and hands each one
 * out as a span over static storage, so callers can read them for the whole run without copying.
 * The static asserts fix the counts the records need: 15 categories, 9 sections per table, 14
 * input values and 10 output values.
 */
#include "console/project/XNPJRecallRecords.h"

#include <iterator>

namespace project {

namespace {

// Entry i is the category bit carried by "FLT " record byte i+1, so byte 1 carries bit 1 and byte
// 2 carries bit 0.
constexpr std::uint8_t kCategoryOrder[] = {1, 0, 9, 2, 5, 6, 14, 7, 8, 3, 4, 10, 11, 12, 13};

// Bits run on from `at` across bytes: the 32 "CH  " bits fill info bytes 6 to 9, which is why
// "MAIN" starts at byte 10.
constexpr SXNPJRecallBits kRecallSections[] = {
    {"CH  ", 32, 6, false},
    {"MAIN", 3, 10, false},
    {"AUX ", 8, 11, false},
    {"MTX ", 4, 12, false},
    {"MGRP", 4, 13, false},
    {"DCA ", 4, 14, false},
    {"FX  ", 4, 15, false},
    {"GEQ ", 4, 16, false},
    {"XINS", 4, 17, false},
};

// One block byte per bit: "CH  " takes bytes 0 to 31 and "MAIN" takes 32 to 34, while a whole
// entry such as "FX  " uses byte 55 alone for all four bits.
constexpr SXNPJRecallBits kFilterSections[] = {
    {"CH  ", 32, 0, false},
    {"MAIN", 3, 32, false},
    {"AUX ", 8, 35, false},
    {"MTX ", 4, 43, false},
    {"MGRP", 4, 47, false},
    {"DCA ", 4, 51, false},
    {"FX  ", 4, 55, true},
    {"XINS", 4, 57, true},
    {"PBAY", 2, 58, false},
};

// The order is not monotonic: "CH  " record byte 7 maps to block byte 70, and byte 8 maps to 67.
constexpr std::uint16_t kInputValues[] = {60, 61, 62, 63, 64, 65, 66, 70, 67, 68, 71, 69, 72, 73};
constexpr std::uint16_t kOutputValues[] = {74, 75, 81, 76, 77, 79, 78, 82, 83, 80};

static_assert(std::size(kCategoryOrder) == 15 && std::size(kRecallSections) == 9 && std::size(kFilterSections) == 9);
static_assert(std::size(kInputValues) == 14 && std::size(kOutputValues) == 10);

} // namespace

std::span<const std::uint8_t> RecallCategoryOrder() noexcept { return kCategoryOrder; }
std::span<const SXNPJRecallBits> RecallSections() noexcept { return kRecallSections; }
std::span<const SXNPJRecallBits> GlobalFilterSections() noexcept { return kFilterSections; }
std::span<const std::uint16_t> GlobalFilterInputValues() noexcept { return kInputValues; }
std::span<const std::uint16_t> GlobalFilterOutputValues() noexcept { return kOutputValues; }

} // namespace project
