/*
 * A user-parameter store maps user-block addresses onto offsets in an image it does not allocate.
 * Each address's descriptor and offset are cached per thread after the first table search. A write
 * goes through Resolve, a range check and a comparison with the stored value, then OnChangedFlags.
 * OnChangedFlags passes flagged writes to both checkers after storing them and marks the address
 * in the notifier. The temporary store runs the same logic over its own embedded image and reports
 * to a different notifier.
 */
#include "console/params/CUsrPrmRW.h"

#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmPlaceCache.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmRecordLayout.h"

#include <cstring>

CPrmPlaceCache::SPlace CUsrPrmRW::FindPlace(prm::Address address) noexcept
{
    const int param = prm::ParamOf(address);
    const int sub = prm::SubIndexOf(address);
    const SPrmDesc* desc = prm::UserParamDescriptor(param, sub);
    const SPrmDesc* shared = prm::UserParamDescriptor(param, -1);
    // Both the sub-index entry and the shared entry (sub-index -1) must exist, because the shared
    // entry's count feeds the offset computation.
    if (desc == nullptr || shared == nullptr) {
        return {};
    }
    const int off = prm::PrmFieldOffset(prm::UserRecordLayout(), param, sub, shared->count);
    // The whole value must fit inside the 272-byte image, so a field ending past byte 272 is
    // refused like an unknown address.
    if (off < 0 || off + PrmValueWidth(desc) > CUsrPrmRW::kImageSize) {
        return {};
    }
    return {desc, off};
}

namespace {

// The places come from the tables alone, the same for every user store.
thread_local constinit CPrmPlaceCache g_userPlaces;

} // namespace

CUsrPrmRW::CUsrPrmRW(std::uint8_t* image) : m_image(image)
{
    m_checkers[0] = std::make_unique<CPrmCheckerUsrValidValue>(*this);
    m_checkers[1] = std::make_unique<CPrmCheckerUsrAcsPrmtLayer>(*this);
}

CUsrPrmRW::~CUsrPrmRW() = default;

bool CUsrPrmRW::SetClamped(prm::Address address, std::int32_t value)
{
    return SetIfInRange(address, value, kStoreFlags);
}

bool CUsrPrmRW::ResetToDefault(prm::Address address)
{
    return ResetWithFlags(address, kStoreFlags);
}

bool CUsrPrmRW::Resolve(prm::Address address, SPrmResolved& resolved)
{
    if (prm::BlockOf(address) != prm::kBlockUser || m_image == nullptr) {
        return false;
    }
    CPrmPlaceCache::SPlace place;
    // A failed search is cached too, as a place with a null descriptor, so an unknown address is
    // never searched twice on a thread.
    if (!g_userPlaces.Find(address, place)) {
        place = FindPlace(address);
        g_userPlaces.Put(address, place);
    }
    if (place.desc == nullptr) {
        return false;
    }
    resolved.address = address;
    resolved.member = m_image + place.offset;
    resolved.desc = place.desc;
    return true;
}

bool CUsrPrmRW::SetIfInRange(prm::Address address, std::int32_t value, std::uint32_t flags)
{
    SPrmResolved r;
    if (!Resolve(address, r)) {
        return false;
    }
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    GetRangeResolved(r, minimum, maximum);
    if (value < minimum || value > maximum) {
        return false;
    }
    // Writing the value already stored returns true without calling OnChangedFlags, so neither the
    // checkers nor the notifier hear of it.
    if (GetResolved(r) == value) {
        return true;
    }
    SetResolved(r, value);
    OnChangedFlags(r, value, flags);
    return true;
}

bool CUsrPrmRW::ResetWithFlags(prm::Address address, std::uint32_t flags)
{
    // The user store keeps the base CheckAll (always yes): its checkers only
    // hear of a write after it.
    return ResetPrmWithFlags(*this, address, flags);
}

void CUsrPrmRW::OnChanged(const SPrmResolved& resolved, std::int32_t value)
{
    OnChangedFlags(resolved, value, kStoreFlags);
}

void CUsrPrmRW::OnChangedFlags(const SPrmResolved& resolved, std::int32_t value, std::uint32_t flags)
{
    if ((flags & kPrmFlagCheck) != 0) {
        for (const auto& checker : m_checkers) {
            checker->AfterWrite(resolved.address, value);
        }
    }
    // With no notifier the write stays stored and only the marking is skipped.
    if (CPrmNotifier* notifier = GetNotifier()) {
        notifier->MarkChanged(resolved.address);
    }
}

CPrmNotifier* CUsrPrmRW::GetNotifier() { return GetUserPrmNotifier(); }

void CUsrPrmRW::NotifyAll()
{
    if (CPrmNotifier* notifier = GetNotifier()) {
        notifier->MarkAllChanged();
    }
}

void CUsrPrmRW::LoadImage(const std::uint8_t* image)
{
    if (image == nullptr || m_image == nullptr) {
        return;
    }
    // The whole image is copied in one step and every address is marked changed, rather than
    // comparing fields one by one.
    std::memmove(m_image, image, kImageSize);
    NotifyAll();
}

CTmpUsrPrmRW::CTmpUsrPrmRW() : CUsrPrmRW(nullptr)
{
    // The base constructor runs before m_tmpImage is initialised, so the image is bound here in
    // the body.
    Bind(m_tmpImage.data());
}

CPrmNotifier* CTmpUsrPrmRW::GetNotifier() { return GetTmpUserPrmNotifier(); }
