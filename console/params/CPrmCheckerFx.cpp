/*
 * Enforces the effect-rack rules on scene writes and on incoming scene images.
 * CPrmCheckerFxAlgo::Check vets an FX type change against selectability, the memory budget and the
 * single stereo-reverb rule, then writes the type, its name and default algorithm values and
 * refreshes the rack. Its AfterWrite mirrors settings to the partner unit (u ^ 1) of a linked
 * pair. CPrmCheckerGeqSel keeps each insert source on one GEQ unit. CPrmCheckerExtInsAsgn lets an
 * enabled external insert claim its console port and releases the insert when that port is patched
 * elsewhere. Each BeforeImage applies the same rules to an image through a CSceneRW built over it.
 */
#include "console/params/CPrmCheckerFx.h"

#include "console/params/CConsoleModel.h"
#include "console/params/CSceneRW.h"
#include "console/params/FxTypeTable.h"
#include "console/params/PrmCheckerSupport.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmNumbers.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace prm;

// Loops use this one count for FX units, GEQ units and external inserts alike.
constexpr int kUnits = 4;
constexpr int kGroup4 = 4;
constexpr int kNameLength = 12;
// Elements per unit in the algorithm group: a type change resets elements 0 to 127, and
// GroupElements reports this count for that group.
constexpr int kAlgoCapacity = 128;
constexpr int kStereoReverb = 1;
constexpr int kGeqX1 = fx::kFxTypeGeqX1;
constexpr int kKV88 = fx::kFxTypeKV88;
constexpr int kKV88Time = 3;
constexpr int kKV88Program = 5;
// A GEQ x1 unit has an EQ-mode switch at element 0 (half A) and at element 56 (half B); each
// half's EQ records run from its switch + 1 to switch + 41, so 1 to 41 and 57 to 97.
constexpr int kGeqX1HalfB = 56;
constexpr int kGeqX1EqEnd = 41; // last EQ record of half A

constexpr Address Fx(int u, int group, int n = 0) noexcept { return MakeAddress(kBlockFx, u, n, group); }
constexpr Address Geq(int u, int group, int n = 0) noexcept { return MakeAddress(kBlockGeq, u, n, group); }
constexpr Address Port(int p, int param) noexcept { return MakeAddress(kBlockInPort, p, 0, param); }
constexpr Address ExtIns(int n, int param) noexcept { return MakeAddress(kBlockExtIns, n, 0, param); }

// The write's result is dropped, so a failed follow-up write is not reported to the caller.
void Write(CPrmFlagRW& store, Address a, std::int32_t v, std::uint32_t flags = kFollowUpFlags)
{
    (void)SetPrmWithFlags(store, a, v, flags);
}

// The type's display name into a unit's 12 name characters, blanks after it.
void WriteName(CPrmFlagRW& store, int block, int u, const char* name)
{
    // A null name gives twelve blanks.
    const std::size_t len = name != nullptr ? std::strlen(name) : 0;
    for (int i = 0; i < kNameLength; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Characters go in as unsigned char values, so bytes above 127 stay positive; a name
        // longer than 12 is cut at 12, a shorter one is padded with spaces; written with flags 0.
        Write(store, MakeAddress(block, u, i, kUnitName), at < len ? static_cast<unsigned char>(name[at]) : ' ', 0);
    }
}

void ResetAlgo(CPrmFlagRW& store, int block, int u, int first, int last)
{
    // The range is inclusive; first greater than last resets nothing.
    for (int n = first; n <= last; ++n) {
        (void)ResetPrmWithFlags(store, MakeAddress(block, u, n, kUnitAlgo), 0);
    }
}

void CopyAlgo(CPrmFlagRW& store, int block, int from, int to, int count)
{
    for (int n = 0; n < count; ++n) {
        // Copies element by element, with follow-up flags, from unit `from` to unit `to`; from and
        // to are always different units of a pair at the call sites.
        Write(store, MakeAddress(block, to, n, kUnitAlgo), store.Get(MakeAddress(block, from, n, kUnitAlgo)));
    }
}

// An EQ-mode switch of a GEQ x1 half: the half's EQ records take the new
// mode's defaults and the rack is announced anew.
void SwitchEqMode(CSceneRW& store, int block, int u, int first, std::int32_t v)
{
    // The switch is written here with flags 0, which is why both callers return false right after
    // it and reject the original write.
    Write(store, MakeAddress(block, u, first, kUnitAlgo), v, 0);
    // For half B (first 56) this resets elements 57 through 97.
    ResetAlgo(store, block, u, first + 1, first + kGeqX1EqEnd);
    if (block == kBlockFx) {
        store.RefreshFxRack(u, kGeqX1);
    } else {
        store.RefreshGeqRack(u, kGeqX1);
    }
}

// Element count of an FX group, used when AfterFx copies a whole group. The algorithm group has no
// single descriptor and uses the fixed capacity. A group without a descriptor gives 0 and is
// skipped.
int GroupElements(int group) noexcept
{
    if (group == kUnitAlgo) {
        return kAlgoCapacity;
    }
    const SPrmDesc* d = GetBlockPrmDesc(kBlockFx, group, 0);
    return d != nullptr ? d->count : 0;
}

} // namespace

// ---- rules ------------------------------------------------------------------------

bool CheckSingleReverb(CPrmRW& store, int unit, int type)
{
    // Only the stereo reverb type is limited; every other type passes.
    if (type != kStereoReverb) {
        return true;
    }
    for (int u = 0; u < kUnits; ++u) {
        // The unit's own current type is skipped, so choosing stereo reverb again on the unit that
        // already holds it passes.
        if (u != unit && store.Get(Fx(u, kUnitType)) == kStereoReverb) {
            return false;
        }
    }
    return true;
}

bool CheckFxMemory(CPrmRW& store, int unit, int type)
{
    int sum = 0;
    for (int u = 0; u < kUnits; ++u) {
        // The candidate type replaces the unit's own type in the sum; a total exactly equal to the
        // budget still passes.
        sum += FxTypeRamPercent(u == unit ? type : store.Get(Fx(u, kUnitType)));
    }
    return sum <= fx::kFxMemoryBudget;
}

bool IsSelectableFxType(int type) noexcept { return FxTypeSelectable(type); }

// Maps a B-side element onto its A-side twin. For the algorithm group each listed type has its own
// ranges: type 0 moves 42–83 down by 42 and 88–91 onto 84–87, type 3 moves 9–17 down by 9 and
// 22–25 onto 18–21, and so on. Any other type of category 2 folds the upper half of its parameter
// count onto the lower half. Anything unmatched keeps its own index.
Address FoldFxAddressToA(int unit, int group, int sub, int type) noexcept
{
    int n = sub;
    if (group == kUnitAlgo) {
        auto in = [n](int lo, int hi) { return n >= lo && n <= hi; };
        switch (type) {
        case 0:
            // Example: element 60 becomes 18, element 89 becomes 85 (the second delay's block
            // folds onto the first's), element 85 stays 85.
            n = in(42, 83) ? n - 42 : (in(88, 91) ? n - 4 : n);
            break;
        case 3:
            n = in(9, 17) ? n - 9 : (in(22, 25) ? n - 4 : n);
            break;
        case 11:
            n = in(51, 101) ? n - 51 : (in(106, 109) ? n - 4 : n);
            break;
        case fx::kFxTypeKL99:
            n = in(18, 33) ? n - 16 : n;
            break;
        case 17:
            n = in(12, 21) ? n - 10 : n;
            break;
        default:
            if (FxTypeCategory(type) == 2) {
                const int count = FxTypeParamCount(type);
                // With a count of 7, half is 3: elements 3 to 6 fold to 0 to 3, elements 7 and
                // above are untouched.
                if (n < count && n >= count / 2) {
                    n -= count / 2;
                }
            }
            break;
        }
    } else if (group == kGroup4 && (n & 1) != 0) {
        // In group 4 every odd element folds to element 0 and even elements keep their index.
        n = 0;
    }
    return Fx(unit, group, n);
}

// Model code 2 puts the four ports at 84–87, every other model at 80–83.
int ExtInsConsolePortIndex(int n) noexcept { return (CConsoleModel::Code() == 2 ? 84 : 80) + n; }

// The same number doubles as the CONSOLE OUT patch index.
int ConsoleOutPatchIndex(int n) noexcept { return ExtInsConsolePortIndex(n); }

bool IsConsoleInSource(int code) noexcept
{
    const int first = ExtInsConsolePortIndex(0);
    // With ports at 80, codes 80 to 83 count and 84 does not.
    return code >= first && code < first + kUnits;
}

bool IsConsoleOutIndex(int index) noexcept { return IsConsoleInSource(index); }

void ApplyExtInsert(CPrmFlagRW& store, int n, int enable, int force)
{
    // The port kind is read before any write, so both branches act on the kind as stored.
    const int p = ExtInsConsolePortIndex(n);
    const int type = store.Get(Port(p, kInPortKind));
    // Any enable value other than 1 is handled as a release.
    if (enable == 1) {
        // Enabling points send and return at port p, unpatches CONSOLE OUT p (-1) and clears each
        // of the 32 input patches that took p as its source.
        Write(store, ExtIns(n, kExtInsSend), p);
        Write(store, ExtIns(n, kExtInsReturn), p);
        Write(store, MakeAddress(kBlockOutPatch, p, 0, 0), -1);
        for (int j = 0; j < 32; ++j) {
            if (store.Get(MakeAddress(kBlockInPatch, j, 0, 0)) == p) {
                Write(store, MakeAddress(kBlockInPatch, j, 0, 0), -1);
            }
        }
        // Per port kind, the port parameters are set for insert use; kind 3 takes different values
        // on model code 2. Kinds other than 1, 3 and 5 get no port change.
        if (type == 3) {
            const bool kq52 = CConsoleModel::Code() == 2;
            Write(store, Port(p, 12), kq52 ? 0 : 1);
            Write(store, Port(p, 11), kq52 ? 0 : 6);
        } else if (type == 5) {
            Write(store, Port(p, 17), 0);
        } else if (type == 1) {
            Write(store, Port(p, 2), 1);
            Write(store, Port(p, 1), 6);
        }
        return;
    }
    // Send is read before it is cleared, so a release with force 0 can still tell whether this
    // insert held port p.
    const std::int32_t send = store.Get(ExtIns(n, kExtInsSend));
    Write(store, ExtIns(n, kExtInsSend), -1);
    Write(store, ExtIns(n, kExtInsReturn), -1);
    // Force 1 resets the port whatever the insert held; force 0 returns here when the insert did
    // not hold port p, leaving the port's parameters untouched.
    if (force == 0 && send != p) {
        return;
    }
    // Release sets to 0 the same port parameters that enabling set.
    if (type == 3) {
        Write(store, Port(p, 12), 0);
        Write(store, Port(p, 11), 0);
    } else if (type == 5) {
        Write(store, Port(p, 17), 0);
    } else if (type == 1) {
        Write(store, Port(p, 2), 0);
        Write(store, Port(p, 1), 0);
    }
}

// ---- CPrmCheckerFxAlgo ------------------------------------------------------------

bool CPrmCheckerFxAlgo::Check(Address address, std::int32_t value)
{
    // Only the FX and GEQ blocks are vetted; writes to any other block are accepted.
    const int block = BlockOf(address);
    if (block == kBlockFx) {
        return CheckFx(IndexOf(address), ParamOf(address), SubIndexOf(address), value);
    }
    if (block == kBlockGeq) {
        return CheckGeq(IndexOf(address), ParamOf(address), SubIndexOf(address), value);
    }
    return true;
}

bool CPrmCheckerFxAlgo::CheckFx(int u, int group, int n, std::int32_t value)
{
    CSceneRW& store = GetSceneStore();
    if (group == kUnitType) {
        // Any failed test rejects the write and leaves the unit's type and settings unchanged.
        if (!IsSelectableFxType(value) || !CheckFxMemory(store, u, value) || !CheckSingleReverb(store, u, value)) {
            return false;
        }
        // The new type first, so that its descriptors apply to what follows.
        Write(store, Fx(u, kUnitType), value, kPrmFlagUnused);
        // After the type, the name and a reset of all 128 algorithm elements to the new type's
        // defaults, then the rack refresh.
        WriteName(store, kBlockFx, u, FxTypeName(value));
        ResetAlgo(store, kBlockFx, u, 0, kAlgoCapacity - 1);
        store.RefreshFxRack(u, value);
        return true;
    }
    // Groups other than type and algorithm are accepted unchanged.
    if (group != kUnitAlgo) {
        return true;
    }
    const int type = store.Get(Fx(u, kUnitType));
    // Either half's EQ-mode switch of a GEQ x1 unit is applied here and the original write
    // rejected.
    if (type == kGeqX1 && (n == 0 || n == kGeqX1HalfB)) {
        SwitchEqMode(store, kBlockFx, u, n, value);
        return false;
    }
    // A KV88 time is clamped to the range of the unit's current program and written here, so the
    // raw write is rejected; if that program has no range, nothing is written and the time stays
    // as it was.
    if (type == kKV88 && n == kKV88Time) {
        if (const SPrmDesc* range = FxReverbProgramRange(store.Get(Fx(u, kUnitAlgo, kKV88Program)))) {
            Write(store, Fx(u, kUnitAlgo, kKV88Time), std::clamp(value, range->minimum, range->maximum));
        }
        return false;
    }
    // A KV88 program change clamps the stored time into the new program's range with the forward
    // flag; true lets the program write itself go ahead.
    if (type == kKV88 && n == kKV88Program) {
        if (const SPrmDesc* range = FxReverbProgramRange(value)) {
            const std::int32_t t = store.Get(Fx(u, kUnitAlgo, kKV88Time));
            Write(store, Fx(u, kUnitAlgo, kKV88Time), std::clamp(t, range->minimum, range->maximum), kPrmFlagForward);
        }
    }
    return true;
}

bool CPrmCheckerFxAlgo::CheckGeq(int u, int group, int n, std::int32_t value)
{
    CSceneRW& store = GetSceneStore();
    // GEQ types are not vetted against memory or reverb rules; the write always passes.
    if (group == kUnitType) {
        Write(store, Geq(u, kUnitType), value, kPrmFlagUnused);
        WriteName(store, kBlockGeq, u, GeqTypeName(value));
        ResetAlgo(store, kBlockGeq, u, 0, kAlgoCapacity - 1);
        store.RefreshGeqRack(u, value);
        return true;
    }
    // Only element 0 counts as an EQ-mode switch for a GEQ unit; element 56 of a GEQ unit is
    // written as usual.
    if (group == kUnitAlgo && n == 0 && store.Get(Geq(u, kUnitType)) == kGeqX1) {
        SwitchEqMode(store, kBlockGeq, u, 0, value);
        return false;
    }
    return true;
}

void CPrmCheckerFxAlgo::AfterWrite(Address address, std::int32_t value)
{
    const int block = BlockOf(address);
    if (block == kBlockFx) {
        AfterFx(IndexOf(address), ParamOf(address), SubIndexOf(address), value);
    } else if (block == kBlockGeq) {
        AfterGeq(IndexOf(address), ParamOf(address), SubIndexOf(address), value);
    }
}

void CPrmCheckerFxAlgo::AfterFx(int u, int group, int n, std::int32_t v)
{
    CPrmFlagRW& store = GetStore();
    // Partner unit: 0 with 1, 2 with 3; `even` is the lower unit of the pair.
    const int p = u ^ 1;
    const int even = u & ~1;
    const int myType = store.Get(Fx(u, kUnitType));
    // Types are read after the write, so a type change sees the new type here.
    const bool bothGeq = myType == kGeqX1 && store.Get(Fx(p, kUnitType)) == kGeqX1;
    const int geqCount = FxTypeParamCount(kGeqX1);
    const bool linked = store.Get(Fx(u, kUnitPairLink)) != 0;
    switch (group) {
    case kUnitType:
        if (linked) {
            // On a linked unit, becoming GEQ x1 while the partner is GEQ x1 copies its parameters
            // across; becoming any other type clears the pair link through the even unit.
            if (v == kGeqX1 && bothGeq) {
                CopyAlgo(store, kBlockFx, u, p, geqCount);
            } else if (v != kGeqX1) {
                Write(store, Fx(even, kUnitPairLink), 0);
            }
        }
        break;
    case kUnitAlgo:
        // Only elements below GEQ x1's parameter count are mirrored.
        if (linked && bothGeq && n < geqCount) {
            Write(store, Fx(p, kUnitAlgo, n), v);
        }
        break;
    case kUnitAbLink:
        // Clearing the A/B link copies A-side values into every B-side element of groups 0 to
        // kUnitPairLink; elements without a counterpart fold to themselves and are skipped.
        if (v == 0) {
            // The B side starts from the A side's values.
            for (int g = 0; g <= kUnitPairLink; ++g) {
                for (int e = 0; e < GroupElements(g); ++e) {
                    const Address own = Fx(u, g, e);
                    const Address folded = FoldFxAddressToA(u, g, e, myType);
                    if (folded != own) {
                        Write(store, own, store.Get(folded));
                    }
                }
            }
        }
        break;
    case kGroup4:
        // Group 4 reads the link from the even unit, while the other cases read the unit's own
        // link.
        if (store.Get(Fx(even, kUnitPairLink)) != 0) {
            Write(store, Fx(p, kGroup4, n), v);
        }
        break;
    case kUnitPairLink:
        // Linking two GEQ x1 units copies the algorithm elements and group-4 element 0 to the
        // partner; the partner's link then takes v in every case, so unlinking one side also
        // unlinks the other.
        if (v != 0 && bothGeq) {
            CopyAlgo(store, kBlockFx, u, p, geqCount);
            Write(store, Fx(p, kGroup4, 0), store.Get(Fx(u, kGroup4, 0)));
        }
        Write(store, Fx(p, kUnitPairLink), v);
        break;
    default:
        break;
    }
}

void CPrmCheckerFxAlgo::AfterGeq(int u, int group, int n, std::int32_t v)
{
    CPrmFlagRW& store = GetStore();
    const int p = u ^ 1;
    const int type = store.Get(Geq(u, kUnitType));
    const bool sameType = type == store.Get(Geq(p, kUnitType));
    // Unlike the FX block, the GEQ link is always read from the even unit of the pair.
    const bool linked = store.Get(Geq(u & ~1, kUnitPairLink)) != 0;
    switch (group) {
    case kUnitAlgo:
        if (linked && sameType && n < GeqTypeParamCount(type)) {
            Write(store, Geq(p, kUnitAlgo, n), v);
        }
        break;
    case kUnitType:
        if (linked && sameType) {
            // The copy count comes from the new type v, not from the type read before the switch.
            CopyAlgo(store, kBlockGeq, u, p, GeqTypeParamCount(v));
        }
        break;
    case kGroup4:
        if (linked && sameType) {
            Write(store, Geq(p, kGroup4), v);
        }
        break;
    case kUnitPairLink:
        if (v != 0 && sameType) {
            // Linking copies the algorithm elements and group 4 to the partner only when both
            // units have the same type.
            CopyAlgo(store, kBlockGeq, u, p, GeqTypeParamCount(type));
            Write(store, Geq(p, kGroup4), store.Get(Geq(u, kGroup4)));
        }
        Write(store, Geq(p, kUnitPairLink), v);
        break;
    default:
        break;
    }
}

bool CPrmCheckerFxAlgo::BeforeImage(MixSceneSpan image)
{
    // The image is checked through a scene store over it. Units go from 3 down to 0, so when
    // several hold stereo reverb only the lowest-numbered keeps it. The memory pass then clears
    // types from the highest unit down, each test seeing the clears before it, until the sum fits.
    CSceneRW incoming(image, nullptr);
    for (int u = kUnits - 1; u >= 0; --u) {
        if (!CheckSingleReverb(incoming, u, incoming.Get(Fx(u, kUnitType)))) {
            // Flags 0: the clear is written into the image only.
            Write(incoming, Fx(u, kUnitType), -1, 0);
        }
    }
    for (int u = kUnits - 1; u >= 0; --u) {
        if (!CheckFxMemory(incoming, u, incoming.Get(Fx(u, kUnitType)))) {
            Write(incoming, Fx(u, kUnitType), -1, 0);
        }
    }
    return true;
}

// ---- CPrmCheckerGeqSel --------------------------------------------------------------

namespace {

// Of the GEQ units with one insert source, `keeper` keeps it.
void ReleaseSource(CPrmFlagRW& store, int keeper, std::int32_t source)
{
    // Every other GEQ unit using this source loses it (-1).
    for (int w = 0; w < kUnits; ++w) {
        if (w != keeper && store.Get(Geq(w, kUnitSource)) == source) {
            Write(store, Geq(w, kUnitSource), -1);
        }
    }
}

} // namespace

bool CPrmCheckerGeqSel::Check(Address address, std::int32_t value)
{
    // A source of -1 means none and never conflicts; the write itself always passes.
    if (BlockOf(address) == kBlockGeq && ParamOf(address) == kUnitSource && value != -1) {
        ReleaseSource(GetStore(), IndexOf(address), value);
    }
    return true;
}

bool CPrmCheckerGeqSel::BeforeImage(MixSceneSpan image)
{
    CSceneRW incoming(image, nullptr);
    // Ascending order lets the lowest unit keep a shared source: later units holding it have
    // already been cleared to -1 and are skipped.
    for (int u = 0; u < kUnits; ++u) {
        const std::int32_t source = incoming.Get(Geq(u, kUnitSource));
        if (source != -1) {
            ReleaseSource(incoming, u, source);
        }
    }
    return true;
}

// ---- CPrmCheckerExtInsAsgn ----------------------------------------------------------

bool CPrmCheckerExtInsAsgn::Check(Address address, std::int32_t value)
{
    CPrmFlagRW& store = GetStore();
    const int block = BlockOf(address);
    const int param = ParamOf(address);
    // An enable write is applied with force 1 and then accepted.
    if (block == kBlockExtIns && param == kExtInsEnable) {
        ApplyExtInsert(store, IndexOf(address), value, 1);
        return true;
    }
    int n = -1;
    // Patching CONSOLE OUT of an insert port to anything but -1, or taking an insert's CONSOLE IN
    // code as an input source, releases that insert with force 0 and clears its enable.
    if (block == kBlockOutPatch && param == 0 && value != -1 && IsConsoleOutIndex(IndexOf(address))) {
        // With ports at 80, patch index 82 gives insert 2.
        n = IndexOf(address) - ConsoleOutPatchIndex(0);
    } else if (block == kBlockInPatch && param == 0 && IsConsoleInSource(value)) {
        n = value - ExtInsConsolePortIndex(0);
    }
    if (n >= 0) {
        ApplyExtInsert(store, n, 0, 0);
        Write(store, ExtIns(n, kExtInsEnable), 0);
    }
    return true;
}

bool CPrmCheckerExtInsAsgn::BeforeImage(MixSceneSpan image)
{
    CSceneRW incoming(image, nullptr);
    for (int n = 0; n < kUnits; ++n) {
        // Re-applies each insert's stored enable to the image with force 0, so a disabled insert
        // only resets ports it holds.
        ApplyExtInsert(incoming, n, incoming.Get(ExtIns(n, kExtInsEnable)), 0);
    }
    return true;
}
