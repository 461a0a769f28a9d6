/*
 * Two process-wide records hold each ZIRA port's 40-byte information. Each record derives channel
 * counts from the model code, either from a fixed table or, for model 0, by counting slot modules.
 * A record keeps a current and a pending copy. TakePending copies the pending one in when
 * SetPending marked it, and ApplyLoaded copies it only after SetProjectProvided. Both, and
 * ResetToDefault, call every listener's OnZiraInfoChanged with the port, while SetInfo changes the
 * record without telling anyone. A listener belongs to at most one record at a time.
 */
#include "console/params/CZiraInfoPrms.h"

#include <cstring>

namespace {

// The slot codes start at byte 4, the first byte of word 1, and end at byte 13.
constexpr std::size_t kSlotOffset = 4;

// A least table of the fixed units' channel counts until the stage network
// describes its units; the NB-70S counts come from its modules.
struct SZiraModelChannels {
    std::int32_t code;
    std::int32_t inputs;
    std::int32_t outputs;
};
constexpr SZiraModelChannels kFixedUnits[] = {
    {kZiraNB62, 16, 8}, {kZiraNB26, 8, 16}, {kZiraNB22, 8, 8},   {kZiraNB70M, 32, 16},
    {kZiraNB77D, 16, 16}, {kZiraHR90, 0, 0}, {kZiraKQ46e, 16, 16},
};

constexpr std::uint8_t kDefaultSlots[kNB70SlotCount] = {kSlotAnalogIn, kSlotAnalogIn, kSlotAnalogIn, kSlotAnalogIn,
                                                        kSlotAnalogOut, kSlotAnalogOut, kSlotBlank, kSlotBlank,
                                                        kSlotBlank, kSlotBlank};

} // namespace

std::span<std::uint8_t, kNB70SlotCount> CZiraModelInfo::SlotCodes(SZiraPortInfo& info) noexcept
{
    // The span views the ten bytes in place, so writing through it changes the record's words.
    return std::span<std::uint8_t, kNB70SlotCount>(reinterpret_cast<std::uint8_t*>(info.words.data()) + kSlotOffset,
                                                   kNB70SlotCount);
}

std::span<const std::uint8_t, kNB70SlotCount> CZiraModelInfo::SlotCodes(const SZiraPortInfo& info) noexcept
{
    return std::span<const std::uint8_t, kNB70SlotCount>(
        reinterpret_cast<const std::uint8_t*>(info.words.data()) + kSlotOffset, kNB70SlotCount);
}

void CZiraModelInfo::RecomputeChannels(SZiraPortInfo& info) noexcept
{
    std::int32_t inputs = 0;
    std::int32_t outputs = 0;
    const std::int32_t code = GetModelIndex(info);
    if (code == kZiraNB70S) {
        for (const std::uint8_t slot : SlotCodes(info)) {
            // Each input or output module adds four channels. The default slots, four analogue
            // inputs and two analogue outputs, give 16 inputs and 8 outputs.
            inputs += (slot == kSlotAnalogIn || slot == kSlotDigitalIn) ? 4 : 0;
            outputs += (slot == kSlotAnalogOut || slot == kSlotDigitalOut) ? 4 : 0;
        }
    }
    // A code in the fixed table sets the counts directly. A code found in neither place, such as
    // -1 or 4, leaves both counts at 0.
    for (const SZiraModelChannels& unit : kFixedUnits) {
        if (unit.code == code) {
            inputs = unit.inputs;
            outputs = unit.outputs;
        }
    }
    info.words[4] = inputs;
    info.words[5] = outputs;
}

SZiraPortInfo CZiraModelInfo::Default() noexcept
{
    SZiraPortInfo info;
    SetModelIndex(info, kZiraNB62);
    // Model 2 takes 16 inputs and 8 outputs from the fixed table, but the slot bytes are filled
    // regardless.
    std::memcpy(SlotCodes(info).data(), kDefaultSlots, kNB70SlotCount);
    RecomputeChannels(info);
    return info;
}

CZiraInfoListener::~CZiraInfoListener()
{
    if (m_prms != nullptr) {
        m_prms->RemoveListener(*this);
    }
}

// m_pendingInfo is declared after m_info, so it starts as a copy of the default record.
CZiraInfoPrms::CZiraInfoPrms(std::int32_t port) noexcept
    : m_port(port), m_info(CZiraModelInfo::Default()), m_pendingInfo(m_info)
{
}

CZiraInfoPrms::~CZiraInfoPrms()
{
    // Every listener is detached, so its destructor no longer reaches this record.
    m_listeners.ForEach([this](CZiraInfoListener& listener) { RemoveListener(listener); });
}

void CZiraInfoPrms::SetPending(const SZiraPortInfo& info) noexcept
{
    m_pendingInfo = info;
    m_pending = 1;
}

void CZiraInfoPrms::Refresh() noexcept { CZiraModelInfo::RecomputeChannels(m_info); }

void CZiraInfoPrms::NotifyListeners()
{
    m_listeners.ForEach([this](CZiraInfoListener& listener) { listener.OnZiraInfoChanged(m_port); });
}

bool CZiraInfoPrms::TakePending()
{
    if (m_pending == 0) {
        return false;
    }
    m_pending = 0;
    m_info = m_pendingInfo;
    Refresh();
    NotifyListeners();
    return true;
}

bool CZiraInfoPrms::ApplyLoaded()
{
    if (!m_projectProvided) {
        return false;
    }
    m_projectProvided = false;
    m_pending = 0;
    m_info = m_pendingInfo;
    Refresh();
    NotifyListeners();
    return true;
}

void CZiraInfoPrms::ResetToDefault()
{
    // No Refresh is needed here, because Default already computed the counts.
    m_info = CZiraModelInfo::Default();
    NotifyListeners();
}

void CZiraInfoPrms::AddListener(CZiraInfoListener& listener)
{
    // A listener already on a record, even this one, is removed first, so it sits in one list at a
    // time.
    if (listener.m_prms != nullptr) {
        listener.m_prms->RemoveListener(listener);
    }
    m_listeners.Append(&listener);
    listener.m_prms = this;
}

void CZiraInfoPrms::RemoveListener(CZiraInfoListener& listener) noexcept
{
    // The back pointer is cleared only when the listener was actually in this list.
    if (m_listeners.Remove(&listener)) {
        listener.m_prms = nullptr;
    }
}

CZiraInfoPrms& GetZiraInfoPrms(std::int32_t port)
{
    // The two records live for the whole run, built on first use.
    static CZiraInfoPrms portA(CZiraInfoPrms::kPortA);
    static CZiraInfoPrms portB(CZiraInfoPrms::kPortB);
    return port == CZiraInfoPrms::kPortB ? portB : portA;
}

void SetZiraPortInfo(CZiraInfoPrms& record, const SZiraPortInfo& info) { record.SetInfo(info); }

void SetPendingZiraPortInfo(std::int32_t port, const SZiraPortInfo& info)
{
    if (port == CZiraInfoPrms::kPortA || port == CZiraInfoPrms::kPortB) {
        GetZiraInfoPrms(port).SetPending(info);
    }
}
