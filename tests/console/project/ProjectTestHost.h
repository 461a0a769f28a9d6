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

} // namespace test
