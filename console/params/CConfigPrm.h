#pragma once

// The configuration record "CONF" in flash (148 bytes at the start of the
// last-but-one flash block): framing and the calibration of the 17 faders.

#include "console/params/CFlashDevice.h"
#include "console/params/SFaderCal.h"

#include <array>
#include <cstdint>

class CConfigPrm {
public:
    static constexpr int kSize = 148;
    static constexpr int kCalOffset = 8;
    static constexpr int kTrailerOffset = 144;

    // calibration may be null (nothing to hand the entries to).
    CConfigPrm(CFlashBlockDevice& flash, CFaderCalTarget* calibration) noexcept
        : m_flash(flash), m_calibration(calibration)
    {
    }

    // Once: reads the record from flash.
    void Load();
    // A record without both "CONF" marks is rebuilt (and false answered);
    // either way the calibration entries are handed on.
    [[nodiscard]] bool Check();
    // Default record, then saved.
    bool Rebuild();
    // Erases the record's block and programs the record.
    bool Save();

    [[nodiscard]] const std::uint8_t* GetFlashAddress() const noexcept { return m_address; }
    [[nodiscard]] const std::array<std::uint8_t, kSize>& GetRecord() const noexcept { return m_record; }
    [[nodiscard]] SFaderCal GetCalibration(int fader) const noexcept;

private:
    [[nodiscard]] std::uint8_t* RecordBlock() const;

    CFlashBlockDevice& m_flash;
    CFaderCalTarget* m_calibration;
    std::uint8_t* m_address = nullptr;
    std::array<std::uint8_t, kSize> m_record{};
};
