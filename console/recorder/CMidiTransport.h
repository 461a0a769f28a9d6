#pragma once

// The recorder transports: the console's view of a recorder's tape-like
// controls. A MIDI transport keeps a state (stopped, paused, playing, record
// standby, recording) and a time position as packed BCD, which a 32 ms
// counter advances while the transport plays or records. The HR-90 kind
// turns commands into writes of its unit's transport-status parameter and
// takes its state back from that parameter.

#include "common/CurrentInstance.h"
#include "console/lcd/CUITransport.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/runtime/CObjList.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CTransportCtrl;
struct ViaTaskParam;

// Told on the HMI task when a transport's state or its song list changes.
class CTransportListener : public CObjLinker<CTransportListener> {
public:
    CTransportListener() = default;
    CTransportListener(const CTransportListener&) = delete;
    CTransportListener& operator=(const CTransportListener&) = delete;
    virtual ~CTransportListener() = default;

    virtual void OnTransportState(CTransportCtrl& /*transport*/) {}
    virtual void OnSongListChanged(CTransportCtrl& /*transport*/) {}
};

// A transport as the sub display and the keys see it.
class CTransportCtrl : public CUITransport {
public:
    [[nodiscard]] virtual std::int32_t GetPositionSeconds() const = 0;
    // Copies at most length characters of the device name; false when there is none.
    virtual bool GetDeviceName(char* buffer, std::size_t length) const = 0;
    [[nodiscard]] virtual std::int32_t GetStatus() const = 0;

    // The device name, terminated within length.
    bool GetName(char* buffer, std::size_t length) const override;

    void AddListener(CTransportListener& listener) noexcept { m_listeners.Append(&listener); }
    void RemoveListener(CTransportListener& listener) noexcept { (void)m_listeners.Remove(&listener); }

protected:
    void TellStateChanged();
    void TellSongListChanged();

private:
    CObjAnchor<CTransportListener> m_listeners;
};

class CMidiTransport;

// Advances its transport's position every 32 ms (3 ticks of 10 ms).
class CEmuTimeCodeCounter : public CHMIPeriodical {
public:
    static constexpr double kIntervalMs = 32.0;
    CEmuTimeCodeCounter(CMidiTransport& transport, CPeriodicalService* service);
    void OnPeriodic(std::int32_t ticks) override;

private:
    CMidiTransport& m_transport;
};

// A transport action: HandleAction's code and value.
struct STransportAction {
    std::int32_t code = 0;
    std::int32_t value = 0;
};

class CMidiTransport : public CTransportCtrl {
public:
    using Clock = std::uint32_t (*)() noexcept;

    // MIDI machine-control commands.
    enum ECommand : std::int32_t {
        kStop = 1,
        kPlay = 2,
        kDeferredPlay = 3,
        kRecordStrobe = 6,
        kRecordExit = 7,
        kRecordPause = 8,
        kPause = 9,
    };
    // HandleAction codes.
    enum EAction : std::int32_t {
        kActRecordKey = 0,
        kActDeferredPlay = 1,
        kActStop = 2,
        kActPlayKey = 3,
        kActStoredPosition = 4,
        kActPause = 5,
        kActLocate = 6,
        kActLocateOffset = 7,
        kActResume = 8,
        kActStepSetting = 10,
        kActShiftStep = 11,
    };

    // service: where the counter ticks (the current HMI service for null);
    // clock: the millisecond clock.
    explicit CMidiTransport(CPeriodicalService* service = nullptr, Clock clock = nullptr);
    ~CMidiTransport() override;

    [[nodiscard]] int GetState() const override { return m_state; }
    [[nodiscard]] std::int32_t GetStatus() const override { return m_state; }
    [[nodiscard]] std::int32_t GetPositionSeconds() const override;
    bool GetDeviceName(char* /*buffer*/, std::size_t /*length*/) const override { return false; }

    void Refresh() override {}
    [[nodiscard]] virtual int GetUnit() const { return -1; }
    virtual void Command(std::int32_t code);
    virtual void Locate(std::uint32_t bcd);
    virtual void LocateOffset(std::uint32_t bcd, std::int32_t seconds);
    virtual void HandleAction(const STransportAction& action);

    // A state change notifies the sub display and the listeners on the HMI task.
    void SetState(int state);
    // The position and the clock now, stored on the HMI task.
    void PostPosition(std::uint32_t bcd);
    // The counter's step: whole frames of the unit's MIDI time-code rate.
    void AdvanceTimeCode();
    // HandleAction, posted to the HMI task.
    void PostAction(std::int32_t code, std::int32_t value);

    [[nodiscard]] std::uint32_t GetPosition() const noexcept { return m_position; }
    [[nodiscard]] std::uint32_t GetReferenceTime() const noexcept { return m_reference; }
    [[nodiscard]] CEmuTimeCodeCounter& Counter() noexcept { return *m_counter; }

protected:
    [[nodiscard]] std::uint32_t Now() const noexcept { return m_clock(); }

private:
    void NotifyTransportListeners(ViaTaskParam* param);
    void RunAction(ViaTaskParam* param);
    void StorePosition(ViaTaskParam* param);
    [[nodiscard]] int MtcKind() const;

    std::int8_t m_state = 0;
    std::uint32_t m_position = 0;
    std::uint32_t m_reference = 0;
    Clock m_clock;
    std::unique_ptr<CEmuTimeCodeCounter> m_counter;
};

// The transport of one HR-90 unit (0, 2 or 3).
class CZKT90Transport : public CMidiTransport {
public:
    CZKT90Transport(int unit, CPeriodicalService* service = nullptr, Clock clock = nullptr);

    bool GetDeviceName(char* buffer, std::size_t length) const override;
    [[nodiscard]] int GetUnit() const override { return m_unit; }
    void Refresh() override;
    void Command(std::int32_t code) override;
    void Locate(std::uint32_t bcd) override;
    void LocateOffset(std::uint32_t bcd, std::int32_t seconds) override;
    void HandleAction(const STransportAction& action) override;

    // The state the unit's transport status stands for.
    void RefreshState(ViaTaskParam* param = nullptr);
    [[nodiscard]] static int StateOfStatus(std::int32_t status) noexcept;
    void GoToStoredPosition(std::int32_t value);
    // True when the position is on the stored position's frame; bcd receives it.
    bool IsAtStoredPosition(std::uint32_t& bcd) const;
    // Setting 2 of the status block steps 0, 1, 2, 0, ...
    void StepSetting();

private:
    void WriteStatus(std::int32_t status);

    std::int8_t m_unit;
};

// Posts HandleAction of a transport to the HMI task.
void PostTransportAction(CMidiTransport& transport, std::int32_t code, std::int32_t value = 0);

// The three HR-90 transports (units 0, 2, 3) for the whole run, registered
// with the sub display while they live.
class CZKT90Transports {
public:
    explicit CZKT90Transports(CPeriodicalService* service = nullptr, CMidiTransport::Clock clock = nullptr);
    ~CZKT90Transports();
    CZKT90Transports(const CZKT90Transports&) = delete;
    CZKT90Transports& operator=(const CZKT90Transports&) = delete;

    // Null for units without a transport.
    [[nodiscard]] CZKT90Transport* Get(int unit) noexcept;

private:
    CZKT90Transport m_unit0;
    CZKT90Transport m_unit2;
    CZKT90Transport m_unit3;
    // Last: it is current (GetZKT90MidiTransport()) only while the rest of it exists.
    common::CurrentInstance<CZKT90Transports> m_registered{this};
};

// The registered transport of unit n as the recorder code sees it (null for
// unit 1 and while none is registered).
[[nodiscard]] CZKT90Transport* GetZKT90MidiTransport(int unit) noexcept;
