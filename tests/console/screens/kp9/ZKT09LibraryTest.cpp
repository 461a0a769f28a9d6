// KP-9 LIBRARY opened as a person opens it: the KP-9 MANAGER's key, then
// F4, online. Storing under the unit's name, recalling whole or by
// section (the image sent to the unit each time), clear, lock, rename and
// the rights and confirmations around them.

#include "console/screens/kp9/ZKT09Library.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/library/CLibManager.h"
#include "console/library/CLibManagers.h"
#include "console/library/CLibRecallFilter.h"
#include "console/params/CSysPrmStores.h"
#include "console/screens/kp9/ZKT09KitPanes.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/library/LibListCore.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace test;

// Drives the KP-9 LIBRARY screen through the key presses a person makes. The test goes online,
// opens the MANAGER of port B with unit 3 selected, presses its F4, then uses the library's soft
// keys. A recorder subclass notes every bulk send, so tests can count the whole images sent to
// port 1 unit 3. The library manager's stored data shows what store, clear and lock did. The
// fixture grants both library rights, turns both confirmations off and resets the recall section
// word and the scroll memory, since both outlive the window; single tests change rights or
// confirmations afterwards with SetUser.
constexpr prm::Address kConfirmStore = 0x18000013;
constexpr prm::Address kConfirmRecall = 0x18000113;
// Every library test opens on this port and unit and counts images sent to them.
constexpr int kPort = 1;
constexpr int kUnit = 3;
// One source parameter and one group parameter, used to see which sections a recall takes.
constexpr int kSourceGain = 4;
constexpr int kGroupPan = 7;

// The recorder, also counting the whole images sent.
struct SImageRecorder : SZKT09Recorder {
    struct SBulk {
        int port;
        int unit;
        int kind;
        // Defaulted equality lets ImagesSent compare a recorded send with the expected triple
        // field by field.
        bool operator==(const SBulk&) const = default;
    };
    std::vector<SBulk> bulks;
    // Keeps port, unit and kind only; the last two arguments are dropped, so sends that differ
    // only there count alike.
    void SendBulk(int port, int unit, int kind, int, int) override { bulks.push_back({port, unit, kind}); }
};

class ZKT09LibraryTest : public ZKT09ScreenFixture {
protected:
    ZKT09LibraryTest() : ZKT09ScreenFixture(5)
    {
        // Both rights on and both confirmations off, so a key acts at once unless a test changes
        // these.
        CUsrPrmRW& user = system->GetSysStores().CurrentUser();
        (void)user.SetClamped(lib::kLibEditRight, 1);
        (void)user.SetClamped(lib::kLibRecallRight, 1);
        (void)user.SetClamped(kConfirmStore, 0);
        (void)user.SetClamped(kConfirmRecall, 0);
        // The recall section word and scroll position are kept between openings; clearing them
        // keeps one test's choices out of the next.
        ZKT09LibRecallBits() = 0;
        ZKT09LibScrollMemory() = {};
    }

    // The tests read stored entries, names and locks from this manager's data.
    static CLibManager& Library() { return *CLibManager::Find(lib::kLibZKT09); }
    void SetUser(prm::Address address, std::int32_t value)
    {
        (void)system->GetSysStores().CurrentUser().SetClamped(address, value);
    }

    // The MANAGER of port B with unit 3 selected, then F4.
    void OpenLibrary()
    {
        GoOnline();
        // Routes link sends to the recorder, so images sent from here on are counted.
        SetZKT09LinkSends(&images);
        // Port 1 reports units 3 and 5, so unit 3 can be selected on it.
        Report(kPort, {kUnit, 5});
        // Passes when the call reports success or when unit 3 is already the selected unit.
        ASSERT_TRUE(Server().SetPortAndUnit(kPort, kUnit) || Server().GetUnit() == kUnit);
        Ticks(3);
        // ZIRA B opens the MANAGER for port B; HostF(3) is its F4, which opens the library.
        Press(kHostZiraB);
        ASSERT_NE(Window<CLCDWinPopupZKT09Manager>(), nullptr);
        Press(HostF(3));
        ASSERT_NE(LibraryWindow(), nullptr);
    }
    [[nodiscard]] CHMIWindow* LibraryWindow()
    {
        // Walks the window stack from the front, so the library is found even under its own store
        // box or a message.
        for (CHMIWindow* w = Front(); w != nullptr; w = w->GetNext()) {
            if (w->GetTitle() != nullptr && std::string(w->GetTitle()) == "KP-9 LIBRARY") return w;
        }
        return nullptr;
    }
    [[nodiscard]] std::string FrontTitle()
    {
        return Front() != nullptr && Front()->GetTitle() != nullptr ? Front()->GetTitle() : "";
    }
    [[nodiscard]] CLCDCrsZKT09LibList* List()
    {
        const auto panes = PanesOf<CLCDCrsZKT09LibList>(LibraryWindow());
        return panes.empty() ? nullptr : panes.front();
    }
    void SelectRow(int row)
    {
        ASSERT_NE(List(), nullptr);
        (void)List()->GetScrollList().Select(row);
        Ticks(3);
    }
    [[nodiscard]] std::string KeyLabel(int n)
    {
        CHMIFKeyManager* keys = GetCurrentFKeyManager();
        CHMIFKeyCmdr* key = keys != nullptr ? keys->GetBuffer(0).At(n) : nullptr;
        return key != nullptr ? key->GetLabel() : "";
    }
    void NameUnit(const char* name8)
    {
        // Writes exactly eight characters, one unit parameter each; the argument must hold at
        // least eight, as "Drum Kit" does.
        for (int i = 0; i < 8; ++i) PutUnit(Server().MakeUnitPrmAddress(0, i), name8[i]);
    }
    [[nodiscard]] prm::Address SourceGain() const { return GetTargetZKT09Server()->MakeSourcePrmAddress(2, kSourceGain, 0); }
    [[nodiscard]] prm::Address GroupPan() const { return GetTargetZKT09Server()->MakeGroupPrmAddress(1, kGroupPan, 0); }
    [[nodiscard]] std::int32_t Unit(prm::Address address) { return GetCurZKT09PrmRW().Get(address); }
    // Entry n stored from the unit as it is now (F5, then STORE).
    void StoreRow(int row)
    {
        SelectRow(row);
        // HostF(4) is STORE; kHostF8 then presses the store box's STORE key. With the confirmation
        // off the entry is written and the library closes, which is why tests press HostF(3) on
        // the MANAGER afterwards to reopen it.
        Press(HostF(4));
        ASSERT_EQ(FrontTitle(), "LIBRARY STORE");
        Press(kHostF8);
    }
    [[nodiscard]] int ImagesSent() const
    {
        int n = 0;
        // Each matching send adds one, as the bool converts to 1.
        for (const auto& bulk : images.bulks) n += bulk == SImageRecorder::SBulk{kPort, kUnit, CZKT09LinkSends::kBulkImage};
        return n;
    }
    // The recall box's ALL (true) or CLR key.
    void PressAll(bool all)
    {
        for (CLCDCrsSelBtnAllRev* key : PanesOf<CLCDCrsSelBtnAllRev>(LibraryWindow())) {
            // The key with a nonzero group value is taken as ALL and the one with zero as CLR;
            // only the one matching the argument is pressed.
            if ((key->GetGroupValue() != 0) == all) {
                ASSERT_TRUE(key->Press());
            }
        }
        Ticks(3);
    }

    SImageRecorder images;
};

TEST_F(ZKT09LibraryTest, ManagerF4OpensFiftyNumberedRowsAndItsKeys)
{
    OpenLibrary();
    ASSERT_NE(List(), nullptr);
    const lib::LibListCore& core = *List()->Core();
    // Fifty rows, no presets, labelled with two-digit numbers from 00 to 49.
    EXPECT_EQ(core.RowCount(), 50);
    EXPECT_EQ(core.PresetCount(), 0);
    for (const auto& [row, label] : {std::pair{0, "00"}, std::pair{7, "07"}, std::pair{49, "49"}}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(core.RowLabel(row), label);
    }
    // The list is aimed at port 1, unit 3.
    EXPECT_EQ(List()->GetTargetKind(), kPort);
    EXPECT_EQ(List()->GetTargetIndex(), kUnit);
    // Slots 0 and 1 are blank; slot 7 is CLOSE, which kHostF8 presses next, leaving the MANAGER
    // open.
    const std::array<const char*, 8> labels{"", "", "NAME\rEDIT", "RECALL", "STORE", "CLEAR", "LOCK", "CLOSE"};
    for (int n = 0; n < 8; ++n) EXPECT_EQ(KeyLabel(n), labels[static_cast<std::size_t>(n)]) << n;
    Press(kHostF8);
    EXPECT_EQ(LibraryWindow(), nullptr);
    EXPECT_NE(Window<CLCDWinPopupZKT09Manager>(), nullptr);
}

TEST_F(ZKT09LibraryTest, StoreAsksWithTheNumberAndNamesTheEntryAfterTheUnit)
{
    OpenLibrary();
    NameUnit("Drum Kit");
    // With the store confirmation on, the store box's STORE key asks first.
    SetUser(kConfirmStore, 1);
    SelectRow(7);
    Press(HostF(4));
    ASSERT_EQ(FrontTitle(), "LIBRARY STORE");
    const auto fields = PanesOf<CLCDCrsZKT09LibStoreNameEdit>(Front());
    ASSERT_EQ(fields.size(), 1u);
    std::array<char, 16> text{};
    fields.front()->GetText(text.data(), static_cast<int>(text.size()));
    // The name field starts from the unit's eight-character name, padded with spaces to twelve.
    EXPECT_EQ(std::string(text.data()), "Drum Kit    ");
    EXPECT_EQ(List()->Core()->NameLabel(7), "07 NAME");
    Press(kHostF8);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "Store to Library 07?");
    EXPECT_EQ(Message()->GetButtonLabel(), "STORE");
    // Nothing is written while the question is shown; the second F8 answers it.
    EXPECT_FALSE(Library().GetData().Exists(7));
    Press(kHostF8);
    ASSERT_TRUE(Library().GetData().Exists(7));
    std::array<char, 16> name{};
    (void)Library().GetData().ReadName(7, name, false);
    EXPECT_EQ(std::string(name.data()), "Drum Kit    ");
    // A store closes the window (and its popup); the MANAGER stays.
    EXPECT_EQ(LibraryWindow(), nullptr);
    EXPECT_NE(Window<CLCDWinPopupZKT09Manager>(), nullptr);
}

TEST_F(ZKT09LibraryTest, RecallTakesTheChosenSectionsAndSendsTheWholeImage)
{
    OpenLibrary();
    PutUnit(SourceGain(), 40);
    PutUnit(GroupPan(), 20);
    // Entry 2 holds gain 40 and pan 20; the unit is then moved to -70 and 100, so each case can
    // tell which value a recall took.
    StoreRow(2);
    ASSERT_TRUE(Library().GetData().Exists(2));
    PutUnit(SourceGain(), -70);
    PutUnit(GroupPan(), 100);

    struct SCase {
        const char* what;
        std::uint32_t bits;
        std::int32_t gain;
        std::int32_t pan;
    };
    // A set bit keeps the unit's own section.
    const SCase cases[] = {
        {"CLR: nothing taken", 0xF, -70, 100},
        {"GROUP MIX kept", 1u << kp9_lib::kBitGroupMix, 40, 100},
        {"ALL", 0, 40, 20},
    };
    // A recall closes the library, so each case reopens it from the MANAGER, and the unit values
    // are put back after the checks.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (LibraryWindow() == nullptr) Press(HostF(3));
        ASSERT_NE(LibraryWindow(), nullptr);
        SelectRow(2);
        // Sets the section word directly; with GROUP MIX's bit set the group pan stays 100 while
        // the source gain comes back as 40.
        ZKT09LibRecallBits() = c.bits;
        const int before = ImagesSent();
        Press(HostF(3));
        EXPECT_EQ(Unit(SourceGain()), c.gain);
        EXPECT_EQ(Unit(GroupPan()), c.pan);
        // Whatever sections are chosen, exactly one whole image goes to the unit.
        EXPECT_EQ(ImagesSent(), before + 1);
        EXPECT_EQ(LibraryWindow(), nullptr);
        PutUnit(SourceGain(), -70);
        PutUnit(GroupPan(), 100);
    }
}

TEST_F(ZKT09LibraryTest, AllAndClrSetTheSectionWordTheButtonsShowItsZeroBits)
{
    OpenLibrary();
    PressAll(false);
    // CLR sets the low four bits and ALL clears them; only those four bits are checked.
    EXPECT_EQ(ZKT09LibRecallBits() & 0xF, 0xFu);
    PressAll(true);
    EXPECT_EQ(ZKT09LibRecallBits() & 0xF, 0u);
    // The word is kept for the next opening.
    PressAll(false);
    // F8 closes the library, and F4 on the MANAGER reopens it with the CLR word still in place.
    Press(kHostF8);
    Press(HostF(3));
    ASSERT_NE(LibraryWindow(), nullptr);
    EXPECT_EQ(ZKT09LibRecallBits() & 0xF, 0xFu);
}

TEST_F(ZKT09LibraryTest, RecallAsksWhenTheUserWantsIt)
{
    OpenLibrary();
    // Storing closes the library; HostF(3) reopens it before the recall confirmation is turned on.
    StoreRow(7);
    Press(HostF(3));
    SetUser(kConfirmRecall, 1);
    SelectRow(7);
    const int before = ImagesSent();
    Press(HostF(3));
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "Recall from Library 07?");
    EXPECT_EQ(Message()->GetButtonLabel(), "RECALL");
    // No image goes out while the question is open; the confirming F8 sends one and closes the
    // window.
    EXPECT_EQ(ImagesSent(), before);
    Press(kHostF8);
    EXPECT_EQ(ImagesSent(), before + 1);
    EXPECT_EQ(LibraryWindow(), nullptr);
}

TEST_F(ZKT09LibraryTest, ALockedEntryRecallsButRefusesStoreRenameAndClear)
{
    OpenLibrary();
    StoreRow(4);
    Press(HostF(3));
    SelectRow(4);
    // HostF(6) is LOCK on the selected entry.
    Press(HostF(6));
    ASSERT_TRUE(Library().GetData().IsLocked(4));
    // STORE, NAME EDIT and CLEAR each give the locked message; F8 dismisses it and the library
    // stays open.
    for (const int key : {4, 2, 5}) {
        SCOPED_TRACE(key);
        Press(HostF(key));
        ASSERT_NE(Message(), nullptr);
        EXPECT_EQ(Message()->GetText1(), "The data is locked.");
        Press(kHostF8);
        EXPECT_NE(LibraryWindow(), nullptr);
    }
    EXPECT_TRUE(Library().GetData().Exists(4));
    const int before = ImagesSent();
    // A locked entry still recalls and sends one image.
    Press(HostF(3));
    EXPECT_EQ(ImagesSent(), before + 1);
}

TEST_F(ZKT09LibraryTest, ClearAsksAndKeepsTheWindowOpen)
{
    OpenLibrary();
    StoreRow(7);
    Press(HostF(3));
    SelectRow(7);
    Press(HostF(5));
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "Clear Library 07?");
    EXPECT_EQ(Message()->GetButtonLabel(), "CLEAR");
    // The confirming F8 removes entry 7 but, unlike store and recall, leaves the library open.
    Press(kHostF8);
    EXPECT_FALSE(Library().GetData().Exists(7));
    EXPECT_NE(LibraryWindow(), nullptr);
}

TEST_F(ZKT09LibraryTest, RightsRefuseRecallWithACautionAndClearSilently)
{
    OpenLibrary();
    StoreRow(1);
    Press(HostF(3));
    SelectRow(1);
    // With the recall right off, RECALL shows a caution and sends nothing.
    SetUser(lib::kLibRecallRight, 0);
    const int before = ImagesSent();
    Press(HostF(3));
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "This operation is not allowed.");
    Press(kHostF8);
    EXPECT_EQ(ImagesSent(), before);
    SetUser(lib::kLibEditRight, 0);
    // With the edit right off, CLEAR does nothing at all: no message, and entry 1 is kept.
    Press(HostF(5));
    EXPECT_EQ(Message(), nullptr);
    EXPECT_TRUE(Library().GetData().Exists(1));
}

TEST_F(ZKT09LibraryTest, RenameGivesTheEntryTheEditedName)
{
    OpenLibrary();
    NameUnit("Bass    ");
    StoreRow(3);
    Press(HostF(3));
    SelectRow(3);
    Press(HostF(2));
    ASSERT_EQ(FrontTitle(), "NAME EDIT");
    const auto fields = PanesOf<CLCDCrsLibNameEdit>(Front());
    ASSERT_EQ(fields.size(), 1u);
    CLCDCrsLibNameEdit& field = *fields.front();
    // The edit field starts from the stored name with its trailing spaces dropped.
    EXPECT_EQ(field.GetEditedName(), "Bass");
    // Empties the field and puts the cursor at its start before the new name is typed.
    field.ClearAll();
    (void)field.SetCursorPos(0);
    for (const char c : std::string("Keys")) ASSERT_TRUE(field.TypeChar(c));
    Press(kHostF8);
    EXPECT_EQ(List()->Core()->RowName(3), "Keys");
}

} // namespace
