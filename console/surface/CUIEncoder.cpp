/*
 * Routes panel encoder turns and keeps the encoder LEDs up to date. One handler at a time is
 * current: the encoder handler of the front-most LCD window that has one, otherwise the panel
 * CUIEncoder. OnPanelEncoder offers each turn to the current handler first and then to the panel
 * encoder. The panel encoder holds one handler per encoder. Each selected-channel handler owns a
 * hidden control and holder, and on every GetControl it uses Choose to pick the parameter address
 * for the current selection and mode, rebinding only when the address or cell changed. LED
 * refreshes are batched through a one-shot periodic timer, and turns are refused while the lock
 * window is open.
 */
#include "console/surface/CUIEncoder.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILEDManager.h"
#include "console/hmi/CHMIManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDWindow.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepper.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/lcd/CUIValueStepperTable.h"
#include "console/lcd/UILevelTables.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetChTable.h"
#include "console/params/PrmNumbers.h"
#include "console/surface/CUIManager.h"
#include "console/surface/CUISelectedCh.h"
#include "console/surface/CUISelectedEqBand.h"
#include "console/surface/CUIValueStepperEncoder.h"

#include <algorithm>

namespace {

// g_current is changed only by SwitchEncoderHandler, and a handler's destructor clears it if it
// points to that handler.
CUIPanelEncoderHandler* g_current = nullptr;

constexpr double kLedTickMs = 10.0;

// The encoder LEDs: encoders 0, 4 and 5 have one.
int LedOfEncoder(int encoder)
{
    switch (encoder) {
    // Encoders without an entry map to -1, and RefreshOneLed returns early for them.
    case 0: return 52;
    case 4: return 65;
    case 5: return 66;
    default: return -1;
    }
}

bool IsLocked()
{
    // A turn is refused whenever the manager has a lock window open.
    const auto* manager = dynamic_cast<CUIManager*>(GetCurrentHMIManager());
    return manager != nullptr && manager->GetLockWindow() != nullptr;
}

void RefreshOneLed(int encoder)
{
    const int led = LedOfEncoder(encoder);
    CHMILEDManager* leds = GetCurrentLEDManager();
    if (led < 0 || leds == nullptr) {
        return;
    }
    // A state of -1 means the current handler does not decide, so the panel encoder's state is
    // used instead. If both return -1, the LED is left unchanged.
    int state = g_current != nullptr ? g_current->GetEncoderLedState(encoder) : -1;
    if (CUIEncoder* panel = GetEncoder(); state == -1 && panel != nullptr) {
        state = panel->GetEncoderLedState(encoder);
    }
    if (state != -1) {
        leds->SetState(led, state);
    }
}

} // namespace

CUIPanelEncoderHandler* GetCurrentEncoderHandler() noexcept { return g_current; }
CUIEncoder* GetEncoder() noexcept { return common::CurrentInstance<CUIEncoder>::Get(); }

CUIPanelEncoderHandler::~CUIPanelEncoderHandler()
{
    if (g_current == this) {
        g_current = nullptr;
    }
}

// Activating a handler refreshes every encoder LED, because -1 means all of them.
void CUIPanelEncoderHandler::Activate() { RefreshEncoderLed(-1); }

void RefreshEncoderLed(int encoder)
{
    if (encoder >= 0) {
        RefreshOneLed(encoder);
        return;
    }
    // With a negative argument, all kEncoderCount encoders are refreshed in turn.
    for (int e = 0; e < CUIEncoder::kEncoderCount; ++e) {
        RefreshOneLed(e);
    }
}

void SwitchEncoderHandler()
{
    CUIPanelEncoderHandler* next = nullptr;
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    // The walk goes from the front window backwards and stops at the first LCD window that
    // supplies a handler.
    for (CHMIWindow* w = group != nullptr ? group->GetFront() : nullptr; w != nullptr && next == nullptr;
         w = w->GetNext()) {
        if (auto* lcd = dynamic_cast<CLCDWindow*>(w)) {
            next = lcd->GetEncoderHandler();
        }
    }
    if (next == nullptr) {
        // When no window supplies a handler, the panel encoder becomes current, or null if there
        // is no panel encoder.
        next = GetEncoder();
    }
    // If the handler is unchanged, there is no Deactivate or Activate, so the LEDs are not
    // refreshed again.
    if (next == g_current) {
        return;
    }
    if (g_current != nullptr) {
        // The old handler is deactivated before the new one is activated, and g_current is updated
        // in between, so the new handler sees itself as current.
        g_current->Deactivate();
    }
    g_current = next;
    if (next != nullptr) {
        next->Activate();
    }
}

void OnPanelEncoder(int encoder, std::int32_t delta)
{
    // A turn that the current handler consumes stops here. Otherwise the panel encoder gets it,
    // unless the panel encoder is the current handler, which keeps the same turn from being
    // applied twice.
    if (g_current != nullptr && g_current->OnEncoder(encoder, delta)) {
        return;
    }
    if (CUIEncoder* panel = GetEncoder(); panel != nullptr && panel != g_current) {
        (void)panel->OnEncoder(encoder, delta);
    }
}

// ---- handlers ---------------------------------------------------------------------------------

bool CUIEncoderHandler::OnTurn(std::int32_t delta)
{
    if (IsLocked()) {
        return false;
    }
    CHMIControl* control = GetControl();
    if (control == nullptr) {
        return false;
    }
    // A held control steps by its holder's multiplier.
    if (CHMICtrlHolder* holder = control->GetHolder(); holder != nullptr) {
        // A held control is stepped through its holder rather than directly.
        holder->StepValue(delta, 0);
    } else {
        control->StepValue(delta, 0);
    }
    return true;
}

bool CUIEncoderHndlrAlpha::OnTurn(std::int32_t delta)
{
    if (IsLocked()) {
        return false;
    }
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    CHMIWindow* active = group != nullptr ? group->GetActiveWindow() : nullptr;
    CHMICrsGroup* cursors = active != nullptr ? active->GetCurrentCrsGroup() : nullptr;
    CHMICursor* focused = cursors != nullptr ? cursors->GetFocused() : nullptr;
    // The focused cursor of the active window gets the turn first. If that does not apply it, the
    // window group's ValueDial is tried.
    if (focused != nullptr && focused->StepValue(delta, 0)) {
        return true;
    }
    return group != nullptr && group->ValueDial(delta, 0);
}

// ---- parameter handlers -------------------------------------------------------------------------

namespace {

// These steppers are shared by every handler that uses them. The send stepper covers the fine
// level table from index 0 to kFineLevelCount - 1.
CUIValueStepperPan g_panStepper{true};
CUIValueStepperGain g_gainStepper{true};
CUIValueStepperNormal g_normalStepper{0};
CUIValueStepperLevelTbl g_sendStepper{ui::FineLevelTable(), true, 0,
                                      static_cast<std::int32_t>(ui::kFineLevelCount) - 1};

// These bits are tested against the selected target's kind flags.
constexpr std::uint32_t kPanBit = 0x800;
constexpr std::uint32_t kBalanceBit = 0x1000;
constexpr std::uint32_t kSendBits = 1024;
constexpr std::uint32_t kOutputAttBit = 8;

const CTargetCh& Selected()
{
    // When nothing is selected, a static default target is returned, so handlers can ask for flags
    // and addresses without a null check.
    static const CTargetCh none;
    const CTargetCh* target = GetSelectedChTarget();
    return target != nullptr ? *target : none;
}

} // namespace

CUIEncoderHndlrSelChPrm::CUIEncoderHndlrSelChPrm(std::uint32_t requiredBits, std::uint8_t channelGroup,
                                                 std::uint8_t busGroup)
    : m_required(requiredBits), m_lock(channelGroup, busGroup)
{
    // The holder owns the control, so m_control stays valid for the handler's lifetime. The
    // control starts with the handler's own channel lock.
    auto control = std::make_unique<CHMICtrlPrm>(&m_holder);
    m_control = control.get();
    m_holder.SetControl(std::move(control));
    m_control->SetLock(&m_lock);
}

CUIEncoderHndlrSelChPrm::~CUIEncoderHndlrSelChPrm() = default;

const char* CUIEncoderHndlrSelChPrm::GetLabel(int word) const noexcept
{
    // Word 0 is the first caption and any other word is the second. A missing caption becomes an
    // empty string.
    const char* label = word == 0 ? GetCaption() : GetSecondCaption();
    return label != nullptr ? label : "";
}

void CUIEncoderHndlrSelChPrm::Use(CHMIValueStepper* stepper, const CUIValueFormatter* formatter, const char* first,
                                  const char* second) noexcept
{
    m_control->SetStepper(stepper);
    SetFormatter(formatter);
    SetCaption(first);
    SetSecondCaption(second);
}

void CUIEncoderHndlrSelChPrm::ShowValue() { Show(ShownValue(m_control->GetRaw())); }

CHMIControl* CUIEncoderHndlrSelChPrm::GetControl()
{
    // A handler with required bits offers no control when the selected target's kind flags share
    // none of them.
    if (m_required != 0 && (Selected().GetKindFlags() & m_required) == 0) {
        return nullptr;
    }
    // The cell and lock are reset before Choose, which may set them again through UseCell and
    // UseLock. Without the reset, a previous choice's cell or lock would carry over to this one.
    m_cell = nullptr;
    UseLock(nullptr);
    const prm::Address address = Choose();
    if (address == prm::kNoAddress) {
        return nullptr;
    }
    const SPrmOfstAddr& bound = m_control->GetOfstAddr();
    // The control is rebound only when it is unbound or its base or cell differs, so repeated
    // calls keep an unchanged binding.
    if (m_control->GetAddress() == prm::kNoAddress || bound.base != address || bound.cell != m_cell) {
        (void)m_control->Bind(address, m_cell);
    }
    return m_control;
}

void CUIEncoderHndlrSelChPrm::UseLock(CHMICtrlLock* lock) noexcept
{
    // Passing null restores the handler's own channel lock.
    m_control->SetLock(lock != nullptr ? lock : &m_lock);
}

CUIEncoderHndlrSelChPrmPan::CUIEncoderHndlrSelChPrmPan() : CUIEncoderHndlrSelChPrm(0, 8, 3) {}

prm::Address CUIEncoderHndlrSelChPrmPan::Choose()
{
    const std::uint32_t flags = Selected().GetKindFlags();
    // A target with neither the pan bit nor the balance bit has no pan control. The label is PAN
    // when the pan bit is set, otherwise BALANCE.
    if ((flags & (kPanBit | kBalanceBit)) == 0) {
        return prm::kNoAddress;
    }
    Use(&g_panStepper, &UIValueFormatters().pan, (flags & kPanBit) != 0 ? "PAN" : "BALANCE", nullptr);
    return Selected().PrmAddress(9);
}

// The send bits are asked in Choose: a MTX has no sends of its own, yet the
// send from the selected AUX into it is edited here.
CUIEncoderHndlrSelChPrmAux::CUIEncoderHndlrSelChPrmAux() : CUIEncoderHndlrSelChPrm(0, 10, 8) {}

// The send of the selection mode: level or pan of an AUX or MTX send, or the
// level into the selected MTX from the selected AUX (MAIN C without one).
prm::Address CUIEncoderHndlrSelChPrmAux::Choose()
{
    const CUISelectedAux* sends = GetSelectedAux();
    if (sends == nullptr) {
        return prm::kNoAddress;
    }
    const CTargetCh& channel = Selected();
    const CTargetCh& bus = sends->GetBus();
    const int n = bus.IsValid() ? bus.GetIndex() : -1;
    // Each send is read at s. With a linked bus, s is the even member of the pair: bus 5 linked
    // gives s = 4, and unlinked gives 5. With no valid bus, n and s are both -1.
    const int s = n >= 0 && sends->IsBusLinked() ? (n & ~1) : n;
    // A pan follows the channel's own pan while its follow switch is on.
    auto panOf = [&](int followParam, int sendPanParam) {
        // An input channel whose follow switch is on for send s edits its own pan (parameter 9)
        // instead of the send pan.
        if (channel.GetKind() == CTargetCh::kCh && GetCurrentPrmRW().Get(channel.PrmAddress(followParam, s)) != 0) {
            return channel.PrmAddress(9);
        }
        return channel.PrmAddress(sendPanParam, s);
    };
    // The label and the send's number (-1: none shown).
    auto useSend = [this](CHMIValueStepper* stepper, const char* first, const char* second, int send) {
        const auto& formats = UIValueFormatters();
        const CUIValueFormatter* formatter = &formats.level;
        // The pan stepper gets the pan formatter, and every other stepper shows a level.
        if (stepper == &g_panStepper) {
            formatter = &formats.pan;
        }
        Use(stepper, formatter, first, second);
        m_send = send;
    };
    // m_send is reset first, so DrawName shows no number when Choose returns early.
    m_send = -1;
    const int mode = sends->GetFaderModeCode();
    // Mode 6 is the only mode that skips the send-bit test, because it edits the send that goes
    // into the selected target.
    if (mode != 6 && (channel.GetKindFlags() & kSendBits) == 0) {
        return prm::kNoAddress;
    }
    switch (mode) {
    case 1:
        useSend(&g_sendStepper, "AUX", "SEND", s);
        // The AUX modes (1 and 2) need a valid bus and otherwise give no address. The MTX modes (3
        // and 4) do not test n.
        return n < 0 ? prm::kNoAddress : channel.PrmAddress(72, s);
    case 2:
        useSend(&g_panStepper, "AUX", "PAN", s);
        return n < 0 ? prm::kNoAddress : panOf(74, 73);
    case 3:
        useSend(&g_sendStepper, "MTX", "SEND", s);
        return channel.PrmAddress(86, s);
    case 4:
        useSend(&g_panStepper, "MTX", "PAN", s);
        return panOf(88, 87);
    case 6: {
        const int m = channel.GetIndex();
        if (n < 0) {
            useSend(&g_sendStepper, "FROM", "MAIN C", -1);
            // With no AUX selected, the control is the MAIN C send (parameter 86) into matrix m.
            return prm::MakeAddress(prm::kBlockMainC, 0, m, 86);
        }
        useSend(&g_sendStepper, "FROM", "AUX", sends->IsBusLinked() ? s : n);
        // A linked AUX sends from its even member. For example, linked bus 5 sends from AUX 4 into
        // matrix m.
        return prm::MakeAddress(prm::kBlockAux, sends->IsBusLinked() ? s : n, m, 86);
    }
    default:
        return prm::kNoAddress;
    }
}

void CUIEncoderHndlrSelChPrmAux::DrawName(CHMIGraphPort& port)
{
    CUIEncoderHndlrSelChPrm::DrawName(port);
    if (m_send >= 0) {
        char number[8];
        // The send number is shown one-based, so m_send 0 is drawn as 1.
        FormatInt(number, m_send + 1, 2, -1);
        port.DrawChar(' ');
        port.DrawString(number);
    }
}

CUIEncoderHndlrSelChPreAmp::CUIEncoderHndlrSelChPreAmp() : CUIEncoderHndlrSelChPrm(0, 2, 0) {}

namespace {

// The gain parameter of each input kind a CH may be patched to (0: none).
int InputGainParam(std::int32_t inputKind)
{
    // Input kinds without an entry give 0, and Choose then offers no preamp control.
    switch (inputKind) {
    case 1: return 1;
    case 3: return 11;
    case 5: return 17;
    default: return 0;
    }
}

// The pad switch of each input kind that has one (0: none).
int InputPadParam(std::int32_t inputKind)
{
    switch (inputKind) {
    case 1: return 2;
    case 3: return 12;
    default: return 0;
    }
}

} // namespace

prm::Address CUIEncoderHndlrSelChPreAmp::Choose()
{
    const CTargetCh& channel = Selected();
    const bool ch = channel.GetKind() == CTargetCh::kCh;
    // While the system input mode is 0, an input channel's encoder edits the preamp of its patched
    // input. When the input mode is nonzero, the channel falls through to the ATT branch below.
    if (ch && GetSysPrmRW().Get(CUIEncoder::kInputMode) == 0) {
        CUISelectedCh* selected = GetSelectedCh();
        const int param = selected != nullptr ? InputGainParam(selected->GetInputBoardType()) : 0;
        if (param == 0) {
            return prm::kNoAddress;
        }
        const std::int32_t kind = selected->GetInputBoardType();
        const auto& formats = UIValueFormatters();
        Use(&g_normalStepper, kind == 5 ? &formats.gainStIn : &formats.gainIB, "PREAMP", "SENS");
        SPrmOffset& cell = selected->GetCell(CTargetChServer::ECell::kInputPort);
        // The gain parameter is bound relative to the input-port cell, so the returned address is
        // only the parameter number.
        UseCell(&cell);
        // The pad gets a cell only when the input kind has a pad switch, and ShownValue relies on
        // that null cell.
        m_pad.Set(static_cast<prm::Address>(InputPadParam(kind)), InputPadParam(kind) != 0 ? &cell : nullptr);
        // The preamp gain uses the gain lock in place of the handler's channel lock, so the
        // talkback-input rule also applies.
        UseLock(&m_gainLock);
        return static_cast<prm::Address>(param);
    }
    if (!ch && (channel.GetKindFlags() & kOutputAttBit) == 0) {
        return prm::kNoAddress;
    }
    Use(&g_gainStepper, &UIValueFormatters().level, "ATT", nullptr);
    // The pad is cleared, so the ATT value is shown unadjusted.
    m_pad.Set(0, nullptr);
    return channel.PrmAddress(5);
}

std::int32_t CUIEncoderHndlrSelChPreAmp::ShownValue(std::int32_t raw)
{
    // While the pad is on, the shown value is 20 below the raw value: raw 50 is shown as 30.
    if (m_pad.cell != nullptr && m_pad.IsValid() && m_pad.Read(GetCurrentPrmRW()) != 0) {
        return raw - 20;
    }
    return raw;
}

// ---- EQ band and dynamics handlers --------------------------------------------------------------

namespace {

constexpr std::array<const char*, 4> kBandNames4{"LO", "LO-MID", "HI-MID", "HI"};
constexpr std::array<const char*, 8> kBandNames8{"BAND1", "BAND2", "BAND3", "BAND4",
                                                  "BAND5", "BAND6", "BAND7", "BAND8"};

// The selected band's name, or null when the current band handler has no
// band the encoders edit.
const char* SelectedBandName(std::int32_t& band)
{
    CUIEqBandHandler& handler = CurrentEqBandHandler();
    band = handler.GetBand();
    // The band handler's identity chooses the name table. A band outside that table, or any other
    // handler, gives null and no EQ control.
    if (&handler == &EqBandHandler4() && band >= 0 && band < static_cast<std::int32_t>(kBandNames4.size())) {
        return kBandNames4[static_cast<std::size_t>(band)];
    }
    if (&handler == &EqBandHandler8() && band >= 0 && band < static_cast<std::int32_t>(kBandNames8.size())) {
        return kBandNames8[static_cast<std::size_t>(band)];
    }
    return nullptr;
}

// Band types 3 and 4 are the filter types.
constexpr bool IsFilterType(std::int32_t type) { return type == 3 || type == 4; }

} // namespace

CUIEncoderHndlrSelChPrmEq::CUIEncoderHndlrSelChPrmEq(int parameter, CHMIValueStepper* stepper,
                                                     const CUIValueFormatter* formatter, const char* label)
    : CUIEncoderHndlrSelChPrm(kEqBit, 6, 1),
      m_parameter(parameter),
      m_stepper(stepper),
      m_formatter(formatter),
      m_label(label)
{
}

prm::Address CUIEncoderHndlrSelChPrmEq::Choose()
{
    std::int32_t band = 0;
    const char* name = SelectedBandName(band);
    if (name == nullptr) {
        return prm::kNoAddress;
    }
    const CTargetCh& channel = Selected();
    // A band whose type the handler does not accept gives no address, so the encoder has no
    // control for that band.
    if (!TakesBandType(GetCurrentPrmRW().Get(channel.PrmAddress(prm::kEqBandType, band)))) {
        return prm::kNoAddress;
    }
    Use(m_stepper, m_formatter, name, m_label);
    return channel.PrmAddress(m_parameter, band);
}

// The Q steps through the Q table, as on the EQ screens.
CUIEncoderHndlrSelChPrmEqQ::CUIEncoderHndlrSelChPrmEqQ()
    : CUIEncoderHndlrSelChPrmEq(60, &UIValueSteppers().table30to96, &UIValueFormatters().q, "Q")
{
}

// Q applies to type 0 and to the filter types, while gain applies to every type except the
// filters.
bool CUIEncoderHndlrSelChPrmEqQ::TakesBandType(std::int32_t type) const { return type == 0 || IsFilterType(type); }

CUIEncoderHndlrSelChPrmEqFreq::CUIEncoderHndlrSelChPrmEqFreq()
    : CUIEncoderHndlrSelChPrmEq(59, &UIValueSteppers().freq, &UIValueFormatters().freq, "FREQ")
{
}

CUIEncoderHndlrSelChPrmEqGain::CUIEncoderHndlrSelChPrmEqGain()
    : CUIEncoderHndlrSelChPrmEq(58, &UIValueSteppers().gain, &UIValueFormatters().level, "GAIN")
{
}

bool CUIEncoderHndlrSelChPrmEqGain::TakesBandType(std::int32_t type) const { return !IsFilterType(type); }

CUIEncoderHndlrSelChDyn::CUIEncoderHndlrSelChDyn(const SDynKind& kind, int parameter, const char* name,
                                                 const CUIValueFormatter* formatter, CHMIValueStepper* stepper)
    : CUIEncoderHndlrSelChPrm(kind.requiredBits, kind.channelGroup, kind.busGroup), m_parameter(parameter)
{
    // A null stepper falls back to the shared encoder stepper. The kind's label is the first
    // caption and the parameter name is the second.
    Use(stepper != nullptr ? stepper : &GetEncoderValueStepper(), formatter, kind.label, name);
}

prm::Address CUIEncoderHndlrSelChDyn::Choose() { return Selected().PrmAddress(m_parameter); }

namespace {

// Each kind sets the required kind bits, the channel and bus lock groups, and the label. kNoGroup
// skips that group test.
constexpr CUIEncoderHndlrSelChDyn::SDynKind kComp{64, 5, 5, "COMP"};
constexpr CUIEncoderHndlrSelChDyn::SDynKind kGate{32, 4, CUICtrlLockTargetCh::kNoGroup, "GATE"};
constexpr CUIEncoderHndlrSelChDyn::SDynKind kLimiter{512, CUICtrlLockTargetCh::kNoGroup, 5, "LIMITER"};

} // namespace

CUIEncoderHndlrSelChComp::CUIEncoderHndlrSelChComp(int parameter, const char* name,
                                                   const CUIValueFormatter* formatter, CHMIValueStepper* stepper)
    : CUIEncoderHndlrSelChDyn(kComp, parameter, name, formatter, stepper)
{
}

CUIEncoderHndlrSelChGate::CUIEncoderHndlrSelChGate(int parameter, const char* name,
                                                   const CUIValueFormatter* formatter, CHMIValueStepper* stepper)
    : CUIEncoderHndlrSelChDyn(kGate, parameter, name, formatter, stepper), m_parameter(parameter)
{
}

prm::Address CUIEncoderHndlrSelChGate::Choose()
{
    const auto roles = prm::GateRoleCodes();
    CUISelectedCh* selected = GetSelectedCh();
    // Only the gate role parameters go through the selected channel's section reference. Other
    // parameters, or no selection, use the plain channel address.
    if (selected == nullptr || std::find(roles.begin(), roles.end(), m_parameter) == roles.end()) {
        return CUIEncoderHndlrSelChDyn::Choose();
    }
    const SPrmOfstAddr ref = selected->GetSectionPrmRef(m_parameter);
    // A missing or invalid cell gives no control rather than a wrong binding.
    if (ref.cell == nullptr || ref.cell->valid == 0) {
        return prm::kNoAddress;
    }
    UseCell(ref.cell);
    return ref.base;
}

CUIEncoderHndlrSelChLmt::CUIEncoderHndlrSelChLmt(int parameter, const char* name,
                                                 const CUIValueFormatter* formatter, CHMIValueStepper* stepper)
    : CUIEncoderHndlrSelChDyn(kLimiter, parameter, name, formatter, stepper)
{
}

// ---- CUIEncoder -------------------------------------------------------------------------------

CUIEncoder::CUIEncoder(CUISelectedCh& selected, CPeriodicalService* service)
    : CTargetChListener(&selected),
      CHMIPeriodical(service != nullptr ? service : CHMIPeriodicalService::GetCurrent(), true)
{
    // The interval is set and the timer halted, so nothing runs until ScheduleLedRefresh arms it.
    SetInterval(kLedTickMs);
    Halt();
    // Every encoder first gets a plain handler, and the specific handlers then replace slots 0 to
    // 5 and the data dial.
    for (auto& handler : m_handlers) {
        handler = std::make_unique<CUIEncoderHandler>();
    }
    m_handlers[0] = std::make_unique<CUIEncoderHndlrSelChPreAmp>();
    m_handlers[1] = std::make_unique<CUIEncoderHndlrSelChPrmEqQ>();
    m_handlers[2] = std::make_unique<CUIEncoderHndlrSelChPrmEqFreq>();
    m_handlers[3] = std::make_unique<CUIEncoderHndlrSelChPrmEqGain>();
    m_handlers[4] = std::make_unique<CUIEncoderHndlrSelChPrmAux>();
    m_handlers[5] = std::make_unique<CUIEncoderHndlrSelChPrmPan>();
    m_handlers[kDataDial] = std::make_unique<CUIEncoderHndlrAlpha>();
    (void)BindAddress(kInputMode);
}

CUIEncoder::~CUIEncoder() = default;

bool CUIEncoder::OnEncoder(int encoder, std::int32_t delta)
{
    // Out-of-range encoders are ignored, and the turn is reported as not handled.
    if (encoder < 0 || encoder >= kEncoderCount) {
        return false;
    }
    return GetHandler(encoder).OnTurn(delta);
}

int CUIEncoder::GetEncoderLedState(int encoder)
{
    if (encoder < 0 || encoder >= kEncoderCount) {
        return 0;
    }
    // The LED is lit when the handler currently offers a control. A parameter handler's GetControl
    // may rebind as a side effect.
    return GetHandler(encoder).GetControl() != nullptr ? 1 : 0;
}

void CUIEncoder::ScheduleLedRefresh()
{
    // The timer is armed only when it is not already counting down, so several requests within one
    // tick lead to a single refresh.
    if (GetCountdown() < 1) {
        SetPeriodAndArm(kLedTickMs);
    }
}

void CUIEncoder::OnPeriodic(std::int32_t /*ticks*/)
{
    // The timer halts itself before refreshing, so each arming gives exactly one refresh of all
    // LEDs.
    Halt();
    RefreshEncoderLed(-1);
}
