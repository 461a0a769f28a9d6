#pragma once

// The list kinds and panes of the library popups that add to the channel
// list: the compressor list, which follows the selected output's dynamics
// type; the patchbay lists, which ask before a recall touches an enabled
// external insert's console port; the FX lists with the effect-memory rule
// and their detail view; the GEQ list, which takes GEQ entries only; the
// FX and GEQ popup windows with their target boxes and the memory pane.

#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmListenerVar.h"
#include "console/params/CTargetRack.h"
#include "console/screens/library/CLCDCrsLibList.h"

#include <array>
#include <optional>
#include <vector>

class CLibRecallFilter;

namespace lib_popup {

inline constexpr int kFxUnits = 4;
inline constexpr int kStReverb = 1;
inline constexpr int kRamLimit = 100;

// The effect rules of an entry of type t recalled into unit u: only one
// unit may run St.REVERB, and the memory shares of the other three units
// plus the entry's may not exceed 100.
[[nodiscard]] bool FxLibStReverbFree(int unit, int type);
[[nodiscard]] int FxLibOtherRam(int unit);
[[nodiscard]] bool FxLibRamFits(int unit, int type);
[[nodiscard]] bool FxLibCanRecall(int unit, int type);
// A GEQ unit takes the two GEQ types only.
[[nodiscard]] bool IsGeqEntryType(int type) noexcept;

} // namespace lib_popup

// Points the list built last at a scroll-memory record: it opens at the
// rows kept there and keeps its rows there. Record: the record reference.
struct SetLibListScrollMemoryCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, SHMIScrollMemory* memory);
};

// ---- compressor ---------------------------------------------------------------------------
// The compressor library for an input channel, the output compressor
// library for AUX, MAIN, MTX and MAIN C; asks its window to close when the
// output it shows stops being a compressor.
class CLCDCrsCompLibList : public CLCDCrsChLibList {
public:
    // Record: the channel list's, then the output compressor library's manager.
    CLCDCrsCompLibList(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsCompLibList>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t rows, CLibRecallFilter* filter, CLibManager* manager,
                            std::int16_t first, std::int16_t selected, CLibManager* outputManager);

    void OnTargetChanged() override;
    // Closes the window, or listens to the library in use.
    void CheckDynamicsType();
    [[nodiscard]] bool IsOutputLibrary() const noexcept { return GetManager() == m_output && m_output != nullptr; }

private:
    class CDynTypeListener : public CPrmListener {
    public:
        explicit CDynTypeListener(CLCDCrsCompLibList& list) : m_list(list) {}
        void OnValueChanged() override;

    private:
        CLCDCrsCompLibList& m_list;
    };
    void BindDynamicsType();
    // Closes the window when the output library is (or is to be) shown for a
    // limiter, else listens to the library in use.
    void CheckDynamicsTypeFor(bool output);

    CLibManager* m_input;
    CLibManager* m_output;
    CDynTypeListener m_dynType{*this};
};

// ---- patchbays ----------------------------------------------------------------------------
class CLCDCrsPbLibList : public CLCDCrsLibList {
public:
    static constexpr const char* kExtFxQuestion = "Do you want to disable EXT FX?";

    CLCDCrsPbLibList(CDataStream& stream, CHMIPane* parent);
    [[nodiscard]] int GetTargetKind() const override { return 0; }
    [[nodiscard]] int GetTargetIndex() const override { return 0; }

    // Reads the entry; recalls it at once unless it touches an enabled
    // insert's console port, which asks first (-1, nothing shown).
    [[nodiscard]] int RecallNow(std::optional<std::uint32_t> bits) override;

    // The inserts (bits 0 to 3) whose console port the entry would disturb.
    [[nodiscard]] virtual std::uint32_t GetExtFxConflicts(std::span<const std::uint8_t> record) = 0;
    // Marks the enabled inserts' console ports in the filter (cleared first).
    virtual void MarkExtFxPorts(CLibRecallFilter& filter) = 0;
    [[nodiscard]] virtual const char* GetExtFxMessage() const = 0;

    // The answers: "DISABLE" recalls as stored, "DON'T\rDISABLE" around the
    // inserts' ports; both close the popup.
    void RecallAnswered(bool keepInserts);
    [[nodiscard]] CLibRecallFilter& GetOwnFilter() noexcept { return *m_own; }

private:
    std::unique_ptr<CLibRecallFilter> m_own;
    std::vector<std::uint8_t> m_buffer;
};

class CLCDCrsInPbLibList : public CLCDCrsPbLibList {
public:
    using CLCDCrsPbLibList::CLCDCrsPbLibList;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsInPbLibList>(stream, parent);
    }
    [[nodiscard]] std::uint32_t GetExtFxConflicts(std::span<const std::uint8_t> record) override;
    void MarkExtFxPorts(CLibRecallFilter& filter) override;
    [[nodiscard]] const char* GetExtFxMessage() const override { return "CONSOLE IN are used for EXT FX."; }
};

class CLCDCrsOutPbLibList : public CLCDCrsPbLibList {
public:
    using CLCDCrsPbLibList::CLCDCrsPbLibList;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsOutPbLibList>(stream, parent);
    }
    [[nodiscard]] std::uint32_t GetExtFxConflicts(std::span<const std::uint8_t> record) override;
    void MarkExtFxPorts(CLibRecallFilter& filter) override;
    [[nodiscard]] const char* GetExtFxMessage() const override { return "CONSOLE OUT are used for EXT FX."; }
};

// The soft-key callback of the answers; argument 1 keeps the inserts.
bool PbLibExtFxAnswer(std::intptr_t keepInserts, CHMIFKeyCmdr* commander);

// ---- FX and GEQ ---------------------------------------------------------------------------
// What the FX and GEQ lists share: the entry type of a row, the row grid
// and columns, the unit's name written before a store.
class CLCDCrsUnitLibList : public CLCDCrsLibList {
public:
    static constexpr int kNoX = 7;
    static constexpr int kNameX = 54;
    static constexpr int kTypeX = 218;
    static constexpr int kRamX = 378;
    static constexpr int kStatusX = 413;

    using CLCDCrsLibList::CLCDCrsLibList;

    // The effect type stored in a row's entry, -1 for an empty row.
    [[nodiscard]] int RowType(std::int32_t row);
    // Whether an entry of a type may be recalled into the unit, and a row's entry.
    [[nodiscard]] virtual bool TypeFits(int type) = 0;
    [[nodiscard]] bool RowFits(std::int32_t row) { return TypeFits(RowType(row)); }
    [[nodiscard]] bool CanPreviewCurrent() override { return RowFits(GetScrollList().GetSelected()); }

    void DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    // The row's text colour: 5 for a row that does not fit (never the
    // cursor row), the preset colour for other preset rows; -1 keeps the list's.
    [[nodiscard]] int RowPen(std::int32_t row) { return RowPen(row, RowType(row)); }
    // Writes the 12 name characters of the unit (blank-padded) first.
    std::int32_t StoreNow(const char* name) override;

protected:
    [[nodiscard]] int RowPen(std::int32_t row, int type);
    [[nodiscard]] virtual bool HasRamColumn() const { return false; }
    // The address of name character i of the target unit.
    [[nodiscard]] virtual prm::Address NameAddress(int character) const = 0;
};

class CLCDCrsFxLibList : public CLCDCrsUnitLibList, public CTargetFxListener {
public:
    CLCDCrsFxLibList(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsFxLibList>(stream, parent);
    }
    [[nodiscard]] int GetTargetKind() const override { return 0; }
    [[nodiscard]] int GetTargetIndex() const override { return GetTargetFxServer().GetTarget(); }
    [[nodiscard]] bool TypeFits(int type) override;
    // The St.REVERB message, else the RAM message, for a row that does not fit.
    [[nodiscard]] bool CanRecallCurrent() override;
    void OnRackTargetChanged() override;

protected:
    [[nodiscard]] prm::Address NameAddress(int character) const override;

private:
    class CTypeListener : public CPrmListener {
    public:
        explicit CTypeListener(CHMIPane& list) : CPrmListener(&list) {}
    };
    std::array<std::unique_ptr<CTypeListener>, lib_popup::kFxUnits> m_types;
};

class CLCDCrsFxLibListDetail : public CLCDCrsFxLibList {
public:
    using CLCDCrsFxLibList::CLCDCrsFxLibList;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsFxLibListDetail>(stream, parent);
    }

protected:
    [[nodiscard]] bool HasRamColumn() const override { return true; }
};

class CLCDCrsGeqLibList : public CLCDCrsUnitLibList, public CTargetGeqListener {
public:
    using CLCDCrsUnitLibList::CLCDCrsUnitLibList;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsGeqLibList>(stream, parent);
    }
    [[nodiscard]] int GetTargetKind() const override { return 1; }
    [[nodiscard]] int GetTargetIndex() const override { return GetTargetGeqServer().GetTarget(); }
    [[nodiscard]] bool TypeFits(int type) override { return lib_popup::IsGeqEntryType(type); }
    // Silently refused for an entry that is not a GEQ entry.
    [[nodiscard]] bool CanRecallCurrent() override { return RowFits(GetScrollList().GetSelected()); }
    void OnRackTargetChanged() override;

protected:
    [[nodiscard]] prm::Address NameAddress(int character) const override;
};

// The FX popup window: asks to close when another FX unit is selected.
class CLCDWinPopupFxLib : public CLCDWindowPopup2, public CTargetFxListener {
public:
    using CLCDWindowPopup2::CLCDWindowPopup2;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    void OnRackTargetChanged() override { (void)RequestClose(); }
};

class CLCDWinPopupGeqLib : public CLCDWindowPopup2, public CTargetGeqListener {
public:
    using CLCDWindowPopup2::CLCDWindowPopup2;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    void OnRackTargetChanged() override { (void)RequestClose(); }
};

// The normal view while the FX library's view variable is 0, else the detail view.
class CLCDPanePrmBlkFxLibListType : public CLCDPanePrmBlk, public CPrmListenerVar<char> {
public:
    // Record: position, size, normal layout, detail layout.
    CLCDPanePrmBlkFxLibListType(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkFxLibListType>(stream, parent);
    }
    using CLCDPanePrmBlk::WriteRecord;

    [[nodiscard]] std::int32_t GetMode() override { return Read() != 0 ? 2 : 1; }
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override { return nullptr; }
    void OnValueChanged() override;
};

// "FX1" or "GEQ3" in the middle of the box, following the unit selection.
class CLCDPaneFxLibTargetInfo : public CHMIPaneRect {
public:
    using CHMIPaneRect::CHMIPaneRect;
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] virtual const char* GetWord() const = 0;
    [[nodiscard]] virtual int GetUnit() const = 0;
    [[nodiscard]] std::string GetText() const;
};

class CLCDPaneFxLibTargetFxInfo : public CLCDPaneFxLibTargetInfo, public CTargetFxListener {
public:
    using CLCDPaneFxLibTargetInfo::CLCDPaneFxLibTargetInfo;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneFxLibTargetFxInfo>(stream, parent);
    }
    [[nodiscard]] const char* GetWord() const override { return "FX"; }
    [[nodiscard]] int GetUnit() const override { return GetTargetFxServer().GetTarget(); }
    void OnRackTargetChanged() override { RequestRedraw(); }
};

class CLCDPaneFxLibTargetGeqInfo : public CLCDPaneFxLibTargetInfo, public CTargetGeqListener {
public:
    using CLCDPaneFxLibTargetInfo::CLCDPaneFxLibTargetInfo;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneFxLibTargetGeqInfo>(stream, parent);
    }
    [[nodiscard]] const char* GetWord() const override { return "GEQ"; }
    [[nodiscard]] int GetUnit() const override { return GetTargetGeqServer().GetTarget(); }
    void OnRackTargetChanged() override { RequestRedraw(); }
};

// The effect memory of the four units: each unit's type and share (the
// target's line in 34), the bar and sum of the other three, what is left.
class CLCDPaneFxLibRamAcsInfo : public CHMIPaneRect, public CTargetFxListener {
public:
    static constexpr SRect16 kBar{23, 74, 125, 88};

    CLCDPaneFxLibRamAcsInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneFxLibRamAcsInfo>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    void OnRackTargetChanged() override { RequestRedraw(); }
    // The width of the bar's fill for a sum (kept inside the outline).
    [[nodiscard]] static int BarWidth(int sum) noexcept;

    // What the pane shows for the selected unit: unit n's line ("FX2:",
    // its type name, its share) and pen (34 the target, else 93), the other
    // units' total ("87%") and what is left ("13% Available for FX2").
    [[nodiscard]] static int LinePen(int n);
    [[nodiscard]] static std::string UnitLabel(int n);
    [[nodiscard]] static std::string TotalText();
    [[nodiscard]] static std::string AvailableText();

private:
    std::array<std::unique_ptr<CPrmListener>, lib_popup::kFxUnits> m_types;
};

// A reversed select button of an AUX-only section: "(AUX ONLY)" after its
// label while it can take the cursor.
class CLCDCrsSelBtnBlueRevAuxOnly : public CLCDCrsSelBtnBlueRev {
public:
    using CLCDCrsSelBtnBlueRev::CLCDCrsSelBtnBlueRev;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSelBtnBlueRevAuxOnly>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
};

// The channel library's NAME EDIT and LIBRARY STORE windows: they close as
// soon as the selected channel's kind changes.
class CLCDWinPopupChLibNameEdit : public CLCDWindowPopupX, public CTargetChListener {
public:
    explicit CLCDWinPopupChLibNameEdit(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    void OnTargetChanged() override;

private:
    int m_kind;
};
