/*
 * Lists one folder of the current drive. The cursor pane reads its visible rows and folder from
 * its record, then creates a CCmdFileListGen in ReadProperties and starts it on that folder. The
 * command scans in the background. OnEntry adds filtered entries to the command's container and
 * pushes the count back into the cursor as rows arrive. A Start made during a running scan only
 * stores the folder and sets m_restart, which makes IsAborted end the scan so Execute loops onto
 * the new folder. The cursor reads entries from the command by row, and after file operations
 * UpdateEntry, RenameEntry and RemoveEntry change that container and resync the scroll list
 * through ApplyUpdate.
 */
#include "console/screens/disk/CLCDCrsFileList.h"

#include "console/disk/CDiskFile.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/runtime/CRtmTask.h"
#include "console/screens/disk/DiskPanes.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Set by each LOAD/SAVE list's constructor. It is cleared only by the destructor of the list it
// still points at.
CLCDCrsLoadSaveFileList* g_loadSaveList = nullptr;

bool EndsWithNoCase(const std::string& name, const char* tail)
{
    // Compares the last strlen(tail) characters without regard to case. Example: "take.q6pj" ends
    // with ".Q6PJ". A name shorter than the tail never matches.
    const std::size_t n = std::strlen(tail);
    if (name.size() < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // toupper needs an unsigned char value, because a negative plain char is undefined for it.
        const auto a = static_cast<unsigned char>(name[name.size() - n + i]);
        if (std::toupper(a) != std::toupper(static_cast<unsigned char>(tail[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

// ---- the list command ------------------------------------------------------------------

template <class TInfo>
CCmdFileListGen<TInfo>::CCmdFileListGen(CLCDCrsFileListGen<TInfo>* cursor, std::int32_t mode, FileListFilter filter)
    : CDiskScan(CPath(GetCurrentDrive())), m_cursor(cursor), m_filter(filter), m_mode(mode),
      m_requested(GetCurrentDrive())
{
    AttachStreamToDiskCmd(*this, *this);
}

template <class TInfo>
void CCmdFileListGen<TInfo>::Start(const CPath& folder)
{
    // The folder is stored even while a scan runs, so the running Execute picks it up on its next
    // loop.
    m_requested = CDiskPath(folder);
    if (IsRunning()) {
        // IsAborted now reports true, which ends the current Scan early; Execute's loop then
        // rescans m_requested.
        m_restart = true;
        return;
    }
    m_restart = false;
    CCmdHandler::Start(0);
}

template <class TInfo>
std::int32_t CCmdFileListGen<TInfo>::OpenOrRepair()
{
    if (m_mode == disk_list::kNoCheck) {
        return 0;
    }
    // Opening the command's own path tests whether the folder exists.
    CDiskDir dir(*this);
    if (dir.Open()) {
        return 0;
    }
    if (m_mode == disk_list::kMakeFolder) {
        // Creates the folder, with its parents, from the requested path. Execute ignores the
        // result, so the scan runs either way.
        return m_requested.MakeFolder(std::string(GetRelativeFolder()).c_str(), true);
    }
    (void)Normalize(nullptr);
    return 0;
}

template <class TInfo>
std::int32_t CCmdFileListGen<TInfo>::Execute(std::intptr_t /*argument*/)
{
    // The path is reassigned only when the requested text differs from the current one.
    if (std::strcmp(GetText(), m_requested.GetText()) != 0) {
        static_cast<CPath&>(*this) = m_requested;
    }
    (void)OpenOrRepair();
    std::int32_t result = Scan();
    // The flag is cleared before the requested folder is copied, so a Start that arrives after
    // this point sets it again and causes one more pass.
    while (!IsCancelRequested() && m_restart) {
        SRtmGuard guard;
        EnterCriticalGuard(guard);
        m_restart = false;
        static_cast<CPath&>(*this) = m_requested;
        LeaveCriticalGuard(guard);
        (void)OpenOrRepair();
        // Checked again because OpenOrRepair may have made folders, which takes time.
        if (IsCancelRequested()) {
            break;
        }
        result = Scan();
    }
    return result;
}

template <class TInfo>
bool CCmdFileListGen<TInfo>::IsAborted() const
{
    return IsCancelRequested() || m_restart;
}

template <class TInfo>
void CCmdFileListGen<TInfo>::OnScanBegin()
{
    // Clearing the list and refreshing the cursor shows an empty list as soon as a scan begins.
    m_entries.Clear();
    m_count = 0;
    RefreshCursor();
}

template <class TInfo>
bool CCmdFileListGen<TInfo>::OnEntry(const SDiskFindRecord& record, std::int32_t /*index*/)
{
    // Returning false stops the scan at kMaxEntries. Skipped entries return true so that scanning
    // goes on. Only "." is excluded by name, so ".." is kept.
    if (m_count >= disk_list::kMaxEntries) {
        return false;
    }
    if ((record.attributes & kDiskAttrHidden) != 0 || record.name == ".") {
        return true;
    }
    if (m_filter != nullptr && !m_filter(record)) {
        return true;
    }
    std::unique_ptr<TInfo> entry = NewEntry();
    // An entry that cannot be read from its record is dropped without advancing m_count. m_count
    // also serves as the entry's number.
    if (!entry->SetFromRecord(*this, record, m_count)) {
        return true;
    }
    m_entries.Add(std::move(entry));
    ++m_count;
    // The cursor is refreshed per added entry, so rows appear while the scan is still running.
    RefreshCursor();
    return true;
}

template <class TInfo>
void CCmdFileListGen<TInfo>::RefreshCursor()
{
    // Does nothing after a cancel, or once Release has cleared m_cursor.
    if (IsCancelRequested() || m_cursor == nullptr) {
        return;
    }
    if (m_mode != disk_list::kNoCheck) {
        // Passes the folder the scan used, so the cursor's folder and path pane follow it.
        m_cursor->OnListDone(std::string(GetRelativeFolder()).c_str());
    }
    m_cursor->SetItemCount(m_entries.GetCount());
}

template <class TInfo>
void CCmdFileListGen<TInfo>::Finish(std::int32_t result)
{
    // Only a cancelled command goes on to the base Finish. A normal end only updates the cursor,
    // which keeps the command for the next Start.
    if (IsCancelRequested()) {
        CCmdHandler::Finish(result);
        return;
    }
    RefreshCursor();
}

template <class TInfo>
void CCmdFileListGen<TInfo>::Release()
{
    // Drops the back pointer first, so a scan still running stops calling into the cursor.
    m_cursor = nullptr;
    Detach();
}

// ---- the list base ---------------------------------------------------------------------

CLCDCrsFileListBase::CLCDCrsFileListBase(CDataStream& stream, CHMIPane* parent) : CLCDCrsScrollListV(stream, parent)
{
    // The order is visible rows (one byte), then the folder reference. WriteRecord writes them in
    // the same order after the pane record, and the two must stay in step.
    GetScrollList().SetVisibleRows(HMIReadU8(stream));
    m_folder = HMIReadRef<CPath>(stream);
}

void CLCDCrsFileListBase::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                      std::int16_t width, std::int16_t height, std::uint8_t rows, CPath* folder)
{
    CHMIPaneScrollList::WriteRecord(builder, x, y, width, height);
    builder.U8(rows).Ref(folder);
}

void CLCDCrsFileListBase::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsScrollListV::ReadProperties(stream);
    CHMIPane* root = GetRoot();
    // dynamic_cast gives null when the pane with that id is of another type.
    m_pathPane = root != nullptr ? dynamic_cast<CLCDPaneDiskPath*>(root->FindById(disk_list::kPathPaneId)) : nullptr;
    // Reads m_mode, so derived constructors must set the mode before ReadProperties runs.
    if (m_pathPane != nullptr && m_mode != disk_list::kNoCheck) {
        m_pathPane->SetFolder(m_folder);
    }
}

bool CLCDCrsFileListBase::OnCursorKey(std::int32_t key)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    // Modifiers are stripped only for the comparison; the unchanged key is passed on.
    const std::int32_t plain = keys != nullptr ? keys->StripModifiers(key) : key;
    if (plain != disk_list::kKeyRowUp && plain != disk_list::kKeyRowDown) {
        return CLCDCrsScrollListV::OnCursorKey(key);
    }
    CHMIScrollList& list = GetScrollList();
    const std::int32_t from = list.GetSelected();
    const bool shift = keys != nullptr && (keys->IsModifierHeld() || keys->HasShiftFlag(key));
    if (shift) {
        const std::int32_t direction = plain == disk_list::kKeyRowUp ? -1 : 1;
        // Moves by half the visible rows, clamped to the list. Example: row 10 with 8 visible rows
        // and Up gives row 6; row 3 of 5 with Down gives 7, clamped to 4. max(count - 1, 0) keeps
        // clamp's bounds ordered when the list is empty.
        const std::int32_t to = std::clamp(from + direction * (list.GetVisibleRows() / 2), 0,
                                           std::max(list.GetCount() - 1, 0));
        if (to != from) {
            (void)list.Select(to);
        }
    } else {
        (void)HandleKey(key);
    }
    // When the selection did not move, for example at the top or bottom, key repeat is stopped.
    if (list.GetSelected() == from && keys != nullptr) {
        keys->StopRepeat();
    }
    // Row keys are always consumed.
    return true;
}

void CLCDCrsFileListBase::OnListDone(const char* folder)
{
    if (m_mode == disk_list::kNoCheck || m_folder == nullptr) {
        return;
    }
    (void)m_folder->Normalize(folder);
    RedrawPath();
}

void CLCDCrsFileListBase::RedrawPath()
{
    if (m_pathPane != nullptr) {
        m_pathPane->RequestRedraw();
    }
}

void CLCDCrsFileListBase::SetItemCount(std::int32_t count)
{
    CHMIScrollList& list = GetScrollList();
    list.SetCount(count);
    // A selection beyond the new count moves to the last row. A count of zero leaves the selection
    // as it is.
    if (count > 0 && list.GetSelected() >= count) {
        (void)list.Select(count - 1);
    }
    list.Update(true);
}

// ---- the generic list ------------------------------------------------------------------

template <class TInfo>
CLCDCrsFileListGen<TInfo>::~CLCDCrsFileListGen()
{
    if (m_command != nullptr) {
        // The command is released rather than deleted here.
        m_command->Release();
    }
}

template <class TInfo>
void CLCDCrsFileListGen<TInfo>::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsFileListBase::ReadProperties(stream);
    // Created after the base ReadProperties, so the mode and filter set by derived constructors
    // are the ones copied into the command.
    m_command = CCmdHandler::New<CCmdFileListGen<TInfo>>(this, GetFolderMode(), m_filter);
    // With no folder, no scan is started.
    if (GetFolder() != nullptr) {
        m_command->Start(*GetFolder());
    }
}

template <class TInfo>
void CLCDCrsFileListGen<TInfo>::Refresh()
{
    RedrawPath();
    if (m_command != nullptr && GetFolder() != nullptr) {
        m_command->Start(*GetFolder());
    }
}

template <class TInfo>
bool CLCDCrsFileListGen<TInfo>::EnterFolder(std::int32_t row)
{
    TInfo* entry = GetEntryAt(row);
    if (entry == nullptr || GetFolder() == nullptr || !entry->IsFolder()) {
        return false;
    }
    (void)GetFolder()->Normalize(entry->GetName().c_str());
    Refresh();
    return true;
}

template <class TInfo>
TInfo* CLCDCrsFileListGen<TInfo>::GetEntryAt(std::int32_t row) const
{
    if (m_command == nullptr || row < 0) {
        return nullptr;
    }
    return static_cast<TInfo*>(m_command->Entries().GetAt(row));
}

template <class TInfo>
TInfo* CLCDCrsFileListGen<TInfo>::FindEntry(const char* name) const
{
    return m_command != nullptr ? static_cast<TInfo*>(m_command->Entries().FindByName(name)) : nullptr;
}

template <class TInfo>
void CLCDCrsFileListGen<TInfo>::UpdateEntry(const char* name, bool select)
{
    if (m_command == nullptr || GetFolder() == nullptr || name == nullptr) {
        return;
    }
    CFileInfoContainer& entries = m_command->Entries();
    std::int32_t row = -1;
    if (TInfo* entry = FindEntry(name)) {
        // An existing entry is read again and keeps its number. A read that fails leaves the list
        // unchanged.
        if (!entry->SetFromFolder(*GetFolder(), name, entry->GetNumber())) {
            return;
        }
    } else {
        std::unique_ptr<TInfo> added = m_command->NewEntry();
        // A new entry is numbered with the command's count. CountAdded keeps that count in step,
        // and the entry is appended at the end.
        if (!added->SetFromFolder(*GetFolder(), name, m_command->GetEntryCount())) {
            return;
        }
        m_command->CountAdded();
        entries.Add(std::move(added));
        if (select) {
            row = entries.GetCount() - 1;
        }
    }
    // row stays -1 for an existing entry, or when no selection was asked for.
    ApplyUpdate(entries.GetCount(), row);
}

template <class TInfo>
void CLCDCrsFileListGen<TInfo>::ApplyUpdate(std::int32_t count, std::int32_t row)
{
    CHMIScrollList& list = GetScrollList();
    if (count >= 0) {
        // These are read before SetCount can change them. Example: 10 rows after a removal, 8
        // visible, first row 5, selection 10. Then 5 <= 10 < 13, so the first row becomes 2 and
        // row 9 is selected.
        const std::int32_t selected = list.GetSelected();
        const std::int32_t first = list.GetFirst();
        const std::int32_t visible = list.GetVisibleRows();
        list.SetCount(count);
        if (row >= 0) {
            (void)list.Select(row);
        } else if (count > 0 && selected >= count && first <= count && count < first + visible) {
            // The list now ends inside the window: the window is pulled back so
            // that it ends on the last row and stays full, and the last row is
            // selected.
            (void)list.SetFirst(std::max(count - visible, 0));
            (void)list.Select(count - 1);
        }
    }
    // The list and the pane are redrawn even when the count was negative.
    list.Update(true);
    RequestRedraw();
}

template <class TInfo>
void CLCDCrsFileListGen<TInfo>::OnDriveMounted()
{
    if (GetFolderMode() == disk_list::kNoCheck || GetFolder() == nullptr) {
        return;
    }
    const CDiskTask* task = GetDiskTask();
    // A drive that is not mounted triggers no rescan.
    if (task != nullptr && !task->IsDriveMounted()) {
        return;
    }
    SDiskFindRecord record;
    CDiskPath folder(*GetFolder());
    // A non-root folder whose status cannot be read is normalized with no name before the rescan.
    if (!folder.IsRoot() && folder.GetStatus(record) != 0) {
        (void)GetFolder()->Normalize(nullptr);
    }
    Refresh();
}

// Explicit instantiations that match the extern declarations in the header, so these template
// members are emitted only here.
template class CCmdFileListGen<CFileInfo>;
template class CLCDCrsFileListGen<CFileInfo>;

// ---- the USB MEMORY list ---------------------------------------------------------------

CLCDCrsFileList::CLCDCrsFileList(CDataStream& stream, CHMIPane* parent) : CLCDCrsFileListGen(stream, parent) {}

void CLCDCrsFileList::DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    CLCDCrsFileListGen::DrawRowBackground(port, row, rect);
    // Pen position and colours are saved and restored, so DrawRow starts from the pen position the
    // base left.
    const SPoint16 pen = port.PenPos();
    const SColorState colours = port.GetColorState();
    port.SetColors(lcd_list::kPen, lcd_list::kPen);
    // Fills a strip 26 pixels wide at the left of the row in the pen colour.
    port.FillRectXY(rect.left, rect.top, rect.left + 26, rect.bottom);
    port.SetColorState(colours);
    port.MoveTo(pen.x, pen.y);
}

void CLCDCrsFileList::DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& /*rect*/)
{
    const CFileInfo* entry = GetEntryAt(row);
    if (entry == nullptr) {
        return;
    }
    const SPoint16 origin = port.PenPos();
    // Positions are relative to the pen origin: icon at (-3, +1), name at +29 cut to 18
    // characters, date at +192, and size at +382 for files only.
    port.MoveTo(origin.x - 3, origin.y + 1);
    DrawEntryIcon(port, entry->GetEntryIcon());
    port.MoveTo(origin.x + 29, origin.y);
    port.DrawString(entry->GetName().substr(0, disk_list::kNameColumnChars).c_str());
    port.MoveTo(origin.x + 192, origin.y);
    DrawFileDate(port, entry->GetDate(), -1);
    if (!entry->IsFolder()) {
        port.MoveTo(origin.x + 382, origin.y);
        DrawFileSize(port, entry->GetSize());
    }
}

void CLCDCrsFileList::SetClipboard(const CFileInfo& entry)
{
    if (GetFolder() == nullptr) {
        return;
    }
    // The clipboard holds a full path: the current folder with the entry's name as its leaf. The
    // valid flag is never cleared here.
    m_clipboard = *GetFolder();
    (void)m_clipboard.SetLeaf(entry.GetName().c_str());
    m_clipboardValid = true;
}

void CLCDCrsFileList::RenameEntry(const char* oldName, const char* newName)
{
    if (GetCommand() != nullptr && GetCommand()->Entries().Rename(oldName, newName)) {
        // The count is unchanged, so -1 only refreshes and redraws.
        ApplyUpdate(-1, -1);
    }
}

void CLCDCrsFileList::RemoveEntry(const char* name)
{
    if (GetCommand() == nullptr) {
        return;
    }
    CFileInfoContainer& entries = GetCommand()->Entries();
    if (entries.Remove(entries.FindByName(name)) != nullptr) {
        ApplyUpdate(entries.GetCount(), -1);
    }
}

// ---- the LOAD/SAVE list ----------------------------------------------------------------

CLCDCrsLoadSaveFileList::CLCDCrsLoadSaveFileList(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsFileList(stream, parent)
{
    // Set in the constructor, before ReadProperties creates the command that copies the mode and
    // filter.
    SetFolderMode(disk_list::kMakeFolder);
    SetFilter(&ProjectFileFilter);
    g_loadSaveList = this;
}

CLCDCrsLoadSaveFileList::~CLCDCrsLoadSaveFileList()
{
    if (g_loadSaveList == this) {
        g_loadSaveList = nullptr;
    }
}

CLCDCrsLoadSaveFileList* CLCDCrsLoadSaveFileList::GetCurrent() noexcept { return g_loadSaveList; }

bool ProjectFileFilter(const SDiskFindRecord& record)
{
    // Folders always pass, so the user can still move between folders. Example: "A.q5pj" passes
    // and "A.wav" does not.
    return (record.attributes & kDiskAttrFolder) != 0 || EndsWithNoCase(record.name, ".Q5PJ") ||
           EndsWithNoCase(record.name, ".Q6PJ");
}

CLCDCrsFileList* FindFileList(CHMIWindow* window)
{
    return window != nullptr ? dynamic_cast<CLCDCrsFileList*>(window->FindById(disk_list::kListId)) : nullptr;
}
