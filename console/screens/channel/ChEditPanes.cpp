/*
 * Implements the channel-edit panes declared in ChEditPanes.h. Key-in codes map to strips and back
 * through one range table. Three pieces of shared state are module-wide: the input-port namer and
 * the KEY-IN SELECT layout, both null until their setters run, and a single static request. A
 * key-in button fills that request on Press, then opens the popup named by the stored layout. The
 * layout switchers rebuild their children only when the chosen layout differs from the one already
 * built.
 */
#include "console/screens/channel/ChEditPanes.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CUITargetChDraw.h"
#include "console/surface/CUISelectedCh.h"

#include <array>

namespace {

constinit InputPortNamer g_portNamer = nullptr;
constinit const CHMILayout* g_keyInLayout = nullptr;

// Code ranges of the strips a key-in source can name.
struct SKeyInRange {
    int kind;
    std::int32_t first;
    int count;
};
// Codes in the gaps 3-6 and 19-22 belong to no strip. For example, code 25 lies in the CH range at
// 23 and gives CH index 2, while code 16 gives MTX 1.
constexpr std::array<SKeyInRange, 5> kKeyInRanges = {{
    {CTargetCh::kMain, 0, 2},
    {CTargetCh::kMainC, 2, 1},
    {CTargetCh::kAux, 7, 8},
    {CTargetCh::kMtx, 15, 4},
    {CTargetCh::kCh, 23, 32},
}};

constexpr SPoint16 kSrcInfoPen{13, 13};
constexpr SPoint16 kSrcInfoName{59, 9};

} // namespace

// The ranges are scanned in order and the first one containing the code wins. SELF (-1), kNone,
// port codes 68-159 and the gap codes all fall through to a default, invalid target.
CTargetCh KeyInCodeToTarget(std::int32_t code)
{
    for (const SKeyInRange& range : kKeyInRanges) {
        if (code >= range.first && code < range.first + range.count) {
            return CTargetCh(range.kind, code - range.first);
        }
    }
    return {};
}

// The code is the kind's first code plus the index (AUX 3 gives 10). A kind missing from the table
// gives kNone.
std::int32_t TargetToKeyInCode(const CTargetCh& target)
{
    for (const SKeyInRange& range : kKeyInRanges) {
        if (range.kind == target.GetKind()) {
            return range.first + target.GetIndex();
        }
    }
    return key_in::kNone;
}

void SetInputPortNamer(InputPortNamer namer) noexcept { g_portNamer = namer; }

bool GetInputPortName(int port, std::string& text)
{
    // The text is cleared first, so a false result, including when no namer is set, always leaves
    // it empty.
    text.clear();
    return g_portNamer != nullptr && g_portNamer(port, text);
}

SChEditKeyInSelect& ChEditKeyInSelect() noexcept
{
    // This one request is shared by every key-in button. Each Press overwrites all four of its
    // fields.
    static SChEditKeyInSelect request;
    return request;
}

void SetKeyInSelectLayout(const CHMILayout* layout) noexcept { g_keyInLayout = layout; }

// ---- CChEditCrsBtnInputCh ----------------------------------------------------------------

CChEditCrsBtnInputCh::CChEditCrsBtnInputCh(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsPUWinBtnLF(stream, parent), CPrmListenerChName(this)
{
}

void CChEditCrsBtnInputCh::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsPUWinBtnLF::ReadProperties(stream);
    // Runs after the base has read its properties, so the name listener tracks the value the
    // control then holds.
    FollowValue();
}

void CChEditCrsBtnInputCh::OnChanged(std::int32_t index)
{
    // The base handles the change first; the name target is then moved to the new value and the
    // caption is redrawn.
    CLCDCrsPUWinBtnLF::OnChanged(index);
    FollowValue();
    RequestRedraw();
}

CTargetCh CChEditCrsBtnInputCh::ValueTarget(std::int32_t value) const
{
    // Values outside 0 to the CH count give an invalid target, so negative codes such as kSelf
    // show no name.
    return value >= 0 && value < CTargetCh::CountOfKind(CTargetCh::kCh) ? CTargetCh(CTargetCh::kCh, value)
                                                                        : CTargetCh{};
}

std::int32_t CChEditCrsBtnInputCh::ControlValue()
{
    CHMIControl* control = GetControl();
    // Without a control the value is kNone, which names no strip.
    return control != nullptr ? control->GetRaw() : key_in::kNone;
}

void CChEditCrsBtnInputCh::FollowValue()
{
    const CTargetCh target = ValueTarget(ControlValue());
    (void)CPrmListenerChName::SetSilent(target.GetKind(), target.GetIndex());
}

// ---- CChEditCrsBtnKeyIn ------------------------------------------------------------------

CChEditCrsBtnKeyIn::CChEditCrsBtnKeyIn(CDataStream& stream, CHMIPane* parent) : CChEditCrsBtnInputCh(stream, parent) {}

void CChEditCrsBtnKeyIn::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                     CHMIControl::Factory factory)
{
    CLCDCrsPUWinBtnLF::WriteRecord(builder, x, y, factory);
}

void CChEditCrsBtnKeyIn::WriteKeyInFields(CHMILayoutBuilder& builder, std::uint8_t pairMode, std::uint8_t channelGroup,
                                          std::uint8_t busGroup)
{
    // Must match the read order in ReadProperties: pair mode, channel group, bus group.
    builder.U8(pairMode).U8(channelGroup).U8(busGroup);
}

void CChEditCrsBtnKeyIn::ReadProperties(CHMIPaneStream& stream)
{
    m_pairMode = HMIReadU8(stream);
    const std::uint8_t channelGroup = HMIReadU8(stream);
    const std::uint8_t busGroup = HMIReadU8(stream);
    // The groups are set before the control takes this button as its lock.
    SetGroups(channelGroup, busGroup);
    if (CHMIControl* control = GetControl(); control != nullptr) {
        control->SetLock(this);
    }
    // The three key-in bytes are consumed before the base reads its properties.
    CChEditCrsBtnInputCh::ReadProperties(stream);
}

void CChEditCrsBtnKeyIn::DrawCaption(CHMIGraphPort& port)
{
    const std::int32_t code = ControlValue();
    // Order of checks: SELF, then a strip, then a port; any other code draws nothing.
    if (code == key_in::kSelf) {
        port.DrawString("SELF");
        return;
    }
    if (const CTargetCh target = KeyInCodeToTarget(code); target.IsValid()) {
        DrawChannelCaption(port, target.GetKind(), target.GetIndex());
        return;
    }
    if (code >= key_in::kFirstPort && code <= key_in::kLastPort) {
        std::string name;
        // Port numbers start at zero, so code 70 is port 2.
        if (GetInputPortName(code - key_in::kFirstPort, name)) {
            port.DrawString(name.c_str());
        }
    }
}

bool CChEditCrsBtnKeyIn::Press()
{
    SChEditKeyInSelect& request = ChEditKeyInSelect();
    auto* control = dynamic_cast<CHMICtrlPrm*>(GetControl());
    // Only a parameter control supplies a base address; any other control, or none, leaves
    // kNoAddress.
    request.base = control != nullptr ? control->GetOfstAddr().base : prm::kNoAddress;
    const CTargetCh* selected = GetSelectedChTarget();
    const int index = selected != nullptr ? selected->GetIndex() : -1;
    // Worked example with selected index 5: mode 1 gives 4, mode 2 gives 5, and mode 0 gives 5.
    // With no selection, mode 1 gives -2 and the other modes give -1.
    request.channel = m_pairMode == 1 ? (index & ~1) : m_pairMode == 2 ? (index | 1) : index;
    request.channelGroup = GetChannelGroup();
    request.busGroup = GetBusGroup();
    // The request is complete before the base Press opens the popup returned by GetPopupScript.
    return CChEditCrsBtnInputCh::Press();
}

const CHMILayout* CChEditCrsBtnKeyIn::GetPopupScript() { return g_keyInLayout; }

// ---- CChEditPanePrmSwitcher --------------------------------------------------------------

CChEditPanePrmSwitcher::CChEditPanePrmSwitcher(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CHMICtrlHolder(stream), m_a(HMIReadRef<const CHMILayout>(stream)),
      m_b(HMIReadRef<const CHMILayout>(stream))
{
    HMIBuildContext().pane = this;
}

void CChEditPanePrmSwitcher::WriteLayouts(CHMILayoutBuilder& builder, const CHMILayout* a, const CHMILayout* b)
{
    builder.Ref(a).Ref(b);
}

void CChEditPanePrmSwitcher::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPaneRect::ReadProperties(stream);
    const CHMIBuildContextScope nested;
    // The base class's HasLayout is false, so it builds nothing (null).
    m_built = HasLayout() ? (IsLayoutB() ? m_b : m_a) : nullptr;
    (void)BuildFromLayoutScript();
}

const CHMILayout* CChEditPanePrmSwitcher::GetLayoutScript() const { return m_built; }

void CChEditPanePrmSwitcher::OnChanged(std::int32_t index)
{
    CHMICtrlHolder::OnChanged(index);
    Reevaluate();
}

void CChEditPanePrmSwitcher::Reevaluate()
{
    const CHMILayout* chosen = HasLayout() ? (IsLayoutB() ? m_b : m_a) : nullptr;
    // Value changes that keep the same choice skip the rebuild and leave the children untouched.
    if (chosen == m_built) {
        return;
    }
    m_built = chosen;
    const CHMIBuildContextScope nested;
    Rebuild();
}

bool CChEditPaneSwKeyInFilterQ::IsLayoutB()
{
    CHMIControl* control = GetControl();
    // Layout B only when the control's raw value equals kBandPass (2); a missing control gives A.
    return control != nullptr && control->GetRaw() == kBandPass;
}

// ---- CChEditPaneLinkSwitcher -------------------------------------------------------------

CChEditPaneLinkSwitcher::CChEditPaneLinkSwitcher(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlk(stream, parent), CTargetChListener(GetSelectedCh()),
      m_linkedLayout(HMIReadRef<const CHMILayout>(stream)), m_linkedScript(HMIReadRef<const SHMIDrawScript>(stream))
{
}

void CChEditPaneLinkSwitcher::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                          std::int16_t width, std::int16_t height, const CHMILayout* unlinked,
                                          const SHMIDrawScript* unlinkedScript, const CHMILayout* linked,
                                          const SHMIDrawScript* linkedScript)
{
    CLCDPanePrmBlk::WriteRecord(builder, x, y, width, height, unlinked, unlinkedScript);
    builder.Ref(linked).Ref(linkedScript);
}

std::int32_t CChEditPaneLinkSwitcher::GetMode()
{
    const CTargetChServer* server = GetServer();
    // A missing server counts as unlinked.
    return server != nullptr && server->IsStereoLinked() ? kLinked : kUnlinked;
}

const CHMILayout* CChEditPaneLinkSwitcher::GetLayoutScript() const
{
    // The choice follows the stored mode rather than calling GetMode, so layout and draw script
    // stay in step with each other.
    return GetStoredMode() == kLinked ? m_linkedLayout : GetFirstLayout();
}

const SHMIDrawScript* CChEditPaneLinkSwitcher::GetDrawScript() const
{
    return GetStoredMode() == kLinked ? m_linkedScript : CLCDPanePrmBlk::GetDrawScript();
}

// ---- the selected channel ----------------------------------------------------------------

CChEditPaneWinCloserChg::CChEditPaneWinCloserChg(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneWinCloseSelCh(stream, parent)
{
    // The channel is remembered at build time; without a server m_built stays default.
    if (const CTargetChServer* server = GetServer(); server != nullptr) {
        m_built = CTargetCh(server->GetKind(), server->GetIndex());
    }
}

void CChEditPaneWinCloserChg::OnTargetChanged()
{
    const CTargetChServer* server = GetServer();
    // The base's handling runs only when the channel differs from the built one; a missing server
    // passes the change on too.
    if (server == nullptr || !m_built.Equals(server->GetKind(), server->GetIndex())) {
        CLCDPaneWinCloseSelCh::OnTargetChanged();
    }
}

CChEditPaneSrcInfo::CChEditPaneSrcInfo(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneInfoBoxBFi2(stream, parent), CTargetChListener(GetSelectedCh())
{
    Follow();
}

void CChEditPaneSrcInfo::Follow()
{
    const CTargetChServer* server = GetServer();
    // A missing server gives kNone and -1, an invalid target, so DrawSelf draws only the box.
    const int kind = server != nullptr ? server->GetKind() : CTargetCh::kNone;
    const int index = server != nullptr ? server->GetIndex() : -1;
    (void)m_name.SetSilent(kind, index);
    RequestRedraw();
}

void CChEditPaneSrcInfo::DrawSelf(CHMIGraphPort& port)
{
    CLCDPaneInfoBoxBFi2::DrawSelf(port);
    const CTargetCh& shown = m_name.GetTarget();
    if (!shown.IsValid()) {
        return;
    }
    // The strip name is drawn at the pen point, then the channel's name text at the name point.
    port.MoveTo(kSrcInfoPen.x, kSrcInfoPen.y);
    port.DrawString(shown.GetName().c_str());
    port.MoveTo(kSrcInfoName.x, kSrcInfoName.y);
    port.DrawString(m_name.GetText().c_str());
}
