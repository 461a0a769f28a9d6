/*
 * Builds the main window's menu bar from constant tables: four top-level menus, each a fixed-size
 * array of items holding a label, a command id and an optional accelerator string. An item with an
 * empty label and command 0 sits between item groups. MainMenus returns a view of the static
 * table, so callers may keep it for the whole run.
 */
#include "app/KQ_68_JTXAppDelegate.h"
#include "app/Czkt52_emuApp.h"

#include <array>

namespace {

using platform::MenuItemSpec;
using platform::MenuSpec;

constexpr std::array<MenuItemSpec, 6> kFileMenu{{
    {"_New", kCmdFileNew, "<Control>n"},
    {"_Open...", kCmdFileOpen, "<Control>o"},
    {"_Save", kCmdFileSave, "<Control>s"},
    {"Save _As...", kCmdFileSaveAs, "<Shift><Control>s"},
    {"", 0},
    {"_Quit", kCmdQuit, "<Control>q"},
}};

constexpr std::array<MenuItemSpec, 5> kSetupMenu{{
    {"_Preferences...", kCmdPreferences, "<Control>comma"},
    {"_ZIRA Setup...", kCmdZiraSetup},
    {"System _Setup...", kCmdSystemSetup},
    {"", 0},
    {"_Initialize...", kCmdInitialize},
}};

constexpr std::array<MenuItemSpec, 1> kViewMenu{{
    {"_Extra Keys", kCmdExtraKeys, "<Control>k"},
}};

constexpr std::array<MenuItemSpec, 1> kHelpMenu{{
    {"_About KQ-52 Editor", kCmdAbout},
}};

constexpr std::array<MenuSpec, 4> kMenus{{
    {"_File", kFileMenu},
    {"_Setup", kSetupMenu},
    {"_View", kViewMenu},
    {"_Help", kHelpMenu},
}};

} // namespace

// The span points at storage with static lifetime, so it never dangles.
std::span<const MenuSpec> MainMenus() { return kMenus; }
