/*
 * Tests the user password check and the user-change notice. The fixture prepares a GUEST user
 * record in default mode, and each test can set an up-to-eight-character password into it.
 * RequestUserPassword then either runs the OK callback at once or opens the enter-password popup.
 * Tests type into the popup's name field through key codes and press function keys by slot. The
 * SCalls log records which callback ran with which argument. Separate tests cover a popup that
 * cannot be built, listener order on a user change with the shift flag dropped, and trimming of
 * stored user names.
 */
#include "console/surface/CUserPassword.h"

#include "console/hmi/CHMIWindow.h"
#include "console/params/CPrmRW.h"
#include "console/params/CSysUserPrm.h"
#include "console/params/CUsrPrmRW.h"
#include "console/params/PrmValueMode.h"
#include "console/surface/CUIKeyManager.h"
#include "console/surface/CUIUserListener.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Text keys are coded as the text group shifted up seven bits plus the character byte. Type adds
// each character's unsigned value to this base.
constexpr std::int32_t kText = CLCDCrsNameEdit::kTextGroup << 7;

// The callbacks are static so their addresses can be passed as plain function pointers. They all
// append to one shared log, which lives across tests and so is cleared by each fixture.
struct SCalls {
    static bool OK(std::intptr_t argument, CHMIFKeyCmdr* commander)
    {
        // The " null" suffix marks a call made with the null function-key commander rather than a
        // real key's.
        log.push_back("ok " + std::to_string(argument) + (commander == &GetNullFKeyCmdr() ? " null" : ""));
        return true;
    }
    static bool Cancel(std::intptr_t argument, CHMIFKeyCmdr* /*commander*/)
    {
        log.push_back("cancel " + std::to_string(argument));
        return true;
    }
    static bool None(std::intptr_t argument, CHMIFKeyCmdr* /*commander*/)
    {
        log.push_back("none " + std::to_string(argument));
        return true;
    }
    static inline std::vector<std::string> log;
};

class UserPasswordTest : public test::CLCDTest {
protected:
    UserPasswordTest()
    {
        SCalls::log.clear();
        (void)ApplyUserImageMode(record.data(), kPrmModeDefault, "GUEST", 0);
    }

    // Writes all eight password bytes, padding past the text with '\0' so that no byte from an
    // earlier password is left behind. The byte index goes into bits 8 and up of the address.
    void SetPassword(const char* password)
    {
        CUsrPrmRW store(record.data());
        const std::size_t n = std::strlen(password);
        for (int i = 0; i < 8; ++i) {
            const char c = static_cast<std::size_t>(i) < n ? password[i] : '\0';
            ASSERT_TRUE(SetPrmWithFlags(store, 0x18000001 | static_cast<prm::Address>(i << 8), c, 0));
        }
    }
    // Walks the window group from the front and returns the first enter-password popup, or nullptr
    // when none is open.
    [[nodiscard]] CHMIWindow* Popup()
    {
        for (CHMIWindow* w = Group().GetFront(); w != nullptr; w = w->GetNext()) {
            if (dynamic_cast<CLCDWinPUEnterPW*>(w) != nullptr) return w;
        }
        return nullptr;
    }
    // Returns nullptr when no popup is open. The field is fetched again on each call because the
    // popup can close between calls.
    [[nodiscard]] CUserCrsNameEditPW* Field()
    {
        CHMIWindow* popup = Popup();
        return popup != nullptr ? dynamic_cast<CUserCrsNameEditPW*>(FindNameEditPane(popup)) : nullptr;
    }
    // Each character goes to the field as its own key-down.
    void Type(const char* text)
    {
        for (const char* p = text; *p != '\0'; ++p) {
            (void)Field()->OnKeyDown(kText + static_cast<unsigned char>(*p));
        }
    }
    // The function keys are rebuilt first so that slot n matches the windows now open. An empty
    // slot counts as a failed press.
    bool Press(int n)
    {
        FKeys().Rebuild();
        CHMIFKeyCmdr* commander = FKeys().GetBuffer(0).At(n);
        return commander != nullptr && commander->Press();
    }
    // Returns nullptr unless a message popup is the front window.
    [[nodiscard]] CLCDWindowPopupMsg* Message() { return dynamic_cast<CLCDWindowPopupMsg*>(Group().GetFront()); }

    std::array<std::uint8_t, prm::kUserImageSize> record{};
};

TEST_F(UserPasswordTest, AUserWithoutPasswordPassesAtOnce)
{
    // With no password set, the request succeeds at once without a popup. The OK callback runs
    // with argument 0 and the null commander.
    EXPECT_TRUE(RequestUserPassword(record.data(), &SCalls::OK, nullptr, &SCalls::Cancel));
    EXPECT_EQ(SCalls::log, std::vector<std::string>{"ok 0 null"});
    EXPECT_EQ(Popup(), nullptr);
    // Given a fifth callback, that callback is the one logged for a user without a password.
    EXPECT_TRUE(RequestUserPassword(record.data(), &SCalls::OK, nullptr, nullptr, &SCalls::None));
    EXPECT_EQ(SCalls::log.back(), "none 0");
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(UserPasswordTest, ThePopupAsksForTheUsersPassword)
{
    SetPassword("abc");
    ASSERT_TRUE(RequestUserPassword(record.data(), &SCalls::OK, nullptr, &SCalls::Cancel));
    // With a password set, no callback runs until the popup is answered.
    EXPECT_TRUE(SCalls::log.empty());
    CHMIWindow* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Group().GetFront(), popup);
    EXPECT_STREQ(popup->GetTitle(), "ENTER PASSWORD");
    EXPECT_EQ(popup->GetLayer(), 640);
    EXPECT_EQ(popup->GetRect(), (SRect16{1, 215, 721, 427}));
    // Only slots 0, 1, 2, 6 and 7 are checked, with OK in 7 and CANCEL in 6.
    const std::pair<int, const char*> keys[] = {{0, "A/a"}, {1, "NUM"}, {2, "DELETE"}, {6, "CANCEL"}, {7, "OK"}};
    for (const auto& [n, label] : keys) {
        SCOPED_TRACE(n);
        EXPECT_EQ(KeyLabel(n), label);
    }
    CUserCrsNameEditPW* field = Field();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetUserRecord(), record.data());
    // The field's length of 8 matches the eight stored password bytes.
    EXPECT_EQ(field->GetLength(), 8);
    // The user info pane is the popup's second child and shows the record's name.
    auto* info = dynamic_cast<CUserPaneUserInfoPW*>(popup->GetChildren().Head()->GetNextLinked());
    ASSERT_NE(info, nullptr);
    char name[32] = {};
    info->FetchText(name);
    EXPECT_STREQ(name, "GUEST");
    // Focus reaches the field only after a few ticks.
    Ticks(3);
    EXPECT_TRUE(field->HasFocus());
    // The client area starts 9 + 37 below the popup's top and 9 right of its left.
    const int x0 = 1 + 9;
    const int y0 = 215 + 9 + 37;
    // Pen 32 fills the name box, and pen 67 is the background just left of its frame.
    EXPECT_TRUE(PixelIs(x0 + 300, y0 + 45, 32));  // inside the name box
    EXPECT_FALSE(PixelIs(x0 + 279, y0 + 45, 67)); // the frame around it
    EXPECT_TRUE(PixelIs(x0 + 275, y0 + 45, 67));  // just outside: the background
}

TEST_F(UserPasswordTest, OnlyTheExactPasswordIsAccepted)
{
    SetPassword("abc");
    for (const char* wrong : {"ab", "abcd", "ABC", ""}) {
        SCOPED_TRACE(wrong);
        // Every pass opens a new popup, because the end of each pass closes all layers.
        ASSERT_TRUE(RequestUserPassword(record.data(), &SCalls::OK, nullptr, &SCalls::Cancel));
        Type(wrong);
        EXPECT_FALSE(CheckEnteredPassword(*Field()));
        // A wrong entry brings up an error message over the popup. The popup stays open, the typed
        // text is kept, and no callback runs.
        EXPECT_TRUE(Press(7));
        CLCDWindowPopupMsg* error = Message();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->GetTitleText(), "ERROR");
        EXPECT_EQ(error->GetText1(), "Invalid password.");
        EXPECT_EQ(error->GetButtonLabel(), "CLOSE");
        EXPECT_NE(Popup(), nullptr); // the popup stays, the text in place
        char typed[16];
        Field()->GetText(typed, sizeof typed);
        EXPECT_STREQ(typed, wrong);
        EXPECT_TRUE(SCalls::log.empty());
        (void)Group().CloseLayerRange(-1, -1);
    }
    ASSERT_TRUE(RequestUserPassword(record.data(), &SCalls::OK, nullptr, &SCalls::Cancel));
    Type("abc");
    // The exact entry closes the popup and runs OK once.
    EXPECT_TRUE(Press(7));
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(SCalls::log, std::vector<std::string>{"ok 0 null"});
}

TEST_F(UserPasswordTest, AnEightCharacterPasswordIsComparedWhole)
{
    SetPassword("abcdefgh");
    ASSERT_TRUE(RequestUserPassword(record.data(), &SCalls::OK, nullptr));
    Type("abcdefg");
    // The eighth character is compared too, so seven of eight still fail.
    EXPECT_FALSE(CheckEnteredPassword(*Field()));
    Type("h");
    EXPECT_TRUE(CheckEnteredPassword(*Field()));
}

TEST_F(UserPasswordTest, CancelClosesWithoutComparing)
{
    SetPassword("abc");
    ASSERT_TRUE(RequestUserPassword(record.data(), &SCalls::OK, nullptr, &SCalls::Cancel));
    Type("zzz");
    // Cancel closes the popup and runs the cancel callback without comparing the typed "zzz".
    EXPECT_TRUE(Press(6));
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(SCalls::log, std::vector<std::string>{"cancel 0"});
    // Without a cancel callback the popup only closes.
    ASSERT_TRUE(RequestUserPassword(record.data(), &SCalls::OK, nullptr));
    EXPECT_TRUE(Press(6));
    EXPECT_EQ(Popup(), nullptr);
    // The log still holds only the first cancel.
    EXPECT_EQ(SCalls::log.size(), 1u);
}

TEST_F(UserPasswordTest, TheRequestLivesOnlyForItsBuild)
{
    SetPassword("abc");
    ASSERT_TRUE(RequestUserPassword(record.data(), &SCalls::OK, nullptr));
    (void)Group().CloseLayerRange(-1, -1);
    // A popup built outside a request has a field without a user: any entry passes.
    ASSERT_NE(OpenWindow(GetEnterPasswordLayout(), nullptr), nullptr);
    ASSERT_NE(Field(), nullptr);
    // The field has no user record, so a check against it passes.
    EXPECT_EQ(Field()->GetUserRecord(), nullptr);
    Type("q");
    EXPECT_TRUE(CheckEnteredPassword(*Field()));
    EXPECT_TRUE(Press(7));
    EXPECT_EQ(Popup(), nullptr);
    // Pressing OK closes the popup but runs no callback, because no request set one.
    EXPECT_TRUE(SCalls::log.empty());
}

TEST_F(UserPasswordTest, TheCurrentUsersPasswordIsAskedFromTheUserStore)
{
    SetPassword("pw");
    CUsrPrmRW current(record.data());
    // The current user store is global and is cleared at the end so later tests do not see it.
    SetUsrPrmRW(&current);
    EXPECT_TRUE(RequestCurrentUserPassword(&SCalls::OK, nullptr));
    ASSERT_NE(Field(), nullptr);
    EXPECT_EQ(Field()->GetUserRecord(), record.data());
    // The current-user request sets no cancel callback.
    EXPECT_EQ(Field()->GetCancelCallback(), nullptr);
    SetUsrPrmRW(nullptr);
}

TEST(UserPasswordRequestTest, APopupThatCannotBeBuiltRunsNoCallback)
{
    SCalls::log.clear();
    std::array<std::uint8_t, prm::kUserImageSize> record{};
    (void)ApplyUserImageMode(record.data(), kPrmModeDefault, "ADMIN", 1);
    // A password byte is set so the request has to build a popup. With no LCD draw objects the
    // build fails, the request returns false and nothing is logged.
    record[8] = 'p'; // the password's first character
    ASSERT_EQ(GetLCDDrawObjects(), nullptr);
    EXPECT_FALSE(RequestUserPassword(record.data(), &SCalls::OK, nullptr, &SCalls::Cancel));
    EXPECT_TRUE(SCalls::log.empty());
}

// ---- users ---------------------------------------------------------------------------

class CRecUserListener : public CUIUserListener {
public:
    // Keeps a pointer to the caller's log, so the log must outlive the listener.
    CRecUserListener(std::vector<int>& log, int id) : m_log(&log), m_id(id) {}
    void OnUserChanged() override { m_log->push_back(m_id); }

private:
    std::vector<int>* m_log;
    int m_id;
};

class CRecShift : public CUIShiftKeyListener {
public:
    void OnShiftChanged() override { ++changes; }
    int changes = 0;
};

TEST(UserChangeTest, ListenersHearInOrderAndAHeldShiftDrops)
{
    CUIKeyManager keys;
    CHMIKeyManager* before = GetCurrentKeyManager();
    SetCurrentKeyManager(&keys);
    std::vector<int> log;
    CRecUserListener first(log, 1);
    {
        // Destroyed before the notice, so id 2 must not appear in the log.
        CRecUserListener gone(log, 2);
    }
    CRecUserListener third(log, 3);
    // Both shift and help are held when the user changes.
    keys.SetModifiers(CHMIKeyManager::kKeyFlagShift | CHMIKeyManager::kKeyFlagHelp);
    CRecShift shift;
    NotifyUserChanged();
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    // The change drops only shift, keeps help, and tells the shift listener once.
    EXPECT_EQ(keys.GetModifiers(), CHMIKeyManager::kKeyFlagHelp);
    EXPECT_EQ(shift.changes, 1);
    // With shift no longer held, the second notice changes no flags and tells the shift listener
    // nothing. The user listeners still run, bringing the log to four entries.
    NotifyUserChanged(); // nothing held: the flags stay
    EXPECT_EQ(shift.changes, 1);
    EXPECT_EQ(log.size(), 4u);
    // Restores the global key manager, which outlives this test.
    SetCurrentKeyManager(before);
}

TEST(UserChangeTest, UserNameTexts)
{
    std::array<std::uint8_t, prm::kUserImageSize> record{};
    // Names are stored as eight space-padded bytes. Trailing spaces are trimmed and inner ones
    // kept, so all spaces give an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"GUEST   ", "GUEST"}, {"AB CD   ", "AB CD"}, {"EIGHTCHR", "EIGHTCHR"}, {"        ", ""}};
    for (const auto& [stored, text] : cases) {
        SCOPED_TRACE(stored);
        std::memcpy(record.data(), stored, 8);
        // Nine bytes hold eight characters and the terminator.
        char name[9];
        GetUserNameText(record.data(), name);
        EXPECT_STREQ(name, text);
    }
    char none[9] = "junk";
    // A null record clears the buffer to an empty string.
    GetUserNameText(nullptr, none);
    EXPECT_STREQ(none, "");
}

} // namespace
