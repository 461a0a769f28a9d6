// The scene, library and user records as both of their descriptions give
// them: record sizes and file codes from the section records' side, image
// bytes and parameter elements from the converters' side, run over the one
// implementation.

#include "console/hmi/CHMIGeometry.h"
#include "console/project/XNPJLibKinds.h"
#include "tests/console/project/ProjectTestHost.h"
#include "tests/console/project/ProjectTestUsers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using test::Bytes;
using test::Path;
using test::SFound;

// Copies n bytes of file starting at offset at into a new buffer; the range is not checked, so at
// + n must stay within the file.
Bytes Slice(const Bytes& file, std::size_t at, std::size_t n)
{
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// Searches for tag from skip bytes past the parent's children offset up to the parent's end. A
// miss records a non-fatal failure naming the tag and returns the parent itself, so the lookups
// that follow still run on some chunk.
SFound Child(const Bytes& file, const SFound& parent, std::size_t skip, const std::string& tag)
{
    const auto found = test::Find(file, parent.Children(skip), parent.End(), tag);
    EXPECT_TRUE(found.has_value()) << tag;
    return found.value_or(parent);
}

// The first entry of a pack.
SFound FirstEntry(const Bytes& file, const SFound& pack) { return Child(file, pack, 4, "LIB "); }

// Each test starts from a host filled with the show, so every Save gives the full set of packs and
// entries.
class SceneLibRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { test::FillShow(host); }
    test::ProjectHost host;
};

TEST_F(SceneLibRecordsTest, RecordSizes)
{
    const Bytes file = host.Save();
    // The first scene entry sits four bytes into the "SCN "/"DATA" pack, past the bytes FirstEntry
    // skips.
    const SFound scene = FirstEntry(file, Path(file, {{"SCN ", 0}, {"DATA", 0}}));
    // An entry's children begin two bytes into its payload, hence skip 2 here and for the entry's
    // other children below.
    const SFound recall = Child(file, scene, 2, "RCL ");
    // Found sizes count only the payload, so adding the 8-byte tag and size header gives the whole
    // record length the section records give.
    EXPECT_EQ(recall.size + 8, 204u);
    const struct {
        const char* tag;
        std::uint32_t whole;
    } children[] = {{"FLT ", 27}, {"FADE", 14}, {"KP9 ", 12}, {"SECT", 130}, {"STAT", 11}};
    for (const auto& c : children) {
        SCOPED_TRACE(c.tag);
        // Children of "RCL " start at its children offset with no skip.
        EXPECT_EQ(Child(file, recall, 0, c.tag).size + 8, c.whole);
    }
    EXPECT_EQ(Child(file, scene, 2, "NAME").size + 8, 27u) << "16 characters";
    EXPECT_EQ(Child(file, scene, 2, "INFO").size + 8, 18u);

    // A KP-9 pack of one entry (the show holds two).
    host.libraries.Of(24).entries[49].reset();
    const Bytes one = host.Save();
    const SFound pack = Path(one, {{"LIB ", 0}, {"KP9 ", 0}});
    EXPECT_EQ(pack.size + 8, 2139u);
    // These are the four bytes in front of the pack's entries, the ones FirstEntry skips.
    EXPECT_EQ(Slice(one, pack.Children(), 4), (Bytes{0, 0x32, 0, 1}));
    const SFound entry = FirstEntry(one, pack);
    EXPECT_EQ(entry.size + 8, 2125u);
    EXPECT_EQ(Child(one, entry, 2, "NAME").size + 8, 23u);
    EXPECT_EQ(Child(one, entry, 2, "INFO").size + 8, 18u);
    EXPECT_EQ(Child(one, entry, 2, "KP9 ").size + 8, 2072u);
}

TEST_F(SceneLibRecordsTest, AnyLockByteReadsLockedAndIsWrittenBackOne)
{
    Bytes file = host.Save();
    const SFound entry = FirstEntry(file, Path(file, {{"LIB ", 0}, {"GATE", 0}}));
    // Byte 4 of the first GATE entry's "INFO" payload is the lock byte. 0x80 is nonzero but not 1,
    // so the load must read any nonzero byte as locked and the save must write it back as 1.
    file[Child(file, entry, 2, "INFO").Children() + 4] = 0x80;
    test::ProjectHost other;
    // ASSERT because the checks below read library 10 of a host that must have loaded.
    ASSERT_EQ(other.Load(file), 0);
    // The first GATE entry in the file is entry 1 of library 10.
    EXPECT_TRUE(other.libraries.Of(10).entries[1]->locked);
    const Bytes again = other.Save();
    const SFound back = FirstEntry(again, Path(again, {{"LIB ", 0}, {"GATE", 0}}));
    EXPECT_EQ(again[Child(again, back, 2, "INFO").Children() + 4], 1);
}

TEST_F(SceneLibRecordsTest, ASceneWithoutItsRecallSectionsOrStatusLoads)
{
    // A console's own file: "SECT" accepts no version and "STAT" forgives itself.
    for (const char* tag : {"SECT", "STAT"}) {
        SCOPED_TRACE(tag);
        Bytes file = host.Save();
        const SFound entry = FirstEntry(file, Path(file, {{"SCN ", 0}, {"DATA", 0}}));
        const SFound part = Child(file, Child(file, entry, 2, "RCL "), 0, tag);
        // Overwriting the four tag bytes with "XXXX" hides the chunk from every tag search while
        // keeping all sizes intact.
        std::copy_n("XXXX", 4, file.begin() + static_cast<std::ptrdiff_t>(part.at));
        // The file holds only a KQ-52 information chunk and the saved "SCN " top chunk, so it
        // reads as a console's own file.
        const Bytes console = test::Project({test::Info("KQ-52"), test::Top(file, "SCN ")});
        test::ProjectHost other;
        test::ReadStream stream(console);
        // The reader is driven directly rather than through host.Load so that its failed-section
        // map can be inspected.
        project::CDataReadProj reader(*stream, other);
        ASSERT_EQ(reader.Execute(), 0);
        EXPECT_FALSE(reader.GetFailedMap().Test(project::kSectionScenes));
        // Both scenes of the show still reach library 0.
        EXPECT_EQ(other.libraries.Of(0).Stored(), 2);
    }
}

TEST_F(SceneLibRecordsTest, AConsoleSceneWithoutItsFadeFailsTheScenePack)
{
    Bytes file = host.Save();
    const SFound entry = FirstEntry(file, Path(file, {{"SCN ", 0}, {"DATA", 0}}));
    const SFound fade = Child(file, Child(file, entry, 2, "RCL "), 0, "FADE");
    std::copy_n("XXXX", 4, file.begin() + static_cast<std::ptrdiff_t>(fade.at));
    const Bytes console = test::Project({test::Info("KQ-52"), test::Top(file, "SCN ")});
    test::ProjectHost other;
    // A scene put in slot 7 before reading shows whether a failed pack leaves the existing scene
    // memory alone.
    other.libraries.Of(0).Put(7, "Kept", 1, false, test::LiveRecord(other, project::SceneLibKind()));
    test::ReadStream stream(console);
    project::CDataReadProj reader(*stream, other);
    ASSERT_EQ(reader.Execute(), 0);
    EXPECT_TRUE(reader.GetFailedMap().Test(project::kSectionScenes));
    EXPECT_TRUE(other.libraries.Of(0).Exists(7)) << "the scene memory stays as it was";
}

// ---- user records --------------------------------------------------------------

class UserRecordsTest : public ::testing::Test {
protected:
    // A console file whose current user holds the given section in place of its own.
    std::int32_t Load(const std::string& tag, const Bytes& section)
    {
        // The "USER" block has a "COM " chunk of {0, 1} and a current user "CUR " built from the
        // default user with one chunk swapped.
        const Bytes user = test::User();
        const Bytes block = test::Section(
            "USER", test::Cat({test::Section("COM ", {0, 1}), test::Section("CUR ", Replace(user, tag, section))}));
        // The "SYS " top chunk comes from a freshly saved default host, so only the user block
        // differs between the loads.
        const Bytes saved = test::ProjectHost().Save();
        // The returned value is the load status, which each test asserts is 0.
        return host.Load(test::Project({test::Info("KQ-64"), test::Top(saved, "SYS "), block}));
    }

    // The user with the first chunk of that tag (searched depth first) replaced.
    static Bytes Replace(const Bytes& user, const std::string& tag, const Bytes& section)
    {
        // A byte-by-byte scan finds the earliest offset where the four tag bytes occur, which for
        // nested chunks is the first such chunk in depth-first order.
        for (std::size_t at = 0; at + 8 <= user.size(); ++at) {
            if (std::string(
                    user.begin() + static_cast<std::ptrdiff_t>(at), user.begin() + static_cast<std::ptrdiff_t>(at + 4))
                != tag) {
                continue;
            }
            // The chunk's payload size is the big-endian word after its tag, so the old chunk
            // spans at to at + 8 + size.
            const std::uint32_t size = test::LoadBE32(user, at + 4);
            Bytes out(user.begin(), user.begin() + static_cast<std::ptrdiff_t>(at));
            out.insert(out.end(), section.begin(), section.end());
            out.insert(out.end(), user.begin() + static_cast<std::ptrdiff_t>(at + 8 + size), user.end());
            // The enclosing sizes grow by the difference.
            const auto delta = static_cast<std::int64_t>(section.size()) - static_cast<std::int64_t>(size + 8);
            return Resize(out, at, delta);
        }
        // No chunk with the tag: the test fails without stopping and the user comes back
        // unchanged.
        ADD_FAILURE() << tag;
        return user;
    }

    // Every chunk whose payload holds the place grows by delta (a walk from the top).
    static Bytes Resize(Bytes bytes, std::size_t place, std::int64_t delta)
    {
        // The walk starts at offset 0, so bytes must begin with the outermost chunk.
        std::size_t at = 0;
        std::size_t end = bytes.size();
        // The walk stops on reaching place itself, so the replaced chunk's own size is left as the
        // new section gives it.
        while (at + 8 <= end && at < place) {
            const std::uint32_t size = test::LoadBE32(bytes, at + 4);
            const std::size_t chunkEnd = at + 8 + size;
            // A chunk encloses place only if place lies past its 8-byte header and two leading
            // payload bytes and before its end. Sizes read here are still the old ones, which is
            // enough because place is the start of the replaced chunk.
            if (place >= at + 10 && place < chunkEnd) {
                // The new size is cut to 32 bits; a chunk of payload 100 with delta -6 gets 94.
                const Bytes grown = test::U32(static_cast<std::uint32_t>(size + delta));
                std::copy(grown.begin(), grown.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
                // Narrowing end to this chunk keeps the search that follows inside it.
                end = chunkEnd;
                at += 10;
                // Records in front of children: skip to the first child that holds the place.
                while (at + 8 <= end) {
                    const std::size_t next = at + 8 + test::LoadBE32(bytes, at + 4);
                    // Stop on the sibling that holds place, or on one whose claimed end runs past
                    // the parent.
                    if (place < next || next > end) {
                        break;
                    }
                    at = next;
                }
                continue;
            }
            // A chunk ending before place is passed over whole.
            at = chunkEnd;
        }
        return bytes;
    }

    // Reads the 16-bit value at byte offset at of the live user record.
    std::int16_t Word(int at) const { return test::UserWord(*host.live, at); }

    test::ProjectHost host;
};

TEST_F(UserRecordsTest, AccountPasswordOfTwelveBytes)
{
    Bytes password(12, 'p');
    // The password is scrambled before it goes into the file, so the load must unscramble it to
    // get the 'p's back.
    project::ScramblePassword(password);
    // The "COM " payload is a length byte of 12, the scrambled password, a byte of 1 and a 32-bit
    // 5.
    const Bytes com = test::Section("COM ", test::Cat({Bytes{12}, password, Bytes{1}, test::U32(5)}));
    ASSERT_EQ(Load("COM ", com), 0);
    // Only the first eight of the twelve characters are checked, at user bytes 8 to 15.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(host.live->user + 8), 8), "pppppppp");
    EXPECT_EQ(host.live->user[16], 1);
    std::int32_t value = 0;
    // Bytes 20 to 23 are copied in host byte order, so the loaded 5 is stored natively and not as
    // the file's word.
    std::memcpy(&value, host.live->user + 20, 4);
    EXPECT_EQ(value, 5);
}

TEST_F(UserRecordsTest, FaderAssignments)
{
    const struct {
        std::uint8_t kind;
        std::uint8_t number;
        std::int16_t fader;
    } cases[] = {{0, 31, 31}, {2, 2, 34}, {3, 2, 37}, {3, 8, -1}, {4, 3, 46}, {5, 3, 50}, {1, 0, -1}, {255, 0, -1}};
    for (const auto& c : cases) {
        // The trace names each case as kind * 100 + number, so kind 3 number 2 shows as 302.
        SCOPED_TRACE(static_cast<int>(c.kind) * 100 + c.number);
        const Bytes faders =
            test::Section("FDR ", test::Cat({test::U16(1), test::Section("ASGN", {c.kind, c.number})}));
        ASSERT_EQ(Load("FDR ", faders), 0);
        // The host is reused, so each case's load overwrites word 126 left by the case before.
        EXPECT_EQ(Word(126), c.fader);
    }
}

TEST_F(UserRecordsTest, KeyAssignments)
{
    const struct {
        Bytes file;
        std::uint8_t category;
        std::uint8_t item;
        std::int16_t sub;
    } cases[] = {
        {{4, 3, 0, 2, 1, 0}, 4, 4, 6},
        {{3, 0, 0, 6, 2, 0}, 3, 0, 14},
        {{1, 2, 0, 9, 0, 0}, 1, 2, 9},
        {{1, 3, 0, 9, 0, 0}, 1, 3, 0},
        {{5, 0, 1, 7, 0, 0}, 5, 7, 0},
        {{10, 0, 0, 2, 2, 0}, 10, 1, 0},
        {{11, 0, 0, 1, 2, 0}, 11, 0, 13},
        {{12, 0, 0, 4, 1, 1}, 12, 1, 4},
        {{12, 0, 0, 11, 0, 0}, 12, 2, 0},
        {{14, 0, 0, 0, 0, 0}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.file[0]) * 100 + c.file[1]);
        const Bytes keys = test::Section("BTN ", test::Cat({test::U16(1), test::Section("ASGN", c.file)}));
        ASSERT_EQ(Load("BTN ", keys), 0);
        // The six file bytes of one assignment become a category at user byte 190, an item at 191
        // and a word at 192.
        EXPECT_EQ(host.live->user[190], c.category);
        EXPECT_EQ(host.live->user[191], c.item);
        EXPECT_EQ(Word(192), c.sub);
    }
}

TEST_F(UserRecordsTest, PermitOrdersOfTheTwoOutputRecordsDiffer)
{
    // The user's "OCH " byte 2 is element 8 (record byte 93); the global
    // filter's "OCH " byte 2 is element 7 (block byte 81).
    Bytes permits(11, 1);
    // Only element 2 is cleared, so a zero at a record byte pins that element's place.
    permits[2] = 0;
    ASSERT_EQ(Load("OCH ", test::Section("OCH ", permits)), 0);
    EXPECT_EQ(host.live->user[93], 0);
    // The neighbouring byte 92 keeps the 1, so the cleared element lands on 93 alone.
    EXPECT_EQ(host.live->user[92], 1);

    test::ProjectHost other;
    Bytes file = other.Save();
    const SFound values = Path(file, {{"SCN ", 0}, {"GFLT", 0}, {"PRM ", 0}, {"OCH ", 0}});
    // Setting byte 2 of the scene's global filter "OCH " values shows where that element goes in
    // the console image.
    file[values.Children() + 2] = 1;
    ASSERT_EQ(other.Load(file), 0);
    EXPECT_EQ(other.live->console[project::kGlobalFilterOffset + 81], 1);
}

TEST_F(UserRecordsTest, CategoryTablesAndOtherPermits)
{
    // The fourth table element set to 1 lands on user byte 107.
    ASSERT_EQ(Load("MGRP", test::Table("MGRP", {0, 0, 0, 1})), 0);
    EXPECT_EQ(host.live->user[107], 1);
    Bytes other(11, 0);
    // Element 6 of "OTH " lands on user byte 112 while byte 109 stays 0.
    other[6] = 1;
    ASSERT_EQ(Load("OTH ", test::Section("OTH ", other)), 0);
    EXPECT_EQ(host.live->user[112], 1);
    EXPECT_EQ(host.live->user[109], 0);
}

TEST_F(UserRecordsTest, LayerPermitsFollowTheirCount)
{
    // The first byte is the count; with a count of 2 the first two layer permits, bytes 119 and
    // 120, take the section's zeros.
    ASSERT_EQ(Load("LY16", test::Section("LY16", {2, 0, 0, 0, 0, 0})), 0);
    EXPECT_EQ(host.live->user[119], 0);
    EXPECT_EQ(host.live->user[120], 0);
    // The three bytes after them are noted as the count of 2 left them. A count of 5 must then
    // change them, which shows they are written only when the count reaches them.
    const std::array<std::uint8_t, 3> rest = {host.live->user[121], host.live->user[122], host.live->user[123]};
    ASSERT_EQ(Load("LY16", test::Section("LY16", {5, 0, 0, 0, 0, 0})), 0);
    EXPECT_NE((std::array<std::uint8_t, 3>{host.live->user[121], host.live->user[122], host.live->user[123]}), rest)
        << "the three the count of 2 left out keep the account's defaults";
}

} // namespace

namespace {

// Online, with every pack and a console's user block: save, load, save.
TEST(XNPJRoundTripTest, AnOnlineShowWithAConsolesUsersSavesTheSameBytes)
{
    test::ProjectHost host;
    host.online = true;
    test::FillShow(host);
    // Bytes 139, 241 and 248 past the system block are set so that the saved system records carry
    // values other than the defaults.
    host.live->console[14980 + 139] = 3; // serial rate
    host.live->console[14980 + 241] = 7; // panel brightness
    host.live->console[14980 + 248] = 2; // engineer's monitor
    const Bytes saved = host.Save();
    std::vector<Bytes> tops;
    // Only the top chunks' bytes are kept, in file order, to rebuild the file.
    for (const auto& [tag, bytes] : test::Tops(saved)) {
        tops.push_back(bytes);
    }
    // Replacing the first top chunk with a KQ-52 information chunk makes the file read as a
    // console's own, and the appended block supplies its users.
    tops.front() = test::Info("KQ-52");
    tops.push_back(test::Block());

    test::ProjectHost fresh;
    fresh.online = true;
    ASSERT_EQ(fresh.Load(test::Project(tops)), 0);
    // The current user's first eight bytes come from the appended block, the name padded with
    // spaces.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fresh.live->user), 8), "JOE     ");
    for (const auto& [id, library] : host.libraries.libraries) {
        SCOPED_TRACE(id);
        EXPECT_EQ(fresh.libraries.Of(id).entries, library->entries);
    }
    const Bytes again = fresh.Save();
    // The resave drops the appended user block and the information chunk differs, yet the bytes
    // match the first save.
    EXPECT_EQ(again, saved) << "the user block is read and never written";
}

} // namespace
