#pragma once

// PREAMP EDIT: the head amplifiers of ten input ports of the current port
// bank side by side (meter, +48V, PAD, gain dial and sensitivity), with the
// name of the channel each port feeds. What a strip shows depends on the
// board behind its port; its controls obey the rights on that channel, and
// the gain of the talkback microphone's port is never edited here.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIScrollList.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmListener.h"
#include "console/params/CPrmListenerName.h"
#include "console/routing/CPBPortBank.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUICtrlPrm.h"

#include <array>
#include <cstdint>
#include <memory>

class CLCDDrawObjects;

namespace preamp {
inline constexpr int kStrips = 10;
inline constexpr int kMaxPorts = 40;
inline constexpr int kStripPitch = 64;
inline constexpr std::int16_t kStripWidth = 62;
inline constexpr std::int16_t kStripHeight = 225;
// The gain's cursor outline (dial and value box) reaches this far below its strip.
inline constexpr std::int16_t kOutlineOverhang = 1;
inline constexpr std::int16_t kHolderId = 1000;
inline constexpr std::int16_t kStripId = 1001;
inline constexpr std::int16_t kMeterId = 1002;
inline constexpr std::int16_t kScrollBarId = static_cast<std::int16_t>(65283);
inline constexpr std::int32_t kKeyLeft = 130;
inline constexpr std::int32_t kKeyRight = 131;
inline constexpr std::int32_t kKeyPageLeft = 4226;
inline constexpr std::int32_t kKeyPageRight = 4227;
inline constexpr int kPageStep = 8;
// Port parameters.
inline constexpr int kBoardType = 0;
inline constexpr int kPadOffset = 20;
inline constexpr prm::Address kTalkbackPort = 0x05000005;
// Strip modes.
enum EMode : std::int32_t { kNoBoard = 0, kBoard1 = 1, kBoard3 = 2, kStereoIn = 3, kOtherBoard = 4 };
// The mode of a board type.
[[nodiscard]] std::int32_t ModeOfBoard(std::int32_t board) noexcept;
// The meter slot of an input port (-1: none) and its 0-based index within its bank (-1: in none).
[[nodiscard]] std::int32_t MeterSlotOfPort(int port) noexcept;
[[nodiscard]] int IndexInBank(int port) noexcept;
} // namespace preamp

// One port strip, 62 x 225, pane id 1001. The holder creates it (no
// stream): strip i stands at (i x 64, 0) and builds its mode's layout only
// once it has a port with a board.
class CPBPanePreampChStrip : public CLCDPanePrmBlk, public CPrmListener {
public:
    CPBPanePreampChStrip(CHMIPane* parent, int index);
    ~CPBPanePreampChStrip() override;

    // The port (-1 none): the controls follow it, the content its board.
    void SetPort(int port);
    [[nodiscard]] int GetPort() const noexcept { return m_port; }
    [[nodiscard]] int GetIndex() const noexcept { return m_index; }
    [[nodiscard]] SPrmOffset& GetPortCell() noexcept { return m_cell; }
    // The input channel the port feeds (kind none when it feeds none).
    [[nodiscard]] const CTargetCh& GetPatched() const noexcept { return m_patched; }
    [[nodiscard]] const CPrmListenerChName& GetPatchedName() const noexcept { return m_name; }

    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    bool BuildFromLayoutScript() override;
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetBackColor() const override { return kLCDColorBackground; }
    // The old content goes with its cursor outlines, the gain's included,
    // which reaches below the strip.
    void EraseBeforeRebuild() override;
    // Any input patch may have changed: the channel the port feeds.
    void AttachToNotifier(CPrmNotifier* notifier) override { AttachToNotifierWide(notifier); }
    bool RefreshCache() override;
    // Only the number and name depend on the patch.
    void OnValueChanged() override { RedrawHeader(); }

private:
    // The channel's name: a rename or recolour redraws the header only.
    class CName : public CPrmListenerChName {
    public:
        explicit CName(CPBPanePreampChStrip& strip) : m_strip(strip) {}
        void OnValueChanged() override { m_strip.RedrawHeader(); }

    private:
        CPBPanePreampChStrip& m_strip;
    };

    // A scroll within one kind of board keeps the children and the static
    // art (separators, meter scale): the controls and the meter redraw
    // themselves when their new port's values differ, so only the header's
    // number and name are drawn again.
    void RedrawHeader();
    void DrawHeader(CHMIGraphPort& port);
    void DrawMeterScale(CHMIGraphPort& port);

    int m_index;
    int m_port = -1;
    SPrmOffset m_cell;
    CTargetCh m_patched;
    CName m_name{*this};
};

// The strip whose content is being built (null outside a strip's build):
// what its controls bind to (its port cell) and lock on (its channel).
[[nodiscard]] CPBPanePreampChStrip* PaEditBuildStrip() noexcept;

// The ten strips and the scroll list over the bank's ports; pane id 1000.
// Record: the rect.
class CPaEditPaneChStripHolder : public CHMIPaneRect, public CPBPortBankListener, public CHMIScrollOwner {
public:
    CPaEditPaneChStripHolder(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPaEditPaneChStripHolder>(stream, parent);
    }

    // Creates the ten strips on the bank's first ports, then counts the bank.
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    // The list moved: the strips take their ports, the focus its strip.
    void OnUpdate() override { OnScrolled(); }
    void OnBankChanged() override;
    void OnScrolled();

    // The selection moved by `step` rows (and the list updated).
    void StepSelection(int step);
    // The row of a focused strip selected.
    void SelectStripOf(const CHMICursor* cursor);

    [[nodiscard]] CHMIScrollList& GetList() noexcept { return m_list; }
    [[nodiscard]] CPBPanePreampChStrip* GetStrip(int i) const noexcept { return m_strips[static_cast<std::size_t>(i)]; }

private:
    void Recount();
    void FocusInStrip(int strip);

    CHMIScrollList m_list{this};
    std::array<CPBPanePreampChStrip*, preamp::kStrips> m_strips{};
};

// The PREAMP EDIT window: cursor moves past its first or last strip scroll
// the ports; SHIFT + left / right move eight strips.
class CPaEditWinPopup : public CLCDWindowPopup {
public:
    explicit CPaEditWinPopup(CDataStream& stream) : CLCDWindowPopup(stream) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    bool OnKeyDown(std::int32_t key) override;
    void OnFocusChanged(CHMICursor* cursor) override;
    [[nodiscard]] CHMICursor* GetLeftNeighbour(CHMICursor& cursor) override;
    [[nodiscard]] CHMICursor* GetRightNeighbour(CHMICursor& cursor) override;

    [[nodiscard]] CPaEditPaneChStripHolder* GetHolder();
};

// A parameter of its strip's port. Record: the parameter number (u32).
class CPaEditCtrlPrm : public CUICtrlPrmS {
public:
    CPaEditCtrlPrm(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    void BindPrm(std::int32_t number, std::int32_t sub) override;
    // A new value (an edit, or the strip's new port): a dial's round face
    // leaves its corners to the strip, where the old value's knob would
    // stay, so the dial is erased before it draws the new one.
    void OnValueChanged() override;

private:
    SPrmOffset* m_cell;
};

// The +48V switch: edits like any strip control.
class CPaEditCtrlPrmPhantom : public CPaEditCtrlPrm {
public:
    using CPaEditCtrlPrm::CPaEditCtrlPrm;
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
};

// The sensitivity: the gain, 20 less while the PAD is on. Record: the value
// box's, then the PAD parameter (u32).
class CPaEditPaneVBoxGain : public CLCDPaneValueBoxDSV, public CPrmListener {
public:
    CPaEditPaneVBoxGain(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPaEditPaneVBoxGain>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetShownValue() override;
    void OnValueChanged() override { RequestRedraw(); }
};

// The lock of a strip control: the rights on the channel its port feeds and
// on input group 0; nothing locks a port that feeds no channel. Reads nothing.
class CPaEditCtrlLock : public CUICtrlLockTargetCh {
public:
    static constexpr std::uint8_t kInputGroup = 0;

    CPaEditCtrlLock();
    static CHMICtrlLock* Make();
    void ReadFromStream(CDataStream& /*stream*/) override {}
    [[nodiscard]] bool IsLocked() override;

protected:
    [[nodiscard]] CPBPanePreampChStrip* GetStrip() const noexcept { return m_strip; }

private:
    CPBPanePreampChStrip* m_strip;
};

// The gain's lock: the talkback microphone's port is refused as such.
class CPaEditCtrlLockPaGain : public CPaEditCtrlLock {
public:
    static CHMICtrlLock* Make();
    [[nodiscard]] bool IsLocked() override;
    void OnLocked() override;
    [[nodiscard]] bool IsTalkbackPort() const;
};

// The window's stream, built once at start-up.
class CPaEditScreens : public common::CurrentInstance<CPaEditScreens> {
public:
    explicit CPaEditScreens(const CLCDDrawObjects& objects);
    ~CPaEditScreens();
    CPaEditScreens(const CPaEditScreens&) = delete;
    CPaEditScreens& operator=(const CPaEditScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetModeLayout(std::int32_t mode) const noexcept;
    // The meter scale a strip with a board draws beside its meter.
    [[nodiscard]] const SHMIDrawScript* GetMeterScale() const noexcept;

private:
    struct SData;
    std::unique_ptr<SData> m_data;
};

// Opens PREAMP EDIT (the patchbay's soft key); true.
bool OpenPreampEdit();
// The same as a soft key's callback.
bool OpenPreampEdit(std::intptr_t argument, CHMIFKeyCmdr* commander);
