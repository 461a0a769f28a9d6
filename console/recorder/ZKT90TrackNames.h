#pragma once

// Names for a recorder's 48 tracks, taken from what feeds each track: the
// channel patched to a console input, an output's source, or a port's own
// name. A track with nothing to name it is "Trnn".

#include "console/routing/MonitorPortName.h"

#include <cstddef>
#include <string>

// The name of console input port n: the first input channel patched to it,
// else "A IN n", "B IN n" or "C IN n"; at most 6 characters, empty for a
// port outside 0-91.
[[nodiscard]] std::string FormatConsoleInputName(int port);

// The patchbay's name of output source code (its fixed name, or the name
// of its channel); false when the code has none. Installed by the patch
// model; while none is, no code has a name.
using TrackPortNamer = bool (*)(int code, char* buffer, std::size_t length);
void SetTrackPortNamer(TrackPortNamer namer) noexcept;

// Writes the names of the unit's 48 tracks (6 characters each) into the
// current recorder store, unless neither HR-90 source group is set.
void BuildRecorderTrackNames(int unit);
