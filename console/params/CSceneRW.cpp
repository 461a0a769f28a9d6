/*
 * Parameter stores over the mix scene image and its extras record. An address is resolved to a
 * member pointer through layout tables and a thread-local place cache; writes are judged by a
 * fixed set of checkers, and whole images or single racks are loaded after the checkers have seen
 * them. CDspSceneRW adds change notification, forwarding through the store hooks and the
 * whole-scene gate, solo handling and a registry of live stores that CProjPrm rebinds together.
 * CCurSceneRW turns refused gate and compressor switches into notices, and CRs232cSceneRW writes
 * without clamping.
 */
#include "console/params/CSceneRW.h"

#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmPlaceCache.h"
#include "console/params/CPrmSoloManager.h"
#include "console/params/CPrmUnitTypeInfo.h"
#include "console/params/CScenePrmCheckNotifier.h"
#include "console/params/CWholeSceneSendGate.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmNumbers.h"
#include "console/params/PrmRecordLayout.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Byte offsets inside an effect or GEQ unit element: the type, the sub-type, and a second sub-type
// used for effect sub-indices from 56 on.
constexpr int kUnitTypeOffset = 12;
constexpr int kUnitAlgoOffset = 14;
constexpr int kFxSecondSubTypeOffset = 126;
constexpr int kFxSecondHalfFirstSub = 56;
// Passed as the algorithm-parameter count, so the field offset is the same whatever the unit's
// type currently declares.
constexpr int kUnitAlgoCapacity = 128;
constexpr int kRackCount = 4;
constexpr int kLibKindFxRack = 66;
constexpr int kLibKindGeqRack = 68;
constexpr int kDspCmdFxRack = 1;
constexpr int kDspCmdGeqRack = 2;
constexpr std::uint32_t kRackGroupFlags = kPrmFlagClamp | kPrmFlagUnused | kPrmFlagCheck; // 11: no forwarding

CSceneStoreHooks g_noHooks;
// Points at the default object until hooks are set, so GetSceneStoreHooks always has an object to
// return.
CSceneStoreHooks* g_hooks = &g_noHooks;

// memcpy reads the 16-bit field whatever its alignment, in host byte order.
std::int16_t ReadS16(const std::uint8_t* p) noexcept
{
    std::int16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

// Yields an empty place, meaning a null descriptor, for an unknown block, a negative parameter, no
// descriptor, or a field that would end past the element's record size.
CPrmPlaceCache::SPlace CSceneRW::FindPlace(int block, int param, int sub, const std::uint8_t* element) noexcept
{
    const prm::SPrmRecordLayout* layout = prm::SceneBlockLayout(block);
    if (layout == nullptr || param < 0) {
        return {};
    }
    const SPrmDesc* desc = nullptr;
    int count = 0;
    if (block == prm::kBlockFx || block == prm::kBlockGeq) {
        // The algorithm parameters are described by the unit's type (and, for
        // type 12, a sub-type held among the parameters themselves).
        const int type = ReadS16(element + kUnitTypeOffset);
        int subType = ReadS16(element + kUnitAlgoOffset);
        // For effects, sub-indices 56 and up take their sub-type from the second field, so each
        // half of a unit is described separately.
        if (block == prm::kBlockFx && sub >= kFxSecondHalfFirstSub) {
            subType = ReadS16(element + kFxSecondSubTypeOffset);
        }
        desc = block == prm::kBlockFx ? prm::FxUnitParamDescriptor(param, sub, type, subType)
                                      : prm::GeqUnitParamDescriptor(param, sub, type, subType);
        count = param == prm::kUnitAlgo ? kUnitAlgoCapacity : (desc != nullptr ? desc->count : 0);
    } else {
        desc = prm::GetBlockPrmDesc(block, param, sub);
        count = desc != nullptr ? desc->count : 0;
    }
    if (desc == nullptr) {
        return {};
    }
    const bool isPort = block == prm::kBlockInPort || block == prm::kBlockOutPort;
    // Port layouts vary with the element's kind tag; every other block passes -1.
    const int kind = isPort ? prm::PortElementKind(element) : -1;
    const int offset = prm::PrmFieldOffset(*layout, param, sub, count, kind);
    // A field that would end past the element's record size is treated as having no place.
    if (offset < 0 || offset + PrmValueWidth(desc) > layout->size) {
        return {};
    }
    return {desc, offset};
}

namespace {

// The places come from the tables alone, the same for every scene store: one
// cache serves them all, the short-lived stores that checkers build over an
// incoming image too. Stores belong to the thread that made them; each
// thread keeps its own cache.
thread_local constinit CPrmPlaceCache g_scenePlaces;

} // namespace

CSceneStoreHooks& GetSceneStoreHooks() noexcept { return *g_hooks; }

void SetSceneStoreHooks(CSceneStoreHooks* hooks) noexcept { g_hooks = hooks != nullptr ? hooks : &g_noHooks; }

// ---- CSceneRW ----------------------------------------------------------------

CSceneRW::CSceneRW(prm::MixSceneSpan image, std::uint8_t* extras, const SceneCheckerFactory& checkers)
    : m_image(image.data()), m_extras(extras)
{
    const auto makers = SceneCheckerMakers();
    for (int n = 0; n < kSceneCheckerCount; ++n) {
        std::unique_ptr<CScenePrmChecker> c = checkers ? checkers(n, *this) : nullptr;
        if (c == nullptr) {
            c = makers[static_cast<std::size_t>(n)](*this);
        }
        m_checkers[static_cast<std::size_t>(n)] = std::move(c);
    }
    // Building a store does not make it current: temporary stores over a
    // scratch image must never become what screens read.
}

CSceneRW::~CSceneRW() = default;

void CSceneRW::Bind(prm::MixSceneSpan image, std::uint8_t* extras) noexcept
{
    m_image = image.data();
    m_extras = extras;
}

bool CSceneRW::SetClamped(prm::Address address, std::int32_t value)
{
    return SetPrmWithFlags(*this, address, value, kPrmFlagsAll);
}

bool CSceneRW::ResetToDefault(prm::Address address) { return ResetPrmWithFlags(*this, address, kPrmFlagsAll); }

void CSceneRW::OnChanged(const SPrmResolved& resolved, std::int32_t value)
{
    OnChangedFlags(resolved, value, kPrmFlagsAll);
}

// Monitor data and the extras' in-port element live in the extras record and are null when there
// is none. Blocks that ignore the index always map to element 0; other indices outside 0 to
// count-1 give null.
std::uint8_t* CSceneRW::GetElement(int block, int index) const noexcept
{
    if (block == prm::kBlockMonitor) {
        return m_extras != nullptr ? m_extras + prm::kExtrasMonitorOffset : nullptr;
    }
    if (block == prm::kBlockInPort && index == prm::kExtrasInPortIndex) {
        return m_extras != nullptr ? m_extras + prm::kExtrasInPortOffset : nullptr;
    }
    const prm::SMixSceneBlock* b = prm::FindMixSceneBlock(block);
    if (b == nullptr || m_image == nullptr) {
        return nullptr;
    }
    if (b->indexIgnored) {
        index = 0;
    } else if (index < 0 || index >= b->count) {
        return nullptr;
    }
    return m_image + b->offset + index * b->size;
}

bool CSceneRW::Resolve(prm::Address address, SPrmResolved& resolved)
{
    const int block = prm::BlockOf(address);
    // Only blocks 1 to 0x13 are resolved here; anything else fails before any lookup.
    if (block <= 0 || block >= 0x14) {
        return false;
    }
    std::uint8_t* element = GetElement(block, prm::IndexOf(address));
    if (element == nullptr) {
        return false;
    }
    const int param = prm::ParamOf(address);
    CPrmPlaceCache::SPlace place;
    if (param == prm::kUnitAlgo && (block == prm::kBlockFx || block == prm::kBlockGeq)) {
        // Described by the unit's type held in the element: found each time.
        place = FindPlace(block, param, prm::SubIndexOf(address), element);
    } else {
        // The place depends on the block, parameter and sub-index, and for
        // the ports on the kind tag of the element, which takes the index's
        // byte in the key.
        const bool isPort = block == prm::kBlockInPort || block == prm::kBlockOutPort;
        // Clearing bits 16 to 23 lets every element of a block share one cache entry; for ports
        // the element's kind tag fills those bits, so each kind is cached separately.
        const std::uint32_t key =
            (address & 0xFF00FFFFu) | (isPort ? static_cast<std::uint32_t>(prm::PortElementKind(element)) << 16 : 0u);
        if (!g_scenePlaces.Find(key, place)) {
            place = FindPlace(block, param, prm::SubIndexOf(address), element);
            // Failed lookups are cached too, so an address with no place fails without searching
            // the tables again.
            g_scenePlaces.Put(key, place);
        }
    }
    if (place.desc == nullptr) {
        return false;
    }
    resolved.address = address;
    resolved.member = element + place.offset;
    resolved.desc = place.desc;
    return true;
}

bool CSceneRW::CheckAll(prm::Address address, std::int32_t value)
{
    // If the link checker refuses, no other checker sees the write.
    if (!m_checkers[kSceneCheckerLink]->Check(address, value)) {
        return false;
    }
    bool ok = true;
    // Every remaining checker is asked even after one refuses, so each records its own refusal
    // counts and reasons for the same write.
    for (std::size_t n = kSceneCheckerLink + 1; n < m_checkers.size(); ++n) {
        if (!m_checkers[n]->Check(address, value)) {
            ok = false;
        }
    }
    return ok;
}

void CSceneRW::OnChangedFlags(const SPrmResolved& resolved, std::int32_t value, std::uint32_t flags)
{
    // Without the check flag no checker is told of the write; rack refreshes with flags 0 rely on
    // this.
    if ((flags & kPrmFlagCheck) == 0) {
        return;
    }
    for (const auto& c : m_checkers) {
        c->AfterWrite(resolved.address, value);
    }
}

void CSceneRW::LoadImage(prm::MixSceneSpan image)
{
    // Checkers see the incoming image before it replaces the live one, and their verdicts are not
    // used to stop the load.
    for (const auto& c : m_checkers) {
        (void)c->BeforeImage(image);
    }
    // Loading the store's own buffer skips the copy but still runs the solo refresh and load
    // notification.
    if (image.data() != m_image) {
        std::memmove(m_image, image.data(), image.size());
    }
    RefreshSoloAfterImage();
    // Runs after the solo refresh, so whatever OnImageLoaded triggers sees the refreshed solo
    // state.
    OnImageLoaded();
}

void CSceneRW::LoadImageAndReport(prm::MixSceneSpan image)
{
    LoadImage(image);
    CScenePrmCheckNotifier* notice = GetScenePrmCheckNotifier();
    // Only the gate and compressor checkers are reported, always as reason 3, which gives the "at
    // some channels" wording.
    for (int n = 0; n < kSceneCheckerCount; ++n) {
        const int refused = m_checkers[static_cast<std::size_t>(n)]->GetRefusedCount();
        if (refused == 0 || notice == nullptr) {
            continue;
        }
        if (n == kSceneCheckerChGateSw) {
            notice->Post(CScenePrmCheckNotifier::kKindGate, CScenePrmCheckNotifier::kReasonImage);
        } else if (n == kSceneCheckerChCompSw) {
            notice->Post(CScenePrmCheckNotifier::kKindComp, CScenePrmCheckNotifier::kReasonImage);
        }
    }
}

bool CSceneRW::LoadRackImage(int block, int rack, std::span<const std::uint8_t, kRackSettingsSize> settings)
{
    // GetElement already rejects out-of-range racks; the explicit range check also keeps the index
    // within the four racks.
    std::uint8_t* live = GetElement(block, rack);
    if (rack < 0 || rack >= kRackCount || live == nullptr) {
        return false;
    }
    // Checkers judge a whole-scene copy with only this rack replaced, so the live image stays
    // untouched while they run.
    std::vector<std::uint8_t> copy(m_image, m_image + prm::kMixSceneSize);
    const std::ptrdiff_t at = live - m_image;
    std::copy(settings.begin(), settings.end(), copy.begin() + at);
    const prm::MixSceneSpan view(copy.data(), prm::kMixSceneSize);
    for (const auto& c : m_checkers) {
        (void)c->BeforeImage(view);
    }
    // The rack is copied from the checked copy, not from settings, so what the checkers left there
    // is what goes live.
    std::copy_n(copy.begin() + at, kRackSettingsSize, live);
    if (block == prm::kBlockFx) {
        // Type -1 makes the refresh read the unit's type from the freshly loaded bytes.
        RefreshFxRack(rack, -1);
    } else {
        RefreshGeqRack(rack, -1);
    }
    return true;
}

bool CSceneRW::LoadFxRackImage(int rack, std::span<const std::uint8_t, kRackSettingsSize> settings)
{
    return LoadRackImage(prm::kBlockFx, rack, settings);
}

bool CSceneRW::LoadGeqRackImage(int rack, std::span<const std::uint8_t, kRackSettingsSize> settings)
{
    return LoadRackImage(prm::kBlockGeq, rack, settings);
}

void CSceneRW::LoadMonitorRecord(prm::SceneExtrasSpan record)
{
    if (m_extras == nullptr) {
        return;
    }
    const prm::SPrmRecordLayout& monitor = *prm::SceneBlockLayout(prm::kBlockMonitor);
    const prm::SPrmRecordLayout& port = *prm::SceneBlockLayout(prm::kBlockInPort);
    std::uint8_t* mon = record.data() + prm::kExtrasMonitorOffset;
    std::uint8_t* mic = record.data() + prm::kExtrasInPortOffset;

    const SPrmDesc* dimmer = prm::MonitorParamDescriptor(prm::kMonitorDimmerOn, 0);
    // The incoming record's dimmer-on field is overwritten with the store's current dimmer-on
    // value, so loading a record never changes the dimmer.
    SetTypedValue(dimmer, mon + prm::PrmFieldOffset(monitor, prm::kMonitorDimmerOn, 0, 1), Get(prm::MakeAddress(9, 0, 0, prm::kMonitorDimmerOn)));
    for (const auto& c : m_checkers) {
        (void)c->BeforeExtras(record);
    }
    // Monitor parameters 1 to 15, every sub-index, go through SetClamped, so each is clamped,
    // checked and notified like a user write; fields without a place are skipped.
    for (int param = 1; param <= 15; ++param) {
        const SPrmDesc* d = prm::MonitorParamDescriptor(param, 0);
        for (int sub = 0; d != nullptr && sub < d->count; ++sub) {
            const int at = prm::PrmFieldOffset(monitor, param, sub, d->count);
            if (at >= 0) {
                (void)SetClamped(prm::MakeAddress(prm::kBlockMonitor, 0, sub, param), GetTypedValue(d, mon + at));
            }
        }
    }
    // The port layout follows the kind tag held in the incoming record's in-port element.
    const int kind = prm::PortElementKind(mic);
    // Only input-port parameters 14 to 16 are taken from the record.
    for (int param = 14; param <= 16; ++param) {
        const SPrmDesc* d = prm::InputPortParamDescriptor(param, 0);
        const int at = d != nullptr ? prm::PrmFieldOffset(port, param, 0, d->count, kind) : -1;
        if (at >= 0) {
            (void)SetClamped(prm::MakeAddress(prm::kBlockInPort, prm::kExtrasInPortIndex, 0, param),
                             GetTypedValue(d, mic + at));
        }
    }
}

void CSceneRW::RefreshRack(int block, int rack, int type)
{
    if (rack < 0 || rack >= kRackCount) {
        return;
    }
    SPrmResolved r;
    // With no type given, parameters 0 and 1 of the rack are announced with checking but without
    // forwarding, and the type is taken from parameter 1's value.
    if (type < 0) {
        for (int param = 0; param <= 1; ++param) {
            const SPrmDesc* desc = prm::GetBlockPrmDesc(block, param, 0);
            const int count = desc != nullptr ? desc->count : 0;
            for (int sub = 0; sub < count; ++sub) {
                if (Resolve(prm::MakeAddress(block, rack, sub, param), r)) {
                    const std::int32_t v = GetResolved(r);
                    OnChangedFlags(r, v, kRackGroupFlags);
                    if (param == 1) {
                        type = v;
                    }
                }
            }
        }
        // If parameter 1 could not be resolved, the type stays unknown and no algorithm parameters
        // are announced.
        if (type < 0) {
            return;
        }
    }
    const CPrmUnitTypeInfo& info = GetPrmUnitTypeInfo();
    // The count comes from the installed type information; with the base, effect type 1 announces
    // 33 parameters.
    const int count = block == prm::kBlockFx ? info.FxTypeParamCount(type) : info.GeqTypeParamCount(type);
    for (int n = 0; n < count; ++n) {
        if (Resolve(prm::MakeAddress(block, rack, n, prm::kUnitAlgo), r)) {
            // Flags 0 means no checker runs; in a DSP store the value is still marked modified and
            // notified, but not forwarded.
            OnChangedFlags(r, GetResolved(r), 0);
        }
    }
}

void CSceneRW::RefreshFxRack(int rack, int type) { RefreshRack(prm::kBlockFx, rack, type); }

void CSceneRW::RefreshGeqRack(int rack, int type) { RefreshRack(prm::kBlockGeq, rack, type); }

// ---- CDspSceneRW ---------------------------------------------------------------

CDspSceneRW::CDspSceneRW(prm::MixSceneSpan image, std::uint8_t* extras, CPrmNotifier* notifier,
                         const SceneCheckerFactory& checkers)
    : CSceneRW(image, extras, checkers), m_notifier(notifier), m_solo(std::make_unique<CPrmSoloManager>(*this))
{
    // Every DSP store registers itself on construction and leaves the registry in its destructor,
    // so RebindLiveStores reaches exactly the stores alive at that moment.
    LiveStores().Append(this);
}

void CDspSceneRW::RefreshSoloAfterImage() { m_solo->RefreshAfterImage(); }

CDspSceneRW::~CDspSceneRW() { LiveStores().Remove(this); }

CObjAnchor<CDspSceneRW>& CDspSceneRW::LiveStores() noexcept
{
    // A function-local static exists before the first store registers, whatever the order of
    // static initialisation.
    static CObjAnchor<CDspSceneRW> stores;
    return stores;
}

void CDspSceneRW::RebindLiveStores(prm::MixSceneSpan image, std::uint8_t* extras) noexcept
{
    CObjAnchor<CDspSceneRW>& stores = LiveStores();
    for (CDspSceneRW* s = stores.First(); s != nullptr; s = stores.Next()) {
        s->Bind(image, extras);
    }
}

CPrmNotifier* CDspSceneRW::GetNotifier() const noexcept
{
    // A store built without its own notifier uses the process-wide scene notifier, which may also
    // be null.
    return m_notifier != nullptr ? m_notifier : GetScenePrmNotifier();
}

void CDspSceneRW::PostDspCmd(int kind, int index)
{
    // The command address packs kind and index: kind 1, rack 2 gives 0x16010200.
    SendCommand(0x16000000u + static_cast<prm::Address>(kind) * 0x10000u + static_cast<prm::Address>(index) * 0x100u);
}

SSceneForwarding CDspSceneRW::Forwarding() const noexcept { return prm::SceneForwardingOf(StoreKind(), ForwardTarget()); }

void CDspSceneRW::RefreshFxRack(int rack, int type)
{
    CSceneRW::RefreshFxRack(rack, type);
    // After the base refresh, the DSP command and the rack transfer are sent only for racks 0 to
    // 3.
    if (rack >= 0 && rack < kRackCount) {
        PostDspCmd(kDspCmdFxRack, rack);
        SendRack(kLibKindFxRack, rack);
    }
}

void CDspSceneRW::RefreshGeqRack(int rack, int type)
{
    CSceneRW::RefreshGeqRack(rack, type);
    if (rack >= 0 && rack < kRackCount) {
        PostDspCmd(kDspCmdGeqRack, rack);
        SendRack(kLibKindGeqRack, rack);
    }
}

void CDspSceneRW::OnImageLoaded()
{
    if (CPrmNotifier* n = GetNotifier()) {
        // A whole image counts as every parameter changed; the console gets one whole-scene
        // request instead of per-value sends.
        n->MarkAllChanged();
    }
    SendAll(ForwardTarget());
}

void CDspSceneRW::OnChangedFlags(const SPrmResolved& resolved, std::int32_t value, std::uint32_t flags)
{
    // Checkers run first. The scene is then always marked modified and notified, whatever the
    // flags; only the forward flag decides whether the value is sent.
    CSceneRW::OnChangedFlags(resolved, value, flags);
    GetSceneStoreHooks().MarkSceneModified(resolved.address);
    if (CPrmNotifier* n = GetNotifier()) {
        n->MarkChanged(resolved.address);
    }
    if ((flags & kPrmFlagForward) != 0) {
        SendValue(resolved.address, value);
    }
}

void CDspSceneRW::SendValueIfForwarding(prm::Address address, std::int32_t value)
{
    // Both the valueIfForwarding setting and the values setting must allow it before anything
    // leaves, because SendValue checks its own setting again.
    if (Forwarding().valueIfForwarding) {
        SendValue(address, value);
    }
}

void CDspSceneRW::SendValue(prm::Address address, std::int32_t value)
{
    if (Forwarding().values) {
        GetSceneStoreHooks().SendConsoleParam(address, value);
    }
}

void CDspSceneRW::SendAll(int target)
{
    // Target 1 is asked before the gate: a kept request would otherwise send
    // the synchronised scene back at the window's end.
    if (prm::SceneForwardingOf(StoreKind(), target).wholeScene) {
        GetWholeSceneSendGate().Request(target);
    }
}

void CDspSceneRW::SendCommand(prm::Address address)
{
    // Commands and racks each follow their own forwarding setting, taken from the store kind and
    // its target.
    if (Forwarding().commands) {
        GetSceneStoreHooks().SendConsoleCommand(address);
    }
}

void CDspSceneRW::SendRack(int libKind, int rack)
{
    if (Forwarding().racks) {
        GetSceneStoreHooks().SendRack(libKind, rack, ForwardTarget());
    }
}

// ---- CCurSceneRW ---------------------------------------------------------------

bool CCurSceneRW::CheckAll(prm::Address address, std::int32_t value)
{
    // Refusal counts are read after every checker has run for this write.
    const bool ok = CSceneRW::CheckAll(address, value);
    CScenePrmCheckNotifier* notice = GetScenePrmCheckNotifier();
    for (int n = 0; n < kSceneCheckerCount; ++n) {
        const CScenePrmChecker& c = GetChecker(n);
        const int refused = c.GetRefusedCount();
        if (refused == 0 || notice == nullptr) {
            continue;
        }
        if (n == kSceneCheckerChGateSw || n == kSceneCheckerChCompSw) {
            const int kind = n == kSceneCheckerChGateSw ? CScenePrmCheckNotifier::kKindGate
                                                         : CScenePrmCheckNotifier::kKindComp;
            // Checker reason 1 stays reason 1 ("turned off"); otherwise two or more refusals give
            // 2 and a single one gives 0, which both show the generic line.
            const int reason = c.GetReason() == 1 ? 1 : (refused >= 2 ? 2 : 0);
            notice->Post(kind, reason);
        }
    }
    return ok;
}

// ---- CRemoteSceneRW and CRs232cSceneRW -------------------------------------------

CRemoteSceneRW::CRemoteSceneRW(prm::MixSceneSpan image, std::uint8_t* extras, int target, CPrmNotifier* notifier,
                               const SceneCheckerFactory& checkers)
    : CDspSceneRW(image, extras, notifier, checkers), m_target(target)
{
}

// Unlike the base SetClamped, which writes with all flags, this leaves out clamping, so an
// out-of-range value is refused instead of limited.
bool CRs232cSceneRW::SetClamped(prm::Address address, std::int32_t value)
{
    // No clamp: an out-of-range value is refused; checked and forwarded always.
    return SetPrmWithFlags(*this, address, value, kPrmFlagCheck | kPrmFlagUnused | kPrmFlagForward);
}
