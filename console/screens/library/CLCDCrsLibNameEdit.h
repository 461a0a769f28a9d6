#pragma once

// The name fields of the NAME EDIT and LIBRARY STORE windows. Each window
// is opened by a library list's window; its field finds that list (the
// pane with id 0xFF04 of the opener), takes the list's name length and
// edits the name of the list's current row, and reads the name again when
// the row's library changes that entry. The panes beside it draw the
// opener's title and the entry label ("U005 NAME").

#include "console/lcd/CLCDCrsNameEdit.h"
#include "console/screens/library/CLibStateNotifier.h"

#include <memory>
#include <string>

class CHMIFKeyCmdr;
class CHMIWindow;
class CLCDCrsLibList;

class CLCDCrsLibNameEdit : public CLCDCrsNameEditGen, public CLibStateReceiver {
public:
    // Record: the pane position.
    CLCDCrsLibNameEdit(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsLibNameEdit() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsLibNameEdit>(stream, parent);
    }
    using CLCDCrsNameEdit::WriteRecord;

    // The row's name, trimmed.
    void LoadText(char* buffer, int length) override;
    void OnLibChanged(int entry) override;
    void OnLibRecalled(int entry) override;

    // The list whose row is edited (null when the window was opened without one).
    [[nodiscard]] CLCDCrsLibList* GetList() const noexcept { return m_list; }
    // The edited name, trailing blanks dropped.
    [[nodiscard]] std::string GetEditedName();

protected:
    // The name the field starts with: the row's stored name.
    virtual void ReadRowName(std::span<char> buffer);
    // The row's manager and the entry's number within it; false without a list.
    [[nodiscard]] bool GetRow(CLibManager*& manager, int& number) const;

private:
    void Reload(int entry);

    CLCDCrsLibList* m_list;
    std::unique_ptr<CLibStateNotifier> m_notifier;
};

// The LIBRARY STORE field: starts with the name offered for storing, or
// blanks when there is none.
class CLCDCrsLibStoreNameEdit : public CLCDCrsLibNameEdit {
public:
    using CLCDCrsLibNameEdit::CLCDCrsLibNameEdit;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsLibStoreNameEdit>(stream, parent);
    }

protected:
    void ReadRowName(std::span<char> buffer) override;
};

// The window that opened the pane's window (while that window is being
// built, the window being opened with), or null.
[[nodiscard]] CHMIWindow* FindPaneWindowOpener(CHMIPane* pane);
// The library list of the window that opened the pane's window, or null.
[[nodiscard]] CLCDCrsLibList* FindOpenerLibList(CHMIPane* pane);

// Draw functions of the name windows' text panes (CHMIPaneGen): the
// opener's title, and the entry label of the list's current row; pen 34,
// nothing behind the text.
void DrawLibOpenerTitle(CHMIPane& pane, CHMIGraphPort& port, std::int32_t data);
void DrawLibEntryLabel(CHMIPane& pane, CHMIGraphPort& port, std::int32_t data);

// The OK key of NAME EDIT: renames the entry when the name changed, then
// closes the window. The STORE key of LIBRARY STORE: stores under the
// edited name (asking first when confirm store is on).
bool LibNameEditOKFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool LibStoreNameFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander);
