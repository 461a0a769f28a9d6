/*
 * Holds the fixed table of numbered window and dialog templates. Each dialog's controls are a
 * constexpr array in static storage, so the spans the table keeps stay valid for the whole
 * program. Entries are listed in build order, and that order matters: a tab view must come before
 * the controls that name its pages, and the Ok and Cancel helpers put the shared buttons last.
 */
#include "platform/WindowTemplate.h"

#include <array>

namespace platform {

namespace {

using K = ControlKind;

// Buttons every dialog ends with.
constexpr int kButtonWidth = 90;
// Cancel and OK are placed 100 pixels apart, which leaves a 10-pixel gap between them: Cancel(170,
// 356) ends at 260 and OK starts at 270.
constexpr int kButtonHeight = 28;

// Tag 1 is the button Return presses in a dialog-class window. No page is given, so the button
// goes into the window rather than onto a tab page.
constexpr ControlTemplate Ok(int x, int y) { return { K::kButton, 1, x, y, kButtonWidth, kButtonHeight, "OK" }; }
constexpr ControlTemplate Cancel(int x, int y)
{
    // Tag 2 is the button Escape presses in a dialog-class window.
    return { K::kButton, 2, x, y, kButtonWidth, kButtonHeight, "Cancel" };
}

// 100: about box.
constexpr ControlTemplate kAbout[] = {
    { K::kLabel, 1047, 20, 20, 320, 60, "KQ-52 Editor\nRemote control and offline editor\nVersion " },
    Ok(250, 100),
};

// 138: ZIRA configuration, one tab page per port.
constexpr std::string_view kZiraPages[] = { "Port A", "Port B" };
// The tab view comes first, so its two pages exist when the later entries are built. Entries with
// page 0 land on Port A and entries with page 1 on Port B, so each tag from 1025 to 1029 appears
// once per page. The closing buttons keep page -1 and sit below the tab view: the view ends at y
// 310, and the buttons run from 320 to 348 in a 360-high window.
constexpr ControlTemplate kZiraConfig[] = {
    { K::kTabView, 1000, 10, 10, 500, 300, "" },
    { K::kImageView, 1026, 10, 10, 300, 150, "", 0 },
    { K::kPopUpButton, 1025, 320, 10, 160, 28, "", 0 },
    { K::kLabel, 0, 320, 60, 100, 20, "Inputs:", 0 },
    { K::kLabel, 1019, 420, 60, 60, 20, "0", 0 },
    { K::kLabel, 0, 320, 90, 100, 20, "Outputs:", 0 },
    { K::kLabel, 1022, 420, 90, 60, 20, "0", 0 },
    { K::kButton, 1029, 320, 130, 160, 28, "Slot Modules...", 0 },
    { K::kImageView, 1026, 10, 10, 300, 150, "", 1 },
    { K::kPopUpButton, 1025, 320, 10, 160, 28, "", 1 },
    { K::kLabel, 0, 320, 60, 100, 20, "Inputs:", 1 },
    { K::kLabel, 1019, 420, 60, 60, 20, "0", 1 },
    { K::kLabel, 0, 320, 90, 100, 20, "Outputs:", 1 },
    { K::kLabel, 1022, 420, 90, 60, 20, "0", 1 },
    { K::kButton, 1029, 320, 130, 160, 28, "Slot Modules...", 1 },
    Cancel(320, 320),
    Ok(420, 320),
};

// 139: preferences.
constexpr RadioCellTemplate kHomeScreenCells[] = { { 1, "Meter" }, { 0, "Ch Display" } };
// The cell listed first is shown first, so here the first cell carries tag 1, not 0.
constexpr RadioCellTemplate kDcaActionCells[] = { { 1, "ASSIGN" }, { 0, "SELECT" } };
// The check boxes step 26 pixels down from y 20. The radio matrices spell out page -1 only because
// their cells field comes after page in the aggregate.
constexpr ControlTemplate kPreferences[] = {
    { K::kCheckBox, 1003, 20, 20, 300, 22, "Level Meter" },
    { K::kCheckBox, 1004, 20, 46, 300, 22, "Confirm Store" },
    { K::kCheckBox, 1005, 20, 72, 300, 22, "Confirm Recall" },
    { K::kCheckBox, 1006, 20, 98, 300, 22, "Confirm Patchbay" },
    { K::kCheckBox, 1032, 20, 124, 300, 22, "Ch Select with SOLO" },
    { K::kCheckBox, 1033, 20, 150, 300, 22, "Ch Select with LAYER" },
    { K::kCheckBox, 1034, 20, 176, 300, 22, "Ch Display with Select" },
    { K::kCheckBox, 1039, 20, 202, 300, 22, "Main Fader SOF Master" },
    { K::kLabel, 0, 20, 236, 140, 20, "Home Screen:" },
    { K::kRadioMatrix, 1035, 160, 236, 200, 48, "", -1, kHomeScreenCells },
    { K::kLabel, 0, 20, 292, 140, 20, "DCA Sel Action:" },
    { K::kRadioMatrix, 1055, 160, 292, 200, 48, "", -1, kDcaActionCells },
    Cancel(170, 356),
    Ok(270, 356),
};

// 144: synchronise.
constexpr RadioCellTemplate kDirectionCells[] = { { 0, "Console to Computer" }, { 1, "Computer to Console" } };
// Here the cell with tag 0 comes first, the reverse of the preferences cells.
constexpr ControlTemplate kSynchronize[] = {
    { K::kLabel, 0, 20, 20, 300, 20, "Transfer direction:" },
    { K::kRadioMatrix, 1009, 20, 44, 300, 48, "", -1, kDirectionCells },
    { K::kCheckBox, 1011, 20, 104, 300, 22, "Scenes" },
    { K::kCheckBox, 1012, 20, 130, 300, 22, "Libraries" },
    { K::kLabel, 0, 20, 166, 80, 20, "Speed:" },
    { K::kSlider, 1018, 100, 162, 220, 28, "" },
    Cancel(130, 210),
    Ok(230, 210),
};

// 146: synchronisation progress; the bar also answers tag 1014 for progress items.
constexpr ControlTemplate kSyncProgress[] = {
    { K::kLabel, 1014, 20, 20, 340, 20, "" },
    { K::kProgressBar, 1015, 20, 50, 340, 20, "", -1, {}, 1014 },
    Cancel(270, 86),
};

// 153: NB-70S slot modules; the dialog creates its labels and pop-ups in code.
constexpr ControlTemplate kNb70Slots[] = {
    Cancel(220, 330),
    Ok(320, 330),
};

// 161: synchronisation lock confirmation.
constexpr ControlTemplate kSyncLockConfirm[] = {
    { K::kLabel, 1040, 20, 20, 380, 60, "" },
    { K::kLabel, 1041, 20, 86, 380, 40, "Do you want to continue?" },
    Cancel(210, 140),
    Ok(310, 140),
};

// 163: initialise.
constexpr ControlTemplate kInitialize[] = {
    { K::kLabel, 0, 20, 16, 300, 20, "Initialize the following data:" },
    { K::kCheckBox, 1043, 20, 44, 300, 22, "Mixer Parameters" },
    { K::kCheckBox, 1044, 20, 70, 300, 22, "System Settings" },
    { K::kCheckBox, 1045, 20, 96, 300, 22, "Scene Memory" },
    { K::kCheckBox, 1046, 20, 122, 300, 22, "Libraries" },
    Cancel(130, 160),
    Ok(230, 160),
};

// 185: system setup.
constexpr RadioCellTemplate kDelayUnitCells[] = {
    { 0, "msec" },
    { 1, "Feet" },
    { 2, "Meter" },
    { 3, "Frame" },
    { 4, "Sample" },
};
// Each delay-unit cell's tag equals its position, 0 to 4, in kDelayUnitCells.
constexpr ControlTemplate kSystemSetup[] = {
    { K::kLabel, 0, 20, 16, 160, 20, "Delay Unit:" },
    { K::kRadioMatrix, 1057, 20, 40, 160, 120, "", -1, kDelayUnitCells },
    { K::kPopUpButton, 1061, 190, 102, 130, 28, "" },
    { K::kCheckBox, 1062, 20, 172, 340, 22, "CH-MUTE SEND" },
    { K::kCheckBox, 1063, 20, 198, 340, 22, "CH-MUTE DIR OUT" },
    { K::kCheckBox, 1065, 20, 224, 340, 22, "MAIN OPTION EXCL LRC ASGN" },
    Cancel(170, 262),
    Ok(270, 262),
};

// 186: project load and save progress.
constexpr ControlTemplate kPrjProgress[] = {
    { K::kLabel, 0, 20, 20, 300, 20, "Please wait..." },
    { K::kProgressBar, 0, 20, 48, 300, 20, "" },
    Cancel(230, 80),
};

// The element type and count are deduced from the initializers. Window 128 is a pane window with
// no controls, and only 138 gives tab page titles. Numbers should stay distinct, since
// FindWindowTemplate returns the first match.
constexpr std::array kTemplates {
    WindowTemplate { 100, WindowClass::kDialog, "About KQ-52 Editor", 360, 140, kAbout },
    WindowTemplate { 128, WindowClass::kPaneWindow, "KQ-52 Editor", 965, 685, {} },
    WindowTemplate { 138, WindowClass::kDialog, "ZIRA Configuration", 520, 360, kZiraConfig, kZiraPages },
    WindowTemplate { 139, WindowClass::kDialog, "Preferences", 380, 396, kPreferences },
    WindowTemplate { 144, WindowClass::kDialog, "Synchronize", 340, 250, kSynchronize },
    WindowTemplate { 146, WindowClass::kDialog, "Synchronizing", 380, 126, kSyncProgress },
    WindowTemplate { 153, WindowClass::kDialog, "NB-70S Slot Modules", 420, 370, kNb70Slots },
    WindowTemplate { 161, WindowClass::kDialog, "Synchronize", 420, 180, kSyncLockConfirm },
    WindowTemplate { 163, WindowClass::kDialog, "Initialize", 340, 200, kInitialize },
    WindowTemplate { 185, WindowClass::kDialog, "System Setup", 380, 302, kSystemSetup },
    WindowTemplate { 186, WindowClass::kDialog, "Project", 340, 120, kPrjProgress },
};
// Adding or removing a template fails to compile until this count is changed to match.
static_assert(kTemplates.size() == 11, "one template per window number of the application");

} // namespace

// The std::array converts to a span over its static storage, so the returned span never dangles.
std::span<const WindowTemplate> WindowTemplates() { return kTemplates; }

} // namespace platform
