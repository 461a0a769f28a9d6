/*
 * Maps system-block addresses to bytes in one of two bound records and announces changes through
 * the system notifier. Each address is looked up in the tables once per thread, then served from a
 * per-thread cache. CPrmSysPrmRW adds three checkers, flagged writes and loading a whole record,
 * and enters every instance in a process-wide list, whose head GetSysPrmValue reads. Sending goes
 * through replaceable hooks, and CRemoteSysPrmRW is the kind that uses them.
 */
#include "console/params/CSysPrmRW.h"

#include "console/params/CPrmCheckerDelayTime.h"
#include "console/params/CPrmCheckerMainMute.h"
#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmPlaceCache.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmRecordLayout.h"

#include <cstring>

namespace {

// Parameters below this number live in the first record and the rest in the second: parameter 51
// resolves into m_record, parameter 52 into m_record2.
constexpr int kFirstSecondRecordParam = 52;

} // namespace

CPrmPlaceCache::SPlace CSysPrmRW::FindPlace(prm::Address address) noexcept
{
    const int param = prm::ParamOf(address);
    const int sub = prm::SubIndexOf(address);
    int instances = 1;
    // The entry for (param, sub) also reports how many instances the parameter has, which the
    // offset computation needs.
    const SPrmDesc* desc = prm::SysParamDescriptor(param, sub, &instances);
    if (desc == nullptr) {
        return {};
    }
    const bool first = param < kFirstSecondRecordParam;
    const prm::SPrmRecordLayout& layout = first ? prm::SysRecordLayout() : prm::Sys2RecordLayout();
    const SPrmDesc* shared = prm::SysParamDescriptor(param, -1);
    // When there is an entry shared by all sub-indices (sub -1), its count sizes the field;
    // otherwise the sub-index's own entry does.
    const int count = shared != nullptr ? shared->count : desc->count;
    const int off = prm::PrmFieldOffset(layout, param, sub, count, -1, prm::IndexOf(address), instances);
    // A negative offset means the address lies outside the record layout, so an empty place is
    // returned, as for an unknown parameter.
    if (off < 0) {
        return {};
    }
    return {desc, off};
}

namespace {

// The hooks start as this instance, whose methods do nothing, so GetSysStoreHooks always returns a
// usable object.
CSysStoreHooks g_noHooks;
CSysStoreHooks* g_hooks = &g_noHooks;
CSceneRW* g_checkedSceneStore = nullptr;

// The places come from the tables alone, the same for every system store.
thread_local constinit CPrmPlaceCache g_sysPlaces;

} // namespace

CSysStoreHooks& GetSysStoreHooks() noexcept { return *g_hooks; }

void SetSysStoreHooks(CSysStoreHooks* hooks) noexcept { g_hooks = hooks != nullptr ? hooks : &g_noHooks; }

void SetSysCheckedSceneStore(CSceneRW* store) noexcept { g_checkedSceneStore = store; }

CSceneRW* GetSysCheckedSceneStore() noexcept { return g_checkedSceneStore; }

// --- CSysPrmRW ----------------------------------------------------------------

bool CSysPrmRW::Resolve(prm::Address address, SPrmResolved& resolved)
{
    // Other blocks belong to other stores and are refused here.
    if (prm::BlockOf(address) != prm::kBlockSys) {
        return false;
    }
    const int param = prm::ParamOf(address);
    std::uint8_t* record = param < kFirstSecondRecordParam ? m_record : m_record2;
    // An unbound record fails before the cache is consulted, so nothing is cached for a record
    // that is missing.
    if (record == nullptr) {
        return false;
    }
    CPrmPlaceCache::SPlace place;
    if (!g_sysPlaces.Find(address, place)) {
        place = FindPlace(address);
        // Failed lookups are cached too, as an empty place, so an unknown address is not searched
        // in the tables again.
        g_sysPlaces.Put(address, place);
    }
    if (place.desc == nullptr) {
        return false;
    }
    resolved.address = address;
    resolved.member = record + place.offset;
    resolved.desc = place.desc;
    return true;
}

CPrmNotifier* CSysPrmRW::GetNotifier() { return GetSysPrmNotifier(); }

void CSysPrmRW::OnChanged(const SPrmResolved& resolved, std::int32_t /*value*/)
{
    // Without a notifier the change is stored but not announced.
    if (CPrmNotifier* notifier = GetNotifier()) {
        notifier->MarkChanged(resolved.address);
    }
}

void CSysPrmRW::NotifyAll()
{
    if (CPrmNotifier* notifier = GetNotifier()) {
        notifier->MarkAllChanged();
    }
}

// --- CPrmSysPrmRW -------------------------------------------------------------

CObjAnchor<CPrmSysPrmRW>& CPrmSysPrmRW::Stores() noexcept
{
    // A function-local static exists before the first store's constructor appends to it.
    static CObjAnchor<CPrmSysPrmRW> stores;
    return stores;
}

void CPrmSysPrmRW::BindSystemRecord(std::uint8_t* record) noexcept
{
    Stores().ForEach([record](CPrmSysPrmRW& store) { store.BindRecord(record); });
}

CPrmSysPrmRW::CPrmSysPrmRW(std::uint8_t* record, std::uint8_t* record2) : CSysPrmRW(record, record2)
{
    // This order is the order in which CheckAll and LoadImage ask the checkers.
    m_checkers[0] = std::make_unique<CPrmCheckerSysMainMute>(*this);
    m_checkers[1] = std::make_unique<CPrmCheckerSysCenterBus>(*this);
    m_checkers[2] = std::make_unique<CPrmCheckerSysDelayUnit>(*this);
    Stores().Append(this);
}

CPrmSysPrmRW::~CPrmSysPrmRW()
{
    Stores().Remove(this);
}

bool CPrmSysPrmRW::SetClamped(prm::Address address, std::int32_t value)
{
    return SetPrmWithFlags(*this, address, value, kStoreFlags);
}

bool CPrmSysPrmRW::ResetToDefault(prm::Address address)
{
    return ResetPrmWithFlags(*this, address, kStoreFlags);
}

void CPrmSysPrmRW::OnChanged(const SPrmResolved& resolved, std::int32_t value)
{
    OnChangedFlags(resolved, value, kStoreFlags);
}

void CPrmSysPrmRW::OnChangedFlags(const SPrmResolved& resolved, std::int32_t value, std::uint32_t flags)
{
    CSysPrmRW::OnChanged(resolved, value);
    // The base SendValue does nothing, so the plain store only announces; CRemoteSysPrmRW passes
    // the value to the hooks with its target.
    if ((flags & kPrmFlagForward) != 0) {
        SendValue(resolved.address, value);
    }
}

bool CPrmSysPrmRW::CheckAll(prm::Address address, std::int32_t value)
{
    bool allowed = true;
    for (const auto& checker : m_checkers) {
        // The checker is called before the && so that an earlier veto cannot skip it: after a veto
        // from checker 0, checkers 1 and 2 still run and may correct their state.
        allowed = checker->Check(address, value) && allowed;
    }
    return allowed;
}

void CPrmSysPrmRW::LoadImage(const std::uint8_t* image)
{
    if (image == nullptr || GetRecord() == nullptr) {
        return;
    }
    // The checkers correct a local copy, so the caller's image is untouched, and the record
    // changes in one copy before NotifyAll.
    std::array<std::uint8_t, kSysImageSize> incoming{};
    std::memcpy(incoming.data(), image, incoming.size());
    for (const auto& checker : m_checkers) {
        (void)checker->BeforeImage(incoming);
    }
    std::memcpy(GetRecord(), incoming.data(), incoming.size());
    NotifyAll();
}

void CRemoteSysPrmRW::SendValue(prm::Address address, std::int32_t value)
{
    GetSysStoreHooks().SendSysParam(m_target, address, value);
}

std::int32_t GetSysPrmValue(int param, int instance, int sub)
{
    // Reads through the first store constructed, or gives 0 when no system store exists.
    CPrmSysPrmRW* store = CPrmSysPrmRW::Stores().Head();
    return store != nullptr ? store->Get(SysPrmAddress(param, instance, sub)) : 0;
}
