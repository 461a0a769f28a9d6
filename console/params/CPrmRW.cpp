/*
 * Implements the store interface on top of hooks: Resolve finds a parameter, and GetResolved,
 * SetResolved, GetDefaultResolved and GetRangeResolved work on the result. Every public operation
 * resolves first and answers 0 or false when that fails, which is all the base store ever does. A
 * write that leaves the value unchanged returns success without storing or calling a change hook.
 * The process-wide store pointers fall back to the null store and are cleared by a store's
 * destructor.
 */
#include "console/params/CPrmRW.h"

#include <initializer_list>

namespace {

CPrmRW* g_currentStore = nullptr;
CPrmRW* g_sysStore = nullptr;
CPrmRW* g_userStore = nullptr;
CPrmRW* g_netStore = nullptr;

// The value moved into [minimum, maximum].
std::int32_t ClampToRange(std::int32_t value, std::int32_t minimum, std::int32_t maximum) noexcept
{
    // Example: a range of 0 to 100 maps 150 to 100, -5 to 0 and 42 to 42.
    return value < minimum ? minimum : (value < maximum ? value : maximum);
}

} // namespace

CPrmRW::~CPrmRW()
{
    // A store that goes away must not stay current.
    // A destroyed store is no longer found through any reference.
    for (CPrmRW** ref : {&g_currentStore, &g_sysStore, &g_userStore, &g_netStore}) {
        if (*ref == this) {
            *ref = nullptr;
        }
    }
}

std::int32_t CPrmRW::Get(prm::Address address)
{
    SPrmResolved r;
    return Resolve(address, r) ? GetResolved(r) : 0;
}

std::int32_t CPrmRW::GetDefault(prm::Address address)
{
    SPrmResolved r;
    if (!Resolve(address, r)) {
        return 0;
    }
    std::int32_t mn = 0;
    std::int32_t mx = 0;
    // A range of 0 to 0, as the base gives, turns any default into 0.
    GetRangeResolved(r, mn, mx);
    const std::int32_t def = GetDefaultResolved(r);
    return ClampToRange(def, mn, mx);
}

bool CPrmRW::SetClamped(prm::Address address, std::int32_t value)
{
    SPrmResolved r;
    if (!Resolve(address, r)) {
        return false;
    }
    const std::int32_t current = GetResolved(r);
    std::int32_t mn = 0;
    std::int32_t mx = 0;
    GetRangeResolved(r, mn, mx);
    const std::int32_t v = ClampToRange(value, mn, mx);
    // An equal clamped value is success with nothing stored, and OnChanged does not run.
    if (v == current) {
        return true;
    }
    SetResolved(r, v);
    OnChanged(r, v);
    return true;
}

bool CPrmRW::ResetToDefault(prm::Address address)
{
    SPrmResolved r;
    if (!Resolve(address, r)) {
        return false;
    }
    // The default is written as it stands, not clamped as GetDefault does.
    const std::int32_t def = GetDefaultResolved(r);
    if (GetResolved(r) == def) {
        return true;
    }
    SetResolved(r, def);
    OnChanged(r, def);
    return true;
}

bool CPrmRW::GetRange(prm::Address address, std::int32_t& minimum, std::int32_t& maximum)
{
    SPrmResolved r;
    if (!Resolve(address, r)) {
        return false;
    }
    GetRangeResolved(r, minimum, maximum);
    return true;
}

bool CPrmRW::Resolve(prm::Address /*address*/, SPrmResolved& /*resolved*/) { return false; }
std::int32_t CPrmRW::GetResolved(const SPrmResolved& /*resolved*/) { return 0; }
std::int32_t CPrmRW::GetDefaultResolved(const SPrmResolved& /*resolved*/) { return 0; }
bool CPrmRW::SetResolved(const SPrmResolved& /*resolved*/, std::int32_t /*value*/) { return false; }

void CPrmRW::GetRangeResolved(const SPrmResolved& /*resolved*/, std::int32_t& minimum, std::int32_t& maximum)
{
    minimum = 0;
    maximum = 0;
}

void CPrmRW::OnChanged(const SPrmResolved& /*resolved*/, std::int32_t /*value*/) {}

std::int32_t CPrmRecordRW::GetResolved(const SPrmResolved& resolved)
{
    return GetTypedValue(resolved.desc, resolved.member);
}

std::int32_t CPrmRecordRW::GetDefaultResolved(const SPrmResolved& resolved)
{
    // Without a descriptor the default is 0 and the range is the base one, 0 to 0.
    return resolved.desc != nullptr ? resolved.desc->defaultValue : 0;
}

bool CPrmRecordRW::SetResolved(const SPrmResolved& resolved, std::int32_t value)
{
    SetTypedValue(resolved.desc, resolved.member, value);
    return true;
}

void CPrmRecordRW::GetRangeResolved(const SPrmResolved& resolved, std::int32_t& minimum, std::int32_t& maximum)
{
    if (resolved.desc == nullptr) {
        CPrmRW::GetRangeResolved(resolved, minimum, maximum);
        return;
    }
    minimum = resolved.desc->minimum;
    maximum = resolved.desc->maximum;
}

bool CPrmFlagRW::CheckAll(prm::Address /*address*/, std::int32_t /*value*/) { return true; }

void CPrmFlagRW::OnChangedFlags(const SPrmResolved& resolved, std::int32_t value, std::uint32_t /*flags*/)
{
    OnChanged(resolved, value);
}

bool SetPrmWithFlags(CPrmFlagRW& store, prm::Address address, std::int32_t value, std::uint32_t flags)
{
    SPrmResolved r;
    if (!store.Resolve(address, r)) {
        return false;
    }
    const std::int32_t current = store.GetResolved(r);
    std::int32_t mn = 0;
    std::int32_t mx = 0;
    store.GetRangeResolved(r, mn, mx);
    std::int32_t v = value;
    // Example with range 0 to 100 and value 120: flag 8 stores 100; without it the write fails
    // with nothing stored.
    if ((flags & kPrmFlagClamp) != 0) {
        v = ClampToRange(value, mn, mx);
    } else if (value < mn || value > mx) {
        return false;
    }
    // Reached before CheckAll, so an unchanged value is never put to the checkers and never
    // reaches OnChangedFlags.
    if (v == current) {
        return true;
    }
    // CheckAll receives the address and the final, possibly clamped, value.
    if ((flags & kPrmFlagCheck) != 0 && !store.CheckAll(address, v)) {
        return false;
    }
    store.SetResolved(r, v);
    // The flags go on unchanged, so forwarding (flag 4) is left to the store's hook.
    store.OnChangedFlags(r, v, flags);
    return true;
}

bool ResetPrmWithFlags(CPrmFlagRW& store, prm::Address address, std::uint32_t flags)
{
    SPrmResolved r;
    if (!store.Resolve(address, r)) {
        return false;
    }
    // No range test here: the default is stored even when outside the range.
    const std::int32_t def = store.GetDefaultResolved(r);
    if (store.GetResolved(r) == def) {
        return true;
    }
    if ((flags & kPrmFlagCheck) != 0 && !store.CheckAll(address, def)) {
        return false;
    }
    store.SetResolved(r, def);
    store.OnChangedFlags(r, def, flags);
    return true;
}

CPrmRW& GetNullPrmRW() noexcept
{
    // A function-local static, built on first use, so it exists whenever a getter falls back to
    // it.
    static CPrmRW nullStore;
    return nullStore;
}

// Never an invalid reference: an unset pointer yields the null store.
CPrmRW& GetCurrentPrmRW() noexcept { return g_currentStore != nullptr ? *g_currentStore : GetNullPrmRW(); }

// The store is not owned; its destructor clears this pointer if it is still set.
void SetCurrentPrmRW(CPrmRW* store) noexcept { g_currentStore = store; }

CPrmRW& GetSysPrmRW() noexcept { return g_sysStore != nullptr ? *g_sysStore : GetNullPrmRW(); }
void SetSysPrmRW(CPrmRW* store) noexcept { g_sysStore = store; }
CPrmRW& GetUsrPrmRW() noexcept { return g_userStore != nullptr ? *g_userStore : GetNullPrmRW(); }
void SetUsrPrmRW(CPrmRW* store) noexcept { g_userStore = store; }
CPrmRW& GetNetPrmRW() noexcept { return g_netStore != nullptr ? *g_netStore : GetNullPrmRW(); }
void SetNetPrmRW(CPrmRW* store) noexcept { g_netStore = store; }
