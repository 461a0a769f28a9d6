#pragma once

// Limits on how many input channels may have their gate, and separately their
// compressor, switched on. A linked pair counts by its even channel's switch.

#include "console/params/CPrmChecker.h"
#include "console/params/PrmNumbers.h"
#include "console/runtime/CDataBitMap.h"

#include <array>
#include <cstdint>

class CPrmRW;

class CPrmCheckerChSw : public CScenePrmChecker {
public:
    // The console allows 24 processors of each kind; the notice says so.
    static constexpr int kLimit = 24;
    static constexpr int kChannels = 32;

    // The channels refused by the last check, with the reason (1: a partner
    // switched off by a link).
    class CFaildCh : public CDataBitMap {
    public:
        // The bytes are given once they are zeroed: the map counts them.
        CFaildCh() { Assign(kChannels, m_bits.data()); }
        void ClearAll() override
        {
            CDataBitMap::ClearAll();
            m_reason = 0;
        }
        void SetReason(int reason) noexcept { m_reason = static_cast<std::uint8_t>(reason); }
        [[nodiscard]] int GetReason() const noexcept { return m_reason; }

    private:
        std::array<std::uint8_t, kChannels / 8> m_bits{};
        std::uint8_t m_reason = 0;
    };

    CPrmCheckerChSw(CSceneRW& store, int switchParam, int limit = kLimit);

    [[nodiscard]] bool Check(prm::Address address, std::int32_t value) override;
    bool BeforeImage(prm::MixSceneSpan image) override;
    [[nodiscard]] int GetFreeCount() const override;
    [[nodiscard]] int GetRefusedCount() const override { return m_refused.GetSetCount(); }
    [[nodiscard]] int GetReason() const override { return m_refused.GetReason(); }

    [[nodiscard]] int GetSwitchParam() const noexcept { return m_switchParam; }
    [[nodiscard]] int GetLimit() const noexcept { return m_limit; }
    [[nodiscard]] const CFaildCh& GetRefused() const noexcept { return m_refused; }

private:
    // Channels counted in a store, as a 32-bit set.
    [[nodiscard]] std::uint32_t CountedChannels(CPrmRW& store) const;

    int m_switchParam;
    int m_limit;
    CFaildCh m_refused;
};

class CPrmCheckerChGateSw : public CPrmCheckerChSw {
public:
    static constexpr int kSwitchParam = prm::kGateOn;
    explicit CPrmCheckerChGateSw(CSceneRW& store) : CPrmCheckerChSw(store, kSwitchParam) {}
};

class CPrmCheckerChCompSw : public CPrmCheckerChSw {
public:
    static constexpr int kSwitchParam = prm::kCompOn;
    explicit CPrmCheckerChCompSw(CSceneRW& store) : CPrmCheckerChSw(store, kSwitchParam) {}
};
