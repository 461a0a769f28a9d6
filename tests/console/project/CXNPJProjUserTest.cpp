/*
 * Tests the loading of a project's user block, which follows the mix and system sections. The
 * fixture saves a default project, then rebuilds a file from an info chunk naming the creator, the
 * saved "MIX " and "SYS " tops and the given block, and loads it into one host. The decoded
 * current user lands in host.live->user and in one byte of the console's common record. The tests
 * check that decoding, when a missing current user stops the block from being taken, that a
 * missing block leaves the user as it was, that the password scramble undoes itself, and that a
 * save never writes the block.
 */
#include "console/project/CXNPJProjUserPrm.h"
#include "tests/console/project/ProjectTestHost.h"
#include "tests/console/project/ProjectTestUsers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using test::Bytes;

using test::Block;

class CXNPJProjUserTest : public ::testing::Test {
protected:
    // A saved project with a user block behind its sections, loaded.
    std::int32_t LoadWith(const Bytes& block, const std::string& creator = "KQ-52")
    {
        // The saved tops stay the same in every test, so only the block and the creator change
        // from one load to the next.
        const Bytes saved = test::ProjectHost().Save();
        const Bytes file =
            test::Project({test::Info(creator), test::Top(saved, "MIX "), test::Top(saved, "SYS "), block});
        // Every load goes into the same host, so state set before the call, such as user[0] = 'Z',
        // shows whether the block was taken.
        return host.Load(file);
    }
    // Reads a signed 16-bit word from the live user record at the given byte offset; a result of
    // -1 means the word's bytes were 0xFF 0xFF.
    std::int16_t Word(int at) const { return test::UserWord(*host.live, at); }

    test::ProjectHost host;
};

TEST_F(CXNPJProjUserTest, TheCurrentUserIsDecoded)
{
    ASSERT_EQ(LoadWith(Block()), 0);
    const std::uint8_t* user = host.live->user;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(user), 8), "JOE     ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(user + 8), 8), "secret12");
    EXPECT_EQ(user[16], 1);
    std::uint32_t value = 0;
    std::memcpy(&value, user + 20, 4);
    EXPECT_EQ(value, 0x01020304u);
    EXPECT_EQ(Word(126), 37) << "fader (3, 2)";
    EXPECT_EQ(Word(128), -1) << "fader (3, 8)";
    EXPECT_EQ((std::array<std::uint8_t, 2>{user[190], user[191]}), (std::array<std::uint8_t, 2>{4, 4}));
    EXPECT_EQ(Word(192), 6);
    EXPECT_EQ((std::array<std::uint8_t, 2>{user[194], user[195]}), (std::array<std::uint8_t, 2>{3, 0}));
    EXPECT_EQ(Word(196), 14);
    EXPECT_EQ(user[112], 1) << "OTH bytes 5 and 6";
    EXPECT_EQ(user[107], 1) << "MGRP 00 00 01 00";
    EXPECT_EQ(user[108], 0) << "DCA all clear";
    EXPECT_EQ(user[59], 0) << "AUX categories";
    EXPECT_EQ(user[24], 1) << "a table the file leaves out";
    EXPECT_EQ(user[81], 0) << "PRM/CH byte 7";
    EXPECT_EQ(user[78], 0) << "PRM/CH byte 8";
    EXPECT_EQ(user[77], 1);
    EXPECT_EQ(host.live->console[project::kUserCommonOffset], 2) << "the common record's byte 1";
}

TEST_F(CXNPJProjUserTest, ALongPasswordTakesItsFirstEightBytes)
{
    // The block's password here is longer than the record's eight bytes: only the first eight
    // land, and byte 16 is still set.
    ASSERT_EQ(LoadWith(Block(true, 11)), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(host.live->user + 8), 8), "secret12");
    EXPECT_EQ(host.live->user[16], 1) << "the flag behind the longer password";
}

TEST_F(CXNPJProjUserTest, WithoutCurrentUserTheRecordIsTheDefault)
{
    // Another model's file: its missing account is forgiven.
    ASSERT_EQ(LoadWith(Block(false), "KQ-64"), 0);
    // The default record's name is "USER" padded with spaces to eight bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(host.live->user), 8), "USER    ");
}

TEST_F(CXNPJProjUserTest, AKQ52FileWithoutCurrentUserKeepsTheUser)
{
    // The console's own file must hold the account: without it the block is
    // not taken, and the logged-in user stays as it was.
    host.live->user[0] = 'Z';
    // The common byte is taken before the load, so the test shows the load left it unchanged.
    const std::uint8_t common = host.live->console[project::kUserCommonOffset];
    ASSERT_EQ(LoadWith(Block(false)), 0);
    EXPECT_EQ(host.live->user[0], 'Z');
    EXPECT_EQ(host.live->console[project::kUserCommonOffset], common);
}

TEST_F(CXNPJProjUserTest, AFileWithoutBlockLeavesTheUser)
{
    host.live->user[0] = 'Z';
    // Without the block, both the console creator and the longer creator name leave the user as it
    // was, and the load still returns 0.
    for (const char* creator : {"KQ-52", "KQ-52JTX"}) {
        ASSERT_EQ(LoadWith(Bytes{}, creator), 0);
        EXPECT_EQ(host.live->user[0], 'Z');
    }
}

TEST(CXNPJProjUserScrambleTest, TheScrambleUndoesItselfByteByByte)
{
    Bytes bytes = {0, 1, 0x80, 0xFF, 'a', 'b', 'c', 'd'};
    const Bytes plain = bytes;
    project::ScramblePassword(bytes);
    EXPECT_NE(bytes, plain);
    // Scrambling the first three scrambled bytes on their own gives back the first three plain
    // bytes, so each byte's result does not depend on the buffer's length.
    Bytes head(bytes.begin(), bytes.begin() + 3);
    project::ScramblePassword(head);
    EXPECT_EQ(head, Bytes(plain.begin(), plain.begin() + 3)) << "any length reads the bytes it holds";
    project::ScramblePassword(bytes);
    EXPECT_EQ(bytes, plain);
}

TEST(CXNPJProjUserWriteTest, NoFileOfThisProgramHoldsIt)
{
    test::ProjectHost host;
    host.live->user[0] = 'Q';
    // Searches a fresh save from byte 14 to its end for a "USER" tag, finding none even after the
    // live user record was changed.
    EXPECT_FALSE(test::Find(host.Save(), 14, host.Save().size(), "USER").has_value());
}

} // namespace
