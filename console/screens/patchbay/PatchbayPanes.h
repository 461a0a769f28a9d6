#pragma once

// The panes of the INPUT and OUTPUT patchbay screens: the two patch
// matrices (channels by ports, sources by ports) over the ports of the
// shown bank, their headings, the bank label and the CURRENT ASSIGN boxes.

#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/params/CPrmListener.h"
#include "console/params/CPrmListenerName.h"
#include "console/params/CPrmListenerSys.h"
#include "console/params/CUICenterBus.h"
#include "console/routing/CPBPortBank.h"
#include "console/screens/matrix/MatrixGrid.h"
#include "console/surface/CUICtrlLock.h"

#include <array>
#include <cstdint>
#include <string>

namespace patchbay {
inline constexpr std::int16_t kKey = 260;
inline constexpr std::int16_t kLed = 4;
inline constexpr prm::Address kInputRight = 0x1800010C;
inline constexpr prm::Address kOutputRight = 0x1800020C;
inline constexpr prm::Address kConfirmPatchbay = 0x18000213;
inline constexpr int kInputCells = 21;
inline constexpr int kOutputCells = 12;
inline constexpr int kVisibleRows = 12;
inline constexpr int kVisibleColumns = 21;
// The external inserts' switches; insert n sends on output port 84 + n and
// returns on input port 84 + n (80 + n on the larger consoles).
[[nodiscard]] constexpr prm::Address ExtInsertSwitch(int n) noexcept
{
    return 0x0f000002u | static_cast<prm::Address>(n) << 16;
}
} // namespace patchbay

// Where each list stood when its screen was left: input rows, input
// columns, output rows, output columns.
enum class EPBSavedList : std::uint8_t { kInputRows, kInputColumns, kOutputRows, kOutputColumns };
[[nodiscard]] SHMIScrollMemory& PatchbaySavedPosition(EPBSavedList list) noexcept;

// ---- assignment -----------------------------------------------------------------------------

// The assignment waiting for the user's answer.
struct SPBPendingPatch {
    std::int16_t bankRow = -1;
    std::int16_t newValue = -1;
    std::int16_t extInsert = -1;
    prm::Address address = prm::kNoAddress;
};
[[nodiscard]] SPBPendingPatch& PendingPatch() noexcept;

// The confirmation chain. Each step first closes the popup of the soft key
// that called it (nothing when called directly) and touches nothing of it
// afterwards.
bool ConfirmExtFxInput(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ConfirmExtFxOutput(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ConfirmReassignInput(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ConfirmReassignOutput(std::intptr_t argument, CHMIFKeyCmdr* commander);
// Writes the pending value (flags 15) and then switches the recorded insert off.
bool WritePendingPatch(std::intptr_t argument, CHMIFKeyCmdr* commander);

// ---- matrices ---------------------------------------------------------------------------------

class CPBCrsMatrixFrame : public CLCDCrsMatrixFrame {
public:
    CPBCrsMatrixFrame(CDataStream& stream, CHMIPane* parent, prm::Address right);
    // False, reported, while the user lacks the screen's right.
    [[nodiscard]] bool MayEdit();
    // The frame alone: its inside stays the screen's, whose script draws the
    // bank corner ("INPUTS", the heading triangle) and the row list's edge there.
    void DrawFrame(CHMIGraphPort& port) override;

private:
    CUICtrlLockUser m_lock;
};

class CPBCrsMatrixFrmInput : public CPBCrsMatrixFrame {
public:
    CPBCrsMatrixFrmInput(CDataStream& stream, CHMIPane* parent) : CPBCrsMatrixFrame(stream, parent, patchbay::kInputRight) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBCrsMatrixFrmInput>(stream, parent);
    }
    bool Execute() override;
};

class CPBCrsMatrixFrmOutput : public CPBCrsMatrixFrame {
public:
    CPBCrsMatrixFrmOutput(CDataStream& stream, CHMIPane* parent) : CPBCrsMatrixFrame(stream, parent, patchbay::kOutputRight) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBCrsMatrixFrmOutput>(stream, parent);
    }
    bool Execute() override;
};

// One channel row: marks the bank row of the channel's port.
class CPBPaneMatrixInput : public CLCDPaneMatrixLineInput {
public:
    CPBPaneMatrixInput(CDataStream& stream, CHMIPane* parent)
        : CLCDPaneMatrixLineInput(stream, parent, patchbay::kInputCells)
    {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBPaneMatrixInput>(stream, parent);
    }
    void OnInit() override;
    [[nodiscard]] std::int32_t AssignedOffset(const matrix_grid::SMatrixPosition& cross) override;
};

// One port column: marks the list position of the port's source.
class CPBPaneMatrixOutput : public CLCDPaneMatrixLineOutput {
public:
    CPBPaneMatrixOutput(CDataStream& stream, CHMIPane* parent)
        : CLCDPaneMatrixLineOutput(stream, parent, patchbay::kOutputCells)
    {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBPaneMatrixOutput>(stream, parent);
    }
    void OnInit() override;
    [[nodiscard]] std::int32_t AssignedOffset(const matrix_grid::SMatrixPosition& cross) override;

private:
    bool m_bound = false;
};

// ---- headings ---------------------------------------------------------------------------------

// The rows' strips: each visible row keeps a name listener on its strip, so
// that a rename or a new colour redraws the headings.
class CPBPaneScrollListV : public CLCDPaneMatrixScrollListV {
public:
    CPBPaneScrollListV(CDataStream& stream, CHMIPane* parent, EPBSavedList saved, int rows);
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawItem(CHMIGraphPort& port, std::int32_t row) override;
    // Points the row-name listeners at the strips of the rows shown (the
    // others at none); the list redraws when any of them moved.
    void RefreshRows() override;
    // The strip of a row; kind none for rows without one.
    [[nodiscard]] virtual CTargetCh GetRowTarget(std::int32_t row) const = 0;
    // Rows with their own name instead of a strip's.
    [[nodiscard]] virtual bool GetRowText(std::int32_t /*row*/, std::string& /*text*/) const { return false; }
    [[nodiscard]] const CPrmListenerChName& GetRowName(int visibleRow) const
    {
        return m_names.at(static_cast<std::size_t>(visibleRow));
    }

private:
    std::array<CPrmListenerChName, patchbay::kVisibleRows> m_names;
    // The rows follow their strips from the reading of the pane on, once the
    // derived list can name them.
    bool m_read = false;
};

class CPBPaneInputListV : public CPBPaneScrollListV {
public:
    CPBPaneInputListV(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBPaneInputListV>(stream, parent);
    }
    [[nodiscard]] CTargetCh GetRowTarget(std::int32_t row) const override;
};

// The 145 sources. A strip hidden by the centre-bus setting (MAIN C while
// it is off, the AUX pair feeding the centre while it is on) has no row
// strip; the rows follow when the setting changes.
class CPBPaneOutputListV : public CPBPaneScrollListV, public CUICenterBusListener {
public:
    CPBPaneOutputListV(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBPaneOutputListV>(stream, parent);
    }
    [[nodiscard]] CTargetCh GetRowTarget(std::int32_t row) const override;
    [[nodiscard]] bool GetRowText(std::int32_t row, std::string& text) const override;
    void OnCenterBusChanged() override { RefreshRows(); }
};

// The ports of the shown bank; relaid on every bank or unit change.
class CPBPaneScrollListH : public CLCDPaneMatrixScrollListH, public CPBPortBankListener {
public:
    CPBPaneScrollListH(CDataStream& stream, CHMIPane* parent, EPBSavedList saved);
    void OnBankChanged() override { Relayout(); }
    virtual void Relayout() = 0;

protected:
    void InitColumns() override { Relayout(); }
};

class CPBPaneInputListH : public CPBPaneScrollListH {
public:
    CPBPaneInputListH(CDataStream& stream, CHMIPane* parent)
        : CPBPaneScrollListH(stream, parent, EPBSavedList::kInputColumns)
    {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBPaneInputListH>(stream, parent);
    }
    void Relayout() override;
    // PLAY and the FX returns show their L or R; the others their number.
    void DrawItem(CHMIGraphPort& port, std::int32_t row) override;
};

class CPBPaneOutputListH : public CPBPaneScrollListH {
public:
    CPBPaneOutputListH(CDataStream& stream, CHMIPane* parent)
        : CPBPaneScrollListH(stream, parent, EPBSavedList::kOutputColumns)
    {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBPaneOutputListH>(stream, parent);
    }
    void Relayout() override;
    void DrawItem(CHMIGraphPort& port, std::int32_t row) override;
};

// The bank's name over the row list, 72 x 10.
class CPBPaneBankInfo : public CHMIPane, public CPBPortBankListener {
public:
    static constexpr std::int16_t kWidth = 72;
    static constexpr std::int16_t kHeight = 10;
    CPBPaneBankInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBPaneBankInfo>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    void OnBankChanged() override { RequestRedraw(); }
};

// ---- CURRENT ASSIGN ---------------------------------------------------------------------------

// A box that follows one list and the patch at its cursor. Its name
// listener follows the strip the box names, so a rename redraws it.
class CPBPaneCurrentInfo : public CLCDPaneInfoBox, public CPrmListener {
public:
    CPBPaneCurrentInfo(CDataStream& stream, CHMIPane* parent, std::int16_t followedList);
    void ReadProperties(CHMIPaneStream& stream) override;
    void OnValueChanged() override { RequestRedraw(); }
    virtual void Rebind() {}
    [[nodiscard]] std::int32_t CursorItem();
    [[nodiscard]] const CPrmListenerChName& GetNameListener() const noexcept { return m_name; }
    [[nodiscard]] const CTargetCh& GetTarget() const noexcept { return m_target; }

protected:
    // The strip the box shows (none: nothing), with its name listener.
    void ShowStrip(const CTargetCh& strip);
    // The kind and number at the pen, then the strip's name on its colour in the 61 x 18 box at (51, 1).
    void DrawStrip(CHMIGraphPort& port, int mainGap);

private:
    class CFollower : public CHMIScrollListener {
    public:
        explicit CFollower(CPBPaneCurrentInfo& box) : m_box(box) {}
        void OnUpdate() override
        {
            m_box.Rebind();
            m_box.RequestRedraw();
        }

    private:
        CPBPaneCurrentInfo& m_box;
    };
    std::int16_t m_listId;
    CFollower m_follower{*this};
    CPrmListenerChName m_name{this};
    CTargetCh m_target;
};

// The cursor channel's input patch.
class CPBPaneCurInputInfo : public CPBPaneCurrentInfo {
public:
    CPBPaneCurInputInfo(CDataStream& stream, CHMIPane* parent) : CPBPaneCurrentInfo(stream, parent, matrix_grid::kRowListId) {}
    void Rebind() override;
};
// The port of the cursor channel.
class CPBPaneCurInputInfo1 : public CPBPaneCurInputInfo {
public:
    using CPBPaneCurInputInfo::CPBPaneCurInputInfo;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBPaneCurInputInfo1>(stream, parent);
    }
    void DrawContent(CHMIGraphPort& port) override;
};
// The cursor channel.
class CPBPaneCurInputInfo2 : public CPBPaneCurInputInfo {
public:
    using CPBPaneCurInputInfo::CPBPaneCurInputInfo;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBPaneCurInputInfo2>(stream, parent);
    }
    void DrawContent(CHMIGraphPort& port) override;
};

// The cursor port's output patch.
class CPBPaneCurOutputInfo : public CPBPaneCurrentInfo {
public:
    CPBPaneCurOutputInfo(CDataStream& stream, CHMIPane* parent)
        : CPBPaneCurrentInfo(stream, parent, matrix_grid::kColumnListId)
    {}
    void Rebind() override;
    [[nodiscard]] int CursorPort();
};
// The source of the cursor port; its name listener follows a strip source.
class CPBPaneCurOutputInfo1 : public CPBPaneCurOutputInfo {
public:
    using CPBPaneCurOutputInfo::CPBPaneCurOutputInfo;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBPaneCurOutputInfo1>(stream, parent);
    }
    void Rebind() override;
    void OnValueChanged() override;
    void DrawContent(CHMIGraphPort& port) override;
};
// The cursor port.
class CPBPaneCurOutputInfo2 : public CPBPaneCurOutputInfo {
public:
    using CPBPaneCurOutputInfo::CPBPaneCurOutputInfo;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBPaneCurOutputInfo2>(stream, parent);
    }
    void DrawContent(CHMIGraphPort& port) override;
};

// A bank soft key: selects its bank and stands in its on style while that
// bank is shown. Record: the commander's (label, callback, argument = the bank).
class CPBFKeyCmdrCtrlBankSel : public CLCDFKeyCmdr, public CPBPortBankListener {
public:
    explicit CPBFKeyCmdrCtrlBankSel(CDataStream& stream);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label, std::int32_t bank);
    bool Execute() override;
    [[nodiscard]] bool IsOn() const noexcept { return GetBankSelect().GetBank() == m_bank; }
    void OnBankChanged() override;

protected:
    [[nodiscard]] ELCDFKeyImage GetKeyImage() override { return IsOn() ? ELCDFKeyImage::kOn : ELCDFKeyImage::kOff; }
    [[nodiscard]] int GetLabelPen() override { return IsOn() ? kOnLabelPen : kLabelPen; }

private:
    std::int32_t m_bank;
};

// The column scroll bar: blank, in its parent's colour, while every column fits.
class CPBPaneScrollBarHwF : public CLCDPaneScrollBarHwF {
public:
    using CLCDPaneScrollBarHwF::CLCDPaneScrollBarHwF;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBPaneScrollBarHwF>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] bool IsBlank() const noexcept { return GetRecord().count <= GetRecord().visible; }
};

// ---- meters -----------------------------------------------------------------------------------

// One port's level over its column, 25 x 16: the level lamp, centred above
// a dark strip along the bottom, over colour 67; or (types -100 to -91) the
// name of a port pair, centred on the pair's middle. The lamp redraws only
// when its state changes.
class CPBPaneLevelMeter : public CLCDPaneLevelIndi {
public:
    static constexpr std::int16_t kWidth = 25;
    static constexpr std::int16_t kHeight = 16;
    static constexpr std::int16_t kStripRows = 2;
    static constexpr SPoint16 kLampAt{(kWidth - kSize) / 2, (kHeight - kStripRows - kSize) / 2};
    static constexpr std::int32_t kFirstLabel = -100;
    static constexpr std::int32_t kLastLabel = -91;

    CPBPaneLevelMeter(CHMIPane* parent, std::int16_t x);
    // A meter slot (0 and up), a label type, or -1 for nothing.
    void SetType(std::int32_t type);
    [[nodiscard]] std::int32_t GetType() const noexcept { return m_type; }
    [[nodiscard]] bool IsLabel() const noexcept { return m_type >= kFirstLabel && m_type <= kLastLabel; }
    void DrawSelf(CHMIGraphPort& port) override;
    // Nothing when the meter would show what it shows (a bank change hands
    // most meters another slot whose lamp is as dark as the old one).
    void RequestRedraw() override;

private:
    // What DrawSelf shows: the label type, -1 for nothing, or the lamp state.
    [[nodiscard]] std::int32_t Look() const;

    std::int32_t m_type = -1;
    std::int32_t m_drawnLook = kNotDrawn;
    static constexpr std::int32_t kNotDrawn = -1000;
    static constexpr std::int32_t kLampLook = 1000;
};

// The 21 meters over the columns shown, following the bank and the column list.
class CPBPaneMeters : public CHMIPaneRect, public CPBPortBankListener {
public:
    CPBPaneMeters(CDataStream& stream, CHMIPane* parent, bool input);
    void ReadProperties(CHMIPaneStream& stream) override;
    void OnBankChanged() override { Reassign(); }
    void Reassign();
    // The meter type of a column of the current bank.
    [[nodiscard]] std::int32_t TypeOfColumn(int column) const;
    [[nodiscard]] CPBPaneLevelMeter* GetMeter(int n) const;

private:
    class CFollower : public CHMIScrollListener {
    public:
        explicit CFollower(CPBPaneMeters& meters) : m_meters(meters) {}
        void OnUpdate() override { m_meters.Reassign(); }

    private:
        CPBPaneMeters& m_meters;
    };
    bool m_input;
    CFollower m_columns{*this};
};

class CPBPaneInputMeters : public CPBPaneMeters {
public:
    CPBPaneInputMeters(CDataStream& stream, CHMIPane* parent) : CPBPaneMeters(stream, parent, true) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBPaneInputMeters>(stream, parent);
    }
};

// The output meters also watch which ZIRA port is the split port: the
// output columns of that port change with it although no unit changed, so
// the whole screen is told as for a new bank.
class CPBPaneOutputMeters : public CPBPaneMeters, public CPrmListenerSys {
public:
    static constexpr prm::Address kSplitPortAddress = 0x17000001;

    CPBPaneOutputMeters(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBPaneOutputMeters>(stream, parent);
    }
    void OnValueChanged() override { GetBankSelect().AnnounceLayout(); }
};
