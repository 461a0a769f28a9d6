/*
 * Walks a record shape's parameter ranges and hands a visitor, for each element, its descriptor
 * and a pointer into the record, or null where the value has no place. The element places of
 * parameters 0 to 127 are computed once per shape into a flat step table; other parameter numbers
 * are looked up on every walk. A noting visitor records the places of one walk, and from those
 * notes an endian swap plan and a record-to-image move list are built once per key and reused by
 * every later conversion and copy.
 */
#include "console/library/LibWalkers.h"

#include "console/params/PrmDescriptors.h"
#include "console/params/PrmSwapPlan.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace {

using DescFn = const SPrmDesc* (*)(int param, int sub);

struct SRange {
    int first;
    int end;
};

struct SShape {
    DescFn desc;
    const prm::SPrmRecordLayout* layout;
    int size;
    std::array<SRange, 2> ranges; // an empty second range for most shapes
};

// Effect and GEQ shapes take their descriptors from their own scene block, so these bind that
// block into the shape's descriptor signature.
const SPrmDesc* FxGroupDesc(int param, int sub) { return prm::GetBlockPrmDesc(prm::kBlockFx, param, sub); }
const SPrmDesc* GeqGroupDesc(int param, int sub) { return prm::GetBlockPrmDesc(prm::kBlockGeq, param, sub); }

// Parameters 0 to 101 of a whole strip.
constexpr SRange kStrip{0, 102};
constexpr SRange kNone{0, 0};

const SShape& Shape(ELibShape shape)
{
    using namespace prm;
    // Indexed by ELibShape, so the rows must stay in the enum's order; the limiter row walks 61 to
    // 69 and then 42 to 48.
    static const std::array<SShape, 15> shapes = {{
        {&ChannelParamDescriptor, SceneBlockLayout(kBlockCh), kChRecordSize, {kStrip, kNone}},
        {&OutChannelParamDescriptor, &OutChannelLibLayout(), kOutChLibRecordSize, {kStrip, kNone}},
        {&ChannelParamDescriptor, &GateSubLayout(), 40, {SRange{16, 39}, kNone}},
        {&ChannelParamDescriptor, &CompSubLayout(), 24, {SRange{39, 54}, kNone}},
        {&OutChannelParamDescriptor, &OutDynSubLayout(), 28, {SRange{61, 70}, SRange{42, 49}}},
        {&ChannelParamDescriptor, &FilterSubLayout(), 8, {SRange{11, 16}, kNone}},
        {&ChannelParamDescriptor, &InEqSubLayout(), 36, {SRange{54, 61}, kNone}},
        {&OutChannelParamDescriptor, &OutEqSubLayout(), 68, {SRange{54, 61}, kNone}},
        {&FxGroupDesc, SceneBlockLayout(kBlockFx), 284, {SRange{0, 3}, kNone}},
        {&GeqGroupDesc, SceneBlockLayout(kBlockGeq), 278, {SRange{0, 3}, kNone}},
        {&AuxParamDescriptor, SceneBlockLayout(kBlockAux), kAuxRecordSize, {kStrip, kNone}},
        {&MainParamDescriptor, SceneBlockLayout(kBlockMain), kMainRecordSize, {kStrip, kNone}},
        {&MatrixParamDescriptor, SceneBlockLayout(kBlockMtx), kMtxRecordSize, {kStrip, kNone}},
        {&InputPatchParamDescriptor, SceneBlockLayout(kBlockInPatch), 1, {SRange{0, 1}, kNone}},
        {&OutputPatchParamDescriptor, SceneBlockLayout(kBlockOutPatch), 2, {SRange{0, 1}, kNone}},
    }};
    // The shape must be one of the 15 enumerators, as it indexes the array directly.
    return shapes[static_cast<std::size_t>(shape)];
}

// One value place of a shape: what WalkParam finds for (param, element).
struct SStep {
    const SPrmDesc* desc;
    int offset; // -1: no place in the record
    int param;
    int element;
};

// The places of a shape's parameters 0 to 127, found once: the walks run for
// every bus of every scene saved or loaded.
struct SShapeSteps {
    std::vector<SStep> steps;
    // One entry more than parameters, so first[p + 1] also bounds parameter 127; a parameter
    // without an element-0 descriptor has first[p] equal to first[p + 1] and no steps.
    std::array<std::uint32_t, 129> first{}; // steps of parameter p: first[p] to first[p + 1]
};

SShapeSteps BuildSteps(const SShape& s)
{
    SShapeSteps built;
    for (int param = 0; param < 128; ++param) {
        built.first[static_cast<std::size_t>(param)] = static_cast<std::uint32_t>(built.steps.size());
        const SPrmDesc* first = s.desc(param, 0);
        // The element count comes from the element-0 descriptor; an element without its own
        // descriptor still gets a step, with offset -1, so the visitor sees it with a null place.
        for (int e = 0; first != nullptr && e < first->count; ++e) {
            const SPrmDesc* desc = s.desc(param, e);
            const int offset = prm::PrmFieldOffset(*s.layout, param, e, first->count);
            built.steps.push_back({desc, desc != nullptr ? offset : -1, param, e});
        }
    }
    built.first[128] = static_cast<std::uint32_t>(built.steps.size());
    return built;
}

const SShapeSteps& Steps(ELibShape shape)
{
    // Built by the language's guarded static initialization on first use of any shape, for all 15
    // shapes at once.
    static const std::array<SShapeSteps, 15> steps = [] {
        std::array<SShapeSteps, 15> all;
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = BuildSteps(Shape(static_cast<ELibShape>(i)));
        }
        return all;
    }();
    return steps[static_cast<std::size_t>(shape)];
}

void Visit(std::span<std::uint8_t> record, const SStep& step, CLibValueCtrl& control)
{
    // A place whose value would run past the record's end is handed as null. Example: offset 206
    // with a 4-byte value in a 208-byte record ends at 210, so the visitor gets null.
    const bool placed = step.offset >= 0 && step.offset + PrmValueWidth(step.desc) <= static_cast<int>(record.size());
    control.Visit(step.desc, placed ? record.data() + step.offset : nullptr, step.param, step.element);
}

// The uncached form of one parameter's steps, with the same element rule as BuildSteps.
void WalkParam(std::span<std::uint8_t> record, const SShape& s, int param, CLibValueCtrl& control)
{
    const SPrmDesc* first = s.desc(param, 0);
    if (first == nullptr) {
        return;
    }
    for (int e = 0; e < first->count; ++e) {
        const SPrmDesc* desc = s.desc(param, e);
        const int offset = prm::PrmFieldOffset(*s.layout, param, e, first->count);
        Visit(record, SStep{desc, desc != nullptr ? offset : -1, param, e}, control);
    }
}

} // namespace

void LibWalkRange(std::span<std::uint8_t> record, ELibShape shape, int first, int end, CLibValueCtrl& control)
{
    const SShape& s = Shape(shape);
    const SShapeSteps& steps = Steps(shape);
    for (int p = first; p < end; ++p) {
        // Numbers outside 0 to 127 have no table entries, so their places are computed on this
        // walk.
        if (p < 0 || p >= 128) {
            WalkParam(record, s, p, control);
            continue;
        }
        const auto at = static_cast<std::size_t>(p);
        for (std::uint32_t i = steps.first[at]; i < steps.first[at + 1]; ++i) {
            Visit(record, steps.steps[i], control);
        }
    }
}

void LibWalk(std::span<std::uint8_t> record, ELibShape shape, CLibValueCtrl& control)
{
    // Both ranges of the shape in order; an empty second range walks nothing.
    for (const SRange& r : Shape(shape).ranges) {
        LibWalkRange(record, shape, r.first, r.end, control);
    }
}

int LibShapeSize(ELibShape shape) noexcept { return Shape(shape).size; }

namespace {

// What a walk hands its visitor, noted: the place of each value in the
// record and its descriptor and parameter element. A walk visits by shape
// and record size only, never by the values, so the notes of one walk hold
// for every record of that size.
struct SWalkNote {
    int offset;
    const SPrmDesc* desc;
    int param;
    int element;
};

// Notes each visited place as a byte offset from the probe's start, with its descriptor and
// parameter element.
class CLibValueCtrlNote : public CLibValueCtrl {
public:
    explicit CLibValueCtrlNote(const std::uint8_t* base) noexcept : m_base(base) {}
    void VisitValue(const SPrmDesc* desc, void* member, int param, int element) override
    {
        m_notes.push_back({static_cast<int>(static_cast<const std::uint8_t*>(member) - m_base), desc, param, element});
    }
    [[nodiscard]] const std::vector<SWalkNote>& Notes() const noexcept { return m_notes; }

private:
    const std::uint8_t* m_base;
    std::vector<SWalkNote> m_notes;
};

std::vector<SWalkNote> NoteWalk(ELibShape shape, std::size_t size)
{
    // A zero-filled probe of the real record size, since the size decides which places are handed
    // as null.
    std::vector<std::uint8_t> probe(size, 0);
    CLibValueCtrlNote note(probe.data());
    LibWalk(probe, shape, note);
    return note.Notes();
}

// One value between record and image: the image offset is -1 where the
// image has no place for it (a read then gives the record's default).
struct SImageMove {
    int offset;
    const SPrmDesc* desc;
    int imageOffset;
    const SPrmDesc* own;
};

// Plans found once and kept: a save or load walks every bus of every scene.
template <class Key, class Plan, class Make>
const Plan& KeptPlan(const Key& key, Make make)
{
    // Each call site passes its own lambda type, so each gets its own mutex and map; a plan is
    // made once under the lock, and the returned reference stays valid because entries are only
    // ever added.
    static std::mutex guard;
    static std::map<Key, std::unique_ptr<const Plan>> plans;
    const std::lock_guard<std::mutex> lock(guard);
    std::unique_ptr<const Plan>& plan = plans[key];
    if (plan == nullptr) {
        plan = std::make_unique<const Plan>(make());
    }
    return *plan;
}

const CPrmSwapPlan& EndianPlan(ELibShape shape, std::size_t size)
{
    // Keyed by shape and record size, since the size changes which values the walk reaches.
    return KeptPlan<std::tuple<int, std::size_t>, CPrmSwapPlan>(std::make_tuple(static_cast<int>(shape), size), [&] {
        CPrmSwapPlan plan;
        for (const SWalkNote& note : NoteWalk(shape, size)) {
            // Each value's offset with its type, so Apply swaps each value in its own width.
            plan.Note(note.offset, note.desc->type);
        }
        return plan;
    });
}

const std::vector<SImageMove>& ImageMoves(ELibShape shape, std::size_t size, int block, std::size_t imageSize)
{
    using Key = std::tuple<int, std::size_t, int, std::size_t>;
    return KeptPlan<Key, std::vector<SImageMove>>(Key(static_cast<int>(shape), size, block, imageSize), [&] {
        std::vector<SImageMove> moves;
        for (const SWalkNote& note : NoteWalk(shape, size)) {
            const SLibImagePlace place = LibImagePlace(block, note.param, note.element);
            // The image place counts only if the whole value, in the width of the image's own
            // descriptor, fits inside the image.
            const bool has = place.offset >= 0
                          && place.offset + PrmValueWidth(place.own) <= static_cast<int>(imageSize);
            // Each move keeps both descriptors: record values are read and written with the
            // record's, image values with the image's own.
            moves.push_back({note.offset, note.desc, has ? place.offset : -1, place.own});
        }
        return moves;
    });
}

} // namespace

void LibConvertEndian(std::span<std::uint8_t> record, ELibShape shape)
{
    EndianPlan(shape, record.size()).Apply(record.data());
}

void LibCopyImage(std::span<std::uint8_t> record, ELibShape shape, std::span<std::uint8_t> image, int block,
                  CLibValueCtrlImage::EDirection direction)
{
    // Keyed by record and image size as well, so records or images of another size get their own
    // list.
    const std::vector<SImageMove>& moves = ImageMoves(shape, record.size(), block, image.size());
    std::uint8_t* values = record.data();
    std::uint8_t* places = image.data();
    if (direction == CLibValueCtrlImage::EDirection::kWrite) {
        for (const SImageMove& move : moves) {
            // A value with no image place leaves the image bytes untouched.
            if (move.imageOffset >= 0) {
                SetTypedValue(move.own, places + move.imageOffset, GetTypedValue(move.desc, values + move.offset));
            }
        }
        return;
    }
    for (const SImageMove& move : moves) {
        // Reading, a value with no image place takes the record descriptor's default, so every
        // walked value of the record is set.
        const std::int32_t value =
            move.imageOffset >= 0 ? GetTypedValue(move.own, places + move.imageOffset) : move.desc->defaultValue;
        SetTypedValue(move.desc, values + move.offset, value);
    }
}
