/*
 * Draws and drives the KP-9 library list and its store popup. The recall bits, the filter and the
 * scroll place are function-local statics that live for the whole run and are shared with the
 * layout. The list draws each row as number, name and a boxed LOCK between grid lines. The store
 * name starts from the selected unit's name, read from the current KP-9 store. The soft-key
 * callbacks act only while the selected unit is listed. The entry header shows the opener list's
 * current entry name.
 */
#include "console/screens/kp9/ZKT09Library.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09Model.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/library/CLibRecallFilter.h"
#include "console/screens/kp9/ZKT09Kit.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "console/screens/library/CLCDFKeyLibList.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kNumberX = 14;
constexpr int kWideNumberX = 10;
constexpr int kNameX = 54;
constexpr int kLockX = 221;
constexpr int kTextY = 4;
constexpr int kUnitNameLength = 8;

// Fills a column one pixel wide from the row's top to its bottom, in the current pen.
void RowLine(CHMIGraphPort& port, int x, const SRect16& rect) { port.FillRectXY(x, rect.top, x + 1, rect.bottom); }

} // namespace

std::uint32_t& ZKT09LibRecallBits() noexcept
{
    // Starts at zero, so every section bit is clear and a recall takes all four sections.
    static std::uint32_t bits = 0;
    return bits;
}

CLibRecallFilter& ZKT09LibRecallFilter() noexcept
{
    // Built on first use, with one slot for each recall section.
    static CLibRecallFilter filter(kp9_lib::kSections, true);
    return filter;
}

SHMIScrollMemory& ZKT09LibScrollMemory() noexcept
{
    static SHMIScrollMemory memory{};
    return memory;
}

// ---- the list ------------------------------------------------------------------------------

CLCDCrsZKT09LibList::CLCDCrsZKT09LibList(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsLibList(stream, parent), CTargetZKT09Listener(GetTargetZKT09Server())
{
    SetRowPitch(kp9_lib::kEntryRowHeight, 0);
    if (Core() != nullptr) Core()->SetPlainNumbers(true);
}

int CLCDCrsZKT09LibList::GetPort() const
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    // Each of GetPort and GetUnit gives -1 unless the other half of the selection is also set. So
    // kind and index are only reported for a complete target.
    return server != nullptr && server->GetUnit() >= 0 ? server->GetPort() : -1;
}

int CLCDCrsZKT09LibList::GetUnit() const
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    return server != nullptr && server->GetPort() >= 0 ? server->GetUnit() : -1;
}

bool CLCDCrsZKT09LibList::CanRecallCurrent() { return IsSelectedZKT09UnitListed(); }

void CLCDCrsZKT09LibList::DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    CLCDCrsLibList::DrawRowBackground(port, row, rect);
    // The caller's pen is saved here and restored at the end, so the base drawing and later rows
    // keep their colour.
    const int pen = port.GetPenColor();
    (void)port.SetPenColor(kLCDColorGrid);
    // Grid lines at the row's left edge, at the column borders 44 and 208, and at the right edge.
    // The fill below draws the row's bottom rule.
    for (const int x : {int{rect.left}, rect.left + 44, rect.left + 208, rect.right - 1}) RowLine(port, x, rect);
    port.FillRectXY(rect.left, rect.bottom - 1, rect.right, rect.bottom);
    (void)port.SetPenColor(pen);
}

void CLCDCrsZKT09LibList::DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    const lib::LibListCore* core = Core();
    if (core == nullptr || row < 0 || row >= core->RowCount()) return;
    const int number = core->RowNumber(row);
    // Entry numbers above 99 make a wider label, so they start 4 pixels further left (14 - 10).
    port.MoveTo(rect.left + (number > 99 ? kWideNumberX : kNumberX), rect.top + kTextY);
    port.DrawString(core->RowLabel(row).c_str());
    port.MoveTo(rect.left + kNameX, rect.top + kTextY);
    port.DrawString(core->RowName(row).c_str());
    // The lock is looked up by entry number, not by row, because RowNumber maps a row to its entry
    // and the two need not match.
    if (core->RowManager(row).GetData().IsLocked(number)) {
        port.MoveTo(rect.left + kLockX, rect.top + kTextY);
        port.DrawString("LOCK");
        port.FrameRectXY(rect.left + 219, rect.top + 1, rect.left + 261, rect.top + 18);
    }
}

// ---- the store name ------------------------------------------------------------------------

void CLCDCrsZKT09LibStoreNameEdit::GetInitialName(char* buffer, int length)
{
    // Blanks are written first, so characters past the unit name stay spaces. Without a unit, the
    // whole buffer stays blank.
    std::fill(buffer, buffer + length, ' ');
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    if (server == nullptr || server->GetUnit() < 0) return;
    CPrmRW& store = GetCurZKT09PrmRW();
    for (int i = 0; i < std::min(kUnitNameLength, length); ++i) {
        // Name character i is read from the unit's parameter address built from 0 and i. Anything
        // outside printable ASCII (0x20 to 0x7E) becomes a blank.
        const std::int32_t c = store.Get(server->MakeUnitPrmAddress(0, i));
        buffer[i] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : ' ';
    }
}

// ---- keys ----------------------------------------------------------------------------------

bool OpenZKT09LibStore(std::intptr_t stream, CHMIFKeyCmdr* commander)
{
    // Returning true with nothing done keeps the key handled while no listed unit is selected.
    if (!IsSelectedZKT09UnitListed()) return true;
    return LibListStoreFKeyCallback(stream, commander);
}

bool StoreZKT09LibEntry(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    // With no name field, no list or no core, there is nothing to store into, so the popup just
    // closes.
    auto* field = commander != nullptr ? dynamic_cast<CLCDCrsLibNameEdit*>(FindNameEditPane(*commander)) : nullptr;
    if (field == nullptr || field->GetList() == nullptr || field->GetList()->Core() == nullptr) {
        return CloseWindowFKeyCallback(argument, commander);
    }
    // Without the unit the popup stays.
    if (!IsSelectedZKT09UnitListed()) return true;
    // A store closes the LIBRARY window, and the popup with it.
    CHMIWindow* popup = commander->GetOwnerWindow();
    // The core receives the edited name together with the window that opened the popup.
    field->GetList()->Core()->StoreCurrent(field->GetEditedName().c_str(),
                                           popup != nullptr ? popup->GetOpener() : nullptr);
    return true;
}

void DrawZKT09LibEntryHeader(CHMIPane& pane, CHMIGraphPort& port, std::int32_t /*data*/)
{
    // The header is drawn in a popup opened from the list, so the list is found through the opener
    // chain. Without the list or the draw objects, nothing is drawn.
    const CLCDCrsLibList* list = FindOpenerLibList(&pane);
    const lib::LibListCore* core = list != nullptr ? list->Core() : nullptr;
    CLCDDrawObjects* objects = GetLCDDrawObjects();
    if (core == nullptr || objects == nullptr) return;
    objects->drawScript.SetLCDTextStyle(port);
    port.SetColors(kLCDColorText, kLCDColorNone);
    port.MoveTo(0, 0);
    port.DrawStringCentered(core->NameLabel(core->GetCurrent()).c_str());
}
