#pragma once

// Parameter controls of the selected GEQ and the selected external insert,
// built from a layout stream whose word is the parameter number (a
// sub-index may follow through the set-index command).

#include "console/params/CPrmListener.h"
#include "console/params/CTargetRack.h"
#include "console/surface/CUICtrlPrm.h"

#include <cstdint>
#include <memory>

// Binds its control again whenever the watched parameter changes (a unit's link).
class CCtrlRebindListener : public CPrmListener {
public:
    explicit CCtrlRebindListener(CHMIControl& owner) noexcept : m_owner(owner) {}
    void OnValueChanged() override { m_owner.Rebind(); }

private:
    CHMIControl& m_owner;
};

// A parameter of a fixed effect unit. While the unit's A/B link is on its
// B-side parameters resolve to their A-side addresses; the control binds
// again whenever the link changes.
class CUICtrlPrmFx : public CUICtrlPrm {
public:
    // Record: the effect address (block 0x0d).
    CUICtrlPrmFx(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);

    void Rebind() override;
    [[nodiscard]] prm::Address GetWord() const noexcept { return m_word; }

private:
    CCtrlRebindListener m_link{*this};
    prm::Address m_word;
};

// Shows the parameter and never writes it.
class CUICtrlPrmFxDummy : public CUICtrlPrmFx {
public:
    using CUICtrlPrmFx::CUICtrlPrmFx;
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    void SetRaw(std::int32_t /*raw*/) override {}
};

// A parameter of a fixed GEQ; binds again when the pair's link changes.
class CUICtrlPrmGeq : public CUICtrlPrm {
public:
    // Record: the GEQ address (block 0x0e).
    CUICtrlPrmGeq(CDataStream& stream, CHMICtrlHolder* holder);
    CUICtrlPrmGeq(CHMICtrlHolder* holder, prm::Address address);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);

    void Rebind() override;
    [[nodiscard]] prm::Address GetWord() const noexcept { return m_word; }

private:
    void Follow();

    CCtrlRebindListener m_link{*this};
    prm::Address m_word = prm::kNoAddress;
};

// Parameter (number, sub-index) of the selected unit of a kind: it moves to
// the new unit when the selection changes and binds again when the selected
// unit's link changes. The kind gives the address of (number, sub-index) of
// the selected unit, its link-folded form and the selected unit's link.
class CUICtrlPrmSelLinked : public CUICtrlPrmS {
public:
    struct SKind {
        prm::Address (*address)(std::int32_t number, std::int32_t sub);
        prm::Address (*resolve)(prm::Address address);
        prm::Address (*link)();
    };

    // Stores the address of (number, sub-index) of the selected unit, then binds it.
    void BindPrm(std::int32_t number, std::int32_t sub) override;
    // Binds the stored address in its folded form and redraws on a change.
    void Rebind() override;
    // A complete address, then Rebind.
    void SetAddress(prm::Address address);

    [[nodiscard]] prm::Address GetStoredAddress() const noexcept { return m_address; }
    [[nodiscard]] prm::Address GetLinkListenerAddress() const noexcept { return m_link.GetAddress(); }

protected:
    CUICtrlPrmSelLinked(CDataStream& stream, CHMICtrlHolder* holder, const SKind& kind);
    // The selection changed: the link listener follows the new unit and the address moves to it.
    void FollowSelection();

    template <class T>
    static CHMIControl* Make(CDataStream& stream, CHMICtrlHolder* holder)
    {
        return std::make_unique<T>(stream, holder).release();
    }

private:
    void Store(std::int32_t number, std::int32_t sub);

    const SKind& m_kind;
    CCtrlRebindListener m_link{*this};
    prm::Address m_address = prm::kNoAddress;
    bool m_built = false;
};

// Parameter (number, sub-index) of the selected effect unit.
class CUICtrlPrmSelFx : public CUICtrlPrmSelLinked, public CTargetFxListener {
public:
    CUICtrlPrmSelFx(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder) { return Make<CUICtrlPrmSelFx>(stream, holder); }
    void OnRackTargetChanged() override { FollowSelection(); }
};

class CUICtrlPrmSelFxDummy : public CUICtrlPrmSelFx {
public:
    using CUICtrlPrmSelFx::CUICtrlPrmSelFx;
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder)
    {
        return Make<CUICtrlPrmSelFxDummy>(stream, holder);
    }
    void SetRaw(std::int32_t /*raw*/) override {}
};

// The effect pages' stream routine (run by the call-function command): reads
// a 16-bit index and binds the select control built last to (its parameter,
// index); builds nothing. The set-index command does the same.
void BindFxPrmIndex(CHMIPaneStream& stream, CHMIPane* parent);
// Writes the call of the routine with its index.
void WriteBindFxPrmIndex(CHMILayoutBuilder& builder, std::int16_t index);

// Parameter (number, sub-index) of the selected GEQ; it follows the selected pair's link.
class CUICtrlPrmSelGeq : public CUICtrlPrmSelLinked, public CTargetGeqListener {
public:
    CUICtrlPrmSelGeq(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder) { return Make<CUICtrlPrmSelGeq>(stream, holder); }
    void OnRackTargetChanged() override { FollowSelection(); }
};

// A parameter of the unit selected when the parameter is set; it stays on
// that unit. Its kind gives the address of (number, sub-index).
class CUICtrlPrmSelUnit : public CUICtrlPrmS {
public:
    using AddressFn = prm::Address (*)(std::int32_t number, std::int32_t sub);

    void BindPrm(std::int32_t number, std::int32_t sub) override;

protected:
    // Binds (the record's number, 0) at once.
    CUICtrlPrmSelUnit(CDataStream& stream, CHMICtrlHolder* holder, AddressFn address);

    template <class T>
    static CHMIControl* Make(CDataStream& stream, CHMICtrlHolder* holder)
    {
        return std::make_unique<T>(stream, holder).release();
    }

private:
    AddressFn m_address;
};

// Parameter number of the external insert selected when the parameter is set.
class CUICtrlPrmSelExtIns : public CUICtrlPrmSelUnit {
public:
    CUICtrlPrmSelExtIns(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder)
    {
        return Make<CUICtrlPrmSelExtIns>(stream, holder);
    }
};
