/*
 * Draws the group-assignment boxes and maps of a LAYER VIEW strip. A box is a cursor: entering it
 * or pressing on it opens the DCA group assignment of its strip's target, using the tab byte from
 * its record. A map draws one short line per channel of a kind, lit when that channel is assigned.
 * Each channel's assignment is watched, and so is the link of each channel pair; a linked pair
 * shows its first channel's state on both lines. The DCA variants take their target from the strip
 * build context, so they must be built after SetMeterLVCurrentStrip.
 */
#include "console/screens/meter/CMeterLVGrpAsgn.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDColors.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/meter/CLCDScreenMeterLV.h"
#include "console/surface/CUIPanelChHandler.h"

#include <algorithm>

namespace {

constexpr std::int16_t kLineWidth = 4;

} // namespace

// ---- the boxes --------------------------------------------------------------------------------

CMeterLVCrsGrpAsgn::CMeterLVCrsGrpAsgn(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CLCDMouseCommander(this), CLCDCursorFrame(this, nullptr)
{
    SetTargetCursor(this);
    HMIBuildContext().pane = this;
}

void CMeterLVCrsGrpAsgn::DrawSelf(CHMIGraphPort& port)
{
    port.SetPenColor(kLCDColorLine);
    port.FrameRect(GetSizeRect());
    port.SetPenColor(kLCDColorInfoBack);
    port.FillRectXY(1, 1, Width() - 1, Height() - 1);
}

int CMeterLVCrsGrpAsgn::GetFrameBackColor()
{
    const CHMIPane* parent = GetParent();
    // The cursor frame takes the surrounding background; the box's own is used only when there is
    // no parent.
    return parent != nullptr ? parent->GetBackColor() : GetBackColor();
}

bool CMeterLVCrsGrpAsgn::ButtonDown(int /*button*/, SPoint16 /*local*/)
{
    // A press acts as the enter key, then focuses the box, and is always consumed.
    OnEnter();
    FocusOwnerPane();
    return true;
}

CMeterLVCrsDcaGrpAsgn::CMeterLVCrsDcaGrpAsgn(CDataStream& stream, CHMIPane* parent)
    : CMeterLVCrsGrpAsgn(stream, parent), CTargetChListener(MeterLVBuildContext().target), m_tab(HMIReadU8(stream))
{
}

void CMeterLVCrsDcaGrpAsgn::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t tab)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.U8(tab);
}

void CMeterLVCrsDcaGrpAsgn::OnEnter()
{
    const CTargetChServer* target = GetServer();
    // Only a DCA target opens anything.
    if (target != nullptr && target->GetKind() == CTargetCh::kDca) {
        OpenDcaGrpAsgn(target->GetIndex(), m_tab);
    }
}

// ---- the maps ----------------------------------------------------------------------------------

CMeterLVPaneGrpAsgnInfo::CMeterLVPaneGrpAsgnInfo(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent),
      m_kind(static_cast<std::int8_t>(HMIReadU8(stream))),
      m_color(HMIReadU8(stream)),
      m_count(CTargetCh::CountOfKind(m_kind))
{
    // Sized to reach the last channel's line. With 16 channels, channel 15 has y 32 and the height
    // is 33. With no channels, LineRect(-1) gives bottom -1, clamped to 1.
    SetSize(kLineWidth, static_cast<std::int16_t>(std::max<int>(1, LineRect(m_count - 1).bottom)));
}

void CMeterLVPaneGrpAsgnInfo::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                          std::int8_t kind, std::uint8_t color)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.S8(kind).U8(color);
}

SRect16 CMeterLVPaneGrpAsgnInfo::LineRect(int channel)
{
    // Each channel is a 1-pixel line every 2 pixels, with 2 extra pixels after each block of 8.
    // For example, channel 8 sits at y 18.
    const auto y = static_cast<std::int16_t>(2 * channel + 2 * (channel / 8));
    return {0, y, kLineWidth, static_cast<std::int16_t>(y + 1)};
}

void CMeterLVPaneGrpAsgnInfo::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    // Binding waits until after construction: a call made from inside the base constructor would
    // not reach a derived GetAssignAddress.
    BindAll();
}

void CMeterLVPaneGrpAsgnInfo::BindAll()
{
    // Clears first, so binding again replaces the listeners instead of adding more.
    m_assignments.clear();
    m_links.clear();
    for (int j = 0; j < m_count; ++j) {
        auto listener = std::make_unique<CPrmListener>(static_cast<CPrmListener*>(this));
        // Address 0 leaves that channel's listener unbound, and its line stays unlit.
        if (const prm::Address address = GetAssignAddress(j); address != 0) {
            (void)listener->BindAddress(address);
        }
        m_assignments.push_back(std::move(listener));
    }
    // One link listener per pair, watching the pair's even channel, with at least one even when
    // the kind has fewer than 2 channels.
    for (int k = 0; k < std::max(1, m_count / 2); ++k) {
        auto listener = std::make_unique<CPrmListener>(static_cast<CPrmListener*>(this));
        if (const prm::Address address = CTargetCh(m_kind, 2 * k).PrmAddress(prm::kStripLink); address != 0) {
            (void)listener->BindAddress(address);
        }
        m_links.push_back(std::move(listener));
    }
    Refresh();
}

// Any watched change recomputes every line.
void CMeterLVPaneGrpAsgnInfo::Notify(CPrmListener& /*from*/) { Refresh(); }

void CMeterLVPaneGrpAsgnInfo::Refresh()
{
    m_bits.assign(static_cast<std::size_t>(m_count), false);
    for (int j = 0; j < m_count; ++j) {
        const std::size_t pair = static_cast<std::size_t>(j / 2);
        const bool linked = pair < m_links.size() && m_links[pair]->GetOfstAddr().IsValid() && m_links[pair]->GetCache() != 0;
        // A linked pair reads its even channel: if channels 4 and 5 are linked, both lines show
        // channel 4's assignment.
        const int source = linked ? 2 * (j / 2) : j;
        const CPrmListener& assignment = *m_assignments[static_cast<std::size_t>(source)];
        m_bits[static_cast<std::size_t>(j)] = assignment.GetOfstAddr().IsValid() && assignment.GetCache() != 0;
    }
    RequestRedraw();
}

bool CMeterLVPaneGrpAsgnInfo::IsLit(int channel) const
{
    // Out-of-range channels are never lit.
    return channel >= 0 && channel < m_count && m_bits[static_cast<std::size_t>(channel)];
}

void CMeterLVPaneGrpAsgnInfo::DrawSelf(CHMIGraphPort& port)
{
    port.SetPenColor(m_color);
    port.SetBackColor(GetBackColor());
    for (int j = 0; j < m_count; ++j) {
        if (IsLit(j)) {
            // Lit lines are filled in the map's colour; the others are erased to the background.
            port.FillRect(LineRect(j));
        } else {
            port.EraseRect(LineRect(j));
        }
    }
}

CMeterLVPaneDcaGrpAsgnInfo::CMeterLVPaneDcaGrpAsgnInfo(CDataStream& stream, CHMIPane* parent)
    : CMeterLVPaneGrpAsgnInfo(stream, parent), CTargetChListener(MeterLVBuildContext().target)
{
}

prm::Address CMeterLVPaneDcaGrpAsgnInfo::GetAssignAddress(int channel) const
{
    const CTargetChServer* target = GetServer();
    // Without a DCA target every address is 0, so nothing is bound and the map stays dark.
    if (target == nullptr || target->GetKind() != CTargetCh::kDca) {
        return 0;
    }
    return CTargetCh(GetKind(), channel).GetGroupAssignAddress(CTargetCh::kDca, target->GetIndex(), true);
}
