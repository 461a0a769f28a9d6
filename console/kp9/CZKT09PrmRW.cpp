/*
 * Implements the parameter stores over KP-9 unit images. An address resolves into one image: the
 * single-image view uses its own buffer, and the all-unit stores pick the slot from the address's
 * port and unit. Whole-image and part writes copy in and then call the matching On*Changed hook.
 * The remote store refreshes the selected unit's mirror and marks the notifier. The current store
 * also forwards to the sender registered with SetZKT09LinkSends, and sends nothing while none is
 * registered.
 */
#include "console/kp9/CZKT09PrmRW.h"

#include "console/kp9/CTargetZKT09.h"
#include "console/kp9/CZKT09LinkSends.h"
#include "console/kp9/ZKT09Image.h"
#include "console/params/CPrmNotifier.h"

#include <cstring>

using namespace zkt09;

namespace {
// Null until SetZKT09LinkSends is called; every send of the current store checks it first.
CZKT09LinkSends* g_sends = nullptr;
} // namespace

void SetZKT09LinkSends(CZKT09LinkSends* sends) noexcept { g_sends = sends; }
CZKT09LinkSends* GetZKT09LinkSends() noexcept { return g_sends; }

bool CZKT09PrmRW::Resolve(prm::Address address, SPrmResolved& resolved)
{
    return ResolveZKT09(m_image, address, resolved);
}

bool CEveryZKT09PrmRW::Resolve(prm::Address address, SPrmResolved& resolved)
{
    // A port or unit out of range gives no image, so the address does not resolve.
    std::uint8_t* image = GetUnitImage(PortOf(address), UnitOf(address));
    return image != nullptr && ResolveZKT09(image, address, resolved);
}

void CEveryZKT09PrmRW::OnChanged(const SPrmResolved& resolved, std::int32_t value) { SendValue(resolved.address, value); }

std::uint8_t* CZKT09UnitImages::Get(int slot)
{
    // Out-of-range slots, negative ones included, return null before anything is allocated.
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_slots.size()) return nullptr;
    std::unique_ptr<std::uint8_t[]>& image = m_slots[static_cast<std::size_t>(slot)];
    if (image == nullptr) {
        // Made on first request and filled with the default image, so no reader sees uninitialised
        // bytes.
        image = std::make_unique<std::uint8_t[]>(kImageSize);
        (void)InitZKT09UnitImage(image.get(), kModeDefault, nullptr);
    }
    return image.get();
}

bool CZKT09UnitImages::IsMade(int slot) const noexcept
{
    return slot >= 0 && static_cast<std::size_t>(slot) < m_slots.size() &&
           m_slots[static_cast<std::size_t>(slot)] != nullptr;
}

std::uint8_t* CEveryZKT09PrmRW::GetUnitImage(int port, int unit) const noexcept
{
    if (!IsUnit(port, unit)) return nullptr;
    // With 128 units per port, port 1 unit 5 is slot 5 + 1 * 128 = 133.
    return m_images.Get(unit + port * m_units);
}

bool CEveryZKT09PrmRW::CopyUnitImage(int port, int unit, std::uint8_t* out) const
{
    const std::uint8_t* image = GetUnitImage(port, unit);
    if (image == nullptr) return false;
    std::memcpy(out, image, kImageSize);
    return true;
}

bool CEveryZKT09PrmRW::CopyMixPart(int port, int unit, std::uint8_t* out) const
{
    const std::uint8_t* image = GetUnitImage(port, unit);
    if (image == nullptr) return false;
    std::memcpy(out, image, kMixPartSize);
    return true;
}

bool CEveryZKT09PrmRW::CopySystemPart(int port, int unit, std::uint8_t* out) const
{
    const std::uint8_t* image = GetUnitImage(port, unit);
    if (image == nullptr) return false;
    // The system part starts right after the mix part, kMixPartSize bytes into the image.
    std::memcpy(out, image + kMixPartSize, kSystemPartSize);
    return true;
}

bool CEveryZKT09PrmRW::SetUnitImage(int port, int unit, const std::uint8_t* in)
{
    std::uint8_t* image = GetUnitImage(port, unit);
    if (image == nullptr) return false;
    // memmove copes with a source that overlaps the slot's own image.
    std::memmove(image, in, kImageSize);
    OnImageChanged(port, unit);
    return true;
}

bool CEveryZKT09PrmRW::SetMixPart(int port, int unit, const std::uint8_t* in)
{
    std::uint8_t* image = GetUnitImage(port, unit);
    if (image == nullptr) return false;
    std::memmove(image, in, kMixPartSize);
    OnMixPartChanged(port, unit);
    return true;
}

bool CEveryZKT09PrmRW::SetSystemPart(int port, int unit, const std::uint8_t* in)
{
    std::uint8_t* image = GetUnitImage(port, unit);
    if (image == nullptr) return false;
    std::memmove(image + kMixPartSize, in, kSystemPartSize);
    OnSystemPartChanged(port, unit);
    return true;
}

bool CEveryZKT09PrmRW::CopyMirrorList(int dstPort, int dstUnit, int srcPort, int srcUnit)
{
    std::uint8_t* dst = GetUnitImage(dstPort, dstUnit);
    const std::uint8_t* src = GetUnitImage(srcPort, srcUnit);
    if (dst == nullptr || src == nullptr) return false;
    // Both images must exist before anything is written; the change hook then runs for the
    // destination only.
    CopyZKT09MirrorList(dst, src);
    OnImageChanged(dstPort, dstUnit);
    return true;
}

// ---- the store of values from the console ---------------------------------------------

bool CRemoteZKT09PrmRW::IsSelected(int port, int unit) const noexcept
{
    return m_selection != nullptr && m_selection->GetPort() == port && m_selection->GetUnit() == unit;
}

void CRemoteZKT09PrmRW::MarkAll()
{
    if (m_notifier != nullptr) m_notifier->MarkAllChanged();
}

void CRemoteZKT09PrmRW::RefreshMirror(int port, int unit)
{
    if (m_mirror == nullptr) return;
    // A negative port or unit resets the mirror; a valid unit that is not the selected one leaves
    // the mirror untouched.
    if (port < 0 || unit < 0) {
        (void)InitZKT09UnitImage(m_mirror, kModeDefault, nullptr);
    } else if (IsSelected(port, unit)) {
        (void)CopyUnitImage(port, unit, m_mirror);
    }
}

void CRemoteZKT09PrmRW::OnChanged(const SPrmResolved& resolved, std::int32_t value)
{
    if (m_mirror != nullptr && IsSelected(PortOf(resolved.address), UnitOf(resolved.address))) {
        // A temporary view over the mirror applies the same clamped value, so the mirror keeps
        // matching the selected unit's image.
        CZKT09PrmRW mirror(m_mirror);
        (void)mirror.SetClamped(resolved.address, value);
    }
    if (m_notifier != nullptr) m_notifier->MarkChanged(resolved.address);
    SendValue(resolved.address, value);
}

void CRemoteZKT09PrmRW::OnImageChanged(int port, int unit)
{
    RefreshMirror(port, unit);
    MarkAll();
    SendImage(port, unit);
}

void CRemoteZKT09PrmRW::OnMixPartChanged(int port, int unit)
{
    RefreshMirror(port, unit);
    MarkAll();
    SendMixPart(port, unit);
}

void CRemoteZKT09PrmRW::OnSystemPartChanged(int port, int unit)
{
    // Unlike the whole-image and mix-part hooks, this one does not refresh the mirror; it only
    // marks listeners and sends the part.
    MarkAll();
    SendSystemPart(port, unit);
}

// ---- the current store -----------------------------------------------------------------

void CCurZKT09PrmRW::SendValue(prm::Address address, std::int32_t value)
{
    if (g_sends != nullptr) g_sends->SendValue(address, value);
}

void CCurZKT09PrmRW::SendImage(int port, int unit)
{
    // Each bulk send passes m_device, which stays -1, as its device.
    if (g_sends != nullptr) g_sends->SendBulk(port, unit, CZKT09LinkSends::kBulkImage, 0, m_device);
}

void CCurZKT09PrmRW::SendMixPart(int port, int unit)
{
    if (g_sends != nullptr) g_sends->SendBulk(port, unit, CZKT09LinkSends::kBulkMixPart, 0, m_device);
}

void CCurZKT09PrmRW::SendSystemPart(int port, int unit)
{
    if (g_sends != nullptr) g_sends->SendBulk(port, unit, CZKT09LinkSends::kBulkSystemPart, 0, m_device);
}
