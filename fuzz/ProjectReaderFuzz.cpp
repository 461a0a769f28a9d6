// A project file as a user may hand it over: any bytes through the whole
// load, the apply included when the reader accepts them. A refused input
// must leave the console and its libraries exactly as they were; an
// accepted one must save again.

#include "console/params/PrmImageDefaults.h"
#include "console/project/CDataProj.h"
#include "console/runtime/CDataStreamBuffer.h"
#include "tests/console/project/ProjectTestLibraries.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kMixOffset = 8;
constexpr int kMixSize = 14924;
constexpr int kExtrasOffset = 14932;
constexpr int kExtrasAndSystemSize = 48 + 264;

// The default console, built once: building it walks every parameter.
const project::SProjectState& DefaultState()
{
    static const std::unique_ptr<project::SProjectState> state = [] {
        auto built = std::make_unique<project::SProjectState>();
        (void)prm::ApplyConsoleImageMode(built->console, 0);
        return built;
    }();
    return *state;
}

// A console that keeps its state in one block and takes applied sections into it.
class FuzzConsole : public project::CProjectHost {
public:
    FuzzConsole() : m_live(std::make_unique<project::SProjectState>())
    {
        *m_live = DefaultState();
        m_live->console[kMixOffset + 3160 + 12] = 0x5A;
        m_libraries.Of(kChannelLibrary).Put(2, "Kept", 1, true);
    }

    std::string GetModelName() const override { return "KQ-52"; }
    std::uint16_t GetProgramVersion() const override { return 0x1500; }
    std::uint16_t GetProgramRevision() const override { return 0; }
    bool IsOnline() const override { return false; }
    void Snapshot(project::SProjectState& state) const override { state = *m_live; }
    project::CProjectLibraries* GetLibraries() override { return &m_libraries; }

    void Apply(const project::SProjectState& state, const CDataBitMap& sections) override
    {
        ++m_applies;
        if (sections.Test(project::kSectionMix)) {
            std::memcpy(m_live->console + kMixOffset, state.console + kMixOffset, kMixSize);
        }
        if (sections.Test(project::kSectionSystem)) {
            std::memcpy(m_live->console + kExtrasOffset, state.console + kExtrasOffset, kExtrasAndSystemSize);
        }
        if (sections.Test(project::kSectionPmUnit)) {
            std::memcpy(m_live->pmUnit, state.pmUnit, sizeof(state.pmUnit));
        }
        if (sections.Test(project::kSectionZira)) {
            m_live->ziraA = state.ziraA;
            m_live->ziraB = state.ziraB;
        }
        if (sections.Test(project::kSectionUser)) {
            std::memcpy(m_live->user, state.user, sizeof(state.user));
        }
    }

    [[nodiscard]] const project::SProjectState& Live() const { return *m_live; }
    [[nodiscard]] int Applies() const { return m_applies; }
    [[nodiscard]] test::MemoryLibraries& Libraries() { return m_libraries; }

private:
    static constexpr int kChannelLibrary = 6;

    std::unique_ptr<project::SProjectState> m_live;
    test::MemoryLibraries m_libraries;
    int m_applies = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsole console;
    const auto before = std::make_unique<project::SProjectState>(console.Live());
    const auto channels = console.Libraries().Of(6).entries;
    std::vector<std::uint8_t> copy(data, data + size);
    CDataStreamBuffer stream(copy.data(), static_cast<std::uint32_t>(copy.size()));
    project::CDataReadProj reader(stream, console);
    const std::int32_t result = reader.Execute();
    if (result != 0) {
        if (console.Applies() != 0 || std::memcmp(&console.Live(), before.get(), sizeof(*before)) != 0
            || console.Libraries().Of(6).entries != channels || console.Libraries().Of(6).clears != 0) {
            std::abort(); // a refused file changed the console
        }
        return 0;
    }
    CDataStreamBuffer saved;
    project::CDataWriteProj writer(saved, console);
    if (!saved.BeginWrite() || writer.Execute() != 0) {
        std::abort(); // what was taken does not save
    }
    return 0;
}
