#include "app/CAppCommandsStandIn.h"

#include "framework/LFrameWnd.h"


namespace {

constexpr int32_t kTemplateAbout = 100;
constexpr int32_t kTemplateZiraConfig = 138;
constexpr int32_t kTemplatePreferences = 139;
constexpr int32_t kTemplateInitialize = 163;
constexpr int32_t kTemplateSystemSetup = 185;

void RunTemplate(int32_t number)
{
    LFrameDialog dialog(number, nullptr);
    (void)dialog.DoModal();
}

} // namespace

void RunAboutDialog() { RunTemplate(kTemplateAbout); }
void RunPreferencesDialog() { RunTemplate(kTemplatePreferences); }
void RunZiraConfigDialog() { RunTemplate(kTemplateZiraConfig); }
void RunInitializeDialog() { RunTemplate(kTemplateInitialize); }
void RunSystemSetupDialog() { RunTemplate(kTemplateSystemSetup); }

