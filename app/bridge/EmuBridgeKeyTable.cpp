/*
 * Holds the two constant tables that EmuMapHostKey walks. Group entries turn a host key's top byte
 * into a console base plus the low byte n, for n up to lastN. Range entries map a span of whole
 * host keys onto consecutive console codes. The two accessors expose both tables as read-only
 * spans.
 */
#include "app/bridge/EmuBridge.h"

#include <array>

namespace {

// Groups 0x03 and 0x08 take only n <= 7; group 0x04 (typed characters) is
// decided in code.
constexpr std::array<SEmuKeyGroup, 11> kGroups = {{
    {0x00, 128, 0xFF},
    {0x03, 0, 7},
    {0x08, 1408, 7},
    {0x09, 512, 0xFF},
    {0x0A, 768, 0xFF},
    {0x0B, 640, 0xFF},
    {0x0C, 256, 0xFF},
    {0x0D, 384, 0xFF},
    {0x0E, 896, 0xFF},
    {0x0F, 1024, 0xFF},
    {0x10, 1792, 0xFF},
}};
static_assert(kGroups.size() == 11);

// Each range maps first..last onto console, console+1, and so on; for example, host key 0x1103
// gives 1664 + 2 = 1666.
constexpr std::array<SEmuKeyCode, 11> kCodes = {{
    {258, 258, 1920},
    {259, 259, 1921},
    {260, 260, 2303},
    {261, 261, 2187},
    {262, 262, 1922},
    {263, 263, 1923},
    {264, 264, 2048},
    {0x1100, 0x1100, 2049},
    {0x1101, 0x1104, 1664},
    {0x1105, 0x1105, 1926},
    {0x1106, 0x1109, 1152},
}};
static_assert(kCodes.size() == 11);

} // namespace

std::span<const SEmuKeyGroup> EmuHostKeyGroups() { return kGroups; }

std::span<const SEmuKeyCode> EmuHostKeyCodes() { return kCodes; }
