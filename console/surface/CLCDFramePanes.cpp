/*
 * Implements the panes of the LCD's permanent frame and the three-phase blinker several of them
 * share. Each pane listens to its own source and asks for a redraw when that source changes: the
 * selected channel, system parameters, stage-network port states, the clock, the user, scene
 * memory or the panel layer. Scene panes sign themselves into a registry that
 * NotifyCurSceneChanged walks, and SCurScenePanesHold can suspend that walk. The meter column
 * takes its child layout and draw script from the current CLCDFrameLayouts, chosen by the meter
 * scale setting.
 */
#include "console/lcd/CLCDColors.h"
#include "console/surface/CLCDFramePanes.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyImages.h"
#include "console/lcd/CUITargetChDraw.h"
#include "console/params/CPrmSoloManager.h"
#include "console/params/CTargetChTable.h"
#include "console/routing/CPBZiraInfo.h"
#include "console/routing/PBPortNames.h"
#include "console/surface/CLCDFrameLayout.h"
#include "console/surface/CModelConfig.h"
#include "console/surface/CUICtrlPrm.h"
#include "console/surface/CUISelectedCh.h"

#include <algorithm>
#include <vector>

namespace {

// Stage-network patches come in 40-channel blocks, one block per unit.
constexpr std::int32_t kZiraPortChannels = 40;
// Patch numbers from 80 up are console ports and count as assigned without checking a unit.
constexpr std::int32_t kConsolePortsFirst = 80;

} // namespace

std::string GetTargetChKindName(int kind)
{
    const auto rows = prm::TargetKindTable();
    // A negative or too-large kind gives "".
    return kind >= 0 && static_cast<std::size_t>(kind) < rows.size() ? rows[static_cast<std::size_t>(kind)].text : "";
}

// ---- CLCDFrameBlinker -------------------------------------------------------------------

CLCDFrameBlinker::CLCDFrameBlinker(CHMIPane& pane, std::function<bool()> keepBlinking)
    : m_pane(pane), m_keepBlinking(std::move(keepBlinking))
{
    // Ensures the timer starts disarmed, whatever the base class left armed.
    Halt();
}

void CLCDFrameBlinker::Start()
{
    // Already blinking: phase and timer are left alone, so repeated Start calls don't restart the
    // blink.
    if (m_blinking) {
        return;
    }
    m_blinking = true;
    m_phase = 0;
    SetPeriodAndArm(kIntervalMs);
}

void CLCDFrameBlinker::Restart(int phase)
{
    m_blinking = true;
    m_phase = phase;
    // Halt first, so the new period counts from now and not from the earlier arming.
    Halt();
    SetPeriodAndArm(kIntervalMs);
}

void CLCDFrameBlinker::StopBlink()
{
    m_blinking = false;
    m_phase = 0;
    // Not blinking means IsHidden is false, so a stopped blinker always shows its pane.
    Halt();
}

void CLCDFrameBlinker::OnPeriodic(std::int32_t /*ticks*/)
{
    const bool wasHidden = IsHidden();
    // The condition is asked before stepping. When it fails the blink stops instead of advancing.
    if (m_keepBlinking && !m_keepBlinking()) {
        StopBlink();
    } else {
        // Cycles 0, 1, 2, 0. Only 2 to 0 hides and 0 to 1 shows; a stop during phase 0 also shows.
        m_phase = (m_phase + 1) % 3;
    }
    // Phases 1 and 2 look the same: only a change between shown and hidden redraws.
    if (IsHidden() != wasHidden) {
        m_pane.RequestRedraw();
    }
}

// ---- CLCDPaneSelChName ------------------------------------------------------------------

CLCDPaneSelChName::CLCDPaneSelChName(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CTargetChListener(GetSelectedCh())
{
    SetSize(kWidth, kHeight);
}

void CLCDPaneSelChName::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorBrightText, GetBackColor());
    // Erasing first leaves a blank pane when there is no server, no fonts or no kind.
    port.EraseRect(GetSizeRect());
    const CTargetChServer* target = GetServer();
    const SLCDFonts* fonts = GetLCDFonts();
    if (target == nullptr || fonts == nullptr || target->GetKind() < 0) {
        return;
    }
    const bool main = target->GetKind() == CTargetCh::kMain || target->GetKind() == CTargetCh::kMainC;
    port.SetFont(fonts->font14pl);
    // Main kinds move the right-aligned kind text to end at 34 instead of 28, and start the number
    // at 39 instead of 30.
    port.MoveTo(main ? 34 : 28, 8);
    const std::string kind = GetTargetChKindName(target->GetKind());
    port.DrawStringRight(kind.c_str());
    port.SetFont(fonts->font20pl);
    port.MoveTo(main ? 39 : 30, 4);
    const std::string number = target->GetNumberText();
    port.DrawString(number.c_str());
    DrawTargetChTextCentred(port, *target, {60, 0, 157, 22}, fonts->font20pl);
}

// ---- CLCDPaneSelChAsgn ------------------------------------------------------------------

CLCDPaneSelChAsgn::CLCDPaneSelChAsgn(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CTargetChListener(GetSelectedCh()), CUIZIRAStatusListener(this)
{
    SetSize(kWidth, kHeight);
    (void)m_portA.BindAddress(CLCDPaneZiraStatus::kPortAAddress);
    (void)m_portB.BindAddress(CLCDPaneZiraStatus::kPortBAddress);
    // The port listeners are bound before Rebind, because Recompute reads them to decide whether
    // to blink.
    Rebind();
}

bool CLCDPaneSelChAsgn::ZiraReportsBlink()
{
    return m_portA.Read() == CLCDPaneZiraStatus::kBlinkingState ||
           m_portB.Read() == CLCDPaneZiraStatus::kBlinkingState;
}

void CLCDPaneSelChAsgn::Rebind()
{
    const CTargetChServer* target = GetServer();
    if (target != nullptr && target->IsValid()) {
        (void)m_patch.Set(target->GetKind(), target->GetIndex());
    } else {
        (void)m_patch.Clear();
    }
    Recompute();
}

int CLCDPaneSelChAsgn::ComputeState()
{
    const CTargetChServer* target = GetServer();
    const int kind = target != nullptr ? target->GetKind() : -1;
    switch (kind) {
    case CTargetCh::kCh:
        // Only input channels go on to the patch check; buses and mains always count as assigned.
        break;
    case CTargetCh::kAux:
    case CTargetCh::kMain:
    case CTargetCh::kMtx:
    case CTargetCh::kMainC:
        return kAssigned;
    default:
        return kNothing;
    }
    const std::int32_t patch = m_patch.GetCache();
    // A negative patch means no input port.
    if (patch < 0) {
        return kUnassigned;
    }
    if (patch >= kConsolePortsFirst) {
        return kAssigned;
    }
    // A stage-network port counts only with a unit there that has the channel.
    return GetPBZiraInfo(patch / kZiraPortChannels).HasInput(patch % kZiraPortChannels) ? kAssigned : kUnassigned;
}

void CLCDPaneSelChAsgn::Recompute()
{
    m_state = ComputeState();
    // Blinks only while the strip is unassigned and a port reports state 1. The blinker's
    // condition stops the blink once neither port does.
    if (m_state == kUnassigned && ZiraReportsBlink()) {
        m_blinker.Start();
    } else {
        m_blinker.StopBlink();
    }
    RequestRedraw();
}

void CLCDPaneSelChAsgn::DrawSelf(CHMIGraphPort& port)
{
    (void)port.SetBackColor(GetBackColor());
    port.EraseRect(GetSizeRect());
    const SLCDFonts* fonts = GetLCDFonts();
    // In the hidden blink phase only the erase remains.
    if (m_state == kNothing || (m_state == kUnassigned && m_blinker.IsHidden()) || fonts == nullptr) {
        return;
    }
    GetLCDDrawObjects()->drawScript.SetLCDTextStyle(port);
    port.SetFont(fonts->font14pl);
    std::string name;
    // An assigned patch whose name can't be found is drawn dim as "NO ASSIGN", like an unassigned
    // one.
    const bool named = m_state == kAssigned && GetPatchName(m_patch, name);
    (void)port.SetPenColor(named ? kLCDColorBrightText : kLCDColorDimText);
    port.MoveTo(153, 0);
    port.DrawStringRight(named ? name.c_str() : "NO ASSIGN");
}

// ---- CLCDPaneZiraStatus -----------------------------------------------------------------

CLCDPaneZiraStatus::CLCDPaneZiraStatus(CDataStream& stream, CHMIPane* parent) : CLCDPaneCtrlHolder(stream, parent)
{
    SetSize(kLampSize, kLampSize);
    // Takes on the control's state at once, so a port already at 1 blinks from the start.
    FollowValue();
}

void CLCDPaneZiraStatus::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                     std::uint32_t address)
{
    CHMIPaneCtrlHolder::WriteRecord(builder, x, y, &CUICtrlPrmSys::Create);
    CUICtrlPrmSys::WriteRecord(builder, address);
}

void CLCDPaneZiraStatus::FollowValue()
{
    CHMIControl* control = GetControl();
    // Raw 1 blinks. Any other value, or no control, stops the blink.
    if (control != nullptr && control->GetRaw() == 1) {
        m_blinker.Start();
    } else {
        m_blinker.StopBlink();
    }
}

void CLCDPaneZiraStatus::OnControlChanged(std::int32_t index)
{
    // The blink follows the new value before the base class handles the change.
    FollowValue();
    CLCDPaneCtrlHolder::OnControlChanged(index);
}

void CLCDPaneZiraStatus::RefreshPane()
{
    FollowValue();
    CLCDPaneCtrlHolder::RefreshPane();
}

bool CLCDPaneZiraStatus::IsLit()
{
    CHMIControl* control = GetControl();
    const std::int32_t value = control != nullptr ? control->GetRaw() : 0;
    // 2 is steadily lit; 1 is lit in phases 1 and 2; any other value is dark.
    return value == 2 || (value == 1 && m_blinker.GetPhase() != 0);
}

void CLCDPaneZiraStatus::DrawSelf(CHMIGraphPort& port)
{
    port.MoveTo(0, 0);
    // An unlit lamp passes 0 where a lit one passes kLampSize.
    port.DrawImageRows(LCDZiraLampImage().bytes.data(), IsLit() ? kLampSize : 0, kLampSize);
}

// ---- CLCDPaneCurTime --------------------------------------------------------------------

namespace {

std::uint64_t PackedNow()
{
    CUIRtcManager* clock = GetUIRtcManager();
    // 0 when there is no clock.
    return clock != nullptr ? clock->GetPackedTime() : 0;
}

} // namespace

CLCDPaneCurTime::CLCDPaneCurTime(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), m_shown(PackedNow())
{
    SetSize(kWidth, kHeight);
}

void CLCDPaneCurTime::OnRtcSecond()
{
    const std::uint64_t now = PackedNow();
    if (now != m_shown) {
        m_shown = now;
        RequestRedraw();
    }
}

void CLCDPaneCurTime::DrawSelf(CHMIGraphPort& port)
{
    CUIRtcManager* clock = GetUIRtcManager();
    const SLCDFonts* fonts = GetLCDFonts();
    if (clock == nullptr || fonts == nullptr) {
        return;
    }
    port.SetFont(fonts->font14pl);
    port.SetColors(kLCDColorBrightText, kLCDColorStatusBack);
    port.MoveTo(0, 0);
    port.DrawString(clock->GetDateText().c_str());
    port.MoveTo(78, 20);
    // The time is right-aligned to end at x 78, under the date.
    port.DrawStringRight(clock->GetTimeText().c_str());
}

// ---- CLCDPaneCurUser --------------------------------------------------------------------

CLCDPaneCurUser::CLCDPaneCurUser(CDataStream& stream, CHMIPane* parent) : CHMIPaneRect(stream, parent) {}

void CLCDPaneCurUser::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorBrightText, GetBackColor());
    port.EraseRect(GetSizeRect());
    // Without fonts the name still draws, in whatever font the port holds.
    if (const SLCDFonts* fonts = GetLCDFonts(); fonts != nullptr) {
        port.SetFont(fonts->font14pl);
    }
    port.MoveTo(Width() - 1, 0);
    port.DrawStringRight(m_name.GetName().data());
}

void CLCDPaneCurUser::OnUserChanged()
{
    // Rejoins the notifier of the user now current; without this the name would stay tied to the
    // previous user.
    m_name.AttachToNotifier(m_name.GetNotifier());
    if (m_name.RefreshCache()) {
        RequestRedraw();
    }
}

// ---- CLCDPaneCurScene -------------------------------------------------------------------

namespace {

// Null until the scene screens install a source; every scene pane then draws blank.
constinit CLCDCurSceneSource* g_curSceneSource = nullptr;

std::vector<CLCDPaneCurScene*>& CurScenePanes()
{
    // Every live scene pane, added by its constructor and removed by its destructor.
    static std::vector<CLCDPaneCurScene*> panes;
    return panes;
}

int& CurScenePanesHeld() noexcept
{
    // Count of live SCurScenePanesHold objects, so holds can nest.
    static int held = 0;
    return held;
}

} // namespace

void SetCurSceneSource(CLCDCurSceneSource* source) noexcept { g_curSceneSource = source; }

CLCDCurSceneSource* GetCurSceneSource() noexcept { return g_curSceneSource; }

void NotifyCurSceneChanged()
{
    if (CurScenePanesHeld() > 0) {
        return;
    }
    // Walks a copy of the registry, so a Reset that adds or removes panes can't disturb the loop.
    for (CLCDPaneCurScene* pane : std::vector<CLCDPaneCurScene*>(CurScenePanes())) {
        pane->Reset();
    }
}

SCurScenePanesHold::SCurScenePanesHold() noexcept { ++CurScenePanesHeld(); }

SCurScenePanesHold::~SCurScenePanesHold() { --CurScenePanesHeld(); }

CLCDPaneCurScene::CLCDPaneCurScene(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    SetSize(kWidth, kHeight);
    (void)m_mark.BindAddress(kSceneAddress);
    // Joins the registry before Reset, so it also takes part in later notifications.
    CurScenePanes().push_back(this);
    Reset();
}

CLCDPaneCurScene::~CLCDPaneCurScene() { std::erase(CurScenePanes(), this); }

void CLCDPaneCurScene::Reset()
{
    CLCDCurSceneSource* source = GetCurSceneSource();
    const int current = source != nullptr ? source->GetCurrentScene() : -1;
    // Steady when there is no source, no current scene, or the cursor already sits on the current
    // scene.
    if (source == nullptr || current < 0 || current == source->GetCursorScene()) {
        m_blinker.StopBlink();
    } else {
        // Starts in phase 1, so after every reset the number shows at once for a full interval.
        m_blinker.Restart(1);
    }
    RequestRedraw();
}

bool CLCDPaneCurScene::IsEditedShown()
{
    CLCDCurSceneSource* source = GetCurSceneSource();
    if (source == nullptr) {
        return false;
    }
    const int scene = source->GetCursorScene();
    // The mark applies only to a stored scene that is both the cursor scene and the current one.
    if (scene < 0 || scene != source->GetCurrentScene() || !source->Exists(scene)) {
        return false;
    }
    // Online reads the console's mark; offline uses the source's modified flag.
    return GetOnlineState() == kOnlineStateOnline ? m_mark.Read() != 0 : source->IsCurrentModified();
}

void CLCDPaneCurScene::DrawSelf(CHMIGraphPort& port)
{
    CLCDCurSceneSource* source = GetCurSceneSource();
    const SLCDFonts* fonts = GetLCDFonts();
    port.SetColors(kLCDColorBrightText, kLCDColorStatusBack);
    port.EraseRect(GetSizeRect());
    if (source == nullptr || fonts == nullptr) {
        return;
    }
    const int scene = source->GetCursorScene();
    if (scene >= 0 && IsNumberShown()) {
        port.SetFont(fonts->font20pl);
        port.MoveTo(49, 1);
        // Three digits, zero-padded: scene 7 shows as "007".
        port.DrawIntZeroPad(scene, 3);
    }
    DrawNameAndLock(port, *source, scene);
    if (IsEditedShown()) {
        port.SetColors(kLCDColorStatusBack, kLCDColorBrightText);
        // Drawn inverted: a bright box from x 87 to 102 with dark text.
        port.EraseRectXY(87, 1, 102, 17);
        port.SetFont(fonts->font14pl);
        port.MoveTo(90, 4);
        port.DrawString("E");
    }
}

void CLCDPaneCurScene::DrawNameAndLock(CHMIGraphPort& port, CLCDCurSceneSource& source, int scene)
{
    // Only called from DrawSelf once fonts are known to exist, so the font lookup below finds
    // them.
    if (scene < 0 || !source.Exists(scene)) {
        return;
    }
    port.SetFont(GetLCDFonts()->font14pl);
    std::string name = source.GetName(scene);
    // Trailing spaces and NULs of the fixed-width name are dropped: "Intro" padded to 16
    // characters prints as "Intro".
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) {
        name.pop_back();
    }
    port.MoveTo(144, 25);
    port.DrawStringRight(name.c_str());
    if (source.IsLocked(scene)) {
        port.FrameRectXY(105, 1, 147, 18);
        // 126 is the centre of the box from 105 to 147.
        port.MoveTo(126, 4);
        port.DrawStringCentered("LOCK");
    }
}

// ---- CLCDPaneFrameHelp ------------------------------------------------------------------

void CLCDPaneFrameHelp::DrawSelf(CHMIGraphPort& port)
{
    // The base frame clears the mirror area, so the whole sub display is copied in again
    // afterwards.
    CLCDPaneFrameDBlueB::DrawSelf(port);
    if (CLCDSubDispManager* manager = GetLCDSubDispManager(); manager != nullptr) {
        manager->RefreshMirror();
    }
}

void CLCDPaneFrameHelp::OnRectChanged(CHMIGraphPort& source, const SRect16& rect)
{
    DrawOnOwnPort([&](CHMIGraphPort& port) {
        port.SetColors(kInkColor, kPaperColor);
        // Example: a changed rect with left 5 and top 3 lands at (15, 13) in the mirror.
        source.CopyRectTo(rect, port,
                          {static_cast<std::int16_t>(rect.left + kMirrorOrigin.x),
                           static_cast<std::int16_t>(rect.top + kMirrorOrigin.y)});
    });
}

// ---- CLCDPaneFrameMeter -----------------------------------------------------------------

CLCDPaneFrameMeter::CLCDPaneFrameMeter(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneFrameDBlueB(stream, parent), CPrmListenerSys(static_cast<CHMIPane*>(nullptr))
{
    (void)BindAddress(kScaleAddress);
}

void CLCDPaneFrameMeter::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                     std::int16_t height)
{
    // The meter frame has no script of its own; DrawSelf adds the meter script.
    CLCDPaneFrameDBlueB::WriteRecord(builder, x, y, width, height, nullptr);
}

int CLCDPaneFrameMeter::TypeOfScale(std::int32_t scale) noexcept
{
    // Every result is an odd layout, so the column always shows three bars.
    switch (scale) {
    case 1:
        return 3;
    case 2:
        return 5;
    default:
        return 1;
    }
}

void CLCDPaneFrameMeter::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneFrameDBlueB::ReadProperties(stream);
    // m_type must be set before the build, because GetLayoutScript picks the child layout from it.
    m_type = TypeOfScale(GetCache());
    (void)BuildFromLayoutScript();
}

void CLCDPaneFrameMeter::UpdateType()
{
    const int type = TypeOfScale(GetCache());
    // A centre-bus change or a value equal in effect to the current one leaves the children as
    // they are.
    if (type == m_type) {
        return;
    }
    m_type = type;
    // Rebuilds the children from the layout of the new type, then redraws.
    Rebuild();
    RequestRedraw();
}

const CHMILayout* CLCDPaneFrameMeter::GetLayoutScript() const
{
    const CLCDFrameLayouts* layouts = GetLCDFrameLayouts();
    // No frame data gives no layout.
    return layouts != nullptr ? layouts->GetMeterLayout(m_type) : nullptr;
}

void CLCDPaneFrameMeter::DrawSelf(CHMIGraphPort& port)
{
    CLCDPaneFrameDBlueB::DrawSelf(port);
    if (const CLCDFrameLayouts* layouts = GetLCDFrameLayouts(); layouts != nullptr) {
        // The meter script draws over the frame: labels, caption, scale numbers and ticks.
        RunHMIDrawScript(*layouts->GetMeterScript(m_type), port);
    }
}

// ---- CLCDPaneFrameFKey ------------------------------------------------------------------

CLCDPaneFrameFKey::CLCDPaneFrameFKey(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    SetSize(kWidth, kHeight);
}

int CLCDPaneFrameFKey::GetStripColor() { return GetModelConfig().GetLayerColor(GetCurrentPanelLayer()); }

void CLCDPaneFrameFKey::DrawSelf(CHMIGraphPort& port)
{
    (void)port.SetPenColor(GetStripColor());
    port.SetPattern(kFillSolid);
    // Only the strip rows 49 to 52 are painted; the soft keys above it are left as drawn.
    port.FillRect(kStrip);
}

void CLCDPaneFrameFKey::OnLayerChanged()
{
    // Draws straight onto the pane's port instead of asking for a full redraw, so the soft keys
    // stay untouched.
    DrawOnOwnPort([this](CHMIGraphPort& port) { DrawSelf(port); });
}
