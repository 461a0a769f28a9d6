#pragma once

// How a strip shows itself on the LCD: its name on its colour, its name
// centred or fitted in a box, its kind text and number, or its number; and
// the boxes of a channel-name listener, which show dashes (or nothing)
// while the strip is not shown under the centre-bus setting.

#include "console/hmi/CHMIGeometry.h"

class CHMIGraphPort;
class CHMITextFont;
class CPrmListenerChName;
class CTargetCh;

namespace ui {
inline constexpr std::int16_t kNameBoxWidth = 61;
inline constexpr std::int16_t kNameBoxHeight = 18;
inline constexpr std::int16_t kKindBoxWidth = 45;
inline constexpr std::int16_t kKindBoxHeight = 10;
inline constexpr std::int16_t kIndexBoxWidth = 19;
inline constexpr std::int16_t kIndexBoxHeight = 10;
inline constexpr int kNameTextColor = 15;
} // namespace ui

// The rectangle filled with the strip's colour, then its name in colour 15
// at the pen position.
void DrawTargetChName(CHMIGraphPort& port, const CTargetCh& target, const SRect16& rect, SPoint16 pen,
                      const CHMITextFont& font);
// The strip's name centred in the rectangle, 5 pixels above its middle.
void DrawTargetChTextCentred(CHMIGraphPort& port, const CTargetCh& target, const SRect16& rect,
                             const CHMITextFont& font);
// The name centred in a 61 x 18 box at the origin, cut to the box.
void DrawTargetChNameFitted(CHMIGraphPort& port, const CTargetCh& target, SPoint16 origin, const CHMITextFont& font);
// The kind text and number centred in a box of the size at the origin.
void DrawTargetChKindAndNumber(CHMIGraphPort& port, const CTargetCh& target, SPoint16 origin, SPoint16 size,
                               const CHMITextFont& font);
// The index + 1 centred in a 19 x 10 box at the origin.
void DrawTargetChIndex(CHMIGraphPort& port, const CTargetCh& target, SPoint16 origin, const CHMITextFont& font);

// A channel-name listener's boxes: the index ("--" while not shown), the
// kind text and number ("----" while not shown; 45 x 10 unless a size is
// given) and the name on a colour in a 61 x 18 box (only erased while not shown).
void DrawChNumberBox(CHMIGraphPort& port, const CPrmListenerChName& name, SPoint16 origin, const CHMITextFont& font);
void DrawChNameBox(CHMIGraphPort& port, const CPrmListenerChName& name, SPoint16 origin, const CHMITextFont& font,
                   SPoint16 size = {ui::kKindBoxWidth, ui::kKindBoxHeight});
void DrawTargetChLabel(CHMIGraphPort& port, const CPrmListenerChName& name, SPoint16 origin, int color,
                       const CHMITextFont& font);
