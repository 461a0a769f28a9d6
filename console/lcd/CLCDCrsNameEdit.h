#pragma once

// The name-entry field: a fixed-pitch text of L character cells with a
// character cursor. A character is stepped with the encoder and value keys
// through the allowed characters, typed on the host keyboard (text-input key
// codes of group 17), or placed with the name-entry soft keys. The field is
// at once the pane, the holder of the character control, the mouse
// commander and the cursor. The focused field is the current name edit that
// the soft keys act on. The password kind hides the text; the general kind
// also steps the character with cursor up and down.

#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIValueStepper.h"
#include "console/lcd/CLCDMouse.h"

#include <cstdint>
#include <string>

class CHMIFKeyCmdr;
class CLCDCrsNameEdit;
class CUINameEditHistory;

// Characters to step indexes of the allowed set and back.
class CUIValueStepperNameEdit : public CHMIValueStepper {
public:
    explicit CUIValueStepperNameEdit(CLCDCrsNameEdit* edit) noexcept : m_edit(edit) {}
    // The character's place in the set (-1 when it is not there); without a
    // set the code itself.
    [[nodiscard]] std::int32_t ValueToIndex(std::int32_t value) override;
    [[nodiscard]] std::int32_t IndexToValue(std::int32_t index) override;
    // 0 .. set length - 1; without a set 32 .. 126.
    [[nodiscard]] SRange32 RangeToIndex(const SRange32& range) override;

private:
    CLCDCrsNameEdit* m_edit;
};

class CLCDCrsNameEdit : public CHMIPane, public CHMICtrlHolder, public CLCDMouseCommander, public CHMICursor {
public:
    static constexpr std::int16_t kPaneId = static_cast<std::int16_t>(0xFF06);
    static constexpr int kCellWidth = 9;
    static constexpr int kHeight = 14;
    static constexpr char kFill = ' ';
    static constexpr int kFirstCode = 32;
    static constexpr int kLastCode = 126;
    static constexpr int kTextGroup = 17;
    static constexpr int kDeleteCode = 127;
    static constexpr int kBackspaceCode = 11;
    static constexpr std::int32_t kKeyUp = 128;
    static constexpr std::int32_t kKeyDown = 129;
    static constexpr std::int32_t kKeyLeft = 130;
    static constexpr std::int32_t kKeyRight = 131;
    static constexpr std::uint8_t kTextColor = 15;
    static constexpr std::uint8_t kCursorColor = 147;
    static constexpr std::uint8_t kCursorInactiveColor = 37;

    // Record: the pane position word. `length` is fixed by the screen class;
    // `allowed` is null for every code from 32 to 126.
    CLCDCrsNameEdit(CDataStream& stream, CHMIPane* parent, int length, const char* allowed = nullptr,
                    CUINameEditHistory* history = nullptr);
    // A changed name goes into the history; the current name edit is released.
    ~CLCDCrsNameEdit() override;

    // Record: the pane position.
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y)
    {
        CHMIPane::WriteRecord(builder, x, y);
    }

    // Reads the pane's properties, loads the text and commits it.
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    // The character control changed: the text changed.
    void OnChanged(std::int32_t index) override;
    bool OnKeyDown(std::int32_t key) override;
    void OnStateChanged() override;
    bool ButtonDown(int button, SPoint16 local) override;

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void OnClick(SPoint16 point);
    virtual bool SetCursorPos(int position);
    virtual void Load();
    virtual void LoadText(char* /*buffer*/, int /*length*/) {}
    virtual void StoreText(const char* /*buffer*/, int /*length*/) {}
    virtual bool OnCursorKey(std::int32_t key);
    virtual void OnTextChanged();
    virtual void OnFocusChanged();
    // Copies at most the smaller of L and length - 1 characters, terminated.
    virtual void GetText(char* destination, int length);
    virtual void InsertChar();
    virtual void DeleteChar();
    virtual void ClearAll();

    // ---- editing ------------------------------------------------------------------
    // Types a text-input character at the cursor; false when refused.
    bool TypeChar(int code);
    // The character (or the fill character when it is not allowed) at the cursor.
    void PutChar(char c);
    // A letter at the cursor changes case; anything else becomes "A".
    void ToggleCase();
    // The next history entry that is not empty and differs from the text.
    void NextHistory();

    // ---- state ----------------------------------------------------------------------
    [[nodiscard]] int GetLength() const noexcept { return m_length; }
    [[nodiscard]] int GetCursorPos() const noexcept { return m_cursor; }
    [[nodiscard]] const char* GetBuffer() const noexcept { return m_buffer.c_str(); }
    [[nodiscard]] const std::string& GetCommitted() const noexcept { return m_committed; }
    [[nodiscard]] const char* GetAllowed() const noexcept { return m_allowed; }
    [[nodiscard]] bool IsAllowed(int c) const noexcept;
    [[nodiscard]] int GetHistoryIndex() const noexcept { return m_historyIndex; }
    // The character under the cursor, and writing it (the control's cell).
    [[nodiscard]] char CharAtCursor() const noexcept { return m_buffer[static_cast<std::size_t>(m_cursor)]; }
    void SetCharAtCursor(char c) noexcept { m_buffer[static_cast<std::size_t>(m_cursor)] = c; }
    // The cursor has the focus (in any window), and in the active window.
    [[nodiscard]] bool HasFocus() const noexcept;
    [[nodiscard]] bool HasActiveFocus() const noexcept { return GetHighlightState() == kFocused; }

protected:
    // The cell at the cursor took a character (typed or put).
    virtual void OnCharPlaced() {}
    // The fixed-pitch font, text colours and the pen at the first cell;
    // false (nothing to draw) while the LCD's drawing objects do not exist.
    bool BeginTextDraw(CHMIGraphPort& port);
    // Refused while the control is locked (the lock reports).
    [[nodiscard]] bool EditLocked();
    [[nodiscard]] std::string& Buffer() noexcept { return m_buffer; }
    void SetCursorDirect(int position) noexcept { m_cursor = position; }
    void Commit() { m_committed.assign(m_buffer, 0, static_cast<std::size_t>(m_length)); }

private:
    int m_length;
    std::string m_buffer;
    std::string m_committed;
    int m_cursor = 0;
    const char* m_allowed;
    CUINameEditHistory* m_history;
    std::uint8_t m_historyIndex = 0;
    CUIValueStepperNameEdit m_stepper;
};

// The password field: n characters entered, shown as asterisks; the cursor
// cell shows its character in clear only while the field has the focus in
// the active window. Its text is never stored by the field itself.
class CLCDCrsNameEditPW : public CLCDCrsNameEdit {
public:
    CLCDCrsNameEditPW(CDataStream& stream, CHMIPane* parent, int length, const char* allowed = nullptr);

    void DrawSelf(CHMIGraphPort& port) override;
    bool SetCursorPos(int position) override;
    void Load() override;
    void OnTextChanged() override;
    void GetText(char* destination, int length) override;
    void InsertChar() override;
    void DeleteChar() override;
    void ClearAll() override;

    [[nodiscard]] int GetEntered() const noexcept { return m_entered; }

protected:
    void OnCharPlaced() override;

private:
    int m_entered = 0;
};

// The general field: cursor up and down also step the character.
class CLCDCrsNameEditGen : public CLCDCrsNameEdit {
public:
    using CLCDCrsNameEdit::CLCDCrsNameEdit;
    bool OnCursorKey(std::int32_t key) override;
};

// The current name edit (null when none).
[[nodiscard]] CLCDCrsNameEdit* GetCurrentNameEdit() noexcept;

// The soft-key operations on the current name edit; false without one.
bool NameEditInsertChar(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool NameEditDeleteChar(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool NameEditToggleCase(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool NameEditPutNum(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool NameEditHistory(std::intptr_t argument, CHMIFKeyCmdr* commander);

// The name field (pane id 0xFF06) of a subtree, or of the window that owns a
// soft key's commander; null when there is none.
[[nodiscard]] CLCDCrsNameEdit* FindNameEditPane(CHMIPane* pane);
[[nodiscard]] CLCDCrsNameEdit* FindNameEditPane(CHMIFKeyCmdr& commander);

// The frame around a name field: the blue frame, the inside filled with 0.
class CLCDPaneNameEditFrame : public CHMIPaneRect {
public:
    CLCDPaneNameEditFrame(CDataStream& stream, CHMIPane* parent) : CHMIPaneRect(stream, parent) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneNameEditFrame>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
};

// A name-field frame sized to a character count n: 9n + 17 wide, 28 high,
// centred on the 702-pixel screen area at the y of its position.
class CLCDPaneNameEditFrameAdjust : public CHMIPane {
public:
    static constexpr int kAreaWidth = 702;
    static constexpr int kHeight = 28;

    // Record: position word, 16-bit character count.
    CLCDPaneNameEditFrameAdjust(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneNameEditFrameAdjust>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t count);
    void DrawSelf(CHMIGraphPort& port) override;
};

// Draws the name-field frame over a pane of the size.
void DrawNameEditFrame(CHMIGraphPort& port, const SRect16& rect);
