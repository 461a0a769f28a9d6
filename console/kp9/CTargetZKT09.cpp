/*
 * Keeps the selected KP-9 unit and sends commands to it. A target holds port, unit, source and
 * group. Its setters accept only in-range changes. It builds parameter addresses by OR-ing the
 * unit's bits onto an area address. The server is a target that tells its listeners after each
 * accepted change and passes indicator values to its indicator listeners.
 */
#include "console/kp9/CTargetZKT09.h"

#include "console/kp9/CZKT09LinkSends.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"

#include <cstring>

using namespace zkt09;

namespace {
constexpr int kIndicatorCommand = 4;
} // namespace

bool CTargetZKT09::SetPortAndUnit(int port, int unit)
{
    // Any other port is rejected before anything changes.
    if (port != 0 && port != 1) return false;
    m_port = static_cast<std::int8_t>(port);
    // The unit keeps its own checks; an invalid or unchanged unit still leaves the port set and
    // the call true.
    if (unit >= 0) (void)SetUnit(unit);
    return true;
}

bool CTargetZKT09::SetUnit(int unit)
{
    // Repeating the current unit returns false, and the server uses that result to skip
    // notifications.
    if (unit < 0 || unit >= kUnitCount || unit == m_unit) return false;
    m_unit = static_cast<std::int16_t>(unit);
    return true;
}

bool CTargetZKT09::SetSource(int source)
{
    // 255 stands for no source, as GetSource shows; a source in range never stores it.
    if (source < 0 || source >= kSourceCount || source == m_source) return false;
    m_source = static_cast<std::uint8_t>(source);
    return true;
}

bool CTargetZKT09::SetGroup(int group)
{
    if (group < 0 || group >= kGroupCount || group == m_group) return false;
    m_group = static_cast<std::uint8_t>(group);
    return true;
}

void CTargetZKT09::CopyFrom(const CTargetZKT09& other) noexcept
{
    // A plain field copy: called on a server, it notifies no listener.
    m_unit = other.m_unit;
    m_port = other.m_port;
    m_source = other.m_source;
    m_group = other.m_group;
}

prm::Address CTargetZKT09::UnitBits() const noexcept { return UnitOffset(m_port, m_unit); }

prm::Address CTargetZKT09::MakeSourcePrmAddress(int source, int parameter, int sub) const noexcept
{
    // Because the unit bits are OR-ed in, the same source, parameter and sub give another address
    // after the target changes.
    return MakeAddress(kAreaSource, source, sub, parameter) | UnitBits();
}

prm::Address CTargetZKT09::MakeGroupPrmAddress(int group, int parameter, int sub) const noexcept
{
    return MakeAddress(kAreaGroup, group, sub, parameter) | UnitBits();
}

prm::Address CTargetZKT09::MakeSourceAssignAddress(int source, int parameter, int sub) const noexcept
{
    return MakeAddress(kAreaAssign, source, sub, parameter) | UnitBits();
}

prm::Address CTargetZKT09::MakeUnitPrmAddress(int parameter, int sub) const noexcept
{
    return MakeAddress(kAreaUnit, 0, sub, parameter) | UnitBits();
}

void CTargetZKT09::GetGroupName(int group, char* out) const
{
    CPrmRW& store = GetCurZKT09PrmRW();
    for (int i = 0; i < kGroupNameLength; ++i) {
        // One character per sub-index of group parameter 0, read from the current store.
        out[i] = static_cast<char>(store.Get(MakeGroupPrmAddress(group, 0, i)));
    }
    out[kGroupNameLength] = '\0';
    // out needs kGroupNameLength + 1 bytes; as the loop stops at index 1, an all-blank name keeps
    // its first blank.
    for (int i = kGroupNameLength - 1; i > 0 && out[i] == ' '; --i) out[i] = '\0';
}

void CTargetZKT09::SendIndicator(std::int32_t value) const
{
    // Nothing is sent while there is no link sender.
    if (CZKT09LinkSends* sends = GetZKT09LinkSends()) {
        sends->SendValue(CommandAddress(m_port, m_unit, kIndicatorCommand), value);
    }
}

// ---- listeners ----------------------------------------------------------------------------

CTargetZKT09Listener::CTargetZKT09Listener(CTargetZKT09Server* server) noexcept : m_server(server)
{
    // A null server leaves the listener unlinked, and its destructor then does nothing.
    if (m_server != nullptr) m_server->Listeners().Append(this);
}

CTargetZKT09Listener::~CTargetZKT09Listener()
{
    if (m_server != nullptr) (void)m_server->Listeners().Remove(this);
}

CZKT09IndicatorListener::CZKT09IndicatorListener(CTargetZKT09Server* server) noexcept : m_server(server)
{
    if (m_server != nullptr) m_server->IndicatorListeners().Append(this);
}

CZKT09IndicatorListener::~CZKT09IndicatorListener()
{
    if (m_server != nullptr) (void)m_server->IndicatorListeners().Remove(this);
}

// ---- the server ----------------------------------------------------------------------------

CTargetZKT09Server::CTargetZKT09Server() noexcept { (void)CTargetZKT09::SetPortAndUnit(1, kNone); }

CTargetZKT09Server::~CTargetZKT09Server() = default;

void CTargetZKT09Server::NotifyTarget()
{
    m_listeners.ForEach([](CTargetZKT09Listener& l) { l.OnTargetChanged(); });
}

bool CTargetZKT09Server::SetPortAndUnit(int port, int unit)
{
    // The base gets kNone so it sets only the port. The unit is set separately with its result
    // ignored. Listeners therefore hear OnTargetChanged even for an invalid unit:
    // SetPortAndUnit(0, 500) sets port 0, keeps the unit, notifies and returns true.
    if (!CTargetZKT09::SetPortAndUnit(port, kNone)) return false;
    (void)CTargetZKT09::SetUnit(unit);
    NotifyTarget();
    return true;
}

bool CTargetZKT09Server::SetUnit(int unit)
{
    // A rejected or unchanged unit notifies nobody.
    if (!CTargetZKT09::SetUnit(unit)) return false;
    NotifyTarget();
    return true;
}

bool CTargetZKT09Server::SetSource(int source)
{
    if (!CTargetZKT09::SetSource(source)) return false;
    m_listeners.ForEach([](CTargetZKT09Listener& l) { l.OnSourceChanged(); });
    return true;
}

bool CTargetZKT09Server::SetGroup(int group)
{
    if (!CTargetZKT09::SetGroup(group)) return false;
    m_listeners.ForEach([](CTargetZKT09Listener& l) { l.OnGroupChanged(); });
    return true;
}

// The packet runs at once on the poster's thread.
void CTargetZKT09Server::PostIndicator(int port, int unit, std::int32_t value)
{
    // Port and unit are passed on as given, not compared with the selected target.
    m_indicators.ForEach([&](CZKT09IndicatorListener& l) { l.OnIndicator(port, unit, value); });
}
