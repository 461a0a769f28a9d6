#pragma once

// Converters that bring a record written by an older program version into the
// current layout, filling what the older layout lacked.

#include <cstdint>
#include <cstring>

template <class T>
class CPrmConv {
public:
    explicit CPrmConv(T* target) noexcept : m_target(target) {}
    CPrmConv(const CPrmConv&) = delete;
    CPrmConv& operator=(const CPrmConv&) = delete;
    virtual ~CPrmConv() = default;

    // Fills the target with the record's defaults; zeroes unless a converter knows better.
    virtual void SetDefaults()
    {
        if (m_target != nullptr) {
            std::memset(static_cast<void*>(m_target), 0, sizeof(T));
        }
    }

    [[nodiscard]] T* Target() const noexcept { return m_target; }

protected:
    T* m_target;
    std::uint32_t m_word = 0;
};

// Bus-delay record (host order while converted). The older form is the first
// 8 bytes, without the sample count.
struct _SMixDelayPrm {
    std::uint8_t on;
    std::uint8_t pad[3];
    std::int32_t microseconds;
    std::int32_t samples;
};
static_assert(sizeof(_SMixDelayPrm) == 12);

inline constexpr int kOldDelayRecordSize = 8;
inline constexpr int kRecallRecordSize = 18;
inline constexpr int kOldRecallRecordSize = 6;

class CPrmConvMixDelayPrm : public CPrmConv<_SMixDelayPrm> {
public:
    using CPrmConv::CPrmConv;

    // on 1, no delay.
    void SetDefaults() override;
    // The sample count follows the time at the given sampling rate.
    void ConvertDelay(const std::uint8_t* older, int rate);
    // The same at the system's current sampling rate.
    void ConvertDelay(const std::uint8_t* older);
};

// Brings a 6-byte recall record to 18 bytes: the per-section element sets
// that the older form lacks are full for every recalled section. The target's
// byte 3 is left as it was.
void ConvertRecallRecord(std::uint8_t* target, const std::uint8_t* older);
