/*
 * Maps console parameter ids to linear system-exclusive addresses and back. An id packs block,
 * index, sub and code bytes, and a linear address packs a 7-bit area, a 7-bit instance and a
 * 14-bit offset. In both directions the block or area picks a kind of console area, and then a
 * board layout, a list of map sections or the effect-algorithm slots finds the entry. Some layouts
 * depend on live values: board kinds, effect types and EQ modes. These are read through a
 * CSysExLiveView, either one given store or the current one, so a map lookup is only valid against
 * the store that holds those values.
 */
#include "console/link/ConsoleSysExMap.h"

#include "console/params/CPrmRW.h"
#include "console/params/FxTypeTable.h"

#include <array>
#include <optional>

namespace sysex {

namespace {

// Algorithm parameters of an effect or GEQ instance lie from offset 144 on, two bytes per slot;
// the PEQ bands of the single-GEQ type lie from 384 on, ten bytes per band.
constexpr int kSlotBase = 144;
constexpr int kPeqBase = 384;
constexpr int kPeqBandBytes = 10;
constexpr int kFxPeqBands = 16;
constexpr int kGeqPeqBands = 8;
// Code 2 marks an algorithm parameter; its id carries the parameter number in the sub byte.
constexpr int kAlgorithmCode = 2;
constexpr int kGeqX1Half = 56;  // first parameter of the second EQ (and its mode)
// All-setup entries repeat every 128 bytes, one copy for each sub-index.
constexpr int kAllSetupStride = 128;

struct SIdParts {
    int block;
    int index;
    int sub;
    int code;
};

SIdParts Split(prm::Address id)
{
    // Example: 0x1700004F splits into block 0x17, index 0, sub 0, code 0x4F.
    return {static_cast<int>(id >> 24), static_cast<int>((id >> 16) & 0xFF), static_cast<int>((id >> 8) & 0xFF),
            static_cast<int>(id & 0xFF)};
}

prm::Address MakeId(int block, int index, int sub, int code)
{
    return prm::MakeAddress(block, index, sub, code);
}

// ---------------------------------------------------------------- board layouts

std::optional<EBoardLayout> InputLayoutOfCode(int code, int sub)
{
    // Code 0 belongs to layout A only with sub 0; with any other sub it has no board place.
    if ((code == 0 && sub == 0) || (code >= 1 && code <= 4)) return EBoardLayout::kInA;
    if (code >= 5 && code <= 10) return EBoardLayout::kInB;
    if (code >= 11 && code <= 13) return EBoardLayout::kInC;
    if (code >= 14 && code <= 16) return EBoardLayout::kInE;
    if (code == 17) return EBoardLayout::kInD;
    return std::nullopt;
}

std::optional<EBoardLayout> InputLayoutOfKind(std::int32_t kind)
{
    // A board kind from the live store picks the layout, masked to 7 bits; kinds 6 and up have
    // none.
    static constexpr std::array kLayouts{EBoardLayout::kInF, EBoardLayout::kInA, EBoardLayout::kInB,
                                         EBoardLayout::kInC, EBoardLayout::kInE, EBoardLayout::kInD};
    const std::int32_t k = kind & 0x7F;
    if (k < static_cast<std::int32_t>(kLayouts.size())) return kLayouts[static_cast<std::size_t>(k)];
    return std::nullopt;
}

std::optional<EBoardLayout> OutputLayoutOfKind(std::int32_t kind)
{
    // Kind 1 and every kind but 0 and 2 have no output layout, so their addresses resolve to
    // nothing.
    if (kind == 0) return EBoardLayout::kOutB;
    if (kind == 2) return EBoardLayout::kOutA;
    return std::nullopt;
}

// ------------------------------------------------------- algorithm parameters

// Where an algorithm parameter lies: a 2-byte slot, or a PEQ band field.
struct SAlgoPlace {
    // A slot of 0 or more means a two-byte slot, a band of 0 or more means a PEQ band field; both
    // -1 mean no place.
    int slot = -1;
    int band = -1;
    int field = 0;
};

// Example: {42, 51, 32} puts parameters 42 to 51 into slots 32 to 41.
struct SFixedSlot {
    int first;  // parameters first..last
    int last;
    int slot;   // slot of first
};

// The single-GEQ effect's fixed slots, tried in this order.
constexpr SFixedSlot kGeqX1FixedSlots[] = {
    {1, 1, 0}, {57, 57, 42}, {42, 51, 32}, {98, 107, 74}, {52, 55, 84}, {108, 111, 88}, {0, 0, 92}, {56, 56, 93},
};
// A GEQ unit fixes only its type-independent first parameter and its mode; the rest follow the
// mode.
constexpr SFixedSlot kGeqUnitFixedSlots[] = {{1, 1, 0}, {0, 0, 92}};

int PeqBandOf(int n, int& field)
{
    // Example: n = 13 gives field 1 of band 2, and n = 60 gives field 2 of band 8 in the second
    // EQ.
    if (n >= 2 && n <= 41) {
        field = (n - 2) % 5;
        return (n - 2) / 5;
    }
    if (n >= 58 && n <= 97) {
        field = (n - 58) % 5;
        return 8 + (n - 58) / 5;
    }
    return -1;
}

// Inverse of PeqBandOf: band 2 field 1 gives 2 + 10 + 1 = 13.
int PeqParamOf(int band, int field) { return (band < 8 ? 2 + 5 * band : 58 + 5 * (band - 8)) + field; }

bool IsPeqMode(std::int32_t mode) { return mode == 1; }

struct SUnitKind {
    bool geqUnit;  // GEQ unit (else effect unit)
    int unit;
};

std::int32_t UnitType(const SUnitKind& u, const CSysExLiveView& live)
{
    // The unit's type is its code 1, sub 0 value.
    return live.Get(MakeId(u.geqUnit ? prm::kBlockGeq : prm::kBlockFx, u.unit, 0, 1));
}

// The EQ mode that governs parameter n of a single-GEQ unit.
std::int32_t EqModeOf(const SUnitKind& u, int n, const CSysExLiveView& live)
{
    // The first EQ's mode is algorithm parameter 0 and the second's is 56; a GEQ unit has one EQ,
    // so it always reads parameter 0.
    const int half = (!u.geqUnit && n >= kGeqX1Half) ? kGeqX1Half : 0;
    return live.Get(MakeId(u.geqUnit ? prm::kBlockGeq : prm::kBlockFx, u.unit, half, kAlgorithmCode));
}

const SPrmDesc* AlgoDescriptor(const SUnitKind& u, std::int32_t type, int n, std::int32_t mode)
{
    // A null descriptor means the type has no such parameter, which makes the parameter
    // unaddressable.
    return u.geqUnit ? GeqParamDescriptor(type, n, mode) : FxParamDescriptor(type, n, mode);
}

SAlgoPlace PlaceOfParam(const SUnitKind& u, std::int32_t type, int n, std::int32_t mode)
{
    SAlgoPlace place;
    // Types other than the single GEQ put parameter n straight into slot n, so n = 5 lies at
    // offset 154.
    if (type != fx::kFxTypeGeqX1) {
        place.slot = n;
        return place;
    }
    const std::span<const SFixedSlot> fixed = u.geqUnit ? std::span<const SFixedSlot>(kGeqUnitFixedSlots)
                                                        : std::span<const SFixedSlot>(kGeqX1FixedSlots);
    // Fixed slots are checked before the mode-dependent places, so their parameters keep one
    // address in any mode.
    for (const SFixedSlot& f : fixed) {
        if (n >= f.first && n <= f.last) {
            place.slot = f.slot + (n - f.first);
            return place;
        }
    }
    const bool secondHalf = !u.geqUnit && n >= kGeqX1Half;
    // In PEQ mode the parameter is a band field; otherwise only GEQ parameters 2 to 32, or 58 to
    // 88 in the second half, have slots, and the other parameter numbers get no place.
    if (IsPeqMode(mode)) {
        place.band = PeqBandOf(n, place.field);
        if (u.geqUnit && place.band >= kGeqPeqBands) place.band = -1;
    } else if (!secondHalf && n >= 2 && n <= 32) {
        // Example: parameter 2 goes to slot 1 and parameter 32 to slot 31; in the second half 58
        // goes to slot 43.
        place.slot = n - 1;
    } else if (secondHalf && n >= 58 && n <= 88) {
        place.slot = n - 15;
    }
    return place;
}

// The parameter of a slot, -1 when the slot holds none in the current modes.
int ParamOfSlot(const SUnitKind& u, std::int32_t type, int slot, const CSysExLiveView& live)
{
    // Outside the single-GEQ type a slot is its parameter number.
    if (type != fx::kFxTypeGeqX1) return slot;
    const std::span<const SFixedSlot> fixed = u.geqUnit ? std::span<const SFixedSlot>(kGeqUnitFixedSlots)
                                                        : std::span<const SFixedSlot>(kGeqX1FixedSlots);
    for (const SFixedSlot& f : fixed) {
        // The fixed ranges and the variable slots 1 to 31 and 43 to 73 do not overlap, so one slot
        // never yields two parameters.
        if (slot >= f.slot && slot <= f.slot + (f.last - f.first)) return f.first + (slot - f.slot);
    }
    // Variable slots hold GEQ parameters only while their EQ is not in PEQ mode; in PEQ mode those
    // bytes belong to no parameter.
    if (slot >= 1 && slot <= 31 && !IsPeqMode(EqModeOf(u, 2, live))) return slot + 1;
    if (!u.geqUnit && slot >= 43 && slot <= 73 && !IsPeqMode(EqModeOf(u, kGeqX1Half, live))) return slot + 15;
    return -1;
}

SMapEntry SlotEntry(const SPrmDesc* desc, int n)
{
    // A parameter of the split 32-bit type is sent as four bytes from its slot's offset; every
    // other one takes two.
    if (desc != nullptr && desc->type == kPrmTypeS32Halves) return {kAlgorithmCode, n, 4, kWireSigned28};
    return {kAlgorithmCode, n, 2, kWireSigned14};
}

// Forward: offset inside the unit and entry; -1 when the parameter has no place.
int AlgoOffset(const SUnitKind& u, int n, const CSysExLiveView& live, SMapEntry& entry)
{
    const std::int32_t type = UnitType(u, live);
    // The EQ mode matters only for the single-GEQ type, where the same parameter number is a slot
    // or a band field depending on it.
    const std::int32_t mode = type == fx::kFxTypeGeqX1 ? EqModeOf(u, n, live) : 0;
    const SPrmDesc* desc = AlgoDescriptor(u, type, n, mode);
    if (desc == nullptr) return -1;
    const SAlgoPlace place = PlaceOfParam(u, type, n, mode);
    if (place.slot >= 0) {
        entry = SlotEntry(desc, n);
        return kSlotBase + 2 * place.slot;
    }
    if (place.band >= 0) {
        // The band layout gives the field's byte offset and wire entry; code and sub are then
        // replaced so the entry names the algorithm parameter.
        const int at = OffsetOfCode(PeqBandLayout(), place.field, 0, entry);
        entry.code = kAlgorithmCode;
        entry.sub = n;
        return kPeqBase + place.band * kPeqBandBytes + at;
    }
    return -1;
}

// Reverse: the entry at an offset from 144 on.
SMapEntry AlgoEntryAt(const SUnitKind& u, int offset, const CSysExLiveView& live)
{
    const std::int32_t type = UnitType(u, live);
    const int bands = u.geqUnit ? kGeqPeqBands : kFxPeqBands;
    // Only the single-GEQ type has a band area; for other types these offsets are still slots,
    // (offset - 144) / 2.
    if (type == fx::kFxTypeGeqX1 && offset >= kPeqBase) {
        const int band = (offset - kPeqBase) / kPeqBandBytes;
        // Bands past the unit's count (8 for a GEQ unit, 16 for an effect unit) hold nothing.
        if (band >= bands) return {};
        int group = 0;
        SMapEntry entry = EntryAtOffset(PeqBandLayout(), (offset - kPeqBase) % kPeqBandBytes, group);
        // A negative code is a filler inside the band layout and is passed on with its size, so a
        // walk skips it.
        if (entry.code < 0) return entry;
        const int n = PeqParamOf(band, entry.code);
        // The band's bytes mean something only while its EQ is in PEQ mode.
        if (!IsPeqMode(EqModeOf(u, n, live))) return {-1, 0, entry.size, 0};
        entry.code = kAlgorithmCode;
        entry.sub = n;
        return entry;
    }
    const int rel = offset - kSlotBase;
    // An odd offset is the second byte of a slot, answered as a one-byte filler so a walk can
    // realign.
    if (rel % 2 != 0) return {-1, 0, 1, 0};
    const int n = ParamOfSlot(u, type, rel / 2, live);
    const std::int32_t mode = type == fx::kFxTypeGeqX1 && n >= 0 ? EqModeOf(u, n, live) : 0;
    const SPrmDesc* desc = n >= 0 ? AlgoDescriptor(u, type, n, mode) : nullptr;
    // A slot without a parameter in the current type and modes becomes a two-byte filler.
    if (desc == nullptr) return {-1, 0, 2, 0};
    return SlotEntry(desc, n);
}

// ----------------------------------------------------------------- forward

struct SForwardArea {
    EConsoleArea kind;
    int area;
    int instance;
};

std::optional<SForwardArea> AreaOfBlock(const SIdParts& id)
{
    // Several blocks share one area by instance: main C is instance 2 of area 5, the oscillator
    // instance 16 of area 9, and effect, GEQ and external insert units take instances 0-15, 16-31
    // and 32-47 of area 12.
    const int index = id.index;
    switch (id.block) {
    case prm::kBlockInPort: return SForwardArea{EConsoleArea::kInBoard, 0, index};
    case prm::kBlockOutPort: return SForwardArea{EConsoleArea::kOutBoard, 1, index};
    case prm::kBlockInPatch: return SForwardArea{EConsoleArea::kInPatch, 2, index};
    case prm::kBlockOutPatch: return SForwardArea{EConsoleArea::kOutPatch, 3, index};
    case prm::kBlockCh: return SForwardArea{EConsoleArea::kChannel, 4, index};
    case prm::kBlockMain: return SForwardArea{EConsoleArea::kMain, 5, index};
    case prm::kBlockMainC: return SForwardArea{EConsoleArea::kMain, 5, 2};
    case prm::kBlockAux: return SForwardArea{EConsoleArea::kAux, 6, index};
    case prm::kBlockMtx: return SForwardArea{EConsoleArea::kMtx, 7, index};
    case prm::kBlockMonitor: return SForwardArea{EConsoleArea::kMonitor, 8, 0};
    case prm::kBlockTalkback: return SForwardArea{EConsoleArea::kTalkback, 9, 0};
    case prm::kBlockOsc: return SForwardArea{EConsoleArea::kOscillator, 9, 16};
    case prm::kBlockMuteGrp: return SForwardArea{EConsoleArea::kMuteGroup, 10, index};
    case prm::kBlockDca: return SForwardArea{EConsoleArea::kDca, 11, index};
    case prm::kBlockFx: return SForwardArea{EConsoleArea::kFx, 12, index & 15};
    case prm::kBlockGeq: return SForwardArea{EConsoleArea::kGeq, 12, 16 + (index & 15)};
    case prm::kBlockExtIns: return SForwardArea{EConsoleArea::kExtIns, 12, 32 + (index & 15)};
    case prm::kBlockMemRec: return SForwardArea{EConsoleArea::kMemRec, 13, 0};
    case 22: return SForwardArea{EConsoleArea::kAllSetup, 14, index};
    case prm::kBlockTempo: return SForwardArea{EConsoleArea::kTempo, 15, 0};
    case prm::kBlockSys: return SForwardArea{EConsoleArea::kSystem, 16, 0};
    case 25: return SForwardArea{EConsoleArea::kLibSync, 34, 0};
    default: return std::nullopt;
    }
}

bool UsesSubZero(int block)
{
    // These blocks ignore the id's sub byte, so ids that differ only in sub map to one address.
    return block == prm::kBlockInPatch || block == prm::kBlockOutPatch || block == prm::kBlockExtIns ||
           block == prm::kBlockTempo;
}

// Codes 69 and 71 carry the port in the index byte; all other port-keyed codes carry it in the sub
// byte.
bool IsPortByIndex(int code) { return code == 69 || code == 71; }

// Whether a keyed section is the one for this id; sub is the sub-index to search with.
bool SectionFits(const SMapSection& section, const SIdParts& id, int& sub)
{
    switch (section.key) {
    case ESectionKey::kAny: return true;
    case ESectionKey::kIndex0: return id.index == 0;
    case ESectionKey::kIndex1: return id.index == 1;
    case ESectionKey::kPortA:
    case ESectionKey::kPortB: {
        const int port = IsPortByIndex(id.code) ? id.index : id.sub;
        // When the port comes from the sub byte, that byte is used up, so the section is searched
        // with sub 0.
        if (!IsPortByIndex(id.code)) sub = 0;
        return port == (section.key == ESectionKey::kPortA ? 0 : 1);
    }
    }
    // Any other key fits no id.
    return false;
}

int SearchSections(std::span<const SMapSection> sections, const SIdParts& id, SMapEntry& entry)
{
    // The first section that fits and holds the code wins; sub is reset for each section because
    // SectionFits may change it.
    for (const SMapSection& section : sections) {
        int sub = id.sub;
        if (!SectionFits(section, id, sub)) continue;
        const int at = OffsetOfCode(section, id.code, sub, entry);
        if (at >= 0) return at;
    }
    return -1;
}

// ----------------------------------------------------------------- reverse

struct SReverseArea {
    EConsoleArea kind;
    int block;
    int index;
};

std::optional<SReverseArea> AreaOfAddress(int area, int instance)
{
    // Mirrors AreaOfBlock, but area 9 takes any instance below 16 as the talkback and 16 to 31 as
    // the oscillator, and area 12 picks the unit kind from bits 4 to 6.
    switch (area) {
    case 0: return SReverseArea{EConsoleArea::kInBoard, prm::kBlockInPort, instance};
    case 1: return SReverseArea{EConsoleArea::kOutBoard, prm::kBlockOutPort, instance};
    case 2: return SReverseArea{EConsoleArea::kInPatch, prm::kBlockInPatch, instance};
    case 3: return SReverseArea{EConsoleArea::kOutPatch, prm::kBlockOutPatch, instance};
    case 4: return SReverseArea{EConsoleArea::kChannel, prm::kBlockCh, instance};
    case 5:
        if (instance < 2) return SReverseArea{EConsoleArea::kMain, prm::kBlockMain, instance};
        if (instance == 2) return SReverseArea{EConsoleArea::kMain, prm::kBlockMainC, 0};
        return std::nullopt;
    case 6: return SReverseArea{EConsoleArea::kAux, prm::kBlockAux, instance};
    case 7: return SReverseArea{EConsoleArea::kMtx, prm::kBlockMtx, instance};
    case 8: return SReverseArea{EConsoleArea::kMonitor, prm::kBlockMonitor, instance};
    case 9:
        if (instance < 16) return SReverseArea{EConsoleArea::kTalkback, prm::kBlockTalkback, 0};
        if (instance < 32) return SReverseArea{EConsoleArea::kOscillator, prm::kBlockOsc, 0};
        return std::nullopt;
    case 10: return SReverseArea{EConsoleArea::kMuteGroup, prm::kBlockMuteGrp, instance};
    case 11: return SReverseArea{EConsoleArea::kDca, prm::kBlockDca, instance};
    case 12:
        switch (instance & 0x70) {
        case 0: return SReverseArea{EConsoleArea::kFx, prm::kBlockFx, instance & 15};
        case 16: return SReverseArea{EConsoleArea::kGeq, prm::kBlockGeq, instance & 15};
        case 32: return SReverseArea{EConsoleArea::kExtIns, prm::kBlockExtIns, instance & 15};
        default: return std::nullopt;
        }
    case 13: return SReverseArea{EConsoleArea::kMemRec, prm::kBlockMemRec, instance};
    case 14: return SReverseArea{EConsoleArea::kAllSetup, 22, instance};
    case 15: return SReverseArea{EConsoleArea::kTempo, prm::kBlockTempo, instance};
    case 16: return SReverseArea{EConsoleArea::kSystem, prm::kBlockSys, 0};
    case 34: return SReverseArea{EConsoleArea::kLibSync, 25, instance};
    default: return std::nullopt;
    }
}

// The entry at an offset in a section list, with the section that holds it.
const SMapSection* FindEntry(std::span<const SMapSection> sections, int offset, SMapEntry& entry, int& group)
{
    for (const SMapSection& section : sections) {
        // The entry and group of the last section tried are left behind when nothing matches, so
        // the caller must test for null first.
        entry = EntryAtOffset(section, offset, group);
        if (entry.size > 0) return &section;
    }
    return nullptr;
}

SSysExParam Answer(const SMapEntry& entry, prm::Address id)
{
    SSysExParam p;
    p.size = entry.size;
    p.type = entry.type;
    // A negative code marks a filler: it keeps its size but names no parameter.
    p.id = entry.code < 0 ? prm::kNoAddress : id;
    return p;
}

SSysExParam ReverseSystem(const SMapEntry& entry, const SMapSection& section, int group)
{
    int index = 0;
    // Sections with several groups take the group as the sub byte; a port-keyed section then
    // overrides either the index or the sub with its port.
    int sub = section.groups > 1 ? group : entry.sub;
    if (section.key == ESectionKey::kIndex1) index = 1;
    if (section.key == ESectionKey::kPortA || section.key == ESectionKey::kPortB) {
        const int port = section.key == ESectionKey::kPortA ? 0 : 1;
        if (IsPortByIndex(entry.code)) {
            index = port;
        } else {
            sub = port;
        }
    }
    return Answer(entry, MakeId(prm::kBlockSys, index, sub, entry.code));
}

} // namespace

// The store view reads the store it was built on; the current view reads whatever store is current
// at the time of the call.
std::int32_t CSysExStoreView::Get(prm::Address address) const { return m_store.Get(address); }

std::int32_t CSysExCurrentView::Get(prm::Address address) const { return GetCurrentPrmRW().Get(address); }

SSysExParam ConsoleParamToSysEx(prm::Address id, const CSysExLiveView& live)
{
    SIdParts parts = Split(id);
    const std::optional<SForwardArea> area = AreaOfBlock(parts);
    // The instance must fit the 7 bits a linear address gives it.
    if (!area || area->instance > 0x7F) return {};
    if (UsesSubZero(parts.block)) parts.sub = 0;
    SMapEntry entry;
    int offset = -1;
    switch (area->kind) {
    case EConsoleArea::kInBoard:
        // The forward way picks the input layout from the parameter code, not from the live board
        // kind, so each code has one place.
        if (const auto layout = InputLayoutOfCode(parts.code, parts.sub)) {
            offset = OffsetOfCode(BoardLayout(*layout), parts.code, parts.sub, entry);
        }
        break;
    case EConsoleArea::kOutBoard:
        // Output codes 0 to 6 are in layout A and 7 in layout B; higher codes have no place.
        if (parts.code <= 7) {
            const EBoardLayout layout = parts.code == 7 ? EBoardLayout::kOutB : EBoardLayout::kOutA;
            offset = OffsetOfCode(BoardLayout(layout), parts.code, parts.sub, entry);
        }
        break;
    case EConsoleArea::kAllSetup:
        // All-setup ids are placed only by their sub byte, whatever their code: sub 3 lies 384
        // bytes after the first entry.
        offset = OffsetOfCode(ConsoleAreaSections(area->kind).front(), 0, 0, entry);
        if (offset >= 0) offset += parts.sub * kAllSetupStride;
        break;
    case EConsoleArea::kFx:
    case EConsoleArea::kGeq:
        offset = SearchSections(ConsoleAreaSections(area->kind), parts, entry);
        // Only code 2 falls back to the algorithm slots, and only when no fixed section holds it;
        // the unit number is masked to 4 bits.
        if (offset < 0 && parts.code == kAlgorithmCode) {
            offset = AlgoOffset({area->kind == EConsoleArea::kGeq, parts.index & 15}, parts.sub, live, entry);
        }
        break;
    default:
        offset = SearchSections(ConsoleAreaSections(area->kind), parts, entry);
        break;
    }
    // The offset must fit in 14 bits.
    if (offset < 0 || offset > 0x3FFF) return {};
    SSysExParam p;
    p.size = entry.size;
    p.type = entry.type;
    p.linear = ConsoleLinear(area->area, area->instance, offset);
    p.id = id;
    return p;
}

SSysExParam SysExToConsoleParam(std::int32_t linear, const CSysExLiveView& live)
{
    // Example: area 4, instance 3, offset 10 is 4 << 21 | 3 << 14 | 10 = 8437770.
    const int area = (linear >> 21) & 0x7F;
    const int instance = (linear >> 14) & 0x7F;
    const int offset = linear & 0x3FFF;
    const std::optional<SReverseArea> where = AreaOfAddress(area, instance);
    if (!where) return {};
    SMapEntry entry;
    int group = 0;
    switch (where->kind) {
    case EConsoleArea::kInBoard:
    case EConsoleArea::kOutBoard: {
        // The board's kind is its code 0, sub 0 value, so a board's bytes can only be read after
        // its kind is known in the live store.
        const std::int32_t kind = live.Get(MakeId(where->block, instance, 0, 0));
        const auto layout = where->kind == EConsoleArea::kInBoard ? InputLayoutOfKind(kind) : OutputLayoutOfKind(kind);
        if (!layout) return {};
        entry = EntryAtOffset(BoardLayout(*layout), offset, group);
        return Answer(entry, MakeId(where->block, instance, entry.sub, entry.code));
    }
    case EConsoleArea::kAllSetup:
        // Example: offset 300 is entry 44 of sub 2.
        entry = EntryAtOffset(ConsoleAreaSections(where->kind).front(), offset % kAllSetupStride, group);
        return Answer(entry, MakeId(where->block, instance, offset / kAllSetupStride, entry.code));
    case EConsoleArea::kSystem: {
        const SMapSection* section = FindEntry(ConsoleAreaSections(where->kind), offset, entry, group);
        if (section == nullptr) return {};
        return ReverseSystem(entry, *section, group);
    }
    case EConsoleArea::kFx:
    case EConsoleArea::kGeq:
        // Below offset 144 an effect or GEQ unit has ordinary sections, looked up as in the
        // default case.
        if (offset >= kSlotBase) {
            entry = AlgoEntryAt({where->kind == EConsoleArea::kGeq, where->index}, offset, live);
            return Answer(entry, MakeId(where->block, where->index, entry.sub, entry.code));
        }
        [[fallthrough]];
    default: {
        const SMapSection* section = FindEntry(ConsoleAreaSections(where->kind), offset, entry, group);
        if (section == nullptr) return {};
        // In a section with several groups the group is the sub byte; otherwise the entry's own
        // sub is used.
        const int sub = section->groups > 1 ? group : entry.sub;
        return Answer(entry, MakeId(where->block, where->index, sub, entry.code));
    }
    }
}

} // namespace sysex
