#pragma once

// The NB-70M merge unit's configuration file: an OXFF container of type
// "CNFG", format number 67, holding the patch settings of the unit's
// 579-byte configuration image in four chunks, in this order: "SELF" (unit
// record), "PINF" (port information, counted "PORT" chunks), "PATI" (merge
// patch) and "PATO" (output patch, counted "PORT" chunks). A patch byte of
// 40 (none) is stored as 0xFF; any byte with its top bit set loads as 40.
// The four chunks must stand in this order: each is found by a forward scan
// behind the one before.

#include "console/files/CDataReadWriteOxff.h"

#include <array>
#include <cstdint>
#include <span>

namespace zkt70cfg {

inline constexpr char kType[] = "CNFG";
inline constexpr std::uint32_t kFormat = 67;
inline constexpr std::size_t kImageSize = 579;

// Image offsets of what the file carries.
inline constexpr std::size_t kMergePatch = 16; // 40 entries: source port, source channel
inline constexpr std::size_t kMergeEntries = 40;
inline constexpr std::size_t kOutputPatch = 96; // 4 ports x 40 channels
inline constexpr std::size_t kOutputPorts = 4;
inline constexpr std::size_t kPortChannels = 40;
inline constexpr std::size_t kPortInfo = 262; // 5 records, 43 bytes apart
inline constexpr std::size_t kPortInfoCount = 5;
inline constexpr std::size_t kPortInfoStride = 43;
inline constexpr std::size_t kUnitRecord = 551;

inline constexpr std::uint8_t kPatchNone = 40;
inline constexpr std::uint8_t kPatchNoneStored = 0xFF;

// A run of image bytes carried by a chunk, in the chunk's order.
struct SImageRun {
    std::uint16_t offset;
    std::uint8_t length;
};

// "SELF": unit record bytes 0-15, 16-19 and 20 ("Split Merged Inputs").
inline constexpr std::array<SImageRun, 3> kSelfRuns = {{{551, 16}, {567, 4}, {571, 1}}};
// "PORT" of "PINF", relative to port record i at kPortInfo + 43 i: bytes
// 23-38, 10-13, 6 and 7 of the record.
inline constexpr std::array<SImageRun, 4> kPortInfoRuns = {{{17, 16}, {4, 4}, {0, 1}, {1, 1}}};

} // namespace zkt70cfg

class CDataWriteZKT70Cfg : public CDataWriteOxff {
public:
    // The image is copied: writing never touches the unit's own.
    CDataWriteZKT70Cfg(CDataStreamRW& stream, std::span<const std::uint8_t, zkt70cfg::kImageSize> image,
                       CDataProgress* progress = nullptr) noexcept;
    ~CDataWriteZKT70Cfg() override = default;

protected:
    [[nodiscard]] std::int32_t Body(CDataStreamChunk& outer) override;

private:
    template <typename Port>
    [[nodiscard]] bool WritePorts(CDataStreamChunk& chunk, std::uint16_t first, std::uint16_t count,
                                  Port&& port) const;
    [[nodiscard]] bool WriteSelf(CDataStreamChunk& chunk) const;
    [[nodiscard]] bool WritePortInfo(CDataStreamChunk& chunk) const;
    [[nodiscard]] bool WriteMergePatch(CDataStreamChunk& chunk) const;
    [[nodiscard]] bool WriteOutputPatch(CDataStreamChunk& chunk) const;

    std::array<std::uint8_t, zkt70cfg::kImageSize> m_image;
};

class CDataReadZKT70Cfg : public CDataReadOxff {
public:
    // Fills the caller's image; the caller applies it only on result 0.
    CDataReadZKT70Cfg(CDataStreamRW& stream, std::span<std::uint8_t, zkt70cfg::kImageSize> image,
                      CDataProgress* progress = nullptr) noexcept;
    ~CDataReadZKT70Cfg() override = default;

protected:
    [[nodiscard]] std::int32_t Body(CDataStreamChunk& outer) override;

private:
    // The counted "PORT" chunks of a part; the port reads its own payload
    // behind the port number.
    template <typename Port>
    [[nodiscard]] bool ReadPorts(CDataStreamChunk& chunk, Port&& port);
    [[nodiscard]] bool ReadSelf(CDataStreamChunk& chunk);
    [[nodiscard]] bool ReadPortInfo(CDataStreamChunk& chunk);
    [[nodiscard]] bool ReadMergePatch(CDataStreamChunk& chunk);
    [[nodiscard]] bool ReadOutputPatch(CDataStreamChunk& chunk);

    std::span<std::uint8_t, zkt70cfg::kImageSize> m_image;
};
