#pragma once

// Controls on KP-9 parameters: read and written through the current KP-9
// store, so that every edit reaches the unit, and told of changes by the
// KP-9 notifier. A fixed address; a parameter of the selected unit that
// follows the selection; a parameter of the engineer's monitor unit.

#include "console/kp9/CTargetZKT09.h"
#include "console/params/CPrmListenerSys.h"
#include "console/surface/CUICtrlPrm.h"

#include <cstdint>

class CHMILayoutBuilder;

// A parameter at the record's fixed KP-9 address, never bound again.
class CUICtrlPrmZKT09 : public CUICtrlPrm {
public:
    CUICtrlPrmZKT09(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    static void WriteRecord(CHMILayoutBuilder& builder, prm::Address address);
    [[nodiscard]] CPrmRW& GetStore() override;
};

// A parameter of the selected unit: the record's address with the port and
// unit bits of the selected unit and the sub-index bits of the binding.
class CUICtrlPrmSelZKT09 : public CUICtrlPrmS, public CTargetZKT09Listener {
public:
    CUICtrlPrmSelZKT09(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    void BindPrm(std::int32_t number, std::int32_t sub) override;
    void OnTargetChanged() override;
    [[nodiscard]] CPrmRW& GetStore() override;
};

// A parameter of the engineer's monitor unit (port B, the unit id of
// 0x1700003C), bound again whenever that id changes.
class CUICtrlPrmEngMonZKT09 : public CUICtrlPrmS {
public:
    CUICtrlPrmEngMonZKT09(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    void BindPrm(std::int32_t number, std::int32_t sub) override;
    [[nodiscard]] CPrmRW& GetStore() override;

private:
    class CWatch : public CPrmListenerSys {
    public:
        explicit CWatch(CUICtrlPrmEngMonZKT09& control) noexcept : m_control(control) {}
        void OnValueChanged() override;

    private:
        CUICtrlPrmEngMonZKT09& m_control;
    };
    CWatch m_watch{*this};
};

// A KP-9 address on a unit with its sub-index bits (7-12) replaced.
[[nodiscard]] prm::Address ZKT09ControlAddress(prm::Address address, int port, int unit, int sub) noexcept;
