#pragma once

// The strips of SOURCE LEV/PAN's SOURCE LAYOUT tab: the 40 sources of the
// selected unit side by side, 16 at a time, as a horizontal list whose
// cursor stands on one row (AUX, PAN or LEVEL) of the current source. Each
// visible column holds the source's AUX button, pan dial, level fader,
// group cell and the meter of the ZIRA output that carries it; scrolling
// binds the columns to other sources.

#include "console/hmi/CHMICtrlHolder.h"
#include "console/kp9/CPrmListenerZKT09.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/params/CPrmListenerName.h"
#include "console/screens/kp9/ZKT09GroupKit.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CHMIControl;
class CHMILayout;
class CLCDPaneLvMeterVSF;
struct SHMIPackedImage;
struct SHMIDrawScript;

namespace kp9_levpan {
inline constexpr int kRowAux = 0;
inline constexpr int kRowPan = 1;
inline constexpr int kRowLevel = 2;
inline constexpr int kElementRows = 3;
inline constexpr int kShiftStep = 16;
inline constexpr std::int32_t kMeterSlotPortA = 325;
inline constexpr std::int32_t kMeterSlotPortB = 365;
// The sub display's captions of the PAN and LEVEL elements.
inline constexpr const char* kSubDispCaption = "SRC";
inline constexpr const char* kSubDispPan = "PAN";
inline constexpr const char* kSubDispLevel = "LEVEL";
// The meter's scale pictures inside a column: left of the meter the plain
// one, right of it the alternate one.
struct SScalePicture {
    std::int16_t x;
    std::int16_t y;
    int variant;
};
inline constexpr std::array<SScalePicture, 2> kScalePictures{{{11, 57, 0}, {25, 57, 1}}};
// The script that draws them, shared by the list's columns and the layer
// view's strips (set by the screens).
void SetMeterScaleScript(const SHMIDrawScript* script) noexcept;
[[nodiscard]] const SHMIDrawScript* MeterScaleScript() noexcept;

// What the list keeps between openings: the first visible and the current
// source, and the row (LEVEL at start).
struct SListMemory {
    SHMIScrollMemory place;
    std::uint8_t row = kRowLevel;
};
[[nodiscard]] SListMemory& ListMemory() noexcept;

// The meter slot of a source's ZIRA output on a port.
[[nodiscard]] constexpr std::int32_t MeterSlot(int port, int source) noexcept
{
    return (port == 1 ? kMeterSlotPortB : kMeterSlotPortA) + source;
}
// The AUX button's two pictures (off above on).
[[nodiscard]] const SHMIPackedImage& AuxFace() noexcept;
// The row a click at y inside the list chooses; -1 keeps the row.
[[nodiscard]] int RowAtY(int y) noexcept;
} // namespace kp9_levpan

// What the name cell of a source shows for the console signal patched to
// its ZIRA output (an output-patch code): nothing for -1 or a code missing
// from the patch table, the fixed names of the monitor feeds, a named
// entry's label (numbered when the entry has an index), else the 6-character
// name of the channel it carries (`channel` true, drawn in its colour).
struct SZKT09SignalName {
    std::string text;
    bool channel = false;
    CTargetCh target{CTargetCh::kNone, -1};
};
[[nodiscard]] SZKT09SignalName ZKT09SignalName(std::int32_t code);

// 16 name cells above the strips, 40 pixels apart, in the 5 x 9 font. Each
// cell keeps a listener on the name and colour of the channel it shows, so
// a rename or a new colour of that channel redraws the cells.
// Record: position.
class CLCDPaneZKT09ChNames : public CHMIPane {
public:
    static constexpr int kCells = 16;
    static constexpr std::int16_t kCellWidth = 37;
    static constexpr std::int16_t kCellHeight = 11;

    CLCDPaneZKT09ChNames(CDataStream& stream, CHMIPane* parent);
    void DrawSelf(CHMIGraphPort& port) override;
    // Cell i's back colour and text.
    [[nodiscard]] virtual int GetCellBack(int cell) const = 0;
    [[nodiscard]] virtual std::string GetCellText(int cell) const = 0;

protected:
    // Cell i follows the name and colour of a channel (kind -1: of none).
    void BindCellName(int cell, const CTargetCh& channel);

private:
    std::array<std::unique_ptr<CPrmListenerChName>, kCells> m_names;
};

// The names of the 16 visible sources' signals, above the strips, following
// the strip list's scrolling, the patch and the channels' names.
class CLCDPaneZKT09ChScrollNames : public CLCDPaneZKT09ChNames, public CHMIScrollListener, public CTargetZKT09Listener {
public:
    CLCDPaneZKT09ChScrollNames(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09ChScrollNames>(stream, parent);
    }
    void OnBuilt() override;
    void OnUpdate() override { Rebind(false); }
    void OnTargetChanged() override { Rebind(true); }

    // Binds the cells to the sources from the list's first visible one.
    void Rebind(bool force);
    [[nodiscard]] std::int32_t GetCode(int cell) const;
    [[nodiscard]] SZKT09SignalName GetCellName(int cell) const;
    [[nodiscard]] int GetCellBack(int cell) const override;
    [[nodiscard]] std::string GetCellText(int cell) const override { return GetCellName(cell).text; }

private:
    // One output-patch entry; a new code binds the cell's channel name.
    class CPatchWatch : public CPrmListener {
    public:
        CPatchWatch() noexcept = default;
        void Init(CLCDPaneZKT09ChScrollNames* owner, int cell) noexcept
        {
            m_owner = owner;
            m_cell = cell;
        }
        void OnValueChanged() override;

    private:
        CLCDPaneZKT09ChScrollNames* m_owner = nullptr;
        int m_cell = 0;
    };
    void BindName(int cell);

    std::array<CPatchWatch, kCells> m_patch{};
    int m_first = -1;
    int m_port = -1;
};

// The source of a unit on a port that a console strip's channel feeds: the
// first of the port's 40 ZIRA outputs whose patch carries that channel; -1
// when none does (or the strip has no channel).
[[nodiscard]] int ZKT09SourceOfStrip(const CTargetCh& strip, int port);

// A source's pan: the small dial in the neutral colour, named on the sub
// display "KP-9 SRC<n> PAN". Record: the holder's.
class CLCDPaneZKT09ChStripDialSS : public CLCDPaneDialSS, public CLCDSubDispDrawZKT09Prm {
public:
    CLCDPaneZKT09ChStripDialSS(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09ChStripDialSS>(stream, parent);
    }
};

// A source's level: the small fader, named on the sub display "KP-9 SRC<n>
// LEVEL". Record: the holder's.
class CLCDPaneZKT09ChStripFaderVS : public CLCDPaneFaderVS, public CLCDSubDispDrawZKT09Prm {
public:
    CLCDPaneZKT09ChStripFaderVS(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09ChStripFaderVS>(stream, parent);
    }
};

// A source's group: "--" without one, else the group's name, pen 0 on 34.
// Record: the holder's (the control on the source's assignment entry). Its
// name listener follows the group the entry names, so a rename or another
// assignment redraws the cell.
class CLCDPaneZKT09ChStripGrpAsgn : public CHMIPaneCtrlHolder {
public:
    CLCDPaneZKT09ChStripGrpAsgn(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09ChStripGrpAsgn>(stream, parent);
    }
    void OnBuilt() override;
    void DrawSelf(CHMIGraphPort& port) override;
    void OnChanged(std::int32_t index) override;
    void Refresh() override;
    [[nodiscard]] std::string GetText() const;
    // Binds the name listener to the entry's group (unbound for none),
    // drawing nothing: for a control bound to another entry.
    void FollowGroup();

private:
    // The assignment entry as the control holds it; -1 without a control.
    [[nodiscard]] std::int32_t GetGroup() const;
    // Follows the entry's group and redraws.
    void BindGroupName();

    CPrmListenerZKT09GrpName m_name{this};
};

// The list of the 40 sources with its row cursor.
class CLCDCrsZKT09ChStripList : public CLCDPaneScrollListH, public CLCDListCursor, public CTargetZKT09Listener {
public:
    CLCDCrsZKT09ChStripList(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsZKT09ChStripList() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09ChStripList>(stream, parent);
    }

    void ReadProperties(CHMIPaneStream& stream) override;
    void OnBuilt() override;
    void OnUpdate() override;
    void OnTargetChanged() override;
    void DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    void DrawItem(CHMIGraphPort& port, std::int32_t row) override;
    bool HandleKey(std::int32_t key) override;
    bool OnCursorKey(std::int32_t key) override;
    bool StepValue(std::int32_t step, std::int32_t extra) override;
    bool ButtonDown(int button, SPoint16 local) override;
    bool ActivateRow(std::int32_t row) override;
    // The cursor is drawn with the rows: the list's own drawing is its highlight.
    void DrawHighlight() override {}
    void RedrawHighlight() override { CLCDPaneScrollListH::RequestRedraw(); }
    void OnStateChanged() override { CLCDPaneScrollListH::RequestRedraw(); }

    [[nodiscard]] int GetRow() const noexcept { return m_row; }
    [[nodiscard]] int GetFirst() { return GetScrollList().GetFirst(); }
    [[nodiscard]] int GetCurrent() { return GetScrollList().GetSelected(); }
    // The control of column k's element on a row (AUX, PAN, LEVEL, group).
    [[nodiscard]] CHMIControl* GetColumnControl(int column, int row) const;
    [[nodiscard]] CLCDPaneLvMeterVSF* GetColumnMeter(int column) const;
    // The sub-display drawer of column k's element on a row; null for AUX and group.
    [[nodiscard]] CLCDSubDispDrawZKT09Prm* GetColumnDrawer(int column, int row) const;
    // The column layout: the 16 columns bound to sources 1-16.
    static void SetColumnsLayout(const CHMILayout* layout) noexcept;

protected:
    [[nodiscard]] std::int32_t GetRowSpan() const override;
    // Each column's elements lie inside it and show its source.
    [[nodiscard]] bool ChildrenFollowRows() override { return true; }
    void BindVisibleRows() override { RebindColumns(false); }

private:
    struct SColumn {
        std::array<CHMIPaneCtrlHolder*, 4> elements{};
        CLCDPaneZKT09ChStripGrpAsgn* group = nullptr;
        CLCDPaneLvMeterVSF* meter = nullptr;
    };
    void CollectColumns();
    void RebindColumns(bool force);
    // The sub display names the current source's element on the current row
    // and shows its value (the AUX row has nothing to show).
    void ShowCurrentElement();
    bool MoveBy(int step, bool shift);
    void SetRow(int row);

    std::vector<SColumn> m_columns;
    int m_row = kp9_levpan::kRowLevel;
    int m_boundFirst = -1;
    int m_boundPort = -1;
    int m_shownItem = -1;
};
