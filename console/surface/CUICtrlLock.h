#pragma once

// Edit locks: asked before every write that a control, a panel fader or a
// strip key makes, they answer from the current console user's rights. A
// refused edit changes nothing and shows "OPERATION DENIED" on the sub
// display, each time it is attempted.

#include <cstdint>

#include "console/hmi/CHMICtrlLock.h"
#include "console/params/SPrmDesc.h"
#include "console/params/UserRights.h"

class CTargetCh;

class CUICtrlLock : public CHMICtrlLock {
public:
    constexpr CUICtrlLock() noexcept = default;
    static CHMICtrlLock* Make();
    // The sub display shows "OPERATION DENIED".
    void OnLocked() override;
};

// The channel rule on a target: access to the strip, then its parameter
// group (the channel group for CH, the bus group for the other kinds; a
// group byte of 128 or more means no group test). DCA and MUTE-group
// strips need the DCA and MUTE-group rights.
class CUICtrlLockTargetCh : public CUICtrlLock {
public:
    static constexpr std::uint8_t kNoGroup = user_rights::kNoGroup;

    constexpr explicit CUICtrlLockTargetCh(const CTargetCh* source = nullptr, std::uint8_t channelGroup = kNoGroup,
        std::uint8_t busGroup = kNoGroup) noexcept
        : m_source(source), m_channelGroup(channelGroup), m_busGroup(busGroup)
    {}

    // Channel group byte, then bus group byte.
    void ReadFromStream(CDataStream& stream) override;
    [[nodiscard]] bool IsLocked() override;

    void SetSource(const CTargetCh* source) noexcept { m_source = source; }
    [[nodiscard]] const CTargetCh* GetSource() const noexcept { return m_source; }
    void SetGroups(std::uint8_t channelGroup, std::uint8_t busGroup) noexcept
    {
        m_channelGroup = channelGroup;
        m_busGroup = busGroup;
    }
    [[nodiscard]] std::uint8_t GetChannelGroup() const noexcept { return m_channelGroup; }
    [[nodiscard]] std::uint8_t GetBusGroup() const noexcept { return m_busGroup; }

protected:
    // The strip the lock guards (none allowed).
    [[nodiscard]] virtual const CTargetCh* Source() const { return m_source; }
    // The source's strip; false without one.
    [[nodiscard]] bool HasTarget(int& kind, int& index) const;

private:
    const CTargetCh* m_source;
    std::uint8_t m_channelGroup;
    std::uint8_t m_busGroup;
};

// The same on the selected channel.
class CUICtrlLockSelCh : public CUICtrlLockTargetCh {
public:
    explicit CUICtrlLockSelCh(std::uint8_t channelGroup = kNoGroup, std::uint8_t busGroup = kNoGroup) noexcept
        : CUICtrlLockTargetCh(nullptr, channelGroup, busGroup)
    {}
    static CHMICtrlLock* Make();

protected:
    [[nodiscard]] const CTargetCh* Source() const override;
};

// Mutes: MAIN and MAIN C mutes are refused to everybody while the MAIN mute
// inhibit (system parameter 0x17000048) is set; otherwise the channel rule.
class CUICtrlLockTargetChMute : public CUICtrlLockTargetCh {
public:
    static constexpr std::uint8_t kChannelGroup = 12;
    static constexpr std::uint8_t kBusGroup = 7;
    static constexpr prm::Address kMainMuteInhibit = 0x17000048;

    explicit CUICtrlLockTargetChMute(const CTargetCh* source = nullptr) noexcept
        : CUICtrlLockTargetCh(source, kChannelGroup, kBusGroup)
    {}
    [[nodiscard]] bool IsLocked() override;
};

class CUICtrlLockSelChMute : public CUICtrlLockTargetChMute {
public:
    static CHMICtrlLock* Make();

protected:
    [[nodiscard]] const CTargetCh* Source() const override;
};

// Preamp gains: a CH patched to the talkback input is refused with
// "(TALKBACK MIC)"; otherwise the channel rule.
class CUICtrlLockTargetChPaGain : public CUICtrlLockTargetCh {
public:
    static constexpr prm::Address kTalkbackInput = 0x05000005;

    using CUICtrlLockTargetCh::CUICtrlLockTargetCh;
    [[nodiscard]] bool IsLocked() override;
    void OnLocked() override;
    // The talkback-input rule on the current target.
    [[nodiscard]] bool IsTalkbackInput() const;
};

class CUICtrlLockSelChPaGain : public CUICtrlLockTargetChPaGain {
public:
    explicit CUICtrlLockSelChPaGain(std::uint8_t channelGroup = kNoGroup, std::uint8_t busGroup = kNoGroup) noexcept
        : CUICtrlLockTargetChPaGain(nullptr, channelGroup, busGroup)
    {}
    static CHMICtrlLock* Make();

protected:
    [[nodiscard]] const CTargetCh* Source() const override;
};

// One right of the current user; -1 never locks.
class CUICtrlLockUser : public CUICtrlLock {
public:
    constexpr explicit CUICtrlLockUser(prm::Address right = prm::kNoAddress) noexcept : m_right(right) {}

    // The right's 32-bit address; a negative one never locks.
    void ReadFromStream(CDataStream& stream) override;
    [[nodiscard]] bool IsLocked() override;

    [[nodiscard]] prm::Address GetRight() const noexcept { return m_right; }
    static CHMICtrlLock* Make();

private:
    prm::Address m_right;
};

// A right per fader layer.
class CUICtrlLockUserLayer : public CUICtrlLockUser {
public:
    using CUICtrlLockUser::CUICtrlLockUser;
    [[nodiscard]] bool IsLayerLocked(int layer) const;
    // As IsLayerLocked, reporting a refusal.
    bool CheckLayer(int layer);
    static CHMICtrlLock* Make();
};

// The global locks: fader layers, DCA groups, MUTE groups, sends on faders.
[[nodiscard]] CUICtrlLockUserLayer& GetFaderLayerLock() noexcept;
[[nodiscard]] CUICtrlLockUser& GetDcaLock() noexcept;
[[nodiscard]] CUICtrlLockUser& GetMuteGroupLock() noexcept;
[[nodiscard]] CUICtrlLockUser& GetSendsOnFaderLock() noexcept;
// The SYSTEM right (element 0 of the single rights): the system, stage-network,
// merge-unit and REMOTE screens' settings.
[[nodiscard]] CUICtrlLockUser& GetSystemLock() noexcept;
