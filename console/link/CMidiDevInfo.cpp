/*
 * Implements device information for CZKT09MidiDevInfo and CKQ64MidiDevInfoVari. They map parameter
 * ids to SysEx parameters and back, read current values, give header and frame settings, and make
 * the setupper each library kind needs. CKQ64MidiDevInfoVari takes every live value from
 * m_source's hooks and current scene, and falls back to defaults when one is absent.
 * CZKT09MidiDevInfo reads values through one shared reader set with SetZKT09UnitParamReader. The
 * file also translates strip on switches and levels to and from three-byte remote codes.
 */
#include "console/link/CMidiDevInfo.h"

#include "console/link/LibMsgFrames.h"

namespace {

// System parameter ids passed to systemParam for the frame size setting and the pause.
constexpr std::int32_t kFrameSizeParam = 0x1700004F;
constexpr std::int32_t kFramePauseParam = 0x17000050;

// Kind codes of the strips that have remote codes.
struct SRemoteStrip {
    std::uint32_t block;
    std::int32_t count;
    std::uint8_t onCode;     // parameter code of the on switch
    std::uint8_t levelCode;  // of the level
};

// Kind codes carried as a remote code's first byte; StripOf and ParamToRemote must agree on them.
constexpr std::int32_t kKindInputLow = 0;
constexpr std::int32_t kKindInputHigh = 1;
constexpr std::int32_t kKindDca = 9;
constexpr std::int32_t kKindMtx = 13;
constexpr std::int32_t kKindAux = 14;
constexpr std::int32_t kKindMain = 15;

std::uint32_t Id(std::uint32_t block, std::int32_t index, std::uint32_t param)
{
    // The block goes in the top byte, the index in bits 16-23 and the param in the low bits; for
    // example, block 4, index 26, param 8 gives 0x041A0008.
    return block << 24 | static_cast<std::uint32_t>(index) << 16 | param;
}

// (block, index) of a kind code and strip index; none when there is no such strip.
bool StripOf(std::int32_t kind, std::int32_t strip, std::uint32_t& block, std::int32_t& index, std::uint32_t& on,
             std::uint32_t& level)
{
    // Defaults are on code 6 and level 8; only DCA uses 3 and 5, matching the codes ParamToRemote
    // checks.
    on = 6;
    level = 8;
    switch (kind) {
    case kKindInputLow: block = 4; index = strip; return strip < 24;
    // High inputs continue the input block; for example, strip 2 becomes index 26. Negative strips
    // are rejected by the caller.
    case kKindInputHigh: block = 4; index = strip + 24; return strip < 8;
    case kKindAux: block = 7; index = strip; return strip < 8;
    case kKindMain:
        // Main strip 2 lives in block 19 at index 0, while main strips 0 and 1 are in block 8.
        if (strip == 2) {
            block = 19;
            index = 0;
            return true;
        }
        block = 8;
        index = strip;
        return strip < 2;
    case kKindMtx: block = 17; index = strip; return strip < 4;
    case kKindDca: block = 11; index = strip; on = 3; level = 5; return strip < 4;
    default: return false;
    }
}

} // namespace

namespace {

// Shared by every KP-9 device; until a reader is set, ReadParam returns 0.
ZKT09UnitParamReader g_unitReader = nullptr;

template <class T>
SDevSysExParam DevParam(const T& mapped)
{
    // Field order is size, linear, id, type.
    return {mapped.size, mapped.linear, static_cast<std::uint32_t>(mapped.id), mapped.type};
}

} // namespace

void SetZKT09UnitParamReader(ZKT09UnitParamReader reader) noexcept { g_unitReader = reader; }

SDevSysExParam CZKT09MidiDevInfo::ParamToSysEx(std::uint32_t id) const { return DevParam(sysex::UnitParamToSysEx(id)); }

SDevSysExParam CZKT09MidiDevInfo::SysExToParam(std::int32_t linear) const
{
    return DevParam(sysex::SysExToUnitParam(m_unit, linear));
}

std::int32_t CZKT09MidiDevInfo::ReadParam(std::uint32_t id) const
{
    return g_unitReader != nullptr ? g_unitReader(id) : 0;
}

SDevSysExParam CKQ64MidiDevInfoVari::ParamToSysEx(std::uint32_t id) const
{
    // Without a current scene the result is a value-initialised parameter.
    if (m_source.current == nullptr) return {};
    return DevParam(sysex::ConsoleParamToSysEx(static_cast<prm::Address>(id), *m_source.current));
}

SDevSysExParam CKQ64MidiDevInfoVari::SysExToParam(std::int32_t linear) const
{
    if (m_source.current == nullptr) return {};
    return DevParam(sysex::SysExToConsoleParam(linear, *m_source.current));
}

std::int32_t CKQ64MidiDevInfoVari::ReadParam(std::uint32_t id) const
{
    // The top byte picks the source. The system block passes the whole id, link control passes
    // only the low byte, and every other block reads the current scene. A missing source gives 0.
    switch (id >> 24) {
    case kSysBlock: return m_source.systemParam ? m_source.systemParam(static_cast<std::int32_t>(id)) : 0;
    case kLinkControlBlock:
        return m_source.linkControl ? m_source.linkControl(static_cast<std::int32_t>(id & 0xFF)) : 0;
    default: return m_source.current != nullptr ? m_source.current->Get(static_cast<prm::Address>(id)) : 0;
    }
}

CMidiDevInfo::Header CMidiDevInfo::GetHeader() const
{
    // The device byte keeps seven bits, so 0x90 becomes 0x10.
    return {0xF0, 0x7D, static_cast<std::uint8_t>(GetDeviceByte() & 0x7F), 0x00, 0x00, ModelByte()};
}

// 0x10 when no device byte hook is set.
std::int32_t CKQ64MidiDevInfoVari::GetDeviceByte() const { return m_source.deviceByte ? m_source.deviceByte() : 0x10; }

std::int32_t CKQ64MidiDevInfoVari::GetFrameSize() const
{
    // Without a system hook the largest frame size is used; otherwise the stored setting is
    // converted by FrameSizeOfSetting.
    if (!m_source.systemParam) return libmsg::kMaxFrameSize;
    return libmsg::FrameSizeOfSetting(m_source.systemParam(kFrameSizeParam));
}

std::int32_t CKQ64MidiDevInfoVari::GetFramePause() const
{
    return m_source.systemParam ? m_source.systemParam(kFramePauseParam) : 0;
}

std::int32_t RemoteLevelPosition(std::int32_t level) noexcept
{
    // Binary search over the 2^7 sorted entries: the first not below the level.
    const std::span<const std::int16_t> table = RemoteLevelTable();
    std::int32_t position = 0;
    // Steps 64 down to 1 add up to at most 127, giving the count of leading entries below the
    // level. If entries 0-9 are below, the steps test indices 63, 31, 15, 7 (yes), 11, 9 (yes) and
    // 10, ending at 10. The table must be sorted ascending.
    for (std::int32_t step = 64; step > 0; step /= 2) {
        if (table[static_cast<std::size_t>(position + step - 1)] < level) position += step;
    }
    return position > 127 ? 127 : position;
}

std::optional<SRemoteCode> ParamToRemote(std::uint32_t id, std::int32_t value) noexcept
{
    // The id is split into block (top byte), index (bits 16-23) and param (low 16 bits).
    const std::uint32_t block = id >> 24;
    const std::int32_t index = static_cast<std::int32_t>((id >> 16) & 0xFF);
    const std::uint32_t param = id & 0xFFFF;
    std::int32_t kind = -1;
    std::int32_t strip = index;
    switch (block) {
    case 4:
        // Input indices 0-23 are the low kind and 24-31 the high kind with strip index - 24; for
        // example, index 26 gives the high kind, strip 2.
        if (index >= 32) return std::nullopt;
        kind = index < 24 ? kKindInputLow : kKindInputHigh;
        strip = index % 24;
        break;
    case 7: kind = index < 8 ? kKindAux : -1; break;
    case 8: kind = index < 2 ? kKindMain : -1; break;
    // Block 19 is the main kind's third strip.
    case 19: kind = index == 0 ? kKindMain : -1; strip = 2; break;
    case 17: kind = index < 4 ? kKindMtx : -1; break;
    case 11: kind = index < 4 ? kKindDca : -1; break;
    default: break;
    }
    if (kind < 0) return std::nullopt;
    const std::uint32_t on = kind == kKindDca ? 3 : 6;
    const std::uint32_t level = kind == kKindDca ? 5 : 8;
    // An on switch sets bit 6 on the strip and sends 0 or 1, while a level sends strip + 1 and the
    // table position. For example, aux strip 3 gives 0x43 for on and 4 for level.
    if (param == on) {
        return SRemoteCode{static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(strip | 0x40),
                           static_cast<std::uint8_t>(value ? 1 : 0)};
    }
    if (param == level) {
        return SRemoteCode{static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(strip + 1),
                           static_cast<std::uint8_t>(RemoteLevelPosition(value))};
    }
    return std::nullopt;
}

std::optional<SRemoteParam> RemoteToParam(SRemoteCode code) noexcept
{
    const bool isOn = (code.strip & 0x40) != 0;
    // Bit 6 marks an on code. Otherwise the byte minus one is the strip, so a zero byte gives -1
    // and is rejected.
    const std::int32_t strip = isOn ? code.strip & 0x3F : code.strip - 1;
    std::uint32_t block = 0;
    std::int32_t index = 0;
    std::uint32_t on = 0;
    std::uint32_t level = 0;
    if (strip < 0 || !StripOf(code.kind, strip, block, index, on, level)) return std::nullopt;
    if (isOn) return SRemoteParam{Id(block, index, on), code.value ? 1 : 0};
    // The level is the table value at the position, so a level sent through ParamToRemote returns
    // as the first table value not below it.
    return SRemoteParam{Id(block, index, level), RemoteLevelTable()[code.value & 0x7F]};
}

// ------------------------------------------------------------- setuppers

std::unique_ptr<CLibSetupper> CMidiDevInfo::MakeEntrySetupper(std::int32_t /*kind*/, std::int32_t /*entry*/) const
{
    // The base device makes no entry or edit setuppers; its information setupper falls back to the
    // entry one.
    return nullptr;
}

std::unique_ptr<CLibSetupper> CMidiDevInfo::MakeEditSetupper(std::int32_t /*kind*/, std::int32_t /*entry*/,
                                                             std::int32_t /*editType*/) const
{
    return nullptr;
}

std::unique_ptr<CLibSetupper> CMidiDevInfo::MakeInfoSetupper(std::int32_t kind, std::int32_t entry) const
{
    return MakeEntrySetupper(kind, entry);
}

std::unique_ptr<CLibSetupper> CZKT09MidiDevInfo::MakeEntrySetupper(std::int32_t type, std::int32_t entry) const
{
    switch (type) {
    // Only types 0, 2, 3, 4 and 5 get a setupper. The name setupper from type 3 sends nothing
    // until SetName is called.
    case 0: return std::make_unique<CZKT09LibCurSceneSetupper>(m_port, m_unit, entry);
    case 2: return std::make_unique<CZKT09LibSystemSetupper>(m_port, m_unit, entry);
    case 3: return std::make_unique<CZKT09LibMemoryNameSetupper>(m_port, m_unit, entry);
    case 4: return std::make_unique<CZKT09LibMixAndSystemSetupper>(m_port, m_unit, entry);
    case 5: return std::make_unique<CZKT09LibAllMemorySetupper>(m_port, m_unit, entry);
    default: return nullptr;
    }
}

std::unique_ptr<CLibSetupper> CKQ64MidiDevInfoVari::MakeEntrySetupper(std::int32_t kind, std::int32_t entry) const
{
    switch (kind) {
    case libmsg::kKindCurrentScene:
        // The current scene exists only as entry 0; without a currentMix hook its setupper gets a
        // null scene and Prepare fails.
        if (entry != 0) return nullptr;
        return std::make_unique<CLibCurSceneSetupper>(m_source.currentMix ? m_source.currentMix() : nullptr);
    case libmsg::kKindFxRack:
    case libmsg::kKindGeqRack:
        return std::make_unique<CLibCurSetupperGen>(kind, entry);
    default:
        return libmsg::IsLibraryKind(kind) ? std::make_unique<CLibSetupperGen>(kind, entry) : nullptr;
    }
}

std::unique_ptr<CLibSetupper> CKQ64MidiDevInfoVari::MakeEditSetupper(std::int32_t kind, std::int32_t entry,
                                                                     std::int32_t editType) const
{
    // Kind 0 edits also support scene information. The current scene kind gets the base edit
    // setupper, which sends only delete and clear.
    if (kind == 0) return std::make_unique<CLibEditSceneSetupper>(entry, editType);
    if (kind == libmsg::kKindCurrentScene) return std::make_unique<CLibEditSetupper>(kind, entry, editType);
    return libmsg::IsLibraryKind(kind) ? std::make_unique<CLibEditSetupperGen>(kind, entry, editType) : nullptr;
}

std::unique_ptr<CLibSetupper> CKQ64MidiDevInfoVari::MakeInfoSetupper(std::int32_t kind, std::int32_t entry) const
{
    // Kind 0 takes the scene information setupper, which keeps two chunks instead of one.
    if (kind == 0) return std::make_unique<CLibInfoSceneSetupper>(entry);
    return libmsg::IsLibraryKind(kind) ? std::make_unique<CLibInfoSetupperGen>(kind, entry) : nullptr;
}
