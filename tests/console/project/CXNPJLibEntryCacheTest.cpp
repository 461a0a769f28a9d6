#include "console/project/CXNPJLibEntryCache.h"
#include "console/project/XNPJLibKinds.h"
#include "tests/console/project/CraftedProjects.h"
#include "tests/console/project/ProjectTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace {

using test::Bytes;

constexpr int kChannelLibrary = 6;
constexpr int kInputPatchLibrary = 20;
// The mix image starts at 8 in the console memory; channel 1 at 3160 in it.
constexpr std::size_t kChannelFader = 8 + 3160 + 30;
constexpr std::size_t kSystemRate = 14980;

// ---- the cache itself ----------------------------------------------------------

TEST(CXNPJLibEntryCacheTest, FindsOnlyTheExactKeyUnderTheSameContext)
{
    const Bytes key{1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Bytes value{42, 43};
    struct SCase {
        const char* name;
        std::function<void(project::CXNPJLibEntryCache&, Bytes&)> change;
        bool found;
    };
    const std::vector<SCase> cases = {
        {"the same key and context", [](auto&, Bytes&) {}, true},
        {"one byte of the key", [](auto&, Bytes& k) { k[4] ^= 1; }, false},
        {"the last byte of the key", [](auto&, Bytes& k) { k.back() ^= 0x80; }, false},
        {"a longer key", [](auto&, Bytes& k) { k.push_back(0); }, false},
        {"a shorter key", [](auto&, Bytes& k) { k.pop_back(); }, false},
        {"the same context again", [](auto& c, Bytes&) { c.Use(Bytes{7, 7}); }, true},
        {"another context", [](auto& c, Bytes&) { c.Use(Bytes{7, 8}); }, false},
        {"a cleared cache", [](auto& c, Bytes&) { c.Clear(); }, false},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        project::CXNPJLibEntryCache cache;
        cache.Use(Bytes{7, 7});
        cache.Keep(key, value);
        Bytes probe = key;
        row.change(cache, probe);
        const std::vector<std::uint8_t>* found = cache.Find(probe);
        ASSERT_EQ(found != nullptr, row.found);
        if (found != nullptr) {
            EXPECT_EQ(*found, value);
        }
    }
}

// A key in two pieces is the two joined, wherever it is cut: around the
// hash's blocks of 64 bytes, short and long, and empty pieces.
TEST(CXNPJLibEntryCacheTest, AKeyInTwoPiecesIsTheJoinedKey)
{
    for (const std::size_t size : {0u, 1u, 63u, 64u, 65u, 127u, 128u, 200u, 14960u}) {
        Bytes key(size);
        for (std::size_t i = 0; i < size; ++i) {
            key[i] = static_cast<std::uint8_t>(i * 7 + 3);
        }
        for (const std::size_t cut : {std::size_t{0}, size / 3, std::size_t{63}, std::size_t{64}, size}) {
            if (cut > size) {
                continue;
            }
            SCOPED_TRACE(std::to_string(size) + " bytes cut at " + std::to_string(cut));
            const std::span<const std::uint8_t> head = std::span<const std::uint8_t>(key).first(cut);
            const std::span<const std::uint8_t> tail = std::span<const std::uint8_t>(key).subspan(cut);
            project::CXNPJLibEntryCache joined;
            joined.Use(Bytes{1});
            joined.Keep(key, Bytes{9});
            const std::vector<std::uint8_t>* found = joined.Find(head, tail);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(*found, Bytes{9});
            project::CXNPJLibEntryCache pieces;
            pieces.Use(Bytes{1});
            pieces.Keep(head, tail, Bytes{8});
            ASSERT_NE(pieces.Find(key), nullptr);
            EXPECT_EQ(*pieces.Find(key), Bytes{8});
            // Another key of the same pieces' lengths, or one byte more, is not it.
            if (size > 0) {
                Bytes other = key;
                other[size - 1] ^= 1;
                EXPECT_EQ(pieces.Find(std::span<const std::uint8_t>(other).first(cut),
                              std::span<const std::uint8_t>(other).subspan(cut)),
                    nullptr);
            }
            Bytes longer = key;
            longer.push_back(0);
            EXPECT_EQ(pieces.Find(std::span<const std::uint8_t>(longer).first(cut),
                          std::span<const std::uint8_t>(longer).subspan(cut)),
                nullptr);
        }
    }
}

// A lookup compares the item kept after the last one found first: keys asked
// for in the order kept, in another order, twice, or differing from that
// item only in their last byte find exactly their own values.
TEST(CXNPJLibEntryCacheTest, KeysAskedInAnyOrderFindTheirOwnValues)
{
    std::vector<Bytes> keys;
    for (std::uint8_t n = 0; n < 5; ++n) {
        Bytes key(100, 7);
        key.back() = n;
        keys.push_back(key);
    }
    const auto value = [](std::size_t n) { return Bytes{static_cast<std::uint8_t>(40 + n)}; };
    struct SCase {
        const char* name;
        std::vector<std::size_t> order;
    };
    const SCase cases[] = {
        {"as kept", {0, 1, 2, 3, 4}},
        {"backwards", {4, 3, 2, 1, 0}},
        {"skipping and again", {1, 3, 3, 0, 4, 2, 0}},
        {"one many times", {2, 2, 2, 3, 3, 0, 0}},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        project::CXNPJLibEntryCache cache;
        cache.Use(Bytes{1});
        for (std::size_t n = 0; n < keys.size(); ++n) {
            cache.Keep(keys[n], value(n));
        }
        for (const std::size_t n : row.order) {
            const std::vector<std::uint8_t>* found = cache.Find(keys[n]);
            ASSERT_NE(found, nullptr) << n;
            EXPECT_EQ(*found, value(n));
        }
        Bytes other = keys[0];
        other.back() = 9;
        EXPECT_EQ(cache.Find(other), nullptr);
        EXPECT_EQ(cache.Hits(), row.order.size());
        cache.Clear();
        EXPECT_EQ(cache.Find(keys[0]), nullptr);
        cache.Use(Bytes{1});
        cache.Keep(keys[3], value(3));
        ASSERT_NE(cache.Find(keys[3]), nullptr) << "kept again after a clear";
        EXPECT_EQ(*cache.Find(keys[3]), value(3));
    }
}

TEST(CXNPJLibEntryCacheTest, StartsOverWhenFullAndNeverKeepsWhatCannotFit)
{
    project::CXNPJLibEntryCache cache(10);
    cache.Use(Bytes{1});
    cache.Keep(Bytes{1, 1, 1}, Bytes{2, 2});
    cache.Keep(Bytes{3, 3, 3}, Bytes{4, 4});
    EXPECT_EQ(cache.Count(), 2u);
    cache.Keep(Bytes{5, 5, 5}, Bytes{6, 6});
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Find(Bytes{1, 1, 1}), nullptr);
    ASSERT_NE(cache.Find(Bytes{5, 5, 5}), nullptr);
    cache.Keep(Bytes(8, 1), Bytes(3, 1));
    EXPECT_EQ(cache.Find(Bytes(8, 1)), nullptr);
}

// ---- saves through a warm cache against fresh conversions -----------------------

void UseCaches(test::ProjectHost& host, bool on)
{
    for (auto& [id, library] : host.libraries.libraries) {
        library->caching = on;
    }
}

int Reads(test::ProjectHost& host)
{
    int reads = 0;
    for (auto& [id, library] : host.libraries.libraries) {
        reads += library->reads;
        library->reads = 0;
    }
    return reads;
}

// A show with every library filled, the second entry of the channel
// library differing from the first, over a changed console.
void Show(test::ProjectHost& host)
{
    test::ChangeEverything(host);
    test::FillShow(host);
    test::MemoryLibrary& channels = host.libraries.Of(kChannelLibrary);
    std::vector<std::uint8_t> record = channels.entries[1]->record;
    record[40] ^= 0x11;
    channels.Put(2, "Second", 0x12345678, false, record);
}

void ChangeEntryByte(test::ProjectHost& host, int libraryId, int n, std::size_t at)
{
    std::vector<std::uint8_t>& record = host.libraries.Of(libraryId).entries[static_cast<std::size_t>(n)]->record;
    record[at] = static_cast<std::uint8_t>(record[at] + 1);
}

TEST(CXNPJLibEntryCacheTest, ACachedSaveWritesTheBytesOfAFreshOne)
{
    struct SCase {
        const char* name;
        std::function<void(test::ProjectHost&)> change;
        bool reused; // whether entries converted by the first save were taken
    };
    const std::vector<SCase> cases = {
        {"nothing changed", [](test::ProjectHost&) {}, true},
        {"one byte of a channel entry", [](test::ProjectHost& h) { ChangeEntryByte(h, kChannelLibrary, 1, 40); },
         true},
        {"one byte of a scene entry",
         [](test::ProjectHost& h) { ChangeEntryByte(h, project::kSceneLibraryId, 1, 3160 + 30); }, true},
        {"one byte of an input patch entry", [](test::ProjectHost& h) { ChangeEntryByte(h, kInputPatchLibrary, 1, 3); },
         true},
        {"the entry that was second now first",
         [](test::ProjectHost& h) {
             test::MemoryLibrary& channels = h.libraries.Of(kChannelLibrary);
             std::swap(channels.entries[1]->record, channels.entries[2]->record);
         },
         true},
        {"the port tables",
         [](test::ProjectHost& h) {
             h.live->ziraA.slots[0] = 3;
             h.live->ziraA.inputs = 5;
             h.live->ziraB.model = 2;
         },
         false},
        {"the system image", [](test::ProjectHost& h) { h.live->console[kSystemRate] ^= 1; }, false},
        {"the live mix outside the entries", [](test::ProjectHost& h) { h.live->console[kChannelFader] ^= 0x20; },
         true},
        {"online", [](test::ProjectHost& h) { h.online = true; }, false},
        {"a stored entry that no longer decodes",
         [](test::ProjectHost& h) { h.libraries.Of(kChannelLibrary).undecodable = 1; }, true},
        {"a stored entry now carrying only part of its record",
         [](test::ProjectHost& h) {
             test::MemoryLibrary& channels = h.libraries.Of(kChannelLibrary);
             channels.partial = 2;
             channels.partialBytes = 17;
         },
         true},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        test::ProjectHost cached;
        test::ProjectHost fresh;
        test::ProjectHost cold; // caching, saving the changed show first
        Show(cached);
        Show(fresh);
        Show(cold);
        UseCaches(cached, true);
        UseCaches(cold, true);
        ASSERT_EQ(cached.Save(), fresh.Save());
        (void)Reads(cached);
        row.change(cached);
        row.change(fresh);
        row.change(cold);
        const Bytes again = cached.Save();
        EXPECT_EQ(again, fresh.Save());
        EXPECT_EQ(again, cold.Save());
        const int cachedReads = Reads(cached);
        const int coldReads = Reads(cold);
        EXPECT_EQ(cachedReads < coldReads, row.reused) << cachedReads << " of " << coldReads;
    }
}

TEST(CXNPJLibEntryCacheTest, AShowLoadedBackSavesFromTheCacheAsAtFirst)
{
    test::ProjectHost host;
    test::FillShow(host);
    UseCaches(host, true);
    const Bytes file = host.Save();
    ASSERT_EQ(host.Load(file), 0);
    (void)Reads(host);
    EXPECT_EQ(host.Save(), file);
    EXPECT_EQ(Reads(host), 0);
}

// ---- loads through the read cache against fresh reads ----------------------

constexpr int kEqLibrary = 16;
// The channel EQ entry record: its first band from byte 12 (type at 1, gain at 2).
constexpr std::size_t kEqFirstBand = 12;

// What a load left: its result, the live state and every library's entries.
struct SLoaded {
    std::int32_t result = 0;
    Bytes live;
    Bytes libraries;
    std::size_t hits = 0;
};

// A load into the host given, its caches as they are.
SLoaded LoadInto(test::ProjectHost& host, const Bytes& file)
{
    std::size_t hitsBefore = 0;
    for (auto& [id, library] : host.libraries.libraries) {
        hitsBefore += library->readCache.Hits();
    }
    SLoaded loaded;
    loaded.result = host.Load(file);
    const auto* state = reinterpret_cast<const std::uint8_t*>(host.live.get());
    loaded.live.assign(state, state + sizeof(project::SProjectState));
    for (auto& [id, library] : host.libraries.libraries) {
        loaded.hits += library->readCache.Hits();
        for (const auto& entry : library->entries) {
            loaded.libraries.push_back(entry.has_value() ? 1 : 0);
            if (!entry.has_value()) {
                continue;
            }
            loaded.libraries.insert(loaded.libraries.end(), entry->name.begin(), entry->name.end());
            for (int shift = 0; shift < 32; shift += 8) {
                loaded.libraries.push_back(static_cast<std::uint8_t>(entry->date >> shift));
            }
            loaded.libraries.push_back(entry->locked ? 1 : 0);
            loaded.libraries.insert(loaded.libraries.end(), entry->record.begin(), entry->record.end());
        }
    }
    loaded.hits -= hitsBefore;
    return loaded;
}

SLoaded LoadInto(const Bytes& file, bool caching)
{
    test::ProjectHost host;
    UseCaches(host, caching);
    return LoadInto(host, file);
}

// Entry 1 of every library copied to entries 2 to 5, each with a name and
// date of its own.
void Repeat(test::ProjectHost& host)
{
    for (auto& [id, library] : host.libraries.libraries) {
        const project::SProjectLibEntry first = *library->entries[1];
        for (int n = 2; n <= 5; ++n) {
            library->Put(n, "Copy" + std::to_string(n), first.date + static_cast<std::uint32_t>(n), n % 2 == 0,
                first.record);
        }
    }
}

// The "LIB " chunks of a pack in a saved file.
std::vector<test::SFound> PackEntries(const Bytes& file, const test::SFound& pack)
{
    std::vector<test::SFound> entries;
    for (const auto& [tag, chunk] : test::Siblings(file, pack.Children(4), pack.End())) {
        entries.push_back(chunk);
    }
    return entries;
}

// Entry n of a pack of "LIB " (or of the scene pack) in a saved file.
test::SFound PackEntry(const Bytes& file, const char* pack, std::size_t n)
{
    const test::SFound found = std::string(pack) == "DATA" ? test::Path(file, {{"SCN ", 0}, {"DATA", 0}})
                                                           : test::Path(file, {{"LIB ", 0}, {pack, 0}});
    const std::vector<test::SFound> entries = PackEntries(file, found);
    EXPECT_LT(n, entries.size());
    return n < entries.size() ? entries[n] : found;
}

// The first chunk of an entry's data, behind its index, name and info.
std::size_t EntryData(const Bytes& file, const test::SFound& entry)
{
    const auto children = test::Siblings(file, entry.Children(2), entry.End());
    return children.size() > 2 ? children[2].second.at : entry.End();
}

TEST(CXNPJLibEntryCacheTest, ACachedLoadLaysWhatAFreshLoadLays)
{
    test::ProjectHost shown;
    test::ChangeEverything(shown);
    test::FillShow(shown);
    Repeat(shown);
    const Bytes file = shown.Save();
    struct SCase {
        const char* name;
        const char* pack;
        std::size_t entry; // of the pack, in file order
        std::size_t at;    // from the entry's data chunk, or back from the entry's end
        bool fromEnd;
        std::uint8_t flip;
    };
    const std::vector<SCase> cases = {
        {"entries alike", "CH  ", 0, 0, false, 0},
        {"one byte of a later channel entry's value", "CH  ", 3, 30, false, 0x01},
        {"the last byte of a later channel entry", "CH  ", 3, 1, true, 0x01},
        {"one tag byte of a later channel entry's section", "CH  ", 3, 10, false, 0x20},
        {"one byte of a later scene entry's value", "DATA", 2, 2000, false, 0x01},
        {"the last byte of a later scene, in its recall section", "DATA", 2, 1, true, 0x01},
        {"the last byte of a later output EQ entry", "8BEQ", 3, 1, true, 0x08},
        {"one byte of a later input patch entry", "IPB ", 4, 40, false, 0x01},
        {"one byte of a later KP-9 entry", "KP9 ", 2, 100, false, 0x04},
        {"the size of a later gate entry's data chunk", "GATE", 2, 7, false, 0x02},
    };
    const SLoaded unchanged = LoadInto(file, false);
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        Bytes changed = file;
        const test::SFound entry = PackEntry(file, row.pack, row.entry);
        changed[row.fromEnd ? entry.End() - row.at : EntryData(file, entry) + row.at] ^= row.flip;
        const SLoaded cached = LoadInto(changed, true);
        const SLoaded fresh = LoadInto(changed, false);
        EXPECT_EQ(cached.result, fresh.result);
        EXPECT_EQ(cached.live, fresh.live);
        EXPECT_EQ(cached.libraries, fresh.libraries);
        EXPECT_EQ(fresh.hits, 0u);
        if (fresh.result == 0) {
            EXPECT_GT(cached.hits, 0u);
        }
        // The byte changed what the load lays, so a read laid from an
        // entry alike in every other byte would show.
        EXPECT_EQ(fresh.libraries != unchanged.libraries || fresh.result != unchanged.result, row.flip != 0);
    }
}

TEST(CXNPJLibEntryCacheTest, AReadLaidFromTheCacheLeavesTheEqAnswerOfItsFreshRead)
{
    // Entries alike in their bytes take or refuse their bands alike: a
    // loadable list, a list with gain on a shelf, and again, in turn.
    test::ProjectHost shown;
    test::ChangeEverything(shown);
    test::MemoryLibrary& eq = shown.libraries.Of(kEqLibrary);
    const auto kinds = project::LibPackKinds();
    const auto kind = std::find_if(kinds.begin(), kinds.end(), [](const auto& k) { return k.libraryId == kEqLibrary; });
    ASSERT_NE(kind, kinds.end());
    const std::vector<std::uint8_t> loadable = test::LiveRecord(shown, *kind);
    std::vector<std::uint8_t> refused = loadable;
    refused[kEqFirstBand + 1] = 2;
    refused[kEqFirstBand + 2] = 0x30;
    for (int n = 0; n < 6; ++n) {
        eq.Put(n, "Eq" + std::to_string(n), 0x12345678, false, n % 2 == 0 ? loadable : refused);
    }
    const Bytes file = shown.Save();
    const SLoaded cached = LoadInto(file, true);
    const SLoaded fresh = LoadInto(file, false);
    EXPECT_EQ(cached.libraries, fresh.libraries);
    EXPECT_GT(cached.hits, 0u);

    test::ProjectHost host;
    UseCaches(host, true);
    ASSERT_EQ(host.Load(file), 0);
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(host.libraries.Of(kEqLibrary).Exists(n), n % 2 == 0) << n;
    }
}

// ---- loads one after the other through the same caches ------------------------

TEST(CXNPJLibEntryCacheTest, ReadsKeptByOneLoadServeTheNextOnlyUnderTheSameRules)
{
    // The first channel entry lacks a section of its strip: a file of this
    // program forgives that, a console's file must be complete, so the same
    // entry bytes are read into the library or fail its pack by the file's
    // creator alone.
    test::ProjectHost shown;
    test::ChangeEverything(shown);
    test::FillShow(shown);
    const Bytes saved = shown.Save();
    const test::SCrafted lacking{"entry-lacking-a-section", [](test::XNPJNode& root) {
        test::XNPJNode& strip = root.At({"LIB ", "CH  ", "LIB ", "STRP"});
        strip.children.erase(strip.children.begin() + 1);
    }};
    const Bytes program = test::Crafted(saved, lacking, test::kProgramCreator);
    const Bytes console = test::Crafted(saved, lacking, test::kConsoleCreator);
    const SLoaded programFresh = LoadInto(program, false);
    const SLoaded consoleFresh = LoadInto(console, false);
    ASSERT_EQ(programFresh.result, 0);
    ASSERT_EQ(consoleFresh.result, 0);
    ASSERT_NE(programFresh.libraries, consoleFresh.libraries) << "the rules must tell the two files apart";

    test::ProjectHost host;
    UseCaches(host, true);
    struct SStep {
        const char* name;
        const Bytes& file;
        const SLoaded& fresh;
    };
    const std::vector<SStep> steps = {
        {"the program's file", program, programFresh},
        {"the same file again", program, programFresh},
        {"the console's file of the same entries", console, consoleFresh},
        {"the program's file after it", program, programFresh},
    };
    std::vector<std::size_t> hits;
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        // Each load starts from the libraries a fresh host has.
        for (auto& [id, library] : host.libraries.libraries) {
            library->entries.assign(library->entries.size(), std::nullopt);
        }
        const SLoaded loaded = LoadInto(host, step.file);
        EXPECT_EQ(loaded.result, step.fresh.result);
        EXPECT_EQ(loaded.libraries, step.fresh.libraries);
        hits.push_back(loaded.hits);
    }
    // Entries alike within one pack hit in any load; the same file again
    // hits for the others too; after the console's file, whose rules
    // differ, the program's file finds none of its earlier reads.
    EXPECT_GT(hits[1], hits[0]);
    EXPECT_EQ(hits[3], hits[0]);
}

} // namespace
