/*
 * Runs the panel's channel strips: a fixed set of layer strips plus one main strip, each given a
 * target from the model config for the current fader layer, with its fader bound to a parameter
 * chosen by the send mode. The layer is also the default SEL, SOLO, MUTE, fader and meter handler.
 * Layer requests wait on the periodic timer: RequestLayer stores the wanted layer and arms it, and
 * OnPeriodic halts it and calls SwitchLayer. SwitchLayer remembers the old selection, reassigns
 * strips, may recall a selection, rebinds faders and notifies listeners. The constructor registers
 * the instance globally and the destructor unhooks it again.
 */
#include "console/surface/CUIPanelLayer.h"

#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmNumbers.h"
#include "console/surface/CUIManager.h"
#include "console/surface/CUIPanelOutput.h"
#include "console/surface/CUISelectedCh.h"
#include "console/surface/CUIValueStepperEncoder.h"

namespace {

// The one live layer: set by the constructor, cleared by the destructor, so GetPanelLayer is null
// outside that span.
CUIPanelLayer* g_layer = nullptr;
// Filled by CUIPanelLayerListener construction; AfterLayerChange calls OnLayerChanged on each
// entry.
CObjAnchor<CUIPanelLayerListener> g_layerListeners;

// Delay in milliseconds between a layer request and the switch; also the timer interval.
constexpr double kLayerTickMs = 10.0;

const CModelConfig& Config() { return GetModelConfig(); }

// True when the user parameter at the address holds any nonzero value.
bool UserSetting(prm::Address address) { return GetUsrPrmRW().Get(address) != 0; }

// Sets a strip to a target (none clears it); true when it changed.
bool SetStripTarget(CUIPanelChStrip& strip, const CTargetCh& target)
{
    // An invalid target clears the strip; the result is whatever Clear reports.
    if (!target.IsValid()) {
        return strip.Clear();
    }
    // The same kind and index reports no change, so callers skip rebinding faders.
    if (strip.Equals(target.GetKind(), target.GetIndex())) {
        return false;
    }
    return strip.Set(target.GetKind(), target.GetIndex());
}

const CTargetCh& SelectedTarget()
{
    // Returned when nothing is selected, so callers always receive a reference; being static, it
    // outlives every caller.
    static const CTargetCh none;
    const CTargetCh* selected = GetSelectedChTarget();
    return selected != nullptr ? *selected : none;
}

void RefreshStripPanes()
{
    if (CUIPanelOutput* panel = GetPanelOutput()) {
        panel->RefreshPanelStripPanes();
    }
}

} // namespace

CUIPanelLayer* GetPanelLayer() noexcept { return g_layer; }
CObjAnchor<CUIPanelLayerListener>& PanelLayerListeners() noexcept { return g_layerListeners; }

CUIPanelLayerListener::CUIPanelLayerListener() noexcept { g_layerListeners.Append(this); }
CUIPanelLayerListener::~CUIPanelLayerListener() { (void)g_layerListeners.Remove(this); }

// ---- CUIPrmListenerCh ---------------------------------------------------------------------------

void CUIPrmListenerCh::OnValueChanged()
{
    // Base handling runs first, then the default handler refreshes this strip: the MUTE handler
    // for a mute listener, otherwise the SOLO handler.
    CPrmListener::OnValueChanged();
    if (CUIPanelLayer* layer = GetPanelLayer()) {
        if (m_mute) {
            layer->AsMute().Refresh(m_strip);
        } else {
            layer->AsSolo().Refresh(m_strip);
        }
    }
}

// ---- CUIPanelChStrip ----------------------------------------------------------------------------

CUIPanelChStrip::CUIPanelChStrip(int strip)
    : m_strip(strip),
      m_solo(strip, false),
      m_soloLock(this, CUICtrlLockTargetCh::kNoGroup, CUICtrlLockTargetCh::kNoGroup),
      m_mute(strip, true),
      m_muteLock(this)
{
    // The fader's lock names this strip as its source, and its nominal position is the layer's.
    m_fader.GetLock().SetSource(this);
    m_fader.SetNominal(CUIPanelLayer::kNominalPosition);
}

CUIPanelChStrip::~CUIPanelChStrip() = default;

bool CUIPanelChStrip::Validate(int& kind, int& index) const
{
    // Clearing to kNone always passes; every other kind and index goes to the server's validation.
    if (kind == kNone) {
        return true;
    }
    return CTargetChServer::Validate(kind, index);
}

void CUIPanelChStrip::OnChanged()
{
    CTargetChServer::OnChanged();
    // DCA strips read DCA solo and group-on parameters in place of the strip solo and mute
    // parameters.
    const bool dca = GetKind() == kDca;
    // With a channel, the listeners are rebound and their caches refreshed so the LEDs read the
    // new channel; without one, they are unbound.
    if (HasChannel()) {
        (void)m_solo.BindAddress(PrmAddress(dca ? int{prm::kDcaSolo} : prm::kStripSolo));
        (void)m_mute.BindAddress(PrmAddress(dca ? int{prm::kGroupOn} : prm::kStripMute));
        (void)m_solo.RefreshCache();
        (void)m_mute.RefreshCache();
    } else {
        m_solo.Unbind();
        m_mute.Unbind();
    }
    // Every indicator derived from the strip follows the new target: meter, SEL LEDs, SOLO and
    // MUTE LEDs, then the strip display.
    RebindPanelMeter(m_strip);
    RefreshPanelSelLeds(m_strip);
    if (CUIPanelLayer* layer = GetPanelLayer()) {
        layer->AsSolo().Refresh(m_strip);
        layer->AsMute().Refresh(m_strip);
    }
    if (CUIPanelOutput* panel = GetPanelOutput()) {
        panel->RefreshPanelStripDisplay(m_strip);
    }
}

bool CUIPanelChStrip::IsSelected() const { return SelectedTarget() == *this; }

bool CUIPanelChStrip::IsOwnTarget(const CTargetCh& target) const { return target == *this; }

void CUIPanelChStrip::SelectOwn(bool panelMark)
{
    const CTargetCh target = SelectionTarget();
    CUISelectedCh* selected = GetSelectedCh();
    // Without a selection service or a valid target nothing is selected.
    if (selected == nullptr || !target.IsValid()) {
        return;
    }
    // With the panel mark the selection also goes through SelectWithDisplay; otherwise it is a
    // plain Set.
    if (panelMark) {
        (void)selected->SelectWithDisplay(target.GetKind(), target.GetIndex());
    } else {
        (void)selected->Set(target.GetKind(), target.GetIndex());
    }
}

void CUIPanelChStrip::SelectRemembered(const CTargetCh& target)
{
    CUISelectedCh* selected = GetSelectedCh();
    if (selected == nullptr || !HasChannel()) {
        return;
    }
    // The remembered target is used only when this strip owns it; otherwise the strip's own target
    // is selected.
    const CTargetCh& chosen = IsOwnTarget(target) ? target : static_cast<const CTargetCh&>(*this);
    (void)selected->Set(chosen.GetKind(), chosen.GetIndex());
}

CTargetCh CUIPanelChStrip::SelectionTarget() { return CTargetCh(GetKind(), GetIndex()); }

CTargetCh CUIPanelChStrip::NextSelectionTarget(const CTargetCh& current, bool& same) const
{
    same = current == *this;
    return CTargetCh(GetKind(), GetIndex());
}

void CUIPanelChStrip::ToggleSolo()
{
    if (!HasChannel()) {
        return;
    }
    // Solo turns on when the cached read is 0 and off otherwise.
    const bool on = m_solo.Read() == 0;
    (void)m_solo.Write(on ? 1 : 0);
    // Only turning solo on can select the strip, and only when it is not already selected and the
    // user enabled kSelectWithSolo.
    if (on && !IsSelected() && UserSetting(CUIPanelLayer::kSelectWithSolo)) {
        SelectOwn(true);
    }
}

void CUIPanelChStrip::ToggleMute()
{
    // A true result from the mute lock check skips the toggle.
    if (!HasChannel() || m_muteLock.CheckAndReport()) {
        return;
    }
    (void)m_mute.Write(m_mute.Read() == 0 ? 1 : 0);
}

// ---- CUIPanelChStripMain ------------------------------------------------------------------------

namespace {

bool OnFaderFlag()
{
    const CUISelectedAux* sends = GetSelectedAux();
    return sends != nullptr && sends->IsModeOn();
}

bool OnFaderActive()
{
    CUISelectedAux* sends = GetSelectedAux();
    return sends != nullptr && sends->IsOnFaderActive();
}

bool IsMainKind(int kind) { return kind == CTargetCh::kMain || kind == CTargetCh::kMainC; }

} // namespace

bool CUIPanelChStripMain::IsSelected() const
{
    const CTargetCh& selected = SelectedTarget();
    // With sends on fader, only an exact match selects the main strip; otherwise any selection of
    // the strip's current kind counts.
    return OnFaderFlag() ? selected == *this : selected.GetKind() == GetKind();
}

bool CUIPanelChStripMain::IsOwnTarget(const CTargetCh& target) const
{
    // Outside sends-on-fader mode, both main kinds belong to this strip, so either can be
    // remembered and recalled on it.
    return OnFaderFlag() ? target == *this : IsMainKind(target.GetKind());
}

void CUIPanelChStripMain::SelectRemembered(const CTargetCh& target)
{
    CUISelectedCh* selected = GetSelectedCh();
    if (selected == nullptr) {
        return;
    }
    // A target this strip does not own falls back to the strip's own kind and index.
    if (!IsOwnTarget(target)) {
        (void)selected->Set(GetKind(), GetIndex());
        return;
    }
    (void)selected->Set(target.GetKind(), target.GetIndex());
    // Recalling the C target sets m_mainC and retargets the strip to it.
    if (target.GetKind() == kMainC) {
        m_mainC = true;
        (void)SetStripTarget(*this, target);
    }
}

CTargetCh CUIPanelChStripMain::SelectionTarget()
{
    bool same = false;
    CTargetCh next = NextSelectionTarget(SelectedTarget(), same);
    // Choosing C by pressing the key sets m_mainC as well.
    if (next.GetKind() == kMainC) {
        m_mainC = true;
    }
    return next;
}

CTargetCh CUIPanelChStripMain::NextSelectionTarget(const CTargetCh& current, bool& same) const
{
    same = false;
    if (OnFaderActive()) {
        // The shown bus is offered as a new choice each time: repeated
        // presses keep it rather than cycling as an AUX strip would.
        const CTargetCh& bus = GetSelectedAux()->GetBus();
        return CTargetCh(bus.GetKind(), bus.GetIndex());
    }
    // The cycle runs (kMain,0) to (kMain,1) to (kMainC,0) and back to (kMain,0); any other current
    // target also yields (kMain,0).
    if (current.Equals(kMain, 0)) {
        return CTargetCh(kMain, 1);
    }
    if (current.Equals(kMain, 1)) {
        return CTargetCh(kMainC, 0);
    }
    // same is true only when stepping from a C target back to (kMain,0).
    if (current.GetKind() == kMainC) {
        same = true;
    }
    return CTargetCh(kMain, 0);
}

// ---- CUIPanelChSelAssigner ------------------------------------------------------------------------

CUIPanelChSelAssigner::CPrmListenerChSelAsgn::CPrmListenerChSelAsgn(CUIPanelChSelAssigner& owner,
                                                                     bool system) noexcept
    : m_owner(owner), m_system(system)
{
    // A system listener takes the system notifier; a user listener keeps its default one.
    if (system) {
        SetNotifier(GetSysPrmNotifier());
    }
}

CPrmRW& CUIPanelChSelAssigner::CPrmListenerChSelAsgn::GetStore()
{
    // The store matches the notifier choice: system parameters or the listener's default store.
    return m_system ? GetSysPrmRW() : CPrmListener::GetStore();
}

CUIPanelChSelAssigner::CUIPanelChSelAssigner(prm::Address address) : m_listener(*this, false)
{
    (void)m_listener.BindAddress(address);
}

CUIPanelChSelAssigner::CUIPanelChSelAssigner(prm::Address address, SSystemPrm) : m_listener(*this, true)
{
    (void)m_listener.BindAddress(address);
}

void CUIPanelChSelAssigner::Refresh(int strip)
{
    // The assignment is reread from the parameter before the base refresh runs UpdateStrip, so the
    // LEDs follow the stored value.
    m_assignment = TargetOfValue(m_listener.Read());
    CUIPanelChSelHandler::Refresh(strip);
}

void CUIPanelChSelAssigner::UpdateStrip(int strip)
{
    CUIPanelLayer* layer = GetPanelLayer();
    CUIPanelChStrip* s = layer != nullptr ? layer->GetAssignedStrip(strip) : nullptr;
    // Only the strip that owns the current assignment blinks; every other strip, and a strip
    // without a channel, is dark.
    SetPanelSelLed(this, strip, s != nullptr && s->IsOwnTarget(m_assignment) ? kLampBlink : kLampOff);
}

void CUIPanelChSelAssigner::OnKeyDown(int strip)
{
    CUIPanelLayer* layer = GetPanelLayer();
    CUIPanelChStrip* s = layer != nullptr ? layer->GetAssignedStrip(strip) : nullptr;
    if (s == nullptr) {
        return;
    }
    bool same = false;
    // The next target depends on the current assignment, so repeated presses on the main strip
    // walk its cycle; same tells AssignTarget the strip already held it.
    const CTargetCh next = s->NextSelectionTarget(m_assignment, same);
    if (next.IsValid()) {
        AssignTarget(next, same);
    }
}

// ---- CPrmListenerUserFader ------------------------------------------------------------------------

bool CPrmListenerUserFader::RefreshSlots()
{
    bool changed = false;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const auto value =
            static_cast<std::uint8_t>(GetUsrPrmRW().Get(prm::MakeAddress(prm::kBlockUser, 0, slot, kParam)));
        std::uint8_t& cached = m_slots[static_cast<std::size_t>(slot)];
        // The short-circuit skips only the comparison; the next line still caches every slot.
        changed = changed || cached != value;
        cached = value;
    }
    return changed;
}

void CPrmListenerUserFader::OnValueChanged()
{
    // The layer is told only when at least one slot value really changed.
    if (RefreshSlots()) {
        m_layer.OnUserLayerChanged();
    }
}

// ---- CUIPanelLayer: life ---------------------------------------------------------------------------

CUIPanelLayer::CUIPanelLayer(CUISelectedCh& selected, CUISelectedAux& sends, CPeriodicalService* service)
    : CTargetChListener(&selected),
      CHMIPeriodical(service != nullptr ? service : CHMIPeriodicalService::GetCurrent(), true),
      m_selected(selected),
      m_sends(sends),
      m_main(Config().GetMainStripIndex()),
      m_userLayers(*this)
{
    // The interval is set, then the timer halted, so nothing runs until a layer request arms it.
    SetInterval(kLayerTickMs);
    Halt();
    for (int s = 0; s < kStripCount; ++s) {
        m_strips[static_cast<std::size_t>(s)] = std::make_unique<CUIPanelChStrip>(s);
    }
    for (int f = 0; f < CUIPanelChFader::kFaderCount; ++f) {
        m_zero[static_cast<std::size_t>(f)] = std::make_unique<CUIPanelChFaderZero>(f, GetService());
    }
    // After global registration, key routes and the fader handler default to this layer, so the
    // faders and keys work before any window offers handlers.
    g_layer = this;
    g_layerListeners.Init(true);
    SetPanelLayerState(this);
    UIKeyRoutes().strips = this;
    PanelHandlers().fader = &AsFader();
    (void)m_userLayers.BindAddress(prm::MakeAddress(prm::kBlockUser, 0, 0, CPrmListenerUserFader::kParam));
    (void)m_userLayers.RefreshSlots();
}

CUIPanelLayer::~CUIPanelLayer()
{
    // The route is cleared only if it still points here, so a newer owner stays hooked.
    if (UIKeyRoutes().strips == this) {
        UIKeyRoutes().strips = nullptr;
    }
    SetPanelLayerState(nullptr);
    // The fader table is emptied so no entry points into this layer's strips or zero faders.
    PanelFaderTable().fill(nullptr);
    g_layer = nullptr;
}

// ---- layers ---------------------------------------------------------------------------------------

int CUIPanelLayer::AllowedLayer(int layer) const
{
    const CModelConfig& config = Config();
    const bool user = config.IsUserLayer(layer);
    // A layer of the same user or fixed family as the current one, or any unlocked layer, is
    // allowed as asked; otherwise the first unlocked layer of the requested family is used, and -1
    // when none is unlocked.
    if (user == config.IsUserLayer(m_current) || !GetFaderLayerLock().IsLayerLocked(layer)) {
        return layer;
    }
    for (int l = 0; l < config.GetLayerCount(); ++l) {
        if (config.IsUserLayer(l) == user && !GetFaderLayerLock().IsLayerLocked(l)) {
            return l;
        }
    }
    return -1;
}

void CUIPanelLayer::RequestLayer(int layer)
{
    const int allowed = AllowedLayer(layer);
    // No allowed layer: the lock is told and nothing is requested.
    if (allowed < 0) {
        GetFaderLayerLock().OnLocked();
        return;
    }
    // A true result from the lock's layer check stops the request.
    if (GetFaderLayerLock().CheckLayer(allowed)) {
        return;
    }
    // Repeating the pending layer does not rearm the timer; a different layer restarts the delay,
    // so the last request wins.
    if (allowed != m_requested) {
        m_requested = allowed;
        SetPeriodAndArm(kLayerTickMs);
    }
}

void CUIPanelLayer::OnPeriodic(std::int32_t /*ticks*/)
{
    // One-shot: the timer halts itself before switching.
    Halt();
    SwitchLayer();
}

void CUIPanelLayer::RememberLayer(int layer)
{
    // Indices outside the memory table are ignored, here and in RecallLayer.
    if (layer < 0 || layer >= kLayerMemoryCount) {
        return;
    }
    SLayerMemory& memory = m_memory[static_cast<std::size_t>(layer)];
    const int count = Config().GetStripCount();
    // The strip count marks that no strip held the selection; GetStrip gives none for it unless it
    // equals the main strip index.
    memory.strip = count;
    // The first strip with a channel that equals the selection is remembered.
    for (int s = 0; s < count; ++s) {
        CUIPanelChStrip* strip = GetStrip(s);
        if (strip != nullptr && strip->HasChannel() && *strip == SelectedTarget()) {
            memory.strip = s;
            break;
        }
    }
    memory.target = SelectedTarget();
}

void CUIPanelLayer::RecallLayer(int layer)
{
    if (layer < 0 || layer >= kLayerMemoryCount) {
        return;
    }
    const SLayerMemory& memory = m_memory[static_cast<std::size_t>(layer)];
    CUIPanelChStrip* strip = GetStrip(memory.strip);
    if (strip != nullptr && strip->HasChannel()) {
        strip->SelectRemembered(memory.target);
    }
}

void CUIPanelLayer::SwitchLayer()
{
    // Without a pending change nothing happens and no listener is told.
    if (m_requested == m_current) {
        return;
    }
    // The switching flag brackets the reassignment and is cleared before AfterLayerChange runs.
    PanelFaderSwitching() = true;
    // The old layer's selection is stored before m_current moves on.
    RememberLayer(m_current);
    m_current = m_requested;
    const CModelConfig& config = Config();
    (config.IsUserLayer(m_current) ? m_lastUser : m_lastFixed) = config.NormalizeLayer(m_current);
    (void)AssignStrips();
    if (UserSetting(kSelectWithLayer)) {
        RecallLayer(m_current);
    }
    PanelFaderSwitching() = false;
    AfterLayerChange();
}

void CUIPanelLayer::AfterLayerChange()
{
    // Faders are rebound before the layout, LEDs and listeners run, so they all see the new fader
    // table.
    RebindAllFaders();
    ShowPanelFaderLayout();
    g_layerListeners.ForEach([](CUIPanelLayerListener& l) { l.OnLayerChanged(); });
    RefreshStripPanes();
}

bool CUIPanelLayer::AssignStrips()
{
    bool changed = false;
    const CModelConfig& config = Config();
    // Bounded by both the configured strips per layer and the strip array size.
    for (int s = 0; s < config.GetStripsPerLayer() && s < kStripCount; ++s) {
        // The call comes first, so every strip is assigned even after an earlier change.
        changed = SetStripTarget(GetLayerStrip(s), config.GetLayerTarget(m_current, s)) || changed;
    }
    // The main strip is always reassigned, but its change does not count in the result.
    AssignMainStrip();
    return changed;
}

void CUIPanelLayer::AssignMainStrip()
{
    // Priority: the on-fader bus first, then C when C is selected and was chosen, else (kMain,0).
    if (m_sends.IsOnFaderActive()) {
        (void)SetStripTarget(m_main, m_sends.GetBus());
        return;
    }
    if (SelectedTarget().GetKind() == CTargetCh::kMainC && m_main.IsMainCChosen()) {
        (void)SetStripTarget(m_main, CTargetCh(CTargetCh::kMainC, 0));
        return;
    }
    // Falling back to (kMain,0) clears the C-chosen flag.
    m_main.SetMainCChosen(false);
    (void)SetStripTarget(m_main, CTargetCh(CTargetCh::kMain, 0));
}

void CUIPanelLayer::Replan(bool refreshPanes)
{
    // Faders are rebound only when a layer strip changed its target.
    if (AssignStrips()) {
        RebindAllFaders();
    }
    if (refreshPanes) {
        RefreshStripPanes();
    }
}

// ---- faders ------------------------------------------------------------------------------------------

void CUIPanelLayer::BindStripFader(CUIPanelChStrip& strip)
{
    // Label, nominal, send number and bound flag are reset on every call; a successful bind sets
    // the bound flag again.
    CUIPanelChStripFader& fader = strip.GetFader();
    fader.SetLabel("FADER", "");
    fader.SetNominal(kNominalPosition);
    fader.SetSendNumber(-1);
    fader.SetBoundByStrip(false);
    CHMIValueStepper* stepper = &GetLevel8ValueStepper();
    auto bind = [&](prm::Address address, std::uint8_t channelGroup, std::uint8_t busGroup) {
        fader.GetLock().SetGroups(channelGroup, busGroup);
        fader.BindPrm(address, stepper);
        fader.SetBoundByStrip(true);
    };

    // The main strip always drives its own fader level, whatever the send mode.
    if (&strip == &m_main) {
        fader.GetSendTarget().ClearSilent();
        bind(strip.PrmAddress(prm::kStripFader), 7, 2);
        return;
    }
    const CTargetCh& bus = m_sends.GetBus();
    const int kind = strip.GetKind();
    if (m_sends.IsModeOn() && bus.IsValid()) {
        const int n = bus.GetIndex();
        // A linked bus uses the even member: linked bus 5 gives 4, unlinked bus 5 stays 5.
        const int sub = m_sends.IsBusLinked() ? (n & ~1) : n;
        // AUX sends go only to channel strips and buses 0 to 7.
        if (bus.GetKind() == CTargetCh::kAux && kind == CTargetCh::kCh && n <= 7) {
            fader.SetLabel("AUX", "SEND");
            fader.SetSendNumber(n);
            (void)fader.GetSendTarget().SetSilent(bus.GetKind(), bus.GetIndex());
            bind(strip.PrmAddress(prm::kAuxSendLevel, sub), 10, 8);
            return;
        }
        const bool mtxSource = kind == CTargetCh::kCh || kind == CTargetCh::kAux || IsMainKind(kind);
        // MTX sends come from channel, AUX and main strips on buses 0 to 3, with no send number
        // set.
        if (bus.GetKind() == CTargetCh::kMtx && mtxSource && n <= 3) {
            fader.SetLabel("MTX", "SEND");
            (void)fader.GetSendTarget().SetSilent(bus.GetKind(), bus.GetIndex());
            bind(strip.PrmAddress(prm::kMtxSendLevel, sub), 10, 8);
            return;
        }
    }
    fader.GetSendTarget().ClearSilent();
    switch (kind) {
    case CTargetCh::kCh:
    case CTargetCh::kAux:
    case CTargetCh::kMain:
    case CTargetCh::kMtx:
    case CTargetCh::kMainC:
        bind(strip.PrmAddress(prm::kStripFader), 7, 2);
        break;
    // DCA level binds without setting lock groups.
    case CTargetCh::kDca:
        fader.BindPrm(strip.PrmAddress(prm::kDcaLevel), stepper);
        fader.SetBoundByStrip(true);
        break;
    // Any other kind, none included, leaves the fader unbound, so GetFader falls back to the zero
    // fader.
    default:
        fader.BindPrm(prm::kNoAddress, nullptr);
        break;
    }
}

CUIPanelChFader* CUIPanelLayer::GetFader(int strip)
{
    if (strip < 0 || strip >= CUIPanelChFader::kFaderCount) {
        return nullptr;
    }
    // Layer strips are rebound on each call; a strip whose bind failed yields the zero fader of
    // that index.
    if (strip < Config().GetStripsPerLayer() && strip < kStripCount) {
        CUIPanelChStrip& s = GetLayerStrip(strip);
        BindStripFader(s);
        if (s.GetFader().IsBoundByStrip()) {
            return &s.GetFader();
        }
    }
    return &GetZero(strip);
}

CUIPanelChFader* CUIPanelLayer::GetMainFader()
{
    // The main strip is reassigned first, so its fader follows the current selection and send
    // mode.
    AssignMainStrip();
    BindStripFader(m_main);
    return &m_main.GetFader();
}

void CUIPanelLayer::RebindFader(int index)
{
    const CModelConfig& config = Config();
    // The index must lie within both the configured strip count and the fader count.
    if (index < 0 || index >= config.GetStripCount() || index >= CUIPanelChFader::kFaderCount) {
        return;
    }
    CUIPanelFaderHandler* handler = PanelHandlers().fader;
    CUIPanelChFader* fader = nullptr;
    if (handler != nullptr) {
        // The main strip index asks for the main fader; others ask for the indexed fader. A null
        // handler leaves a null table entry.
        fader = index == config.GetMainStripIndex() ? handler->GetMainFader() : handler->GetFader(index);
    }
    PanelFaderTable()[static_cast<std::size_t>(index)] = fader;
    // Each rebind cancels that index's zero fader before the new fader learns its index.
    GetZero(index).Cancel();
    if (fader != nullptr) {
        fader->SetIndex(index);
    }
    SyncPanelFader(index, nullptr);
}

void CUIPanelLayer::RebindAllFaders()
{
    for (int index = 0; index < Config().GetStripCount(); ++index) {
        RebindFader(index);
    }
}

// ---- default handlers ----------------------------------------------------------------------------

CUIPanelChStrip* CUIPanelLayer::GetStrip(int strip)
{
    const CModelConfig& config = Config();
    // The main index is checked first, so it wins over a layer index of the same number.
    if (strip == config.GetMainStripIndex()) {
        return &m_main;
    }
    if (strip >= 0 && strip < config.GetStripCount() && strip < kStripCount) {
        return &GetLayerStrip(strip);
    }
    return nullptr;
}

void CUIPanelLayer::OnSelKeyDown(int strip)
{
    CUIPanelChStrip* s = GetAssignedStrip(strip);
    if (s == nullptr) {
        return;
    }
    // With kDcaSelAction set, a DCA strip opens its group assignment on the default tab in place
    // of being selected.
    if (s->GetKind() == CTargetCh::kDca && UserSetting(kDcaSelAction)) {
        OpenDcaGrpAsgn(s->GetIndex(), -1);
        return;
    }
    s->SelectOwn(true);
}

void CUIPanelLayer::UpdateSoloStrip(int strip)
{
    CUIPanelChStrip* s = GetAssignedStrip(strip);
    // The LED shows the cached solo value; a strip without a channel is off.
    SetPanelSoloLed(&AsSolo(), strip, s != nullptr && s->GetSoloListener().GetCache() != 0 ? kLampOn : kLampOff);
}

void CUIPanelLayer::OnSoloKeyDown(int strip)
{
    if (CUIPanelChStrip* s = GetAssignedStrip(strip)) {
        s->ToggleSolo();
    }
}

void CUIPanelLayer::UpdateMuteStrip(int strip)
{
    CUIPanelChStrip* s = GetAssignedStrip(strip);
    // The LED shows the cached mute value; a strip without a channel is off.
    SetPanelMuteLed(&AsMute(), strip, s != nullptr && s->GetMuteListener().GetCache() != 0 ? kLampOn : kLampOff);
}

void CUIPanelLayer::OnMuteKeyDown(int strip)
{
    if (CUIPanelChStrip* s = GetAssignedStrip(strip)) {
        s->ToggleMute();
    }
}

bool CUIPanelLayer::OnLayerKey(std::int32_t code)
{
    const int layer = Config().GetLayerOfKey(code);
    // A code that maps to no layer returns false, leaving the key to the caller.
    if (layer < 0) {
        return false;
    }
    RequestLayer(layer);
    return true;
}

void CUIPanelLayer::ShowLayerLeds() { Config().ShowLayerLeds(m_current); }

int CUIPanelLayer::GetLayerStripKind() { return Config().GetLayerStripKind(m_current); }

void CUIPanelLayer::GetLayerName(int mode, std::string& out) { Config().GetLayerName(m_current, mode, out); }

int CUIPanelLayer::GetMeterIndex(int strip)
{
    CUIPanelChStrip* s = GetAssignedStrip(strip);
    return s != nullptr ? s->GetMeterIndex() : -1;
}

// ---- routes and listeners --------------------------------------------------------------------------

void CUIPanelLayer::OnStripKeyDown(int group, int strip)
{
    // Keys go to the current handlers, not to the layer itself, so a window's handler receives
    // them; out-of-range strips are dropped.
    if (strip < 0 || strip >= Config().GetStripCount()) {
        return;
    }
    const SPanelHandlers& current = PanelHandlers();
    switch (group) {
    case kSelGroup:
        if (current.sel != nullptr) current.sel->OnKeyDown(strip);
        break;
    case kSoloGroup:
        if (current.solo != nullptr) current.solo->OnKeyDown(strip);
        break;
    case kMuteGroup:
        if (current.mute != nullptr) current.mute->OnKeyDown(strip);
        break;
    default:
        break;
    }
}

void CUIPanelLayer::OnTargetChanged()
{
    // A new selection can move the main strip between Main and C, and changes which SEL LEDs
    // light.
    AssignMainStrip();
    RefreshPanelSelLeds(-1);
}

void CUIPanelLayer::OnSelAuxChanged()
{
    // A new send selection changes which parameter each fader drives, so every fader is rebound.
    AssignMainStrip();
    RebindAllFaders();
}
