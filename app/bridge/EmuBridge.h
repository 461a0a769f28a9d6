#pragma once

// The emulator bridge: the flat functions through which the desktop side
// drives the console software. They start and tick it, turn host keys,
// LCD mouse positions, wheel turns and fader moves into console input, carry
// projects between memory buffers and the project reader and writer, take
// the values that the console link decodes, and answer the panel's questions
// about strips.
//
// Threads: the decode functions, the parser feeds and EmuMeterData run on
// the MIDI input thread and touch no console store; every other function,
// the address maps included (they read live values), runs on the main thread.

#include "app/bridge/EmuConsoleServices.h"
#include "app/devices/CAppPreferences.h"
#include "console/link/ConsoleLinkMessages.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class CConsoleRecords;
class CProjectBytes;
class CPrmFlagRW;
class CPrmRW;
class CUsrPrmRW;
class LThreadMsgHandler;
class LVariData;

// The console objects the bridge reaches, bound once by the start-up before
// the MIDI input starts (and unbound after it stopped). A missing member
// makes the functions that need it do nothing.
struct SEmuConsole {
    CEmuHMIServices* hmi = nullptr;
    CEmuSurfaceServices* surface = nullptr;
    CEmuMeterServices* meters = nullptr;
    CEmuLinkServices* link = nullptr;
    CEmuProjectServices* projects = nullptr;
    CEmuLibraryServices* libraries = nullptr;
    CEmuUnitServices* units = nullptr;
    CEmuSystemServices* system = nullptr;

    CConsoleRecords* records = nullptr;   // console image, CONF record, users
    CPrmFlagRW* systemStore = nullptr;    // system settings as screens write them (forwards)
    CPrmFlagRW* systemFromConsole = nullptr; // system settings that came from the console
    CUsrPrmRW* currentUser = nullptr;     // the current user's preferences
    CPrmFlagRW* liveMix = nullptr;        // live-mix scene store (does not send back)
    CPrmRW* currentScene = nullptr;       // the store screens read: made current at start
    CAppPreferences* preferences = nullptr;
    LThreadMsgHandler* mainFrame = nullptr;
};

void EmuBindConsole(const SEmuConsole& console);
void EmuUnbindConsole();
[[nodiscard]] const SEmuConsole& EmuGetConsole();

// --- start, tick, stop -------------------------------------------------------
void EmuInitSystem();
void EmuTaskTick();
void EmuTaskStop();
void EmuPanelCreated();

// --- host input ----------------------------------------------------------------
// The console key code of a 16-bit host key code, or -1. Codes outside
// 0..0xFFFF answer -1 rather than being cut to 16 bits.
[[nodiscard]] std::int32_t EmuMapHostKey(std::int32_t hostKey);
void EmuKeyDown(std::int32_t hostKey);
void EmuKeyUp(std::int32_t hostKey);
void EmuModifiersChanged();
void EmuMouseWheel(std::int32_t position, std::int32_t delta120);
void EmuLcdMouseDown(std::int32_t x, std::int32_t y);
void EmuLcdMouseUp(std::int32_t x, std::int32_t y);
void EmuLcdMouseMove(std::int32_t x, std::int32_t y);
void EmuFaderTouch(std::int32_t strip);
void EmuFaderMove(std::int32_t strip, std::int32_t position);

// --- panel questions -------------------------------------------------------------
[[nodiscard]] bool EmuStripHasTarget(std::int32_t strip);
// Labels are at most three characters; the text is cut to the buffer.
void EmuGetStripLabel(std::int32_t strip, char* text, std::size_t size);
void EmuRefreshPanelLeds();
// The current strip handler's title of a strip group; empty without one.
void EmuGetStripGroupTitle(std::int32_t group, char* text, std::size_t size);
// The panel strips of the console model (main strip included), 0 before the panel layer exists.
[[nodiscard]] std::int32_t EmuPanelStripCount();
// The panel fader of the strip moves to its binding's position again.
void EmuSyncPanelFader(std::int32_t strip);

// --- projects in memory ----------------------------------------------------------
// The buffer afterwards holds exactly the written project.
[[nodiscard]] bool EmuSaveProject(CProjectBytes& destination);
[[nodiscard]] bool EmuLoadProject(std::span<const std::uint8_t> source);
// The same over a desktop buffer.
[[nodiscard]] bool EmuSaveProjectToMemory(LVariData& destination);
[[nodiscard]] bool EmuLoadProjectFromMemory(const LVariData& source);

// --- preferences -----------------------------------------------------------------
void EmuReadPreferences(SPreferenceBlock& block);
void EmuApplyPreferences(const SPreferenceBlock& block);
void EmuClearOnlineParams();
// The "Level Meter" switch (also read on the MIDI input thread).
[[nodiscard]] bool EmuIsLevelMeterOn();

// The bridge as the preferences see the console.
class CEmuPreferenceConsole : public CPreferenceConsole {
public:
    void ReadPreferences(SPreferenceBlock& block) override { EmuReadPreferences(block); }
    void ApplyPreferences(const SPreferenceBlock& block) override { EmuApplyPreferences(block); }
};

// --- initialisation -------------------------------------------------------------
void EmuInitialize(std::uint8_t mixer, std::uint8_t system, std::uint8_t scenes, std::uint8_t libraries,
                   bool includeLocked);
[[nodiscard]] std::int32_t EmuGetLockedDataMask();

// --- values from the console link --------------------------------------------------
[[nodiscard]] SEmuPrmMap EmuMapConsoleAddress(std::int32_t packedAddress);
[[nodiscard]] SEmuPrmMap EmuMapUnitAddress(std::int32_t device, std::int32_t packedAddress);
[[nodiscard]] bool EmuDecodeConsoleValue(std::int32_t address, std::int32_t type, std::int32_t& value);
[[nodiscard]] bool EmuDecodeUnitValue(std::int32_t type, std::int32_t& value);
void EmuSetPrmFromConsole(std::int32_t address, std::int32_t value);
void EmuSetUnitPrm(std::int32_t address, std::int32_t value);
void EmuSendSystemSettings();
[[nodiscard]] std::int32_t EmuCurrentSceneNumber();
// MIDI input thread: the word goes to its meter when "Level Meter" is on and
// the slot is one of 0..422; anything else is dropped.
void EmuMeterData(std::int32_t word);
// MIDI input thread: the records of a meter data message (dropped while "Level Meter" is off).
void EmuMeterRecords(const std::uint8_t* data, std::int32_t length);
void EmuResetMeters();
// The request for no meters; false when nothing could be sent.
bool EmuSendMeterStop(bool wait);

// --- parsers fed from system-exclusive messages (MIDI input thread) -----------------
[[nodiscard]] bool EmuFeedUnitLibReply(std::int32_t device, std::int32_t address, const std::uint8_t* data,
                                       std::int32_t length);
[[nodiscard]] bool EmuFeedUnitLibMessage(std::int32_t device, std::int32_t address, const std::uint8_t* data,
                                         std::int32_t length);
[[nodiscard]] bool EmuFeedUnitList(std::int32_t address, const std::uint8_t* data, std::int32_t length);
[[nodiscard]] bool EmuFeedLibEdit(std::int32_t address, const std::uint8_t* data, std::int32_t length);
[[nodiscard]] bool EmuFeedLibMessage(std::int32_t address, const std::uint8_t* data, std::int32_t length);
[[nodiscard]] bool EmuFeedLibMessageAt(std::int32_t firstAddress, std::int32_t address, const std::uint8_t* data,
                                       std::int32_t length);
// Main thread, once the ports are closed: the half-received messages of the
// three slots go (edit, then entry or unit list, then KP-9 message or reply).
void EmuDiscardParsers();
// Main thread (message 0x800A): applies the parser, then acknowledges the
// entry with whether it was stored.
void EmuApplyLibEdit(CEmuMsgParser* parser);
// Main frame side: the parser a message above carries; the message owns it.
[[nodiscard]] CEmuMsgParser* EmuPostedParser(std::intptr_t lParam);

// --- the console's USB memory (0 or a file-system code) --------------------------------
[[nodiscard]] std::int32_t EmuDriveReady();
[[nodiscard]] std::int32_t EmuDriveFormat();

// The calendar fields of a local time, as the console's clock reads them.
struct SEmuLocalTime {
    std::int32_t seconds = 0;
    std::int32_t minutes = 0;
    std::int32_t hours = 0;
    std::int32_t dayOfMonth = 1;
    std::int32_t month = 0;          // 0-11
    std::int32_t yearsSince1900 = 0;
    std::int32_t weekday = 0;        // 0 Sunday
    std::int32_t dayOfYear = 0;      // 0-365
    std::int32_t daylightSaving = 0;
};
// Seconds since the epoch.
void EmuTimeNow(std::int64_t& seconds);
// The local calendar breakdown of the time; false (fields untouched) when the host cannot convert it.
bool EmuLocalTime(std::int64_t seconds, SEmuLocalTime& fields);

// The host key tables.
struct SEmuKeyGroup {
    std::uint8_t group; // the host code's high byte
    std::int32_t base;  // console code of n = 0
    std::uint8_t lastN; // the highest n the group takes
};
struct SEmuKeyCode {
    std::uint16_t first; // host codes first..last
    std::uint16_t last;
    std::int32_t console; // console code of first
};
[[nodiscard]] std::span<const SEmuKeyGroup> EmuHostKeyGroups();
[[nodiscard]] std::span<const SEmuKeyCode> EmuHostKeyCodes();
