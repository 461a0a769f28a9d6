#pragma once

// What the emulator bridge needs of the console's neighbouring subsystems,
// one interface per subsystem, each operation named after the console
// operation it stands for. The start-up (CEmuConsoleSystem::BindBridge)
// binds an implementation of each; while one is not bound (before the
// start-up, after the shut-down, in a test that binds only some), the bridge
// functions that need it do nothing.

#include "console/runtime/CFix15.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

class CDataStreamRW;

// A message parser filled from consecutive system-exclusive messages.
class CEmuMsgParser {
public:
    enum : int { kNotFinished = 0, kConsumed = 1, kComplete = 2 };

    virtual ~CEmuMsgParser() = default;
    // part: the address bits 16 and up as the parser kind counts them;
    // offset: the packed 14-bit offset within the part.
    [[nodiscard]] virtual int Feed(std::int32_t part, std::int32_t offset, const std::uint8_t* data,
                                   std::int32_t length) = 0;
    // On the main thread, once complete.
    virtual void Apply() = 0;
    // Library-edit parsers: the library kind and entry they carry (-1 for others).
    [[nodiscard]] virtual std::int32_t GetLibKind() const { return -1; }
    [[nodiscard]] virtual std::int32_t GetEntry() const { return -1; }
};

// Console screen toolkit: the HMI task, the key manager and the LCD mouse.
class CEmuHMIServices {
public:
    virtual ~CEmuHMIServices() = default;
    // The console's LCD mouse reference becomes the emulated LCD's mouse.
    virtual void BindLcdMouse() = 0;
    virtual void InitTask() = 0;
    virtual void StartTask() = 0;
    // One tick with argument 0: a window-group redraw step, then the console periodical service.
    virtual void TickTask() = 0;
    virtual void StopTask() = 0;
    virtual void KeyDown(std::int32_t consoleKey) = 0;
    virtual void KeyUp(std::int32_t consoleKey) = 0;
    // Key flags 0x1000 and 0x2000 follow the modifier queries; the manager hears the previous flags.
    virtual void RefreshModifiers() = 0;
    [[nodiscard]] virtual bool NameEditCursorExists() const = 0;
    virtual void LcdMouseMoveTo(CFix15 x, CFix15 y) = 0;
    virtual void LcdMouseDown() = 0;
    virtual void LcdMouseUp() = 0;
};

// A strip's channel: kind 0 CH, 1 AUX, 2 MAIN, 3 DCA, 4 MUTE, 5 MTX, 6 MAIN C; index within the kind.
struct SEmuStripTarget {
    std::int32_t kind = -1;
    std::int32_t index = -1;
};

// Console surface control.
class CEmuSurfaceServices {
public:
    virtual ~CEmuSurfaceServices() = default;
    // Sets the panel-created flag and makes the strip handler refresh its strips.
    virtual void PanelCreated() = 0;
    virtual void PostFaderTouch(std::int32_t strip) = 0;
    virtual void PostFaderMove(std::int32_t strip, std::int32_t position) = 0;
    [[nodiscard]] virtual bool HasPanelEncoder() const = 0;
    virtual void PostEncoderTurn(std::int32_t encoder, std::int32_t steps) = 0;
    [[nodiscard]] virtual std::optional<SEmuStripTarget> GetAssignedStrip(std::int32_t strip) const = 0;
    virtual void RefreshPanelSelLeds(std::int32_t strip) = 0;
    virtual void RefreshPanelSoloLeds(std::int32_t strip) = 0;
    virtual void RefreshPanelMuteLeds(std::int32_t strip) = 0;
    // The user-preference listeners refresh after the preferences changed.
    virtual void ApplyUserPreferences() = 0;
    // The current strip handler's title of a strip group (two parts split by
    // a carriage return); empty without one.
    virtual void GetStripGroupTitle(std::int32_t /*group*/, char* text, std::size_t size) const
    {
        if (text != nullptr && size > 0) text[0] = '\0';
    }
    // The panel strips of the console model, main strip included (0: none yet).
    [[nodiscard]] virtual std::int32_t GetPanelStripCount() const { return 0; }
    // The panel fader of the strip is moved to its binding's position again.
    virtual void SyncPanelFader(std::int32_t /*strip*/) {}
};

// Metering. DeliverMeterWord and DeliverMeterRecords run on the MIDI input
// thread; everything else on the main thread.
class CEmuMeterServices {
public:
    static constexpr std::int32_t kSlotCount = 423;
    static constexpr std::int32_t kResetAll = 0x7FFFFF;

    virtual ~CEmuMeterServices() = default;
    virtual void ResetMeters(std::int32_t mask) = 0;
    // The slot of the word's bits 8-14 plus 128 x bits 16 and up takes the
    // word; false for a slot outside 0..422.
    virtual bool DeliverMeterWord(std::int32_t word) = 0;
    // The 3-byte records of a meter data message.
    virtual void DeliverMeterRecords(const std::uint8_t* data, std::int32_t length) = 0;
    // The meter request is to be sent at the next periodic work.
    virtual void MarkRequestDue() = 0;
    // The request that asks for no meters; with wait, sent before it returns.
    virtual bool SendStopRequest(bool wait) = 0;
    // The "Level Meter" preference (read on the input thread as well).
    virtual void SetLevelMeterOn(bool on) = 0;

    // The slot a meter word is for: bits 8-14 plus 128 x bits 16 and up
    // (which a malformed word can make negative or too large).
    [[nodiscard]] static constexpr std::int32_t SlotOfWord(std::int32_t word) noexcept
    {
        return ((word >> 8) & 0x7F) + 128 * (word >> 16);
    }
    [[nodiscard]] static constexpr bool IsSlot(std::int32_t slot) noexcept { return slot >= 0 && slot < kSlotCount; }
};

// A console address map answer: parameter address, value type, size in bytes (0: none).
struct SEmuPrmMap {
    std::int32_t address = -1;
    std::int32_t type = 0;
    std::int32_t size = 0;
};

// Console link. The parser factories and the decode run on the MIDI input
// thread and only read tables; the address maps read the live board kinds,
// effect types and EQ modes, so they run on the main thread.
class CEmuLinkServices {
public:
    virtual ~CEmuLinkServices() = default;
    [[nodiscard]] virtual std::int32_t GetSyncTransferDirection() const = 0;
    virtual void SetSyncTransferDirection(std::int32_t direction) = 0;
    [[nodiscard]] virtual bool GetSyncUserLibraries() const = 0;
    virtual void SetSyncUserLibraries(bool on) = 0;
    virtual void SendConsoleParam(std::int32_t address, std::int32_t value) = 0;
    virtual void SendLibEntryAck(std::int32_t kind, std::int32_t entry, std::int32_t status) = 0;
    [[nodiscard]] virtual SEmuPrmMap ConsoleSysExAddressToParam(std::int32_t packedAddress) const = 0;
    [[nodiscard]] virtual SEmuPrmMap UnitSysExAddressToParam(std::int32_t device, std::int32_t packedAddress) const = 0;
    [[nodiscard]] virtual std::int32_t DecodeConsoleValue(std::int32_t value, std::int32_t type) const = 0;
    [[nodiscard]] virtual std::unique_ptr<CEmuMsgParser> NewUnitLibReplyParser(std::int32_t port,
                                                                               std::int32_t device) = 0;
    [[nodiscard]] virtual std::unique_ptr<CEmuMsgParser> NewUnitLibMsgParser(std::int32_t port,
                                                                             std::int32_t device) = 0;
    [[nodiscard]] virtual std::unique_ptr<CEmuMsgParser> NewZiraUnitListParser() = 0;
    [[nodiscard]] virtual bool IsValidLibKind(std::int32_t kind) const = 0;
    [[nodiscard]] virtual std::unique_ptr<CEmuMsgParser> NewLibEditParser(std::int32_t kind) = 0;
    [[nodiscard]] virtual std::unique_ptr<CEmuMsgParser> NewLibMsgParser() = 0;
};

// Project files: the writer and reader commands over a memory stream; 0 is success.
class CEmuProjectServices {
public:
    virtual ~CEmuProjectServices() = default;
    [[nodiscard]] virtual std::int32_t WriteProject(CDataStreamRW& stream) = 0;
    [[nodiscard]] virtual std::int32_t ReadProject(CDataStreamRW& stream) = 0;
};

// Scene memory and libraries. Library 0 is the scene memory, 1 to 12 the
// user libraries in their fixed order (FX, GEQ, gate, compressor, EQ,
// output EQ, limiter, input patch, output patch, channel, output channel, KP-9).
class CEmuLibraryServices {
public:
    static constexpr std::int32_t kSceneMemory = 0;
    static constexpr std::int32_t kUserLibraryCount = 12;

    virtual ~CEmuLibraryServices() = default;
    // Empties the library store in the emulated flash; false when an erase failed.
    [[nodiscard]] virtual bool FormatLibraryStore() = 0;
    virtual void ClearAllEntries(std::int32_t library, bool includeLocked) = 0;
    [[nodiscard]] virtual bool HasLockedEntry(std::int32_t library) const = 0;
    // Every scene listener hears that the scene is current (-1: none).
    virtual void OnSceneEntryChanged(std::int32_t scene) = 0;
    [[nodiscard]] virtual std::int32_t GetCurrentSceneNumber() const = 0;
    virtual void InitSceneFadeControllers() = 0;
};

// Personal mixers (KP-9), stage network and merge units.
class CEmuUnitServices {
public:
    virtual ~CEmuUnitServices() = default;
    virtual void ResetZiraSplitDevices() = 0;
    // port 0 A, 1 B.
    virtual void RefreshZiraInfo(std::int32_t port) = 0;
    virtual void StartVirtualSplitUnitManager() = 0;
    virtual void ResetZKT70Unit(std::int32_t unit) = 0;
};

// System setup: section-wise initialisation.
class CEmuSystemServices {
public:
    virtual ~CEmuSystemServices() = default;
    // sections: bit 1 mixer parameters, 2 system settings, 4 scene memory, 8 libraries.
    virtual void RunInitialize(std::int32_t sections, bool includeLocked) = 0;
};
