/*
 * Implements the FX destination popup, which patches the selected effect output's input port into
 * input channels. The popup binds its port and a source listener to the selected FX unit, and asks
 * to close once that source is no AUX output. A SEL key goes OnKeyDown → ToggleStrip: the popup's
 * override checks the FX destination lock, the base checks the input-patch lock, then TogglePatch
 * writes. The popup's patch listener re-lights every SEL LED on any patch change. Destination box,
 * diagram and channel radios each listen separately, and a radio's confirmation writes through
 * AssignPortAfterConfirm.
 */
#include "console/screens/select/CLCDWindowPopupFxDst.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/lcd/CUITargetChDraw.h"
#include "console/params/CPrmRW.h"
#include "console/params/UserRights.h"
#include "console/screens/channel/ChEditPanes.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "console/screens/select/CLCDPaneSelSrc.h"
#include "console/screens/rack/InsertPoints.h"
#include "console/surface/CUIPanelLayer.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// The one lock returned by InputPatchbayLock, so every assigner's ToggleStrip checks the same
// object; constinit means it is initialised before any dynamic initialiser can reach it.
constinit CUICtrlLockUser g_inputPatchbayLock{rack_rights::kInputPatch};

// Pen positions inside the destination box: kDstPen for the "NONE" or "CHn" text, kDstName for the
// channel's name label.
constexpr SPoint16 kDstPen{9, 8};
constexpr SPoint16 kDstName{55, 4};
// Passed as the two construction arguments of CLCDPaneSelDstInfoFx's name listener.
constexpr int kFxNameLength = 12;
constexpr prm::Address kFxNameStep = 256;

// The channel's current input-patch source, read through the current parameter reader each time
// rather than cached.
[[nodiscard]] std::int32_t ReadPatch(int channel) { return GetCurrentPrmRW().Get(InputPatchSourceAddress(channel)); }

// The port on the channel, or -1 when it takes the port already.
void TogglePatch(int channel, std::int32_t port)
{
    (void)GetCurrentPrmRW().SetClamped(InputPatchSourceAddress(channel), ReadPatch(channel) == port ? -1 : port);
}

} // namespace

CUICtrlLockUser& InputPatchbayLock() noexcept { return g_inputPatchbayLock; }

// ---- CUIPanelChSelInPbAssigner ------------------------------------------------------------------

CUIPanelChSelInPbAssigner::CUIPanelChSelInPbAssigner() = default;

// Only a strip of kind kCh can blink. Unassigned strips and AUX or other strips are off. Example:
// m_port 95 and the strip's channel patched to 95 gives blink, and 94 gives off.
void CUIPanelChSelInPbAssigner::UpdateStrip(int strip)
{
    CUIPanelLayer* layer = GetPanelLayer();
    const CUIPanelChStrip* s = layer != nullptr ? layer->GetAssignedStrip(strip) : nullptr;
    const bool fed = s != nullptr && s->GetKind() == CTargetCh::kCh && ReadPatch(s->GetIndex()) == m_port;
    SetPanelSelLed(this, strip, fed ? kLampBlink : kLampOff);
}

// The CTargetCh is built from the strip, so the virtual ToggleStrip runs and a popup's override
// adds its own lock first.
void CUIPanelChSelInPbAssigner::OnKeyDown(int strip)
{
    CUIPanelLayer* layer = GetPanelLayer();
    const CUIPanelChStrip* s = layer != nullptr ? layer->GetAssignedStrip(strip) : nullptr;
    if (s != nullptr) {
        ToggleStrip(CTargetCh(s->GetKind(), s->GetIndex()));
    }
}

// When CheckAndReport returns true, nothing is written. Non-CH targets are ignored after the lock
// check, so a locked press is reported even on a bus strip.
void CUIPanelChSelInPbAssigner::ToggleStrip(const CTargetCh& target)
{
    if (InputPatchbayLock().CheckAndReport() || target.GetKind() != CTargetCh::kCh) {
        return;
    }
    TogglePatch(target.GetIndex(), m_port);
}

// ---- CLCDWindowPopupFxDst -----------------------------------------------------------------------

CLCDWindowPopupFxDst::CLCDWindowPopupFxDst(CDataStream& stream) : CLCDWindowPopup2(stream) { BindToTarget(); }

// The unique_ptr frees the window if Build throws; ownership passes to the caller only after Build
// returns.
CHMIPane* CLCDWindowPopupFxDst::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWindowPopupFxDst>(stream);
    window->Build();
    return window.release();
}

// Port and source address both follow the selected FX output; run by the constructor and again on
// every rack target change.
void CLCDWindowPopupFxDst::BindToTarget()
{
    SetPort(SelectedFxOutputPort());
    (void)BindAddress(SelectedFxSourceAddress());
}

// Runs on every change of the bound source and after a target change. Any value that IsAuxOutput
// rejects, including an unpatched one, requests a close.
void CLCDWindowPopupFxDst::CheckSource()
{
    if (!insert_point::IsAuxOutput(Read())) {
        (void)RequestClose();
    }
}

// Rebinding first makes Refresh(-1) light the LEDs for the new port, and CheckSource read the new
// unit's source.
void CLCDWindowPopupFxDst::OnRackTargetChanged()
{
    BindToTarget();
    Refresh(-1);
    CheckSource();
}

// Both locks must pass: this one is checked before the base's input-patch lock, and a failure here
// skips the base call entirely.
void CLCDWindowPopupFxDst::ToggleStrip(const CTargetCh& target)
{
    if (FxDestinationLock().CheckAndReport()) {
        return;
    }
    CUIPanelChSelInPbAssigner::ToggleStrip(target);
}

// ---- CLCDPaneSelDst -----------------------------------------------------------------------------

CLCDPaneSelDst::CLCDPaneSelDst(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), m_name(static_cast<CHMIPane*>(this))
{
}

// The name listener is aimed only after the base has read the pane's properties.
void CLCDPaneSelDst::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPaneRect::ReadProperties(stream);
    FollowFirstChannel();
}

// A negative result means no channel takes the port. The name listener is then cleared silently
// instead of being left on the last channel.
void CLCDPaneSelDst::FollowFirstChannel()
{
    const int first = FindChannelWithSource(m_patches, GetPort());
    if (first < 0) {
        (void)m_name.ClearSilent();
    } else {
        (void)m_name.SetTarget(CTargetCh::kCh, first);
    }
}

// Called by the patch listener on any input-patch change and by CLCDPaneSelDstFx on a target
// change.
void CLCDPaneSelDst::Refresh()
{
    FollowFirstChannel();
    RequestRedraw();
}

// The first fed channel is searched again here rather than taken from m_name. Example: channels 5
// and 9 both fed gives first 4, shown as "CH5" with channel 5's name.
void CLCDPaneSelDst::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorText, kLCDColorTitleBack);
    port.EraseRect(GetSizeRect());
    UseSelLabelFont(port);
    const int first = FindChannelWithSource(m_patches, GetPort());
    if (first < 0) {
        DrawSelText(port, kDstPen.x, kDstPen.y, "NONE", false);
        return;
    }
    std::array<char, 16> text{};
    (void)std::snprintf(text.data(), text.size(), "%s%d", "CH", first + 1);
    DrawSelText(port, kDstPen.x, kDstPen.y, text.data(), false);
    DrawTargetChLabel(port, m_name, kDstName, m_name.GetStripColor(), port.Font());
}

// The box's port is the selected FX output's port, the same one the popup binds.
std::int32_t CLCDPaneSelDstFx::GetPort() { return SelectedFxOutputPort(); }

// ---- CLCDPaneSelDstInfo -------------------------------------------------------------------------

CLCDPaneSelDstInfo::CLCDPaneSelDstInfo(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CPrmListener(static_cast<CHMIPane*>(this))
{
}

// Bind runs only after the base properties are read.
void CLCDPaneSelDstInfo::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPaneRect::ReadProperties(stream);
    Bind();
}

// The output line starts at y 29 for the second output and y 9 otherwise, level with the "R" and
// "L" labels drawn at y 25 and 5. The vertical at x 187 joins it to the arrow at y 62.
void CLCDPaneSelDstInfo::DrawSelf(CHMIGraphPort& port)
{
    const int w = Width();
    const int y0 = IsSecondOutput() ? 29 : 9;
    port.SetColors(kLCDColorText, kLCDColorBackground);
    port.EraseRect(GetSizeRect());
    UseSelLabelFont(port);
    // The arrow towards the destination box.
    port.HLine(187, 62, w - 7);
    port.FillTriangle({static_cast<std::int16_t>(w - 13), 56}, {static_cast<std::int16_t>(w - 13), 68},
                      {static_cast<std::int16_t>(w - 7), 62});
    // The chosen output's line from the unit to the arrow.
    port.VLine(187, y0, 61);
    port.HLine(154, y0, 187);
    DrawSelText(port, 0, 5, "L", false);
    DrawSelText(port, 0, 25, "R", false);
    DrawSelText(port, 139, 5, "L", false);
    DrawSelText(port, 139, 25, "R", false);
    DrawSubLabel(port);
    // The unit box is erased in the list background after the lines, so it covers anything drawn
    // inside it.
    port.SetBackColor(kLCDColorListBack);
    port.EraseRect(kUnitBox);
    DrawUnitLabel(port, kUnitBox);
}

CLCDPaneSelDstInfoFx::CLCDPaneSelDstInfoFx(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneSelDstInfo(stream, parent), m_name(kFxNameLength, kFxNameStep, this)
{
}

void CLCDPaneSelDstInfoFx::DrawSubLabel(CHMIGraphPort& port) { DrawSelText(port, 74, 57, "SEND/RETURN", true); }

void CLCDPaneSelDstInfoFx::DrawUnitLabel(CHMIGraphPort& port, const SRect16& box)
{
    DrawFxUnitLabel(port, box, GetTargetFxServer().GetTarget());
}

// The second output is chosen when the selected FX input equals 1.
bool CLCDPaneSelDstInfoFx::IsSecondOutput() { return SelectedFxInput() == 1; }

// Source listener and name listener are rebound to the target FX unit; called after ReadProperties
// and on every target change.
void CLCDPaneSelDstInfoFx::Bind()
{
    (void)BindAddress(SelectedFxSourceAddress());
    (void)m_name.BindAddress(prm::MakeAddress(prm::kBlockFx, GetTargetFxServer().GetTarget(), 0, 0));
}

void CLCDPaneSelDstInfoFx::OnRackTargetChanged()
{
    Bind();
    RequestRedraw();
}

// ---- the channel radios -------------------------------------------------------------------------

bool CLCDCrsRadioSelDst::Press()
{
    // Without a control, or when its lock reports, the press fails and the base press never runs.
    CHMIControl* control = GetControl();
    if (control == nullptr || control->GetLock().CheckAndReport()) {
        return false;
    }
    return CLCDCrsRadioChNameBox::Press();
}

// Reads the U32 patch address that WriteRecord appends after the base record, then mirrors it into
// the control at once.
CLCDCrsRadioSelDstWC::CLCDCrsRadioSelDstWC(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsRadioSelDst(stream, parent), CPrmListener(static_cast<CHMIPane*>(this))
{
    (void)BindAddress(HMIReadU32(stream));
    TakePatch();
}

void CLCDCrsRadioSelDstWC::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                       const SHMICtrlRecord& control, std::int8_t ownValue, std::int8_t kind,
                                       std::int8_t index, prm::Address patch)
{
    CLCDCrsRadioChNameBox::WriteRecord(builder, x, y, control, nullptr, ownValue, kind, index);
    // Must stay after the base record: the constructor reads it last.
    builder.U32(patch);
}

void CLCDCrsRadioSelDstWC::OnPatchChanged()
{
    // The control is updated before the listener's own change handling runs.
    TakePatch();
    CPrmListener::OnValueChanged();
}

void CLCDCrsRadioSelDstWC::TakePatch()
{
    if (CHMIControl* control = GetControl(); control != nullptr) {
        control->SetRaw(Read());
    }
}

// The control is set first so the radio shows the port before the parameter write is answered.
void CLCDCrsRadioSelDstWC::TakePort(std::int32_t port)
{
    if (CHMIControl* control = GetControl(); control != nullptr) {
        control->SetRaw(port);
    }
    (void)Write(port);
}

bool CLCDCrsRadioSelDstWC::Press()
{
    CHMIControl* control = GetControl();
    if (control == nullptr || control->GetLock().CheckAndReport()) {
        return false;
    }
    // Example with own value 95. If current is 95, it writes -1. If current is -1, or the confirm
    // right reads 0, it takes 95 at once. If current is another port, it opens a confirmation.
    const std::int32_t port = GetOwnValue();
    const std::int32_t current = Read();
    if (current == port) {
        (void)Write(-1);
        return true;
    }
    if (current == -1 || user_rights::Read(fx_dst::kConfirmPatchbay) == 0) {
        TakePort(port);
        return true;
    }
    // The channel shown by this radio's name box; it goes into the message and the packed
    // argument.
    const int channel = GetNameListener().GetIndex();
    std::string portName;
    (void)GetInputPortName(current, portName);
    std::array<char, 128> line{};
    (void)std::snprintf(line.data(), line.size(), fx_dst::kAssignedFormat,
                        CTargetCh(CTargetCh::kCh, channel).GetName().c_str(), portName.c_str());
    CUIMsgWinReqConfirm request(line.data(), fx_dst::kChangeQuestion);
    request.buttonLabel = "ASSIGN";
    request.onOK = &AssignPortAfterConfirm;
    // Example: channel 3 and port 95 pack to 0x0003005F. The write waits for
    // AssignPortAfterConfirm.
    request.argument = static_cast<std::intptr_t>(channel) << 16 | port;
    return request.Open();
}

CLCDCrsRadioSelDstFx::CLCDCrsRadioSelDstFx(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsRadioSelDstWC(stream, parent)
{
    // The radio's own value starts as the selected output's port. The layout's 0 is replaced here.
    SetOwnValue(SelectedFxOutputPort());
}

void CLCDCrsRadioSelDstFx::OnRackTargetChanged()
{
    // Follows the new port so that the lit state compares against it.
    SetOwnValue(SelectedFxOutputPort());
    RequestRedraw();
}

bool AssignPortAfterConfirm(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    // The confirmation is closed first. If that fails, nothing is written.
    if (!CloseWindowFKeyCallback(0, commander)) {
        return false;
    }
    // Bits 16-23 of the argument carry the channel into the address. Example: 0x0003005F becomes
    // address 0x03030000 and value 95.
    const auto address = static_cast<prm::Address>(0x03000000 | (argument & 0x00FF0000));
    return GetCurrentPrmRW().SetClamped(address, static_cast<std::int32_t>(argument & 0xFFFF));
}
