#pragma once

// The value records of the user block as data (XNPJUserTable.cpp): which
// file byte carries which byte of the 272-byte user record, and through
// which user parameter and element.

#include <cstdint>
#include <span>

namespace project {

// One value of a user record: file record offset and width, the record
// byte, its user parameter and element.
struct SXNPJUserValue {
    std::uint8_t at;
    std::uint8_t width;
    std::uint16_t to;
    std::uint8_t param;
    std::uint8_t element;
};

// A permit category table: tag, length, first record byte, one byte for all.
struct SXNPJUserCategory {
    const char* tag;
    std::uint16_t length;
    std::uint16_t to;
    bool whole;
};

// "PRM " "CH  " and "OCH ", "OTH " (bytes 5 and 6 both stand for record
// byte 112, which the converter sets), "LY16" (behind its count byte),
// "PNL ", "PREF" "COM " (its flags are the converter's), "CONF", "STUP".
[[nodiscard]] std::span<const SXNPJUserValue> UserInputPermits() noexcept;
[[nodiscard]] std::span<const SXNPJUserValue> UserOutputPermits() noexcept;
[[nodiscard]] std::span<const SXNPJUserValue> UserOtherPermits() noexcept;
[[nodiscard]] std::span<const SXNPJUserValue> UserLayerPermits() noexcept;
[[nodiscard]] std::span<const SXNPJUserValue> UserPanelPermit() noexcept;
[[nodiscard]] std::span<const SXNPJUserValue> UserPreferences() noexcept;
[[nodiscard]] std::span<const SXNPJUserValue> UserConfiguration() noexcept;
[[nodiscard]] std::span<const SXNPJUserValue> UserStartUp() noexcept;
// The "CATE" tables in file order ("OTH " follows them).
[[nodiscard]] std::span<const SXNPJUserCategory> UserCategories() noexcept;

} // namespace project
