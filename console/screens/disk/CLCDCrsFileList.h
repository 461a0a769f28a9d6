#pragma once

// The folder list of the USB-memory screens: a list command that scans one
// folder into a list of entries, and the list cursor that owns it, shows
// the entries (icon, name, date, size), pages through them, enters folders
// and keeps a clipboard for COPY and PASTE.

#include "console/disk/CDiskDir.h"
#include "console/disk/CDriveInfo.h"
#include "console/disk/CFileInfo.h"
#include "console/lcd/CCmdHandler.h"
#include "console/lcd/CLCDPaneScrollList.h"

#include <cstdint>

class CLCDPaneDiskPath;
template <class TInfo>
class CLCDCrsFileListGen;

namespace disk_list {
inline constexpr std::int32_t kMaxEntries = 1000;
inline constexpr std::int32_t kBuckets = 100;
inline constexpr std::int16_t kListId = static_cast<std::int16_t>(0xFF04);
inline constexpr std::int16_t kPathPaneId = static_cast<std::int16_t>(0xFF0B);
inline constexpr std::int32_t kKeyRowUp = 128;
inline constexpr std::int32_t kKeyRowDown = 129;
inline constexpr std::size_t kNameColumnChars = 18;
// Folder modes: a folder that cannot be opened sends the list to the root,
// is not checked at all, or is made with its parents.
enum EFolderMode : std::int32_t { kToRoot = 0, kNoCheck = 1, kMakeFolder = 2 };
} // namespace disk_list

// Answers whether a found entry is listed.
using FileListFilter = bool (*)(const SDiskFindRecord& record);

// Builds the entries of the requested folder; lives as long as its cursor.
template <class TInfo>
class CCmdFileListGen : public CCmdHandler, public CDiskScan {
public:
    CCmdFileListGen(CLCDCrsFileListGen<TInfo>* cursor, std::int32_t mode, FileListFilter filter);

    // A running command only takes the folder and scans again.
    using CCmdHandler::Start;
    void Start(const CPath& folder);
    [[nodiscard]] std::int32_t Execute(std::intptr_t argument) override;
    void Finish(std::int32_t result) override;
    // Deleted at once when idle, else cancelled to end by itself.
    void Release();

    [[nodiscard]] std::unique_ptr<TInfo> NewEntry() const { return std::make_unique<TInfo>(); }
    [[nodiscard]] CFileInfoContainer& Entries() noexcept { return m_entries; }
    [[nodiscard]] std::int32_t GetEntryCount() const noexcept { return m_count; }
    void CountAdded() noexcept { ++m_count; }
    [[nodiscard]] bool IsAborted() const override;

protected:
    void OnScanBegin() override;
    bool OnEntry(const SDiskFindRecord& record, std::int32_t index) override;

private:
    void RefreshCursor();
    [[nodiscard]] std::int32_t OpenOrRepair();

    CLCDCrsFileListGen<TInfo>* m_cursor;
    FileListFilter m_filter;
    std::int32_t m_mode;
    bool m_restart = false;
    CDiskPath m_requested;
    CFileInfoContainer m_entries{disk_list::kBuckets, disk_list::kBuckets};
    std::int32_t m_count = 0;
};

// The list pane as a cursor: the folder it shows, its mode, its path pane,
// the half-page paging keys and the drive notices.
class CLCDCrsFileListBase : public CLCDCrsScrollListV, public CDriveInfoListener {
public:
    // Record: position and size, visible rows, the folder path.
    CLCDCrsFileListBase(CDataStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t rows, CPath* folder);

    void ReadProperties(CHMIPaneStream& stream) override;
    // Keys 128 and 129 with SHIFT move by half the visible rows.
    bool OnCursorKey(std::int32_t key) override;
    // The folder the scan ended on, for the path pane.
    void OnListDone(const char* folder);
    virtual void SetItemCount(std::int32_t count);

    [[nodiscard]] CPath* GetFolder() const noexcept { return m_folder; }
    [[nodiscard]] std::int32_t GetFolderMode() const noexcept { return m_mode; }
    [[nodiscard]] CLCDPaneDiskPath* GetPathPane() const noexcept { return m_pathPane; }
    void RedrawPath();

protected:
    void SetFolderMode(std::int32_t mode) noexcept { m_mode = mode; }

private:
    CPath* m_folder = nullptr;
    std::int32_t m_mode = disk_list::kToRoot;
    CLCDPaneDiskPath* m_pathPane = nullptr;
};

template <class TInfo>
class CLCDCrsFileListGen : public CLCDCrsFileListBase {
public:
    CLCDCrsFileListGen(CDataStream& stream, CHMIPane* parent) : CLCDCrsFileListBase(stream, parent) {}
    ~CLCDCrsFileListGen() override;

    void ReadProperties(CHMIPaneStream& stream) override;
    bool ActivateRow(std::int32_t row) override { return EnterFolder(row); }
    // The path pane again and a new scan of the folder.
    void Refresh() override;
    bool EnterFolder(std::int32_t row);
    [[nodiscard]] TInfo* GetEntryAt(std::int32_t row) const;
    [[nodiscard]] TInfo* FindEntry(const char* name) const;
    [[nodiscard]] TInfo* GetSelectedEntry() const { return GetEntryAt(GetScrollListConst().GetSelected()); }
    // After a file of the folder was written: its entry read again or added.
    void UpdateEntry(const char* name, bool select);
    // A negative count only refreshes; a row of -1 keeps the selection.
    void ApplyUpdate(std::int32_t count, std::int32_t row);
    void OnDriveMounted() override;
    [[nodiscard]] CCmdFileListGen<TInfo>* GetCommand() const noexcept { return m_command; }

protected:
    void SetFilter(FileListFilter filter) noexcept { m_filter = filter; }

private:
    [[nodiscard]] const CHMIScrollList& GetScrollListConst() const
    {
        return const_cast<CLCDCrsFileListGen*>(this)->GetScrollList();
    }

    CCmdFileListGen<TInfo>* m_command = nullptr;
    FileListFilter m_filter = nullptr;
};

// The list of the USB MEMORY screen: every entry, the row drawing and the clipboard.
class CLCDCrsFileList : public CLCDCrsFileListGen<CFileInfo> {
public:
    CLCDCrsFileList(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsFileList>(stream, parent);
    }

    void DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    void DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;

    void SetClipboard(const CFileInfo& entry);
    [[nodiscard]] bool HasClipboard() const noexcept { return m_clipboardValid; }
    [[nodiscard]] const CPath& GetClipboard() const noexcept { return m_clipboard; }
    void RenameEntry(const char* oldName, const char* newName);
    void RemoveEntry(const char* name);

private:
    CPath m_clipboard;
    bool m_clipboardValid = false;
};

// The project list of LOAD/SAVE: made when missing, folders and project
// files only; the screen's current list while it exists.
class CLCDCrsLoadSaveFileList : public CLCDCrsFileList {
public:
    CLCDCrsLoadSaveFileList(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsLoadSaveFileList() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsLoadSaveFileList>(stream, parent);
    }
    [[nodiscard]] static CLCDCrsLoadSaveFileList* GetCurrent() noexcept;
};

// Folders and files ending in ".Q5PJ" or ".Q6PJ" in any letter case.
[[nodiscard]] bool ProjectFileFilter(const SDiskFindRecord& record);
// The file list (pane id 0xFF04) of a window, or null.
[[nodiscard]] CLCDCrsFileList* FindFileList(CHMIWindow* window);

extern template class CCmdFileListGen<CFileInfo>;
extern template class CLCDCrsFileListGen<CFileInfo>;
