#pragma once

// KP-9 SOURCE ASSIGN: which group of the selected unit each of its 40
// sources feeds. A grid of 40 source rows (10 shown) by 8 group columns,
// one tab for groups 1-8 and one for 9-16; a marked cell is the row's
// source in the column's group. Above it the source under the cursor with
// its group (CURRENT ASSIGN) and the unit's "MIX only Assigned Sources"
// option. Every part follows the selected unit at once.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIMemorizer.h"
#include "console/kp9/CPrmListenerZKT09.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/params/CPrmListenerName.h"
#include "console/params/CTargetCh.h"
#include "console/params/CUICenterBus.h"
#include "console/screens/matrix/MatrixGrid.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CHMILayoutBuilder;

namespace kp9_assign {
inline constexpr int kColumns = 8;
inline constexpr int kVisibleRows = 10;
inline constexpr std::int16_t kCellPitch = 72;
inline constexpr std::int16_t kCellWidth = 70;
inline constexpr std::int16_t kRowPitch = 20;
inline constexpr std::int16_t kGridX = 91;
inline constexpr std::int16_t kGridY = 41;
// The first group of the tab a stream builds (0 or 8); the stream sets it
// before the grid's parts, which take it when they are built.
[[nodiscard]] std::uint8_t& PageFirstGroup() noexcept;
// The selected unit's source s (0-39) and the group it feeds (-1 none).
[[nodiscard]] prm::Address SourceAssignAddress(int source);
[[nodiscard]] std::int32_t SourceGroup(int source);
// What the console sends to the ZIRA channel of source s of the selected
// unit's port: a named port with its number, or a channel's name. Empty
// when the output carries nothing or a code without an entry.
[[nodiscard]] std::string SourceName(int source);
// The channel the source carries (kind none for named ports and nothing).
[[nodiscard]] CTargetCh SourceChannel(int source);
// The console's output patch of the source's ZIRA channel; none without a port.
[[nodiscard]] prm::Address SourcePatchAddress(int source);
// The group's six characters without trailing blanks.
[[nodiscard]] std::string GroupName(int group);
// The rows and columns are kept where they were left, across tabs and
// openings, for the run; this forgets them (the next opening starts at
// source 1, group column 1).
void ForgetPlaces() noexcept;
// ENTER on a cell: the source moves into the column's group, or out of it
// when it is already there; one write. False without a cursor cell.
bool ToggleCell(int source, int group);
} // namespace kp9_assign

// Stream command: the first group of the tab being built. Record: one byte.
struct SetZKT09AssignPageCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::uint8_t firstGroup);
};

// The grid's frame and cursor: the corner cell with GROUP and SOURCE, the
// grid lines, the cursor cell; ENTER toggles the cursor cell.
class CLCDCrsZKT09GrpAsgnFrame : public CLCDCrsMatrixFrame, public CTargetZKT09Listener {
public:
    CLCDCrsZKT09GrpAsgnFrame(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09GrpAsgnFrame>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    bool Execute() override;
    [[nodiscard]] int GetFirstGroup() const noexcept { return m_firstGroup; }

private:
    int m_firstGroup;
};

// The 8 column heads: group number and name; names follow the selected unit.
class CLCDPaneZKT09GrpAsgnListH : public CLCDPaneMatrixScrollListH, public CTargetZKT09Listener {
public:
    CLCDPaneZKT09GrpAsgnListH(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09GrpAsgnListH>(stream, parent);
    }
    void DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    void DrawItem(CHMIGraphPort& port, std::int32_t row) override;
    void OnTargetChanged() override;
    [[nodiscard]] int GetFirstGroup() const noexcept { return m_firstGroup; }
    [[nodiscard]] const CPrmListenerZKT09GrpName& GetNameListener(int column) const
    {
        return m_names.at(static_cast<std::size_t>(column));
    }

protected:
    void InitColumns() override;

private:
    int m_firstGroup;
    std::array<CPrmListenerZKT09GrpName, kp9_assign::kColumns> m_names;
};

// The 40 row heads: source number and what the console sends to it. A
// visible row carrying a channel redraws when the channel is renamed.
class CLCDPaneZKT09GrpAsgnListV : public CLCDPaneMatrixScrollListV,
                                  public CTargetZKT09Listener,
                                  public CUICenterBusListener {
public:
    CLCDPaneZKT09GrpAsgnListV(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09GrpAsgnListV>(stream, parent);
    }
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    void DrawItem(CHMIGraphPort& port, std::int32_t row) override;
    void RefreshRows() override;
    void OnTargetChanged() override;
    void OnCenterBusChanged() override;
    [[nodiscard]] const CPrmListenerChName& GetRowName(int visibleRow) const
    {
        return m_names.at(static_cast<std::size_t>(visibleRow));
    }

private:
    // A visible row's output patch: a repatch renames the row.
    class CPatchWatch : public CPrmListener {
    public:
        explicit CPatchWatch(CLCDPaneZKT09GrpAsgnListV& list) : m_list(list) {}
        void OnValueChanged() override
        {
            m_list.RefreshRows();
            m_list.RequestRedraw();
        }

    private:
        CLCDPaneZKT09GrpAsgnListV& m_list;
    };
    std::array<CPrmListenerChName, kp9_assign::kVisibleRows> m_names;
    std::array<CPatchWatch, kp9_assign::kVisibleRows> m_patches;
    bool m_read = false;
};

// One visible row of the grid: 8 cells of 72 pixels bound to the
// assignment of the source shown in the line.
class CLCDPaneZKT09GrpAsgnLine : public CLCDPaneMatrixLineInput, public CTargetZKT09Listener {
public:
    CLCDPaneZKT09GrpAsgnLine(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09GrpAsgnLine>(stream, parent);
    }
    [[nodiscard]] CPrmRW& GetStore() override;
    void OnInit() override;
    void ComputeCellStates() override;
    [[nodiscard]] SRect16 GetCellRect(int n) const override;
    [[nodiscard]] int CellAtPoint(SPoint16 point) const override;
    void DrawMark(CHMIGraphPort& port, const SRect16& cell) override;
    // The first press moves the cursor onto the cell; a press on the cursor cell toggles it.
    bool ButtonDown(int button, SPoint16 local) override;
    void OnTargetChanged() override { OnScrolled(); }
    // The source shown in the line, -1 while either list is missing.
    [[nodiscard]] int GetSource();

private:
    int m_firstGroup;
};

// CURRENT ASSIGN: the source under the cursor, its name, and its group.
class CLCDPaneZKT09GrpAsgnSrc : public CHMIPane, public CPrmListenerZKT09, public CTargetZKT09Listener {
public:
    static constexpr std::int16_t kWidth = 162;
    static constexpr std::int16_t kHeight = 27;
    CLCDPaneZKT09GrpAsgnSrc(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09GrpAsgnSrc>(stream, parent);
    }
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    void OnTargetChanged() override { Rebind(); }
    void Rebind();
    // The two lines drawn: source line, group line (empty without a group).
    [[nodiscard]] std::string SourceLine();
    [[nodiscard]] std::string GroupLine();
    [[nodiscard]] int GetSource();

private:
    class CFollower : public CHMIScrollListener {
    public:
        explicit CFollower(CLCDPaneZKT09GrpAsgnSrc& box) : m_box(box) {}
        void OnUpdate() override { m_box.Rebind(); }

    private:
        CLCDPaneZKT09GrpAsgnSrc& m_box;
    };
    CFollower m_rows{*this};
};

// "MIX only Assigned Sources": a unit older than the option shows it off,
// ignores its control and answers a press with the update message. Whether
// the unit has it is taken when the window is built.
class CLCDCrsMixOnlyAsgnSrcsSelBtn : public CLCDCrsSelBtnBlue, public CTargetZKT09Listener {
public:
    CLCDCrsMixOnlyAsgnSrcsSelBtn(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsMixOnlyAsgnSrcsSelBtn>(stream, parent);
    }
    [[nodiscard]] int GetImageIndex() override;
    [[nodiscard]] bool Press() override;
    void Select() override;
    void Deselect() override;
    void StepButton(std::int32_t step, std::int32_t extra) override;
    [[nodiscard]] bool IsSupported() const noexcept { return m_supported; }

private:
    bool m_supported;
};

// The two tab streams, their memoriser, and SETUP's SOURCE ASSIGN key.
class CZKT09SourceAssignScreens : public common::CurrentInstance<CZKT09SourceAssignScreens> {
public:
    CZKT09SourceAssignScreens();
    ~CZKT09SourceAssignScreens();
    CZKT09SourceAssignScreens(const CZKT09SourceAssignScreens&) = delete;
    CZKT09SourceAssignScreens& operator=(const CZKT09SourceAssignScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetTab(int tab) const noexcept;
    [[nodiscard]] CUITabWindowMemorizer& Tabs() noexcept;

private:
    struct SData;
    std::unique_ptr<SData> m_data;
};
