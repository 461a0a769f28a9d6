#include "console/project/CDataProj.h"
#include "console/project/CXNPJLibEntryTree.h"
#include "console/project/CXNPJProjectTree.h"
#include "console/project/XNPJLibKinds.h"
#include "console/runtime/CDataStreamBuffer.h"
#include "tests/console/project/ProjectTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using test::Bytes;

// ---- an entry tree builds its sections only when an entry is converted ---------

// Each pack kind, offline and online, with an entry to hang its trees from,
// over a project whose every value was changed.
void ForEachKind(const std::function<void(const project::SXNPJLibKind&, bool online, CXNPJContainerPrm& entry,
        const project::SProjectState& base)>& check)
{
    test::ProjectHost host;
    test::ChangeEverything(host);
    for (const bool online : {false, true}) {
        for (const project::SXNPJLibKind& kind : project::LibPackKinds()) {
            SCOPED_TRACE(std::string(kind.tag, 4) + (online ? " online" : " offline"));
            CXNPJContainerPrm entry(nullptr, "LIB ");
            check(kind, online, entry, *host.live);
        }
    }
}

// Two trees give the same context and the same default record.
void ExpectSameContextAndDefaults(const project::CXNPJLibEntryTree& a, const project::CXNPJLibEntryTree& b)
{
    std::vector<std::uint8_t> contextOfA;
    std::vector<std::uint8_t> contextOfB;
    a.GetContext(contextOfA);
    b.GetContext(contextOfB);
    EXPECT_EQ(contextOfA, contextOfB);
    EXPECT_TRUE(std::ranges::equal(a.GetDefaultRecord(), b.GetDefaultRecord()));
}

TEST(CXNPJLibEntryTreeTest, ATreeBuiltLateAnswersAsOneBuiltAtOnce)
{
    ForEachKind([](const project::SXNPJLibKind& kind, bool online, CXNPJContainerPrm& entry,
                    const project::SProjectState& base) {
        project::CXNPJLibEntryTree late(kind, entry, base, online);
        project::CXNPJLibEntryTree early(kind, entry, base, online);
        ASSERT_NE(early.GetData(), nullptr);
        EXPECT_STREQ(late.GetDataTag(), std::string(early.GetData()->GetTag(), 4).c_str());

        // What a cached conversion asks of a tree needs no sections.
        ExpectSameContextAndDefaults(late, early);
        late.SetBandsTaken(true);
        EXPECT_FALSE(late.IsBuilt());

        // The EQ answer laid before the sections stand is theirs after.
        ASSERT_NE(late.GetData(), nullptr);
        EXPECT_TRUE(late.IsBuilt());
        const bool judgedByBands = kind.rule == project::EXNPJLibRule::kEqBands;
        EXPECT_EQ(late.GetBandsTaken(), judgedByBands);
        EXPECT_EQ(early.GetBandsTaken(), false);
    });
}

// ---- a tree serves one save or load after another ---------------------------------

// A tree that converted entries over one base, rebased over the same or
// another one, answers as a tree made over that base: context, default
// record and EQ answer.
TEST(CXNPJLibEntryTreeTest, ARebasedTreeAnswersAsOneMadeOverItsBase)
{
    test::ProjectHost plain;
    ForEachKind([&plain](const project::SXNPJLibKind& kind, bool online, CXNPJContainerPrm& entry,
                    const project::SProjectState& changed) {
        const project::SProjectState* other = plain.live.get();
        project::CXNPJLibEntryTree kept(kind, entry, changed, online);
        for (const project::SProjectState* base : {&changed, other, other, &changed}) {
            // An entry laid, the sections built, the EQ answer yes.
            std::vector<std::uint8_t> record(kept.GetDefaultRecord().begin(), kept.GetDefaultRecord().end());
            for (std::uint8_t& byte : record) {
                byte = static_cast<std::uint8_t>(byte ^ 0x5A);
            }
            kept.Load(record);
            ASSERT_NE(kept.GetData(), nullptr);
            kept.SetBandsTaken(true);

            kept.Rebase(*base);
            project::CXNPJLibEntryTree fresh(kind, entry, *base, online);
            ExpectSameContextAndDefaults(kept, fresh);
            EXPECT_FALSE(kept.GetBandsTaken());
            std::vector<std::uint8_t> keptRecord(record.size(), 0);
            std::vector<std::uint8_t> freshRecord(record.size(), 0);
            kept.Store(keptRecord);
            fresh.Store(freshRecord);
            EXPECT_EQ(keptRecord, freshRecord);
        }
    });
}

// ---- a tree knows its context without laying it -------------------------------------

TEST(CXNPJLibEntryTreeTest, AContextIsKnownInPlaceAsGetContextLaysIt)
{
    ForEachKind([](const project::SXNPJLibKind& kind, bool online, CXNPJContainerPrm& entry,
                    const project::SProjectState& base) {
        project::CXNPJLibEntryTree tree(kind, entry, base, online);
        std::vector<std::uint8_t> context;
        tree.GetContext(context);
        ASSERT_GT(context.size(), 6u);
        EXPECT_TRUE(tree.HasContext(context));
        // The parts do not count: an entry loaded leaves the context as it was.
        std::vector<std::uint8_t> record(tree.GetDefaultRecord().begin(), tree.GetDefaultRecord().end());
        for (std::uint8_t& byte : record) {
            byte = static_cast<std::uint8_t>(byte ^ 0x5A);
        }
        tree.Load(record);
        EXPECT_TRUE(tree.HasContext(context));

        // Any other byte of it, and its length, do count.
        const std::size_t cleared = static_cast<std::size_t>(
            std::find_if(context.begin(), context.end(), [](std::uint8_t b) { return b == 0; }) - context.begin());
        for (const std::size_t at :
            {std::size_t{0}, context.size() / 2, cleared, context.size() - 7, context.size() - 1}) {
            std::vector<std::uint8_t> changed = context;
            changed[at] = static_cast<std::uint8_t>(changed[at] ^ 1);
            EXPECT_FALSE(tree.HasContext(changed)) << "byte " << at;
        }
        EXPECT_FALSE(tree.HasContext(std::span(context).first(context.size() - 1)));
    });
}

// ---- a kept read's record is made without laying its parts -------------------------

TEST(CXNPJLibEntryTreeTest, ARecordMadeFromPartsIsTheOneLayingThemGives)
{
    test::ProjectHost host;
    test::ChangeEverything(host);
    // Besides the packs' kinds, one whose parts stand out of the record's order.
    using A = project::EXNPJLibArea;
    static constexpr project::SXNPJLibPart kBackwards[] = {{8, A::kConsole, 8 + 3160 + 96, 36},
        {0, A::kConsole, 8 + 3160 + 24, 8}, {44, A::kExtra, 0, 4}};
    project::SXNPJLibKind backwards = project::LibPackKinds()[3];
    backwards.recordSize = 48;
    backwards.parts = kBackwards;
    std::vector<const project::SXNPJLibKind*> kinds{&project::SceneLibKind(), &backwards};
    for (const project::SXNPJLibKind& kind : project::LibPackKinds()) {
        kinds.push_back(&kind);
    }
    for (const project::SXNPJLibKind* kind : kinds) {
        SCOPED_TRACE(std::string(kind->tag, 4));
        CXNPJContainerPrm entry(nullptr, "LIB ");
        project::CXNPJLibEntryTree tree(*kind, entry, *host.live, false);
        // Parts as a read leaves them: every byte its own.
        std::vector<std::uint8_t> record(tree.GetDefaultRecord().begin(), tree.GetDefaultRecord().end());
        for (std::size_t i = 0; i < record.size(); ++i) {
            record[i] = static_cast<std::uint8_t>(i * 13 + 1);
        }
        tree.Load(record);
        std::vector<std::uint8_t> parts;
        tree.TakeParts(parts);
        // Whole, cut inside the last part, inside the first, after it, and none.
        const std::size_t firstPart = kind->parts.front().size;
        for (const std::size_t length : {parts.size(), parts.size() - 1, firstPart / 2, firstPart, std::size_t{0}}) {
            SCOPED_TRACE(length);
            const std::span<const std::uint8_t> given = std::span<const std::uint8_t>(parts).first(length);
            tree.Load(tree.GetDefaultRecord());
            tree.PutParts(given);
            std::vector<std::uint8_t> laid(record.size(), 0);
            tree.Store(laid);
            std::vector<std::uint8_t> made(3, 0xEE);
            tree.StoreParts(given, made);
            EXPECT_EQ(made, laid);
        }
    }
}

// ---- a save's tree is kept from one save to the next ------------------------------

// The bytes a save writes on a thread of its own, whose kept tree is new.
Bytes SaveOnNewThread(test::ProjectHost& host)
{
    Bytes file;
    std::thread([&] { file = host.Save(); }).join();
    return file;
}

TEST(CXNPJProjectTreeTest, SavesThroughTheKeptTreeWriteWhatAFreshTreeWrites)
{
    struct SCase {
        const char* name;
        std::function<void(test::ProjectHost&)> change;
    };
    const std::vector<SCase> cases = {
        {"nothing changed", [](test::ProjectHost&) {}},
        {"every mix and system value", [](test::ProjectHost& h) { test::ChangeEverything(h); }},
        {"back to the defaults",
         [](test::ProjectHost& h) {
             test::ProjectHost defaults;
             *h.live = *defaults.live;
         }},
        {"online", [](test::ProjectHost& h) { h.online = true; }},
        {"the port tables",
         [](test::ProjectHost& h) {
             h.live->ziraA.slots[0] = 3;
             h.live->ziraB.model = 2;
         }},
        {"the show's libraries", [](test::ProjectHost& h) { test::FillShow(h); }},
    };
    test::ProjectHost host;
    test::ChangeEverything(host);
    test::FillShow(host);
    (void)host.Save();
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        row.change(host);
        EXPECT_EQ(host.Save(), SaveOnNewThread(host));
    }
}

// Hosts taking turns on one thread each save through the kept tree what a
// fresh tree saves for them: the scene memory and the library packs follow
// each host's libraries, none at all included.
TEST(CXNPJProjectTreeTest, HostsTakingTurnsSaveTheirOwnLibrariesThroughTheKeptTree)
{
    test::ProjectHost show;
    test::ChangeEverything(show);
    test::FillShow(show);
    test::ProjectHost other;
    test::FillShow(other);
    test::ProjectHost none;
    none.withLibraries = false;
    for (test::ProjectHost* host : {&show, &other, &show, &none, &other}) {
        EXPECT_EQ(host->Save(), SaveOnNewThread(*host));
    }
}

// ---- a load's tree is kept from one load to the next ------------------------------

// What a load left behind: its result, the applies, the console state and
// every library's entries.
struct SLoadOutcome {
    std::int32_t result = 0;
    int applies = 0;
    Bytes state;
    std::vector<std::vector<std::optional<project::SProjectLibEntry>>> libraries;
};

SLoadOutcome LoadLeaving(test::ProjectHost& host, const Bytes& file, std::initializer_list<int> skipped)
{
    SLoadOutcome loaded;
    {
        test::ReadStream stream(file);
        project::CDataReadProj reader(*stream, host);
        for (const int bit : skipped) {
            (void)reader.GetSkipMap().Set(bit);
        }
        loaded.result = reader.Execute();
    }
    loaded.applies = host.applies;
    const auto* state = reinterpret_cast<const std::uint8_t*>(host.live.get());
    loaded.state.assign(state, state + sizeof(project::SProjectState));
    for (const auto& [id, library] : host.libraries.libraries) {
        loaded.libraries.push_back(library->entries);
    }
    return loaded;
}

// One host loads a run of files through the kept tree, a host made alike
// loads each on a thread of its own (a fresh tree each time): after every
// file both are left alike, whatever the loads before failed on or skipped.
TEST(CXNPJProjectTreeTest, LoadsThroughTheKeptTreeLeaveWhatAFreshTreeLeaves)
{
    const auto makeShow = [] {
        auto host = std::make_unique<test::ProjectHost>();
        test::ChangeEverything(*host);
        test::FillShow(*host);
        return host;
    };
    const Bytes show = makeShow()->Save();
    const Bytes plain = test::ProjectHost().Save();
    const Bytes truncated(show.begin(), show.end() - 30);
    Bytes packDamaged = show;
    const test::SFound pack = test::Path(show, {{"LIB ", 0}, {project::LibPackKinds()[2].tag, 0}});
    packDamaged[pack.at + 4] = 0xFF; // a size past the end of everything
    std::vector<Bytes> withoutLibraries;
    for (const auto& [tag, top] : test::Tops(show)) {
        if (tag != "SCN " && tag != "LIB ") {
            withoutLibraries.push_back(top);
        }
    }
    struct SStep {
        const char* name;
        const Bytes* file;
        std::initializer_list<int> skipped;
        std::int32_t result;
    };
    constexpr std::int32_t kDamaged = CExceptionResult::kResultDamaged;
    const Bytes noLibraries = test::Project(withoutLibraries);
    const SStep steps[] = {
        {"the show", &show, {}, 0},
        {"truncated", &truncated, {}, kDamaged},
        {"a damaged pack", &packDamaged, {}, kDamaged},
        {"the show again", &show, {}, 0},
        {"no libraries", &noLibraries, {}, 0},
        {"scenes and a library skipped", &show, {project::kSectionScenes, project::kSectionFirstLibrary + 1}, 0},
        {"a plain console's", &plain, {}, 0},
        {"the show once more", &show, {}, 0},
    };
    std::unique_ptr<test::ProjectHost> kept = makeShow();
    std::unique_ptr<test::ProjectHost> fresh = makeShow();
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        const SLoadOutcome throughKept = LoadLeaving(*kept, *step.file, step.skipped);
        SLoadOutcome throughFresh;
        std::thread([&] { throughFresh = LoadLeaving(*fresh, *step.file, step.skipped); }).join();
        EXPECT_EQ(throughKept.result, throughFresh.result);
        EXPECT_EQ(throughKept.result, step.result);
        EXPECT_EQ(throughKept.applies, throughFresh.applies);
        EXPECT_TRUE(throughKept.state == throughFresh.state);
        EXPECT_TRUE(throughKept.libraries == throughFresh.libraries);
    }
}

TEST(CXNPJProjectTreeTest, TheKeptTreeServesOneSaveAtATimeAndFollowsTheHostsShape)
{
    test::ProjectHost host;
    const project::CXNPJProjectTree* kept = nullptr;
    {
        project::CXNPJProjectTreeLease first(host, project::EXNPJTreeUse::kSave);
        EXPECT_TRUE(first.IsKept());
        kept = &first.Get();
        // A save inside a save gets a tree of its own.
        project::CXNPJProjectTreeLease nested(host, project::EXNPJTreeUse::kSave);
        EXPECT_FALSE(nested.IsKept());
        EXPECT_NE(&nested.Get(), kept);
    }
    {
        project::CXNPJProjectTreeLease again(host, project::EXNPJTreeUse::kSave);
        EXPECT_TRUE(again.IsKept());
        EXPECT_EQ(&again.Get(), kept);
    }
    host.online = true;
    project::CXNPJProjectTreeLease online(host, project::EXNPJTreeUse::kSave);
    EXPECT_TRUE(online.IsKept());
    EXPECT_TRUE(online.Get().GetShape().online);
    EXPECT_EQ(online.Get().GetShape().model, "KQ-52");
}

} // namespace
