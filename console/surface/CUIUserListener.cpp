/*
 * Keeps the list of user listeners that NotifyUserChanged walks before it clears the SHIFT
 * modifier. Also turns a user record's fixed-width name into terminated text.
 */
#include "console/surface/CUIUserListener.h"

#include "console/hmi/CHMIKeyManager.h"

#include <cstring>

namespace {

// Constant-initialised: listeners built before anything else still count.
CObjAnchor<CUIUserListener> g_listeners;

} // namespace

CObjAnchor<CUIUserListener>& UserListeners() noexcept { return g_listeners; }

CUIUserListener::CUIUserListener() noexcept { g_listeners.Append(this); }

CUIUserListener::~CUIUserListener() { (void)g_listeners.Remove(this); }

void NotifyUserChanged()
{
    g_listeners.ForEach([](CUIUserListener& listener) { listener.OnUserChanged(); });
    CHMIKeyManager* keys = GetCurrentKeyManager();
    if (keys == nullptr) {
        return;
    }
    const std::uint16_t flags = keys->GetModifiers();
    const std::uint16_t shift = keys->GetShiftFlag();
    // The modifiers are written only when SHIFT is set, and all other flags keep their values.
    if ((flags & shift) != 0) {
        keys->SetModifiers(static_cast<std::uint16_t>(flags & ~shift));
    }
}

void GetUserNameText(const std::uint8_t* record, char* destination)
{
    if (destination == nullptr) {
        return;
    }
    destination[0] = '\0';
    if (record == nullptr) {
        return;
    }
    // The name is the record's first eight characters.
    std::memcpy(destination, record, users::kNameLength);
    destination[users::kNameLength] = '\0';
    // Blanks are cut from the end only: "ANNA    " gives "ANNA", and eight blanks give an empty
    // text.
    for (int i = users::kNameLength - 1; i >= 0 && destination[i] == ' '; --i) {
        destination[i] = '\0';
    }
}
