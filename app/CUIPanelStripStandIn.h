#pragma once

// Stand-ins for what the panel asks of the surface control's strip handling
// until the surface control exists: there is no current strip handler (so
// group titles are empty and faders have no parameter to follow); the panel
// shows the strip layout of a 16-channel console with its MAIN strip.

#include <cstddef>
#include <cstdint>

class LPane;

inline constexpr int32_t kStandInStripLayout = 4;

// The current strip handler's title of a strip group (two parts split by a
// carriage return); empty when there is no handler.
void StripGroupTitle(int32_t group, char* text, size_t size);
// The panel strip count of the active console model.
[[nodiscard]] int32_t ModelStripCount();
// Moves one panel fader to its parameter's value (control 10000 + strip).
void SyncPanelFader(int32_t strip);
// The strip handler's refresh once the panel exists: the strip section
// (pane 1001 under the root) gets the model's layout.
void RefreshPanelStrips(LPane& root);
