/*
 * Holds a RAM copy of the 148-byte configuration record taken from the start of the last-but-one
 * flash block. Load copies the record from flash only once. Check needs "CONF" at byte 0 and at
 * byte 144, and rebuilds and saves a default record when either mark is missing. Either way it
 * hands all fader calibrations to the target. Save erases the block and programs it from the RAM
 * copy.
 */
#include "console/params/CConfigPrm.h"

#include <cstring>

namespace {
constexpr std::uint8_t kConf[4] = {'C', 'O', 'N', 'F'};
}

std::uint8_t* CConfigPrm::RecordBlock() const
{
    // With 64 blocks this is block 62; with fewer than 2 blocks the index is outside the device.
    return m_flash.GetBlockAddress(m_flash.GetBlockCount() - 2);
}

void CConfigPrm::Load()
{
    // A non-null address means the record is already loaded; when RecordBlock gave null, the
    // record stays zeroed and the next call tries again.
    if (m_address != nullptr) {
        return;
    }
    m_address = RecordBlock();
    if (m_address != nullptr) {
        std::memcpy(m_record.data(), m_address, kSize);
    }
}

SFaderCal CConfigPrm::GetCalibration(int fader) const noexcept
{
    SFaderCal cal{};
    if (fader >= 0 && fader < kFaderCalCount) {
        // Fader f starts at byte 8 + f * sizeof(SFaderCal); an index out of range returns a
        // value-initialised entry.
        std::memcpy(cal.b.data(), m_record.data() + kCalOffset + fader * sizeof(SFaderCal), sizeof(SFaderCal));
    }
    return cal;
}

bool CConfigPrm::Check()
{
    Load();
    const bool valid = std::memcmp(m_record.data(), kConf, 4) == 0 &&
                       std::memcmp(m_record.data() + kTrailerOffset, kConf, 4) == 0;
    // Rebuild's result is dropped, and Check still answers false for this call.
    if (!valid) {
        (void)Rebuild();
    }
    if (m_calibration != nullptr) {
        std::array<SFaderCal, kFaderCalCount> entries{};
        for (int f = 0; f < kFaderCalCount; ++f) {
            entries[static_cast<std::size_t>(f)] = GetCalibration(f);
        }
        // When Check rebuilt the record, these entries are the defaults.
        m_calibration->SetCalibration(entries.data(), true);
    }
    return valid;
}

bool CConfigPrm::Rebuild()
{
    m_record.fill(0);
    std::memcpy(m_record.data(), kConf, 4);
    for (int f = 0; f < kFaderCalCount; ++f) {
        SFaderCal cal{};
        SetFaderCalDefaults(cal);
        std::memcpy(m_record.data() + kCalOffset + f * sizeof(SFaderCal), cal.b.data(), sizeof(SFaderCal));
    }
    std::memcpy(m_record.data() + kTrailerOffset, kConf, 4);
    return Save();
}

bool CConfigPrm::Save()
{
    std::uint8_t* block = m_address != nullptr ? m_address : RecordBlock();
    if (block == nullptr) {
        return false;
    }
    // The erase must come first because programming can only clear bits; Program is skipped when
    // the erase fails.
    return m_flash.Erase(block, kSize) && m_flash.Program(m_record.data(), block, kSize);
}
