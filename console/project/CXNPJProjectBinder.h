#pragma once

// Binds the sections of the project tree to one copy of the console state:
// the console memory (15,868 bytes), the KP-9 unit image (2,042 bytes) and
// the two ZIRA port information records (40 bytes each). The binder owns
// the converters; the tree it is given to must not outlive it.

#include "console/files/XNPJSkeleton.h"
#include "console/stage/CZiraInfoPrms.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace project {

class CXNPJProjZKT09Prm;

struct SProjectImage {
    std::uint8_t* console = nullptr; // 15,868 bytes
    std::uint8_t* pmUnit = nullptr;  // 2,042 bytes
    SZiraPortBlock* ziraA = nullptr;
    SZiraPortBlock* ziraB = nullptr;
    std::uint8_t ziraConf = 0;       // byte 6 of the flash configuration record
};

// Tells whether its section was found and read.
class CXNPJPresenceConv : public CXNPJConv {
public:
    void Export(CXNPJPrm& /*section*/) override {}
    void Import(CXNPJPrm& /*section*/) override { m_read = true; }
    [[nodiscard]] bool WasRead() const noexcept { return m_read; }
    void Reset() noexcept { m_read = false; }

private:
    bool m_read = false;
};

class CXNPJEqConv;

class CXNPJProjectBinder : public files::CXNPJSectionBinder {
public:
    explicit CXNPJProjectBinder(const SProjectImage& image) noexcept : m_image(image) {}

    [[nodiscard]] std::unique_ptr<CXNPJPrm> MakeSection(const files::SXNPJPlace& place, CXNPJPrm* parent) override;
    void BindSection(const files::SXNPJPlace& place, CXNPJPrm& section) override;
    // INFO is the caller's; the scene memory and the libraries are not
    // carried by this program's files yet.
    [[nodiscard]] bool WantsTopSection(const char* tag) const override;

    // Forgets what an earlier read of the tree found: a tree kept from one
    // load to the next answers for the load under way only.
    void BeginRead() noexcept { m_mixScene.Reset(); }
    // Whether both parts of the KP-9 unit were read in full.
    [[nodiscard]] bool IsPmUnitComplete() const noexcept;
    // Whether the current mix ("MIX "/"SCN ") was found and read.
    [[nodiscard]] bool IsMixSceneRead() const noexcept { return m_mixScene.WasRead(); }
    // Whether the strip whose EQ bands stand there took the bands last read.
    [[nodiscard]] bool WereBandsTaken(const std::uint8_t* bands) const noexcept;
    // Lays that answer as a read would have left it.
    void SetBandsTaken(const std::uint8_t* bands, bool taken) noexcept;

private:
    bool BindStrip(const files::SXNPJPlace& place, CXNPJPrm& section);
    bool BindImageRecord(const files::SXNPJPlace& place, CXNPJPrm& section);
    // Element index of a mix-image block in the bound console memory.
    [[nodiscard]] std::uint8_t* Element(int block, int index) const;
    [[nodiscard]] std::uint8_t* EqStaging(const std::uint8_t* bands);
    bool BindOther(const files::SXNPJPlace& place, CXNPJPrm& section);
    bool BindAssignment(
        std::string_view table, std::uint8_t* base, int ch, int main, int mainC, int mtx, CXNPJPrm& section);
    template <typename T, typename... Args>
    void Attach(CXNPJPrm& section, Args&&... args);

    SProjectImage m_image;
    std::vector<std::unique_ptr<CXNPJConv>> m_converters;
    const CXNPJProjZKT09Prm* m_pmUnit = nullptr;
    CXNPJPresenceConv m_mixScene;
    // EQ band staging of each strip, by the strip's bands in the image.
    std::map<const std::uint8_t*, std::unique_ptr<std::uint8_t[]>> m_eqStaging;
    std::map<const std::uint8_t*, CXNPJEqConv*> m_eqConvs;
};

} // namespace project
