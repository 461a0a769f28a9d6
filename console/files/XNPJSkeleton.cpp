/*
 * Builds the project file's section tree from a flat table of rows, then writes it under one root
 * chunk or reads it back. A Builder walks the rows by depth: a row's subtree is the deeper rows
 * behind it, and each wanted row gets one section, owned by the skeleton. When a binder is given,
 * it may refuse a place, make its own section for it, or bind the section built. Lists rebuild
 * their item row once per item and number the place for each. Strips take their rows from a
 * per-kind strip table. Read and Write walk only the top sections.
 */
#include "console/files/XNPJSkeleton.h"

#include "console/files/CXNPJBitTablePrm.h"
#include "console/files/CXNPJIdTablePrm.h"
#include "console/files/CXNPJMixChPrm.h"
#include "console/files/CXNPJMixEqPrm.h"
#include "console/files/CXNPJMixScenePrm.h"
#include "console/files/CXNPJMixPortChPrm.h"
#include "console/files/CXNPJNamePrm.h"
#include "console/files/CXNPJTablePrm.h"
#include "console/files/XNPJTreeTable.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

namespace files {

namespace {

// Returned by Read when the root chunk cannot be opened and is not damaged, or when it lacks the
// project mark.
constexpr std::int32_t kResultUnknownFormat = -100;
// Rows flagged kXNPJVersionAbove accept only versions above this one: 4111 is refused and 4112 is
// accepted.
constexpr std::uint16_t kLastRefusedVersion = 4111;

// Answers the version question from the row's flags.
template <typename Base>
class Flagged : public Base {
public:
    // The flags come first so that every other argument passes unchanged to the wrapped kind's
    // constructor.
    template <typename... Args>
    explicit Flagged(std::uint8_t flags, Args&&... args) : Base(std::forward<Args>(args)...), m_flags(flags)
    {
    }

    [[nodiscard]] bool AcceptsVersion(std::uint16_t version, std::int16_t revision) const override
    {
        // The no-version flag is checked first, so a row carrying both flags never accepts any
        // version.
        if ((m_flags & kXNPJNoVersion) != 0) {
            return false;
        }
        if ((m_flags & kXNPJVersionAbove) != 0) {
            return version > kLastRefusedVersion;
        }
        return Base::AcceptsVersion(version, revision);
    }

private:
    std::uint8_t m_flags;
};

} // namespace

// One row of the tree or of a strip of one kind.
struct XNPJSkeleton::SRow {
    std::uint8_t depth;
    const char* tag;
    EXNPJNode kind;
    // What size means depends on the kind: the bytes of a record, the length of a table, the item
    // count of a list, the strip kind of a strip, or the size given to a name.
    std::uint16_t size;
    std::uint8_t flags;
};

// Builds the sections of a run of rows: a row's subtree is the rows behind
// it that stand deeper. Subtrees are views of the rows, never copies.
class XNPJSkeleton::Builder {
    using Rows = std::span<const SRow>;

public:
    Builder(XNPJSkeleton& skeleton, bool online, CXNPJSectionBinder* binder)
        : m_skeleton(skeleton), m_online(online), m_binder(binder)
    {
    }

    // The sections of the rows at the run's first depth, each with its subtree.
    // The flags of the rows built, when asked for, in the same order.
    std::vector<CXNPJPrm*> BuildRun(Rows rows, std::size_t& i, CXNPJPrm* parent,
                                    std::vector<std::uint8_t>* flags = nullptr)
    {
        std::vector<CXNPJPrm*> built;
        // A run that is empty or used up takes depth 0 and builds nothing.
        const std::uint8_t depth = i < rows.size() ? rows[i].depth : 0;
        while (i < rows.size() && rows[i].depth == depth) {
            const SRow& row = rows[i++];
            // The subtree is skipped in every case, so a row that is not wanted or is refused
            // takes its whole subtree with it. Example: depths 1,2,2,1 give two sections, and the
            // first is built over the two rows of depth 2.
            const std::size_t end = SubtreeEnd(rows, i, depth);
            if (Wanted(row)) {
                const Rows below = rows.subspan(i, end - i);
                const std::size_t pathLength = Enter(row);
                if (CXNPJPrm* section = BuildBound(row, below, parent)) {
                    built.push_back(section);
                    // Flags are pushed only beside a section that was built, which keeps both
                    // vectors aligned for Fill.
                    if (flags != nullptr) {
                        flags->push_back(row.flags);
                    }
                }
                Leave(pathLength, row);
            }
            i = end;
        }
        return built;
    }

    // The tree's rows, laid out once: every skeleton walks the same table.
    static Rows TreeRows()
    {
        // Copied from the tree table once, on the first call. The span returned points into this
        // static vector for the rest of the program.
        static const std::vector<SRow> rows = [] {
            std::vector<SRow> all;
            for (const SXNPJNode& node : GetXNPJTree()) {
                all.push_back({node.depth, node.tag, node.kind, node.size, node.flags});
            }
            return all;
        }();
        return rows;
    }

private:
    static std::size_t SubtreeEnd(Rows rows, std::size_t i, std::uint8_t depth)
    {
        while (i < rows.size() && rows[i].depth > depth) {
            ++i;
        }
        return i;
    }

    // The place's path grows by the row's tag; an item row takes its number.
    std::size_t Enter(const SRow& row)
    {
        // The old length is returned so that Leave can cut the path back exactly. For example,
        // path a entering row b becomes a/b, and Leave cuts it back to length 1.
        const std::size_t length = m_place.path.size();
        if (!m_place.path.empty()) {
            m_place.path += '/';
        }
        m_place.path += row.tag;
        // A repeated row records the item number that BuildItems set, so nested lists give a place
        // one number per level.
        if ((row.flags & kXNPJRepeated) != 0) {
            m_place.items.push_back(m_item);
        }
        return length;
    }

    void Leave(std::size_t length, const SRow& row)
    {
        m_place.path.resize(length);
        if ((row.flags & kXNPJRepeated) != 0) {
            m_place.items.pop_back();
        }
    }

    CXNPJPrm* BuildBound(const SRow& row, Rows below, CXNPJPrm* parent)
    {
        if (m_binder == nullptr) {
            return Build(row, below, parent);
        }
        // Top rows are asked by tag and deeper rows by the whole place. A refusal drops the row
        // and its subtree.
        if (row.depth == 1 ? !m_binder->WantsTopSection(row.tag) : !m_binder->WantsSection(m_place)) {
            return nullptr;
        }
        m_place.size = row.size;
        m_place.flags = row.flags;
        m_place.extension = nullptr;
        // The extension is made before the binder is asked, so the place the binder sees already
        // holds it. BuildName then reuses it.
        if (row.kind == EXNPJNode::kName && (row.flags & kXNPJNameExtension) != 0) {
            m_place.extension = &Make<CXNPJNameExtPrm>(parent);
        }
        // A section the binder makes stands for the whole subtree, so its rows are not built. The
        // skeleton still keeps it in m_sections.
        if (auto own = m_binder->MakeSection(m_place, parent)) {
            CXNPJPrm* section = own.get();
            m_skeleton.m_sections.push_back(std::move(own));
            return section;
        }
        CXNPJPrm* section = Build(row, below, parent);
        if (section != nullptr) {
            // Only sections built here are bound; a section the binder made is not.
            m_binder->BindSection(m_place, *section);
        }
        return section;
    }

    bool Wanted(const SRow& row) const
    {
        // These kinds are never built from rows, so the row and its subtree are skipped.
        const bool ownRecords = row.kind == EXNPJNode::kPack || row.kind == EXNPJNode::kFilter ||
                                row.kind == EXNPJNode::kUserBlock;
        // Rows flagged online-only are built only for an online skeleton.
        return !ownRecords && (m_online || (row.flags & kXNPJOnlineOnly) == 0);
    }

    template <typename T, typename... Args>
    T& Make(Args&&... args)
    {
        // Every section lives in m_sections, so the references and pointers handed out stay valid
        // as long as the skeleton does.
        auto section = std::make_unique<T>(std::forward<Args>(args)...);
        T& made = *section;
        m_skeleton.m_sections.push_back(std::move(section));
        return made;
    }

    CXNPJPrm* Build(const SRow& row, Rows below, CXNPJPrm* parent)
    {
        switch (row.kind) {
        case EXNPJNode::kContainer:
            return &BuildContainer(row, below, parent, EXNPJPattern::kPlain);
        case EXNPJNode::kWrapper:
            return &BuildContainer(row, below, parent, EXNPJPattern::kWrapper);
        case EXNPJNode::kSingle:
            return &BuildContainer(row, below, parent, EXNPJPattern::kSingleChild);
        case EXNPJNode::kList:
        case EXNPJNode::kEq:
            return &BuildList(row, below, parent, EXNPJPattern::kCountedTable);
        case EXNPJNode::kGroup:
            // A group directly under the strip being built is a view of that strip's sends, not a
            // list of its own.
            if (m_strip != nullptr && parent == m_strip) {
                return &BuildSends(row, below, *m_strip);
            }
            return &BuildGroup(row, below, parent);
        case EXNPJNode::kScene:
            return &BuildCounting(m_scene, row, below, parent);
        case EXNPJNode::kOsc:
            return &BuildCounting(m_osc, row, below, parent);
        case EXNPJNode::kStrip:
            return &BuildStrip(row, parent);
        case EXNPJNode::kRecord:
        case EXNPJNode::kRaw:
            // Record rows and raw rows both become a record of row.size raw bytes. The flags only
            // answer the version question.
            return &Make<Flagged<CXNPJRecordPrm>>(row.flags, parent, row.tag, std::uint32_t{row.size});
        case EXNPJNode::kInPortCh:
            return &Make<Flagged<CXNPJMixInPortChPrm>>(row.flags, parent);
        case EXNPJNode::kOutPortCh:
            return &Make<Flagged<CXNPJMixOutPortChPrm>>(row.flags, parent);
        case EXNPJNode::kTable:
            return &Make<Flagged<CXNPJTablePrm<char>>>(row.flags, parent, row.size, row.tag);
        case EXNPJNode::kBits:
            return &Make<Flagged<CXNPJBitTablePrm>>(row.flags, parent, row.size, row.tag);
        case EXNPJNode::kIds:
            return &Make<Flagged<CXNPJIdTablePrm>>(row.flags, parent, row.tag, row.size);
        case EXNPJNode::kName:
            return &BuildName(row, parent);
        // An unknown kind builds nothing, and BuildRun then drops the row.
        default:
            return nullptr;
        }
    }

    CXNPJPrm& BuildContainer(const SRow& row, Rows below, CXNPJPrm* parent,
                             EXNPJPattern pattern)
    {
        return Fill(Make<Flagged<CXNPJContainerPrm>>(row.flags, parent, row.tag, pattern), below);
    }

    CXNPJContainerPrm& Fill(CXNPJContainerPrm& container, Rows below)
    {
        std::size_t i = 0;
        std::vector<std::uint8_t> flags;
        const std::vector<CXNPJPrm*> children = BuildRun(below, i, &container, &flags);
        for (std::size_t n = 0; n < children.size(); ++n) {
            // Children flagged as processors are also registered as processors, so the container's
            // absence rule depends on them.
            if ((flags[n] & kXNPJProcessor) != 0) {
                container.AddProcessor(*children[n]);
            } else {
                container.AddChild(*children[n]);
            }
        }
        return container;
    }

    // The rows below a list: the leads, then the item row and its subtree,
    // built once for every item.
    CXNPJItemListPrm& BuildList(const SRow& row, Rows below, CXNPJPrm* parent, EXNPJPattern pattern)
    {
        // The first repeated row at any depth below splits the rows: the leads come before it, and
        // the item subtree starts at it.
        const std::size_t item = ItemRow(below);
        // Without an item row the tag is empty, and BuildItems builds no items.
        const char* itemTag = item < below.size() ? below[item].tag : "";
        // The equalizer branch is cast so that both branches of the conditional share the item
        // list type.
        auto& list = row.kind == EXNPJNode::kEq
                         ? static_cast<CXNPJItemListPrm&>(Make<Flagged<CXNPJMixEqPrm>>(row.flags, parent, row.tag, itemTag))
                         : Make<Flagged<CXNPJItemListPrm>>(row.flags, parent, row.tag, itemTag, pattern);
        std::size_t i = 0;
        for (CXNPJPrm* lead : BuildRun(below.first(item), i, &list)) {
            list.AddLead(*lead);
        }
        BuildItems(row, below.subspan(item), &list, [&list](CXNPJPrm& built) { list.AddItem(built); });
        return list;
    }

    // The index of the item row, the size when there is none.
    static std::size_t ItemRow(Rows below)
    {
        const auto item =
            std::find_if(below.begin(), below.end(), [](const SRow& r) { return (r.flags & kXNPJRepeated) != 0; });
        return static_cast<std::size_t>(item - below.begin());
    }

    // The item row and its subtree, built once for every item of the list row.
    template <typename Add>
    void BuildItems(const SRow& row, Rows items, CXNPJPrm* parent, Add add)
    {
        const int outer = m_item;
        // row.size is the item count. A size of 8 builds the item run 8 times, with places
        // numbered 0 to 7. A size of 0 builds no items.
        for (std::uint16_t n = 0; n < row.size && !items.empty(); ++n) {
            std::size_t at = 0;
            m_item = n;
            for (CXNPJPrm* built : BuildRun(items, at, parent)) {
                add(*built);
            }
        }
        // The outer number is restored so that a list nested inside an item leaves its parent's
        // numbering intact.
        m_item = outer;
    }

    // A named group; one of the scene's or the oscillator's is reached
    // through its container too.
    CXNPJPrm& BuildGroup(const SRow& row, Rows below, CXNPJPrm* parent)
    {
        CXNPJItemListPrm& list = BuildList(row, below, parent, EXNPJPattern::kNamedGroup);
        EXNPJSceneGroup group = EXNPJSceneGroup::kCh;
        // Only a group directly under the current scene whose tag names a scene group is handed to
        // the scene.
        if (m_scene != nullptr && parent == m_scene && CXNPJMixScenePrm::FindSceneGroup(row.tag, group)) {
            m_scene->SetGroup(group, list);
        }
        if (m_osc != nullptr && parent == m_osc) {
            m_osc->SetExt(list);
        }
        return list;
    }

    // A container whose groups answer through it, built while it is the
    // current one of its kind.
    template <typename T>
    T& BuildCounting(T*& current, const SRow& row, Rows below, CXNPJPrm* parent)
    {
        auto& made = Make<Flagged<T>>(row.flags, parent, row.tag);
        // While the children are filled, this section is the current one of its kind, so groups
        // built directly beneath it register with it. The outer one is restored afterwards.
        T* outer = std::exchange(current, &made);
        Fill(made, below);
        current = outer;
        return made;
    }

    // A strip's group of sends: the sends are the strip's members, the
    // group a view of them.
    CXNPJPrm& BuildSends(const SRow& row, Rows below, CXNPJMixChKindPrm& strip)
    {
        EXNPJSends group = EXNPJSends::kAux;
        (void)CXNPJMixChPrm::FindSendGroup(row.tag, group);
        const std::size_t item = ItemRow(below);
        auto& sends = Make<Flagged<CXNPJMixChSendsPrm>>(row.flags, strip, row.tag,
                                                        item < below.size() ? below[item].tag : "", group);
        // Each send built is handed to the strip under this group rather than added to the sends
        // section.
        BuildItems(row, below.subspan(item), &sends,
                   [&strip, group](CXNPJPrm& built) { strip.AddSend(group, built); });
        return sends;
    }

    CXNPJPrm& BuildStrip(const SRow& row, CXNPJPrm* parent)
    {
        // A strip row's size picks the strip kind, both for the place and as the column read from
        // the strip table's sizes.
        m_place.stripKind = static_cast<std::uint8_t>(row.size);
        std::vector<SRow> rows;
        for (const SXNPJStripNode& node : GetXNPJStrip()) {
            const std::uint8_t size = node.size[row.size];
            // A strip node whose size for this kind is 0 is left out of the strip.
            if (size != 0) {
                // Strip depths are offset by the row's depth: a node of depth 1 under a strip of
                // depth 2 stands at depth 3.
                rows.push_back({static_cast<std::uint8_t>(row.depth + node.depth), node.tag, node.kind, size,
                                node.flags});
            }
        }
        return BuildCounting(m_strip, row, rows, parent);
    }

    CXNPJPrm& BuildName(const SRow& row, CXNPJPrm* parent)
    {
        // The name reads its extension in place and answers for it to its
        // own parent, so the extension can stand beside it.
        CXNPJNameExtPrm* extension = m_place.extension;
        // Without an extension from the binder, a flagged row gets one made here as a sibling
        // under the same parent.
        if (extension == nullptr && (row.flags & kXNPJNameExtension) != 0) {
            extension = &Make<CXNPJNameExtPrm>(parent);
        }
        return Make<Flagged<CXNPJNamePrm>>(row.flags, parent, static_cast<std::uint8_t>(row.size), extension);
    }

    XNPJSkeleton& m_skeleton;
    bool m_online;
    CXNPJSectionBinder* m_binder;
    SXNPJPlace m_place;
    // The item number taken by the next repeated row entered; BuildItems sets it.
    int m_item = 0;
    CXNPJMixChKindPrm* m_strip = nullptr;    // the strip being built
    CXNPJMixSceneKindPrm* m_scene = nullptr; // the scene being built
    CXNPJMixOscPrm* m_osc = nullptr;         // the oscillator being built
};

XNPJSkeleton::XNPJSkeleton(bool online, CXNPJPrm* root, CXNPJSectionBinder* binder)
{
    Builder builder(*this, online, binder);
    std::size_t i = 0;
    // The top sections are the tree rows of the first depth, each built under root.
    m_top = builder.BuildRun(Builder::TreeRows(), i, root);
}

XNPJSkeleton::~XNPJSkeleton() = default;

CXNPJPrm* XNPJSkeleton::FindTop(const char* tag) const noexcept
{
    const auto found = std::find_if(m_top.begin(), m_top.end(), [tag](const CXNPJPrm* section) {
        // Only the first four characters are compared. The first matching top section wins, and no
        // match gives null.
        return std::strncmp(section->GetTag(), tag, 4) == 0;
    });
    return found != m_top.end() ? *found : nullptr;
}

bool XNPJSkeleton::Write(CDataStreamRW& stream)
{
    CXNPJDataStreamChunk root(stream, kXNPJRootTag);
    // The root chunk starts with the four-byte project mark, written before any section.
    if (!root.BeginWrite() || root.WriteExact(kXNPJProjectMark, 4) != 4) {
        return false;
    }
    // all_of stops at the first section that fails to write, and Write then reports false.
    return std::all_of(m_top.begin(), m_top.end(),
                       [&root](CXNPJPrm* section) { return CXNPJPrm::WriteSection(*section, root); });
}

std::int32_t XNPJSkeleton::Read(CDataStreamRW& stream)
{
    CXNPJDataStreamChunk root(stream, kXNPJRootTag);
    if (!root.OpenRead()) {
        // A root chunk that cannot be opened is reported as damaged when the stream says so, and
        // otherwise as an unknown format.
        return root.IsDamaged() ? CExceptionResult::kResultDamaged : kResultUnknownFormat;
    }
    char mark[4] = {};
    if (root.ReadExact(mark, 4) != 4 || std::memcmp(mark, kXNPJProjectMark, 4) != 0) {
        return kResultUnknownFormat;
    }
    // ReadChild's second search starts from the mark set just past the project mark, so the top
    // sections may be stored in any order.
    root.SetMark();
    for (CXNPJPrm* section : m_top) {
        const std::int32_t result = CXNPJPrm::ReadChild(section, root);
        // Any result that ReadChild did not turn into 0 ends the read, including absence, so the
        // caller sees the first unforgiven result.
        if (result != CXNPJPrm::kReadDone) {
            return result;
        }
    }
    return CXNPJPrm::kReadDone;
}

} // namespace files
