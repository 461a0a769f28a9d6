/*
 * Keeps the record of each ZIRA port and turns its 40-byte block into scene parameters. A port
 * record keeps its counts and slots in line with its model through UpdateChannelCounts, which
 * SetUnitModel and ResetToModel call after storing the model. CZiraInfo adds the port number and a
 * pending block: StorePending parks a loaded block, and ApplyPending later makes it current,
 * writes the derived input kinds of all 40 channels into the current scene and posts a redraw to
 * the HMI task. CZiraModelInfo reads and writes the model, name flag and name, either in a
 * record's block or in its own fields.
 */
#include "console/stage/CZiraInfoPrms.h"

#include "console/lcd/CHMITask.h"
#include "console/params/CPrmRW.h"

#include <algorithm>
#include <cstring>

namespace {

// The high byte that selects the scene's input-kind parameters; ZiraInputKindAddress puts the
// channel index in bits 16 and up.
constexpr std::uint32_t kInputKindBlock = 0x01000000;
constexpr std::int32_t kTableModels = 14; // indexes 0-13 are units
// GetModelName shows any unnamed code above this as Unknown.
constexpr std::uint8_t kHighestCode = kZiraCodeKP9;

enum EInputKind : std::int32_t { kKindNone = 0, kKindAnalog = 1, kKindDigital = 2 };

bool IsModule(std::uint8_t code) noexcept
{
    return code == kZiraSlotAnalogOut || code == kZiraSlotAnalogIn || code == kZiraSlotDigitalIn ||
           code == kZiraSlotDigitalOut;
}

bool IsInputModule(std::uint8_t code) noexcept { return code == kZiraSlotAnalogIn || code == kZiraSlotDigitalIn; }
bool IsOutputModule(std::uint8_t code) noexcept { return code == kZiraSlotAnalogOut || code == kZiraSlotDigitalOut; }

void CopyName(char* to, const char* from) noexcept
{
    // A 16-character name fills the field without a terminator.
    std::memset(to, 0, kZiraNameSize);
    // strlen needs a terminated source; a name longer than the field is cut to 16 bytes.
    std::memcpy(to, from, std::min<std::size_t>(std::strlen(from), kZiraNameSize));
}

// The kind of channel n of a port whose unit is not modular.
std::int32_t FixedUnitKind(const SZiraPortBlock& block, std::int32_t n) noexcept
{
    // Channels past the unit's input count have no kind; with 8 inputs, channel 8 and above give
    // 0.
    if (n >= block.inputs) {
        return kKindNone;
    }
    // Only the NB-62 and the NB-26 give analog; any other fixed model gives no kind, even below
    // its input count.
    return block.model == kZiraCodeNB62 || block.model == kZiraCodeNB26 ? kKindAnalog : kKindNone;
}

std::int32_t ModularUnitKind(const SZiraPortBlock& block, std::int32_t n) noexcept
{
    // Each module covers kZiraChannelsPerModule consecutive channels, so channel n falls in slot n
    // divided by that count.
    const std::int32_t slot = n / kZiraChannelsPerModule;
    if (slot >= kZiraNB70SSlotCount) {
        return kKindNone;
    }
    const std::uint8_t module = block.slots[static_cast<std::size_t>(slot)];
    // Output modules and empty slots give no kind.
    return module == kZiraSlotAnalogIn ? kKindAnalog : module == kZiraSlotDigitalIn ? kKindDigital : kKindNone;
}

bool WriteInputKind(prm::Address address, std::int32_t kind, std::uint32_t flags)
{
    CPrmRW& store = GetCurrentPrmRW();
    // A store that carries flags receives them; a plain store gets the value clamped and the flags
    // are dropped.
    if (auto* flagged = dynamic_cast<CPrmFlagRW*>(&store); flagged != nullptr) {
        return SetPrmWithFlags(*flagged, address, kind, flags);
    }
    return store.SetClamped(address, kind);
}

} // namespace

// ---- port record ----

CZiraInfoPrms::CZiraInfoPrms() noexcept { ResetToModel(kZiraIndexNoDevice); }

void CZiraInfoPrms::UpdateChannelCounts() noexcept
{
    // The view is built over the record, not over the port, so the split-port test never applies
    // here and a named model resolves by its name.
    const std::int32_t index = CZiraModelInfo(*this).GetModelIndex();
    // Zeroed first, so any index that is neither the NB-70S nor a table row above it leaves both
    // counts at zero.
    m_block.inputs = 0;
    m_block.outputs = 0;
    if (index == kZiraIndexNB70S) {
        // Slots past the NB-70S's own slot count are cleared. Slot 1 becomes an analog input if it
        // holds no module, so the unit always counts some inputs.
        std::fill(m_block.slots.begin() + kZiraNB70SSlotCount, m_block.slots.end(), kZiraSlotEmpty);
        if (!IsModule(m_block.slots[0])) {
            m_block.slots[0] = kZiraSlotAnalogIn;
        }
        int inputs = 0;
        int outputs = 0;
        // Each input or output module adds kZiraChannelsPerModule channels to its side; empty or
        // unknown slot codes add none.
        for (const std::uint8_t module : m_block.slots) {
            inputs += IsInputModule(module) ? kZiraChannelsPerModule : 0;
            outputs += IsOutputModule(module) ? kZiraChannelsPerModule : 0;
        }
        m_block.inputs = static_cast<std::uint8_t>(inputs);
        m_block.outputs = static_cast<std::uint8_t>(outputs);
    } else if (index > kZiraIndexNB70S && index < kTableModels) {
        const SZiraModelRow& row = ZiraModelTable()[static_cast<std::size_t>(index)];
        m_block.inputs = row.inputs;
        m_block.outputs = row.outputs;
    }
}

void CZiraInfoPrms::SetUnitModel(std::int32_t index) noexcept
{
    CZiraModelInfo(*this).SetModelIndex(index);
    UpdateChannelCounts();
}

void CZiraInfoPrms::ResetToModel(std::int32_t index) noexcept
{
    SetUnitModel(index);
    m_block.slots.fill(kZiraSlotEmpty);
    std::fill_n(m_block.slots.begin(), 8, kZiraSlotAnalogIn);
    m_block.slots[8] = kZiraSlotAnalogOut;
    m_block.slots[9] = kZiraSlotAnalogOut;
    // Counted again because the first count used the old slots; an NB-70S needs counts taken from
    // the new defaults.
    UpdateChannelCounts();
}

// ---- one port ----

void CZiraInfo::StorePending(const SZiraPortBlock& block) noexcept
{
    // The block is copied, so the caller's block may go away before ApplyPending runs.
    m_pending = 1;
    m_pendingBlock = block;
}

std::int32_t CZiraInfo::GetSplitRole() const
{
    // Reads the system mode: 1 makes port A the split port, 2 makes port B the split port, and any
    // other value makes neither.
    const std::int32_t mode = GetSysPrmRW().Get(kZiraModeAddress);
    const bool split = (m_port == kPortA && mode == 1) || (m_port == kPortB && mode == 2);
    return split ? kSplitRole : 0;
}

void CZiraInfo::ApplyInputKinds() const { WriteInputKinds(kPrmFlagsAll); }

void CZiraInfo::WriteInputKinds(std::uint32_t flags) const
{
    // All 40 channels are written, including those the unit lacks; those get kind 0, so a previous
    // unit's kinds do not linger.
    for (std::int32_t n = 0; n < kZiraPortChannels; ++n) {
        (void)WriteInputKind(ZiraInputKindAddress(m_port, n), ZiraInputKind(Block(), n), flags);
    }
}

bool CZiraInfo::HoldsInputKinds() const
{
    CPrmRW& store = GetCurrentPrmRW();
    for (std::int32_t n = 0; n < kZiraPortChannels; ++n) {
        // Stops at the first channel whose scene value differs from the block's kind.
        if (store.Get(ZiraInputKindAddress(m_port, n)) != ZiraInputKind(Block(), n)) {
            return false;
        }
    }
    return true;
}

void CZiraInfo::NotifyChanged() const
{
    // Without an HMI task nothing is posted, but the port block is already stored.
    if (CHMITask* task = GetHMITask(); task != nullptr) {
        task->PostZiraPortChanged(m_port);
        task->PostZiraRefresh();
    }
}

void CZiraInfo::ApplyPending()
{
    if (m_pending == 0) {
        return;
    }
    // Cleared before the comparison, so a pending block is used only once, even when it changes
    // nothing.
    m_pending = 0;
    // A load of the block the port has hands over nothing new: rewriting its
    // kinds and redrawing every ZIRA view would only repeat the present.
    if (SameZiraPortBlock(Block(), m_pendingBlock) && HoldsInputKinds()) {
        return;
    }
    Block() = m_pendingBlock;
    ApplyInputKinds();
    NotifyChanged();
}

void CZiraInfo::Reset(std::int32_t index)
{
    // An index of 14 or more still stores no model, through SetModelIndex.
    ResetToModel(index < 0 ? kZiraIndexNB62 : index);
    ApplyInputKinds();
}

void CZiraInfo::TakeReported(const SZiraPortBlock& block)
{
    Block() = block;
    // The scene's input kinds follow the unit, as after a load: a scene that
    // kept the last unit's kinds would be saved with port channel records
    // the port block contradicts, and a load lays the block's kinds over them.
    // The console derived these kinds itself: they are not sent back.
    WriteInputKinds(kPrmFlagsAll & ~kPrmFlagForward);
    NotifyChanged();
}

// ---- the naming view ----

CZiraModelInfo::CZiraModelInfo() noexcept { Clear(); }

// Only this constructor sets m_port, so only a view over a port can report SPLIT or index 14.
CZiraModelInfo::CZiraModelInfo(const CZiraInfo& port) noexcept : m_record(&port), m_port(&port) { Clear(); }

CZiraModelInfo::CZiraModelInfo(const CZiraInfoPrms& record) noexcept : m_record(&record) { Clear(); }

CZiraModelInfo::CZiraModelInfo(CZiraInfoPrms& record) noexcept : m_record(&record), m_writable(&record) { Clear(); }

void CZiraModelInfo::Clear() noexcept
{
    m_model = kZiraCodeNone;
    m_named = 0;
    m_name.fill(0);
    m_buffer.fill(0);
}

// Writes reach the block only through a view built from a non-const record. Any other view,
// including one over a port, writes into its own fields, and GetModelName ignores those fields
// whenever a record is present.
CZiraModelInfo::SFields CZiraModelInfo::Fields() noexcept
{
    if (m_writable != nullptr) {
        SZiraPortBlock& block = m_writable->Block();
        return {&block.model, &block.named, block.name.data()};
    }
    return {&m_model, &m_named, m_name.data()};
}

bool CZiraModelInfo::IsSplit() const { return m_port != nullptr && m_port->IsSplitPort(); }

const char* CZiraModelInfo::GetModelName()
{
    // Cleared on every call; the returned pointer points into this view's buffer and its text
    // changes on the next call.
    m_buffer.fill(0);
    const std::uint8_t model = m_record != nullptr ? m_record->Block().model : m_model;
    const bool named = (m_record != nullptr ? m_record->Block().named : m_named) != 0;
    const char* name = m_record != nullptr ? m_record->Block().name.data() : m_name.data();
    const char* text = nullptr;
    if (model == kZiraCodeNone) {
        text = ZiraModelName(kZiraIndexNoDevice);
    } else if (named) {
        // The reported name is taken as 16 raw bytes; the buffer's seventeenth byte stays zero, so
        // the result is terminated.
        std::memcpy(m_buffer.data(), name, kZiraNameSize);
        return m_buffer.data();
    } else if (model > kHighestCode) {
        text = "Unknown";
    } else if (IsSplit()) {
        text = ZiraModelName(kZiraIndexSplit);
    } else {
        text = ZiraModelName(model);
    }
    // strncpy pads with zeros up to 16 bytes, and the last buffer byte stays zero, so a longer
    // table name is cut but still terminated.
    std::strncpy(m_buffer.data(), text, kZiraNameSize);
    return m_buffer.data();
}

std::int32_t CZiraModelInfo::GetModelIndex()
{
    // The split test comes first here, unlike in GetModelName, so the split port gives 14 even
    // when its unit is named.
    if (IsSplit()) {
        return kZiraIndexSplit;
    }
    const std::uint8_t model = m_record != nullptr ? m_record->Block().model : m_model;
    const bool named = (m_record != nullptr ? m_record->Block().named : m_named) != 0;
    if (!named) {
        // Read as a signed byte, so codes from 128 upward come out negative.
        return static_cast<std::int8_t>(model);
    }
    // A named unit is looked up by name from the split row down to row 0, and the first exact
    // match wins.
    const char* name = GetModelName();
    const auto table = ZiraModelTable();
    for (std::int32_t index = kZiraIndexSplit; index >= 0; --index) {
        if (std::strcmp(table[static_cast<std::size_t>(index)].name, name) == 0) {
            return index;
        }
    }
    return kZiraIndexUnlisted;
}

void CZiraModelInfo::SetModelIndex(std::int32_t index) noexcept
{
    const SFields fields = Fields();
    // The name and the flag are cleared first, so an unnamed row leaves no stale name behind.
    std::memset(fields.name, 0, kZiraNameSize);
    *fields.named = 0;
    if (index < 0 || index >= kTableModels) {
        *fields.model = kZiraCodeNone;
        return;
    }
    const SZiraModelRow& row = ZiraModelTable()[static_cast<std::size_t>(index)];
    *fields.model = row.code;
    // Named rows store their table name and set the flag, so GetModelIndex later finds them by
    // name.
    if (row.named) {
        CopyName(fields.name, row.name);
        *fields.named = 1;
    }
}

void CZiraModelInfo::SetReportedName(bool named, const char* name) noexcept
{
    const SFields fields = Fields();
    *fields.named = named ? 1 : 0;
    // Copies exactly 16 bytes, so the source must be at least that long; no terminator is added.
    std::memcpy(fields.name, name, kZiraNameSize);
}

// ---- the two ports ----

CZiraInfo& GetZiraInfo(std::int32_t port) noexcept
{
    // Both ports start with an NB-62 and live for the whole run.
    static CZiraInfo& portA = []() -> CZiraInfo& {
        // The lambda runs only on the first call, so the NB-62 reset happens once and every later
        // call returns the same record.
        static CZiraInfo info(CZiraInfo::kPortA);
        info.ResetToModel(kZiraIndexNB62);
        return info;
    }();
    static CZiraInfo& portB = []() -> CZiraInfo& {
        static CZiraInfo info(CZiraInfo::kPortB);
        info.ResetToModel(kZiraIndexNB62);
        return info;
    }();
    return port == CZiraInfo::kPortB ? portB : portA;
}

prm::Address ZiraInputKindAddress(std::int32_t port, std::int32_t n) noexcept
{
    // Port B's channels follow port A's 40: port 1, channel 3 gives index 43, so the address is
    // kInputKindBlock | 43 << 16.
    const std::int32_t first = port == CZiraInfo::kPortB ? kZiraPortChannels : 0;
    return kInputKindBlock | static_cast<prm::Address>(first + n) << 16;
}

std::int32_t ZiraInputKind(const SZiraPortBlock& block, std::int32_t n) noexcept
{
    return block.model == kZiraCodeNB70S ? ModularUnitKind(block, n) : FixedUnitKind(block, n);
}

bool SameZiraPortBlock(const SZiraPortBlock& a, const SZiraPortBlock& b) noexcept
{
    // All 40 bytes count, including name bytes after a terminator and slots past the NB-70S slot
    // count.
    return std::memcmp(&a, &b, kZiraPortBlockSize) == 0;
}

void StorePendingZiraPortBlock(std::int32_t port, const SZiraPortBlock& block) noexcept
{
    if (port == CZiraInfo::kPortA || port == CZiraInfo::kPortB) {
        GetZiraInfo(port).StorePending(block);
    }
}

std::span<const std::uint8_t, kZiraPortBlockSize> ZiraPortBlockBytes(const SZiraPortBlock& block) noexcept
{
    return std::span<const std::uint8_t, kZiraPortBlockSize>(reinterpret_cast<const std::uint8_t*>(&block),
                                                             kZiraPortBlockSize);
}

SZiraPortBlock ZiraPortBlockFromBytes(std::span<const std::uint8_t, kZiraPortBlockSize> bytes) noexcept
{
    SZiraPortBlock block;
    // The bytes are copied as they are; the counts and slots are not checked against the model.
    std::memcpy(&block, bytes.data(), kZiraPortBlockSize);
    return block;
}
