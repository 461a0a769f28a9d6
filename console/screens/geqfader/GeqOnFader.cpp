/*
 * Puts graphic-EQ bands onto the console faders. A global mode 0..3 picks the band range starting
 * at 0, 8 or 15, or none. The holder pane is itself the on-fader handler; it binds one strip
 * control per console strip to those bands' addresses and draws the band grid with the range
 * highlighted. Strip controls turn fader moves into gains through the fader law and keep a target.
 * A periodic tick writes that target, snapped to 0.5 dB unless host shift is down. The file also
 * provides the FLAT confirm-and-reset path, the pair-link label, the half-dB switch block and the
 * three on-fader soft keys that latch or clear the mode.
 */
#include "console/screens/geqfader/GeqOnFader.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CStringMsgCreater.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/params/CPrmRW.h"
#include "console/surface/CModelConfig.h"
#include "console/surface/CUICtrlPrm.h"
#include "console/surface/CUIPanelChHandler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using S = std::int16_t;

// 0 means no bands on faders; 1..3 pick a range. The holder and the on-fader keys bind to this
// variable.
constinit char g_mode = 0;
constexpr std::uint32_t kWriteFlags = 15;
constexpr int kLayerLeds = 7;
constexpr int kLedBlink = 2;
constexpr int kMuteLit = 2;

[[nodiscard]] int StripsPerLayer() { return GetModelConfig().GetStripsPerLayer(); }

// A flagged store takes the write with the fixed flags; any other store gets a plain write.
void WriteBand(CPrmListener& listener, std::int32_t value)
{
    CPrmRW& store = listener.GetStore();
    if (auto* flagged = dynamic_cast<CPrmFlagRW*>(&store); flagged != nullptr) {
        (void)SetPrmWithFlags(*flagged, listener.GetAddress(), value, kWriteFlags);
    } else {
        (void)listener.Write(value);
    }
}

} // namespace

char& GeqOnFaderMode() noexcept { return g_mode; }

void SetGeqOnFaderMode(int mode)
{
    // Out-of-range or unchanged modes return early, so bound listeners are notified only on a real
    // change.
    if (mode < 0 || mode > 3 || mode == g_mode) {
        return;
    }
    g_mode = static_cast<char>(mode);
    // Notifies everything bound to g_mode's address.
    CPrmListenerVarBase::MarkVariableChanged(&g_mode);
}

// Mode 1 starts at band 0, 2 at band 8, 3 at band 15, and 0 also gives 0. With 16 strips, mode 2
// covers bands 8..23, 125 to 4k, as its key label reads.
int GeqOnFaderRangeStart(int mode) noexcept { return mode == 2 ? 8 : (mode == 3 ? 15 : 0); }

// ---- CGeqBandSubDispDraw ----------------------------------------------------------------------

// The same gain text as the LCD band faders (the plain number would read
// "-70" for -7.0 dB).
CGeqBandSubDispDraw::CGeqBandSubDispDraw() noexcept : CLCDSubDispPrmDraw(nullptr, &UIValueFormatters().db01) {}

void CGeqBandSubDispDraw::DrawName(CHMIGraphPort& port)
{
    if (const char* label = GetCaption(); label != nullptr) {
        port.DrawString(label);
    }
    // The caption may be null, but the unit and name are always drawn after it.
    port.DrawString(CLCDCrsFaderGEqVM::kUnit);
    port.DrawString(CLCDCrsFaderGEqVM::kName);
}

// ---- CUIPanelGeqFaderPrm ----------------------------------------------------------------------

CUIPanelGeqFaderPrm::CUIPanelGeqFaderPrm(CLCDWinPopupGeqFader* owner) : CHMIPeriodical(true), m_owner(owner)
{
    // The tick stays idle until Bind arms it with the write interval.
    Halt();
}

void CUIPanelGeqFaderPrm::Bind(prm::Address address)
{
    (void)BindAddress(address);
    // All three values start from the cache, so the first tick after binding finds nothing to
    // write.
    m_current = GetCache();
    m_target = m_current;
    m_lastWritten = m_current;
    SetPeriodAndArm(geq_fader::kWriteIntervalMs);
}

void CUIPanelGeqFaderPrm::SetBand(int band) noexcept
{
    m_band = band;
    // Bands beyond 30 get a null label.
    m_label = GeqBandLabel(band);
    m_subDisp.SetCaption(m_label);
}

int CUIPanelGeqFaderPrm::GetPosition()
{
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    (void)GetRange(minimum, maximum);
    // A cached gain of 0 puts the fader at 127.
    return GeqGainToFader(m_current, minimum, maximum);
}

void CUIPanelGeqFaderPrm::OnMove(int position)
{
    // A refusing lock leaves the value untouched and reports itself.
    if (m_lock != nullptr && m_lock->CheckAndReport()) {
        return;
    }
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    (void)GetRange(minimum, maximum);
    // The clamp keeps a rounded gain inside the parameter's range.
    m_current = std::clamp(GeqFaderToGain(position, minimum, maximum), minimum, maximum);
    m_target = m_current;
    const CHMIKeyManager* keys = GetCurrentKeyManager();
    const bool shift = keys != nullptr && const_cast<CHMIKeyManager*>(keys)->IsHostShiftDown();
    // Only the target is snapped. m_current keeps the exact value so the position follows the
    // hand; for example -37 is written as -35.
    if (GetSysPrmRW().Get(geq_fader::kHalfDbStep) != 0 && !shift) {
        m_target = SnapHalfDb(m_target);
    }
    CursorToBand();
}

void CUIPanelGeqFaderPrm::OnTouch(bool touched)
{
    if (touched) {
        CursorToBand();
    } else {
        // On release the panel fader is set back to the stored value.
        SyncPanelFader(GetIndex(), this);
    }
}

void CUIPanelGeqFaderPrm::OnValueChanged()
{
    (void)RefreshCache();
    m_current = GetCache();
    m_target = m_current;
    m_lastWritten = m_current;
    SyncPanelFader(GetIndex(), this);
    RefreshPanelMuteLeds(-1);
}

void CUIPanelGeqFaderPrm::OnPeriodic(std::int32_t /*ticks*/)
{
    // Nothing is written until the target moves away from the last write. This limits writes to
    // one per interval.
    if (m_target == m_lastWritten || m_band > 30) {
        return;
    }
    // Recorded before writing so the same target is never written twice.
    m_lastWritten = m_target;
    WriteBand(*this, m_target);
    RefreshPanelMuteLeds(-1);
    m_subDisp.Show(m_target);
}

void CUIPanelGeqFaderPrm::CursorToBand()
{
    if (m_owner == nullptr) {
        return;
    }
    CHMICursor* focused = m_owner->GetFocused();
    // With no focus or a focused cursor of negative id, the focus stays where it is.
    if (focused == nullptr || focused->GetId() < 0) {
        return;
    }
    // Band cursors carry their band number as id.
    if (CHMICursor* band = m_owner->FindCursorById(m_band); band != nullptr) {
        m_owner->SetFocus(band);
    }
}

// ---- CFxEditOnFaderHndlrGeq ---------------------------------------------------------------------

CFxEditOnFaderHndlrGeq::CFxEditOnFaderHndlrGeq(CHMIPane* pane) : CFxEditOnFaderHandler(pane)
{
    CLCDWinPopupGeqFader* owner = GetOwner();
    // Without an owning popup no strip controls exist, and StripAt returns null for every strip.
    if (owner == nullptr) {
        return;
    }
    for (int i = 0; i < geq_fader::kStripControls; ++i) {
        auto control = std::make_unique<CUIPanelGeqFaderPrm>(owner);
        control->SetIndex(i);
        // Every strip uses the popup's band lock, the same one its LCD band controls use.
        control->SetLock(owner->GetBandLock());
        m_strips[static_cast<std::size_t>(i)] = std::move(control);
    }
}

CFxEditOnFaderHndlrGeq::~CFxEditOnFaderHndlrGeq() = default;

CUIPanelGeqFaderPrm* CFxEditOnFaderHndlrGeq::StripAt(int strip) noexcept
{
    // Strips outside the control count give null.
    return strip >= 0 && strip < geq_fader::kStripControls ? m_strips[static_cast<std::size_t>(strip)].get() : nullptr;
}

CUIPanelGeqFaderPrm* CFxEditOnFaderHndlrGeq::GetStripControl(int strip) noexcept
{
    CUIPanelGeqFaderPrm* control = StripAt(strip);
    // A strip left on a band past 30 is treated as absent by reset, mute and LED code.
    return control != nullptr && control->GetBand() <= 30 ? control : nullptr;
}

void CFxEditOnFaderHndlrGeq::ResetFader(int fader)
{
    if (CUIPanelGeqFaderPrm* control = GetStripControl(fader); control != nullptr) {
        // A fader reset writes gain 0, which is flat, immediately instead of through the tick.
        WriteBand(*control, 0);
    }
}

void CFxEditOnFaderHndlrGeq::UpdateSelStrip(int strip)
{
    // The SEL and SOLO lamps of band strips are always off.
    SetPanelSelLed(static_cast<CUIPanelChSelHandler*>(this), strip, kLampOff);
}

void CFxEditOnFaderHndlrGeq::UpdateSoloStrip(int strip)
{
    SetPanelSoloLed(static_cast<CUIPanelChSoloHandler*>(this), strip, kLampOff);
}

void CFxEditOnFaderHndlrGeq::UpdateMuteStrip(int strip)
{
    const CUIPanelGeqFaderPrm* control = GetStripControl(strip);
    // The mute lamp shows a band that is not flat; a band at 0 is unlit.
    const int state = control != nullptr && control->GetCache() != 0 ? kMuteLit : kLampOff;
    SetPanelMuteLed(static_cast<CUIPanelChMuteHandler*>(this), strip, state);
}

void CFxEditOnFaderHndlrGeq::OnMuteKeyDown(int strip)
{
    CUIPanelGeqFaderPrm* control = GetStripControl(strip);
    CLCDWinPopupGeqFader* owner = GetOwner();
    // Mute on a band that is already flat does nothing. Otherwise, after the lock check, it
    // flattens the band and refreshes the lamps.
    if (control == nullptr || control->GetCache() == 0) {
        return;
    }
    if (owner != nullptr && owner->GetBandLock() != nullptr && owner->GetBandLock()->CheckAndReport()) {
        return;
    }
    WriteBand(*control, 0);
    RefreshMuteLeds();
}

void CFxEditOnFaderHndlrGeq::RefreshMuteLeds()
{
    // Covers every strip of the layer, so strips without a band are set to off.
    for (int strip = 0; strip < StripsPerLayer(); ++strip) {
        UpdateMuteStrip(strip);
    }
}

// ---- CFxEditPaneGeqFaderHolderBase -------------------------------------------------------------

CFxEditPaneGeqFaderHolderBase::CFxEditPaneGeqFaderHolderBase(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlk(stream, parent, ESecond::kLayout), CFxEditOnFaderHndlrGeq(parent)
{
    SetId(geq_fader::kHolderId);
    m_mode.BindVariable(&GeqOnFaderMode());
}

CFxEditPaneGeqFaderHolderBase::~CFxEditPaneGeqFaderHolderBase() = default;

void CFxEditPaneGeqFaderHolderBase::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPanePrmBlk::ReadProperties(stream);
    // Runs after the base has read the properties, so the child faders exist to be labelled.
    LabelBandFaders();
    BindConsoleFaders();
}

void CFxEditPaneGeqFaderHolderBase::LabelBandFaders()
{
    for (CHMIPane* child = GetChildren().Head(); child != nullptr; child = child->GetNextLinked()) {
        auto* fader = dynamic_cast<CLCDCrsFaderEditGeq*>(child);
        const CHMIControl* control = fader != nullptr ? fader->GetControl() : nullptr;
        if (control != nullptr) {
            // Each fader's control id is its band, so its label comes from the band table.
            fader->InitSubDispLabel(GeqBandLabel(control->GetId()));
        }
    }
}

bool CFxEditPaneGeqFaderHolderBase::IsBandOnFader(int band)
{
    const int mode = GeqOnFaderMode();
    const int first = GeqOnFaderRangeStart(mode);
    // Mode 0 puts no band on a fader. In mode 2 with 16 strips, bands 8..23 answer true.
    return mode != 0 && band >= first && band < first + StripsPerLayer();
}

void CFxEditPaneGeqFaderHolderBase::BindConsoleFaders()
{
    const int first = GeqOnFaderRangeStart(GeqOnFaderMode());
    for (int strip = 0; strip < StripsPerLayer(); ++strip) {
        const int band = first + strip;
        // Strips past band 30 are skipped and keep their earlier binding.
        if (band > 30) {
            continue;
        }
        if (auto* c = StripAt(strip); c != nullptr) {
            c->SetBand(band);
            c->Bind(BandParamAddress(band));
        }
    }
}

void CFxEditPaneGeqFaderHolderBase::OnModeChanged()
{
    BindConsoleFaders();
    // After rebinding, the strip handlers are reselected. Every child fader is redrawn so the knob
    // grip lines follow the new range.
    SelectPanelHandlers(true);
    ShowPanelFaderLayout();
    RequestRedraw();
    for (CHMIPane* child = GetChildren().Head(); child != nullptr; child = child->GetNextLinked()) {
        child->RequestRedraw();
    }
}

bool CFxEditPaneGeqFaderHolderBase::OnLayerKey(std::int32_t code)
{
    // Layer code 0 gives mode 1 and code 2 gives mode 3; higher results are ignored. The key still
    // reports handled.
    const int mode = code % 128 + 1;
    if (mode <= 3) {
        SetGeqOnFaderMode(mode);
    }
    return true;
}

void CFxEditPaneGeqFaderHolderBase::ShowLayerLeds()
{
    const int mode = GeqOnFaderMode();
    for (int m = 1; m <= kLayerLeds; ++m) {
        // Only the current mode's layer LED blinks; in mode 0 all seven are off.
        GetModelConfig().SetLayerKeyLed(m, m == mode ? kLedBlink : kLampOff);
    }
}

void CFxEditPaneGeqFaderHolderBase::ResetBandsToDefault()
{
    // Without a flagged store nothing is reset.
    auto* flagged = dynamic_cast<CPrmFlagRW*>(&GetCurrentPrmRW());
    if (flagged == nullptr) {
        return;
    }
    // All 31 bands are reset, not just those on faders.
    for (int band = 0; band < geq_fader::kBands; ++band) {
        (void)ResetPrmWithFlags(*flagged, BandParamAddress(band), kWriteFlags);
    }
}

void CFxEditPaneGeqFaderHolderBase::DrawSelf(CHMIGraphPort& port)
{
    const S w = geq_fader::kHolderWidth;
    const S h = geq_fader::kHolderHeight;
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        objects->frameDrawers.blueB.Draw(port, SRect16{0, 0, w, h});
    }
    port.SetPenColor(kLCDColorLine);
    port.FrameRectXY(2, 2, w - 2, h - 2);
    port.SetPenColor(64);
    // Dark header and footer bands, then strip-colour rows under each.
    port.FillRectXY(3, 3, w - 3, 15);
    port.FillRectXY(3, 128, w - 3, 144);
    port.SetPenColor(kLCDColorStripBack);
    port.FillRectXY(3, 16, w - 3, 27);
    port.FillRectXY(3, 116, w - 3, 127);
    const int mode = GeqOnFaderMode();
    const int first = GeqOnFaderRangeStart(mode);
    const int count = std::min(StripsPerLayer(), geq_fader::kBands - first);
    if (mode != 0) {
        port.SetPenColor(93);
        // The highlight spans the range's columns. With mode 2 and 16 strips, left is 163 and
        // right is 163 + 320 - 2 = 481.
        const S left = static_cast<S>(3 + 20 * first);
        const S right = static_cast<S>(left + 20 * count - 2);
        port.FillRectXY(left, 3, right, 15);
        port.FillRectXY(left, 128, right, 144);
    }
    port.SetPenColor(kLCDColorLine);
    port.FillRectXY(3, 14, w - 3, 16);
    port.FillRectXY(3, 126, w - 3, 128);
    // Column dividers between bands at x = 1 + 20·i.
    for (int i = 1; i < geq_fader::kBands; ++i) {
        const S x = static_cast<S>(1 + 20 * i);
        port.FillRectXY(x, 3, x + 2, h - 3);
    }
    char number[4] = {};
    for (int band = 0; band < geq_fader::kBands; ++band) {
        const S x = static_cast<S>(12 + 20 * band);
        const bool on = IsBandOnFader(band);
        port.SetPenColor(on ? kLCDColorTextOnLight : kLCDColorText);
        port.MoveTo(x, 5);
        port.DrawStringCentered(GeqBandLabel(band));
        if (on) {
            const int n = band - first + 1;
            // The strip number within the range, from 1. In mode 2, band 9 shows "2" and band 19
            // shows "12".
            number[0] = static_cast<char>(n >= 10 ? '0' + n / 10 : '0' + n);
            number[1] = static_cast<char>(n >= 10 ? '0' + n % 10 : '\0');
            port.MoveTo(x - 1, 130);
            port.DrawString(number);
        }
    }
}

// ---- CLCDCrsFaderEditGeq ------------------------------------------------------------------------

CLCDCrsFaderEditGeq::CLCDCrsFaderEditGeq(CDataStream& stream, CHMIPane* parent) : CLCDCrsFaderGEqVM(stream, parent)
{
    // Arms the tick that forwards a focused fader's target to the holder.
    SetPeriodAndArm(kFocusIntervalMs);
}

void CLCDCrsFaderEditGeq::DrawKnobAt(CHMIGraphPort& port, SPoint16 knob)
{
    CLCDCrsFaderGEqVM::DrawKnobAt(port, knob);
    if (IsBandOnConsoleFader()) {
        // The "on fader" knob: a lit grip line across the knob.
        port.SetPenColor(93);
        // The grip line marks a band that is on a console fader.
        port.FillRectXY(knob.x + 2, knob.y + 4, knob.x + 14, knob.y + 7);
    }
}

void CLCDCrsFaderEditGeq::OnStateChanged()
{
    // Gaining focus sets the flag, and the next tick forwards the target once.
    m_redrawPending = GetHighlightState() == kFocused ? 1 : 0;
    CLCDCrsFaderGEqVM::OnStateChanged();
}

void CLCDCrsFaderEditGeq::OnPeriodic(std::int32_t /*ticks*/)
{
    if (m_redrawPending == 0) {
        return;
    }
    m_redrawPending = 0;
    ForwardTargetToHolder();
}

// ---- CFxEditPaneGeqFader ------------------------------------------------------------------------

bool CFxEditPaneGeqFader::IsBandOnConsoleFader()
{
    // The fader's parent is expected to be the holder; any other parent never shows the grip.
    auto* holder = dynamic_cast<CFxEditPaneGeqFaderHolderBase*>(GetParent());
    const CHMIControl* control = GetControl();
    return holder != nullptr && control != nullptr && holder->IsBandOnFader(control->GetId());
}

// ---- FLAT ---------------------------------------------------------------------------------------

bool GeqFlatConfirm(CHMIFKeyCmdr* commander, CHMICtrlLock* lock)
{
    // A refusing lock reports itself and opens no dialog.
    if (lock != nullptr && lock->CheckAndReport()) {
        return false;
    }
    CConfirmMsgCreater question("make GEQ flat", nullptr, false);
    CUIMsgWinReqConfirm request(question.Build());
    request.buttonLabel = "FLAT";
    // The holder id goes through the dialog and comes back to the action as paneId.
    request.argument = geq_fader::kHolderId;
    request.onOK = &GeqFlatConfirmAction;
    return request.Open(commander != nullptr ? commander->GetOwnerWindow() : nullptr);
}

bool GeqFlatConfirmAction(std::intptr_t paneId, CHMIFKeyCmdr* commander)
{
    CHMIWindow* message = commander != nullptr ? commander->GetOwnerWindow() : nullptr;
    CHMIWindow* window = message != nullptr ? message->GetOpener() : nullptr;
    // The message window's opener is the edit window; the holder is looked up there by id.
    CHMIPane* pane = window != nullptr ? window->FindById(static_cast<std::int16_t>(paneId)) : nullptr;
    if (auto* holder = dynamic_cast<CFxEditPaneGeqFaderHolderBase*>(pane); holder != nullptr) {
        holder->ResetBandsToDefault();
    }
    (void)CloseWindowFKeyCallback(0, commander);
    return true;
}

// ---- shared pieces ---------------------------------------------------------------------------

CGeqLinkFKeyBase::CGeqLinkFKeyBase(CDataStream& stream, CHMICtrlLock* lock, int unit) : CLCDFKeyCmdrCtrl(stream)
{
    if (CHMIControl* control = GetControl(); control != nullptr) {
        control->SetLock(lock);
    }
    Follow(unit);
}

void CGeqLinkFKeyBase::Follow(int unit)
{
    char text[40] = {};
    (void)std::snprintf(text, sizeof text, "LINK\rGEQ%d/%d", unit | 1, (unit & ~1) + 2);
    m_label = text;
    RebuildKeysIfAssigned();
}

void WriteHalfDbStepBlock(CHMILayoutBuilder& b)
{
    b.Add<CHMIPane>(S{-15}, S{-296}).Children();
    b.Add<CLCDPaneSelBtnBox>(S{454}, S{298}, S{105}, S{26}, static_cast<const char*>(nullptr)).Children();
    const SHMICtrlRecord step{&CUICtrlPrmSys::Create,
                              [](CHMILayoutBuilder& w) { CUICtrlPrmSys::WriteRecord(w, geq_fader::kHalfDbStep); }};
    b.Add<CLCDCrsSelBtnBlue>(S{4}, S{6}, step, "0.5dB STEP");
    b.End().End();
}

void WriteGeqOnFaderKeys(CHMILayoutBuilder& b)
{
    struct SKey {
        std::uint8_t position;
        const char* label;
        std::int32_t mode;
    };
    static constexpr std::array<SKey, 3> kKeys = {{
        {4, "20-630\rON FADER", 1},
        {5, "125-4k\rON FADER", 2},
        {6, "630-20k\rON FADER", 3},
    }};
    // Soft keys 4, 5 and 6 select modes 1, 2 and 3.
    for (const SKey& key : kKeys) {
        b.Add<AddLCDFKeyCmd<CFxEditFKeyGeqOnFader>>(key.position, key.label, key.mode);
    }
}

// ---- CFxEditFKeyGeqOnFader ----------------------------------------------------------------------

CFxEditFKeyGeqOnFader::CFxEditFKeyGeqOnFader(CDataStream& stream) : CLCDFKeyCmdr(stream)
{
    m_mode.BindVariable(&GeqOnFaderMode());
}

bool CFxEditFKeyGeqOnFader::Execute()
{
    if (!IsAvailable()) {
        return false;
    }
    // Pressing the latched key clears the mode; any other key sets its own mode.
    SetGeqOnFaderMode(IsLatched() ? 0 : static_cast<int>(GetArgument()));
    return true;
}

bool CFxEditFKeyGeqOnFader::IsLatched() { return GeqOnFaderMode() == GetArgument(); }

ELCDFKeyImage CFxEditFKeyGeqOnFader::GetKeyImage()
{
    return IsLatched() ? ELCDFKeyImage::kTabCurrentB : ELCDFKeyImage::kTabOthersB;
}

void CFxEditFKeyGeqOnFader::CModeListener::OnValueChanged()
{
    // Keys not assigned to a soft-key position trigger no rebuild.
    if (m_owner.GetAssignedKey() < 0) {
        return;
    }
    if (CHMIFKeyManager* keys = GetCurrentFKeyManager(); keys != nullptr) {
        keys->RequestRebuild();
    }
}
