#pragma once

// A console for the project reader and writer in tests: a default console
// state, the apply step copying the applied sections into it and counting
// them.

#include "console/params/CSceneRW.h"
#include "console/params/FxTypeTable.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmImageDefaults.h"
#include "console/project/CDataProj.h"
#include "console/project/CXNPJConvInfoPrm.h"
#include "console/project/CXNPJFieldConv.h"
#include "console/project/CXNPJSceneRecallPrm.h"
#include "tests/console/files/FilesTestSupport.h"
#include "tests/console/project/ProjectTestLibraries.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace test {

// The top sections of a saved file, by tag.
inline std::vector<std::pair<std::string, Bytes>> Tops(const Bytes& file)
{
    std::vector<std::pair<std::string, Bytes>> tops;
    for (const auto& [tag, chunk] : test::Siblings(file, 14, file.size())) {
        tops.emplace_back(tag,
            Bytes(file.begin() + static_cast<std::ptrdiff_t>(chunk.at),
                file.begin() + static_cast<std::ptrdiff_t>(chunk.End())));
    }
    return tops;
}

// A project of the given top sections in the given order.
inline Bytes Project(const std::vector<Bytes>& tops)
{
    Bytes payload = test::Cat({Bytes{0, 0}, test::Text("PROJ")});
    for (const Bytes& top : tops) {
        payload.insert(payload.end(), top.begin(), top.end());
    }
    return test::Chunk("XNPJ", payload);
}

inline Bytes Top(const Bytes& file, const std::string& tag)
{
    for (const auto& [name, bytes] : Tops(file)) {
        if (name == tag) {
            return bytes;
        }
    }
    ADD_FAILURE() << tag;
    return {};
}

inline Bytes Info(const std::string& creator)
{
    return test::Section("INFO",
        test::Cat({Bytes{static_cast<std::uint8_t>(creator.size())}, test::Text(creator), Bytes{0x15, 0, 0, 0}}));
}

class ProjectHost : public project::CProjectHost {
public:
    explicit ProjectHost(std::string model = "KQ-52")
        : m_model(std::move(model)), live(std::make_unique<project::SProjectState>())
    {
        (void)prm::ApplyConsoleImageMode(live->console, 0);
    }

    std::string GetModelName() const override { return m_model; }
    std::uint16_t GetProgramVersion() const override { return 0x1500; }
    std::uint16_t GetProgramRevision() const override { return project::CXNPJConvInfoPrm::kFormatRevision; }
    bool IsOnline() const override { return online; }
    void Snapshot(project::SProjectState& state) const override { state = *live; }
    project::CProjectLibraries* GetLibraries() override
    {
        return provider != nullptr ? provider : withLibraries ? &libraries : nullptr;
    }

    void Apply(const project::SProjectState& state, const CDataBitMap& sections) override
    {
        ++applies;
        if (sections.Test(project::kSectionScenes)) {
            std::memcpy(live->console + project::kGlobalFilterOffset, state.console + project::kGlobalFilterOffset,
                project::kGlobalFilterSize);
        }
        if (sections.Test(project::kSectionMix)) {
            std::memcpy(live->console + 8, state.console + 8, 14924);
        }
        if (sections.Test(project::kSectionSystem)) {
            std::memcpy(live->console + 14932, state.console + 14932, 48 + 264);
        }
        if (sections.Test(project::kSectionPmUnit)) {
            std::memcpy(live->pmUnit, state.pmUnit, sizeof(state.pmUnit));
        }
        if (sections.Test(project::kSectionUser)) {
            std::memcpy(live->user, state.user, sizeof(state.user));
        }
        if (sections.Test(project::kSectionZira)) {
            live->ziraA = state.ziraA;
            live->ziraB = state.ziraB;
        }
    }

    Bytes Save()
    {
        CDataStreamBuffer stream;
        EXPECT_TRUE(stream.BeginWrite());
        project::CDataWriteProj writer(stream, *this);
        EXPECT_EQ(writer.Execute(), 0);
        return Written(stream);
    }

    std::int32_t Load(const Bytes& file)
    {
        ReadStream stream(file);
        project::CDataReadProj reader(*stream, *this);
        return reader.Execute();
    }

    std::string m_model;
    std::unique_ptr<project::SProjectState> live;
    int applies = 0;
    bool online = false;
    MemoryLibraries libraries;
    bool withLibraries = true;
    project::CProjectLibraries* provider = nullptr; // in place of the memory libraries
};

// Every parameter of the mix blocks moved a third into its range through a
// scene store, so that the checkers keep the image consistent.
// What a load makes of effect unit n (0 to 3) when its type has no file code
// that loads back: no effect, named "NONE", without values.
inline void AsNoEffect(ProjectHost& host, int n)
{
    std::uint8_t* unit = host.live->console + 8 + 12630 + 284 * n;
    std::memcpy(unit, "NONE        ", 12);
    project::StoreHost(unit + 12, 2, -1);
    std::memset(unit + 14, 0, 256);
}

inline void ChangeEverything(ProjectHost& host)
{
    CSceneRW store(prm::MixSceneSpan(host.live->console + 8, prm::kMixSceneSize), host.live->console + 14932);
    struct SBlock {
        int block;
        int count;
    };
    constexpr SBlock kBlocks[] = {{1, 92}, {2, 92}, {3, 32}, {12, 92}, {4, 32}, {8, 2}, {19, 1}, {7, 8}, {17, 4},
        {5, 1}, {6, 1}, {9, 1}, {10, 4}, {11, 4}, {15, 4}, {16, 1}, {18, 1}};
    for (const SBlock& b : kBlocks) {
        for (int index = 0; index < b.count; ++index) {
            for (int param = 0; param < 110; ++param) {
                const SPrmDesc* desc = prm::GetBlockPrmDesc(b.block, param, 0);
                const bool rawBytes = b.block == prm::kBlockInPort && param == 18;
                if (desc == nullptr || desc->maximum <= desc->minimum || rawBytes) {
                    continue;
                }
                for (int sub = 0; sub < std::max<int>(desc->count, 1); ++sub) {
                    const std::int32_t value = desc->minimum + (desc->maximum - desc->minimum) / 3 + index % 2;
                    (void)store.SetClamped(prm::MakeAddress(b.block, index, sub, param), value);
                }
            }
        }
    }
    // A channel filter's code other than 0 does not load back (a record of
    // code 1 to 3 is ignored, any other code loads as 0): the changed state
    // keeps code 0.
    for (int ch = 0; ch < 32; ++ch) {
        host.live->console[8 + 3160 + 210 * ch + 25] = 0;
        // Key-in filters keep codes 2 and 3 (code 1 is ignored, others load as 0).
        host.live->console[8 + 3160 + 210 * ch + 65] = 2;
        host.live->console[8 + 3160 + 210 * ch + 89] = 3;
    }
    // Port channels travel only with the port's own type: the types stay.
    const ProjectHost defaults;
    for (int entry = 0; entry < 2 * 92; ++entry) {
        host.live->console[8 + 16 * entry] = defaults.live->console[8 + 16 * entry];
    }
    // The monitor delay's third value is written but never loaded.
    std::memcpy(host.live->console + 14948 + 8, defaults.live->console + 14948 + 8, 4);
    // EQ bands with gain load only as peaking shapes (type 0) where a shelf
    // or filter could stand.
    struct SStrips {
        int offset;
        int size;
        int count;
        int bands;
        int bandCount;
    };
    constexpr SStrips kStrips[] = {
        {3160, 210, 32, 100, 4}, {9880, 156, 3, 22, 8}, {10348, 160, 8, 32, 8}, {11628, 128, 4, 22, 8}};
    for (const SStrips& strips : kStrips) {
        for (int n = 0; n < strips.count; ++n) {
            for (int band = 0; band < strips.bandCount; ++band) {
                host.live->console[8 + strips.offset + strips.size * n + strips.bands + 8 * band + 1] = 0;
            }
        }
    }
    // Effect units: one with a loadable algorithm and its values, one with
    // algorithm 0, which is written as -1 with its values and loads back as
    // no effect.
    std::uint8_t* unit = host.live->console + 8 + 12630;
    std::memcpy(unit, "DualGEQ     ", 12);
    project::StoreHost(unit + 12, 2, 0);
    std::uint8_t* second = unit + 284;
    std::memcpy(second, "Hall        ", 12);
    project::StoreHost(second + 12, 2, 3);
    for (int i = 0; i < 128; ++i) {
        project::StoreHost(second + 14 + 2 * i, 2, i < FxTypeParamCount(3) ? 100 + i : 0);
    }
    host.live->console[14980 + 2] = 0;                        // configuration bytes
    const std::uint8_t meter[] = {0xF7, 0xFF, 2, 1, 5, 3, 2}; // system bytes 4 to 10
    std::copy(std::begin(meter), std::end(meter), host.live->console + 14980 + 4);
    for (int i = 0; i < project::kPmUnitImageSize; ++i) {
        host.live->pmUnit[i] = static_cast<std::uint8_t>(i * 7);
    }
    SZiraPortBlock& portA = host.live->ziraA;
    portA.model = 2;
    portA.inputs = 9;
    portA.outputs = 8;
    const std::uint8_t slots[] = {4, 0, 1, 2, 3, 5};
    std::copy(std::begin(slots), std::end(slots), portA.slots.begin());
    host.live->ziraB.name[0] = 0x78;
    host.live->ziraB.name[3] = 0x12;
}

// The record of a library kind cut from the host's present console state.
inline std::vector<std::uint8_t> LiveRecord(const ProjectHost& host, const project::SXNPJLibKind& kind)
{
    std::vector<std::uint8_t> record(static_cast<std::size_t>(kind.recordSize), 0);
    for (const project::SXNPJLibPart& part : kind.parts) {
        const std::uint8_t* from = part.area == project::EXNPJLibArea::kConsole ? host.live->console + part.at
            : part.area == project::EXNPJLibArea::kPmUnit                        ? host.live->pmUnit + part.at
                                                                                  : nullptr;
        if (from != nullptr) {
            std::copy(from, from + part.size, record.begin() + part.record);
        }
    }
    return record;
}

// A show's libraries: two entries in every library (the second locked), a
// stored scene with recall settings, and a changed global recall filter.
inline void FillShow(ProjectHost& host)
{
    constexpr std::uint32_t kDate = (2009u << 20) | (2u << 16) | (3u << 11) | (9u << 6) | 5u;
    const auto fill = [&](const project::SXNPJLibKind& kind) {
        std::vector<std::uint8_t> record = LiveRecord(host, kind);
        if (kind.rule == project::EXNPJLibRule::kAlgorithm) {
            record[12] = 1; // an effect that loads back
            record[13] = 0;
        }
        if (kind.recall) {
            record[project::kSceneInfoOffset] = 0x87;
            record[project::kSceneInfoOffset + 1] = 3;
            record[project::kSceneInfoOffset + 2] = 0x23;
            record[project::kSceneInfoOffset + 3] = 0x01;
            record[project::kSceneInfoOffset + 5] = 0x40;
            record[project::kSceneInfoOffset + 6] = 0x81;
        }
        MemoryLibrary& library = host.libraries.Of(kind.libraryId);
        const auto put = [&](int n, std::string name, std::uint32_t date, bool locked) {
            name.resize(static_cast<std::size_t>(kind.nameLength), ' ');
            if (kind.recall) {
                std::copy(name.begin(), name.end(), record.begin() + project::kSceneNameOffset);
            }
            library.Put(n, name, date, locked, record);
        };
        put(1, "First", kDate, false);
        put(kind.entries - 1, "Last", kDate + 1, true);
    };
    fill(project::SceneLibKind());
    for (const project::SXNPJLibKind& kind : project::LibPackKinds()) {
        fill(kind);
    }
    std::uint8_t* filter = host.live->console + project::kGlobalFilterOffset;
    filter[0] = 1;
    filter[31] = 1;
    filter[55] = 1;
    filter[58] = 1;
    filter[60] = 1;
}

} // namespace test
