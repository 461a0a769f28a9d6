#pragma once

// Parameter controls of the selected GEQ and the selected external insert,
// built from a layout stream whose word is the parameter number (a
// sub-index may follow through the set-index command).

#include "console/params/CPrmListener.h"
#include "console/params/CTargetRack.h"
#include "console/surface/CUICtrlPrm.h"

#include <cstdint>
#include <memory>

// Parameter (number, sub-index) of the selected GEQ. It moves to the new GEQ
// when the selection changes and binds again when the selected pair's link
// changes.
class CUICtrlPrmSelGeq : public CUICtrlPrmS, public CTargetGeqListener {
public:
    CUICtrlPrmSelGeq(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);

    // Stores the address of (number, sub-index) of the selected GEQ, then binds it.
    void BindPrm(std::int32_t number, std::int32_t sub) override;
    // Binds the stored address in the GEQ block and redraws on a change.
    void Rebind() override;
    // A complete GEQ address, then Rebind.
    void SetAddress(prm::Address address);
    // The link listener follows the new GEQ's pair; the address moves to it.
    void OnRackTargetChanged() override;

    [[nodiscard]] prm::Address GetStoredAddress() const noexcept { return m_address; }
    [[nodiscard]] prm::Address GetLinkListenerAddress() const noexcept { return m_link.GetAddress(); }

private:
    class CLinkListener : public CPrmListener {
    public:
        explicit CLinkListener(CUICtrlPrmSelGeq& owner) noexcept : m_owner(owner) {}
        void OnValueChanged() override { m_owner.Rebind(); }

    private:
        CUICtrlPrmSelGeq& m_owner;
    };

    void Store(std::int32_t number, std::int32_t sub);

    CLinkListener m_link{*this};
    prm::Address m_address = prm::kNoAddress;
    bool m_built = false;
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
