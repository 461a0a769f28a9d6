/*
 * Turns dial steps and cursor keys into selection moves on a vertical scroll list, and builds on
 * that list the list of one library, whose rows, drawing and operations come from a LibListCore.
 * Dial steps only add to a pending count, and OnTick applies that count once on each periodic
 * call, so a fast spin moves the selection in one jump. The library list owns its core and two
 * notifiers. A record without a manager leaves the core null, so members check it before use;
 * DrawStatus is reached only through DrawRow's check. The core calls back into the list for the
 * target and for the recall and store hooks. Library notifications redraw the rows and renew the
 * soft keys.
 */
#include "console/screens/library/CLCDCrsLibList.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneWinClose.h"

#include <algorithm>
#include <cstdio>

// ---- the dial-stepped list ---------------------------------------------------------------

CLCDCrsLibListBase::CLCDCrsLibListBase(CDataStream& stream, CHMIPane* parent) : CLCDCrsScrollListV(stream, parent) {}

bool CLCDCrsLibListBase::StepValue(std::int32_t step, std::int32_t extra)
{
    // A step with a nonzero extra value is refused with false; plain steps only accumulate until
    // the next tick.
    if (extra != 0) {
        return false;
    }
    m_pending += step;
    return true;
}

bool CLCDCrsLibListBase::OnCursorKey(std::int32_t key)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    // Without a key manager the key is used as it comes, and half-page moves are off.
    const std::int32_t plain = keys != nullptr ? keys->StripModifiers(key) : key;
    const bool halfPage = keys != nullptr && (keys->IsModifierHeld() || keys->HasShiftFlag(key));
    if ((plain != kKeyRowUp && plain != kKeyRowDown) || !halfPage) {
        return CLCDCrsScrollListV::OnCursorKey(key);
    }
    CHMIScrollList& list = GetScrollList();
    // Half a page is at least one row: 9 visible rows give 4, and 1 visible row still gives 1.
    const std::int32_t half = std::max(list.GetVisibleRows() / 2, 1);
    const std::int32_t from = list.GetSelected();
    // The target is clamped to the list: 4 rows up from row 2 gives -2, which becomes row 0. An
    // empty list clamps to row 0.
    const std::int32_t to =
        std::clamp(from + (plain == kKeyRowUp ? -half : half), 0, std::max(list.GetCount() - 1, 0));
    // At either end, or when the selection refuses the row, the key's auto-repeat is stopped; the
    // key counts as used either way.
    if (to == from || !list.Select(to)) {
        keys->StopRepeat();
    }
    return true;
}

void CLCDCrsLibListBase::OnTick()
{
    if (m_pending == 0) {
        return;
    }
    CHMIScrollList& list = GetScrollList();
    // A positive pending count moves toward row 0: row 5 with 3 pending becomes row 2, and row 5
    // with 7 pending stops at row 0.
    const std::int32_t row = std::clamp(list.GetSelected() - m_pending, 0, std::max(list.GetCount() - 1, 0));
    // Cleared so that each accumulated step is applied once.
    m_pending = 0;
    (void)list.Select(row);
}

// ---- the list of one library -------------------------------------------------------------

// The rows and operations acting on the list's target.
class CLCDCrsLibList::CCore : public lib::LibListCore {
public:
    CCore(CLCDCrsLibList& list, CLibManager& manager, CLibRecallFilter* filter)
        : LibListCore(manager, filter), m_list(list)
    {
    }
    // Each hook forwards to the owning list's virtual, so a derived list kind can change the
    // target, the permission checks, and the recall or store the core runs.
    [[nodiscard]] int GetTargetKind() const override { return m_list.GetTargetKind(); }
    [[nodiscard]] int GetTargetIndex() const override { return m_list.GetTargetIndex(); }
    [[nodiscard]] bool CanRecallCurrent() override { return m_list.CanRecallCurrent(); }
    [[nodiscard]] bool CanPreviewCurrent() override { return m_list.CanPreviewCurrent(); }
    [[nodiscard]] int RecallNow(std::optional<std::uint32_t> bits) override { return m_list.RecallNow(bits); }
    std::int32_t StoreNow(const char* name) override { return m_list.StoreNow(name); }
    // The base operations are reached only through these, and CLCDCrsLibList::RecallNow and
    // StoreNow call them. Calling RecallNow here would go back to the list and around again.
    [[nodiscard]] int BaseRecallNow(std::optional<std::uint32_t> bits) { return LibListCore::RecallNow(bits); }
    std::int32_t BaseStoreNow(const char* name) { return LibListCore::StoreNow(name); }

private:
    CLCDCrsLibList& m_list;
};

CLCDCrsLibList::CLCDCrsLibList(CDataStream& stream, CHMIPane* parent) : CLCDCrsLibListBase(stream, parent)
{
    // Fields are read in the order WriteRecord writes them, and all of them are read before the
    // manager check.
    const std::uint8_t rows = HMIReadU8(stream);
    auto* filter = HMIReadRef<CLibRecallFilter>(stream);
    m_manager = HMIReadRef<CLibManager>(stream);
    const std::int16_t first = HMIReadS16(stream);
    const std::int16_t selected = HMIReadS16(stream);
    // With no manager the list has no core, so library operations, row drawing and key renewal do
    // nothing.
    if (m_manager == nullptr) {
        return;
    }
    // The core holds a reference to this list; m_core is owned here and reset in the destructor.
    m_core = std::make_unique<CCore>(*this, *m_manager, filter);
    ResubscribeLibrary();
    CHMIScrollList& list = GetScrollList();
    // The row count comes from the core before the visible rows, the first row and the selection
    // are applied.
    list.SetCount(m_core->RowCount());
    list.SetVisibleRows(rows);
    (void)list.SetFirst(first);
    (void)list.Select(selected);
}

CLCDCrsLibList::~CLCDCrsLibList()
{
    // The preview this list opened is undone before the list goes.
    m_core.reset();
}

void CLCDCrsLibList::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                 std::int16_t height, std::uint8_t rows, CLibRecallFilter* filter, CLibManager* manager,
                                 std::int16_t first, std::int16_t selected)
{
    CLCDCrsScrollListV::WriteRecord(builder, x, y, width, height);
    // Appends these fields after the scroll list's own record, in the order the constructor reads
    // them.
    builder.U8(rows).Ref(filter).Ref(manager).S16(first).S16(selected);
}

void CLCDCrsLibList::ResubscribeLibrary()
{
    // The old subscriptions are dropped first, so a switch never leaves the list listening to the
    // previous library.
    m_notifier.reset();
    m_presetNotifier.reset();
    // Only a manager that is a CLibManagerServer can be listened to, and its presets are heard
    // only through the server's parent. Other managers give the list no library notifications.
    if (auto* server = dynamic_cast<CLibManagerServer*>(m_manager); server != nullptr) {
        m_notifier = std::make_unique<CLibStateNotifier>(*server, *this);
        if (server->GetParent() != nullptr) {
            m_presetNotifier = std::make_unique<CLibStateNotifier>(*server->GetParent(), *this);
        }
    }
}

void CLCDCrsLibList::SwitchManager(CLibManager& manager)
{
    // Nothing happens without a core, or when the manager is already the one in use.
    if (m_core == nullptr || &manager == m_manager) {
        return;
    }
    m_manager = &manager;
    m_core->SetManager(manager);
    ResubscribeLibrary();
    RequestRedraw();
}

int CLCDCrsLibList::RecallNow(std::optional<std::uint32_t> bits)
{
    // Goes to the core's base recall; without a core the result is kNoResult.
    return m_core != nullptr ? static_cast<CCore&>(*m_core).BaseRecallNow(bits) : kNoResult;
}

std::int32_t CLCDCrsLibList::StoreNow(const char* name)
{
    return m_core != nullptr ? static_cast<CCore&>(*m_core).BaseStoreNow(name) : kNoResult;
}

bool CLCDCrsLibList::IsCurrentLocked() { return m_core != nullptr && m_core->IsCurrentLocked(); }

bool CLCDCrsLibList::IsPreviewing() { return m_core != nullptr && m_core->IsPreviewing(); }

void CLCDCrsLibList::OnUpdate()
{
    CLCDCrsLibListBase::OnUpdate();
    // A new row closes the preview this list opened, and the keys show its state.
    if (m_core != nullptr && m_core->GetCurrent() != GetScrollList().GetSelected()) {
        (void)m_core->SetCurrent(GetScrollList().GetSelected());
        RenewKeys();
    }
}

void CLCDCrsLibList::RenewKeys()
{
    CHMIFKeyManager* keys = GetCurrentFKeyManager();
    // A hidden list leaves the soft keys alone.
    if (keys != nullptr && IsShown()) {
        keys->RequestRebuild();
    }
}

void CLCDCrsLibList::RenewKeysFor(int entry)
{
    // A negative entry renews the keys for any change; otherwise only a change to the current
    // row's entry does.
    if (m_core != nullptr && (entry < 0 || entry == m_core->RowNumber(m_core->GetCurrent()))) {
        RenewKeys();
    }
}

void CLCDCrsLibList::DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    // Rows outside the core's count draw nothing.
    if (m_core == nullptr || row < 0 || row >= m_core->RowCount()) {
        return;
    }
    const bool current = row == GetScrollList().GetSelected();
    const bool preset = m_core->IsPresetRow(row);
    // The selected row keeps the port's pen. Other rows take the current-text color when they are
    // presets, and the unavailable color when their entry does not exist in the row's library.
    if (!current && preset) {
        (void)port.SetPenColor(kLCDColorCurrentText);
    } else if (!current && !m_core->RowManager(row).GetData().Exists(m_core->RowNumber(row))) {
        (void)port.SetPenColor(kLCDColorUnavailableText);
    }
    port.DrawString(m_core->RowLabel(row).c_str());
    // The name starts at a fixed offset past lib::kNameColumn from the row's left edge, 4 pixels
    // down.
    port.MoveTo(rect.left + lib::kNameColumn + 52, rect.top + 4);
    port.DrawString(m_core->RowName(row).c_str());
    DrawStatus(port, row, rect, rect.left + kStatusX);
}

void CLCDCrsLibList::DrawStatus(CHMIGraphPort& port, std::int32_t row, const SRect16& rect, int x)
{
    const bool preset = m_core->IsPresetRow(row);
    // Presets are not asked for a lock, so a row shows PRESET or LOCK, never both.
    const bool locked = !preset && m_core->RowManager(row).GetData().IsLocked(m_core->RowNumber(row));
    if (!preset && !locked) {
        return;
    }
    const int width = preset ? 54 : 41;
    // The narrower LOCK frame is shifted 8 pixels right of x.
    const int left = x + (preset ? 0 : 8);
    // The 16-pixel mark is centered in the row: a row 24 pixels high puts the mark's top 4 pixels
    // below the row's top.
    const int top = rect.top + (rect.bottom - rect.top - 16) / 2;
    port.FrameRectXY(left, top, left + width, top + 16);
    port.MoveTo(left + width / 2, top + 2);
    port.DrawStringCentered(preset ? "PRESET" : "LOCK");
}

void CLCDCrsLibList::OnLibChanged(int entry)
{
    // A change may alter any row's text, so the whole list is redrawn before the keys are renewed.
    RequestRedraw();
    RenewKeysFor(entry);
}

// A recall only renews the keys.
void CLCDCrsLibList::OnLibRecalled(int entry) { RenewKeysFor(entry); }

// ---- the channel library list ------------------------------------------------------------

CLCDCrsChLibList::CLCDCrsChLibList(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsLibList(stream, parent), CTargetChListener(GetHMISelectedChServer())
{
}

// Without a selected-channel server, the target kind and index are -1.
int CLCDCrsChLibList::GetTargetKind() const { return GetServer() != nullptr ? GetServer()->GetKind() : -1; }

int CLCDCrsChLibList::GetTargetIndex() const { return GetServer() != nullptr ? GetServer()->GetIndex() : -1; }

void CLCDCrsChLibList::OnTargetChanged()
{
    // The preview was opened for the previously selected channel, so it is closed first.
    if (Core() != nullptr) {
        Core()->ClosePreview();
    }
    RenewKeys();
    RequestRedraw();
}
