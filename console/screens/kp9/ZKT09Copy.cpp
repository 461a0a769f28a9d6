/*
 * Lists the units of the selected KP-9 port with a mark column and their names, and keeps the
 * marks in a bitmap that is either passed in the record or owned by the list. Attached mark
 * listeners are told whenever the marks change. Soft keys mark all, clear marks and paste. PASTE
 * opens a question whose body holds a check pane; the pane snapshots the marks and closes the
 * question if a unit in the snapshot loses its mark. Confirming builds the destination map from
 * the marks (or from the selected unit when nothing is marked), removes the source unit, and
 * either starts the copy or reports completion.
 */
#include "console/screens/kp9/ZKT09Copy.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CStringMsgCreater.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/screens/kp9/ZKT09Kit.h"
#include "console/screens/kp9/ZKT09Manager.h"

#include <array>
#include <string>

namespace {

// X offsets of the inner grid lines, measured from the row's left edge; the outer lines are drawn
// at left and at right - 1.
constexpr std::array<int, 2> kGridX{43, 87};
constexpr int kMarkX = 17;
constexpr int kNameX = 97;
constexpr int kNumberX = 57;
constexpr int kWideNumberX = 53;
constexpr int kTextY = 4;

// Gives null when the pane is null or when its root is not a window.
CHMIWindow* WindowOf(CHMIPane* pane) { return pane != nullptr ? dynamic_cast<CHMIWindow*>(pane->GetRoot()) : nullptr; }

void RefreshSoftKeys()
{
    if (CHMIFKeyManager* keys = GetCurrentFKeyManager(); keys != nullptr) keys->RequestRebuild();
}

} // namespace

std::uint8_t& ZKT09CopySections() noexcept
{
    // The section mask starts at 15 and is shared by all callers for the whole run, since it is a
    // function-local static.
    static std::uint8_t sections = 15;
    return sections;
}

// ---- mark listeners ----------------------------------------------------------------------------

CUIZKT09MarkListener::~CUIZKT09MarkListener() { Detach(); }

void CUIZKT09MarkListener::AttachTo(CLCDCrsZKT09MarkList* list)
{
    // Attaching first detaches from any earlier list, so a listener is in at most one list at a
    // time.
    Detach();
    m_list = list;
    if (m_list != nullptr) m_list->MarkListeners().Append(this);
}

void CUIZKT09MarkListener::Detach() noexcept
{
    if (m_list != nullptr) (void)m_list->MarkListeners().Remove(this);
    m_list = nullptr;
}

// ---- the mark list -----------------------------------------------------------------------------

CLCDCrsZKT09MarkList::CLCDCrsZKT09MarkList(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsScrollListV(stream, parent), CTargetZKT09Listener(GetTargetZKT09Server()), CUIZIRAStatusListener(this)
{
    SetRowPitch(kp9_copy::kRowHeight, 0);
    SetId(kp9_copy::kMarkListId);
    const std::uint8_t rows = HMIReadU8(stream);
    // If the record holds a null reference, the list owns a bitmap of kUnitsPerPort bits, so
    // m_marks is never null after construction.
    m_marks = HMIReadRef<CDataBitMap>(stream);
    if (m_marks == nullptr) {
        m_ownMarks = std::make_unique<CDataBitMap>(CZiraSplitDevMap::kUnitsPerPort, nullptr);
        m_marks = m_ownMarks.get();
    }
    // There is one name listener per visible row. RebindNames binds listener i to the unit in row
    // first + i.
    for (int i = 0; i < rows; ++i) m_names.push_back(std::make_unique<CPrmListenerZKT09Name>(this));
    GetScrollList().SetVisibleRows(rows);
}

CLCDCrsZKT09MarkList::~CLCDCrsZKT09MarkList()
{
    // The listeners outlive nothing of this list.
    m_listeners.ForEach([this](CUIZKT09MarkListener& listener) {
        // m_list is cleared before the listener is removed, so the listener's own destructor does
        // not detach from this list again.
        listener.m_list = nullptr;
        (void)m_listeners.Remove(&listener);
    });
}

void CLCDCrsZKT09MarkList::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                       std::int16_t width, std::int16_t height, std::uint8_t rows, CDataBitMap* marks)
{
    CLCDCrsScrollListV::WriteRecord(builder, x, y, width, height);
    builder.U8(rows).Ref(marks);
}

void CLCDCrsZKT09MarkList::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsScrollListV::ReadProperties(stream);
    // m_built keeps OnUpdate from rebinding names until the properties have been read.
    m_built = true;
    Refresh();
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    if (server != nullptr) {
        // The selection starts on the row of the selected unit, when that unit is listed on the
        // port.
        const int row = CTargetZKT09List(m_port).GetRowOf(server->GetUnit());
        if (row >= 0) (void)GetScrollList().Select(row);
    }
    RebindNames();
}

int CLCDCrsZKT09MarkList::UnitAtRow(int row) const
{
    const CTargetZKT09List list(m_port);
    // Any row out of range, including a negative one, gives -1.
    return row >= 0 && row < list.GetCount() ? list.GetUnitAt(row) : -1;
}

void CLCDCrsZKT09MarkList::Refresh()
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    // With no server, or with a negative port (no selection), port 0 is used.
    m_port = server != nullptr ? std::max(server->GetPort(), 0) : 0;
    const CTargetZKT09List list(m_port);
    const int count = list.GetCount();
    GetScrollList().SetCount(count);
    // Clamps the selection: with 5 units and row 7 selected, row 4 becomes selected. An empty list
    // keeps its selection.
    if (count > 0 && GetScrollList().GetSelected() >= count) (void)GetScrollList().Select(count - 1);
    if (!m_marks->IsNoneSet()) {
        bool removed = false;
        for (int unit = 0; unit < m_marks->GetBitCount(); ++unit) {
            // Marks on units no longer listed on the port are cleared. Reset is written first so
            // it runs for every such unit, and the soft keys are rebuilt only if some bit was
            // actually reset.
            if (m_marks->Test(unit) && list.GetRowOf(unit) < 0) removed = m_marks->Reset(unit) || removed;
        }
        if (removed) RefreshSoftKeys();
    }
    // The listeners are told on every refresh, even when no mark changed.
    m_listeners.ForEach([](CUIZKT09MarkListener& listener) { listener.OnMarksChanged(); });
    RebindNames();
    RefreshEnabled();
}

void CLCDCrsZKT09MarkList::RebindNames()
{
    const int first = GetScrollList().GetFirst();
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        // Example: with first row 10, listener 2 is bound to the name of the unit in row 12; rows
        // past the end unbind it.
        const int unit = UnitAtRow(first + static_cast<int>(i));
        if (unit < 0) {
            m_names[i]->Unbind();
        } else {
            (void)m_names[i]->BindAddress(ZKT09OnUnit(kp9::kUnitName, m_port, unit));
        }
    }
    RequestRedraw();
}

void CLCDCrsZKT09MarkList::OnUpdate()
{
    CLCDCrsScrollListV::OnUpdate();
    // After the base update, which may scroll, the names follow the new first row. This is skipped
    // before ReadProperties and while no unit is selected.
    if (m_built && SelectedUnit() >= 0) RebindNames();
}

void CLCDCrsZKT09MarkList::OnTargetChanged() { Refresh(); }
void CLCDCrsZKT09MarkList::OnZiraRefresh() { Refresh(); }

void CLCDCrsZKT09MarkList::OnZiraPortChanged(std::int32_t port)
{
    // A change on any other port is ignored.
    if (port == m_port) Refresh();
}

CHMIWindow* CLCDCrsZKT09MarkList::GetMessageOwner() { return WindowOf(this); }

void CLCDCrsZKT09MarkList::DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    CLCDCrsScrollListV::DrawRowBackground(port, row, rect);
    port.SetColors(kLCDColorGrid, kLCDColorListBack);
    DrawZKT09VLine(port, rect.left, rect.top, rect.bottom);
    for (const int x : kGridX) DrawZKT09VLine(port, rect.left + x, rect.top, rect.bottom);
    DrawZKT09VLine(port, rect.right - 1, rect.top, rect.bottom);
    port.FillRectXY(rect.left, rect.bottom - 1, rect.right, rect.bottom);
}

void CLCDCrsZKT09MarkList::DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    const int unit = UnitAtRow(row);
    const int index = row - GetScrollList().GetFirst();
    // Only rows in the visible range have a name listener; any other row draws nothing.
    if (unit < 0 || index < 0 || index >= static_cast<int>(m_names.size())) return;
    const bool selected = row == GetScrollList().GetSelected() && GetScrollList().GetCount() > 0;
    port.SetColors(selected ? lcd_list::kSelectedPen : kLCDColorText,
        static_cast<std::uint8_t>(selected ? GetSelectedBack() : kLCDColorListBack));
    if (IsMarked(unit)) DrawZKT09Text(port, rect.left + kMarkX, rect.top + kTextY, std::string(1, static_cast<char>(kp9::kMark)));
    // Rows from 99 on start their number at kWideNumberX, 4 units left of kNumberX.
    DrawZKT09Text(port, rect.left + (row < 99 ? kNumberX : kWideNumberX), rect.top + kTextY, ZKT09ListNumberText(row));
    DrawZKT09Text(port, rect.left + kNameX, rect.top + kTextY, ZKT09NameText(*m_names[static_cast<std::size_t>(index)]));
}

void CLCDCrsZKT09MarkList::MarksChanged()
{
    RequestRedraw();
    RefreshSoftKeys();
    m_listeners.ForEach([](CUIZKT09MarkListener& listener) { listener.OnMarksChanged(); });
}

void CLCDCrsZKT09MarkList::Mark(int unit)
{
    // An invalid unit changes no bit, but the redraw, the soft-key rebuild and the listeners still
    // run.
    if (m_marks->IsValidIndex(unit)) (void)m_marks->Set(unit);
    MarksChanged();
}

void CLCDCrsZKT09MarkList::MarkAll()
{
    const CTargetZKT09List list(m_port);
    // Only units listed on the current port are marked.
    for (int row = 0; row < list.GetCount(); ++row) {
        const int unit = list.GetUnitAt(row);
        if (m_marks->IsValidIndex(unit)) (void)m_marks->Set(unit);
    }
    MarksChanged();
}

void CLCDCrsZKT09MarkList::Unmark(int unit)
{
    if (m_marks->IsValidIndex(unit)) (void)m_marks->Reset(unit);
    MarksChanged();
}

void CLCDCrsZKT09MarkList::UnmarkAll()
{
    m_marks->ClearAll();
    MarksChanged();
}

void CLCDCrsZKT09MarkList::ToggleMark(int unit)
{
    if (IsMarked(unit)) {
        Unmark(unit);
    } else {
        Mark(unit);
    }
}

bool CLCDCrsZKT09MarkList::ActivateRow(std::int32_t row)
{
    const int unit = UnitAtRow(row);
    if (unit < 0) return false;
    ToggleMark(unit);
    return true;
}

bool CLCDCrsZKT09MarkList::OnCursorKey(std::int32_t key)
{
    // The list's step keys are handled first, then enter toggles the selected row, and any other
    // key goes to the base list.
    if (StepZKT09ListKey(GetScrollList(), key)) return true;
    CHMIKeyManager* keys = GetCurrentKeyManager();
    if (keys != nullptr && keys->IsEnterKey(key)) return ActivateRow(GetScrollList().GetSelected());
    return CLCDCrsScrollListV::OnCursorKey(key);
}

// A press selects its row; in the mark column it also toggles the mark.
bool CLCDCrsZKT09MarkList::ButtonDown(int /*button*/, SPoint16 local)
{
    const int row = RowAtPoint(local);
    // The press is consumed even when it misses a unit row.
    if (row < 0 || UnitAtRow(row) < 0) return true;
    (void)SelectRowAtPoint(local);
    // The mark column is measured from the row's left edge, up to kMarkColumnRight inclusive.
    if (local.x - GetRowRect(row).left <= kp9_copy::kMarkColumnRight) (void)ActivateRow(row);
    return true;
}

// ---- CLEAR MARKS -------------------------------------------------------------------------------

// The argument word holds the list's pane id.
CLCDFKeyCmdrZKT09ClearMark::CLCDFKeyCmdrZKT09ClearMark(CDataStream& stream)
    : CLCDFKeyCmdr(stream), m_listId(static_cast<std::int16_t>(GetArgument()))
{
}

void CLCDFKeyCmdrZKT09ClearMark::WriteRecord(CHMILayoutBuilder& builder, const char* label, std::int16_t listId)
{
    // No callback is given, because the commander acts through Execute; the list's pane id goes in
    // the argument word.
    CHMIFKeyCmdr::WriteRecord(builder, label, static_cast<CHMIFKeyCmdr::Callback>(nullptr), listId);
}

CLCDCrsZKT09MarkList* CLCDFKeyCmdrZKT09ClearMark::FindList()
{
    CHMIWindow* window = GetOwnerWindow();
    return window != nullptr ? dynamic_cast<CLCDCrsZKT09MarkList*>(window->FindById(m_listId)) : nullptr;
}

bool CLCDFKeyCmdrZKT09ClearMark::IsAvailable()
{
    const CLCDCrsZKT09MarkList* list = FindList();
    return list != nullptr && !list->Marks().IsNoneSet();
}

bool CLCDFKeyCmdrZKT09ClearMark::Execute()
{
    // Availability is checked again, so a press with no list or no marks returns false and changes
    // nothing.
    if (!IsAvailable()) return false;
    FindList()->UnmarkAll();
    return true;
}

// ---- the mark check of the question -------------------------------------------------------------

CLCDPaneZKT09MarkCheck::CLCDPaneZKT09MarkCheck(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    m_listId = HMIReadS16(stream);
}

void CLCDPaneZKT09MarkCheck::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                         std::int16_t listId)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.S16(listId);
}

void CLCDPaneZKT09MarkCheck::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    CHMIWindow* window = WindowOf(this);
    CHMIWindow* opener = window != nullptr ? window->GetOpener() : nullptr;
    // The mark list is looked up in the window that opened this question, not in the question
    // itself.
    auto* list = kp9_copy::FindMarkList(opener);
    if (list == nullptr) return;
    AttachTo(list);
    m_copy.CopyFrom(list->Marks());
    // With no marks, the snapshot holds the selected unit instead, which is the same set
    // BuildDestinations would paste to.
    if (m_copy.IsNoneSet() && list->SelectedUnit() >= 0) (void)m_copy.Set(list->SelectedUnit());
}

void CLCDPaneZKT09MarkCheck::OnMarksChanged()
{
    // Find the list again through the window that opened this popup.
    CHMIWindow* window = WindowOf(this);
    CLCDCrsZKT09MarkList* list = window != nullptr ? kp9_copy::FindMarkList(window->GetOpener()) : nullptr;
    if (list == nullptr || window == nullptr) return;
    bool lost = false;
    if (!list->Marks().IsNoneSet()) {
        // With marks, the question is lost when any unit in the snapshot is no longer marked;
        // marks added later do not count. Without marks, it is lost when no unit is selected or
        // the selected one is not in the snapshot.
        for (int unit = 0; unit < m_copy.GetBitCount() && !lost; ++unit) lost = m_copy.Test(unit) && !list->IsMarked(unit);
    } else {
        const int unit = list->SelectedUnit();
        lost = unit < 0 || !m_copy.Test(unit);
    }
    if (lost) (void)window->RequestClose();
}

// ---- soft keys ---------------------------------------------------------------------------------

namespace kp9_copy {

CLCDCrsZKT09MarkList* FindMarkList(CHMIWindow* window)
{
    return window != nullptr ? dynamic_cast<CLCDCrsZKT09MarkList*>(window->FindById(kMarkListId)) : nullptr;
}

bool MarkAllKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CLCDCrsZKT09MarkList* list = FindMarkList(commander != nullptr ? commander->GetOwnerWindow() : nullptr);
    if (list != nullptr) list->MarkAll();
    // The key reports true even when no list is found.
    return true;
}

bool PasteKey(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    CHMIWindow* window = commander != nullptr ? commander->GetOwnerWindow() : nullptr;
    // A non-positive argument or a missing list ends the key with no question. Otherwise the
    // argument, a registry reference to the section mask, is passed on to PasteOKKey.
    if (argument <= 0 || FindMarkList(window) == nullptr) return true;
    CConfirmMsgCreater text("paste KP-9 settings", nullptr, false);
    CUIMsgWinReqConfirm request(text.Build());
    request.buttonLabel = "PASTE";
    request.onOK = &PasteOKKey;
    request.argument = argument;
    // The question's second body is the mark-check layout, but only when a CZKT09CopyScreens
    // instance exists.
    if (const CZKT09CopyScreens* screens = CZKT09CopyScreens::Get()) request.body2 = screens->GetMarkCheckLayout();
    return request.Open(window);
}

void BuildDestinations(CLCDCrsZKT09MarkList& list, int sourceUnit, CZiraSplitDevMap& map)
{
    const int port = list.GetPort();
    if (!list.Marks().IsNoneSet()) {
        for (int unit = 0; unit < list.Marks().GetBitCount(); ++unit) {
            // Each marked unit becomes its bit for this port in the device map.
            if (list.IsMarked(unit)) (void)map.Set(CZiraSplitDevMap::Bit(port, unit));
        }
    } else if (const int unit = list.SelectedUnit(); unit >= 0) {
        (void)map.Set(CZiraSplitDevMap::Bit(port, unit));
    }
    // The source unit is removed last, so marking it never makes it its own destination. If it was
    // the only one, the map ends up empty.
    if (sourceUnit >= 0) (void)map.Reset(CZiraSplitDevMap::Bit(port, sourceUnit));
}

bool PasteOKKey(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    CHMIWindow* question = commander != nullptr ? commander->GetOwnerWindow() : nullptr;
    CHMIWindow* window = question != nullptr ? question->GetOpener() : nullptr;
    // The question is closed first, and the mark list is found in the window that opened it.
    if (question != nullptr) (void)question->RequestClose();
    CLCDCrsZKT09MarkList* list = FindMarkList(window);
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    CZKT09Model* model = GetZKT09Model();
    if (list == nullptr || server == nullptr || model == nullptr) return true;
    const int sourceUnit = server->GetUnit();
    CZiraSplitDevMap map;
    BuildDestinations(*list, sourceUnit, map);
    const std::uint8_t* source = model->Current().GetUnitImage(list->GetPort(), sourceUnit);
    // The argument is looked up in the registry as the section mask; if there is no entry, the
    // copy starts with sections 0.
    const auto* sections = GetHMIRefRegistry().Get<const std::uint8_t>(static_cast<std::uint32_t>(argument));
    if (!map.IsNoneSet() && source != nullptr) {
        model->Copies().Start(source, sections != nullptr ? *sections : 0, map, list, window);
        return true;
    }
    // With no destination or no source image, the marks are cleared and "Completed." is shown
    // without any copy.
    list->UnmarkAll();
    CUIMsgWinReqMessage done("Completed.");
    done.title = model->Copies().GetTitle();
    done.buttonLabel = "CLOSE";
    return done.Open(window);
}

} // namespace kp9_copy
