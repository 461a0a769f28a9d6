/*
 * Holds the user block's value records and permit category tables as constant arrays and returns
 * each one as a span over static storage. A converter walks a table entry by entry, moving `width`
 * bytes between file record offset `at` and user record byte `to` through user parameter `param`
 * and element `element`. The static asserts pin the counts of the input, output, layer and
 * category tables that the file records rely on.
 */
#include "console/project/XNPJUserRecords.h"

#include <iterator>

namespace project {

namespace {

// Element follows the record byte, not the file order: file byte 7 lands on record byte 81 as
// element 10, while file byte 8 lands on 78 as element 7.
constexpr SXNPJUserValue kInputPermits[] = {
    {0, 1, 71, 5, 0},
    {1, 1, 72, 5, 1},
    {2, 1, 73, 5, 2},
    {3, 1, 74, 5, 3},
    {4, 1, 75, 5, 4},
    {5, 1, 76, 5, 5},
    {6, 1, 77, 5, 6},
    {7, 1, 81, 5, 10},
    {8, 1, 78, 5, 7},
    {9, 1, 79, 5, 8},
    {10, 1, 82, 5, 11},
    {11, 1, 80, 5, 9},
    {12, 1, 83, 5, 12},
    {13, 1, 84, 5, 13},
};
// Same reordering for outputs: file byte 2 is element 8 at record byte 93, and bytes 3 to 6 return
// to elements 2 to 5.
constexpr SXNPJUserValue kOutputPermits[] = {
    {0, 1, 85, 6, 0},
    {1, 1, 86, 6, 1},
    {2, 1, 93, 6, 8},
    {3, 1, 87, 6, 2},
    {4, 1, 88, 6, 3},
    {5, 1, 90, 6, 5},
    {6, 1, 89, 6, 4},
    {7, 1, 92, 6, 7},
    {8, 1, 94, 6, 9},
    {9, 1, 91, 6, 6},
};
// Bytes 5 and 6 both stand for record byte 112 (element 3).
constexpr SXNPJUserValue kOtherPermits[] = {
    {0, 1, 109, 12, 0},
    {1, 1, 110, 12, 1},
    {2, 1, 111, 12, 2},
    {3, 1, 113, 12, 4},
    {4, 1, 114, 12, 5},
    {7, 1, 115, 12, 6},
    {8, 1, 116, 12, 7},
    {9, 1, 117, 12, 8},
    {10, 1, 118, 12, 9},
};
// Behind a count byte: the layer permissions the count covers.
constexpr SXNPJUserValue kLayers[] = {
    {1, 1, 119, 13, 0}, {2, 1, 120, 13, 1}, {3, 1, 121, 13, 2}, {4, 1, 122, 13, 3}, {5, 1, 123, 13, 4}};
constexpr SXNPJUserValue kPanel[] = {{0, 1, 124, 14, 0}};
// File bytes 2 and 4 to 6 carry no value here, and each preference uses element 0 of its own
// parameter.
constexpr SXNPJUserValue kPreferences[] = {
    {0, 1, 257, 20, 0}, {1, 1, 258, 21, 0}, {3, 1, 259, 23, 0}, {7, 1, 263, 26, 0}};
constexpr SXNPJUserValue kConfiguration[] = {{0, 1, 254, 19, 0}, {1, 1, 255, 19, 1}, {2, 1, 256, 19, 2}};
// The two-byte values take file bytes 2 to 3 and 4 to 5 and record bytes 266 to 267 and 268 to
// 269, which is why the next entry starts two bytes on.
constexpr SXNPJUserValue kStartUp[] = {{0, 1, 264, 27, 0}, {1, 1, 265, 29, 0}, {2, 2, 266, 28, 0}, {4, 2, 268, 30, 0}};

// A non-whole table takes `length` record bytes from `to`, so "CH  " covers bytes 24 to 55 and
// "MAIN" starts at 56. "MGRP" and "DCA " put all four bits in the single byte 107 or 108.
constexpr SXNPJUserCategory kCategories[] = {
    {"CH  ", 32, 24, false},
    {"MAIN", 3, 56, false},
    {"AUX ", 8, 59, false},
    {"MTX ", 4, 67, false},
    {"MGRP", 4, 107, true},
    {"DCA ", 4, 108, true},
    {"FX  ", 4, 95, false},
    {"GEQ ", 4, 99, false},
    {"XINS", 4, 103, false},
};

static_assert(std::size(kInputPermits) == 14 && std::size(kOutputPermits) == 10 && std::size(kLayers) == 5);
static_assert(std::size(kCategories) == 9);

} // namespace

std::span<const SXNPJUserValue> UserInputPermits() noexcept { return kInputPermits; }
std::span<const SXNPJUserValue> UserOutputPermits() noexcept { return kOutputPermits; }
std::span<const SXNPJUserValue> UserOtherPermits() noexcept { return kOtherPermits; }
std::span<const SXNPJUserValue> UserLayerPermits() noexcept { return kLayers; }
std::span<const SXNPJUserValue> UserPanelPermit() noexcept { return kPanel; }
std::span<const SXNPJUserValue> UserPreferences() noexcept { return kPreferences; }
std::span<const SXNPJUserValue> UserConfiguration() noexcept { return kConfiguration; }
std::span<const SXNPJUserValue> UserStartUp() noexcept { return kStartUp; }
std::span<const SXNPJUserCategory> UserCategories() noexcept { return kCategories; }

} // namespace project
