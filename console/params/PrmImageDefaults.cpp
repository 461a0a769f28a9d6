/*
 * Defaults, checks, compares and byte-swaps the console's parameter images: the mix scene, the
 * monitor, system and network records, and scene entries. SRecordWalk takes each record through
 * its block's descriptor table, hands every value place to an action once, and ModeAct applies the
 * requested mode with per-element defaults, while SameValues compares two images. Port boards and
 * effect or GEQ units get their own walks, because a kind byte or a unit type decides which
 * parameters exist. Defaulting copies a cached image that is rebuilt when the unit type table's
 * generation changes, and byte-order changes replay swap plans noted once per block and per kind
 * byte.
 */
#include "console/params/PrmImageDefaults.h"

#include "console/params/CPrmUnitTypeInfo.h"
#include "console/params/FxTypeTable.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmNumbers.h"
#include "console/params/PrmRecordLayout.h"
#include "console/params/PrmSwapPlan.h"
#include "console/params/SMixScenePrm.h"
#include "console/runtime/BigEndian.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace prm {

namespace {

// The byte-order modes of the images turn host-order values around, one
// swap serving both ways: that holds on a little-endian host only.
static_assert(big_endian::kHostReversed, "the parameter image modes are written for a little-endian host");

// Four-byte tag that a defaulted console image gets at its start and at its trailer.
constexpr std::uint8_t kProj[4] = {'P', 'R', 'O', 'J'};
constexpr int kNameParam = 0;
// Sub-index where the effect's second algorithm half starts; that half has its own descriptor
// selector.
constexpr int kFxSecondHalfFirstSub = 56;

using CSwapPlan = CPrmSwapPlan;

// A walk's mode; while a plan is built, the values a byte-order walk would
// turn are noted in it and left as they are.
struct SWalkMode {
    // Implicit from an int mode so that callers pass plain modes; a non-null plan turns the walk
    // into recording only.
    SWalkMode(int m, CSwapPlan* p = nullptr) : mode(m), plan(p) {} // NOLINT: every mode is a walk mode
    operator int() const noexcept { return mode; }                  // NOLINT: compared as the mode
    int mode;
    CSwapPlan* plan;
};

// A walk over the parameters of one record: every value place of parameters
// first..last, each visited once even where several sub-indexes or
// parameters share a place.
struct SRecordWalk {
    // Layout used by PrmFieldOffset to place each parameter inside the record.
    const SPrmRecordLayout& layout;
    // Record size in bytes; a value whose bytes would run past it is skipped, and it also sizes
    // visited.
    int size;
    // Kind tag passed to PrmFieldOffset; the port boards set it, and -1 is used everywhere else.
    int kind = -1;
    // One flag per start offset, set before Run so that places already handled or handled by
    // another walk are skipped; only a value's first byte is marked.
    std::vector<bool> visited = std::vector<bool>(static_cast<std::size_t>(size), false);

    // descOf(p, s, instances*) gives the descriptor (s = -1: the shared row);
    // act(desc, offset, p, instance, s) answers false for a reset value.
    template <class DescOf, class Act>
    bool Run(int first, int last, DescOf descOf, Act act)
    {
        // Stays true only if every action answered true; the action is evaluated before ok, so a
        // reset never stops the walk.
        bool ok = true;
        for (int p = first; p <= last; ++p) {
            int instances = 1;
            // The shared row decides whether the parameter exists, its element count and, for
            // system records, how many instances it has.
            const SPrmDesc* shared = descOf(p, -1, &instances);
            if (shared == nullptr) {
                continue;
            }
            // A count of 0 is treated as 1, so a plain parameter still has one place at sub-index
            // 0.
            const int count = std::max<int>(shared->count, 1);
            for (int inst = 0; inst < instances; ++inst) {
                for (int s = 0; s < count; ++s) {
                    const int off = PrmFieldOffset(layout, p, s, count, kind, inst, instances);
                    const SPrmDesc* d = descOf(p, s, nullptr);
                    const int width = PrmValueWidth(d);
                    // Places without an offset, descriptor or width, or that run past the record,
                    // are skipped without being marked.
                    if (off < 0 || d == nullptr || width == 0 || off + width > size) {
                        continue;
                    }
                    // Another sub-index or parameter already covered this offset, so applying it
                    // again would, for example, swap a value back.
                    if (visited[static_cast<std::size_t>(off)]) {
                        continue;
                    }
                    visited[static_cast<std::size_t>(off)] = true;
                    ok = act(d, off, p, inst, s) && ok;
                }
            }
        }
        return ok;
    }
};

// Every block parameter reports one instance; only the system records use instance counts.
auto BlockDescs(int block)
{
    return [block](int p, int s, int* instances) {
        if (instances != nullptr) {
            *instances = 1;
        }
        return GetBlockPrmDesc(block, p, s);
    };
}

auto SysDescs()
{
    return [](int p, int s, int* instances) { return SysParamDescriptor(p, s, instances); };
}

// Applies the mode with the descriptor default, or with the default that
// defaultOf answers (it answers the descriptor default where nothing differs).
template <class DefaultOf>
auto ModeAct(std::uint8_t* record, SWalkMode mode, DefaultOf defaultOf)
{
    // In plan mode only values wider than one byte are noted, since a single byte has no order to
    // turn, and the record is not touched.
    return [record, mode, defaultOf](const SPrmDesc* d, int off, int p, int inst, int s) {
        if (mode.plan != nullptr) {
            if (PrmValueWidth(d) > 1) {
                mode.plan->Note(off, d->type);
            }
            return true;
        }
        // Elsewhere the default passed on is what defaultOf answers for this parameter, instance
        // and sub-index.
        return ApplyPrmValueModeWithDefault(mode, d, record + off, defaultOf(p, inst, s, d));
    };
}

auto DescDefault()
{
    return [](int, int, int, const SPrmDesc* d) { return d->defaultValue; };
}

// Writes a name of count characters, space-padded; in check mode a name with
// an invalid character is rewritten whole. False when it was rewritten.
bool ApplyName(int block, std::uint8_t* element, SWalkMode mode, const std::string& text)
{
    // Sub-index -1 gives the shared name row, whose count is the name length and whose range
    // bounds each character.
    const SPrmDesc* d = GetBlockPrmDesc(block, kNameParam, -1);
    const SPrmRecordLayout* layout = SceneBlockLayout(block);
    if (d == nullptr || layout == nullptr) {
        return true;
    }
    const int count = std::max<int>(d->count, 1);
    const int off = PrmFieldOffset(*layout, kNameParam, 0, count);
    if (off < 0) {
        return true;
    }
    std::uint8_t* name = element + off;
    // Check mode reads each byte as a signed char; one character outside the descriptor range
    // rewrites the whole name with the default text.
    if (mode == kPrmModeCheck) {
        const bool valid = std::all_of(name, name + count, [d](std::uint8_t c) {
            const int v = static_cast<std::int8_t>(c);
            return v >= d->minimum && v <= d->maximum;
        });
        if (valid) {
            return true;
        }
    } else if (mode != kPrmModeDefault) {
        // Byte-order modes leave the name alone.
        return true; // one byte per character: nothing to convert
    }
    // Text longer than count is cut, and shorter text is padded with spaces; an empty text gives
    // all spaces.
    for (int i = 0; i < count; ++i) {
        name[i] = static_cast<std::uint8_t>(i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : ' ');
    }
    // Defaulting answers true, and a check that had to rewrite answers false.
    return mode != kPrmModeCheck;
}

std::string Format(const char* format, int value)
{
    char buffer[32];
    // snprintf cuts output longer than 31 characters and always ends the buffer with a terminator.
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// For example, channel 0 is "CH1" and MAIN index 1 is "MAIN R"; blocks not listed get an empty,
// all-space name.
std::string StripName(int block, int index)
{
    switch (block) {
    case kBlockCh:
        return Format("CH%d", index + 1);
    case kBlockMain:
        return Format("MAIN %c", index == 0 ? 'L' : 'R');
    case kBlockMainC:
        return "MAIN C";
    case kBlockAux:
        return Format("AUX%d", index + 1);
    case kBlockMtx:
        return Format("MTX %d", index + 1);
    case kBlockMuteGrp:
        return Format("MGP %d", index + 1);
    case kBlockDca:
        return Format("DCA %d", index + 1);
    default:
        return {};
    }
}

std::string FxAlgorithmName(int type)
{
    const char* name = FxTypeName(type);
    return name != nullptr ? std::string(name) : std::string();
}

// Default effect type per unit, chosen by n & 3; for example, unit 6 gets entry 2, which is 4.
constexpr std::array<int, 4> kDefaultFxTypes = {12, 12, 4, 1};

// Kind tag written when an input board is defaulted; 0x80 stored as a signed byte is -128, a
// negative kind, which the comparison treats as having no board.
int DefaultInputKind(int index) noexcept
{
    if (index >= 80 && index <= 83) {
        return 3;
    }
    if (index >= 84 && index <= 91) {
        return 5;
    }
    if (index == kExtrasInPortIndex) {
        return 4;
    }
    return 0x80;
}

struct SKindParams {
    int first;
    int last;
};

// Range of input board parameters that a kind has; {1, 0} is empty, so kind 0 and negative kinds
// walk no parameters.
SKindParams InputKindParams(int kind) noexcept
{
    switch (kind) {
    case 1:
        return {1, 4};
    case 2:
        return {5, 10};
    case 3:
        return {11, 13};
    case 4:
        return {14, 16};
    case 5:
        return {17, 17};
    default:
        return {1, 0};
    }
}

bool ApplyInputBoard(std::uint8_t* element, int index, SWalkMode mode)
{
    const SPrmRecordLayout& layout = *SceneBlockLayout(kBlockInPort);
    bool ok = true;
    // Defaulting always rewrites the kind; check mode does only when it is invalid.
    bool setKind = mode == kPrmModeDefault;
    if (mode == kPrmModeCheck) {
        const int kind = static_cast<std::int8_t>(element[0]);
        // With an arithmetic shift, a negative kind gives -256 plus its low bits, so it never
        // passes 5; only kinds 6 to 127 are rejected. For example, 6 resets and -128 stays.
        if ((kind >> 7) * 256 + (kind & 0x7F) > 5) {
            setKind = true;
            ok = false;
        }
    }
    if (setKind) {
        // Parameter 18 is defaulted only together with the kind, by a walk that skips the kind
        // byte.
        element[0] = static_cast<std::uint8_t>(DefaultInputKind(index));
        SRecordWalk raw{layout, 16};
        raw.visited[0] = true;
        (void)raw.Run(18, 18, BlockDescs(kBlockInPort), ModeAct(element, kPrmModeDefault, DescDefault()));
    }
    const int kind = static_cast<std::int8_t>(element[0]);
    const SKindParams params = InputKindParams(kind);
    // The board's kind picks both its parameters and, through the layout, where they lie.
    SRecordWalk walk{layout, 16, kind};
    // The kind byte is handled above, so the parameter walks never touch it.
    walk.visited[0] = true;
    return walk.Run(params.first, params.last, BlockDescs(kBlockInPort), ModeAct(element, mode, DescDefault())) && ok;
}

bool ApplyOutputBoard(std::uint8_t* element, int index, SWalkMode mode)
{
    const SPrmRecordLayout& layout = *SceneBlockLayout(kBlockOutPort);
    // Parameter 0, sub-index 0, is the output board's kind; its range is what check mode accepts.
    const SPrmDesc* kindDesc = GetBlockPrmDesc(kBlockOutPort, 0, 0);
    bool ok = true;
    bool setKind = mode == kPrmModeDefault;
    if (mode == kPrmModeCheck && kindDesc != nullptr) {
        const int kind = GetTypedValue(kindDesc, element);
        if (kind < kindDesc->minimum || kind > kindDesc->maximum) {
            setKind = true;
            ok = false;
        }
    }
    if (setKind) {
        // Outputs below 80 default to kind 1 and the others to kind 0, and then parameter 7 is
        // defaulted.
        element[0] = static_cast<std::uint8_t>(index < 80 ? 1 : 0);
        SRecordWalk raw{layout, 16};
        raw.visited[0] = true;
        (void)raw.Run(7, 7, BlockDescs(kBlockOutPort), ModeAct(element, kPrmModeDefault, DescDefault()));
    }
    const int kind = static_cast<std::int8_t>(element[0]);
    SRecordWalk walk{layout, 16, kind};
    walk.visited[0] = true;
    // A kind 2 board has parameters 1 to 6, and every other kind has only parameter 7.
    if (kind == 2) {
        return walk.Run(1, 6, BlockDescs(kBlockOutPort), ModeAct(element, mode, DescDefault())) && ok;
    }
    return walk.Run(7, 7, BlockDescs(kBlockOutPort), ModeAct(element, mode, DescDefault())) && ok;
}

// A strip or group: name, then every other parameter with its defaults.
template <class DefaultOf>
bool ApplyNamedElement(int block, int index, std::uint8_t* element, SWalkMode mode, DefaultOf defaultOf)
{
    const SPrmRecordLayout* layout = SceneBlockLayout(block);
    const SMixSceneBlock* info = FindMixSceneBlock(block);
    if (layout == nullptr || info == nullptr) {
        return true;
    }
    // The name is applied first; the walk then starts at parameter 1, so it never touches the name
    // again.
    bool ok = ApplyName(block, element, mode, StripName(block, index));
    SRecordWalk walk{*layout, info->size};
    return walk.Run(1, 127, BlockDescs(block), ModeAct(element, mode, defaultOf)) && ok;
}

bool ApplyChannel(int c, std::uint8_t* element, SWalkMode mode)
{
    return ApplyNamedElement(kBlockCh, c, element, mode, [c](int p, int, int, const SPrmDesc* d) {
        // Channels 24 to 31 depart from the descriptor defaults for parameters 3, 8 and 9; for
        // example, parameter 9 is 1 on channel 24 and 127 on channel 25.
        if (p == 3 && (c == 24 || c == 26 || c == 28 || c == 30)) {
            return 1;
        }
        if (p == 8 && (c == 28 || c == 29)) {
            return 0;
        }
        if (p == 9 && c >= 24 && c <= 31) {
            return c % 2 == 0 ? 1 : 127;
        }
        return d->defaultValue;
    });
}

bool ApplyMain(int block, int index, std::uint8_t* element, SWalkMode mode)
{
    return ApplyNamedElement(block, index, element, mode, [block, index](int p, int, int, const SPrmDesc* d) {
        // Only the MAIN block's parameter 87 differs: 1 for element 0 and 127 for element 1. MAIN
        // C keeps the descriptor defaults.
        if (p == 87 && block == kBlockMain) {
            return index == 0 ? 1 : 127;
        }
        return d->defaultValue;
    });
}

// The unit's type, read in the order the unit is in.
int UnitType(int block, const std::uint8_t* element)
{
    // Parameter 1 holds the unit's type; with no place for it the answer is -1, so the block
    // descriptors are used.
    const int typeOff = PrmFieldOffset(*SceneBlockLayout(block), 1, 0, 1);
    return typeOff >= 0 ? GetTypedValue(GetBlockPrmDesc(block, 1, 0), element + typeOff) : -1;
}

// The unit's name and the parameters other than the algorithm's.
bool ApplyUnitFields(int block, int n, std::uint8_t* element, SWalkMode mode)
{
    const SPrmRecordLayout& layout = *SceneBlockLayout(block);
    const SMixSceneBlock& info = *FindMixSceneBlock(block);
    const bool fx = block == kBlockFx;
    // GEQ units default to type 12, and the name of an effect unit follows its default type.
    const int defaultType = fx ? kDefaultFxTypes[static_cast<std::size_t>(n & 3)] : 12;
    const std::string name = fx ? FxAlgorithmName(defaultType) : std::string("GEQ");
    const bool ok = ApplyName(block, element, mode, name);

    SRecordWalk walk{layout, info.size};
    // The algorithm parameters are walked apart with the type's descriptors.
    for (int s = 0; s < 128; ++s) {
        const int off = PrmFieldOffset(layout, kUnitAlgo, s, 128);
        if (off >= 0 && off < info.size) {
            // Marking the algorithm places as visited keeps the walk of parameters 1 to 127 from
            // applying block descriptors to them.
            walk.visited[static_cast<std::size_t>(off)] = true;
        }
    }
    return walk.Run(1, 127, BlockDescs(block),
                    ModeAct(element, mode, [fx, n, defaultType](int p, int, int, const SPrmDesc* d) {
                        // For example, effect unit 3 gets parameter 3 set to 1 and parameter 5 set
                        // to 49; units 0 and 1 keep the descriptor defaults.
                        if (p == 1) {
                            return defaultType;
                        }
                        if (fx && n >= 2 && p == 3) {
                            return 1;
                        }
                        if (fx && n >= 2 && p == 5) {
                            return n + 46;
                        }
                        return d->defaultValue;
                    })) &&
           ok;
}

// The algorithm parameters of a unit of the given type.
bool ApplyUnitAlgorithm(int block, std::uint8_t* element, int mode, int type)
{
    const SPrmRecordLayout& layout = *SceneBlockLayout(block);
    const bool fx = block == kBlockFx;
    const bool ok = true;
    const CPrmUnitTypeInfo& types = GetPrmUnitTypeInfo();
    // The count comes from the type table, so a type with no parameters leaves the algorithm bytes
    // untouched.
    const int count = fx ? types.FxTypeParamCount(type) : types.GeqTypeParamCount(type);
    auto algoDesc = [fx, type](int s, int subType) {
        return fx ? FxUnitParamDescriptor(kUnitAlgo, s, type, subType)
                  : GeqUnitParamDescriptor(kUnitAlgo, s, type, subType);
    };
    auto algoMember = [&layout, element](int s) {
        const int off = PrmFieldOffset(layout, kUnitAlgo, s, 128);
        return off >= 0 ? element + off : nullptr;
    };
    if (count <= 0) {
        return ok;
    }
    // Type 12 keeps the selector of its descriptors in its first algorithm
    // parameter; the effect's second half has its own at 56.
    const bool selects = type == 12;
    // A GEQ unit has no second half: its split point equals its count, so every sub-index belongs
    // to half 0.
    const int secondHalf = fx ? kFxSecondHalfFirstSub : count;
    // For example, sub-index 60 of an effect answers 56, so it is read with the second selector's
    // sub-type.
    auto selectorOf = [secondHalf](int s) { return s < secondHalf ? 0 : secondHalf; };
    bool algoOk = true;
    // The mode for each half's values; check mode lowers a half to default when its selector was
    // reset.
    std::array<int, 2> algoMode = {mode, mode};
    // Selectors are read in host order: before turning them big-endian,
    // after everything else.
    std::array<int, 2> subTypes = {0, 0};
    auto readSelectors = [&] {
        if (selects) {
            subTypes[0] = GetTypedValue(algoDesc(0, 0), algoMember(0));
            subTypes[1] = secondHalf < count ? GetTypedValue(algoDesc(secondHalf, 0), algoMember(secondHalf)) : 0;
        }
    };
    // Turning to big-endian needs the selectors in host order, so they are read before they are
    // swapped.
    if (mode == kPrmModeToBE) {
        readSelectors();
    }
    for (int half = 0; half < 2; ++half) {
        const int sel = half == 0 ? 0 : secondHalf;
        // Sub-index 0 is applied even for types that do not select; the second selector only for
        // type 12 with a count past 56.
        if (sel >= count || (half == 1 && !selects)) {
            continue;
        }
        const bool selOk = ApplyPrmValueMode(mode, algoDesc(sel, 0), algoMember(sel));
        algoOk = selOk && algoOk;
        // A reset selector invalidates the values that it described.
        if (mode == kPrmModeCheck && !selOk && selects) {
            algoMode[static_cast<std::size_t>(half)] = kPrmModeDefault;
            if (half == 0) {
                // A reset first selector also defaults the second half.
                algoMode[1] = kPrmModeDefault;
            }
        }
    }
    if (mode != kPrmModeToBE) {
        // For the other modes the selectors are read after they have been defaulted, checked or
        // turned to host order.
        readSelectors();
    }
    for (int s = 0; s < count; ++s) {
        const int sel = selectorOf(s);
        // Both selectors were already applied above; for other types sub-index 56 is an ordinary
        // value and is applied here.
        if (s == sel && (sel == 0 || selects)) {
            continue;
        }
        const std::size_t half = s < secondHalf ? 0 : 1;
        // Each value is read with the descriptor that its half's selector picks; types other than
        // 12 use sub-type 0.
        algoOk = ApplyPrmValueMode(algoMode[half], algoDesc(s, subTypes[half]), algoMember(s)) && algoOk;
    }
    return ok && algoOk;
}

// Effect (block 13) and GEQ (block 14) units: the algorithm parameters are
// described by the unit's type; for type 12 the first of them selects the
// descriptors of the others. The unit's type is read in host order: before
// turning it big-endian, after defaulting or checking it.
bool ApplyUnit(int block, int n, std::uint8_t* element, SWalkMode mode)
{
    // Read before the fields are applied, while the bytes still hold host order when turning to
    // big-endian.
    const int typeBefore = UnitType(block, element);
    const bool ok = ApplyUnitFields(block, n, element, mode);
    if (mode.plan != nullptr) {
        // The plan covers only the fixed fields; Turn walks the algorithm later with the type the
        // unit holds.
        return ok; // the algorithm's places depend on the unit's type
    }
    // Other modes read the type again, because defaulting or checking may have changed it and
    // FromBE has just turned it to host order.
    const int type = mode == kPrmModeToBE ? typeBefore : UnitType(block, element);
    return ApplyUnitAlgorithm(block, element, mode, type) && ok;
}

template <class DefaultOf>
bool ApplyPlain(int block, std::uint8_t* element, SWalkMode mode, DefaultOf defaultOf)
{
    const SPrmRecordLayout* layout = SceneBlockLayout(block);
    const SMixSceneBlock* info = FindMixSceneBlock(block);
    if (layout == nullptr || info == nullptr) {
        return true;
    }
    SRecordWalk walk{*layout, info->size};
    // Starts at parameter 0, so the walk also covers any name these blocks have.
    return walk.Run(0, 127, BlockDescs(block), ModeAct(element, mode, defaultOf));
}

bool ApplyElement(int block, int index, std::uint8_t* element, SWalkMode mode)
{
    switch (block) {
    case kBlockInPort:
        return ApplyInputBoard(element, index, mode);
    case kBlockOutPort:
        return ApplyOutputBoard(element, index, mode);
    case kBlockInPatch:
        return ApplyPlain(block, element, mode,
                          [index](int, int, int, const SPrmDesc*) { return DefaultInputPatchSource(index); });
    case kBlockOutPatch:
        return ApplyPlain(block, element, mode,
                          [index](int, int, int, const SPrmDesc*) { return DefaultOutputPatchSource(index); });
    case kBlockCh:
        return ApplyChannel(index, element, mode);
    case kBlockMain:
    case kBlockMainC:
        return ApplyMain(block, index, element, mode);
    case kBlockAux:
    case kBlockMtx:
    case kBlockMuteGrp:
    case kBlockDca:
        return ApplyNamedElement(block, index, element, mode, DescDefault());
    case kBlockTalkback:
    case kBlockOsc: {
        // One record for both blocks, each value visited once.
        SRecordWalk walk{*SceneBlockLayout(kBlockTalkback), FindMixSceneBlock(kBlockTalkback)->size};
        bool ok = walk.Run(0, 127, BlockDescs(kBlockTalkback), ModeAct(element, mode, DescDefault()));
        SRecordWalk osc{*SceneBlockLayout(kBlockOsc), walk.size};
        osc.visited = walk.visited;
        return osc.Run(0, 127, BlockDescs(kBlockOsc), ModeAct(element, mode, DescDefault())) && ok;
    }
    case kBlockFx:
    case kBlockGeq:
        return ApplyUnit(block, index, element, mode);
    case kBlockMemRec:
        return ApplyPlain(block, element, mode, [](int p, int, int s, const SPrmDesc* d) {
            // Parameter 0 defaults to 0 at sub-index 0 and to 1 at the others; the remaining
            // parameters keep their descriptor defaults.
            return p == 0 ? (s == 0 ? 0 : 1) : d->defaultValue;
        });
    default:
        return ApplyPlain(block, element, mode, DescDefault());
    }
}

} // namespace

int MixPartBit(int block) noexcept
{
    // A block's bit in the reset mask: blocks 8 and 19 share bit 5, and 5 and 6 share bit 9.
    constexpr std::array<std::pair<int, int>, 18> kBits = {{{1, 0},
                                                            {2, 1},
                                                            {3, 2},
                                                            {12, 3},
                                                            {4, 4},
                                                            {8, 5},
                                                            {19, 5},
                                                            {7, 7},
                                                            {17, 8},
                                                            {5, 9},
                                                            {6, 9},
                                                            {10, 10},
                                                            {11, 11},
                                                            {13, 12},
                                                            {14, 13},
                                                            {15, 14},
                                                            {16, 15},
                                                            {18, 16}}};
    for (const auto& [b, bit] : kBits) {
        if (b == block) {
            return bit;
        }
    }
    // Blocks not listed answer -1.
    return -1;
}

std::int32_t DefaultInputPatchSource(int c) noexcept
{
    // For example, 5 gives 5, 20 gives 84, 28 gives 100 and 40 gives 102.
    if (c < 16) {
        return c;
    }
    if (c < 28) {
        return c + 64;
    }
    if (c < 30) {
        return c + 72;
    }
    return c + 62;
}

std::int32_t DefaultOutputPatchSource(int o) noexcept
{
    // For example, 3 gives 10, 10 gives 25, 45 gives 12 and 81 gives 1.
    if (o == 6 || o == 46) {
        return 0;
    }
    if (o == 7 || o == 47) {
        return 1;
    }
    if (o < 8) {
        return o + 7;
    }
    if (o < 40) {
        return o + 15;
    }
    if (o < 48) {
        return o - 33;
    }
    if (o < 80) {
        return o - 25;
    }
    if (o < 82) {
        return o - 80;
    }
    if (o < 84) {
        return o - 61;
    }
    if (o < 88) {
        return o - 77;
    }
    if (o < 90) {
        return o - 67;
    }
    return o - 90;
}

void DefaultInputPatch(std::uint8_t* member, int mode, int channel)
{
    (void)ApplyPrmValueModeWithDefault(mode, GetBlockPrmDesc(kBlockInPatch, 0, 0), member,
                                       DefaultInputPatchSource(channel));
}

void DefaultOutputPatch(std::uint8_t* member, int mode, int output)
{
    (void)ApplyPrmValueModeWithDefault(mode, GetBlockPrmDesc(kBlockOutPatch, 0, 0), member,
                                       DefaultOutputPatchSource(output));
}

bool ApplyMixElementMode(int block, int index, std::uint8_t* element, int mode)
{
    return ApplyElement(block, index, element, mode);
}

namespace {

// Every element of the image, each through its block's walk.
std::uint32_t WalkMixImage(std::uint8_t* mix, int mode)
{
    std::uint32_t mask = 0;
    // Elements are found at offset plus index times size; each block whose walk answers false sets
    // its bit in the returned mask.
    for (const SMixSceneBlock& b : kMixSceneBlocks) {
        if (b.block == kBlockOsc) {
            // The talkback case already walks the OSC parameters of the shared record.
            continue; // walked with the talkback record it shares
        }
        for (int e = 0; e < b.count; ++e) {
            if (!ApplyElement(b.block, e, mix + b.offset + e * b.size, mode)) {
                mask |= 1u << MixPartBit(b.block);
            }
        }
    }
    return mask;
}

bool IsPort(int block) noexcept { return block == kBlockInPort || block == kBlockOutPort; }
bool IsUnit(int block) noexcept { return block == kBlockFx || block == kBlockGeq; }

// A change of byte order walks every value of the image through the
// descriptor tables, twice for each scene saved or loaded. The places it
// turns are fixed for a block, apart from a port board's (its kind tag picks
// them) and a unit's algorithm parameters (its type picks them): so the walks
// are noted once, per block and per kind tag, and the units' algorithm
// parameters are still walked with the type they hold.
class CMixSwapPlans {
public:
    CMixSwapPlans()
    {
        // The plans are noted by walking a zeroed element in plan mode, which records the wide
        // values and leaves the bytes untouched.
        std::vector<std::uint8_t> scratch;
        for (const SMixSceneBlock& b : kMixSceneBlocks) {
            if (b.block == kBlockOsc) {
                continue;
            }
            scratch.assign(static_cast<std::size_t>(b.size), 0);
            if (!IsPort(b.block)) {
                (void)ApplyElement(b.block, 0, scratch.data(), SWalkMode(kPrmModeToBE, &m_blocks.at(static_cast<std::size_t>(b.block))));
                continue;
            }
            // A port board's places depend on its kind byte, so one plan is noted for each of the
            // 256 values the byte can take.
            for (int kind = -128; kind < 128; ++kind) {
                scratch[0] = static_cast<std::uint8_t>(kind);
                (void)ApplyElement(b.block, 0, scratch.data(), SWalkMode(kPrmModeToBE, &Port(b.block, kind)));
            }
        }
    }

    void Turn(const SMixSceneBlock& b, std::uint8_t* element, int mode) const
    {
        if (IsPort(b.block)) {
            // The kind byte is a single byte, the same in either order, so it picks the plan
            // before and after the swap.
            Port(b.block, static_cast<std::int8_t>(element[0])).Apply(element);
            return;
        }
        const int typeBefore = IsUnit(b.block) ? UnitType(b.block, element) : -1;
        m_blocks.at(static_cast<std::size_t>(b.block)).Apply(element);
        if (IsUnit(b.block)) {
            // As in ApplyUnit, the type is taken before the swap when turning to big-endian and
            // after it otherwise.
            const int type = mode == kPrmModeToBE ? typeBefore : UnitType(b.block, element);
            (void)ApplyUnitAlgorithm(b.block, element, mode, type);
        }
    }

private:
    static constexpr std::size_t kKinds = 256;

    CSwapPlan& Port(int block, int kind) { return m_ports.at(PortSlot(block, kind)); }
    const CSwapPlan& Port(int block, int kind) const { return m_ports.at(PortSlot(block, kind)); }
    static std::size_t PortSlot(int block, int kind)
    {
        // Input boards take slots 0 to 255 and output boards 256 to 511; for example, kind -128 of
        // an input board is slot 0.
        return (block == kBlockInPort ? 0 : kKinds) + static_cast<std::size_t>(kind + 128);
    }

    std::array<CSwapPlan, kBlockMainC + 1> m_blocks;
    std::array<CSwapPlan, 2 * kKinds> m_ports;
};

const CMixSwapPlans& MixSwapPlans()
{
    static const CMixSwapPlans plans;
    return plans;
}

std::uint32_t TurnMixImage(std::uint8_t* mix, int mode)
{
    const CMixSwapPlans& plans = MixSwapPlans();
    for (const SMixSceneBlock& b : kMixSceneBlocks) {
        if (b.block == kBlockOsc) {
            continue;
        }
        for (int e = 0; e < b.count; ++e) {
            plans.Turn(b, mix + b.offset + e * b.size, mode);
        }
    }
    // Byte-order changes never reset a value, so the mask is always 0.
    return 0; // a change of byte order resets nothing
}

// The default image, built once for each installed effect type table (the
// units' algorithm defaults come from it). Defaulting writes the same bytes
// whatever the image held and leaves the others (gaps between fields,
// algorithm parameters past the type's count) alone: those written are found
// by defaulting an image of zeros and one of 0xFF, and only they are copied.
class CDefaultMixImage {
public:
    std::uint32_t CopyInto(std::uint8_t* mix)
    {
        const std::lock_guard lock(m_mutex);
        // A new generation means the effect type table changed, and with it the algorithm
        // defaults, so the image is built again.
        const std::uint64_t generation = PrmUnitTypeInfoGeneration();
        if (!m_built || generation != m_generation) {
            Build();
            m_generation = generation;
            m_built = true;
        }
        // Only bytes that defaulting writes are copied, so gaps and unused algorithm places keep
        // what the caller's image held.
        for (const SRun& run : m_runs) {
            std::memcpy(mix + run.offset, m_image.data() + run.offset, run.size);
        }
        // The reset mask recorded when the cached image was built.
        return m_mask;
    }

private:
    struct SRun {
        std::size_t offset;
        std::size_t size;
    };

    void Build()
    {
        m_image.assign(kMixSceneSize, 0x00);
        std::vector<std::uint8_t> ones(kMixSceneSize, 0xFF);
        // The mask comes from the zeroed image.
        m_mask = WalkMixImage(m_image.data(), kPrmModeDefault);
        (void)WalkMixImage(ones.data(), kPrmModeDefault);
        m_runs.clear();
        for (std::size_t i = 0; i < m_image.size(); ++i) {
            // A byte that comes out different from a zero start and a 0xFF start was not written
            // by defaulting.
            if (m_image[i] != ones[i]) {
                continue;
            }
            // Adjacent written bytes join one run; for example, offsets 10 to 12 written and 13
            // skipped give the run {10, 3}.
            if (!m_runs.empty() && m_runs.back().offset + m_runs.back().size == i) {
                ++m_runs.back().size;
            } else {
                m_runs.push_back({i, 1});
            }
        }
    }

    // Serialises the rebuild and the copy; CopyInto is the only way in, so callers on several
    // threads share one image.
    std::mutex m_mutex;
    bool m_built = false;
    std::uint64_t m_generation = 0;
    std::vector<std::uint8_t> m_image;
    std::vector<SRun> m_runs;
    std::uint32_t m_mask = 0;
};

} // namespace

std::uint32_t SetMixImageDefaults(std::uint8_t* mix, int mode)
{
    if (mix == nullptr) {
        return 0;
    }
    switch (mode) {
    case kPrmModeDefault: {
        // Function-local static, built lazily on the first defaulting call.
        static CDefaultMixImage defaults;
        return defaults.CopyInto(mix);
    }
    case kPrmModeToBE:
    case kPrmModeFromBE:
        return TurnMixImage(mix, mode);
    default:
        // Check mode and any other mode walk every element with its descriptors.
        return WalkMixImage(mix, mode);
    }
}

bool ApplyMonitorRecordMode(std::uint8_t* record, int mode)
{
    // The walk is bounded by the offset of the embedded input board, so parameters 1 to 15 never
    // run into it.
    SRecordWalk walk{*SceneBlockLayout(kBlockMonitor), kExtrasInPortOffset};
    bool ok = walk.Run(1, 15, BlockDescs(kBlockMonitor), ModeAct(record, mode, DescDefault()));
    // The input board kept inside the monitor record is handled like an input port whose index is
    // kExtrasInPortIndex, so defaulting gives it kind 4.
    return ApplyInputBoard(record + kExtrasInPortOffset, kExtrasInPortIndex, mode) && ok;
}

bool ApplySysRecordMode(std::uint8_t* record, int mode)
{
    SRecordWalk walk{SysRecordLayout(), kSysRecordSize};
    // Instances matter here: parameters 25 and 26 default sub-index 2 of instance 1 to 1, and
    // parameter 47 defaults sub-index 0 to 1.
    return walk.Run(0, 51, SysDescs(), ModeAct(record, mode, [](int p, int inst, int s, const SPrmDesc* d) {
                        if ((p == 25 || p == 26) && inst == 1 && s == 2) {
                            return 1;
                        }
                        if (p == 47 && s == 0) {
                            return 1;
                        }
                        return d->defaultValue;
                    }));
}

bool ApplySys2RecordMode(std::uint8_t* record, int mode)
{
    SRecordWalk walk{Sys2RecordLayout(), kSys2RecordBytes};
    // The second system record holds parameters 52 to 81 and is walked with the same system
    // descriptor lookup.
    return walk.Run(52, 81, SysDescs(), ModeAct(record, mode, DescDefault()));
}

bool ApplyNetRecordMode(std::uint8_t* block, int mode)
{
    SRecordWalk walk{NetRecordLayout(), kImageNetBlockSize};
    // Parameters 0 to 10 of the network block lie in the image's network block.
    return walk.Run(0, 10, BlockDescs(kBlockNet), ModeAct(block, mode, DescDefault()));
}

bool ApplyNetStatusRecordMode(std::uint8_t* record, int mode)
{
    SRecordWalk walk{NetStatusRecordLayout(), kNetStatusRecordBytes};
    // Parameters 11 to 20 of the network block belong to the status record.
    return walk.Run(11, 20, BlockDescs(kBlockNet), ModeAct(record, mode, DescDefault()));
}

std::uint32_t ApplyConsoleImageMode(std::uint8_t* image, int mode)
{
    if (image == nullptr) {
        return 0;
    }
    if (mode == kPrmModeDefault) {
        // Defaulting clears the whole image first, so the header, trailer and anything the walks
        // skip start at zero.
        std::memset(image, 0, kConsoleImageSize);
        std::memcpy(image, kProj, 4);
        // The version is stored in host byte order.
        const std::uint16_t version = kConsoleImageVersion;
        std::memcpy(image + kImageVersionOffset, &version, 2);
    }
    // Only the mix scene's reset mask is returned; the answers for the monitor, system and network
    // records are dropped.
    std::uint32_t mask = SetMixImageDefaults(image + kImageMixOffset, mode);
    (void)ApplyMonitorRecordMode(image + kImageMonitorOffset, mode);
    (void)ApplySysRecordMode(image + kImageSysOffset, mode);
    (void)ApplyNetRecordMode(image + kImageNetOffset, mode);
    if (mode == kPrmModeDefault) {
        // The trailer tag is written last, after the walks, so none of them can overwrite it.
        std::memcpy(image + kImageTrailerOffset, kProj, 4);
    }
    return mask;
}

namespace {

// Compares the values that a walk over record a visits with the same places of b.
template <class DescOf>
bool SameValues(SRecordWalk& walk, int first, int last, DescOf descOf, const std::uint8_t* a, const std::uint8_t* b)
{
    // The action never resets anything; it answers false on a difference, and each place is
    // compared once because of visited.
    return walk.Run(first, last, descOf, [a, b](const SPrmDesc* d, int off, int, int, int) {
        return GetTypedValue(d, a + off) == GetTypedValue(d, b + off);
    });
}

bool SameBoard(int block, const std::uint8_t* a, const std::uint8_t* b)
{
    // Kind bytes read as signed: a negative kind on either side counts as equal, with nothing
    // compared.
    const int ka = static_cast<std::int8_t>(a[0]);
    const int kb = static_cast<std::int8_t>(b[0]);
    if (ka < 0 || kb < 0) {
        return true; // no board on one side: nothing to compare
    }
    const SPrmDesc* kindDesc = GetBlockPrmDesc(block, 0, 0);
    // Boards whose kinds differ, or whose kind lies outside the kind row's range, compare as
    // different.
    if (ka != kb || kindDesc == nullptr || ka < kindDesc->minimum || ka > kindDesc->maximum) {
        return false;
    }
    SRecordWalk walk{*SceneBlockLayout(block), 16, ka};
    walk.visited[0] = true;
    if (block == kBlockInPort) {
        const SKindParams params = InputKindParams(ka);
        return SameValues(walk, params.first, params.last, BlockDescs(block), a, b);
    }
    // The same choice as ApplyOutputBoard: kind 2 compares parameters 1 to 6, and every other kind
    // compares parameter 7.
    return ka == 2 ? SameValues(walk, 1, 6, BlockDescs(block), a, b) : SameValues(walk, 7, 7, BlockDescs(block), a, b);
}

bool SameUnit(int block, const std::uint8_t* a, const std::uint8_t* b)
{
    const SPrmRecordLayout& layout = *SceneBlockLayout(block);
    const int size = FindMixSceneBlock(block)->size;
    SRecordWalk walk{layout, size};
    // The algorithm places are left out of the block walk and compared below with the type's
    // descriptors.
    for (int s = 0; s < 128; ++s) {
        const int off = PrmFieldOffset(layout, kUnitAlgo, s, 128);
        if (off >= 0 && off < size) {
            walk.visited[static_cast<std::size_t>(off)] = true;
        }
    }
    if (!SameValues(walk, 0, 127, BlockDescs(block), a, b)) {
        return false;
    }
    // Parameter 1 is part of the walk above, so by now both units hold the same type and a's type
    // serves for both.
    const int typeOff = PrmFieldOffset(layout, 1, 0, 1);
    const int type = GetTypedValue(GetBlockPrmDesc(block, 1, 0), a + typeOff);
    const bool fx = block == kBlockFx;
    const CPrmUnitTypeInfo& types = GetPrmUnitTypeInfo();
    const int count = fx ? types.FxTypeParamCount(type) : types.GeqTypeParamCount(type);
    for (int s = 0; s < count; ++s) {
        const int off = PrmFieldOffset(layout, kUnitAlgo, s, 128);
        // Values are compared with sub-type 0 descriptors, not with those a type 12 selector would
        // pick.
        const SPrmDesc* d = fx ? FxUnitParamDescriptor(kUnitAlgo, s, type, 0) : GeqUnitParamDescriptor(kUnitAlgo, s, type, 0);
        if (off >= 0 && GetTypedValue(d, a + off) != GetTypedValue(d, b + off)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool CompareMixImages(const std::uint8_t* a, const std::uint8_t* b)
{
    if (a == nullptr || b == nullptr) {
        // Two nulls compare equal; a single null never does.
        return a == b;
    }
    for (const SMixSceneBlock& blk : kMixSceneBlocks) {
        for (int e = 0; e < blk.count; ++e) {
            const std::uint8_t* ea = a + blk.offset + e * blk.size;
            const std::uint8_t* eb = b + blk.offset + e * blk.size;
            bool same = true;
            // Every block is compared here, OSC included, with its own walk of the element.
            if (blk.block == kBlockInPort || blk.block == kBlockOutPort) {
                same = SameBoard(blk.block, ea, eb);
            } else if (blk.block == kBlockFx || blk.block == kBlockGeq) {
                same = SameUnit(blk.block, ea, eb);
            } else {
                SRecordWalk walk{*SceneBlockLayout(blk.block), blk.size};
                same = SameValues(walk, 0, 127, BlockDescs(blk.block), ea, eb);
            }
            if (!same) {
                return false;
            }
        }
    }
    return true;
}

void FixSceneInfo(std::uint8_t* info, int mode)
{
    if (info == nullptr) {
        return;
    }
    switch (mode) {
    case kPrmModeDefault:
        std::memset(info, 0, kSceneInfoSize);
        break;
    case kPrmModeCheck:
        // Check mode accepts 0 to 15 in byte 1 and clears any larger value.
        if (info[1] > 15) {
            info[1] = 0;
        }
        break;
    case kPrmModeToBE:
    case kPrmModeFromBE:
        // A byte swap converts either way.
        std::swap(info[2], info[3]);
        break;
    default:
        break;
    }
}

void ApplySceneEntryMode(std::uint8_t* entry, int mode)
{
    if (entry == nullptr) {
        return;
    }
    if (mode == kPrmModeDefault) {
        std::memset(entry, 0, kSceneEntrySize);
        FixSceneInfo(entry + kSceneEntryInfoOffset, kPrmModeDefault);
        // The scene number defaults to -1; every byte of it is 0xFF, so its byte order does not
        // matter.
        const std::int16_t none = -1;
        std::memcpy(entry + kSceneEntryNumberOffset, &none, 2);
        return;
    }
    FixSceneInfo(entry + kSceneEntryInfoOffset, mode);
    // The scene number is a 16-bit value too: a change of byte order turns it.
    if (mode == kPrmModeToBE || mode == kPrmModeFromBE) {
        // The info part was turned just above; the number is swapped on its own because
        // FixSceneInfo does not cover it.
        std::swap(entry[kSceneEntryNumberOffset], entry[kSceneEntryNumberOffset + 1]);
    }
}

} // namespace prm
