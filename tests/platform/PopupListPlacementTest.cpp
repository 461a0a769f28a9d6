/*
 * The test checks where each popup kind's button and click point stand relative to an anchor at
 * (100, 200). A dropdown is offset (+10, -25), with height 20 and its width taken from the
 * argument; it is clicked at (+11, -19).
 */
#include "platform/MyPopupListView.h"

#include <gtest/gtest.h>

namespace {

TEST(PopupListPlacementTest, EachKindStandsAtItsOffsets)
{
    using platform::PopupListKind;
    const platform::IntRect dropdown = platform::PopupListButtonRect(PopupListKind::kDropdown, 100, 200, 80);
    EXPECT_EQ(dropdown.x, 110);
    EXPECT_EQ(dropdown.y, 175);
    EXPECT_EQ(dropdown.width, 80);
    EXPECT_EQ(dropdown.height, 20);
    // A popup menu stands at (-5, 0) with width 5 even though 2 is passed, and it is clicked at
    // (-4, +1).
    const platform::IntRect menu = platform::PopupListButtonRect(PopupListKind::kPopupMenu, 100, 200, 2);
    EXPECT_EQ(menu.x, 95);
    EXPECT_EQ(menu.y, 200);
    EXPECT_EQ(menu.width, 5);
    const platform::IntRect click = platform::PopupListClickPoint(PopupListKind::kDropdown, 100, 200);
    EXPECT_EQ(click.x, 111);
    EXPECT_EQ(click.y, 181);
    const platform::IntRect menuClick = platform::PopupListClickPoint(PopupListKind::kPopupMenu, 100, 200);
    EXPECT_EQ(menuClick.x, 96);
    EXPECT_EQ(menuClick.y, 201);
}

} // namespace
