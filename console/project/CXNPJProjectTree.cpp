/*
 * Keeps, for each thread, one tree for saves and one for loads in two thread-local slots. A lease
 * takes the slot for its use, rebuilds that tree when the host's shape differs, and marks it in
 * use until the lease ends. A lease made while the slot is taken builds a private tree that it
 * owns, so a nested save or load never shares sections with the outer one.
 */
#include "console/project/CXNPJProjectTree.h"

namespace project {

namespace {

struct SKeptTree {
    std::unique_ptr<CXNPJProjectTree> tree;
    bool inUse = false;
};

SKeptTree& KeptTree(EXNPJTreeUse use)
{
    // Each thread has its own pair: saves use slot 0, loads use slot 1.
    thread_local SKeptTree kept[2];
    return kept[use == EXNPJTreeUse::kSave ? 0 : 1];
}

} // namespace

CXNPJProjectTree::CXNPJProjectTree(const SShape& shape)
    : m_shape(shape), m_image(std::make_unique<SProjectState>()),
      m_info(shape.model.c_str(), shape.version, shape.revision),
      m_binder(SProjectImage{m_image->console, m_image->pmUnit, &m_image->ziraA, &m_image->ziraB, shape.configByte}),
      m_tree(shape.online, &m_info, &m_binder), m_users(std::make_unique<SProjUsers>()), m_userBlock(&m_info, *m_users),
      m_libraries(m_info, *m_image, shape.online)
{}

CXNPJProjectTree::SShape CXNPJProjectTree::ShapeOf(const CProjectHost& host)
{
    return {host.GetModelName(), host.GetProgramVersion(), host.GetProgramRevision(), host.GetConfigByte6(),
            host.IsOnline()};
}

CXNPJProjectTreeLease::CXNPJProjectTreeLease(const CProjectHost& host, EXNPJTreeUse use) : m_use(use)
{
    const CXNPJProjectTree::SShape shape = CXNPJProjectTree::ShapeOf(host);
    SKeptTree& kept = KeptTree(use);
    if (kept.inUse) {
        m_own = std::make_unique<CXNPJProjectTree>(shape);
        m_tree = m_own.get();
        return;
    }
    if (kept.tree == nullptr || !(kept.tree->GetShape() == shape)) {
        // Freeing the old tree before building the new one keeps only one large tree alive at a
        // time; without the reset, the new tree would be built while the old one still exists.
        kept.tree.reset();
        kept.tree = std::make_unique<CXNPJProjectTree>(shape);
    }
    kept.inUse = true;
    m_tree = kept.tree.get();
}

CXNPJProjectTreeLease::~CXNPJProjectTreeLease()
{
    // Only a lease that holds the kept tree clears the flag; a private lease leaves the slot to
    // the outer lease that still uses it.
    if (m_own == nullptr) {
        KeptTree(m_use).inUse = false;
    }
}

} // namespace project
