#include "console/project/CXNPJPortConv.h"

#include "console/files/CXNPJDataStreamChunk.h"
#include "console/files/CXNPJMixPortChPrm.h"
#include "console/params/FxTypeTable.h"
#include "console/params/PrmDescriptors.h"
#include "console/project/CXNPJFieldConv.h"
#include "console/runtime/BigEndian.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace project {

namespace {

constexpr std::uint8_t kTypeMask = 0x7F;
constexpr std::uint8_t kTypeZira = 1;
constexpr std::uint8_t kTypeSrc = 2;
constexpr std::uint8_t kTypeXlr = 3;

// Output sample-rate converter rates (/100 Hz) by index 0 to 5.
constexpr std::array<std::int32_t, 6> kRates = {960, 880, 640, 480, 441, 320};
constexpr char kNoEffectName[] = "NONE        ";
constexpr int kNameSize = 12;
constexpr int kValueBytes = 256;

std::uint8_t* RecordOf(CXNPJPrm& section) { return static_cast<CXNPJRecordPrm&>(section).GetRecord(); }

std::int32_t ClampTo(const SPrmDesc* desc, std::int32_t value)
{
    return desc != nullptr ? std::clamp(value, desc->minimum, desc->maximum) : value;
}

} // namespace

// ---- board port channels ------------------------------------------------------

void CXNPJInPortConv::Export(CXNPJPrm& section)
{
    std::uint8_t* record = RecordOf(section);
    if ((m_entry[0] & kTypeMask) != m_type) {
        return; // kind 0, no settings
    }
    record[0] = CXNPJMixInPortChPrm::kKindSettings;
    if (m_type == kTypeXlr || m_type == kTypeZira) {
        record[1] = static_cast<std::uint8_t>(-static_cast<std::int8_t>(m_entry[1]) - 10);
        record[2] = m_entry[2];
        record[3] = m_entry[3];
    } else {
        // A TRS or RCA input has a sensitivity and nothing else.
        record[1] = static_cast<std::uint8_t>(4 - static_cast<std::int8_t>(m_entry[1]));
    }
}

void CXNPJInPortConv::FindRanges()
{
    m_rangesFound = true;
    const bool trs = m_type != kTypeXlr && m_type != kTypeZira;
    const bool zira = m_type == kTypeZira;
    const std::array<int, 3> params = trs ? std::array<int, 3>{17, -1, -1}
        : zira                            ? std::array<int, 3>{1, 2, 3}
                                          : std::array<int, 3>{11, 12, 13};
    for (std::size_t i = 0; i < params.size(); ++i) {
        m_ranges[i] = params[i] < 0 ? nullptr : prm::GetBlockPrmDesc(prm::kBlockInPort, params[i], 0);
    }
}

void CXNPJInPortConv::Import(CXNPJPrm& section)
{
    const std::uint8_t* record = RecordOf(section);
    if (record[0] != CXNPJMixInPortChPrm::kKindSettings) {
        return;
    }
    if (!m_rangesFound) {
        FindRanges();
    }
    // A channel with settings has a board of its type: the whole kind byte
    // becomes the type. The entry is read over a default one, whose ZIRA
    // inputs carry the high bit of a port without a board; kept, it would
    // leave the settings read on a port where they do not resolve.
    m_entry[0] = m_type;
    const auto gain = static_cast<std::int8_t>(record[1]);
    if (m_type == kTypeXlr || m_type == kTypeZira) {
        m_entry[1] = static_cast<std::uint8_t>(ClampTo(m_ranges[0], -gain - 10));
        m_entry[2] = static_cast<std::uint8_t>(ClampTo(m_ranges[1], record[2]));
        m_entry[3] = static_cast<std::uint8_t>(ClampTo(m_ranges[2], record[3]));
    } else {
        m_entry[1] = static_cast<std::uint8_t>(ClampTo(m_ranges[0], 4 - gain));
    }
}

void CXNPJOutPortConv::Export(CXNPJPrm& section)
{
    std::uint8_t* record = RecordOf(section);
    if ((m_entry[0] & kTypeMask) != kTypeSrc) {
        return;
    }
    record[0] = CXNPJMixOutPortChPrm::kKindSettings;
    record[1] = CXNPJMixOutPortChPrm::kRecordSize - 2;
    record[2] = m_entry[8];
    const std::uint8_t rate = m_entry[9];
    if (rate < kRates.size()) {
        big_endian::Store(record + 4, 2, kRates[rate]);
    }
}

void CXNPJOutPortConv::Import(CXNPJPrm& section)
{
    const std::uint8_t* record = RecordOf(section);
    if (record[0] != CXNPJMixOutPortChPrm::kKindSettings) {
        return;
    }
    m_entry[8] = record[2] == 1 || record[2] == 2 ? record[2] : 0;
    const std::int32_t rate = big_endian::LoadValue(record + 4, 2, false);
    const auto found = std::find(kRates.begin(), kRates.end(), rate);
    m_entry[9] = static_cast<std::uint8_t>(found - kRates.begin());
}

// ---- effect units -----------------------------------------------------------------

std::int32_t CXNPJAlgoPrm::FileCode(std::int32_t algorithm) noexcept
{
    // Algorithm 0 has no code of its own: it travels as -1 with its values.
    if (algorithm >= 1 && algorithm <= 11) {
        return algorithm;
    }
    if (algorithm >= 13 && algorithm <= 18) {
        return algorithm - 1;
    }
    return algorithm == 12 ? 0 : -1;
}

std::int32_t CXNPJAlgoPrm::UnitAlgorithm(std::int32_t code) noexcept
{
    if (code == 0) {
        return 12;
    }
    if (code >= 1 && code <= 11) {
        return code;
    }
    return code >= 15 && code <= 17 ? code + 1 : -1;
}

std::int32_t CXNPJAlgoPrm::CountOf(std::int32_t algorithm) const noexcept
{
    if (algorithm < 0) {
        return 0;
    }
    const int count = m_geq ? GeqTypeParamCount(algorithm) : FxTypeParamCount(algorithm);
    return std::clamp(count, 0, kValueCount);
}

bool CXNPJAlgoPrm::WritePayload(CXNPJDataStreamChunk& chunk)
{
    // The values are the unit's own, also where the code does not load back
    // as the same algorithm (0 and 13 to 15 read back as no effect).
    const std::int32_t algorithm = LoadHost(m_unit + kAlgorithmOffset, -2);
    const std::int32_t count = CountOf(algorithm);
    // Code, count and values go out in one write.
    std::array<std::uint8_t, 4 + 2 * kValueCount> payload;
    big_endian::Store16(payload.data(), static_cast<std::uint16_t>(FileCode(algorithm)));
    big_endian::Store16(payload.data() + 2, static_cast<std::uint16_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        big_endian::Store16(
            payload.data() + 4 + 2 * i, static_cast<std::uint16_t>(LoadHost(m_unit + kValuesOffset + 2 * i, 2)));
    }
    const std::int32_t size = 4 + 2 * count;
    return chunk.WriteExact(payload.data(), size) == size;
}

std::int32_t CXNPJAlgoPrm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    std::uint16_t code = 0;
    std::uint16_t count = 0;
    if (!chunk.ReadU16BE(code) || !chunk.ReadU16BE(count)) {
        return chunk.GetResult();
    }
    const std::int32_t algorithm = UnitAlgorithm(static_cast<std::int16_t>(code));
    StoreHost(m_unit + kAlgorithmOffset, 2, algorithm);
    // The unit holds 128 values; more in the file are passed over when the
    // chunk closes.
    const std::int32_t n = std::min<std::int32_t>(count, kValueCount);
    // Values the chunk holds in full are read in one go; a chunk too short
    // for them takes them one by one, so that those before its end land.
    std::array<std::uint8_t, 2 * kValueCount> values;
    if (chunk.GetRemaining() >= 2 * n) {
        if (n > 0 && chunk.ReadExact(values.data(), 2 * n) != 2 * n) {
            return chunk.GetResult();
        }
        for (std::int32_t i = 0; i < n; ++i) {
            StoreHost(m_unit + kValuesOffset + 2 * i, 2, big_endian::Load16(values.data() + 2 * i));
        }
        return kReadDone;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        std::uint16_t value = 0;
        if (!chunk.ReadU16BE(value)) {
            return chunk.GetResult();
        }
        StoreHost(m_unit + kValuesOffset + 2 * i, 2, value);
    }
    return kReadDone;
}

void CXNPJUnitPatConv::Import(CXNPJPrm& /*section*/)
{
    std::int32_t algorithm = LoadHost(m_unit + CXNPJAlgoPrm::kAlgorithmOffset, -2);
    const std::int32_t first = LoadHost(m_unit + CXNPJAlgoPrm::kValuesOffset, 2);
    if (algorithm < 0 || (algorithm == 12 && first != 0)) {
        algorithm = -1;
    }
    StoreHost(m_unit + CXNPJAlgoPrm::kAlgorithmOffset, 2, algorithm);
    if (algorithm < 0) {
        std::memcpy(m_unit, kNoEffectName, kNameSize);
        std::memset(m_unit + CXNPJAlgoPrm::kValuesOffset, 0, kValueBytes);
    }
}

} // namespace project
