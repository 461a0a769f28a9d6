#pragma once

// The SYSTEM screen: the console's system settings and the entrance to the
// system functions, and its PANEL BLACKOUT popup. The pages the screen opens
// belong to other parts of the console; each is reached through a layout
// getter that answers none until that page exists.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIStream.h"

#include <array>
#include <cstdint>
#include <memory>

class CHMIControl;
class CHMIFKeyCmdr;
class CHMIWindow;
class CLCDDrawObjects;
class CUIScrKeyHandler;

namespace system_screen {
inline constexpr std::int16_t kScreenKey = 264;
inline constexpr std::int16_t kScreenLed = 8;
inline constexpr std::int32_t kShiftF2 = 0x1001;
inline constexpr std::int32_t kShiftF7 = 0x1006;
inline constexpr std::int16_t kShiftEnter = 0x1782;
inline constexpr std::uint32_t kSysWriteFlags = 13;
inline constexpr std::uint32_t kSamplingFrequency = 0x17000000;
inline constexpr const char* kNotAllowed = "This operation is not allowed.";
} // namespace system_screen

// The pages the SYSTEM screen opens.
enum class ESystemPage : std::uint8_t {
    kInitialize,
    kZiraConfig,       // the current tab of the ZIRA configuration
    kLoadSave,
    kRemote,           // the current tab of the REMOTE settings
    kDateTime,
    kUsbMemory,
    kSystemUpdate,
    kSelectUpdateSection,
    kZiraInformation,
    kCount,
};
using SystemPageLayoutGetter = const CHMILayout* (*)();
// The page's owner names its layout; null answers none again.
void SetSystemPageLayout(ESystemPage page, SystemPageLayoutGetter getter) noexcept;
[[nodiscard]] const CHMILayout* GetSystemPageLayout(ESystemPage page);

// The window of a soft key's commander, or null.
[[nodiscard]] CHMIWindow* CommanderWindow(CHMIFKeyCmdr* commander) noexcept;
// The toolkit's question sentence built from a verb ("update", ...), built
// once per verb for the run.
[[nodiscard]] const char* SystemQuestion(const char* verb);

// True, after posting the caution "This operation is not allowed.", when
// the current user lacks the SYSTEM right.
bool IsSystemOperationLocked();
// Soft-key callbacks; the argument is an ESystemPage.
// The right check first (a refusal counts as handled); then the page, if it exists.
bool OpenUnlessSystemLocked(std::intptr_t page, CHMIFKeyCmdr* commander);
// The page without a right check.
bool OpenSystemPageFKeyCallback(std::intptr_t page, CHMIFKeyCmdr* commander);
// SYSTEM UPDATE: the right check, the USB memory, then the update's confirmation
// (SystemUpdateCmd.cpp); a refused right leaves the key unhandled.
bool SystemUpdateKey(std::intptr_t page, CHMIFKeyCmdr* commander);
// The screen's key hook: SHIFT+F2 ZIRA INFORMATION, SHIFT+F7 SELECT UPDATE SECTION.
bool OnSystemScreenRequest(CHMIWindow* window, std::int32_t key);
// The change callback of the SAMPLING FREQ radios: the confirmation with "SET".
void ConfirmSamplingFrequency(CHMIControl* control, std::int32_t value);
// The confirmation's answer: closes it and, when it closed, writes the frequency.
bool SetSamplingFrequency(std::intptr_t value, CHMIFKeyCmdr* commander);
// A system setting written as SYSTEM writes its own: flags 13 on the system store.
bool WriteSystemPrm(std::uint32_t address, std::int32_t value);
// Opens PANEL BLACKOUT; true when it opened.
bool OpenPanelBlackoutPopup();

// The screen's streams and scripts, the SYSTEM key and the focus memory;
// built once by the console's start-up, after the UI manager.
class CSystemScreens : public common::CurrentInstance<CSystemScreens> {
public:
    explicit CSystemScreens(const CLCDDrawObjects& objects);
    ~CSystemScreens();
    CSystemScreens(const CSystemScreens&) = delete;
    CSystemScreens& operator=(const CSystemScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetSystemLayout() const noexcept { return &m_system; }
    [[nodiscard]] const CHMILayout* GetPanelBlackoutLayout() const noexcept { return &m_panelBlackout; }

private:
    void WriteScripts(const CLCDDrawObjects& objects);
    void WriteSystemLayout();
    void WritePanelBlackoutLayout();

    CHMIDrawScriptData m_outerFrame;
    CHMIDrawScriptData m_infoFrame;
    CHMIDrawScriptData m_brightness;
    CHMIDrawScriptData m_iconBar;
    SHMICrsMemory m_focusMemory;
    CHMILayout m_system;
    CHMILayout m_panelBlackout;
    std::unique_ptr<CUIScrKeyHandler> m_systemKey;
};
