/*
 * Holds the constant data that CMainPaneScript compiles into pane scripts: key rows gathered into
 * groups for the two key frames, the common keys, the extra keys window and six strip layouts. A
 * key row gives its kind, its position inside its group, image, labels, key id, LED number and
 * pane id. A layout item says what to place, where, and which strips it covers. The accessors
 * return spans over these static arrays, so the spans stay valid for the whole program.
 */
#include "app/panel/CMainPaneScript.h"

#include <array>

namespace {

using K = EPanelKeyKind;

// Display access keys (screen keys and edit keys) and the scene keys.
constexpr std::array<SPanelKeyRow, 10> kScreenKeys{{
    {K::SwLEDwTS, 0, 0, 135, "CH DISP", nullptr, 0x0C01, 401, -1},
    {K::SwLEDwTS, 0, 29, 135, "METER", nullptr, 0x0C00, 400, -1},
    {K::SwLEDwTS, 0, 58, 135, "INT FX", nullptr, 0x0C02, 402, -1},
    {K::SwLEDwTS, 0, 87, 135, "EXT FX", nullptr, 0x0C03, 403, -1},
    {K::SwLEDwTS, 0, 116, 135, "PATCHBAY", nullptr, 0x0C04, 404, -1},
    {K::SwLEDwTS2, 65, 0, 135, "DCA", "GROUP", 0x0C05, 405, -1},
    {K::SwLEDwTS2, 65, 29, 135, "MUTE", "GROUP", 0x0C06, 406, -1},
    {K::SwLEDwTS2, 65, 58, 135, "TALKBACK/", "OSC", 0x0C0B, 411, -1},
    {K::SwLEDwTS, 65, 87, 135, "MONITOR", nullptr, 0x0C0C, 412, -1},
    {K::SwLEDwTS, 65, 116, 135, "HELP", nullptr, 0x1100, 417, -1},
}};

// Each array's declared size must match its rows. Missing rows would be value-initialised, which
// means kind SwLED at (0, 0) with null labels.
constexpr std::array<SPanelKeyRow, 4> kEditKeys{{
    {K::SwLEDwTS, 0, 0, 136, "GATE/EXP", nullptr, 0x0D00, 413, -1},
    {K::SwLEDwTS, 0, 19, 136, "COMP", nullptr, 0x0D01, 414, -1},
    {K::SwLEDwTS, 65, 0, 136, "EQ", nullptr, 0x0D02, 415, -1},
    {K::SwLEDwTS, 65, 19, 136, "SENDS", nullptr, 0x0D03, 416, -1},
}};

// PREV, NEXT, RECALL and STORE carry 65535, the same value that kNoLed names below.
constexpr std::array<SPanelKeyRow, 5> kSceneKeys{{
    {K::SwLEDwTS, 0, 0, 181, "SCENE", nullptr, 0x0C07, 407, -1},
    {K::SwLEDwTS, 0, 35, 159, "PREV", nullptr, 0x1101, 65535, -1},
    {K::SwLEDwTS, 65, 35, 159, "NEXT", nullptr, 0x1102, 65535, -1},
    {K::SwLEDwTS, 0, 60, 160, "RECALL", nullptr, 0x1103, 65535, -1},
    {K::SwLEDwTS, 65, 60, 160, "STORE", nullptr, 0x1104, 65535, -1},
}};

// Inside a group, keys sit in columns at x 0 and x 65.
constexpr std::array<SPanelKeyGroup, 3> kGroupsA{{
    {11, 23, 132, 206, kScreenKeys},
    {11, 174, 132, 79, kEditKeys},
    {11, 245, 129, 96, kSceneKeys},
}};

// The sends-on-fader bus keys: AUX 1-8 and MTX 1-4.
constexpr std::array<SPanelKeyRow, 8> kAuxKeys{{
    {K::SwLEDwTS, 0, 0, 134, "1", nullptr, 0x0E00, 600, -1},
    {K::SwLEDwTS, 0, 29, 134, "2", nullptr, 0x0E01, 601, -1},
    {K::SwLEDwTS, 0, 58, 134, "3", nullptr, 0x0E02, 602, -1},
    {K::SwLEDwTS, 0, 87, 134, "4", nullptr, 0x0E03, 603, -1},
    {K::SwLEDwTS, 43, 0, 134, "5", nullptr, 0x0E04, 604, -1},
    {K::SwLEDwTS, 43, 29, 134, "6", nullptr, 0x0E05, 605, -1},
    {K::SwLEDwTS, 43, 58, 134, "7", nullptr, 0x0E06, 606, -1},
    {K::SwLEDwTS, 43, 87, 134, "8", nullptr, 0x0E07, 607, -1},
}};

// The MTX keys form two columns of two, 43 pixels apart like the AUX keys.
constexpr std::array<SPanelKeyRow, 4> kMtxKeys{{
    {K::SwLEDwTS, 0, 0, 134, "1", nullptr, 0x0F00, 700, -1},
    {K::SwLEDwTS, 0, 29, 134, "2", nullptr, 0x0F01, 701, -1},
    {K::SwLEDwTS, 43, 0, 134, "3", nullptr, 0x0F02, 702, -1},
    {K::SwLEDwTS, 43, 29, 134, "4", nullptr, 0x0F03, 703, -1},
}};

// The AUX and MTX groups share x 33 and differ only in y.
constexpr std::array<SPanelKeyGroup, 2> kGroupsB{{
    {33, 82, 88, 235, kAuxKeys},
    {33, 256, 88, 235, kMtxKeys},
}};

// The common keys of both key frames.
constexpr SPanelKeyRow kSofKey{K::SwLEDwTS2, 11, 373, 182, "SENDS", "ON FADER", 0x1105, 418, -1};

// The layer keys sit in one row with a 43-pixel step and use LEDs 0, 1 and 2. Only the AUX key
// sets a pane id (1002), through Key's SetId.
constexpr std::array<SPanelKeyRow, 3> kLayerKeys{{
    {K::SwLEDwTS2, 0, 0, 134, "CH", "1-16", 0x0800, 0, -1},
    {K::SwLEDwTS2, 43, 0, 134, "CH", "17-32", 0x0801, 1, -1},
    {K::LayerAux, 86, 0, 134, "AUX", "Mtx/Dca", 0x0802, 2, 1002},
}};

// The keys of the console the panel above has no room for, in the extra
// keys window: SYSTEM, the eight user-defined keys (an Alt-click holds one,
// for the buttons that act while held), the four EQ band keys and the two
// KP-9 MANAGER keys of the ZIRA ports (they have no LED).
constexpr std::array<SPanelKeyRow, 1> kSystemKey{{
    {K::SwLEDwTS, 0, 0, 135, "SYSTEM", nullptr, 0x0C08, 408, -1},
}};

constexpr std::array<SPanelKeyRow, 8> kUserKeys{{
    {K::SwLEDwTS2Hold, 0, 0, 134, "USER", "1", 0x1000, 500, -1},
    {K::SwLEDwTS2Hold, 43, 0, 134, "USER", "2", 0x1001, 501, -1},
    {K::SwLEDwTS2Hold, 86, 0, 134, "USER", "3", 0x1002, 502, -1},
    {K::SwLEDwTS2Hold, 129, 0, 134, "USER", "4", 0x1003, 503, -1},
    {K::SwLEDwTS2Hold, 172, 0, 134, "USER", "5", 0x1004, 504, -1},
    {K::SwLEDwTS2Hold, 215, 0, 134, "USER", "6", 0x1005, 505, -1},
    {K::SwLEDwTS2Hold, 258, 0, 134, "USER", "7", 0x1006, 506, -1},
    {K::SwLEDwTS2Hold, 301, 0, 134, "USER", "8", 0x1007, 507, -1},
}};

// Marks a key with no LED, as the two KP-9 keys use it.
constexpr std::uint16_t kNoLed = 0xFFFF;
constexpr std::array<SPanelKeyRow, 2> kKP9Keys{{
    {K::SwLEDwTS2, 0, 0, 134, "KP-9", "ZIRA A", 0x0D0C, kNoLed, -1},
    {K::SwLEDwTS2, 43, 0, 134, "KP-9", "ZIRA B", 0x0D0D, kNoLed, -1},
}};

// The four band keys share one row with a 43-pixel step, like the user keys.
constexpr std::array<SPanelKeyRow, 4> kEqBandKeys{{
    {K::SwLEDwTS2, 0, 0, 134, "BAND", "1", 0x1106, 800, -1},
    {K::SwLEDwTS2, 43, 0, 134, "BAND", "2", 0x1107, 801, -1},
    {K::SwLEDwTS2, 86, 0, 134, "BAND", "3", 0x1108, 802, -1},
    {K::SwLEDwTS2, 129, 0, 134, "BAND", "4", 0x1109, 803, -1},
}};

// The groups sit in one row at y 11 with an 11-pixel gap: 11 + 64 + 11 = 86, then 86 + 343 + 11 =
// 440, then 440 + 171 + 11 = 622. For image-134 keys, a group's width is its last key's x plus 42:
// 301 + 42 = 343, 129 + 42 = 171, and 43 + 42 = 85.
constexpr std::array<SPanelKeyGroup, 4> kExtraGroups{{
    {11, 11, 64, 28, kSystemKey},
    {86, 11, 343, 28, kUserKeys},
    {440, 11, 171, 28, kEqBandKeys},
    {622, 11, 85, 28, kKP9Keys},
}};

using S = EStripItem;

// Layout 0 has three frames of eight strips (0-7, 8-15, 16-23) at x 7, 303 and 599, plus MAIN
// strip 24 at x 918. A frame's width is 36 per strip plus 3, so 8 × 36 + 3 = 291.
constexpr std::array<SStripLayoutItem, 7> kLayout0{{
    {S::GroupTitle, 124, 3, 60, 0, 0},
    {S::SinkFrame, 7, 13, 291, 0, 8},
    {S::GroupTitle, 420, 3, 60, 1, 0},
    {S::SinkFrame, 303, 13, 291, 8, 8},
    {S::GroupTitle, 716, 3, 60, 2, 0},
    {S::SinkFrame, 599, 13, 291, 16, 8},
    {S::MainStrip, 918, 15, 0, 24, 0},
}};

// Two frames of twelve strips, each 12 × 36 + 3 = 435 wide; MAIN stays strip 24.
constexpr std::array<SStripLayoutItem, 5> kLayout1{{
    {S::GroupTitle, 195, 3, 60, 0, 0},
    {S::SinkFrame, 7, 13, 435, 0, 12},
    {S::GroupTitle, 636, 3, 60, 1, 0},
    {S::SinkFrame, 448, 13, 435, 12, 12},
    {S::MainStrip, 918, 15, 0, 24, 0},
}};

// Frames of sixteen (576 + 3 = 579) and eight strips; MAIN is 24.
constexpr std::array<SStripLayoutItem, 5> kLayout2{{
    {S::GroupTitle, 267, 3, 60, 0, 0},
    {S::SinkFrame, 7, 13, 579, 0, 16},
    {S::GroupTitle, 707, 3, 60, 1, 0},
    {S::SinkFrame, 592, 13, 291, 16, 8},
    {S::MainStrip, 918, 15, 0, 24, 0},
}};

// Only strips 0 to 11 appear, so the MAIN strip takes index 12.
constexpr std::array<SStripLayoutItem, 3> kLayout3{{
    {S::GroupTitle, 195, 3, 60, 0, 0},
    {S::SinkFrame, 7, 13, 435, 0, 12},
    {S::MainStrip, 918, 15, 0, 12, 0},
}};

// Two frames of eight, with MAIN strip 16 in its own titled frame 39 wide (36 + 3). Here the
// titles are as wide as their frames.
constexpr std::array<SStripLayoutItem, 6> kLayout4{{
    {S::GroupTitle, 163, 3, 291, 0, 0},
    {S::SinkFrame, 163, 13, 291, 0, 8},
    {S::GroupTitle, 460, 3, 291, 1, 0},
    {S::SinkFrame, 460, 13, 291, 8, 8},
    {S::TitleMain, 867, 3, 35, 0, 0},
    {S::SinkFrameMain, 867, 13, 39, 16, 0},
}};

// Frames of 8, 4 and 4 strips (4 × 36 + 3 = 147 wide), then MAIN strip 16.
constexpr std::array<SStripLayoutItem, 8> kLayout5{{
    {S::GroupTitle, 163, 3, 291, 0, 0},
    {S::SinkFrame, 163, 13, 291, 0, 8},
    {S::GroupTitle, 460, 3, 147, 1, 0},
    {S::SinkFrame, 460, 13, 147, 8, 4},
    {S::GroupTitle, 613, 3, 147, 2, 0},
    {S::SinkFrame, 613, 13, 147, 12, 4},
    {S::TitleMain, 867, 3, 35, 0, 0},
    {S::SinkFrameMain, 867, 13, 39, 16, 0},
}};

// The position in this array is the layout index; kStripLayoutCount fixes both the size and the
// valid range.
constexpr std::array<std::span<const SStripLayoutItem>, kStripLayoutCount> kLayouts{
    kLayout0, kLayout1, kLayout2, kLayout3, kLayout4, kLayout5,
};

} // namespace

std::span<const SPanelKeyGroup> PanelKeyGroupsA() { return kGroupsA; }
std::span<const SPanelKeyGroup> PanelKeyGroupsB() { return kGroupsB; }
const SPanelKeyRow& PanelSofKey() { return kSofKey; }
std::span<const SPanelKeyRow> PanelLayerKeys() { return kLayerKeys; }
std::span<const SPanelKeyGroup> PanelExtraKeyGroups() { return kExtraGroups; }

std::span<const SStripLayoutItem> StripLayout(int32_t layout)
{
    // An index outside 0 to 5 returns an empty span instead of reading past the array.
    if (layout < 0 || layout >= kStripLayoutCount) return {};
    return kLayouts[static_cast<size_t>(layout)];
}
