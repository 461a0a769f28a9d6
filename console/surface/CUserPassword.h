#pragma once

// Passwords of the console users. A request for a user with a password opens
// the ENTER PASSWORD popup, whose password field takes the user record and
// the callbacks over while the popup is built; OK compares what was typed
// with the stored password (exact length and case), CANCEL closes. A user
// without a password is let through at once. Passwords are never logged.

#include "console/hmi/CHMIFKeyManager.h"
#include "console/lcd/CLCDCrsNameEdit.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDWindowPopup.h"

#include <cstdint>

class CHMIWindow;
class CHMILayout;

using UserPasswordCallback = CHMIFKeyCmdr::Callback;

// The password field of the ENTER PASSWORD popup: 8 characters. Built only
// while a request builds its popup, from which it takes the user record and
// the callbacks.
class CUserCrsNameEditPW : public CLCDCrsNameEditPW {
public:
    static constexpr int kLength = 8;

    CUserCrsNameEditPW(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CUserCrsNameEditPW>(stream, parent);
    }

    [[nodiscard]] const std::uint8_t* GetUserRecord() const noexcept { return m_record; }
    [[nodiscard]] UserPasswordCallback GetOKCallback() const noexcept { return m_ok; }
    [[nodiscard]] UserPasswordCallback GetCancelCallback() const noexcept { return m_cancel; }

private:
    const std::uint8_t* m_record = nullptr;
    UserPasswordCallback m_ok = nullptr;
    UserPasswordCallback m_cancel = nullptr;
};

// An info box whose text stands centred 5 pixels above its centre.
class CUserPaneUserInfo : public CLCDPaneInfoBox {
public:
    using CLCDPaneInfoBox::CLCDPaneInfoBox;
    static constexpr int kTextRaise = 5;
    static constexpr int kTextSize = 32;

    void DrawContent(CHMIGraphPort& port) override { DrawText(port); }
    virtual void DrawText(CHMIGraphPort& port);
    // The text to show (terminated; at most kTextSize characters with it).
    virtual void FetchText(char* /*destination*/) {}
};

// Shows the name of the user whose password its window asks for.
class CUserPaneUserInfoPW : public CUserPaneUserInfo {
public:
    using CUserPaneUserInfo::CUserPaneUserInfo;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CUserPaneUserInfoPW>(stream, parent);
    }
    void FetchText(char* destination) override;
};

// The ENTER PASSWORD popup.
class CLCDWinPUEnterPW : public CLCDWindowPopup {
public:
    using CLCDWindowPopup::CLCDWindowPopup;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
};

// The popup's layout stream, written for the LCD's current drawing objects
// (its frame script names their frame drawers); null while there are none.
[[nodiscard]] const CHMILayout* GetEnterPasswordLayout();

// A user without a password (first character 0) is let through at once:
// the no-password callback (else the OK callback) runs with (0, the null
// F-key commander) and true is answered. Otherwise the ENTER PASSWORD popup
// opens over `opener`; the answer is whether it was built.
bool RequestUserPassword(const std::uint8_t* record, UserPasswordCallback ok, CHMIWindow* opener,
                         UserPasswordCallback cancel = nullptr, UserPasswordCallback noPassword = nullptr);
// The same for the current user, without cancel or no-password callbacks.
bool RequestCurrentUserPassword(UserPasswordCallback ok, CHMIWindow* opener);

// True without a user record; otherwise exactly when the typed text has the
// stored password's length and characters (case-sensitive).
[[nodiscard]] bool CheckEnteredPassword(CUserCrsNameEditPW& field);

// OK: a right password closes the popup and runs the OK callback; a wrong
// one opens "Invalid password." in an ERROR box and the popup stays.
bool PasswordOkFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander);
// CANCEL: the popup closes, then the cancel callback runs.
bool PasswordCancelFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander);

// The commander with no label or callback handed to callbacks run outside a key.
[[nodiscard]] CHMIFKeyCmdr& GetNullFKeyCmdr();
