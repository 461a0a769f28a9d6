#pragma once

// The receiving side of the console link, run on the MIDI input thread: each
// complete system-exclusive body is recognised (identity reply, console or
// KP-9 data set) and handed to the current synchronisation routing, whose
// recognisers post their results to the main thread. Nothing here touches a
// parameter store: console data sets are split on the main thread.

#include "console/link/ConsoleLinkMessages.h"
#include "console/link/SysExWire.h"

#include <atomic>
#include <cstdint>
#include <span>

class CConsoleSysExReceiver;

// What the receiving side hands on besides posts: meters and the library
// parsers. The base takes nothing.
class CLinkReceiveHooks {
public:
    virtual ~CLinkReceiveHooks() = default;
    // One polyphonic key pressure message: status << 16 | key << 8 | value.
    virtual void OnMeterWord(std::int32_t /*word*/) {}
    // The meter records of a PUT1 at 10 10 01 00.
    virtual void OnMeterData(const std::uint8_t* /*data*/, std::int32_t /*length*/) {}
    // Library messages: entries (20 kk), edits (23 kk), lists (30 xx); true when taken.
    virtual bool FeedLibEntry(std::int32_t /*packed*/, const std::uint8_t*, std::int32_t) { return false; }
    // An entry answer that starts at the expected address, or the next frame of one.
    virtual bool FeedLibEntryAt(std::int32_t /*first*/, std::int32_t /*packed*/, const std::uint8_t*, std::int32_t)
    {
        return false;
    }
    virtual bool FeedLibEdit(std::int32_t /*packed*/, const std::uint8_t*, std::int32_t) { return false; }
    virtual bool FeedList(std::int32_t /*packed*/, const std::uint8_t*, std::int32_t) { return false; }
    // KP-9 library messages (port, 0x10 | t) and replies (port, 0x20 | t).
    virtual bool FeedUnitLibrary(std::int32_t /*unit*/, std::int32_t /*packed*/, const std::uint8_t*, std::int32_t)
    {
        return false;
    }
};

// The MIDI-thread half of a synchronisation state: where received data go.
// The base (offline, connecting, waiting for the identity) drops them.
class CLinkSyncRouting {
public:
    virtual ~CLinkSyncRouting() = default;
    virtual void OnConsoleData(CConsoleSysExReceiver& /*rx*/, std::int32_t /*packed*/, const std::uint8_t* /*data*/,
                               std::int32_t /*length*/)
    {
    }
    virtual void OnUnitData(CConsoleSysExReceiver& /*rx*/, std::int32_t /*unit*/, std::int32_t /*packed*/,
                            const std::uint8_t* /*data*/, std::int32_t /*length*/)
    {
    }

protected:
    // Online and during transfers alike: a KP-9 library message, else unit parameters.
    static void RouteUnitData(CConsoleSysExReceiver& rx, std::int32_t unit, std::int32_t packed,
                              const std::uint8_t* data, std::int32_t length);
};

// Online: live changes from the console, alarms, meters, library traffic.
class CLinkRoutingOnline : public CLinkSyncRouting {
public:
    void OnConsoleData(CConsoleSysExReceiver& rx, std::int32_t packed, const std::uint8_t* data,
                       std::int32_t length) override;
    void OnUnitData(CConsoleSysExReceiver& rx, std::int32_t unit, std::int32_t packed, const std::uint8_t* data,
                    std::int32_t length) override;
};

// A transfer: answers at the expected block and library addresses, which
// the main thread sets and this thread reads.
class CLinkRoutingTransfer : public CLinkSyncRouting {
public:
    static constexpr std::int32_t kNone = -1;

    void OnConsoleData(CConsoleSysExReceiver& rx, std::int32_t packed, const std::uint8_t* data,
                       std::int32_t length) override;
    void OnUnitData(CConsoleSysExReceiver& rx, std::int32_t unit, std::int32_t packed, const std::uint8_t* data,
                    std::int32_t length) override;

    void SetExpectedBlock(std::int32_t packed) noexcept { m_block.store(packed, std::memory_order_release); }
    void SetExpectedLibrary(std::int32_t packed) noexcept { m_library.store(packed, std::memory_order_release); }
    [[nodiscard]] std::int32_t GetExpectedBlock() const noexcept { return m_block.load(std::memory_order_acquire); }
    [[nodiscard]] std::int32_t GetExpectedLibrary() const noexcept { return m_library.load(std::memory_order_acquire); }

private:
    std::atomic<std::int32_t> m_block{kNone};
    std::atomic<std::int32_t> m_library{kNone};
    bool m_entryActive = false;  // an entry parser is being fed (MIDI thread only)
};

struct SIdentityReply {
    std::int32_t device = 0;
    std::int32_t revision = 0;
};

// 13 bytes: 7E dd 06 02 7D 24 02 00 01 and four revision bytes.
[[nodiscard]] bool ParseIdentityReply(std::span<const std::uint8_t> body, SIdentityReply& reply) noexcept;

class CConsoleSysExReceiver {
public:
    CConsoleSysExReceiver(CLinkPoster& poster, CLinkReceiveHooks& hooks) noexcept : m_poster(poster), m_hooks(hooks) {}

    // One complete body (F0 and F7 removed).
    void OnSysEx(std::span<const std::uint8_t> body);
    void OnPolyPressure(std::int32_t status, std::int32_t key, std::int32_t value);

    // Main thread: the routing of the current synchronisation state (none: drop).
    void SetRouting(CLinkSyncRouting* routing) noexcept { m_routing.store(routing, std::memory_order_release); }
    [[nodiscard]] CLinkSyncRouting* GetRouting() const noexcept { return m_routing.load(std::memory_order_acquire); }
    // The console device byte: every console message carries it.
    void SetDeviceByte(std::int32_t device) noexcept { m_device.store(device & 0x7F, std::memory_order_release); }
    [[nodiscard]] std::int32_t GetDeviceByte() const noexcept { return m_device.load(std::memory_order_acquire); }

    [[nodiscard]] CLinkPoster& Poster() noexcept { return m_poster; }
    [[nodiscard]] CLinkReceiveHooks& Hooks() noexcept { return m_hooks; }

private:
    CLinkPoster& m_poster;
    CLinkReceiveHooks& m_hooks;
    std::atomic<CLinkSyncRouting*> m_routing{nullptr};
    std::atomic<std::int32_t> m_device{sysex::kDefaultDevice};
};

// ---- recognisers: each answers whether it took the message.
namespace linkrx {

[[nodiscard]] bool ReceiveLibEntryAck(CConsoleSysExReceiver& rx, std::int32_t packed, const std::uint8_t* data,
                                      std::int32_t length);
// The control values 22 00 00 00 to 04; with the acknowledgements, the scene
// number and the lock flags when all is true.
[[nodiscard]] bool ReceiveControlValue(CConsoleSysExReceiver& rx, std::int32_t packed, const std::uint8_t* data,
                                       std::int32_t length, bool all);
[[nodiscard]] bool ReceiveCurrentSceneNumber(CConsoleSysExReceiver& rx, std::int32_t packed, const std::uint8_t* data,
                                             std::int32_t length);
[[nodiscard]] bool ReceiveLockFlags(CConsoleSysExReceiver& rx, std::int32_t packed, const std::uint8_t* data,
                                    std::int32_t length);
[[nodiscard]] bool ReceiveZiraPortInfo(CConsoleSysExReceiver& rx, std::int32_t packed, const std::uint8_t* data,
                                       std::int32_t length);
[[nodiscard]] bool ReceiveBlock(CConsoleSysExReceiver& rx, std::int32_t expected, std::int32_t packed,
                                const std::uint8_t* data, std::int32_t length);
// Posts the data set for the main thread's split.
void ApplyReceivedParams(CConsoleSysExReceiver& rx, std::int32_t packed, const std::uint8_t* data, std::int32_t length);
// Splits a unit's data set here (the unit map needs no live values) and posts 0x8010 per parameter.
void ApplyReceivedUnitParams(CConsoleSysExReceiver& rx, std::int32_t unit, std::int32_t packed,
                             const std::uint8_t* data, std::int32_t length);

// The 40-byte port record of 45 received bytes.
[[nodiscard]] SLinkZiraRecord BuildZiraPortRecord(const std::uint8_t* data) noexcept;

} // namespace linkrx
