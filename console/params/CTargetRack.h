#pragma once

// The effect unit, GEQ unit and external insert that the effect screens work
// on: one global target of each kind, with listeners told when another unit
// is chosen, and the addresses of a unit's parameters.

#include "console/params/SPrmDesc.h"
#include "console/runtime/CObjList.h"

#include <cstdint>
#include <span>

class CTargetRack {
public:
    static constexpr int kUnits = 4;
    CTargetRack() = default;
    CTargetRack(const CTargetRack&) = delete;
    CTargetRack& operator=(const CTargetRack&) = delete;
    virtual ~CTargetRack() = default;
};

class CTargetFx : public CTargetRack {
public:
    // Refused when the unit is outside 0 to 3, or unit and side are both unchanged.
    virtual bool Set(int unit, int side, bool silent);
    [[nodiscard]] virtual prm::Address GetPrmAddress(int param, int sub) const;
    [[nodiscard]] virtual prm::Address GetLinkAddress() const;
    [[nodiscard]] virtual int GetFxType() const;
    virtual void OnChanged() {}

    // The unit, and the side (0 A, 1 B) into side when given.
    int GetTarget(int* side = nullptr) const noexcept;

private:
    std::int8_t m_unit = 0;
    std::int8_t m_side = 0;
};

class CTargetGeq : public CTargetRack {
public:
    virtual bool Select(int unit, bool silent);
    [[nodiscard]] virtual prm::Address GetPrmAddress(int param, int sub) const;
    [[nodiscard]] virtual prm::Address GetPairLinkAddress() const;
    virtual void OnChanged() {}

    [[nodiscard]] int GetTarget() const noexcept { return m_unit; }

private:
    std::int8_t m_unit = 0;
};

class CTargetExtIns : public CTargetRack {
public:
    virtual bool Select(int unit, bool silent);
    virtual void OnChanged() {}

    [[nodiscard]] int GetTarget() const noexcept { return m_unit; }

private:
    std::int8_t m_unit = 0;
};

// Listeners join the global server of their kind while they live.
class CTargetFxListener : public CObjLinker<CTargetFxListener> {
public:
    CTargetFxListener();
    CTargetFxListener(const CTargetFxListener&) = delete;
    CTargetFxListener& operator=(const CTargetFxListener&) = delete;
    virtual ~CTargetFxListener();
    virtual void OnRackTargetChanged() {}
};

class CTargetGeqListener : public CObjLinker<CTargetGeqListener> {
public:
    CTargetGeqListener();
    CTargetGeqListener(const CTargetGeqListener&) = delete;
    CTargetGeqListener& operator=(const CTargetGeqListener&) = delete;
    virtual ~CTargetGeqListener();
    virtual void OnRackTargetChanged() {}
};

class CTargetExtInsListener : public CObjLinker<CTargetExtInsListener> {
public:
    CTargetExtInsListener();
    CTargetExtInsListener(const CTargetExtInsListener&) = delete;
    CTargetExtInsListener& operator=(const CTargetExtInsListener&) = delete;
    virtual ~CTargetExtInsListener();
    virtual void OnRackTargetChanged() {}
};

class CTargetFxServer : public CTargetFx {
public:
    void OnChanged() override;
    [[nodiscard]] CObjAnchor<CTargetFxListener>& Listeners() noexcept { return m_listeners; }

private:
    CObjAnchor<CTargetFxListener> m_listeners;
};

class CTargetGeqServer : public CTargetGeq {
public:
    void OnChanged() override;
    [[nodiscard]] CObjAnchor<CTargetGeqListener>& Listeners() noexcept { return m_listeners; }

private:
    CObjAnchor<CTargetGeqListener> m_listeners;
};

class CTargetExtInsServer : public CTargetExtIns {
public:
    void OnChanged() override;
    [[nodiscard]] CObjAnchor<CTargetExtInsListener>& Listeners() noexcept { return m_listeners; }

private:
    CObjAnchor<CTargetExtInsListener> m_listeners;
};

// The three global targets.
[[nodiscard]] CTargetFxServer& GetTargetFxServer() noexcept;
[[nodiscard]] CTargetGeqServer& GetTargetGeqServer() noexcept;
[[nodiscard]] CTargetExtInsServer& GetTargetExtInsServer() noexcept;

// Selects the unit that a parameter belongs to; false outside the kind's block.
bool SelectFxOfPrm(CTargetFx& target, prm::Address address, bool silent);
bool SelectGeqOfPrm(CTargetGeq& target, prm::Address address, bool silent);
bool SelectExtInsOfPrm(CTargetExtIns& target, prm::Address address, bool silent);

// Addresses; only the low 8 bits of unit, parameter and sub-index count.
// While the unit's A/B link is on, a B-side element gives its A-side address.
[[nodiscard]] prm::Address FxPrmAddress(int unit, int param, int sub);
[[nodiscard]] prm::Address FxPrmAddressOf(prm::Address address);
[[nodiscard]] prm::Address FxLinkParamAddress(int unit) noexcept;
// 0 (A) or 1 (B) for the per-side parameters 4 to 7 of an effect unit, else -1.
[[nodiscard]] int FxSideOfAddress(prm::Address address) noexcept;
// The unit's type in the current store: -1 none, 0 to 18.
[[nodiscard]] int FxTypeOfUnit(int unit);
[[nodiscard]] prm::Address GeqParamAddress(int unit, int param, int sub) noexcept;
// The pair link lives on the pair's even unit.
[[nodiscard]] prm::Address GeqPairLinkAddress(int unit) noexcept;
[[nodiscard]] prm::Address ToGeqBlockAddress(prm::Address address) noexcept;
[[nodiscard]] prm::Address ExtInsParamAddress(int unit, int param) noexcept;

// "FX1" to "FX4"; false when the buffer is too small.
bool FxUnitLabel(std::span<char> buffer, int unit);
// The unit's 12 name characters without trailing blanks, terminated; the
// buffer holds at least 13 bytes, else false and nothing is written.
bool FxUnitName(std::span<char> buffer, int unit);
bool GeqUnitName(std::span<char> buffer, int unit);
