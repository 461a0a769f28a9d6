#pragma once

// The shared edit locks of the rack units that follow the selected effect
// unit, GEQ or external insert: each asks the current user's right of the
// selected unit and, for routing, the patch rights, in that order, and stops
// at the first right that refuses. A refusal clears the sub display's
// parameter layer. One global object of each serves every control that
// names it.

#include "console/surface/CUICtrlLock.h"

namespace rack_rights {
inline constexpr prm::Address kFx = 0x18000007;     // sub-index: effect unit
inline constexpr prm::Address kGeq = 0x18000008;    // sub-index: GEQ unit
inline constexpr prm::Address kExtIns = 0x18000009; // sub-index: external insert
inline constexpr prm::Address kInputPatch = 0x1800010C;
inline constexpr prm::Address kOutputPatch = 0x1800020C;
} // namespace rack_rights

// Refused without the right of the selected effect unit.
class CUICtrlLockSelFx : public CUICtrlLock {
public:
    constexpr CUICtrlLockSelFx() noexcept = default;
    [[nodiscard]] bool IsLocked() override;
};

// Refused without the selected effect unit's right or the input-patch right.
class CUICtrlLockSelFxDst : public CUICtrlLockSelFx {
public:
    constexpr CUICtrlLockSelFxDst() noexcept = default;
    [[nodiscard]] bool IsLocked() override;
};

// Refused without the right of the selected GEQ.
class CUICtrlLockSelGeq : public CUICtrlLock {
public:
    constexpr CUICtrlLockSelGeq() noexcept = default;
    [[nodiscard]] bool IsLocked() override;
};

// Refused without the right of the selected external insert.
class CUICtrlLockSelExtIns : public CUICtrlLock {
public:
    constexpr CUICtrlLockSelExtIns() noexcept = default;
    [[nodiscard]] bool IsLocked() override;
};

// Refused unless the selected insert's right and both patch rights are set.
class CUICtrlLockSelExtInsSrc : public CUICtrlLockSelExtIns {
public:
    constexpr CUICtrlLockSelExtInsSrc() noexcept = default;
    [[nodiscard]] bool IsLocked() override;
};

// Refused without the selected GEQ's right or the right of the other GEQ of its pair.
class CUICtrlLockSelGeqLink : public CUICtrlLockSelGeq {
public:
    constexpr CUICtrlLockSelGeqLink() noexcept = default;
    [[nodiscard]] bool IsLocked() override;
};

// The ENABLE of one external insert: refused unless the insert's right and
// both patch rights are set. Its stream fields: the insert number (1 byte).
class CUICtrlLockExtInsSrc : public CUICtrlLock {
public:
    constexpr CUICtrlLockExtInsSrc() noexcept = default;
    void ReadFromStream(CDataStream& stream) override;
    [[nodiscard]] bool IsLocked() override;
    static CHMICtrlLock* Make();
    [[nodiscard]] int GetInsert() const noexcept { return m_insert; }

private:
    std::uint8_t m_insert = 255;
};

// The LINK of a GEQ pair: refused unless both GEQs of the pair have their
// right. Its stream fields: a unit of the pair (1 byte).
class CUICtrlLockGeqLink : public CUICtrlLock {
public:
    constexpr CUICtrlLockGeqLink() noexcept = default;
    void ReadFromStream(CDataStream& stream) override;
    [[nodiscard]] bool IsLocked() override;
    static CHMICtrlLock* Make();

private:
    std::uint8_t m_unit = 255;
};

// The global lock objects (never deleted before exit).
[[nodiscard]] CUICtrlLockSelFx& FxSourceLock() noexcept;
[[nodiscard]] CUICtrlLockSelFxDst& FxDestinationLock() noexcept;
[[nodiscard]] CUICtrlLockSelGeq& GeqSourceLock() noexcept;
[[nodiscard]] CUICtrlLockSelExtInsSrc& ExtInsSourceLock() noexcept;
[[nodiscard]] CUICtrlLockSelGeqLink& SelGeqLinkLock() noexcept;
