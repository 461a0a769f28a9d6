#pragma once

// The spectrum analyser's control. Several clients may want the analyser;
// the manager picks one request by priority, keeps the analyser's meter
// slots (293-324) in step with it (their peak-hold switch, a reset when the
// source or a setting changes) and sends the analyser request to the
// console whenever the source or a setting changed.
//
// Request bytes 1-3 carry, in this order: the display offset (0-48, shown
// as "-v dB"), the averaging mode (0 "OFF", 1 "NORM", 2 "EXP") and the
// average count less one (0-255, shown as v + 1).

#include "console/hmi/CHMIValueStepper.h"
#include "console/lcd/CUIValueFormatter.h"
#include "console/params/CPrmListenerSys.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/runtime/CObjList.h"

#include <array>
#include <cstdint>

class CLevelMeterManager;
class CLevelMeterSender;
class CTargetCh;
class CUIAnalyzerManager;

// The record a client fills and the manager compares.
struct SAnalyzerRequest {
    std::int8_t source = 0;      // output-source code; negative: none
    std::uint8_t offset = 0;     // byte 1: display offset in dB below full scale
    std::uint8_t averaging = 0;  // byte 2: averaging mode
    std::uint8_t avgTimes = 1;   // byte 3: average count - 1
    std::uint8_t peakHold = 0;   // stays on this side

    [[nodiscard]] bool SameSettings(const SAnalyzerRequest& other) const noexcept
    {
        return source == other.source && offset == other.offset && averaging == other.averaging &&
               avgTimes == other.avgTimes;
    }
};

class CUIAnalyzerClient : public CObjLinker<CUIAnalyzerClient> {
public:
    CUIAnalyzerClient() = default;
    CUIAnalyzerClient(const CUIAnalyzerClient&) = delete;
    CUIAnalyzerClient& operator=(const CUIAnalyzerClient&) = delete;
    // Leaves its manager, which then selects again.
    virtual ~CUIAnalyzerClient();

    virtual void OnAnalyzerChanged() {}
    [[nodiscard]] virtual std::int32_t GetAnalyzerPriority() const = 0;
    virtual void FillAnalyzerRequest(SAnalyzerRequest& request) const = 0;

    // Joins the manager's list (at its end) and asks for a selection.
    void JoinAnalyzer(CUIAnalyzerManager& manager);
    void LeaveAnalyzer();
    // The request changed: the manager selects again at its next tick.
    void RequestAnalyzerUpdate();

private:
    CUIAnalyzerManager* m_manager = nullptr;
};

class CUIAnalyzerManager : public CHMIPeriodical, public CPrmListenerSys {
public:
    static constexpr double kIntervalMs = 100.0;
    static constexpr std::int32_t kRequestAddress = 0x10101000;
    static constexpr std::size_t kRequestBytes = 6;
    static constexpr std::int32_t kKindMask = 0x80000;

    using Message = std::array<std::uint8_t, kRequestBytes>;

    CUIAnalyzerManager(CLevelMeterManager* meters = nullptr, CPeriodicalService* service = nullptr);
    CUIAnalyzerManager(const CUIAnalyzerManager&) = delete;
    CUIAnalyzerManager& operator=(const CUIAnalyzerManager&) = delete;
    ~CUIAnalyzerManager() override;

    // The HMI start: nothing to do, the manager runs from its construction.
    void Start() {}
    void OnPeriodic(std::int32_t ticks) override;
    void NotifyClients();
    void SetSender(CLevelMeterSender* sender) noexcept { m_sender = sender; }
    void SetMeters(CLevelMeterManager* meters) noexcept { m_meters = meters; }

    void Link(CUIAnalyzerClient& client);
    void Unlink(CUIAnalyzerClient& client);
    void RequestUpdate() noexcept { m_updatePending = true; }

    [[nodiscard]] const SAnalyzerRequest& GetCurrent() const noexcept { return m_current; }
    [[nodiscard]] bool IsSendPending() const noexcept { return m_sendPending; }
    // The six data bytes of a request.
    [[nodiscard]] static Message BuildMessage(const SAnalyzerRequest& request) noexcept;

    // The source code of a channel (-1 for kinds without one) and back.
    [[nodiscard]] static std::int32_t SourceOfTarget(const CTargetCh& target) noexcept;
    // false when the code names no channel; kind and index of it otherwise.
    [[nodiscard]] static bool TargetOfSource(std::int32_t code, int& kind, int& index) noexcept;
    // The fixed name of a source without a channel ("" for none).
    [[nodiscard]] static const char* SourceName(std::int32_t code) noexcept;

private:
    void Select();
    void Send();
    void ClearAnalyzerPeaks();

    CObjAnchor<CUIAnalyzerClient> m_clients;
    bool m_updatePending = true;
    bool m_sendPending = false;
    SAnalyzerRequest m_current{};
    const SAnalyzerRequest m_default{};
    CLevelMeterManager* m_meters;
    CLevelMeterSender* m_sender = nullptr;
};

// The analyser settings' value texts.
class CUIValueFormatterAnlyzOfst : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

class CUIValueFormatterAvgTimes : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};

// Index and value are the same number both ways.
class CUIValueStepperAnlyzSrc : public CHMIValueStepper {};

// The averaging modes "OFF", "NORM", "EXP".
[[nodiscard]] const CUIValueFormatterStr& GetAnalyzerAveragingFormatter() noexcept;
