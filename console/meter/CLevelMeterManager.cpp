/*
 * Owns the meter slot table and drives metering from a periodic tick. Build binds the settings and
 * fills the table from the slot rows; listeners move meters in and out of the active and shown
 * lists through UpdateActive, AddShown and RemoveShown, and any change to what the console should
 * send marks the request dirty. Each tick first sends a dirty request, then applies resets
 * scheduled by the selected-channel check, then ticks every active meter and tells the listeners
 * of shown meters whose panes are pending. Meter data from the input thread only write raw levels
 * into meters found by slot. DeleteAll unhooks listeners and empties both lists before the meters
 * are freed.
 */
#include "console/meter/CLevelMeterManager.h"

#include "console/lcd/CLCDPaneWinClose.h"
#include "console/meter/CLevelMeterListener.h"
#include "console/meter/CLevelMeterSender.h"
#include "console/params/CTargetCh.h"
#include "console/runtime/CRtmTask.h"

#include <algorithm>

namespace {

// When the manager is destroyed, the one current before it is restored, but only if this one is
// still current.
CLevelMeterManager* g_current = nullptr;

// The class of channels whose selected pair the request remembers.
enum ESelClass { kSelChannel = 0, kSelBus = 1, kSelMatrix = 2, kSelNone = -1 };

struct SSelSource {
    ESelClass selClass = kSelNone;
    std::int32_t first = -1;
    std::int32_t second = -1;
};

// The pair of sources the selected channel's left and right meters show.
SSelSource SelSourceOf(std::int32_t kind, std::int32_t index)
{
    // Pairs are even and odd: index 5 gives 4 and 5.
    const std::int32_t even = index & ~1;
    const std::int32_t odd = index | 1;
    switch (kind) {
    case CTargetCh::kCh: return {kSelChannel, even, odd};
    // Aux pairs sit 3 sources further into the bus class and centre-main pairs 2: aux index 2
    // gives bus sources 5 and 6.
    case CTargetCh::kAux: return {kSelBus, even + 3, odd + 3};
    case CTargetCh::kMain: return {kSelBus, even, odd};
    case CTargetCh::kMainC: return {kSelBus, even + 2, odd + 2};
    case CTargetCh::kMtx: return {kSelMatrix, even, odd};
    default: return {};
    }
}

// The over threshold of an over level of v dB (-18..0), as the console
// computes it in 16 bits: -18 dB gives 20481, 0 dB 32769.
std::uint16_t OverThresholdOf(std::int32_t dB) { return static_cast<std::uint16_t>(dB * 2048 / 3 - 32767); }

// Peak-hold time 0..3 holds 1 to 4 s; 4 ("CONTINUE") holds until cleared.
std::int32_t HoldMsOf(std::int32_t setting) { return setting >= 0 && setting <= 3 ? (setting + 1) * 1000 : 0; }

// UpdateMeteringPoints ignores any other setting value, so the previous point stays in force.
bool IsRecognisedChPoint(std::int32_t v) { return v == 0 || v == 6 || v == 7; }
bool IsRecognisedBusPoint(std::int32_t v) { return v == 1 || v == 2 || v == 4; }

} // namespace

CLevelMeterManager* GetLevelMeterManager() noexcept { return g_current; }

CLevelMeterManager::CLevelMeterManager(CPeriodicalService* service, Clock clock)
    : CHMIPeriodical(service != nullptr ? service : CHMIPeriodicalService::GetCurrent(), true),
      CTargetChListener(nullptr), CUICenterBusListener(false), m_clock(clock != nullptr ? clock : &GetTickMs),
      m_previous(g_current)
{
    SetPeriodAndArm(kIntervalMs);
    m_request[0] = 0xFF; // nothing built yet
    g_current = this;
}

CLevelMeterManager::~CLevelMeterManager()
{
    // DeleteAll clears the listeners' bindings before this manager stops being current.
    DeleteAll();
    if (g_current == this) {
        g_current = m_previous;
    }
}

void CLevelMeterManager::Build()
{
    (void)BindAddress(kPeakHoldAddress);
    (void)m_listeners.chPoint.BindAddress(kChPointAddress);
    (void)m_listeners.busPoint.BindAddress(kBusPointAddress);
    (void)m_listeners.holdTime.BindAddress(kHoldTimeAddress);
    (void)m_listeners.overLevel.BindAddress(kOverLevelAddress);
    UpdateSettings();
    for (const SLevelMeterSlotRow& row : LevelMeterSlotRows()) {
        for (std::int32_t slot = row.first; slot <= row.last; ++slot) {
            // A negative row index is passed unchanged to every slot of the row; otherwise it
            // counts up with the slot: row index 10 over slots 20..22 gives 10, 11 and 12.
            const std::int32_t index = row.index < 0 ? row.index : row.index + (slot - row.first);
            auto meter = row.make(m_settings, index);
            meter->SetSlot(static_cast<std::uint16_t>(slot));
            meter->Reset(); // at its floor until something shows it
            // The table is indexed by slot itself; slot 0 is never filled by a row and GetMeter
            // rejects it.
            m_table[static_cast<std::size_t>(slot)] = std::move(meter);
        }
    }
    // Following the selected channel and the centre bus makes their changes mark the request
    // dirty.
    Follow(GetHMISelectedChServer());
    LinkCenterBus();
    m_built = true;
    // The first request goes out on the next tick.
    MarkRequestDirty();
}

void CLevelMeterManager::DeleteAll()
{
    // Listeners forget their meter before it is freed, so a later Rebind or Release finds no meter
    // to detach from.
    ForEachMeter([](CLevelMeter& meter) {
        meter.GetListeners().ForEach([](CLevelMeterListener& listener) { listener.ForgetMeter(); });
    });
    // Both lists are emptied before the table frees the meters they link.
    while (CLevelMeter* meter = m_active.Head()) {
        (void)m_active.Remove(meter);
    }
    while (CLevelMeter* meter = m_shown.Head()) {
        (void)m_shown.Remove(meter);
    }
    for (auto& meter : m_table) {
        meter.reset();
    }
    Follow(nullptr);
    UnlinkCenterBus();
    m_built = false;
}

template <class Fn>
void CLevelMeterManager::ForEachMeter(Fn&& fn)
{
    for (auto& meter : m_table) {
        if (meter != nullptr) {
            fn(*meter);
        }
    }
}

// ---- tick -----------------------------------------------------------------------

void CLevelMeterManager::OnPeriodic(std::int32_t /*ticks*/)
{
    if (m_requestDirty) {
        BuildAndSendRequest();
    }
    if (m_resetMask != 0) {
        // The mask is cleared as it is taken, so sides marked by the request just sent in
        // CheckSelectedChange are reset in the same tick.
        const std::int32_t mask = std::exchange(m_resetMask, 0);
        ResetKinds(mask);
    }
    // One clock reading serves every active meter this tick.
    const std::uint32_t now = m_clock();
    m_active.ForEach([now](CLevelMeter& meter) { meter.Tick(now); });
    m_shown.ForEach([](CLevelMeter& meter) {
        // Only meters with pending panes notify, and the flag is cleared before their listeners
        // run.
        if (!meter.IsPanesPending()) {
            return;
        }
        meter.SetPanesPending(false);
        meter.GetListeners().ForEach([](CLevelMeterListener& listener) { listener.OnLevelChanged(); });
    });
}

void CLevelMeterManager::ResetKinds(std::int32_t mask)
{
    ForEachMeter([mask](CLevelMeter& meter) {
        if ((meter.GetKindMask() & mask) != 0) {
            meter.Reset();
        }
    });
}

void CLevelMeterManager::ClearPeaksOfKinds(std::int32_t mask)
{
    ForEachMeter([mask](CLevelMeter& meter) {
        // A mask of -1 clears every meter, even one whose kind mask is zero.
        if ((meter.GetKindMask() & mask) != 0 || mask == -1) {
            (void)meter.ClearPeak();
        }
    });
}

// ---- settings ---------------------------------------------------------------------

void CLevelMeterManager::UpdateSettings()
{
    UpdatePeakHold();
    m_settings.overThreshold = OverThresholdOf(m_listeners.overLevel.GetCache());
    m_settings.holdMs = HoldMsOf(m_listeners.holdTime.GetCache());
    UpdateMeteringPoints();
}

void CLevelMeterManager::UpdatePeakHold()
{
    const bool on = GetCache() != 0;
    // Switching peak hold on clears every peak, so holding starts fresh.
    if (on && !m_settings.peakHoldOn) {
        ForEachMeter([](CLevelMeter& meter) { (void)meter.ClearPeak(); });
    }
    m_settings.peakHoldOn = on;
    // Each meter that reports no peak hold but still holds a peak drops it.
    ForEachMeter([](CLevelMeter& meter) {
        if (!meter.IsPeakHoldOn() && meter.GetPeak() != 0) {
            meter.DropPeak();
        }
    });
}

void CLevelMeterManager::UpdateMeteringPoints()
{
    bool changed = false;
    // Values outside the recognised sets leave the stored point unchanged; a change to either
    // point makes a new request due.
    if (const std::int32_t v = m_listeners.chPoint.GetCache(); IsRecognisedChPoint(v) && v != m_chPoint) {
        m_chPoint = v;
        changed = true;
    }
    if (const std::int32_t v = m_listeners.busPoint.GetCache(); IsRecognisedBusPoint(v) && v != m_busPoint) {
        m_busPoint = v;
        changed = true;
    }
    if (changed) {
        MarkRequestDirty();
    }
}

// ---- listeners --------------------------------------------------------------------

void CLevelMeterManager::UpdateActive(CLevelMeter& meter)
{
    // Displayed means at least one listener; a change in that alone also makes a new request due.
    const bool displayed = !meter.GetListeners().IsEmpty();
    if (displayed != meter.IsDisplayed()) {
        meter.SetDisplayed(displayed);
        MarkRequestDirty();
    }
    // Active follows displayed; when they already agree nothing more happens.
    if (displayed == meter.IsActive()) {
        return;
    }
    meter.SetActive(displayed);
    if (displayed) {
        meter.MarkDirty();
        meter.SetPanesPending(true);
        // Time held starts now, not at the meter's last active tick.
        meter.SetLastTick(m_clock());
        m_active.Append(&meter);
        meter.OnActivate();
    } else {
        (void)m_active.Remove(&meter);
    }
    MarkRequestDirty();
    // The meter is reset both when it becomes active and when it stops being active.
    meter.Reset();
}

void CLevelMeterManager::AddShown(CLevelMeter& meter)
{
    // The meter's own flag keeps a second listener's attach from appending it twice.
    if (meter.IsInShownList()) {
        return;
    }
    meter.SetInShownList(true);
    meter.SetPanesPending(false);
    m_shown.Append(&meter);
}

void CLevelMeterManager::RemoveShown(CLevelMeter& meter)
{
    if (!meter.IsInShownList()) {
        return;
    }
    meter.SetInShownList(false);
    (void)m_shown.Remove(&meter);
}

// ---- messages -------------------------------------------------------------------

void CLevelMeterManager::SetSlotFlag(std::int32_t slot)
{
    // Seven slots per byte after a 3-byte header: slot 10 sets bit 3 of byte 4. A slot whose byte
    // would fall past kRequestBytes is dropped.
    const std::size_t byte = 3 + static_cast<std::size_t>(slot / 7);
    if (byte < kRequestBytes) {
        m_request[byte] = static_cast<std::uint8_t>(m_request[byte] | (1u << (slot % 7)));
    }
}

void CLevelMeterManager::BuildAndSendRequest()
{
    m_requestDirty = false;
    // Each request is rebuilt from zero; with no selected channel only the rate and 0xFF remain,
    // nothing is sent and CheckSelectedChange is skipped.
    m_request.fill(0);
    m_request[0] = kMeterRate;
    m_request[1] = 0xFF;
    const CTargetChServer* selected = GetHMISelectedChServer();
    const std::int32_t kind = selected != nullptr ? selected->GetKind() : -1;
    if (kind < 0) {
        return;
    }
    const std::int32_t index = selected->GetIndex();
    m_request[1] = static_cast<std::uint8_t>(kind);
    // Only the even member of the selected pair goes into the request.
    m_request[2] = static_cast<std::uint8_t>(index & ~1);
    std::int32_t shownKinds = 0;
    const bool on = IsLevelMeterOn();
    // shownKinds gathers the kinds of the active meters even while the preference is off; slot
    // bits are set only while it is on.
    m_active.ForEach([&](CLevelMeter& meter) {
        shownKinds |= meter.GetKindMask();
        if (on) {
            SetSlotFlag(meter.GetSlot());
        }
    });
    if ((m_request[0] & 0x80) == 0 && m_sender != nullptr) {
        (void)m_sender->SendMeterPUT1(kRequestAddress, m_request, false);
    }
    CheckSelectedChange(kind, index, shownKinds);
}

void CLevelMeterManager::CheckSelectedChange(std::int32_t kind, std::int32_t index, std::int32_t shownKinds)
{
    const SSelSource source = SelSourceOf(kind, index);
    if (source.selClass == kSelNone) {
        return;
    }
    // A side that no shown meter uses records -1: channel index 5 with only the left side shown
    // gives left 4 and right -1.
    const auto left = static_cast<std::int8_t>((shownKinds & kMeterKindSelLeft) != 0 ? source.first : -1);
    const auto right = static_cast<std::int8_t>((shownKinds & kMeterKindSelRight) != 0 ? source.second : -1);
    SSelPair& remembered = m_selPairs[static_cast<std::size_t>(source.selClass)];
    // A side whose source differs from the one remembered for this class has that side's meters
    // reset on the tick.
    if (left != remembered.left) {
        m_resetMask |= kMeterKindSelLeft;
    }
    if (right != remembered.right) {
        m_resetMask |= kMeterKindSelRight;
    }
    // Every class is forgotten and only the current class keeps its pair, so returning to another
    // class compares against -1 and resets any side that is shown.
    for (SSelPair& pair : m_selPairs) {
        pair = {-1, -1};
    }
    remembered = {left, right};
}

bool CLevelMeterManager::SendStopRequest(bool wait)
{
    const Request zeros{};
    // Sends a request with every byte zero; false when no sender is set.
    return m_sender != nullptr && m_sender->SendMeterPUT1(kRequestAddress, zeros, wait);
}

bool CLevelMeterManager::ApplyMeterData(std::int32_t address, const std::uint8_t* data, std::int32_t length)
{
    // Another address returns false so it can be handled elsewhere; this address returns true even
    // when the data are dropped.
    if (address != kDataAddress) {
        return false;
    }
    if (!IsLevelMeterOn() || data == nullptr) {
        return true;
    }
    // Records are 3 bytes and a trailing partial record is ignored. The slot is byte 0 times 16
    // plus the top 5 bits of byte 1, and the level takes the remaining 10 bits: bytes 2, 0x1B,
    // 0x05 give slot 35 and raw 3*128+5 = 389.
    for (std::int32_t i = 0; i + 3 <= length; i += 3) {
        const std::int32_t slot = data[i] * 16 + (data[i + 1] >> 3);
        const std::int32_t raw = (data[i + 1] & 7) * 128 + data[i + 2];
        // GetMeter rejects slots out of range and slots without a meter.
        if (CLevelMeter* meter = GetMeter(slot)) {
            meter->SetRawLevel(raw);
        }
    }
    return true;
}

void CLevelMeterManager::ApplyPolyPressure(std::int32_t word)
{
    // The key's 7 bits plus the channel times 128: channel 1, key 5 gives slot 133. The whole word
    // is passed on as the raw level.
    const std::int32_t slot = ((word >> 8) & 0x7F) + (word >> 16) * 128;
    if (CLevelMeter* meter = GetMeter(slot)) {
        meter->SetRawLevel(word);
    }
}
