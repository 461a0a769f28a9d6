/*
 * Lets several UI clients share the one analyser. Clients join an intrusive list. On each 100 ms
 * tick the manager picks one client's request, mirrors its peak hold and any reset onto the
 * level-meter manager, and sends the settings through the installed sender only when they changed.
 * Joining, leaving and RequestAnalyzerUpdate just change the list or set a pending flag. The file
 * also converts between channel targets and source codes and formats the analyser's value texts.
 */
#include "console/meter/CUIAnalyzerManager.h"

#include "console/meter/CLevelMeterManager.h"
#include "console/meter/CLevelMeterSender.h"
#include "console/params/CTargetCh.h"

#include <array>

namespace {

// Output-source codes.
constexpr std::int32_t kMainC = 2;
constexpr std::int32_t kFirstAux = 7;
constexpr std::int32_t kFirstMtx = 15;
// Channels map to 23-54, aux to 7-14, matrices to 15-18 and the two mains to 0-1. Codes 6, 19-22,
// 55 and 56 carry fixed names instead.
constexpr std::int32_t kFirstCh = 23;
constexpr std::int32_t kLastCh = 54;

struct SNamedSource {
    std::int32_t code;
    const char* name;
};
constexpr std::array<SNamedSource, 7> kNamedSources{{{6, "MAIN MONO"},
                                                     {19, "REC L"},
                                                     {20, "REC R"},
                                                     {21, "MONITOR L"},
                                                     {22, "MONITOR R"},
                                                     {55, "TALKBACK"},
                                                     {56, "OSCILLATOR"}}};

constexpr std::array<const char*, 4> kAveraging{"OFF", "NORM", "EXP", nullptr};
constexpr CUIValueFormatterStr kAveragingFormatter{kAveraging.data()};

} // namespace

const CUIValueFormatterStr& GetAnalyzerAveragingFormatter() noexcept { return kAveragingFormatter; }

// ---- clients --------------------------------------------------------------------

CUIAnalyzerClient::~CUIAnalyzerClient() { LeaveAnalyzer(); }

void CUIAnalyzerClient::JoinAnalyzer(CUIAnalyzerManager& manager)
{
    // Leaving first keeps a client in at most one list, and never twice in the same list, because
    // Link does not check for duplicates.
    LeaveAnalyzer();
    m_manager = &manager;
    manager.Link(*this);
}

void CUIAnalyzerClient::LeaveAnalyzer()
{
    if (m_manager != nullptr) {
        m_manager->Unlink(*this);
        m_manager = nullptr;
    }
}

void CUIAnalyzerClient::RequestAnalyzerUpdate()
{
    if (m_manager != nullptr) {
        m_manager->RequestUpdate();
    }
}

// ---- manager ----------------------------------------------------------------------

CUIAnalyzerManager::CUIAnalyzerManager(CLevelMeterManager* meters, CPeriodicalService* service)
    : CHMIPeriodical(service != nullptr ? service : CHMIPeriodicalService::GetCurrent(), true), m_meters(meters)
{
    SetPeriodAndArm(kIntervalMs);
}

CUIAnalyzerManager::~CUIAnalyzerManager()
{
    // Each LeaveAnalyzer unlinks the head and clears that client's pointer, so clients that
    // outlive the manager never call back into it.
    while (CUIAnalyzerClient* client = m_clients.Head()) {
        client->LeaveAnalyzer();
    }
}

void CUIAnalyzerManager::Link(CUIAnalyzerClient& client)
{
    m_clients.Append(&client);
    m_updatePending = true;
}

void CUIAnalyzerManager::Unlink(CUIAnalyzerClient& client)
{
    if (m_clients.Remove(&client)) {
        m_updatePending = true;
    }
}

void CUIAnalyzerManager::OnPeriodic(std::int32_t /*ticks*/)
{
    // Selection runs before the send, so a change found on this tick goes out on the same tick.
    if (m_updatePending) {
        Select();
    }
    if (m_sendPending) {
        Send();
    }
}

void CUIAnalyzerManager::NotifyClients()
{
    m_clients.ForEach([](CUIAnalyzerClient& client) { client.OnAnalyzerChanged(); });
}

void CUIAnalyzerManager::Select()
{
    m_updatePending = false;
    CUIAnalyzerClient* candidate = nullptr;
    bool found = false;
    std::int32_t best = 0;
    // The first client is the fallback even when its priority is negative. Otherwise the highest
    // non-negative priority wins, and ties go to the earlier client: priorities -1, 3, 5, 5 pick
    // the third.
    m_clients.ForEach([&](CUIAnalyzerClient& client) {
        const std::int32_t priority = client.GetAnalyzerPriority();
        if (candidate == nullptr) {
            candidate = &client;
        }
        if (priority >= 0 && (!found || priority > best)) {
            candidate = &client;
            best = priority;
            found = true;
        }
    });
    // Starting from the defaults leaves any field the client does not fill at its default value.
    // With no clients, the default request itself is compared.
    SAnalyzerRequest request = m_default;
    if (candidate != nullptr) {
        candidate->FillAnalyzerRequest(request);
    }
    // Peak hold is outside SameSettings and is never sent, so it is tracked here. peakHoldOff is
    // set only when hold has just switched off.
    bool peakHoldOff = false;
    if (request.peakHold != m_current.peakHold) {
        m_current.peakHold = request.peakHold;
        peakHoldOff = request.peakHold == 0;
    }
    if (m_meters != nullptr) {
        m_meters->SetAnalyzerPeakHold(m_current.peakHold != 0);
    }
    // A new source or setting resets the analyser meters and clears their peaks, since those
    // readings belong to the old request. An unchanged request clears the peaks only when hold was
    // just released.
    if (!request.SameSettings(m_current)) {
        m_current = request;
        m_sendPending = true;
        if (m_meters != nullptr) {
            m_meters->ScheduleResetKinds(kKindMask);
        }
        ClearAnalyzerPeaks();
    } else if (peakHoldOff) {
        ClearAnalyzerPeaks();
    }
    NotifyClients();
}

void CUIAnalyzerManager::ClearAnalyzerPeaks()
{
    if (m_meters != nullptr) {
        m_meters->ClearPeaksOfKinds(kKindMask);
    }
}

CUIAnalyzerManager::Message CUIAnalyzerManager::BuildMessage(const SAnalyzerRequest& request) noexcept
{
    // Byte 0 is 0x7F for no source and 0 otherwise; byte 1 is the source's low seven bits; bytes 2
    // and 3 are offset and averaging. avgTimes is split into its top bit and its low seven bits,
    // so 200 gives bytes 4 and 5 of 1 and 72.
    return {static_cast<std::uint8_t>(request.source < 0 ? 0x7F : 0x00),
            static_cast<std::uint8_t>(request.source & 0x7F),
            static_cast<std::uint8_t>(request.offset & 0x7F),
            static_cast<std::uint8_t>(request.averaging & 0x7F),
            static_cast<std::uint8_t>((request.avgTimes >> 7) & 1),
            static_cast<std::uint8_t>(request.avgTimes & 0x7F)};
}

void CUIAnalyzerManager::Send()
{
    // The flag clears even when there is no sender, so that message is dropped and only a later
    // settings change sends again.
    m_sendPending = false;
    const Message message = BuildMessage(m_current);
    // Sent online or not; a later connection does not repeat it.
    if (m_sender != nullptr) {
        (void)m_sender->SendMeterPUT1(kRequestAddress, message, false);
    }
}

// ---- source codes -------------------------------------------------------------------

std::int32_t CUIAnalyzerManager::SourceOfTarget(const CTargetCh& target) noexcept
{
    const int index = target.GetIndex();
    switch (target.GetKind()) {
    case CTargetCh::kCh: return kFirstCh + index;
    case CTargetCh::kAux: return kFirstAux + index;
    case CTargetCh::kMain: return index;
    case CTargetCh::kMtx: return kFirstMtx + index;
    case CTargetCh::kMainC: return kMainC;
    default: return -1;
    }
}

bool CUIAnalyzerManager::TargetOfSource(std::int32_t code, int& kind, int& index) noexcept
{
    const struct {
        std::int32_t first;
        std::int32_t last;
        int kind;
    } ranges[] = {{0, 1, CTargetCh::kMain},
                  {kMainC, kMainC, CTargetCh::kMainC},
                  {kFirstAux, kFirstAux + 7, CTargetCh::kAux},
                  {kFirstMtx, kFirstMtx + 3, CTargetCh::kMtx},
                  {kFirstCh, kLastCh, CTargetCh::kCh}};
    // Codes outside every range, including the named sources, return false and leave kind and
    // index untouched. Code 30 gives channel index 7.
    for (const auto& range : ranges) {
        if (code >= range.first && code <= range.last) {
            kind = range.kind;
            index = code - range.first;
            return true;
        }
    }
    return false;
}

const char* CUIAnalyzerManager::SourceName(std::int32_t code) noexcept
{
    for (const SNamedSource& source : kNamedSources) {
        if (source.code == code) {
            return source.name;
        }
    }
    return "";
}

// ---- value texts ----------------------------------------------------------------------

void CUIValueFormatterAnlyzOfst::Format(std::int32_t value, std::span<char> buffer) const
{
    // The value is stored as a positive number below full scale: 12 shows as "-12dB" and 0 as
    // "0dB".
    Print(buffer, "%ddB", -value);
}

int CUIValueFormatterAnlyzOfst::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "-48dB"); }

void CUIValueFormatterAvgTimes::Format(std::int32_t value, std::span<char> buffer) const
{
    // 0 shows as 1 and 255 as 256, which is why three digits bound the width.
    Print(buffer, "%d", value + 1);
}

int CUIValueFormatterAvgTimes::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "000"); }
