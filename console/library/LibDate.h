#pragma once

// The packed date of library entries: bits 20-31 year, 16-19 month, 11-15
// day, 6-10 hour, 0-5 minute; and its text in the console's date orders.

#include <cstddef>
#include <cstdint>
#include <span>

struct SLibDate {
    int year;
    int month;
    int day;
    int hour;
    int minute;
};

[[nodiscard]] std::uint32_t PackLibDate(const SLibDate& date) noexcept;
[[nodiscard]] SLibDate UnpackLibDate(std::uint32_t word) noexcept;
// The host's local time, packed.
[[nodiscard]] std::uint32_t LibDateNow();
// Order 0 month/day/year, 1 day/month/year, 2 year/month/day, each with
// hour:minute; a negative order takes the system's date order (0x17000022);
// any other order writes no text. Answers the characters written (the text
// is NUL-terminated when it fits).
std::size_t FormatLibDate(std::uint32_t word, int order, std::span<char> text);
