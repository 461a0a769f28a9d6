#include "app/link/CZKT09LinkSender.h"

#include "app/link/CConsoleLink.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"

#include <vector>

using namespace zkt09;

namespace {

// Data made by the console itself is never sent back.
constexpr int kDeviceConsole = 1;
constexpr std::int32_t kOriginHere = -1;
constexpr int kModelKP9 = 5;

// The units' values the link reads, from the store of every unit's image.
std::int32_t ReadUnitParam(std::uint32_t id) { return GetRemoteZKT09PrmRW().Get(id); }

} // namespace

CZKT09LinkSender::CZKT09LinkSender(CConsoleLink& link) noexcept : m_link(link)
{
    SetZKT09LinkSends(this);
    SetZKT09UnitParamReader(&ReadUnitParam);
}

CZKT09LinkSender::~CZKT09LinkSender()
{
    SetZKT09UnitParamReader(nullptr);
    if (GetZKT09LinkSends() == this) SetZKT09LinkSends(nullptr);
}

void CZKT09LinkSender::SendValue(prm::Address address, std::int32_t value) { (void)m_link.SendUnitParam(address, value); }

void CZKT09LinkSender::SendBulk(int port, int unit, int kind, int entry, int device)
{
    if (device == kDeviceConsole) return;
    (void)m_link.SendUnitLibEntry(port, unit, kind, entry, kOriginHere);
}

void CZKT09LinkSender::SendMemoryName(int port, int unit, int entry, const char* name16, int device)
{
    if (device == kDeviceConsole) return;
    (void)m_link.SendUnitMemoryName(port, unit, entry, name16, kOriginHere);
}

// The entry travels in the request's size field, as in every library request.
void CZKT09LinkSender::RequestBulk(int port, int unit, int kind, int entry)
{
    (void)m_link.SendUnitLibRequest(port, unit, kind, entry);
}

void CZKT09LinkSender::SendUnitList(int port) { (void)m_link.SendUnitList(port, kModelKP9, kOriginHere); }

// One data byte 0 at (port, 0x15, 0x7F, 0x7F) to the unit's own device number.
void CZKT09LinkSender::SendTransferEnd(int port, int unit)
{
    constexpr std::int32_t kTransferEnd = 0x15 << 16 | 0x7F << 8 | 0x7F;
    (void)m_link.SendUnitPUT1Byte(unit & 0x7F, (port & 1) << 24 | kTransferEnd, 0);
}
