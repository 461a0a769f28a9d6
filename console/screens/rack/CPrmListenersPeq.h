#pragma once

// The five parameters of one parametric EQ band (on, type, gain, frequency,
// Q) watched together, and their conversion into the band record the EQ
// curves use.

#include "console/lcd/CLCDPanePEQGraph.h"
#include "console/params/CPrmListener.h"

#include <array>
#include <cstdint>

class CPrmListenersPeq : public CPrmListener {
public:
    enum : int { kOn = 0, kType = 1, kGain = 2, kFreq = 3, kQ = 4, kCount = 5 };

    CPrmListenersPeq() = default;
    ~CPrmListenersPeq() override = default;

    // Binds the five listeners to a band; each tells owner of a change.
    virtual void BindBand(int band, CPrmListener* owner) = 0;

    [[nodiscard]] std::int32_t Value(int which) { return m_members[static_cast<std::size_t>(which)].Read(); }
    [[nodiscard]] prm::Address Address(int which) const
    {
        return m_members[static_cast<std::size_t>(which)].GetAddress();
    }

protected:
    class CMember : public CPrmListener {
    public:
        void SetOwner(CPrmListener* owner) noexcept { m_owner = owner; }
        void OnValueChanged() override
        {
            if (m_owner != nullptr) {
                m_owner->OnValueChanged();
            }
        }

    private:
        CPrmListener* m_owner = nullptr;
    };
    [[nodiscard]] CMember& Member(int which) noexcept { return m_members[static_cast<std::size_t>(which)]; }

private:
    std::array<CMember, kCount> m_members;
};

// A band of a GEQ unit in PEQ mode: parameter 2, sub-indexes 5b + 2 to 5b + 6.
class CPrmListenersPeqGeq : public CPrmListenersPeq {
public:
    void SetUnit(int unit) noexcept { m_unit = static_cast<std::int8_t>(unit); }
    void BindBand(int band, CPrmListener* owner) override;

private:
    std::int8_t m_unit = 0;
};

// The five values (on, type, gain, frequency, Q) as the curves take them.
[[nodiscard]] SPEQBandParams PeqBandRecord(const std::array<std::int32_t, CPrmListenersPeq::kCount>& values);

// The band's values as the curves take them: gain / 10 dB, frequency in Hz,
// Q / 100, each in Q15 truncated toward zero and clamped by the record.
void ReadBand(CPrmListenersPeq& set, SPEQBandParams& record);
