/*
 * Runs the SETUP tab of ZIRA CONFIG. A pressed mode radio opens a confirmation, and that
 * confirmation's SET closes it and then writes the mode system parameter. The window's open event
 * moves the focus to the radio of the stored mode. The example pane draws the diagram script of
 * the focused cursor's id from the art table registered through SetZiraExampleArt. Question
 * strings are built on first use and kept per mode value.
 */
#include "console/screens/zira/ZiraSetup.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIDrawScript.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CStringMsgCreater.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/params/CPrmRW.h"
#include "console/screens/system/SystemScreen.h"

#include <string>

namespace {

// Indexed by mode value; entries 1 and 2 hold the same verb, so their questions read alike.
constexpr std::array<const char*, 6> kVerbs = {
    "set FOH (Default)",          "set MONITOR/BROADCAST",      "set MONITOR/BROADCAST",
    "set BACKUP (NB-70S)",        "set FOH A (External Clock)", "set FOH B (External Clock)",
};

// Null until SetZiraExampleArt; until then GetDiagramId answers 0 and DrawSelf draws nothing.
constinit const SZiraExampleArt* g_art = nullptr;

// Read from the system store on every call, so a press and an open event always see the current
// mode.
std::int32_t ZiraMode() { return GetSysPrmRW().Get(zira_setup::kZiraMode); }

} // namespace

const char* ZiraSetupVerb(std::int32_t value) noexcept
{
    return value >= 0 && value < static_cast<std::int32_t>(kVerbs.size()) ? kVerbs[static_cast<std::size_t>(value)]
                                                                          : nullptr;
}

const char* ZiraSetupQuestion(std::int32_t value)
{
    // One slot per verb; a slot is filled only while empty, so once a non-empty question is stored
    // it is never rebuilt and the returned pointer stays valid.
    static std::array<std::string, kVerbs.size()> questions;
    const char* verb = ZiraSetupVerb(value);
    if (verb == nullptr) {
        return nullptr;
    }
    std::string& question = questions[static_cast<std::size_t>(value)];
    if (question.empty()) {
        CConfirmMsgCreater creater(verb, nullptr, false);
        question = creater.Build();
    }
    return question.c_str();
}

bool CLCDCrsRadioZiraSetup::Press()
{
    const std::int32_t value = GetOwnValue();
    // Pressing the radio of the mode already set opens no confirmation.
    if (ZiraMode() == value) {
        return false;
    }
    const CHMIControl* control = GetControl();
    // A locked control reports its lock and refuses the press before any window opens.
    if (control != nullptr && control->GetLock().CheckAndReport()) {
        return false;
    }
    CUIMsgWinReqConfirm request(ZiraSetupQuestion(value));
    request.buttonLabel = "SET";
    request.onOK = &SetZiraModeFKeyCallback;
    // The mode value travels as the callback argument and comes back as SetZiraModeFKeyCallback's
    // value.
    request.argument = value;
    return request.Open(dynamic_cast<CHMIWindow*>(GetRoot()));
}

void CLCDCrsRadioZiraSetup::OnStateChanged()
{
    CLCDCrsRadioBlue::OnStateChanged();
    // Only gaining focus refreshes the example pane, so the diagram follows the cursor as it
    // moves.
    if (GetHighlightState() == kFocused) {
        RefreshPaneById(this, zira_setup::kExamplePaneId);
    }
}

bool SetZiraModeFKeyCallback(std::intptr_t value, CHMIFKeyCmdr* commander)
{
    // Closing may delete the commander: it is not touched afterwards.
    if (!CloseWindowFKeyCallback(0, commander)) {
        // A failed close writes nothing, so the mode stays as it was.
        return false;
    }
    (void)WriteSystemPrm(zira_setup::kZiraMode, static_cast<std::int32_t>(value));
    return true;
}

void ZiraSetupWindowEvent(std::int32_t event, std::intptr_t /*argument*/, CHMIWindow* window)
{
    if (event != CHMIWindow::kEventOpened || window == nullptr) {
        return;
    }
    const std::int32_t mode = ZiraMode();
    // Modes 1 to 3 focus the cursor whose id equals the mode; any other value, e.g. 4, focuses
    // cursor 0.
    const std::int32_t id = mode >= 1 && mode <= 3 ? mode : 0;
    CHMICrsGroup* group = window->GetCrsGroup();
    if (group == nullptr) {
        return;
    }
    if (CHMICursor* cursor = group->FindCursorById(id)) {
        group->SetFocus(cursor);
    }
}

void SetZiraExampleArt(const SZiraExampleArt* art) noexcept { g_art = art; }

int CLCDPaneZiraConnectExample::GetDiagramId()
{
    auto* window = dynamic_cast<CHMIWindow*>(GetRoot());
    CHMICrsGroup* group = window != nullptr ? window->GetCrsGroup() : nullptr;
    CHMICursor* focused = group != nullptr ? group->GetFocused() : nullptr;
    const std::int32_t id = focused != nullptr ? focused->GetId() : 0;
    // Any id outside 0 to kDiagramCount - 1 or without a script falls back to 0; a focused cursor
    // with id 7 shows diagram 0.
    if (g_art == nullptr || id < 0 || id >= zira_setup::kDiagramCount ||
        g_art->diagrams[static_cast<std::size_t>(id)] == nullptr) {
        return 0;
    }
    return id;
}

void CLCDPaneZiraConnectExample::DrawSelf(CHMIGraphPort& port)
{
    if (g_art == nullptr) {
        return;
    }
    const int id = GetDiagramId();
    // Diagram 0 may itself be null, and then nothing is drawn.
    if (const SHMIDrawScript* script = g_art->diagrams[static_cast<std::size_t>(id)]) {
        CHMIDrawScript::RunCurrent(*script, port);
    }
}
