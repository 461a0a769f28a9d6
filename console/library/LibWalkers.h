#pragma once

// Walkers: one per record shape. Each visits the parameter numbers of its
// range first to last; for every parameter whose element-0 descriptor
// exists, every element with that element's own descriptor (so per-band
// defaults hold) and its place in the record.

#include "console/library/CLibValueCtrl.h"

#include <cstdint>
#include <span>

enum class ELibShape : int {
    kChannel,    // 210 bytes, parameters 0-101
    kOutChannel, // 164 bytes, 0-101 (AUX, then MAIN, then matrix descriptors)
    kGate,       // 40 bytes, 16-38
    kComp,       // 24 bytes, 39-53
    kLimiter,    // 28 bytes, 61-69 then 42-48
    kFilter,     // 8 bytes, 11-15
    kInEq,       // 36 bytes, 54-60, 4 bands
    kOutEq,      // 68 bytes, 54-60, 8 bands
    kFx,         // 284 bytes, groups 0-2
    kGeq,        // 278 bytes, groups 0-2
    kAux,        // 160-byte AUX image, 0-101
    kMain,       // 156-byte MAIN image, 0-101
    kMtx,        // 128-byte matrix image, 0-101
    kInPatch,    // one input-patch element (1 byte)
    kOutPatch,   // one output-patch element (2 bytes)
};

// The shape's parameters first to end-1 only.
void LibWalkRange(std::span<std::uint8_t> record, ELibShape shape, int first, int end, CLibValueCtrl& control);
// The shape's whole range.
void LibWalk(std::span<std::uint8_t> record, ELibShape shape, CLibValueCtrl& control);
// The record size of a shape.
[[nodiscard]] int LibShapeSize(ELibShape shape) noexcept;

// The walk of a shape with CLibValueCtrlConvEndian, from a swap plan noted
// once per shape and record size: host order to big-endian and back.
void LibConvertEndian(std::span<std::uint8_t> record, ELibShape shape);
// The walk of a shape with CLibValueCtrlImage over an element image of the
// block, from the moves noted once per shape, block and sizes.
void LibCopyImage(std::span<std::uint8_t> record, ELibShape shape, std::span<std::uint8_t> image, int block,
                  CLibValueCtrlImage::EDirection direction);
