#pragma once

// The panel's four transport keys, PREV, NEXT, PLAY and REC. They drive
// either the console's memory recorder or the HR-90 chosen by the system
// settings: each key manager owns four key handlers, and the handlers of
// the one manager that is active take the keys. PREV and NEXT held wind the
// position; the memory recorder is not emulated, its manager takes the keys
// and does nothing.

#include "console/recorder/CMidiTransport.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/surface/CUIGlobalKeyHandler.h"

#include <cstdint>
#include <memory>

class CUITransportKeyManager;
class CZKT90PrmStore;

namespace transport_keys {
inline constexpr std::int32_t kPrev = 1536;
inline constexpr std::int32_t kNext = 1537;
inline constexpr std::int32_t kPlay = 1538;
inline constexpr std::int32_t kRec = 1539;
// System settings.
inline constexpr std::uint32_t kRecorderUnit = 0x1700002A;
inline constexpr std::uint32_t kHR90Keys = 0x1700002B;
inline constexpr std::uint32_t kInvertShift = 0x1700002C;
inline constexpr std::uint32_t kNameTracks = 0x1700002D;
} // namespace transport_keys

class CUITransKeyHandler : public CUIGlobalKeyHandler {
public:
    CUITransKeyHandler(std::int32_t code, CUITransportKeyManager& manager) noexcept
        : CUIGlobalKeyHandler(code), m_manager(manager)
    {
    }

    bool OnOwnKey() override;
    // The release without its SHIFT and HELP bits.
    bool OnKeyUp(std::int32_t code) override;
    virtual bool OnOwnKeyUp();
    virtual bool OnPress(bool shifted) = 0;
    virtual bool OnRelease(bool /*shifted*/) { return true; }

protected:
    CUITransportKeyManager& m_manager;
};

class CUITransPlayKeyHandler : public CUITransKeyHandler {
public:
    using CUITransKeyHandler::CUITransKeyHandler;
    bool OnPress(bool shifted) override;
};

class CUITransRecKeyHandler : public CUITransKeyHandler {
public:
    using CUITransKeyHandler::CUITransKeyHandler;
    bool OnPress(bool shifted) override;
};

// PREV or NEXT: a short press, or a hold that winds after 200 ms every 100 ms.
class CUITransPrevNextKeyHandler : public CUITransKeyHandler, public CHMIPeriodical {
public:
    static constexpr double kHoldMs = 200.0;
    static constexpr double kStepMs = 100.0;
    enum EHold : std::uint8_t { kIdle = 0, kPressed = 1, kHolding = 2 };

    CUITransPrevNextKeyHandler(std::int32_t code, CUITransportKeyManager& manager, CPeriodicalService* service);

    // Pressed with SHIFT too.
    bool OnKeyDown(std::int32_t code) override;
    bool OnPress(bool shifted) override;
    bool OnRelease(bool shifted) override;
    void OnPeriodic(std::int32_t ticks) override;

    [[nodiscard]] EHold GetHold() const noexcept { return m_hold; }

protected:
    virtual bool CanPress() { return true; }
    virtual bool OnShortPress() = 0;
    virtual bool OnHoldStart() = 0;
    virtual bool OnHoldStep() = 0;
    virtual bool OnHoldEnd() = 0;
    virtual bool OnShiftPress() = 0;
    virtual bool OnShiftRelease() { return false; }

private:
    void StartTimer(double milliseconds);
    void StopTimer();

    EHold m_hold = kIdle;
};

class CUITransPrevKeyHandler : public CUITransPrevNextKeyHandler {
public:
    using CUITransPrevNextKeyHandler::CUITransPrevNextKeyHandler;

protected:
    bool OnShortPress() override;
    bool OnHoldStart() override;
    bool OnHoldStep() override;
    bool OnHoldEnd() override;
    bool OnShiftPress() override;
};

class CUITransNextKeyHandler : public CUITransPrevNextKeyHandler {
public:
    using CUITransPrevNextKeyHandler::CUITransPrevNextKeyHandler;

protected:
    bool OnShortPress() override;
    bool OnHoldStart() override;
    bool OnHoldStep() override;
    bool OnHoldEnd() override;
    bool OnShiftPress() override;
};

class CUITransportKeyManager {
public:
    explicit CUITransportKeyManager(CPeriodicalService* service);
    CUITransportKeyManager(const CUITransportKeyManager&) = delete;
    CUITransportKeyManager& operator=(const CUITransportKeyManager&) = delete;
    virtual ~CUITransportKeyManager();

    [[nodiscard]] virtual int GetState() = 0;
    [[nodiscard]] virtual bool IsActive() = 0;
    [[nodiscard]] virtual bool IsShifted() { return false; }
    [[nodiscard]] virtual bool CanWind() { return false; }
    virtual bool OnPlay() { return false; }
    virtual bool OnRec() { return false; }
    virtual bool OnPrev() { return false; }
    virtual bool OnNext() { return false; }
    virtual bool OnWindStart() { return false; }
    virtual bool OnWindForward() { return false; }
    virtual bool OnWindBack() { return false; }
    virtual bool OnWindEnd() { return false; }
    virtual bool OnShiftPrev() { return false; }
    virtual bool OnShiftNext() { return false; }

    [[nodiscard]] std::int16_t GetWindStep() const noexcept { return m_windStep; }
    [[nodiscard]] CUITransPrevNextKeyHandler& PrevHandler() noexcept { return m_prev; }

private:
    CUITransPlayKeyHandler m_play;
    CUITransRecKeyHandler m_rec;
    CUITransPrevKeyHandler m_prev;
    CUITransNextKeyHandler m_next;
    std::int16_t m_windStep = 1;
};

// The memory recorder's keys: taken while the HR-90 keys are off, and nothing done.
class CMemRecTransportKeyManager : public CUITransportKeyManager {
public:
    using CUITransportKeyManager::CUITransportKeyManager;
    [[nodiscard]] int GetState() override { return 0; }
    [[nodiscard]] bool IsActive() override;
    [[nodiscard]] bool CanWind() override;
    bool OnPlay() override { return true; }
    bool OnRec() override { return true; }
    bool OnPrev() override { return true; }
    bool OnNext() override { return true; }
    bool OnWindStart() override { return true; }
    bool OnWindForward() override { return true; }
    bool OnWindBack() override { return true; }
    bool OnWindEnd() override { return true; }
};

class CMidiTransportKeyManager : public CUITransportKeyManager {
public:
    CMidiTransportKeyManager(CMidiTransport& transport, CPeriodicalService* service)
        : CUITransportKeyManager(service), m_transport(transport)
    {
    }
    [[nodiscard]] int GetState() override { return m_transport.GetState(); }
    [[nodiscard]] bool IsActive() override;
    [[nodiscard]] bool CanWind() override;
    bool OnPlay() override { return Post(CMidiTransport::kActPlayKey); }
    bool OnRec() override { return Post(CMidiTransport::kActRecordKey); }
    bool OnPrev() override { return Post(CMidiTransport::kActStoredPosition, -1); }
    bool OnNext() override { return Post(CMidiTransport::kActStoredPosition, 1); }
    bool OnWindStart() override { return Post(CMidiTransport::kActPause); }
    bool OnWindForward() override { return Post(CMidiTransport::kActLocateOffset, GetWindStep()); }
    bool OnWindBack() override { return Post(CMidiTransport::kActLocateOffset, -GetWindStep()); }
    bool OnWindEnd() override { return Post(CMidiTransport::kActResume); }

protected:
    bool Post(std::int32_t code, std::int32_t value = 0);
    [[nodiscard]] CMidiTransport& Transport() noexcept { return m_transport; }

private:
    CMidiTransport& m_transport;
};

class CZKT90TransportKeyManager : public CMidiTransportKeyManager {
public:
    CZKT90TransportKeyManager(CZKT90Transport& transport, CPeriodicalService* service)
        : CMidiTransportKeyManager(transport, service), m_actions(transport)
    {
    }
    [[nodiscard]] bool IsActive() override;
    [[nodiscard]] bool IsShifted() override;
    bool OnRec() override;
    bool OnShiftPrev() override { return Post(CMidiTransport::kActShiftStep, -1); }
    bool OnShiftNext() override { return Post(CMidiTransport::kActShiftStep, 1); }

private:
    CZKT90Transport& m_actions;
};

// The memory recorder's transport: always stopped; its name is the current
// song of the USB song list.
class CMemRecTransport : public CTransportCtrl {
public:
    [[nodiscard]] int GetState() const override { return kStopped; }
    [[nodiscard]] std::int32_t GetPositionSeconds() const override { return 0; }
    bool GetDeviceName(char* buffer, std::size_t length) const override;
    [[nodiscard]] std::int32_t GetStatus() const override { return 0; }
    // The song list changed: its listeners are told on the HMI task.
    void NotifyListChanged();

private:
    void TellListeners(ViaTaskParam* param);

    std::int32_t m_songIndex = 0;
};

// The recorder side for the whole run: the recorder images and stores, the
// three HR-90 transports, the memory recorder's transport and the four key
// managers, built in that order and registered while they live.
class CRecorders {
public:
    explicit CRecorders(CPeriodicalService* service = nullptr, CMidiTransport::Clock clock = nullptr);
    ~CRecorders();
    CRecorders(const CRecorders&) = delete;
    CRecorders& operator=(const CRecorders&) = delete;

    [[nodiscard]] CZKT90Transports& Transports() noexcept { return *m_transports; }
    [[nodiscard]] CMemRecTransport& MemoryRecorder() noexcept { return *m_memoryRecorder; }

private:
    std::unique_ptr<CZKT90PrmStore> m_store;
    std::unique_ptr<CZKT90Transports> m_transports;
    std::unique_ptr<CMemRecTransport> m_memoryRecorder;
    std::unique_ptr<CMemRecTransportKeyManager> m_memRecKeys;
    std::unique_ptr<CZKT90TransportKeyManager> m_unit0Keys;
    std::unique_ptr<CZKT90TransportKeyManager> m_unit2Keys;
    std::unique_ptr<CZKT90TransportKeyManager> m_unit3Keys;
};
