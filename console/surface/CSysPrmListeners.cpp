/*
 * Implements system-parameter listeners whose changes act elsewhere in the console: HR-90 unit
 * switching, bus solo follow-up, a fader value copy, the engineer's monitor identity search, HR-90
 * transport states, LED blackout refresh and a connection refusal notice. Several listeners bind
 * member sub-listeners, which they construct with themselves and hand over through AdoptSub; their
 * Notify receives the changed member. Most reactions check the online state first.
 */
#include "console/surface/CSysPrmListeners.h"

#include "console/kp9/CZKT09EngMonPrmManager.h"
#include "console/kp9/CZKT09Model.h"
#include "console/lcd/CUITransport.h"
#include "console/params/CPrmRW.h"
#include "console/params/CPrmSoloManager.h"
#include "console/params/CSceneRW.h"
#include "console/surface/CUIPanelChHandler.h"

namespace {

// Null until installed; no refusal message is shown then.
LinkRefusalHandler g_refusal = nullptr;

constexpr int kOffline = 0;
constexpr int kOnline = 1;
constexpr std::uint32_t kSysWriteFlags = 13;
constexpr int kAuxCount = 8;
constexpr int kMtxCount = 4;
constexpr int kOutputSoloCode = 1;

prm::Address SysAddress(int param, int index = 0, int sub = 0)
{
    return prm::MakeAddress(prm::kBlockSys, index, sub, param);
}

bool WriteWithFlags(CPrmRW& store, prm::Address address, std::int32_t value, std::uint32_t flags)
{
    // Only stores that are CPrmFlagRW take flagged writes; for any other store this returns false
    // and writes nothing.
    auto* flagged = dynamic_cast<CPrmFlagRW*>(&store);
    return flagged != nullptr && SetPrmWithFlags(*flagged, address, value, flags);
}

} // namespace

void SetLinkRefusalHandler(LinkRefusalHandler handler) noexcept { g_refusal = handler; }

CSysPrmRemoteTxSw::CSysPrmRemoteTxSw(int param, int index, int sub)
    : CSysPrmInert(SysAddress(param, index, sub)), m_index(index), m_sub(sub)
{
}

void CSysPrmRemoteSysExOff::OnValueChanged()
{
    // A value of 0 switches HR-90 unit 0 off, which also runs the off-line handler if the unit was
    // on.
    if (Read() == 0) {
        CZKT90PrmInfoManager::SetUnitOnline(0, false);
    }
}

// While offline with the sends-on-fader solo follow-up set, the chosen bus
// is soloed exclusively; no bus clears an output solo.
void CSysPrmSendsOnFader::OnValueChanged()
{
    if (GetOnlineState() == kOnline) {
        return;
    }
    // Needs the current store to be a scene with a solo manager.
    auto* scene = dynamic_cast<CSceneRW*>(&GetCurrentPrmRW());
    CPrmSoloManager* solo = scene != nullptr ? scene->GetSoloManager() : nullptr;
    if (solo == nullptr || scene->Get(prm::MakeAddress(prm::kBlockMonitor, 0, 0, 7)) == 0) {
        return;
    }
    const std::int32_t v = Read();
    // Example: value 3 solos AUX 3 and value 9 solos MTX 1. Values below 0 or from 12 up clear
    // only when monitor parameter 3 equals kOutputSoloCode.
    if (v >= 0 && v < kAuxCount) {
        solo->SoloAux(v, 1, 1);
    } else if (v >= kAuxCount && v < kAuxCount + kMtxCount) {
        solo->SoloMtx(v - kAuxCount, 1, 1);
    } else if (scene->Get(prm::MakeAddress(prm::kBlockMonitor, 0, 0, 3)) == kOutputSoloCode) {
        solo->ClearCurrentLayer();
    }
}

void CSysPrmMainCFaderTouched::OnValueChanged()
{
    CPrmRW& scene = GetCurrentPrmRW();
    // Acts only when the value turns 0 and the scene's 0x13000061 is non-zero. It then copies each
    // source parameter into its partner, with all flags.
    if (Read() != 0 || scene.Get(0x13000061) == 0) {
        return;
    }
    (void)WriteWithFlags(scene, 0x08000062, scene.Get(0x08000008), kPrmFlagsAll);
    (void)WriteWithFlags(scene, 0x13000062, scene.Get(0x13000008), kPrmFlagsAll);
}

// ---- engineer's monitor -------------------------------------------------------------------

CSysPrmEngMonDevID::CSysPrmEngMonDevID()
{
    (void)BindAddress(kUnit);
    // Each identity byte has its own member, with the byte index in bits 8 and up. The raw pointer
    // is kept before ownership moves to AdoptSub.
    for (int b = 0; b < kIdentityBytes; ++b) {
        auto member = std::make_unique<CPrmListenerSysSub>(this);
        (void)member->BindAddress(kIdentity | (static_cast<prm::Address>(b) << 8));
        m_identity[static_cast<std::size_t>(b)] = member.get();
        AdoptSub(std::move(member));
    }
    // The mirroring manager exists only when a server does.
    if (CTargetZKT09Server* server = GetTargetZKT09Server()) {
        m_mirroring = std::make_unique<CZKT09EngMonPrmManager>(server);
    }
}

CSysPrmEngMonDevID::~CSysPrmEngMonDevID() = default;

void CSysPrmEngMonDevID::OnValueChanged()
{
    if (GetOnlineState() != kOffline) {
        return;
    }
    const std::int32_t unit = Read();
    // Forget: the identity is cleared.
    if (unit == -2) {
        for (CPrmListenerSysSub* member : m_identity) {
            WriteIdentityByte(*member, 255);
        }
        return;
    }
    if (unit < 0) {
        return;
    }
    const CEngMonUnitList* units = GetEngMonUnitList();
    std::uint32_t id = 0;
    // The identity is written only for a listed unit with a known device id. The mixer selection
    // still moves off the unit either way.
    if (units != nullptr && units->IndexOfId(unit) >= 0 && units->GetDeviceId(unit, id)) {
        const std::array<std::uint8_t, kIdentityBytes> identity = IdentityOf(*units, id);
        for (std::size_t b = 0; b < identity.size(); ++b) {
            WriteIdentityByte(*m_identity[b], identity[b]);
        }
    }
    MoveMixerSelectionOff(unit);
}

// The writes of this listener are no identity change: each member's cache
// follows its write at once.
void CSysPrmEngMonDevID::WriteIdentityByte(CPrmListenerSysSub& member, std::int32_t value)
{
    (void)member.Write(value);
    (void)member.RefreshCache();
}

std::array<std::uint8_t, CSysPrmEngMonDevID::kIdentityBytes> CSysPrmEngMonDevID::IdentityOf(
    const CEngMonUnitList& units, std::uint32_t id)
{
    const std::array<std::uint8_t, 3> prefix = units.GetVendorPrefix();
    // Three vendor bytes, then the id's low 24 bits, most significant first; e.g. id 0x123456 ends
    // with 0x12, 0x34, 0x56.
    return {prefix[0], prefix[1], prefix[2], static_cast<std::uint8_t>(id >> 16), static_cast<std::uint8_t>(id >> 8),
            static_cast<std::uint8_t>(id)};
}

// The engineer's monitor is no personal mixer of its own: a selection on it
// moves to the unit after it on port B, or the one before.
void CSysPrmEngMonDevID::MoveMixerSelectionOff(std::int32_t unit)
{
    CEngMonPersonalMixers* mixers = GetEngMonPersonalMixers();
    // Only a port-B selection resting on this unit moves.
    if (mixers == nullptr || mixers->GetSelectedPort() != kPortB || mixers->GetSelectedUnit() != unit) {
        return;
    }
    const CEngMonUnitList* units = GetEngMonUnitList();
    if (units == nullptr) {
        return;
    }
    // The next unit is preferred, then the previous one. Without either, the selection stays.
    int next = units->NextId(unit);
    if (next < 0) {
        next = units->PrevId(unit);
    }
    if (next >= 0) {
        mixers->SelectUnit(next);
    }
}

// Any identity member change clears the unit and searches again, so the stored identity is matched
// afresh.
void CSysPrmEngMonDevID::Notify(CPrmListener& /*from*/)
{
    if (GetOnlineState() != kOffline) {
        return;
    }
    (void)Write(-1);
    Search();
}

void CSysPrmEngMonDevID::OnZiraPortChanged(std::int32_t port)
{
    if (port == kPortB && GetOnlineState() == kOffline) {
        Search();
    }
}

// Keeps a unit that port B still holds; otherwise finds the unit whose
// identity is the stored one (and whose image is recent enough).
void CSysPrmEngMonDevID::Search()
{
    const CEngMonUnitList* units = GetEngMonUnitList();
    const int count = units != nullptr ? units->GetCount() : 0;
    const std::int32_t current = Read();
    // With no units, the unit is cleared.
    if (count <= 0) {
        if (current != -1) {
            (void)Write(-1);
        }
        return;
    }
    // A set unit is kept while listed. An unlisted one is cleared, and no search follows in this
    // call.
    if (current >= 0) {
        if (units->IndexOfId(current) < 0) {
            (void)Write(-1);
        }
        return;
    }
    std::array<std::uint8_t, kIdentityBytes> stored{};
    for (std::size_t b = 0; b < stored.size(); ++b) {
        stored[b] = static_cast<std::uint8_t>(m_identity[b]->Read());
    }
    const CEngMonPersonalMixers* mixers = GetEngMonPersonalMixers();
    for (int n = 0; n < count; ++n) {
        const int unit = units->GetIdAt(n);
        std::uint32_t id = 0;
        // The first unit whose identity matches ends the search. If its image version is not above
        // kMinImageVersion, the unit stays -1 and no later unit is tried.
        if (unit < 0 || !units->GetDeviceId(unit, id) || IdentityOf(*units, id) != stored) {
            continue;
        }
        if (mixers != nullptr && mixers->GetImageVersion(kPortB, unit) > kMinImageVersion) {
            (void)Write(unit);
        }
        return;
    }
}

// ---- HR-90 transports -------------------------------------------------------------------

CSysPrmMidiTransport::CSysPrmMidiTransport()
{
    // Two members per unit: the even slot watches the transport, the odd slot the record state.
    for (int u = 0; u < kUnitCount; ++u) {
        m_members[static_cast<std::size_t>(2 * u)] = std::make_unique<CUnitPrm>(u, true);
        m_members[static_cast<std::size_t>(2 * u + 1)] = std::make_unique<CUnitPrm>(u, false);
    }
}

CSysPrmMidiTransport::CUnitPrm::CUnitPrm(int unit, bool transport) : m_unit(unit), m_transport(transport)
{
    (void)BindAddress(static_cast<prm::Address>(unit) << 28 | (transport ? kUnitTransport : kUnitRecord));
}

void CSysPrmMidiTransport::CUnitPrm::OnValueChanged()
{
    if (m_transport) {
        OnTransportState(m_unit, Read());
    } else {
        OnRecordState(m_unit);
    }
}

void CSysPrmMidiTransport::OnTransportState(int unit, std::int32_t state)
{
    // Unit states 0-4 map to 3, 2, 2, 1, 0 (state 1 gives 2); other states and units are ignored.
    // The unit goes into bits 8 and up of the written address.
    static constexpr std::int32_t kStateOf[] = {3, 2, 2, 1, 0};
    if (unit < 0 || unit >= kUnitCount || state < 0 || state > 4) {
        return;
    }
    (void)WriteWithFlags(GetSysPrmRW(), kTransportState | (static_cast<prm::Address>(unit) << 8),
                         kStateOf[state], kSysWriteFlags);
}

void CSysPrmMidiTransport::OnRecordState(int unit)
{
    // Nothing happens while the unit has no transport.
    if (CUITransport* transport = GetZKT90Transport(unit)) {
        transport->Refresh();
    }
}

// ---- LED blackout -------------------------------------------------------------------------

CSysPrmLedBlackout::CSysPrmLedBlackout()
{
    (void)BindAddress(kBlackout);
    auto strips = std::make_unique<CPrmListenerSysSub>(this);
    (void)strips->BindAddress(kStripLeds);
    // Kept so Notify can tell the strip-LED member from the kind members.
    m_stripLeds = strips.get();
    AdoptSub(std::move(strips));
    // One member per kind, at kStripLedKinds with the kind in bits 8 and up.
    for (int k = 0; k < kKindCount; ++k) {
        auto kind = std::make_unique<CPrmListenerSysSub>(this);
        (void)kind->BindAddress(kStripLedKinds | (static_cast<prm::Address>(k) << 8));
        AdoptSub(std::move(kind));
    }
}

// The blackout's own change refreshes either way, turning on or off.
void CSysPrmLedBlackout::OnValueChanged() { RefreshLeds(); }

void CSysPrmLedBlackout::Notify(CPrmListener& from)
{
    // Member changes count only while the blackout is on. The strip-LED member always refreshes,
    // while a kind member refreshes only when the strip-LED member is non-zero.
    if (Read() == 0) {
        return;
    }
    if (&from == m_stripLeds || m_stripLeds->Read() != 0) {
        RefreshLeds();
    }
}

void CSysPrmLedBlackout::RefreshLeds()
{
    ++m_refreshes;
    RefreshPanelSelLeds(-1);
    RefreshPanelSoloLeds(-1);
    RefreshPanelMuteLeds(-1);
}

// ---- the rest -------------------------------------------------------------------------------

CSysPrmRecCtrlTarg::CSysPrmRecCtrlTarg()
{
    (void)BindAddress(0x1700002B);
    auto member = std::make_unique<CPrmListenerSysSub>(this);
    (void)member->BindAddress(0x1700002A);
    AdoptSub(std::move(member));
}

// Starts from the current value, so the first change is compared with the startup state.
CSysPrmWLanDevActive::CSysPrmWLanDevActive() : CSysPrmInert(0x1700003F), m_active(Read() != 0) {}

void CSysPrmWLanDevActive::OnValueChanged()
{
    const bool active = Read() != 0;
    // The message goes out only on an inactive-to-active change while online with a handler
    // installed.
    if (active && !m_active && GetOnlineState() == kOnline && g_refusal != nullptr) {
        g_refusal("The %s console refused the connection.\t");
    }
    m_active = active;
}

CSysPrmNotifyMixFxTask::CSysPrmNotifyMixFxTask()
{
    // Four member parameters, each adopted by this listener.
    for (const prm::Address address : {0x17000002u, 0x17000003u, 0x1700004Du, 0x1700004Eu}) {
        auto member = std::make_unique<CPrmListenerSysSub>(this);
        (void)member->BindAddress(address);
        AdoptSub(std::move(member));
    }
}

CSysPrmListeners::CSysPrmListeners() = default;

CSysPrmListeners::~CSysPrmListeners() = default;
