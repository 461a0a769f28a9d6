#pragma once

// The scene memory ("SCN ": the scene pack "DATA" and the global recall
// filter "GFLT") and the library packs ("LIB ") of one save or load. A load
// keeps what the packs read until the whole file was read; Apply then
// replaces each library that was read.

#include "console/files/CXNPJPrm.h"
#include "console/project/CProjectHost.h"
#include "console/project/CXNPJLibPackPrm.h"
#include "console/project/CXNPJSceneRecallPrm.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace project {

class CXNPJProjLibraries {
public:
    // info: the parent of the two top sections; image: the console state
    // saved or loaded (the global filter block is bound into it). The
    // sections are built once and serve one save or load after another.
    CXNPJProjLibraries(CXNPJPrm& info, SProjectState& image, bool online);
    ~CXNPJProjLibraries();
    CXNPJProjLibraries(const CXNPJProjLibraries&) = delete;
    CXNPJProjLibraries& operator=(const CXNPJProjLibraries&) = delete;

    // A save's or load's libraries and progress: every pack starts as a
    // fresh one would, with nothing read. Release lets go of them when the
    // save or load ends.
    void Bind(CProjectLibraries* libraries, CDataProgress* progress);
    void Release();

    // The scenes stored in the scene memory: one progress step each on saving.
    [[nodiscard]] int CountStoredScenes() const;
    // "SCN ", then "LIB ".
    [[nodiscard]] bool Write(CDataStreamRW& root);
    // The result of "SCN " (0 read or forgiven).
    [[nodiscard]] std::int32_t ReadScenes(CDataStreamRW& root);
    // The packs whose bits the skip map leaves clear; a pack not read sets
    // its bit in the failed map. Negative only for damage.
    [[nodiscard]] std::int32_t ReadLibraries(CDataStreamRW& root, const CDataBitMap& skip, CDataBitMap& failed);
    // Replaces every library whose pack was read and is wanted.
    void Apply(const CDataBitMap& skip, const CDataBitMap& failed);

private:
    class CLibSectionPrm;

    CXNPJContainerPrm m_scenes;
    std::unique_ptr<CXNPJConvLibPackPrm> m_scenePack;
    std::unique_ptr<CXNPJConvSceneGlobalFltPrm> m_filter;
    std::unique_ptr<CLibSectionPrm> m_section;
};

} // namespace project
