/*
 * Builds the strips of the meter layer view and their blocks, controls and panes, each bound at
 * construction to the strip target found in MeterLVBuildContext(). The strip works out a mode from
 * its target (0 without a valid one, 2 for a DCA, 1 otherwise) and rebuilds its content from the
 * matching layout stream only when that mode changes, trying to keep focus without selecting
 * anything. Blocks pick one of up to three content streams by their stored mode and rebuild it
 * with the build context pointed at their own strip. Controls bind a parameter of the target, or
 * of its input port, under a lock chosen by their kind. The gain-reduction pane plans its meter
 * slots from the target's kind flags and reuses its child meter panes when their positions stay
 * the same.
 */
#include "console/screens/meter/CMeterLVPaneChStrip.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CEQFreqAxis.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/params/PrmNumbers.h"
#include "console/runtime/CDataStream.h"
#include "console/screens/meter/CLCDCrsMeterHolder.h"
#include "console/screens/meter/CLCDScreenMeterLV.h"
#include "console/surface/CUICtrlLock.h"

#include <algorithm>
#include <memory>

namespace {

// Mode values index m_contents as mode - 1; mode 0 (no valid target) has no layout.
constexpr int kModeChannel = 1;
constexpr int kModeDca = 2;
// Top row of the G, C and L letters drawn under the gain-reduction meters.
constexpr std::int16_t kLetterY = 19;

// The KQ-52 strip's fader: the medium fader's areas moved to the strip's foot.
SLCDFaderGeometry StripGeometry()
{
    // The travel area keeps its width but moves 8 pixels right and spans rows 229 to 318; the
    // level area moves 8 right and 231 down, so a level top of 10 ends up at 241.
    const SRect16 travel = kLCDFaderVS.travel;
    const SRect16 level = kLCDFaderVS.level;
    constexpr std::int16_t dx = 8;
    constexpr std::int16_t top = 229;
    constexpr std::int16_t bottom = 318;
    constexpr std::int16_t dy = 231;
    return {37,
            320,
            kLCDFaderVS.knob,
            kLCDFaderVS.background,
            {static_cast<std::int16_t>(travel.left + dx), top, static_cast<std::int16_t>(travel.right + dx), bottom},
            {static_cast<std::int16_t>(level.left + dx), static_cast<std::int16_t>(level.top + dy),
             static_cast<std::int16_t>(level.right + dx), static_cast<std::int16_t>(level.bottom + dy)}};
}

// The EQ thumbnails' own axis, 20 Hz to 20 kHz (a point per curve column).
CEQFreqAxis& ThumbnailAxis()
{
    // Built on first use and shared by both EQ thumbnail classes.
    static CEQFreqAxis axis(20.0, 20000.0);
    return axis;
}

// The null check comes first, so IsValid is never called through a null pointer.
bool IsValidTarget(const CTargetChServer* target) { return target != nullptr && target->IsValid(); }

// A thumbnail's curve keeps the size its stream gives; the pane grows by a
// 1-pixel margin on every side, which the frame takes.
void AddFrameMargin(CHMIPane& pane)
{
    // Adds 1 pixel on each side for the frame, so a 40 x 20 curve gives a 42 x 22 pane;
    // SetImageOrigin({1, 1}) places the curve inside that frame.
    pane.SetSize(static_cast<std::int16_t>(pane.Width() + 2), static_cast<std::int16_t>(pane.Height() + 2));
}

void FramePane(CHMIGraphPort& port, const CHMIPane& pane)
{
    // Called after the base draw, so the frame is drawn over the curve's edge.
    port.SetPenColor(kLCDColorLine);
    port.FrameRect(pane.GetSizeRect());
}

} // namespace

// ---- the strip -------------------------------------------------------------------------------

CMeterLVPaneChStrip::CMeterLVPaneChStrip(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsFader<CLCDPaneFaderVS>(stream, parent),
      CTargetChListener(MeterLVBuildContext().target),
      CLCDSubDispPrmDraw("FADER", &UIValueFormatters().level)
{
    // The id carries the strip position from the build context, which GetPosition reads back.
    SetId(static_cast<std::int16_t>(meter_lv::kStripIdBase + MeterLVBuildContext().position));
    // The read order has to match WriteContents: the channel layout (mode 1) first, then the DCA
    // layout (mode 2).
    m_contents[0] = HMIReadRef<const CHMILayout>(stream);
    m_contents[1] = HMIReadRef<const CHMILayout>(stream);
    // The strip is both the cursor attachment and its holder, so the sub display shows this
    // fader's name and value.
    SetAttached(this);
    CLCDSubDispPrmDraw::SetHolder(this);
    // Without a control in the record, the fine stepper and the default step are not set.
    if (CHMIControl* control = GetControl(); control != nullptr) {
        control->SetStepper(&UIValueSteppers().fineLevel);
        control->SetDefault(meter_strip::kFaderDefaultStep);
    }
}

void CMeterLVPaneChStrip::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                      CHMIControl::Factory factory)
{
    // The control's record and then WriteContents have to follow this call in the stream.
    CHMIPaneCtrlHolder::WriteRecord(builder, x, y, factory);
}

void CMeterLVPaneChStrip::WriteContents(CHMILayoutBuilder& builder, const CHMILayout* channel, const CHMILayout* dca)
{
    builder.Ref(channel).Ref(dca);
}

int CMeterLVPaneChStrip::ModeOfTarget() const
{
    const CTargetChServer* target = GetServer();
    if (!IsValidTarget(target)) {
        return 0;
    }
    // Any valid target that is not a DCA, bus kinds included, uses the channel mode.
    return target->GetKind() == CTargetCh::kDca ? kModeDca : kModeChannel;
}

void CMeterLVPaneChStrip::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsFader<CLCDPaneFaderVS>::ReadProperties(stream);
    // Disabled until RebuildStrip runs; it enables the strip again only if the target is valid.
    SetEnabled(false);
    // m_mode starts at -1, so this first call always rebuilds.
    UpdateMode();
}

void CMeterLVPaneChStrip::UpdateMode()
{
    const int mode = ModeOfTarget();
    // The layout stays, so the blocks and controls rebind in place instead.
    if (mode == m_mode) {
        // Same layout: the fader moves when its control tells it.
        return;
    }
    m_mode = mode;
    RebuildStrip();
}

void CMeterLVPaneChStrip::RebuildStrip()
{
    auto* screen = dynamic_cast<CLCDScreenMeterLV*>(GetRoot());
    // Records whether anything had focus, so the code can tell when the rebuild took it away.
    const bool hadFocus = screen != nullptr && screen->GetFocused() != nullptr;
    SetEnabled(IsValidTarget(GetServer()));
    RebuildKeepingContexts(*this, GetPosition());
    // If the rebuild dropped the focus, the checker is armed and stepped once with the syncing
    // flag set, so the new focus does not select a parameter; the caller's flag value is restored
    // afterwards.
    if (hadFocus && screen->GetFocused() == nullptr) {
        // The focus moves on, but the move selects nothing.
        const bool sync = screen->IsSyncingFocus();
        screen->SetSyncingFocus(true);
        screen->GetChecker().Arm();
        screen->GetChecker().OnPeriodic(1);
        screen->SetSyncingFocus(sync);
    }
}

const CHMILayout* CMeterLVPaneChStrip::GetLayoutScript() const
{
    // Mode 1 gives m_contents[0] and mode 2 gives m_contents[1]; modes 0 and -1 have no layout.
    return m_mode == kModeChannel || m_mode == kModeDca ? m_contents[m_mode - 1] : nullptr;
}

void CMeterLVPaneChStrip::RedrawFader()
{
    // The travel is filled first to erase the old knob, then the picture and knob are drawn, and
    // the cursor highlight is drawn last because the fill would erase it.
    DrawOnOwnPort([this](CHMIGraphPort& port) {
        port.SetPenColor(kLCDColorStripBack);
        port.FillRect(GetTravelRect());
        DrawFaderArea(port);
        DrawKnob(port);
        if (CHMICursor* cursor = CHMIPane::GetCursor(); cursor != nullptr) {
            cursor->DrawHighlight();
        }
    });
}

void CMeterLVPaneChStrip::DrawBackground(CHMIGraphPort& port)
{
    port.SetPenColor(kLCDColorStripBack);
    port.FillRect(GetSizeRect());
    DrawFaderArea(port);
}

void CMeterLVPaneChStrip::DrawFaderArea(CHMIGraphPort& port)
{
    // Nothing is drawn in modes 0 and -1; the picture is placed 3 pixels left of the travel and 2
    // pixels below its top.
    if (m_mode > 0 && GetBackgroundImage() != nullptr) {
        port.MoveTo(GetTravelRect().left - 3, GetTravelRect().top + 2);
        port.DrawImage(GetBackgroundImage()->bytes.data());
    }
}

void CMeterLVPaneChStrip::DrawKnob(CHMIGraphPort& port)
{
    if (m_mode > 0) {
        CLCDCrsFader<CLCDPaneFaderVS>::DrawKnob(port);
    }
}

bool CMeterLVPaneChStrip::HitTest(SPoint16 point)
{
    // In modes 0 and -1 a strip with no target never reports a hit, so its fader cannot be
    // grabbed.
    return m_mode > 0 && CLCDCrsFader<CLCDPaneFaderVS>::HitTest(point);
}

void CMeterLVPaneChStrip::DrawName(CHMIGraphPort& port)
{
    if (const CTargetChServer* target = GetServer(); IsValidTarget(target)) {
        // The target name and a space come before the caption that the base class draws.
        port.DrawString((target->GetName() + " ").c_str());
    }
    CLCDSubDispPrmDraw::DrawName(port);
}

CMeterLVPaneChStripKQ52::CMeterLVPaneChStripKQ52(CDataStream& stream, CHMIPane* parent)
    : CMeterLVPaneChStrip(stream, parent)
{
    // Computed once and shared by every KQ-52 strip.
    static const SLCDFaderGeometry geometry = StripGeometry();
    ApplyGeometry(geometry);
}

// ---- blocks ----------------------------------------------------------------------------------

CMeterLVPaneBlock::CMeterLVPaneBlock(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlkChPrm(stream, parent, MeterLVBuildContext().target),
      m_position(MeterLVBuildContext().position)
{
    // The second and third content refs follow the base record, in the same order as contents[1]
    // and contents[2] in WriteRecord.
    for (const CHMILayout*& content : m_more) {
        content = HMIReadRef<const CHMILayout>(stream);
    }
}

void CMeterLVPaneBlock::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                    std::int16_t height, std::array<const CHMILayout*, 3> contents,
                                    const SHMIDrawScript* script, std::uint32_t mask)
{
    CLCDPanePrmBlkChPrm::WriteRecord(builder, x, y, width, height, contents[0], script, mask);
    builder.Ref(contents[1]).Ref(contents[2]);
}

std::uint32_t CMeterLVPaneBlock::KindFlags() const
{
    const CTargetChServer* target = GetServer();
    // Returns 0 without a valid target, so no mask is met and GetMode returns 0.
    return IsValidTarget(target) ? target->GetKindFlags() : 0;
}

void CMeterLVPaneBlock::Refresh()
{
    // Content rebuilt later binds to this block's strip.
    const SMeterLVBuildContext saved = MeterLVBuildContext();
    // Panes built during Refresh read MeterLVBuildContext() in their constructors, so it points at
    // this block's strip for the call; the saved context is put back afterwards so the outer build
    // is not affected.
    SetMeterLVStripContext(this, m_position);
    CLCDPanePrmBlkChPrm::Refresh();
    MeterLVBuildContext() = saved;
}

const CHMILayout* CMeterLVPaneBlock::GetLayoutScript() const
{
    // Mode 1 uses the base's first layout, 2 uses m_more[0] and 3 uses m_more[1]; any other mode
    // has no layout.
    const std::int32_t mode = GetStoredMode();
    if (mode == 1) {
        return GetFirstLayout();
    }
    return mode == 2 || mode == 3 ? m_more[static_cast<std::size_t>(mode - 2)] : nullptr;
}

std::int32_t CMeterLVPanePrmBlkIB::GetMode()
{
    const CTargetChServer* target = GetServer();
    if (!IsValidTarget(target)) {
        return 0;
    }
    // Only board types 1, 3 and 5 have content; every other type gives mode 0.
    switch (target->GetInputBoardType()) {
    case 1:
        return 1;
    case 3:
        return 2;
    case 5:
        return 3;
    default:
        return 0;
    }
}

void CMeterLVPanePrmBlkIB::EraseBeforeRebuild()
{
    CHMIGraphPort* port = GetGraphPort();
    // Without a port there is nothing on screen to erase.
    if (port == nullptr) {
        return;
    }
    port->SetBackColor(GetBackColor());
    // Erases rows 0 to 25 and from 41 to the bottom, leaving the band in between untouched.
    port->EraseRectXY(0, 0, Width(), 25);
    port->EraseRectXY(0, 41, Width(), Height());
}

std::int32_t CMeterLVPanePrmBlkPan::GetMode()
{
    const std::uint32_t flags = KindFlags();
    // When both bits are set, pan takes precedence over balance.
    if ((flags & meter_lv::kFlagPan) != 0) {
        return 1;
    }
    return (flags & meter_lv::kFlagBalance) != 0 ? 2 : 0;
}

std::int32_t CMeterLVPaneEqBlkKQ52::GetMode()
{
    // A non-zero result means KindFlags found a valid target, so GetServer() below is not null.
    if ((KindFlags() & GetKindMask()) == 0) {
        return 0;
    }
    return GetServer()->GetKind() == CTargetCh::kCh ? 1 : 2;
}

// ---- controls --------------------------------------------------------------------------------

CUICtrlPrmMeterLV::CUICtrlPrmMeterLV(CHMICtrlHolder* holder, CDataStream& stream, bool readGroups)
    : CHMICtrlPrm(holder), m_target(MeterLVBuildContext().target), m_param(static_cast<std::int32_t>(HMIReadU32(stream)))
{
    // When readGroups is false, both groups stay 0 from the member initializer.
    if (readGroups) {
        m_groups[0] = HMIReadU8(stream);
        m_groups[1] = HMIReadU8(stream);
    }
}

CUICtrlPrmMeterLV::CUICtrlPrmMeterLV(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmMeterLV(holder, stream, true)
{
    // The lock uses the groups from the record, and the first bind happens right after it is
    // installed.
    InstallLock(std::make_unique<CUICtrlLockTargetCh>(m_target, ChannelGroup(), BusGroup()));
    CUICtrlPrmMeterLV::Rebind();
}

CHMIControl* CUICtrlPrmMeterLV::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    // The caller takes ownership of the released pointer.
    return std::make_unique<CUICtrlPrmMeterLV>(stream, holder).release();
}

void CUICtrlPrmMeterLV::WriteRecord(CHMILayoutBuilder& builder, std::int32_t param, std::uint8_t channelGroup,
                                    std::uint8_t busGroup)
{
    // Written as S32 and read back as U32 with a cast; the 32 bits are the same.
    builder.S32(param).U8(channelGroup).U8(busGroup);
}

void CUICtrlPrmMeterLV::InstallLock(std::unique_ptr<CUICtrlLockTargetCh> lock)
{
    // A null lock is ignored, so the previous lock state stays as it was.
    if (lock != nullptr) {
        AdoptLock(std::move(lock));
    }
}

void CUICtrlPrmMeterLV::Rebind()
{
    // An invalid target unbinds, so the control shows no value.
    if (!IsValidTarget(m_target)) {
        Unbind();
        return;
    }
    // GetBoundParam is virtual, so the X controls bind the DCA parameter here when the target is a
    // DCA.
    const SPrmOfstAddr ref = m_target->GetSectionPrmRef(GetBoundParam());
    (void)Bind(ref.base, ref.cell);
}

CUICtrlPrmMeterLVX::CUICtrlPrmMeterLVX(CDataStream& stream, CHMICtrlHolder* holder, ELock lock)
    : CUICtrlPrmMeterLV(holder, stream, true),
      CTargetChListener(GetTarget()),
      m_dcaParam(HMIReadS16(stream))
{
    // kNone installs no lock.
    if (lock == ELock::kChannel) {
        InstallLock(std::make_unique<CUICtrlLockTargetCh>(GetTarget(), ChannelGroup(), BusGroup()));
    } else if (lock == ELock::kMute) {
        auto mute = std::make_unique<CUICtrlLockTargetChMute>(GetTarget());
        mute->SetGroups(ChannelGroup(), BusGroup());
        InstallLock(std::move(mute));
    }
    // Called after m_dcaParam is read, so a DCA target binds its own parameter from the start.
    CUICtrlPrmMeterLV::Rebind();
}

CUICtrlPrmMeterLVX::CUICtrlPrmMeterLVX(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmMeterLVX(stream, holder, ELock::kChannel)
{
}

CHMIControl* CUICtrlPrmMeterLVX::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmMeterLVX>(stream, holder).release();
}

void CUICtrlPrmMeterLVX::WriteRecord(CHMILayoutBuilder& builder, std::int32_t param, std::uint8_t channelGroup,
                                     std::uint8_t busGroup, std::int16_t dcaParam)
{
    CUICtrlPrmMeterLV::WriteRecord(builder, param, channelGroup, busGroup);
    builder.S16(dcaParam);
}

void CUICtrlPrmMeterLVX::OnTargetKindChanged()
{
    // OnValueChanged is sent only if the rebind changed the cached value; otherwise the pane keeps
    // what it shows.
    const std::int32_t before = GetCache();
    Rebind();
    if (GetCache() != before) {
        OnValueChanged();
    }
}

std::int32_t CUICtrlPrmMeterLVX::GetBoundParam() const
{
    const CTargetChServer* target = GetTarget();
    // Only a DCA target uses the 16-bit DCA parameter; every other kind, and a null target, uses
    // the record's parameter.
    return target != nullptr && target->GetKind() == CTargetCh::kDca ? m_dcaParam : CUICtrlPrmMeterLV::GetBoundParam();
}

CUICtrlPrmMeterLVXMute::CUICtrlPrmMeterLVXMute(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmMeterLVX(stream, holder, ELock::kMute)
{
}

CHMIControl* CUICtrlPrmMeterLVXMute::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmMeterLVXMute>(stream, holder).release();
}

CUICtrlPrmMeterLVXnL::CUICtrlPrmMeterLVXnL(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmMeterLVX(stream, holder, ELock::kNone)
{
}

CHMIControl* CUICtrlPrmMeterLVXnL::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmMeterLVXnL>(stream, holder).release();
}

CUICtrlPrmMeterLVIB::CUICtrlPrmMeterLVIB(CDataStream& stream, CHMICtrlHolder* holder, bool gainLock)
    : CUICtrlPrmMeterLV(holder, stream, true)
{
    // The preamp-gain lock replaces the plain channel lock; only one of the two is installed.
    if (gainLock) {
        InstallLock(std::make_unique<CUICtrlLockTargetChPaGain>(GetTarget(), ChannelGroup(), BusGroup()));
    } else {
        InstallLock(std::make_unique<CUICtrlLockTargetCh>(GetTarget(), ChannelGroup(), BusGroup()));
    }
    CUICtrlPrmMeterLVIB::Rebind();
}

CUICtrlPrmMeterLVIB::CUICtrlPrmMeterLVIB(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmMeterLVIB(stream, holder, false)
{
}

CHMIControl* CUICtrlPrmMeterLVIB::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmMeterLVIB>(stream, holder).release();
}

void CUICtrlPrmMeterLVIB::Rebind()
{
    CTargetChServer* target = GetTarget();
    if (!IsValidTarget(target)) {
        Unbind();
        return;
    }
    (void)Bind(static_cast<prm::Address>(GetBoundParam() & 0xFF),
               &target->GetCell(CTargetChServer::ECell::kInputPort));
}

CHMIControl* CUICtrlPrmMeterLVIBPhantom::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmMeterLVIBPhantom>(stream, holder).release();
}

CUICtrlPrmMeterLVIBGain::CUICtrlPrmMeterLVIBGain(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmMeterLVIB(stream, holder, true)
{
}

CHMIControl* CUICtrlPrmMeterLVIBGain::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmMeterLVIBGain>(stream, holder).release();
}

// ---- panes -----------------------------------------------------------------------------------

CMeterLVSubDispDraw::CMeterLVSubDispDraw(const char* caption, const CUIValueFormatter* formatter)
    : CLCDSubDispPrmDraw(caption, formatter), m_target(MeterLVBuildContext().target)
{
}

// Caption and formatter start as null.
CLCDCursorAttachment* CMeterLVSubDispDraw::Make() { return std::make_unique<CMeterLVSubDispDraw>().release(); }

void CMeterLVSubDispDraw::DrawName(CHMIGraphPort& port)
{
    if (IsValidTarget(m_target)) {
        port.DrawString((m_target->GetName() + " ").c_str());
    }
    CLCDSubDispPrmDraw::DrawName(port);
}

CMeterLVPaneMeterGCL::CMeterLVPaneMeterGCL(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CTargetChListener(MeterLVBuildContext().target)
{
    // Plans and builds the first meters; with no planned meters and no panes the two counts match,
    // so it returns before erasing.
    OnTargetChanged();
}

void CMeterLVPaneMeterGCL::OnTargetChanged()
{
    const CTargetChServer* target = GetServer();
    bool typeChanged = false;
    if (IsValidTarget(target)) {
        // BindAddress binds the target's dynamics type, which LimiterLetter reads; its result is
        // passed on as typeChanged.
        typeChanged = BindAddress(target->PrmAddress(prm::kDynamicsType));
    } else {
        Unbind();
    }
    const std::vector<SMeter> before = m_meters;
    PlanMeters();
    // Only the count and x positions are compared: going from index 2 to index 3 with gate and
    // compressor keeps x 0 and 12, and the panes just move from slots 82 and 114 to 83 and 115.
    if (m_panes.size() == m_meters.size() && std::ranges::equal(before, m_meters, {}, &SMeter::x, &SMeter::x)) {
        // The same meters in the same places (so the same letters): each
        // takes its new slot and shows that level itself.
        for (std::size_t i = 0; i < m_panes.size(); ++i) {
            m_panes[i]->SetSlot(m_meters[i].slot);
        }
        // The letters stay the same when positions match, except the limiter letter, which follows
        // the dynamics type.
        if (m_limiter && typeChanged) {
            RequestRedraw();
        }
        return;
    }
    BuildMeterPanes();
    // Meters that moved or went leave their place to the background.
    Erase();
    RequestRedraw();
}

void CMeterLVPaneMeterGCL::BuildMeters()
{
    PlanMeters();
    BuildMeterPanes();
}

void CMeterLVPaneMeterGCL::PlanMeters()
{
    m_meters.clear();
    // Cleared first, so an invalid target leaves no meters and no letters.
    m_gate = m_comp = m_limiter = false;
    const CTargetChServer* target = GetServer();
    if (!IsValidTarget(target)) {
        return;
    }
    const std::uint32_t flags = target->GetKindFlags();
    const int kind = target->GetKind();
    const int n = target->GetIndex();
    // Gate and compressor apply only to kind kCh; the limiter applies only to the four bus kinds
    // in the switch, whatever the flags say for other kinds.
    if ((flags & meter_lv::kFlagGate) != 0 && kind == CTargetCh::kCh) {
        m_meters.push_back({80 + n, 0});
        m_gate = true;
    }
    if (kind == CTargetCh::kCh && (flags & meter_lv::kFlagComp) != 0) {
        m_meters.push_back({112 + n, 12});
        m_comp = true;
    }
    if ((flags & meter_lv::kFlagLimiter) != 0) {
        std::int32_t slot = -1;
        switch (kind) {
        case CTargetCh::kAux:
            slot = 147 + n;
            break;
        case CTargetCh::kMain:
            slot = 144 + n;
            break;
        case CTargetCh::kMtx:
            slot = 417 + n;
            break;
        case CTargetCh::kMainC:
            // kMainC always uses slot 146, whatever its index is.
            slot = 146;
            break;
        default:
            break;
        }
        if (slot >= 0) {
            m_meters.push_back({slot, 8});
            m_limiter = true;
        }
    }
}

void CMeterLVPaneMeterGCL::BuildMeterPanes()
{
    // m_panes holds raw pointers to the deleted children, so it is cleared right after.
    DeleteChildren();
    m_panes.clear();
    for (const SMeter& meter : m_meters) {
        // The tree owns the meter panes.
        auto* pane = std::make_unique<CLCDPaneLvMeterGrVSSF>(GetZeroStream(), this).release();
        pane->MoveTo(meter.x, 0);
        pane->SetSlot(meter.slot);
        // Built after the screen took its port: the meter draws where its pane does.
        pane->SetGraphPort(GetGraphPort());
        m_panes.push_back(pane);
    }
}

// A dynamics type of 1 shows "C"; any other value, 0 included, shows "L".
const char* CMeterLVPaneMeterGCL::LimiterLetter() { return Read() == 1 ? "C" : "L"; }

void CMeterLVPaneMeterGCL::DrawSelf(CHMIGraphPort& port)
{
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    if (objects == nullptr) {
        return;
    }
    SetLCDPaneTextStyle(port);
    // The erased area runs from x 1 to past the "C" at x 13, covering all three letter positions
    // (1, 9 and 13).
    const int right = 13 + port.StringWidth("C");
    port.SetBackColor(GetBackColor());
    port.EraseRectXY(1, kLetterY, right, kLetterY + objects->fonts.font14pl.GetLineHeight());
    port.SetFont(objects->fonts.font5x9pl);
    if (m_gate) {
        port.MoveTo(1, kLetterY);
        port.DrawString("G");
    }
    if (m_comp) {
        port.MoveTo(13, kLetterY);
        port.DrawString("C");
    }
    if (m_limiter) {
        port.MoveTo(9, kLetterY);
        port.DrawString(LimiterLetter());
    }
}

CMeterLVPaneMeterVSF::CMeterLVPaneMeterVSF(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneLvMeterVSF(stream, parent), CTargetChListener(MeterLVBuildContext().target)
{
}

void CMeterLVPaneMeterVSF::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneLvMeterVSF::ReadProperties(stream);
    const CTargetChServer* target = GetServer();
    // A slot of -1 is used when there is no valid target.
    SetSlot(IsValidTarget(target) ? target->GetMeterIndex() : -1);
}

void CMeterLVPaneMeterVSF::OnTargetChanged()
{
    const CTargetChServer* target = GetServer();
    // The new slot's level redraws the bar.
    SetSlot(IsValidTarget(target) ? target->GetMeterIndex() : -1);
}

CMeterLVPaneEQGraph::CMeterLVPaneEQGraph(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneEQGraphTargetCh(stream, parent, ThumbnailAxis(), MeterLVBuildContext().target)
{
    SetImageOrigin({1, 1});
    AddFrameMargin(*this);
}

void CMeterLVPaneEQGraph::DrawSelf(CHMIGraphPort& port)
{
    CLCDPaneEQGraphTargetCh::DrawSelf(port);
    FramePane(port, *this);
}

CMeterLVPaneEQGraph8::CMeterLVPaneEQGraph8(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneEQGraph8TargetCh(stream, parent, ThumbnailAxis(), MeterLVBuildContext().target)
{
    SetImageOrigin({1, 1});
    AddFrameMargin(*this);
}

void CMeterLVPaneEQGraph8::DrawSelf(CHMIGraphPort& port)
{
    CLCDPaneEQGraph8TargetCh::DrawSelf(port);
    FramePane(port, *this);
}

CMeterLVCrsPreampGain::CMeterLVCrsPreampGain(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsDialSSR(stream, parent),
      CMeterLVSubDispDraw("PREAMP SENS", &UIValueFormatters().gainIB),
      m_target(MeterLVBuildContext().target)
{
    SetAttached(static_cast<CMeterLVSubDispDraw*>(this));
    CMeterLVSubDispDraw::SetHolder(this);
}

void CMeterLVCrsPreampGain::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsDialSSR::ReadProperties(stream);
    // Read after the dial's own properties; without a valid target, or while m_padParam stays -1,
    // the value is not shifted.
    m_padParam = static_cast<std::int32_t>(HMIReadU32(stream));
}

void CMeterLVCrsPreampGain::DrawValue(CHMIGraphPort& port, std::int32_t value)
{
    if (IsValidTarget(m_target) && m_padParam >= 0) {
        // A temporary listener reads PAD on each draw, at the low byte of the parameter in the
        // input-port cell, in the same way as the input-board controls.
        CPrmListener pad;
        (void)pad.Bind(static_cast<prm::Address>(m_padParam & 0xFF),
                       &m_target->GetCell(CTargetChServer::ECell::kInputPort));
        if (pad.Read() != 0) {
            // Moves the pen kPadShift (20) pixels left before the value is drawn.
            port.Move(-kPadShift, 0);
        }
    }
    CMeterLVSubDispDraw::DrawValue(port, value);
}
