/*
 * Tracks solos on the console's strips and applies them to a scene store. Each CPrmSolo kind keeps
 * a bit set of remembered solos, shared process-wide through GetSoloRemembered, and writes the
 * solo parameters; CPrmSoloManager groups the kinds into numbered layers. Turning a solo on clears
 * active layers numbered below, suspends the current layer and may clear the target; turning one
 * off may restore a higher layer. Every switch rewrites the monitor layer code.
 */
#include "console/params/CPrmSoloManager.h"

#include "console/params/CPrmCheckerGroup.h"
#include "console/params/CSceneRW.h"
#include "console/params/PrmCheckerSupport.h"
#include "console/params/PrmNumbers.h"

namespace {

using namespace prm;

constexpr int kMainCFollow = 97;
constexpr int kMonitorLayer = 3;
constexpr int kMonitorExclusive = 4;
constexpr int kMonitorGateKeyIn = 8;
constexpr int kMonitorCompKeyIn = 9;

// Until SetOnlineStateQuery installs a query, GetOnlineState answers 0.
int OfflineState() { return 0; }
OnlineStateQuery g_onlineQuery = OfflineState;

constexpr Address Monitor(int param) noexcept { return MakeAddress(kBlockMonitor, 0, 0, param); }
constexpr Address MainCSolo() noexcept { return MakeAddress(kBlockMainC, 0, 0, kStripSolo); }

// DCA members in the order their solos follow the DCA's: CH, MAIN L and R,
// MAIN C, AUX, MTX.
struct SDcaMember {
    int block;
    int count;
    int dcaParam;
};
// Each entry: the member block, the number of members, and the parameter at DCA g, index i that is
// 1 when member i belongs to DCA g.
constexpr std::array<SDcaMember, 5> kDcaMembers = {{
    {kBlockCh, 32, 6},
    {kBlockMain, 1, 7},
    {kBlockMainC, 1, 10},
    {kBlockAux, 8, 8},
    {kBlockMtx, 4, 9},
}};

} // namespace

// Null puts back the default query, so g_onlineQuery is never null.
void SetOnlineStateQuery(OnlineStateQuery query) noexcept { g_onlineQuery = query != nullptr ? query : OfflineState; }

int GetOnlineState() noexcept { return g_onlineQuery(); }

SSoloRemembered& GetSoloRemembered() noexcept
{
    // One instance for every manager and solo kind, so remembered solos outlive any of them.
    static SSoloRemembered sets;
    return sets;
}

// ---- CPrmSolo -------------------------------------------------------------------

bool CPrmSolo::IsRemembered(int element) const { return m_set->Test(MapElement(element)); }

void CPrmSolo::SetSolo(int element, int on)
{
    // For a bus kind, MapElement turns the odd side of a linked pair into its even side, and both
    // the bit and the write use that element.
    const int bit = MapElement(element);
    if (on != 0) {
        (void)m_set->Set(bit);
    } else {
        (void)m_set->Reset(bit);
    }
    WriteSolo(bit, on);
}

bool CPrmSolo::Rebuild()
{
    // Rebuilt from the store's solo state, one bit per element index, without MapElement.
    m_set->ClearAll();
    for (int e = 0; e < m_elements; ++e) {
        if (IsSoloOn(e)) {
            (void)m_set->Set(e);
        }
    }
    return !m_set->IsNoneSet();
}

void CPrmSolo::WriteSoloParam(Address address, std::int32_t value) const
{
    // Online, an unchanged value would make SetPrmWithFlags return without any hook, so it is
    // handed to SendValueIfForwarding instead.
    if (GetOnlineState() == kOnlineStateOnline && m_store->Get(address) == value) {
        m_store->SendValueIfForwarding(address, value);
        return;
    }
    (void)SetPrmWithFlags(*m_store, address, value, kFollowUpFlags);
}

// ---- kinds ----------------------------------------------------------------------

CPrmSoloCh::CPrmSoloCh(CSceneRW& store) : CPrmSolo(store, GetSoloRemembered().ch, 32) {}

Address CPrmSoloCh::SoloAddress(int element) const
{
    // The link of a pair is held by its even channel only.
    const int even = element & ~1;
    // Example: channel 5 with channel 4's link on resolves to channel 4's solo; with the link off,
    // to its own.
    const bool linked = GetStore().Get(MakeAddress(kBlockCh, even, 0, kStripLink)) != 0;
    return MakeAddress(kBlockCh, linked ? even : element, 0, kStripSolo);
}

bool CPrmSoloCh::IsSoloOn(int element) const { return GetStore().Get(SoloAddress(element)) != 0; }

void CPrmSoloCh::WriteSolo(int element, int on) { WriteSoloParam(SoloAddress(element), on); }

CPrmSoloMain::CPrmSoloMain(CSceneRW& store) : CPrmSolo(store, GetSoloRemembered().main, 3) {}

void CPrmSoloMain::SetSolo(int element, int on)
{
    CPrmSolo::SetSolo(element, on);
    // With MAIN C set to follow (parameter 97 is 1), soloing element 0 gives element 2, MAIN C,
    // the same state and remembered bit.
    if (element == 0 && GetStore().Get(MakeAddress(kBlockMainC, 0, 0, kMainCFollow)) == 1) {
        CPrmSolo::SetSolo(2, on);
    }
}

bool CPrmSoloMain::IsSoloOn(int element) const
{
    // Elements 0 and 1 both read the solo of MAIN index 0; only element 2 reads MAIN C.
    return GetStore().Get(element == 2 ? MainCSolo() : MakeAddress(kBlockMain, 0, 0, kStripSolo)) != 0;
}

void CPrmSoloMain::WriteSolo(int element, int on)
{
    WriteSoloParam(element == 2 ? MainCSolo() : MakeAddress(kBlockMain, 0, 0, kStripSolo), on);
}

CPrmSoloBus::CPrmSoloBus(CSceneRW& store, CDataBitMap& set, int block, int elements)
    : CPrmSolo(store, set, elements), m_block(block)
{
}

int CPrmSoloBus::MapElement(int element) const
{
    const int even = element & ~1;
    // Example: AUX 3 maps to AUX 2 when AUX 2's link is on, else stays 3.
    return GetStore().Get(MakeAddress(m_block, even, 0, kStripLink)) != 0 ? even : element;
}

bool CPrmSoloBus::IsSoloOn(int element) const { return GetStore().Get(MakeAddress(m_block, element, 0, kStripSolo)) != 0; }

void CPrmSoloBus::WriteSolo(int element, int on) { WriteSoloParam(MakeAddress(m_block, element, 0, kStripSolo), on); }

CPrmSoloAux::CPrmSoloAux(CSceneRW& store) : CPrmSoloBus(store, GetSoloRemembered().aux, kBlockAux, 8) {}

CPrmSoloMtx::CPrmSoloMtx(CSceneRW& store) : CPrmSoloBus(store, GetSoloRemembered().mtx, kBlockMtx, 4) {}

CPrmSoloDcaGrp::CPrmSoloDcaGrp(CSceneRW& store) : CPrmSolo(store, GetSoloRemembered().dca, 4) {}

bool CPrmSoloDcaGrp::IsSoloOn(int element) const
{
    return GetStore().Get(MakeAddress(kBlockDca, element, 0, kDcaSolo)) != 0;
}

void CPrmSoloDcaGrp::WriteSolo(int g, int on)
{
    CSceneRW& store = GetStore();
    WriteSoloParam(MakeAddress(kBlockDca, g, 0, kDcaSolo), on);
    for (const SDcaMember& m : kDcaMembers) {
        for (int i = 0; i < m.count; ++i) {
            if (store.Get(MakeAddress(kBlockDca, g, i, m.dcaParam)) != 1) {
                continue;
            }
            // Turning off skips a member when NoOtherDcaSoloHolds answers false for it.
            if (on == 0 && !NoOtherDcaSoloHolds(store, g, m.dcaParam, i)) {
                continue;
            }
            // MAIN has one member entry but two strips, indices 0 and 1, and both are written.
            if (m.block == kBlockMain) {
                WriteSoloParam(MakeAddress(kBlockMain, 0, 0, kStripSolo), on);
                WriteSoloParam(MakeAddress(kBlockMain, 1, 0, kStripSolo), on);
            } else {
                WriteSoloParam(MakeAddress(m.block, i, 0, kStripSolo), on);
            }
        }
    }
}

CPrmSoloKeyin::CPrmSoloKeyin(CSceneRW& store, int monitorParam)
    : CPrmSolo(store, monitorParam == kMonitorGateKeyIn ? GetSoloRemembered().gateKeyIn : GetSoloRemembered().compKeyIn,
               1),
      m_param(monitorParam)
{
}

std::int32_t& CPrmSoloKeyin::RememberedChannel() const
{
    SSoloRemembered& r = GetSoloRemembered();
    return m_param == kMonitorGateKeyIn ? r.gateKeyInChannel : r.compKeyInChannel;
}

bool CPrmSoloKeyin::IsRemembered(int /*element*/) const { return GetSet().Test(0); }

void CPrmSoloKeyin::SetSolo(int element, int on)
{
    // A single bit stands for the whole kind; the channel is remembered only when turning on, so
    // turning off keeps the last one.
    if (on != 0) {
        (void)GetSet().Set(0);
        RememberedChannel() = element;
    } else {
        (void)GetSet().Reset(0);
    }
    WriteSolo(element, on);
}

// The monitor parameter holds the soloed channel, -1 when off.
bool CPrmSoloKeyin::IsSoloOn(int /*element*/) const { return GetStore().Get(Monitor(m_param)) != -1; }

void CPrmSoloKeyin::WriteSolo(int element, int on) { WriteSoloParam(Monitor(m_param), on == 1 ? element : -1); }

int CPrmSoloKeyin::ElementOfBit(int /*bit*/) const
{
    // The set has one bit; the channel it stands for is remembered beside it.
    const std::int32_t c = RememberedChannel();
    return c >= 0 ? c : 0;
}

bool CPrmSoloKeyin::Rebuild()
{
    const bool on = CPrmSolo::Rebuild();
    if (on) {
        // The base Rebuild sets bit 0 when the monitor parameter is not -1; that parameter's
        // channel becomes the remembered one.
        RememberedChannel() = GetStore().Get(Monitor(m_param));
    }
    return on;
}

// ---- CPrmSoloManager -----------------------------------------------------------

CPrmSoloManager::CPrmSoloManager(CSceneRW& store)
    : m_store(store), m_gateKeyIn(store, kMonitorGateKeyIn), m_compKeyIn(store, kMonitorCompKeyIn), m_ch(store),
      m_dca(store), m_main(store), m_aux(store), m_mtx(store)
{
    m_layers[kLayerKeyIn].Append(&m_gateKeyIn);
    m_layers[kLayerKeyIn].Append(&m_compKeyIn);
    m_layers[kLayerCh].Append(&m_ch);
    m_layers[kLayerDca].Append(&m_dca);
    m_layers[kLayerOutput].Append(&m_main);
    m_layers[kLayerOutput].Append(&m_aux);
    m_layers[kLayerOutput].Append(&m_mtx);
}

CPrmSoloManager::~CPrmSoloManager() = default;

template <class Fn>
void CPrmSoloManager::ForEach(int layer, Fn fn)
{
    if (layer >= 0 && layer < kLayerCount) {
        m_layers[static_cast<std::size_t>(layer)].ForEach(fn);
    }
}

int CPrmSoloManager::LayerOfCode(int code) noexcept
{
    // Codes are the values of monitor parameter 3; 4 and 5 are both key-in, and any other code
    // gives kLayerNone.
    switch (code) {
    case 4:
    case 5:
        return kLayerKeyIn;
    case 3:
        return kLayerCh;
    case 2:
        return kLayerDca;
    case 1:
        return kLayerOutput;
    default:
        return kLayerNone;
    }
}

int CPrmSoloManager::CodeOfLayer(int layer) const
{
    switch (layer) {
    case kLayerKeyIn:
        // Gate key-in wins over compressor key-in; 0 when neither is on.
        return m_gateKeyIn.IsSoloOn(0) ? 4 : (m_compKeyIn.IsSoloOn(0) ? 5 : 0);
    case kLayerCh:
        return 3;
    case kLayerDca:
        return 2;
    case kLayerOutput:
        return 1;
    default:
        return 0;
    }
}

int CPrmSoloManager::CurrentLayer() const { return LayerOfCode(m_store.Get(Monitor(kMonitorLayer))); }

bool CPrmSoloManager::RebuildSets(int layer)
{
    bool any = false;
    // Rebuild is called before the ||, so every kind is rebuilt even after one has reported a
    // solo.
    ForEach(layer, [&any](CPrmSolo& s) { any = s.Rebuild() || any; });
    return any;
}

void CPrmSoloManager::ClearLayer(int layer)
{
    // Clearing forgets the remembered bits as well as writing every element off; SuspendLayer
    // writes off but keeps the bits for RestoreLayer.
    ForEach(layer, [](CPrmSolo& s) {
        s.GetSet().ClearAll();
        for (int e = 0; e < s.GetElementCount(); ++e) {
            s.WriteSolo(e, 0);
        }
    });
}

void CPrmSoloManager::SuspendLayer(int layer)
{
    ForEach(layer, [](CPrmSolo& s) {
        for (int e = 0; e < s.GetElementCount(); ++e) {
            s.WriteSolo(e, 0);
        }
    });
}

bool CPrmSoloManager::RestoreLayer(int layer)
{
    bool any = false;
    ForEach(layer, [&any](CPrmSolo& s) {
        if (s.GetSet().IsNoneSet()) {
            return;
        }
        any = true;
        // Writes back each remembered bit through ElementOfBit without touching the set; true when
        // any kind remembered something.
        for (int b = 0; b < s.GetSet().GetBitCount(); ++b) {
            if (s.GetSet().Test(b)) {
                s.WriteSolo(s.ElementOfBit(b), 1);
            }
        }
    });
    return any;
}

bool CPrmSoloManager::IsLayerActive(int layer)
{
    bool active = false;
    ForEach(layer, [&active](CPrmSolo& s) {
        // Reads the store, not the remembered sets, and stops at the first soloed element.
        for (int e = 0; e < s.GetElementCount() && !active; ++e) {
            active = s.IsSoloOn(e);
        }
    });
    return active;
}

void CPrmSoloManager::UpdateLayerCode()
{
    int layer = kLayerNone;
    // DCA takes precedence, then key-in, channel and output; with none active, the code of
    // kLayerNone is written.
    if (IsLayerActive(kLayerDca)) {
        layer = kLayerDca;
    } else {
        for (int l : {kLayerKeyIn, kLayerCh, kLayerOutput}) {
            if (IsLayerActive(l)) {
                layer = l;
                break;
            }
        }
    }
    (void)SetPrmWithFlags(m_store, Monitor(kMonitorLayer), CodeOfLayer(layer), kFollowUpFlags);
}

void CPrmSoloManager::Activate(int layer, int exclusive)
{
    // Every active layer numbered below the target is cleared outright.
    for (int i = 0; i < layer && i < kLayerCount; ++i) {
        if (IsLayerActive(i)) {
            ClearLayer(i);
        }
    }
    const int cur = CurrentLayer();
    // The current layer, when it is another one and active, is only suspended so its solos can
    // return later.
    if (cur != layer && cur < kLayerNone && IsLayerActive(cur)) {
        SuspendLayer(cur);
    }
    if (exclusive < 0) {
        // A negative exclusive defers to monitor parameter 4.
        exclusive = m_store.Get(Monitor(kMonitorExclusive));
    }
    if (exclusive == 1 && layer < kLayerNone) {
        // Exclusive 1 clears the target layer before the caller sets the new solo.
        ClearLayer(layer);
    }
}

void CPrmSoloManager::OnLayerEmptied(int layer)
{
    // Acts only when the emptied layer is the current one and no solo is left on it.
    if (CurrentLayer() != layer || IsLayerActive(layer)) {
        return;
    }
    for (int next = layer + 1; next < kLayerCount; ++next) {
        // Restores the first higher-numbered layer that remembers any solo, and no further.
        if (RestoreLayer(next)) {
            return;
        }
    }
}

void CPrmSoloManager::SoloSwitch(CPrmSolo& solo, int layer, int element, int value, int exclusive)
{
    // Activating before setting keeps an exclusive clear from erasing the new solo; turning off
    // sets first so OnLayerEmptied sees the layer empty.
    if (value == 1) {
        Activate(layer, exclusive);
        solo.SetSolo(element, 1);
    } else {
        solo.SetSolo(element, value);
        OnLayerEmptied(layer);
    }
    UpdateLayerCode();
}

void CPrmSoloManager::SoloCh(int element, int value) { SoloSwitch(m_ch, kLayerCh, element, value, -1); }

void CPrmSoloManager::SoloAux(int element, int value, int exclusive)
{
    SoloSwitch(m_aux, kLayerOutput, element, value, exclusive);
}

void CPrmSoloManager::SoloMtx(int element, int value, int exclusive)
{
    SoloSwitch(m_mtx, kLayerOutput, element, value, exclusive);
}

void CPrmSoloManager::SoloMain(int element, int value) { SoloSwitch(m_main, kLayerOutput, element, value, -1); }

void CPrmSoloManager::SoloDca(int element, int value) { SoloSwitch(m_dca, kLayerDca, element, value, -1); }

void CPrmSoloManager::SoloGateKeyIn(int channel)
{
    // Channel -1 turns the key-in off (element 0); any other channel turns it on with exclusive 1,
    // clearing the key-in layer first.
    SoloSwitch(m_gateKeyIn, kLayerKeyIn, channel == -1 ? 0 : channel, channel != -1 ? 1 : 0, 1);
}

void CPrmSoloManager::SoloCompKeyIn(int channel)
{
    SoloSwitch(m_compKeyIn, kLayerKeyIn, channel == -1 ? 0 : channel, channel != -1 ? 1 : 0, 1);
}

void CPrmSoloManager::SelectLayer(int code)
{
    const int layer = LayerOfCode(code);
    // Exclusive 0: lower layers are cleared and the current one suspended, but the chosen layer's
    // remembered solos are written back.
    Activate(layer, 0);
    if (layer != kLayerNone) {
        (void)RestoreLayer(layer);
    }
}

void CPrmSoloManager::ClearCurrentLayer()
{
    const int layer = CurrentLayer();
    // Online, only the clear happens: no other layer is restored and the layer code is left
    // unchanged.
    if (GetOnlineState() == kOnlineStateOnline) {
        if (layer < kLayerNone) {
            ClearLayer(layer);
        }
        return;
    }
    if (layer < kLayerNone && IsLayerActive(layer)) {
        ClearLayer(layer);
        OnLayerEmptied(layer);
    }
    UpdateLayerCode();
}

void CPrmSoloManager::RefreshAfterImage()
{
    (void)RebuildSets(kLayerDca);
    UpdateLayerCode();
}
