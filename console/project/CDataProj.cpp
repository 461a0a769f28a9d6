#include "console/project/CDataProj.h"

#include "console/files/CXNPJDataStreamChunk.h"
#include "console/files/XNPJTreeTable.h"
#include "console/params/PrmImageDefaults.h"
#include "console/params/SMixScenePrm.h"
#include "console/params/SPrmDesc.h"
#include "console/project/CXNPJConvInfoPrm.h"
#include "console/project/CXNPJProjLibraries.h"
#include "console/project/CXNPJProjUserPrm.h"
#include "console/project/CXNPJProjectBinder.h"
#include "console/project/CXNPJProjectTree.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace project {

namespace {

constexpr int kMixOffset = 8;

using CPresence = CXNPJPresenceConv;

// What a load hangs on the top sections of a kept tree for its own use (its
// presence converters, the shape of the mix it reads), taken off when the
// load ends however it ends.
class CTopRestorer {
public:
    explicit CTopRestorer(const files::XNPJSkeleton& tree)
    {
        for (CXNPJPrm* section : tree.GetTopSections()) {
            m_converters.emplace_back(section, section->GetConverter());
        }
    }
    ~CTopRestorer()
    {
        for (const auto& [section, converter] : m_converters) {
            section->SetConverter(converter);
            if (auto* container = dynamic_cast<CXNPJContainerPrm*>(section)) {
                container->HoldAll();
            }
        }
    }
    CTopRestorer(const CTopRestorer&) = delete;
    CTopRestorer& operator=(const CTopRestorer&) = delete;

private:
    std::vector<std::pair<CXNPJPrm*, CXNPJConv*>> m_converters;
};

// The tree's scene memory and library packs bound to the host's libraries
// for one save or load, and let go of however it ends.
class CLibrariesRound {
public:
    CLibrariesRound(CXNPJProjLibraries& libraries, CProjectHost& host, CDataProgress* progress)
        : m_libraries(libraries)
    {
        libraries.Bind(host.GetLibraries(), progress);
    }
    ~CLibrariesRound() { m_libraries.Release(); }
    CLibrariesRound(const CLibrariesRound&) = delete;
    CLibrariesRound& operator=(const CLibrariesRound&) = delete;

private:
    CXNPJProjLibraries& m_libraries;
};

// A top section read by the caller's step: from behind the last one, and
// back to the mark afterwards; damage ends the load.
template <typename Read>
std::int32_t ReadTopStep(CDataStreamRW& root, Read&& read)
{
    (void)root.ClearResult();
    const std::int32_t result = read();
    const bool damaged = root.GetResult() == CExceptionResult::kResultDamaged;
    (void)root.ClearResult();
    root.SeekToMark();
    if (damaged) {
        return CExceptionResult::kResultDamaged;
    }
    return result;
}
// The shapes of "MIX " read: the current mix alone (mix bit), the monitor
// and meter settings alone (system bit).
constexpr const char* kMixSceneShape[] = {"SCN "};
constexpr const char* kMixSystemShape[] = {"MON ", "METR"};

// Reads one top section: forward from where the last one ended, then once
// more from behind INFO, so that sections may stand in any order.
std::int32_t ReadTop(files::XNPJSkeleton& tree, const char* tag, CDataStreamRW& root, CPresence& presence)
{
    CXNPJPrm* section = tree.FindTop(tag);
    if (section == nullptr) {
        return CXNPJPrm::kReadDone;
    }
    section->SetConverter(&presence);
    (void)root.ClearResult();
    const std::int32_t result = CXNPJPrm::ReadChild(section, root);
    (void)root.ClearResult();
    root.SeekToMark();
    return result;
}

} // namespace

// ---- writing ------------------------------------------------------------------

std::int32_t CDataWriteProj::Execute()
{
    CXNPJProjectTreeLease lease(m_host, EXNPJTreeUse::kSave);
    CXNPJProjectTree& kept = lease.Get();
    SProjectState& image = kept.GetImage();
    m_host.Snapshot(image);
    CXNPJConvInfoPrm& info = kept.GetInfo();
    files::XNPJSkeleton& tree = kept.GetTree();
    CXNPJProjLibraries& libraries = kept.GetLibraries();
    const CLibrariesRound round(libraries, m_host, m_progress);

    // A step for every stored scene and three more: behind the mix, behind
    // the scene memory and the libraries (which follow the system settings)
    // and at the end.
    BeginSteps(3 + libraries.CountStoredScenes());
    CXNPJDataStreamChunk root(GetStream(), kXNPJRootTag);
    bool written = root.BeginWrite() && root.WriteExact(kXNPJProjectMark, 4) == 4 && CXNPJPrm::WriteSection(info, root);
    for (CXNPJPrm* section : tree.GetTopSections()) {
        written = written && CXNPJPrm::WriteSection(*section, root);
        const std::string_view tag(section->GetTag(), 4);
        if (written && tag == "SYS ") {
            written = libraries.Write(root);
        }
        if (written && (tag == "MIX " || tag == "SYS " || tag == "ZIRA")) {
            Step();
        }
    }
    root.Close();
    EndSteps();
    std::int32_t result = root.GetResult();
    if (result == kResultOk && (!written || GetStream().GetResult() != kResultOk)) {
        result = GetStream().GetResult() != kResultOk ? GetStream().GetResult() : kResultShortWrite;
    }
    (void)SetResult(result);
    return result;
}

// ---- reading ------------------------------------------------------------------

CDataReadProj::CDataReadProj(CDataStreamRW& stream, CProjectHost& host, CDataProgress* progress)
    : CDataReadWrite(stream, progress), m_host(host), m_progress(progress)
{}

CDataReadProj::~CDataReadProj() = default;

std::int32_t CDataReadProj::Execute()
{
    // Personal mixers and ZIRA information are always loaded when present;
    // the network follows the system settings.
    (void)m_skip.Reset(kSectionPmUnit);
    (void)m_skip.Reset(kSectionZira);
    if (m_skip.Test(kSectionSystem)) {
        (void)m_skip.Set(kSectionNetwork);
    } else {
        (void)m_skip.Reset(kSectionNetwork);
    }
    m_failed.ClearAll();
    m_applied.ClearAll();

    CXNPJDataStreamChunk root(GetStream(), kXNPJRootTag);
    if (!root.OpenRead()) {
        (void)SetResult(root.IsDamaged() ? std::int32_t{kResultDamaged} : std::int32_t{kResultUnknownFormat});
        return GetResult();
    }
    char mark[4] = {};
    if (root.ReadExact(mark, 4) != 4) {
        (void)SetResult(root.GetResult() != kResultOk ? root.GetResult() : kResultShortRead);
        return GetResult();
    }
    if (std::memcmp(mark, kXNPJProjectMark, 4) != 0) {
        (void)SetResult(kResultNotProject);
        return GetResult();
    }
    CXNPJProjectTreeLease lease(m_host, EXNPJTreeUse::kLoad);
    CXNPJProjectTree& kept = lease.Get();
    // Everything the file does not carry keeps its present value.
    m_image = &kept.GetImage();
    m_host.Snapshot(*m_image);
    CXNPJConvInfoPrm& info = kept.GetInfo();
    const std::int32_t infoResult = CXNPJPrm::ReadSection(info, root);
    if (infoResult != kResultOk) {
        (void)SetResult(infoResult);
        return infoResult;
    }
    root.SetMark();
    if (const std::int32_t place = CheckMixPlace(root); place != kResultOk) {
        (void)SetResult(place);
        return place;
    }
    CXNPJProjLibraries& libraries = kept.GetLibraries();
    const CLibrariesRound round(libraries, m_host, m_progress);
    const std::int32_t result = ReadSections(root, kept, libraries);
    (void)SetResult(result);
    if (result != kResultOk) {
        return result;
    }
    libraries.Apply(m_skip, m_failed);
    m_host.Apply(*m_image, m_applied);
    return kResultOk;
}

// Every writer puts the mix directly behind INFO. A project may lack its mix
// (the absence is judged as any section's), and a chunk of a tag that no
// project section has is skipped; but both at once, a stranger standing
// where the mix belongs and no mix anywhere, is the mix with its tag
// damaged. Such a file is refused as a cut one is, rather than loaded
// without its mix and without a word.
std::int32_t CDataReadProj::CheckMixPlace(CDataStreamRW& root)
{
    std::uint8_t header[CDataStreamChunk::kHeaderSize] = {};
    const bool behind = root.ReadExact(header, CDataStreamChunk::kHeaderSize) == CDataStreamChunk::kHeaderSize;
    (void)root.ClearResult();
    root.SeekToMark();
    const std::span<const SXNPJNode> tree = GetXNPJTree();
    const bool known = std::any_of(tree.begin(), tree.end(), [&header](const SXNPJNode& node) {
        return node.depth == 1 && std::memcmp(node.tag, header, 4) == 0;
    });
    if (!behind || known) {
        return kResultOk;
    }
    bool mixFound = false;
    {
        CDataStreamChunk mix(root, "MIX ");
        mixFound = mix.OpenRead();
    }
    const bool damaged = root.GetResult() == kResultDamaged;
    (void)root.ClearResult();
    root.SeekToMark();
    return damaged || !mixFound ? std::int32_t{kResultDamaged} : std::int32_t{kResultOk};
}

std::int32_t CDataReadProj::ReadSections(CDataStreamRW& root, CXNPJProjectTree& kept, CXNPJProjLibraries& libraries)
{
    CXNPJConvInfoPrm& info = kept.GetInfo();
    CXNPJProjectBinder& binder = kept.GetBinder();
    files::XNPJSkeleton& tree = kept.GetTree();
    binder.BeginRead();
    const CTopRestorer restorer(tree);
    // The mix is read over defaults, so that what a file leaves out of it is
    // the default, not the present value; it is applied only when found.
    std::uint8_t* mix = m_image->console + kMixOffset;
    if (!m_skip.Test(kSectionMix)) {
        // Offline a file's memory recorder is not read: it stays as it is.
        const prm::SMixSceneBlock* recorder = prm::FindMixSceneBlock(prm::kBlockMemRec);
        std::vector<std::uint8_t> kept(mix + recorder->offset, mix + recorder->offset + recorder->size * recorder->count);
        (void)prm::SetMixImageDefaults(mix, 0);
        if (!m_host.IsOnline()) {
            std::copy(kept.begin(), kept.end(), mix + recorder->offset);
        }
    }
    CPresence mixPresence;
    CPresence mixSysPresence;
    CPresence sysPresence;
    CPresence pmPresence;
    CPresence ziraPresence;
    struct SStep {
        const char* tag;
        CPresence* presence;
        int bit;
        std::span<const char* const> shape; // the children read, all when empty
    };
    const SStep steps[] = {
        {!m_skip.Test(kSectionMix) ? "MIX " : nullptr, &mixPresence, kSectionMix, kMixSceneShape},
        {!m_skip.Test(kSectionSystem) ? "MIX " : nullptr, &mixSysPresence, kSectionSystem, kMixSystemShape},
        {!m_skip.Test(kSectionSystem) ? "SYS " : nullptr, &sysPresence, kSectionSystem, {}},
        {"KP9 ", &pmPresence, kSectionPmUnit, {}},
        {"ZIRA", &ziraPresence, kSectionZira, {}},
    };
    for (const SStep& step : steps) {
        if (step.tag == nullptr) {
            continue;
        }
        if (auto* shaped = dynamic_cast<CXNPJContainerPrm*>(tree.FindTop(step.tag)); shaped != nullptr) {
            shaped->HoldOnly(step.shape);
        }
        std::int32_t result = ReadTop(tree, step.tag, root, *step.presence);
        // The personal mixers count only in files of this program.
        if (step.bit == kSectionPmUnit && !info.IsWrittenByProgram() && result > 0) {
            result = kResultOk;
        }
        if (result < 0 || root.GetResult() == kResultDamaged) {
            return result < 0 ? result : kResultDamaged;
        }
        if (result != kResultOk) {
            (void)m_failed.Set(step.bit);
        }
    }
    // The scene memory and the libraries, behind the system settings whose
    // sampling rate their delays are read at.
    if (const std::int32_t read = ReadLibrarySections(root, libraries); read < 0) {
        return read;
    }
    if (const std::int32_t users = ReadUsers(root, kept); users < 0) {
        return users;
    }
    const auto apply = [this](int bit, bool read) {
        if (read && !m_skip.Test(bit)) {
            (void)m_applied.Set(bit);
        }
    };
    apply(kSectionMix, binder.IsMixSceneRead());
    apply(kSectionSystem, mixSysPresence.WasRead() || sysPresence.WasRead());
    apply(kSectionNetwork, sysPresence.WasRead());
    // A truncated personal-mixer image is not applied.
    apply(kSectionPmUnit, pmPresence.WasRead() && binder.IsPmUnitComplete());
    apply(kSectionZira, ziraPresence.WasRead());
    return kResultOk;
}

// The scene memory and the library packs: a progress step for each of the
// two that is wanted. Negative when damage ended the load.
std::int32_t CDataReadProj::ReadLibrarySections(CDataStreamRW& root, CXNPJProjLibraries& libraries)
{
    const bool scenes = !m_skip.Test(kSectionScenes);
    bool packs = false;
    for (int bit = kSectionFirstLibrary; bit <= kSectionLastLibrary; ++bit) {
        packs = packs || (bit != kSectionNoLibrary && !m_skip.Test(bit));
    }
    const std::int32_t steps = (scenes ? 1 : 0) + (packs ? 1 : 0);
    if (steps == 0) {
        return kResultOk;
    }
    BeginSteps(steps);
    std::int32_t result = kResultOk;
    if (scenes) {
        result = ReadTopStep(root, [&] { return libraries.ReadScenes(root); });
        if (result >= 0) {
            (void)(result == kResultOk ? m_applied.Set(kSectionScenes) : m_failed.Set(kSectionScenes));
            Step();
        }
    }
    if (packs && result >= 0) {
        result = ReadTopStep(root, [&] { return libraries.ReadLibraries(root, m_skip, m_failed); });
        if (result >= 0) {
            Step();
        }
    }
    EndSteps();
    return result < 0 ? result : kResultOk;
}

// The console's users, read when the user block or the system settings are
// wanted; only a block that was found gives its current user and its common
// byte (a missing block is no default user).
std::int32_t CDataReadProj::ReadUsers(CDataStreamRW& root, CXNPJProjectTree& kept)
{
    if (m_skip.Test(kSectionUser) && m_skip.Test(kSectionSystem)) {
        return kResultOk;
    }
    // The block lays every user from its defaults before it reads.
    CXNPJConvProjUserPrm& block = kept.GetUserBlock();
    SProjUsers* users = &kept.GetUsers();
    const std::int32_t result = ReadTopStep(root, [&] { return CXNPJPrm::ReadChild(&block, root); });
    if (result < 0) {
        return result;
    }
    if (result != kResultOk && !m_skip.Test(kSectionUser)) {
        (void)m_failed.Set(kSectionUser);
    }
    if (block.WasRead()) {
        std::copy(users->users[kCurrentUser].begin(), users->users[kCurrentUser].end(), m_image->user);
        m_image->console[kUserCommonOffset] = users->common[1];
        if (!m_skip.Test(kSectionUser)) {
            (void)m_applied.Set(kSectionUser);
        }
    }
    return kResultOk;
}

} // namespace project
