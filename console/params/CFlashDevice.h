#pragma once

// What the console-side data holders need of the console's flash. The
// emulated flash of the application implements these; the console code only
// sees the interfaces, so it does not depend on the application shell.

#include <cstddef>
#include <cstdint>

// Raw NOR flash: writes can only clear bits, erases work on whole blocks.
class CFlashBlockDevice {
public:
    virtual ~CFlashBlockDevice() = default;

    [[nodiscard]] virtual int GetBlockCount() const = 0;
    // Start of block n, or null for a block outside the device.
    [[nodiscard]] virtual uint8_t* GetBlockAddress(int n) const = 0;
    // ANDs n bytes of source into flash at destination.
    [[nodiscard]] virtual bool Program(const void* source, uint8_t* destination, size_t n) = 0;
    // Sets every whole block touched by [address, address + n) back to 0xFF.
    [[nodiscard]] virtual bool Erase(uint8_t* address, size_t n) = 0;
};

// A record log in flash whose latest record is the stored value.
class CFlashRecordLog {
public:
    virtual ~CFlashRecordLog() = default;

    [[nodiscard]] virtual bool FormatLog() = 0;
    [[nodiscard]] virtual bool AppendRecord(const void* data, size_t n) = 0;
    // Payload of the latest live record (and its length), or null.
    [[nodiscard]] virtual const uint8_t* GetLatestPayload(size_t& length) const = 0;
};
