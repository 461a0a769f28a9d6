#pragma once

// The soft keys of a library list: each finds the list of its window (the
// pane with id 0xFF04) and acts on its selected row. Its option shows a
// state: 2 latched while the selected entry is locked, 3 while the list has
// a preview open; any other option shows none.

#include "console/lcd/CLCDFKeyCmdr.h"

class CLCDCrsLibListBase;

class CLCDFKeyLibList : public CLCDFKeyCmdr {
public:
    enum EOption : std::uint8_t { kShowLocked = 2, kShowPreview = 3 };

    // Record: label, callback, argument word, option byte.
    explicit CLCDFKeyLibList(CDataStream& stream);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label, Callback callback, std::int32_t argument,
                            std::uint8_t option);

    // The list of the key's window (a library or scene list), or null.
    [[nodiscard]] CLCDCrsLibListBase* FindList();
    // -1 no state, 0 unlatched, 1 latched.
    [[nodiscard]] int GetState();

protected:
    [[nodiscard]] ELCDFKeyImage GetKeyImage() override;
    [[nodiscard]] int GetLabelPen() override;

private:
    std::uint8_t m_option;
};

// The callbacks of the list keys; STORE's and NAME EDIT's argument is the
// stream of the window they open (none: the messenger opens it), the
// others' is not used.
bool LibListPreviewFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool LibListRecallFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool LibListStoreFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool LibListClearFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool LibListLockFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool LibListNameEditFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander);
// PREVIEW and RECALL whose argument names a 32-bit word (a reference) from
// which the list rebuilds its filter first.
bool LibListPreviewWithBitsFKeyCallback(std::intptr_t word, CHMIFKeyCmdr* commander);
bool LibListRecallWithBitsFKeyCallback(std::intptr_t word, CHMIFKeyCmdr* commander);
