#pragma once

// What differs between the console and a KP-9 unit when a library message is
// built: the header, the device byte, the frame size and the message
// addresses; for the console also the remote codes of strip switches and
// levels. The message classes ask only this interface.

#include "console/link/CLibSetupper.h"
#include "console/link/ConsoleSysExMap.h"
#include "console/link/UnitSysExMap.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

// One parameter's place in a device's system-exclusive address space.
struct SDevSysExParam {
    static constexpr std::uint32_t kNoId = 0xFFFFFFFFu;

    std::int32_t size = 0;       // 0: the device has no such parameter
    std::int32_t linear = 0;     // forward: the linear address
    std::uint32_t id = kNoId;    // reverse: the parameter (none for a filler)
    std::int32_t type = 0;
};

class CMidiDevInfo {
public:
    using Header = std::array<std::uint8_t, 6>;

    virtual ~CMidiDevInfo() = default;
    [[nodiscard]] virtual std::int32_t GetDeviceByte() const { return 0; }
    [[nodiscard]] virtual std::int32_t GetFrameSize() const { return 128; }
    [[nodiscard]] virtual std::int32_t GetFramePause() const { return 0; }
    // The device's address of a parameter, and back (size 0: none).
    [[nodiscard]] virtual SDevSysExParam ParamToSysEx(std::uint32_t /*id*/) const { return {}; }
    [[nodiscard]] virtual SDevSysExParam SysExToParam(std::int32_t /*linear*/) const { return {}; }
    // The value of a parameter as the device's messages carry it.
    [[nodiscard]] virtual std::int32_t ReadParam(std::uint32_t /*id*/) const { return 0; }
    [[nodiscard]] virtual std::int32_t GetLibMsgAddress(std::int32_t /*kind*/) const { return -1; }
    [[nodiscard]] virtual std::int32_t GetLibReplyAddress(std::int32_t /*kind*/) const { return -1; }
    // The content of an entry message of a kind (none: the device has no such kind).
    [[nodiscard]] virtual std::unique_ptr<CLibSetupper> MakeEntrySetupper(std::int32_t kind, std::int32_t entry) const;
    // The content of an edit of a kind (none: the device takes no such edit).
    [[nodiscard]] virtual std::unique_ptr<CLibSetupper> MakeEditSetupper(std::int32_t kind, std::int32_t entry,
                                                                         std::int32_t editType) const;
    // The information of an entry (no message carries it yet).
    [[nodiscard]] virtual std::unique_ptr<CLibSetupper> MakeInfoSetupper(std::int32_t kind, std::int32_t entry) const;
    // F0 7D dd mm mm mm with the device byte filled in.
    [[nodiscard]] Header GetHeader() const;

protected:
    [[nodiscard]] virtual std::uint8_t ModelByte() const = 0;
};

// A device that answers nothing.
class CMidiDevInfoDummy : public CMidiDevInfo {
public:
    [[nodiscard]] std::int32_t GetDeviceByte() const override { return 127; }

protected:
    [[nodiscard]] std::uint8_t ModelByte() const override { return 0; }
};

// One KP-9 unit on a ZIRA port (0 A, 1 B).
class CZKT09MidiDevInfo : public CMidiDevInfo {
public:
    CZKT09MidiDevInfo(std::int32_t port, std::int32_t unit) noexcept : m_port(port & 1), m_unit(unit) {}
    [[nodiscard]] std::int32_t GetDeviceByte() const override { return m_unit < 0 ? 0 : m_unit & 0x7F; }
    [[nodiscard]] SDevSysExParam ParamToSysEx(std::uint32_t id) const override;
    [[nodiscard]] SDevSysExParam SysExToParam(std::int32_t linear) const override;
    // From the store of all KP-9 units (0 while none is installed).
    [[nodiscard]] std::int32_t ReadParam(std::uint32_t id) const override;
    // port, 0x10 | type, 0, 0
    [[nodiscard]] std::int32_t GetLibMsgAddress(std::int32_t type) const override
    {
        return m_port << 24 | (0x10 | (type & 0x0F)) << 16;
    }
    [[nodiscard]] std::int32_t GetLibReplyAddress(std::int32_t type) const override
    {
        return m_port << 24 | (0x20 | (type & 0x0F)) << 16;
    }
    // By KP-9 type: 0 the current mix, 2 system, 3 a memory name, 4 the whole image, 5 all memories.
    [[nodiscard]] std::unique_ptr<CLibSetupper> MakeEntrySetupper(std::int32_t type, std::int32_t entry) const override;

protected:
    [[nodiscard]] std::uint8_t ModelByte() const override { return 0x38; }

private:
    std::int32_t m_port;
    std::int32_t m_unit;
};

// The console, its device byte, frame size and pause read live.
class CKQ64MidiDevInfoVari : public CMidiDevInfo {
public:
    struct SSource {
        std::function<std::int32_t()> deviceByte;
        std::function<std::int32_t(std::int32_t)> systemParam;  // system parameter values
        // The current store's values (board kinds and modes for the map, too).
        const sysex::CSysExLiveView* current = nullptr;
        // Link-control codes (block 25): 5 the current scene, 6-17 lock states.
        std::function<std::int32_t(std::int32_t)> linkControl;
        // The current mix that kind 64 carries (none: it cannot be sent).
        std::function<const CSceneRW*()> currentMix;
    };
    static constexpr std::uint32_t kSysBlock = 0x17;
    static constexpr std::uint32_t kLinkControlBlock = 25;
    explicit CKQ64MidiDevInfoVari(SSource source) : m_source(std::move(source)) {}

    [[nodiscard]] std::int32_t GetDeviceByte() const override;
    // System parameter 0x1700004F holds the frame size minus one; a size
    // below what a first frame needs is raised to it.
    [[nodiscard]] std::int32_t GetFrameSize() const override;
    [[nodiscard]] std::int32_t GetFramePause() const override;
    // The console's map over the current store (none without one).
    [[nodiscard]] SDevSysExParam ParamToSysEx(std::uint32_t id) const override;
    [[nodiscard]] SDevSysExParam SysExToParam(std::int32_t linear) const override;
    // System ids from the system store, link-control ids from their source,
    // the rest from the current store.
    [[nodiscard]] std::int32_t ReadParam(std::uint32_t id) const override;
    [[nodiscard]] std::int32_t GetLibMsgAddress(std::int32_t kind) const override { return 0x20 << 24 | (kind & 0x7F) << 16; }
    [[nodiscard]] std::int32_t GetLibReplyAddress(std::int32_t kind) const override
    {
        return 0x21 << 24 | (kind & 0x7F) << 16;
    }
    // A library of the kind, 64 the current mix, 66 an effect rack, 68 a GEQ rack.
    [[nodiscard]] std::unique_ptr<CLibSetupper> MakeEntrySetupper(std::int32_t kind, std::int32_t entry) const override;
    // Kind 0 the scene memory's edits, other libraries theirs, 64 an edit without data.
    [[nodiscard]] std::unique_ptr<CLibSetupper> MakeEditSetupper(std::int32_t kind, std::int32_t entry,
                                                                 std::int32_t editType) const override;
    // Kind 0 a scene's information, other libraries their entries'.
    [[nodiscard]] std::unique_ptr<CLibSetupper> MakeInfoSetupper(std::int32_t kind, std::int32_t entry) const override;

protected:
    [[nodiscard]] std::uint8_t ModelByte() const override { return 0x24; }

private:
    SSource m_source;
};

// The store of all KP-9 units that the units' device information reads
// (installed by the personal-mixer model; null: none).
using ZKT09UnitParamReader = std::int32_t (*)(std::uint32_t id);
void SetZKT09UnitParamReader(ZKT09UnitParamReader reader) noexcept;

// ---- remote codes: (kind code, strip code, value) of on switches and levels.
struct SRemoteCode {
    std::uint8_t kind = 0;
    std::uint8_t strip = 0;
    std::uint8_t value = 0;
};
struct SRemoteParam {
    std::uint32_t id = 0;
    std::int32_t value = 0;
};

// The 128 ascending levels of the remote positions (0.1 dB; entry 0 minus infinity).
[[nodiscard]] std::span<const std::int16_t> RemoteLevelTable() noexcept;
// The position of the first entry not below the level.
[[nodiscard]] std::int32_t RemoteLevelPosition(std::int32_t level) noexcept;
[[nodiscard]] std::optional<SRemoteCode> ParamToRemote(std::uint32_t id, std::int32_t value) noexcept;
[[nodiscard]] std::optional<SRemoteParam> RemoteToParam(SRemoteCode code) noexcept;
