#pragma once

// Stores of the system settings (block 0x17): parameters 0-51 in the 264-byte
// system record, 52-81 in the 114-byte second system record. CPrmSysPrmRW
// adds the three system checkers and the write with flags; CRemoteSysPrmRW
// also forwards flagged changes to the console.

#include "console/params/CPrmChecker.h"
#include "console/params/CPrmPlaceCache.h"
#include "console/params/CPrmRW.h"
#include "console/runtime/CObjList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class CPrmNotifier;
class CSceneRW;

class CSysPrmRW : public CPrmFlagRW {
public:
    CSysPrmRW(std::uint8_t* record, std::uint8_t* record2) noexcept : m_record(record), m_record2(record2) {}

    [[nodiscard]] bool Resolve(prm::Address address, SPrmResolved& resolved) override;
    // The descriptor of a system parameter and the offset of its value in its
    // record (the first record holds parameters 0-51, the second the rest),
    // searched in the tables (Resolve keeps what it found).
    [[nodiscard]] static CPrmPlaceCache::SPlace FindPlace(prm::Address address) noexcept;
    // Marks the notifier.
    void OnChanged(const SPrmResolved& resolved, std::int32_t value) override;
    [[nodiscard]] virtual CPrmNotifier* GetNotifier();
    // Every listener of system parameters re-reads.
    virtual void NotifyAll();

    void BindRecord(std::uint8_t* record) noexcept { m_record = record; }
    void BindRecords(std::uint8_t* record, std::uint8_t* record2) noexcept
    {
        m_record = record;
        m_record2 = record2;
    }
    [[nodiscard]] std::uint8_t* GetRecord() const noexcept { return m_record; }
    [[nodiscard]] std::uint8_t* GetRecord2() const noexcept { return m_record2; }

private:
    std::uint8_t* m_record;
    std::uint8_t* m_record2;
};

// What the system stores need of the console link: sending one parameter.
class CSysStoreHooks {
public:
    virtual ~CSysStoreHooks() = default;
    virtual void SendSysParam(int /*target*/, prm::Address /*address*/, std::int32_t /*value*/) {}
};
[[nodiscard]] CSysStoreHooks& GetSysStoreHooks() noexcept;
// Null restores the hooks that do nothing.
void SetSysStoreHooks(CSysStoreHooks* hooks) noexcept;

class CPrmSysPrmRW : public CSysPrmRW, public CObjLinker<CPrmSysPrmRW> {
public:
    static constexpr std::uint32_t kStoreFlags = 13;  // clamp, ask the checkers, forward
    static constexpr int kCheckerCount = 3;

    CPrmSysPrmRW(std::uint8_t* record, std::uint8_t* record2);
    ~CPrmSysPrmRW() override;

    bool SetClamped(prm::Address address, std::int32_t value) override;
    bool ResetToDefault(prm::Address address) override;
    void OnChanged(const SPrmResolved& resolved, std::int32_t value) override;
    // Marks the notifier; flag 4 sends the value on.
    void OnChangedFlags(const SPrmResolved& resolved, std::int32_t value, std::uint32_t flags) override;
    // Every checker is asked, whatever the others answered.
    [[nodiscard]] bool CheckAll(prm::Address address, std::int32_t value) override;
    virtual void SendValue(prm::Address /*address*/, std::int32_t /*value*/) {}

    // The checkers see (and may correct) the new record, then it is taken and announced.
    void LoadImage(const std::uint8_t* image);

    [[nodiscard]] CSysPrmChecker& GetChecker(int n) const noexcept { return *m_checkers[static_cast<std::size_t>(n)]; }

    // Every system store, in construction order.
    [[nodiscard]] static CObjAnchor<CPrmSysPrmRW>& Stores() noexcept;
    // Points every system store at another system record.
    static void BindSystemRecord(std::uint8_t* record) noexcept;

private:
    std::array<std::unique_ptr<CSysPrmChecker>, kCheckerCount> m_checkers;
};

class CRemoteSysPrmRW : public CPrmSysPrmRW {
public:
    // target: 0-3 the remote stores, -1 the user-interface store.
    CRemoteSysPrmRW(std::uint8_t* record, std::uint8_t* record2, int target)
        : CPrmSysPrmRW(record, record2), m_target(target)
    {
    }

    void SendValue(prm::Address address, std::int32_t value) override;
    [[nodiscard]] int GetTarget() const noexcept { return m_target; }

private:
    int m_target;
};

// A system parameter as the system stores hold it (0 while there is none).
[[nodiscard]] std::int32_t GetSysPrmValue(int param, int instance = 0, int sub = 0);
[[nodiscard]] constexpr prm::Address SysPrmAddress(int param, int instance = 0, int sub = 0) noexcept
{
    return prm::MakeAddress(prm::kBlockSys, instance, sub, param);
}

// The scene store that the system checkers keep consistent with the system
// settings: the current scene store, set by the start-up.
void SetSysCheckedSceneStore(CSceneRW* store) noexcept;
[[nodiscard]] CSceneRW* GetSysCheckedSceneStore() noexcept;
