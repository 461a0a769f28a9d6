/*
 * Tests that edits coming from the console, applied through ApplyEditFromConsole, run each
 * operation on the gate library without sending an edit back. A counting sender is installed for
 * the fixture's lifetime and removed in its destructor. The constructor stores gate entry 5 and
 * keeps its raw form for the write operations, then zeroes the count so only the tests' own calls
 * are counted.
 */
#include "LibKindTestSupport.h"

#include "console/library/CLibManagers.h"
#include "console/library/LibEditFromConsole.h"
#include "console/library/LibTarget.h"
#include "console/library/presets/LibPresets.h"

#include <string>

namespace {

using namespace test;

// Counts each edit message instead of sending it; a count of 0 means no echo went out.
class CCountingSender : public CLibEditSender {
public:
    void SendLibEditPUT1(int, int, int) override { ++sent; }
    int sent = 0;
};

class LibEditFromConsoleTest : public CLibKindFixture {
public:
    LibEditFromConsoleTest()
    {
        SetLibEditSender(&sender);
        EXPECT_EQ(Gates().Store(5, lib::kTargetCh, 0, "Gate"), 1);
        (void)Gates().GetRawEntry(5, form);
        // The count is reset after the setup Store, so the tests see only their own edits.
        sender.sent = 0;
    }
    ~LibEditFromConsoleTest() override { SetLibEditSender(nullptr); }

    CLibManager& Gates() { return *managers.Get(lib::kLibGate); }
    int Edit(int entry, int operation, std::span<const std::uint8_t> data = {})
    {
        return lib::ApplyEditFromConsole(Gates(), entry, operation, data, lib::ConsoleEditOrigin(1));
    }
    std::string Name(int n)
    {
        // The result of ReadName is ignored; the array starts zeroed, so a failed read gives an
        // empty name.
        std::array<char, 13> name{};
        (void)Gates().GetData().ReadName(n, name, true);
        return name.data();
    }

    CCountingSender sender;
    CLibManagers managers{lib.store, &LibPresetIndex};
    std::vector<std::uint8_t> form;
};

TEST_F(LibEditFromConsoleTest, EveryOperationCodeRunsItsOperationWithoutAnEcho)
{
    const std::string name = "Snare";
    EXPECT_EQ(Edit(5, lib::kEditRename, std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size())), 1);
    EXPECT_EQ(Name(5), "Snare");
    const std::uint8_t on = 1;
    EXPECT_EQ(Edit(5, lib::kEditLock, std::span(&on, 1)), 1);
    EXPECT_TRUE(Gates().GetData().IsLocked(5));
    // The console may clear and overwrite what is locked here.
    EXPECT_EQ(Edit(5, lib::kEditClear), 1);
    EXPECT_FALSE(Gates().GetData().Exists(5));
    EXPECT_EQ(Edit(7, lib::kEditWriteRaw, form), 1);
    EXPECT_EQ(Edit(7, lib::kEditWriteRawAsStore, form), 1);
    // Inserting at 3 shifts the stored entries up, so the entry written at 7 moves to 8; deleting
    // 3 later moves it back to 7.
    EXPECT_EQ(Edit(3, lib::kEditInsert, form), 1);
    EXPECT_TRUE(Gates().GetData().Exists(8));
    EXPECT_EQ(Edit(8, lib::kEditRecalled), 1);
    EXPECT_EQ(Edit(3, lib::kEditDelete), 1);
    EXPECT_TRUE(Gates().GetData().Exists(7));
    EXPECT_FALSE(Gates().GetData().Exists(8));
    EXPECT_EQ(sender.sent, 0);
}

TEST_F(LibEditFromConsoleTest, AnUnknownOrShortEditChangesNothing)
{
    // Code 9 is no edit operation, a lock without its data byte is refused, and a raw write of
    // seven bytes is refused; none of them changes the library.
    EXPECT_EQ(Edit(5, 9), lib::kResultError);
    EXPECT_EQ(Edit(5, lib::kEditLock), lib::kResultError);
    EXPECT_EQ(Edit(6, lib::kEditWriteRaw, std::span(form.data(), 7)), lib::kResultError);
    EXPECT_FALSE(Gates().GetData().Exists(6));
    EXPECT_FALSE(Gates().GetData().IsLocked(5));
}

} // namespace
