/*
 * Defines the controls of the selected channel. Each kind overrides BindPrm to turn its (number,
 * sub-index) into a base address and a cell of the selected channel, and it stores the pair
 * through SetPrm so that Rebind repeats the same binding when the selection moves. When no channel
 * is selected, binding is skipped. EqEditCurrentBand is a shared value that EQ layouts set before
 * building a band's controls, and the CSID kind reads it when it is constructed.
 */
#include "console/surface/CUICtrlPrmSelCh.h"

#include <memory>

#include "console/surface/CUISelectedCh.h"

namespace {

int g_eqEditCurrentBand = 0;

// The parameter part of an address relative to a strip cell.
[[nodiscard]] std::int32_t StripRelative(std::int32_t number, std::int32_t sub) noexcept
{
    // Only the low byte of each part is kept. For example, number 0x1234 with sub 3 gives (3 << 8)
    // | 0x34 = 0x0334.
    return (sub & 0xFF) << 8 | (number & 0xFF);
}

template <class T>
CHMIControl* Make(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<T>(stream, holder).release();
}

} // namespace

int& EqEditCurrentBand() noexcept { return g_eqEditCurrentBand; }

// === CUICtrlPrmSelCh =========================================================

CUICtrlPrmSelCh::CUICtrlPrmSelCh(CDataStream& stream, CHMICtrlHolder* holder) : CUICtrlPrmS(stream, holder)
{
    // The CUICtrlPrmS constructor does not bind, so the binding happens here. Inside a constructor
    // a virtual call only reaches this class anyway, so derived kinds bind again in their own
    // constructors.
    CUICtrlPrmSelCh::Rebind();
}

CHMIControl* CUICtrlPrmSelCh::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return Make<CUICtrlPrmSelCh>(stream, holder);
}

void CUICtrlPrmSelCh::BindPrm(std::int32_t number, std::int32_t sub)
{
    SetPrm(number, sub);
    if (CUISelectedCh* selected = GetSelectedCh(); selected != nullptr) {
        const SPrmOfstAddr ref = selected->GetSectionPrmRef(number, sub);
        (void)Bind(ref.base, ref.cell);
    }
}

void CUICtrlPrmSelCh::BindRelative(std::int32_t base, int cell)
{
    // Binding is skipped when no channel is selected, so the control keeps its earlier binding.
    if (CUISelectedCh* selected = GetSelectedCh(); selected != nullptr)
        (void)Bind(static_cast<prm::Address>(base), &selected->GetCell(static_cast<CTargetChServer::ECell>(cell)));
}

// === the kinds =================================================================

CUICtrlPrmSelChCSID::CUICtrlPrmSelChCSID(CDataStream& stream, CHMICtrlHolder* holder) : CUICtrlPrmSelCh(stream, holder)
{
    // The control is bound again with the EQ band being built as its sub-index, replacing the
    // sub-index 0 binding made by the base constructor. SetPrm stores the band, so Rebind keeps
    // it.
    BindPrm(GetPrmNumber(), EqEditCurrentBand());
}

CHMIControl* CUICtrlPrmSelChCSID::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return Make<CUICtrlPrmSelChCSID>(stream, holder);
}

CUICtrlPrmSelChSID::CUICtrlPrmSelChSID(CDataStream& stream, CHMICtrlHolder* holder) : CUICtrlPrmSelCh(stream, holder)
{
    CUICtrlPrmSelChSID::BindPrm(GetPrmNumber(), GetPrmSubIndex());
}

CHMIControl* CUICtrlPrmSelChSID::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return Make<CUICtrlPrmSelChSID>(stream, holder);
}

void CUICtrlPrmSelChSID::BindPrm(std::int32_t number, std::int32_t /*sub*/)
{
    SetPrm(number, 0);
    if (CUISelectedCh* selected = GetSelectedCh(); selected != nullptr) {
        // The word is split into a low 24-bit number and a top-byte sub-index. For example,
        // 0x02000015 gives number 0x15 and sub-index 2. The whole word is stored as the number
        // with sub-index 0, so Rebind splits it again the same way.
        const auto word = static_cast<std::uint32_t>(number);
        const SPrmOfstAddr ref =
            selected->GetSectionPrmRef(static_cast<int>(word & 0xFFFFFFu), static_cast<int>(word >> 24));
        (void)Bind(ref.base, ref.cell);
    }
}

CUICtrlPrmSelChSide::CUICtrlPrmSelChSide(CDataStream& stream, CHMICtrlHolder* holder, bool partner)
    : CUICtrlPrmSelCh(stream, holder), m_partner(partner)
{
    CUICtrlPrmSelChSide::BindPrm(GetPrmNumber(), GetPrmSubIndex());
}

void CUICtrlPrmSelChSide::BindPrm(std::int32_t number, std::int32_t sub)
{
    SetPrm(number, sub);
    // The R kind binds to the partner cell and the L kind to the lead cell.
    const auto cell = m_partner ? CTargetChServer::ECell::kPartner : CTargetChServer::ECell::kLead;
    // Only the low bytes of the number and sub-index go into the address (see StripRelative).
    BindRelative(StripRelative(number, sub), static_cast<int>(cell));
}

CHMIControl* CUICtrlPrmSelChL::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return Make<CUICtrlPrmSelChL>(stream, holder);
}

CHMIControl* CUICtrlPrmSelChR::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return Make<CUICtrlPrmSelChR>(stream, holder);
}

CUICtrlPrmSelChIB::CUICtrlPrmSelChIB(CDataStream& stream, CHMICtrlHolder* holder) : CUICtrlPrmSelCh(stream, holder)
{
    CUICtrlPrmSelChIB::BindPrm(GetPrmNumber(), GetPrmSubIndex());
}

CHMIControl* CUICtrlPrmSelChIB::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return Make<CUICtrlPrmSelChIB>(stream, holder);
}

void CUICtrlPrmSelChIB::BindPrm(std::int32_t number, std::int32_t sub)
{
    SetPrm(number, sub);
    // The address is the low byte of the number relative to the input-port cell, and the sub-index
    // is ignored. Unlike the other kinds, this one binds through BindAndNotify.
    if (CUISelectedCh* selected = GetSelectedCh(); selected != nullptr)
        BindAndNotify(static_cast<prm::Address>(number & 0xFF), &selected->GetCell(CTargetChServer::ECell::kInputPort));
}
