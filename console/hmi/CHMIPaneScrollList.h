#pragma once

// List panes over a scroll list: rows of a fixed pitch (less a gap) drawn
// from the first visible one, selected with the direction keys (through the
// key manager, so they work with SHIFT held), activated with ENTER, and
// picked with the mouse. The vertical kind stacks its rows, the horizontal
// kind lines them up.

#include "console/hmi/CHMIKeyHandler.h"
#include "console/hmi/CHMIMouseCommander.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIScrollList.h"

#include <cstdint>

class CHMIPaneScrollList : public CHMIPaneRect,
                           public CHMIScrollOwner,
                           public CHMIDnDSender,
                           public CHMIKeyHandler {
public:
    // Record: position and size. The list's owner is this pane; the key
    // handler joins the root window's key handlers.
    CHMIPaneScrollList(CDataStream& stream, CHMIPane* parent);
    ~CHMIPaneScrollList() override = default;

    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height)
    {
        CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    }

    void DrawSelf(CHMIGraphPort& port) override;
    void UpdateLayout() override;
    // (scroll owner) The list changed: the pane redraws (only the rows that
    // changed, for a list that redraws changed rows).
    void OnUpdate() override;
    // (key handler)
    bool OnKeyDown(std::int32_t key) override { return HandleKey(key); }
    // (mouse) A press on the selected row activates it, elsewhere selects;
    // while the button is held the row under the pointer is selected.
    bool ButtonDown(int button, SPoint16 local) override;
    bool TrackTo(SPoint16 local) override;

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void DrawBeforeRows(CHMIGraphPort& /*port*/) {}
    // Fills the row (in row coordinates) with the background colour.
    virtual void DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect);
    virtual void DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) = 0;
    virtual void DrawEmptyRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
    {
        DrawRowBackground(port, row, rect);
    }
    [[nodiscard]] virtual std::int32_t GetItemCount() { return m_list.GetCount(); }
    // The rect of a row in pane coordinates.
    [[nodiscard]] virtual SRect16 GetRowRect(std::int32_t row) = 0;
    virtual bool ActivateRow(std::int32_t /*row*/) { return false; }
    [[nodiscard]] virtual std::int32_t RowAtPoint(SPoint16 point) = 0;
    // Selects the row under the point; true when the point is on a row.
    virtual bool SelectRowAtPoint(SPoint16 point);
    virtual bool HandleKey(std::int32_t key);
    // A cursor direction (0 up, 1 down, 2 left, 3 right) as a row step.
    [[nodiscard]] virtual std::int32_t KeyToStep(int /*direction*/) { return 0; }

    [[nodiscard]] CHMIScrollList& GetScrollList() noexcept { return m_list; }
    // Redraws what changed since the rows were last drawn: when only the
    // selection moved, the row it left and the row it reached; for a list
    // that moves its drawn rows and a scroll by fewer rows than it shows,
    // the rows it keeps move and the rows that came in are drawn (with the
    // two rows of the selection); anything else (a longer scroll, a new
    // count, nothing drawn yet) redraws the whole pane.
    void RedrawChangedRows();
    // For a list whose rows look the same whatever else changes while the
    // first row, the count and the selection stay: its updates redraw only
    // the rows that changed.
    void SetRedrawsChangedRows(bool changedOnly) noexcept { m_changedRowsOnly = changedOnly; }
    // For such a list whose rows also look the same wherever they stand in
    // the window: a scroll moves the rows already drawn.
    void SetMovesDrawnRows(bool moves) noexcept { m_movesRows = moves; }
    void SetRowPitch(std::int32_t pitch, std::int32_t gap);
    [[nodiscard]] std::int32_t GetRowPitch() const noexcept { return m_pitch; }
    [[nodiscard]] std::int32_t GetRowGap() const noexcept { return m_gap; }

protected:
    // How many rows of the pitch the pane's length along the rows holds.
    [[nodiscard]] virtual std::int32_t GetRowSpan() const = 0;
    void UpdateVisibleRows();
    // A list whose children each lie inside one row and show what that row
    // shows (bound again in BindVisibleRows) may redraw and move single rows;
    // for any other list with children only a whole redraw is right.
    [[nodiscard]] virtual bool ChildrenFollowRows() { return false; }
    // Before the rows of a new place are drawn (and after the rows kept
    // were moved there): binds whatever shows a row to the row it now
    // stands on (nothing in the base).
    virtual void BindVisibleRows() {}

private:
    // The place the rows were last drawn at.
    struct SDrawnPlace {
        std::int32_t first = 0;
        std::int32_t selected = -1;
        std::int32_t visible = 0;
        std::int32_t count = 0;
        bool valid = false;
        friend bool operator==(const SDrawnPlace&, const SDrawnPlace&) = default;
    };
    [[nodiscard]] SDrawnPlace CurrentPlace();
    // The whole pane, after the rows' binding.
    void RedrawAll();
    // Moves the drawn rows that stay in view from where they were drawn
    // with the first row `was` to their places now; false when a row could
    // not move whole (clipped or hidden): then the pane must be redrawn.
    bool MoveKeptRows(std::int32_t was);
    // Draws what lies inside the rect (pane coordinates): the rows it meets
    // and the children over it.
    void DrawInside(const SRect16& rect);

    CHMIScrollList m_list{this};
    std::int32_t m_pitch = 1;
    std::int32_t m_gap = 0;
    SDrawnPlace m_drawn;
    bool m_changedRowsOnly = false;
    bool m_movesRows = false;
};

// Rows stacked from the top.
class CHMIPaneScrollListV : public CHMIPaneScrollList {
public:
    CHMIPaneScrollListV(CDataStream& stream, CHMIPane* parent);

    [[nodiscard]] SRect16 GetRowRect(std::int32_t row) override;
    [[nodiscard]] std::int32_t RowAtPoint(SPoint16 point) override;
    [[nodiscard]] std::int32_t KeyToStep(int direction) override;

protected:
    [[nodiscard]] std::int32_t GetRowSpan() const override { return Height(); }
};

// Rows side by side from the left.
class CHMIPaneScrollListH : public CHMIPaneScrollList {
public:
    CHMIPaneScrollListH(CDataStream& stream, CHMIPane* parent);

    [[nodiscard]] SRect16 GetRowRect(std::int32_t row) override;
    [[nodiscard]] std::int32_t RowAtPoint(SPoint16 point) override;
    [[nodiscard]] std::int32_t KeyToStep(int direction) override;

protected:
    [[nodiscard]] std::int32_t GetRowSpan() const override { return Width(); }
};
