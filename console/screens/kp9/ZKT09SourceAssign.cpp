/*
 * Runs the KP-9 group-assign matrix, where each source row holds at most one group, stored in one
 * parameter per source as a group index or -1. The kp9_assign helpers resolve addresses, names and
 * patches through the target server and do the toggle. SetZKT09AssignPageCmd loads the first group
 * of the page from the layout stream, and the frame, column heads and line panes copy it when they
 * are constructed, so that command must come before them in the stream. Row and column scroll
 * positions are kept in file-scope memories across openings until ForgetPlaces resets them. The
 * CURRENT ASSIGN pane follows the selected row, and the mix-only button ignores input when the
 * feature is unsupported.
 */
#include "console/screens/kp9/ZKT09SourceAssign.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIPaneScrollList.h"
#include "console/hmi/CHMIStream.h"
#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09Model.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFramePicture.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/params/CPrmRW.h"
#include "console/routing/PBPortNames.h"
#include "console/screens/kp9/ZKT09GroupKit.h"
#include "console/screens/kp9/ZKT09Setup.h"
#include "console/screens/kp9/ZKT09SourceAssignActions.h"

#include <array>
#include <string>

using namespace matrix_grid;

namespace {

// Read only when the panes are constructed; changing it later does not move panes that already
// exist.
constinit std::uint8_t g_pageFirstGroup = 0;
// Handed to the row and column lists so their scroll place outlives a single opening of the page.
constinit SHMIScrollMemory g_rowPlace{};
constinit SHMIScrollMemory g_columnPlace{};

// Stored in a source's assign parameter when the source is in no group.
constexpr int kNoGroup = -1;

// The assignment mark: a filled diamond with a light edge, clear outside.
constexpr int kMarkSize = 14;
// dx and dy are twice the offset from the centre, odd values from -13 to 13, and d is their sum of
// absolute values. Cell (0,0) gives d 26 and is clear, cell (6,6) gives d 2 and is fill 0, and any
// d from 11 to 14 is the edge value 15.
constexpr auto kAssignMark = lcd_picture::MakePicture<kMarkSize, kMarkSize>(false, [](int x, int y) {
    const int dx = 2 * x - (kMarkSize - 1);
    const int dy = 2 * y - (kMarkSize - 1);
    const int d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
    if (d > kMarkSize) return lcd_picture::kClear;
    return d > kMarkSize - 4 ? std::uint8_t{15} : std::uint8_t{0};
});
constexpr SHMIPackedImage kAssignMarkImage{kAssignMark};

// The arrow under the source line of CURRENT ASSIGN: 12 x 9, pointing right.
constexpr auto kArrow = lcd_picture::MakePicture<12, 9>(false, [](int x, int y) {
    // fromMiddle is the distance from row 4. Columns 0..6 draw the shaft on rows 3..5. From column
    // 7 the head narrows: x 7 allows distance 4 (rows 0..8), and x 11 allows only row 4.
    const int fromMiddle = y < 4 ? 4 - y : y - 4;
    if (x < 7) return fromMiddle <= 1 ? std::uint8_t{kLCDColorBrightText} : lcd_picture::kClear;
    return fromMiddle <= 11 - x ? std::uint8_t{kLCDColorBrightText} : lcd_picture::kClear;
});
constexpr SHMIPackedImage kArrowImage{kArrow};

// May return null; every helper below checks it before use.
CTargetZKT09Server* Server() { return GetTargetZKT09Server(); }

// A unit counts as present only when both the port and the unit index are non-negative.
bool HasUnit()
{
    const CTargetZKT09Server* server = Server();
    return server != nullptr && server->GetPort() >= 0 && server->GetUnit() >= 0;
}

// The output patch value of the ZIRA channel that feeds the source.
int SourcePatchCode(int source)
{
    // Without an address the result is patch::kNone, so the name and channel lookups find no port.
    const prm::Address address = kp9_assign::SourcePatchAddress(source);
    return address != prm::kNoAddress ? GetCurrentPrmRW().Get(address) : patch::kNone;
}

CHMIPaneScrollList* FindList(CHMIPane& pane, std::int16_t id)
{
    // Searches from the root pane by id; the result is null if that id is missing or is not a
    // scroll list.
    CHMIPane* root = pane.GetRoot();
    return root != nullptr ? dynamic_cast<CHMIPaneScrollList*>(root->FindById(id)) : nullptr;
}

const CHMITextFont* Font14(bool proportional)
{
    // Proportional requests get font14p and all others font14pl. When no fonts are loaded, UseFont
    // leaves the port's current font alone.
    const SLCDFonts* fonts = GetLCDFonts();
    if (fonts == nullptr) return nullptr;
    return proportional ? static_cast<const CHMITextFont*>(&fonts->font14p) : &fonts->font14pl;
}

void UseFont(CHMIGraphPort& port, bool proportional)
{
    if (const CHMITextFont* font = Font14(proportional)) port.SetFont(*font);
}

// Selects the item in the list; true when the selection moved.
bool MoveSelection(CHMIPaneScrollList& list, std::int32_t item)
{
    // Compares the selection before and after. ButtonDown relies on this so that a tap which only
    // moves the cursor does not also toggle a cell.
    CHMIScrollList& scroll = list.GetScrollList();
    const std::int32_t before = scroll.GetSelected();
    (void)scroll.Select(item);
    scroll.Update();
    return scroll.GetSelected() != before;
}

} // namespace

// ---- the shared parts -------------------------------------------------------------------------

std::uint8_t& kp9_assign::PageFirstGroup() noexcept { return g_pageFirstGroup; }

prm::Address kp9_assign::SourceAssignAddress(int source)
{
    const CTargetZKT09Server* server = Server();
    // The two zeros are passed unchanged to MakeSourceAssignAddress; the address depends only on
    // the source.
    return server != nullptr ? server->MakeSourceAssignAddress(source, 0, 0) : prm::kNoAddress;
}

std::int32_t kp9_assign::SourceGroup(int source)
{
    // The result can be kNoGroup either because there is no unit or the source is out of range, or
    // because the stored value is itself -1.
    if (!HasUnit() || source < 0 || source >= kp9::kSourceCount) return kNoGroup;
    return GetCurZKT09PrmRW().Get(SourceAssignAddress(source));
}

void kp9_assign::ForgetPlaces() noexcept
{
    // Both lists start again from their default place the next time they are built.
    g_rowPlace = SHMIScrollMemory{};
    g_columnPlace = SHMIScrollMemory{};
}

prm::Address kp9_assign::SourcePatchAddress(int source)
{
    const CTargetZKT09Server* server = Server();
    if (server == nullptr || server->GetPort() < 0 || source < 0 || source >= kp9::kSourceCount) return prm::kNoAddress;
    // Each port owns kSourceCount consecutive output patches; port 2, source 3 uses patch 2 *
    // kSourceCount + 3.
    return patch::OutputPatchAddress(kp9::kSourceCount * server->GetPort() + source);
}

std::string kp9_assign::SourceName(int source)
{
    std::string text;
    // A code without an entry (nothing, -1, among them) names nothing.
    (void)GetOutputSourceName(FindPortByKey(SourcePatchCode(source)), text);
    return text;
}

CTargetCh kp9_assign::SourceChannel(int source)
{
    return GetOutputSourceTarget(FindPortByKey(SourcePatchCode(source)));
}

std::string kp9_assign::GroupName(int group)
{
    const CTargetZKT09Server* server = Server();
    if (server == nullptr || !HasUnit() || group < 0 || group >= kp9::kGroupCount) return {};
    // Zero-filled and one byte longer than a name, so a name of full length is still terminated.
    std::array<char, kp9::kGroupNameLength + 1> name{};
    server->GetGroupName(group, name.data());
    return name.data();
}

bool kp9_assign::ToggleCell(int source, int group)
{
    if (!HasUnit() || source < 0 || source >= kp9::kSourceCount || group < 0 || group >= kp9::kGroupCount) {
        return false;
    }
    const prm::Address address = SourceAssignAddress(source);
    CPrmRW& store = GetCurZKT09PrmRW();
    // One value per source makes this a toggle and a move at once. A source in group 3 tapped on
    // group 3 becomes -1, and tapped on group 5 it becomes 5 in a single write. Out-of-range input
    // or no unit returns false without writing.
    return store.SetClamped(address, store.Get(address) == group ? kNoGroup : group);
}

CHMIPane* SetZKT09AssignPageCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // Creates no pane: it only sets the first group that panes built after it will copy.
    g_pageFirstGroup = HMIReadU8(stream);
    return nullptr;
}

void SetZKT09AssignPageCmd::WriteRecord(CHMILayoutBuilder& builder, std::uint8_t firstGroup)
{
    builder.U8(firstGroup);
}

// ---- frame ------------------------------------------------------------------------------------

CLCDCrsZKT09GrpAsgnFrame::CLCDCrsZKT09GrpAsgnFrame(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsMatrixFrame(stream, parent,
                         SMatrixGeometry{kp9_assign::kGridX, kp9_assign::kGridY, kp9_assign::kCellPitch,
                                         kp9_assign::kRowPitch}),
      CTargetZKT09Listener(Server()), m_firstGroup(g_pageFirstGroup)
{
}

void CLCDCrsZKT09GrpAsgnFrame::DrawSelf(CHMIGraphPort& port)
{
    // Draws the corner cell from 3,3 to 89,41 with "GROUP" at the top right, "SOURCE" at the
    // bottom left and a diagonal between them.
    CLCDCrsMatrixFrame::DrawSelf(port);
    SetLCDPaneTextStyle(port);
    port.SetColors(kLCDColorText, kLCDColorHeadingBack);
    port.EraseRectXY(3, 3, 89, 41);
    port.MoveTo(43, 7);
    port.DrawString("GROUP");
    port.MoveTo(6, 29);
    port.DrawString("SOURCE");
    (void)port.SetPenColor(kLCDColorLine);
    port.DrawLine(3, 3, 88, 40);
}

bool CLCDCrsZKT09GrpAsgnFrame::Execute()
{
    const SMatrixPosition rows = GetMatrixPosition(*this, kRowListId);
    const SMatrixPosition columns = GetMatrixPosition(*this, kColumnListId);
    // Both lists must exist and have a selection; the selected row must also be on one of the
    // kVisibleRows lines now shown.
    if (!rows.Exists() || !columns.Exists() || rows.selected < 0 || columns.selected < 0) return false;
    const std::int32_t line = rows.selected - rows.first;
    if (line < 0 || line >= kp9_assign::kVisibleRows) return false;
    // The column is offset by the page's first group: with m_firstGroup 8 and column 2 selected,
    // group index 10 is toggled, shown as 11.
    return kp9_assign::ToggleCell(rows.selected, m_firstGroup + columns.selected);
}

// ---- column heads -----------------------------------------------------------------------------

CLCDPaneZKT09GrpAsgnListH::CLCDPaneZKT09GrpAsgnListH(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneMatrixScrollListH(stream, parent, &g_columnPlace), CTargetZKT09Listener(Server()),
      m_firstGroup(g_pageFirstGroup)
{
    // The pitch and the gap (pitch minus cell width) match GetCellRect in the line panes, so the
    // heads line up over the cells.
    SetRowPitch(kp9_assign::kCellPitch, kp9_assign::kCellPitch - kp9_assign::kCellWidth);
    // Each name listener is pointed at this pane before OnTargetChanged binds them.
    for (CPrmListenerZKT09GrpName& name : m_names) name.SetPane(this);
    OnTargetChanged();
}

void CLCDPaneZKT09GrpAsgnListH::InitColumns()
{
    SetColumns(kp9_assign::kColumns, kp9_assign::kColumns, kp9_assign::kColumns);
}

void CLCDPaneZKT09GrpAsgnListH::OnTargetChanged()
{
    const CTargetZKT09Server* server = Server();
    // Listener i follows the name of group m_firstGroup + i; with no unit every listener is
    // unbound.
    for (int i = 0; i < kp9_assign::kColumns; ++i) {
        CPrmListenerZKT09GrpName& name = m_names[static_cast<std::size_t>(i)];
        if (HasUnit()) {
            (void)name.BindAddress(server->MakeGroupPrmAddress(m_firstGroup + i, 0, 0));
        } else {
            name.Unbind();
        }
    }
    RequestRedraw();
}

void CLCDPaneZKT09GrpAsgnListH::DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    // The cursor column is drawn light; the others get a text-coloured strip from top+20 down,
    // behind the group name.
    const bool cursor = row == GetScrollList().GetSelected();
    port.SetColors(cursor ? kLCDColorTextOnLight : kLCDColorText, cursor ? kLCDColorSelectedBack : kLCDColorInsetBack);
    port.EraseRect(rect);
    if (!cursor) {
        (void)port.SetPenColor(kLCDColorText);
        port.FillRectXY(rect.left, rect.top + 20, rect.right, rect.bottom);
    }
    (void)port.SetPenColor(kLCDColorLine);
    // Separator from top+18 to top+20 between the number and the name. The pen is then left at the
    // centre, top+4, where DrawItem starts.
    port.FillRectXY(rect.left, rect.top + 18, rect.right, rect.top + 20);
    (void)port.SetPenColor(cursor ? kLCDColorTextOnLight : kLCDColorText);
    port.MoveTo((rect.left + rect.right) / 2, rect.top + 4);
}

void CLCDPaneZKT09GrpAsgnListH::DrawItem(CHMIGraphPort& port, std::int32_t row)
{
    // The group number is drawn at the pen position; the name goes 20 pixels lower in inverted
    // colours on the strip drawn by DrawRowBackground.
    UseFont(port, false);
    const SPoint16 at = port.PenPos();
    const int group = m_firstGroup + row;
    port.DrawStringCentered(std::to_string(group + 1).c_str());
    const bool cursor = row == GetScrollList().GetSelected();
    port.SetColors(kLCDColorTextOnLight, cursor ? kLCDColorSelectedBack : kLCDColorText);
    port.MoveTo(at.x, at.y + 20);
    std::array<char, kp9::kGroupNameLength + 1> name{};
    m_names.at(static_cast<std::size_t>(row)).GetName(name.data());
    port.DrawStringCentered(name.data());
}

// ---- row heads --------------------------------------------------------------------------------

CLCDPaneZKT09GrpAsgnListV::CLCDPaneZKT09GrpAsgnListV(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneMatrixScrollListV(stream, parent, &g_rowPlace), CTargetZKT09Listener(Server()),
      CUICenterBusListener(true), m_patches{CPatchWatch(*this), CPatchWatch(*this), CPatchWatch(*this),
                                            CPatchWatch(*this), CPatchWatch(*this), CPatchWatch(*this),
                                            CPatchWatch(*this), CPatchWatch(*this), CPatchWatch(*this),
                                            CPatchWatch(*this)}
{
    // The row count is fixed at kSourceCount, whatever unit is selected.
    for (CPrmListenerChName& name : m_names) name.SetPane(this);
    GetScrollList().SetCount(kp9::kSourceCount);
}

void CLCDPaneZKT09GrpAsgnListV::ReadProperties(CHMIPaneStream& stream)
{
    // Set before the base reads its properties; RefreshRows does nothing until then.
    m_read = true;
    CLCDPaneMatrixScrollListV::ReadProperties(stream);
}

void CLCDPaneZKT09GrpAsgnListV::RefreshRows()
{
    if (!m_read) return;
    const CHMIScrollList& list = GetScrollList();
    bool moved = false;
    // Visible line i shows row first + i. Lines past the row count get an empty target and an
    // unbound patch watch.
    for (int i = 0; i < kp9_assign::kVisibleRows; ++i) {
        const std::int32_t row = list.GetFirst() + i;
        const CTargetCh target = row < list.GetCount() ? kp9_assign::SourceChannel(row) : CTargetCh(CTargetCh::kNone, -1);
        // SetSilent is written first so that it still runs on every line after moved becomes true;
        // putting moved first would cut it short.
        moved = m_names[static_cast<std::size_t>(i)].SetSilent(target.GetKind(), target.GetIndex()) || moved;
        const prm::Address patchAddress = row < list.GetCount() ? kp9_assign::SourcePatchAddress(row) : prm::kNoAddress;
        CPatchWatch& watch = m_patches[static_cast<std::size_t>(i)];
        if (patchAddress == prm::kNoAddress) {
            watch.Unbind();
        } else if (watch.GetAddress() != patchAddress) {
            (void)watch.BindAddress(patchAddress);
        }
    }
    // Redraws only when a name listener reported a change.
    if (moved) RequestRedraw();
}

void CLCDPaneZKT09GrpAsgnListV::OnTargetChanged()
{
    RefreshRows();
    RequestRedraw();
}

void CLCDPaneZKT09GrpAsgnListV::OnCenterBusChanged()
{
    RefreshRows();
    RequestRedraw();
}

void CLCDPaneZKT09GrpAsgnListV::DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    CLCDPaneMatrixScrollListV::DrawRowBackground(port, row, rect);
    const SPortColorSave colours(port);
    (void)port.SetPenColor(kLCDColorLine);
    // Divider from left+23 to left+25 between the number and the name. The pen goes back to the
    // row origin because DrawItem offsets from it.
    port.FillRectXY(rect.left + 23, rect.top, rect.left + 25, rect.bottom);
    port.MoveTo(rect.left, rect.top);
}

void CLCDPaneZKT09GrpAsgnListV::DrawItem(CHMIGraphPort& port, std::int32_t row)
{
    UseFont(port, false);
    const SPoint16 origin = port.PenPos();
    port.MoveTo(origin.x + 11, origin.y + 4);
    // The number is centred at +11 within the 23-pixel column, and the name starts at +28, past
    // the divider.
    port.DrawStringCentered(std::to_string(row + 1).c_str());
    port.MoveTo(origin.x + 28, origin.y + 4);
    port.DrawString(kp9_assign::SourceName(row).c_str());
}

// ---- lines ------------------------------------------------------------------------------------

CLCDPaneZKT09GrpAsgnLine::CLCDPaneZKT09GrpAsgnLine(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneMatrixLineInput(stream, parent, kp9_assign::kColumns), CTargetZKT09Listener(Server()),
      m_firstGroup(g_pageFirstGroup)
{
    SetNotifier(GetZKT09PrmNotifier());
}

CPrmRW& CLCDPaneZKT09GrpAsgnLine::GetStore() { return GetCurZKT09PrmRW(); }

int CLCDPaneZKT09GrpAsgnLine::GetSource()
{
    const SMatrixPosition rows = OwnPosition();
    const SMatrixPosition columns = CrossPosition();
    if (!rows.Exists() || !columns.Exists()) return -1;
    // Line index plus the first visible row; lines past the row count give -1.
    const int source = rows.first + GetLineIndex();
    return source < rows.count ? source : -1;
}

void CLCDPaneZKT09GrpAsgnLine::OnInit()
{
    const int source = GetSource();
    // Lines with no source, or with no unit, are unbound, so ComputeCellStates treats them as
    // kNoGroup.
    if (source >= 0 && HasUnit()) {
        (void)BindAddress(kp9_assign::SourceAssignAddress(source));
    } else {
        Unbind();
    }
}

void CLCDPaneZKT09GrpAsgnLine::ComputeCellStates()
{
    const SMatrixPosition rows = OwnPosition();
    const SMatrixPosition columns = CrossPosition();
    // The cursor row and the cursor column form a cross of on-cursor cells.
    const bool cursorRow = rows.Exists() && rows.selected - rows.first == GetLineIndex();
    const std::int32_t cursorColumn = columns.Exists() ? columns.selected - columns.first : -1;
    const std::int32_t visible = columns.Exists() ? columns.visible : 0;
    const bool bound = GetAddress() != prm::kNoAddress;
    const std::int32_t group = bound ? Read() : kNoGroup;
    for (int i = 0; i < GetCellCount(); ++i) {
        // Cell i stands for group m_firstGroup + i: with a first group of 8 and a stored 10, cell
        // 2 is marked.
        const bool assigned = group == m_firstGroup + i;
        int state = kEmpty;
        if (cursorRow || i == cursorColumn) {
            state = assigned ? kAssignedOnCursor : kOnCursor;
        } else if (i < visible) {
            state = assigned ? kAssigned : kAvailable;
        }
        SetComputedState(i, state);
    }
}

SRect16 CLCDPaneZKT09GrpAsgnLine::GetCellRect(int n) const
{
    // Cell n spans n * pitch to n * pitch + cell width. CellAtPoint divides by the pitch, so a
    // point in the gap belongs to the cell on its left.
    const auto left = static_cast<std::int16_t>(kp9_assign::kCellPitch * n);
    return {left, 0, static_cast<std::int16_t>(left + kp9_assign::kCellWidth), Height()};
}

int CLCDPaneZKT09GrpAsgnLine::CellAtPoint(SPoint16 point) const { return point.x / kp9_assign::kCellPitch; }

void CLCDPaneZKT09GrpAsgnLine::DrawMark(CHMIGraphPort& port, const SRect16& cell)
{
    // Centres the 14 by 14 mark in the cell.
    port.MoveTo(cell.left + (cell.Width() - kMarkSize) / 2, cell.top + (cell.Height() - kMarkSize) / 2);
    port.DrawImage(kAssignMarkImage.bytes.data());
}

bool CLCDPaneZKT09GrpAsgnLine::ButtonDown(int /*button*/, SPoint16 local)
{
    CHMIPaneScrollList* rows = FindList(*this, kRowListId);
    CHMIPaneScrollList* columns = FindList(*this, kColumnListId);
    CHMIPane* root = GetRoot();
    auto* frame = root != nullptr ? dynamic_cast<CLCDCrsMatrixFrame*>(root->FindById(kFrameId)) : nullptr;
    // Returns false only when the lists or the frame cannot be found. Every other tap is consumed.
    if (rows == nullptr || columns == nullptr || frame == nullptr) return false;
    const std::int32_t row = rows->GetScrollList().GetFirst() + GetLineIndex();
    const std::int32_t column = columns->GetScrollList().GetFirst() + CellAtPoint(local);
    // A tap beyond the last row or column does nothing.
    if (row >= rows->GetScrollList().GetCount() || column >= columns->GetScrollList().GetCount()) return true;
    // If the row moves, the column is not tried on the same tap. Reaching a cell in another row
    // and column therefore takes one tap for the row, one for the column and a third to toggle.
    if (MoveSelection(*rows, row) || MoveSelection(*columns, column)) return true;
    (void)frame->Execute();
    return true;
}

// ---- CURRENT ASSIGN ---------------------------------------------------------------------------

CLCDPaneZKT09GrpAsgnSrc::CLCDPaneZKT09GrpAsgnSrc(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CPrmListenerZKT09(static_cast<CHMIPane*>(this)), CTargetZKT09Listener(Server())
{
    SetSize(kWidth, kHeight);
}

void CLCDPaneZKT09GrpAsgnSrc::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    (void)m_rows.AttachToPane(GetRoot(), kRowListId);
    Rebind();
}

int CLCDPaneZKT09GrpAsgnSrc::GetSource()
{
    const SMatrixPosition rows = GetMatrixPosition(*this, kRowListId);
    return rows.Exists() ? rows.selected : -1;
}

void CLCDPaneZKT09GrpAsgnSrc::Rebind()
{
    const int source = GetSource();
    // Binds to the selected source's assign parameter, or unbinds when there is no selection or no
    // unit, then redraws.
    if (source >= 0 && HasUnit()) {
        (void)BindAddress(kp9_assign::SourceAssignAddress(source));
    } else {
        Unbind();
    }
    RequestRedraw();
}

std::string CLCDPaneZKT09GrpAsgnSrc::SourceLine()
{
    const int source = GetSource();
    if (source < 0) return {};
    // Source index 4 gives "SRC5:" followed by its name; no selection gives an empty string.
    return "SRC" + std::to_string(source + 1) + ":" + kp9_assign::SourceName(source);
}

std::string CLCDPaneZKT09GrpAsgnSrc::GroupLine()
{
    // Empty unless bound to a selected source that holds a group.
    const std::int32_t group = GetAddress() != prm::kNoAddress && GetSource() >= 0 ? Read() : kNoGroup;
    if (group == kNoGroup) return {};
    return "GRP" + std::to_string(group + 1) + ":" + kp9_assign::GroupName(group);
}

namespace {

// "SRC 12:NAME": the label, the number right-aligned before the colon, the name.
void DrawAssignLine(CHMIGraphPort& port, int x, int y, const char* label, int number, const std::string& name)
{
    // The number is right-aligned to end at x+41, the colon sits at x+42 and the name starts at
    // x+53; for the group line at x 16 the name starts at 69.
    port.MoveTo(x, y);
    port.DrawString(label);
    port.MoveTo(x + 41, y);
    port.DrawStringRight(std::to_string(number).c_str());
    port.MoveTo(x + 42, y);
    port.DrawString(":");
    port.MoveTo(x + 53, y);
    port.DrawString(name.c_str());
}

} // namespace

void CLCDPaneZKT09GrpAsgnSrc::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorBrightText, kLCDColorInfoBack);
    // The whole pane is cleared first, so with no selected source it stays blank.
    port.EraseRect(GetSizeRect());
    const int source = GetSource();
    if (source < 0) return;
    UseFont(port, true);
    DrawAssignLine(port, 0, 0, "SRC", source + 1, kp9_assign::SourceName(source));
    port.MoveTo(2, 14);
    // The arrow at x 2, y 14 sits left of the group line, which is indented to x 16.
    port.DrawImage(kArrowImage.bytes.data());
    const std::int32_t group = GetAddress() != prm::kNoAddress ? Read() : kNoGroup;
    if (group == kNoGroup) return;
    DrawAssignLine(port, 16, 14, "GRP", group + 1, kp9_assign::GroupName(group));
}

// ---- MIX only Assigned Sources ----------------------------------------------------------------

CLCDCrsMixOnlyAsgnSrcsSelBtn::CLCDCrsMixOnlyAsgnSrcsSelBtn(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsSelBtnBlue(stream, parent), CTargetZKT09Listener(Server()), m_supported(IsZKT09MixOnlySupported())
{
}

// m_supported is read once, at construction. While the feature is unsupported the button shows
// image 0, Press shows the update error on its window and reports the press as handled, and
// Select, Deselect and StepButton do nothing.
int CLCDCrsMixOnlyAsgnSrcsSelBtn::GetImageIndex() { return m_supported ? CLCDCrsSelBtnBlue::GetImageIndex() : 0; }

bool CLCDCrsMixOnlyAsgnSrcsSelBtn::Press()
{
    if (m_supported) return CLCDCrsSelBtnBlue::Press();
    ShowZKT09MixOnlyUpdateError(dynamic_cast<CHMIWindow*>(GetRoot()));
    return true;
}

void CLCDCrsMixOnlyAsgnSrcsSelBtn::Select()
{
    if (m_supported) CLCDCrsSelBtnBlue::Select();
}

void CLCDCrsMixOnlyAsgnSrcsSelBtn::Deselect()
{
    if (m_supported) CLCDCrsSelBtnBlue::Deselect();
}

void CLCDCrsMixOnlyAsgnSrcsSelBtn::StepButton(std::int32_t step, std::int32_t extra)
{
    if (m_supported) CLCDCrsSelBtnBlue::StepButton(step, extra);
}
