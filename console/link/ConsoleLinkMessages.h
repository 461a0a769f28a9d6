#pragma once

// The private messages posted to the main frame: by the console link and the
// bridge's parser feeds on the MIDI input thread, and by the bridge on the
// main thread. This is their one table; each is named for what the main frame
// does with it, and the comment gives what it carries (wParam, lParam).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

enum EPostedMessage : std::int32_t {
    kMsgResetMeters = 0x8001,      // -: every level meter is reset
    kMsgPrmFromConsole = 0x8003,   // parameter id, value: stored without being sent back
    kMsgControlValue = 0x8004,     // value, address: to the current synchronisation state
    kMsgSceneFromConsole = 0x8005, // scene number: made current while online
    kMsgLockFlags = 0x8006,        // -, lock word: to the current synchronisation state
    kMsgUnitInfo = 0x8007,         // port, ZIRA port record: into that port's information
    kMsgIdentityReply = 0x8008,    // device byte, revision: to the online manager
    kMsgBlockDone = 0x8009,        // length, block address: to the current synchronisation state
    kMsgLibEntry = 0x800A,         // -, library-entry parser: applied and acknowledged, then the synchronisation
    kMsgLibEntryAck = 0x800B,      // kind << 8 | ok, entry: to the current synchronisation state
    kMsgConsoleAlarm = 0x800C,     // alarm code: its message is shown
    kMsgConnect = 0x800D,          // -: the online manager connects again
    kMsgLibEdit = 0x800E,          // -, library-edit parser: applied
    kMsgUnitList = 0x800F,         // -, unit-list parser: applied, its kind to the synchronisation
    kMsgUnitPrm = 0x8010,          // unit parameter id, value: into the KP-9 stores
    kMsgUnitLibMessage = 0x8011,   // -, KP-9 library-message parser: applied, then the synchronisation
    kMsgUnitLibReply = 0x8012,     // -, KP-9 library-reply parser: applied
    // -, console data set: split into parameters on the main thread (as
    // 0x8003 each), where the live values that shape the split belong.
    kMsgDataSet = 0x8013,
};

// The data of one received console data set.
struct SLinkDataSet {
    std::int32_t packedAddress = 0;
    std::vector<std::uint8_t> data;
};

// The 40-byte ZIRA port record built from a port information answer.
using SLinkZiraRecord = std::array<std::uint8_t, 40>;

// Where the MIDI input thread's results go. A payload belongs to the posted
// message: it is released with the message when the receiver is gone.
class CLinkPoster {
public:
    virtual ~CLinkPoster() = default;
    virtual bool Post(std::int32_t message, std::intptr_t a, std::intptr_t b) = 0;
    virtual bool PostDataSet(std::unique_ptr<SLinkDataSet> dataSet) = 0;
    virtual bool PostZiraRecord(std::int32_t port, std::unique_ptr<SLinkZiraRecord> record) = 0;
};
