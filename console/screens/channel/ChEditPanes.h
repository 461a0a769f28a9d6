#pragma once

// Panes the channel-edit popups share: the input-channel and key-in source
// buttons, the panes that build one of two layouts (by a control's value or
// by the stereo link), the pane that closes its window when the selected
// channel moves, and the box that shows the selected channel.

#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CLCDPaneWinClose.h"
#include "console/params/CPrmListenerName.h"
#include "console/params/CTargetChServer.h"
#include "console/surface/CUICtrlLock.h"

#include <cstdint>
#include <string>

// ---- key-in sources -------------------------------------------------------------------

namespace key_in {
inline constexpr std::int32_t kSelf = -1;
inline constexpr std::int32_t kNone = -2;
inline constexpr std::int32_t kFirstPort = 68;
inline constexpr std::int32_t kLastPort = 159;
} // namespace key_in

// The strip a key-in code names (none for SELF, ports and unknown codes).
[[nodiscard]] CTargetCh KeyInCodeToTarget(std::int32_t code);
// The code of a strip: CH index + 23, AUX + 7, MAIN index, MTX + 15, MAIN C + 2; -2 otherwise.
[[nodiscard]] std::int32_t TargetToKeyInCode(const CTargetCh& target);

// The display name of an input port; false when the port has none.
using InputPortNamer = bool (*)(int port, std::string& text);
// Null (the start): no port has a name yet.
void SetInputPortNamer(InputPortNamer namer) noexcept;
[[nodiscard]] bool GetInputPortName(int port, std::string& text);

// What the KEY-IN SELECT popup edits, published by the button that opens it.
struct SChEditKeyInSelect {
    prm::Address base = prm::kNoAddress; // offset-relative parameter of the button's control
    int channel = -1;                    // the channel to edit
    std::uint8_t channelGroup = CUICtrlLockTargetCh::kNoGroup;
    std::uint8_t busGroup = CUICtrlLockTargetCh::kNoGroup;
};
[[nodiscard]] SChEditKeyInSelect& ChEditKeyInSelect() noexcept;
// The KEY-IN SELECT popup's stream (null: that popup does not exist yet).
void SetKeyInSelectLayout(const CHMILayout* layout) noexcept;

// A popup button whose control holds an input channel number (0-31); it
// shows that channel's name (a negative value shows none).
class CChEditCrsBtnInputCh : public CLCDCrsPUWinBtnLF, public CPrmListenerChName {
public:
    CChEditCrsBtnInputCh(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditCrsBtnInputCh>(stream, parent);
    }

    void ReadProperties(CHMIPaneStream& stream) override;
    // The control's change; the name target's own change stays as it is.
    void OnChanged(std::int32_t index) override;
    using CPrmListenerChName::OnChanged;

    // ---- virtual operations, in their fixed order ----------------------------------
    // The strip the control's value names.
    [[nodiscard]] virtual CTargetCh ValueTarget(std::int32_t value) const;

protected:
    [[nodiscard]] std::int32_t ControlValue();
    void FollowValue();
};

// The key-in source button of the dynamics popups. Record: the button's,
// then the pair mode (0 own channel, 1 even member, 2 odd member) and the
// two lock groups of its control.
class CChEditCrsBtnKeyIn : public CChEditCrsBtnInputCh, public CUICtrlLockSelCh {
public:
    CChEditCrsBtnKeyIn(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditCrsBtnKeyIn>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, CHMIControl::Factory factory);
    static void WriteKeyInFields(CHMILayoutBuilder& builder, std::uint8_t pairMode, std::uint8_t channelGroup,
                                 std::uint8_t busGroup);

    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] CTargetCh ValueTarget(std::int32_t value) const override { return KeyInCodeToTarget(value); }
    // "SELF", a channel's caption, a port's name, or nothing.
    void DrawCaption(CHMIGraphPort& port) override;
    // Publishes what KEY-IN SELECT edits, then opens it.
    [[nodiscard]] bool Press() override;
    [[nodiscard]] const CHMILayout* GetPopupScript() override;

    [[nodiscard]] std::uint8_t GetPairMode() const noexcept { return m_pairMode; }

private:
    std::uint8_t m_pairMode = 0;
};

// ---- layout switchers -------------------------------------------------------------------

// A rect with a held control that builds layout A or B. Record: rect, held
// control, layout A, layout B.
class CChEditPanePrmSwitcher : public CHMIPaneRect, public CHMICtrlHolder {
public:
    CChEditPanePrmSwitcher(CDataStream& stream, CHMIPane* parent);
    static void WriteLayouts(CHMILayoutBuilder& builder, const CHMILayout* a, const CHMILayout* b);

    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    // A new value, by an edit or from outside, may choose the other layout.
    void OnChanged(std::int32_t index) override;
    void Refresh() override { Reevaluate(); }

    // ---- virtual operations, in their fixed order ----------------------------------
    // True for layout B (the base chooses neither).
    [[nodiscard]] virtual bool IsLayoutB() { return false; }
    [[nodiscard]] virtual bool HasLayout() { return false; }

    [[nodiscard]] const CHMILayout* GetLayoutA() const noexcept { return m_a; }
    [[nodiscard]] const CHMILayout* GetLayoutB() const noexcept { return m_b; }

private:
    void Reevaluate();

    const CHMILayout* m_a;
    const CHMILayout* m_b;
    const CHMILayout* m_built = nullptr;
};

// The key-in filter block: layout B for the band-pass type (2).
class CChEditPaneSwKeyInFilterQ : public CChEditPanePrmSwitcher {
public:
    static constexpr std::int32_t kBandPass = 2;
    using CChEditPanePrmSwitcher::CChEditPanePrmSwitcher;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditPaneSwKeyInFilterQ>(stream, parent);
    }
    [[nodiscard]] bool IsLayoutB() override;
    [[nodiscard]] bool HasLayout() override { return true; }
};

// A block with one layout for an unlinked selected channel and another for a
// linked one. Record: the block's (layout, script), then the linked pair.
class CChEditPaneLinkSwitcher : public CLCDPanePrmBlk, public CTargetChListener {
public:
    enum EState : std::int32_t { kUnlinked = 1, kLinked = 2 };

    CChEditPaneLinkSwitcher(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditPaneLinkSwitcher>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const CHMILayout* unlinked, const SHMIDrawScript* unlinkedScript,
                            const CHMILayout* linked, const SHMIDrawScript* linkedScript);

    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override;
    void OnTargetChanged() override { Refresh(); }
    void OnTargetLinkChanged() override { Refresh(); }

private:
    const CHMILayout* m_linkedLayout;
    const SHMIDrawScript* m_linkedScript;
};

// ---- the selected channel ---------------------------------------------------------------

// Closes its window as soon as the selected channel is another one than the
// channel it was built with.
class CChEditPaneWinCloserChg : public CLCDPaneWinCloseSelCh {
public:
    CChEditPaneWinCloserChg(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditPaneWinCloserChg>(stream, parent);
    }
    void OnTargetChanged() override;

private:
    CTargetCh m_built;
};

// The selected channel's kind, number and name in an information box.
class CChEditPaneSrcInfo : public CLCDPaneInfoBoxBFi2, public CTargetChListener {
public:
    CChEditPaneSrcInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditPaneSrcInfo>(stream, parent);
    }

    void DrawSelf(CHMIGraphPort& port) override;
    void OnTargetChanged() override { Follow(); }
    void OnTargetKindChanged() override { Follow(); }

    [[nodiscard]] const CPrmListenerChName& GetName() const noexcept { return m_name; }

private:
    void Follow();

    CPrmListenerChName m_name{this};
};
