#pragma once

// Controls bound to console parameters: the scene, system and network kinds,
// and the base of controls whose parameter is a number relative to an owner
// (a channel, an effect, a rack). Every one starts with the encoder stepper.

#include <cstdint>

#include "console/hmi/CHMIControl.h"
#include "console/params/SPrmDesc.h"

class CHMILayoutBuilder;
class CHMIPane;
class CHMIPaneStream;

class CUICtrlPrm : public CHMICtrlPrm {
public:
    // Record: the 4-byte parameter address.
    CUICtrlPrm(CDataStream& stream, CHMICtrlHolder* holder);
    explicit CUICtrlPrm(CHMICtrlHolder* holder) noexcept;

    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);

    // Its own default, else whether the parameter resolves.
    [[nodiscard]] bool HasDefault() const override;
    // Its own default, else the parameter's default as a step index.
    [[nodiscard]] std::int32_t GetDefault() const override;
};

// A parameter given as (number, sub-index) relative to an owner; the owner's
// kind binds it. Rebinding binds the same number and sub-index again.
class CUICtrlPrmS : public CUICtrlPrm {
public:
    // Record: the 4-byte parameter number. Becomes the most recent S control.
    CUICtrlPrmS(CDataStream& stream, CHMICtrlHolder* holder);
    ~CUICtrlPrmS() override;

    static void WriteRecord(CHMILayoutBuilder& builder, std::int32_t number);

    void Rebind() override { BindPrm(GetPrmNumber(), GetPrmSubIndex()); }
    [[nodiscard]] virtual std::int32_t GetPrmNumber() const { return m_number; }
    [[nodiscard]] virtual std::int32_t GetPrmSubIndex() const { return m_sub; }
    // Binds the embedded listener to parameter (number, sub-index) of the owner.
    virtual void BindPrm(std::int32_t number, std::int32_t sub) = 0;

protected:
    friend struct SetPrmSubIndexCmd;
    void SetPrm(std::int32_t number, std::int32_t sub) noexcept
    {
        m_number = number;
        m_sub = sub;
    }

private:
    std::int32_t m_number = 0;
    std::int32_t m_sub = 0;
};

// The S control built last and its record's parameter number (none: null).
[[nodiscard]] CUICtrlPrmS* GetLastCtrlPrmS() noexcept;
[[nodiscard]] std::int32_t GetLastCtrlPrmNumber() noexcept;

// A system parameter, read and written through the system store.
class CUICtrlPrmSys : public CUICtrlPrm {
public:
    // Record: the 4-byte parameter address.
    CUICtrlPrmSys(CHMICtrlHolder* holder, CDataStream& stream);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    [[nodiscard]] CPrmRW& GetStore() override;
};

// A network parameter, read and written through the network store.
class CUICtrlPrmNet : public CUICtrlPrm {
public:
    CUICtrlPrmNet(CHMICtrlHolder* holder, CDataStream& stream);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    [[nodiscard]] CPrmRW& GetStore() override;
};

// Layout command: the last S control binds its number with this sub-index.
struct SetPrmSubIndexCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t sub);
};
