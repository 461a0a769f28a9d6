#include "console/files/CXNPJMixPortChPrm.h"

#include <algorithm>

CXNPJMixPortChPrm::CXNPJMixPortChPrm(CXNPJPrm* parent, std::uint32_t recordSize, std::uint8_t kind,
                                     std::uint32_t settingsAt)
    : CXNPJRecordPrm(parent, "CH  ", recordSize), m_kind(kind), m_settingsAt(settingsAt)
{
}

std::int32_t CXNPJMixPortChPrm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    std::uint8_t head[2] = {};
    if (chunk.ReadExact(head, 2) != 2) {
        return chunk.GetResult();
    }
    GetRecord()[0] = head[0];
    if (head[0] != m_kind) {
        return kReadDone;
    }
    const auto n = static_cast<std::int32_t>(std::min<std::uint32_t>(head[1], SettingsSize()));
    if (n > 0 && chunk.ReadExact(GetRecord() + m_settingsAt, n) != n) {
        return chunk.GetResult();
    }
    return kReadDone;
}

bool CXNPJMixPortChPrm::TakePayload(const std::uint8_t* payload, std::uint32_t size)
{
    // What ReadPayload reads: the two head bytes, then the settings the
    // length byte gives when the kind has them.
    if (size < 2) {
        return false;
    }
    const bool settings = payload[0] == m_kind;
    const std::uint32_t n = settings ? std::min<std::uint32_t>(payload[1], SettingsSize()) : 0;
    if (size < 2 + n) {
        return false;
    }
    // The length byte and the settings a payload leaves out keep their
    // defaults.
    LayPendingDefaults();
    GetRecord()[0] = payload[0];
    std::copy_n(payload + 2, n, GetRecord() + m_settingsAt);
    return true;
}

void CXNPJMixPortChPrm::PutPayload(std::uint8_t* room)
{
    room[0] = GetRecord()[0];
    room[1] = 0;
    if (HasSettings()) {
        room[1] = static_cast<std::uint8_t>(SettingsSize());
        std::copy_n(GetRecord() + m_settingsAt, SettingsSize(), room + 2);
    }
}

bool CXNPJMixPortChPrm::WritePayload(CXNPJDataStreamChunk& chunk)
{
    if (!HasSettings()) {
        const std::uint8_t none[2] = {GetRecord()[0], 0};
        return chunk.WriteExact(none, 2) == 2;
    }
    const auto n = static_cast<std::int32_t>(SettingsSize());
    return chunk.WriteU8(m_kind) && chunk.WriteU8(static_cast<std::uint8_t>(n)) &&
           chunk.WriteExact(GetRecord() + m_settingsAt, n) == n;
}

// The length byte of an output channel stands in the record too; it is
// written from the settings' size, not from the record.
CXNPJMixInPortChPrm::CXNPJMixInPortChPrm(CXNPJPrm* parent) : CXNPJMixPortChPrm(parent, kRecordSize, kKindSettings, 1)
{
}

CXNPJMixOutPortChPrm::CXNPJMixOutPortChPrm(CXNPJPrm* parent)
    : CXNPJMixPortChPrm(parent, kRecordSize, kKindSettings, 2)
{
}
