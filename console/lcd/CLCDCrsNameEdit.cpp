/*
 * Implements the name-entry field, its password and general kinds, the soft-key operations and the
 * frame panes. The field keeps L character cells plus a terminating NUL, and its character control
 * writes straight into the cell under the cursor, stepping it through the allowed set via
 * CUIValueStepperNameEdit. Keys, clicks and soft keys all end in one of the virtual edit
 * operations, and each edit ends in OnTextChanged, which hands the text to StoreText and redraws.
 * A file-scope pointer names the current field: the first field built or the last one to take the
 * focus claims it, and its destructor releases it. The password kind keeps a count of entered
 * characters with NULs after them, and it never calls StoreText.
 */
#include "console/lcd/CLCDCrsNameEdit.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CUINameEditHistory.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// The soft-key functions act on this field and return false while it is null; only the field it
// points at clears it on destruction.
constinit CLCDCrsNameEdit* g_currentNameEdit = nullptr;

constexpr std::uint8_t kFrameFill = 0;
constexpr char kPasswordMask = '*';
constexpr int kPasswordBarHeight = 2;

// The name as the history keeps it: the text without its trailing blanks.
std::string TrimmedName(const std::string& text)
{
    // For example, "AB  " gives end 1 and the name "AB"; an all-blank text gives npos and an empty
    // name.
    const std::size_t end = text.find_last_not_of(CLCDCrsNameEdit::kFill);
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

const CHMITextFont* FixedFont()
{
    CLCDDrawObjects* objects = GetLCDDrawObjects();
    // Null while the LCD drawing objects do not exist, so BeginTextDraw draws nothing then.
    return objects != nullptr ? &objects->fonts.font14f : nullptr;
}

} // namespace

CLCDCrsNameEdit* GetCurrentNameEdit() noexcept
{
    return g_currentNameEdit;
}

// ---- CUIValueStepperNameEdit -------------------------------------------------------------

std::int32_t CUIValueStepperNameEdit::ValueToIndex(std::int32_t value)
{
    const char* allowed = m_edit->GetAllowed();
    if (allowed == nullptr) {
        return value;
    }
    // A value of 0 is excluded because strchr would match the set's terminator; with the set
    // "ABC", 'C' gives 2 and 'Z' gives -1.
    const char* at = value != 0 ? std::strchr(allowed, value) : nullptr;
    return at != nullptr ? static_cast<std::int32_t>(at - allowed) : -1;
}

std::int32_t CUIValueStepperNameEdit::IndexToValue(std::int32_t index)
{
    const char* allowed = m_edit->GetAllowed();
    if (allowed == nullptr) {
        return index;
    }
    const auto length = static_cast<std::int32_t>(std::strlen(allowed));
    // The index is clamped into the set: with "ABC", index 5 gives 'C'. An empty set gives the
    // fill character, and the unsigned char cast keeps codes above 127 positive.
    return length > 0 ? static_cast<unsigned char>(allowed[std::clamp(index, 0, length - 1)]) : CLCDCrsNameEdit::kFill;
}

SRange32 CUIValueStepperNameEdit::RangeToIndex(const SRange32& /*range*/)
{
    const char* allowed = m_edit->GetAllowed();
    if (allowed == nullptr) {
        // Without a set, indexes are the codes themselves; an empty set gives the range 0 .. -1.
        return {CLCDCrsNameEdit::kFirstCode, CLCDCrsNameEdit::kLastCode};
    }
    return {0, static_cast<std::int32_t>(std::strlen(allowed)) - 1};
}

// ---- CLCDCrsNameEdit ---------------------------------------------------------------------

CLCDCrsNameEdit::CLCDCrsNameEdit(CDataStream& stream, CHMIPane* parent, int length, const char* allowed,
                                 CUINameEditHistory* history)
    : CHMIPane(stream, parent),
      CLCDMouseCommander(this),
      CHMICursor(this, this),
      m_length(std::max(length, 1)),
      m_buffer(static_cast<std::size_t>(m_length) + 1, kFill),
      m_committed(static_cast<std::size_t>(m_length), kFill),
      m_allowed(allowed),
      m_history(history),
      m_stepper(this)
{
    // Cell L holds the terminator so c_str ends after exactly L cells; m_committed has the L cells
    // only.
    m_buffer[static_cast<std::size_t>(m_length)] = '\0';
    SetId(kPaneId);
    SetSize(static_cast<std::int16_t>(kCellWidth * m_length), kHeight);
    SetTargetCursor(this);
    // The control edits the byte at this address, cell 0 at first; SetCursorPos moves the address
    // along with the cursor.
    auto control = std::make_unique<CHMICtrlChar>(this, reinterpret_cast<std::int8_t*>(m_buffer.data()),
                                                  static_cast<std::int8_t>(kFirstCode),
                                                  static_cast<std::int8_t>(kLastCode));
    control->SetStepper(&m_stepper);
    SetControl(std::move(control));
    if (g_currentNameEdit == nullptr) {
        g_currentNameEdit = this;
    }
    HMIBuildContext().pane = this;
}

CLCDCrsNameEdit::~CLCDCrsNameEdit()
{
    // A text that differs from the last commit goes into the history without its trailing blanks,
    // then is committed.
    if (m_history != nullptr && m_buffer.compare(0, static_cast<std::size_t>(m_length), m_committed) != 0) {
        m_history->Add(TrimmedName(m_buffer.substr(0, static_cast<std::size_t>(m_length))).c_str());
        Commit();
    }
    if (g_currentNameEdit == this) {
        g_currentNameEdit = nullptr;
    }
    Detach();
}

void CLCDCrsNameEdit::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    // Committing right after loading makes the loaded text count as unchanged, so the destructor
    // adds nothing unless the user edits; the history walk restarts at its first entry.
    Load();
    Commit();
    m_historyIndex = 0;
}

bool CLCDCrsNameEdit::HasFocus() const noexcept
{
    return GetHighlightState() == kFocused || GetHighlightState() == kFocusedInactive;
}

bool CLCDCrsNameEdit::IsAllowed(int c) const noexcept
{
    if (m_allowed == nullptr) {
        return c >= kFirstCode && c <= kLastCode;
    }
    return c != 0 && std::strchr(m_allowed, c) != nullptr;
}

bool CLCDCrsNameEdit::EditLocked()
{
    CHMIControl* control = GetControl();
    return control != nullptr && control->GetLock().CheckAndReport();
}

bool CLCDCrsNameEdit::BeginTextDraw(CHMIGraphPort& port)
{
    const CHMITextFont* font = FixedFont();
    if (font == nullptr) {
        return false;
    }
    port.SetFont(*font);
    port.SetColors(kTextColor, GetBackColor());
    port.MoveTo(0, 0);
    return true;
}

void CLCDCrsNameEdit::DrawSelf(CHMIGraphPort& port)
{
    if (!BeginTextDraw(port)) {
        return;
    }
    const int back = GetBackColor();
    port.DrawStringField(m_buffer.c_str(), m_length);
    // The cursor cell is drawn inverted, the background colour on the cursor colour, dimmer when
    // the window is not active.
    port.SetColors(back, HasActiveFocus() ? kCursorColor : kCursorInactiveColor);
    port.MoveTo(m_cursor * kCellWidth, 0);
    port.DrawChar(static_cast<unsigned char>(CharAtCursor()));
}

void CLCDCrsNameEdit::OnChanged(std::int32_t index)
{
    CHMICtrlHolder::OnChanged(index);
    // OnCharPlaced runs before OnTextChanged so the password count has grown before the redraw.
    OnCharPlaced();
    OnTextChanged();
}

bool CLCDCrsNameEdit::OnKeyDown(std::int32_t key)
{
    return OnCursorKey(key);
}

void CLCDCrsNameEdit::OnStateChanged()
{
    OnFocusChanged();
    CHMICursor::OnStateChanged();
}

bool CLCDCrsNameEdit::ButtonDown(int /*button*/, SPoint16 local)
{
    OnClick(local);
    return true;
}

void CLCDCrsNameEdit::OnClick(SPoint16 point)
{
    (void)SetCursorPos(point.x / kCellWidth);
    FocusOwnerPane();
}

bool CLCDCrsNameEdit::SetCursorPos(int position)
{
    // Returns false when the position does not change, so a left or right key at either end falls
    // through to CHMICursor::OnKeyDown.
    position = std::clamp(position, 0, m_length - 1);
    if (position == m_cursor) {
        return false;
    }
    m_cursor = position;
    if (CHMIControl* control = GetControl(); control != nullptr) {
        control->SetValueAddress(m_buffer.data() + m_cursor);
    }
    RequestRedraw();
    return true;
}

void CLCDCrsNameEdit::Load()
{
    // Zero-filling first lets strlen find the end of the loaded text even when LoadText writes no
    // terminator; for L = 8 and "AB", cells 2 to 7 become blanks and cell 8 the NUL.
    std::fill(m_buffer.begin(), m_buffer.end(), '\0');
    LoadText(m_buffer.data(), m_length);
    // Everything from the loaded text's end on becomes blanks.
    const std::size_t end = std::min(std::strlen(m_buffer.c_str()), static_cast<std::size_t>(m_length));
    std::fill(m_buffer.begin() + static_cast<std::ptrdiff_t>(end), m_buffer.end(), kFill);
    m_buffer[static_cast<std::size_t>(m_length)] = '\0';
}

bool CLCDCrsNameEdit::OnCursorKey(std::int32_t key)
{
    const std::int32_t id = CHMIKeyManager::KeyIdentity(key);
    // The group sits above bit 7 and the character in the low 7 bits: key 17 * 128 + 65 types 'A'.
    // Text keys are consumed even when TypeChar refuses them.
    if ((id >> 7) == kTextGroup) {
        (void)TypeChar(id & 0x7F);
        return true;
    }
    if (id == kKeyLeft || id == kKeyRight) {
        if (SetCursorPos(m_cursor + (id == kKeyLeft ? -1 : 1))) {
            return true;
        }
    }
    return CHMICursor::OnKeyDown(key);
}

void CLCDCrsNameEdit::OnTextChanged()
{
    // StoreText receives all L cells, trailing blanks included.
    StoreText(m_buffer.c_str(), m_length);
    RequestRedraw();
}

void CLCDCrsNameEdit::OnFocusChanged()
{
    if (HasFocus()) {
        g_currentNameEdit = this;
    }
}

void CLCDCrsNameEdit::GetText(char* destination, int length)
{
    if (destination == nullptr || length <= 0) {
        return;
    }
    // For L = 8 and length 5, four cells are copied and then the NUL; blanks are copied as they
    // are.
    const auto n = static_cast<std::size_t>(std::min(m_length, length - 1));
    std::memcpy(destination, m_buffer.data(), n);
    destination[n] = '\0';
}

void CLCDCrsNameEdit::InsertChar()
{
    if (EditLocked()) {
        return;
    }
    const auto at = m_buffer.begin() + m_cursor;
    // Cells from the cursor to L - 2 move one right and the last cell is lost: "ABCD" with the
    // cursor at 1 becomes "A BC".
    std::copy_backward(at, m_buffer.begin() + m_length - 1, m_buffer.begin() + m_length);
    *at = kFill;
    OnTextChanged();
}

void CLCDCrsNameEdit::DeleteChar()
{
    if (EditLocked()) {
        return;
    }
    const auto at = m_buffer.begin() + m_cursor;
    std::copy(at + 1, m_buffer.begin() + m_length, at);
    m_buffer[static_cast<std::size_t>(m_length - 1)] = kFill;
    // Any NUL left in the cells becomes a blank, so the text stays L printable cells.
    std::replace(m_buffer.begin(), m_buffer.begin() + m_length, '\0', kFill);
    OnTextChanged();
}

void CLCDCrsNameEdit::ClearAll()
{
    if (EditLocked()) {
        return;
    }
    std::fill(m_buffer.begin(), m_buffer.begin() + m_length, kFill);
    OnTextChanged();
}

bool CLCDCrsNameEdit::TypeChar(int code)
{
    if (EditLocked()) {
        return false;
    }
    // Code 127 deletes at the cursor; backspace moves left first and deletes there, and at cell 0
    // it does nothing but still reports the key as taken.
    if (code == kDeleteCode) {
        DeleteChar();
        return true;
    }
    if (code == kBackspaceCode) {
        if (SetCursorPos(m_cursor - 1)) {
            DeleteChar();
        }
        return true;
    }
    if (!IsAllowed(code)) {
        return false;
    }
    SetCharAtCursor(static_cast<char>(code));
    OnCharPlaced();
    OnTextChanged();
    (void)SetCursorPos(m_cursor + 1);
    return true;
}

void CLCDCrsNameEdit::PutChar(char c)
{
    if (EditLocked()) {
        return;
    }
    // Unlike TypeChar, the cursor does not move.
    SetCharAtCursor(IsAllowed(static_cast<unsigned char>(c)) ? c : kFill);
    OnCharPlaced();
    OnTextChanged();
}

void CLCDCrsNameEdit::ToggleCase()
{
    // Classification is by the C library's isupper and islower; a digit or blank becomes 'A',
    // which PutChar may still turn into a blank if 'A' is not allowed.
    const auto c = static_cast<unsigned char>(CharAtCursor());
    if (std::isupper(c) != 0) {
        PutChar(static_cast<char>(std::tolower(c)));
    } else if (std::islower(c) != 0) {
        PutChar(static_cast<char>(std::toupper(c)));
    } else {
        PutChar('A');
    }
}

void CLCDCrsNameEdit::NextHistory()
{
    if (m_history == nullptr || EditLocked()) {
        return;
    }
    const int count = m_history->GetCount();
    const std::uint8_t start = m_historyIndex;
    do {
        // Entries are read at the index plus one. Running past the count or meeting an empty entry
        // wraps the index to 0, and the loop stops once the index is back where it started. With
        // two entries and index 0, calls take entry 1, then entry 2, then wrap and take entry 1
        // again.
        const char* entry = m_historyIndex >= count ? "" : m_history->GetEntry(m_historyIndex + 1);
        ++m_historyIndex;
        if (entry[0] == '\0') {
            m_historyIndex = 0;
            continue;
        }
        // The entry is cut or padded with blanks to L cells before comparing, and an entry equal
        // to the current text is skipped.
        std::string text(entry, std::min(std::strlen(entry), static_cast<std::size_t>(m_length)));
        text.resize(static_cast<std::size_t>(m_length), kFill);
        if (m_buffer.compare(0, static_cast<std::size_t>(m_length), text) != 0) {
            std::copy(text.begin(), text.end(), m_buffer.begin());
            OnTextChanged();
            // Committing here keeps the destructor from adding the recalled name to the history
            // again.
            Commit();
            return;
        }
    } while (m_historyIndex != start);
}

// ---- CLCDCrsNameEditPW -------------------------------------------------------------------

CLCDCrsNameEditPW::CLCDCrsNameEditPW(CDataStream& stream, CHMIPane* parent, int length, const char* allowed)
    : CLCDCrsNameEdit(stream, parent, length, allowed, nullptr)
{
    // All cells are NUL so the text ends after the entered characters; the base constructor's
    // blanks are discarded.
    std::fill(Buffer().begin(), Buffer().end(), '\0');
}

void CLCDCrsNameEditPW::DrawSelf(CHMIGraphPort& port)
{
    if (!BeginTextDraw(port)) {
        return;
    }
    const int back = GetBackColor();
    // One asterisk per entered character, then blanks to fill the L cells.
    port.DrawCharRepeat(kPasswordMask, m_entered);
    port.DrawCharRepeat(kFill, GetLength() - m_entered);
    if (!HasActiveFocus()) {
        return;
    }
    const int x = GetCursorPos() * kCellWidth;
    // Inside the entered text the cursor cell shows its real character; at the entry point a
    // 2-pixel bar under the cell is drawn instead.
    if (GetCursorPos() < m_entered) {
        port.SetColors(back, kCursorColor);
        port.MoveTo(x, 0);
        port.DrawChar(static_cast<unsigned char>(CharAtCursor()));
    } else {
        port.SetColors(kCursorColor, back);
        port.FillRectXY(x, kHeight - kPasswordBarHeight, x + port.GlyphWidth(kPasswordMask), kHeight);
    }
}

bool CLCDCrsNameEditPW::SetCursorPos(int position)
{
    // The cursor can reach at most the cell after the last entered character, so typing there
    // appends.
    return CLCDCrsNameEdit::SetCursorPos(std::min(position, m_entered));
}

void CLCDCrsNameEditPW::Load()
{
    std::fill(Buffer().begin(), Buffer().end(), '\0');
    m_entered = 0;
}

void CLCDCrsNameEditPW::OnTextChanged()
{
    // Only redraws; the base OnTextChanged would pass the password to StoreText.
    RequestRedraw();
}

void CLCDCrsNameEditPW::GetText(char* destination, int length)
{
    if (destination == nullptr || length <= 0) {
        return;
    }
    const auto n = static_cast<std::size_t>(std::min(m_entered, length - 1));
    std::memcpy(destination, Buffer().data(), n);
    destination[n] = '\0';
}

void CLCDCrsNameEditPW::InsertChar()
{
    // Inserting works only inside the entered text and only while there is room: "abc" with the
    // cursor at 1 becomes "a bc" with four entered.
    if (m_entered >= GetLength() || GetCursorPos() >= m_entered || EditLocked()) {
        return;
    }
    const auto at = Buffer().begin() + GetCursorPos();
    std::copy_backward(at, Buffer().begin() + m_entered, Buffer().begin() + m_entered + 1);
    *at = kFill;
    ++m_entered;
    OnTextChanged();
}

void CLCDCrsNameEditPW::DeleteChar()
{
    if (GetCursorPos() >= m_entered || EditLocked()) {
        return;
    }
    const auto at = Buffer().begin() + GetCursorPos();
    std::copy(at + 1, Buffer().begin() + m_entered, at);
    --m_entered;
    // The cell after the shortened text becomes its new terminator.
    Buffer()[static_cast<std::size_t>(m_entered)] = '\0';
    OnTextChanged();
}

void CLCDCrsNameEditPW::ClearAll()
{
    if (EditLocked()) {
        return;
    }
    std::fill(Buffer().begin(), Buffer().end(), '\0');
    m_entered = 0;
    (void)CLCDCrsNameEdit::SetCursorPos(0);
    OnTextChanged();
}

void CLCDCrsNameEditPW::OnCharPlaced()
{
    // Placing at the entry point appends and extends the count; placing inside the text replaces a
    // character. The bound on m_entered keeps the new terminator within cell L.
    if (GetCursorPos() == m_entered && m_entered < GetLength()) {
        ++m_entered;
        Buffer()[static_cast<std::size_t>(m_entered)] = '\0';
    }
}

// ---- CLCDCrsNameEditGen ------------------------------------------------------------------

bool CLCDCrsNameEditGen::OnCursorKey(std::int32_t key)
{
    // Text keys and left or right are handled first; only up and down, which the base passes on
    // unhandled, step the character by one through the stepper.
    if (CLCDCrsNameEdit::OnCursorKey(key)) {
        return true;
    }
    const std::int32_t id = CHMIKeyManager::KeyIdentity(key);
    if (id != kKeyUp && id != kKeyDown) {
        return false;
    }
    CHMICtrlHolder::StepValue(id == kKeyUp ? 1 : -1, 0);
    return true;
}

// ---- soft keys -----------------------------------------------------------------------------

namespace {

template <class F>
bool OnCurrentNameEdit(F&& action)
{
    if (g_currentNameEdit == nullptr) {
        return false;
    }
    action(*g_currentNameEdit);
    return true;
}

} // namespace

bool NameEditInsertChar(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    return OnCurrentNameEdit([](CLCDCrsNameEdit& edit) { edit.InsertChar(); });
}

bool NameEditDeleteChar(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    return OnCurrentNameEdit([](CLCDCrsNameEdit& edit) { edit.DeleteChar(); });
}

bool NameEditToggleCase(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    return OnCurrentNameEdit([](CLCDCrsNameEdit& edit) { edit.ToggleCase(); });
}

bool NameEditPutNum(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    return OnCurrentNameEdit([](CLCDCrsNameEdit& edit) { edit.PutChar('0'); });
}

bool NameEditHistory(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    return OnCurrentNameEdit([](CLCDCrsNameEdit& edit) { edit.NextHistory(); });
}

CLCDCrsNameEdit* FindNameEditPane(CHMIPane* pane)
{
    // Null as well when the pane with this id is not a name field.
    CHMIPane* found = pane != nullptr ? pane->FindById(CLCDCrsNameEdit::kPaneId) : nullptr;
    return dynamic_cast<CLCDCrsNameEdit*>(found);
}

CLCDCrsNameEdit* FindNameEditPane(CHMIFKeyCmdr& commander)
{
    return FindNameEditPane(commander.GetOwnerWindow());
}

// ---- frames ------------------------------------------------------------------------------

void DrawNameEditFrame(CHMIGraphPort& port, const SRect16& rect)
{
    if (CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        objects->frameDrawers.blueS1.Draw(port, rect);
    }
    port.SetColors(kFrameFill, kFrameFill);
    // The inside is inset by 2 pixels, the width of the blue frame.
    port.FillRectXY(rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2);
}

void CLCDPaneNameEditFrame::DrawSelf(CHMIGraphPort& port)
{
    DrawNameEditFrame(port, GetSizeRect());
}

CLCDPaneNameEditFrameAdjust::CLCDPaneNameEditFrameAdjust(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent)
{
    const int count = HMIReadS16(stream);
    // For example, 10 characters give 107 pixels, placed at x = (702 - 107) / 2 = 297; the
    // record's y is kept.
    const int width = CLCDCrsNameEdit::kCellWidth * count + 17;
    MoveTo(static_cast<std::int16_t>((kAreaWidth - width) / 2), GetRect().top);
    SetSize(static_cast<std::int16_t>(width), kHeight);
}

void CLCDPaneNameEditFrameAdjust::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                              std::int16_t count)
{
    CHMIPane::WriteRecord(builder, x, y);
    // The count follows the position, in the order the constructor reads it.
    builder.S16(count);
}

void CLCDPaneNameEditFrameAdjust::DrawSelf(CHMIGraphPort& port)
{
    DrawNameEditFrame(port, GetSizeRect());
}
