#pragma once

// Draw scripts: the byte code in which screens, window frames and panes
// describe their fixed graphics. An instruction is one op-code byte and its
// operands, unaligned and little-endian (points as two int16, rects as two
// points, references as 32-bit registry indices). The op code 0 ends a script;
// so does an op code the running interpreter does not know, whose operands
// are then not read. The interpreter has no state of its own: all drawing
// state lives in the port. The LCD layer derives to add op codes of its own.

#include <cstdint>
#include <span>

#include "console/hmi/CHMIStream.h"

class CHMIGraphPort;
struct SHMIDrawScript;

// The op codes.
enum EHMIDrawOp : std::uint8_t {
    kDrawOpEnd = 0,
    kDrawOpReset = 1,           // none
    kDrawOpSub = 2,             // ref script
    kDrawOpSubAt = 3,           // point, ref script
    kDrawOpColors = 4,          // byte pen, byte back
    kDrawOpPen = 5,             // byte
    kDrawOpBack = 6,            // byte
    kDrawOpColorPreset = 7,     // none
    kDrawOpSolid = 8,           // none
    kDrawOpPattern = 9,         // ref pattern
    kDrawOpPlot = 10,           // point
    kDrawOpMoveTo = 11,         // point
    kDrawOpMove = 12,           // point (dx, dy)
    kDrawOpLine = 13,           // point, point
    kDrawOpLineTo = 14,         // point
    kDrawOpLineBy = 15,         // point (dx, dy)
    kDrawOpHLine = 16,          // point, int16 x1
    kDrawOpHLineTo = 17,        // int16 x1
    kDrawOpHLineBy = 18,        // int16 dx
    kDrawOpHLineIn = 19,        // byte colour, point, int16 x1
    kDrawOpVLine = 20,          // point, int16 y1
    kDrawOpVLineTo = 21,        // int16 y1
    kDrawOpVLineBy = 22,        // int16 dy
    kDrawOpVLineIn = 23,        // byte colour, point, int16 y1
    kDrawOpFrame = 24,          // rect
    kDrawOpFrameIn = 25,        // byte colour, rect
    kDrawOpFill = 26,           // rect
    kDrawOpFillIn = 27,         // byte colour, rect
    kDrawOpErase = 28,          // rect
    kDrawOpTriangle = 29,       // point, point, point
    kDrawOpFont = 30,           // ref font
    kDrawOpTextAt = 31,         // point, ref text
    kDrawOpText = 32,           // ref text
    kDrawOpTextFlags = 33,      // point, ref text, byte flags
    kDrawOpCharAt = 34,         // point (inverse in bit 15 of y), byte character
    kDrawOpChar = 35,           // byte character
    kDrawOpCharCentered = 36,   // point (inverse in bit 15 of y), byte character
    kDrawOpCharRepeat = 37,     // point (inverse in bit 15 of y), byte character, byte count
    kDrawOpImage = 38,          // point, ref image
    kDrawOpImageRows = 39,      // point, ref image, int16 first, int16 count
    kDrawOpRoutine = 40,        // ref routine
    kDrawOpFrameDraw = 41,      // ref frame drawer, rect
    kDrawOpFrameSides = 42,     // ref frame drawer, rect, byte sides
    kDrawOpFrameAndInside = 43, // ref frame drawer, rect
    kDrawOpVBar = 44,           // ref frame drawer, point (x, top), int16 bottom
    kDrawOpHBar = 45,           // ref frame drawer, point (left, y), int16 right
    kDrawOpLCDText = 46,        // none
    kDrawOpSmallText = 47,      // none
};

// Flags of op code 33.
enum : std::uint8_t {
    kDrawTextInverse = 1,
    kDrawTextRight = 2, // tested first
    kDrawTextCentred = 4,
};

// Bit 15 of the y of op codes 34, 36 and 37: the character is drawn inverse.
inline constexpr std::uint16_t kDrawCharInverseBit = 0x8000;

// Results a script run leaves on its stream beyond the stream's own.
inline constexpr std::int32_t kDrawScriptResultMissingObject = -30;

// How deep sub-scripts may nest: a script that reaches itself stops there.
inline constexpr int kDrawScriptMaxDepth = 32;

// A native routine of op code 40: reads any operands of its own from the
// script's stream, which then continues after them.
using HMIDrawRoutine = void (*)(CHMIGraphPort& port, CHMIStream& stream);

// True when a packed image's bytes hold its header, colours and every row
// its header announces.
[[nodiscard]] bool IsWholePackedImage(std::span<const std::uint8_t> image);

class CHMIDrawScript {
public:
    constexpr CHMIDrawScript() = default;
    CHMIDrawScript(const CHMIDrawScript&) = delete;
    CHMIDrawScript& operator=(const CHMIDrawScript&) = delete;
    virtual ~CHMIDrawScript() = default;

    // Resets the port and interprets the script; a null script draws nothing.
    void Run(CHMIGraphPort& port, const SHMIDrawScript* script) const;
    // Runs the instructions until op code 0, the end of the bytes, an op code
    // Execute declines or a damaged operand.
    void Interpret(CHMIGraphPort& port, CHMIStream& stream) const;
    // Runs one instruction; false for an op code this interpreter does not know
    // (1 to 40 here).
    [[nodiscard]] virtual bool Execute(int op, CHMIGraphPort& port, CHMIStream& stream) const;

    // The interpreter nested scripts and panes run through: the plain one until
    // the LCD start-up installs its own. Null installs the plain one again.
    [[nodiscard]] static const CHMIDrawScript& GetCurrent();
    static const CHMIDrawScript* SetCurrent(const CHMIDrawScript* interpreter);
    // The runner panes call: the current interpreter's Run.
    static void RunCurrent(const SHMIDrawScript& script, CHMIGraphPort& port);
};
