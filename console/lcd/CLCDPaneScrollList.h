#pragma once

// The LCD's list widgets: scroll bars in a blue frame with a fixed thumb,
// vertical and horizontal lists with 18-pixel rows 20 pixels apart that
// bind a scroll bar by id, the vertical list that is a cursor (its colours
// follow the focus, cursor keys move its selection before they move the
// focus), and the list of the elements of a data tree, which can follow
// the selection of a master list and redraws a burst of changes once.

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIPaneScrollBar.h"
#include "console/hmi/CHMIPaneScrollList.h"
#include "console/lcd/CLCDPaneFrame.h"

#include <cstdint>

class CDataTree;

class CLCDPaneScrollBar : public CHMIPaneScrollBar {
public:
    static constexpr std::int32_t kThumbLength = 15;
    static constexpr int kBackColor = 0;
    static constexpr int kThumbColor = 72;
    static constexpr std::int16_t kBarThickness = 19;

    CLCDPaneScrollBar(CDataStream& stream, CHMIPane* parent, bool vertical);

    // The track: the pane inset by 2, or the whole pane when that is empty.
    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] int GetBackColor() const override { return kBackColor; }
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] std::int32_t GetThumbLength() override { return kThumbLength; }
    [[nodiscard]] SRect16 GetThumbRect(std::int32_t pos) override;
};

class CLCDPaneScrollBarVwF : public CLCDPaneScrollBar {
public:
    static constexpr std::int16_t kId = static_cast<std::int16_t>(0xFF02);
    // Record: position and size; the width becomes 19.
    CLCDPaneScrollBarVwF(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneScrollBarVwF>(stream, parent);
    }
};

class CLCDPaneScrollBarHwF : public CLCDPaneScrollBar {
public:
    static constexpr std::int16_t kId = static_cast<std::int16_t>(0xFF03);
    // Record: position and size; the height becomes 19.
    CLCDPaneScrollBarHwF(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneScrollBarHwF>(stream, parent);
    }
};

// What the LCD lists share: the row pitch, the row colours and the bar binding.
namespace lcd_list {
inline constexpr std::int32_t kRowPitch = 20;
inline constexpr std::int32_t kRowGap = 2;
inline constexpr std::int16_t kTextX = 9;
inline constexpr std::int16_t kTextY = 4;
inline constexpr int kPen = 15;
inline constexpr int kBack = 0;
inline constexpr int kSelectedPen = 0;
inline constexpr int kSelectedBack = 36;
inline constexpr int kSelectedBackUnfocused = 37;
inline constexpr std::int16_t kDefaultBarId = CLCDPaneScrollBarVwF::kId;
} // namespace lcd_list

// Attaches the bar with the id in the list's window to the list and brings
// it up to date; nothing for -1 or when there is no such bar.
void BindLCDScrollBar(CHMIPaneScrollList& list, std::int16_t barId);
// Erases a row in the list colours and sets the pen to the text origin.
void PaintLCDListRow(CHMIGraphPort& port, const SRect16& rect, bool selected, int selectedBack);

// The LCD look of a list pane of either direction: the row pitch, the row
// colours, the text origin and the scroll bar bound by id.
template <class Base>
class CLCDScrollListPart : public Base {
public:
    CLCDScrollListPart(CDataStream& stream, CHMIPane* parent, std::int16_t id) : Base(stream, parent)
    {
        this->SetRowPitch(lcd_list::kRowPitch, lcd_list::kRowGap);
        this->SetId(id);
    }

    // Binds the scroll bar with the bar id (none for -1).
    void ReadProperties(CHMIPaneStream& stream) override
    {
        Base::ReadProperties(stream);
        BindLCDScrollBar(*this, m_barId);
    }
    // The row in the row colours, the pen at the text origin.
    void DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override
    {
        PaintLCDListRow(port, rect, row == this->GetScrollList().GetSelected(), GetSelectedBack());
    }
    void DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& /*rect*/) override { DrawItem(port, row); }
    // The row's text at the pen (nothing in the base).
    virtual void DrawItem(CHMIGraphPort& /*port*/, std::int32_t /*row*/) {}
    // The background of the selected row.
    [[nodiscard]] virtual int GetSelectedBack() { return lcd_list::kSelectedBack; }

    void SetScrollBarId(std::int16_t id) noexcept { m_barId = id; }
    [[nodiscard]] std::int16_t GetScrollBarId() const noexcept { return m_barId; }

private:
    std::int16_t m_barId = lcd_list::kDefaultBarId;
};

class CLCDPaneScrollListV : public CLCDScrollListPart<CHMIPaneScrollListV> {
public:
    static constexpr std::int16_t kId = static_cast<std::int16_t>(0xFF04);

    // Record: position and size.
    CLCDPaneScrollListV(CDataStream& stream, CHMIPane* parent) : CLCDScrollListPart(stream, parent, kId) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneScrollListV>(stream, parent);
    }
};

class CLCDPaneScrollListH : public CLCDScrollListPart<CHMIPaneScrollListH> {
public:
    static constexpr std::int16_t kId = static_cast<std::int16_t>(0xFF05);

    // Record: position and size.
    CLCDPaneScrollListH(CDataStream& stream, CHMIPane* parent) : CLCDScrollListPart(stream, parent, kId) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneScrollListH>(stream, parent);
    }
};

// The cursor part of a list: its keys go to OnCursorKey, apart from the
// keys that the list pane takes as a key handler of its window.
class CLCDListCursor : public CHMICursor {
public:
    explicit CLCDListCursor(CHMIPane* pane) noexcept : CHMICursor(pane, nullptr) {}
    bool OnKeyDown(std::int32_t key) final { return OnCursorKey(key); }
    virtual bool OnCursorKey(std::int32_t key) = 0;
};

// The vertical list as a cursor of its window.
class CLCDCrsScrollListV : public CLCDPaneScrollListV, public CLCDListCursor {
public:
    CLCDCrsScrollListV(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsScrollListV() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsScrollListV>(stream, parent);
    }

    void ReadProperties(CHMIPaneStream& stream) override;
    // Redraws and takes the cursor exactly while the list has items.
    void OnUpdate() override;
    [[nodiscard]] int GetSelectedBack() override;
    bool SelectRowAtPoint(SPoint16 point) override;
    // (cursor) Up and down move the selection first; a step of n selects
    // the row n above; ENTER activates the selected row.
    bool OnCursorKey(std::int32_t key) override;
    bool StepValue(std::int32_t step, std::int32_t extra) override;

protected:
    void RefreshEnabled();
};

// The elements of a data tree, one per row.
class CLCDCrsScrollDTree : public CLCDCrsScrollListV, public CHMIScrollNotify {
public:
    static constexpr std::int32_t kRedrawDelayTicks = 20;

    CLCDCrsScrollDTree(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsScrollDTree() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsScrollDTree>(stream, parent);
    }

    // Binds the tree: its elements become the rows, row 0 is selected and
    // the cursor taken while there are elements.
    void SetTree(CDataTree* tree);
    [[nodiscard]] CDataTree* GetTree() const noexcept { return m_tree; }
    // Follows the master list: the node it selects becomes the tree.
    [[nodiscard]] CHMIScrollListener& GetMasterListener() noexcept { return m_master; }

    void ReadProperties(CHMIPaneStream& stream) override;
    void OnUpdate() override;
    // The node under the selected row.
    void AdjustScrollRecord(SHMIScrollRecord& record) override;
    // A burst of changes draws once, 200 ms later (a request made by the
    // drawing itself, the cursor's highlight, asks for nothing more).
    void RequestRedraw() override;
    void Draw() override;
    void DrawItem(CHMIGraphPort& port, std::int32_t row) override;
    void OnScrollNotify(CHMIScrollList& list) override;

private:
    void FollowMaster();

    CDataTree* m_tree = nullptr;
    bool m_drawing = false;
    CHMIScrollListener m_master;
    CLCDDelayPaneDraw m_delay{this, kRedrawDelayTicks};
};
