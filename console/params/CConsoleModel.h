#pragma once

// The console model word that model-dependent rules read: bits 12 to 15 hold
// the model code. The model information object of the application is built
// over this word, so both always agree.

#include <cstdint>

class CConsoleModel {
public:
    static constexpr uint32_t kDefaultWord = 0x2000;  // model code 2, the KQ-52

    [[nodiscard]] static uint32_t& Word() noexcept
    {
        static uint32_t word = kDefaultWord;
        return word;
    }
    [[nodiscard]] static int Code() noexcept { return static_cast<int>((Word() >> 12) & 0xF); }
};
