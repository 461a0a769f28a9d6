#pragma once

// The console's users in a project file written by the console: the block
// "USER" with a two-byte common record and four users (ADMN, GST, LCL,
// CUR), each with name, password, access permits and preferences. This
// program reads the block and never writes it. Each user is decoded into
// the console's 272-byte user record, starting from the default record of
// its kind.

#include "console/files/CXNPJPrm.h"
#include "console/project/CProjectHost.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace project {

inline constexpr int kUserCount = 4;
inline constexpr int kCurrentUser = 3;

struct SProjUsers {
    // ADMN, GST, LCL, CUR.
    std::array<std::array<std::uint8_t, kUserRecordSize>, kUserCount> users{};
    std::array<std::uint8_t, 2> common{};
};

// The password bytes as a file stores them and back: a fixed, keyless
// permutation of each byte's bits that is its own inverse.
void ScramblePassword(std::span<std::uint8_t> bytes) noexcept;

class CXNPJConvProjUserPrm : public CXNPJContainerPrm {
public:
    CXNPJConvProjUserPrm(CXNPJPrm* parent, SProjUsers& users);
    ~CXNPJConvProjUserPrm() override;

    // Every user at the default record of its kind, the common record 00 FF.
    void SetDefaults() override;
    void ImportRecord() override { m_read = true; }
    // Files of this program never hold it; files of the console may not.
    [[nodiscard]] bool AcceptsVersion(std::uint16_t /*version*/, std::int16_t /*revision*/) const override
    {
        return false;
    }
    // Never written.
    [[nodiscard]] bool WriteChunk(CDataStreamRW& /*stream*/) override { return true; }

    // Whether the block was found and read.
    [[nodiscard]] bool WasRead() const noexcept { return m_read; }

private:
    struct SParts;
    SProjUsers& m_users;
    std::unique_ptr<SParts> m_parts;
    bool m_read = false;
};

} // namespace project
