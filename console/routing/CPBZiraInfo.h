#pragma once

// The patchbay's view of a ZIRA port: the unit's model code (255 none), its
// input and output channel counts and the port number (0 A, 1 B), read from
// the port's record on every question, so it always follows the stage network.

#include <cstdint>

class CZiraInfo;

class CPBZiraInfo {
public:
    static constexpr std::uint8_t kNoUnit = 255;

    explicit CPBZiraInfo(CZiraInfo& record) noexcept : m_record(record) {}
    CPBZiraInfo(const CPBZiraInfo&) = delete;
    CPBZiraInfo& operator=(const CPBZiraInfo&) = delete;
    virtual ~CPBZiraInfo() = default;

    [[nodiscard]] CZiraInfo& GetRecord() const noexcept { return m_record; }
    [[nodiscard]] std::uint8_t GetModelCode() const noexcept;
    [[nodiscard]] std::int32_t GetInputCount() const noexcept;
    [[nodiscard]] std::int32_t GetOutputCount() const noexcept;
    [[nodiscard]] std::int32_t GetPort() const noexcept;
    [[nodiscard]] bool HasUnit() const noexcept { return GetModelCode() != kNoUnit; }
    // Whether input `index` (0-based) of the port leads to a channel of its unit.
    [[nodiscard]] bool HasInput(std::int32_t index) const noexcept
    {
        return HasUnit() && index >= 0 && index < GetInputCount();
    }

private:
    CZiraInfo& m_record;
};

// The two ports' views, for the whole run: 0 port A, 1 port B (others as B).
[[nodiscard]] CPBZiraInfo& GetPBZiraInfo(std::int32_t port) noexcept;
