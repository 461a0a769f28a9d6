// The console side built with a USB memory folder: the drive, the song list
// and the project commands over the console's own project host.

#include "app/CEmuConsoleSystem.h"
#include "app/CProjectDocument.h"
#include "app/bridge/EmuBridge.h"
#include "console/disk/CDiskCmd.h"
#include "console/disk/CDiskFile.h"
#include "console/disk/CDiskProjCmd.h"
#include "console/library/CLibManager.h"
#include "console/library/CLibManagers.h"
#include "console/library/LibTarget.h"
#include "console/params/CPrmRW.h"
#include "console/params/CSceneRW.h"
#include "console/screens/scene/CSceneManager.h"
#include "console/stage/CZiraInfoPrms.h"
#include "framework/LVariData.h"
#include "tests/support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <ios>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A mix parameter a project carries: the first input channel's gain.
constexpr prm::Address kMixGain = 0x04020008;

// A project load that keeps its result for the test.
class CRecordedLoad : public CDiskCmdProjLoad {
public:
    // The result variable belongs to the caller and must outlive the command, since Finish writes
    // through a pointer to it.
    CRecordedLoad(const CPath& folder, const char* name, std::int32_t& result)
        : CDiskCmdProjLoad(folder, name), m_result(&result)
    {
    }
    // The result is stored first, and then the base load finishes as it would without the
    // recording.
    void Finish(std::int32_t result) override
    {
        *m_result = result;
        CDiskCmdProjLoad::Finish(result);
    }

private:
    std::int32_t* m_result;
};

// Runs the step on a thread of its own and answers whether it ended by the
// deadline; a pipe it waits on is then opened from the other end so that
// the thread can end.
bool EndsBeforeDeadline(const std::function<void()>& step, const fs::path& pipe)
{
    // With std::launch::async the step runs on a new thread, and the future's destructor waits for
    // it, so a step that blocks must be released before this function returns.
    auto done = std::async(std::launch::async, step);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        return true;
    }
    // A step blocked opening the FIFO for reading waits for a writer, and one opening it for
    // writing waits for a reader; opening both ends here without blocking gives either one what it
    // waits for.
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    // The wait lets the thread end before the descriptors are closed, so the step never sees the
    // FIFO vanish under it.
    done.wait();
    ::close(writer);
    ::close(reader);
    return false;
}

// Where the first top-level chunk of the tag begins and where it ends; both
// 0 when there is none.
std::pair<std::size_t, std::size_t> TopChunk(const std::string& bytes, const char* tag)
{
    // Each chunk is a 4-byte tag, then a 4-byte big-endian size, then a body of that size; a chunk
    // at 14 with size 100 ends at 122, where the next one starts.
    std::size_t at = 14; // root header, its version bytes and the "PROJ" mark
    // A tail shorter than a full 8-byte header ends the search, which then answers {0, 0}.
    while (at + 8 <= bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at + 4);
        // Big-endian: size bytes 00 00 01 02 give 258.
        const std::size_t size = std::size_t{p[0]} << 24 | std::size_t{p[1]} << 16 | std::size_t{p[2]} << 8 | p[3];
        if (bytes.compare(at, 4, tag) == 0) {
            // The end is exclusive and counts the header; in a cut file it may lie past the data,
            // which substr clamps.
            return {at, at + 8 + size};
        }
        at += 8 + size;
    }
    return {0, 0};
}

// The file's bytes up to the end of the first top-level chunk of the tag:
// the root's header still announces the whole project.
std::string CutBehind(const std::string& bytes, const char* tag)
{
    // With no such chunk the end is 0, so the result is empty; callers check for that.
    return bytes.substr(0, TopChunk(bytes, tag).second);
}

// Parameter p of input port n (its board kind is parameter 0).
constexpr prm::Address InputPort(int n, int p) { return 0x01000000u | static_cast<prm::Address>(n) << 16 | p; }

// The scene memory's stored bytes by scene number.
using SceneBytes = std::map<int, std::vector<std::uint8_t>>;

// Answers only the scenes whose index entry gives a body; an empty slot is left out of the map
// rather than stored as an empty vector.
SceneBytes StoredScenes()
{
    CLibData& scenes = GetSceneManager()->GetData();
    SceneBytes stored;
    for (int n = 0; n < scenes.Count(); ++n) {
        std::size_t size = 0;
        if (const std::uint8_t* body = scenes.GetIndex().GetEntry(n, &size)) {
            // The bytes are copied, so the snapshot stays apart from the scene data that a later
            // load rewrites.
            stored[n].assign(body, body + size);
        }
    }
    return stored;
}

// Where the stored scenes of after differ from those of before, a line each
// (the first few bytes of a scene, then their count); empty when they do not.
std::string SceneDifferences(const SceneBytes& before, const SceneBytes& after)
{
    // At most four differing bytes are listed per scene; beyond that a count line follows.
    constexpr int kShown = 4;
    std::ostringstream out;
    // Scenes of before that are missing from after are reported as gone; for the rest a size
    // change is noted and then only the common prefix is compared byte by byte.
    for (const auto& [n, bytes] : before) {
        const auto found = after.find(n);
        if (found == after.end()) {
            out << "scene " << n << " is gone\n";
            continue;
        }
        const std::vector<std::uint8_t>& now = found->second;
        if (now.size() != bytes.size()) {
            out << "scene " << n << ": " << bytes.size() << " bytes became " << now.size() << "\n";
        }
        int differing = 0;
        for (std::size_t i = 0; i < std::min(bytes.size(), now.size()); ++i) {
            // The post-increment counts every differing byte but prints only the first four: 6
            // differing bytes give four lines and then "6 bytes differ".
            if (bytes[i] != now[i] && differing++ < kShown) {
                // The stream goes back to std::dec, so the scene numbers and counts that follow
                // stay decimal.
                out << "scene " << n << " at " << i << ": 0x" << std::hex << int{bytes[i]} << " became 0x"
                    << int{now[i]} << std::dec << "\n";
            }
        }
        if (differing > kShown) {
            out << "scene " << n << ": " << differing << " bytes differ\n";
        }
    }
    // A second pass catches scenes that exist only in after.
    for (const auto& [n, bytes] : after) {
        if (!before.contains(n)) {
            out << "scene " << n << " is new\n";
        }
    }
    // Empty exactly when nothing differs, so EXPECT_EQ against "" prints the differences when it
    // fails.
    return out.str();
}

class UsbMemoryConsoleTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The drive is a subfolder of the test's temporary folder and is handed to the console
        // when it is built, before Start.
        m_drive = m_folder / "usb";
        SEmuConsoleHost host;
        host.usbMemoryFolder = m_drive.string();
        m_system = std::make_unique<CEmuConsoleSystem>(host);
        m_system->Start();
    }
    void TearDown() override
    {
        // The console goes before the temporary folder is removed; a later test shows that its
        // drive and project host go with it.
        m_system.reset();
        TempFolderTest::TearDown();
    }
    [[nodiscard]] std::string DesktopSave() const
    {
        // The desktop's save to memory, as a string that compares directly with a file read back
        // from the drive.
        LVariData bytes;
        EXPECT_TRUE(EmuSaveProjectToMemory(bytes));
        return {reinterpret_cast<const char*>(bytes.GetBuffer()), bytes.GetLength()};
    }
    static bool SameBlock(const SZiraPortBlock& a, const SZiraPortBlock& b)
    {
        // Compares the whole block byte by byte, padding included.
        return std::memcmp(&a, &b, sizeof a) == 0;
    }

    fs::path m_drive;
    std::unique_ptr<CEmuConsoleSystem> m_system;
    // The console's backslash path, which lands in OXA/KQ-52/PROJ under the drive folder.
    CPath m_projects{"\\OXA\\KQ-52\\PROJ", false, 0};
};

TEST_F(UsbMemoryConsoleTest, AConsoleSaveIsTheDesktopSave)
{
    // The name "LIVE  " with trailing spaces is saved as LIVE.Q5PJ, and its bytes must equal the
    // desktop save exactly.
    CCmdHandler::New<CDiskCmdProjSaveGen>(m_projects, "LIVE  ")->Start(0);
    EXPECT_EQ(ReadText((m_drive / "OXA/KQ-52/PROJ/LIVE.Q5PJ").string()), DesktopSave());
}

TEST_F(UsbMemoryConsoleTest, ConsoleAndDesktopLoadsLeaveTheSameZiraPorts)
{
    // Both ports get models that differ from the reset state, so that a load which restored
    // nothing would be noticed.
    GetZiraInfo(CZiraInfo::kPortA).SetUnitModel(3);
    GetZiraInfo(CZiraInfo::kPortB).SetUnitModel(5);
    const SZiraPortBlock savedA = GetZiraInfo(CZiraInfo::kPortA).Block();
    const SZiraPortBlock savedB = GetZiraInfo(CZiraInfo::kPortB).Block();
    CCmdHandler::New<CDiskCmdProjSaveGen>(m_projects, "PORTS")->Start(0);
    const std::string bytes = ReadText((m_drive / "OXA/KQ-52/PROJ/PORTS.Q5PJ").string());
    ASSERT_FALSE(bytes.empty());

    GetZiraInfo(CZiraInfo::kPortA).Reset(-1);
    GetZiraInfo(CZiraInfo::kPortB).Reset(-1);
    // This guards the test: if Reset left port A as it was, the comparisons below would prove
    // nothing.
    ASSERT_FALSE(SameBlock(GetZiraInfo(CZiraInfo::kPortA).Block(), savedA));
    // The console loads first and its port blocks are kept; after another reset the desktop loads
    // the same bytes and must give those blocks, and both must equal the saved ones.
    CCmdHandler::New<CDiskCmdProjLoad>(m_projects, "PORTS.Q5PJ")->Start(0x7FFFF);
    const SZiraPortBlock consoleA = GetZiraInfo(CZiraInfo::kPortA).Block();
    const SZiraPortBlock consoleB = GetZiraInfo(CZiraInfo::kPortB).Block();

    GetZiraInfo(CZiraInfo::kPortA).Reset(-1);
    GetZiraInfo(CZiraInfo::kPortB).Reset(-1);
    LVariData data;
    data.Append(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    ASSERT_TRUE(EmuLoadProjectFromMemory(data));
    EXPECT_TRUE(SameBlock(GetZiraInfo(CZiraInfo::kPortA).Block(), consoleA));
    EXPECT_TRUE(SameBlock(GetZiraInfo(CZiraInfo::kPortB).Block(), consoleB));
    EXPECT_TRUE(SameBlock(consoleA, savedA));
    EXPECT_TRUE(SameBlock(consoleB, savedB));
}

// A project's stored scenes open byte for byte as they were saved, whether
// the desktop saves and opens it (File > Save, File > Open) or the console
// (SAVE and LOAD on the USB memory). The scenes hold the input ports'
// preamp settings: every ZIRA input of a unit with preamps has its board
// kind and settings, and one scene has settings of its own on ZIRA and on
// console inputs.
TEST_F(UsbMemoryConsoleTest, StoredScenesOpenAsTheyWereSaved)
{
    // An NB-70S full of analog input modules on each port, as the ZIRA
    // dialog sets it: every ZIRA input has a board with preamps.
    for (const std::int32_t port : {CZiraInfo::kPortA, CZiraInfo::kPortB}) {
        // Model, then slots, then channel counts, then input kinds: the kinds are applied after
        // the counts have been updated for the new slots.
        CZiraInfo& info = GetZiraInfo(port);
        info.SetUnitModel(kZiraIndexNB70S);
        std::ranges::fill(info.Slots(), kZiraSlotAnalogIn);
        info.UpdateChannelCounts();
        info.ApplyInputKinds();
    }
    // Inputs 0 to 2 * kZiraPortChannels - 1 cover both ports, and each must have board kind 1.
    for (int n = 0; n < 2 * kZiraPortChannels; ++n) {
        ASSERT_EQ(m_system->GetCurrentScene().Get(InputPort(n, 0)), 1) << "ZIRA input " << n << " has a board";
    }
    CSceneManager& scenes = *GetSceneManager();
    const auto store = [&scenes](int n, const char* name) {
        const auto record = scenes.BuildStoreRecord(name, {});
        // Store answers 1 on success; the record is built under the given name.
        ASSERT_EQ(scenes.Store(n, 0, 0, reinterpret_cast<const char*>(record.data())), 1);
    };
    // Scene 0 is stored before the preamp settings and scene 7 after them, so the two scenes
    // differ exactly in those settings.
    store(0, "Ports");
    const struct {
        const char* name;
        prm::Address address;
        std::int32_t value;
    } settings[] = {
        {"ZIRA A input 3: gain", InputPort(2, 1), 30},
        {"ZIRA A input 3: pad", InputPort(2, 2), 1},
        {"ZIRA A input 3: +48V", InputPort(2, 3), 1},
        {"ZIRA B input 40: gain", InputPort(79, 1), 55},
        {"console XLR input 2: gain", InputPort(81, 11), 12},
        {"console XLR input 2: +48V", InputPort(81, 13), 1},
        {"console TRS input 7: sensitivity", InputPort(86, 17), 20},
    };
    for (const auto& setting : settings) {
        ASSERT_TRUE(SetPrmWithFlags(m_system->GetCurrentScene(), setting.address, setting.value, kPrmFlagsAll))
            << setting.name;
    }
    store(7, "Preamps");
    const SceneBytes saved = StoredScenes();
    // Only scenes 0 and 7 are stored.
    ASSERT_EQ(saved.size(), 2u);

    // The desktop file lies in the temporary folder, outside the drive.
    const std::string file = (m_folder / "SCENES.q5pj").string();
    const struct {
        const char* name;
        std::function<void()> saveAndOpen;
    } paths[] = {
        {"File > Save, File > Open",
            [&] {
                ASSERT_EQ(SaveProjectFile(file), kDocOk);
                ASSERT_EQ(LoadProjectFile(file), kDocOk);
            }},
        {"SAVE and LOAD on the USB memory",
            [&] {
                CCmdHandler::New<CDiskCmdProjSaveGen>(m_projects, "SCENES")->Start(0);
                // The result starts at -1, so a load that never finished would fail the check for
                // 0.
                std::int32_t loaded = -1;
                CCmdHandler::New<CRecordedLoad>(m_projects, "SCENES.Q5PJ", loaded)->Start(0x7FFFF);
                ASSERT_EQ(loaded, 0);
            }},
    };
    // The paths run in turn over the same console, the second starting from the state the first
    // left, and each must give back the first snapshot.
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        path.saveAndOpen();
        EXPECT_EQ(SceneDifferences(saved, StoredScenes()), "");
    }
}

TEST_F(UsbMemoryConsoleTest, FormatMakesTheSystemFoldersAndTheDriveGoesWithTheConsole)
{
    EXPECT_EQ(EmuDriveReady(), 0);
    // Format must remove the stale OXA/OLD but keep STRAY.DAT, which lies outside OXA.
    fs::create_directories(m_drive / "OXA" / "OLD");
    std::ofstream(m_drive / "STRAY.DAT") << "x";
    EXPECT_EQ(EmuDriveFormat(), 0);
    EXPECT_FALSE(fs::exists(m_drive / "OXA" / "OLD"));
    EXPECT_TRUE(fs::exists(m_drive / "STRAY.DAT"));
    // Format also makes the SONGS folder under OXA/KQ-64, not only the KQ-52 folders.
    for (const char* folder : {"OXA/KQ-64/SONGS", "OXA/KQ-52/USERS", "OXA/KQ-52/PROJ"}) {
        EXPECT_TRUE(fs::is_directory(m_drive / folder)) << folder;
    }
    EXPECT_NE(GetDiskProjectHost(), nullptr);
    m_system.reset();
    // Once the console is gone the project host is null and the drive check answers nonzero.
    EXPECT_EQ(GetDiskProjectHost(), nullptr);
    EXPECT_EQ(EmuDriveReady(), -5001);
}

TEST_F(UsbMemoryConsoleTest, FormatRemovesOnlyTheConsolesOwnFromWhatIsPlainlyTheDrive)
{
    const struct {
        const char* name;
        std::function<void(const fs::path&)> prepare;
        std::int32_t result;
    } cases[] = {
        {"empty", [](const fs::path&) {}, 0},
        {"the console's folder", [](const fs::path& d) { fs::create_directories(d / "OXA" / "KQ-52"); }, 0},
        {"files and the console's folder",
         [](const fs::path& d) {
             fs::create_directories(d / "OXA");
             WriteText((d / "SONG.WAV").string(), "s");
         },
         0},
        {"the user's own files once LOAD/SAVE has made its folder there",
         [](const fs::path& d) {
             WriteText((d / "letter.txt").string(), "mine");
             WriteText((d / "Photos" / "beach.jpg").string(), "mine");
             WriteText((d / "OXA" / "KQ-52" / "PROJ" / "OLD.Q5PJ").string(), "old");
             WriteText((d / "_SPEEDTEST.DAT").string(), "t");
         },
         0},
        {"files only", [](const fs::path& d) { WriteText((d / "notes.txt").string(), "mine"); }, kFsRejected},
        {"a folder of another name",
         [](const fs::path& d) { WriteText((d / "Documents" / "letter.txt").string(), "mine"); }, kFsRejected},
        {"OXA as a file", [](const fs::path& d) { WriteText((d / "OXA").string(), "not a folder"); }, kFsRejected},
        {"oxa in small letters", [](const fs::path& d) { fs::create_directories(d / "oxa"); }, kFsRejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied in place: the drive keeps its folder open.
        fs::create_directories(m_drive);
        // create_directories does nothing when the folder already exists, so every case starts
        // from an empty drive folder.
        for (const auto& entry : fs::directory_iterator(m_drive)) fs::remove_all(entry.path());
        // Each case prepares its own layout; the result column gives 0 where format goes ahead and
        // kFsRejected where the drive holds nothing that is plainly the console's.
        c.prepare(m_drive);
        std::vector<fs::path> before;
        // The snapshot is recursive, so nested files such as Photos/beach.jpg are checked one by
        // one.
        for (const auto& entry : fs::recursive_directory_iterator(m_drive)) before.push_back(entry.path());
        EXPECT_EQ(EmuDriveFormat(), c.result);
        // Whatever is not the console's own stays.
        for (const fs::path& path : before) {
            const fs::path inside = path.lexically_relative(m_drive);
            // The console's own is everything under a top-level OXA, plus _SPEEDTEST.DAT at the
            // top: OXA/KQ-52/PROJ/OLD.Q5PJ is the console's, Photos/beach.jpg is not.
            const bool consoles = *inside.begin() == "OXA" || inside == "_SPEEDTEST.DAT";
            // These folders are the console's own, yet format makes them again, so they exist
            // afterwards.
            const bool remade = inside == "OXA" || inside == "OXA/KQ-52" || inside == "OXA/KQ-52/PROJ";
            // A refused format keeps everything; an accepted one keeps what is not the console's
            // and the remade folders, and removes the rest.
            if (c.result != 0 || !consoles || remade) {
                EXPECT_TRUE(fs::exists(path)) << path;
            } else {
                EXPECT_FALSE(fs::exists(path)) << path;
            }
        }
        if (c.result == 0) {
            EXPECT_TRUE(fs::is_directory(m_drive / "OXA" / "KQ-52" / "PROJ"));
        }
    }
}

TEST_F(UsbMemoryConsoleTest, APipeInTheDriveIsRefusedAtOnceByLoadAndCopy)
{
    const fs::path folder = m_drive / "OXA" / "KQ-52" / "PROJ";
    fs::create_directories(folder);
    const fs::path pipe = folder / "PIPE.Q5PJ";
    // A FIFO with a project's name: a plain open for reading would block until a writer came.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);

    // Starting at 1 shows that Finish wrote the result.
    std::int32_t loaded = 1;
    EXPECT_TRUE(EndsBeforeDeadline(
        [&] { CCmdHandler::New<CRecordedLoad>(m_projects, "PIPE.Q5PJ", loaded)->Start(0x7FFFF); }, pipe));
    EXPECT_EQ(loaded, kFsRejected);

    std::int32_t copied = 1;
    EXPECT_TRUE(EndsBeforeDeadline(
        [&] {
            // A copy from the FIFO to the drive root; after the refusal no file of that name may
            // be left at the root.
            CDiskPath target(CPath("\\", false, 0));
            copied = target.CopyFrom(CPath("\\OXA\\KQ-52\\PROJ\\PIPE.Q5PJ", true, 0));
        },
        pipe));
    EXPECT_EQ(copied, kFsRejected);
    EXPECT_FALSE(fs::exists(m_drive / "PIPE.Q5PJ"));
}

TEST_F(UsbMemoryConsoleTest, ALoadOfACutOrMislabelledProjectIsRefusedWholeWithTheConsolesMessage)
{
    CCurSceneRW& scene = m_system->GetCurrentScene();
    // The saved gain is -100 unless the gain already is -100, in which case it is -200, so it
    // always differs from the gain before the test.
    const std::int32_t saved = scene.Get(kMixGain) == -100 ? -200 : -100;
    ASSERT_TRUE(scene.SetClamped(kMixGain, saved));
    ASSERT_EQ(scene.Get(kMixGain), saved);
    // A gate entry the file carries, besides its mix.
    CLibManager& gates = *CLibManager::Find(lib::kLibGate);
    ASSERT_EQ(gates.Store(3, lib::kTargetCh, 0, "Gate"), 1);
    CCmdHandler::New<CDiskCmdProjSaveGen>(m_projects, "FULL")->Start(0);
    const fs::path folder = m_drive / "OXA" / "KQ-52" / "PROJ";
    const std::string bytes = ReadText((folder / "FULL.Q5PJ").string());
    // At least 18 bytes, so the checks at offsets 10 to 17 stay inside the file.
    ASSERT_GT(bytes.size(), 18u);
    // The cut keeps the root header, which still announces the whole project, but the data ends
    // after the MIX chunk.
    const std::string cut = CutBehind(bytes, "MIX ");
    ASSERT_FALSE(cut.empty());
    ASSERT_LT(cut.size(), bytes.size());
    std::string mark = bytes;
    // The "PROJ" mark sits at 10 and the first chunk's tag "INFO" at 14; each copy has one of them
    // changed.
    ASSERT_EQ(mark.compare(10, 4, "PROJ"), 0);
    mark.replace(10, 4, "PROX");
    std::string info = bytes;
    ASSERT_EQ(info.compare(14, 4, "INFO"), 0);
    info.replace(14, 4, "INFX");
    // One bit of the mix's tag flipped: "MHX ".
    std::string mixTag = bytes;
    const std::size_t mix = TopChunk(bytes, "MIX ").first;
    ASSERT_GT(mix, 14u);
    // Flipping bit 0x01 of 'I' (0x49) gives 'H' (0x48).
    mixTag[mix + 1] = static_cast<char>(mixTag[mix + 1] ^ 0x01);

    const struct {
        const char* name;
        // A reference to the strings above, which outlive the loop.
        const std::string& bytes;
        std::int32_t result;
    } cases[] = {
        {"CUT.Q5PJ", cut, CDiskCmdHandler::kResultUnknownFormat},
        {"MARK.Q5PJ", mark, CDiskCmdHandler::kResultUnknownFormat},
        {"INFO.Q5PJ", info, CDiskCmdHandler::kResultUnknownFormat},
        {"MIXTAG.Q5PJ", mixTag, CDiskCmdHandler::kResultUnknownFormat},
        {"FULL.Q5PJ", bytes, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText((folder / c.name).string(), c.bytes);
        // Before each load the gain is moved off the saved value and the gates are cleared, so a
        // full load shows up as the saved gain and gate 3 coming back, and a refused one as
        // neither.
        ASSERT_TRUE(scene.SetClamped(kMixGain, saved + 50));
        // Read back, since SetClamped may clamp saved + 50.
        const std::int32_t changed = scene.Get(kMixGain);
        ASSERT_NE(changed, saved);
        ASSERT_TRUE(gates.ClearAllNow(true));
        std::int32_t result = 1;
        CCmdHandler::New<CRecordedLoad>(m_projects, c.name, result)->Start(0x7FFFF);
        EXPECT_EQ(result, c.result);
        // A failed load has a message text and a successful one has none.
        EXPECT_EQ(DiskCmdResultText(result) != nullptr, result != 0);
        EXPECT_EQ(scene.Get(kMixGain), c.result == 0 ? saved : changed);
        EXPECT_EQ(gates.GetData().Exists(3), c.result == 0) << "the libraries only with the whole file";
    }
}

TEST_F(UsbMemoryConsoleTest, FileDatesFollowTheConsolesDateFormat)
{
    // 5 March 2010, 14:07 packed.
    const std::uint32_t packed = (30u << 25 | 3u << 21 | 5u << 16) | (14u << 11 | 7u << 5);
    ASSERT_NE(EmuGetConsole().systemStore, nullptr);
    const struct {
        std::int32_t format;
        const char* text;
    } cases[] = {{2, "2010/03/05 14:07"}, {1, "05/03/2010 14:07"}, {0, "03/05/2010 14:07"}};
    // Format 2 puts the year first, 1 the day first and 0 the month first; the same packed value
    // is formatted each time.
    for (const auto& c : cases) {
        ASSERT_TRUE(SetPrmWithFlags(*EmuGetConsole().systemStore, 0x17000022, c.format, 13));
        EXPECT_EQ(FormatFileDate(packed, -1), c.text);
    }
}

} // namespace
