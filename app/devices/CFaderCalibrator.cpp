/*
 * Keeps each fader's calibration record and, per direction, one flat array holding every fader's
 * lookup table back to back, fader f at offset f × kTableSize. SetCalibration takes new records or
 * reuses the stored ones, has BuildTables compute each fader's pair into fresh arrays, and copies
 * in only the faders whose readings passed, so a rejected fader keeps its previous tables. The
 * copy is made directly or through two UI-task calls, reading-indexed tables first.
 */
#include "app/devices/CFaderCalibrator.h"

#include "console/runtime/CRtmTask.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kUiTask = 0;

} // namespace

CFaderCalibrator::CFaderCalibrator()
    : m_readingToPosition(std::make_unique<Table>()),
      m_positionToReading(std::make_unique<Table>()),
      m_recordsBlock(std::make_unique<std::array<SFaderCal, kFaderCalCount>>()),
      m_records(*m_recordsBlock),
      m_words(std::make_unique<std::array<uint16_t, kFaderCalCount>>())
{
    m_readingToPosition->fill(0);
    m_positionToReading->fill(0);
    m_words->fill(0);
    for (SFaderCal& record : m_records) {
        SetFaderCalDefaults(record);
    }
}

bool CFaderCalibrator::BuildTables(const SFaderCal& record, int16_t* positionToReading,
                                   int16_t* readingToPosition)
{
    const auto& b = record.b;
    // d holds the default record's four values, used here as the law positions at which the four
    // readings in b apply.
    const auto& d = FaderCalDefaults.b;
    if (!(b[0] < b[1] && b[1] < b[2] && b[2] < b[3])) {
        return false;
    }
    // Zero-initialised, so positions below d[0] keep reading 0.
    std::array<int16_t, kTableSize> r{};
    for (int s = 0; s < 3; ++s) {
        const int64_t c = b[s];
        const int64_t e = b[s + 1];
        // Linear interpolation in 10-bit fixed point, the +512 rounding to nearest: with b rising
        // from 100 to 300 over positions 0 to 100, step is 2048 and positions 0, 1, 2 get 100,
        // 102, 104.
        const int64_t step = ((e - c) * 1024) / (d[s + 1] - d[s]);
        int64_t acc = c * 1024 + 512;
        for (int p = d[s]; p < d[s + 1]; ++p) {
            r[p] = static_cast<int16_t>(acc >> 10);
            acc += step;
        }
    }
    for (int p = d[3]; p < kTableSize; ++p) {
        r[p] = b[3];
    }
    std::array<int16_t, kTableSize> pos{};
    // j0 is the position the previous reading resolved to; readings rise with i and r never falls,
    // so the scan resumes there instead of restarting.
    int j0 = 0;
    for (int i = 0; i < kTableSize; ++i) {
        // Readings below the first table entry map to d[0].
        if (i < r[j0]) {
            pos[i] = d[0];
            continue;
        }
        // pos[i] becomes the last position j whose reading does not exceed i; from b[3] up every
        // reading maps to d[3].
        pos[i] = d[3];
        for (int j = j0; j < kTableSize - 1;) {
            if (i < r[j + 1]) {
                pos[i] = static_cast<int16_t>(j);
                j0 = j;
                break;
            }
            ++j;
            if (i >= b[3]) {
                pos[i] = d[3];
                j0 = d[3];
                break;
            }
        }
    }
    // The outputs are written only here, after the check passed.
    std::copy(r.begin(), r.end(), positionToReading);
    std::copy(pos.begin(), pos.end(), readingToPosition);
    return true;
}

void CFaderCalibrator::SetCalibration(const SFaderCal* records, bool immediately)
{
    // A null pointer rebuilds the tables from the records already held.
    if (records != nullptr) {
        std::copy(records, records + kFaderCalCount, m_records.begin());
    }
    // Both fresh arrays start zeroed; only faders whose bit is set in valid are ever copied out of
    // them.
    auto toReading = std::make_unique<Table>();
    auto toPosition = std::make_unique<Table>();
    uint32_t valid = 0;
    for (int f = 0; f < kFaderCalCount; ++f) {
        const size_t at = static_cast<size_t>(f) * kTableSize;
        if (BuildTables(m_records[f], toReading->data() + at, toPosition->data() + at)) {
            valid |= 1u << f;
        }
    }
    if (immediately) {
        ReplaceReadingTables(*toPosition, valid);
        ReplacePositionTables(*toReading, valid);
        return;
    }
    // Through the UI task, whose posts run at once; the position-to-reading
    // replacement comes second.
    ViaTaskParam first;
    // The arrays go out as raw addresses and are freed when this function returns, so both posts
    // must have run by then.
    first.word[0] = reinterpret_cast<std::intptr_t>(toPosition.get());
    first.word[1] = static_cast<std::intptr_t>(valid);
    ViaTaskPacket<CFaderCalibrator> readings(this, &CFaderCalibrator::ReplaceReadingTablesPacket, first);
    (void)RunForTask(FindRtmTask(kUiTask), readings);
    ViaTaskParam second = first;
    second.word[0] = reinterpret_cast<std::intptr_t>(toReading.get());
    ViaTaskPacket<CFaderCalibrator> positions(this, &CFaderCalibrator::ReplacePositionTablesPacket, second);
    (void)RunForTask(FindRtmTask(kUiTask), positions);
}

std::int32_t CFaderCalibrator::ReplaceReadingTablesPacket(ViaTaskParam* param)
{
    ReplaceReadingTables(*reinterpret_cast<const Table*>(param->word[0]), static_cast<uint32_t>(param->word[1]));
    return 0;
}

std::int32_t CFaderCalibrator::ReplacePositionTablesPacket(ViaTaskParam* param)
{
    ReplacePositionTables(*reinterpret_cast<const Table*>(param->word[0]), static_cast<uint32_t>(param->word[1]));
    return 0;
}

void CFaderCalibrator::ReplaceReadingTables(const Table& source, uint32_t validMask)
{
    for (int f = 0; f < kFaderCalCount; ++f) {
        if ((validMask & (1u << f)) != 0) {
            const size_t at = static_cast<size_t>(f) * kTableSize;
            std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(at), kTableSize,
                        m_readingToPosition->begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
}

void CFaderCalibrator::ReplacePositionTables(const Table& source, uint32_t validMask)
{
    for (int f = 0; f < kFaderCalCount; ++f) {
        if ((validMask & (1u << f)) != 0) {
            const size_t at = static_cast<size_t>(f) * kTableSize;
            std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(at), kTableSize,
                        m_positionToReading->begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
}

int16_t CFaderCalibrator::PositionToReading(int fader, int position) const
{
    // Any fader or index out of range yields 0 instead of a read outside the flat table.
    if (fader < 0 || fader >= kFaderCalCount || position < 0 || position >= kTableSize) {
        return 0;
    }
    return (*m_positionToReading)[static_cast<size_t>(fader) * kTableSize + static_cast<size_t>(position)];
}

int16_t CFaderCalibrator::ReadingToPosition(int fader, int reading) const
{
    if (fader < 0 || fader >= kFaderCalCount || reading < 0 || reading >= kTableSize) {
        return 0;
    }
    return (*m_readingToPosition)[static_cast<size_t>(fader) * kTableSize + static_cast<size_t>(reading)];
}
