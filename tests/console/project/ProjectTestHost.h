#pragma once

// A console for the project reader and writer in tests: a default console
// state, the apply step copying the applied sections into it and counting
// them.

#include "console/params/PrmImageDefaults.h"
#include "console/project/CDataProj.h"
#include "console/project/CXNPJSceneRecallPrm.h"
#include "tests/console/files/FilesTestSupport.h"
#include "tests/console/project/ProjectTestLibraries.h"

#include <cstring>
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
        live->ziraA[0] = 255;
        live->ziraB[0] = 255;
    }

    std::string GetModelName() const override { return m_model; }
    std::uint16_t GetProgramVersion() const override { return 0x1500; }
    std::uint16_t GetProgramRevision() const override { return 0; }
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
            std::memcpy(live->ziraA, state.ziraA, sizeof(state.ziraA));
            std::memcpy(live->ziraB, state.ziraB, sizeof(state.ziraB));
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
