#pragma once

// Defaults, validation and byte-order conversion of the console image and its
// parts. Each routine walks the parameters of its part through their
// descriptors and applies one value mode (PrmValueMode.h) to every value.

#include "console/params/PrmValueMode.h"

#include <cstdint>

namespace prm {

// The console image: one block framed by "PROJ".
inline constexpr int kConsoleImageSize = 15868;
inline constexpr int kConsoleImageVersion = 9;
inline constexpr int kImageVersionOffset = 4;
inline constexpr int kImageMixOffset = 8;
inline constexpr int kImageMonitorOffset = 14932;   // 48-byte scene extras record
inline constexpr int kImageSysOffset = 14980;       // 264-byte system record
inline constexpr int kImageNetOffset = 15244;       // network block, parameters 0-10
inline constexpr int kImageNetBlockSize = 580;      // 576-byte record, parameter 10, 3 reserved
inline constexpr int kImageNetIdOffset = 15820;     // parameter 10, inside the network block
inline constexpr int kImageSceneInfoOffset = 15824; // current-scene information
inline constexpr int kImageTrailerOffset = 15864;
inline constexpr int kSceneEntrySize = 38;
inline constexpr int kSceneInfoSize = 18;
inline constexpr int kSceneEntryInfoOffset = 16;
inline constexpr int kSceneEntryNumberOffset = 34;
inline constexpr int kSceneEntryModifiedOffset = 36;
inline constexpr int kSys2RecordBytes = 114;
inline constexpr int kNetStatusRecordBytes = 132;

static_assert(kImageNetOffset + kImageNetBlockSize == kImageSceneInfoOffset,
              "the network block ends where the current-scene information begins");
static_assert(kImageSceneInfoOffset + kSceneEntrySize <= kImageTrailerOffset);
static_assert(kImageTrailerOffset + 4 == kConsoleImageSize);

// The check-mode bit that a mix-image part reports (bit 6 is not used).
[[nodiscard]] int MixPartBit(int block) noexcept;

// Mode 0 builds the default image; other modes apply to every part. In mode 1
// the answer holds the bits of the mix parts in which a value had to be reset.
std::uint32_t ApplyConsoleImageMode(std::uint8_t* image, int mode);
std::uint32_t SetMixImageDefaults(std::uint8_t* mix, int mode);
// One element record of a mix-image block; false when check mode reset a value.
bool ApplyMixElementMode(int block, int index, std::uint8_t* element, int mode);
// The 48-byte scene extras record: monitor parameters 1-15, then the input
// port element 104 (kind 4).
bool ApplyMonitorRecordMode(std::uint8_t* record, int mode);
bool ApplySysRecordMode(std::uint8_t* record, int mode);       // parameters 0-51
bool ApplySys2RecordMode(std::uint8_t* record, int mode);      // parameters 52-81
bool ApplyNetRecordMode(std::uint8_t* block, int mode);        // 580 bytes, parameters 0-10
bool ApplyNetStatusRecordMode(std::uint8_t* record, int mode); // parameters 11-20

// Same value for every parameter of every part, compared as typed values.
[[nodiscard]] bool CompareMixImages(const std::uint8_t* a, const std::uint8_t* b);

void FixSceneInfo(std::uint8_t* info, int mode);
void ApplySceneEntryMode(std::uint8_t* entry, int mode);

// Factory values of the patch bays.
[[nodiscard]] std::int32_t DefaultInputPatchSource(int channel) noexcept;
[[nodiscard]] std::int32_t DefaultOutputPatchSource(int output) noexcept;
void DefaultInputPatch(std::uint8_t* member, int mode, int channel);
void DefaultOutputPatch(std::uint8_t* member, int mode, int output);

} // namespace prm
