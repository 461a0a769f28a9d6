/*
 * Exercises CPath's text rules and CDiskPath's file operations. Paths built with a drive argument
 * of 0 read back with a "D:" prefix. The CPath cases need no host, while CDiskPathTest installs a
 * temporary folder as the disk host through DriveFolderFixture and checks the results on the host
 * with std::filesystem. The no-host test expects every operation to fail with one shared code.
 */
#include "console/disk/CPath.h"

#include "console/disk/CDiskFile.h"

#include "tests/console/disk/DiskTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One Normalize case: the starting path, whether its last component is a leaf, the text given to
// Normalize and the full text expected afterwards.
struct SNormalizeCase {
    const char* start;
    bool startHasLeaf;
    const char* text;
    const char* expected;
};

TEST(CPathTest, SetPathTrimsOneBackslashAtEachEnd)
{
    // The leading backslash gives way to the drive prefix and one trailing backslash is trimmed. A
    // text without a leading backslash is still rooted at the drive.
    CPath path("\\A\\B\\", false, 0);
    EXPECT_STREQ(path.GetText(), "D:\\A\\B");
    EXPECT_FALSE(path.HasLeaf());
    CPath file("A\\F.WAV", true, 0);
    EXPECT_STREQ(file.GetLeaf(), "F.WAV");
    EXPECT_STREQ(file.GetFolder(), "D:\\A");
}

TEST(CPathTest, NormalizeMovesLikeAChangeDirectory)
{
    // ".." climbs one folder and stops at the root. A leaf is dropped before the text applies, so
    // "." gives the leaf's folder and null gives the root. A text starting with a backslash
    // replaces the whole folder.
    const SNormalizeCase cases[] = {
        {"\\A", false, "..", "D:\\"},
        {"", false, "..", "D:\\"},
        {"\\A\\B", false, "..\\", "D:\\A"},
        {"\\A\\F.WAV", true, ".", "D:\\A"},
        {"\\A\\F.WAV", true, "SUB", "D:\\A\\SUB"},
        {"\\A\\F.WAV", true, nullptr, "D:\\"},
        {"\\A", false, "\\X\\Y\\", "D:\\X\\Y"},
        {"", false, "X", "D:\\X"},
        {"\\A", false, "\\", "D:\\"},
        // Components inside a longer text are not interpreted here.
        {"\\A", false, "..\\..\\x", "D:\\A\\..\\..\\x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + (c.text != nullptr ? c.text : "null"));
        CPath path(c.start, c.startHasLeaf, 0);
        EXPECT_TRUE(path.Normalize(c.text));
        EXPECT_STREQ(path.GetText(), c.expected);
        EXPECT_FALSE(path.HasLeaf());
    }
}

TEST(CPathTest, LeafAndRelativeFolders)
{
    CPath deep("\\A\\B\\F.WAV", true, 0);
    EXPECT_STREQ(deep.GetRelativeFolder(), "\\A\\B");
    EXPECT_FALSE(deep.IsRoot());

    // A leaf at the root has "\\" as its relative folder, and clearing the leaf leaves the bare
    // root.
    CPath top("F.WAV", true, 0);
    EXPECT_STREQ(top.GetRelativeFolder(), "\\");
    EXPECT_STREQ(top.GetFolder(), "D:\\");
    EXPECT_TRUE(top.SetLeaf(nullptr));
    EXPECT_STREQ(top.GetText(), "D:\\");
    EXPECT_TRUE(top.IsRoot());

    CPath folder("\\A", false, 0);
    EXPECT_EQ(folder.GetLeaf(), nullptr);
    EXPECT_TRUE(folder.SetLeaf("X.WAV"));
    // A second SetLeaf replaces the first leaf rather than appending, even when the name is
    // longer.
    EXPECT_TRUE(folder.SetLeaf("LONGER.WAV"));
    EXPECT_STREQ(folder.GetText(), "D:\\A\\LONGER.WAV");
}

TEST(CPathTest, TheFullTextHoldsAtMost1023Characters)
{
    // "D:\\A" plus a separator plus 1018 characters makes exactly 1023. With 1019 characters the
    // total is 1024, and both SetLeaf and Normalize refuse it without changing the text.
    CPath path("\\A", false, 0); // 4 characters
    const std::string exact(1023 - 5, 'x');
    CPath fits(path);
    EXPECT_TRUE(fits.SetLeaf(exact.c_str()));
    EXPECT_EQ(std::string(fits.GetText()).size(), 1023u);

    const std::string over(1023 - 4, 'x');
    CPath refused(path);
    EXPECT_FALSE(refused.SetLeaf(over.c_str()));
    EXPECT_STREQ(refused.GetText(), "D:\\A");
    EXPECT_FALSE(refused.Normalize(over.c_str()));
    EXPECT_STREQ(refused.GetText(), "D:\\A");
    EXPECT_TRUE(refused.Normalize(exact.c_str()));

    CPath reset(path);
    // A refused SetPath does not keep the old text; the path falls back to the root.
    EXPECT_FALSE(reset.SetPath(std::string(1023, 'y').c_str(), false, 0));
    EXPECT_STREQ(reset.GetText(), "D:\\");
}

class CDiskPathTest : public test::DriveFolderFixture {};

TEST_F(CDiskPathTest, ACaseOnlyRenamePassesThroughATemporaryName)
{
    WriteHostFile("song.wav", "x");
    // The temporary name is the new name with a trailing '~'; after the rename neither it nor the
    // old name remains.
    CDiskPath path("song.wav", true, 0);
    EXPECT_EQ(path.Rename("SONG.WAV"), 0);
    EXPECT_TRUE(std::filesystem::exists(m_drive / "SONG.WAV"));
    EXPECT_FALSE(std::filesystem::exists(m_drive / "song.wav"));
    EXPECT_FALSE(std::filesystem::exists(m_drive / "SONG.WAV~"));

    // The temporary name is taken: the rename stops there, nothing moved.
    WriteHostFile("A.WAV~", "t");
    WriteHostFile("a.wav", "a");
    CDiskPath taken("a.wav", true, 0);
    EXPECT_EQ(taken.Rename("A.WAV"), kFsAlreadyExists);
    EXPECT_EQ(ReadHostFile("a.wav"), "a");

    // The new name is taken by another file: the file keeps its old name.
    std::filesystem::remove(m_drive / "A.WAV~");
    // a.wav and A.WAV are separate host files here. With the temporary name free but the new name
    // taken, the rename is refused and no temporary file is left behind.
    WriteHostFile("A.WAV", "other");
    EXPECT_EQ(taken.Rename("A.WAV"), kFsAlreadyExists);
    EXPECT_EQ(ReadHostFile("a.wav"), "a");
    EXPECT_EQ(ReadHostFile("A.WAV"), "other");
    EXPECT_FALSE(std::filesystem::exists(m_drive / "A.WAV~"));
}

TEST_F(CDiskPathTest, RenameAndCopyNeverReplace)
{
    WriteHostFile("A/ONE.WAV", "one");
    WriteHostFile("A/TWO.WAV", "two");
    CDiskPath one("\\A\\ONE.WAV", true, 0);
    EXPECT_EQ(one.Rename("TWO.WAV"), kFsAlreadyExists);
    EXPECT_EQ(ReadHostFile("A/TWO.WAV"), "two");

    // CopyFrom puts the source's leaf into the target folder. Copying again is refused, and the
    // folder still holds a single entry.
    CDiskPath target("\\B", false, 0);
    EXPECT_EQ(target.MakeFolder("\\B", false), 0);
    EXPECT_EQ(target.CopyFrom(one), 0);
    EXPECT_EQ(ReadHostFile("B/ONE.WAV"), "one");
    EXPECT_EQ(target.CopyFrom(one), kFsAlreadyExists);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_drive / "B"), {}), 1);
}

TEST_F(CDiskPathTest, FailuresCarryTheirCause)
{
    // Each failure has its own code: a missing file, a path climbing above the drive root, a
    // folder that still holds a file, and a folder that already exists.
    CDiskPath missing("\\NONE.WAV", true, 0);
    EXPECT_EQ(missing.Remove(), -5014);
    EXPECT_FALSE(missing.FileExists());
    // One folder followed by two ".." steps ends one level above the root.
    CDiskPath escape("\\OXA\\..\\..\\x", true, 0);
    EXPECT_EQ(escape.Remove(), -5005);
    std::filesystem::create_directories(m_drive / "FULL");
    WriteHostFile("FULL/F", "f");
    CDiskPath full("\\FULL", true, 0);
    EXPECT_EQ(full.Remove(), -5020);
    CDiskPath made("\\FULL", false, 0);
    EXPECT_EQ(made.MakeFolder("\\FULL", false), -5009);
}

TEST_F(CDiskPathTest, MakeFolderWithParentsMakesEveryMissingFolder)
{
    CDiskPath path(0);
    EXPECT_EQ(path.MakeFolder("\\X\\Y\\Z", true), 0);
    EXPECT_TRUE(std::filesystem::is_directory(m_drive / "X/Y/Z"));
    // A second call whose parents already exist still succeeds.
    CDiskPath sibling(0);
    EXPECT_EQ(sibling.MakeFolder("\\X\\Y\\W", true), 0);
    EXPECT_TRUE(std::filesystem::is_directory(m_drive / "X/Y/W"));
}

// No fixture runs here, so no disk host is installed.
TEST(CDiskPathNoHostTest, WithoutAHostEveryCallFails)
{
    CDiskPath path("\\A\\F.WAV", true, 0);
    EXPECT_EQ(path.Remove(), -5001);
    EXPECT_EQ(path.MakeFolder("\\A", true), -5001);
    SDiskFindRecord record;
    EXPECT_EQ(path.GetStatus(record), -5001);
    EXPECT_FALSE(path.FileExists());
}

} // namespace
