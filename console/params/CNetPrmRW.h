#pragma once

// Stores of the wireless-LAN block 0x1B: parameters 0-10 live in the
// 580-byte network section of the console image (parameter 10 at byte 576),
// parameters 11-20 in the link-status record beside the image. CPrmNetPrmRW
// adds the write with flags and the network notifier; the one global
// CRemoteNetPrmRW is the store the network listeners read. The block is never
// sent to the console.

#include "console/params/CPrmRW.h"
#include "console/runtime/CObjList.h"

#include <cstdint>

class CPrmNotifier;

class CNetPrmRW : public CPrmFlagRW {
public:
    CNetPrmRW(std::uint8_t* record, std::uint8_t* status) noexcept : m_record(record), m_status(status) {}

    [[nodiscard]] bool Resolve(prm::Address address, SPrmResolved& resolved) override;
    // The plain store announces nothing.
    virtual void NotifyAll() {}

    // Takes a whole 580-byte network section, then every listener re-reads.
    void LoadImage(const std::uint8_t* record);

    void BindRecord(std::uint8_t* record) noexcept { m_record = record; }
    [[nodiscard]] std::uint8_t* GetRecord() const noexcept { return m_record; }
    [[nodiscard]] std::uint8_t* GetStatusRecord() const noexcept { return m_status; }

private:
    std::uint8_t* m_record;
    std::uint8_t* m_status;
};

class CPrmNetPrmRW : public CNetPrmRW, public CObjLinker<CPrmNetPrmRW> {
public:
    static constexpr std::uint32_t kStoreFlags = 13; // clamp, check, forward

    CPrmNetPrmRW(std::uint8_t* record, std::uint8_t* status);
    ~CPrmNetPrmRW() override;
    CPrmNetPrmRW(const CPrmNetPrmRW&) = delete;
    CPrmNetPrmRW& operator=(const CPrmNetPrmRW&) = delete;

    bool SetClamped(prm::Address address, std::int32_t value) override;
    bool ResetToDefault(prm::Address address) override;
    void OnChanged(const SPrmResolved& resolved, std::int32_t value) override;
    void NotifyAll() override;
    [[nodiscard]] virtual CPrmNotifier* GetNotifier();
    // Marks the address's anchor; flag 4 forwards.
    void OnChangedFlags(const SPrmResolved& resolved, std::int32_t value, std::uint32_t flags) override;
    [[nodiscard]] bool CheckAll(prm::Address address, std::int32_t value) override { return Check(address, value); }
    // Every network value is acceptable.
    [[nodiscard]] virtual bool Check(prm::Address /*address*/, std::int32_t /*value*/) { return true; }
    // The network block stays on this side: nothing is sent.
    virtual void Forward(prm::Address /*address*/, std::int32_t /*value*/, std::uint32_t /*flags*/) {}

    // Every network store, in construction order.
    [[nodiscard]] static CObjAnchor<CPrmNetPrmRW>& Stores() noexcept;
    // Points every network store at the network section of another image.
    static void BindNetworkRecord(std::uint8_t* record) noexcept;
};

// The class of the one global network store.
class CRemoteNetPrmRW final : public CPrmNetPrmRW {
public:
    using CPrmNetPrmRW::CPrmNetPrmRW;
};
