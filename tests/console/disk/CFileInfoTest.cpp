/*
 * Tests file entries and the containers and scans built on them. CFileInfoContainer keeps entries
 * in a linked list with name and number indexes, and its name-sorted variant orders by name
 * ignoring case. CDiskScan walks a folder through the disk host and hands each record to OnEntry,
 * which can stop the walk. CDiskScanUniqueName picks the first free numbered name in a folder. The
 * CFileInfo cases cover entry kinds, the name length limit and filling an entry from a file in a
 * folder.
 */
#include "console/disk/CDiskDir.h"
#include "console/disk/CDiskFile.h"
#include "console/disk/CFileInfo.h"

#include "tests/console/disk/DiskTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a heap entry with a name and a number, ready to hand to a container's Add.
std::unique_ptr<CFileInfo> Entry(const char* name, std::int32_t number)
{
    auto entry = std::make_unique<CFileInfo>();
    entry->SetName(name);
    entry->SetNumber(number);
    return entry;
}

// Walks the list from GetHead along GetNext, so the names come out in list order.
std::vector<std::string> Names(const CFileInfoContainer& list)
{
    std::vector<std::string> names;
    for (CFileInfo* it = list.GetHead(); it != nullptr; it = it->GetNext()) {
        names.push_back(it->GetName());
    }
    return names;
}

// Records every entry it is handed; stops at a given name.
class CRecordingScan : public CDiskScan {
public:
    using CDiskScan::CDiskScan;
    std::vector<std::string> seen;
    std::string stopAt;

protected:
    bool OnEntry(const SDiskFindRecord& record, std::int32_t index) override
    {
        // The index passed in must equal the number of entries seen so far, so every record is
        // numbered from 0 without gaps.
        EXPECT_EQ(index, static_cast<std::int32_t>(seen.size()));
        seen.push_back(record.name);
        // Returning false at stopAt stops the scan after that record has been recorded.
        return record.name != stopAt;
    }
};

TEST(CFileInfoContainerTest, TheNameOrderIgnoresCaseAndKeepsArrivalOrder)
{
    CFileInfoContainerNameSort list(100, 100);
    list.Add(Entry("b.wav", 0));
    list.Add(Entry("A.WAV", 1));
    list.Add(Entry("a.wav", 2));
    // A.WAV and a.wav compare equal ignoring case and keep the order in which they were added;
    // both sort before b.wav.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A.WAV", "a.wav", "b.wav"}));
    // The renamed entry moves to its new place and keeps its number, 1.
    EXPECT_TRUE(list.Rename("A.WAV", "c.wav"));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a.wav", "b.wav", "c.wav"}));
    EXPECT_EQ(list.FindByName("c.wav")->GetNumber(), 1);
    EXPECT_EQ(list.FindByName("A.WAV"), nullptr);
    EXPECT_EQ(list.GetAt(2)->GetName(), "c.wav");
    EXPECT_EQ(list.GetAt(0)->GetName(), "a.wav");
    // GetAt past the last entry answers nullptr.
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(list.GetTail()->GetName(), "c.wav");
}

TEST(CFileInfoContainerTest, AnIndexKeepsTheFirstEntryOfAKey)
{
    CFileInfoContainer list(10, 10);
    list.Add(Entry("SAME", 1));
    // Duplicate names are both kept in the list, but the name index answers the first one added,
    // number 1.
    list.Add(Entry("SAME", 2));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.FindByName("SAME")->GetNumber(), 1);
    // Remove unlinks the entry and hands ownership back; nullptr in gives nullptr out.
    std::unique_ptr<CFileInfo> first = list.Remove(list.FindByName("SAME"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetHead(), list.GetTail());
    EXPECT_EQ(list.Remove(nullptr), nullptr);
    EXPECT_FALSE(list.Rename("NONE", "X"));
}

TEST(CFileInfoContainerTest, FindByNumberWritesThePositionBack)
{
    CFileInfoContainer one(10, 10);
    one.Add(Entry("A", 7));
    std::int32_t position = 0;
    // The position pointer receives the list index of the found entry.
    EXPECT_EQ(one.FindByNumber(7, &position), one.GetHead());
    EXPECT_EQ(position, 0);

    CFileInfoContainer list(10, 10);
    for (std::int32_t i = 0; i < 5; ++i) {
        list.Add(Entry(std::to_string(i).c_str(), 10 + i));
    }
    // Whether the search position starts at 0 or past the target at 4, the entry numbered 13 is
    // found at index 3.
    for (std::int32_t start : {0, 4}) {
        position = start;
        ASSERT_NE(list.FindByNumber(13, &position), nullptr);
        EXPECT_EQ(position, 3);
    }
    EXPECT_EQ(list.FindByNumber(99, &position), nullptr);
    EXPECT_EQ(list.FindByNumber(11)->GetName(), "1");
}

TEST(CFileInfoContainerTest, BucketsTakeTheAbsoluteRemainder)
{
    CObjHashChain<std::int32_t> numbers(100);
    // Buckets use the absolute value of the remainder, so 250 and -250 both land in bucket 50 of
    // 100.
    EXPECT_EQ(numbers.BucketOf(250), 50u);
    EXPECT_EQ(numbers.BucketOf(-250), 50u);
    CObjHashChain<std::string> names(100);
    // String keys add their bytes as signed chars, so the one byte gives -1, whose absolute
    // remainder is 1.
    EXPECT_EQ(names.BucketOf("\xff"), 1u); // a signed byte: -1
    // 65 + 66 = 131, and 131 % 100 = 31.
    EXPECT_EQ(names.BucketOf("AB"), (65u + 66u) % 100u);
}

TEST(CFileInfoTest, KindsOfEntries)
{
    CFileInfo parent;
    // The fields are name, size, attributes and date, in that order; ".." with the folder
    // attribute is shown with the parent-folder icon.
    SDiskFindRecord folder{"..", 0, kDiskAttrFolder, 0};
    EXPECT_TRUE(parent.SetFromRecord(CPath(0), folder, 1));
    EXPECT_EQ(parent.GetEntryIcon(), CFileInfo::EIcon::kParentFolder);
    EXPECT_FALSE(parent.IsPlainFile());
    CFileInfo file;
    EXPECT_TRUE(file.SetFromRecord(CPath(0), SDiskFindRecord{"F.WAV", 9, 0, 0}, 2));
    EXPECT_TRUE(file.IsPlainFile());
    EXPECT_EQ(file.GetEntryIcon(), CFileInfo::EIcon::kNone);
    EXPECT_EQ(file.GetSize(), 9u);
    file.SetName(std::string(2000, 'n').c_str());
    // SetName caps a 2000-character name at 1024 characters.
    EXPECT_EQ(file.GetName().size(), 1024u);
}

TEST(CDiskScanNoHostTest, WithoutASearchTheScanFailsBeforeAnyEntry)
{
    CRecordingScan scan(CPath("\\OXA", false, 0));
    // With no host the search cannot start, so the scan fails with kFsInvalidParameter before
    // calling OnEntry.
    EXPECT_EQ(scan.Scan(), kFsInvalidParameter);
    EXPECT_TRUE(scan.seen.empty());
    CFileInfo info;
    EXPECT_FALSE(info.SetFromFolder(CPath(0), "X", 0));
}

class CDiskScanTest : public test::DriveFolderFixture {};

TEST_F(CDiskScanTest, AScanVisitsStopsOrIsCancelled)
{
    WriteHostFile("S/B.WAV", "b");
    WriteHostFile("S/A.WAV", "a");
    CRecordingScan all(CPath("\\S", false, 0));
    EXPECT_EQ(all.Scan(), CDiskScan::kScanComplete);
    // A sub-folder scan also hands over "." and "..", so the two files are records 2 and 3.
    EXPECT_EQ(all.seen, (std::vector<std::string>{".", "..", "A.WAV", "B.WAV"}));

    CRecordingScan stop(CPath("\\S", false, 0));
    stop.stopAt = "A.WAV";
    EXPECT_EQ(stop.Scan(), CDiskScan::kScanStopped);
    // The scan stops at A.WAV after three records, so B.WAV is never seen.
    EXPECT_EQ(stop.seen.size(), 3u);

    CRecordingScan cancelled(CPath("\\S", false, 0));
    const std::uint8_t cancel = 1;
    // A nonzero cancel flag aborts the scan before the first record.
    cancelled.Attach(nullptr, &cancel);
    EXPECT_EQ(cancelled.Scan(), CDiskScan::kScanAborted);
    EXPECT_TRUE(cancelled.seen.empty());

    CRecordingScan root(CPath(0));
    EXPECT_EQ(root.Scan(), CDiskScan::kScanComplete);
    // The root scan has no "." or ".." records, only the folder S.
    EXPECT_EQ(root.seen, (std::vector<std::string>{"S"}));
    CRecordingScan missing(CPath("\\NONE", false, 0));
    EXPECT_EQ(missing.Scan(), kFsInvalidParameter);
}

TEST_F(CDiskScanTest, AnEmptyRootIsReadable)
{
    CRecordingScan root(CPath(0));
    EXPECT_EQ(root.Scan(), CDiskScan::kScanComplete);
    EXPECT_TRUE(root.seen.empty());
}

TEST_F(CDiskScanTest, TheUniqueNameFollowsTheTakenNumbers)
{
    CPath folder("\\OXA\\KQ-52\\PROJ", false, 0);
    CDiskScanUniqueName first(folder, "PROJ", "Q5PJ", 0);
    // With no numbered files present the first name is PROJ00.Q5PJ, and the scan creates the
    // missing folder.
    EXPECT_EQ(first.Find(), 0);
    EXPECT_STREQ(first.GetLeaf(), "PROJ00.Q5PJ");
    EXPECT_TRUE(std::filesystem::is_directory(m_drive / "OXA/KQ-52/PROJ"));
    for (int i = 0; i <= 99; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "OXA/KQ-52/PROJ/PROJ%02d.Q5PJ", i);
        WriteHostFile(name, "p");
    }
    CDiskScanUniqueName full(folder, "PROJ", "Q5PJ", 0);
    EXPECT_EQ(full.Find(), 0);
    // When 00 to 99 are all taken, the number grows to three digits: PROJ100.
    EXPECT_STREQ(full.GetLeaf(), "PROJ100.Q5PJ");
    CDiskScanUniqueName bare(folder, "PROJ", nullptr, 5);
    EXPECT_EQ(bare.Find(), 0);
    // Without an extension the leaf is the bare name, here starting from number 5, which is free.
    EXPECT_STREQ(bare.GetLeaf(), "PROJ05");
}

TEST_F(CDiskScanTest, AnEntryIsFilledFromItsFolder)
{
    WriteHostFile("S/A.WAV", "12345");
    CFileInfo info;
    EXPECT_TRUE(info.SetFromFolder(CPath("\\S", false, 0), "A.WAV", 4));
    EXPECT_EQ(info.GetSize(), 5u);
    EXPECT_EQ(info.GetNumber(), 4);
    // Filling an entry from its folder also sets its date, which is nonzero for a real file; a
    // missing name fails.
    EXPECT_NE(info.GetDate(), 0u);
    EXPECT_FALSE(info.SetFromFolder(CPath("\\S", false, 0), "NONE", 4));
}

} // namespace
