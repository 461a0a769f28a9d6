/*
 * Holds the name-edit window's soft-key records as constant data and writes any record table into
 * a layout stream.
 */
#include "console/lcd/LCDFKeyTables.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDCrsNameEdit.h"
#include "console/lcd/CLCDFKeyCmdr.h"

#include <array>

namespace {

// Positions 4, 5 and 7 stay free for the window's own keys.
constexpr std::array<SLCDFKeyRecord, 5> kNameEdit{{
    {0, "INSERT", &NameEditInsertChar, 0},
    {1, "A/a", &NameEditToggleCase, 0},
    {2, "NUM", &NameEditPutNum, 0},
    {3, "DELETE", &NameEditDeleteChar, 0},
    {6, "CANCEL", &CloseWindowFKeyCallback, 0},
}};

} // namespace

std::span<const SLCDFKeyRecord> NameEditFKeyTable() noexcept { return kNameEdit; }

void WriteFKeyRecords(CHMILayoutBuilder& builder, std::span<const SLCDFKeyRecord> records)
{
    for (const SLCDFKeyRecord& r : records) {
        // Each record becomes one AddLCDFKeyCmdrCmd, in table order, so the position in a record
        // decides where the key appears, not its place in the table.
        builder.Add<AddLCDFKeyCmdrCmd>(r.position, r.label, r.callback, r.argument);
    }
}
