/*
 * Draws the scene library as a list with one row per scene, and keeps the list's cursor row and
 * the scene manager's cursor scene in step. The narrow base list draws each row's number, name,
 * date and LOCK, FILT and FADE marks over a background coloured by whether the row is the cursor
 * row or the current scene. The wide list adds the category columns and the KP-9 memory through
 * the DrawRowGrid and DrawWidePart hooks. While the list itself moves to the manager's cursor,
 * m_following blocks the list-to-manager direction, so the two directions do not feed back.
 */
#include "console/screens/scene/CLCDCrsSceneList.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/library/LibDate.h"
#include "console/library/LibResultCaution.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// The first visible row shared by every scene list. A list writes it when it is destroyed and
// reads it whenever it follows the cursor scene; it starts at the top.
constinit std::int16_t g_scrollMemory = 0;

constexpr int kNumberX = 8;
constexpr int kNameX = 50;
constexpr int kDateX = 212;
constexpr int kTextY = 4;
// x offsets, from the row's left, of the narrow grid's vertical lines; the right border gets its
// own line in DrawRowGrid.
constexpr std::array<int, 4> kNarrowLines{0, 40, 204, 342};
// Left edge of the KP-9 text: a memory over 99 and the "---" placeholder start at 647, a two-digit
// memory at 651.
constexpr int kKP9Wide = 647;
constexpr int kKP9Narrow = 651;
constexpr int kCategoryX = 471;

// A framed label: its left and right x relative to the row, and its text, as DrawMark takes them.
struct SMark {
    int left;
    int right;
    const char* text;
};
constexpr SMark kLockMark{346, 386, "LOCK"};
constexpr SMark kFiltMark{388, 421, "FILT"};
constexpr SMark kFadeMark{423, 462, "FADE"};

// A one-pixel column from top to bottom (exclusive): one line, where a fill
// of a rect one pixel wide would draw a span for every row.
void VLine(CHMIGraphPort& port, int x, int top, int bottom) { port.VLine(x, top, bottom - 1); }

// Closes the manager's scene preview if one is open; a null manager is accepted, so callers need
// not check it.
void ClosePreviewOf(CSceneManager* manager)
{
    if (manager != nullptr && manager->HasPreview()) {
        manager->ClosePreview(nullptr, true);
    }
}

} // namespace

std::int16_t scene::GetListScrollMemory() noexcept { return g_scrollMemory; }

void scene::SetListScrollMemory(std::int16_t first) noexcept { g_scrollMemory = first; }

void scene::DrawRecallMark(CHMIGraphPort& port, int x, int y)
{
    port.MoveTo(x, y);
    port.DrawChar(kRecallMarkGlyph);
}

// ---- the narrow list ---------------------------------------------------------------------

CLCDCrsSceneListBase::CLCDCrsSceneListBase(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsLibListBase(stream, parent), m_manager(GetSceneManager())
{
    // The record ends with the visible row count, in the order WriteRecord writes it: the
    // scroll-list record first, then this byte.
    const std::uint8_t rows = HMIReadU8(stream);
    SetRowPitch(lcd_list::kRowPitch, 0);
    // A row shows its scene and whether it is selected, wherever it stands:
    // a step of the selection redraws the row it leaves and the row it
    // reaches, a scroll moves the rows it keeps.
    SetRedrawsChangedRows(true);
    SetMovesDrawnRows(true);
    CHMIScrollList& list = GetScrollList();
    list.SetVisibleRows(rows);
    // With no manager the list has no rows, and DrawRow draws nothing.
    list.SetCount(m_manager != nullptr ? m_manager->GetData().Count() : 0);
    // m_following still holds its initial true here, so the selection made here does not set the
    // manager's cursor.
    FollowCursorScene();
}

CLCDCrsSceneListBase::~CLCDCrsSceneListBase()
{
    // A preview opened from this list does not outlive it, and the first visible row is kept for
    // the next list that opens.
    ClosePreviewOf(m_manager);
    scene::SetListScrollMemory(static_cast<std::int16_t>(GetScrollList().GetFirst()));
}

void CLCDCrsSceneListBase::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                       std::int16_t height, std::uint8_t rows)
{
    // The same order the constructor reads in: the scroll-list record, then the row count byte.
    CLCDCrsScrollListV::WriteRecord(builder, x, y, width, height);
    builder.U8(rows);
}

void CLCDCrsSceneListBase::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsLibListBase::ReadProperties(stream);
    // The list is put on the cursor scene again after the properties are read, and only then is
    // following switched off, so no move made during the build sets the manager's cursor.
    FollowCursorScene();
    // Built: from now on a new row is the cursor scene.
    m_following = false;
}

void CLCDCrsSceneListBase::FollowCursorScene()
{
    if (m_manager == nullptr) {
        return;
    }
    // std::exchange keeps the caller's value, so a call made during the build leaves the flag true
    // afterwards. While the flag is set, OnUpdate and OnTick ignore the selection change this
    // makes.
    const bool following = std::exchange(m_following, true);
    CHMIScrollList& list = GetScrollList();
    (void)list.SetFirst(scene::GetListScrollMemory());
    (void)list.Select(m_manager->GetCursor());
    m_following = following;
}

bool CLCDCrsSceneListBase::IsCurrentLocked()
{
    // The entry check comes first, so IsLocked is only asked about a row the manager accepts.
    const int row = GetScrollList().GetSelected();
    return m_manager != nullptr && m_manager->IsValidEntry(row) && m_manager->GetData().IsLocked(row);
}

bool CLCDCrsSceneListBase::IsPreviewing() { return m_manager != nullptr && m_manager->HasPreview(); }

void CLCDCrsSceneListBase::OnUpdate()
{
    CLCDCrsLibListBase::OnUpdate();
    const int row = GetScrollList().GetSelected();
    // Only a cursor move made in the list gets past this test. Example: the manager's cursor is 5
    // and the user steps to row 6; the preview closes, the cursor becomes 6 and the keys are
    // rebuilt.
    if (m_following || m_manager == nullptr || row < 0 || row == m_manager->GetCursor()) {
        return;
    }
    // A new row is the cursor scene at once; the keys show its state.
    ClosePreviewOf(m_manager);
    (void)m_manager->SetCursor(row, false);
    RenewKeys();
}

void CLCDCrsSceneListBase::OnTick()
{
    CLCDCrsLibListBase::OnTick();
    const int row = GetScrollList().GetSelected();
    // The same test as OnUpdate, run on every tick; unlike OnUpdate it does not rebuild the soft
    // keys.
    if (!m_following && m_manager != nullptr && row >= 0 && row != m_manager->GetCursor()) {
        ClosePreviewOf(m_manager);
        (void)m_manager->SetCursor(row, false);
    }
}

void CLCDCrsSceneListBase::OnSceneListChanged()
{
    // The manager's cursor moved by some other path. The list selects that row with following set,
    // so OnUpdate does not send the same row back. When this list's own SetCursor leads here, the
    // rows already agree and only the keys are rebuilt.
    if (m_manager != nullptr && m_manager->GetCursor() != GetScrollList().GetSelected()) {
        const bool following = std::exchange(m_following, true);
        (void)GetScrollList().Select(m_manager->GetCursor());
        m_following = following;
        ClosePreviewOf(m_manager);
        RequestRedraw();
    }
    RenewKeys();
}

void CLCDCrsSceneListBase::OnCurrentSceneChanged(int number)
{
    RequestRedraw();
    // number is the new current scene passed on by OnEntryChanged. Every call redraws, since the
    // current-scene colour may move. The keys are rebuilt only when there is no current scene (-1)
    // or the current scene is the cursor row.
    if (number < 0 || number == GetScrollList().GetSelected()) {
        RenewKeys();
    }
}

void CLCDCrsSceneListBase::RenewKeys()
{
    CHMIWindow* window = GetWindow();
    CHMIFKeyManager* keys = GetCurrentFKeyManager();
    // Only the front window of its group rebuilds the soft keys, so a list behind another window
    // leaves them alone.
    if (keys != nullptr && window != nullptr && window->GetGroup() != nullptr &&
        window->GetGroup()->GetFront() == window) {
        keys->RequestRebuild();
    }
}

int CLCDCrsSceneListBase::CopyToClipboard(int number)
{
    // An entry out of range or an empty scene answers 0 and leaves the clipboard untouched.
    if (m_manager == nullptr || !m_manager->IsValidEntry(number) || !m_manager->GetData().Exists(number)) {
        return 0;
    }
    std::vector<std::uint8_t> bytes;
    const int result = m_manager->GetRawEntry(number, bytes);
    // A failed read leaves the clipboard as it was: its bytes are no scene.
    if (result == lib::kResultOK) {
        m_clipboard = std::move(bytes);
    }
    return result;
}

bool CLCDCrsSceneListBase::ReadRowInfo(int number)
{
    // The buffer is cleared first, so a failed read leaves none of the previous row's flags in it.
    m_info.fill(0);
    return m_manager != nullptr && m_manager->IsValidEntry(number) && m_manager->GetData().Exists(number) &&
           m_manager->GetData().GetInfo(number, m_info);
}

void CLCDCrsSceneListBase::DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    // The cursor row uses the selected pen and back; any other row uses text on the list back.
    const bool cursor = row == GetScrollList().GetSelected();
    port.SetColors(cursor ? lcd_list::kSelectedPen : kLCDColorText, cursor ? GetSelectedBack() : kLCDColorListBack);
    port.EraseRect(rect);
    // The row's colours are saved before the grid colour replaces the pen.
    const int pen = port.GetPenColor();
    const int back = port.GetBackColor();
    port.SetColors(kLCDColorGrid, back);
    DrawRowGrid(port, rect);
    const bool current = m_manager != nullptr && row == m_manager->GetCurrentNumber();
    // The current scene's row gets kLCDColorCurrentText unless it is also the cursor row. RowPen
    // keeps this choice for DrawWidePart and DrawKP9Memory, which change colours and then restore
    // it.
    m_rowPen = current && !cursor ? kLCDColorCurrentText : pen;
    port.SetColors(m_rowPen, back);
}

void CLCDCrsSceneListBase::DrawRowGrid(CHMIGraphPort& port, const SRect16& rect)
{
    for (const int x : kNarrowLines) {
        VLine(port, rect.left + x, rect.top, rect.bottom);
    }
    VLine(port, rect.right - 1, rect.top, rect.bottom);
    // The row's last line (its rectangle ends below it).
    port.FillRectXY(rect.left, rect.bottom - 1, rect.right - 1, rect.bottom);
}

void CLCDCrsSceneListBase::DrawMark(CHMIGraphPort& port, const SRect16& rect, int left, int right, const char* text)
{
    // The frame runs from 1 to 17 pixels below the row's top, and the text starts 2 pixels inside
    // its left edge.
    port.FrameRectXY(rect.left + left, rect.top + 1, rect.left + right, rect.top + 17);
    port.MoveTo(rect.left + left + 2, rect.top + kTextY);
    port.DrawString(text);
}

void CLCDCrsSceneListBase::DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    // A row the manager does not accept draws nothing. An empty scene draws only its number,
    // because ReadRowInfo fails after the number is drawn.
    if (m_manager == nullptr || !m_manager->IsValidEntry(row)) {
        return;
    }
    port.MoveTo(rect.left + kNumberX, rect.top + kTextY);
    // Three digits with zero padding: row 7 shows as 007.
    port.DrawIntZeroPad(row, 3);
    CLibData& data = m_manager->GetData();
    if (!ReadRowInfo(row)) {
        return;
    }
    std::array<char, scene::kNameLength + 1> name{};
    if (data.ReadName(row, name, false)) {
        port.MoveTo(rect.left + kNameX, rect.top + kTextY);
        port.DrawString(name.data());
    }
    // A date of 0 shows no date.
    if (std::uint32_t date = 0; data.GetDate(row, date) && date != 0) {
        std::array<char, 32> text{};
        (void)FormatLibDate(date, -1, text);
        port.MoveTo(rect.left + kDateX, rect.top + kTextY);
        port.DrawString(text.data());
    }
    if (data.IsLocked(row)) {
        DrawMark(port, rect, kLockMark.left, kLockMark.right, kLockMark.text);
    }
    // FILT and FADE come from the first info byte that ReadRowInfo loaded.
    if ((m_info[0] & scene::kInfoFilter) != 0) {
        DrawMark(port, rect, kFiltMark.left, kFiltMark.right, kFiltMark.text);
    }
    if ((m_info[0] & scene::kInfoFade) != 0) {
        DrawMark(port, rect, kFadeMark.left, kFadeMark.right, kFadeMark.text);
    }
    // Does nothing for the narrow list; the wide list adds its columns here.
    DrawWidePart(port, rect);
}

// ---- the wide list -----------------------------------------------------------------------

void CLCDCrsSceneList::DrawRowGrid(CHMIGraphPort& port, const SRect16& rect)
{
    CLCDCrsSceneListBase::DrawRowGrid(port, rect);
    // kCategoryCount + 1 lines bound kCategoryCount columns. The first line is at kWideColumn0,
    // then one every kCategoryPitch pixels, so column 0 spans 465 to 484.
    for (int k = 0; k <= scene::kCategoryCount; ++k) {
        VLine(port, rect.left + scene::kWideColumn0 + scene::kCategoryPitch * k, rect.top, rect.bottom);
    }
}

void CLCDCrsSceneList::DrawWidePart(CHMIGraphPort& port, const SRect16& rect)
{
    // Category marks use the row's pen only when the scene has its filter flag; otherwise they use
    // the grid colour.
    const bool filtered = (RowInfo()[0] & scene::kInfoFilter) != 0;
    const int back = port.GetBackColor();
    port.SetColors(filtered ? RowPen() : kLCDColorGrid, back);
    for (int i = 0; i < scene::kCategoryCount; ++i) {
        // Left x of category i's mark is 471 + 19 i from the row's left; i = 2 gives 509.
        const int d = rect.left + kCategoryX + scene::kCategoryPitch * i;
        switch (RowCategories().GetState(i)) {
        // kStateNone draws the recall glyph one pixel left of d, kStatePart draws a small bar, and
        // any other state leaves the column blank.
        case scene::kStateNone: scene::DrawRecallMark(port, d - 1, rect.top + kTextY); break;
        case scene::kStatePart: port.FillRectXY(d, rect.top + 8, d + 8, rect.top + 10); break;
        default: break;
        }
    }
    // The row pen comes back for the KP-9 memory.
    port.SetColors(RowPen(), back);
    DrawKP9Memory(port, rect);
}

void CLCDCrsSceneList::DrawKP9Memory(CHMIGraphPort& port, const SRect16& rect)
{
    // Example: memory 7 shows as 07 from x 651; memory 120 shows as 120 from x 647.
    const bool linked = (RowInfo()[0] & scene::kInfoKP9) != 0;
    const int memory = RowInfo()[scene::kInfoKP9Memory];
    if (linked && memory != 0) {
        port.MoveTo(rect.left + (memory > 99 ? kKP9Wide : kKP9Narrow), rect.top + kTextY);
        port.DrawIntZeroPad(memory, memory > 99 ? 3 : 2);
        return;
    }
    // An unlinked scene shows "---" in the grid colour. A linked scene with memory 0 shows it in
    // the row pen. Either way the pen is set back to RowPen afterwards.
    if (!linked) {
        port.SetColors(kLCDColorGrid, port.GetBackColor());
    }
    port.MoveTo(rect.left + kKP9Wide, rect.top + kTextY);
    port.DrawString("---");
    port.SetColors(RowPen(), port.GetBackColor());
}
