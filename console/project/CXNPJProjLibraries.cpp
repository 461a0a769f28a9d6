/*
 * Builds the scene memory and library sections once and drives them through one save or load after
 * another. The constructor parents the scene pack and the global filter to the "SCN " container
 * and gives CLibSectionPrm one pack per kind from LibPackKinds, each bound to no library. Bind
 * attaches a load's libraries and progress, and Release detaches them. ReadScenes and
 * ReadLibraries only fill the packs. Apply then calls ReplaceAll on each library whose pack was
 * read and is neither skipped nor failed.
 */
#include "console/project/CXNPJProjLibraries.h"

#include "console/project/XNPJLibKinds.h"

#include <algorithm>

namespace project {

namespace {

CProjectLibrary* Find(CProjectLibraries* libraries, int id)
{
    // No libraries binds every pack to none, so it writes an empty pack and reads nothing.
    return libraries != nullptr ? libraries->Find(id) : nullptr;
}

} // namespace

// "LIB ": the eleven packs, each found on its own; a pack that is not read
// fails alone.
class CXNPJProjLibraries::CLibSectionPrm : public CXNPJPrm {
public:
    CLibSectionPrm(CXNPJPrm& info, SProjectState& image, bool online) : CXNPJPrm(&info, "LIB ")
    {
        for (const SXNPJLibKind& kind : LibPackKinds()) {
            packs.push_back(std::make_unique<CXNPJConvLibPackPrm>(this, kind, nullptr, image, online));
        }
        // One result per pack, at the same index, so ReadLibraries can tell which pack failed.
        results.assign(packs.size(), kReadDone);
    }

    void Bind(CProjectLibraries* libraries, CDataProgress* steps)
    {
        for (auto& pack : packs) {
            pack->Bind(Find(libraries, pack->GetKind().libraryId));
            // Library packs never count writes; only the scene pack does (see Bind below).
            pack->SetProgress(steps, false);
        }
        // Results and skip are reset so that nothing from the previous load survives into this
        // one.
        std::fill(results.begin(), results.end(), kReadDone);
        skip = nullptr;
        progress = steps;
    }

    void Release()
    {
        for (auto& pack : packs) {
            pack->Release();
            pack->SetProgress(nullptr, false);
        }
        progress = nullptr;
    }

    // One progress step per pack that is read.
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override
    {
        chunk.SetMark();
        // With no skip map every pack is read. Progress is begun with the count of wanted packs
        // only, so each pack that is read advances it by one step.
        std::vector<std::size_t> wanted;
        for (std::size_t i = 0; i < packs.size(); ++i) {
            if (skip == nullptr || !skip->Test(packs[i]->GetKind().section)) {
                wanted.push_back(i);
            }
        }
        Begin(static_cast<std::int32_t>(wanted.size()));
        std::int32_t result = kReadDone;
        for (const std::size_t i : wanted) {
            // A failed pack does not stop the loop. Damage to the stream does, and leaves the
            // remaining results at kReadDone; the section's damaged result then makes
            // ReadLibraries mark every unskipped pack as failed.
            results[i] = ReadChild(packs[i].get(), chunk);
            if (chunk.IsDamaged()) {
                result = CExceptionResult::kResultDamaged;
                break;
            }
            if (progress != nullptr) {
                progress->Step();
            }
        }
        if (progress != nullptr) {
            progress->EndSteps();
        }
        return result;
    }

    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override
    {
        // all_of stops at the first pack that fails to write, so later packs are not written.
        return std::all_of(packs.begin(), packs.end(), [&chunk](auto& pack) { return WriteChild(pack.get(), chunk); });
    }

    std::vector<std::unique_ptr<CXNPJConvLibPackPrm>> packs;
    std::vector<std::int32_t> results;
    const CDataBitMap* skip = nullptr;
    CDataProgress* progress = nullptr;

private:
    void Begin(std::int32_t count)
    {
        if (progress != nullptr) {
            progress->BeginSteps(count);
        }
    }
};

// The members are built in declaration order, so m_scenes exists before the scene pack and filter
// name it as parent. The children are added pack first, then filter.
CXNPJProjLibraries::CXNPJProjLibraries(CXNPJPrm& info, SProjectState& image, bool online)
    : m_scenes(&info, "SCN "),
      m_scenePack(std::make_unique<CXNPJConvLibPackPrm>(&m_scenes, SceneLibKind(), nullptr, image, online)),
      m_filter(std::make_unique<CXNPJConvSceneGlobalFltPrm>(&m_scenes, image.console + kGlobalFilterOffset)),
      m_section(std::make_unique<CLibSectionPrm>(info, image, online))
{
    m_scenes.AddChild(*m_scenePack);
    m_scenes.AddChild(*m_filter);
}

void CXNPJProjLibraries::Bind(CProjectLibraries* libraries, CDataProgress* progress)
{
    m_scenePack->Bind(Find(libraries, kSceneLibraryId));
    // True: the scene pack counts each scene written, which matches CountStoredScenes' one step
    // per stored scene.
    m_scenePack->SetProgress(progress, true);
    m_section->Bind(libraries, progress);
}

void CXNPJProjLibraries::Release()
{
    m_scenePack->Release();
    m_scenePack->SetProgress(nullptr, true);
    m_section->Release();
}

int CXNPJProjLibraries::CountStoredScenes() const
{
    CProjectLibrary* scenes = m_scenePack->GetLibrary();
    if (scenes == nullptr) {
        return 0;
    }
    const int count = scenes->Count();
    int stored = 0;
    // NextStored gives the next stored index at or after its argument. The loop ends once that
    // index reaches Count().
    for (int n = scenes->NextStored(0); n < count; n = scenes->NextStored(n + 1)) {
        ++stored;
    }
    return stored;
}

CXNPJProjLibraries::~CXNPJProjLibraries() = default;

bool CXNPJProjLibraries::Write(CDataStreamRW& root)
{
    return CXNPJPrm::WriteSection(m_scenes, root) && CXNPJPrm::WriteSection(*m_section, root);
}

std::int32_t CXNPJProjLibraries::ReadScenes(CDataStreamRW& root) { return CXNPJPrm::ReadChild(&m_scenes, root); }

std::int32_t CXNPJProjLibraries::ReadLibraries(CDataStreamRW& root, const CDataBitMap& skip, CDataBitMap& failed)
{
    // The skip map only holds for this read and is cleared afterwards.
    m_section->skip = &skip;
    const std::int32_t result = CXNPJPrm::ReadChild(m_section.get(), root);
    m_section->skip = nullptr;
    // Damage returns at once and leaves the failed map untouched.
    if (result < 0 && root.GetResult() == CExceptionResult::kResultDamaged) {
        return result;
    }
    for (std::size_t i = 0; i < m_section->packs.size(); ++i) {
        const int bit = m_section->packs[i]->GetKind().section;
        // For example, a section that reads as done but whose third pack gave -1 sets only that
        // pack's bit. A section result other than done marks every unskipped pack.
        if (!skip.Test(bit) && (result != CXNPJPrm::kReadDone || m_section->results[i] != CXNPJPrm::kReadDone)) {
            (void)failed.Set(bit);
        }
    }
    return CXNPJPrm::kReadDone;
}

void CXNPJProjLibraries::Apply(const CDataBitMap& skip, const CDataBitMap& failed)
{
    // Each pack replaces the library it was bound to for this load.
    const auto apply = [&](CXNPJConvLibPackPrm& pack) {
        const int bit = pack.GetKind().section;
        CProjectLibrary* library = pack.GetLibrary();
        // The scene pack is judged by its own section bit, like the library packs.
        if (library != nullptr && pack.WasRead() && !skip.Test(bit) && !failed.Test(bit)) {
            (void)library->ReplaceAll(pack.GetEntries());
        }
    };
    apply(*m_scenePack);
    for (auto& pack : m_section->packs) {
        apply(*pack);
    }
}

} // namespace project
