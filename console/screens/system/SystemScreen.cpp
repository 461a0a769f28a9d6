/*
 * Keeps the table of page-layout getters and the soft-key and key callbacks that open those pages,
 * with or without the SYSTEM right check. A sampling-frequency change passes through a
 * confirmation before WriteSystemSetting writes it. Question sentences are built once per verb and
 * cached.
 */
#include "console/screens/system/SystemScreen.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CLCDWindow.h"
#include "console/lcd/CStringMsgCreater.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/lcd/MessageWindowRequest.h"
#include "console/params/CPrmRW.h"
#include "console/surface/CUICtrlLock.h"

#include <map>
#include <string>

namespace {

// One getter per page, zeroed at compile time, so every page answers null until its owner
// registers it.
constinit std::array<SystemPageLayoutGetter, static_cast<std::size_t>(ESystemPage::kCount)> g_pages{};

// Opens the page as a window in front of the opener. False when the page
// does not exist or nothing opened.
bool OpenPage(ESystemPage page, CHMIWindow* opener)
{
    const CHMILayout* layout = GetSystemPageLayout(page);
    if (layout == nullptr) {
        return false;
    }
    return OpenWindow(layout, opener) != nullptr;
}

ESystemPage PageOf(std::intptr_t argument)
{
    // Out-of-range arguments map to kCount, which every lookup rejects: -1 or 9 opens nothing.
    return argument >= 0 && argument < static_cast<std::intptr_t>(ESystemPage::kCount)
               ? static_cast<ESystemPage>(argument)
               : ESystemPage::kCount;
}

bool WriteSystemSetting(std::uint32_t address, std::int32_t value)
{
    CPrmRW& store = GetSysPrmRW();
    // A store with flags gets the flagged write with kSysWriteFlags; any other store gets
    // SetClamped.
    if (auto* flagged = dynamic_cast<CPrmFlagRW*>(&store); flagged != nullptr) {
        return SetPrmWithFlags(*flagged, address, value, system_screen::kSysWriteFlags);
    }
    return store.SetClamped(address, value);
}

} // namespace

CHMIWindow* CommanderWindow(CHMIFKeyCmdr* commander) noexcept
{
    return commander != nullptr ? commander->GetWindow() : nullptr;
}

const char* SystemQuestion(const char* verb)
{
    // The map owns copies of each verb and its sentence; map nodes do not move and a built
    // sentence is not changed again, so the returned pointer stays valid for the run.
    static std::map<std::string, std::string> questions;
    auto [at, added] = questions.try_emplace(verb);
    if (added) {
        CConfirmMsgCreater creater(verb, nullptr, false);
        at->second = creater.Build();
    }
    return at->second.c_str();
}

void SetSystemPageLayout(ESystemPage page, SystemPageLayoutGetter getter) noexcept
{
    // Pages at or beyond kCount are ignored.
    if (page < ESystemPage::kCount) {
        g_pages[static_cast<std::size_t>(page)] = getter;
    }
}

const CHMILayout* GetSystemPageLayout(ESystemPage page)
{
    if (page >= ESystemPage::kCount) {
        return nullptr;
    }
    const SystemPageLayoutGetter getter = g_pages[static_cast<std::size_t>(page)];
    return getter != nullptr ? getter() : nullptr;
}

bool IsSystemOperationLocked()
{
    if (!GetSystemLock().IsLocked()) {
        return false;
    }
    // The caution is posted, not opened, and true tells callers the key was handled.
    PostMessageWindowRequest(kMsgWinCautionOK, system_screen::kNotAllowed, nullptr, -1);
    return true;
}

bool OpenUnlessSystemLocked(std::intptr_t page, CHMIFKeyCmdr* commander)
{
    if (IsSystemOperationLocked()) {
        return true;
    }
    return OpenPage(PageOf(page), CommanderWindow(commander));
}

bool OpenSystemPageFKeyCallback(std::intptr_t page, CHMIFKeyCmdr* commander)
{
    return OpenPage(PageOf(page), CommanderWindow(commander));
}

bool OnSystemScreenRequest(CHMIWindow* window, std::int32_t key)
{
    switch (key) {
    case system_screen::kShiftF2: return OpenPage(ESystemPage::kZiraInformation, window);
    case system_screen::kShiftF7: return OpenPage(ESystemPage::kSelectUpdateSection, window);
    // Any other key returns false and stays unhandled.
    default: return false;
    }
}

void ConfirmSamplingFrequency(CHMIControl* /*control*/, std::int32_t value)
{
    CUIMsgWinReqConfirm request(SystemQuestion("set the sampling frequency"));
    request.buttonLabel = "SET";
    request.onOK = &SetSamplingFrequency;
    // The chosen radio value travels as the argument SetSamplingFrequency receives.
    request.argument = value;
    (void)request.Open(nullptr);
}

bool SetSamplingFrequency(std::intptr_t value, CHMIFKeyCmdr* commander)
{
    // Closing may delete the commander: it is not touched afterwards.
    if (!CloseWindowFKeyCallback(0, commander)) {
        // The frequency is written only after the confirmation closed; the write's result is not
        // passed on.
        return false;
    }
    (void)WriteSystemSetting(system_screen::kSamplingFrequency, static_cast<std::int32_t>(value));
    return true;
}

bool WriteSystemPrm(std::uint32_t address, std::int32_t value) { return WriteSystemSetting(address, value); }

bool OpenPanelBlackoutPopup()
{
    const CSystemScreens* screens = CSystemScreens::Get();
    if (screens == nullptr) {
        return false;
    }
    // PANEL BLACKOUT opens in front of the current LCD screen; without a CSystemScreens instance
    // nothing opens.
    return OpenWindow(screens->GetPanelBlackoutLayout(), GetCurrentLCDScreen()) != nullptr;
}
