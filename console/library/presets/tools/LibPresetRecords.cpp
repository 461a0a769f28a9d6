/*
 * Builds the preset bodies of each library table. Most records start from their shape's defaults
 * and take their settings through single-parameter walks; effect and patch records are filled
 * byte-wise. Each record is then written into a stream by the matching library kind, which is
 * bound to an empty preset index since only the written body is kept. The output-channel body has
 * its delay chunk rewritten afterwards, and kTableRows ties each ELibPresetTable to a file stem, a
 * description and its builder.
 */
#include "LibPresetRecords.h"

#include "console/library/CLibDataCh.h"
#include "console/library/CLibDataDyn.h"
#include "console/library/CLibDataEq.h"
#include "console/library/CLibDataFx.h"
#include "console/library/CLibDataPb.h"
#include "console/params/FxTypeTable.h"
#include "console/runtime/CDataStreamBuffer.h"

#include <array>
#include <cstring>
#include <initializer_list>

namespace presets {

namespace {

// One setting: parameter number, element and the value in the parameter's own type.
struct SSet {
    int param;
    int sub;
    int value;
};

// Sets one element of a record by its parameter number.
class CSetValue : public CLibValueCtrl {
public:
    explicit CSetValue(const SSet& set) noexcept : m_set(set) {}
    void VisitValue(const SPrmDesc* desc, void* member, int param, int element) override
    {
        // Every other element the walk hands over is left as it is.
        if (param == m_set.param && element == m_set.sub) {
            SetTypedValue(desc, member, m_set.value);
        }
    }

private:
    SSet m_set;
};

void Apply(std::span<std::uint8_t> record, ELibShape shape, std::initializer_list<SSet> sets)
{
    for (const SSet& s : sets) {
        CSetValue set(s);
        // The walk covers only the one parameter; a set for a parameter without an element-0
        // descriptor changes nothing.
        LibWalkRange(record, shape, s.param, s.param + 1, set);
    }
}

void Defaults(std::span<std::uint8_t> record, ELibShape shape)
{
    // Run before Apply, which would otherwise have its settings replaced.
    CLibValueCtrlInit init;
    LibWalk(record, shape, init);
}

// The kinds write through an index that is never asked: bodies go to memory.
CLibDataInfoPreset& NoIndex()
{
    // Wraps an empty span of presets.
    static CLibDataInfoPreset none{std::span<const SLibPreset>()};
    return none;
}

SPresetBody Write(CLibData& kind, std::span<const std::uint8_t> record, const char* name)
{
    CDataStreamBuffer stream(128);
    SPresetBody out{name, {}};
    // A failed start or write leaves the body empty, while the name is still returned.
    if (stream.BeginWrite() && kind.WriteBodyTo(stream, record, name, nullptr)) {
        out.body.assign(stream.GetData(), stream.GetData() + stream.GetLength());
    }
    return out;
}

// ---- channel -------------------------------------------------------------------------------

struct SStripPreset {
    const char* name;
    std::initializer_list<SSet> sets;
};

// Each preset: the shape's defaults with its settings, written by the kind.
template <class TKind, class TRecord, std::size_t N>
std::vector<SPresetBody> StripBodies(const std::array<SStripPreset, N>& presets, ELibShape shape)
{
    // One kind object writes every preset of the table.
    TKind kind(NoIndex());
    std::vector<SPresetBody> out;
    for (const SStripPreset& p : presets) {
        // Each preset starts from a fresh record, so settings never carry over from the previous
        // preset.
        TRecord r;
        Defaults(r.bytes, shape);
        Apply(r.bytes, shape, p.sets);
        out.push_back(Write(kind, r.bytes, p.name));
    }
    return out;
}

std::vector<SPresetBody> ChannelBodies()
{
    // Each setting is {parameter, element, value} in the channel shape's numbering; "Default" has
    // none and is the shape's defaults alone.
    const std::array<SStripPreset, 17> presets = {{
        {"Default", {}},
        {"Kick", {{11, 0, 1}, {14, 0, 40}, {16, 0, 1}, {39, 0, 1}, {54, 0, 1}, {58, 0, 40}, {58, 2, -30}}},
        {"Snare", {{11, 0, 1}, {14, 0, 80}, {16, 0, 1}, {39, 0, 1}, {54, 0, 1}, {58, 2, 30}}},
        {"HiHat", {{11, 0, 1}, {14, 0, 200}, {54, 0, 1}, {58, 3, 20}}},
        {"Toms", {{11, 0, 1}, {14, 0, 60}, {16, 0, 1}, {54, 0, 1}, {58, 0, 30}}},
        {"DrumOverHead", {{11, 0, 1}, {14, 0, 100}, {54, 0, 1}, {58, 3, 30}}},
        {"Percussion", {{11, 0, 1}, {14, 0, 100}, {54, 0, 1}}},
        {"Bass", {{11, 0, 1}, {14, 0, 30}, {39, 0, 1}, {54, 0, 1}, {58, 0, 30}}},
        {"AGuitar Band", {{11, 0, 1}, {14, 0, 100}, {54, 0, 1}, {58, 1, -20}}},
        {"EGuitar Band", {{11, 0, 1}, {14, 0, 100}, {54, 0, 1}, {58, 2, 20}}},
        {"Synthesizer", {{54, 0, 1}}},
        {"Piano Band", {{11, 0, 1}, {14, 0, 60}, {54, 0, 1}}},
        {"Female Vocal", {{11, 0, 1}, {14, 0, 100}, {39, 0, 1}, {54, 0, 1}, {58, 2, 20}}},
        {"Male Vocal", {{11, 0, 1}, {14, 0, 80}, {39, 0, 1}, {54, 0, 1}}},
        {"Spoken Word", {{11, 0, 1}, {14, 0, 120}, {39, 0, 1}, {54, 0, 1}}},
        {"Choir", {{11, 0, 1}, {14, 0, 100}, {54, 0, 1}}},
        {"Brass & Wind", {{11, 0, 1}, {14, 0, 80}, {54, 0, 1}}},
    }};
    return StripBodies<CLibDataCh, SLibChPrm>(presets, ELibShape::kChannel);
}

// ---- output channel: its delay chunk in the older 8-byte layout ---------------------------------

constexpr std::uint8_t kDelayChunk = 12;

std::vector<std::uint8_t> WithOlderDelay(const std::vector<std::uint8_t>& body)
{
    std::vector<std::uint8_t> out;
    std::size_t at = 0;
    // A tail shorter than a 4-byte header is left out of the output.
    while (at + 4 <= body.size()) {
        // A chunk is a 4-byte header, with its id in byte 0 and a big-endian payload length in
        // bytes 2 and 3, followed by the payload; end is where the next chunk starts. Example:
        // length bytes 0x00 0x0C give a chunk of 4 + 12 = 16 bytes.
        const std::size_t end = at + 4 + static_cast<std::size_t>(body[at + 2] << 8 | body[at + 3]);
        if (body[at] == kDelayChunk) {
            // {on, 3 bytes padding, delay}: the 12-byte part without its samples.
            out.insert(out.end(), {kDelayChunk, 0, 0, 8});
            out.insert(out.end(), body.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       body.begin() + static_cast<std::ptrdiff_t>(at + 12));
        } else {
            out.insert(out.end(), body.begin() + static_cast<std::ptrdiff_t>(at),
                       body.begin() + static_cast<std::ptrdiff_t>(end));
        }
        at = end;
    }
    return out;
}

std::vector<SPresetBody> OutChannelBodies()
{
    CLibDataOutCh kind(NoIndex());
    SLibOutChPrm r;
    Defaults(r.bytes, ELibShape::kOutChannel);
    SPresetBody p = Write(kind, r.bytes, "Default");
    // The body as the kind wrote it is passed through chunk by chunk, and only the delay chunk
    // changes.
    p.body = WithOlderDelay(p.body);
    return {p};
}

// ---- dynamics --------------------------------------------------------------------------------

std::vector<SPresetBody> CompBodies()
{
    // Settings on the compressor shape's parameters; the first preset keeps the defaults.
    const std::array<SStripPreset, 18> presets = {{
        {"Comp", {}},
        {"Vocalist 1", {{39, 0, 1}, {42, 0, -150}, {43, 0, 5}}},
        {"Vocalist 2", {{39, 0, 1}, {42, 0, -200}, {43, 0, 6}}},
        {"Narrator", {{39, 0, 1}, {42, 0, -180}, {43, 0, 6}}},
        {"Spoken Word", {{39, 0, 1}, {42, 0, -160}, {43, 0, 5}}},
        {"Kick", {{39, 0, 1}, {42, 0, -120}, {43, 0, 7}, {45, 0, 100}}},
        {"Snare", {{39, 0, 1}, {42, 0, -120}, {43, 0, 6}, {45, 0, 100}}},
        {"Bass", {{39, 0, 1}, {42, 0, -150}, {43, 0, 7}}},
        {"Slap Bass", {{39, 0, 1}, {42, 0, -200}, {43, 0, 8}}},
        {"Piano", {{39, 0, 1}, {42, 0, -100}, {43, 0, 4}}},
        {"Guitar", {{39, 0, 1}, {42, 0, -120}, {43, 0, 5}}},
        {"Synthesizer", {{39, 0, 1}, {42, 0, -100}, {43, 0, 4}}},
        {"Strings", {{39, 0, 1}, {42, 0, -100}, {43, 0, 3}}},
        {"Brass & Wind", {{39, 0, 1}, {42, 0, -120}, {43, 0, 5}}},
        {"Choir", {{39, 0, 1}, {42, 0, -100}, {43, 0, 4}}},
        {"Limiter", {{39, 0, 1}, {42, 0, -60}, {43, 0, 12}, {45, 0, 0}}},
        {"Hard Limiter", {{39, 0, 1}, {42, 0, -30}, {43, 0, 13}, {45, 0, 0}}},
        {"Heavy Comp", {{39, 0, 1}, {42, 0, -250}, {43, 0, 10}}},
    }};
    return StripBodies<CLibDataComp, SLibCompPrm>(presets, ELibShape::kComp);
}

std::vector<SPresetBody> GateBodies()
{
    // Every gate preset sets parameter 17, element 0; each parameter it does not name stays at its
    // default.
    const std::array<SStripPreset, 10> presets = {{
        {"Gate", {{17, 0, 1}}},
        {"Expander", {{17, 0, 0}}},
        {"Ducking", {{17, 0, 2}}},
        {"Gate 1", {{17, 0, 1}, {19, 0, -400}}},
        {"Gate Kick", {{17, 0, 1}, {19, 0, -300}, {22, 0, 200}}},
        {"Gate Snare", {{17, 0, 1}, {19, 0, -350}, {22, 0, 300}}},
        {"Expand Toms", {{17, 0, 0}, {24, 0, -300}}},
        {"Expander 1", {{17, 0, 0}, {24, 0, -200}}},
        {"Expander 2", {{17, 0, 0}, {24, 0, -350}, {25, 0, 8}}},
        {"Noise Gate", {{17, 0, 1}, {19, 0, -600}}},
    }};
    return StripBodies<CLibDataGate, SLibGatePrm>(presets, ELibShape::kGate);
}

std::vector<SPresetBody> LimiterBodies()
{
    CLibDataLmt kind(NoIndex());
    SLibLmtPrm r;
    Defaults(r.bytes, ELibShape::kLimiter);
    // The single limiter preset: the defaults with parameter 61 set to 1.
    Apply(r.bytes, ELibShape::kLimiter, {{61, 0, 1}});
    r.bytes[14] = 0xCD; // the padding of the limiter form travels with chunk 1
    r.bytes[15] = 0xCD;
    return {Write(kind, r.bytes, "Limiter")};
}

// ---- 4-band EQ -------------------------------------------------------------------------------

std::vector<SPresetBody> Eq4Bodies()
{
    static constexpr std::array<const char*, 34> kNames = {
        "EQ Flat",      "Kick 1",       "Deep Kick",    "Snare 1",      "Snare 2",      "Toms",
        "Crash Cymbal", "Ride Cymbal",  "Shaker",       "Percussion",   "Bass 1",       "Deep Bass",
        "Piano Solo",   "Piano Band",   "AGuitar Solo", "AGuitar Band", "Nylon Guitar", "EGuitr Band",
        "EGuitr Jazz",  "EGuitr Clean", "EGuitr Disto", "EGuitr Heavy", "Synthesizer",  "Female Voc 1",
        "Female Voc 2", "Male Voc 1",   "Male Voc 2",   "Narrator",     "Radio Voice",  "Spoken Word",
        "HiHat",        "DrumOverHead", "Brass & Wind", "Choir",
    };
    // The record holds the 8-byte filter part followed by the EQ part, each walked as its own
    // shape through its own subspan.
    constexpr std::size_t kFilter = 8;
    CLibDataFltEq kind(NoIndex());
    std::vector<SPresetBody> out;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        SLibFltEqPrm r;
        const std::span<std::uint8_t> filter = std::span<std::uint8_t>(r.bytes).first(kFilter);
        const std::span<std::uint8_t> eq = std::span<std::uint8_t>(r.bytes).subspan(kFilter);
        Defaults(filter, ELibShape::kFilter);
        Defaults(eq, ELibShape::kInEq);
        // Index 0, "EQ Flat", keeps the defaults only.
        if (i > 0) {
            const int n = static_cast<int>(i);
            // Derived from the index: odd n boosts and even n cuts, by 20 plus 10 times n mod 5;
            // the band is n mod 4, and the filter is on when n is a multiple of 3. Example: n = 3
            // gives +50 on band 3 with the filter on; n = 4 gives -60 on band 0 with the filter
            // off.
            const int gain = (n % 2 == 1 ? 1 : -1) * (20 + 10 * (n % 5));
            Apply(eq, ELibShape::kInEq, {{54, 0, 1}, {58, n % 4, gain}});
            Apply(filter, ELibShape::kFilter, {{11, 0, n % 3 == 0 ? 1 : 0}});
        }
        out.push_back(Write(kind, r.bytes, kNames[i]));
    }
    return out;
}

// ---- effect and GEQ ------------------------------------------------------------------------------

struct SFxPreset {
    const char* name;
    int type;
};

std::vector<SPresetBody> FxGeqBodies()
{
    // Each preset is a name and an effect type; "NONE" uses type -1.
    static constexpr std::array<SFxPreset, 61> kPresets = {{
        {"NONE", -1},         {"GEQ", 12},          {"St.REVERB", 1},      {"REVERB+GATE", 2},  {"DELAY x2", 3},
        {"LONG DELAY", 4},    {"M.TAP DELAY", 5},   {"X.MOD DELAY", 6},    {"St.CHORUS", 7},    {"St.FLANGER", 8},
        {"St.PHASER", 9},     {"P.SHIFTER x2", 10}, {"CH STRIP x2", 11},   {"KM-33", 16},       {"KH-44 x2", 17},
        {"KF-55", 18},        {"Small Hall", 2},    {"Med Hall", 2},       {"Large Hall", 2},   {"Concert Hall", 2},
        {"Small Hall1", 1},   {"Med Hall1", 1},     {"Large Hall1", 1},    {"ConcertHall1", 1}, {"Small Hall2", 1},
        {"Med Hall2", 1},     {"Large Hall2", 1},   {"Long Hall2", 1},     {"Small Plate", 1},  {"Med Plate", 1},
        {"Long Plate", 1},    {"Small Room", 2},    {"Med Room", 2},       {"Large Room", 2},   {"PracticeRoom", 1},
        {"Garage", 1},        {"Bathroom", 1},      {"Tiny Room", 1},      {"Small Club", 1},   {"Med Club", 1},
        {"Large Club", 1},    {"Cave", 1},          {"Pipe", 1},           {"Ambient Gate", 2}, {"Soft Gate", 2},
        {"Hard Gate", 2},     {"SimpleEchoLR", 3},  {"Dual Echo LR", 3},   {"LongDelay LR", 4}, {"Accelerate", 4},
        {"Accelerando", 5},   {"1 + 3 = 4", 5},     {"1 + 4 = 5", 5},      {"Warmth", 6},       {"Send Chorus", 7},
        {"InsertChorus", 7},  {"Send Flange", 8},   {"InsertFlange", 8},   {"Send Phaser", 9},  {"InsertPhaser", 9},
        {"Sweep", 9},
    }};
    constexpr std::size_t kTypeOffset = 12;
    constexpr std::size_t kParamOffset = 14;
    CLibDataFx kind(NoIndex());
    std::vector<SPresetBody> out;
    for (const SFxPreset& p : kPresets) {
        SLibFxPrm r;
        // The type goes into its 2-byte slot at byte 12 in host order.
        const auto type = static_cast<std::int16_t>(p.type);
        std::memcpy(&r.bytes[kTypeOffset], &type, sizeof type);
        // Each value in its own width: a delay time fills its slot and the
        // next one (the second half, which has no value of its own).
        for (int n = 0; n < FxTypeParamCount(p.type); ++n) {
            const SPrmDesc* desc = FxParamDescriptor(p.type, n, 0);
            if (PrmValueWidth(desc) > 0) {
                // Parameter n's slot is 2 bytes at 14 + 2n; a value wider than 2 bytes runs into
                // the next slot, and a width of 0 leaves the slot unwritten.
                SetTypedValue(desc, &r.bytes[kParamOffset + 2 * static_cast<std::size_t>(n)], desc->defaultValue);
            }
        }
        out.push_back(Write(kind, r.bytes, p.name));
    }
    return out;
}

// ---- patches -------------------------------------------------------------------------------

// A range a-b of channels or ports takes the sources c, c + 1, ...
struct SPatchRun {
    int first;
    int last;
    int source;
};

template <std::size_t N>
std::array<int, N> Patch(std::initializer_list<SPatchRun> runs)
{
    // Entries no run covers stay -1; where runs overlap, the later run wins.
    std::array<int, N> sources{};
    sources.fill(-1);
    for (const SPatchRun& r : runs) {
        for (int i = r.first; i <= r.last; ++i) {
            // Example: the run {16, 23, 80} gives entries 16 to 23 the sources 80 to 87.
            sources[static_cast<std::size_t>(i)] = r.source + (i - r.first);
        }
    }
    return sources;
}

std::vector<SPresetBody> InPatchBodies()
{
    // Each entry is the source of one of 32 input channels; "All Clear" leaves every one at -1.
    const std::array<std::pair<const char*, std::array<int, 32>>, 6> presets = {{
        {"Default", Patch<32>({{0, 15, 0}, {16, 23, 80}, {24, 27, 88}, {28, 29, 100}, {30, 31, 92}})},
        {"All Clear", Patch<32>({})},
        {"16A+8B+4C", Patch<32>({{0, 15, 0}, {16, 23, 40}, {24, 27, 88}, {28, 29, 100}, {30, 31, 92}})},
        {"24A+4C", Patch<32>({{0, 15, 0}, {16, 23, 16}, {24, 27, 88}, {28, 29, 100}, {30, 31, 92}})},
        {"32A", Patch<32>({{0, 31, 0}})},
        {"Monitor", Patch<32>({{0, 15, 8}, {16, 23, 24}, {24, 27, 88}, {28, 29, 100}, {30, 31, 92}})},
    }};
    CLibDataInPb kind(NoIndex());
    std::vector<SPresetBody> out;
    for (const auto& [name, ports] : presets) {
        SLibInPbPrm r;
        for (std::size_t i = 0; i < ports.size(); ++i) {
            // Stored through int8, so -1 becomes the byte 0xFF.
            r.bytes[i] = static_cast<std::uint8_t>(static_cast<std::int8_t>(ports[i]));
        }
        out.push_back(Write(kind, r.bytes, name));
    }
    return out;
}

std::vector<SPresetBody> OutPatchBodies()
{
    // Each of the 92 output ports takes a source; "All Clear" still gives ports 90 and 91 the
    // sources 0 and 1.
    const std::array<std::pair<const char*, std::array<int, 92>>, 3> presets = {{
        {"Default", Patch<92>({{0, 5, 7}, {6, 7, 0}, {8, 39, 23}, {40, 45, 7}, {46, 47, 0}, {48, 79, 23}, {80, 81, 0},
                               {82, 83, 21}, {84, 87, 7}, {88, 89, 21}, {90, 91, 0}})},
        {"All Clear", Patch<92>({{90, 91, 0}})},
        {"KP-9 B", Patch<92>({{0, 5, 7}, {6, 7, 0}, {8, 39, 23}, {40, 71, 23}, {72, 77, 7}, {78, 79, 0}, {80, 81, 0},
                              {82, 83, 21}, {84, 87, 7}, {88, 89, 21}, {90, 91, 0}})},
    }};
    CLibDataOutPb kind(NoIndex());
    std::vector<SPresetBody> out;
    for (const auto& [name, sources] : presets) {
        SLibOutPbPrm r;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            // Each source is a 2-byte slot at byte 2i in host order, -1 included.
            const auto source = static_cast<std::int16_t>(sources[i]);
            std::memcpy(&r.bytes[2 * i], &source, sizeof source);
        }
        out.push_back(Write(kind, r.bytes, name));
    }
    return out;
}

// stem and use name the table; build makes its bodies.
struct STableRow {
    const char* stem;
    const char* use;
    std::vector<SPresetBody> (*build)();
};

// In the order of ELibPresetTable.
const std::array<STableRow, kLibPresetTableCount> kTableRows = {{
    {"Channel", "the channel library", &ChannelBodies},
    {"OutChannel", "the AUX/MTX/MAIN channel library", &OutChannelBodies},
    {"Comp", "the compressor and output-channel compressor libraries", &CompBodies},
    {"Eq4", "the 4-band EQ library", &Eq4Bodies},
    {"FxGeq", "the effect, GEQ and effect-or-GEQ libraries", &FxGeqBodies},
    {"Gate", "the gate library", &GateBodies},
    {"Limiter", "the limiter library", &LimiterBodies},
    {"InPatch", "the input patch library", &InPatchBodies},
    {"OutPatch", "the output patch library", &OutPatchBodies},
}};

} // namespace

std::vector<SPresetBody> BuildPresetBodies(ELibPresetTable table)
{
    // The table must be one of the enumerators, as it indexes kTableRows directly.
    return kTableRows[static_cast<std::size_t>(table)].build();
}

// The same precondition holds for the stem and the use.
const char* PresetTableStem(ELibPresetTable table) { return kTableRows[static_cast<std::size_t>(table)].stem; }
const char* PresetTableUse(ELibPresetTable table) { return kTableRows[static_cast<std::size_t>(table)].use; }

} // namespace presets
