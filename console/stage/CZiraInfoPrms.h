#pragma once

// What is connected to the console's two ZIRA ports: the port record (unit
// model, reported name, slot modules, channel counts), the per-port record
// with its port number and a pending copy from a loaded project, and the
// small view that names a unit and gives its model index.

#include "console/params/SPrmDesc.h"
#include "console/stage/ZiraModelTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

// The 40-byte port block, byte for byte as the console sends it, the project
// stores it and the desktop copies it: no padding anywhere.
struct SZiraPortBlock {
    std::uint8_t model = kZiraCodeNone;
    std::uint8_t inputs = 0;
    std::uint8_t outputs = 0;
    std::array<std::uint8_t, kZiraSlotCount> slots{};
    std::uint8_t named = 0;
    std::array<char, kZiraNameSize> name{};
};
inline constexpr std::size_t kZiraPortBlockSize = 40;
static_assert(sizeof(SZiraPortBlock) == kZiraPortBlockSize, "the port block is 40 bytes without padding");
static_assert(offsetof(SZiraPortBlock, slots) == 3 && offsetof(SZiraPortBlock, named) == 23 &&
              offsetof(SZiraPortBlock, name) == 24);
static_assert(std::is_trivially_copyable_v<SZiraPortBlock> && std::is_standard_layout_v<SZiraPortBlock>);

// The port record: the port block with the rules that keep its counts and
// slots consistent with its model.
class CZiraInfoPrms {
public:
    // A port with no unit and the default slot modules.
    CZiraInfoPrms() noexcept;
    CZiraInfoPrms(const CZiraInfoPrms&) = delete;
    CZiraInfoPrms& operator=(const CZiraInfoPrms&) = delete;
    virtual ~CZiraInfoPrms() = default;

    [[nodiscard]] SZiraPortBlock& Block() noexcept { return m_block; }
    [[nodiscard]] const SZiraPortBlock& Block() const noexcept { return m_block; }
    [[nodiscard]] std::uint8_t GetModelCode() const noexcept { return m_block.model; }
    [[nodiscard]] std::int32_t GetInputCount() const noexcept { return m_block.inputs; }
    [[nodiscard]] std::int32_t GetOutputCount() const noexcept { return m_block.outputs; }
    // Slot 1 first.
    [[nodiscard]] std::span<std::uint8_t, kZiraSlotCount> Slots() noexcept { return m_block.slots; }
    [[nodiscard]] std::span<const std::uint8_t, kZiraSlotCount> Slots() const noexcept { return m_block.slots; }

    // The counts follow the model (an NB-70S: its slot modules).
    void UpdateChannelCounts() noexcept;
    // Stores the model of a table index, then the counts.
    void SetUnitModel(std::int32_t index) noexcept;
    // The model with the default slot modules (8 analog inputs, 2 analog outputs).
    void ResetToModel(std::int32_t index) noexcept;

private:
    SZiraPortBlock m_block;
};

// The record of one ZIRA port.
class CZiraInfo : public CZiraInfoPrms {
public:
    static constexpr std::int32_t kPortA = 0;
    static constexpr std::int32_t kPortB = 1;
    static constexpr std::int32_t kSplitRole = 2;
    static constexpr std::uint32_t kZiraModeAddress = 0x17000001;

    explicit CZiraInfo(std::int32_t port) noexcept : m_port(port) {}

    [[nodiscard]] std::int32_t GetPort() const noexcept { return m_port; }
    [[nodiscard]] bool IsPending() const noexcept { return m_pending != 0; }
    [[nodiscard]] const SZiraPortBlock& PendingBlock() const noexcept { return m_pendingBlock; }
    void StorePending(const SZiraPortBlock& block) noexcept;
    void ClearPending() noexcept { m_pending = 0; }

    // 2 when the ZIRA mode makes this port the split port, else 0.
    [[nodiscard]] std::int32_t GetSplitRole() const;
    [[nodiscard]] bool IsSplitPort() const { return GetSplitRole() == kSplitRole; }
    // The input kinds of the port's 40 ZIRA input channels into the current scene.
    void ApplyInputKinds() const;
    // Whether the current scene holds the input kinds the port block gives.
    [[nodiscard]] bool HoldsInputKinds() const;
    // Every stage-network listener hears of the port.
    void NotifyChanged() const;
    // A pending block becomes the port block, applied and announced; a block
    // the port already has, whose input kinds the scene already holds,
    // changes nothing and is neither applied nor announced again.
    void ApplyPending();
    // The model (the NB-62 for a negative index) with default slots, applied, not announced.
    void Reset(std::int32_t index);
    // A block the console reported becomes the port block, applied (without
    // sending the kinds back) and announced.
    void TakeReported(const SZiraPortBlock& block);

private:
    // The input kinds of the port's channels, written with these store flags.
    void WriteInputKinds(std::uint32_t flags) const;

    std::int32_t m_port;
    std::uint8_t m_pending = 0;
    SZiraPortBlock m_pendingBlock;
};

// A view that names a unit: over a port (with the split-port test), over a
// record alone, or over its own fields.
class CZiraModelInfo {
public:
    CZiraModelInfo() noexcept;
    explicit CZiraModelInfo(const CZiraInfo& port) noexcept;
    explicit CZiraModelInfo(const CZiraInfoPrms& record) noexcept;
    explicit CZiraModelInfo(CZiraInfoPrms& record) noexcept;
    CZiraModelInfo(const CZiraModelInfo&) = delete;
    CZiraModelInfo& operator=(const CZiraModelInfo&) = delete;
    virtual ~CZiraModelInfo() = default;

    void Clear() noexcept;
    // "NO DEVICE", the reported name, "Unknown", "SPLIT" or the table name.
    [[nodiscard]] const char* GetModelName();
    // 0-13 the table, 14 the split port, 15 a name outside the table, -1 none.
    [[nodiscard]] std::int32_t GetModelIndex();
    // Stores the model of the index (none for any index outside 0-13); counts untouched.
    void SetModelIndex(std::int32_t index) noexcept;
    // Stores the name flag and the 16 name characters as a unit reports them.
    void SetReportedName(bool named, const char* name) noexcept;

private:
    struct SFields {
        std::uint8_t* model;
        std::uint8_t* named;
        char* name;
    };
    [[nodiscard]] SFields Fields() noexcept;
    [[nodiscard]] bool IsSplit() const;

    std::uint8_t m_model = kZiraCodeNone;
    std::uint8_t m_named = 0;
    std::array<char, kZiraNameSize> m_name{};
    const CZiraInfoPrms* m_record = nullptr;
    CZiraInfoPrms* m_writable = nullptr;
    const CZiraInfo* m_port = nullptr;
    std::array<char, kZiraNameSize + 1> m_buffer{};
};

// The ZIRA input channels of a port.
inline constexpr std::int32_t kZiraPortChannels = 40;
// The scene address of the input kind of a port's ZIRA input channel n (0 to 39).
[[nodiscard]] prm::Address ZiraInputKindAddress(std::int32_t port, std::int32_t n) noexcept;
// The input kind (0 none, 1 analog, 2 digital) a port block gives its channel n.
[[nodiscard]] std::int32_t ZiraInputKind(const SZiraPortBlock& block, std::int32_t n) noexcept;
// Whether two port blocks hold the same bytes.
[[nodiscard]] bool SameZiraPortBlock(const SZiraPortBlock& a, const SZiraPortBlock& b) noexcept;

// Port B's record for 1, port A's for any other value.
[[nodiscard]] CZiraInfo& GetZiraInfo(std::int32_t port) noexcept;
// Port 0 or 1: the block waits as that port's pending block; other ports do nothing.
void StorePendingZiraPortBlock(std::int32_t port, const SZiraPortBlock& block) noexcept;
// The port block's bytes as they lie.
[[nodiscard]] std::span<const std::uint8_t, kZiraPortBlockSize> ZiraPortBlockBytes(const SZiraPortBlock& block) noexcept;
[[nodiscard]] SZiraPortBlock ZiraPortBlockFromBytes(std::span<const std::uint8_t, kZiraPortBlockSize> bytes) noexcept;
