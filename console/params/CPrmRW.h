#pragma once

// The parameter store interface through which everything reads and writes
// parameters, the write with flags that the real stores use, and the
// process-wide current store that screens read by default.

#include "console/params/SPrmDesc.h"

#include <cstdint>

// A parameter resolved by a store: its address, the place of its value in the
// store's record and its descriptor. Valid only when both exist.
struct SPrmResolved {
    prm::Address address = prm::kNoAddress;
    void* member = nullptr;
    const SPrmDesc* desc = nullptr;
};

// Write flags.
enum EPrmWriteFlag : std::uint32_t {
    kPrmFlagCheck = 1,   // ask the checkers before, run their follow-ups after
    kPrmFlagUnused = 2,  // carried by some callers, no effect
    kPrmFlagForward = 4, // send the change to the console
    kPrmFlagClamp = 8,   // clamp into the range; without it an out-of-range value is refused
    kPrmFlagsAll = 15,
};

// The base store holds nothing: every read answers 0, every write is refused.
class CPrmRW {
public:
    CPrmRW() = default;
    CPrmRW(const CPrmRW&) = delete;
    CPrmRW& operator=(const CPrmRW&) = delete;
    virtual ~CPrmRW();

    // 0 when the address does not resolve.
    [[nodiscard]] virtual std::int32_t Get(prm::Address address);
    // The descriptor default clamped into the range; 0 when unresolved.
    [[nodiscard]] virtual std::int32_t GetDefault(prm::Address address);
    virtual bool SetClamped(prm::Address address, std::int32_t value);
    virtual bool ResetToDefault(prm::Address address);
    // False, outputs untouched, when the address does not resolve.
    [[nodiscard]] virtual bool GetRange(prm::Address address, std::int32_t& minimum, std::int32_t& maximum);
    [[nodiscard]] virtual bool Resolve(prm::Address address, SPrmResolved& resolved);
    [[nodiscard]] virtual std::int32_t GetResolved(const SPrmResolved& resolved);
    [[nodiscard]] virtual std::int32_t GetDefaultResolved(const SPrmResolved& resolved);
    virtual bool SetResolved(const SPrmResolved& resolved, std::int32_t value);
    virtual void GetRangeResolved(const SPrmResolved& resolved, std::int32_t& minimum, std::int32_t& maximum);
    // Called after every write of SetClamped and ResetToDefault.
    virtual void OnChanged(const SPrmResolved& resolved, std::int32_t value);
};

// A store over typed records: reads and writes through the descriptor's type,
// with the descriptor's default and range. Resolve is the store's own.
class CPrmRecordRW : public CPrmRW {
public:
    [[nodiscard]] std::int32_t GetResolved(const SPrmResolved& resolved) override;
    [[nodiscard]] std::int32_t GetDefaultResolved(const SPrmResolved& resolved) override;
    bool SetResolved(const SPrmResolved& resolved, std::int32_t value) override;
    void GetRangeResolved(const SPrmResolved& resolved, std::int32_t& minimum, std::int32_t& maximum) override;
};

// A record store that writes with flags: its checkers are asked through
// CheckAll and its change hook receives the flags.
class CPrmFlagRW : public CPrmRecordRW {
public:
    // Asked before a write with flag 1; false refuses it. Base: true.
    [[nodiscard]] virtual bool CheckAll(prm::Address address, std::int32_t value);
    // Called after every stored write with the write's flags. Base: OnChanged.
    virtual void OnChangedFlags(const SPrmResolved& resolved, std::int32_t value, std::uint32_t flags);
};

// The write of the real stores: resolve; clamp with flag 8 or refuse an
// out-of-range value; an equal value succeeds without anything else; flag 1
// asks CheckAll; store; change hook with the flags.
bool SetPrmWithFlags(CPrmFlagRW& store, prm::Address address, std::int32_t value, std::uint32_t flags);
// The same with the descriptor default and without clamping.
bool ResetPrmWithFlags(CPrmFlagRW& store, prm::Address address, std::uint32_t flags);

// Store of a change that arrives with an origin: -1 (a local edit) selects
// the store that forwards to the console, any other origin the live-mix
// store that applies and notifies without sending back.
[[nodiscard]] inline CPrmRW& SelectPrmStoreByOrigin(int origin, CPrmRW& forwarding, CPrmRW& live) noexcept
{
    return origin == -1 ? forwarding : live;
}

// The store that holds nothing (also the store of listeners bound to plain variables).
[[nodiscard]] CPrmRW& GetNullPrmRW() noexcept;
// The current store; the store that holds nothing until one is set.
[[nodiscard]] CPrmRW& GetCurrentPrmRW() noexcept;
// Null restores the store that holds nothing.
void SetCurrentPrmRW(CPrmRW* store) noexcept;

// The stores that the store-bound listeners read: the system store that
// screens use, the current user's store and the network store. Each is the
// store that holds nothing until the start-up sets it; null restores that.
[[nodiscard]] CPrmRW& GetSysPrmRW() noexcept;
void SetSysPrmRW(CPrmRW* store) noexcept;
[[nodiscard]] CPrmRW& GetUsrPrmRW() noexcept;
void SetUsrPrmRW(CPrmRW* store) noexcept;
[[nodiscard]] CPrmRW& GetNetPrmRW() noexcept;
void SetNetPrmRW(CPrmRW* store) noexcept;
