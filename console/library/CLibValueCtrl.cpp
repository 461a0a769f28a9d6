/*
 * Value visitors that a record walk calls for each element, either to fill a record member from
 * defaults, the live scene or a byte image, or to write it back. Visit drops null descriptors,
 * null members and skipped parameters, then each subclass's VisitValue moves one value. Strips and
 * patches go through scene addresses, while images go through a per-block table of byte offsets
 * built once. Image visitors read a missing place as the descriptor default and skip it when
 * writing.
 */
#include "console/library/CLibValueCtrl.h"

#include "console/library/LibTarget.h"
#include "console/params/CSceneRW.h"
#include "console/params/PrmDescriptors.h"

#include <array>
#include <cstdint>
#include <vector>

void CLibValueCtrl::Visit(const SPrmDesc* desc, void* member, int param, int element)
{
    if (desc == nullptr || member == nullptr || (m_skip != nullptr && m_skip(param))) {
        return;
    }
    VisitValue(desc, member, param, element);
}

void CLibValueCtrlInit::VisitValue(const SPrmDesc* desc, void* member, int /*param*/, int /*element*/)
{
    if (m_bigEndian) {
        (void)SetTypedValueBE(desc, member, desc->defaultValue);
    } else {
        SetTypedValue(desc, member, desc->defaultValue);
    }
}

// Rewrites the member in place: the value read by GetTypedValue is stored again through the
// big-endian setter.
void CLibValueCtrlConvEndian::VisitValue(const SPrmDesc* desc, void* member, int /*param*/, int /*element*/)
{
    (void)SetTypedValueBE(desc, member, GetTypedValue(desc, member));
}

// ---- strips ---------------------------------------------------------------------------

prm::Address CLibValueCtrlCh::Address(int param, int element) const noexcept
{
    return lib::TargetAddress(m_kind, m_index, param, element);
}

bool CLibValueCtrlCh::TargetHas(int param, int element) const
{
    SPrmResolved resolved;
    // Only whether the address resolves matters; the resolved details are dropped.
    return m_store.Resolve(Address(param, element), resolved);
}

void CLibValueCtrlCh::VisitValue(const SPrmDesc* desc, void* member, int param, int element)
{
    SetTypedValue(desc, member, m_store.Get(Address(param, element)));
}

void CLibValueCtrlChWrite::VisitValue(const SPrmDesc* desc, void* member, int param, int element)
{
    (void)SetPrmWithFlags(Store(), Address(param, element), GetTypedValue(desc, member), m_flags);
}

void CLibValueCtrlOutCh::VisitValue(const SPrmDesc* desc, void* member, int param, int element)
{
    // A parameter the bus lacks takes the descriptor default instead of being read from an address
    // that does not resolve.
    if (TargetHas(param, element)) {
        CLibValueCtrlCh::VisitValue(desc, member, param, element);
    } else {
        SetTypedValue(desc, member, desc->defaultValue);
    }
}

void CLibValueCtrlOutChWrite::VisitValue(const SPrmDesc* desc, void* member, int param, int element)
{
    // A write to an address that does not resolve is never attempted, and the member's value is
    // dropped.
    if (TargetHas(param, element)) {
        CLibValueCtrlChWrite::VisitValue(desc, member, param, element);
    }
}

// ---- patches ------------------------------------------------------------------------

prm::Address CLibValueCtrlPatch::Address(int param) const noexcept
{
    return prm::MakeAddress(m_block, m_index, 0, param);
}

void CLibValueCtrlPatch::VisitValue(const SPrmDesc* desc, void* member, int param, int /*element*/)
{
    SetTypedValue(desc, member, m_store.Get(Address(param)));
}

void CLibValueCtrlPatchWrite::VisitValue(const SPrmDesc* desc, void* member, int param, int /*element*/)
{
    (void)SetPrmWithFlags(Store(), Address(param), GetTypedValue(desc, member), kPatchFlags);
}

// ---- element images -------------------------------------------------------------------

namespace {

using SImagePlace = SLibImagePlace;

// The offset is -1 when the element has no descriptor, the parameter has no element 0, or the
// block has no layout; element 0's count tells the layout how many elements the parameter has.
SImagePlace FindImagePlace(int block, int param, int element)
{
    const SPrmDesc* own = prm::GetBlockPrmDesc(block, param, element);
    const SPrmDesc* first = prm::GetBlockPrmDesc(block, param, 0);
    const prm::SPrmRecordLayout* layout = prm::SceneBlockLayout(block);
    const int offset = own != nullptr && first != nullptr && layout != nullptr
                           ? prm::PrmFieldOffset(*layout, param, element, first->count)
                           : -1;
    return {own, offset};
}

constexpr int kPlaceBlocks = 32;
constexpr int kPlaceParams = 128;

// The places of a block's parameters 0 to 127, found once: image visitors
// run for every bus of every scene saved or loaded.
struct SBlockPlaces {
    std::vector<SImagePlace> places;
    // e.g. if parameter 0 has 2 elements and parameter 1 has none, first starts 0, 2, 2, and
    // parameter 0's places sit at 0 and 1.
    std::array<std::uint32_t, kPlaceParams + 1> first{}; // parameter p: first[p] to first[p + 1]
};

SBlockPlaces BuildPlaces(int block)
{
    SBlockPlaces built;
    for (int param = 0; param < kPlaceParams; ++param) {
        built.first[static_cast<std::size_t>(param)] = static_cast<std::uint32_t>(built.places.size());
        const SPrmDesc* first = prm::GetBlockPrmDesc(block, param, 0);
        // A parameter without an element 0 descriptor adds no places, so its range is empty.
        for (int e = 0; first != nullptr && e < first->count; ++e) {
            built.places.push_back(FindImagePlace(block, param, e));
        }
    }
    built.first[kPlaceParams] = static_cast<std::uint32_t>(built.places.size());
    return built;
}

} // namespace

// The found place, or the search for one outside the table.
SLibImagePlace LibImagePlace(int block, int param, int element)
{
    // Built on the first call; blocks without a layout keep an all-zero first array, so every
    // lookup in them misses and falls through to a fresh search.
    static const std::array<SBlockPlaces, kPlaceBlocks> blocks = [] {
        std::array<SBlockPlaces, kPlaceBlocks> all;
        for (int block = 0; block < kPlaceBlocks; ++block) {
            if (prm::SceneBlockLayout(block) != nullptr) {
                all[static_cast<std::size_t>(block)] = BuildPlaces(block);
            }
        }
        return all;
    }();
    if (block >= 0 && block < kPlaceBlocks && param >= 0 && param < kPlaceParams && element >= 0) {
        const SBlockPlaces& places = blocks[static_cast<std::size_t>(block)];
        // e.g. with first = {0, 2, 2, ...}, parameter 0 element 1 gives at 1, below 2, and hits;
        // element 2 gives 2, not below 2, and falls through.
        const std::uint32_t at = places.first[static_cast<std::size_t>(param)] + static_cast<std::uint32_t>(element);
        if (at < places.first[static_cast<std::size_t>(param) + 1]) {
            return places.places[at];
        }
    }
    // Blocks from 32, parameters from 128, negative ids and elements past the table each get a
    // search of their own.
    return FindImagePlace(block, param, element);
}

void CLibValueCtrlImage::VisitValue(const SPrmDesc* desc, void* member, int param, int element)
{
    const auto [own, offset] = LibImagePlace(m_block, param, element);
    // A place counts only when its whole value, PrmValueWidth(own) bytes wide, fits in the image;
    // an empty image, as from a missing scene element, has no places.
    const bool has = offset >= 0 && offset + PrmValueWidth(own) <= static_cast<int>(m_image.size());
    std::uint8_t* place = has ? m_image.data() + offset : nullptr;
    if (m_direction == EDirection::kWrite) {
        if (has) {
            SetTypedValue(own, place, GetTypedValue(desc, member));
        }
    } else {
        // Reads take the value through the image's own descriptor and store it through the
        // record's descriptor; a missing place gives the record descriptor's default.
        SetTypedValue(desc, member, has ? GetTypedValue(own, place) : desc->defaultValue);
    }
}

namespace {

std::span<std::uint8_t> UnitImage(CSceneRW& store, int block, int unit, int size) noexcept
{
    // A unit the scene does not have gives an empty span, so every read from it yields defaults.
    std::uint8_t* element = store.GetElement(block, unit);
    return element != nullptr ? std::span<std::uint8_t>(element, static_cast<std::size_t>(size))
                              : std::span<std::uint8_t>();
}

} // namespace

CLibValueCtrlFx::CLibValueCtrlFx(CSceneRW& store, int unit) noexcept
    : CLibValueCtrlImage(UnitImage(store, prm::kBlockFx, unit, CLibValueCtrlFxWriteBuf::kImageSize), prm::kBlockFx,
                         EDirection::kRead)
{
}

CLibValueCtrlGeq::CLibValueCtrlGeq(CSceneRW& store, int unit) noexcept
    : CLibValueCtrlImage(UnitImage(store, prm::kBlockGeq, unit, CLibValueCtrlGeqWriteBuf::kImageSize), prm::kBlockGeq,
                         EDirection::kRead)
{
}

CLibValueCtrlFxWriteBuf::CLibValueCtrlFxWriteBuf()
    : CLibValueCtrlImage({}, prm::kBlockFx, EDirection::kWrite), m_buffer(kImageSize, 0)
{
    // The base is built before m_buffer, so the zeroed buffer can only be handed to it once the
    // constructor body runs.
    SetImage(m_buffer);
}

CLibValueCtrlGeqWriteBuf::CLibValueCtrlGeqWriteBuf()
    : CLibValueCtrlImage({}, prm::kBlockGeq, EDirection::kWrite), m_buffer(kImageSize, 0)
{
    SetImage(m_buffer);
}
