/*
 * Turns a recalled scene image into the image that is loaded by copying back the live bytes for
 * everything a filter keeps. FilterSceneImage reads the per-scene maps from the 18 info bytes and
 * handles ports, patches, talkback, groups, racks and the memory recorder as byte ranges. It hands
 * each strip kind to ApplySceneStrips, which combines the element bits, the global switches and
 * the category filter, and keeps stereo pairs consistent through CopyPairShared and the link byte.
 * All offsets are fixed positions that lie back to back in the image.
 */
#include "console/library/LibSceneRecall.h"

#include "console/library/CLibChPrmWriter.h"
#include "console/library/CLibRecallFilter.h"
#include "console/library/LibSceneRecallTables.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmRW.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace lib {

namespace {

using Span = std::span<std::uint8_t>;

constexpr int kLinkByte = 9;
constexpr int kSoloByte = 11;

// The strips lie back to back: 3160 + 32 * 210 = 9880 (MAIN), + 2 * 156 = 10192 (MAIN C), + 156 =
// 10348 (AUX), + 8 * 160 = 11628 (matrix), + 4 * 128 = 12140 (talkback).
struct SStripKind {
    int offset;
    int size;
    int count;
    int block;
    int global;   // global element switch (system parameter)
    int category; // global category parameter
    int pairKind; // PairOwnBytes
};
// In the order of ESceneStrip.
constexpr std::array<SStripKind, 5> kStrips = {{
    {3160, 210, 32, prm::kBlockCh, 0x0B, 0x17, 0},
    {9880, 156, 2, prm::kBlockMain, 0x0C, 0x18, 2},
    {10192, 156, 1, prm::kBlockMainC, 0x0D, 0x18, 2},
    {10348, 160, 8, prm::kBlockAux, 0x0E, 0x18, 1},
    {11628, 128, 4, prm::kBlockMtx, 0x0F, 0x18, 3},
}};

const SStripKind& Kind(ESceneStrip kind) { return kStrips[static_cast<std::size_t>(kind)]; }

Span Element(prm::MixSceneSpan image, int offset, int size, int i)
{
    // Element i spans size bytes at offset + i * size; for example, channel 3 starts at 3160 + 3 *
    // 210 = 3790.
    return Span(image.data() + offset + i * size, static_cast<std::size_t>(size));
}

// Element i of a global scope switch.
bool Global(int param, int element) { return GetSysPrmValue(param, 0, element) != 0; }

bool Test(const CLibRecallFilter* bits, int i) { return LibSectionExcluded(bits, i); }

std::unique_ptr<CLibChPrmWriter> MakeWriter(ESceneStrip kind, Span record)
{
    switch (kind) {
    case ESceneStrip::kCh:
        return std::make_unique<CLibChPrmWriterCh>(record);
    case ESceneStrip::kAux:
        return std::make_unique<CLibChPrmWriterAux>(record);
    case ESceneStrip::kMtx:
        return std::make_unique<CLibChPrmWriterMtx>(record);
    default:
        return std::make_unique<CLibChPrmWriterMain>(record);
    }
}

// R[n] takes L[n]'s values except the categories that C does not keep.
void ApplyElementCategories(ESceneStrip kind, Span recalled, Span live, const CLibRecallFilter& categories)
{
    // work starts as a copy of the live element. ApplyCategories writes into it through the
    // recalled record's writer and the filter, and the result then replaces the recalled element.
    // MAIN C is addressed with the MAIN block's layout.
    std::vector<std::uint8_t> work(live.begin(), live.end());
    const std::unique_ptr<CLibChPrmWriter> writer = MakeWriter(kind, recalled);
    CLibValueCtrlImage write(work, Kind(kind).block == prm::kBlockMainC ? prm::kBlockMain : Kind(kind).block,
                             CLibValueCtrlImage::EDirection::kWrite);
    (void)ApplyCategories(*writer, write, &categories);
    std::copy(work.begin(), work.end(), recalled.begin());
}

void Keep(Span recalled, Span live) { std::copy(live.begin(), live.end(), recalled.begin()); }

// Keep(n): the element bit or the global switch keeps it whole, else the categories.
void KeepOrCategories(ESceneStrip kind, Span r, Span l, bool whole, const CLibRecallFilter& categories)
{
    if (whole) {
        Keep(r, l);
    } else {
        ApplyElementCategories(kind, r, l, categories);
    }
}

} // namespace

void CollectSceneCategories(ESceneStrip kind, CLibRecallFilter& categories)
{
    const SStripKind& k = Kind(kind);
    // Channels read parameter 0x17 with the channel bit table, and buses read their own parameter
    // with the bus table; an element equal to 1 sets that row's bit.
    for (const SCategoryBit& row : k.category == 0x17 ? ChCategoryBits() : BusCategoryBits()) {
        if (GetSysPrmValue(k.category, 0, row.element) == 1) {
            (void)categories.Set(row.bit);
        }
    }
}

void CopyPairShared(ESceneStrip kind, std::span<std::uint8_t> odd, std::span<const std::uint8_t> lead)
{
    std::vector<std::uint8_t> own(odd.begin(), odd.end());
    std::copy(lead.begin(), lead.begin() + static_cast<std::ptrdiff_t>(std::min(odd.size(), lead.size())), odd.begin());
    for (const SByteRun& run : PairOwnBytes(Kind(kind).pairKind)) {
        for (int r = 0; r < run.repeat; ++r) {
            for (int b = 0; b < run.count; ++b) {
                // Each run restores count bytes, repeated with a stride of 6: offset 10, count 2
                // and repeat 3 restore bytes 10, 11, 16, 17, 22 and 23. Positions past the
                // element's end are skipped.
                const auto at = static_cast<std::size_t>(run.offset + r * 6 + b);
                if (at < odd.size()) {
                    odd[at] = own[at];
                }
            }
        }
    }
}

void ApplySceneStrips(ESceneStrip kind, prm::MixSceneSpan recalled, prm::MixSceneSpan live,
                      const CLibRecallFilter* elementBits)
{
    const SStripKind& k = Kind(kind);
    for (int n = 0; n < k.count; ++n) {
        Element(recalled, k.offset, k.size, n)[kSoloByte] = Element(live, k.offset, k.size, n)[kSoloByte];
    }
    CLibRecallFilter categories(CLibChPrmWriter::kCategoryCount);
    CollectSceneCategories(kind, categories);
    const auto G = [&](int i) { return Global(k.global, i); };
    const auto E = [&](int i) { return Test(elementBits, i); };
    // Walking down runs each odd element before its lead, so the odd element still sees the lead's
    // recalled link byte and shared bytes before the lead's own pass changes them.
    for (int n = k.count - 1; n >= 0; --n) {
        // Elements 4 and 5 share lead 4. MAIN C's single element has no partner, so it is never
        // treated as linked.
        const int lead = n & ~1;
        Span r = Element(recalled, k.offset, k.size, n);
        Span l = Element(live, k.offset, k.size, n);
        const bool paired = lead + 1 < k.count;
        const bool linkedLive = paired && Element(live, k.offset, k.size, lead)[kLinkByte] != 0;
        const bool linkedRecalled = paired && Element(recalled, k.offset, k.size, lead)[kLinkByte] != 0;
        // Linked live but split in the scene: each half decides alone, a kept odd half takes the
        // live lead's shared bytes, and the link is cleared.
        if (linkedLive && !linkedRecalled) {
            KeepOrCategories(kind, r, l, E(n) || G(n), categories);
            if ((n & 1) != 0 && E(n)) {
                CopyPairShared(kind, r, Element(live, k.offset, k.size, lead));
            }
            r[kLinkByte] = 0;
        } else if (linkedLive && linkedRecalled) {
            KeepOrCategories(kind, r, l, E(lead) || G(lead), categories);
        } else if (linkedRecalled) {
            // Linked only in the scene: the odd half first takes the recalled lead's shared bytes.
            // The link is dropped when the pair's element bits differ, or, for a half not kept by
            // its own bit, when the pair's global switches differ.
            if ((n & 1) != 0) {
                CopyPairShared(kind, r, Element(recalled, k.offset, k.size, lead));
            }
            KeepOrCategories(kind, r, l, E(n) || G(n), categories);
            if (!E(n) && G(lead) != G(lead + 1)) {
                r[kLinkByte] = 0;
            }
            if (E(lead) != E(lead + 1)) {
                r[kLinkByte] = 0;
            }
        } else {
            KeepOrCategories(kind, r, l, E(n) || G(n), categories);
        }
    }
}

namespace {

constexpr int kPortSize = 16;
constexpr int kPortCount = 92;
constexpr int kInPatchOffset = 2944;
constexpr int kOutPortOffset = 1472;
constexpr int kOutPatchOffset = 2976;
constexpr int kTalkbackOffset = 12140;
constexpr int kTalkbackSize = 26;
constexpr int kMuteOffset = 12166;
constexpr int kDcaOffset = 12390;
constexpr int kFxOffset = 12630;
constexpr int kGeqOffset = 13766;
constexpr int kExtInsOffset = 14878;
constexpr int kMemRecOffset = 14910;

// A run of elements kept by a per-scene bit or a global switch.
struct SUnitKind {
    int offset;
    int size;
    int map;    // info byte of the per-scene map
    int global; // system parameter
    bool oneSwitch; // one switch element for all units
};
constexpr std::array<SUnitKind, 5> kUnits = {{
    {kMuteOffset, 56, 13, 0x10, false},
    {kDcaOffset, 60, 14, 0x11, false},
    {kFxOffset, 284, 15, 0x12, true},
    {kGeqOffset, 278, 16, 0x13, true},
    {kExtInsOffset, 8, 17, 0x14, true},
}};

void KeepRange(prm::MixSceneSpan recalled, prm::MixSceneSpan live, int offset, int size)
{
    std::copy(live.begin() + offset, live.begin() + offset + size, recalled.begin() + offset);
}

// The element's parameter offset in an image, or -1.
int ParamOffset(prm::MixSceneSpan image, prm::Address address)
{
    CSceneRW store(image, nullptr);
    SPrmResolved resolved;
    if (!store.Resolve(address, resolved)) {
        return -1;
    }
    return static_cast<int>(static_cast<std::uint8_t*>(resolved.member) - image.data());
}

} // namespace

void FilterSceneImage(prm::MixSceneSpan recalled, prm::MixSceneSpan live, std::span<const std::uint8_t, 18> info,
                      const CLibRecallFilter* filterObject)
{
    // The per-scene maps act only when info byte 0 has bit 0x02 and the caller's filter, if there
    // is one, is in on mode.
    const bool on = (info[0] & 0x02) != 0 && (filterObject == nullptr || filterObject->GetMode());
    std::array<std::uint8_t, 18> bytes{};
    std::copy(info.begin(), info.end(), bytes.begin());
    const auto map = [&](int offset, int bits) { return CLibRecallFilter(bits, bytes.data() + offset, on); };
    const CLibRecallFilter section = map(4, 15);

    // 1-4: ports and patches.
    if (section.IsExcluded(1)) {
        KeepRange(recalled, live, 0, kPortCount * kPortSize);
    } else {
        CSceneRW liveStore(live, nullptr);
        // A channel kept by its global switch, or every channel when element 0 of parameter 0x17
        // is 1, keeps the live input port patched to it. A port outside 0-91 is ignored.
        for (int n = 0; n < 32; ++n) {
            if (!Global(0x0B, n) && GetSysPrmValue(0x17, 0, 0) != 1) {
                continue;
            }
            const std::int32_t port = liveStore.Get(prm::MakeAddress(prm::kBlockInPatch, n, 0, 0));
            if (port >= 0 && port < kPortCount) {
                KeepRange(recalled, live, port * kPortSize, kPortSize);
            }
        }
    }
    // The output ports (1472-2943) are always taken from live.
    KeepRange(recalled, live, kOutPortOffset, kPortCount * kPortSize);
    if (section.IsExcluded(0) || GetSysPrmValue(0x15) != 0) {
        KeepRange(recalled, live, kInPatchOffset, 32);
    }
    if (section.IsExcluded(9) || GetSysPrmValue(0x16) != 0) {
        KeepRange(recalled, live, kOutPatchOffset, 184);
    }
    // 5: the strips.
    const CLibRecallFilter ch = map(6, 32);
    const CLibRecallFilter main = map(10, 2);
    // MAIN C's bit shares byte 10 with the two MAIN bits, so it is copied into a one-bit filter of
    // its own.
    std::uint8_t mainCBit = static_cast<std::uint8_t>((bytes[10] >> 2) & 1);
    const CLibRecallFilter mainC(1, &mainCBit, on);
    const CLibRecallFilter aux = map(11, 8);
    const CLibRecallFilter mtx = map(12, 4);
    ApplySceneStrips(ESceneStrip::kCh, recalled, live, &ch);
    ApplySceneStrips(ESceneStrip::kMain, recalled, live, &main);
    ApplySceneStrips(ESceneStrip::kMainC, recalled, live, &mainC);
    ApplySceneStrips(ESceneStrip::kAux, recalled, live, &aux);
    ApplySceneStrips(ESceneStrip::kMtx, recalled, live, &mtx);
    // 6: talkback on is never recalled.
    recalled[kTalkbackOffset] = live[kTalkbackOffset];
    if (section.IsExcluded(3)) {
        KeepRange(recalled, live, kTalkbackOffset, kTalkbackSize);
    }
    // 7-11: groups and racks.
    for (const SUnitKind& unit : kUnits) {
        const CLibRecallFilter bits = map(unit.map, 4);
        for (int n = 0; n < 4; ++n) {
            // Mute and DCA groups each have their own switch element, while FX, GEQ and the
            // external inserts share element 0.
            if (bits.IsExcluded(n) || Global(unit.global, unit.oneSwitch ? 0 : n)) {
                KeepRange(recalled, live, unit.offset + n * unit.size, unit.size);
            }
        }
        // This runs during the mute pass; a DCA solo parameter whose address cannot be resolved is
        // skipped.
        if (unit.offset == kMuteOffset) {
            // The DCA groups' solo is never recalled.
            for (int n = 0; n < 4; ++n) {
                const int at = ParamOffset(live, prm::MakeAddress(prm::kBlockDca, n, 0, 4));
                if (at >= 0) {
                    KeepRange(recalled, live, at, 1);
                }
            }
        }
    }
    // 12: the memory recorder.
    if (section.IsExcluded(13)) {
        KeepRange(recalled, live, kMemRecOffset, 8);
    }
}

} // namespace lib
