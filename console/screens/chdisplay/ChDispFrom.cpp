/*
 * Builds and rebinds the rows of a matrix's FROM page. Each holder pane reads a source bus kind
 * and index from its record. It builds its row layout from a stream with that index set as the
 * send build bus, then binds the row's send bar to the source's send-on and send-point parameters
 * at the selected matrix. Level controls built inside a holder find it through the build context's
 * pane, bind to the source's parameter at the matrix's lead, and carry a lock on the source.
 * Holders and controls both listen to the selected channel and rebind on every target, kind or
 * link change. The background and frame panes draw the MAIN label and the row grid.
 */
#include "console/screens/chdisplay/ChDispFrom.h"

#include "console/params/PrmNumbers.h"
#include "console/screens/chdisplay/ChDispPages.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneValueBar.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUISelectedCh.h"

#include <memory>

namespace {

// The holder a pane being built sits in (the pane itself included).
CChDispPaneMtxFromHolder* EnclosingHolder(CHMIPane* pane)
{
    // The search starts at pane itself. dynamic_cast yields null when no ancestor has the id, or
    // when the one that does is not a holder.
    return dynamic_cast<CChDispPaneMtxFromHolder*>(FindAncestorById(pane, ch_disp::kFromHolderId));
}

CTargetChServer* EnclosingSource()
{
    // Only meaningful while panes are being built: the build context's pane is the parent being
    // filled. Outside a holder this returns null.
    CChDispPaneMtxFromHolder* holder = EnclosingHolder(HMIBuildContext().pane);
    return holder != nullptr ? &holder->GetSource() : nullptr;
}

void BindToSource(CPrmListener& listener, CTargetChServer& source, int param, int sub)
{
    // The parameter and sub-index are resolved against the source bus's own section, then bound at
    // once through BindAndNotify.
    const SPrmOfstAddr ref = source.GetSectionPrmRef(param, sub);
    listener.BindAndNotify(ref.base, ref.cell);
}

} // namespace

int ChDispSelectedMatrix(bool lead)
{
    const CTargetCh* selected = GetSelectedChTarget();
    // With no selection, or with a selection that is not a matrix, the result is 0: the first
    // matrix.
    if (selected == nullptr || selected->GetKind() != CTargetCh::kMtx) return 0;
    // lead asks SendLeadBus for the matrix that receives the send; otherwise the result is the
    // selected matrix's own index.
    return lead ? SendLeadBus(CTargetCh::kMtx, selected->GetIndex()) : selected->GetIndex();
}

// ---- holders -------------------------------------------------------------------------

CChDispPaneMtxFromHolder::CChDispPaneMtxFromHolder(CDataStream& stream, CHMIPane* parent, const CHMILayout* layout)
    : CHMIPane(stream, parent), CTargetChListener(GetSelectedCh()), m_layout(layout)
{
    // The read order (kind, then index) matches WriteRecord, which writes these two bytes after
    // the base record.
    const int kind = HMIReadU8(stream);
    const int index = HMIReadU8(stream);
    (void)m_source.Set(kind, index);
    SetId(ch_disp::kFromHolderId);
    // The id is what EnclosingHolder searches for. The size is fixed at 78 by 41, whatever the
    // record says.
    SetSize(ch_disp::kFromHolderWidth, ch_disp::kFromRowHeight);
}

void CChDispPaneMtxFromHolder::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                           std::uint8_t kind, std::uint8_t index)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.U8(kind).U8(index);
}

void CChDispPaneMtxFromHolder::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    // With no layout, the holder gets no children and m_bar stays null, so BindSendBar does
    // nothing.
    if (m_layout == nullptr) return;
    // Both build buses are set to the source index before building, so the panes built from the
    // layout can read that index.
    SetSendBuildBuses(m_source.GetIndex(), m_source.GetIndex());
    CHMIPaneStream layout(m_layout);
    CHMIPane* row = BuildPanesFromStream(layout, this, nullptr);
    // m_bar is found once, here. Later rebinds reuse it.
    m_bar = row != nullptr ? FindSendBar(*row) : nullptr;
    BindSendBar();
}

void CChDispPaneMtxFromHolder::BindSendBar()
{
    if (m_bar == nullptr) return;
    const int matrix = ChDispSelectedMatrix(false);
    // The bar binds at ChDispSelectedMatrix(false), the matrix's own index. CChDispCtrlPrmMtxFrom
    // binds at the lead (true).
    BindToSource(m_bar->OnListener(), m_source, prm::kMtxSendOn, matrix);
    BindToSource(m_bar->PointListener(), m_source, prm::kMtxSendPoint, matrix);
    // Rebinding alone does not repaint the bar, so a redraw is requested explicitly.
    m_bar->RequestRedraw();
}

CChDispPaneFromAuxHolder::CChDispPaneFromAuxHolder(CDataStream& stream, CHMIPane* parent)
    : CChDispPaneMtxFromHolder(stream, parent, CChDispPages::Get()->FromAuxLayout())
{
}

CChDispPaneFromMainHolder::CChDispPaneFromMainHolder(CDataStream& stream, CHMIPane* parent)
    : CChDispPaneMtxFromHolder(stream, parent, CChDispPages::Get()->FromMainLayout())
{
}

void CChDispPaneFromMainHolder::ReadProperties(CHMIPaneStream& stream)
{
    CChDispPaneMtxFromHolder::ReadProperties(stream);
    CLCDCrsVBarSendH* bar = GetSendBar();
    auto* drawer = bar != nullptr ? dynamic_cast<CChEditSubDispDrawMtxFrom*>(bar->GetAttached()) : nullptr;
    if (drawer == nullptr) return;
    // This runs after the base has built and bound the bar, so the attached drawer exists. kMainC
    // reads "MAIN C"; every other kind reads "MAIN L/R".
    drawer->SetCaption(GetSource().GetKind() == CTargetCh::kMainC ? "MAIN C" : "MAIN L/R");
    // -1 is the bus number passed for the MAIN rows.
    drawer->SetBus(-1);
}

// ---- the send level into the matrix ---------------------------------------------------

CChDispCtrlPrmMtxFrom::CChDispCtrlPrmMtxFrom(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmTargetCh(holder, EnclosingSource(), stream), CTargetChListener(GetSelectedCh())
{
    // The lock watches the source bus through the target server, with channel group 10 and bus
    // group 8.
    AdoptLock(std::make_unique<CUICtrlLockTargetCh>(GetTargetServer(), kChannelGroup, kBusGroup));
    // m_matrix starts at -1, so this first Rebind binds the matrix sub-index unless the lead
    // matrix is itself -1.
    Rebind();
}

CHMIControl* CChDispCtrlPrmMtxFrom::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CChDispCtrlPrmMtxFrom>(stream, holder).release();
}

void CChDispCtrlPrmMtxFrom::WriteRecord(CHMILayoutBuilder& builder, std::uint8_t param)
{
    // The sub-index written is only a placeholder: Rebind replaces it with the matrix.
    builder.U8(param).U8(0);
}

void CChDispCtrlPrmMtxFrom::Rebind()
{
    const int matrix = ChDispSelectedMatrix(true);
    // When the matrix changed, BindParam alone rebinds to the new sub-index and the base Rebind is
    // skipped. Only an unchanged matrix falls through to the base Rebind.
    if (matrix != m_matrix) {
        m_matrix = matrix;
        BindParam(GetParam(), matrix);
        return;
    }
    CUICtrlPrmTargetCh::Rebind();
}

// ---- rows and frames ------------------------------------------------------------------

CChDispPaneFromMainBG::CChDispPaneFromMainBG(CDataStream& stream, CHMIPane* parent)
    : CChEditPaneMtxSendsBG(stream, parent)
{
    // The search starts at the parent, so the background works whether it sits directly in the
    // holder or deeper inside it.
    if (CChDispPaneMtxFromHolder* holder = EnclosingHolder(parent); holder != nullptr) {
        SetNameTarget(holder->GetSource().GetKind(), holder->GetSource().GetIndex());
    }
    // Fixed colours, since UpdateColours never changes them.
    SetColours(kLCDColorText, kLCDColorStripBack);
}

void CChDispPaneFromMainBG::DrawSelf(CHMIGraphPort& port)
{
    CChEditPaneMtxSendsBG::DrawSelf(port);
    SetLCDPaneTextStyle(port);
    port.SetColors(GetPen(), GetBackColor());
    port.MoveTo(9, 5);
    // The label is drawn centred at (9, 5): "C" for a MAIN C source, "L/R" for every other source
    // kind.
    port.DrawStringCentered(GetName().GetKind() == CTargetCh::kMainC ? "C" : "L/R");
}

SRect16 CChDispPaneMtxFromFrm::GetClientRect() const
{
    const SRect16 r = GetSizeRect();
    // The client area begins one pixel inside the frame line that DrawSelf draws, and the right
    // and bottom edges sit on the border inset.
    return {static_cast<std::int16_t>(r.left + kBorder + 1), static_cast<std::int16_t>(r.top + kTitleBand + 1),
            static_cast<std::int16_t>(r.right - kBorder), static_cast<std::int16_t>(r.bottom - kBorder)};
}

void CChDispPaneMtxFromFrm::DrawSelf(CHMIGraphPort& port)
{
    CChDispPaneSendsFrm::DrawSelf(port);
    SRect16 r = GetSizeRect();
    r.left += kBorder;
    r.right -= kBorder;
    r.bottom -= kBorder;
    // top is set absolutely to kTitleBand, not offset from r.top.
    r.top = kTitleBand;
    port.SetPenColor(kLCDColorLine);
    port.FrameRectXY(r.left, r.top, r.right, r.bottom);
    // The centre line splits the framed area into two columns, stopping one pixel short of the
    // bottom line.
    const int centre = (r.left + r.right) / 2;
    port.DrawLine(centre, r.top, centre, r.bottom - 1);
    // Horizontal lines fall every kFromRowPitch (42) pixels, at r.top+42, r.top+84 and so on,
    // while still above r.bottom. The 41-pixel holder rows sit between them.
    for (int y = r.top + ch_disp::kFromRowPitch; y < r.bottom; y += ch_disp::kFromRowPitch) {
        port.DrawLine(r.left, y, r.right - 1, y);
    }
}
