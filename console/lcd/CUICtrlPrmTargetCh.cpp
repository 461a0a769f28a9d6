/*
 * Parameter controls whose target comes from a target-channel server: each keeps the server, a
 * parameter and a sub-index, and Rebind asks the server for the section reference and binds the
 * listener to it. The stream constructors read the records WriteRecord writes, either a server
 * reference and two bytes, or for the V kinds just the two bytes, with the server taken from the
 * global that SetTargetChVServer set. The VwL kind also owns a strip lock and sets or clears it
 * from the server whenever the target changes.
 */
#include "console/lcd/CUICtrlPrmTargetCh.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/params/UserRights.h"

#include <memory>

namespace {

// Read only when a V control is constructed, so changing it later leaves existing controls on
// their old server.
constinit CTargetChServer* g_vServer = nullptr;

} // namespace

void SetTargetChVServer(CTargetChServer* server) noexcept { g_vServer = server; }

CTargetChServer* GetTargetChVServer() noexcept { return g_vServer; }

// Members initialise in declaration order, so the parameter byte is read before the sub-index
// byte.
CUICtrlPrmTargetCh::CUICtrlPrmTargetCh(CHMICtrlHolder* holder, CTargetChServer* server, CDataStream& stream)
    : CHMICtrlPrm(holder), m_server(server), m_param(HMIReadU8(stream)), m_sub(HMIReadU8(stream))
{
    // Binds at once; during construction this reaches this class's Rebind whatever a derived class
    // overrides.
    CUICtrlPrmTargetCh::Rebind();
}

CUICtrlPrmTargetCh::CUICtrlPrmTargetCh(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmTargetCh(holder, HMIReadRef<CTargetChServer>(stream), stream)
{
}

CUICtrlPrmTargetCh::CUICtrlPrmTargetCh(CHMICtrlHolder* holder, CTargetChServer* server, int param, int sub)
    : CHMICtrlPrm(holder), m_server(server), m_param(param), m_sub(sub)
{
    CUICtrlPrmTargetCh::Rebind();
}

CHMIControl* CUICtrlPrmTargetCh::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmTargetCh>(stream, holder).release();
}

void CUICtrlPrmTargetCh::WriteRecord(CHMILayoutBuilder& builder, CTargetChServer* server, std::uint8_t param,
                                     std::uint8_t sub)
{
    // Must stay in the order the stream constructor reads: reference, parameter, sub-index.
    builder.Ref(server).U8(param).U8(sub);
}

void CUICtrlPrmTargetCh::Rebind()
{
    // Without a server the control is unbound and shows no parameter.
    if (m_server == nullptr) {
        Unbind();
        return;
    }
    const SPrmOfstAddr ref = m_server->GetSectionPrmRef(m_param, m_sub);
    (void)Bind(ref.base, ref.cell);
}

void CUICtrlPrmTargetCh::BindParam(int param, int sub)
{
    m_param = param;
    m_sub = sub;
    Rebind();
}

CUICtrlPrmTargetChV::CUICtrlPrmTargetChV(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmTargetCh(holder, GetTargetChVServer(), stream)
{
}

CHMIControl* CUICtrlPrmTargetChV::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmTargetChV>(stream, holder).release();
}

void CUICtrlPrmTargetChV::WriteRecord(CHMILayoutBuilder& builder, std::uint8_t param, std::uint8_t sub)
{
    builder.U8(param).U8(sub);
}

// The V base is built first, so GetTargetServer already returns the global server when the
// listener base is constructed.
CUICtrlPrmTargetChVwL::CUICtrlPrmTargetChVwL(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmTargetChV(stream, holder), CTargetChListener(GetTargetServer())
{
    auto lock = std::make_unique<CUICtrlLockTargetChSelf>();
    // The raw pointer is taken before the move, which leaves the unique pointer empty.
    m_lock = lock.get();
    AdoptLock(std::move(lock));
    // Sets the lock to the current strip at once rather than waiting for a target change.
    FollowServer();
}

CHMIControl* CUICtrlPrmTargetChVwL::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmTargetChVwL>(stream, holder).release();
}

void CUICtrlPrmTargetChVwL::FollowServer()
{
    const CTargetChServer* server = GetTargetServer();
    // A null or invalid server clears the lock without notification.
    if (server == nullptr || !server->IsValid()) {
        (void)m_lock->ClearSilent();
        return;
    }
    (void)m_lock->SetSilent(server->GetKind(), server->GetIndex());
}

bool CUICtrlLockTargetChSelf::IsLocked() { return user_rights::IsChannelLocked(GetKind(), GetIndex()); }

void CUICtrlLockTargetChSelf::OnLocked() { ShowOperationDenied(); }
