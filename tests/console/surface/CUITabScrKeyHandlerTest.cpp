/*
 * Checks that CUITabScrKeyHandler returns the layout the memorizer holds at its current index,
 * starting at index 0, and returns null for an empty slot.
 */
#include "console/surface/CUITabScrKeyHandler.h"

#include <gtest/gtest.h>

namespace {

TEST(TabScrKeyHandlerTest, TheKeyOpensTheTabShownLast)
{
    CHMILayout first;
    CHMILayout second;
    CLCDTabScreenMemorizer memorizer({&first, &second, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    const CUITabScrKeyHandler key(0x301, memorizer);
    EXPECT_EQ(key.GetScreenStream(), &first);
    memorizer.SetCurrent(1);
    EXPECT_EQ(key.GetScreenStream(), &second);
    memorizer.SetCurrent(2);
    EXPECT_EQ(key.GetScreenStream(), nullptr);
}

} // namespace
