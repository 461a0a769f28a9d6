/*
 * Gives one library entry kind a private copy of the project state to convert its entries in. Lay
 * copies the base state, lays the mix defaults into the console image, zeroes the pmUnit area,
 * keeps that as m_laid and stores the default record from it. Build binds a skeleton tree, through
 * CBinder, to only the sections that lead to the kind's data and extra paths. Load, Store and the
 * Parts methods then move a record's parts between the record and the image areas. GetContext and
 * HasContext give or check the bytes a conversion reads besides the parts. Rebase puts the image
 * back between entries.
 */
#include "console/project/CXNPJLibEntryTree.h"

#include "console/files/XNPJSkeleton.h"
#include "console/params/CPrmUnitTypeInfo.h"
#include "console/params/PrmImageDefaults.h"
#include "console/params/SPrmDesc.h"
#include "console/project/CXNPJFieldConv.h"
#include "console/project/CXNPJProjectBinder.h"
#include "console/project/CXNPJSceneRecallPrm.h"
#include "console/project/CXNPJZKT09Prm.h"
#include "console/project/XNPJFieldTable.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <string_view>

namespace project {

namespace {

// The mix image begins this many bytes into the console image; Lay lays the mix defaults there.
constexpr int kMixOffset = 8;
// Accepts reads record bytes 12 and 13 as a signed 16-bit host-order value.
constexpr int kAlgorithmOffset = 12;

// True when every item index is 0, and also for a place with no items, since all_of over an empty
// range is true.
bool IsFirstItem(const files::SXNPJPlace& place)
{
    return std::all_of(place.items.begin(), place.items.end(), [](int item) { return item == 0; });
}

const SStripRecord& FaderRecord()
{
    // Looked up once, on the first call, among the strip records by the exact path "GRP /FDR ",
    // and kept for the rest of the run.
    static const SStripRecord& fader = *std::find_if(StripRecords().begin(), StripRecords().end(),
        [](const SStripRecord& r) { return std::string_view(r.path) == "GRP /FDR "; });
    return fader;
}

// Whether a place stands on the way to the section at path, is its first
// item, or stands inside it.
bool Leads(const files::SXNPJPlace& place, const char* path)
{
    // Example with target "AAA /BBB ": place "AAA " is on the way because target[4] is '/'; place
    // "AAA /BBB /CCC " is inside it at any item; "AAA /BB" is neither.
    const std::string_view target(path);
    const std::string_view at(place.path);
    if (at.size() > target.size()) {
        return at.substr(0, target.size()) == target && at[target.size()] == '/';
    }
    // A place on the way, or the target itself, counts only as its first item; places inside the
    // target count at every item.
    const bool onTheWay = target.substr(0, at.size()) == at && (at.size() == target.size() || target[at.size()] == '/');
    return onTheWay && IsFirstItem(place);
}

// A loaded effect algorithm: 0 to 12 and 16 to 18.
bool IsLoadableAlgorithm(int algorithm)
{
    return (algorithm >= 0 && algorithm <= 12) || (algorithm >= 16 && algorithm <= 18);
}

} // namespace

// The current mix's binder over the private image; it keeps the sections of
// the kind's first strip, unit or patchbay as they are built.
class CXNPJLibEntryTree::CBinder : public CXNPJProjectBinder {
public:
    // The binder keeps the pmUnit area so the KP-9 unit section can be made over the private
    // image.
    CBinder(const SProjectImage& image, const SXNPJLibKind& kind)
        : CXNPJProjectBinder(image), m_kind(kind), m_pmUnit(image.pmUnit)
    {
    }

    // A KP-9 entry's body is one unit record; a part the file lacks takes
    // the default image, since the entry replaces no live unit.
    [[nodiscard]] std::unique_ptr<CXNPJPrm> MakeSection(const files::SXNPJPlace& place, CXNPJPrm* parent) override
    {
        // The unit section is noted as data at once, because this path returns before the base
        // binder's BindSection would see it.
        if (place.path == "KP9 " && std::string_view(m_kind.data) == "KP9 /DATA/KP9 ") {
            auto unit = std::make_unique<CXNPJZKT09Prm>(parent, m_pmUnit, CXNPJZKT09Prm::EMissingPart::kDefault);
            data = unit.get();
            return unit;
        }
        return CXNPJProjectBinder::MakeSection(place, parent);
    }

    [[nodiscard]] bool WantsTopSection(const char* tag) const override
    {
        // Only the first four characters of the tag are compared with the kind's top tag.
        return std::string_view(tag, 4) == std::string_view(m_kind.top, 4);
    }

    // Only the data sections and the way to them: an entry reads and writes
    // nothing else of the mix.
    [[nodiscard]] bool WantsSection(const files::SXNPJPlace& place) const override
    {
        return Leads(place, m_kind.data) || (m_kind.extra != nullptr && Leads(place, m_kind.extra));
    }

    void BindSection(const files::SXNPJPlace& place, CXNPJPrm& section) override
    {
        CXNPJProjectBinder::BindSection(place, section);
        // Later items of the data or extra path are bound but not noted, so data and extra always
        // point at the first item.
        if (!IsFirstItem(place)) {
            return;
        }
        if (place.path == m_kind.data) {
            data = &section;
        } else if (m_kind.extra != nullptr && place.path == m_kind.extra) {
            extra = &section;
        }
    }

    // Filled while the skeleton is being built; Build copies them out afterwards.
    CXNPJPrm* data = nullptr;
    CXNPJPrm* extra = nullptr;

private:
    const SXNPJLibKind& m_kind;
    std::uint8_t* m_pmUnit;
};

CXNPJLibEntryTree::CXNPJLibEntryTree(const SXNPJLibKind& kind, CXNPJPrm& entry, const SProjectState& base, bool online)
    : m_kind(kind), m_entry(entry), m_online(online), m_image(std::make_unique<SProjectState>(base)),
      m_base(std::make_unique<SProjectState>()), m_laid(std::make_unique<SProjectState>())
{
    // Lay overwrites the copy just made in m_image with the laid state, so the constructor and
    // Rebase start from the same image.
    Lay(base);
}

void CXNPJLibEntryTree::Lay(const SProjectState& base)
{
    static_assert(std::is_trivially_copyable_v<SProjectState>);
    // The type info generation is kept so that Rebase lays everything again once it changes, even
    // when the base bytes are equal.
    m_generation = PrmUnitTypeInfoGeneration();
    std::memcpy(m_base.get(), &base, sizeof(SProjectState));
    std::memcpy(m_image.get(), &base, sizeof(SProjectState));
    (void)prm::SetMixImageDefaults(m_image->console + kMixOffset, 0);
    std::fill(std::begin(m_image->pmUnit), std::end(m_image->pmUnit), std::uint8_t{0});
    std::memcpy(m_laid.get(), m_image.get(), sizeof(SProjectState));
    m_own.fill(0);
    // The default record is the size the kind gives; Store then fills its parts from the freshly
    // laid image and zeroed own bytes.
    m_default.assign(static_cast<std::size_t>(m_kind.recordSize), 0);
    Store(m_default);
}

void CXNPJLibEntryTree::Rebase(const SProjectState& base)
{
    // The bands flag is cleared on every rebase, whichever path follows.
    SetBandsTaken(false);
    if (m_generation != PrmUnitTypeInfoGeneration()
        || std::memcmp(m_base.get(), &base, sizeof(SProjectState)) != 0) {
        Lay(base);
        return;
    }
    // The default parts put back; whatever else an entry's conversion
    // changed in the image takes the image laid whole.
    m_own.fill(0);
    // m_default was stored from the laid image and zeroed own bytes, so this Load restores the
    // parts to exactly m_laid's bytes.
    Load(m_default);
    // The whole image is copied back only when some byte outside the parts still differs from the
    // laid state.
    if (std::memcmp(m_image.get(), m_laid.get(), sizeof(SProjectState)) != 0) {
        std::memcpy(m_image.get(), m_laid.get(), sizeof(SProjectState));
    }
}

// Building binds the sections to the image and its own bytes; it changes
// neither, so it may come after entries were laid into them.
void CXNPJLibEntryTree::Build()
{
    // The tree is built once; later calls return at once.
    if (m_tree != nullptr) {
        return;
    }
    const SProjectImage image{m_image->console, m_image->pmUnit, &m_image->ziraA, &m_image->ziraB, 0};
    m_binder = std::make_unique<CBinder>(image, m_kind);
    m_tree = std::make_unique<files::XNPJSkeleton>(m_online, &m_entry, m_binder.get());
    // The binder fills data and extra while the skeleton is being constructed, so they are read
    // only after it exists.
    m_data = m_binder->data;
    m_extra = m_binder->extra;
    // The fader group hangs under the data section, so it is added only after m_data is known.
    if (m_kind.faderGroup) {
        AddFaderGroup();
    }
    if (m_kind.recall) {
        auto recall = std::make_unique<CXNPJConvSceneRecallPrm>(&m_entry, m_own.data());
        // For a recall kind, the recall section over the entry's own bytes takes the place of any
        // extra section the binder found.
        m_extra = recall.get();
        m_sections.push_back(std::move(recall));
    }
    // Sends a flag set before the binder existed on to it.
    SetBandsTaken(m_bandsTaken);
}

CXNPJPrm* CXNPJLibEntryTree::GetData()
{
    Build();
    return m_data;
}

CXNPJPrm* CXNPJLibEntryTree::GetExtra()
{
    Build();
    return m_extra;
}

const char* CXNPJLibEntryTree::GetDataTag() const noexcept
{
    // Paths are tags of four characters joined by '/'.
    const std::string_view path(m_kind.data);
    // Gives the last four characters, e.g. "KP9 /DATA/KP9 " gives "KP9 "; a path shorter than four
    // characters is given whole.
    return m_kind.data + (path.size() >= 4 ? path.size() - 4 : 0);
}

CXNPJLibEntryTree::~CXNPJLibEntryTree() = default;

// The output channel's strip is an AUX strip with the fader group of a MAIN
// strip behind it, kept in the entry's own bytes.
void CXNPJLibEntryTree::AddFaderGroup()
{
    auto* strip = dynamic_cast<CXNPJContainerPrm*>(m_data);
    // A data section that is not a container gets no fader group.
    if (strip == nullptr) {
        return;
    }
    auto group = std::make_unique<CXNPJContainerPrm>(strip, "GRP ");
    auto fader = std::make_unique<CXNPJRecordPrm>(group.get(), "FDR ", std::uint32_t{4});
    // The fader fields are read from and written to m_own, not the console image, under the MAIN
    // block with sub-index 0.
    m_faderConv = std::make_unique<CXNPJFieldConv>(FaderRecord().fields, m_own.data(), prm::kBlockMain, 0);
    fader->SetConverter(m_faderConv.get());
    group->AddChild(*fader);
    strip->AddChild(*group);
    // m_sections owns both new sections; the strip holds them only as children.
    m_sections.push_back(std::move(fader));
    m_sections.push_back(std::move(group));
}

std::uint8_t* CXNPJLibEntryTree::Area(EXNPJLibArea area) noexcept
{
    // Any area other than pmUnit and extra means the console image.
    switch (area) {
    case EXNPJLibArea::kPmUnit: return m_image->pmUnit;
    case EXNPJLibArea::kExtra: return m_own.data();
    default: return m_image->console;
    }
}

void CXNPJLibEntryTree::Load(std::span<const std::uint8_t> record)
{
    for (const SXNPJLibPart& part : m_kind.parts) {
        // Each part copies part.size bytes from record offset part.record to offset part.at in its
        // area; Store does the same copy the other way round.
        std::memcpy(Area(part.area) + part.at, record.data() + part.record, part.size);
    }
}

void CXNPJLibEntryTree::Store(std::span<std::uint8_t> record)
{
    for (const SXNPJLibPart& part : m_kind.parts) {
        std::memcpy(record.data() + part.record, Area(part.area) + part.at, part.size);
    }
}

namespace {

// Context layout: the whole image, then the entry's own bytes, then six shape bytes.
constexpr std::size_t kContextImageSize = sizeof(SProjectState);
constexpr std::size_t kContextShapeSize = 6;

// Where an area begins in a context.
std::size_t ContextAreaAt(EXNPJLibArea area)
{
    // The image is copied whole into the context, so the pmUnit and console areas begin at their
    // offsets in SProjectState; extra begins right after the image.
    switch (area) {
    case EXNPJLibArea::kPmUnit: return offsetof(SProjectState, pmUnit);
    case EXNPJLibArea::kExtra: return kContextImageSize;
    default: return offsetof(SProjectState, console);
    }
}

bool AllZero(std::span<const std::uint8_t> bytes)
{
    // Compares at most 256 bytes at a time against a static zero block; an empty span gives true.
    static constexpr std::uint8_t kZeros[256] = {};
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), sizeof kZeros);
        if (std::memcmp(bytes.data(), kZeros, n) != 0) {
            return false;
        }
        bytes = bytes.subspan(n);
    }
    return true;
}

} // namespace

void CXNPJLibEntryTree::GetContext(std::vector<std::uint8_t>& context) const
{
    static_assert(std::is_trivially_copyable_v<SProjectState>);
    context.resize(kContextImageSize + m_own.size() + kContextShapeSize);
    std::memcpy(context.data(), m_image.get(), kContextImageSize);
    std::memcpy(context.data() + kContextImageSize, m_own.data(), m_own.size());
    for (const SXNPJLibPart& part : m_kind.parts) {
        // The parts are the cache key, not its context, so they are zeroed and entries that differ
        // only in their parts share a context.
        std::memset(context.data() + ContextAreaAt(part.area) + part.at, 0, part.size);
    }
    const std::array<std::uint8_t, kContextShapeSize> shape = ContextShape();
    std::memcpy(context.data() + kContextImageSize + m_own.size(), shape.data(), shape.size());
}

std::array<std::uint8_t, kContextShapeSize> CXNPJLibEntryTree::ContextShape() const noexcept
{
    std::array<std::uint8_t, kContextShapeSize> shape{};
    std::memcpy(shape.data(), m_kind.tag, 4);
    // Only the low byte of the library id goes into the shape.
    shape[4] = static_cast<std::uint8_t>(m_kind.libraryId);
    shape[5] = m_online ? 1 : 0;
    return shape;
}

bool CXNPJLibEntryTree::HasContext(std::span<const std::uint8_t> context) const
{
    // Gives the same answer as comparing with GetContext's bytes, without building them.
    const std::size_t ownEnd = kContextImageSize + m_own.size();
    if (context.size() != ownEnd + kContextShapeSize) {
        return false;
    }
    // The cleared parts as runs of the context, in order and joined.
    std::vector<std::pair<std::size_t, std::size_t>> cleared;
    cleared.reserve(m_kind.parts.size());
    for (const SXNPJLibPart& part : m_kind.parts) {
        const std::size_t from = ContextAreaAt(part.area) + part.at;
        cleared.emplace_back(from, from + part.size);
    }
    // Sorted by start so they can be walked in one pass; overlapping parts are handled by the loop
    // below.
    std::sort(cleared.begin(), cleared.end());
    // The image and the entry's own bytes as GetContext lays them, before
    // the parts are cleared.
    const auto* image = reinterpret_cast<const std::uint8_t*>(m_image.get());
    // A range may cross the boundary between image and own bytes; each side is compared with its
    // own source.
    const auto sameAsKept = [&](std::size_t from, std::size_t to) {
        const std::size_t imageTo = std::min(to, kContextImageSize);
        if (from < imageTo && std::memcmp(context.data() + from, image + from, imageTo - from) != 0) {
            return false;
        }
        const std::size_t ownFrom = std::max(from, kContextImageSize);
        return ownFrom >= to
            || std::memcmp(context.data() + ownFrom, m_own.data() + (ownFrom - kContextImageSize), to - ownFrom) == 0;
    };
    std::size_t at = 0;
    // Example: parts [10,20) and [15,30): 0..10 must match, 10..20 be zero, at becomes 20; then
    // start is max(15,20)=20, so 20..30 must be zero and at becomes 30.
    for (const auto& [from, to] : cleared) {
        if (to <= at) {
            continue;
        }
        const std::size_t start = std::max(from, at);
        if (!sameAsKept(at, start) || !AllZero(context.subspan(start, to - start))) {
            return false;
        }
        at = to;
    }
    // Everything after the last cleared run, up to the end of the own bytes, must match.
    if (!sameAsKept(at, ownEnd)) {
        return false;
    }
    const std::array<std::uint8_t, kContextShapeSize> shape = ContextShape();
    return std::memcmp(context.data() + ownEnd, shape.data(), shape.size()) == 0;
}

void CXNPJLibEntryTree::TakeParts(std::vector<std::uint8_t>& parts)
{
    parts.clear();
    for (const SXNPJLibPart& part : m_kind.parts) {
        const std::uint8_t* from = Area(part.area) + part.at;
        // The parts are joined in the kind's order, not sorted by area.
        parts.insert(parts.end(), from, from + part.size);
    }
}

void CXNPJLibEntryTree::PutParts(std::span<const std::uint8_t> parts)
{
    std::size_t at = 0;
    for (const SXNPJLibPart& part : m_kind.parts) {
        // Stops at the first part that does not fit whole; parts already written stay.
        if (at + part.size > parts.size()) {
            return;
        }
        std::memcpy(Area(part.area) + part.at, parts.data() + at, part.size);
        at += part.size;
    }
}

void CXNPJLibEntryTree::StoreParts(std::span<const std::uint8_t> parts, std::vector<std::uint8_t>& record) const
{
    // Each byte is written once: the default record's where no whole part
    // stands, the parts' where they do. Parts out of the record's order are
    // laid over a copy of the default record.
    record.clear();
    record.reserve(m_default.size());
    const auto keep = [&record, this](std::size_t to) {
        record.insert(record.end(), m_default.begin() + static_cast<std::ptrdiff_t>(record.size()),
            m_default.begin() + static_cast<std::ptrdiff_t>(to));
    };
    std::size_t at = 0;
    // Example: a default of 100 bytes with parts at 0 (size 10) and 50 (size 20): the first part
    // is added, default bytes 10 to 50 follow, then the second part, then default bytes 70 to 100.
    for (const SXNPJLibPart& part : m_kind.parts) {
        const bool whole = at + part.size <= parts.size();
        // A part that starts before the end already built is out of order; the rest of the default
        // is filled first and the part is written over it.
        if (part.record < record.size()) {
            keep(m_default.size());
            // A part that the parts buffer does not hold whole keeps the default bytes.
            if (whole) {
                std::memcpy(record.data() + part.record, parts.data() + at, part.size);
            }
        } else if (whole) {
            keep(part.record);
            record.insert(record.end(), parts.begin() + static_cast<std::ptrdiff_t>(at),
                parts.begin() + static_cast<std::ptrdiff_t>(at + part.size));
        }
        at += part.size;
    }
    keep(m_default.size());
}

bool CXNPJLibEntryTree::GetBandsTaken() const
{
    if (m_kind.rule != EXNPJLibRule::kEqBands) {
        return false;
    }
    // Once the binder exists it holds the flag for the bands at the kind's EQ offset; before that
    // the stored flag is answered.
    return m_binder != nullptr ? m_binder->WereBandsTaken(m_image->console + m_kind.eqBands) : m_bandsTaken;
}

void CXNPJLibEntryTree::SetBandsTaken(bool taken)
{
    if (m_kind.rule != EXNPJLibRule::kEqBands) {
        return;
    }
    m_bandsTaken = taken;
    if (m_binder != nullptr) {
        m_binder->SetBandsTaken(m_image->console + m_kind.eqBands, taken);
    }
}

bool CXNPJLibEntryTree::Accepts(std::span<const std::uint8_t> record) const
{
    switch (m_kind.rule) {
    case EXNPJLibRule::kEqBands: return GetBandsTaken();
    // Width -2 reads the value as signed 16-bit, so a negative algorithm number is refused.
    case EXNPJLibRule::kAlgorithm: return IsLoadableAlgorithm(LoadHost(record.data() + kAlgorithmOffset, -2));
    // Rules other than EQ bands and algorithm accept every record.
    default: return true;
    }
}

} // namespace project
