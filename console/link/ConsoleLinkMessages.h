#pragma once

// The private messages the console link posts from the MIDI input thread to
// the main frame, and what a posted message may carry.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

enum EConsoleLinkMessage : std::int32_t {
    kLinkMsgResetMeters = 0x8001,
    kLinkMsgPrmFromConsole = 0x8003,
    kLinkMsgControlValue = 0x8004,
    kLinkMsgSceneFromConsole = 0x8005,
    kLinkMsgLockFlags = 0x8006,
    kLinkMsgUnitInfo = 0x8007,
    kLinkMsgIdentityReply = 0x8008,
    kLinkMsgBlockDone = 0x8009,
    kLinkMsgLibEdit = 0x800A,
    kLinkMsgLibEntryAck = 0x800B,
    kLinkMsgConsoleAlarm = 0x800C,
    kLinkMsgConnect = 0x800D,
    kLinkMsgUnitList = 0x800E,
    kLinkMsgLibMessage = 0x800F,
    kLinkMsgUnitPrm = 0x8010,
    kLinkMsgUnitLibReply = 0x8011,
    kLinkMsgUnitLibMessage = 0x8012,
    // A console data set to be split into parameters on the main thread
    // (0x8003 for each), where the live values that shape the split belong.
    kLinkMsgDataSet = 0x8013,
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
