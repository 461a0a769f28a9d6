/*
 * Keeps each ZIRA port's table and personal-mixer list in step by turning every change into a
 * packet that runs on the HMI task. The static Post functions pack a unit into the packet's three
 * words, or for a replace copy the records into m_received and pass only the kind. The On handlers
 * unpack those words and apply them to the table, then pass personal-mixer units on to the list.
 * Both ports' managers are function statics over the one memory record, each working in its own
 * port's area.
 */
#include "console/stage/CZiraSplitDevInfoManager.h"

#include "console/lcd/CHMITask.h"

#include <algorithm>
#include <cstring>

namespace {

// A unit travels in the packet's three words: serial; id and position; model and flag.
ViaTaskParam PackUnit(const SZiraSplitDevInfo& entry, bool flag) noexcept
{
    ViaTaskParam param;
    param.word[0] = static_cast<std::intptr_t>(entry.serial);
    // Id fills the low 16 bits and position the high 16, each through uint16 so that -1 becomes
    // 0xFFFF and does not sign-extend over the other half: id 1, position -1 gives 0xFFFF0001.
    param.word[1] = static_cast<std::intptr_t>(static_cast<std::uint16_t>(entry.id)) |
                    static_cast<std::intptr_t>(static_cast<std::uint16_t>(entry.position)) << 16;
    // The flag sits in bit 8, just above the 8-bit model, so model 5 with the flag set travels as
    // 0x105.
    param.word[2] = static_cast<std::intptr_t>(entry.model) | (flag ? 0x100 : 0);
    return param;
}

SZiraSplitDevInfo UnpackUnit(const ViaTaskParam& param, bool& flag) noexcept
{
    SZiraSplitDevInfo entry;
    entry.serial = static_cast<std::uint32_t>(param.word[0]);
    // Casting the 16-bit halves back to int16 turns 0xFFFF into -1 again, so "not present" and
    // "free" survive the trip.
    entry.id = static_cast<std::int16_t>(param.word[1] & 0xFFFF);
    entry.position = static_cast<std::int16_t>((param.word[1] >> 16) & 0xFFFF);
    entry.model = static_cast<std::uint8_t>(param.word[2] & 0xFF);
    flag = (param.word[2] & 0x100) != 0;
    return entry;
}

// The packet names the manager and the handler to call; RunForTask's result is ignored.
void Post(CZiraSplitDevInfoManager& manager, std::int32_t (CZiraSplitDevInfoManager::*member)(ViaTaskParam*),
          const ViaTaskParam& param)
{
    ViaTaskPacket<CZiraSplitDevInfoManager> packet(&manager, member, param);
    (void)RunForTask(GetHMITask(), packet);
}

} // namespace

// The list starts as a plain personal-mixer list over this manager until InstallUnitList hands in
// a derived one.
CZiraSplitDevInfoManager::CZiraSplitDevInfoManager(std::int32_t port, CZiraSplitDevInfoMemory& memory)
    : m_port(port), m_table(memory.PortArea(port)),
      m_unitList(std::make_unique<CZiraSplitUnitInfo>(*this, kPersonalMixerKind))
{
}

CZiraSplitDevInfoManager::~CZiraSplitDevInfoManager() = default;

void CZiraSplitDevInfoManager::InstallUnitList(std::unique_ptr<CZiraSplitUnitInfo> list)
{
    // Null, or a list built over another manager, is ignored and the current list stays.
    if (list != nullptr && &list->GetManager() == this) {
        m_unitList = std::move(list);
    }
}

void CZiraSplitDevInfoManager::PostAddUnit(CZiraSplitDevInfoManager& manager, const SZiraSplitDevInfo& entry,
                                           bool flag)
{
    Post(manager, &CZiraSplitDevInfoManager::OnAddUnit, PackUnit(entry, flag));
}

void CZiraSplitDevInfoManager::PostReplaceUnits(CZiraSplitDevInfoManager& manager, std::int32_t kind,
                                                std::span<const std::uint8_t> wire, std::int32_t count)
{
    // Never more records than the received bytes hold.
    const auto fit = static_cast<std::int32_t>(wire.size() / kZiraSplitDevWireSize);
    // With 30 bytes and count 5, fit is 2 and only 2 records are taken; a negative count takes
    // none.
    const std::size_t n = static_cast<std::size_t>(std::clamp(count, 0, fit));
    manager.m_received.resize(n);
    if (n > 0) {
        // The bytes stay big-endian inside the 12-byte structs; ReplaceUnits decodes each one.
        std::memcpy(manager.m_received.data(), wire.data(), n * kZiraSplitDevWireSize);
    }
    ViaTaskParam param;
    param.word[0] = kind;
    Post(manager, &CZiraSplitDevInfoManager::OnReplaceUnits, param);
}

void CZiraSplitDevInfoManager::PostRemoveKind(CZiraSplitDevInfoManager& manager, std::int32_t kind)
{
    ViaTaskParam param;
    param.word[0] = kind;
    Post(manager, &CZiraSplitDevInfoManager::OnRemoveKind, param);
}

std::int32_t CZiraSplitDevInfoManager::OnAddUnit(ViaTaskParam* param)
{
    bool flag = false;
    const SZiraSplitDevInfo entry = UnpackUnit(*param, flag);
    // The table takes every unit, but only personal-mixer models reach the list.
    m_table.AddUnit(entry);
    if (entry.model == kPersonalMixerKind) {
        m_unitList->OnUnitAdded(entry, flag);
    }
    return 0;
}

std::int32_t CZiraSplitDevInfoManager::OnReplaceUnits(ViaTaskParam* param)
{
    // The records are moved out so that the next PostReplaceUnits starts from an empty vector.
    const std::vector<SZiraSplitDevInfo> received = std::move(m_received);
    m_received.clear();
    // Records received for any other kind are dropped.
    if (param->word[0] == kPersonalMixerKind) {
        m_unitList->ReplaceUnits(received);
    }
    return 0;
}

std::int32_t CZiraSplitDevInfoManager::OnRemoveKind(ViaTaskParam* param)
{
    (void)m_table.RemoveKind(static_cast<std::uint8_t>(param->word[0]));
    return 0;
}

CZiraSplitDevInfoManager& GetZiraSplitDevManager(std::int32_t port)
{
    // Both managers share the one memory record; each takes its own port's area.
    static CZiraSplitDevInfoManager portA(0, GetZiraSplitDevInfoMemory());
    static CZiraSplitDevInfoManager portB(1, GetZiraSplitDevInfoMemory());
    return port == 0 ? portA : portB;
}

CZiraPeerDevPrmManager& GetZiraPeerDevPrmManager(std::int32_t port)
{
    static CZiraPeerDevPrmManager portA(0);
    static CZiraPeerDevPrmManager portB(1);
    return port == 1 ? portB : portA;
}
