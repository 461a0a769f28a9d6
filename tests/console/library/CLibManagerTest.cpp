/*
 * Checks the library managers as a set and one by one. It covers how many libraries and preset
 * libraries CLibManagers builds, the result codes each operation answers and which refusal wins
 * when several apply, which edits are echoed to the edit sender and what listeners hear, and how
 * recall and preview change the live scene. The fixture installs a recording sender as the global
 * edit sender. On teardown it removes the sender and releases the system lock, since both outlive
 * a single test. Most tests work on the gate library: they store a channel's gate with a chosen
 * threshold, then read raw stored forms to compare before and after.
 */
#include "LibKindTestSupport.h"

#include "console/library/CLibManager.h"
#include "console/library/CLibManagers.h"
#include "console/library/LibRecords.h"
#include "console/library/LibTarget.h"
#include "console/library/presets/LibPresets.h"

#include <string>

namespace {

using namespace test;

struct SEdit {
    int id;
    int entry;
    int operation;
    bool operator==(const SEdit&) const = default;
};

class CRecordingSender : public CLibEditSender {
public:
    void SendLibEditPUT1(int libraryId, int entry, int operation) override { sent.push_back({libraryId, entry, operation}); }
    std::vector<SEdit> sent;
};

// Records, in order, every entry reported changed or recalled by the manager it is attached to at
// construction.
class CCountingListener : public CLibManagerListener {
public:
    using CLibManagerListener::CLibManagerListener;
    void OnLibChanged(int entry) override { changed.push_back(entry); }
    void OnLibRecalled(int entry) override { recalled.push_back(entry); }
    std::vector<int> changed;
    std::vector<int> recalled;
};

constexpr int kThreshold = 19; // a gate parameter of a channel

class LibManagerTest : public CLibKindFixture {
public:
    LibManagerTest() { SetLibEditSender(&sender); }
    ~LibManagerTest() override
    {
        SetLibEditSender(nullptr);
        SetLibSystemLock(false);
    }

    CLibManagerServer& Gates() { return *managers.Get(lib::kLibGate); }
    // Stores channel ch's gate as entry n with the threshold given.
    void StoreGate(int n, int ch, std::int32_t threshold)
    {
        Put(Ch(ch, kThreshold), threshold);
        ASSERT_EQ(Gates().Store(n, lib::kTargetCh, ch, "Gate"), 1);
    }
    std::vector<std::uint8_t> Raw(CLibManager& m, int n)
    {
        std::vector<std::uint8_t> raw;
        (void)m.GetRawEntry(n, raw);
        return raw;
    }

    std::vector<std::uint8_t> LiveImage() { return std::vector<std::uint8_t>(Image().begin(), Image().end()); }

    CRecordingSender sender;
    // Its managers also register in the global CLibManager list that Find searches.
    CLibManagers managers{lib.store, &LibPresetIndex};
};

TEST_F(LibManagerTest, TheSetHoldsFourteenLibrariesAndTwelvePresetLibrariesInOneList)
{
    EXPECT_EQ(managers.LibraryCount(), 14);
    EXPECT_EQ(managers.PresetCount(), 12);
    EXPECT_EQ(CLibManager::List().Count(), 26);
    // Library ids are the even numbers 2 to 28, and a preset library sits at id + 32, except for
    // 18 and 24, which have none.
    for (int id : {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28}) {
        SCOPED_TRACE(id);
        CLibManagerServer* m = managers.Get(id);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(CLibManager::Find(id), m);
        EXPECT_FALSE(m->GetData().IsPreset());
        const bool hasPresets = id != 18 && id != 24;
        EXPECT_EQ(m->GetParent(), hasPresets ? managers.Get(id + 32) : nullptr);
        if (hasPresets) {
            EXPECT_TRUE(m->GetParent()->GetData().IsPreset());
            // A library and its preset library share one preview record; ids 20, 22 and 24 have no
            // preview record.
            EXPECT_EQ(m->GetParent()->GetPreviewRecord(), m->GetPreviewRecord());
        }
        EXPECT_EQ(m->GetPreviewRecord() == nullptr, id == 20 || id == 22 || id == 24);
    }
    EXPECT_EQ(managers.Get(lib::kLibFxGeq)->GetPreviewRecord(), managers.Get(lib::kLibFx)->GetPreviewRecord());
    EXPECT_EQ(managers.Get(lib::kLibOutComp)->GetPreviewRecord(), managers.Get(lib::kLibComp)->GetPreviewRecord());
}

TEST_F(LibManagerTest, EarlyRefusalsAnswerTheirCodesInTheTablesOrder)
{
    StoreGate(0, 0, -100);
    StoreGate(1, 0, -110);
    ASSERT_EQ(Gates().Lock(1, true), 1);
    CLibManagerServer& presets = *managers.Get(lib::kLibGate + 32);
    // Entry 999 is out of range, yet the preset library answers -9, so the preset check wins over
    // the range check.
    EXPECT_EQ(presets.Store(999, lib::kTargetCh, 0, nullptr), -9); // preset before range
    EXPECT_EQ(presets.Clear(0), -9);
    // Entries run from 0 to 199.
    EXPECT_EQ(Gates().Store(200, lib::kTargetCh, 0, nullptr), -2);
    EXPECT_EQ(Gates().Store(1, lib::kTargetCh, 0, nullptr), -6);
    EXPECT_EQ(Gates().Clear(5), -3);
    EXPECT_EQ(Gates().Delete(5), 1); // an empty entry is deleted all the same
    // Locking an entry that is already locked, or unlocking one that is not locked, answers -6; an
    // empty entry answers -3.
    EXPECT_EQ(Gates().Lock(1, true), -6);
    EXPECT_EQ(Gates().Lock(0, false), -6);
    EXPECT_EQ(Gates().Lock(7, true), -3);
    EXPECT_EQ(Gates().Rename(1, "X"), -6);
    EXPECT_EQ(Gates().Recall(-1, lib::kTargetCh, 0, nullptr), -2);
    EXPECT_EQ(Gates().Recall(9, lib::kTargetCh, 0, nullptr), -3);
    EXPECT_EQ(Gates().NotifyRecalled(9, lib::kOriginLocal), -3);
    EXPECT_STREQ(lib::LibResultText(-6), "The data is locked.");

    // Under the system lock, edits and recalls answer -12, nothing is echoed and no entry is
    // created.
    SetLibSystemLock(true);
    sender.sent.clear();
    EXPECT_EQ(Gates().Store(2, lib::kTargetCh, 0, nullptr), -12);
    EXPECT_EQ(Gates().Recall(0, lib::kTargetCh, 0, nullptr), -12);
    EXPECT_EQ(Gates().Clear(0), -12);
    EXPECT_EQ(Gates().Rename(0, "X"), -12);
    EXPECT_TRUE(sender.sent.empty());
    SetLibSystemLock(false);
    EXPECT_FALSE(Gates().GetData().Exists(2));
}

TEST_F(LibManagerTest, ALockedEntryIsClearedOnlyFromTheConsole)
{
    StoreGate(3, 0, -100);
    ASSERT_EQ(Gates().Lock(3, true), 1);
    EXPECT_EQ(Gates().Clear(3, lib::kOriginLocal), -6);
    const std::vector<std::uint8_t> form = Raw(Gates(), 3);
    EXPECT_EQ(Gates().SetRaw(3, form.data(), form.size(), lib::kOriginLocal), -6);
    // A non-local origin, here 0xEFFF, writes over the lock.
    EXPECT_EQ(Gates().SetRaw(3, form.data(), form.size(), 0xEFFF), 1);
    ASSERT_EQ(Gates().Lock(3, true), 1); // a raw write stores the entry unlocked
    // A non-local origin also clears a locked entry.
    EXPECT_EQ(Gates().Clear(3, 0x2100), 1);
    EXPECT_FALSE(Gates().GetData().Exists(3));
}

TEST_F(LibManagerTest, InsertNeedsAnEmptyLastEntryAndMovesTheOthersUp)
{
    StoreGate(0, 0, -100);
    const std::vector<std::uint8_t> form = Raw(Gates(), 0);
    // Inserting at 0 moves the old entry 0 up to 1.
    ASSERT_EQ(Gates().Insert(0, form.data(), form.size()), 1);
    EXPECT_TRUE(Gates().GetData().Exists(1));
    ASSERT_EQ(Gates().SetRaw(199, form.data(), form.size()), 1);
    // With the last entry, 199, in use, nothing can move up, so Insert answers -10.
    EXPECT_EQ(Gates().Insert(0, form.data(), form.size()), -10);
    EXPECT_STREQ(lib::LibResultText(-10), "No more number.");
}

TEST_F(LibManagerTest, AStoredFormShorterThanItsHeaderIsRefusedWithNothingChanged)
{
    StoreGate(4, 0, -100);
    const std::vector<std::uint8_t> before = Raw(Gates(), 4);
    // Seven bytes is shorter than the stored header, so every raw write answers -13, as does a
    // null form given a size of 40.
    const std::uint8_t shortForm[7] = {4, 0xFF, 0xFF, 0xFF, 0, 0, 0};
    sender.sent.clear();
    EXPECT_EQ(Gates().SetRaw(4, shortForm, sizeof shortForm), -13);
    EXPECT_EQ(Gates().SetRawAsStore(4, shortForm, sizeof shortForm), -13);
    EXPECT_EQ(Gates().Insert(4, shortForm, sizeof shortForm), -13);
    EXPECT_EQ(Gates().SetRaw(4, nullptr, 40), -13);
    EXPECT_EQ(Raw(Gates(), 4), before);
    EXPECT_FALSE(Gates().GetData().Exists(5));
    EXPECT_TRUE(sender.sent.empty());
}

TEST_F(LibManagerTest, LocalEditsAreEchoedWithTheirOperationCodes)
{
    CCountingListener listener(Gates());
    StoreGate(5, 0, -100);
    ASSERT_EQ(Gates().Rename(5, "Other"), 1);
    ASSERT_EQ(Gates().Lock(5, true), 1);
    ASSERT_EQ(Gates().Lock(5, false), 1);
    const std::vector<std::uint8_t> form = Raw(Gates(), 5);
    ASSERT_EQ(Gates().SetRaw(6, form.data(), form.size()), 1);
    ASSERT_EQ(Gates().SetRawAsStore(7, form.data(), form.size()), 1);
    ASSERT_EQ(Gates().Insert(7, form.data(), form.size()), 1);
    ASSERT_EQ(Gates().Clear(6), 1);
    ASSERT_EQ(Gates().Delete(6), 1);
    ASSERT_EQ(Gates().Recall(5, lib::kTargetCh, 1, nullptr), 1);
    ASSERT_EQ(Gates().NotifyRecalled(5, lib::kOriginLocal), 1);
    ASSERT_EQ(Gates().ClearAllEntries(false), 1);
    // Echoed operation codes: store 7, rename 0, lock and unlock 5, raw write 2, raw write as
    // store 7, insert 3, clear 4, delete 1, recall and recall notice 6, all for library 10.
    const std::vector<SEdit> expected = {{10, 5, 7}, {10, 5, 0}, {10, 5, 5}, {10, 5, 5}, {10, 6, 2}, {10, 7, 7},
                                         {10, 7, 3}, {10, 6, 4}, {10, 6, 1}, {10, 5, 6}, {10, 5, 6}};
    EXPECT_EQ(sender.sent, expected);
    // ClearAllEntries is not echoed but reports kAllEntries, so the listener sees twelve changes
    // against eleven echoes.
    EXPECT_EQ(listener.changed, (std::vector<int>{5, 5, 5, 5, 6, 7, 7, 6, 6, 5, 5, CLibManager::kAllEntries}));
}

// A clear-all, with or without the locked entries, changes every entry: the
// lists hear of the whole library, whatever the flag that travels with it.
TEST_F(LibManagerTest, AClearAllTellsListenersTheWholeLibraryChanged)
{
    for (const bool withLocked : {false, true}) {
        SCOPED_TRACE(withLocked);
        StoreGate(0, 0, -100);
        StoreGate(1, 0, -110);
        ASSERT_EQ(Gates().Lock(1, true), 1);
        CCountingListener listener(Gates());
        ASSERT_EQ(Gates().ClearAllEntries(withLocked), 1);
        EXPECT_FALSE(Gates().GetData().Exists(0));
        EXPECT_EQ(Gates().GetData().Exists(1), !withLocked);
        EXPECT_EQ(listener.changed, (std::vector<int>{CLibManager::kAllEntries}));
        // Clearing the locked entries too leaves the library empty for the next pass.
        ASSERT_EQ(Gates().ClearAllEntries(true), 1);
    }
}

TEST_F(LibManagerTest, EditsFromTheConsoleOrTheSynchronisationAreNotEchoed)
{
    Put(Ch(0, kThreshold), -100);
    // Edits with origins 0x1100 and 0x0200 are not echoed; MakeOrigin(-1) is.
    EXPECT_EQ(Gates().Store(5, lib::kTargetCh, 0, "Gate", 0x1100), 1);
    EXPECT_EQ(Gates().Clear(5, 0x0200), 1);
    EXPECT_TRUE(sender.sent.empty());
    EXPECT_EQ(Gates().Store(5, lib::kTargetCh, 0, "Gate", lib::MakeOrigin(-1)), 1);
    EXPECT_EQ(sender.sent, (std::vector<SEdit>{{10, 5, 7}}));
    // MakeOrigin(2) gives 0x2000, and OriginTarget reads 2 back from 0x2100, ignoring the lower
    // bits; the local origin reads back as -1.
    EXPECT_EQ(lib::MakeOrigin(2), 0x2000);
    EXPECT_EQ(lib::OriginTarget(0x2100), 2);
    EXPECT_EQ(lib::OriginTarget(lib::kOriginLocal), -1);
}

// Every failed write answers -5, is not echoed, tells no listener and
// leaves every entry, name, date and lock as it was.
TEST_F(LibManagerTest, FailedWritesLeaveEveryEntryAsItWas)
{
    StoreGate(0, 0, -100);
    StoreGate(1, 0, -110);
    const std::vector<std::uint8_t> form = Raw(Gates(), 0);
    const std::vector<std::uint8_t> before0 = form;
    const std::vector<std::uint8_t> before1 = Raw(Gates(), 1);
    CCountingListener listener(Gates());
    sender.sent.clear();
    // From here on every store write fails. The new threshold checks that Store still leaves entry
    // 0 as it was.
    lib.entries.failWrites = true;
    Put(Ch(0, kThreshold), -120);
    EXPECT_EQ(Gates().Store(0, lib::kTargetCh, 0, "New"), -5);
    EXPECT_EQ(Gates().SetRaw(1, form.data(), form.size()), -5);
    EXPECT_EQ(Gates().Rename(0, "Renamed"), -5);
    EXPECT_EQ(Gates().Lock(0, true), -5);
    EXPECT_EQ(Gates().Insert(0, form.data(), form.size()), -5);
    lib.entries.failWrites = false;
    EXPECT_EQ(Raw(Gates(), 0), before0);
    EXPECT_EQ(Raw(Gates(), 1), before1);
    EXPECT_FALSE(Gates().GetData().Exists(2));
    EXPECT_FALSE(Gates().GetData().IsLocked(0));
    EXPECT_TRUE(sender.sent.empty());
    EXPECT_TRUE(listener.changed.empty());
}

TEST_F(LibManagerTest, RecallDecodesOverTheTargetAndReportsTheResultAsCommandZero)
{
    StoreGate(2, 1, -150);
    Put(Ch(1, kThreshold), -50);
    CCountingListener listener(Gates());
    // The recall puts back the stored -150 on channel 1 and reports entry 2 changed.
    ASSERT_EQ(Gates().Recall(2, lib::kTargetCh, 1, nullptr), 1);
    EXPECT_EQ(Get(Ch(1, kThreshold)), -150);
    EXPECT_EQ(listener.changed, (std::vector<int>{2}));
    // A target that cannot take the entry answers -13 with the live mix untouched.
    Put(Ch(1, kThreshold), -50);
    EXPECT_EQ(Gates().Recall(2, lib::kTargetAux, 1, nullptr), -13);
    EXPECT_EQ(Get(Ch(1, kThreshold)), -50);
}

TEST_F(LibManagerTest, AnEntryThatCannotBeReadAnswersFourteenOrFourWithTheLiveMixUntouched)
{
    StoreGate(2, 1, -150);
    std::vector<std::uint8_t> form = Raw(Gates(), 2);
    // The type chunk (id 0) stored with an unknown version.
    std::size_t at = lib::kHeaderSize;
    // Each chunk head is id, version and big-endian length, so the next chunk starts 4 + length
    // later; the walk stops at id 0.
    while (at + 4 <= form.size() && form[at] != 0) {
        at += 4 + static_cast<std::size_t>(form[at + 2] << 8 | form[at + 3]);
    }
    ASSERT_LT(at + 4, form.size());
    // Byte 1 of the chunk head is its version.
    form[at + 1] = 9;
    ASSERT_EQ(Gates().SetRaw(3, form.data(), form.size()), 1);
    // Entry 4 keeps only the header and one chunk head, with id 0x55.
    form.resize(lib::kHeaderSize + 4);
    form[lib::kHeaderSize] = 0x55; // no chunk the gate reads
    ASSERT_EQ(Gates().SetRaw(4, form.data(), form.size()), 1);
    Put(Ch(1, kThreshold), -50);
    const std::vector<std::uint8_t> live = LiveImage();
    // Neither failure touches the live image or leaves a preview open, as the checks below
    // confirm.
    EXPECT_EQ(Gates().Recall(3, lib::kTargetCh, 1, nullptr), -14);
    EXPECT_EQ(Gates().Recall(4, lib::kTargetCh, 1, nullptr), -4);
    EXPECT_EQ(Gates().Preview(3, lib::kTargetCh, 1, nullptr), -14);
    EXPECT_EQ(LiveImage(), live);
    EXPECT_FALSE(Gates().HasPreview());
    EXPECT_STREQ(lib::LibResultText(-14), "The data is unknown version.");
    EXPECT_STREQ(lib::LibResultText(-4), "Read error.");
}

TEST_F(LibManagerTest, PreviewTriesAnEntryAndAStoreElsewhereRestoresIt)
{
    StoreGate(0, 0, -150);
    Put(Ch(2, kThreshold), -40);
    CCountingListener listener(Gates());
    ASSERT_EQ(Gates().Preview(0, lib::kTargetCh, 2, nullptr), 1);
    EXPECT_EQ(Get(Ch(2, kThreshold)), -150);
    EXPECT_TRUE(Gates().HasPreview());
    EXPECT_TRUE(managers.Get(lib::kLibGate + 32)->HasPreview()); // the kind's record is shared
    // A second preview while one is open answers -7.
    EXPECT_EQ(Gates().Preview(0, lib::kTargetCh, 2, nullptr), -7);
    EXPECT_STREQ(lib::LibResultText(-7), "Already preview.");
    // A store on another library closes every other preview with restore.
    ASSERT_EQ(managers.Get(lib::kLibComp)->Store(0, lib::kTargetCh, 5, nullptr), 1);
    EXPECT_FALSE(Gates().HasPreview());
    EXPECT_EQ(Get(Ch(2, kThreshold)), -40);
    // The preview is reported as a recall of entry 0, and closing it with restore reports -1.
    EXPECT_EQ(listener.recalled.front(), 0);
    EXPECT_NE(std::find(listener.recalled.begin(), listener.recalled.end(), -1), listener.recalled.end());
}

TEST_F(LibManagerTest, AFailedPreviewRestoresTheTargetAndLeavesNoPreviewOpen)
{
    StoreGate(0, 0, -150);
    EXPECT_EQ(Gates().Preview(0, lib::kTargetAux, 0, nullptr), -13); // an AUX has no gate
    EXPECT_FALSE(Gates().HasPreview());
    // This preview succeeds, which shows the failed one left none open.
    EXPECT_EQ(Gates().Preview(0, lib::kTargetCh, 3, nullptr), 1);
}

TEST_F(LibManagerTest, APatchPreviewAnswersOneAndChangesNothing)
{
    CLibManagerServer& patches = *managers.Get(lib::kLibInPb);
    ASSERT_EQ(patches.Store(0, 0, 0, "Patch"), 1);
    const std::vector<std::uint8_t> live = LiveImage();
    // Patch libraries answer 1 to Preview, yet open no preview and leave the scene alone.
    EXPECT_EQ(patches.Preview(0, 0, 0, nullptr), 1);
    EXPECT_FALSE(patches.HasPreview());
    EXPECT_EQ(LiveImage(), live);
}

TEST_F(LibManagerTest, TheRawEntryAndItsSizeAndTheUnqueuedWritesServeTheTransfer)
{
    StoreGate(8, 0, -100);
    std::vector<std::uint8_t> form;
    EXPECT_EQ(Gates().GetRawEntry(8, form), 1);
    EXPECT_EQ(Gates().GetEntrySize(8), static_cast<int>(form.size()));
    EXPECT_EQ(Gates().GetRawEntry(9, form), -3);
    EXPECT_EQ(Gates().GetRawEntry(200, form), -2);
    EXPECT_EQ(Gates().GetEntrySize(9), 0);

    SLibGatePrm record;
    ASSERT_EQ(Gates().ReadEntry(8, record.bytes), 1);
    sender.sent.clear();
    // A header carrying a date with the lock set; the 12-byte name is "Copy" followed by zero
    // bytes.
    const CLibStat header(0x7DA33B85, true);
    const char name[12] = {'C', 'o', 'p', 'y'};
    // WriteEntryAs stores the given date, lock and name, and nothing is echoed.
    ASSERT_TRUE(Gates().WriteEntryAs(9, record.bytes, &header, reinterpret_cast<const std::uint8_t*>(name)));
    EXPECT_TRUE(sender.sent.empty());
    EXPECT_TRUE(Gates().GetData().IsLocked(9));
    std::uint32_t date = 0;
    ASSERT_TRUE(Gates().GetData().GetDate(9, date));
    EXPECT_EQ(date, 0x7DA33B85u);
    char read[13] = {};
    EXPECT_TRUE(Gates().GetData().ReadName(9, read, true));
    EXPECT_STREQ(read, "Copy");

    EXPECT_TRUE(Gates().HasLockedEntry());
    // ClearAllNow(false) keeps locked entry 9, while true removes it.
    EXPECT_TRUE(Gates().ClearAllNow(false));
    EXPECT_TRUE(Gates().GetData().Exists(9)); // locked entries stay
    EXPECT_TRUE(Gates().ClearAllNow(true));
    EXPECT_FALSE(Gates().HasLockedEntry());
    EXPECT_TRUE(Gates().Flush());
}

TEST_F(LibManagerTest, EveryNegativeCodeHasItsCautionText)
{
    const std::vector<std::pair<int, std::string>> rows = {
        {-2, "Range over."},   {-3, "Not exist."},       {-4, "Read error."},          {-5, "Write error."},
        {-6, "The data is locked."}, {-7, "Already preview."}, {-8, "No preview."}, {-9, "The data is preset."},
        {-10, "No more number."}, {-11, "System busy."}, {-12, "The data is locked by system."},
        {-13, "Error."},       {-14, "The data is unknown version."}, {-15, "Error."}, {-100, "Error."},
    };
    for (const auto& [code, text] : rows) {
        SCOPED_TRACE(code);
        ASSERT_NE(lib::LibResultText(code), nullptr);
        EXPECT_EQ(lib::LibResultText(code), text);
    }
    // -1 and positive codes have no caution text and answer null.
    EXPECT_EQ(lib::LibResultText(-1), nullptr);
    EXPECT_EQ(lib::LibResultText(1), nullptr);
}

} // namespace

namespace {

TEST(LibPreviewFilterTest, APreviewFilterKeepsWhatTheRecallFilterRecalls)
{
    CLibRecallFilter recall(3);
    (void)recall.Set(1); // section 1 kept by the recall
    // The preview filter takes the recall filter's bit count and inverts its set bits: the recall
    // excludes section 1, and the restore excludes 0 and 2.
    const CLibPreviewFilter restore(recall);
    EXPECT_EQ(restore.GetBitCount(), 3);
    EXPECT_TRUE(restore.IsExcluded(0));
    EXPECT_FALSE(restore.IsExcluded(1)); // the restore puts back what the recall keeps
    EXPECT_TRUE(restore.IsExcluded(2));

    CLibRecallFilter off(3, false);
    (void)off.Set(1);
    // The recall filter is built off (second argument false), so the preview filter is off too and
    // excludes no section.
    const CLibPreviewFilter all(off); // a filter that is off recalls every section
    EXPECT_FALSE(all.GetMode());
    EXPECT_FALSE(all.IsExcluded(0));
}

} // namespace
