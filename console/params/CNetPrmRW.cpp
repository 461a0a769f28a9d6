/*
 * Maps wireless-LAN block addresses to bytes inside two caller-owned buffers. Parameters up to 10
 * map into the network record and 11 to 20 map into the status record, each through its own
 * layout. The shared descriptor's element count feeds the offset calculation. Each CPrmNetPrmRW
 * adds itself to a static list when constructed and removes itself when destroyed, which lets
 * BindNetworkRecord repoint every store at once. Its writes use kStoreFlags, and every change
 * marks the network notifier before the flags decide whether Forward is called.
 */
#include "console/params/CNetPrmRW.h"

#include "console/params/CPrmNotifier.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmImageDefaults.h"
#include "console/params/PrmRecordLayout.h"

#include <cstring>

namespace {

constexpr int kLastStoredParam = 10;
constexpr int kLastStatusParam = 20;

} // namespace

// --- CNetPrmRW ----------------------------------------------------------------

bool CNetPrmRW::Resolve(prm::Address address, SPrmResolved& resolved)
{
    if (prm::BlockOf(address) != prm::kBlockNet) {
        return false;
    }
    const int param = prm::ParamOf(address);
    const int element = prm::SubIndexOf(address);
    // A negative element or a parameter above 20 is rejected before any descriptor lookup.
    if (param < 0 || param > kLastStatusParam || element < 0) {
        return false;
    }
    // Element -1 asks for the parameter's shared descriptor, whose count is the element count the
    // layout needs.
    const SPrmDesc* shared = prm::NetParamDescriptor(param, -1);
    const SPrmDesc* desc = prm::NetParamDescriptor(param, element);
    if (shared == nullptr || desc == nullptr) {
        return false;
    }
    // For example, parameter 10 resolves into m_record and parameter 11 into m_status; a null
    // buffer fails the lookup.
    const bool stored = param <= kLastStoredParam;
    std::uint8_t* record = stored ? m_record : m_status;
    if (record == nullptr) {
        return false;
    }
    const prm::SPrmRecordLayout& layout = stored ? prm::NetRecordLayout() : prm::NetStatusRecordLayout();
    // A negative offset means the layout has no such field or element.
    const int off = prm::PrmFieldOffset(layout, param, element, shared->count);
    if (off < 0) {
        return false;
    }
    resolved.address = address;
    resolved.member = record + off;
    resolved.desc = desc;
    return true;
}

void CNetPrmRW::LoadImage(const std::uint8_t* record)
{
    if (record == nullptr || m_record == nullptr) {
        return;
    }
    // memmove is used because the source may overlap the bound record.
    std::memmove(m_record, record, prm::kImageNetBlockSize);
    NotifyAll();
}

// --- CPrmNetPrmRW -------------------------------------------------------------

CObjAnchor<CPrmNetPrmRW>& CPrmNetPrmRW::Stores() noexcept
{
    // Constructed on first use, so stores built during static initialisation can still register.
    static CObjAnchor<CPrmNetPrmRW> stores;
    return stores;
}

void CPrmNetPrmRW::BindNetworkRecord(std::uint8_t* record) noexcept
{
    // Only the network record is rebound; each store keeps its status record.
    Stores().ForEach([record](CPrmNetPrmRW& store) { store.BindRecord(record); });
}

CPrmNetPrmRW::CPrmNetPrmRW(std::uint8_t* record, std::uint8_t* status) : CNetPrmRW(record, status)
{
    Stores().Append(this);
}

// Unlinking here keeps BindNetworkRecord from reaching a destroyed store.
CPrmNetPrmRW::~CPrmNetPrmRW() { Stores().Remove(this); }

bool CPrmNetPrmRW::SetClamped(prm::Address address, std::int32_t value)
{
    return SetPrmWithFlags(*this, address, value, kStoreFlags);
}

bool CPrmNetPrmRW::ResetToDefault(prm::Address address) { return ResetPrmWithFlags(*this, address, kStoreFlags); }

void CPrmNetPrmRW::OnChanged(const SPrmResolved& resolved, std::int32_t value)
{
    OnChangedFlags(resolved, value, kStoreFlags);
}

CPrmNotifier* CPrmNetPrmRW::GetNotifier() { return GetNetPrmNotifier(); }

void CPrmNetPrmRW::NotifyAll()
{
    if (CPrmNotifier* notifier = GetNotifier()) {
        // After a whole-section load, every anchor is marked, not just one address.
        notifier->MarkAllChanged();
    }
}

void CPrmNetPrmRW::OnChangedFlags(const SPrmResolved& resolved, std::int32_t value, std::uint32_t flags)
{
    if (CPrmNotifier* notifier = GetNotifier()) {
        notifier->MarkChanged(resolved.address);
    }
    // kStoreFlags includes this bit, so Forward runs on every store write, though here it sends
    // nothing.
    if ((flags & kPrmFlagForward) != 0) {
        Forward(resolved.address, value, flags);
    }
}
