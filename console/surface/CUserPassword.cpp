/*
 * Guards actions behind a user's stored password. RequestUserPassword runs a callback at once for
 * a user without a password. Otherwise it publishes the record and callbacks through a scoped
 * global while the ENTER PASSWORD popup is built, so the popup's password field can copy them in
 * its constructor. The OK key finds that field through its commander, compares the typed text with
 * the stored password, and closes the popup before the OK callback runs. CANCEL closes the popup
 * and then runs the cancel callback.
 */
#include "console/surface/CUserPassword.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/params/CPrmRW.h"
#include "console/params/CUsrPrmRW.h"
#include "console/surface/CUIUserListener.h"

#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr prm::Address kPasswordAddress = 0x18000001;

// What a request hands to the field its popup builds.
struct SPasswordRequest {
    const std::uint8_t* record = nullptr;
    UserPasswordCallback ok = nullptr;
    UserPasswordCallback cancel = nullptr;
};

// The request being built, only while its popup is built.
SPasswordRequest* g_building = nullptr;

// Publishes a request for the length of one popup build.
class CPasswordRequestScope {
public:
    // Saves whatever request was published before and restores it in the destructor, so scopes may
    // nest and g_building falls back once the scope ends.
    explicit CPasswordRequestScope(SPasswordRequest& request) noexcept : m_previous(g_building)
    {
        g_building = &request;
    }
    CPasswordRequestScope(const CPasswordRequestScope&) = delete;
    CPasswordRequestScope& operator=(const CPasswordRequestScope&) = delete;
    ~CPasswordRequestScope() { g_building = m_previous; }

private:
    SPasswordRequest* m_previous;
};

// The stored password as a terminated text of at most 8 characters.
std::array<char, users::kPasswordLength + 1> StoredPassword(const std::uint8_t* record)
{
    // Zero-filled and one longer than the loop can write, so the result stays terminated; the
    // first zero character read ends the password.
    std::array<char, users::kPasswordLength + 1> text{};
    std::array<std::uint8_t, CUsrPrmRW::kImageSize> copy{};
    // The read goes through a CUsrPrmRW over a copy of kImageSize bytes, so record must point to
    // at least that many.
    std::memcpy(copy.data(), record, copy.size());
    CUsrPrmRW store(copy.data());
    for (int i = 0; i < users::kPasswordLength; ++i) {
        // Character i sits at bits 8 and up of the address, e.g. i = 3 reads 0x18000301.
        const auto c = static_cast<char>(store.Get(kPasswordAddress | static_cast<prm::Address>(i << 8)));
        if (c == '\0') {
            break;
        }
        text[static_cast<std::size_t>(i)] = c;
    }
    return text;
}

std::uint8_t* CurrentUserRecord()
{
    // Null when the installed store is not a CUsrPrmRW; RequestUserPassword then treats the user
    // as having no password.
    auto* store = dynamic_cast<CUsrPrmRW*>(&GetUsrPrmRW());
    return store != nullptr ? store->GetImage() : nullptr;
}

CUserCrsNameEditPW* PasswordFieldOf(CHMIFKeyCmdr* commander)
{
    // Searches the commander's panes first and falls back to the current name edit; the cast
    // yields null for any field that is not the password field.
    CLCDCrsNameEdit* field = commander != nullptr ? FindNameEditPane(*commander) : nullptr;
    if (field == nullptr) {
        field = GetCurrentNameEdit();
    }
    return dynamic_cast<CUserCrsNameEditPW*>(field);
}

// Closes the popup of the commander; the field's callback is taken first,
// since the field goes with the popup.
UserPasswordCallback CloseTakingCallback(CHMIFKeyCmdr* commander, UserPasswordCallback callback)
{
    (void)CloseWindowFKeyCallback(0, commander);
    return callback;
}

} // namespace

// === the field ===============================================================

CUserCrsNameEditPW::CUserCrsNameEditPW(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsNameEditPW(stream, parent, kLength)
{
    // A field built outside a request keeps a null record and null callbacks, so OK accepts any
    // text and runs no callback.
    if (g_building == nullptr) {
        return;
    }
    // The request is emptied once taken, so only the first password field built during a popup
    // gets the record and callbacks.
    m_record = g_building->record;
    m_ok = g_building->ok;
    m_cancel = g_building->cancel;
    *g_building = {};
}

// === the user's name =========================================================

void CUserPaneUserInfo::DrawText(CHMIGraphPort& port)
{
    char text[kTextSize] = {};
    FetchText(text);
    // Forced terminator in case FetchText fills the whole buffer.
    text[kTextSize - 1] = '\0';
    port.MoveTo(Width() / 2, Height() / 2 - kTextRaise);
    port.DrawStringCentered(text);
}

void CUserPaneUserInfoPW::FetchText(char* destination)
{
    const auto* field = dynamic_cast<const CUserCrsNameEditPW*>(FindNameEditPane(GetRoot()));
    GetUserNameText(field != nullptr ? field->GetUserRecord() : nullptr, destination);
}

// === the popup ===============================================================

CHMIPane* CLCDWinPUEnterPW::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // Owned here until Build returns; the caller then takes the pane.
    auto window = std::make_unique<CLCDWinPUEnterPW>(stream);
    window->Build();
    return window.release();
}

// === requests ================================================================

CHMIFKeyCmdr& GetNullFKeyCmdr()
{
    // One commander shared for the whole run of the program.
    static CHMIFKeyCmdr none;
    return none;
}

bool RequestUserPassword(const std::uint8_t* record, UserPasswordCallback ok, CHMIWindow* opener,
                         UserPasswordCallback cancel, UserPasswordCallback noPassword)
{
    // A null record counts as a user without a password.
    if (record == nullptr || StoredPassword(record)[0] == '\0') {
        UserPasswordCallback pass = noPassword != nullptr ? noPassword : ok;
        if (pass != nullptr) {
            (void)pass(0, &GetNullFKeyCmdr());
        }
        return true;
    }
    // The request lives on this frame only; the field copies it during OpenWindow, and the scope
    // unpublishes it on return.
    SPasswordRequest request{record, ok, cancel};
    CPasswordRequestScope scope(request);
    return OpenWindow(GetEnterPasswordLayout(), opener) != nullptr;
}

bool RequestCurrentUserPassword(UserPasswordCallback ok, CHMIWindow* opener)
{
    return RequestUserPassword(CurrentUserRecord(), ok, opener);
}

bool CheckEnteredPassword(CUserCrsNameEditPW& field)
{
    const std::uint8_t* record = field.GetUserRecord();
    if (record == nullptr) {
        return true;
    }
    const auto stored = StoredPassword(record);
    std::array<char, users::kPasswordLength + 1> entered{};
    field.GetText(entered.data(), static_cast<int>(entered.size()));
    // Length is compared first, then all nine bytes of both arrays.
    return std::strlen(entered.data()) == std::strlen(stored.data()) && entered == stored;
}

bool PasswordOkFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    CUserCrsNameEditPW* field = PasswordFieldOf(commander);
    if (field != nullptr && CheckEnteredPassword(*field)) {
        // The popup closes before the OK callback runs, and the callback gets the null commander
        // rather than `commander`.
        if (UserPasswordCallback ok = CloseTakingCallback(commander, field->GetOKCallback())) {
            (void)ok(argument, &GetNullFKeyCmdr());
        }
        return true;
    }
    // Also reached when no password field is found.
    CUIMsgWinReqError error("Invalid password.");
    return error.Open(commander != nullptr ? commander->GetOwnerWindow() : nullptr);
}

bool PasswordCancelFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    CUserCrsNameEditPW* field = PasswordFieldOf(commander);
    UserPasswordCallback cancel = field != nullptr ? field->GetCancelCallback() : nullptr;
    // The popup closes even when no field is found; the cancel callback, if any, runs afterwards.
    if (UserPasswordCallback after = CloseTakingCallback(commander, cancel)) {
        (void)after(argument, &GetNullFKeyCmdr());
    }
    return true;
}
