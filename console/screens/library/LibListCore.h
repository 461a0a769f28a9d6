#pragma once

// What every library list shares, apart from its pane: the rows (the
// factory presets of the manager's parent first, then the user entries),
// their labels, the current row with the dial steps collected per tick, and
// the library operations on the current row with their rights, checks,
// confirmations and messages. The library list panes and popups own one and
// give the target their library acts on.

#include <cstdint>
#include <optional>
#include <string>

class CHMILayout;
class CHMIWindow;
class CLibManager;
class CLibRecallFilter;

namespace lib {

inline constexpr std::uint32_t kLibEditRight = 0x1800080C;
inline constexpr std::uint32_t kLibRecallRight = 0x1800090C;
inline constexpr int kNameColumn = 9;

class LibListCore {
public:
    // filter: the list's recall filter, or none.
    LibListCore(CLibManager& manager, CLibRecallFilter* filter);
    virtual ~LibListCore();
    LibListCore(const LibListCore&) = delete;
    LibListCore& operator=(const LibListCore&) = delete;

    // The target the list's library acts on.
    [[nodiscard]] virtual int GetTargetKind() const = 0;
    [[nodiscard]] virtual int GetTargetIndex() const = 0;

    // The library the list acts on, and a switch to another library with the
    // same rows (closes this list's preview first).
    [[nodiscard]] CLibManager& GetManager() const noexcept { return *m_manager; }
    void SetManager(CLibManager& manager);

    // Asked before RECALL and PREVIEW act on the current row; a kind that
    // refuses shows its own message.
    [[nodiscard]] virtual bool CanRecallCurrent() { return true; }
    [[nodiscard]] virtual bool CanPreviewCurrent() { return true; }

    // ---- rows
    [[nodiscard]] int PresetCount() const noexcept { return m_presets; }
    [[nodiscard]] int RowCount() const;
    [[nodiscard]] bool IsPresetRow(int row) const;
    // The row's entry number within its own manager.
    [[nodiscard]] int RowNumber(int row) const noexcept { return row < m_presets ? row : row - m_presets; }
    [[nodiscard]] CLibManager& RowManager(int row) const;
    // "P003", "U005".
    [[nodiscard]] std::string RowLabel(int row) const;
    // The entry name, trimmed, or "No Data".
    [[nodiscard]] std::string RowName(int row) const;
    // The label of the name windows: two digits when the last row number has two, else three.
    [[nodiscard]] std::string NameLabel(int row) const;
    // Rows labelled by their bare number ("07", "123" from 100 on) in the
    // list, the questions and the name windows, for a library without presets.
    void SetPlainNumbers(bool plain) noexcept { m_plainNumbers = plain; }

    // ---- current row
    [[nodiscard]] int GetCurrent() const noexcept { return m_current; }
    // False outside the rows; a change closes this list's preview.
    bool SetCurrent(int row);
    [[nodiscard]] bool ExistsCurrent() const;
    [[nodiscard]] bool IsCurrentLocked() const;
    [[nodiscard]] bool IsPreviewing() const;

    // ---- operations on the current row
    void RecallCurrent(std::optional<std::uint32_t> bits, CHMIWindow* window);
    [[nodiscard]] virtual int RecallNow(std::optional<std::uint32_t> bits);
    // The store check of STORE and NAME EDIT: a user row, the edit right, not locked.
    [[nodiscard]] bool StoreCheck();
    // The STORE key: the LIBRARY STORE window (the stream, or the
    // messenger's window without one) when the check passes.
    void OpenStoreCurrent(CHMIWindow* window, const CHMILayout* stream = nullptr);
    // The NAME EDIT key: its window for an entry that passes the check.
    void OpenNameEditCurrent(CHMIWindow* window, const CHMILayout* stream = nullptr);
    // The LIBRARY STORE window's STORE key with the edited name; the window
    // closes once the entry is stored.
    void StoreCurrent(const char* name, CHMIWindow* storeWindow);
    // The manager's result.
    virtual std::int32_t StoreNow(const char* name);
    void ClearCurrent();
    void ClearNow();
    void ToggleLockCurrent();
    void PreviewCurrent(std::optional<std::uint32_t> bits);
    void PreviewNow(std::optional<std::uint32_t> bits);
    // NAME EDIT's OK: a command only for a changed name.
    void RenameCurrent(const char* name);
    // Closes the preview this list opened, restoring the target.
    void ClosePreview();

private:
    [[nodiscard]] bool IsUserEntry() const;
    [[nodiscard]] std::string Question(const char* text) const;
    void ApplyFilterBits(std::optional<std::uint32_t> bits);
    // The store or name window of the current row, opened by the list's window.
    void OpenRowWindow(CHMIWindow* window, const CHMILayout* stream, bool nameEdit);

    CLibManager* m_manager;
    CLibManager* m_parent;
    CLibRecallFilter* m_filter;
    int m_presets;
    int m_current = 0;
    int m_previewRow = -1;
    bool m_plainNumbers = false;
};

} // namespace lib
