/*
 * Checks that the project's library adapters carry the console's own library managers through a
 * project save and load. The fixture builds the managers over the shared test store and preset
 * index, and points the test host's provider at the adapters, so `host.Save()` and `host.Load()`
 * reach every library through them. The tests cover a round trip of names, dates and locks; the
 * walk over stored entries; loads that rewrite only what differs; empty packs; and entries written
 * through the project view. A derived fixture adds a scene manager of id 0 over the same store.
 */
#include "console/library/CLibDataInfo.h"
#include "console/library/CLibDataScene.h"
#include "console/library/CLibManagers.h"
#include "console/library/LibTarget.h"
#include "console/library/presets/LibPresets.h"
#include "console/project/CProjectLibManagers.h"
#include "tests/console/library/LibKindTestSupport.h"
#include "tests/console/project/ProjectTestHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test::Bytes;

// The packs over the console's own library managers.
class ProjectLibManagersTest : public test::CLibKindFixture {
public:
    // Set in the constructor so that every test body saves and loads through these adapters.
    ProjectLibManagersTest() { host.provider = &adapters; }

    CLibManagerServer& Of(int id) { return *managers.Get(id); }
    std::vector<std::uint8_t> Record(CLibManager& manager, int n)
    {
        // The buffer is sized to the library's record size and zero-filled; a failed read is
        // reported without stopping, and the caller then gets the zeroed record back.
        std::vector<std::uint8_t> record(static_cast<std::size_t>(manager.GetData().RecordSize()), 0);
        EXPECT_EQ(manager.ReadEntry(n, record), 1);
        return record;
    }

    // The managers work on the fixture's library store, which is the same store the packs read and
    // write.
    CLibManagers managers{lib.store, &LibPresetIndex};
    project::CProjectLibManagers adapters;
    test::ProjectHost host;
};

TEST_F(ProjectLibManagersTest, EntriesTravelThroughTheManagers)
{
    CLibManagerServer& channels = Of(lib::kLibCh);
    CLibManagerServer& gates = Of(lib::kLibGate);
    // Two channel entries (7 locked) and one gate entry give the save an unlocked entry, a locked
    // one and a second pack.
    ASSERT_EQ(channels.Store(3, lib::kTargetCh, 0, "Vocal"), 1);
    ASSERT_EQ(channels.Store(7, lib::kTargetCh, 1, "Kick"), 1);
    ASSERT_EQ(channels.Lock(7, true), 1);
    ASSERT_EQ(gates.Store(0, lib::kTargetCh, 2, "Gate"), 1);
    const std::vector<std::uint8_t> vocal = Record(channels, 3);
    const std::vector<std::uint8_t> gate = Record(gates, 0);
    // The date is taken before the save, so the load can be shown to restore the stored date
    // rather than set a new one.
    std::uint32_t date = 0;
    ASSERT_TRUE(channels.GetData().GetDate(3, date));
    const Bytes file = host.Save();
    const test::SFound pack = test::Path(file, {{"LIB ", 0}, {"CH  ", 0}});
    EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(pack.Children()),
                  file.begin() + static_cast<std::ptrdiff_t>(pack.Children() + 4)),
        (Bytes{0, 0xC8, 0, 2}));

    // Clearing both libraries and storing entry 9 before the load shows that the load replaces
    // each library instead of merging into it.
    ASSERT_TRUE(channels.ClearAllNow(true));
    ASSERT_EQ(channels.Store(9, lib::kTargetCh, 4, "Other"), 1);
    ASSERT_TRUE(gates.ClearAllNow(true));
    ASSERT_EQ(host.Load(file), 0);

    EXPECT_FALSE(channels.GetData().Exists(9)) << "the pack replaces the library";
    EXPECT_EQ(Record(channels, 3), vocal);
    EXPECT_EQ(Record(gates, 0), gate);
    std::array<char, 13> name{};
    ASSERT_TRUE(channels.GetData().ReadName(3, name, true));
    EXPECT_STREQ(name.data(), "Vocal");
    std::uint32_t loaded = 0;
    ASSERT_TRUE(channels.GetData().GetDate(3, loaded));
    EXPECT_EQ(loaded, date);
    EXPECT_TRUE(channels.GetData().IsLocked(7));
    EXPECT_FALSE(channels.GetData().IsLocked(3));
    // A second save equal to the first shows that the load restored every byte a save writes.
    EXPECT_EQ(host.Save(), file) << "save, load, save";
}

// The stored entries a pack walks are the ones that exist, whether the
// library's index tells the empty ones apart (flash libraries) or not
// (factory presets): the first, the last, runs and gaps.
TEST_F(ProjectLibManagersTest, TheStoredEntriesAreTheOnesThatExist)
{
    CLibManagerServer& channels = Of(lib::kLibCh);
    // Storing at 0, 1, 2, 40 and `Count() - 1` covers both ends of the index.
    const int last = channels.GetData().Count() - 1;
    for (const int n : {0, 1, 2, 40, last}) {
        ASSERT_EQ(channels.Store(n, lib::kTargetCh, 0, "Entry"), 1);
    }
    // Clearing 1 leaves the stored channel entries at 0, 2, 40 and last: a lone entry, a gap, a
    // run of one and the end.
    ASSERT_EQ(channels.Clear(1), 1);
    // The gate and EQ libraries are compared against `Exists` rather than fixed indices, since
    // what they hold is not set here.
    for (const int id : {lib::kLibCh, lib::kLibGate, lib::kLibEq}) {
        project::CProjectLibrary* library = adapters.Find(id);
        ASSERT_NE(library, nullptr);
        std::vector<int> exist;
        for (int n = 0; n < library->Count(); ++n) {
            if (library->Exists(n)) {
                exist.push_back(n);
            }
        }
        std::vector<int> stored;
        // `NextStored(n)` gives the first stored index at or after n, or `Count()` when none is
        // left; stepping from n + 1 visits each stored entry once.
        for (int n = library->NextStored(0); n < library->Count(); n = library->NextStored(n + 1)) {
            stored.push_back(n);
        }
        EXPECT_EQ(stored, exist) << "library " << id;
        EXPECT_EQ(library->NextStored(library->Count()), library->Count());
    }
    // Traced from the stores above: 0 is stored; from 1 the walk skips the cleared entry to 2;
    // from 41 nothing is stored until the last entry.
    EXPECT_EQ(adapters.Find(lib::kLibCh)->NextStored(0), 0);
    EXPECT_EQ(adapters.Find(lib::kLibCh)->NextStored(1), 2);
    EXPECT_EQ(adapters.Find(lib::kLibCh)->NextStored(41), last);
}

// A load hands each library the pack's entries: an entry the library holds
// byte for byte stays where it is stored, a changed one is written again,
// and a library holding an entry the pack lacks is replaced whole; each
// time the library holds exactly what the file holds.
TEST_F(ProjectLibManagersTest, ALoadWritesOnlyTheEntriesTheLibraryDoesNotHoldAlready)
{
    CLibManagerServer& channels = Of(lib::kLibCh);
    CLibDataInfo& index = channels.GetData().GetIndex();
    ASSERT_EQ(channels.Store(3, lib::kTargetCh, 0, "Vocal"), 1);
    ASSERT_EQ(channels.Store(7, lib::kTargetCh, 1, "Kick"), 1);
    ASSERT_EQ(channels.Lock(7, true), 1);
    const Bytes file = host.Save();
    const std::vector<std::uint8_t> vocal = Record(channels, 3);
    // `GetRaw` gives the address where the index holds an entry, so an unchanged address after a
    // load means the entry was not written again.
    const auto stored = [&index](int n) { return index.GetRaw(n, nullptr); };
    const std::uint8_t* const kick = stored(7);

    ASSERT_EQ(host.Load(file), 0);
    EXPECT_EQ(stored(7), kick) << "the same show loaded again";

    // Only entry 3 now differs from the file, so the load must rewrite it while entry 7 keeps its
    // place.
    ASSERT_EQ(channels.Store(3, lib::kTargetCh, 5, "Other"), 1);
    ASSERT_NE(Record(channels, 3), vocal);
    ASSERT_EQ(host.Load(file), 0);
    EXPECT_EQ(Record(channels, 3), vocal) << "a changed entry";
    EXPECT_EQ(stored(7), kick);
    EXPECT_EQ(host.Save(), file);

    // An extra locked entry that the file lacks forces a whole replacement, and the lock does not
    // keep it.
    ASSERT_EQ(channels.Store(9, lib::kTargetCh, 4, "Extra"), 1);
    ASSERT_EQ(channels.Lock(9, true), 1);
    ASSERT_EQ(host.Load(file), 0);
    EXPECT_FALSE(channels.GetData().Exists(9)) << "an entry the pack lacks, locked too";
    EXPECT_EQ(Record(channels, 3), vocal);
    EXPECT_TRUE(channels.GetData().IsLocked(7));
    EXPECT_EQ(host.Save(), file);
}

// A pack read without entries empties its library, locked entries too, and
// leaves an empty library as it is; the next replacement, of other entries,
// holds exactly those.
TEST_F(ProjectLibManagersTest, AnEmptyPackEmptiesItsLibrary)
{
    CLibManagerServer& channels = Of(lib::kLibCh);
    ASSERT_EQ(channels.Store(3, lib::kTargetCh, 0, "Vocal"), 1);
    ASSERT_EQ(channels.Store(7, lib::kTargetCh, 1, "Kick"), 1);
    ASSERT_EQ(channels.Lock(7, true), 1);
    // A copy of entry 7's record with the lock set, kept to be stored at another index once the
    // library is empty.
    project::SProjectLibEntry kick{7, "Kick", 0, true, Record(channels, 7)};
    project::CProjectLibrary* library = adapters.Find(lib::kLibCh);
    ASSERT_NE(library, nullptr);

    // The first round empties two entries, one of them locked; the second must also succeed on an
    // already empty library.
    for (const char* round : {"holding two entries", "already empty"}) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(library->ReplaceAll({}));
        EXPECT_EQ(library->NextStored(0), library->Count());
    }
    kick.index = 9;
    EXPECT_TRUE(library->ReplaceAll({kick}));
    EXPECT_EQ(library->NextStored(0), 9);
    EXPECT_EQ(library->NextStored(10), library->Count());
    EXPECT_TRUE(library->IsLocked(9));
}

// Entries stored through the project's view reuse the bodies they encoded
// before: every entry must still be stored as a fresh encode stores it.
TEST_F(ProjectLibManagersTest, AnEntryEncodedBeforeIsStoredAsAFreshEncodeStoresIt)
{
    CLibManagerServer& channels = Of(lib::kLibCh);
    project::CProjectLibrary* library = adapters.Find(lib::kLibCh);
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(channels.Store(0, lib::kTargetCh, 5, "Source"), 1);
    // Entry 1 with a fixed date; each case writes it first, then a variant of it at index 2.
    const project::SProjectLibEntry base{1, "Source", 0x1234567, false, Record(channels, 0)};
    struct SCase {
        const char* name;
        void (*change)(project::SProjectLibEntry&);
    };
    const SCase cases[] = {
        {"the same entry", [](project::SProjectLibEntry&) {}},
        {"one byte of the record", [](project::SProjectLibEntry& e) { e.record[30] ^= 0x01; }},
        {"the last byte of the record", [](project::SProjectLibEntry& e) { e.record.back() ^= 0x40; }},
        {"one character of the name", [](project::SProjectLibEntry& e) { e.name[0] = 'T'; }},
        {"another date and the lock", [](project::SProjectLibEntry& e) {
             e.date += 1;
             e.locked = true;
         }},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Writing base first gives entry 2's write an earlier encoding of the same source that it
        // may reuse.
        ASSERT_TRUE(library->WriteEntry(base));
        project::SProjectLibEntry entry = base;
        entry.index = 2;
        row.change(entry);
        ASSERT_TRUE(library->WriteEntry(entry));
        // The name is padded with spaces up to `NameLength()` and closed by a zero; for "Source"
        // every character after the sixth is a space.
        std::vector<char> name(static_cast<std::size_t>(library->NameLength()) + 1, ' ');
        std::copy(entry.name.begin(), entry.name.end(), name.begin());
        name.back() = 0;
        const CLibStat header(entry.date, entry.locked, false);
        // The same entry is written at 3 straight through the manager with its own header, as a
        // fresh encode; the raw bodies of 2 and 3 must be equal.
        ASSERT_TRUE(channels.WriteEntryAs(3, entry.record, &header, reinterpret_cast<const std::uint8_t*>(name.data())));
        std::vector<std::uint8_t> cached;
        std::vector<std::uint8_t> fresh;
        ASSERT_EQ(channels.GetRawEntry(2, cached), 1);
        ASSERT_EQ(channels.GetRawEntry(3, fresh), 1);
        EXPECT_EQ(cached, fresh);
    }
}

TEST_F(ProjectLibManagersTest, NoSceneManagerLeavesTheScenePackEmpty)
{
    const Bytes file = host.Save();
    const test::SFound data = test::Path(file, {{"SCN ", 0}, {"DATA", 0}});
    // Without a scene manager the DATA chunk keeps only its fixed header bytes, and loading that
    // file still succeeds.
    EXPECT_EQ(data.size, 2u + 4u);
    EXPECT_EQ(host.Load(file), 0);
}

} // namespace

namespace {

// The scene memory as a library manager of id 0 over the same store.
class ProjectSceneManagerTest : public ProjectLibManagersTest {
public:
    // Built after the base fixture's members, over the same store, as library id 0.
    CLibDataInfoMemory sceneIndex{0, lib.store};
    CLibDataScene sceneData{sceneIndex};
    CLibManager scenes{sceneData, nullptr, 0};
};

TEST_F(ProjectSceneManagerTest, ScenesTravelWithNameAndInfo)
{
    std::vector<std::uint8_t> record(project::kSceneRecordSize, 0);
    // The scene record starts from `Image()`, then gets a 16-character name and four info bytes at
    // the scene offsets.
    std::copy(Image().begin(), Image().end(), record.begin());
    std::copy_n("Opening         ", 16, record.begin() + project::kSceneNameOffset);
    record[project::kSceneInfoOffset] = 0x05;
    record[project::kSceneInfoOffset + 1] = 3;
    record[project::kSceneInfoOffset + 2] = 0x23;
    record[project::kSceneInfoOffset + 3] = 0x01;
    // The header's date, lock and third flag are all set, so the round trip can show that the date
    // and lock survive.
    const CLibStat header(0x7D921A45, true, true);
    // The name is passed from inside the record itself, so the stored name matches the record's
    // name field.
    ASSERT_TRUE(scenes.WriteEntryAs(4, record, &header, record.data() + project::kSceneNameOffset));
    const std::vector<std::uint8_t> stored = Record(scenes, 4);
    const Bytes file = host.Save();

    // Clearing every scene before the load shows that entry 4 comes back from the file alone.
    ASSERT_TRUE(scenes.ClearAllNow(true));
    ASSERT_EQ(host.Load(file), 0);
    ASSERT_TRUE(sceneData.Exists(4));
    EXPECT_EQ(Record(scenes, 4), stored);
    EXPECT_TRUE(sceneData.IsLocked(4));
    std::uint32_t date = 0;
    ASSERT_TRUE(sceneData.GetDate(4, date));
    EXPECT_EQ(date, 0x7D921A45u);
    EXPECT_EQ(host.Save(), file);

    // A scene's body is not a whole number of words: the store pads it, and
    // loading the same scene again still leaves it where it is.
    const std::uint8_t* const kept = sceneIndex.GetRaw(4, nullptr);
    ASSERT_EQ(host.Load(file), 0);
    EXPECT_EQ(sceneIndex.GetRaw(4, nullptr), kept);
    EXPECT_EQ(Record(scenes, 4), stored);
}

} // namespace
