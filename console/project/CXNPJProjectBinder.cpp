/*
 * Binds each section of a project tree to the bytes it stands for in the console memory image.
 * MakeSection supplies the few sections that have their own classes. BindSection then tries strip
 * rows, image record rows and a fixed list of paths in turn, attaching a converter built over the
 * address it computes. The binder owns those converters, so they outlive the sections that point
 * at them. An EQ converter and the band fields of the same strip share a staging buffer, looked up
 * by the strip's band address; that address also keys the taken flags.
 */
#include "console/project/CXNPJProjectBinder.h"

#include "console/params/SMixScenePrm.h"
#include "console/params/SPrmDesc.h"
#include "console/project/CXNPJFieldConv.h"
#include "console/project/CXNPJPortConv.h"
#include "console/project/CXNPJProjZiraPrm.h"
#include "console/project/CXNPJZKT09Prm.h"
#include "console/project/XNPJFieldTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace project {

namespace {

// The rows of a record table by path, in table order. Every section of
// every tree built is bound through these tables, so they are indexed once.
template <typename Row>
class CPathIndex {
public:
    // Rows that share a path keep their table order; each key views the row's own path text, so
    // the rows must outlive the index.
    explicit CPathIndex(std::span<const Row> rows)
    {
        for (const Row& row : rows) {
            m_rows[row.path].push_back(&row);
        }
    }

    [[nodiscard]] std::span<const Row* const> Find(std::string_view path) const
    {
        const auto found = m_rows.find(path);
        // An unknown path gives an empty span, so the callers' loops run zero times.
        return found != m_rows.end() ? std::span<const Row* const>(found->second) : std::span<const Row* const>();
    }

private:
    std::unordered_map<std::string_view, std::vector<const Row*>> m_rows;
};

const CPathIndex<SStripRecord>& StripIndex()
{
    // Built on the first call and kept for the rest of the program; C++ makes this first
    // initialization thread-safe.
    static const CPathIndex<SStripRecord> index(StripRecords());
    return index;
}

const CPathIndex<SImageRecord>& ImageIndex()
{
    static const CPathIndex<SImageRecord> index(ImageRecords());
    return index;
}

constexpr int kMix = 8;           // the mix image in the console memory
constexpr int kSysOffset = 14980; // the system image: byte 0 the sampling frequency

// The block of a strip kind in the mix image.
struct SStripBlock {
    std::string_view list;
    std::uint8_t kind;
    int offset;
    int size;
    int block;
};

// Strip n of a kind starts at offset + size × n in the mix image: channel strip 2 is at 3160 + 210
// × 2 = 3580, which is console + 8 + 3580. The list text is matched against everything in a path
// before "/STRP/".
constexpr std::array<SStripBlock, 4> kStripBlocks = {{
    {"MIX /SCN /CH  ", 0, 3160, 210, prm::kBlockCh},
    {"MIX /SCN /MAIN", 1, 9880, 156, prm::kBlockMain},
    {"MIX /SCN /AUX ", 2, 10348, 160, prm::kBlockAux},
    {"MIX /SCN /MTX ", 3, 11628, 128, prm::kBlockMtx},
}};
// Main strip item 2 takes this offset in place of the formula.
constexpr int kMainCOffset = 10192;
constexpr int kMainCItem = 2;
// Elements of the port and patch blocks: ZIRA port A, port B, then the
// console's own.
constexpr int kZiraPorts = 40;
// Port A channel c is element c, port B channel c is element 40 + c, and console analog input n is
// element 80 + n.
constexpr int kConsolePorts = 80;
constexpr int kRcaPorts = 88;
constexpr int kSpdifOutputs = 88;
constexpr int kUsbOutputs = 90;
// Talkback and oscillator assignment bytes in their shared record.
constexpr int kAssignOffset = 10;

const SStripRecord& BandRecord()
{
    // Looked up once, on the first call; the row's part offsets give, per strip kind, where the
    // band bytes start within a strip.
    static const SStripRecord& band = *std::find_if(StripRecords().begin(), StripRecords().end(),
        [](const SStripRecord& r) { return std::string_view(r.path) == "EQ  /BAND"; });
    return band;
}

// A missing index reads as 0, so a place with no items selects the first element.
int Item(const files::SXNPJPlace& place, std::size_t n) { return n < place.items.size() ? place.items[n] : 0; }

// A head longer than the text never matches, because substr then yields the shorter text.
bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

} // namespace

bool CXNPJProjectBinder::WantsTopSection(const char* tag) const
{
    // Only the first four bytes of the tag are read, so the tag must have at least four.
    const std::string_view top(tag, 4);
    return top != "INFO" && top != "SCN " && top != "LIB " && top != "USER";
}

template <typename T, typename... Args>
void CXNPJProjectBinder::Attach(CXNPJPrm& section, Args&&... args)
{
    // The binder keeps ownership in m_converters and the section gets only the pointer, so each
    // converter lives as long as the binder.
    auto converter = std::make_unique<T>(std::forward<Args>(args)...);
    section.SetConverter(converter.get());
    m_converters.push_back(std::move(converter));
}

std::unique_ptr<CXNPJPrm> CXNPJProjectBinder::MakeSection(const files::SXNPJPlace& place, CXNPJPrm* parent)
{
    const std::string_view path = place.path;
    // The two ALGO paths differ only in the block and the final flag; the element index is the
    // place's first item.
    if (path == "MIX /SCN /FX  /UNIT/PAT /ALGO") {
        return std::make_unique<CXNPJAlgoPrm>(parent, Element(prm::kBlockFx, Item(place, 0)), false);
    }
    if (path == "MIX /SCN /GEQ /UNIT/PAT /ALGO") {
        return std::make_unique<CXNPJAlgoPrm>(parent, Element(prm::kBlockGeq, Item(place, 0)), true);
    }
    if (path == "ZIRA") {
        // Both port blocks are dereferenced, so they must be set before a ZIRA section is made.
        return std::make_unique<CXNPJProjZiraPrm>(parent, *m_image.ziraA, *m_image.ziraB, m_image.ziraConf);
    }
    if (path == "KP9 ") {
        auto unit = std::make_unique<CXNPJProjZKT09Prm>(parent, m_image.pmUnit);
        // The pointer is kept after ownership passes to the caller, so that IsPmUnitComplete can
        // use it.
        m_pmUnit = unit.get();
        return unit;
    }
    // Every other path gets nullptr.
    return nullptr;
}

bool CXNPJProjectBinder::WereBandsTaken(const std::uint8_t* bands) const noexcept
{
    // The keys are the band addresses that BindStrip registers; an address that was never bound
    // reads as not taken.
    const auto found = m_eqConvs.find(bands);
    return found != m_eqConvs.end() && found->second->WereBandsTaken();
}

void CXNPJProjectBinder::SetBandsTaken(const std::uint8_t* bands, bool taken) noexcept
{
    // An address that was never bound is ignored.
    const auto found = m_eqConvs.find(bands);
    if (found != m_eqConvs.end()) {
        found->second->SetTaken(taken);
    }
}

bool CXNPJProjectBinder::IsPmUnitComplete() const noexcept { return m_pmUnit != nullptr && m_pmUnit->GetUnit().IsComplete(); }

// Tries the three binders in order and stops at the first that attaches a converter; a section
// none of them knows is left without one.
void CXNPJProjectBinder::BindSection(const files::SXNPJPlace& place, CXNPJPrm& section)
{
    (void)(BindStrip(place, section) || BindImageRecord(place, section) || BindOther(place, section));
}

bool CXNPJProjectBinder::BindStrip(const files::SXNPJPlace& place, CXNPJPrm& section)
{
    const std::string_view path = place.path;
    // The text before "/STRP/" names the strip list, and the text after it names the part of the
    // strip.
    const std::size_t strip = path.find("/STRP/");
    if (strip == std::string_view::npos) {
        return false;
    }
    const auto block = std::find_if(kStripBlocks.begin(), kStripBlocks.end(),
        [&](const SStripBlock& b) { return b.list == path.substr(0, strip); });
    if (block == kStripBlocks.end()) {
        return false;
    }
    // "MIX /SCN /AUX /STRP/NAME" with item 3 is aux strip 3, at 10348 + 160 × 3 = 11828.
    const int n = Item(place, 0);
    const int offset = block->kind == 1 && n == kMainCItem ? kMainCOffset : block->offset + block->size * n;
    std::uint8_t* base = m_image.console + kMix + offset;
    const std::string_view below = path.substr(strip + 6);
    if (below == "NAME") {
        Attach<CXNPJNameConv>(section, base, block->block, 1);
        return true;
    }
    // The strip's band bytes: an EQ section and the band rows of the same strip both key on this
    // address.
    std::uint8_t* bands = base + BandRecord().part[block->kind];
    if (below == "EQ  ") {
        // Channel strips get 4 bands, every other kind gets 8.
        Attach<CXNPJEqConv>(section, bands, EqStaging(bands), block->kind == 0 ? 4 : 8);
        // m_converters.back() is the EqConv just attached.
        m_eqConvs[bands] = static_cast<CXNPJEqConv*>(m_converters.back().get());
        return true;
    }
    for (const SStripRecord* row : StripIndex().Find(below)) {
        const SStripRecord& record = *row;
        // Rows whose kinds mask lacks this strip kind's bit are skipped; if none fits, BindSection
        // goes on to the image records.
        if ((record.kinds & (1u << block->kind)) == 0) {
            continue;
        }
        // Only rows with a step use the second item: a step of s with item 2 puts the part 2s
        // bytes further on.
        const int item = record.step != 0 ? Item(place, 1) : 0;
        std::uint8_t* part = base + record.part[block->kind] + record.step * item;
        if (below == "EQ  /BAND") {
            // Bands go through the staging of their strip.
            part = EqStaging(bands) + record.step * item;
        }
        if (below == "DLY ") {
            // The delay converter also gets the system image, whose byte 0 is the sampling
            // frequency.
            Attach<CXNPJDelayConv>(section, record.fields, part, block->block, m_image.console + kSysOffset);
        } else {
            Attach<CXNPJFieldConv>(section, record.fields, part, block->block, item);
        }
        // Only the first fitting row is bound.
        return true;
    }
    return false;
}

std::uint8_t* CXNPJProjectBinder::Element(int block, int index) const
{
    const prm::SMixSceneBlock* found = prm::FindMixSceneBlock(block);
    // The block must be one that FindMixSceneBlock finds, because its result is dereferenced.
    return m_image.console + kMix + found->offset + found->size * index;
}

std::uint8_t* CXNPJProjectBinder::EqStaging(const std::uint8_t* bands)
{
    // There is one buffer per band address. The first call allocates it zero-filled and later
    // calls return the same buffer, so the EQ converter and the band fields of a strip share it
    // for the binder's life.
    std::unique_ptr<std::uint8_t[]>& staging = m_eqStaging[bands];
    if (staging == nullptr) {
        staging = std::make_unique<std::uint8_t[]>(CXNPJEqConv::kMaxBands * CXNPJEqConv::kBandSize);
    }
    return staging.get();
}

bool CXNPJProjectBinder::BindImageRecord(const files::SXNPJPlace& place, CXNPJPrm& section)
{
    for (const SImageRecord* row : ImageIndex().Find(place.path)) {
        const SImageRecord& record = *row;
        // Unlike strip parts, record.base counts from the start of the console memory, not from
        // the mix image.
        const int at = record.base + record.steps[0] * Item(place, 0) + record.steps[1] * Item(place, 1);
        // Only the first row for a path is bound.
        Attach<CXNPJFieldConv>(section, record.fields, m_image.console + at, record.block, 0);
        return true;
    }
    return false;
}

bool CXNPJProjectBinder::BindOther(const files::SXNPJPlace& place, CXNPJPrm& section)
{
    const std::string_view path = place.path;
    const int n = Item(place, 0);
    // Board channels.
    if (path == "MIX /SCN /IBRD/ANLG/CNSL/CH  ") {
        // The first four console analog inputs get 3 and the later ones get 5.
        Attach<CXNPJInPortConv>(
            section, Element(prm::kBlockInPort, kConsolePorts + n), static_cast<std::uint8_t>(n < 4 ? 3 : 5));
    } else if (path == "MIX /SCN /IBRD/ANLG/RCA /CH  ") {
        Attach<CXNPJInPortConv>(section, Element(prm::kBlockInPort, kRcaPorts + n), std::uint8_t{5});
    } else if (path == "MIX /SCN /IBRD/ZIRA/PORT/CH  ") {
        // The element is 40 × port + channel: port B channel 5 is element 45.
        Attach<CXNPJInPortConv>(section, Element(prm::kBlockInPort, kZiraPorts * n + Item(place, 1)), std::uint8_t{1});
    } else if (path == "MIX /SCN /OBRD/ZIRA/PORT/CH  ") {
        Attach<CXNPJOutPortConv>(section, Element(prm::kBlockOutPort, kZiraPorts * n + Item(place, 1)));
        // Patch bays.
    } else if (path == "MIX /SCN /IPB /CH  ") {
        // The input patch is bound from element 0 with one byte per entry; the output patches
        // below use two.
        Attach<CXNPJIdsConv>(section, Element(prm::kBlockInPatch, 0), 1, CXNPJIdsConv::EKind::kPatchByte);
    } else if (path == "MIX /SCN /OPB /ANLG/CNSL") {
        Attach<CXNPJIdsConv>(section, Element(prm::kBlockOutPatch, kConsolePorts), 2, CXNPJIdsConv::EKind::kPort16);
    } else if (path == "MIX /SCN /OPB /DIGI/SPD ") {
        Attach<CXNPJIdsConv>(section, Element(prm::kBlockOutPatch, kSpdifOutputs), 2, CXNPJIdsConv::EKind::kPort16);
    } else if (path == "MIX /SCN /OPB /DIGI/USB ") {
        Attach<CXNPJIdsConv>(section, Element(prm::kBlockOutPatch, kUsbOutputs), 2, CXNPJIdsConv::EKind::kPort16);
    } else if (path == "MIX /SCN /OPB /ZIRA/PORT") {
        Attach<CXNPJIdsConv>(section, Element(prm::kBlockOutPatch, kZiraPorts * n), 2, CXNPJIdsConv::EKind::kPort16);
        // Names and assignments.
    } else if (path == "MIX /SCN /MGRP/GRP /NAME") {
        Attach<CXNPJNameConv>(section, Element(prm::kBlockMuteGrp, n), -1, -1);
    } else if (path == "MIX /SCN /DCA /GRP /NAME") {
        Attach<CXNPJNameConv>(section, Element(prm::kBlockDca, n), -1, -1);
    } else if (path == "MIX /SCN /FX  /UNIT/PAT /NAME") {
        Attach<CXNPJNameConv>(section, Element(prm::kBlockFx, n), -1, -1);
    } else if (path == "MIX /SCN /GEQ /UNIT/PAT /NAME") {
        Attach<CXNPJNameConv>(section, Element(prm::kBlockGeq, n), -1, -1);
    } else if (path == "MIX /SCN /FX  /UNIT/PAT ") {
        Attach<CXNPJUnitPatConv>(section, Element(prm::kBlockFx, n));
    } else if (path == "MIX /SCN /GEQ /UNIT/PAT ") {
        Attach<CXNPJUnitPatConv>(section, Element(prm::kBlockGeq, n));
    } else if (StartsWith(path, "MIX /SCN /TB  /ASGN/") || StartsWith(path, "MIX /SCN /OSC /ASGN/")) {
        // The prefix is 20 characters long, so the rest is the table name; talkback and oscillator
        // share the record at offset 10.
        return BindAssignment(path.substr(20), Element(prm::kBlockTalkback, 0) + kAssignOffset, 0, 2, 14, 10, section);
    } else if (StartsWith(path, "MIX /SCN /MGRP/GRP /ASGN/")) {
        // For mute group n: CH is bytes 9 to 40, MAIN is 41, 42 and 55, AUX is 43 to 50, and MTX
        // is 51 to 54 of the group's element.
        return BindAssignment(path.substr(25), Element(prm::kBlockMuteGrp, n), 9, 41, 55, 51, section);
    } else if (StartsWith(path, "MIX /SCN /DCA /GRP /ASGN/")) {
        return BindAssignment(path.substr(25), Element(prm::kBlockDca, n), 12, 44, 58, 54, section);
    } else if (path == "MIX /SCN ") {
        // The mix scene converter is a member of the binder, not held in m_converters.
        section.SetConverter(&m_mixScene);
    } else {
        // Any other path stays unbound.
        return false;
    }
    return true;
}

// An assignment: "CH  " from ch, "MAIN" main, main + 1 and mainC, "AUX "
// from main + 2, "MTX " from mtx.
bool CXNPJProjectBinder::BindAssignment(
    std::string_view table, std::uint8_t* base, int ch, int main, int mainC, int mtx, CXNPJPrm& section)
{
    std::vector<std::uint8_t*> places;
    // Adds count consecutive byte addresses, starting at base + from.
    const auto run = [&](int from, int count) {
        for (int i = 0; i < count; ++i) {
            places.push_back(base + from + i);
        }
    };
    // For a DCA group: CH is bytes 12 to 43, MAIN is 44, 45 and 58, AUX is 46 to 53, and MTX is 54
    // to 57.
    if (table == "CH  ") {
        run(ch, 32);
    } else if (table == "MAIN") {
        places = {base + main, base + main + 1, base + mainC};
    } else if (table == "AUX ") {
        run(main + 2, 8);
    } else if (table == "MTX ") {
        run(mtx, 4);
    } else {
        // An unknown table name leaves the section unbound.
        return false;
    }
    // The addresses go to the converter in table order.
    Attach<CXNPJBitsConv>(section, std::move(places));
    return true;
}

} // namespace project
