#include "console/project/CXNPJLibEntryCache.h"
#include "console/project/XNPJLibKinds.h"
#include "tests/console/project/ProjectTestHost.h"

#include <gtest/gtest.h>

#include <functional>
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

} // namespace
