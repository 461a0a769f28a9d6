/*
 * Shows the 40 sources of the selected unit as a horizontally scrolling list of strip columns,
 * with a row of channel-name cells above them. The list is built once from a column layout. It
 * collects each column's element holders and meter, then rebinds them to the visible sources
 * whenever the first visible source or the server's port changes. The name pane listens to the
 * same list and binds its cells to the output-patch entries of those sources. The list's first,
 * selected and row positions live in file-level memory, so they survive the list being destroyed
 * and rebuilt.
 */
#include "console/screens/kp9/ZKT09SourceLevPanStrips.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIStream.h"
#include "console/kp9/CZKT09Model.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFramePicture.h"
#include "console/kp9/ZKT09Image.h"
#include "console/lcd/CLCDMouse.h"
#include "console/library/CLibDataCh.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/routing/MonitorPortName.h"
#include "console/routing/PBPortNames.h"
#include "console/screens/kp9/ZKT09GroupKit.h"
#include "console/screens/kp9/ZKT09Kit.h"
#include "console/screens/kp9/ZKT09SourceLevPan.h"
#include "console/screens/kp9/ZKT09SourceLevPanActions.h"
#include "console/surface/CUICtrlPrm.h"

#include <algorithm>
#include <cstdio>

namespace {

// Written by the list's destructor and SetRow, and read back by ReadProperties, so a reopened list
// keeps its place and row.
constinit kp9_levpan::SListMemory g_stripMemory{};
// Set through SetColumnsLayout; OnBuilt builds the columns from it only when it is non-null and no
// columns exist yet.
constinit const CHMILayout* g_stripColumns = nullptr;
constinit const SHMIDrawScript* g_meterScale = nullptr;

// The list's item count, set in ReadProperties.
constexpr int kStripSourceCount = 40;
// Pixels between two columns; also subtracted once from the row span, because the last column has
// no gap after it.
constexpr int kStripGap = 3;

// The AUX button: two 21 x 13 states stacked, off (dark) above on (lit),
// each a bevelled key with a lamp bar across its middle.
constexpr int kAuxFaceWidth = 21;
constexpr int kAuxFaceHeight = 13;
// Rows 0 to 12 give the off state and rows 13 to 25 the on state. For example, row 20 is on with y
// = 7, which falls inside the lamp bar. The lamp spans x 4 to 16 (kAuxFaceWidth - 5), so it is 13
// pixels wide.
constexpr auto kAuxFacePixels = lcd_picture::MakePicture<kAuxFaceWidth, 2 * kAuxFaceHeight>(true, [](int x, int row) {
    const bool on = row >= kAuxFaceHeight;
    const int y = row % kAuxFaceHeight;
    // The top and left edges take one value and the bottom and right edges another, which gives
    // the bevel. Tested first, the top and left edge win at the corners they share with the other
    // two.
    if (y == 0 || x == 0) return std::uint8_t{13};
    if (y == kAuxFaceHeight - 1 || x == kAuxFaceWidth - 1) return std::uint8_t{0};
    const bool lamp = y >= 5 && y <= 7 && x >= 4 && x <= kAuxFaceWidth - 5;
    if (lamp) return on ? std::uint8_t{59} : std::uint8_t{10};
    return on ? std::uint8_t{72} : std::uint8_t{37};
});
constexpr SHMIPackedImage kAuxFaceImage{kAuxFacePixels};

CTargetZKT09Server* StripServer() { return GetTargetZKT09Server(); }

// Gives -1 when there is no server; the callers then unbind their cells or columns.
int StripPort()
{
    const CTargetZKT09Server* server = StripServer();
    return server != nullptr ? server->GetPort() : -1;
}

} // namespace

const SHMIPackedImage& kp9_levpan::AuxFace() noexcept { return kAuxFaceImage; }

kp9_levpan::SListMemory& kp9_levpan::ListMemory() noexcept { return g_stripMemory; }

// The y bands are contiguous from 28 to 211. A click above or below them returns -1, and
// ButtonDown then leaves the row unchanged.
int kp9_levpan::RowAtY(int y) noexcept
{
    if (y >= 28 && y <= 97) return kRowAux;
    if (y >= 98 && y <= 120) return kRowPan;
    if (y >= 121 && y <= 211) return kRowLevel;
    return -1;
}

// ---- the signal names -------------------------------------------------------------------

SZKT09SignalName ZKT09SignalName(std::int32_t code)
{
    // The lookups run in order: negative code, monitor feed name, patch-table entry with a short
    // name, then channel. The first that applies decides the result.
    SZKT09SignalName name;
    if (code < 0) return name;
    if (const char* fixed = GetMonitorPortName(code); fixed != nullptr) {
        name.text = fixed;
        return name;
    }
    const SPBOutputSource* entry = GetOutputSource(FindPortByKey(code));
    if (entry == nullptr) return name;
    if (entry->shortName != nullptr) {
        name.text = entry->shortName;
        // The entry's zero-based index is shown one-based, so index 0 appends "1".
        if (entry->index >= 0) name.text += std::to_string(entry->index + 1);
        return name;
    }
    // The cell is marked as a channel and targeted even when the name read fails, so its colour
    // still follows the channel while its text stays empty.
    name.channel = true;
    name.target = CTargetCh(entry->kind, entry->index);
    char buffer[8] = {};
    if (ReadTargetChName(entry->kind, entry->index, buffer)) name.text = buffer;
    return name;
}

int ZKT09SourceOfStrip(const CTargetCh& strip, int port)
{
    // Only ports 0 and 1 are searched; a strip with a negative kind has no channel to match.
    if (strip.GetKind() < 0 || port < 0 || port > 1) return -1;
    CPrmRW& store = GetCurrentPrmRW();
    for (int s = 0; s < zkt09::kSourceCount; ++s) {
        // The shift binds tighter than the OR, so the output index goes into the upper 16 bits.
        // For example, port 1 with source 3 addresses output zkt09::kSourceCount + 3.
        const prm::Address entry = kp9::kOutputPatch | static_cast<prm::Address>(zkt09::kSourceCount * port + s) << 16;
        const std::int32_t code = store.Get(entry);
        // A code of -1 is an unpatched output and cannot carry the strip.
        if (code == -1) continue;
        const CTargetCh carried = GetOutputSourceTarget(FindPortByKey(code));
        // Returns the first output that matches, even if several carry the same channel.
        if (carried.GetKind() == strip.GetKind() && carried.GetIndex() == strip.GetIndex()) return s;
    }
    return -1;
}

CLCDPaneZKT09ChNames::CLCDPaneZKT09ChNames(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    // The cells are kColumnWidth apart and each is kCellWidth wide, so the pane ends at the right
    // edge of the last cell rather than at a full column.
    SetSize(static_cast<std::int16_t>(kp9_levpan::kColumnWidth * (kCells - 1) + kCellWidth), kCellHeight);
    for (auto& name : m_names) name = std::make_unique<CPrmListenerChName>(this);
}

void CLCDPaneZKT09ChNames::BindCellName(int cell, const CTargetCh& channel)
{
    // An out-of-range cell is ignored.
    if (cell < 0 || cell >= kCells) return;
    (void)m_names[static_cast<std::size_t>(cell)]->SetTarget(channel.GetKind(), channel.GetIndex());
}

void CLCDPaneZKT09ChNames::DrawSelf(CHMIGraphPort& port)
{
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) port.SetFont(objects->fonts.font5x9pl);
    for (int i = 0; i < kCells; ++i) {
        const int x = kp9_levpan::kColumnWidth * i;
        // Each cell is erased in its own back colour even when its text is empty, so an empty cell
        // still shows the empty-strip colour.
        port.SetColors(kLCDColorText, static_cast<std::uint8_t>(GetCellBack(i)));
        port.EraseRectXY(x, 0, x + kCellWidth, kCellHeight);
        const std::string text = GetCellText(i);
        if (text.empty()) continue;
        // The text is centred one pixel right of the cell's middle and placed three pixels above
        // its vertical middle.
        port.MoveTo(x + kCellWidth / 2 + 1, kCellHeight / 2 - 3);
        port.DrawStringCentered(text.c_str());
    }
}

CLCDPaneZKT09ChScrollNames::CLCDPaneZKT09ChScrollNames(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneZKT09ChNames(stream, parent), CTargetZKT09Listener(StripServer())
{
    // Each watch learns its owner and cell index, so its change callback rebinds only that cell.
    for (int i = 0; i < kCells; ++i) m_patch[static_cast<std::size_t>(i)].Init(this, i);
}

void CLCDPaneZKT09ChScrollNames::OnBuilt()
{
    CLCDPaneZKT09ChNames::OnBuilt();
    (void)AttachToPane(GetRoot(), CLCDPaneScrollListH::kId);
    Rebind(true);
}

void CLCDPaneZKT09ChScrollNames::Rebind(bool force)
{
    const CHMIScrollList* list = GetList();
    const int first = list != nullptr ? list->GetFirst() : 0;
    const int port = StripPort();
    // Scroll and update events that change neither the first visible source nor the port are
    // skipped, so the listeners are not rebound.
    if (!force && first == m_first && port == m_port) return;
    m_first = first;
    m_port = port;
    for (int i = 0; i < kCells; ++i) {
        CPatchWatch& patch = m_patch[static_cast<std::size_t>(i)];
        if (port < 0) {
            patch.Unbind();
        } else {
            // The output index is this port's block of outputs plus the visible offset. For
            // example, port 0 with first 8 gives cell 3 output 11.
            const int output = zkt09::kSourceCount * port + first + i;
            (void)patch.BindAddress(kp9::kOutputPatch | static_cast<prm::Address>(output) << 16);
        }
        // This runs for an unbound cell too: its code reads as -1, so the name listener is bound
        // to no channel.
        BindName(i);
    }
    RequestRedraw();
}

void CLCDPaneZKT09ChScrollNames::BindName(int cell)
{
    BindCellName(cell, ZKT09SignalName(GetCode(cell)).target);
}

void CLCDPaneZKT09ChScrollNames::CPatchWatch::OnValueChanged()
{
    // The name is rebound because a new patch code can bring a different channel, and its listener
    // must follow that channel's rename and recolour.
    if (m_owner == nullptr) return;
    m_owner->BindName(m_cell);
    m_owner->RequestRedraw();
}

std::int32_t CLCDPaneZKT09ChScrollNames::GetCode(int cell) const
{
    if (cell < 0 || cell >= kCells) return -1;
    // The const_cast is needed because Read is not const. An unbound watch, or no port, reports -1
    // (unpatched) instead of reading.
    CPatchWatch& patch = const_cast<CPatchWatch&>(m_patch[static_cast<std::size_t>(cell)]);
    return patch.GetNotifier() != nullptr && m_port >= 0 ? patch.Read() : -1;
}

SZKT09SignalName CLCDPaneZKT09ChScrollNames::GetCellName(int cell) const { return ZKT09SignalName(GetCode(cell)); }

int CLCDPaneZKT09ChScrollNames::GetCellBack(int cell) const
{
    const SZKT09SignalName name = GetCellName(cell);
    // A channel cell takes the strip colour of its channel. A patched non-channel signal takes the
    // title colour, and an unpatched output takes the empty-strip colour.
    if (name.channel) return name.target.GetStripColor();
    return GetCode(cell) != -1 ? kLCDColorTitleBack : kLCDColorEmptyStripBack;
}

// ---- the pan dial ---------------------------------------------------------------------

CLCDPaneZKT09ChStripDialSS::CLCDPaneZKT09ChStripDialSS(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneDialSS(stream, parent, GetSmallDialPictures(EDialColor::kNeutral).face,
                     GetSmallDialPictures(EDialColor::kNeutral).knob),
      CLCDSubDispDrawZKT09Prm(kp9_levpan::kSubDispCaption, &UIValueFormatters().pan, kp9_levpan::kSubDispPan)
{
    // Makes this pane the holder the sub-display drawer reports, which ShowCurrentElement uses to
    // reach the dial's control.
    CLCDSubDispDrawZKT09Prm::SetHolder(this);
}

// ---- the level fader ------------------------------------------------------------------

CLCDPaneZKT09ChStripFaderVS::CLCDPaneZKT09ChStripFaderVS(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneFaderVS(stream, parent),
      CLCDSubDispDrawZKT09Prm(kp9_levpan::kSubDispCaption, &UIValueFormatters().level, kp9_levpan::kSubDispLevel)
{
    // Same pairing as the dial, so the LEVEL row's drawer can reach the fader's control.
    CLCDSubDispDrawZKT09Prm::SetHolder(this);
}

// ---- the group cell -------------------------------------------------------------------

CLCDPaneZKT09ChStripGrpAsgn::CLCDPaneZKT09ChStripGrpAsgn(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneCtrlHolder(stream, parent)
{
    // The cell is 37 wide, matching a name cell, and as high as strip row 3, the group row.
    SetSize(std::int16_t{37}, kp9_levpan::kStripRows[3].height);
}

void CLCDPaneZKT09ChStripGrpAsgn::OnBuilt()
{
    CHMIPaneCtrlHolder::OnBuilt();
    BindGroupName();
}

void CLCDPaneZKT09ChStripGrpAsgn::OnChanged(std::int32_t index)
{
    // The name is rebound to the new group before the base class handles the change.
    BindGroupName();
    CHMIPaneCtrlHolder::OnChanged(index);
}

void CLCDPaneZKT09ChStripGrpAsgn::Refresh()
{
    BindGroupName();
    CHMIPaneCtrlHolder::Refresh();
}

std::int32_t CLCDPaneZKT09ChStripGrpAsgn::GetGroup() const
{
    CHMIControl* control = GetControl();
    return control != nullptr ? control->GetRaw() : -1;
}

void CLCDPaneZKT09ChStripGrpAsgn::BindGroupName()
{
    FollowGroup();
    RequestRedraw();
}

void CLCDPaneZKT09ChStripGrpAsgn::FollowGroup()
{
    const CTargetZKT09Server* server = StripServer();
    const std::int32_t group = GetGroup();
    // Any missing piece (no server, a negative unit, or a group outside 0 to kGroupCount - 1)
    // leaves the listener unbound. GetText then shows "--".
    if (server == nullptr || server->GetUnit() < 0 || group < 0 || group >= kp9::kGroupCount) {
        m_name.Unbind();
    } else if (const prm::Address address = server->MakeGroupPrmAddress(group, 0, 0); m_name.GetAddress() != address) {
        (void)m_name.BindAddress(address);
    }
}

std::string CLCDPaneZKT09ChStripGrpAsgn::GetText() const
{
    const std::int32_t group = GetGroup();
    if (group < 0 || group >= kp9::kGroupCount || m_name.GetAddress() == prm::kNoAddress) return "--";
    // The buffer is zero-filled with one byte more than the name length, so a full-length name
    // still ends in a terminator.
    char name[kp9::kGroupNameLength + 1] = {};
    m_name.GetName(name);
    return name;
}

void CLCDPaneZKT09ChStripGrpAsgn::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorTextOnLight, kLCDColorGroupStripBack);
    port.EraseRectXY(0, 0, Width(), Height());
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) port.SetFont(objects->fonts.font5x9pl);
    // The text is centred in the cell, 4 pixels from its top.
    port.MoveTo(Width() / 2, 4);
    port.DrawStringCentered(GetText().c_str());
}

// ---- the list -------------------------------------------------------------------------

void CLCDCrsZKT09ChStripList::SetColumnsLayout(const CHMILayout* layout) noexcept { g_stripColumns = layout; }

void kp9_levpan::SetMeterScaleScript(const SHMIDrawScript* script) noexcept { g_meterScale = script; }

const SHMIDrawScript* kp9_levpan::MeterScaleScript() noexcept { return g_meterScale; }

CLCDCrsZKT09ChStripList::CLCDCrsZKT09ChStripList(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneScrollListH(stream, parent), CLCDListCursor(this), CTargetZKT09Listener(StripServer())
{
    // Records this list as the pane under construction in the build context while its children are
    // made.
    HMIBuildContext().pane = this;
    // Each column occupies kColumnWidth pixels, kStripGap of which is the gap between columns.
    SetRowPitch(kp9_levpan::kColumnWidth, kStripGap);
    SetScrollBarId(CLCDPaneScrollBarHwF::kId);
    // A column shows its source wherever it stands: a step of the selection
    // redraws the column it leaves and the column it reaches, a scroll moves
    // the columns it keeps (their elements are bound to the sources they now
    // show) and draws the columns that came in.
    SetRedrawsChangedRows(true);
    SetMovesDrawnRows(true);
}

CLCDCrsZKT09ChStripList::~CLCDCrsZKT09ChStripList()
{
    // Saves the place and row before the list goes away. The scroll memory is then detached, so
    // the list no longer holds a pointer into g_stripMemory.
    g_stripMemory.place.first = static_cast<std::int16_t>(GetScrollList().GetFirst());
    g_stripMemory.place.selected = static_cast<std::int16_t>(GetScrollList().GetSelected());
    GetScrollList().SetScrollMemory(nullptr);
    g_stripMemory.row = static_cast<std::uint8_t>(m_row);
    CHMICursor::Detach();
}

std::int32_t CLCDCrsZKT09ChStripList::GetRowSpan() const
{
    // The visible columns' span drops the trailing gap of the last one.
    return kp9_levpan::kVisibleColumns * kp9_levpan::kColumnWidth - kStripGap;
}

void CLCDCrsZKT09ChStripList::ReadProperties(CHMIPaneStream& stream)
{
    CHMIScrollList& list = GetScrollList();
    // The count is set and the scroll memory attached before the base reads its properties, so the
    // remembered first and selected positions apply to a list of 40 items.
    list.SetCount(kStripSourceCount);
    UpdateVisibleRows();
    // The stored row is clamped to the AUX to LEVEL range, so a stored value outside it lands on
    // the nearest of those rows.
    m_row = std::clamp<int>(g_stripMemory.row, kp9_levpan::kRowAux, kp9_levpan::kRowLevel);
    list.SetScrollMemory(&g_stripMemory.place);
    CLCDPaneScrollListH::ReadProperties(stream);
    SetEnabled(list.GetCount() > 0);
}

void CLCDCrsZKT09ChStripList::OnBuilt()
{
    CLCDPaneScrollListH::OnBuilt();
    // The layout is built into children only once; a second OnBuilt with columns present reuses
    // them.
    if (g_stripColumns != nullptr && m_columns.empty()) {
        CHMIPaneStream columns(g_stripColumns);
        (void)BuildPanesFromStream(columns, this, nullptr);
        CollectColumns();
    }
    RebindColumns(true);
    // Recording the selection here stops the first OnUpdate from calling ShowCurrentElement for an
    // unchanged item.
    m_shownItem = GetScrollList().GetSelected();
}

void CLCDCrsZKT09ChStripList::CollectColumns()
{
    // The columns are rebuilt from the child order. Each column's holders come first, and its
    // meter closes the column, moving on to the next one.
    m_columns.assign(kp9_levpan::kVisibleColumns, SColumn{});
    std::size_t column = 0;
    std::size_t element = 0;
    GetChildren().ForEach([this, &column, &element](CHMIPane& child) {
        if (column >= m_columns.size()) return;
        if (auto* meter = dynamic_cast<CLCDPaneLvMeterVSF*>(&child); meter != nullptr) {
            m_columns[column].meter = meter;
            ++column;
            element = 0;
        } else if (auto* holder = dynamic_cast<CHMIPaneCtrlHolder*>(&child);
                   holder != nullptr && element < m_columns[column].elements.size()) {
            m_columns[column].elements[element++] = holder;
            if (auto* group = dynamic_cast<CLCDPaneZKT09ChStripGrpAsgn*>(holder); group != nullptr) {
                m_columns[column].group = group;
            }
        }
    });
}

CHMIControl* CLCDCrsZKT09ChStripList::GetColumnControl(int column, int row) const
{
    // Rows 0 to 3 are accepted, so the group cell (row 3) has a control here too.
    if (column < 0 || column >= static_cast<int>(m_columns.size()) || row < 0 || row > 3) return nullptr;
    CHMIPaneCtrlHolder* holder = m_columns[static_cast<std::size_t>(column)].elements[static_cast<std::size_t>(row)];
    return holder != nullptr ? holder->GetControl() : nullptr;
}

CLCDSubDispDrawZKT09Prm* CLCDCrsZKT09ChStripList::GetColumnDrawer(int column, int row) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()) || row < 0 || row > 3) return nullptr;
    // A holder that is not a sub-display drawer, such as the AUX button or the group cell, gives
    // null.
    return dynamic_cast<CLCDSubDispDrawZKT09Prm*>(
        m_columns[static_cast<std::size_t>(column)].elements[static_cast<std::size_t>(row)]);
}

void CLCDCrsZKT09ChStripList::ShowCurrentElement()
{
    // Rebinding comes first, so the column under the selection is bound to the selected source
    // before its value is shown.
    RebindColumns(false);
    const int item = GetScrollList().GetSelected();
    m_shownItem = item;
    // The selected item minus the first visible one gives the column index. A null drawer, such as
    // on the AUX row, shows nothing.
    CLCDSubDispDrawZKT09Prm* drawer = GetColumnDrawer(item - GetScrollList().GetFirst(), m_row);
    const CHMICtrlHolder* element = drawer != nullptr ? drawer->GetHolder() : nullptr;
    if (CHMIControl* control = element != nullptr ? element->GetControl() : nullptr) drawer->Show(control->GetRaw());
}

CLCDPaneLvMeterVSF* CLCDCrsZKT09ChStripList::GetColumnMeter(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size())) return nullptr;
    return m_columns[static_cast<std::size_t>(column)].meter;
}

void CLCDCrsZKT09ChStripList::RebindColumns(bool force)
{
    const int first = GetScrollList().GetFirst();
    const int port = StripPort();
    // As in the name pane, nothing is rebound unless the first visible source or the port has
    // changed, or the call is forced.
    if (!force && first == m_boundFirst && port == m_boundPort) return;
    m_boundFirst = first;
    m_boundPort = port;
    // Only bound here: the list redraws with its columns once they all are.
    for (std::size_t k = 0; k < m_columns.size(); ++k) {
        const int source = first + static_cast<int>(k);
        for (CHMIPaneCtrlHolder* holder : m_columns[k].elements) {
            auto* control = holder != nullptr ? dynamic_cast<CUICtrlPrmS*>(holder->GetControl()) : nullptr;
            if (control == nullptr) continue;
            // Each control keeps its parameter number, and ZKT09OnIndex re-addresses that number
            // to this column's source.
            control->BindPrm(static_cast<std::int32_t>(ZKT09OnIndex(static_cast<prm::Address>(control->GetPrmNumber()),
                                                                    source)),
                             0);
        }
        // A bound control tells its holder nothing: the group cell's name
        // follows the group of the source it now shows.
        if (m_columns[k].group != nullptr) m_columns[k].group->FollowGroup();
        // Port 1 uses kMeterSlotPortB plus the source and any other port uses kMeterSlotPortA plus
        // the source. For example, source 5 on port 1 gives slot 370.
        if (m_columns[k].meter != nullptr) m_columns[k].meter->SetSlot(kp9_levpan::MeterSlot(port, source));
    }
}

void CLCDCrsZKT09ChStripList::OnUpdate()
{
    // Binds the columns (BindVisibleRows) before it draws them.
    CLCDPaneScrollListH::OnUpdate();
    // With its fixed count of 40 the list stays enabled, but the test keeps it disabled for an
    // empty list.
    SetEnabled(GetScrollList().GetCount() > 0);
    CTargetZKT09Server* server = StripServer();
    const int current = GetScrollList().GetSelected();
    // The sub display is refreshed only when the selection has moved since it was last shown.
    if (current >= 0 && current != m_shownItem) ShowCurrentElement();
    // The server is told the selected source only when its source differs, so an unchanged
    // selection sends no request.
    if (server != nullptr && current >= 0 && server->GetSource() != current) (void)server->SetSource(current);
}

void CLCDCrsZKT09ChStripList::OnTargetChanged()
{
    // A new server target can change the port, so the columns are rebound by force and redrawn.
    RebindColumns(true);
    RequestRedraw();
}

void CLCDCrsZKT09ChStripList::DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    using namespace kp9_levpan;
    const int width = rect.Width();
    port.SetColors(kLCDColorStripBack, kLCDColorStripBack);
    // The strip background runs from the AUX row to 2 pixels above the group row. The line pass
    // below then draws a 2-pixel line above each row that does not start at 0.
    port.FillRectXY(0, kStripRows[kRowAux].y, width, kStripRows[3].y - 2);
    port.SetColors(kLCDColorLine, kLCDColorLine);
    for (const SStripRow& r : kStripRows) {
        if (r.y > 0) port.FillRectXY(0, r.y - 2, width, r.y);
    }
    // A 1-pixel line under the caption band, which spans y 0 to 15.
    port.FillRectXY(0, 15, width, 16);
    port.SetColors(kLCDColorText, kLCDColorStripCaptionBack);
    port.EraseRectXY(0, 0, width, 15);
    if (row != GetScrollList().GetSelected()) return;
    const CHMICrsGroup* group = GetGroup();
    // The cursor frame is drawn only in the selected column, and only while this cursor holds its
    // group's focus.
    if (group == nullptr || group->GetFocused() != static_cast<const CHMICursor*>(this)) return;
    const SStripRow& r = kStripRows[static_cast<std::size_t>(m_row)];
    port.SetColors(kLCDColorCursor, kLCDColorCursor);
    // Two nested frames give a 2-pixel border around the current row, ending 2 pixels above the
    // next row's line.
    port.FrameRectXY(0, r.y, width, r.y + r.height - 2);
    port.FrameRectXY(1, r.y + 1, width - 1, r.y + r.height - 3);
}

void CLCDCrsZKT09ChStripList::DrawItem(CHMIGraphPort& port, std::int32_t row)
{
    char number[12];
    // Columns are numbered one-based, so row 0 shows "1"; the 12-byte buffer holds any int.
    std::snprintf(number, sizeof number, "%d", static_cast<int>(row) + 1);
    SetLCDPaneTextStyle(port);
    port.SetColors(kLCDColorText, kLCDColorStripCaptionBack);
    port.MoveTo((kp9_levpan::kColumnWidth - kStripGap) / 2, 3);
    port.DrawStringCentered(number);
    // The shared scale script is drawn with each column's number, when the screens have set one.
    if (const SHMIDrawScript* scale = kp9_levpan::MeterScaleScript(); scale != nullptr) RunHMIDrawScript(*scale, port);
}

void CLCDCrsZKT09ChStripList::SetRow(int row)
{
    // Rows outside AUX to LEVEL, and the current row, are ignored. The group row cannot hold the
    // cursor.
    if (row < kp9_levpan::kRowAux || row > kp9_levpan::kRowLevel || row == m_row) return;
    m_row = row;
    g_stripMemory.row = static_cast<std::uint8_t>(row);
    ShowCurrentElement();
    RequestRedraw();
}

bool CLCDCrsZKT09ChStripList::MoveBy(int step, bool shift)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    CHMIScrollList& list = GetScrollList();
    if (shift) {
        // A shifted step jumps kShiftStep columns. A target outside the list leaves the selection
        // unchanged but still consumes the key; for example, 30 + 16 = 46 is past item 39. Any
        // repeat is stopped either way.
        const int target = list.GetSelected() + step * kp9_levpan::kShiftStep;
        if (keys != nullptr) keys->StopRepeat();
        if (target >= 0 && target < list.GetCount()) (void)list.Select(target);
        return true;
    }
    const bool moved = list.SelectNext(step);
    if (moved) {
        ShowCurrentElement();
    } else if (keys != nullptr) {
        keys->StopRepeat();
    }
    return moved;
}

bool CLCDCrsZKT09ChStripList::HandleKey(std::int32_t key)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    int direction = 0;
    if (keys == nullptr || !keys->GetCursorDirection(key, direction)) return false;
    // Only left and right move along the list; up and down are left to OnCursorKey.
    if (direction != CHMICursor::kLeft && direction != CHMICursor::kRight) return false;
    return MoveBy(direction == CHMICursor::kLeft ? -1 : 1, keys->IsHostShiftDown());
}

bool CLCDCrsZKT09ChStripList::OnCursorKey(std::int32_t key)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    if (keys == nullptr) return false;
    int direction = 0;
    if (keys->GetCursorDirection(key, direction)) {
        // Up and down change rows within AUX to LEVEL. At either end they fall through: HandleKey
        // refuses them, and CHMICursor::Move gets the direction.
        if (direction == CHMICursor::kUp && m_row > kp9_levpan::kRowAux) {
            SetRow(m_row - 1);
            return true;
        }
        if (direction == CHMICursor::kDown && m_row < kp9_levpan::kRowLevel) {
            SetRow(m_row + 1);
            return true;
        }
        if (HandleKey(key)) return true;
        return CHMICursor::Move(direction);
    }
    std::int32_t step = 0;
    // Step keys change the current element's value; the extra argument is 0.
    if (keys->GetStepDirection(key, step)) return StepValue(step, 0);
    if (keys->IsEnterKey(key)) return ActivateRow(GetScrollList().GetSelected());
    return false;
}

bool CLCDCrsZKT09ChStripList::ActivateRow(std::int32_t row)
{
    // Enter acts only on the AUX row. Every other row, and a missing control, still consumes the
    // key.
    if (m_row != kp9_levpan::kRowAux) return true;
    CHMIControl* control = GetColumnControl(row - GetScrollList().GetFirst(), kp9_levpan::kRowAux);
    if (control == nullptr) return true;
    // Any nonzero value counts as on, so it toggles to 0.
    std::int32_t value = control->GetRaw() == 0 ? 1 : 0;
    control->SetValue(value);
    return true;
}

bool CLCDCrsZKT09ChStripList::StepValue(std::int32_t step, std::int32_t extra)
{
    CHMIScrollList& list = GetScrollList();
    CHMIControl* control = GetColumnControl(list.GetSelected() - list.GetFirst(), m_row);
    if (control == nullptr) return false;
    control->StepValue(step, extra);
    // The sub display is refreshed so it shows the stepped value.
    ShowCurrentElement();
    return true;
}

bool CLCDCrsZKT09ChStripList::ButtonDown(int button, SPoint16 local)
{
    // A click that hits no column is not handled. Otherwise the clicked column is selected, the
    // cursor takes focus when the list is enabled, and the row is chosen from the click's y.
    if (!CLCDPaneScrollListH::SelectRowAtPoint(local)) return false;
    if (IsEnabled()) FocusWidgetCursor(this);
    const int row = kp9_levpan::RowAtY(local.y);
    if (row >= 0) SetRow(row);
    (void)button;
    RequestRedraw();
    return true;
}
