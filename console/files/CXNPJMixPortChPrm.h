#pragma once

// The channel records of the input and output boards. Their payload has a
// shape of its own: a kind byte, a length byte, then that many setting bytes
// only when the kind carries settings. A channel without settings is
// therefore stored as two bytes, and a reader takes at most the settings it
// knows; a record of another kind brings no settings in.

#include "console/files/CXNPJPrm.h"

#include <cstdint>

// Common frame: the record is the kind byte followed by the settings, from
// `settingsAt` on; only a record of `kind` has settings in the file. The
// record keeps the file's byte order; its converter reads it as such.
class CXNPJMixPortChPrm : public CXNPJRecordPrm {
public:
    CXNPJMixPortChPrm(CXNPJPrm* parent, std::uint32_t recordSize, std::uint8_t kind, std::uint32_t settingsAt);
    ~CXNPJMixPortChPrm() override = default;

    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override;
    // The kind and length bytes, then the settings when the kind has them.
    [[nodiscard]] std::int64_t GetWriteSize() override { return 2 + (HasSettings() ? SettingsSize() : 0); }

    [[nodiscard]] bool HasSettings() { return GetRecord()[0] == m_kind; }

protected:
    [[nodiscard]] bool TakePayload(const std::uint8_t* payload, std::uint32_t size) override;
    void PutPayload(std::uint8_t* room) override;

private:
    [[nodiscard]] std::uint32_t SettingsSize() const noexcept { return GetRecordSize() - m_settingsAt; }

    std::uint8_t m_kind;
    std::uint32_t m_settingsAt;
};

// An input port channel "CH  " (4 bytes): kind (1 = preamp settings), then
// gain (s8), pad and phantom power.
class CXNPJMixInPortChPrm : public CXNPJMixPortChPrm {
public:
    static constexpr std::uint8_t kKindSettings = 1;
    static constexpr std::uint32_t kRecordSize = 4;

    explicit CXNPJMixInPortChPrm(CXNPJPrm* parent);
};

// An output port channel "CH  " (6 bytes): kind (2 = output settings), the
// settings length, mode, a reserved byte and the big-endian u16 rate.
class CXNPJMixOutPortChPrm : public CXNPJMixPortChPrm {
public:
    static constexpr std::uint8_t kKindSettings = 2;
    static constexpr std::uint32_t kRecordSize = 6;

    explicit CXNPJMixOutPortChPrm(CXNPJPrm* parent);
};
