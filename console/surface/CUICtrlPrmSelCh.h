#pragma once

// Controls of the selected channel built from layout streams: each binds its
// parameter (number n of its record, sub-index s) relative to a cell of the
// selected channel, so it reads the new strip's parameter as soon as the
// selection moves.

#include <cstdint>

#include "console/surface/CUICtrlPrm.h"

class CUISelectedCh;

// The EQ band that the EQ edit streams are being built for (a build-time
// value the EQ screens set before they build a band's column).
[[nodiscard]] int& EqEditCurrentBand() noexcept;

// GetSectionPrmRef (n, s) of the selected channel.
class CUICtrlPrmSelCh : public CUICtrlPrmS {
public:
    CUICtrlPrmSelCh(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    void BindPrm(std::int32_t number, std::int32_t sub) override;

protected:
    // Binds the listener to (base, cell of the selected channel); nothing without one.
    void BindRelative(std::int32_t base, int cell);
};

// The sub-index is the EQ band being built.
class CUICtrlPrmSelChCSID : public CUICtrlPrmSelCh {
public:
    CUICtrlPrmSelChCSID(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
};

// The record's word carries the sub-index in its top 8 bits.
class CUICtrlPrmSelChSID : public CUICtrlPrmSelCh {
public:
    CUICtrlPrmSelChSID(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    void BindPrm(std::int32_t number, std::int32_t sub) override;
};

// One strip of a stereo pair: parameter (n, s) relative to its cell.
class CUICtrlPrmSelChSide : public CUICtrlPrmSelCh {
public:
    void BindPrm(std::int32_t number, std::int32_t sub) override;

protected:
    CUICtrlPrmSelChSide(CDataStream& stream, CHMICtrlHolder* holder, bool partner);

private:
    bool m_partner;
};

// The even strip of a stereo pair.
class CUICtrlPrmSelChL : public CUICtrlPrmSelChSide {
public:
    CUICtrlPrmSelChL(CDataStream& stream, CHMICtrlHolder* holder) : CUICtrlPrmSelChSide(stream, holder, false) {}
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
};

// The odd strip of a stereo pair.
class CUICtrlPrmSelChR : public CUICtrlPrmSelChSide {
public:
    CUICtrlPrmSelChR(CDataStream& stream, CHMICtrlHolder* holder) : CUICtrlPrmSelChSide(stream, holder, true) {}
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
};

// Parameter n of the input port patched to the selected channel.
class CUICtrlPrmSelChIB : public CUICtrlPrmSelCh {
public:
    CUICtrlPrmSelChIB(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    void BindPrm(std::int32_t number, std::int32_t sub) override;
};
