#pragma once

// The project file commands: CDataWriteProj saves the whole console state
// into one "XNPJ" chunk; CDataReadProj reads such a chunk into a private
// image and, when the whole file was read, hands it to the console's apply
// step. A damaged file is refused whole: nothing of it is applied.

#include "console/files/CDataReadWrite.h"
#include "console/project/CProjectHost.h"

#include <cstdint>
#include <memory>

namespace project {

class CDataWriteProj : public CDataReadWrite {
public:
    CDataWriteProj(CDataStreamRW& stream, CProjectHost& host, CDataProgress* progress = nullptr) noexcept
        : CDataReadWrite(stream, progress), m_host(host), m_progress(progress)
    {}

    // 0, or the error code of the project chunk (-2 for a refused write).
    [[nodiscard]] std::int32_t Execute() override;

private:
    CProjectHost& m_host;
    CDataProgress* m_progress; // the scene pack counts its entries on it
};

class CDataReadProj : public CDataReadWrite {
public:
    enum : std::int32_t {
        kResultUnknownFormat = -100,
        kResultNotProject = 2,
    };

    CDataReadProj(CDataStreamRW& stream, CProjectHost& host, CDataProgress* progress = nullptr);
    ~CDataReadProj() override;

    // Sections not to load (bit set); the caller may fill it before Execute.
    [[nodiscard]] CDataBitMap& GetSkipMap() noexcept { return m_skip; }
    // After Execute: the requested sections that were not loaded.
    [[nodiscard]] const CDataBitMap& GetFailedMap() const noexcept { return m_failed; }

    // 0 when the file was read and applied; -100 without an "XNPJ" chunk; 2
    // when its payload does not begin with "PROJ"; INFO's result when INFO is
    // missing (1) or unreadable; a negative section result (damage among
    // them) that ended the load.
    [[nodiscard]] std::int32_t Execute() override;

private:
    // Damage when a chunk of an unknown tag stands behind INFO (where the
    // mix is written) and the project has no mix: the mix's tag damaged.
    static std::int32_t CheckMixPlace(CDataStreamRW& root);
    std::int32_t ReadSections(CDataStreamRW& root, class CXNPJProjectTree& kept, class CXNPJProjLibraries& libraries);
    std::int32_t ReadLibrarySections(CDataStreamRW& root, CXNPJProjLibraries& libraries);
    std::int32_t ReadUsers(CDataStreamRW& root, CXNPJProjectTree& kept);

    CProjectHost& m_host;
    CDataProgress* m_progress; // the packs count their entries on it
    // The image read into: the kept tree's, while Execute runs.
    SProjectState* m_image = nullptr;
    CDataBitMap m_skip{kSectionCount, nullptr};
    CDataBitMap m_failed{kSectionCount, nullptr};
    CDataBitMap m_applied{kSectionCount, nullptr};
};

} // namespace project
