/*
 * Gives the LCD list widgets their drawing and behaviour. A list binds its scroll bar by finding
 * the bar's id under its root pane and attaching it to its scroll list. Each row is painted in the
 * list colours, and the pen is left at the text origin for DrawItem. The cursor list is enabled
 * only while it has rows, and it turns cursor, step and ENTER keys into selection moves. The
 * data-tree list takes its rows from the CDataTree node selected in a master list. It re-binds
 * when that node changes and delays redraws through a counter that its own Draw does not re-arm.
 */
#include "console/lcd/CLCDPaneScrollList.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CLCDMsgIcons.h"
#include "console/lcd/CLCDPalette.h"
#include "console/runtime/CDataTree.h"

namespace {

// The pane's size with one dimension forced.
void ForceThickness(CHMIPane& pane, bool vertical)
{
    // Keeps the top-left corner and sets the width (vertical) or the height to the bar thickness;
    // for example, a vertical bar at left 600 gets right 619.
    const SRect16 rect = pane.GetRect();
    pane.SetRect({rect.left, rect.top,
                  vertical ? static_cast<std::int16_t>(rect.left + CLCDPaneScrollBar::kBarThickness) : rect.right,
                  vertical ? rect.bottom : static_cast<std::int16_t>(rect.top + CLCDPaneScrollBar::kBarThickness)});
}

} // namespace

void BindLCDScrollBar(CHMIPaneScrollList& list, std::int16_t barId)
{
    // An id of -1 means no bar. An id that is not found, or that names a pane which is not a
    // scroll bar, is ignored too.
    if (barId == -1) {
        return;
    }
    auto* bar = dynamic_cast<CHMIPaneScrollBar*>(list.GetRoot()->FindById(barId));
    if (bar == nullptr) {
        return;
    }
    bar->Attach(&list.GetScrollList());
    // Refreshed at once so the thumb matches the list's current state without waiting for a
    // scroll.
    bar->RefreshFromList();
}

void PaintLCDListRow(CHMIGraphPort& port, const SRect16& rect, bool selected, int selectedBack)
{
    // Fills the row in the selected or the normal back colour, then sets the text pen of the same
    // state and moves it to (kTextX, kTextY).
    port.SetPattern(kFillSolid);
    (void)port.SetPenColor(selected ? selectedBack : lcd_list::kBack);
    port.FillRect(rect);
    SetLCDPaneTextStyle(port);
    (void)port.SetPenColor(selected ? lcd_list::kSelectedPen : lcd_list::kPen);
    port.MoveTo(lcd_list::kTextX, lcd_list::kTextY);
}

// ---- scroll bars -------------------------------------------------------------------------

CLCDPaneScrollBar::CLCDPaneScrollBar(CDataStream& stream, CHMIPane* parent, bool vertical)
    : CHMIPaneScrollBar(stream, parent, vertical)
{
}

void CLCDPaneScrollBar::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPaneScrollBar::ReadProperties(stream);
    SRect16 track = GetSizeRect();
    // Example: a 19 x 100 bar gives a 15 x 96 track. A bar 4 pixels or less across insets to
    // empty, and then the whole pane is the track.
    InsetRect16(track, 2, 2);
    SetTrackRect(track.IsEmpty() ? GetSizeRect() : track);
}

SRect16 CLCDPaneScrollBar::GetThumbRect(std::int32_t pos)
{
    SRect16 thumb = GetTrackRect();
    // pos is the thumb's offset along the track. The thumb is kThumbLength long and as wide as the
    // track. Example: track top 2 and pos 30 give a vertical thumb from 32 to 47.
    if (IsVertical()) {
        thumb.top = static_cast<std::int16_t>(thumb.top + pos);
        thumb.bottom = static_cast<std::int16_t>(thumb.top + kThumbLength);
    } else {
        thumb.left = static_cast<std::int16_t>(thumb.left + pos);
        thumb.right = static_cast<std::int16_t>(thumb.left + kThumbLength);
    }
    return thumb;
}

void CLCDPaneScrollBar::DrawSelf(CHMIGraphPort& port)
{
    if (const CLCDFrameDraw* frame = LCDPaneFrameDrawer(ELCDPaneFrameStyle::kBlueS); frame != nullptr) {
        frame->Draw(port, GetSizeRect());
    }
    port.SetPattern(kFillSolid);
    (void)port.SetPenColor(kBackColor);
    port.FillRect(GetTrackRect());
    const std::int32_t pos = GetThumbPos();
    // A negative position means no thumb; only the frame and the empty track are drawn.
    if (pos < 0) {
        return;
    }
    const SRect16 thumb = GetThumbRect(pos);
    // The thumb image is drawn in the thumb colour with no second colour, from the thumb's
    // top-left corner.
    port.SetColors(kThumbColor, kLCDColorNone);
    port.MoveTo(thumb.left, thumb.top);
    port.DrawImage(LCDScrollThumbImage().bytes.data());
}

CLCDPaneScrollBarVwF::CLCDPaneScrollBarVwF(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneScrollBar(stream, parent, true)
{
    // The record's width is replaced by 19 after the base has read it. The fixed id is the default
    // bar id that lists look up.
    ForceThickness(*this, true);
    SetId(kId);
}

CLCDPaneScrollBarHwF::CLCDPaneScrollBarHwF(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneScrollBar(stream, parent, false)
{
    ForceThickness(*this, false);
    SetId(kId);
}

// ---- the list cursor ---------------------------------------------------------------------

CLCDCrsScrollListV::CLCDCrsScrollListV(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneScrollListV(stream, parent), CLCDListCursor(this)
{
    HMIBuildContext().pane = this;
}

CLCDCrsScrollListV::~CLCDCrsScrollListV()
{
    CHMICursor::Detach();
}

void CLCDCrsScrollListV::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneScrollListV::ReadProperties(stream);
    RefreshEnabled();
}

void CLCDCrsScrollListV::RefreshEnabled()
{
    // Enabled exactly while the list has at least one row.
    SetEnabled(GetScrollList().GetCount() > 0);
}

void CLCDCrsScrollListV::OnUpdate()
{
    CLCDPaneScrollListV::OnUpdate();
    RefreshEnabled();
}

int CLCDCrsScrollListV::GetSelectedBack()
{
    const CHMICrsGroup* group = GetGroup();
    // Uses the focused colour only when this list is its group's focused cursor. Without a group
    // it uses the unfocused colour.
    const bool focused = group != nullptr && group->GetFocused() == static_cast<CHMICursor*>(this);
    return focused ? lcd_list::kSelectedBack : lcd_list::kSelectedBackUnfocused;
}

bool CLCDCrsScrollListV::SelectRowAtPoint(SPoint16 point)
{
    if (!CLCDPaneScrollListV::SelectRowAtPoint(point)) {
        return false;
    }
    // A click that selects a row also moves the cursor focus here; a click on no row changes
    // nothing.
    FocusWidgetCursor(this);
    return true;
}

bool CLCDCrsScrollListV::OnCursorKey(std::int32_t key)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    if (keys == nullptr) {
        return false;
    }
    int direction = 0;
    if (keys->GetCursorDirection(key, direction)) {
        // Up and down go to the list's own key handling first. Only if that refuses is the key
        // repeat stopped and the focus moved. Other directions move the focus straight away.
        if (direction == kUp || direction == kDown) {
            if (HandleKey(key)) {
                return true;
            }
            keys->StopRepeat();
        }
        return CHMICursor::Move(direction);
    }
    std::int32_t step = 0;
    if (keys->GetStepDirection(key, step)) {
        return StepValue(step, 0);
    }
    if (keys->IsEnterKey(key)) {
        (void)ActivateRow(GetScrollList().GetSelected());
        return true;
    }
    return false;
}

bool CLCDCrsScrollListV::StepValue(std::int32_t step, std::int32_t extra)
{
    // Only a plain step is handled; a nonzero extra leaves the key unused. Example: step 1 from
    // row 5 selects row 4.
    if (extra != 0) {
        return false;
    }
    (void)GetScrollList().Select(GetScrollList().GetSelected() - step);
    return true;
}

// ---- the data-tree list ------------------------------------------------------------------

CLCDCrsScrollDTree::CLCDCrsScrollDTree(CDataStream& stream, CHMIPane* parent) : CLCDCrsScrollListV(stream, parent)
{
    // The master listener reports to this list, so changes in the master list arrive in
    // OnScrollNotify.
    m_master.SetNotify(this);
}

CLCDCrsScrollDTree::~CLCDCrsScrollDTree()
{
    // The delayed draw is halted and the master detached, so neither calls into this list after it
    // is destroyed.
    m_delay.Halt();
    m_master.Attach(nullptr);
}

void CLCDCrsScrollDTree::SetTree(CDataTree* tree)
{
    m_tree = tree;
    CHMIScrollList& list = GetScrollList();
    // A null tree leaves the list with no rows.
    list.SetCount(tree != nullptr ? tree->GetChildCount() : 0);
    // This runs only when Select(0) fails and nothing stays selected. An earlier selection that is
    // still valid is kept.
    if (!list.Select(0) && list.GetSelected() < 0 && list.GetCount() > 0) {
        // Row 0 refused: the first row that may be selected.
        (void)list.SelectNext(1);
    }
    RefreshEnabled();
    RequestRedraw();
}

void CLCDCrsScrollDTree::RequestRedraw()
{
    // A request made while Draw runs is dropped. Otherwise the delay is armed, and a burst of
    // requests gives one draw.
    if (!m_drawing) {
        m_delay.Arm();
    }
}

void CLCDCrsScrollDTree::Draw()
{
    // The flag brackets the base draw, so redraw requests made by the drawing itself are ignored.
    m_drawing = true;
    CLCDCrsScrollListV::Draw();
    m_drawing = false;
}

void CLCDCrsScrollDTree::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsScrollListV::ReadProperties(stream);
    FollowMaster();
}

void CLCDCrsScrollDTree::OnUpdate()
{
    CLCDCrsScrollListV::OnUpdate();
    // After each update, the enabled state and the bound tree are checked again against the
    // master.
    FollowMaster();
}

void CLCDCrsScrollDTree::OnScrollNotify(CHMIScrollList& /*list*/)
{
    FollowMaster();
}

void CLCDCrsScrollDTree::FollowMaster()
{
    RefreshEnabled();
    CHMIScrollList* master = m_master.GetList();
    if (master == nullptr) {
        return;
    }
    SHMIScrollRecord record;
    // The master's record names its selected item, which is taken as a CDataTree node; a master
    // list must therefore carry data-tree nodes in its records.
    master->FillScrollRecord(record);
    auto* node = static_cast<CDataTree*>(record.item);
    // For the same node there is no rebind, so this list's selection is kept.
    if (node != m_tree) {
        SetTree(node);
    }
}

void CLCDCrsScrollDTree::AdjustScrollRecord(SHMIScrollRecord& record)
{
    // With no tree or no selection, the record stays as the base filled it.
    if (m_tree == nullptr || record.selected < 0) {
        return;
    }
    // The row goes through MapIndex before the child lookup, as in DrawItem, so the record's item
    // and the drawn text name the same child.
    record.item = m_tree->GetChild(m_tree->MapIndex(record.selected));
}

void CLCDCrsScrollDTree::DrawItem(CHMIGraphPort& port, std::int32_t row)
{
    if (m_tree == nullptr) {
        return;
    }
    // A child without text leaves only the painted row background.
    if (const char* name = m_tree->GetChildText(m_tree->MapIndex(row)); name != nullptr) {
        port.DrawString(name);
    }
}
