#pragma once

#include "framework/LVariData.h"

#include <cstdint>

// System-exclusive body buffer with the console protocol's 7-bit appenders
// and its checksum over the bytes after a start mark.
class LVariDataSysEx : public LVariData {
public:
    explicit LVariDataSysEx(uint32_t initialSize = 0) : LVariData(initialSize) {}

    // Marks where the checksum starts; a negative position means "here".
    void MarkChecksumStart(int32_t position = -1) noexcept;
    [[nodiscard]] int32_t GetChecksumStart() const noexcept { return m_checksumStart; }

    // The low 7 bits of each of the 2, 3 or 4 low bytes, most significant first
    // (values already held as 7-bit bytes, such as packed addresses).
    void Put7x2(uint32_t value);
    void Put7x3(uint32_t value);
    void Put7x4(uint32_t value);
    // The value cut into 7-bit groups, most significant first.
    void Put14(uint32_t value);
    void Put28(uint32_t value);

    // Appends (0 - sum of the bytes from the mark to the end) & 0x7F and
    // clears the mark; nothing when no mark lies before the end.
    virtual void AppendChecksum();

private:
    int32_t m_checksumStart = -1;
};
