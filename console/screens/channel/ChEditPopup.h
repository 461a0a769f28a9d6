#pragma once

// What every popup that edits the selected channel shares: the popup window
// that stays open only while the selected channel's kind has what it edits,
// the panel keys that open such a popup (some also switch a section of the
// selected channel with SHIFT), and the parameter control that carries its
// own selected-channel edit lock.

#include "common/CurrentInstance.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CTargetChServer.h"
#include "console/surface/CLCDSubDispDrawSelCh.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUICtrlPrmSelCh.h"
#include "console/surface/CUIGlobalKeyHandler.h"

#include <cstdint>

// The kind-flag bits the channel-edit popups and keys test.
namespace ch_edit {
inline constexpr std::uint32_t kMaskHpf = 0x10;
inline constexpr std::uint32_t kMaskGate = 0x20;
inline constexpr std::uint32_t kMaskComp = 0x40;
inline constexpr std::uint32_t kMaskEq = 0x100;
inline constexpr std::uint32_t kMaskLimiter = 0x200;
inline constexpr std::uint32_t kMaskSends = 0x20400;
inline constexpr std::int32_t kShift = 0x1000;
inline constexpr std::uint8_t kNoGroup = CUICtrlLockTargetCh::kNoGroup;
} // namespace ch_edit

// The selected channel's kind flags (0 without a selected channel).
[[nodiscard]] std::uint32_t SelectedChKindFlags();

// A popup of the selected channel. Record: the popup's window record, the
// kind mask (u32), the LED (s16, negative none). Opening closes the popups
// from layer 301 up to its own; it counts as a screen for the window group.
class CLCDWinPopupChEdit : public CLCDWindowPopup, public CTargetChListener {
public:
    explicit CLCDWinPopupChEdit(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const char* title, const SHMIDrawScript* script, std::uint32_t mask,
                            std::int16_t led);

    // A selected channel without the popup's kind closes it.
    void OnTargetChanged() override;

    [[nodiscard]] std::uint32_t GetKindMask() const noexcept { return m_mask; }

private:
    std::uint32_t m_mask;
};

// A panel key that toggles a popup of the selected channel; it opens only
// when the selected channel's kind flags meet its mask.
class CUIPUWKeyChEdit : public CUIPUWKeyHandler {
public:
    CUIPUWKeyChEdit(std::int32_t code, const CHMILayout* popup, std::uint32_t mask) noexcept
        : CUIPUWKeyHandler(code, popup), m_mask(mask)
    {
    }

    // A kind outside the mask leaves the key unhandled.
    bool OnOwnKey() override;
    // The mask, then the base's clearing of the popup layers.
    bool PrepareOpen() override;

    [[nodiscard]] std::uint32_t GetKindMask() const noexcept { return m_mask; }
    [[nodiscard]] bool MatchesSelected() const { return (SelectedChKindFlags() & m_mask) != 0; }

private:
    std::uint32_t m_mask;
};

// The same key pressed with SHIFT switches a section of the selected channel
// and shows it on the sub display.
class CUIPUWKeyChEditWithSW : public CUIPUWKeyChEdit, public CLCDSubDispDrawSelChSW {
public:
    struct SSwitch {
        int parameter;
        const char* name;
        std::uint8_t channelGroup;
        std::uint8_t busGroup;
    };

    CUIPUWKeyChEditWithSW(std::int32_t code, const CHMILayout* popup, std::uint32_t mask, const SSwitch& sw);

    // SHIFT with its own key on a matching channel: the switch (handled when
    // the lock refused or the value flipped); anything else: the popup key.
    bool OnKeyDown(std::int32_t code) override;

    [[nodiscard]] const SSwitch& GetSwitch() const noexcept { return m_switch; }

protected:
    // The name the sub display shows.
    [[nodiscard]] virtual const char* GetSwitchName() const { return m_switch.name; }

private:
    bool ToggleSelectedSwitch();

    SSwitch m_switch;
};

// The output buses' key: its switch is named by the dynamics type.
class CUIPUWKeyChLmtEditWithSW : public CUIPUWKeyChEditWithSW {
public:
    CUIPUWKeyChLmtEditWithSW(std::int32_t code, const CHMILayout* popup, std::uint32_t mask, const SSwitch& sw,
                             const char* secondName)
        : CUIPUWKeyChEditWithSW(code, popup, mask, sw), m_second(secondName)
    {
    }

protected:
    // The second name while parameter 62 reads 1, else the first.
    [[nodiscard]] const char* GetSwitchName() const override;

private:
    const char* m_second;
};

// A control of the selected channel that carries its own edit lock and
// rebinds its parameter when the selection moves.
class CChEditCtrlPrmSelCh : public CUICtrlPrmSelCh, public CUICtrlLockSelCh, public CTargetChListener {
public:
    CChEditCtrlPrmSelCh(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);

    void OnTargetChanged() override { Rebind(); }
};

// The phantom-power switch of the input port patched to the selected channel.
class CChEditCtrlPrmSelChPhantom : public CUICtrlPrmSelChIB {
public:
    using CUICtrlPrmSelChIB::CUICtrlPrmSelChIB;
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
};

// The streams of the dynamics popups, installed by the dynamics screens
// before the keys are built (null: that key opens nothing).
struct SChEditDynamicsLayouts {
    const CHMILayout* gate = nullptr;
    const CHMILayout* comp = nullptr;
    const CHMILayout* limiter = nullptr;
};
void SetChEditDynamicsLayouts(const SChEditDynamicsLayouts& layouts) noexcept;

// The dynamics keys: GATE/EXPANDER (384), COMPRESSOR for input channels and
// LIMITER for buses (385). Without installed streams the plain keys open
// nothing and SHIFT still switches the section.
class CChEditPopupKeys : public common::CurrentInstance<CChEditPopupKeys> {
public:
    static constexpr std::int32_t kGateKey = 384;
    static constexpr std::int32_t kCompKey = 385;
    static constexpr std::uint8_t kGateGroup = 4;
    static constexpr std::uint8_t kCompGroup = 5;
    static constexpr std::uint8_t kLimiterGroup = 5;

    CChEditPopupKeys();
    ~CChEditPopupKeys();
    CChEditPopupKeys(const CChEditPopupKeys&) = delete;
    CChEditPopupKeys& operator=(const CChEditPopupKeys&) = delete;

    [[nodiscard]] CUIPUWKeyChEditWithSW& Gate() noexcept { return m_gate; }
    [[nodiscard]] CUIPUWKeyChEditWithSW& Comp() noexcept { return m_comp; }
    [[nodiscard]] CUIPUWKeyChLmtEditWithSW& Limiter() noexcept { return m_limiter; }

private:
    CUIPUWKeyChEditWithSW m_gate;
    CUIPUWKeyChEditWithSW m_comp;
    CUIPUWKeyChLmtEditWithSW m_limiter;
};
