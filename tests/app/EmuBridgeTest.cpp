#include "app/bridge/EmuBridge.h"
#include "app/link/CConsoleLink.h"
#include "console/kp9/CZKT09LinkSends.h"
#include "console/kp9/CZKT09Model.h"
#include "console/stage/CZiraSplitDevInfoManager.h"

#include "app/devices/CAppPreferences.h"
#include "app/emu/CEmuLevelMeters.h"
#include "console/meter/CLevelMeterListener.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/params/CPrmRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/CSysUserPrm.h"
#include "console/params/CUsrPrmRW.h"
#include "console/params/PrmRecordLayout.h"
#include "console/runtime/CDataStream.h"
#include "framework/LThreadMsgHandler.h"
#include "framework/LVariData.h"
#include "platform/PreferenceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Builds a log line from the word and its numbers, separated by single spaces: Str("fader", 3,
// 194) gives "fader 3 194", and a bool passed here prints as 0 or 1.
std::string Str(const char* what, std::int32_t a) { return std::string(what) + " " + std::to_string(a); }
std::string Str(const char* what, std::int32_t a, std::int32_t b)
{
    return std::string(what) + " " + std::to_string(a) + " " + std::to_string(b);
}

// Records each HMI call as a log line; nameEdit is what the bridge sees as the name-edit cursor,
// which changes how typed characters map.
struct RecordingHMI : CEmuHMIServices {
    explicit RecordingHMI(Log& log) : log(log) {}
    void BindLcdMouse() override { log.push_back("bind-mouse"); }
    void InitTask() override { log.push_back("hmi-init"); }
    void StartTask() override { log.push_back("hmi-start"); }
    void TickTask() override { log.push_back("tick"); }
    void StopTask() override { log.push_back("stop"); }
    void KeyDown(std::int32_t key) override { log.push_back(Str("down", key)); }
    void KeyUp(std::int32_t key) override { log.push_back(Str("up", key)); }
    void RefreshModifiers() override { log.push_back("modifiers"); }
    bool NameEditCursorExists() const override { return nameEdit; }
    // Logs the raw fixed-point words, so tests expect pixel positions shifted left by 15 bits.
    void LcdMouseMoveTo(CFix15 x, CFix15 y) override { log.push_back(Str("mouse-at", x.Raw(), y.Raw())); }
    void LcdMouseDown() override { log.push_back("mouse-down"); }
    void LcdMouseUp() override { log.push_back("mouse-up"); }
    Log& log;
    bool nameEdit = false;
};

// Records each panel call; encoder decides whether a panel encoder exists, and strips is the table
// of assigned targets that GetAssignedStrip answers from.
struct RecordingSurface : CEmuSurfaceServices {
    explicit RecordingSurface(Log& log) : log(log) {}
    void PanelCreated() override { log.push_back("panel-created"); }
    void PostFaderTouch(std::int32_t strip) override { log.push_back(Str("touch", strip)); }
    void PostFaderMove(std::int32_t strip, std::int32_t position) override
    {
        log.push_back(Str("fader", strip, position));
    }
    bool HasPanelEncoder() const override { return encoder; }
    void PostEncoderTurn(std::int32_t e, std::int32_t steps) override { log.push_back(Str("encoder", e, steps)); }
    std::optional<SEmuStripTarget> GetAssignedStrip(std::int32_t strip) const override
    {
        // An index outside the table, or an entry whose kind is negative, reads as no assigned
        // strip; tests use this to mark an empty strip.
        if (strip < 0 || strip >= static_cast<std::int32_t>(strips.size())) return std::nullopt;
        const SEmuStripTarget& target = strips[static_cast<std::size_t>(strip)];
        if (target.kind < 0) return std::nullopt;
        return target;
    }
    void RefreshPanelSelLeds(std::int32_t s) override { log.push_back(Str("sel-leds", s)); }
    void RefreshPanelSoloLeds(std::int32_t s) override { log.push_back(Str("solo-leds", s)); }
    void RefreshPanelMuteLeds(std::int32_t s) override { log.push_back(Str("mute-leds", s)); }
    void ApplyUserPreferences() override { log.push_back("user-prefs"); }
    Log& log;
    bool encoder = false;
    std::vector<SEmuStripTarget> strips;
};

// Records sends and acknowledgements and hands out ScriptedParsers. Only kinds 0 to 15 count as
// valid library kinds, so a larger kind read at a start address starts nothing.
struct RecordingLink : CConsoleLink {
    explicit RecordingLink(Log& log) : log(log) {}
    void SendConsoleParam(std::int32_t a, std::int32_t v) override { log.push_back(Str("send", a, v)); }
    void SendLibEntryAck(std::int32_t k, std::int32_t e, std::int32_t s) override
    {
        // The acknowledgement line holds the kind, the entry, then the status, as in "ack 6 7 1".
        log.push_back(Str("ack", k, e) + " " + std::to_string(s));
    }
    bool IsValidLibKind(std::int32_t kind) const override { return kind >= 0 && kind < 16; }
    std::unique_ptr<CEmuMsgParser> NewZiraUnitListParser() override;
    std::unique_ptr<CEmuMsgParser> NewLibEditParser(std::int32_t kind) override;
    std::unique_ptr<CEmuMsgParser> NewLibMsgParser() override;
    Log& log;
};

// Answers the scripted results in turn and records what it was fed.
struct ScriptedParser : CEmuMsgParser {
    ScriptedParser(Log& log, std::string name, std::int32_t kind = -1) : log(log), name(std::move(name)), kind(kind) {}
    // Logs "delete <name>" on destruction, which shows tests when the bridge or a posted message
    // frees the parser.
    ~ScriptedParser() override { log.push_back("delete " + name); }
    int Feed(std::int32_t part, std::int32_t offset, const std::uint8_t*, std::int32_t length) override
    {
        log.push_back(name + " feed " + std::to_string(part) + " " + std::to_string(offset) + " " +
                      std::to_string(length));
        // Hands out the scripted results in turn and repeats the last one once the list runs out;
        // with the default list the third feed reports kComplete.
        return results[std::min(fed++, results.size() - 1)];
    }
    void Apply() override { log.push_back("apply " + name); }
    std::int32_t GetLibKind() const override { return kind; }
    // Every parser claims entry 7, which is the entry number the library-edit acknowledgement
    // carries.
    std::int32_t GetEntry() const override { return 7; }
    Log& log;
    std::string name;
    std::int32_t kind;
    std::vector<int> results{kConsumed, kConsumed, kComplete};
    std::size_t fed = 0;
};

// Each factory returns a fresh parser that shares the test's log; the edit parser keeps the kind
// it was built for.
std::unique_ptr<CEmuMsgParser> RecordingLink::NewZiraUnitListParser()
{
    return std::make_unique<ScriptedParser>(log, "units");
}
std::unique_ptr<CEmuMsgParser> RecordingLink::NewLibEditParser(std::int32_t kind)
{
    return std::make_unique<ScriptedParser>(log, "edit", kind);
}
std::unique_ptr<CEmuMsgParser> RecordingLink::NewLibMsgParser() { return std::make_unique<ScriptedParser>(log, "lib"); }

struct RecordingProjects : CEmuProjectServices {
    explicit RecordingProjects(Log& log) : log(log) {}
    // Writes payload into the stream and answers result, or -2 if the write fails.
    std::int32_t WriteProject(CDataStreamRW& stream) override
    {
        log.push_back("write");
        if (!stream.WriteAll(payload.data(), static_cast<std::int32_t>(payload.size()))) return -2;
        return result;
    }
    std::int32_t ReadProject(CDataStreamRW& stream) override
    {
        // Sizes read to the whole stream first, so an empty stream leaves read empty and skips the
        // read call.
        read.assign(stream.GetSize(), 0);
        if (!read.empty()) (void)stream.ReadAll(read.data(), static_cast<std::int32_t>(read.size()));
        log.push_back("read");
        return result;
    }
    Log& log;
    std::string payload = "XNPJ";
    std::vector<char> read;
    std::int32_t result = 0;
};

// Records library calls; locked lists the libraries that report a locked entry, and the current
// scene is always 12.
struct RecordingLibraries : CEmuLibraryServices {
    explicit RecordingLibraries(Log& log) : log(log) {}
    bool FormatLibraryStore() override
    {
        log.push_back("format");
        return true;
    }
    // locked goes through the int32 overload of Str and so logs as 0 or 1.
    void ClearAllEntries(std::int32_t lib, bool locked) override { log.push_back(Str("clear", lib, locked)); }
    bool HasLockedEntry(std::int32_t lib) const override
    {
        return std::find(locked.begin(), locked.end(), lib) != locked.end();
    }
    void OnSceneEntryChanged(std::int32_t scene) override { log.push_back(Str("scene", scene)); }
    std::int32_t GetCurrentSceneNumber() const override { return 12; }
    void InitSceneFadeControllers() override { log.push_back("fade"); }
    Log& log;
    std::vector<std::int32_t> locked;
};

// Records unit resets and refreshes together with their port or unit number.
struct RecordingUnits : CEmuUnitServices {
    explicit RecordingUnits(Log& log) : log(log) {}
    void ResetZiraSplitDevices() override { log.push_back("zira-reset"); }
    void RefreshZiraInfo(std::int32_t port) override { log.push_back(Str("zira-info", port)); }
    void StartVirtualSplitUnitManager() override { log.push_back("split-start"); }
    void ResetZKT70Unit(std::int32_t unit) override { log.push_back(Str("zkt70-reset", unit)); }
    Log& log;
};

struct RecordingSystem : CEmuSystemServices {
    explicit RecordingSystem(Log& log) : log(log) {}
    // Records the sections mask and the locked flag of a console initialise.
    void RunInitialize(std::int32_t sections, bool locked) override
    {
        log.push_back(Str("initialize", sections, locked));
    }
    Log& log;
};

// The main frame's queue: keeps what was posted; posted parsers are taken back.
struct RecordingFrame : LThreadMsgHandler {
    // Keeps the messages, and so the parsers they own.
    bool Enqueue(std::unique_ptr<LCmdMessage> record) override
    {
        // With accept false the message is refused and dropped here, so the bridge has to delete
        // the parser itself.
        if (!accept) return false;
        posted.push_back({record->GetMessage(), record->GetWParam(), record->GetLParam()});
        // Only messages other than kMsgResetMeters carry a parser in lParam, so only those are
        // turned back into parser pointers for tests to apply.
        if (record->GetMessage() != kMsgResetMeters) parsers.push_back(EmuPostedParser(record->GetLParam()));
        // Holding the message keeps its parser alive; clearing messages destroys both.
        messages.push_back(std::move(record));
        return true;
    }
    std::vector<std::unique_ptr<LCmdMessage>> messages;
    struct Posted {
        std::int32_t message;
        std::intptr_t wParam;
        std::intptr_t lParam;
    };
    std::vector<Posted> posted;
    std::vector<CEmuMsgParser*> parsers;
    bool accept = true;
};

// A store over plain records that counts writes (no checkers).
struct CountingSysStore : CSysPrmRW {
    // Hands both records to the base store; every change notification is logged as "<name>
    // <address>=<value> f<flags>", so tests can check the flags a write carried.
    CountingSysStore(std::uint8_t* r1, std::uint8_t* r2, Log& log, const char* name)
        : CSysPrmRW(r1, r2), log(log), name(name)
    {
    }
    void OnChangedFlags(const SPrmResolved& resolved, std::int32_t value, std::uint32_t flags) override
    {
        log.push_back(std::string(name) + " " + std::to_string(resolved.address) + "=" + std::to_string(value) + " f" +
                      std::to_string(flags));
    }
    Log& log;
    const char* name;
};

// Binds a full console of recorders before each test and unbinds it afterwards, so no test sees
// another test's bridge state.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts the user store from the current template, so user settings hold their defaults.
        std::memcpy(m_userImage.data(), CurrentUserTemplate().data(), m_userImage.size());
        // The manager is built before it is bound, because the bridge's meter paths reach its
        // meters by slot.
        m_meterManager.Build();
        SEmuConsole c;
        c.hmi = &m_hmi;
        c.surface = &m_surface;
        c.meters = &m_meters;
        c.link = &m_link;
        c.projects = &m_projects;
        c.libraries = &m_libraries;
        c.units = &m_units;
        c.system = &m_system;
        c.systemStore = &m_sys;
        c.systemFromConsole = &m_sysFromConsole;
        c.currentUser = &m_user;
        c.liveMix = &m_live;
        c.mainFrame = &m_frame;
        EmuBindConsole(c);
        // Reads the preferences back, sets word 0 and applies the block, so meter data are
        // delivered from the start of every test.
        SPreferenceBlock block{};
        EmuReadPreferences(block);
        block[0] = 1;
        EmuApplyPreferences(block); // level meter on
        // Empties what binding and applying logged or posted, so each test's expectations begin
        // from its own calls.
        m_log.clear();
        m_frame.posted.clear();
    }
    void TearDown() override
    {
        EmuUnbindConsole();
        // Leaves no current parameter store behind, because InitSystem sets one.
        SetCurrentPrmRW(nullptr);
    }

    // Declared first because every recorder keeps a reference to it, and members are built in
    // declaration order.
    Log m_log;
    RecordingHMI m_hmi{m_log};
    RecordingSurface m_surface{m_log};
    CLevelMeterManager m_meterManager{nullptr, [] { return std::uint32_t{0}; }};
    CEmuLevelMeters m_meters{m_meterManager};
    RecordingLink m_link{m_log};
    RecordingProjects m_projects{m_log};
    RecordingLibraries m_libraries{m_log};
    RecordingUnits m_units{m_log};
    RecordingSystem m_system{m_log};
    RecordingFrame m_frame;
    std::array<std::uint8_t, prm::kSysRecordSize> m_sysRecord{};
    std::array<std::uint8_t, prm::kSys2RecordSize> m_sysRecord2{};
    std::array<std::uint8_t, prm::kSysRecordSize> m_sysRecordIn{};
    std::array<std::uint8_t, prm::kSys2RecordSize> m_sysRecordIn2{};
    // The names tag each store's log lines; sys-in and live share the same incoming records, so a
    // value written through one reads back through the other.
    CountingSysStore m_sys{m_sysRecord.data(), m_sysRecord2.data(), m_log, "sys"};
    CountingSysStore m_sysFromConsole{m_sysRecordIn.data(), m_sysRecordIn2.data(), m_log, "sys-in"};
    CountingSysStore m_live{m_sysRecordIn.data(), m_sysRecordIn2.data(), m_log, "live"};
    // Declared before m_user, which is built over this image.
    std::array<std::uint8_t, CUsrPrmRW::kImageSize> m_userImage{};
    CUsrPrmRW m_user{m_userImage.data()};
};

// ------------------------------------------------------------------ host keys

TEST_F(BridgeTest, HostKeysMapByGroupThenByWholeCode)
{
    struct Case {
        std::int32_t host;
        std::int32_t console;
    };
    // The host code's high byte picks a group with its own console base, and the low byte is added
    // to that base: 0x0905 gives 512 + 5 = 517, and 0x00FF gives 128 + 255 = 383. Codes past a
    // group's end, such as 0x0308 or 0x0808, map to -1, while whole codes such as 258 to 264 and
    // 0x1100 to 0x1109 map one by one.
    const Case cases[] = {
        {0x0000, 128},  {0x00FF, 383},  {0x0305, 5},      {0x0307, 7},      {0x0308, -1},     {0x0400 + '+', 1920},
        {0x0400 + '-', 1921}, {0x040D, 1922}, {0x041B, 1923}, {0x0400 + 'a', -1}, {0x0800, 1408},   {0x0807, 1415},
        {0x0808, -1},   {0x0905, 517},  {0x0A01, 769},    {0x0B02, 642},    {0x0C03, 259},    {0x0D04, 388},
        {0x0E05, 901},  {0x0F06, 1030}, {0x1007, 1799},   {258, 1920},      {259, 1921},      {260, 2303},
        {261, 2187},    {262, 1922},    {263, 1923},      {264, 2048},      {265, -1},        {0x0200, -1},
        {0x1100, 2049}, {0x1101, 1664}, {0x1104, 1667},   {0x1105, 1926},   {0x1106, 1152},   {0x1109, 1155},
        {0x110A, -1},   {0x1200, -1},
        // Codes beyond 16 bits (a repeat flag, a character past the 16-bit space) never reach a console key.
        {0x10000 | 0x0305, -1}, {0x10000 | 0x0400 | 'A', -1}, {-1, -1},
    };
    for (const Case& c : cases) {
        // Labels each failure with the host code under test.
        SCOPED_TRACE(c.host);
        EXPECT_EQ(EmuMapHostKey(c.host), c.console);
    }
}

TEST_F(BridgeTest, TypedCharactersGoToTheNameEditWhileItsCursorExists)
{
    // While the cursor exists, characters from 32 to 127 map to 2176 plus the character, so 'a'
    // (97) gives 2273; characters of 128 and above map to -1.
    m_hmi.nameEdit = true;
    EXPECT_EQ(EmuMapHostKey(0x0400 + 'a'), 2273);
    EXPECT_EQ(EmuMapHostKey(0x0400 + ' '), 2208);
    EXPECT_EQ(EmuMapHostKey(0x0400 + 127), 2303);
    EXPECT_EQ(EmuMapHostKey(0x0400 + '+'), 2176 + '+');
    EXPECT_EQ(EmuMapHostKey(0x040D), 1922); // below 32: by the character
    EXPECT_EQ(EmuMapHostKey(0x0480), -1);
}

TEST_F(BridgeTest, KeysRefreshModifiersFirstAndUnmappedOrIgnoredKeysAreDropped)
{
    // 0x030A and 0x0308 are unmapped, so they leave no line at all, not even a modifiers refresh.
    // Each mapped key refreshes the modifiers before its down or up, and the last line comes from
    // EmuModifiersChanged.
    EmuKeyDown(0x0305);
    EmuKeyUp(0x0305);
    EmuKeyDown(0x030A);
    EmuKeyDown(0x0308);
    EmuKeyUp(0x0308);
    EmuModifiersChanged();
    EXPECT_EQ(m_log, (Log{"modifiers", "down 5", "modifiers", "up 5", "modifiers"}));
}

// --------------------------------------------------------- faders, wheel, mouse

// The console's fader law has no step at 195: the bridge hands it on as 194
// and every other position as the panel gave it.
TEST_F(BridgeTest, FaderPosition195IsPassedAs194)
{
    // The touch is passed on unchanged, ahead of any move.
    EmuFaderTouch(3);
    EmuFaderMove(3, 194);
    EmuFaderMove(3, 195);
    EmuFaderMove(3, 196);
    EXPECT_EQ(m_log, (Log{"touch 3", "fader 3 194", "fader 3 194", "fader 3 196"}));
}

TEST_F(BridgeTest, WheelTurnsEncoder6OnlyWhenThePanelEncoderExists)
{
    // Without an encoder the turn is dropped and nothing is logged.
    EmuMouseWheel(99, 240);
    EXPECT_TRUE(m_log.empty());
    m_surface.encoder = true;
    EmuMouseWheel(99, 240);
    // The three turns fit a division of the wheel delta by 120 toward zero: 240 gives 2, -130
    // gives -1 and 60 gives 0. A zero step is still posted.
    EmuMouseWheel(99, -130);
    EmuMouseWheel(99, 60);
    EXPECT_EQ(m_log, (Log{"encoder 6 2", "encoder 6 -1", "encoder 6 0"}));
}

TEST_F(BridgeTest, LcdMouseGetsFixedPointPositionsBeforeItsButtons)
{
    EmuLcdMouseMove(12, 34);
    // Each button event first moves the mouse to its own position, shifted into 15 fractional
    // bits, and only then reports the button.
    EmuLcdMouseDown(799, 0);
    EmuLcdMouseUp(0, 479);
    EXPECT_EQ(m_log, (Log{Str("mouse-at", 12 << 15, 34 << 15), Str("mouse-at", 799 << 15, 0), "mouse-down",
                         Str("mouse-at", 0, 479 << 15), "mouse-up"}));
}

// -------------------------------------------------------------- panel questions

TEST_F(BridgeTest, StripLabelsByKind)
{
    // Each entry is a kind and an index. Kinds 0, 1, 3 and 5 show the index plus one, kind 6 shows
    // "C", kinds 2 and 4 show an empty label, and a negative kind means no target at all.
    m_surface.strips = {{0, 31}, {1, 3}, {2, 0}, {3, 1}, {4, 2}, {5, 0}, {6, 0}, {-1, -1}};
    const char* expected[] = {"32", "4", "", "2", "", "1", "C", ""};
    for (std::int32_t s = 0; s < 8; ++s) {
        SCOPED_TRACE(s);
        // Starts with junk, so an empty expected label proves the bridge wrote the terminator.
        char text[8] = "junk";
        EmuGetStripLabel(s, text, sizeof text);
        EXPECT_STREQ(text, expected[s]);
        EXPECT_EQ(EmuStripHasTarget(s), s != 7);
    }
    char small[2] = "x";
    // A two-byte buffer holds one character and the terminator, so "32" is cut to "3".
    EmuGetStripLabel(0, small, sizeof small);
    EXPECT_STREQ(small, "3");
    EmuGetStripLabel(0, small, 0); // no room: nothing written
    EXPECT_STREQ(small, "3");
}

TEST_F(BridgeTest, PanelLedRefreshCoversSelSoloAndMuteOfEveryStrip)
{
    // A refresh passes -1 to each of the three LED refreshes.
    EmuRefreshPanelLeds();
    EmuPanelCreated();
    EXPECT_EQ(m_log, (Log{"sel-leds -1", "solo-leds -1", "mute-leds -1", "panel-created"}));
}

// ------------------------------------------------------------------- projects

TEST_F(BridgeTest, SavingIntoAReusedBufferLeavesExactlyTheNewProject)
{
    LVariData buffer;
    // The buffer first holds 27 bytes of an older project. After the save it must hold only the
    // four payload bytes, so the bridge has to empty it rather than overwrite it in place.
    const std::string old = "OLD PROJECT THAT WAS LONGER";
    buffer.Append(old.data(), static_cast<std::uint32_t>(old.size()));
    ASSERT_TRUE(EmuSaveProjectToMemory(buffer));
    ASSERT_EQ(buffer.GetLength(), 4u);
    EXPECT_EQ(std::memcmp(buffer.GetBuffer(), "XNPJ", 4), 0);
}

TEST_F(BridgeTest, FailedSaveAnswersFalse)
{
    // A writer result of 5 makes the save report false.
    m_projects.result = 5;
    LVariData buffer;
    EXPECT_FALSE(EmuSaveProjectToMemory(buffer));
}

TEST_F(BridgeTest, LoadingReadsTheBufferAndAnnouncesNoCurrentScene)
{
    LVariData buffer;
    buffer.Append("ABCDEF", 6);
    // With result 0 the load succeeds and the reader gets all six bytes. The bridge then reports
    // scene -1 as the changed scene entry.
    EXPECT_TRUE(EmuLoadProjectFromMemory(buffer));
    EXPECT_EQ(std::string(m_projects.read.begin(), m_projects.read.end()), "ABCDEF");
    EXPECT_EQ(m_log, (Log{"read", "scene -1"}));
    // A reader result of -100 makes the load report false.
    m_projects.result = -100;
    EXPECT_FALSE(EmuLoadProjectFromMemory(buffer));
}

// ---------------------------------------------------------------- preferences

TEST_F(BridgeTest, PreferencesAreReadFromTheUserSystemAndLinkSettings)
{
    // Moves two system settings, one user setting and both link settings away from their defaults,
    // so each preference word can be traced to its source.
    ASSERT_TRUE(SetPrmWithFlags(m_sys, 0x17000024, 5, 8));
    ASSERT_TRUE(SetPrmWithFlags(m_sys, 0x17000028, 1, 8));
    ASSERT_TRUE(m_user.SetIfInRange(0x18000016, 0, 0));
    m_link.SetSyncTransferDirection(2);
    m_link.SetSyncUserLibraries(false);
    SPreferenceBlock block{};
    EmuReadPreferences(block);
    // Word 0 is 1 because SetUp turned the level meter on. Words 10 and 13 come from the system
    // settings, words 14 and 15 from the link, and words 1 and 7 from the user store.
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(block[1], m_user.Get(0x18000013));
    EXPECT_EQ(block[7], 0);
    EXPECT_EQ(block[10], 5);
    EXPECT_EQ(block[13], 1);
    EXPECT_EQ(block[14], 2);
    EXPECT_EQ(block[15], 0);
}

TEST_F(BridgeTest, ApplyingPreferencesWritesEachSettingThroughItsStore)
{
    SPreferenceBlock block{};
    EmuReadPreferences(block);
    // Flips word 4 so that it differs from its current value; word 10's -1 is written through
    // unchanged, as the system store's read-back below shows.
    block[4] = 1 - block[4];
    block[8] = 7; // outside the user setting's range: left as it was
    block[10] = -1;
    block[14] = 3;
    // Word 8 is backed by user setting 0x18000019; its old value is kept to show that the
    // out-of-range 7 was refused.
    const std::int32_t dcaBefore = m_user.Get(0x18000019);
    m_log.clear();
    EmuApplyPreferences(block);
    EXPECT_EQ(m_user.Get(0x18000014), block[4]);
    EXPECT_EQ(m_user.Get(0x18000019), dcaBefore);
    EXPECT_EQ(m_sys.Get(0x17000024), -1);
    EXPECT_EQ(m_link.GetSyncTransferDirection(), 3);
    // The system write carries clamp, check and forward; the user listeners hear last.
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "sys " + std::to_string(0x17000024) + "=-1 f13"), m_log.end());
    // ApplyUserPreferences on the surface comes after every store write.
    EXPECT_EQ(m_log.back(), "user-prefs");
}

TEST_F(BridgeTest, EachPreferenceWordIsItsOwnConsoleSetting)
{
    struct Case {
        std::size_t word;
        std::int32_t address;
        bool system;
    };
    const Case cases[] = {
        {1, 0x18000013, false},  {2, 0x18000113, false},  {3, 0x18000213, false},  {4, 0x18000014, false},
        {5, 0x18000015, false},  {6, 0x18000017, false},  {7, 0x18000016, false},  {9, 0x1800001A, false},
        {11, 0x17000002, true},  {12, 0x17000003, true},  {13, 0x17000028, true},
    };
    // Each case flips one 0-or-1 word, applies the block, checks the setting behind it, then reads
    // the whole block back to show that no other word changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        SPreferenceBlock block{};
        EmuReadPreferences(block);
        // Only a 0 or a 1 can be flipped with 1 - x, so any other value fails this precondition.
        ASSERT_TRUE(block[c.word] == 0 || block[c.word] == 1);
        const std::int32_t flipped = 1 - block[c.word];
        block[c.word] = flipped;
        EmuApplyPreferences(block);
        EXPECT_EQ(c.system ? m_sys.Get(c.address) : m_user.Get(c.address), flipped);
        SPreferenceBlock again{};
        EmuReadPreferences(again);
        EXPECT_EQ(again, block); // no other word moved
    }
}

TEST_F(BridgeTest, SwitchingLevelMetersOffResetsThemThroughTheMainFrame)
{
    // One periodic pass sends the pending request, so the dirty flag starts clear and turning
    // meters off has to set it again.
    m_meterManager.OnPeriodic(1); // the request goes (none: nothing is selected)
    ASSERT_FALSE(m_meterManager.IsRequestDirty());
    SPreferenceBlock block{};
    EmuReadPreferences(block);
    block[0] = 0;
    EmuApplyPreferences(block);
    EXPECT_FALSE(EmuIsLevelMeterOn());
    EXPECT_TRUE(m_meterManager.IsRequestDirty());
    // Switching off posts exactly one kMsgResetMeters, and switching back on posts nothing more.
    ASSERT_EQ(m_frame.posted.size(), 1u);
    EXPECT_EQ(m_frame.posted[0].message, kMsgResetMeters);
    block[0] = 1;
    EmuApplyPreferences(block);
    EXPECT_TRUE(EmuIsLevelMeterOn());
    EXPECT_EQ(m_frame.posted.size(), 1u);
}

TEST_F(BridgeTest, ClearingOnlineParamsWritesZeroWithFlags13)
{
    EmuClearOnlineParams();
    // Values already 0 need no write; make one differ first.
    ASSERT_TRUE(SetPrmWithFlags(m_sys, 0x17000023, 1, 8));
    m_log.clear();
    EmuClearOnlineParams();
    EXPECT_EQ(m_sys.Get(0x17000023), 0);
    // Only the setting that differed is written, carrying flags 13 like the system writes made by
    // applying preferences.
    EXPECT_EQ(m_log, (Log{"sys " + std::to_string(0x17000023) + "=0 f13"}));
}

// --------------------------------------------------------------------- meters

TEST_F(BridgeTest, MeterWordsReachOnlySlots0To422WhileLevelMeterIsOn)
{
    // The slot is the top 16 bits times 128 plus the second byte: 2 * 128 + 38 = 294. The expected
    // level is built from the top 16 bits times 256 plus the low byte, here 2 * 256 + 0x55.
    EmuMeterData((2 << 16) | (38 << 8) | 0x55); // slot 294
    EXPECT_EQ(m_meterManager.GetMeter(294)->GetRaw(), CLevelMeter::RawToLevel(2 * 256 + 0x55));
    EmuMeterData((3 << 16) | (38 << 8) | 1); // slot 422
    EXPECT_NE(m_meterManager.GetMeter(422)->GetRaw(), 0);
    // 3 * 128 + 39 = 423 is past the last slot that is accepted, so the word is dropped.
    EmuMeterData((3 << 16) | (39 << 8) | 1); // slot 423
    EmuMeterData(static_cast<std::int32_t>(0xFFFF0500u)); // slot 5 - 128: negative
    // 0x80000000 also has a negative top half and is dropped.
    EmuMeterData(static_cast<std::int32_t>(0x80000000u));
    // Slot 0 is not checked; every other slot except the two written must still sit at its floor
    // level.
    for (std::int32_t slot = 1; slot < CEmuMeterServices::kSlotCount; ++slot) {
        if (slot != 294 && slot != 422) {
            EXPECT_EQ(m_meterManager.GetMeter(slot)->GetRaw(), m_meterManager.GetMeter(slot)->GetFloorLevel()) << slot;
        }
    }
    // The meter service itself answers false for a word whose slot is negative.
    EXPECT_FALSE(m_meters.DeliverMeterWord(static_cast<std::int32_t>(0xFFFF0500u)));
}

TEST_F(BridgeTest, MeterRecordsReachTheirSlots)
{
    // A record's slot is its first byte shifted left by 4 plus the top five bits of its second
    // byte. So 0x01, 0x4F gives 16 + 9 = 25, and 0x01, 0x50 gives 16 + 10 = 26, the same packing
    // the input-thread test builds.
    const std::uint8_t records[] = {0x01, 0x4F, 0x7F, 0x01, 0x50, 0x02, 0x55};
    EmuMeterRecords(records, 7);
    EXPECT_EQ(m_meterManager.GetMeter(25)->GetRaw(), 32769);
    EXPECT_EQ(m_meterManager.GetMeter(26)->GetRaw(), 97);
}

TEST_F(BridgeTest, MeterDataAreIgnoredWhileLevelMeterIsOff)
{
    SPreferenceBlock block{};
    EmuReadPreferences(block);
    block[0] = 0;
    EmuApplyPreferences(block);
    EXPECT_FALSE(m_meterManager.IsLevelMeterOn());
    EXPECT_TRUE(m_meterManager.IsRequestDirty());
    // A word for slot 5 and a record for slot 25 both arrive while meters are off, so both meters
    // stay at raw 0.
    EmuMeterData(5 << 8 | 0x7F);
    const std::uint8_t records[] = {0x01, 0x4F, 0x7F};
    EmuMeterRecords(records, 3);
    EXPECT_EQ(m_meterManager.GetMeter(5)->GetRaw(), 0);
    EXPECT_EQ(m_meterManager.GetMeter(25)->GetRaw(), 0);
    block[0] = 1;
    EmuApplyPreferences(block);
    EXPECT_TRUE(m_meterManager.IsLevelMeterOn());
}

TEST_F(BridgeTest, ResetMetersPutsEveryMeterAtItsFloor)
{
    // Both meters are raised before the reset. The reset then returns slot 5 to raw 0 and slot 130
    // to raw 32769, which shows that each meter has its own floor.
    EmuMeterData(5 << 8 | 0x7F);
    EmuMeterData(1 << 16 | 2 << 8 | 0x7F); // slot 130, a compressor's gain reduction
    EmuResetMeters();
    EXPECT_EQ(m_meterManager.GetMeter(5)->GetRaw(), 0);
    EXPECT_EQ(m_meterManager.GetMeter(130)->GetRaw(), 32769);
}

TEST_F(BridgeTest, InputThreadDeliversWhileTheMainThreadTicks)
{
    // A pane on every tenth slot keeps those meters ticking.
    class CView : public CLevelMeterView {
    public:
        void OnLevelChanged() override { ++changes; }
        int changes = 0;
    } view;
    std::vector<std::unique_ptr<CLevelMeterListenerU>> panes;
    // Panes on slots 1, 11, 21 and so on all report through the one view, which counts level
    // changes.
    for (std::int32_t slot = 1; slot < CEmuMeterServices::kSlotCount; slot += 10) {
        panes.push_back(std::make_unique<CLevelMeterListenerU>(&view));
        panes.back()->SetMeterIndex(slot);
    }
    std::atomic<bool> stop{false};
    // The input thread sends 300 rounds, each with single words for every third slot and 32
    // three-byte records for slots 1, 14, 27 and so on. Meanwhile the main thread keeps running
    // periodic passes and resetting the meters until stop is set.
    std::thread input([&] {
        std::uint8_t records[3 * 32];
        for (std::int32_t round = 0; round < 300; ++round) {
            for (std::int32_t slot = 1; slot < CEmuMeterServices::kSlotCount; slot += 3) {
                // Puts slot / 128 in the top half and slot % 128 in the second byte, with the
                // round's low seven bits as the level.
                EmuMeterData(slot / 128 << 16 | (slot % 128) << 8 | (round & 0x7F));
            }
            for (int i = 0; i < 32; ++i) {
                const int slot = 1 + 13 * i;
                records[3 * i] = static_cast<std::uint8_t>(slot >> 4);
                // The second byte holds the slot's low four bits above a low field of 7, as in the
                // records of MeterRecordsReachTheirSlots.
                records[3 * i + 1] = static_cast<std::uint8_t>((slot & 15) << 3 | 7);
                records[3 * i + 2] = 0x7F;
            }
            EmuMeterRecords(records, static_cast<std::int32_t>(sizeof records));
        }
        stop = true;
    });
    while (!stop) {
        m_meterManager.OnPeriodic(1);
        EmuResetMeters();
    }
    input.join();
    // One more pass after the join, so the last deliveries reach the panes.
    m_meterManager.OnPeriodic(1);
    EXPECT_GT(view.changes, 0);
    // Every raw word read is a whole level of the scale.
    for (std::int32_t slot = 1; slot < CEmuMeterServices::kSlotCount; ++slot) {
        EXPECT_LE(m_meterManager.GetMeter(slot)->GetRaw(), 32769) << slot;
    }
}

// ------------------------------------------------------- values from the console

TEST_F(BridgeTest, DecodingRefusesTheAddressesNeverTakenFromTheConsole)
{
    std::int32_t value = 0x7F;
    // 0x17000032 and -1 are refused and leave the value untouched; 0x04000001 decodes 0x7F to -1,
    // and unit type 9 decodes 127 to -1.
    EXPECT_FALSE(EmuDecodeConsoleValue(0x17000032, 0, value));
    EXPECT_EQ(value, 0x7F);
    EXPECT_FALSE(EmuDecodeConsoleValue(-1, 0, value));
    EXPECT_EQ(value, 0x7F);
    EXPECT_TRUE(EmuDecodeConsoleValue(0x04000001, 0, value));
    EXPECT_EQ(value, -1);
    value = 127;
    EXPECT_TRUE(EmuDecodeUnitValue(9, value));
    EXPECT_EQ(value, -1);
}

TEST(ConsoleLinkServices, DecodesByTheWireTypes)
{
    CConsoleLink link;
    // The wire types shown sign-extend by their width. Type 0 has 7 bits, so 0x40 gives -64; type
    // 2 has 14 bits, so 0x3FFF gives -1; type 4 has 28 bits, so 0x8000000 gives -2^27. Type 9
    // turns only 127 into -1, and type 1 passes 300 through unchanged.
    EXPECT_EQ(link.DecodeConsoleValue(0x3F, 0), 63);
    EXPECT_EQ(link.DecodeConsoleValue(0x40, 0), -64);
    EXPECT_EQ(link.DecodeConsoleValue(0x3FFF, 2), -1);
    EXPECT_EQ(link.DecodeConsoleValue(0x1FFF, 2), 8191);
    EXPECT_EQ(link.DecodeConsoleValue(0x8000000, 4), -134217728);
    EXPECT_EQ(link.DecodeConsoleValue(127, 9), -1);
    EXPECT_EQ(link.DecodeConsoleValue(126, 9), 126);
    EXPECT_EQ(link.DecodeConsoleValue(300, 1), 300);
}

TEST_F(BridgeTest, ConsoleValuesGoToTheSystemOrLiveMixStoreWithoutEcho)
{
    // Both values go to the from-console store with flags 13, and the fixture's own system store
    // keeps its 0, so nothing is echoed into it.
    EmuSetPrmFromConsole(0x17000024, 3);
    EmuSetPrmFromConsole(0x17000002, 0);
    EXPECT_EQ(m_sysFromConsole.Get(0x17000024), 3);
    EXPECT_EQ(m_sys.Get(0x17000024), 0);
    EXPECT_EQ(m_log.front(), "sys-in " + std::to_string(0x17000024) + "=3 f13");
    m_log.clear();
    // Any other block goes to the live-mix store with flags 15 (a plain record store here).
    EmuSetPrmFromConsole(0x17000000 | 0x26, 1);
    // Because m_live is a plain counting store, the write shows as exactly one log line.
    EXPECT_EQ(m_log.size(), 1u);
}

// Indicators go to the selected unit's indicator listeners, commands and
// errors nowhere, every other value into the unit's image without a send.
TEST_F(BridgeTest, UnitValuesRouteByTheTopFiveBits)
{
    struct SIndicators : CZKT09IndicatorListener {
        using CZKT09IndicatorListener::CZKT09IndicatorListener;
        Log seen;
        void OnIndicator(int port, int unit, std::int32_t value) override
        {
            seen.push_back(Str("indicator", port, unit) + " " + std::to_string(value));
        }
    };
    // Counts every send the model could make, so one count shows that no value went out.
    struct SNoSends : CZKT09LinkSends {
        int sent = 0;
        void SendValue(prm::Address, std::int32_t) override { ++sent; }
        void SendBulk(int, int, int, int, int) override { ++sent; }
        void SendMemoryName(int, int, int, const char*, int) override { ++sent; }
        void RequestBulk(int, int, int, int) override { ++sent; }
        void SendUnitList(int) override { ++sent; }
        void SendTransferEnd(int, int) override {}
    };
    CHMIPeriodicalService service(false, true);
    CZiraSplitDevInfoMemory memory;
    CZiraSplitDevInfoManager portA(0, memory);
    CZiraSplitDevInfoManager portB(1, memory);
    // Starts the unit model with two ports that share one device-info memory, so unit values have
    // a selected unit to land in.
    StartZKT09Model(&service, nullptr, {&portA, &portB});
    SNoSends sends;
    SetZKT09LinkSends(&sends);
    {
        SIndicators indicators(GetTargetZKT09Server());
        // The top five bits here are 11, 13, 12 and 1. For the indicator, bit 19 holds the port
        // and the bits from 20 hold the unit, giving port 1 and unit 37 with value 9.
        EmuSetUnitPrm(static_cast<std::int32_t>(11u * 0x8000000u), 1);
        EmuSetUnitPrm(static_cast<std::int32_t>(13u * 0x8000000u), 1);
        EmuSetUnitPrm(static_cast<std::int32_t>(12u * 0x8000000u | 1u << 19 | 37u << 20), 9);
        EmuSetUnitPrm(0x0800000F | 1 << 19 | 5 << 20, 200);
        EXPECT_EQ(indicators.seen, (Log{"indicator 1 37 9"}));
        // A written 200 reads back from the unit's image as 127.
        EXPECT_EQ(GetCurZKT09PrmRW().Get(0x0800000F | 1 << 19 | 5 << 20), 127);
        EXPECT_EQ(sends.sent, 0);
    }
    // Clears the sends before the local sends object goes out of scope, then stops the model.
    SetZKT09LinkSends(nullptr);
    StopZKT09Model();
}

TEST_F(BridgeTest, SystemSettingsAreSentInTheirFixedOrder)
{
    EmuSendSystemSettings();
    std::vector<std::int32_t> addresses;
    // Each log line reads "send <address> <value>", so the address starts at character 5 and runs
    // to the next space.
    for (const std::string& line : m_log) addresses.push_back(std::stoi(line.substr(5, line.find(' ', 5) - 5)));
    std::vector<std::int32_t> expected = {0x17000004, 0x17000005, 0x17000006, 0x17000007, 0x17000008,
                                          0x17000009, 0x17000002, 0x17000003, 0x17000024, 0x17000025};
    // After the ten system settings come 0x09000001 to 0x0900000F, in that order.
    for (std::int32_t p = 1; p <= 15; ++p) expected.push_back(0x09000000 | p);
    EXPECT_EQ(addresses, expected);
}

TEST_F(BridgeTest, LockedDataMaskLeavesBit5Free)
{
    EXPECT_EQ(EmuGetLockedDataMask(), 0);
    m_libraries.locked = {0, 1, 4, 5, 12};
    // Libraries below 5 keep their own bit and libraries from 5 up move one bit higher, so 5 sets
    // bit 6 and 12 sets bit 13, and bit 5 stays unset.
    EXPECT_EQ(EmuGetLockedDataMask(), 1 | 2 | 16 | 64 | (1 << 13));
    EXPECT_EQ(EmuCurrentSceneNumber(), 12);
}

TEST_F(BridgeTest, InitializeTakesTheSectionsOfNonZeroBytes)
{
    // Each non-zero byte sets the bit of its position, so bytes 1, 0, 7, 0 give 1 + 4 = 5 and
    // bytes 0, 2, 0, 1 give 2 + 8 = 10; the last argument is passed through as the locked flag.
    EmuInitialize(1, 0, 7, 0, true);
    EmuInitialize(0, 2, 0, 1, false);
    EXPECT_EQ(m_log, (Log{"initialize 5 1", "initialize 10 0"}));
    // Without a USB memory folder the drive has no medium.
    EXPECT_EQ(EmuDriveReady(), -5001);
    EXPECT_EQ(EmuDriveFormat(), -5001);
}

// --------------------------------------------------------------- parser feeds

TEST_F(BridgeTest, UnitListParsePostsTheCompleteParser)
{
    const std::uint8_t data[3] = {1, 2, 3};
    // Only addresses in the 0x30 block are unit-list feeds, and an offset that is not a start is
    // refused when no parser is running.
    EXPECT_FALSE(EmuFeedUnitList(0x31000000, data, 3)); // outside the unit-list addresses
    EXPECT_FALSE(EmuFeedUnitList(0x30000005, data, 3)); // no parse under way
    // The part comes from the third byte, and the offset is the second byte times 128 plus the low
    // byte, so 0x30000102 gives part 0 and offset 1 * 128 + 2 = 130.
    EXPECT_TRUE(EmuFeedUnitList(0x30000000, data, 3));
    EXPECT_TRUE(EmuFeedUnitList(0x30000102, data, 2));
    EXPECT_TRUE(EmuFeedUnitList(0x30010003, data, 1));
    // The third feed completes the parser, which is posted once with kMsgUnitList and wParam 0,
    // leaving the slot empty.
    ASSERT_EQ(m_frame.posted.size(), 1u);
    EXPECT_EQ(m_frame.posted[0].message, kMsgUnitList);
    EXPECT_EQ(m_frame.posted[0].wParam, 0);
    EXPECT_EQ(m_log, (Log{"units feed 0 0 3", "units feed 0 130 2", "units feed 1 3 1"}));
    EXPECT_FALSE(EmuFeedUnitList(0x30010004, data, 1)); // the slot is empty again
}

TEST_F(BridgeTest, EntriesAndUnitListsShareASlotAndEditsHaveTheirOwn)
{
    const std::uint8_t data[1] = {0};
    // An edit feed and a library-message feed can run at the same time, because each has its own
    // slot.
    EXPECT_TRUE(EmuFeedLibEdit(0x23040000, data, 1));
    EXPECT_TRUE(EmuFeedLibMessage(0x20000000, data, 1));
    EXPECT_EQ(m_log, (Log{"edit feed 4 0 1", "lib feed 0 0 1"}));
    m_log.clear();
    // 0x22000000 is not an edit address, so it is refused.
    EXPECT_FALSE(EmuFeedLibEdit(0x22000000, data, 1));
    // A start address with an invalid kind starts nothing: the running edit gets it.
    EXPECT_TRUE(EmuFeedLibEdit(0x23200000, data, 1));
    EXPECT_EQ(m_log, (Log{"edit feed 32 0 1"}));
    m_log.clear();
    // A unit-list start takes over the slot held by the library message and deletes that parser
    // first.
    EXPECT_TRUE(EmuFeedUnitList(0x30000000, data, 1));
    EXPECT_EQ(m_log, (Log{"delete lib", "units feed 0 0 1"}));
    m_log.clear();
    // The reverse also holds: a library message at part 5 deletes the running unit-list parser.
    EXPECT_TRUE(EmuFeedLibMessageAt(0x20050000, 0x20050000, data, 1));
    EXPECT_EQ(m_log, (Log{"delete units", "lib feed 5 0 1"}));
    m_log.clear();
    // Closing the ports discards every half-received message.
    EmuDiscardParsers();
    // Only the edit parser and the last library-message parser are left to delete.
    EXPECT_EQ(m_log, (Log{"delete edit", "delete lib"}));
}

TEST_F(BridgeTest, AParserThatCannotBePostedIsDeleted)
{
    m_frame.accept = false;
    const std::uint8_t data[1] = {0};
    // While the frame refuses posts, the bridge still has to free each parser it built.
    ASSERT_TRUE(EmuFeedUnitList(0x30000000, data, 1));
    ASSERT_TRUE(EmuFeedUnitList(0x30000000, data, 1)); // restarts: the first parser is deleted
    ASSERT_TRUE(EmuFeedUnitList(0x30000001, data, 1));
    ASSERT_TRUE(EmuFeedUnitList(0x30000002, data, 1)); // complete, but the frame refuses it
    EXPECT_TRUE(m_frame.posted.empty());
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "delete units"), 2);
    // After the refused post the slot is empty, so a later offset starts nothing.
    EXPECT_FALSE(EmuFeedUnitList(0x30000003, data, 1));
}

TEST_F(BridgeTest, AppliedLibraryEditIsDeletedThenAcknowledged)
{
    const std::uint8_t data[1] = {0};
    ASSERT_TRUE(EmuFeedLibEdit(0x23060000, data, 1));
    ASSERT_TRUE(EmuFeedLibEdit(0x23070000, data, 1));
    ASSERT_TRUE(EmuFeedLibEdit(0x23070100, data, 1));
    // The third feed completed the edit, which was posted as kMsgLibEdit, and the frame kept its
    // parser pointer.
    ASSERT_EQ(m_frame.parsers.size(), 1u);
    EXPECT_EQ(m_frame.posted[0].message, kMsgLibEdit);
    m_log.clear();
    // Applying runs the parser's Apply, then acknowledges with the kind 6 it started with, the
    // parser's entry 7 and status 1. No delete appears yet, because the message still owns the
    // parser.
    EmuApplyLibEdit(m_frame.parsers[0]);
    EXPECT_EQ(m_log, (Log{"apply edit", "ack 6 7 1"}));
    // The parser goes with its message.
    m_frame.messages.clear();
    EXPECT_EQ(m_log.back(), "delete edit");
}

TEST_F(BridgeTest, WithoutAParserFactoryNothingIsConsumed)
{
    // A base CConsoleLink hands out no parsers, so every feed below is refused.
    CConsoleLink plain;
    SEmuConsole c = EmuGetConsole();
    c.link = &plain;
    // Rebinding replaces the whole console while keeping every other service of the fixture.
    EmuBindConsole(c);
    const std::uint8_t data[1] = {0};
    EXPECT_FALSE(EmuFeedUnitLibReply(1, 0x01200000, data, 1));
    EXPECT_FALSE(EmuFeedUnitLibMessage(1, 0x01100000, data, 1));
    EXPECT_FALSE(EmuFeedUnitList(0x30000000, data, 1));
    EXPECT_FALSE(EmuFeedLibMessage(0x20000000, data, 1));
}

// --------------------------------------------------------------- start-up order

TEST_F(BridgeTest, InitSystemStartsTheConsoleInOrder)
{
    // A second user store over the same image serves as the current scene.
    CUsrPrmRW scene(m_userImage.data());
    SEmuConsole c = EmuGetConsole();
    c.currentScene = &scene;
    EmuBindConsole(c);
    // Clears the current store, so the check after InitSystem shows that InitSystem set it to the
    // bound scene.
    SetCurrentPrmRW(nullptr);
    EmuInitSystem();
    // Binding the mouse comes first, then formatting the library store and clearing libraries 0 to
    // 12 with the locked flag set. Next come resetting and refreshing both split-device ports,
    // starting the HMI, the fades and the split manager, and finally resetting both units.
    const Log expected = {"bind-mouse", "format", "clear 0 1", "clear 1 1", "clear 2 1", "clear 3 1", "clear 4 1",
                          "clear 5 1", "clear 6 1", "clear 7 1", "clear 8 1", "clear 9 1", "clear 10 1",
                          "clear 11 1", "clear 12 1", "zira-reset", "zira-info 0", "zira-info 1", "hmi-init",
                          "hmi-start", "fade", "split-start", "zkt70-reset 0", "zkt70-reset 1"};
    EXPECT_EQ(m_log, expected);
    EXPECT_EQ(&GetCurrentPrmRW(), &scene);
    // A tick after start-up is logged, and stopping logs "stop" last.
    EmuTaskTick();
    EmuTaskStop();
    EXPECT_EQ(m_log.back(), "stop");
}

TEST_F(BridgeTest, InitSystemLoadsThePreferencesBeforeTheLibrariesClear)
{
    namespace fs = std::filesystem;
    // Names the preference file by process id, so concurrent test runs do not share it.
    const fs::path path = fs::temp_directory_path() / ("kq-bridge-prefs-" + std::to_string(::getpid()) + ".ini");
    {
        platform::PreferenceFile file(path.string());
        file.SetString("System Delay Unit", "Frame 25fps");
        file.SetString("Level Meter", "off");
        ASSERT_TRUE(file.Save());
    }
    platform::PreferenceFile file(path.string());
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
    // The preferences wrap the loaded file and are bound with the console, so InitSystem applies
    // them.
    CAppPreferences prefs(file);
    SEmuConsole c = EmuGetConsole();
    c.preferences = &prefs;
    EmuBindConsole(c);
    EmuInitSystem();
    fs::remove(path);
    fs::remove(path.string() + ".lock"); // the save's lock file, left for later saves
    // The 25fps delay unit lands as 5 both in the system setting and in word 10 of the snapshot,
    // and the level meter set to off posts one meter reset.
    EXPECT_EQ(m_sys.Get(0x17000024), 5);
    EXPECT_FALSE(EmuIsLevelMeterOn());
    EXPECT_EQ(prefs.GetSnapshot()[10], 5);
    ASSERT_EQ(m_frame.posted.size(), 1u);
    EXPECT_EQ(m_frame.posted[0].message, kMsgResetMeters);
    const auto format = std::find(m_log.begin(), m_log.end(), "format");
    const auto written = std::find(m_log.begin(), m_log.end(), "sys " + std::to_string(0x17000024) + "=5 f13");
    const auto cleared = std::find(m_log.begin(), m_log.end(), "clear 0 1");
    // The preferences are written after the library store is formatted and before the first
    // library is cleared.
    EXPECT_LT(format, written);
    EXPECT_LT(written, cleared);
}

TEST_F(BridgeTest, UnboundBridgeDoesNothing)
{
    // With no console bound, every entry point returns its empty answer and no recorder is called.
    EmuUnbindConsole();
    EmuInitSystem();
    EmuKeyDown(0x0305);
    EmuFaderMove(1, 10);
    EmuMeterData(5 << 8);
    char text[4] = "x";
    EmuGetStripLabel(0, text, sizeof text);
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(EmuStripHasTarget(0));
    EXPECT_EQ(EmuCurrentSceneNumber(), -1);
    EXPECT_EQ(EmuGetLockedDataMask(), 0);
    EXPECT_TRUE(m_log.empty());
}

// ----------------------------------------------------------------------- clock

TEST(EmuClock, LocalTimeFillsTheCalendarFields)
{
    // Saves TZ, sets it to UTC for the conversion, and restores it before any assertion can end
    // the test early.
    const char* saved = std::getenv("TZ");
    const std::string previous = saved ? saved : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    SEmuLocalTime t;
    ASSERT_TRUE(EmuLocalTime(1700000000, t)); // 2023-11-14 22:13:20 UTC, a Tuesday
    if (saved) ::setenv("TZ", previous.c_str(), 1); else ::unsetenv("TZ");
    ::tzset();
    // The fields follow the C struct tm conventions: months count from 0, years from 1900,
    // weekdays from Sunday as 0, and days of the year from 0.
    EXPECT_EQ(t.seconds, 20);
    EXPECT_EQ(t.minutes, 13);
    EXPECT_EQ(t.hours, 22);
    EXPECT_EQ(t.dayOfMonth, 14);
    EXPECT_EQ(t.month, 10);
    EXPECT_EQ(t.yearsSince1900, 123);
    EXPECT_EQ(t.weekday, 2);
    EXPECT_EQ(t.dayOfYear, 317);
}

TEST(EmuClock, TimeNowIsTheHostTime)
{
    // Reads the host time on both sides of the call, so the bridge's answer must fall between the
    // two readings.
    const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
    std::int64_t now = 0;
    EmuTimeNow(now);
    const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr));
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

} // namespace
