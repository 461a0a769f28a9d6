/*
 * Tests for the KP-9 memory manager: default memory names, a name cache that holds one unit at a
 * time, clear, recall and store commands, and renames that end on a matching reply or after two
 * timer periods. Names are 16 characters padded with spaces and are returned trimmed or raw.
 * Commands go out as values at CommandAddress, and names as name sends; a recording view captures
 * the messages shown.
 */
#include "console/kp9/CZKT09MemoryManager.h"
#include "console/lcd/MessageWindowRequest.h"
#include "tests/console/kp9/KP9TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zkt09;
using test::CKp9Fixture;
using Name = test::SRecordedSends::SName;

namespace {

// Records each message as "kind|text|title|button".
struct SRecordingView : CZKT09MessageView {
    std::vector<std::string> shown;
    void ShowMessage(std::uint32_t kind, const char* text, const char* title, const char* button) override
    {
        shown.push_back(std::to_string(kind) + "|" + text + "|" + title + "|" + button);
    }
};

// Records the memory index of each name-change notification, in order.
class CCountingNameListener : public CZKT09MemoryNameListener {
public:
    using CZKT09MemoryNameListener::CZKT09MemoryNameListener;
    std::vector<int> changed;
    void OnMemoryNameChanged(int memory) override { changed.push_back(memory); }
};

class CZKT09MemoryManagerTest : public testing::Test, public CKp9Fixture {
protected:
    CZKT09MemoryManagerTest() { Memories().SetMessageView(&view); }
    CZKT09MemoryManager& Memories() { return Model().Memories(); }
    static prm::Address Command(int port, int unit, int command) { return CommandAddress(port, unit, command); }
    // Pads the text with spaces to the 16-character name width; the text must not be longer than
    // 16.
    static std::string Padded(const std::string& text) { return text + std::string(16 - text.size(), ' '); }

    SRecordingView view;
};

TEST_F(CZKT09MemoryManagerTest, DefaultNames)
{
    char name[17];
    // The number is the index plus one, at least two digits, padded to 16 characters: 9 gives
    // "MEMORY 10", 0 gives "MEMORY 01", 99 gives "MEMORY 100".
    CZKT09MemoryManager::MakeDefaultMemoryName(9, name, true);
    EXPECT_STREQ(name, "MEMORY 10       ");
    CZKT09MemoryManager::MakeDefaultMemoryName(0, name, true);
    EXPECT_STREQ(name, "MEMORY 01       ");
    CZKT09MemoryManager::MakeDefaultMemoryName(99, name, true);
    EXPECT_STREQ(name, "MEMORY 100      ");
}

TEST_F(CZKT09MemoryManagerTest, NamesAreFetchedAndCachedForOneUnit)
{
    char name[17];
    // No name is cached before a request.
    EXPECT_FALSE(Memories().GetMemoryName(0, 2, 0, name, true));
    Memories().RequestMemoryName(0, 2, 4);
    ASSERT_EQ(sends.requests.size(), 1u);
    EXPECT_EQ(sends.requests[0].kind, 3);
    // The request entry is the memory index plus one: memory 4 goes out as entry 5.
    EXPECT_EQ(sends.requests[0].entry, 5);
    EXPECT_FALSE(Memories().GetMemoryName(0, 2, 4, name, true));

    CCountingNameListener listener(&Memories());
    // Only names for the cached unit and for indexes 0..15 are stored, so only memory 4 is
    // notified.
    Memories().OnMemoryNameReceived(0, 2, 4, "VERSE           ");
    Memories().OnMemoryNameReceived(0, 3, 5, "OTHER UNIT      ");
    Memories().OnMemoryNameReceived(0, 2, 16, "OUT OF RANGE    ");
    EXPECT_EQ(listener.changed, (std::vector<int>{4}));
    // Trimmed reads drop the trailing spaces; untrimmed reads give all 16 raw characters.
    ASSERT_TRUE(Memories().GetMemoryName(0, 2, 4, name, true));
    EXPECT_STREQ(name, "VERSE");
    ASSERT_TRUE(Memories().GetMemoryName(0, 2, 4, name, false));
    EXPECT_EQ(std::string(name, 16), "VERSE           ");
    EXPECT_FALSE(Memories().GetMemoryName(0, 2, 16, name, true));
    EXPECT_FALSE(Memories().GetMemoryName(0, 2, -1, name, true));

    // Another unit: every name is forgotten before the request.
    Memories().RequestMemoryName(0, 3, 5);
    EXPECT_FALSE(Memories().GetMemoryName(0, 2, 4, name, true));
    EXPECT_FALSE(Memories().GetMemoryName(0, 3, 4, name, true));
    // A name of all spaces trims to an empty string but still counts as present.
    Memories().OnMemoryNameReceived(0, 3, 4, "                ");
    ASSERT_TRUE(Memories().GetMemoryName(0, 3, 4, name, true));
    EXPECT_STREQ(name, "");
    // A negative unit drops the cache.
    Memories().RequestMemoryName(0, -1, 0);
    EXPECT_EQ(Memories().GetList(), nullptr);
}

TEST_F(CZKT09MemoryManagerTest, ClearSparesSafeUnitsOnlyWhenClearingAll)
{
    Report(1, {1, 2});
    ASSERT_TRUE(GetCurZKT09PrmRW().SetClamped(0x50000004 | UnitOffset(1, 1), 1));
    sends.Clear();
    CCountingNameListener listener(&Memories());
    // Clearing all units skips unit 1, whose value at 0x50000004 is 1, and sends command 1 to unit
    // 2 only; the command's value is the memory index.
    EXPECT_TRUE(Memories().ClearMemory(1, -1, 0));
    EXPECT_EQ(sends.values, (std::vector<std::pair<prm::Address, std::int32_t>>{{Command(1, 2, 1), 0}}));
    sends.Clear();
    // Named on its own, unit 1 is cleared after all, and each clear notifies memory 0.
    EXPECT_TRUE(Memories().ClearMemory(1, 1, 0));
    EXPECT_EQ(sends.values, (std::vector<std::pair<prm::Address, std::int32_t>>{{Command(1, 1, 1), 0}}));
    EXPECT_EQ(listener.changed, (std::vector<int>{0, 0}));
    // Memory indexes outside 0..15 are refused.
    EXPECT_FALSE(Memories().ClearMemory(1, 1, 16));
    EXPECT_FALSE(Memories().ClearMemory(1, 1, -1));

    // The cached name of a cleared memory is the default one.
    Memories().RequestMemoryName(1, 2, 3);
    Memories().OnMemoryNameReceived(1, 2, 3, "CHORUS          ");
    EXPECT_TRUE(Memories().ClearMemory(1, 2, 3));
    char name[17];
    ASSERT_TRUE(Memories().GetMemoryName(1, 2, 3, name, false));
    EXPECT_EQ(std::string(name, 16), Padded("MEMORY 04"));
}

TEST_F(CZKT09MemoryManagerTest, RecallAndStore)
{
    Report(1, {1, 2});
    sends.Clear();
    // Recall sends the memory index as the value of one command; 16 is out of range.
    EXPECT_TRUE(Memories().RecallMemory(1, 2, 11));
    EXPECT_EQ(sends.values, (std::vector<std::pair<prm::Address, std::int32_t>>{{0x58280002u, 11}}));
    EXPECT_FALSE(Memories().RecallMemory(1, 2, 16));
    sends.Clear();
    // Recall with unit -1 reaches both listed units.
    EXPECT_TRUE(Memories().RecallUnitMemory(1, -1, 3));
    EXPECT_EQ(sends.values.size(), 2u);

    // Store on every listed unit under a name: the name goes first, then the command.
    ASSERT_TRUE(GetCurZKT09PrmRW().SetClamped(0x50000004 | UnitOffset(1, 1), 1));
    Memories().RequestMemoryName(1, 2, 0);
    sends.Clear();
    // Although unit 1 is flagged now, a store on all units includes it, so only clearing spares
    // it. Each unit's name goes out with entry 0 before its command 3.
    EXPECT_TRUE(Memories().StoreUnitMemories(1, 6, "INTRO"));
    EXPECT_EQ(sends.names, (std::vector<Name>{{1, 1, 0, Padded("INTRO")}, {1, 2, 0, Padded("INTRO")}}));
    EXPECT_EQ(sends.values, (std::vector<std::pair<prm::Address, std::int32_t>>{{Command(1, 1, 3), 6},
                                                                                 {Command(1, 2, 3), 6}}));
    EXPECT_TRUE(sends.bulks.empty());
    char name[17];
    // The cache for B-2 takes the stored name for memory 6 at once.
    ASSERT_TRUE(Memories().GetMemoryName(1, 2, 6, name, true));
    EXPECT_STREQ(name, "INTRO");
    // Without a name the unit's current memory name is sent.
    sends.Clear();
    EXPECT_TRUE(Memories().StoreMemory(1, 2, 7, nullptr));
    // The name sent is the one the last store left, INTRO.
    EXPECT_EQ(sends.names, (std::vector<Name>{{1, 2, 0, Padded("INTRO")}}));
    EXPECT_FALSE(Memories().StoreMemory(1, 2, 16, "X"));
}

TEST_F(CZKT09MemoryManagerTest, RenameEndsWithTheReplyOrAfterTwoPeriods)
{
    char name[17];
    // A rename needs a cached list and an index in 0..15.
    EXPECT_FALSE(Memories().RenameMemory(0, 2, 1, "NEW NAME        ")); // no list yet
    Memories().RequestMemoryName(0, 2, 1);
    EXPECT_FALSE(Memories().RenameMemory(0, 2, 16, "NEW NAME        "));
    EXPECT_TRUE(Memories().RenameMemory(0, 2, 1, "NEW NAME        "));
    // The rename goes out with entry index plus one (2), and the cache shows the new name before
    // any reply.
    EXPECT_EQ(sends.names, (std::vector<Name>{{0, 2, 2, "NEW NAME        "}}));
    ASSERT_TRUE(Memories().GetMemoryName(0, 2, 1, name, true));
    EXPECT_STREQ(name, "NEW NAME");
    EXPECT_TRUE(Memories().IsRenaming());
    // Only a reply whose entry matches the pending one (2) ends the rename; entry 1 does not.
    Memories().OnRenameReply(0, 2, 1);
    EXPECT_TRUE(Memories().IsRenaming());
    Memories().OnRenameReply(0, 2, 2);
    EXPECT_FALSE(Memories().IsRenaming());
    service.Tick(2000);
    EXPECT_TRUE(view.shown.empty());

    // No reply: the message after the second period.
    EXPECT_TRUE(Memories().RenameMemory(0, 2, 3, "LATE            "));
    // The timeout shows after 2000 ticks, and only once.
    service.Tick(1999);
    EXPECT_TRUE(view.shown.empty());
    EXPECT_TRUE(Memories().IsRenaming());
    service.Tick(1);
    EXPECT_EQ(view.shown, (std::vector<std::string>{std::to_string(kMsgWinError) +
                                                     "|Communication timeout error.|NAME EDIT|CLOSE"}));
    EXPECT_FALSE(Memories().IsRenaming());
    service.Tick(3000);
    EXPECT_EQ(view.shown.size(), 1u);
}

TEST_F(CZKT09MemoryManagerTest, ASecondRenameEndsTheFirstSilently)
{
    Memories().RequestMemoryName(0, 2, 0);
    EXPECT_TRUE(Memories().RenameMemory(0, 2, 0, "FIRST           "));
    service.Tick(1500);
    // The second rename replaces the first, so the first one's timer never raises a message.
    EXPECT_TRUE(Memories().RenameMemory(0, 2, 1, "SECOND          "));
    service.Tick(1500);
    EXPECT_TRUE(view.shown.empty());
    // Only the second rename's entry (2) ends it.
    Memories().OnRenameReply(0, 2, 1);
    EXPECT_TRUE(Memories().IsRenaming());
    Memories().OnRenameReply(0, 2, 2);
    EXPECT_FALSE(Memories().IsRenaming());
    service.Tick(3000);
    EXPECT_TRUE(view.shown.empty());
}

// The cache holds A-2's names; a rename on B-3 sends the name given, not a cached one.
TEST_F(CZKT09MemoryManagerTest, RenameSendsTheNameGivenToTheCall)
{
    Memories().RequestMemoryName(0, 2, 5);
    Memories().OnMemoryNameReceived(0, 2, 5, "CACHED A-2      ");
    EXPECT_TRUE(Memories().RenameMemory(1, 3, 5, "FOR B-3         "));
    // The name goes out as given, with entry 6 for memory 5, while A-2's cache stays untouched.
    EXPECT_EQ(sends.names, (std::vector<Name>{{1, 3, 6, "FOR B-3         "}}));
    char name[17];
    ASSERT_TRUE(Memories().GetMemoryName(0, 2, 5, name, true));
    EXPECT_STREQ(name, "CACHED A-2");
}

} // namespace
