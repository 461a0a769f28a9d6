/*
 * Connects the emulator host to the console code: it holds one bound set of console services and
 * forwards host keys, mouse, wheel and fader input, panel questions, projects in memory,
 * preferences, initialisation and console-link values to them, with most calls skipping their work
 * when the service they need is not bound. The meter, link and frame pointers are also published
 * through atomics that the input-side calls read. Message fragments from the link are gathered
 * into parsers held in three slots, and a parser that completes is posted to the main frame.
 * There, EmuPostedParser recovers it from the message and EmuApplyLibEdit applies it. Nothing
 * starts until EmuBindConsole has bound a console and EmuInitSystem has run.
 */
#include "app/EmuBridgeState.h"

#include "app/CFlashDataMemory.h"
#include "console/params/CSysPrmStores.h"
#include "console/params/CPrmRW.h"

#include <cstdio>

namespace {

// Copied whole by EmuBindConsole and read directly by most calls here; the parser feeds, address
// maps and meter path load the published atomics instead.
constinit SEmuConsole g_console{};
<<<<<<< HEAD
constinit std::atomic<CEmuMeterServices*> g_inputMeters{nullptr};
constinit std::atomic<CEmuLinkServices*> g_inputLink{nullptr};
constinit std::atomic<LThreadMsgHandler*> g_inputFrame{nullptr};
=======
// What the MIDI input thread reaches, published separately so that a rebind
// on the main thread never races with it.
constinit std::atomic<CEmuMeterServices*> g_inputMeters{nullptr};
constinit std::atomic<CEmuLinkServices*> g_inputLink{nullptr};
constinit std::atomic<LThreadMsgHandler*> g_inputFrame{nullptr};
// The "Level Meter" preference; read on the MIDI input thread.
constinit std::atomic<bool> g_levelMeterOn{true};

// One parser being filled per slot; touched only on the MIDI input thread.
struct SParserSlots {
    std::unique_ptr<CEmuMsgParser> unit;     // personal-mixer library reply and message
    std::unique_ptr<CEmuMsgParser> unitList; // ZIRA unit list
    std::unique_ptr<CEmuMsgParser> library;  // library edit and library messages
};
constinit SParserSlots g_slots{};

constexpr std::uint32_t kSysFlags = 13;  // clamp, ask the checkers, forward
// Flags for live-mix writes in EmuSetPrmFromConsole: 15 is 13 with bit 1 added.
constexpr std::uint32_t kMixFlags = 15;
constexpr std::uint32_t kUserFlags = 5;  // ask the checkers, forward
// The host key that EmuKeyDown drops before mapping; EmuKeyUp does not test for it.
constexpr std::int32_t kKeyIgnored = 0x030A;
// The encoder number that EmuMouseWheel turns.
constexpr std::int32_t kWheelEncoder = 6;
// A system address that EmuDecodeConsoleValue refuses, in the same way as -1.
constexpr std::int32_t kNeverFromConsole = 0x17000032;
// The top byte that sends EmuSetPrmFromConsole to the system store instead of the live mix.
constexpr std::int32_t kBlockSystem = 0x17;

// The shift is unsigned, so a negative address still gives its top byte in 0..255; for example,
// 0x17000032 gives 0x17.
std::uint32_t High(std::int32_t address) { return static_cast<std::uint32_t>(address) >> 24; }

// A parser that completed goes to the main frame, which applies it; the
// message owns it, so it goes also when the frame is gone before dispatch.
void PostParser(std::int32_t message, std::unique_ptr<CEmuMsgParser> parser)
{
    // This acquire load pairs with the release store in EmuBindConsole. With no frame bound, the
    // parser is destroyed here when the function returns.
    LThreadMsgHandler* frame = g_inputFrame.load(std::memory_order_acquire);
    if (frame == nullptr || parser == nullptr) return;
    (void)PostOwned(*frame, message, 0, std::move(parser));
}

// The part field of a message address: bits 16-23 (above them the port or
// area); each parser kind takes the bits of it that it counts.
std::int32_t PartOf(std::int32_t address) { return (address >> 16) & 0xFF; }

// Joins two 7-bit bytes into one linear offset: 0x0305 gives 3*128+5 = 389. Bit 7 of each byte is
// dropped, so 0x8385 also gives 389, and bits 16 and up are ignored.
std::int32_t PackedOffset(std::int32_t address) { return ((address >> 8) & 0x7F) * 128 + (address & 0x7F); }

// Starting deletes the slot's parser first; with no parser the feed is not taken.
template <class Factory>
bool Feed(std::unique_ptr<CEmuMsgParser>& slot, bool starts, Factory&& factory, std::int32_t part,
          std::int32_t address, const std::uint8_t* data, std::int32_t length, std::int32_t message)
{
    if (starts) {
        // A start always replaces the slot, even in the middle of a message. The old parser is
        // destroyed before the factory builds the new one.
        slot.reset();
        slot = factory();
    }
    // A continuation that arrives with no start, or after a factory that returned null or after a
    // post, is refused.
    if (slot == nullptr) return false;
    switch (slot->Feed(part, PackedOffset(address), data, length)) {
    case CEmuMsgParser::kConsumed:
        return true;
    case CEmuMsgParser::kComplete:
        // Moving the parser out leaves the slot empty, so the next fragment needs a new start.
        PostParser(message, std::move(slot));
        return true;
    // For any other result the parser stays in its slot and the fragment is reported as not taken.
    default:
        return false;
    }
}

// The current user's preferences in a temporary store of their own.
void CopyCurrentUser(CTmpUsrPrmRW& copy)
{
    // Without a current user or image, the temporary store keeps its own initial image; otherwise
    // kImageSize bytes are copied from the user.
    if (g_console.currentUser != nullptr && g_console.currentUser->GetImage() != nullptr) {
        std::memcpy(copy.GetTmpImage().data(), g_console.currentUser->GetImage(), CUsrPrmRW::kImageSize);
    }
}
>>>>>>> i26r

} // namespace

namespace emu_bridge {

SEmuConsole& Console() noexcept { return g_console; }
CEmuMeterServices* InputMeters() noexcept { return g_inputMeters.load(std::memory_order_acquire); }
CEmuLinkServices* InputLink() noexcept { return g_inputLink.load(std::memory_order_acquire); }
LThreadMsgHandler* InputFrame() noexcept { return g_inputFrame.load(std::memory_order_acquire); }

} // namespace emu_bridge

void EmuBindConsole(const SEmuConsole& console)
{
    g_console = console;
    // Release stores that the acquire loads in InputMeters, InputLink, InputFrame and the feeds
    // pair with.
    g_inputMeters.store(console.meters, std::memory_order_release);
    g_inputLink.store(console.link, std::memory_order_release);
    g_inputFrame.store(console.mainFrame, std::memory_order_release);
}

void EmuUnbindConsole()
{
    // Binds a default-built console in place of the old one, then drops every half-filled parser
    // so that none outlives the services it came from.
    EmuBindConsole(SEmuConsole{});
<<<<<<< HEAD
    emu_bridge::ResetParserSlots();
=======
    g_slots.unit.reset();
    g_slots.unitList.reset();
    g_slots.library.reset();
>>>>>>> i26r
}

const SEmuConsole& EmuGetConsole() { return g_console; }

// ------------------------------------------------------------ start, tick, stop

void EmuInitSystem()
{
    // Each step below runs only when its service is bound, so with an empty console only the flash
    // mount takes place.
    SEmuConsole& c = g_console;
    if (c.hmi) c.hmi->BindLcdMouse();
    CFlashDataMemory::MountAll();
    if (c.records) c.records->Start();
    // A failed format is only reported on stderr, and start-up goes on.
    if (c.libraries && !c.libraries->FormatLibraryStore()) {
        std::fprintf(stderr, "kq52-editor: the library store could not be formatted\n");
    }
    if (c.preferences) {
        CEmuPreferenceConsole console;
        LoadAppPreferences(*c.preferences, console);
    }
    if (c.libraries) {
        // Scene memory is cleared first, then user libraries 1 through kUserLibraryCount.
        c.libraries->ClearAllEntries(CEmuLibraryServices::kSceneMemory, true);
        for (std::int32_t lib = 1; lib <= CEmuLibraryServices::kUserLibraryCount; ++lib) {
            c.libraries->ClearAllEntries(lib, true);
        }
    }
    if (c.units) {
        c.units->ResetZiraSplitDevices();
        // Both ZIRA ports, 0 and 1, are refreshed after the split devices are reset.
        c.units->RefreshZiraInfo(0);
        c.units->RefreshZiraInfo(1);
    }
    // The screens read the current scene store from the first screen on.
    if (c.currentScene) SetCurrentPrmRW(c.currentScene);
    if (c.hmi) {
        // The HMI task is initialised and started only after the current scene store has been set.
        c.hmi->InitTask();
        c.hmi->StartTask();
    }
    if (c.libraries) c.libraries->InitSceneFadeControllers();
    if (c.units) {
        c.units->StartVirtualSplitUnitManager();
        // Both ZKT70 units, 0 and 1, are reset last, after the virtual split unit manager has
        // started.
        c.units->ResetZKT70Unit(0);
        c.units->ResetZKT70Unit(1);
    }
}

void EmuTaskTick()
{
    // EmuTaskTick and EmuTaskStop forward to the HMI task and do nothing while none is bound.
    if (g_console.hmi) g_console.hmi->TickTask();
}

void EmuTaskStop()
{
    if (g_console.hmi) g_console.hmi->StopTask();
}

void EmuPanelCreated()
{
    if (g_console.surface) g_console.surface->PanelCreated();
<<<<<<< HEAD
=======
}

// ------------------------------------------------------------------- host input

std::int32_t EmuMapHostKey(std::int32_t hostKey)
{
    // The host key holds a group in bits 8-15 and a code in bits 0-7; for example, 0x040D is group
    // 4, code 13. Anything outside 0..0xFFFF maps to -1.
    if (hostKey < 0 || hostKey > 0xFFFF) return -1;
    const auto group = static_cast<std::uint8_t>(hostKey >> 8);
    const std::int32_t n = hostKey & 0xFF;
    if (group == 0x04) {
        // While a name is being edited, printable codes 32-127 in group 4 map to 2176+n, so 'A'
        // (65) gives 2241.
        if (n >= 32 && n <= 127 && g_console.hmi && g_console.hmi->NameEditCursorExists()) return 2176 + n;
        const std::int32_t upper = (n >= 'a' && n <= 'z') ? n - 32 : n;
        switch (upper) {
        // In group 4, return maps to 1922, escape to 1923, '+' to 1920 and '-' to 1921; other
        // codes fall through to the code table.
        case '\r': return 1922;
        case 0x1B: return 1923;
        case '+': return 1920;
        case '-': return 1921;
        default: break;
        }
    } else {
        // In any other group, the first group entry whose lastN is at least n gives base + n.
        for (const SEmuKeyGroup& g : EmuHostKeyGroups()) {
            if (g.group == group && n <= g.lastN) return g.base + n;
        }
    }
    // The ranges of the code table come last: a key two past k.first gives k.console + 2. A key
    // that matches nothing maps to -1.
    for (const SEmuKeyCode& k : EmuHostKeyCodes()) {
        if (hostKey >= k.first && hostKey <= k.last) return k.console + (hostKey - k.first);
    }
    return -1;
}

void EmuKeyDown(std::int32_t hostKey)
{
    if (hostKey == kKeyIgnored || g_console.hmi == nullptr) return;
    const std::int32_t key = EmuMapHostKey(hostKey);
    if (key < 0) return;
    // The modifiers are refreshed before each key, so the console sees their state at the moment
    // of the key.
    g_console.hmi->RefreshModifiers();
    g_console.hmi->KeyDown(key);
}

void EmuKeyUp(std::int32_t hostKey)
{
    if (g_console.hmi == nullptr) return;
    const std::int32_t key = EmuMapHostKey(hostKey);
    if (key < 0) return;
    g_console.hmi->RefreshModifiers();
    g_console.hmi->KeyUp(key);
}

void EmuModifiersChanged()
{
    if (g_console.hmi) g_console.hmi->RefreshModifiers();
}

void EmuMouseWheel(std::int32_t, std::int32_t delta120)
{
    CEmuSurfaceServices* surface = g_console.surface;
    if (surface == nullptr || !surface->HasPanelEncoder()) return;
    // Integer division truncates toward zero: 240 gives 2 steps, -120 gives -1, and 60 gives 0, so
    // a delta below 120 turns nothing.
    surface->PostEncoderTurn(kWheelEncoder, delta120 / 120);
}

void EmuLcdMouseMove(std::int32_t x, std::int32_t y)
{
    // Host pixel coordinates go through CFix15::FromInt before they reach the LCD mouse.
    if (g_console.hmi) g_console.hmi->LcdMouseMoveTo(CFix15::FromInt(x), CFix15::FromInt(y));
}

void EmuLcdMouseDown(std::int32_t x, std::int32_t y)
{
    if (g_console.hmi == nullptr) return;
    // The pointer is moved to the click point first, so the press lands where the host clicked.
    EmuLcdMouseMove(x, y);
    g_console.hmi->LcdMouseDown();
}

void EmuLcdMouseUp(std::int32_t x, std::int32_t y)
{
    if (g_console.hmi == nullptr) return;
    EmuLcdMouseMove(x, y);
    g_console.hmi->LcdMouseUp();
}

void EmuFaderTouch(std::int32_t strip)
{
    if (g_console.surface) g_console.surface->PostFaderTouch(strip);
}

void EmuFaderMove(std::int32_t strip, std::int32_t position)
{
    if (g_console.surface == nullptr) return;
    // The console's fader law has no step at 195.
    g_console.surface->PostFaderMove(strip, position == 195 ? 194 : position);
}

// -------------------------------------------------------------- panel questions

bool EmuStripHasTarget(std::int32_t strip)
{
    // True only when a surface is bound and the strip has an assigned target.
    return g_console.surface != nullptr && g_console.surface->GetAssignedStrip(strip).has_value();
}

void EmuGetStripLabel(std::int32_t strip, char* text, std::size_t size)
{
    if (text == nullptr || size == 0) return;
    // The text is emptied first, so every early return leaves an empty string.
    text[0] = '\0';
    if (g_console.surface == nullptr) return;
    const std::optional<SEmuStripTarget> target = g_console.surface->GetAssignedStrip(strip);
    if (!target) return;
    switch (target->kind) {
    case 0: // CH
    case 1: // AUX
    case 3: // DCA
    case 5: // MTX
        // Indices are shown one-based: index 7 gives "8". snprintf cuts the text to fit size.
        std::snprintf(text, size, "%d", target->index + 1);
        break;
    case 6: // MAIN C
        std::snprintf(text, size, "C");
        break;
    default: // MAIN, MUTE
        break;
    }
}

void EmuRefreshPanelLeds()
{
    CEmuSurfaceServices* surface = g_console.surface;
    if (surface == nullptr) return;
    surface->RefreshPanelSelLeds(-1);
    surface->RefreshPanelSoloLeds(-1);
    surface->RefreshPanelMuteLeds(-1);
}

void EmuGetStripGroupTitle(std::int32_t group, char* text, std::size_t size)
{
    if (text == nullptr || size == 0) return;
    text[0] = '\0';
    if (g_console.surface) g_console.surface->GetStripGroupTitle(group, text, size);
}

// With no surface the panel reports 0 strips.
std::int32_t EmuPanelStripCount() { return g_console.surface ? g_console.surface->GetPanelStripCount() : 0; }

void EmuSyncPanelFader(std::int32_t strip)
{
    if (g_console.surface) g_console.surface->SyncPanelFader(strip);
}

// ---------------------------------------------------------- projects in memory

bool EmuSaveProjectToMemory(LVariData& destination)
{
    if (g_console.projects == nullptr) return false;
    CDataStreamProjectSave stream(destination);
    // A nonzero result from WriteProject counts as failure, and the length is then left as it was.
    if (g_console.projects->WriteProject(stream) != 0) return false;
    // A reused buffer must not keep the tail of an older, longer project.
    destination.SetLength(stream.GetWrittenEnd());
    return true;
}

bool EmuLoadProjectFromMemory(const LVariData& source)
{
    if (g_console.projects == nullptr) return false;
    CDataStreamProjectLoad stream(source.GetBuffer(), source.GetLength());
    const std::int32_t result = g_console.projects->ReadProject(stream);
    // The scene-entry change is announced with -1 whether or not the read succeeded; only the
    // result decides the return value.
    if (g_console.libraries) g_console.libraries->OnSceneEntryChanged(-1);
    return result == 0;
}

// ------------------------------------------------------------------ preferences

bool EmuIsLevelMeterOn() { return g_levelMeterOn.load(std::memory_order_acquire); }

void EmuReadPreferences(SPreferenceBlock& block)
{
    CTmpUsrPrmRW user;
    // User words are read from a copy of the current user's image rather than from the user store
    // itself.
    CopyCurrentUser(user);
    const auto keys = PreferenceKeys();
    // Slot i of the block takes its source and address from keys[i].
    for (std::size_t i = 0; i < block.size(); ++i) {
        const SPreferenceKey& key = keys[i];
        std::int32_t& word = block[i];
        switch (key.source) {
        case EPreferenceSource::LevelMeter:
            word = EmuIsLevelMeterOn() ? 1 : 0;
            break;
        case EPreferenceSource::UserPrm:
            // Reads 0 when no current user is bound, even though the copy exists.
            word = g_console.currentUser ? user.Get(key.address) : 0;
            break;
        case EPreferenceSource::SysPrm:
            word = g_console.systemStore ? g_console.systemStore->Get(key.address) : 0;
            break;
        case EPreferenceSource::SyncTransfer:
            word = g_console.link ? g_console.link->GetSyncTransferDirection() : 0;
            break;
        case EPreferenceSource::SyncUserLibraries:
            word = g_console.link && g_console.link->GetSyncUserLibraries() ? 1 : 0;
            break;
        }
    }
}

void EmuApplyPreferences(const SPreferenceBlock& block)
{
    SEmuConsole& c = g_console;
    const auto keys = PreferenceKeys();
    CTmpUsrPrmRW user;
    // User words are gathered in this copy and loaded into the current user in one step after the
    // loop.
    CopyCurrentUser(user);
    for (std::size_t i = 0; i < block.size(); ++i) {
        const SPreferenceKey& key = keys[i];
        const std::int32_t word = block[i];
        switch (key.source) {
        case EPreferenceSource::LevelMeter:
            // Turning the meter off also posts kEmuMsgResetMeters to the main frame; either
            // setting marks a meter request as due.
            g_levelMeterOn.store(word != 0, std::memory_order_release);
            if (c.meters) c.meters->MarkRequestDue();
            if (word == 0 && c.mainFrame) (void)c.mainFrame->Post(kEmuMsgResetMeters, 0, 0);
            break;
        case EPreferenceSource::UserPrm:
            (void)user.SetIfInRange(key.address, word, kUserFlags);
            break;
        case EPreferenceSource::SysPrm:
            if (c.systemStore) (void)SetPrmWithFlags(*c.systemStore, key.address, word, kSysFlags);
            break;
        case EPreferenceSource::SyncTransfer:
            if (c.link) c.link->SetSyncTransferDirection(word);
            break;
        case EPreferenceSource::SyncUserLibraries:
            if (c.link) c.link->SetSyncUserLibraries(word != 0);
            break;
        }
    }
    // With no current user, the user words gathered in the copy are dropped and the surface is not
    // told.
    if (c.currentUser) {
        c.currentUser->LoadImage(user.GetTmpImage().data());
        if (c.surface) c.surface->ApplyUserPreferences();
    }
}

void EmuClearOnlineParams()
{
    if (g_console.systemStore == nullptr) return;
    // Each of the three system addresses is set to 0 with kSysFlags.
    for (const std::int32_t address : {0x17000023, 0x17000038, 0x17000039}) {
        (void)SetPrmWithFlags(*g_console.systemStore, address, 0, kSysFlags);
    }
}

// --------------------------------------------------------------- initialisation

void EmuInitialize(std::uint8_t mixer, std::uint8_t system, std::uint8_t scenes, std::uint8_t libraries,
                   bool includeLocked)
{
    if (g_console.system == nullptr) return;
    // The section mask takes mixer 1, system 2, scenes 4 and libraries 8; mixer and scenes alone
    // give 5.
    const std::int32_t sections = (mixer ? 1 : 0) | (system ? 2 : 0) | (scenes ? 4 : 0) | (libraries ? 8 : 0);
    g_console.system->RunInitialize(sections, includeLocked);
}

std::int32_t EmuGetLockedDataMask()
{
    CEmuLibraryServices* libs = g_console.libraries;
    if (libs == nullptr) return 0;
    // Scene memory takes bit 0 of the mask.
    std::int32_t mask = libs->HasLockedEntry(CEmuLibraryServices::kSceneMemory) ? 1 : 0;
    for (std::int32_t lib = 1; lib <= CEmuLibraryServices::kUserLibraryCount; ++lib) {
        // Libraries 1-4 take bits 1-4, 5-12 bits 6-13; bit 5 stays free.
        const std::int32_t bit = lib <= 4 ? lib : lib + 1;
        // Library 5 sets bit 6 (0x40), and library 12 sets bit 13.
        if (libs->HasLockedEntry(lib)) mask |= 1 << bit;
    }
    return mask;
}

// ---------------------------------------------------- values from the console link

SEmuPrmMap EmuMapConsoleAddress(std::int32_t packedAddress)
{
    CEmuLinkServices* link = g_inputLink.load(std::memory_order_acquire);
    // Gives an empty SEmuPrmMap when no link is bound.
    return link ? link->ConsoleSysExAddressToParam(packedAddress) : SEmuPrmMap{};
}

SEmuPrmMap EmuMapUnitAddress(std::int32_t device, std::int32_t packedAddress)
{
    CEmuLinkServices* link = g_inputLink.load(std::memory_order_acquire);
    return link ? link->UnitSysExAddressToParam(device, packedAddress) : SEmuPrmMap{};
}

bool EmuDecodeConsoleValue(std::int32_t address, std::int32_t type, std::int32_t& value)
{
    // The value is read and written in place. With no link it is left as given but still accepted.
    if (address == -1 || address == kNeverFromConsole) return false;
    if (CEmuLinkServices* link = g_inputLink.load(std::memory_order_acquire)) {
        value = link->DecodeConsoleValue(value, type);
    }
    return true;
}

bool EmuDecodeUnitValue(std::int32_t type, std::int32_t& value)
{
    // Never refuses; only the link, when one is bound, changes the value.
    if (CEmuLinkServices* link = g_inputLink.load(std::memory_order_acquire)) {
        value = link->DecodeConsoleValue(value, type);
    }
    return true;
}

void EmuSetPrmFromConsole(std::int32_t address, std::int32_t value)
{
    if (High(address) == kBlockSystem) {
        // Without a system store to take console values, a system-block value is dropped instead
        // of going to the live mix.
        if (g_console.systemFromConsole) (void)SetPrmWithFlags(*g_console.systemFromConsole, address, value, kSysFlags);
    } else if (g_console.liveMix) {
        (void)SetPrmWithFlags(*g_console.liveMix, address, value, kMixFlags);
    }
}

void EmuSetUnitPrm(std::int32_t address, std::int32_t value)
{
    if (g_console.units == nullptr) return;
    const std::uint32_t a = static_cast<std::uint32_t>(address);
    // Dividing by 0x8000000 takes the top five bits. Class 12 sends bit 19 and bits 20-26 to the
    // selected unit: for example, 0x60180000 calls SetSelectedUnitPrm(1, 1, value). Classes 11 and
    // 13 are ignored.
    switch (a / 0x8000000u) {
    case 11:
    case 13:
        break;
    case 12:
        g_console.units->SetSelectedUnitPrm(static_cast<std::int32_t>((a >> 19) & 1),
                                           static_cast<std::int32_t>((a >> 20) & 0x7F), value);
        break;
    default:
        // Every other class goes to SetZKT09Prm with the full address.
        g_console.units->SetZKT09Prm(address, value);
        break;
    }
}

void EmuSendSystemSettings()
{
    CEmuLinkServices* link = g_inputLink.load(std::memory_order_acquire);
    if (link == nullptr) return;
    if (g_console.systemStore) {
        // Ten system addresses are sent with values from the system store; this part is skipped
        // when no store is bound.
        for (const std::int32_t address : {0x17000004, 0x17000005, 0x17000006, 0x17000007, 0x17000008, 0x17000009,
                                           0x17000002, 0x17000003, 0x17000024, 0x17000025}) {
            link->SendConsoleParam(address, g_console.systemStore->Get(address));
        }
    }
    CPrmRW& scene = GetCurrentPrmRW();
    // Then scene addresses 0x09000001 through 0x0900000F, fifteen in all, are sent from the
    // current scene store, even when no system store is bound.
    for (std::int32_t p = 1; p <= 0x0F; ++p) {
        const std::int32_t address = 0x09000000 | p;
        link->SendConsoleParam(address, scene.Get(address));
    }
}

std::int32_t EmuCurrentSceneNumber()
{
    // Gives -1 when no libraries are bound.
    return g_console.libraries ? g_console.libraries->GetCurrentSceneNumber() : -1;
}

void EmuMeterData(std::int32_t word)
{
    CEmuMeterServices* meters = g_inputMeters.load(std::memory_order_acquire);
    // The word is dropped while the meter preference is off or no meter service is published.
    if (!EmuIsLevelMeterOn() || meters == nullptr) return;
    // A malformed word can name a slot below 0 as well as above 422.
    if (!CEmuMeterServices::IsSlot(CEmuMeterServices::SlotOfWord(word))) return;
    (void)meters->DeliverMeterWord(word);
}

void EmuResetMeters()
{
    if (g_console.meters) g_console.meters->ResetMeters(CEmuMeterServices::kResetAll);
}

// ------------------------------------------------------------------ parser feeds

bool EmuFeedUnitLibReply(std::int32_t device, std::int32_t address, const std::uint8_t* data, std::int32_t length)
{
    CEmuLinkServices* link = g_inputLink.load(std::memory_order_acquire);
    // A start needs the high nibble of bits 16-23 to be 2 and the low 16 bits to be zero. For
    // example, 0x05230000 starts with port 5 and part 0x23.
    const bool starts = (address & 0xF0FFFF) == 0x200000;
    const std::int32_t port = (address >> 24) & 0x7F;
    auto make = [&] { return link ? link->NewUnitLibReplyParser(port, device) : nullptr; };
    return Feed(g_slots.unit, starts, make, PartOf(address), address, data, length, kEmuMsgUnitLibReply);
}

bool EmuFeedUnitLibMessage(std::int32_t device, std::int32_t address, const std::uint8_t* data,
                           std::int32_t length)
{
    CEmuLinkServices* link = g_inputLink.load(std::memory_order_acquire);
    // Shares the unit slot with the reply feed, so a start of either drops a half-filled parser of
    // the other.
    const bool starts = (address & 0xF0FFFF) == 0x100000;
    const std::int32_t port = (address >> 24) & 0x7F;
    auto make = [&] { return link ? link->NewUnitLibMsgParser(port, device) : nullptr; };
    return Feed(g_slots.unit, starts, make, PartOf(address), address, data, length, kEmuMsgUnitLibMessage);
}

bool EmuFeedUnitList(std::int32_t address, const std::uint8_t* data, std::int32_t length)
{
    if (High(address) != 0x30) return false;
    CEmuLinkServices* link = g_inputLink.load(std::memory_order_acquire);
    // The top byte is already 0x30; a start needs only the low 16 bits to be zero, whatever the
    // part.
    const bool starts = (address & 0xFF00FFFF) == 0x30000000;
    auto make = [&] { return link ? link->NewZiraUnitListParser() : nullptr; };
    return Feed(g_slots.unitList, starts, make, PartOf(address), address, data, length, kEmuMsgZiraUnitList);
}

bool EmuFeedLibEdit(std::int32_t address, const std::uint8_t* data, std::int32_t length)
{
    if (High(address) != 0x23) return false;
    CEmuLinkServices* link = g_inputLink.load(std::memory_order_acquire);
    const std::int32_t kind = (address >> 16) & 0xFF;
    // A start needs bit 16 clear, the low 16 bits zero and a kind the link accepts. For example,
    // 0x23050000 never starts, because bit 16 is set.
    const bool starts = (address & 0xFF01FFFF) == 0x23000000 && link != nullptr && link->IsValidLibKind(kind);
    auto make = [&] { return link ? link->NewLibEditParser(kind) : nullptr; };
    return Feed(g_slots.library, starts, make, PartOf(address), address, data, length, kEmuMsgLibEdit);
}

bool EmuFeedLibMessage(std::int32_t address, const std::uint8_t* data, std::int32_t length)
{
    if (High(address) != 0x20) return false;
    CEmuLinkServices* link = g_inputLink.load(std::memory_order_acquire);
    // Shares the library slot with the edit feed and EmuFeedLibMessageAt.
    const bool starts = (address & 0xFF01FFFF) == 0x20000000;
    auto make = [&] { return link ? link->NewLibMsgParser() : nullptr; };
    return Feed(g_slots.library, starts, make, PartOf(address), address, data, length, kEmuMsgLibMessage);
}

bool EmuFeedLibMessageAt(std::int32_t firstAddress, std::int32_t address, const std::uint8_t* data,
                         std::int32_t length)
{
    CEmuLinkServices* link = g_inputLink.load(std::memory_order_acquire);
    // The caller names the first address, so a start is any exact match with it.
    const bool starts = address == firstAddress;
    auto make = [&] { return link ? link->NewLibMsgParser() : nullptr; };
    return Feed(g_slots.library, starts, make, PartOf(address), address, data, length, kEmuMsgLibMessage);
}

void EmuApplyLibEdit(CEmuMsgParser* parser)
{
    if (parser == nullptr) return;
    parser->Apply();
    // The entry is acknowledged with 1 only when a link is bound, after the edit has been applied.
    if (g_console.link) g_console.link->SendLibEntryAck(parser->GetLibKind(), parser->GetEntry(), 1);
}

// The parser is borrowed; the posted message keeps ownership of it.
CEmuMsgParser* EmuPostedParser(std::intptr_t lParam) { return BorrowPayload<CEmuMsgParser>(lParam); }

// ------------------------------------------------------------ console device stubs

std::int32_t EmuDriveReady() { return 0; }

// The drive calls are stubs that always report 0.
std::int32_t EmuDriveFormat() { return 0; }

// Seconds since the epoch, as std::time gives them.
void EmuTimeNow(std::int64_t& seconds) { seconds = static_cast<std::int64_t>(std::time(nullptr)); }

bool EmuLocalTime(std::int64_t seconds, SEmuLocalTime& fields)
{
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // On failure the fields are left untouched. On success they keep the std::tm conventions:
    // month 0-11, year counted from 1900, weekday 0 for Sunday and a zero-based day of the year.
    if (localtime_r(&t, &local) == nullptr) return false;
    fields.seconds = local.tm_sec;
    fields.minutes = local.tm_min;
    fields.hours = local.tm_hour;
    fields.dayOfMonth = local.tm_mday;
    fields.month = local.tm_mon;
    fields.yearsSince1900 = local.tm_year;
    fields.weekday = local.tm_wday;
    fields.dayOfYear = local.tm_yday;
    fields.daylightSaving = local.tm_isdst;
    return true;
>>>>>>> i26r
}
