/*
 * Implements the rack's parameter controls. Fixed-unit controls keep the address from their record
 * as their word and bind its link-folded form; a listener on the unit's link parameter calls
 * Rebind whenever the link changes. Selected-unit controls build their address from the target
 * server through an SKind of three functions (address, fold, link) and move to the new unit
 * through FollowSelection. CUICtrlPrmSelUnit binds once for each BindPrm and has no link listener.
 * Each factory hands the caller ownership of a new control.
 */
#include "console/screens/rack/CUICtrlPrmRack.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"

#include <memory>

namespace {

template <class T>
CHMIControl* MakeControl(CDataStream& stream, CHMICtrlHolder* holder)
{
    // The unique_ptr is released, so the holder receiving the pointer owns the control.
    return std::make_unique<T>(stream, holder).release();
}

// Takes bits 16-23, so 0x0e030502 gives unit 3.
[[nodiscard]] int UnitOfWord(prm::Address address) noexcept { return static_cast<int>((address >> 16) & 0xff); }

} // namespace

// ---- fixed units ---------------------------------------------------------------------------------

CUICtrlPrmFx::CUICtrlPrmFx(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrm(stream, holder), m_word(GetAddress())
{
    (void)m_link.BindAddress(FxLinkParamAddress(UnitOfWord(m_word)));
    // The qualified call runs this class's Rebind. In a constructor a derived override would not
    // run anyway.
    CUICtrlPrmFx::Rebind();
}

CHMIControl* CUICtrlPrmFx::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return MakeControl<CUICtrlPrmFx>(stream, holder);
}

// Binds the folded address while m_word keeps the address from the record, so a later link change
// can fold it again.
void CUICtrlPrmFx::Rebind() { BindAndNotify(FxPrmAddressOf(m_word), nullptr); }

CHMIControl* CUICtrlPrmFxDummy::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return MakeControl<CUICtrlPrmFxDummy>(stream, holder);
}

CUICtrlPrmGeq::CUICtrlPrmGeq(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrm(stream, holder), m_word(GetAddress())
{
    // The link listener is bound before the first bind, so a link change from then on reaches
    // Rebind.
    Follow();
}

// Builds the control from code, with an address instead of a stream record.
CUICtrlPrmGeq::CUICtrlPrmGeq(CHMICtrlHolder* holder, prm::Address address) : CUICtrlPrm(holder), m_word(address)
{
    Follow();
}

void CUICtrlPrmGeq::Follow()
{
    (void)m_link.BindAddress(GeqPairLinkAddress(UnitOfWord(m_word)));
    CUICtrlPrmGeq::Rebind();
}

CHMIControl* CUICtrlPrmGeq::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return MakeControl<CUICtrlPrmGeq>(stream, holder);
}

void CUICtrlPrmGeq::Rebind() { BindAndNotify(ToGeqBlockAddress(m_word), nullptr); }

// ---- selected units ------------------------------------------------------------------------

CUICtrlPrmSelLinked::CUICtrlPrmSelLinked(CDataStream& stream, CHMICtrlHolder* holder, const SKind& kind)
    : CUICtrlPrmS(stream, holder), m_kind(kind)
{
    (void)m_link.BindAddress(m_kind.link());
    // Store is used rather than BindPrm because Rebind does nothing until m_built is set, and the
    // constructor binds directly on the next line.
    Store(GetPrmNumber(), 0);
    (void)Bind(m_kind.resolve(m_address), nullptr);
    // From here on, Rebind and link notifications rebind the control.
    m_built = true;
}

void CUICtrlPrmSelLinked::Store(std::int32_t number, std::int32_t sub)
{
    // The number and sub-index go to the base, and the address is taken from whichever unit is
    // selected at this moment.
    SetPrm(number, sub);
    m_address = m_kind.address(number, sub);
}

void CUICtrlPrmSelLinked::BindPrm(std::int32_t number, std::int32_t sub)
{
    Store(number, sub);
    Rebind();
}

void CUICtrlPrmSelLinked::Rebind()
{
    // Ignores calls made during construction, including a notification from binding the link
    // listener.
    if (m_built) {
        BindAndNotify(m_kind.resolve(m_address), nullptr);
    }
}

void CUICtrlPrmSelLinked::SetAddress(prm::Address address)
{
    // The given address is kept as it is instead of being recomputed from the selection, so it may
    // name a unit other than the selected one.
    SetPrm(prm::ParamOf(address), prm::SubIndexOf(address));
    m_address = address;
    Rebind();
}

// Re-targets the link listener before rebinding, so afterwards it watches the new unit's link.
void CUICtrlPrmSelLinked::FollowSelection()
{
    (void)m_link.BindAddress(m_kind.link());
    BindPrm(GetPrmNumber(), GetPrmSubIndex());
}

namespace {

// Effect addresses have block 0x0d, the selected unit in bits 16-23, the sub-index in bits 8-15
// and the number in bits 0-7. Unit 2, number 5 and sub-index 1 give 0x0d020105.
constexpr CUICtrlPrmSelLinked::SKind kSelFx{
    [](std::int32_t number, std::int32_t sub) {
        return 0x0d000000u | static_cast<prm::Address>(GetTargetFxServer().GetTarget() & 0xff) << 16 |
               static_cast<prm::Address>(sub & 0xff) << 8 | static_cast<prm::Address>(number & 0xff);
    },
    [](prm::Address address) { return FxPrmAddressOf(address); },
    [] { return GetTargetFxServer().GetLinkAddress(); },
};

constexpr CUICtrlPrmSelLinked::SKind kSelGeq{
    [](std::int32_t number, std::int32_t sub) { return GeqParamAddress(GetTargetGeqServer().GetTarget(), number, sub); },
    [](prm::Address address) { return ToGeqBlockAddress(address); },
    [] { return GetTargetGeqServer().GetPairLinkAddress(); },
};

} // namespace

// m_kind keeps a reference to the kind, which these namespace-scope constants outlive.
CUICtrlPrmSelFx::CUICtrlPrmSelFx(CDataStream& stream, CHMICtrlHolder* holder) : CUICtrlPrmSelLinked(stream, holder, kSelFx) {}

CUICtrlPrmSelGeq::CUICtrlPrmSelGeq(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmSelLinked(stream, holder, kSelGeq)
{
}

// Delegates to the set-index command and ignores its result.
void BindFxPrmIndex(CHMIPaneStream& stream, CHMIPane* parent) { (void)SetPrmSubIndexCmd::Create(stream, parent); }

// The call command comes first and the index record follows it, where the routine reads it.
void WriteBindFxPrmIndex(CHMILayoutBuilder& builder, std::int16_t index)
{
    builder.Add<CallFunctionCmd>(&BindFxPrmIndex);
    SetPrmSubIndexCmd::WriteRecord(builder, index);
}

// ---- CUICtrlPrmSelUnit ---------------------------------------------------------------------------

CUICtrlPrmSelUnit::CUICtrlPrmSelUnit(CDataStream& stream, CHMICtrlHolder* holder, AddressFn address)
    : CUICtrlPrmS(stream, holder), m_address(address)
{
    // The qualified call binds through this class's own BindPrm while the object is still being
    // built.
    CUICtrlPrmSelUnit::BindPrm(GetPrmNumber(), 0);
}

void CUICtrlPrmSelUnit::BindPrm(std::int32_t number, std::int32_t sub)
{
    // The address is taken from the unit selected now; nothing rebinds the control when the
    // selection later changes.
    SetPrm(number, sub);
    (void)Bind(m_address(number, sub), nullptr);
}

CUICtrlPrmSelExtIns::CUICtrlPrmSelExtIns(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmSelUnit(stream, holder, [](std::int32_t number, std::int32_t /*sub*/) {
          return ExtInsParamAddress(GetTargetExtInsServer().GetTarget(), number);
      })
{
}
