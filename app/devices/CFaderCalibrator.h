#pragma once

// Turns the four calibration readings of each of the 17 faders into two
// 1024-entry tables: law position -> calibrated reading, and back.

#include "console/params/SFaderCal.h"
#include "console/runtime/TaskMsgBase.h"

#include <array>
#include <cstdint>
#include <memory>

class CFaderCalibrator : public CFaderCalTarget {
public:
    static constexpr int kTableSize = 1024;

    CFaderCalibrator();

    void SetCalibration(const SFaderCal* records, bool immediately) override;

    [[nodiscard]] const SFaderCal& GetCalibration(int fader) const { return m_records[fader]; }
    [[nodiscard]] int16_t PositionToReading(int fader, int position) const;
    [[nodiscard]] int16_t ReadingToPosition(int fader, int reading) const;

    // Builds both tables of one fader; false (tables untouched) unless the
    // readings strictly rise.
    [[nodiscard]] static bool BuildTables(const SFaderCal& record, int16_t* positionToReading,
                                          int16_t* readingToPosition);

private:
    using Table = std::array<int16_t, static_cast<size_t>(kFaderCalCount) * kTableSize>;

    void ReplaceReadingTables(const Table& source, uint32_t validMask);
    void ReplacePositionTables(const Table& source, uint32_t validMask);
    // The same as UI-task calls: word 0 the new tables, word 1 the valid mask.
    std::int32_t ReplaceReadingTablesPacket(ViaTaskParam* param);
    std::int32_t ReplacePositionTablesPacket(ViaTaskParam* param);

    std::unique_ptr<Table> m_readingToPosition;
    std::unique_ptr<Table> m_positionToReading;
    std::unique_ptr<std::array<SFaderCal, kFaderCalCount>> m_recordsBlock;
    std::array<SFaderCal, kFaderCalCount>& m_records;
    std::unique_ptr<std::array<uint16_t, kFaderCalCount>> m_words;
};
