/*
 * Brings older bus-delay and recall records into the current layouts: the delay converter writes
 * into the record it was built with, while the recall conversion works on raw byte buffers and
 * widens each recalled section's element sets to full.
 */
#include "console/params/CPrmConv.h"

#include "console/params/CPrmCheckerDelayTime.h"
#include "console/params/PrmDelayUnits.h"
#include "console/runtime/CDataBitMap.h"

#include <array>

void CPrmConvMixDelayPrm::SetDefaults()
{
    if (m_target == nullptr) {
        return;
    }
    *m_target = _SMixDelayPrm{};
    // Value-initialisation zeroes the time, the sample count and the padding; only the on flag
    // differs from zero.
    m_target->on = 1;
}

void CPrmConvMixDelayPrm::ConvertDelay(const std::uint8_t* older, int rate)
{
    if (m_target == nullptr || older == nullptr) {
        return;
    }
    std::int32_t us = 0;
    std::memcpy(&us, older + 4, sizeof us);
    m_target->on = older[0];
    m_target->microseconds = us;
    m_target->samples = prm::SamplesFromMicroseconds(us, rate);
}

void CPrmConvMixDelayPrm::ConvertDelay(const std::uint8_t* older)
{
    ConvertDelay(older, CurrentSamplingRate());
}

namespace {

struct SRecallRow {
    int sectionBit;
    int firstByte;
    int bits;
};

constexpr std::array<SRecallRow, 9> kRecallRows = {{
    {2, 6, 32},
    {5, 10, 3},
    {6, 11, 8},
    {14, 12, 4},
    {7, 13, 4},
    {8, 14, 4},
    {10, 15, 4},
    {11, 16, 4},
    {12, 17, 4},
}};

} // namespace

void ConvertRecallRecord(std::uint8_t* target, const std::uint8_t* older)
{
    if (target == nullptr || older == nullptr) {
        return;
    }
    for (int i : {0, 1, 2, 4, 5}) {
        target[i] = older[i];
    }
    std::memset(target + 6, 0, kRecallRecordSize - 6);
    const CDataBitMap sections(15, target + 4);
    for (const SRecallRow& row : kRecallRows) {
        if (!sections.Test(row.sectionBit)) {
            continue;
        }
        for (int b = 0; b < row.bits; ++b) {
            // Row {5, 10, 3} sets bits 0 to 2 of byte 10 (value 7); row {2, 6, 32} fills bytes 6
            // to 9 completely.
            target[row.firstByte + b / 8] |= static_cast<std::uint8_t>(1u << (b % 8));
        }
    }
}
