#pragma once

// The text of an analyser source in the value box that shows it (text at
// row 3): a channel as its name and ":" ending at x 55 and its 6-character
// name ending 5 pixels before the box's right edge; a source without a
// channel as its fixed name; a negative value as "SELF" with the box's
// reference channel. The box keeps a channel mark of its own, which follows
// the channel shown without telling anybody.

#include <cstdint>

class CHMIGraphPort;
class CTargetCh;

namespace analyzer_text {
inline constexpr int kRow = 3;
inline constexpr int kKindEnd = 55;
inline constexpr int kRightMargin = 5;
} // namespace analyzer_text

// self: the box's reference channel (null: none).
void DrawAnalyzerSource(CHMIGraphPort& port, std::int16_t boxWidth, std::int32_t value, CTargetCh& mark,
                        const CTargetCh* self);
