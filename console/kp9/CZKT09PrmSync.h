#pragma once

// The synchronisers of the KP-9 units of one port: a unit that must first
// deliver its image waits for it (state 1, watched for two 10 s periods)
// and is listed once it arrives; images and parts, from the console or made
// here, are stored through the store that their origin chooses.

#include "console/kp9/CZKT09PrmSyncTimer.h"
#include "console/stage/CZKT09StageServices.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class CZiraSplitUnitInfoZKT09;

class CZKT09PrmSynchronizerBase : public CZKT09UnitImageReceiver {
public:
    // Built ready.
    CZKT09PrmSynchronizerBase() noexcept = default;
    CZKT09PrmSynchronizerBase(const CZKT09PrmSynchronizerBase&) = delete;
    CZKT09PrmSynchronizerBase& operator=(const CZKT09PrmSynchronizerBase&) = delete;

    enum EState : std::uint8_t {
        kWaitingForImage = 1,
        kReady = 2,
    };

    // A whole image (exactly 2,042 bytes; anything else is dropped). Device -1: made by this program.
    void ReceiveUnitImage(std::int32_t device, std::span<const std::uint8_t> image) override;
    // Parts while ready (exactly 2,010 and 32 bytes).
    void ReceiveMixPart(std::int32_t device, std::span<const std::uint8_t> part);
    void ReceiveSystemPart(std::int32_t device, std::span<const std::uint8_t> part);

    virtual void StoreImage(std::int32_t /*device*/, const std::uint8_t* /*image*/) {}
    virtual void StoreSystemPart(std::int32_t /*device*/, const std::uint8_t* /*part*/) {}
    virtual void StoreMixPart(std::int32_t /*device*/, const std::uint8_t* /*part*/) {}
    virtual void OnFirstImage() {}
    virtual void StartWatch() {}
    virtual void OnImageStored() {}
    virtual void OnSystemPartStored() {}
    virtual void OnMixPartStored() {}

    [[nodiscard]] EState GetState() const noexcept { return m_state; }

protected:
    void SetState(EState state) noexcept { m_state = state; }

private:
    EState m_state = kReady;
};

class CZKT09PrmSynchronizer : public CZKT09PrmSynchronizerBase {
public:
    class CTimeoutWatcher : public CZKT09PrmSyncTimer {
    public:
        CTimeoutWatcher(CZKT09PrmSynchronizer& owner, CPeriodicalService* service) noexcept
            : CZKT09PrmSyncTimer(service), m_owner(owner)
        {
        }

    protected:
        void OnExpired(std::int32_t previous) override { m_owner.OnTimeout(previous); }

    private:
        CZKT09PrmSynchronizer& m_owner;
    };

    CZKT09PrmSynchronizer(std::int16_t unit, CZiraSplitUnitInfoZKT09& list, CPeriodicalService* service) noexcept
        : m_unit(unit), m_list(list), m_service(service)
    {
    }

    // Waits for the first image.
    void StartSync();
    void StoreImage(std::int32_t device, const std::uint8_t* image) override;
    void StoreSystemPart(std::int32_t device, const std::uint8_t* part) override;
    void StoreMixPart(std::int32_t device, const std::uint8_t* part) override;
    void OnFirstImage() override;
    void StartWatch() override;
    // The first expiry watches once more, the second gives up silently.
    virtual void OnTimeout(std::int32_t count);

    [[nodiscard]] std::int16_t GetUnit() const noexcept { return m_unit; }
    [[nodiscard]] bool IsWatching() const noexcept { return m_watcher != nullptr; }
    // Back to ready (a removed unit), without its watch.
    void Reset() noexcept;

private:
    std::int16_t m_unit;
    CZiraSplitUnitInfoZKT09& m_list;
    CPeriodicalService* m_service;
    std::unique_ptr<CTimeoutWatcher> m_watcher;
};

// One synchroniser per unit id of a port.
class CZKT09PrmSyncManager {
public:
    static constexpr int kUnitCount = 128;

    CZKT09PrmSyncManager(CZiraSplitUnitInfoZKT09& list, CPeriodicalService* service);
    CZKT09PrmSyncManager(const CZKT09PrmSyncManager&) = delete;
    CZKT09PrmSyncManager& operator=(const CZKT09PrmSyncManager&) = delete;
    virtual ~CZKT09PrmSyncManager() = default;

    // Null out of range.
    [[nodiscard]] CZKT09PrmSynchronizer* GetSynchronizer(int unit) const noexcept;

private:
    std::array<std::unique_ptr<CZKT09PrmSynchronizer>, kUnitCount> m_synchronizers;
};
