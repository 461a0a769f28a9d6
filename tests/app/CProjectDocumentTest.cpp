#include "app/CProjectDocument.h"
#include "app/dialogs/CDlgPrjProgress.h"

#include "app/CMainFrame.h"
#include "app/Czkt52_emuApp.h"
#include "app/bridge/EmuBridge.h"
#include "app/devices/CFile.h"
#include "platform/AtomicFile.h"
#include "console/library/CLibManager.h"
#include "console/library/CLibManagers.h"
#include "console/library/LibTarget.h"
#include "console/disk/CDiskProjCmd.h"
#include "console/stage/CZiraInfoPrms.h"
#include "console/stage/ZiraModelTable.h"
#include "console/params/CSceneRW.h"
#include "console/project/CProjectLibrary.h"
#include "console/project/XNPJLibKinds.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ZiraAnnouncements.h"
#include "tests/support/RootPowers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr prm::Address kFader = 0x04000008; // channel 1 fader

class ProjectDocumentTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        Launch();
        m_dir = test::AppTempDir("documents");
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }

    std::string Title() const { return Frame()->GetCocoaWindow()->GetTitle(); }
    std::string LastMessage() const
    {
        return m_windows.MessageBoxes().empty() ? std::string() : m_windows.MessageBoxes().back().message;
    }
    void SetFader(std::int32_t value)
    {
        ASSERT_TRUE(SetPrmWithFlags(*EmuGetConsole().liveMix, kFader, value, kPrmFlagsAll));
    }
    std::int32_t Fader() const { return EmuGetConsole().liveMix->Get(kFader); }

    static std::vector<char> Contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path m_dir;
};

// New, Open and closing the window ask even when nothing has changed since
// the start; Cancel leaves the document, the console and the window as they were.
TEST_F(ProjectDocumentTest, NewOpenAndCloseAskFirstAndCancelStopsThem)
{
    for (int i = 0; i < 20; ++i) Tick();
    SetFader(-120);
    const struct {
        const char* name;
        void (*action)(CMainFrame&);
    } cases[] = {
        {"new", [](CMainFrame&) { CmdFileNew(); }},
        {"open", [](CMainFrame&) { CmdFileOpen(); }},
        {"close", [](CMainFrame& frame) { (void)frame.Send(kWmClose, 0, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t boxes = m_windows.MessageBoxes().size();
        m_windows.QueueMessageBoxAnswer(kPromptCancel);
        c.action(*Frame());
        m_windows.ReleaseClosedWindows();
        ASSERT_EQ(m_windows.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(LastMessage(), "Save changes to \"Untitled.q5pj\"?");
        EXPECT_TRUE(m_windows.FilePanels().empty());
        EXPECT_EQ(Fader(), -120);
        EXPECT_FALSE(Frame()->IsWindowGone());
    }
}

// A renamed library entry lives in the emulated flash, not in the console's
// memory: New still asks, Cancel keeps the name, Yes saves it into the file.
TEST_F(ProjectDocumentTest, ARenamedLibraryEntryIsNotLostToNew)
{
    constexpr int kEntry = 5;
    CLibManager* channels = CLibManager::Find(lib::kLibCh);
    ASSERT_NE(channels, nullptr);
    const auto name = [&] {
        std::array<char, CLibData::kNameLength + 1> text{};
        (void)channels->GetData().ReadName(kEntry, text, true);
        return std::string(text.data());
    };
    ASSERT_EQ(channels->Store(kEntry, lib::kTargetCh, 0, "Kick"), 1);
    const fs::path path = m_dir / "show.q5pj";
    ASSERT_EQ(SaveDocumentFile(path.c_str(), false), kDocOk);
    ASSERT_EQ(channels->Rename(kEntry, "Snare"), 1);

    m_windows.QueueMessageBoxAnswer(kPromptCancel);
    CmdFileNew();
    EXPECT_EQ(LastMessage(), "Save changes to \"show.q5pj\"?");
    EXPECT_EQ(name(), "Snare");
    EXPECT_EQ(Title(), "show - KQ-52 Editor");

    m_windows.QueueMessageBoxAnswer(6);
    CmdFileNew();
    EXPECT_EQ(Title(), "Untitled - KQ-52 Editor");
    EXPECT_NE(name(), "Snare");
    ASSERT_EQ(OpenDocumentFile(path.c_str()), kDocOk);
    EXPECT_EQ(name(), "Snare");
}

} // namespace

namespace {

TEST_F(ProjectDocumentTest, NewLeavesAnUnchangedUntitledDocument)
{
    m_windows.QueueMessageBoxAnswer(kPromptNo);
    CmdFileNew();
    for (int i = 0; i < 20; ++i) Tick();
    EXPECT_EQ(Frame()->GetCocoaWindow()->GetTitle(), "Untitled - KQ-52 Editor");
}

// New puts the default unit on both ports and tells the screens, so that an
// open PATCHBAY does not go on showing the unit that was there before.
TEST_F(ProjectDocumentTest, NewAnnouncesTheUnitItPutsOnBothZiraPorts)
{
    CZiraInfo& portB = GetZiraInfo(CZiraInfo::kPortB);
    portB.Reset(kZiraCodeNB26); // the NB-26 stands at the same index as its code
    for (int i = 0; i < 5; ++i) Tick();
    test::ZiraAnnouncements heard;
    m_windows.QueueMessageBoxAnswer(kPromptNo);
    CmdFileNew();
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(portB.GetModelCode(), kZiraCodeNB62);
    // The console's reset may tell of a port on its own; the reset units are
    // told last, port A then B.
    ASSERT_GE(heard.ports.size(), 2u);
    EXPECT_EQ(std::vector<std::int32_t>(heard.ports.end() - 2, heard.ports.end()),
              (std::vector<std::int32_t>{CZiraInfo::kPortA, CZiraInfo::kPortB}));
    EXPECT_GE(heard.refreshes, 1);
}

} // namespace

namespace {

TEST_F(ProjectDocumentTest, SaveAsWritesTheProjectAndNamesTheWindow)
{
    SetFader(-150);
    const fs::path path = m_dir / "show.q5pj";
    m_windows.QueueFilePanelAnswer(path.string());
    CmdFileSaveAs();
    ASSERT_EQ(m_windows.FilePanels().size(), 1u);
    EXPECT_TRUE(m_windows.FilePanels().back().save);
    EXPECT_EQ(m_windows.FilePanels().back().extension, "q5pj");
    EXPECT_EQ(Title(), "show - KQ-52 Editor");
    const std::vector<char> bytes = Contents(path);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "XNPJ");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    // Save keeps the name and asks nothing; the folder holds no temporary file.
    SetFader(-200);
    CmdFileSave();
    EXPECT_EQ(m_windows.FilePanels().size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);

    // Open brings the saved state back.
    SetFader(0);
    EXPECT_EQ(OpenDocumentFile(path.c_str()), kDocOk);
    EXPECT_EQ(Fader(), -200);
    EXPECT_EQ(Title(), "show - KQ-52 Editor");
    EXPECT_TRUE(m_windows.MessageBoxes().empty());
}

// Open and save run inside the progress dialog, from its first timer tick;
// the dialog hides its cancel button and ends itself.
TEST_F(ProjectDocumentTest, LoadAndSaveRunInsideTheProgressDialog)
{
    SetFader(-150);
    const fs::path path = m_dir / "progress.q5pj";
    int runs = 0;
    bool cancelHidden = false;
    bool doneBeforeTick = true;
    bool doneAfterTick = false;
    m_windows.SetModalDriver([&](platform::HeadlessWindow& window) {
        ++runs;
        platform::NativeControl* cancel = window.FindControl(CDlgPrjProgress::kCancelTag, platform::ControlKind::kButton);
        cancelHidden = cancel != nullptr && !cancel->IsVisible();
        doneBeforeTick = fs::exists(path);
        (void)m_loop.Advance(CDlgPrjProgress::kTimerMs);
        (void)m_loop.RunPending();
        doneAfterTick = fs::exists(path);
    });
    m_windows.QueueFilePanelAnswer(path.string());
    CmdFileSaveAs();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(cancelHidden);
    EXPECT_FALSE(doneBeforeTick);
    EXPECT_TRUE(doneAfterTick);
    EXPECT_EQ(Title(), "progress - KQ-52 Editor");

    SetFader(-100);
    EXPECT_EQ(OpenDocumentFile(path.c_str()), kDocOk);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(Fader(), -150);
    m_windows.SetModalDriver(nullptr);
}

TEST_F(ProjectDocumentTest, SavingOverALongerFileLeavesExactlyTheNewProject)
{
    const fs::path path = m_dir / "long.q5pj";
    std::ofstream(path, std::ios::binary) << std::string(2'000'000, 'x');
    EXPECT_EQ(SaveDocumentFile(path.c_str(), false), kDocOk);
    const std::vector<char> bytes = Contents(path);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_LT(bytes.size(), 2'000'000u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "XNPJ");
}

TEST_F(ProjectDocumentTest, AFailedSaveShowsItsMessageAndKeepsTitleAndOldFile)
{
    const fs::path missing = m_dir / "no-such-folder" / "show.q5pj";
    EXPECT_EQ(SaveDocumentFile(missing.c_str(), false), kDocOpenFailed);
    EXPECT_EQ(LastMessage(), "File open failed.");
    EXPECT_EQ(Title(), "Untitled - KQ-52 Editor");

    // A target that cannot be replaced (a folder with content) stays as it
    // was, and no temporary file is left beside it.
    const fs::path blocked = m_dir / "blocked.q5pj";
    fs::create_directories(blocked / "inside");
    EXPECT_EQ(SaveDocumentFile(blocked.c_str(), false), kDocOpenFailed);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);

    if (::geteuid() != 0) {
        const fs::path locked = m_dir / "locked";
        fs::create_directories(locked);
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(SaveDocumentFile((locked / "show.q5pj").c_str(), false), kDocOpenFailed);
        fs::permissions(locked, fs::perms::owner_all);
    }
}

TEST_F(ProjectDocumentTest, AnAtomicWriteThatFailsLeavesTheOldFileByteForByte)
{
    const fs::path path = m_dir / "old.q5pj";
    std::ofstream(path, std::ios::binary) << "OLD CONTENT";
    // The write cannot complete: more bytes than the buffer holds are
    // refused by the system (a bad address), so the check fails.
    EXPECT_FALSE(platform::WriteFileAtomically(path.string(), nullptr, 100));
    const std::vector<char> bytes = Contents(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "OLD CONTENT");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

// A save over a private project keeps it private, and a save through a
// symlink (straight, relative, in a chain) writes the file the link names
// and leaves the link; a new file gets 0644 less the umask.
TEST_F(ProjectDocumentTest, ASaveKeepsTheFilesModeAndItsSymlink)
{
    const auto modeOf = [](const fs::path& path) {
        struct stat st{};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_mode & 0777;
    };
    const fs::path real = m_dir / "real";
    fs::create_directories(real);
    const struct {
        const char* name;
        mode_t mode;
    } modes[] = {{"private.q5pj", 0600}, {"group.q5pj", 0640}, {"open.q5pj", 0666}, {"readonly.q5pj", 0400}};
    for (const auto& c : modes) {
        SCOPED_TRACE(c.name);
        const fs::path path = m_dir / c.name;
        std::ofstream(path, std::ios::binary) << "OLD";
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        // Only root may write a file its owner made read-only.
        const bool writable = (c.mode & 0200) != 0 || ::geteuid() == 0;
        EXPECT_EQ(SaveDocumentFile(path.c_str(), false), writable ? kDocOk : kDocOpenFailed);
        EXPECT_EQ(modeOf(path), c.mode);
        EXPECT_EQ(std::string(Contents(path).data(), 3), writable ? "XNP" : "OLD");
    }

    // A new project: 0644 less the umask.
    for (const auto& [umask, mode] : {std::pair<mode_t, mode_t>{027, 0640}, {002, 0644}, {077, 0600}}) {
        SCOPED_TRACE(umask);
        const mode_t mask = ::umask(umask);
        const fs::path fresh = m_dir / ("fresh-" + std::to_string(umask) + ".q5pj");
        EXPECT_EQ(SaveDocumentFile(fresh.c_str(), false), kDocOk);
        EXPECT_EQ(modeOf(fresh), mode);
        ::umask(mask);
    }

    const fs::path target = real / "show.q5pj";
    std::ofstream(target, std::ios::binary) << "OLD";
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    const struct {
        const char* name;
        fs::path link;
        fs::path pointsTo;
    } links[] = {
        {"absolute", m_dir / "abs.q5pj", target},
        {"relative", m_dir / "rel.q5pj", fs::path("real") / "show.q5pj"},
        {"chain", m_dir / "chain.q5pj", m_dir / "abs.q5pj"},
    };
    for (const auto& c : links) {
        fs::create_symlink(c.pointsTo, c.link);
    }
    for (const auto& c : links) {
        SCOPED_TRACE(c.name);
        std::ofstream(target, std::ios::binary | std::ios::trunc) << "OLD";
        EXPECT_EQ(SaveDocumentFile(c.link.c_str(), false), kDocOk);
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(fs::read_symlink(c.link), c.pointsTo);
        EXPECT_EQ(std::string(Contents(target).data(), 4), "XNPJ");
        EXPECT_EQ(modeOf(target), 0600u);
    }
    // Nothing but the target took the new bytes: no file sits beside a link.
    EXPECT_EQ(std::distance(fs::directory_iterator(real), fs::directory_iterator()), 1);

    const fs::path dangling = m_dir / "dangling.q5pj";
    fs::create_symlink(real / "new.q5pj", dangling);
    EXPECT_EQ(SaveDocumentFile(dangling.c_str(), false), kDocOk);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_TRUE(fs::is_regular_file(real / "new.q5pj"));

    const fs::path loop = m_dir / "loop.q5pj";
    fs::create_symlink(loop, loop);
    EXPECT_EQ(SaveDocumentFile(loop.c_str(), false), kDocOpenFailed);
    EXPECT_TRUE(fs::is_symlink(loop));
}

// A link another user planted in a sticky folder open to all (/tmp, say)
// does not lead a save into the file it names, root's least of all: the save
// answers "File open failed." and writes nothing anywhere.
TEST_F(ProjectDocumentTest, ASaveThroughALinkAnotherUserPlantedIsRefused)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    const fs::path hidden = m_dir / "root-only";
    fs::create_directories(hidden);
    ASSERT_EQ(::chmod(hidden.c_str(), 0700), 0);
    std::ofstream(hidden / "secret", std::ios::binary) << "SECRET";
    const fs::path shared = m_dir / "shared";
    fs::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path link = shared / "x.q5pj";
    fs::create_symlink(hidden / "secret", link);
    const int given = ::lchown(link.c_str(), 65534, 65534);
    if (test::PowerRefused(given)) GTEST_SKIP() << "root may not give a link away here";
    ASSERT_EQ(given, 0);
    EXPECT_EQ(SaveDocumentFile(link.c_str(), false), kDocOpenFailed);
    EXPECT_EQ(LastMessage(), "File open failed.");
    EXPECT_EQ(Title(), "Untitled - KQ-52 Editor");
    const std::vector<char> secret = Contents(hidden / "secret");
    EXPECT_EQ(std::string(secret.begin(), secret.end()), "SECRET");
    EXPECT_EQ(std::distance(fs::directory_iterator(hidden), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
}

TEST_F(ProjectDocumentTest, ACancelledSaveAsAnswersSilently)
{
    EXPECT_EQ(SaveDocumentFile("", true), kDocCancelled);
    ASSERT_EQ(m_windows.FilePanels().size(), 1u);
    EXPECT_TRUE(m_windows.MessageBoxes().empty());
    EXPECT_EQ(Title(), "Untitled - KQ-52 Editor");
}

TEST_F(ProjectDocumentTest, EmptyOversizedAndForeignFilesAreRefusedWithTheirMessage)
{
    SetFader(-100);
    const struct {
        const char* name;
        std::uintmax_t size;
        int32_t result;
        const char* message;
    } cases[] = {
        {"empty.q5pj", 0, kDocInvalidData, "Invalid data."},
        {"huge.q5pj", 12'000'000, kDocNotEnoughMemory, "Not enough memory."},
        {"text.q5pj", 64, kDocInvalidData, "Invalid data."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = m_dir / c.name;
        std::ofstream(path, std::ios::binary).close();
        fs::resize_file(path, c.size);
        EXPECT_EQ(OpenDocumentFile(path.c_str()), c.result);
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(Title(), "Untitled - KQ-52 Editor");
        EXPECT_EQ(Fader(), -100);
    }
    EXPECT_EQ(OpenDocumentFile((m_dir / "absent.q5pj").c_str()), kDocOpenFailed);
    EXPECT_EQ(LastMessage(), "File open failed.");
}

// Cut short, or with one bit of the mix's tag flipped ("MHX ": a project
// may lack its mix, but not have a stranger in its place): nothing of the
// file is applied, neither its mix nor its libraries.
TEST_F(ProjectDocumentTest, ADamagedProjectIsRefusedWhole)
{
    SetFader(-100);
    CLibManager& gates = *CLibManager::Find(lib::kLibGate);
    ASSERT_EQ(gates.Store(3, lib::kTargetCh, 0, "Gate"), 1);
    const fs::path path = m_dir / "show.q5pj";
    ASSERT_EQ(SaveDocumentFile(path.c_str(), false), kDocOk);
    const std::vector<char> saved = Contents(path);
    // The mix stands behind INFO, the first chunk behind the root's 14 bytes.
    const auto size32 = [&saved](std::size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(saved.data() + at);
        return std::size_t{p[0]} << 24 | std::size_t{p[1]} << 16 | std::size_t{p[2]} << 8 | p[3];
    };
    ASSERT_GT(saved.size(), 30u);
    const std::size_t mix = 14 + 8 + size32(18);
    ASSERT_EQ(std::string(saved.data() + mix, 4), "MIX ");
    std::vector<char> flipped = saved;
    flipped[mix + 1] = static_cast<char>(flipped[mix + 1] ^ 0x01);
    const struct {
        const char* name;
        std::vector<char> bytes;
    } cases[] = {
        {"cut", std::vector<char>(saved.begin(), saved.end() - 50)},
        {"the mix's tag damaged", flipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetFader(-300);
        ASSERT_TRUE(gates.ClearAllNow(true));
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        EXPECT_EQ(OpenDocumentFile(path.c_str()), kDocInvalidData);
        EXPECT_EQ(LastMessage(), "Invalid data.");
        EXPECT_EQ(Fader(), -300);
        EXPECT_FALSE(gates.GetData().Exists(3));
    }
}

// An entry record of the kind as the present state gives it; the entry's own
// bytes (a scene's name and information, a fader group) are the pattern's.
std::vector<std::uint8_t> EntryRecord(const project::SXNPJLibKind& kind, project::SProjectState& state,
                                      std::uint8_t pattern)
{
    std::vector<std::uint8_t> record(static_cast<std::size_t>(kind.recordSize), pattern);
    for (const project::SXNPJLibPart& part : kind.parts) {
        const std::uint8_t* from = part.area == project::EXNPJLibArea::kConsole  ? state.console + part.at
                                   : part.area == project::EXNPJLibArea::kPmUnit ? state.pmUnit + part.at
                                                                                 : nullptr;
        if (from != nullptr) std::memcpy(record.data() + part.record, from, part.size);
    }
    return record;
}

// Every entry of the library (or the first of them up to a limit) written
// with the record, named after its number, until the console takes no more;
// answers how many it took.
int FillLibrary(project::CProjectLibrary& library, const std::vector<std::uint8_t>& record, bool scene,
                int limit = -1)
{
    EXPECT_TRUE(library.ClearAll());
    int taken = 0;
    for (int n = 0; n < library.Count() && n != limit; ++n) {
        project::SProjectLibEntry entry;
        entry.index = n;
        char name[32];
        std::snprintf(name, sizeof name, "Entry %03d ~~~~~~~~~~~~", n);
        entry.name.assign(name, static_cast<std::size_t>(library.NameLength()));
        entry.date = 0x5A2C7000u + static_cast<std::uint32_t>(n);
        entry.record = record;
        if (scene) {
            std::memcpy(entry.record.data() + project::kSceneNameOffset, name, 16);
        }
        if (!library.WriteEntry(entry)) break;
        ++taken;
    }
    EXPECT_TRUE(library.Commit());
    return taken;
}

// Every library of the console (the scenes first) filled by FillLibrary up to
// the limit, each kind's records of its own pattern byte when patterned;
// answers how many entries each kind took.
std::vector<std::pair<const char*, int>> FillEveryLibrary(int limit, bool patterned)
{
    std::vector<std::pair<const char*, int>> taken;
    project::CProjectHost* host = GetDiskProjectHost();
    project::CProjectLibraries* libraries = host != nullptr ? host->GetLibraries() : nullptr;
    EXPECT_NE(libraries, nullptr);
    if (libraries == nullptr) return taken;
    auto state = std::make_unique<project::SProjectState>();
    host->Snapshot(*state);
    std::vector<const project::SXNPJLibKind*> kinds{&project::SceneLibKind()};
    for (const project::SXNPJLibKind& kind : project::LibPackKinds()) kinds.push_back(&kind);
    std::uint8_t pattern = 0;
    for (const project::SXNPJLibKind* kind : kinds) {
        project::CProjectLibrary* library = libraries->Find(kind->libraryId);
        EXPECT_NE(library, nullptr) << kind->tag;
        if (library == nullptr) continue;
        const std::vector<std::uint8_t> record = EntryRecord(*kind, *state, patterned ? pattern++ : 0);
        taken.emplace_back(kind->tag, FillLibrary(*library, record, kind == kinds.front(), limit));
    }
    return taken;
}

// The largest project this program saves: 300 named scenes, every library
// slot the console accepts filled, the KP-9 image whole. It must open again.
TEST_F(ProjectDocumentTest, TheLargestProjectSavesAndOpensAgainEqual)
{
    for (const auto& [tag, taken] : FillEveryLibrary(-1, false)) {
        EXPECT_GT(taken, 0) << tag;
        ::testing::Test::RecordProperty(tag, taken);
    }
    const fs::path path = m_dir / "largest.q5pj";
    ASSERT_EQ(SaveProjectFile(path.string()), kDocOk);
    const std::vector<char> saved = Contents(path);
    ::testing::Test::RecordProperty("bytes", static_cast<int>(saved.size()));
    EXPECT_LE(static_cast<int64_t>(saved.size()), kDocLoadLimit) << saved.size() << " bytes";
    ASSERT_EQ(LoadProjectFile(path.string()), kDocOk);
    ASSERT_EQ(SaveProjectFile((m_dir / "again.q5pj").string()), kDocOk);
    EXPECT_TRUE(Contents(m_dir / "again.q5pj") == saved);
}

// A show of known entries in every library: the project file holds exactly
// the committed bytes, saved once and saved again with what the first save
// kept; loaded back and saved, it holds the committed bytes of a loaded show
// (the load puts values the entries were given out of range in range), and
// again after a second load.
// KQ_WRITE_PROJECT_FIXTURE=1 writes the committed files anew.
TEST_F(ProjectDocumentTest, AShowSavesTheCommittedBytesBeforeAndAfterALoad)
{
    for (const auto& [tag, taken] : FillEveryLibrary(3, true)) EXPECT_GT(taken, 0) << tag;
    const bool write = std::getenv("KQ_WRITE_PROJECT_FIXTURE") != nullptr;
    const auto check = [write](const fs::path& saved, const fs::path& fixture, const char* what) {
        if (write) fs::copy_file(saved, fixture, fs::copy_options::overwrite_existing);
        const std::vector<char> committed = Contents(fixture);
        ASSERT_FALSE(committed.empty()) << "KQ_WRITE_PROJECT_FIXTURE=1 writes " << fixture;
        EXPECT_TRUE(Contents(saved) == committed) << what;
    };
    const fs::path fixtures = KQ_PROJECT_FIXTURES;
    const fs::path first = m_dir / "first.q5pj";
    ASSERT_EQ(SaveProjectFile(first.string()), kDocOk);
    check(first, fixtures / "show.q5pj", "the first save");
    ASSERT_EQ(SaveProjectFile((m_dir / "second.q5pj").string()), kDocOk);
    check(m_dir / "second.q5pj", fixtures / "show.q5pj", "the second save");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(LoadProjectFile(first.string()), kDocOk);
        ASSERT_EQ(SaveProjectFile((m_dir / "loaded.q5pj").string()), kDocOk);
        check(m_dir / "loaded.q5pj", fixtures / "show-loaded.q5pj", "a save after a load");
    }
}

TEST_F(ProjectDocumentTest, ThePromptNamesTheUntitledDocument)
{
    SetFader(-100);
    m_windows.QueueMessageBoxAnswer(2);
    EXPECT_EQ(PromptSaveChanges(), kPromptCancel);
    EXPECT_EQ(LastMessage(), "Save changes to \"Untitled.q5pj\"?");
    ASSERT_EQ(m_windows.MessageBoxes().back().buttons.size(), 3u);

    // No: nothing saved, New goes on and resets the mix.
    m_windows.QueueMessageBoxAnswer(7);
    CmdFileNew();
    EXPECT_TRUE(m_windows.FilePanels().empty());
    EXPECT_NE(Fader(), -100);

    // Yes on a titled document saves it and leaves the document untitled.
    const fs::path path = m_dir / "show.q5pj";
    ASSERT_EQ(SaveDocumentFile(path.c_str(), false), kDocOk);
    SetFader(-250);
    m_windows.QueueMessageBoxAnswer(6);
    EXPECT_EQ(PromptSaveChanges(), kPromptSaved);
    EXPECT_EQ(Title(), "Untitled - KQ-52 Editor");
    EXPECT_EQ(OpenDocumentFile(path.c_str()), kDocOk);
    EXPECT_EQ(Fader(), -250);
}

} // namespace
