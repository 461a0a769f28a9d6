/*
 * Implements the send screens of the selected channel, where a holder pane builds the blocks of
 * one AUX or MTX bus pair. Before it builds each block, the holder writes the bus being built into
 * file-level variables. The controls, backgrounds and sub-display drawers built inside the block
 * read those variables when they are constructed, so they must be created only during the holder's
 * build. The holder listens to the pair's stereo-link parameter and refreshes on each change: two
 * blocks while the pair is unlinked, one while it is linked. Each refresh binds every block's send
 * bar again to the selected channel's send-on and send-point parameters for its bus.
 */
#include "console/screens/channel/ChEditSends.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneValueBar.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmNumbers.h"
#include "console/surface/CUISelectedCh.h"

#include <memory>

namespace {

// These keep the last values a holder wrote; nothing here resets them between builds.
constinit std::int8_t g_currentBus = 0;
constinit std::int8_t g_secondBus = 0;

constexpr prm::Address kAuxBlock = 0x07000000;
constexpr prm::Address kMtxBlock = 0x11000000;

prm::Address PairLink(prm::Address block, int bus) noexcept
{
    // Clearing bit 0 gives both buses of a pair one address. For example, AUX bus 5 becomes 4,
    // shifted into bits 16 and up (0x40000), which gives 0x07040000 | kStripLink.
    const auto even = static_cast<prm::Address>(bus & ~1);
    return block | even << 16 | static_cast<prm::Address>(prm::kStripLink);
}

void BindSelChPrm(CPrmListener& listener, int param, int sub)
{
    // Without a selected channel the listener is left bound as it was.
    if (CUISelectedCh* selected = GetSelectedCh(); selected != nullptr) {
        const SPrmOfstAddr ref = selected->GetSectionPrmRef(param, sub);
        listener.BindAndNotify(ref.base, ref.cell);
    }
}

} // namespace

CLCDCrsVBarSendH* FindSendBar(CHMIPane& pane)
{
    // Searches depth-first, the pane itself first and then each child's subtree in order. After a
    // match, the null check skips the remaining children even though ForEach still visits them.
    if (auto* bar = dynamic_cast<CLCDCrsVBarSendH*>(&pane); bar != nullptr) {
        return bar;
    }
    CLCDCrsVBarSendH* found = nullptr;
    pane.GetChildren().ForEach([&found](CHMIPane& child) {
        if (found == nullptr) found = FindSendBar(child);
    });
    return found;
}

std::int8_t& SendCurrentBus() noexcept { return g_currentBus; }
std::int8_t& SendSecondBus() noexcept { return g_secondBus; }

prm::Address AuxPairLinkAddress(int bus) noexcept { return PairLink(kAuxBlock, bus); }
prm::Address MtxPairLinkAddress(int bus) noexcept { return PairLink(kMtxBlock, bus); }

int SendLeadBus(int kind, int bus)
{
    const prm::Address link = kind == CTargetCh::kMtx ? MtxPairLinkAddress(bus) : AuxPairLinkAddress(bus);
    // Reads the link at the pair's even bus. For example, AUX bus 3 returns 2 while the 2/3 pair
    // is linked and 3 while it is unlinked. Any kind other than kMtx uses the AUX block.
    return GetCurrentPrmRW().Get(link) != 0 ? (bus & ~1) : bus;
}

// ---- send controls ---------------------------------------------------------------------

CUICtrlPrmSelChAux::CUICtrlPrmSelChAux(CDataStream& stream, CHMICtrlHolder* holder) : CUICtrlPrmSelCh(stream, holder)
{
    // The sub-index is the bus the enclosing holder is building at this moment.
    BindPrm(GetPrmNumber(), SendCurrentBus());
}

CHMIControl* CUICtrlPrmSelChAux::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmSelChAux>(stream, holder).release();
}

CUICtrlPrmSelChSendPan::CUICtrlPrmSelChSendPan(CDataStream& stream, CHMICtrlHolder* holder, int followPrm)
    : CUICtrlPrmSelCh(stream, holder), CTargetChListener(GetSelectedCh()), m_bus(SendCurrentBus()),
      m_pan(GetPrmNumber())
{
    // m_follow watches this bus's pan-follow parameter of the selected channel; each change makes
    // the control rebind.
    BindSelChPrm(m_follow, followPrm, m_bus);
    // This explicit bind is needed because the base constructor's call came before m_pan was set
    // and was skipped.
    BindPrm(m_pan, m_bus);
}

bool CUICtrlPrmSelChSendPan::FollowsChannelPan() const
{
    const CTargetCh* selected = GetSelectedChTarget();
    // Only kCh targets can follow, and the cached follow value decides.
    return selected != nullptr && selected->GetKind() == CTargetCh::kCh && m_follow.GetCache() != 0;
}

void CUICtrlPrmSelChSendPan::BindPrm(std::int32_t /*number*/, std::int32_t /*sub*/)
{
    // Called by the base before this object's fields exist: bind nothing then.
    if (m_pan == 0) {
        return;
    }
    // An input channel that follows edits prm::kStripPan at sub-index 0 in place of the bus's send
    // pan.
    if (FollowsChannelPan()) {
        CUICtrlPrmSelCh::BindPrm(prm::kStripPan, 0);
    } else {
        CUICtrlPrmSelCh::BindPrm(m_pan, m_bus);
    }
}

CHMIControl* CUICtrlPrmSelChAuxPan::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmSelChAuxPan>(stream, holder).release();
}

CHMIControl* CUICtrlPrmSelChMtxPan::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmSelChMtxPan>(stream, holder).release();
}

// ---- holders ---------------------------------------------------------------------------

CChEditPaneBusSendHolder::CChEditPaneBusSendHolder(CDataStream& stream, CHMIPane* parent, int onPrm, int pointPrm)
    : CLCDPanePrmBlkSelCh(stream, parent), m_bus(HMIReadU8(stream)), m_onPrm(onPrm), m_pointPrm(pointPrm)
{
}

void CChEditPaneBusSendHolder::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                           std::int16_t width, std::int16_t height, std::uint8_t bus)
{
    // The block record carries no layout, no script and mask 0, followed by the pair's even bus as
    // a u8.
    CLCDPanePrmBlkChPrm::WriteRecord(builder, x, y, width, height, nullptr, nullptr, 0);
    builder.U8(bus);
}

void CChEditPaneBusSendHolder::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPanePrmBlkSelCh::ReadProperties(stream);
    // Rebinds after the base has read the properties, so the send bars are bound to the current
    // selection.
    Rebind();
}

void CChEditPaneBusSendHolder::Refresh()
{
    CLCDPanePrmBlkSelCh::Refresh();
    // The base refresh may have rebuilt the blocks, so the new send bars are bound afterwards.
    Rebind();
}

bool CChEditPaneBusSendHolder::BuildFromLayoutScript()
{
    // The old blocks are cleared first, so a state with no case leaves both null and Rebind binds
    // nothing.
    m_block1 = nullptr;
    m_block2 = nullptr;
    const int n = m_bus;
    SetSendBuildBuses(n, n);
    // For example, with pair 2 unlinked, block(2, upper) is built with both globals set to 2, then
    // block(3, lower) with both set to 3. With the pair linked, one lower block is built for bus
    // 2, with current 2 and second 3.
    switch (GetStoredMode()) {
    case kUnlinked:
        m_block1 = BuildBusBlock(n, 0);
        SetSendBuildBuses(n + 1, n + 1);
        m_block2 = BuildBusBlock(n + 1, 1);
        break;
    case kLinked:
        PreparePairBlock(n);
        SendSecondBus() = static_cast<std::int8_t>(n + 1);
        m_block1 = BuildBusBlock(n, 1);
        break;
    default:
        break;
    }
    return true;
}

CHMIPane* CChEditPaneBusSendHolder::BuildChildLayout(const CHMILayout* layout)
{
    if (layout == nullptr) {
        return nullptr;
    }
    // Builds the layout's panes as children of this holder and returns the first pane built.
    CHMIPaneStream stream(layout);
    return BuildPanesFromStream(stream, this, nullptr);
}

void CChEditPaneBusSendHolder::Rebind()
{
    BindBlock(m_block1, m_bus);
    // While the pair is linked m_block2 is null, so only the even bus is bound.
    BindBlock(m_block2, m_bus + 1);
}

void CChEditPaneBusSendHolder::BindBlock(CHMIPane* block, int bus)
{
    // A block without a send bar is left unbound.
    CLCDCrsVBarSendH* bar = block != nullptr ? FindSendBar(*block) : nullptr;
    if (bar == nullptr) {
        return;
    }
    BindSelChPrm(bar->OnListener(), m_onPrm, bus);
    BindSelChPrm(bar->PointListener(), m_pointPrm, bus);
}

// Listens to its pair's stereo link, so a link change reaches Refresh through OnValueChanged.
CChEditPaneAuxSendHolder::CChEditPaneAuxSendHolder(CDataStream& stream, CHMIPane* parent)
    : CChEditPaneBusSendHolder(stream, parent, prm::kAuxSendOn, prm::kAuxSendPoint)
{
    (void)BindAddress(AuxPairLinkAddress(GetBus()));
}

CChEditPaneMtxSendHolder::CChEditPaneMtxSendHolder(CDataStream& stream, CHMIPane* parent)
    : CChEditPaneBusSendHolder(stream, parent, prm::kMtxSendOn, prm::kMtxSendPoint)
{
    (void)BindAddress(MtxPairLinkAddress(GetBus()));
}

// ---- backgrounds ----------------------------------------------------------------------

CChEditPaneBusSendsBG::CChEditPaneBusSendsBG(CDataStream& stream, CHMIPane* parent, int kind)
    : CHMIPaneRect(stream, parent)
{
    (void)m_name.SetTarget(kind, SendSecondBus());
}

// Shifts the index from its current value, so two calls add both rows.
void CChEditPaneBusSendsBG::AddRow(int row)
{
    (void)m_name.SetTarget(m_name.GetKind(), m_name.GetIndex() + row);
}

void CChEditPaneBusSendsBG::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(m_pen, m_back);
    port.EraseRect(GetSizeRect());
}

bool CChEditPaneBusSendsBG::UpdateColours()
{
    // The comparison comes before the assignment so that the result tells whether a redraw is
    // needed. The pen goes back to the text colour on every call.
    const bool changed = m_back != m_targetBack;
    m_pen = kLCDColorText;
    m_back = m_targetBack;
    return changed;
}

void CChEditPaneBusSendsBG::OnSelAuxChanged()
{
    // Redraws only when the back colour changed.
    if (UpdateColours()) {
        RequestRedraw();
    }
}

namespace {

int SelectedBusOfKind(int kind)
{
    const CUISelectedAux* aux = GetSelectedAux();
    // Returns -1 when no send bus is selected or when the selected bus is of another kind, so it
    // matches no bus index.
    return aux != nullptr && aux->GetBus().GetKind() == kind ? aux->GetBus().GetIndex() : -1;
}

} // namespace

int CChEditPaneAuxSendsBG::SelectedBusIndex() const { return SelectedBusOfKind(CTargetCh::kAux); }
int CChEditPaneMtxSendsBG::SelectedBusIndex() const { return SelectedBusOfKind(CTargetCh::kMtx); }

// ---- sub-display drawers -------------------------------------------------------------

std::string CChEditSubDispDrawBus::GetNameText() const
{
    // For example, target CH5, label AUX, 0-based bus 2 and caption LEVEL give "CH5 AUX3 LEVEL".
    // An invalid target drops the name and its space, and bus -1 drops the number.
    std::string text;
    if (const CTargetCh* target = GetTarget(); target != nullptr && target->IsValid()) {
        text = target->GetName() + ' ';
    }
    text += m_label != nullptr ? m_label : "";
    if (m_bus >= 0) {
        text += std::to_string(m_bus + 1);
    }
    if (const char* caption = GetCaption(); caption != nullptr) {
        text += ' ';
        text += caption;
    }
    return text;
}

void CChEditSubDispDrawBus::DrawName(CHMIGraphPort& port)
{
    const std::string text = GetNameText();
    port.DrawString(text.c_str());
}

// Each drawer takes SendCurrentBus (SendSecondBus for FROM) when it is constructed, so Make must
// run while a holder is building the block.
CLCDCursorAttachment* CChEditSubDispDrawAux::Make() { return std::make_unique<CChEditSubDispDrawAux>().release(); }
CLCDCursorAttachment* CChEditSubDispDrawMtx::Make() { return std::make_unique<CChEditSubDispDrawMtx>().release(); }
CLCDCursorAttachment* CChEditSubDispDrawMtxFrom::Make()
{
    return std::make_unique<CChEditSubDispDrawMtxFrom>().release();
}
