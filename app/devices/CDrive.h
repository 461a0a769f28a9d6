#pragma once

#include <cstdint>

// What a drive reports of its medium.
struct SDriveMediaInfo {
    int32_t kind = 0;
    uint64_t capacityBytes = 0;
    uint64_t freeBytes = 0;
};

// The console's USB memory as the emulation offers it: drive 0, whose root
// "D:" the console's file system builds its paths under.
class CDrive {
public:
    static constexpr int32_t kMediaKindRemovable = 3;

    explicit CDrive(int32_t number = 0) : m_number(number) {}

    [[nodiscard]] int32_t GetNumber() const noexcept { return m_number; }
    [[nodiscard]] const char* GetRoot() const noexcept { return "D:"; }
    // Removable medium, always ready; 0 is success.
    [[nodiscard]] int32_t GetMediaInfo(SDriveMediaInfo& info) const;

private:
    int32_t m_number;
    int32_t m_second = -1;
};
