#pragma once

// The console users: who hears that the current user changed, and the
// name of a user record as text.

#include "console/runtime/CObjList.h"

#include <cstdint>

// Told after the current user record was replaced; joins the broadcaster
// when built and leaves it when destroyed.
class CUIUserListener : public CObjLinker<CUIUserListener> {
public:
    CUIUserListener() noexcept;
    CUIUserListener(const CUIUserListener&) = delete;
    CUIUserListener& operator=(const CUIUserListener&) = delete;
    virtual ~CUIUserListener();

    virtual void OnUserChanged() {}
};

// Every user listener, in joining order.
[[nodiscard]] CObjAnchor<CUIUserListener>& UserListeners() noexcept;

// The current user record was replaced: every listener hears of it, then a
// held SHIFT flag drops (which releases held user buttons).
void NotifyUserChanged();

namespace users {
inline constexpr int kNameLength = 8;
inline constexpr int kPasswordLength = 8;
} // namespace users

// The 8 name characters with trailing blanks cut, terminated; an empty text
// for no record. destination holds at least 9 characters.
void GetUserNameText(const std::uint8_t* record, char* destination);
