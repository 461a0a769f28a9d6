#include "platform/PreferenceFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class PreferenceFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kq-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_path = (m_folder / "sub" / "preferences.ini").string();
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    void WriteFile(const std::string& text)
    {
        fs::create_directories(fs::path(m_path).parent_path());
        std::ofstream(m_path) << text;
    }
    std::string ReadFile() const
    {
        std::ifstream in(m_path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path m_folder;
    std::string m_path;
};

TEST_F(PreferenceFileTest, MissingFileLoadsEmptyAndWritesNothing)
{
    platform::PreferenceFile file(m_path);
    EXPECT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Missing);
    EXPECT_TRUE(file.IsEmpty());
    EXPECT_FALSE(file.GetString("Level Meter"));
    EXPECT_FALSE(fs::exists(m_path));
}

TEST_F(PreferenceFileTest, ValuesRoundTripThroughTheFileWithExactKeys)
{
    {
        platform::PreferenceFile file(m_path);
        file.SetString("Confrim Store", "on");
        file.SetString("System Delay Unit", "Frame 29.97fps");
        file.SetInt("Synchronize Transfer", -3);
        ASSERT_TRUE(file.Save());
    }
    const std::string text = ReadFile();
    EXPECT_NE(text.find("[Preferences]"), std::string::npos);
    EXPECT_NE(text.find("Confrim Store=on"), std::string::npos);
    EXPECT_NE(text.find("Synchronize Transfer=-3"), std::string::npos);

    platform::PreferenceFile again(m_path);
    ASSERT_EQ(again.Load(), platform::PreferenceFile::LoadResult::Loaded);
    EXPECT_EQ(again.GetString("Confrim Store"), "on");
    EXPECT_EQ(again.GetString("System Delay Unit"), "Frame 29.97fps");
    EXPECT_EQ(again.GetInt("Synchronize Transfer"), -3);
}

TEST_F(PreferenceFileTest, AValueIsReadOnlyAsItsOwnType)
{
    WriteFile("[Preferences]\nLevel Meter=12\nHome Screen=Meter\nBig=99999999999\nEmpty=\n");
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
    EXPECT_FALSE(file.GetString("Level Meter"));
    EXPECT_EQ(file.GetInt("Level Meter"), 12);
    EXPECT_FALSE(file.GetInt("Home Screen"));
    // Out of the 32-bit range: not a number we can take, so a text.
    EXPECT_FALSE(file.GetInt("Big"));
    EXPECT_EQ(file.GetString("Empty"), "");
    EXPECT_FALSE(file.GetInt("Empty"));
}

TEST_F(PreferenceFileTest, DamagedFileLoadsEmptyAndIsKeptUntilSaved)
{
    const std::string damaged = "this is not [a key file\n\x01\x02";
    WriteFile(damaged);
    platform::PreferenceFile file(m_path);
    EXPECT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Damaged);
    EXPECT_TRUE(file.IsEmpty());
    EXPECT_EQ(ReadFile(), damaged);
}

TEST_F(PreferenceFileTest, SaveReplacesTheFileWithoutLeavingTemporaries)
{
    WriteFile("[Preferences]\nOld=1\n");
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
    file.Remove("Old");
    file.SetString("New", "x");
    ASSERT_TRUE(file.Save());
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(fs::path(m_path).parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
    const std::string text = ReadFile();
    EXPECT_EQ(text.find("Old"), std::string::npos);
    EXPECT_NE(text.find("New=x"), std::string::npos);
}

TEST_F(PreferenceFileTest, SaveIntoAnUnwritablePlaceFailsAndSaysWhy)
{
    WriteFile("");
    // A regular file stands where the folder would have to be.
    platform::PreferenceFile file((fs::path(m_path) / "inner.ini").string());
    file.SetString("Key", "v");
    std::string error;
    EXPECT_FALSE(file.Save(&error));
    EXPECT_FALSE(error.empty());
}

TEST_F(PreferenceFileTest, KeysTheSyntaxCannotHoldAreIgnored)
{
    platform::PreferenceFile file(m_path);
    file.SetString("a=b", "x");
    file.SetString("[x]", "y");
    file.SetInt("", 1);
    EXPECT_TRUE(file.IsEmpty());
}

TEST(PreferenceFilePathTest, DefaultPathFollowsXdgConfigHome)
{
    // GLib reads the variable once per process, so only the shape is checked.
    const std::string path = platform::PreferenceFile::DefaultPath();
    EXPECT_NE(path.find("/kq52-editor/preferences.ini"), std::string::npos);
}

} // namespace
