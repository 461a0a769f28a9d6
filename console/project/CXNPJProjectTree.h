#pragma once

// The whole project tree of one shape of host (model, program version,
// online, ZIRA configuration byte), bound to an image of the console state
// and an "INFO" of its own. Building its two thousand sections costs more
// than writing or reading them, so a thread keeps one tree for its saves
// and one for its loads, each from one to the next:
//  - a save leaves nothing in the sections that the next one reads: every
//    section written is laid from its defaults and the image, and every
//    save lays a fresh snapshot into the image;
//  - a load lays every section it reads from its defaults before reading,
//    and what it hangs on the tree for its own use (the top sections'
//    converters, the shape of the mix read) it takes off again;
//  - the scene memory and library packs are bound to the host's libraries
//    for each save or load, and start it as fresh ones would.

#include "console/files/XNPJSkeleton.h"
#include "console/project/CProjectHost.h"
#include "console/project/CXNPJConvInfoPrm.h"
#include "console/project/CXNPJProjectBinder.h"
#include "console/project/CXNPJProjLibraries.h"
#include "console/project/CXNPJProjUserPrm.h"

#include <cstdint>
#include <memory>
#include <string>

namespace project {

class CXNPJProjectTree {
public:
    struct SShape {
        std::string model;
        std::uint16_t version = 0;
        std::uint16_t revision = 0;
        std::uint8_t configByte = 0; // byte 6 of the flash configuration record
        bool online = false;

        [[nodiscard]] bool operator==(const SShape&) const = default;
    };

    explicit CXNPJProjectTree(const SShape& shape);
    CXNPJProjectTree(const CXNPJProjectTree&) = delete;
    CXNPJProjectTree& operator=(const CXNPJProjectTree&) = delete;

    [[nodiscard]] static SShape ShapeOf(const CProjectHost& host);

    [[nodiscard]] const SShape& GetShape() const noexcept { return m_shape; }
    [[nodiscard]] SProjectState& GetImage() noexcept { return *m_image; }
    [[nodiscard]] CXNPJConvInfoPrm& GetInfo() noexcept { return m_info; }
    [[nodiscard]] files::XNPJSkeleton& GetTree() noexcept { return m_tree; }
    [[nodiscard]] CXNPJProjectBinder& GetBinder() noexcept { return m_binder; }
    // The console's user block a load reads (under the tree's "INFO") and
    // the users it reads into.
    [[nodiscard]] CXNPJConvProjUserPrm& GetUserBlock() noexcept { return m_userBlock; }
    [[nodiscard]] SProjUsers& GetUsers() noexcept { return *m_users; }
    // The scene memory and the library packs, under the tree's "INFO".
    [[nodiscard]] CXNPJProjLibraries& GetLibraries() noexcept { return m_libraries; }

private:
    SShape m_shape;
    std::unique_ptr<SProjectState> m_image;
    CXNPJConvInfoPrm m_info;
    CXNPJProjectBinder m_binder;
    files::XNPJSkeleton m_tree;
    std::unique_ptr<SProjUsers> m_users;
    CXNPJConvProjUserPrm m_userBlock;
    CXNPJProjLibraries m_libraries;
};

enum class EXNPJTreeUse : std::uint8_t { kSave, kLoad };

// A save's or a load's tree: the one this thread keeps for that use and the
// host's shape, built anew when the shape changed; one of its own while the
// kept one is in use (a save or load started from inside another's
// progress).
class CXNPJProjectTreeLease {
public:
    CXNPJProjectTreeLease(const CProjectHost& host, EXNPJTreeUse use);
    ~CXNPJProjectTreeLease();
    CXNPJProjectTreeLease(const CXNPJProjectTreeLease&) = delete;
    CXNPJProjectTreeLease& operator=(const CXNPJProjectTreeLease&) = delete;

    [[nodiscard]] CXNPJProjectTree& Get() noexcept { return *m_tree; }
    // Whether the tree is the one kept on this thread.
    [[nodiscard]] bool IsKept() const noexcept { return m_own == nullptr; }

private:
    std::unique_ptr<CXNPJProjectTree> m_own;
    CXNPJProjectTree* m_tree = nullptr;
    EXNPJTreeUse m_use;
};

} // namespace project
