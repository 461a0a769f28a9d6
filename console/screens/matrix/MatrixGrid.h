#pragma once

// The patch-matrix grid: a row list, a column list, line panes that each
// draw one row or one column of cells with a mark where the line's
// parameter points, and a cursor frame that draws the grid lines, shows the
// cursor cell and performs the screen's action on it. The classes know cell
// positions and states only; derived screens bind the parameters, give the
// headings and perform the action.

#include "console/hmi/CHMIMouseCommander.h"
#include "console/hmi/CHMIScrollList.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/params/CPrmListener.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace matrix_grid {
inline constexpr std::int16_t kVBarId = static_cast<std::int16_t>(0xFF02);
inline constexpr std::int16_t kHBarId = static_cast<std::int16_t>(0xFF03);
inline constexpr std::int16_t kRowListId = static_cast<std::int16_t>(0xFF04);
inline constexpr std::int16_t kColumnListId = static_cast<std::int16_t>(0xFF05);
inline constexpr std::int16_t kFrameId = static_cast<std::int16_t>(0xFF0D);
// Line n has the id n - 242: line 0 is 0xFF0E.
inline constexpr int kLineIdOffset = -242;
inline constexpr std::int32_t kEnterKey = 1922;
inline constexpr std::int32_t kKeyUp = 128;
inline constexpr std::int32_t kKeyDown = 129;
inline constexpr std::int32_t kKeyLeft = 130;
inline constexpr std::int32_t kKeyRight = 131;
inline constexpr int kRowShiftStep = 6;
inline constexpr int kColumnShiftStep = 8;
inline constexpr int kColumnPitch = 25;
inline constexpr int kRowPitch = 20;
inline constexpr int kCellWidth = 23;
inline constexpr int kCellHeight = 18;

enum ECellState : std::uint8_t {
    kEmpty = 0,
    kAvailable = 1,
    kOnCursor = 2,
    kAssigned = 3,
    kAssignedOnCursor = 4,
    kAssignedUnavailable = 5,
};
[[nodiscard]] int CellColor(int state) noexcept;
[[nodiscard]] constexpr bool HasMark(int state) noexcept { return state >= kAssigned; }

[[nodiscard]] constexpr std::int16_t LineId(int line) noexcept { return static_cast<std::int16_t>(line + kLineIdOffset); }

// Where a list stands; every field -1 when the list is missing.
struct SMatrixPosition {
    std::int32_t first = -1;
    std::int32_t selected = -1;
    std::int32_t visible = -1;
    std::int32_t count = -1;
    std::int32_t available = -1;
    [[nodiscard]] bool Exists() const noexcept { return first >= 0; }
};
} // namespace matrix_grid

// The 13 x 13 marks of the row and column lines and the 16 x 16 mark of the base.
[[nodiscard]] const SHMIPackedImage& MatrixRowMarkImage() noexcept;
[[nodiscard]] const SHMIPackedImage& MatrixColumnMarkImage() noexcept;
[[nodiscard]] const SHMIPackedImage& MatrixBaseMarkImage() noexcept;

class CLCDPaneMatrixScrollListH;

// Keys of a matrix list count only while the grid's frame has the focus.
[[nodiscard]] bool IsMatrixFrameFocused(CHMIPane& pane);
[[nodiscard]] matrix_grid::SMatrixPosition GetMatrixPosition(CHMIPane& anyPane, std::int16_t listId);

// The row headings: 18-pixel rows 20 apart, a saved place kept across openings.
class CLCDPaneMatrixScrollListV : public CLCDPaneScrollListV {
public:
    CLCDPaneMatrixScrollListV(CDataStream& stream, CHMIPane* parent, SHMIScrollMemory* saved = nullptr);

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    bool HandleKey(std::int32_t key) override;
    [[nodiscard]] std::int32_t KeyToStep(int direction) override;
    // Every change of the list lets the rows follow their items before the redraw.
    void OnUpdate() override;
    virtual void RefreshRows() {}

private:
    SHMIScrollMemory* m_saved;
};

// The column headings: 23-pixel columns 25 apart; columns from the limit on
// cannot be chosen, columns from the available count on lead nowhere.
class CLCDPaneMatrixScrollListH : public CLCDPaneScrollListH {
public:
    CLCDPaneMatrixScrollListH(CDataStream& stream, CHMIPane* parent, SHMIScrollMemory* saved = nullptr);

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    // The 1-based column number, centred.
    void DrawItem(CHMIGraphPort& port, std::int32_t row) override;
    bool HandleKey(std::int32_t key) override;
    [[nodiscard]] std::int32_t KeyToStep(int direction) override;
    [[nodiscard]] bool MaySelect(std::int32_t row) override { return IsSelectable(row); }

    [[nodiscard]] virtual std::int32_t GetAvailableCount() const { return m_available; }
    [[nodiscard]] virtual bool IsSelectable(std::int32_t column) const { return column >= 0 && column < m_limit; }
    // New columns: the last page is kept full, the selection moves to the
    // nearest selectable column and every follower hears of it.
    void SetColumns(std::int32_t count, std::int32_t limit, std::int32_t available);
    [[nodiscard]] std::int32_t GetLimit() const noexcept { return m_limit; }

protected:
    // Sets the first columns when the list is read, before its saved place is taken.
    virtual void InitColumns() {}

private:
    SHMIScrollMemory* m_saved;
    std::int32_t m_limit = 0;
    std::int32_t m_available = 0;
};

// One row or column of cells. The derived class binds the parameter (OnInit)
// and computes the states; drawing after a change touches only the cells
// whose state changed.
class CLCDPaneMatrixLine : public CHMIPaneRect, public CHMIMouseCommander, public CPrmListener {
public:
    // Record: position, size, line index (1 byte).
    CLCDPaneMatrixLine(CDataStream& stream, CHMIPane* parent, int cells, bool rowKind);
    ~CLCDPaneMatrixLine() override;
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::int8_t line);

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    bool ButtonDown(int button, SPoint16 local) override;
    void OnValueChanged() override;

    virtual void OnScrolled();
    virtual void ComputeCellStates() = 0;
    virtual void OnInit() {}
    [[nodiscard]] virtual SRect16 GetCellRect(int n) const = 0;
    [[nodiscard]] virtual int CellAtPoint(SPoint16 point) const = 0;
    virtual void DrawMark(CHMIGraphPort& port, const SRect16& cell);
    // The bound value as an item of the cross list, less its first visible item.
    [[nodiscard]] virtual std::int32_t AssignedOffset(const matrix_grid::SMatrixPosition& cross);

    [[nodiscard]] int GetLineIndex() const noexcept { return m_line; }
    [[nodiscard]] int GetCellCount() const noexcept { return static_cast<int>(m_computed.size()); }
    [[nodiscard]] int GetCellState(int n) const { return m_computed.at(static_cast<std::size_t>(n)); }
    [[nodiscard]] int GetDrawnState(int n) const { return m_drawn.at(static_cast<std::size_t>(n)); }
    [[nodiscard]] matrix_grid::SMatrixPosition OwnPosition();
    [[nodiscard]] matrix_grid::SMatrixPosition CrossPosition();

protected:
    void SetComputedState(int n, int state) { m_computed.at(static_cast<std::size_t>(n)) = static_cast<std::uint8_t>(state); }
    // Draws the cells whose state changed.
    void RedrawChangedCells();

private:
    class CFollower : public CHMIScrollListener {
    public:
        explicit CFollower(CLCDPaneMatrixLine& line) : m_line(line) {}
        void OnUpdate() override { m_line.OnScrolled(); }

    private:
        CLCDPaneMatrixLine& m_line;
    };
    void DrawCell(CHMIGraphPort& port, int n);

    bool m_rowKind;
    int m_line = 0;
    std::vector<std::uint8_t> m_drawn;
    std::vector<std::uint8_t> m_computed;
    CFollower m_own{*this};
    CFollower m_cross{*this};
};

// A row of cells along x, one per column.
class CLCDPaneMatrixLineInput : public CLCDPaneMatrixLine {
public:
    CLCDPaneMatrixLineInput(CDataStream& stream, CHMIPane* parent, int cells)
        : CLCDPaneMatrixLine(stream, parent, cells, true)
    {}
    void ComputeCellStates() override;
    [[nodiscard]] SRect16 GetCellRect(int n) const override;
    [[nodiscard]] int CellAtPoint(SPoint16 point) const override;
    void DrawMark(CHMIGraphPort& port, const SRect16& cell) override;
};

// A column of cells along y, one per row; its column decides availability.
class CLCDPaneMatrixLineOutput : public CLCDPaneMatrixLine {
public:
    CLCDPaneMatrixLineOutput(CDataStream& stream, CHMIPane* parent, int cells)
        : CLCDPaneMatrixLine(stream, parent, cells, false)
    {}
    void ComputeCellStates() override;
    [[nodiscard]] SRect16 GetCellRect(int n) const override;
    [[nodiscard]] int CellAtPoint(SPoint16 point) const override;
    void DrawMark(CHMIGraphPort& port, const SRect16& cell) override;
};

// Where the frame's grid starts and how far apart its lines are.
struct SMatrixGeometry {
    std::int16_t originX = 150;
    std::int16_t originY = 38;
    std::int16_t columnPitch = matrix_grid::kColumnPitch;
    std::int16_t rowPitch = matrix_grid::kRowPitch;
};

// The grid's frame and cursor: grid lines, the cursor cell that follows both
// lists, keys that leave the grid at its edges, and the action (Execute) on
// ENTER or a click on a cell.
class CLCDCrsMatrixFrame : public CLCDPaneFrameBlueS, public CLCDCursorFrame {
public:
    using SGeometry = SMatrixGeometry;

    // Record: position, size, frame draw script (none).
    CLCDCrsMatrixFrame(CDataStream& stream, CHMIPane* parent, const SGeometry& geometry = SMatrixGeometry{});
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height);

    void OnBuilt() override;
    void DrawSelf(CHMIGraphPort& port) override;
    bool OnKeyDown(std::int32_t key) override;
    [[nodiscard]] SRect16 GetRect() override;
    void DrawHighlight() override;
    // The outline goes round the cursor cell, not round the frame.
    int GetFrameRect(SRect16& rect) override;
    virtual void OnScrolled();
    // The screen's action on the cursor cell; true when done.
    virtual bool Execute() = 0;

    // The cursor cell in frame coordinates with its 2-pixel border; empty without a cursor cell.
    [[nodiscard]] const SRect16& GetCursorRect() const noexcept { return m_cursorRect; }
    [[nodiscard]] const SGeometry& GetGeometry() const noexcept { return m_geometry; }

private:
    class CFollower : public CHMIScrollListener {
    public:
        explicit CFollower(CLCDCrsMatrixFrame& frame) : m_frame(frame) {}
        void OnUpdate() override { m_frame.OnScrolled(); }

    private:
        CLCDCrsMatrixFrame& m_frame;
    };
    void PlaceCursor();

    SGeometry m_geometry;
    SRect16 m_cursorRect{};
    SRect16 m_drawnRect{};
    CFollower m_rows{*this};
    CFollower m_columns{*this};
};
