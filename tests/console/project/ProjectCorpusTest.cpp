// Replays the project reader's seed corpus (corpus/, the seeds a fuzzer of
// the reader starts from): files this program saved and damaged variants.
// Every input goes through the whole load, the apply included when it is
// accepted; a rejected input must leave the console exactly as it was.
//
// KQ_WRITE_PROJECT_SEEDS=<folder> writes the seeds anew into that folder.

#include "tests/console/project/CraftedProjects.h"
#include "tests/console/project/ProjectTestHost.h"
#include "tests/console/project/ProjectTestUsers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Path;

// The load of one input into a console with changed values: 0 or the
// reader's refusal, with the console checked either way.
std::int32_t LoadInput(const Bytes& input)
{
    // Each call starts from a new host, so nothing carries over between inputs. The console byte,
    // the unit byte and the two library entries set before the load mean a refusal is checked
    // against changed contents, not only against defaults.
    test::ProjectHost host;
    host.live->console[8 + 3160 + 12] = 0x5A;
    host.live->pmUnit[7] = 0x33;
    host.libraries.Of(6).Put(2, "Kept", 1, true, test::LiveRecord(host, project::LibPackKinds()[5]));
    std::vector<std::uint8_t> scene = test::LiveRecord(host, project::SceneLibKind());
    // The record also carries the entry's name at the scene name offset, padded to 16 characters,
    // the way FillShow writes names into recall records.
    std::copy_n("Kept            ", 16, scene.begin() + project::kSceneNameOffset);
    host.libraries.Of(0).Put(5, "Kept", 1, false, scene);
    // Copies of the whole state and of both libraries' entries, taken before the load; after a
    // refusal they are compared byte for byte (memcmp over sizeof) and entry by entry.
    const project::SProjectState before = *host.live;
    const auto channels = host.libraries.Of(6).entries;
    const auto scenes = host.libraries.Of(0).entries;
    const std::int32_t result = host.Load(input);
    if (result != 0) {
        // Apply counts each call in host.applies, so any count but 0 here means a refused file
        // reached the apply step.
        EXPECT_EQ(host.applies, 0);
        EXPECT_EQ(std::memcmp(host.live.get(), &before, sizeof(before)), 0) << "a refused file changed the console";
        EXPECT_TRUE(host.libraries.Of(6).entries == channels && host.libraries.Of(0).entries == scenes)
            << "a refused file changed a library";
        return result;
    }
    // An accepted input is applied exactly once.
    EXPECT_EQ(host.applies, 1);
    // Whatever was taken saves and loads again.
    const Bytes again = host.Save();
    EXPECT_EQ(host.Load(again), 0);
    EXPECT_EQ(host.Save(), again);
    return result;
}

// Writes value as four bytes in test::U32's byte order over file at offset at; nothing checks that
// at + 4 stays inside file.
void SetU32(Bytes& file, std::size_t at, std::uint32_t value)
{
    const Bytes bytes = test::U32(value);
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
}

// A show with entries in every library, stored scenes with recall settings,
// a changed global filter and a user block, and damaged packs.
void AddShowSeeds(std::map<std::string, Bytes>& seeds)
{
    // The show is rebuilt from its own top sections with test::Block() appended as one more top
    // section, so the seed carries a user block.
    test::ProjectHost host;
    test::FillShow(host);
    const Bytes saved = host.Save();
    std::vector<Bytes> tops;
    for (const auto& [tag, bytes] : test::Tops(saved)) {
        tops.push_back(bytes);
    }
    tops.push_back(test::Block());
    const Bytes show = test::Project(tops);
    seeds["show"] = show;
    // The seeds below change bytes 2 and 3 past the start of the pack's children: the
    // missing-entry seed sets byte 3 to 3, and the huge-count seed sets both bytes to 0xFF.
    const test::SFound pack = Path(show, {{"LIB ", 0}, {"CH  ", 0}});
    seeds["show-missing-entry"] = show;
    seeds["show-missing-entry"][pack.Children() + 3] = 3;
    seeds["show-huge-pack-count"] = show;
    seeds["show-huge-pack-count"][pack.Children() + 2] = 0xFF;
    seeds["show-huge-pack-count"][pack.Children() + 3] = 0xFF;
    // The file ends 20 bytes before the pack does, so the pack and every section enclosing it
    // claim more bytes than remain.
    seeds["show-truncated-pack"] = Bytes(show.begin(), show.begin() + static_cast<std::ptrdiff_t>(pack.End() - 20));
    const test::SFound scene = Path(show, {{"SCN ", 0}, {"DATA", 4}, {"LIB ", 0}});
    seeds["show-looping-entry"] = show;
    // 0xFFFFFFF8 read as a signed 32-bit value is -8.
    SetU32(seeds["show-looping-entry"], scene.at + 4, 0xFFFFFFF8);

    // The same show as the console writes it, whole and damaged.
    tops.front() = test::Info("KQ-52");
    const Bytes console = test::Project(tops);
    seeds["console-show"] = console;
    const test::SFound users = Path(console, {{"USER", 0}});
    seeds["console-show-damaged-user"] = console;
    // CUR's size word gets the size of the whole USER section, which is more than the room left
    // after USER's earlier children.
    SetU32(seeds["console-show-damaged-user"], Path(console, {{"USER", 0}, {"CUR ", 0}}).at + 4, users.size);
    const test::SFound fade = Path(console, {{"SCN ", 0}, {"DATA", 4}, {"LIB ", 2}, {"RCL ", 0}, {"FADE", 0}});
    seeds["console-show-without-fade"] = console;
    // Only the tag is overwritten, so every size stays consistent while the FADE section becomes
    // unknown.
    std::copy_n("XXXX", 4, seeds["console-show-without-fade"].begin() + static_cast<std::ptrdiff_t>(fade.at));
}

std::map<std::string, Bytes> Seeds()
{
    // The default save and a second save with two changed console bytes are both seeds.
    test::ProjectHost host;
    const Bytes saved = host.Save();
    host.live->console[8 + 3160 + 12] = 0x20;
    host.live->console[14980] = 1;
    std::map<std::string, Bytes> seeds{{"default", saved}, {"changed", host.Save()}, {"empty", {}}};
    // The same file with its last 100 bytes dropped.
    seeds["truncated"] = Bytes(saved.begin(), saved.end() - 100);
    seeds["oversized-root"] = saved;
    // Offset 4 is the size word just after the root tag; 14, where Tops begins, is 4 tag bytes, 4
    // size bytes, 2 zero bytes and "PROJ".
    SetU32(seeds["oversized-root"], 4, 0xFFFFFFF0);
    seeds["looping-size"] = saved;
    SetU32(seeds["looping-size"], Path(saved, {{"MIX ", 0}}).at + 4, 0xFFFFFFF8);
    seeds["huge-list-count"] = saved;
    const test::SFound channels = Path(saved, {{"MIX ", 0}, {"SCN ", 0}, {"CH  ", 2}});
    // The first two bytes of the channel list's children are both set to 0xFF.
    seeds["huge-list-count"][channels.Children()] = 0xFF;
    seeds["huge-list-count"][channels.Children() + 1] = 0xFF;
    seeds["algo-count-over-128"] = saved;
    const test::SFound algo =
        Path(saved, {{"MIX ", 0}, {"SCN ", 0}, {"FX  ", 2}, {"UNIT", 0}, {"PAT ", 0}, {"ALGO", 0}});
    seeds["algo-count-over-128"][algo.Children() + 2] = 0x02; // 512 values announced
    // A hand-built INFO section: length byte 8, the 8-character creator, then the same four bytes
    // that Info writes.
    const Bytes info = test::Section("INFO", test::Cat({Bytes{8}, test::Text("KQ-52JTX"), Bytes{0x15, 0, 0, 0}}));
    const Bytes head = test::Cat({Bytes{0, 0}, test::Text("PROJ")});
    // The three headers are given 0, 1 and 2, each followed by exactly that many bytes, so the
    // sections end where their headers say but hold almost nothing.
    seeds["tiny-chunks"] = test::Chunk("XNPJ",
        test::Cat({head, info, test::Header("MIX ", 0), test::Header("SYS ", 1), Bytes{0}, test::Header("KP9 ", 2),
            Bytes{0, 0}}));
    // The creator's length byte is 255 with 255 'K's after it, followed by only two of the four
    // bytes Info writes.
    seeds["long-info"] = test::Chunk(
        "XNPJ", test::Cat({head, test::Section("INFO", test::Cat({Bytes{255}, Bytes(255, 'K'), Bytes{0x15, 0}}))}));
    // The file has no INFO section at all, only a 20-byte zeroed SYS section after the head.
    seeds["no-info"] = test::Chunk("XNPJ", test::Cat({head, test::Section("SYS ", Bytes(20))}));
    // Crafted seeds are assigned after the generated ones and replace any seed of the same name;
    // AddShowSeeds runs last and can replace either.
    for (auto& [name, bytes] : test::CraftedSeeds()) {
        seeds[name] = std::move(bytes);
    }
    AddShowSeeds(seeds);
    return seeds;
}

TEST(ProjectCorpusTest, EverySeedLoadsOrIsRefusedWhole)
{
    // When the variable is set, the seeds are written before the corpus is read, so this same run
    // replays the new files; the folder must already exist.
    if (const char* folder = std::getenv("KQ_WRITE_PROJECT_SEEDS")) {
        for (const auto& [name, bytes] : Seeds()) {
            std::ofstream(fs::path(folder) / (name + ".xnpj"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    int files = 0;
    int accepted = 0;
    // Only files with the .xnpj extension count; LoadInput's expectations run for each file under
    // its name as the trace.
    for (const auto& entry : fs::directory_iterator(KQ_PROJECT_CORPUS)) {
        if (entry.path().extension() != ".xnpj") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const Bytes input{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        accepted += LoadInput(input) == 0 ? 1 : 0;
        ++files;
    }
    // Lower bounds make an empty or misplaced corpus folder fail instead of passing with nothing
    // checked.
    EXPECT_GE(files, 32);
    EXPECT_GE(accepted, 21) << "the saved and crafted files load";
}

TEST(ProjectCorpusTest, TheSeedsInTheRepositoryAreTheGeneratedOnes)
{
    // Each generated seed must exist as name.xnpj and match byte for byte; ASSERT_TRUE ends the
    // test at the first missing file.
    for (const auto& [name, bytes] : Seeds()) {
        SCOPED_TRACE(name);
        std::ifstream file(fs::path(KQ_PROJECT_CORPUS) / (name + ".xnpj"), std::ios::binary);
        ASSERT_TRUE(file.good());
        EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), bytes);
    }
}

// What a load left: its result, the console and every library.
struct SLoadOutcome {
    // A defaulted == compares the result, the raw state bytes and the entries, in that order.
    std::int32_t result = 0;
    Bytes state;
    std::vector<std::optional<project::SProjectLibEntry>> entries;

    bool operator==(const SLoadOutcome&) const = default;
};

SLoadOutcome LoadOutcome(const Bytes& input)
{
    test::ProjectHost host;
    // The same changed console byte and channel entry as LoadInput, so that the fresh and the kept
    // loads start from identical hosts.
    host.live->console[8 + 3160 + 12] = 0x5A;
    host.libraries.Of(6).Put(2, "Kept", 1, true, test::LiveRecord(host, project::LibPackKinds()[5]));
    SLoadOutcome outcome;
    outcome.result = host.Load(input);
    // The state is captured as raw bytes over sizeof(SProjectState); the library entries are
    // concatenated in the map's ascending id order, which is the same for every outcome.
    const auto* state = reinterpret_cast<const std::uint8_t*>(host.live.get());
    outcome.state.assign(state, state + sizeof(project::SProjectState));
    for (const auto& [id, library] : host.libraries.libraries) {
        outcome.entries.insert(outcome.entries.end(), library->entries.begin(), library->entries.end());
    }
    return outcome;
}

TEST(ProjectCorpusTest, LoadsThroughTheTreeKeptFromEarlierLoadsLayWhatAFreshTreeLays)
{
    // Each seed loaded on a thread of its own, whose kept tree is new, and
    // then on this thread after every other seed, in both orders.
    const std::map<std::string, Bytes> seeds = Seeds();
    std::map<std::string, SLoadOutcome> fresh;
    for (const auto& seed : seeds) {
        // Each thread is joined before the next one starts, so only one thread writes fresh at a
        // time.
        std::thread([&fresh, &seed] { fresh[seed.first] = LoadOutcome(seed.second); }).join();
    }
    std::vector<std::string> order;
    for (const auto& [name, bytes] : seeds) {
        order.push_back(name);
    }
    // Pass 0 walks the names in map order and pass 1 in reverse order, so each seed is loaded once
    // after each of its two neighbours.
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& name : order) {
            SCOPED_TRACE(name + (pass == 0 ? " after the seed before it" : " after the seed behind it"));
            const SLoadOutcome kept = LoadOutcome(seeds.at(name));
            EXPECT_EQ(kept.result, fresh[name].result);
            EXPECT_TRUE(kept.state == fresh[name].state) << "the console differs";
            EXPECT_TRUE(kept.entries == fresh[name].entries) << "a library differs";
        }
        // The order is reversed after every pass, which leaves it reversed once the loop has
        // finished.
        std::reverse(order.begin(), order.end());
    }
}

} // namespace
