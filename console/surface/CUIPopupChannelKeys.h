#pragma once

// How an open popup answers the panel's SEL and SOLO keys.

#include <cstdint>

class CHMIWindow;

// A SEL key (with the preference 0x18000017 on) on a strip of a channel that
// is not a DCA or mute group closes the popup and selects that channel: the
// key is used up. A SOLO key never counts as used, so it goes on to solo the
// channel; the solo side closes nothing until the panel's solo handler is
// there to tell whether it is the current one. Any other key: not used.
bool ClosePopupOnChannelKey(CHMIWindow* popup, std::int32_t key);
