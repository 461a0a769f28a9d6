#include "console/files/XNPJSkeleton.h"

#include "console/files/CXNPJBitTablePrm.h"
#include "console/files/CXNPJNamePrm.h"
#include "console/files/CXNPJTablePrm.h"
#include "console/files/XNPJTreeTable.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace files {

namespace {

constexpr std::int32_t kResultUnknownFormat = -100;
constexpr std::uint16_t kLastRefusedVersion = 4111;

// Answers the version question from the row's flags.
template <typename Base>
class Flagged : public Base {
public:
    template <typename... Args>
    explicit Flagged(std::uint8_t flags, Args&&... args) : Base(std::forward<Args>(args)...), m_flags(flags)
    {
    }

    [[nodiscard]] bool AcceptsVersion(std::uint16_t version, std::int16_t revision) const override
    {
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

// An identifier table: u16 entry count, then 4-byte entries; reading takes
// at most the own count.
class IdTable : public CXNPJPrm {
public:
    static constexpr std::int32_t kEntrySize = 4;

    IdTable(CXNPJPrm* parent, const char* tag, std::uint16_t count)
        : CXNPJPrm(parent, tag), m_count(count), m_entries(std::size_t{count} * kEntrySize)
    {
    }

    void SetDefaults() override { std::fill(m_entries.begin(), m_entries.end(), std::uint8_t{0}); }

    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override
    {
        std::uint16_t stored = 0;
        if (!chunk.ReadU16BE(stored)) {
            return chunk.GetResult();
        }
        const std::int32_t n = std::min(stored, m_count) * kEntrySize;
        return n == 0 || chunk.ReadExact(m_entries.data(), n) == n ? kReadDone : chunk.GetResult();
    }

    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override
    {
        const auto n = static_cast<std::int32_t>(m_entries.size());
        return chunk.WriteU16BE(m_count) && (n == 0 || chunk.WriteExact(m_entries.data(), n) == n);
    }

private:
    std::uint16_t m_count;
    std::vector<std::uint8_t> m_entries;
};

} // namespace

// One row of the tree or of a strip of one kind.
struct XNPJSkeleton::SRow {
    std::uint8_t depth;
    const char* tag;
    EXNPJNode kind;
    std::uint16_t size;
    std::uint8_t flags;
};

// Builds the sections of a run of rows: a row's subtree is the rows behind
// it that stand deeper.
class XNPJSkeleton::Builder {
public:
    Builder(XNPJSkeleton& skeleton, bool online) : m_skeleton(skeleton), m_online(online) {}

    // The sections of the rows at the run's first depth, each with its subtree.
    std::vector<CXNPJPrm*> BuildRun(const std::vector<SRow>& rows, std::size_t& i, CXNPJPrm* parent)
    {
        std::vector<CXNPJPrm*> built;
        const std::uint8_t depth = i < rows.size() ? rows[i].depth : 0;
        while (i < rows.size() && rows[i].depth == depth) {
            const SRow& row = rows[i++];
            const std::size_t end = SubtreeEnd(rows, i, depth);
            if (Wanted(row)) {
                std::vector<SRow> below(rows.begin() + static_cast<std::ptrdiff_t>(i),
                                        rows.begin() + static_cast<std::ptrdiff_t>(end));
                if (CXNPJPrm* section = Build(row, below, parent)) {
                    built.push_back(section);
                }
            }
            i = end;
        }
        return built;
    }

    static std::vector<SRow> TreeRows()
    {
        std::vector<SRow> rows;
        for (const SXNPJNode& node : GetXNPJTree()) {
            rows.push_back({node.depth, node.tag, node.kind, node.size, node.flags});
        }
        return rows;
    }

private:
    static std::size_t SubtreeEnd(const std::vector<SRow>& rows, std::size_t i, std::uint8_t depth)
    {
        while (i < rows.size() && rows[i].depth > depth) {
            ++i;
        }
        return i;
    }

    bool Wanted(const SRow& row) const
    {
        const bool ownRecords = row.kind == EXNPJNode::kPack || row.kind == EXNPJNode::kFilter ||
                                row.kind == EXNPJNode::kUserBlock;
        return !ownRecords && (m_online || (row.flags & kXNPJOnlineOnly) == 0);
    }

    template <typename T, typename... Args>
    T& Make(Args&&... args)
    {
        auto section = std::make_unique<T>(std::forward<Args>(args)...);
        T& made = *section;
        m_skeleton.m_sections.push_back(std::move(section));
        return made;
    }

    CXNPJPrm* Build(const SRow& row, const std::vector<SRow>& below, CXNPJPrm* parent)
    {
        switch (row.kind) {
        case EXNPJNode::kContainer:
            return &BuildContainer(row, below, parent);
        case EXNPJNode::kList:
            return &BuildList(row, below, parent);
        case EXNPJNode::kStrip:
            return &BuildStrip(row, parent);
        case EXNPJNode::kRecord:
        case EXNPJNode::kRaw:
            return &Make<Flagged<CXNPJRecordPrm>>(row.flags, parent, row.tag, std::uint32_t{row.size});
        case EXNPJNode::kTable:
            return &Make<Flagged<CXNPJTablePrm<char>>>(row.flags, parent, row.size, row.tag);
        case EXNPJNode::kBits:
            return &Make<Flagged<CXNPJBitTablePrm>>(row.flags, parent, row.size, row.tag);
        case EXNPJNode::kIds:
            return &Make<Flagged<IdTable>>(row.flags, parent, row.tag, row.size);
        case EXNPJNode::kName:
            return &BuildName(row, parent);
        default:
            return nullptr;
        }
    }

    CXNPJPrm& BuildContainer(const SRow& row, const std::vector<SRow>& below, CXNPJPrm* parent)
    {
        auto& container = Make<Flagged<CXNPJContainerPrm>>(row.flags, parent, row.tag);
        std::size_t i = 0;
        for (CXNPJPrm* child : BuildRun(below, i, &container)) {
            container.AddChild(*child);
        }
        return container;
    }

    // The rows below a list: the leads, then the item row and its subtree,
    // built once for every item.
    CXNPJPrm& BuildList(const SRow& row, const std::vector<SRow>& below, CXNPJPrm* parent)
    {
        const auto item = std::find_if(below.begin(), below.end(),
                                       [&](const SRow& r) { return (r.flags & kXNPJRepeated) != 0; });
        auto& list = Make<Flagged<CXNPJItemListPrm>>(row.flags, parent, row.tag, item != below.end() ? item->tag : "");
        const std::vector<SRow> leads(below.begin(), item);
        std::size_t i = 0;
        for (CXNPJPrm* lead : BuildRun(leads, i, &list)) {
            list.AddLead(*lead);
        }
        const std::vector<SRow> items(item, below.end());
        for (std::uint16_t n = 0; n < row.size && !items.empty(); ++n) {
            std::size_t at = 0;
            for (CXNPJPrm* built : BuildRun(items, at, &list)) {
                list.AddItem(*built);
            }
        }
        return list;
    }

    CXNPJPrm& BuildStrip(const SRow& row, CXNPJPrm* parent)
    {
        std::vector<SRow> rows;
        for (const SXNPJStripNode& node : GetXNPJStrip()) {
            const std::uint8_t size = node.size[row.size];
            if (size != 0) {
                rows.push_back({static_cast<std::uint8_t>(row.depth + node.depth), node.tag, node.kind, size,
                                node.flags});
            }
        }
        return BuildContainer(row, rows, parent);
    }

    CXNPJPrm& BuildName(const SRow& row, CXNPJPrm* parent)
    {
        // The name reads its extension in place and answers for it to its
        // own parent, so the extension can stand beside it.
        CXNPJNameExtPrm* extension = nullptr;
        if ((row.flags & kXNPJNameExtension) != 0) {
            extension = &Make<CXNPJNameExtPrm>(parent);
        }
        return Make<Flagged<CXNPJNamePrm>>(row.flags, parent, static_cast<std::uint8_t>(row.size), extension);
    }

    XNPJSkeleton& m_skeleton;
    bool m_online;
};

XNPJSkeleton::XNPJSkeleton(bool online, CXNPJPrm* root)
{
    Builder builder(*this, online);
    std::size_t i = 0;
    m_top = builder.BuildRun(Builder::TreeRows(), i, root);
}

XNPJSkeleton::~XNPJSkeleton() = default;

bool XNPJSkeleton::Write(CDataStreamRW& stream)
{
    CXNPJDataStreamChunk root(stream, kXNPJRootTag);
    if (!root.BeginWrite() || root.WriteExact(kXNPJProjectMark, 4) != 4) {
        return false;
    }
    return std::all_of(m_top.begin(), m_top.end(),
                       [&root](CXNPJPrm* section) { return CXNPJPrm::WriteSection(*section, root); });
}

std::int32_t XNPJSkeleton::Read(CDataStreamRW& stream)
{
    CXNPJDataStreamChunk root(stream, kXNPJRootTag);
    if (!root.OpenRead()) {
        return root.IsDamaged() ? CExceptionResult::kResultDamaged : kResultUnknownFormat;
    }
    char mark[4] = {};
    if (root.ReadExact(mark, 4) != 4 || std::memcmp(mark, kXNPJProjectMark, 4) != 0) {
        return kResultUnknownFormat;
    }
    root.SetMark();
    for (CXNPJPrm* section : m_top) {
        const std::int32_t result = CXNPJPrm::ReadChildRetry(section, root);
        if (result != CXNPJPrm::kReadDone) {
            return result;
        }
    }
    return CXNPJPrm::kReadDone;
}

} // namespace files
