/*
 * Runs the KP-9 MANAGER screen. This covers a table of page getters through which other screens
 * offer their windows, the manager popup, and the unit list with its number, icon, name, memory,
 * SAFE and MUTE columns. It also covers the port and unit-count texts, the engineer's monitor
 * panes, and the soft keys that switch all units or set the engineer's monitor. The unit list
 * follows the target server in both directions: its selection is passed to the server, and server
 * changes move the selection, with m_passing stopping the echo. Each visible row holds listeners
 * bound to its unit, rebound after a scroll or a refresh. The list places are kept in file statics
 * between openings.
 */
#include "console/screens/kp9/ZKT09Manager.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIUniWindow.h"
#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/params/CPrmRW.h"
#include "console/surface/CUICtrlPrm.h"
#include "console/surface/CUIPopupChannelKeys.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

using S = std::int16_t;

// One getter per page, all null at start. A page whose screens are not alive yields no layout.
constinit std::array<ZKT09PageLayoutGetter, static_cast<std::size_t>(EZKT09Page::kCount)> g_pages{};

// Where the MANAGER's list comes back to when it opens again: its first
// visible row and its cursor column.
struct SManagerListMemory {
    std::int16_t first = 0;
    std::uint8_t column = kp9::kColName;
};
// The default place is the top row, with the cursor in the name column.
constinit SManagerListMemory g_managerList{};
// The one-line list keeps its cursor column only.
constinit std::uint8_t g_oneLineColumn = kp9::kColName;

// Pixel spans of the columns inside a row (right edge exclusive).
struct SSpan {
    int left;
    int right;
};
// Indexed by column. The icon span (53 to 95) lies in the gap between 37 and 113 and is not a
// column, so a click there is handled by the icon test in ButtonDown.
constexpr std::array<SSpan, kp9::kColumns> kColumnSpans{{{1, 37}, {113, 205}, {205, 254}, {254, 303}, {303, 352}}};
constexpr SSpan kIconSpan{53, 95};
// One vertical grid line at each column border. The row's right edge is drawn separately.
constexpr std::array<int, 6> kGridX{0, 36, 112, 204, 253, 302};
constexpr int kCursorTop = 6;
constexpr int kCursorBottom = 24;
constexpr int kTextY = 9;
constexpr int kIconX = 53;
constexpr int kIconY = 1;
constexpr int kIconRows = 26;
constexpr int kMarkSize = 9;

// The mark of a switched-on SAFE or MUTE cell.
void DrawMark(CHMIGraphPort& port, int x, int y) { port.FillRectXY(x, y + 1, x + kMarkSize, y + 1 + kMarkSize); }

CPrmRW& Store() { return GetCurZKT09PrmRW(); }


} // namespace

// ---- pages -----------------------------------------------------------------------------------

void SetZKT09PageLayout(EZKT09Page page, ZKT09PageLayoutGetter getter) noexcept
{
    // Out-of-range pages are ignored, and a null getter withdraws the page.
    if (page < EZKT09Page::kCount) g_pages[static_cast<std::size_t>(page)] = getter;
}

const CHMILayout* GetZKT09PageLayout(EZKT09Page page)
{
    if (page >= EZKT09Page::kCount) return nullptr;
    const ZKT09PageLayoutGetter getter = g_pages[static_cast<std::size_t>(page)];
    return getter != nullptr ? getter() : nullptr;
}

bool OpenZKT09Page(EZKT09Page page, CHMIWindow* opener)
{
    const CHMILayout* layout = GetZKT09PageLayout(page);
    if (layout == nullptr) return false;
    // Fails when no getter is set or the getter gives no layout; otherwise the result of Open is
    // returned.
    CHMIUniWindow window(layout);
    return window.Open(opener, 0);
}

// ---- the window ------------------------------------------------------------------------------

CHMIPane* CLCDWinPopupZKT09Manager::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // Built fully before ownership passes to the caller as a raw pointer.
    auto window = std::make_unique<CLCDWinPopupZKT09Manager>(stream);
    window->Build();
    return window.release();
}

bool CLCDWinPopupZKT09Manager::OnKeyDown(std::int32_t key)
{
    // A key the popup itself does not take may still close it if it is a channel key.
    return CLCDWindowPopup::OnKeyDown(key) || ClosePopupOnChannelKey(this, key);
}

// ---- the unit list ---------------------------------------------------------------------------

CLCDCrsZKT09ListBase::CLCDCrsZKT09ListBase(CDataStream& stream, CHMIPane* parent, int rows, int firstColumn,
                                           std::int16_t* firstMemory, std::uint8_t* columnMemory)
    : CLCDCrsScrollListV(stream, parent), CTargetZKT09Listener(GetTargetZKT09Server()), CUIZIRAStatusListener(this),
      m_firstMemory(firstMemory), m_columnMemory(columnMemory), m_firstColumn(firstColumn)
{
    SetRowPitch(kp9::kRowHeight, 0);
    // A row shows its unit, the selection and the cursor column: a step of the
    // selection redraws the row it leaves and the row it reaches.
    SetRedrawsChangedRows(true);
    // There is one listener set per visible row, not per unit. RowListeners maps a row to its set
    // by its distance from the first visible row.
    for (int i = 0; i < rows; ++i) m_rows.push_back(std::make_unique<SRowListeners>(this));
    m_engMon.BindAddress(kp9::kEngMonUnit);
}

CLCDCrsZKT09ListBase::~CLCDCrsZKT09ListBase()
{
    // The column and the first visible row are written back on close, so the next opening starts
    // where this one ended.
    if (m_columnMemory != nullptr) *m_columnMemory = static_cast<std::uint8_t>(m_column);
    if (m_firstMemory != nullptr) *m_firstMemory = static_cast<std::int16_t>(GetScrollList().GetFirst());
}

void CLCDCrsZKT09ListBase::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsScrollListV::ReadProperties(stream);
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    // A negative port from the server falls back to port 0.
    m_port = server != nullptr ? std::max(server->GetPort(), 0) : 0;
    GetScrollList().SetCount(CTargetZKT09List(m_port).GetCount());
    // A remembered column is used only if it lies within this list's columns.
    if (m_columnMemory != nullptr && *m_columnMemory >= m_firstColumn && *m_columnMemory < kp9::kColumns) {
        m_column = *m_columnMemory;
    }
    if (m_firstMemory != nullptr) (void)GetScrollList().SetFirst(*m_firstMemory);
    // Set before the first selection, so from here on OnUpdate passes selections to the server.
    m_built = true;
    // The selection is settled after the remembered first row, and the rows are bound to the units
    // then visible.
    SelectTargetRow();
    RebindRows();
    RequestRedraw();
    RefreshEnabled();
}

int CLCDCrsZKT09ListBase::UnitAtRow(int row) const
{
    // Gives -1 for rows past the port's unit count. Drawing and key handling treat such a row as
    // empty.
    return row >= 0 && row < CTargetZKT09List(m_port).GetCount() ? CTargetZKT09List(m_port).GetUnitAt(row) : -1;
}

// The selected unit's row; the engineer's monitor compared on port B only,
// where it is hidden, so that an A unit with that id keeps its row.
void CLCDCrsZKT09ListBase::SelectTargetRow()
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    if (server == nullptr) return;
    const CTargetZKT09List list(m_port);
    const bool monitor = m_port == kp9::kPortB && server->GetUnit() == GetZKT09EngMonUnit();
    // The monitor unit on port B selects row 0.
    int row = 0;
    if (!monitor) {
        row = list.GetRowOf(server->GetUnit());
        if (row < 0) return;
    }
    // If Select reports false, the row's unit is passed to the server at once.
    if (!GetScrollList().Select(row)) PassSelectionToServer();
}

void CLCDCrsZKT09ListBase::PassSelectionToServer()
{
    CTargetZKT09Server* server = GetTargetZKT09Server();
    const int unit = UnitAtRow(GetScrollList().GetSelected());
    // m_passing prevents re-entry: the server's change notice reaches OnTargetChanged, which
    // returns at once while the flag is set.
    if (server == nullptr || unit < 0 || m_passing) return;
    m_passing = true;
    // A selection on the other port changes port and unit in one call. On the same port, only the
    // unit changes.
    if (server->GetPort() != m_port) {
        (void)server->SetPortAndUnit(m_port, unit);
    } else {
        (void)server->SetUnit(unit);
    }
    m_passing = false;
}

CLCDCrsZKT09ListBase::SRowListeners* CLCDCrsZKT09ListBase::RowListeners(int row)
{
    // For example, with first row 10, row 12 uses set 2. Rows before the first or beyond the last
    // set get null.
    const int index = row - GetScrollList().GetFirst();
    return index >= 0 && index < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(index)].get()
                                                                 : nullptr;
}

void CLCDCrsZKT09ListBase::RebindRows()
{
    const int first = GetScrollList().GetFirst();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        SRowListeners& r = *m_rows[i];
        const int unit = UnitAtRow(first + static_cast<int>(i));
        // Rows past the last unit are unbound, so a shorter list leaves no listener on a unit that
        // has gone.
        if (unit < 0) {
            r.name.Unbind();
            r.memory.Unbind();
            r.safe.Unbind();
            r.mute.Unbind();
            continue;
        }
        (void)r.name.BindAddress(ZKT09OnUnit(kp9::kUnitName, m_port, unit));
        (void)r.memory.BindAddress(ZKT09OnUnit(kp9::kCurrentMemory, m_port, unit));
        (void)r.safe.BindAddress(ZKT09OnUnit(kp9::kMemorySafe, m_port, unit));
        (void)r.mute.BindAddress(ZKT09OnUnit(kp9::kMute, m_port, unit));
    }
    // Kept so that OnUpdate can detect a scroll and rebind only when one happens.
    m_boundFirst = first;
}

void CLCDCrsZKT09ListBase::Refresh()
{
    // After the unit list changes, the count is reloaded and the server's unit is selected. If
    // that unit is no longer listed, SelectTargetRow leaves the selection as it is, and the unit
    // now on that row is passed back to the server.
    GetScrollList().SetCount(CTargetZKT09List(m_port).GetCount());
    SelectTargetRow();
    PassSelectionToServer();
    RebindRows();
    RequestRedraw();
    RefreshEnabled();
}

void CLCDCrsZKT09ListBase::OnUpdate()
{
    // The rows' listeners follow a scroll before the rows are drawn; the
    // units of the rows change only by a refresh, which binds them anew.
    if (m_built && GetScrollList().GetFirst() != m_boundFirst) RebindRows();
    CLCDCrsScrollListV::OnUpdate();
    // Before ReadProperties nothing is passed, so the list's default selection does not change the
    // server while the pane is being built.
    if (!m_built) return;
    PassSelectionToServer();
}

void CLCDCrsZKT09ListBase::OnTargetChanged()
{
    // Ignores the echo of this list's own selection.
    if (m_passing) return;
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    if (server == nullptr) return;
    if (server->GetPort() != m_port) {
        // A port change on the server resizes the list to that port's units before the row is
        // looked up.
        m_port = std::max(server->GetPort(), 0);
        GetScrollList().SetCount(CTargetZKT09List(m_port).GetCount());
    }
    const int row = CTargetZKT09List(m_port).GetRowOf(server->GetUnit());
    (void)GetScrollList().Select(std::max(row, 0));
    RebindRows();
    RequestRedraw();
    RefreshEnabled();
}

void CLCDCrsZKT09ListBase::OnZiraRefresh() { Refresh(); }

void CLCDCrsZKT09ListBase::OnZiraPortChanged(std::int32_t port)
{
    // Only a change on this list's own port reloads it.
    if (port == m_port) Refresh();
}

bool CLCDCrsZKT09ListBase::SetColumn(int column)
{
    // Rejects columns before this list's first, past the last, or equal to the current one. A
    // false return lets OnCursorKey move the cursor out of the pane instead.
    if (column < m_firstColumn || column >= kp9::kColumns || column == m_column) return false;
    m_column = column;
    RequestRedraw();
    return true;
}

void CLCDCrsZKT09ListBase::DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    SetLCDPaneTextStyle(port);
    port.SetColors(kLCDColorListBack, kLCDColorListBack);
    port.FillRect(rect);
    // The cursor box covers only the current column of the selected row, from y 6 to y 24 within
    // the row.
    if (GetScrollList().GetCount() > 0 && row == GetScrollList().GetSelected()) {
        const SSpan span = kColumnSpans[static_cast<std::size_t>(m_column)];
        port.SetColors(static_cast<std::uint8_t>(GetSelectedBack()), kLCDColorListBack);
        port.FillRectXY(rect.left + span.left, rect.top + kCursorTop, rect.left + span.right, rect.top + kCursorBottom);
    }
    port.SetColors(kLCDColorGrid, kLCDColorListBack);
    for (const int x : kGridX) DrawZKT09VLine(port, rect.left + x, rect.top, rect.bottom);
    DrawZKT09VLine(port, rect.right - 1, rect.top, rect.bottom);
    port.FillRectXY(rect.left, rect.bottom - 1, rect.right, rect.bottom);
}

void CLCDCrsZKT09ListBase::DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    const int unit = UnitAtRow(row);
    SRowListeners* r = RowListeners(row);
    if (unit < 0 || r == nullptr) return;
    const bool selected = row == GetScrollList().GetSelected();
    // The cursor cell draws colour 0 on the selection background; every other cell draws text
    // colour on the list background.
    const auto cell = [&](int column) {
        const bool cursor = selected && column == m_column;
        port.SetColors(
            cursor ? 0 : kLCDColorText, static_cast<std::uint8_t>(cursor ? GetSelectedBack() : kLCDColorListBack));
    };
    const int l = rect.left;
    const int t = rect.top;
    cell(kp9::kColNumber);
    // Row indexes from 99 upwards start 4 pixels further left to fit the wider text.
    DrawZKT09Text(port, l + (row < 99 ? 11 : 7), t + kTextY, ZKT09ListNumberText(row));
    if (const CZKT09Screens* screens = CZKT09Screens::Get(); screens != nullptr) {
        port.MoveTo(l + kIconX, t + kIconY);
        // An unmuted unit draws the first 26 rows of the icon strip, and a muted unit draws the
        // next 26.
        port.DrawImageRows(screens->UnitIcon().bytes.data(), r->mute.Read() == 0 ? 0 : kIconRows, kIconRows);
    }
    cell(kp9::kColName);
    DrawZKT09Text(port, l + 122, t + kTextY, ZKT09NameText(r->name));
    cell(kp9::kColMemory);
    // While offline the memory number is unknown and shows as dashes.
    if (!IsZKT09LinkOnline()) {
        DrawZKT09Text(port, l + 219, t + kTextY, "---");
    } else {
        // The stored memory counts from 0. The one-based number only chooses the x position: a
        // stored 99 gives 100, which is drawn from x 216, but the text is still made from 99.
        const int number = r->memory.Read() + 1;
        DrawZKT09Text(port, l + (number < 100 ? 220 : 216), t + kTextY, ZKT09ListNumberText(number - 1));
    }
    cell(kp9::kColSafe);
    if (r->safe.Read() != 0) DrawMark(port, l + 273, t + kTextY);
    cell(kp9::kColMute);
    if (r->mute.Read() != 0) DrawMark(port, l + 322, t + kTextY);
}

bool CLCDCrsZKT09ListBase::ToggleOnRow(prm::Address address)
{
    const int unit = UnitAtRow(GetScrollList().GetSelected());
    if (unit < 0) return false;
    const prm::Address at = ZKT09OnUnit(address, m_port, unit);
    (void)Store().SetClamped(at, Store().Get(at) == 0 ? 1 : 0);
    return true;
}

bool CLCDCrsZKT09ListBase::ActivateRow(std::int32_t row)
{
    if (UnitAtRow(row) < 0) return false;
    const int count = CTargetZKT09List(m_port).GetCount();
    if (m_column == kp9::kColNumber) {
        // The number column opens ARRANGE UNIT only when there are at least two units. With fewer,
        // the key is still taken.
        if (count >= 2) (void)OpenZKT09Page(EZKT09Page::kArrangeUnit, dynamic_cast<CHMIWindow*>(GetRoot()));
        return true;
    }
    // Every other column needs the link online. While offline the key is left unhandled.
    if (!IsZKT09LinkOnline()) return false;
    switch (m_column) {
    case kp9::kColName: (void)OpenZKT09Page(EZKT09Page::kUnitNameEdit, dynamic_cast<CHMIWindow*>(GetRoot())); return true;
    case kp9::kColMemory: (void)OpenZKT09Page(EZKT09Page::kMemory, dynamic_cast<CHMIWindow*>(GetRoot())); return true;
    case kp9::kColSafe: return ToggleOnRow(kp9::kMemorySafe);
    // The default case is the MUTE column, the last one.
    default: return ToggleOnRow(kp9::kMute);
    }
}

bool CLCDCrsZKT09ListBase::OnCursorKey(std::int32_t key)
{
    // A key the list stepper takes ends here. Otherwise left and right change the column, and at
    // the outer columns they hand the cursor on.
    if (StepZKT09ListKey(GetScrollList(), key)) return true;
    CHMIKeyManager* keys = GetCurrentKeyManager();
    int direction = 0;
    if (keys != nullptr && keys->GetCursorDirection(key, direction) &&
        (direction == CHMICursor::kLeft || direction == CHMICursor::kRight)) {
        if (SetColumn(m_column + (direction == CHMICursor::kLeft ? -1 : 1))) return true;
        return CHMICursor::Move(direction);
    }
    if (keys != nullptr && keys->IsEnterKey(key)) return ActivateRow(GetScrollList().GetSelected());
    return CLCDCrsScrollListV::OnCursorKey(key);
}

int CLCDCrsZKT09ListBase::ColumnAt(int x) const
{
    for (int c = 0; c < kp9::kColumns; ++c) {
        const SSpan span = kColumnSpans[static_cast<std::size_t>(c)];
        if (x >= span.left && x < span.right) return c;
    }
    return -1;
}

bool CLCDCrsZKT09ListBase::ButtonDown(int /*button*/, SPoint16 local)
{
    const int row = RowAtPoint(local);
    // Clicks outside any unit row are swallowed.
    if (row < 0 || UnitAtRow(row) < 0) return true;
    const SRect16 rect = GetRowRect(row);
    const int x = local.x - rect.left;
    const bool wasSelected = row == GetScrollList().GetSelected();
    (void)SelectRowAtPoint(local);
    // A click on the icon toggles MUTE whatever the current column, provided the link is online.
    if (x >= kIconSpan.left && x < kIconSpan.right) {
        if (IsZKT09LinkOnline()) (void)ToggleOnRow(kp9::kMute);
        return true;
    }
    const int column = ColumnAt(x);
    if (column < m_firstColumn) return true;
    const bool wasColumn = column == m_column;
    (void)SetColumn(column);
    // SAFE and MUTE act on the first click. The other columns act only on a second click on the
    // cell that is already selected.
    if (column >= kp9::kColSafe || (wasColumn && wasSelected)) (void)ActivateRow(row);
    return true;
}

CLCDCrsZKT09List::CLCDCrsZKT09List(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsZKT09ListBase(stream, parent, kRows, kp9::kColNumber, &g_managerList.first, &g_managerList.column)
{
}

void ForgetZKT09ListPlaces() noexcept
{
    // Resets both lists to the top row and the name column.
    g_managerList = SManagerListMemory{};
    g_oneLineColumn = kp9::kColName;
}

// One row, starting at the name column, with no remembered first row.
CLCDCrsZKT09ListOneLine::CLCDCrsZKT09ListOneLine(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsZKT09ListBase(stream, parent, 1, kp9::kColName, nullptr, &g_oneLineColumn)
{
}

bool CLCDCrsZKT09ListOneLine::OnCursorKey(std::int32_t key)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    int direction = 0;
    const bool sideways = keys != nullptr && keys->GetCursorDirection(key, direction) &&
                          (direction == CHMICursor::kLeft || direction == CHMICursor::kRight);
    // Only sideways keys and enter go to the list. Other keys go to the plain cursor, so they
    // never step the list.
    if (sideways || (keys != nullptr && keys->IsEnterKey(key))) return CLCDCrsZKT09ListBase::OnCursorKey(key);
    return CHMICursor::OnKeyDown(key);
}

bool CLCDCrsZKT09ListOneLine::StepValue(std::int32_t step, std::int32_t extra)
{
    // Value steps skip the list's own stepping and go to the plain cursor.
    return CHMICursor::StepValue(step, extra);
}

// ---- port texts ------------------------------------------------------------------------------

CLCDPaneTargetZKT09::CLCDPaneTargetZKT09(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CTargetZKT09Listener(GetTargetZKT09Server()), CUIZIRAStatusListener(this)
{
}

void CLCDPaneTargetZKT09::OnZiraPortChanged(std::int32_t port)
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    // Redraws only for a change on the server's current port.
    if (server != nullptr && server->GetPort() == port) RequestRedraw();
}

void CLCDPaneTargetZKT09::DrawSelf(CHMIGraphPort& port)
{
    SetLCDPaneTextStyle(port);
    port.SetColors(kLCDColorText, kLCDColorListBack);
    port.EraseRect(GetSizeRect());
    port.MoveTo(Width() / 2, 0);
    port.DrawStringCentered(GetText().c_str());
}

CLCDPaneZKT09NumOfUnits::CLCDPaneZKT09NumOfUnits(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneTargetZKT09(stream, parent)
{
    (void)m_engMon.BindAddress(kp9::kEngMonUnit);
}

std::string CLCDPaneZKT09NumOfUnits::GetText() const
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    // With no server, the count is 0.
    return ZKT09UnitCountText(server != nullptr ? CTargetZKT09List(server->GetPort()).GetCount() : 0);
}

std::string CLCDPaneTargetZKT09Port::GetText() const
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    return server != nullptr && server->GetPort() == kp9::kPortB ? "ZIRA B" : "ZIRA A";
}

// ---- the engineer's monitor --------------------------------------------------------------------

std::int32_t EngMonUnitOf(CHMICtrlHolder& holder)
{
    CHMIControl* control = holder.GetControl();
    // Gives -1 when there is no control. The panes treat any negative id as no monitor unit and
    // draw nothing.
    return control != nullptr ? control->GetRaw() : -1;
}

CLCDPaneZKT09EngMonIcon::CLCDPaneZKT09EngMonIcon(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneCtrlHolder(stream, parent)
{
    SetSize(kp9::kIconWidth, kIconRows);
}

void CLCDPaneZKT09EngMonIcon::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                          prm::Address unit)
{
    CHMIPaneCtrlHolder::WriteRecord(builder, x, y, &CUICtrlPrmSys::Create);
    // The unit address follows the holder's record, which names the system control's creator.
    builder.U32(unit);
}

std::int32_t CLCDPaneZKT09EngMonIcon::GetUnitId() { return EngMonUnitOf(*this); }

void CLCDPaneZKT09EngMonIcon::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorText, kLCDColorListBack);
    port.EraseRect(GetSizeRect());
    const CZKT09Screens* screens = CZKT09Screens::Get();
    if (GetUnitId() < 0 || screens == nullptr) return;
    port.MoveTo(0, 0);
    // Always the unmuted picture, drawn from row 0.
    port.DrawImageRows(screens->UnitIcon().bytes.data(), 0, kIconRows);
}

CLCDPaneEngMonZKT09Name::CLCDPaneEngMonZKT09Name(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneCtrlHolder(stream, parent), CLCDMouseCommander(this), CPrmListenerZKT09Name(this)
{
    // Width, height and text x are read in the order that WriteRecord writes them after the unit.
    const S width = HMIReadS16(stream);
    const S height = HMIReadS16(stream);
    SetSize(width, height);
    m_textX = HMIReadS16(stream);
    Rebind();
}

void CLCDPaneEngMonZKT09Name::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                           std::int16_t width, std::int16_t height, std::int16_t textX,
                                           prm::Address unit)
{
    CHMIPaneCtrlHolder::WriteRecord(builder, x, y, &CUICtrlPrmSys::Create);
    builder.U32(unit).S16(width).S16(height).S16(textX);
}

std::int32_t CLCDPaneEngMonZKT09Name::GetUnitId() { return EngMonUnitOf(*this); }

void CLCDPaneEngMonZKT09Name::Rebind()
{
    const std::int32_t unit = GetUnitId();
    if (unit < 0) {
        Unbind();
    } else {
        (void)BindAddress(ZKT09OnUnit(kp9::kUnitName, kp9::kPortB, unit));
    }
    RequestRedraw();
}

void CLCDPaneEngMonZKT09Name::OnControlChanged(std::int32_t index)
{
    CLCDPaneCtrlHolder::OnControlChanged(index);
    Rebind();
}

void CLCDPaneEngMonZKT09Name::RefreshPane()
{
    CLCDPaneCtrlHolder::RefreshPane();
    Rebind();
}

void CLCDPaneEngMonZKT09Name::DrawSelf(CHMIGraphPort& port)
{
    SetLCDPaneTextStyle(port);
    port.SetColors(kLCDColorText, kLCDColorListBack);
    port.EraseRect(GetSizeRect());
    if (GetUnitId() < 0) return;
    // When focused, the whole pane is first repainted in the highlight colour.
    if (IsFocused()) {
        port.SetColors(kLCDColorListBack, CLCDCursorFrame::kHighlightColor);
        port.EraseRect(GetSizeRect());
    }
    const std::string name = GetText();
    // Centres text 10 pixels high: in a pane 20 pixels high it starts at y 5.
    const int y = (Height() - 10) / 2;
    for (int i = 0; i < kNameLength && i < static_cast<int>(name.size()); ++i) {
        const char c = name[static_cast<std::size_t>(i)];
        // Blanks and NULs are skipped and leave the background showing. Each character keeps its
        // own kCharStep slot, so the name stays aligned.
        if (c == '\0' || c == ' ') continue;
        const std::array<char, 2> one{c, '\0'};
        port.MoveTo(m_textX + i * kCharStep, y);
        port.DrawString(one.data());
    }
}

std::string CLCDPaneEngMonZKT09Name::GetName() { return GetUnitId() < 0 ? std::string() : ZKT09NameText(*this); }

bool CLCDPaneEngMonZKT09Name::OpenEditor()
{
    return GetUnitId() >= 0 && OpenZKT09Page(EZKT09Page::kEngMonName, dynamic_cast<CHMIWindow*>(GetRoot()));
}

bool CLCDPaneEngMonZKT09Name::ButtonDown(int /*button*/, SPoint16 /*local*/)
{
    (void)OpenEditor();
    return true;
}

CLCDCrsEngMonZKT09Name::CLCDCrsEngMonZKT09Name(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneEngMonZKT09Name(stream, parent), CLCDCursorFrame(this, nullptr)
{
    // Enabled only while a monitor unit is set. Rebind updates this whenever the unit changes.
    SetEnabled(GetUnitId() >= 0);
}

void CLCDCrsEngMonZKT09Name::Rebind()
{
    CLCDPaneEngMonZKT09Name::Rebind();
    SetEnabled(GetUnitId() >= 0);
}

bool CLCDCrsEngMonZKT09Name::OnKeyDown(std::int32_t key)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    if (keys != nullptr && keys->IsEnterKey(key)) return OpenEditor();
    return CLCDCursorFrame::OnKeyDown(key);
}

void CLCDCrsEngMonZKT09Name::OnStateChanged()
{
    CLCDCursorFrame::OnStateChanged();
    RequestRedraw();
}

// ---- soft keys -------------------------------------------------------------------------------

CLCDFKeyCmdrZKT09Ctrl::CLCDFKeyCmdrZKT09Ctrl(CDataStream& stream)
    : CLCDFKeyCmdrZKT09Switch(stream), CTargetZKT09Listener(GetTargetZKT09Server()), m_units(GetAddress(), 0)
{
    BindUnits();
}

// The listeners follow the selected port: the key always acts on the port shown.
void CLCDFKeyCmdrZKT09Ctrl::BindUnits()
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    const int port = server != nullptr ? std::max(server->GetPort(), 0) : 0;
    // Rebinds only when the port changes; the first call always binds.
    if (!m_listeners.empty() && port == m_units.GetPort()) return;
    m_units.SetPort(port);
    m_listeners.clear();
    // One listener for each unit id from 0 to 127 on the current port, each reporting to m_hub.
    for (int unit = 0; unit < 128; ++unit) {
        auto listener = std::make_unique<CPrmListenerZKT09>(&m_hub);
        (void)listener->BindAddress(ZKT09OnUnit(GetAddress(), port, unit));
        m_listeners.push_back(std::move(listener));
    }
}

void CLCDFKeyCmdrZKT09Ctrl::OnTargetChanged()
{
    BindUnits();
    Rebuild();
}


bool CLCDFKeyCmdrZKT09Ctrl::IsOn() const { return m_units.IsOn(); }

bool CLCDFKeyCmdrZKT09Ctrl::Execute()
{
    if (!IsAvailable()) return false;
    m_units.Clear();
    (void)CLCDFKeyCmdr::Execute();
    Rebuild();
    return true;
}

bool CLCDFKeyCmdrZKT09EngMon::IsOffered() const
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    if (server == nullptr || server->GetPort() != kp9::kPortB) return false;
    const CTargetZKT09List list(kp9::kPortB);
    // Port B with neither listed units nor a monitor unit offers nothing.
    if (list.GetCount() <= 0 && GetZKT09EngMonUnit() < 0) return false;
    const int row = list.GetRowOf(server->GetUnit());
    // The server's unit, or the unit on row 0 if the server's unit is not listed, must not be the
    // virtual unit.
    return list.GetUnitAt(row < 0 ? 0 : row) != kp9::kVirtualUnit;
}

const std::string& CLCDFKeyCmdrZKT09EngMon::GetLabel() const
{
    // The label is kept in a member so the returned reference stays valid after the call.
    m_shown = !IsOffered() ? "" : (GetZKT09EngMonUnit() < 0 ? "SET AS\rENG MON" : "ENG MON\rSETUP");
    return m_shown;
}

void CLCDFKeyCmdrZKT09EngMon::Rebuild() { RebuildZKT09FKeys(*this); }

bool CLCDFKeyCmdrZKT09EngMon::Execute()
{
    if (!IsOffered()) return false;
    CHMIWindow* owner = GetOwnerWindow();
    // With a monitor unit already set, the key opens its setup. Otherwise it offers to make the
    // selected unit the monitor.
    if (GetZKT09EngMonUnit() >= 0) return OpenZKT09Page(EZKT09Page::kEngMonSetup, owner);
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    const int unit = server->GetUnit();
    const std::uint8_t* image = nullptr;
    if (CZKT09Model* model = GetZKT09Model(); model != nullptr) image = model->Current().GetUnitImage(kp9::kPortB, unit);
    if (image == nullptr) return false;
    std::uint16_t word = 0;
    // A 16-bit word at a fixed offset in the unit image is read byte by byte, so the offset need
    // not be aligned. It is compared with kEngMonVersion, and older units get an error message
    // instead of the question.
    std::copy_n(image + 2012, sizeof word, reinterpret_cast<std::uint8_t*>(&word));
    if (word < kp9::kEngMonVersion) {
        CUIMsgWinReqError request("This function is not supported in this KP-9.", "Please update this KP-9.");
        return request.Open(owner);
    }
    std::array<char, 9> name{};
    CTargetZKT09 target;
    (void)target.SetPortAndUnit(kp9::kPortB, unit);
    // A temporary listener on the unit's first name parameter reads the name into the zeroed
    // 9-byte buffer.
    CPrmListenerZKT09Name listener;
    (void)listener.BindAddress(target.MakeUnitPrmAddress(0, 0));
    listener.GetName(name.data());
    const std::string question = std::string("Are you sure you want to Set \"") + name.data() + "\"";
    CUIMsgWinReqConfirm request(question.c_str(), "as ENGINEER'S MONITOR?");
    request.buttonLabel = "SET";
    request.onOK = &SetZKT09EngMonUnit;
    // On SET, SetZKT09EngMonUnit runs with the unit as its argument.
    request.argument = unit;
    return request.Open(owner);
}

bool SetZKT09EngMonUnit(std::intptr_t unit, CHMIFKeyCmdr* commander)
{
    (void)CloseWindowFKeyCallback(0, commander);
    CPrmRW& store = GetSysPrmRW();
    // A store that supports flags writes with the system write flags; any other store gets a plain
    // clamped set.
    if (auto* flagged = dynamic_cast<CPrmFlagRW*>(&store); flagged != nullptr) {
        return SetPrmWithFlags(*flagged, kp9::kEngMonUnit, static_cast<std::int32_t>(unit), kp9::kSysWriteFlags);
    }
    return store.SetClamped(kp9::kEngMonUnit, static_cast<std::int32_t>(unit));
}
