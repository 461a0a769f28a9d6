#pragma once

// Stand-ins for the application's dialogs until they exist: they run their
// window templates modally without reading or applying settings. The
// project document is CProjectDocument.h.

#include "app/CProjectDocument.h"

#include <cstdint>

void RunAboutDialog();
void RunPreferencesDialog();
void RunZiraConfigDialog();
void RunInitializeDialog();
void RunSystemSetupDialog();

