/*
 * Tests how toolkit key events map to framework key codes and modifier flags, how presses are
 * counted into multi-clicks, how wheel deltas and pixels are produced, and how keys are handled
 * for pane windows and dialogs. KeyCodeForKeysym takes a keysym, its character and the control
 * state. In the table, characters in the Latin-1 range map to 1024 plus the character, named keys
 * map to fixed codes, and other characters map to -1. RecordingOwner stands in for a window's
 * event receiver and records key and action callbacks as strings, so the order of
 * DeliverPaneWindowKey's output can be compared.
 */
#include "platform/InputMapping.h"

#include "platform/WindowSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// X keysyms as the toolkit reports them.
constexpr std::uint32_t kReturn = 0xFF0D;
constexpr std::uint32_t kKpEnter = 0xFF8D;
constexpr std::uint32_t kBackSpace = 0xFF08;
constexpr std::uint32_t kDelete = 0xFFFF;
constexpr std::uint32_t kF1 = 0xFFBE;
constexpr std::uint32_t kF12 = 0xFFC9;
constexpr std::uint32_t kUpKey = 0xFF52;
constexpr std::uint32_t kDownKey = 0xFF54;
constexpr std::uint32_t kLeftKey = 0xFF51;
constexpr std::uint32_t kRightKey = 0xFF53;
constexpr std::uint32_t kHome = 0xFF50;
constexpr std::uint32_t kInsert = 0xFF63;
constexpr std::uint32_t kPageUp = 0xFF55;
constexpr std::uint32_t kPageDown = 0xFF56;
constexpr std::uint32_t kKpHome = 0xFF95;
constexpr std::uint32_t kPrint = 0xFF61;
constexpr std::uint32_t kTab = 0xFF09;
constexpr std::uint32_t kShiftL = 0xFFE1;
constexpr std::uint32_t kControlR = 0xFFE4;
constexpr std::uint32_t kEscape = 0xFF1B;

// One row holds the keysym and character the toolkit delivers, whether control is held, and the
// expected code, which is -1 where the key presses nothing.
struct KeyCase {
    const char* name;
    std::uint32_t keysym;
    std::uint32_t character;
    bool control;
    int code;
};

// Return shares a code with keypad Enter, and Home with keypad Home; F1 to F12 run from 768 to
// 779. Control with a gives 1024 + 1 rather than 1024 + 'a'. Cyrillic and CJK characters give -1
// even though they carry a character.
constexpr KeyCase kKeyCases[] = {
    { "Return", kReturn, 13, false, 262 },
    { "keypad Enter", kKpEnter, 13, false, 262 },
    { "BackSpace", kBackSpace, 8, false, 261 },
    { "Delete is forward delete", kDelete, 127, false, 260 },
    { "F1", kF1, 0, false, 768 },
    { "F12", kF12, 0, false, 779 },
    { "up", kUpKey, 0, false, 0 },
    { "down", kDownKey, 0, false, 1 },
    { "left", kLeftKey, 0, false, 2 },
    { "right", kRightKey, 0, false, 3 },
    { "a", 0x61, 'a', false, 1024 + 'a' },
    { "shifted A", 0x41, 'A', false, 1024 + 'A' },
    { "control a gives its control character", 0x61, 'a', true, 1024 + 1 },
    { "Tab", kTab, 9, false, 1024 + 9 },
    { "Escape", kEscape, 27, false, 1024 + 27 },
    { "Latin-1 e acute", 0xE9, 0xE9, false, 1024 + 0xE9 },
    { "Insert", kInsert, 0, false, 1024 + 0xF727 },
    { "Home", kHome, 0, false, 1024 + 0xF729 },
    { "keypad Home", kKpHome, 0, false, 1024 + 0xF729 },
    { "Page Up", kPageUp, 0, false, 1024 + 0xF72C },
    { "Page Down", kPageDown, 0, false, 1024 + 0xF72D },
    { "a key without character presses nothing", kPrint, 0, false, -1 },
    { "Cyrillic a presses nothing", 0x6C1, 0x430, false, -1 },
    { "CJK character presses nothing", 0x1004E2D, 0x4E2D, false, -1 },
};

TEST(InputMappingTest, KeysMapToFrameworkCodes)
{
    for (const auto& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::KeyCodeForKeysym(c.keysym, c.character, c.control), c.code);
    }
}

TEST(InputMappingTest, ModifierKeysAreKnown)
{
    // A modifier keysym maps to its flag, while an ordinary letter is not a modifier and gives
    // flag 0.
    EXPECT_TRUE(platform::IsModifierKeysym(kShiftL));
    EXPECT_TRUE(platform::IsModifierKeysym(kControlR));
    EXPECT_FALSE(platform::IsModifierKeysym(kReturn));
    EXPECT_EQ(platform::ModifierFlagForKeysym(kShiftL), platform::kModifierShift);
    EXPECT_EQ(platform::ModifierFlagForKeysym(kControlR), platform::kModifierControl);
    EXPECT_EQ(platform::ModifierFlagForKeysym(0x61), 0u);
}

TEST(InputMappingTest, SecondPressOfADoubleClickCountsTwo)
{
    // The counter takes a 400 ms limit and a 5 pixel limit. The press at 1200 comes 200 ms after
    // 1000 and is 2 and 1 pixels away, so it counts 2. The press at 1701 comes 401 ms after the
    // one at 1300, just over the limit, so it counts 1 again.
    platform::ClickCounter clicks(400, 5);
    EXPECT_EQ(clicks.Press(1000, 1, 10, 10), 1);
    EXPECT_EQ(clicks.Press(1200, 1, 12, 11), 2);
    EXPECT_EQ(clicks.Press(1300, 1, 12, 11), 3);
    // Too late, too far or another button starts again.
    EXPECT_EQ(clicks.Press(1701, 1, 12, 11), 1);
    // x moves from 12 to 30, 18 pixels, beyond the limit of 5, so the count starts again.
    EXPECT_EQ(clicks.Press(1750, 1, 30, 11), 1);
    // A different button restarts at 1 even in the same place; the press at 1900 then counts 2 for
    // button 3, 100 ms later.
    EXPECT_EQ(clicks.Press(1800, 3, 30, 11), 1);
    EXPECT_EQ(clicks.Press(1900, 3, 30, 11), 2);
}

TEST(InputMappingTest, WheelNotchesAndSmoothDeltas)
{
    // A notch up gives +1 and a notch down -1. A smooth delta has its sign flipped, so 0.25 gives
    // -0.25. Left gives 0.
    EXPECT_EQ(platform::WheelDelta(platform::WheelDirection::kUp, 0), 1.0);
    EXPECT_EQ(platform::WheelDelta(platform::WheelDirection::kDown, 0), -1.0);
    EXPECT_EQ(platform::WheelDelta(platform::WheelDirection::kSmooth, 0.25), -0.25);
    EXPECT_EQ(platform::WheelDelta(platform::WheelDirection::kLeft, 0), 0.0);
    // 4.95 becomes 5 but 4.85 stays 4, so ToPixel does not round to nearest.
    EXPECT_EQ(platform::ToPixel(4.95), 5);
    EXPECT_EQ(platform::ToPixel(4.85), 4);
}

// ShouldClose answers true and the other window callbacks do nothing; only key and action events
// are kept.
class RecordingOwner : public platform::WindowEvents {
public:
    bool ShouldClose() override { return true; }
    void OnGone() override { }
    void OnResized(int, int) override { }
    void OnBecameKey() override { }
    void OnKeyDown(int code) override { events.push_back("down " + std::to_string(code)); }
    void OnKeyUp(int code) override { events.push_back("up " + std::to_string(code)); }
    void OnControlAction(int tag) override { events.push_back("action " + std::to_string(tag)); }

    std::vector<std::string> events;
};

TEST(InputMappingTest, PaneWindowKeysRefreshModifiersFirst)
{
    RecordingOwner owner;
    // A press of a with no modifiers gives four events before the key's own code 1121, which is
    // 1024 + 'a' (97).
    platform::DeliverPaneWindowKey(owner, true, 0x61, 'a', 0);
    const std::vector<std::string> ordinary { "down 264", "up 264", "down 265", "up 265", "down 1121" };
    EXPECT_EQ(owner.events, ordinary);

    owner.events.clear();
    // A modifier key alone gives the same four leading events and no code of its own.
    platform::DeliverPaneWindowKey(owner, true, kShiftL, 0, platform::kModifierShift);
    const std::vector<std::string> modifierOnly { "down 264", "up 264", "down 265", "up 265" };
    EXPECT_EQ(owner.events, modifierOnly);

    owner.events.clear();
    // A release of Print, whose code is -1, delivers only the leading events and no up event.
    platform::DeliverPaneWindowKey(owner, false, kPrint, 0, 0);
    EXPECT_EQ(owner.events, modifierOnly); // no code of its own
}

TEST(InputMappingTest, DialogKeysPressOkAndCancel)
{
    // Return and keypad Enter give action 1, Escape gives 2, and any other key gives 0.
    EXPECT_EQ(platform::DialogActionForKeysym(kReturn), 1);
    EXPECT_EQ(platform::DialogActionForKeysym(kKpEnter), 1);
    EXPECT_EQ(platform::DialogActionForKeysym(kEscape), 2);
    EXPECT_EQ(platform::DialogActionForKeysym(0x61), 0);
}

} // namespace
