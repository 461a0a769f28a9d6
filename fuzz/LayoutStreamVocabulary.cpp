/*
 * Builds the layout seed: an inner stream holding one pane rectangle with id 5, built into
 * included. Then a window whose child panes carry size, cursor and neighbour commands and include
 * that stream. The outer builder keeps included's address, so included must be built first and
 * must outlive every use of screen.
 */
#include "LayoutStreamVocabulary.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"

namespace fuzz {

namespace {

const char kTitle[] = "TITLE";

} // namespace

SLayoutStreamVocabulary::SLayoutStreamVocabulary()
{
    CHMILayoutBuilder inner;
    inner.Add<CHMIPaneRect>(0, 0, -1, 20).Add<SetPaneIdCmd>(std::int16_t{5}).End();
    inner.BuildInto(included);

    CHMILayoutBuilder b;
    b.Add<CHMIWindow>(0, 0, 800, 480, kTitle, nullptr)
        .Add<SetWindowLedCmd>(std::int16_t{3})
        .Add<CHMIPane>(1, 427)
        .Children()
        .Add<CHMIPane>(8, 0)
        .Add<SetPaneSizeCmd>(std::int16_t{70}, std::int16_t{-1})
        .Add<CHMIPane>(86, 0)
        .Add<SetCursorFlagsCmd>(std::int16_t{0x101})
        .Add<SetCursorNeighboursCmd>(std::uint8_t{2}, std::int16_t{7})
        .Include(&included)
        .End()
        .End();
    screen = b.Take();
}

} // namespace fuzz
