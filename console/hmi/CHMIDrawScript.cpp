/*
 * Interprets draw-script byte code. Run resets the port and hands a stream over the script's bytes
 * to Interpret. Interpret reads one op-code byte at a time and passes it to the virtual Execute,
 * whose plain version looks up a handler in a table indexed by op code. Each handler reads its own
 * operands from the same stream, so the stream position after it is the start of the next
 * instruction. A failed read or a missing object leaves a result on the stream, which ends the
 * loop. Sub-script op codes re-enter through the interpreter installed with SetCurrent, one level
 * deeper each time, so an interpreter that adds op codes also serves nested scripts.
 */
#include "console/hmi/CHMIDrawScript.h"

#include <array>

#include "console/hmi/CHMIGeometry.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMITextFont.h"

namespace {

// The interpreter in use when none has been installed. The constexpr default constructor lets
// constinit initialise it as a constant, so it exists before any start-up code calls GetCurrent.
constinit const CHMIDrawScript g_plainInterpreter;
// Never null, because SetCurrent replaces a null argument with the plain interpreter.
constinit const CHMIDrawScript* g_currentInterpreter = &g_plainInterpreter;

// --- operands -------------------------------------------------------------------

// A reference the instruction cannot do without (font, pattern, image,
// routine): a null one marks the script damaged, which ends its level.
template <class T>
T* ReadRequiredRef(CHMIStream& stream)
{
    T* object = HMIReadRef<T>(stream);
    // A null reference only counts as missing while the stream is still good, so an earlier read
    // failure keeps its own result rather than being overwritten.
    if (object == nullptr && stream.IsSuccess()) (void)stream.SetResult(kDrawScriptResultMissingObject);
    return object;
}

const std::uint8_t* ReadImage(CHMIStream& stream)
{
    const SHMIPackedImage* image = ReadRequiredRef<const SHMIPackedImage>(stream);
    if (image == nullptr) return nullptr;
    // An image whose bytes are shorter than its header announces gets the same missing-object
    // result, so no handler draws from a truncated image.
    if (!IsWholePackedImage(image->bytes)) {
        (void)stream.SetResult(kDrawScriptResultMissingObject);
        return nullptr;
    }
    return image->bytes.data();
}

// The point of op codes 34, 36 and 37: bit 15 of y is the inverse flag.
SPoint16 ReadCharPoint(CHMIStream& stream, bool& inverse)
{
    SPoint16 point = HMIReadPoint(stream);
    // Testing the bit on the raw 16 bits avoids working with a negative int. Example: a stored y
    // of 0x8005 sets inverse and leaves y as 5.
    const auto y = static_cast<std::uint16_t>(point.y);
    inverse = (y & kDrawCharInverseBit) != 0;
    point.y = static_cast<std::int16_t>(y & ~kDrawCharInverseBit);
    return point;
}

// The sum is truncated to 16 bits, so coordinates wrap instead of saturating: 32767 + 1 gives
// -32768.
std::int16_t Add16(int a, int b) { return static_cast<std::int16_t>(a + b); }

// --- handlers ---------------------------------------------------------------------
// Each reads its operands first and draws only when they all came.

using Handler = void (*)(CHMIGraphPort& port, CHMIStream& stream);

// Takes no operands, so the stream is untouched and the next byte is the next op code.
void OpReset(CHMIGraphPort& port, CHMIStream&) { port.Reset(); }

// The sub-script keeps the caller's font changes but not its colours, pattern,
// inverse flag or pen.
void RunSubScript(CHMIGraphPort& port, CHMIStream& stream)
{
    const SHMIDrawScript* script = HMIReadRef<const SHMIDrawScript>(stream);
    // Unlike the required references, a null sub-script is skipped without marking the stream, and
    // the outer script goes on.
    if (!stream.IsSuccess() || script == nullptr) return;
    // Each level's stream is one deeper than its caller's. Once the caller is at
    // kDrawScriptMaxDepth, the nested script is not run and the caller fails with
    // kHMIResultTooDeep.
    if (stream.depth >= kDrawScriptMaxDepth) {
        (void)stream.SetResult(kHMIResultTooDeep);
        return;
    }
    // The sub-script gets its own stream, so its end byte or failure stops only its own loop,
    // while the caller's stream stays positioned after the reference.
    CHMIStream sub(script->bytes);
    sub.depth = stream.depth + 1;
    // Constructed before the nested run so that its lifetime spans the whole Interpret call.
    SPortTextStateSave saved(port);
    // Goes through GetCurrent rather than this, so sub-scripts see the op codes of the installed
    // interpreter, such as the LCD ones.
    CHMIDrawScript::GetCurrent().Interpret(port, sub);
    // A runaway nesting stops every level, not only the deepest.
    if (sub.GetResult() == kHMIResultTooDeep) (void)stream.SetResult(kHMIResultTooDeep);
}

void OpSub(CHMIGraphPort& port, CHMIStream& stream) { RunSubScript(port, stream); }

void OpSubAt(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint16 offset = HMIReadPoint(stream);
    SPortOriginSave origin(port);
    // The offset adds to the current origin, so nested SubAt instructions accumulate: origin (10,
    // 20) with offset (5, -3) gives (15, 17) for the sub-script.
    port.SetOrigin(Add16(port.Origin().x, offset.x), Add16(port.Origin().y, offset.y));
    RunSubScript(port, stream);
}

void OpColors(CHMIGraphPort& port, CHMIStream& stream)
{
    // Both bytes are read before either colour is set, so a truncated instruction changes neither.
    const std::uint8_t pen = HMIReadU8(stream);
    const std::uint8_t back = HMIReadU8(stream);
    if (!stream.IsSuccess()) return;
    port.SetPenColor(pen);
    port.SetBackColor(back);
}

void OpPen(CHMIGraphPort& port, CHMIStream& stream)
{
    const std::uint8_t pen = HMIReadU8(stream);
    if (stream.IsSuccess()) port.SetPenColor(pen);
}

void OpBack(CHMIGraphPort& port, CHMIStream& stream)
{
    const std::uint8_t back = HMIReadU8(stream);
    if (stream.IsSuccess()) port.SetBackColor(back);
}

void OpColorPreset(CHMIGraphPort& port, CHMIStream&) { port.LoadColorPreset(1); }

void OpSolid(CHMIGraphPort& port, CHMIStream&) { port.SetPattern(kFillSolid); }

void OpPattern(CHMIGraphPort& port, CHMIStream& stream)
{
    // A null pattern reference marks the stream damaged and leaves the current pattern in place.
    if (const SFillPattern* pattern = ReadRequiredRef<const SFillPattern>(stream); pattern != nullptr)
        port.SetPattern(*pattern);
}

void OpPlot(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint16 p = HMIReadPoint(stream);
    if (stream.IsSuccess()) port.PlotRel(p.x, p.y);
}

void OpMoveTo(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint16 p = HMIReadPoint(stream);
    if (stream.IsSuccess()) port.MoveTo(p.x, p.y);
}

void OpMove(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint16 d = HMIReadPoint(stream);
    // This is a relative move from the pen, wrapping in 16 bits: pen (100, 50) with (-10, 5) moves
    // to (90, 55).
    if (stream.IsSuccess()) port.MoveTo(Add16(port.PenPos().x, d.x), Add16(port.PenPos().y, d.y));
}

// Lines leave the pen at their end point even where nothing is painted.
void Line(CHMIGraphPort& port, SPoint16 a, SPoint16 b)
{
    // The pen is moved explicitly after drawing, so later LineTo, LineBy and axis op codes
    // continue from b whatever DrawLine does with the pen.
    port.DrawLine(a.x, a.y, b.x, b.y);
    port.MoveTo(b.x, b.y);
}

void OpLine(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint16 a = HMIReadPoint(stream);
    const SPoint16 b = HMIReadPoint(stream);
    if (stream.IsSuccess()) Line(port, a, b);
}

void OpLineTo(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint16 b = HMIReadPoint(stream);
    if (stream.IsSuccess()) Line(port, port.PenPos(), b);
}

void OpLineBy(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint16 d = HMIReadPoint(stream);
    if (!stream.IsSuccess()) return;
    const SPoint16 pen = port.PenPos();
    // Example: pen (10, 10) with d (5, -2) draws to (15, 8) and leaves the pen there.
    Line(port, pen, {Add16(pen.x, d.x), Add16(pen.y, d.y)});
}

// The horizontal and vertical line op codes are one set over an axis: a
// line from a point to an end coordinate along the axis, the pen left at
// its end.
enum class EAxis { kHorizontal, kVertical };

template <EAxis A>
int Along(SPoint16 p)
{
    // Selects the coordinate that the delta of the By op codes applies to.
    return A == EAxis::kHorizontal ? p.x : p.y;
}

template <EAxis A>
void AxisLine(CHMIGraphPort& port, SPoint16 from, int end)
{
    // Resolved at compile time, so each op-code instantiation contains only its own branch.
    if constexpr (A == EAxis::kHorizontal) {
        port.HLine(from.x, from.y, end);
        // The end replaces only the coordinate along the axis: a horizontal line from (4, 7) to 20
        // leaves the pen at (20, 7).
        port.MoveTo(end, from.y);
    } else {
        port.VLine(from.x, from.y, end);
        port.MoveTo(from.x, end);
    }
}

template <EAxis A>
void OpAxisLine(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint16 p = HMIReadPoint(stream);
    const std::int16_t end = HMIReadS16(stream);
    if (stream.IsSuccess()) AxisLine<A>(port, p, end);
}

template <EAxis A>
void OpAxisLineTo(CHMIGraphPort& port, CHMIStream& stream)
{
    const std::int16_t end = HMIReadS16(stream);
    if (stream.IsSuccess()) AxisLine<A>(port, port.PenPos(), end);
}

template <EAxis A>
void OpAxisLineBy(CHMIGraphPort& port, CHMIStream& stream)
{
    const std::int16_t delta = HMIReadS16(stream);
    // Example: with the pen at (10, 30) and delta -4 on the horizontal axis, the line runs from x
    // 10 to x 6 and leaves the pen at (6, 30).
    if (stream.IsSuccess()) AxisLine<A>(port, port.PenPos(), Add16(Along<A>(port.PenPos()), delta));
}

template <EAxis A>
void OpAxisLineIn(CHMIGraphPort& port, CHMIStream& stream)
{
    // Operand order is colour, point, end, matching HLineIn and VLineIn in the builder.
    const std::uint8_t colour = HMIReadU8(stream);
    const SPoint16 p = HMIReadPoint(stream);
    const std::int16_t end = HMIReadS16(stream);
    if (!stream.IsSuccess()) return;
    // Taken before SetPenColor, so the saved colours are the ones the script had set; the pen move
    // made by AxisLine is not part of it.
    SPortColorSave colours(port);
    port.SetPenColor(colour);
    AxisLine<A>(port, p, end);
}

void Frame(CHMIGraphPort& port, const SRect16& rect)
{
    port.FrameRect(rect);
    // Leaves the pen at the corner one inside right and bottom: rect {9, 9, 154, 42} leaves it at
    // (153, 41).
    port.MoveTo(rect.right - 1, rect.bottom - 1);
}

void OpFrame(CHMIGraphPort& port, CHMIStream& stream)
{
    const SRect16 rect = HMIReadRect(stream);
    if (stream.IsSuccess()) Frame(port, rect);
}

void OpFrameIn(CHMIGraphPort& port, CHMIStream& stream)
{
    const std::uint8_t colour = HMIReadU8(stream);
    const SRect16 rect = HMIReadRect(stream);
    if (!stream.IsSuccess()) return;
    SPortColorSave colours(port);
    port.SetPenColor(colour);
    Frame(port, rect);
}

void OpFill(CHMIGraphPort& port, CHMIStream& stream)
{
    const SRect16 rect = HMIReadRect(stream);
    if (stream.IsSuccess()) port.FillRect(rect);
}

void OpFillIn(CHMIGraphPort& port, CHMIStream& stream)
{
    const std::uint8_t colour = HMIReadU8(stream);
    const SRect16 rect = HMIReadRect(stream);
    if (!stream.IsSuccess()) return;
    SPortColorSave colours(port);
    port.SetPenColor(colour);
    port.FillRect(rect);
}

void OpErase(CHMIGraphPort& port, CHMIStream& stream)
{
    const SRect16 rect = HMIReadRect(stream);
    if (stream.IsSuccess()) port.EraseRect(rect);
}

void OpTriangle(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint16 a = HMIReadPoint(stream);
    const SPoint16 b = HMIReadPoint(stream);
    const SPoint16 c = HMIReadPoint(stream);
    // All three points are read before drawing, so a short instruction draws nothing.
    if (stream.IsSuccess()) port.FillTriangle(a, b, c);
}

void OpFont(CHMIGraphPort& port, CHMIStream& stream)
{
    // A null font reference ends the script with the missing-object result; a font set here stays
    // for later text op codes.
    if (const CHMITextFont* font = ReadRequiredRef<const CHMITextFont>(stream); font != nullptr) port.SetFont(*font);
}

void OpTextAt(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint16 p = HMIReadPoint(stream);
    // Text is read with HMIReadRef rather than ReadRequiredRef, so a null reference does not set
    // the missing-object result.
    const char* text = HMIReadRef<const char>(stream);
    if (!stream.IsSuccess()) return;
    port.MoveTo(p.x, p.y);
    // Plain text op codes clear any inverse flag that CharAt or TextFlags left set.
    port.SetTextInverse(false);
    port.DrawString(text);
}

void OpText(CHMIGraphPort& port, CHMIStream& stream)
{
    const char* text = HMIReadRef<const char>(stream);
    if (!stream.IsSuccess()) return;
    port.SetTextInverse(false);
    port.DrawString(text);
}

void OpTextFlags(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint16 p = HMIReadPoint(stream);
    const char* text = HMIReadRef<const char>(stream);
    const std::uint8_t flags = HMIReadU8(stream);
    if (!stream.IsSuccess()) return;
    // Inverse is independent of alignment, and right wins over centred. So flags 6 draw
    // right-aligned, and flags 5 draw inverse and centred.
    port.SetTextInverse((flags & kDrawTextInverse) != 0);
    port.MoveTo(p.x, p.y);
    if ((flags & kDrawTextRight) != 0)
        port.DrawStringRight(text);
    else if ((flags & kDrawTextCentred) != 0)
        port.DrawStringCentered(text);
    else
        port.DrawString(text);
}

void OpCharAt(CHMIGraphPort& port, CHMIStream& stream)
{
    bool inverse = false;
    // The inverse flag comes from bit 15 of y, not from a separate operand.
    const SPoint16 p = ReadCharPoint(stream, inverse);
    const std::uint8_t ch = HMIReadU8(stream);
    if (!stream.IsSuccess()) return;
    port.SetTextInverse(inverse);
    port.MoveTo(p.x, p.y);
    port.DrawChar(ch);
}

void OpChar(CHMIGraphPort& port, CHMIStream& stream)
{
    const std::uint8_t ch = HMIReadU8(stream);
    // Draws at the pen with whatever inverse flag the last text op code set.
    if (stream.IsSuccess()) port.DrawChar(ch);
}

void OpCharCentered(CHMIGraphPort& port, CHMIStream& stream)
{
    bool inverse = false;
    const SPoint16 p = ReadCharPoint(stream, inverse);
    const std::uint8_t ch = HMIReadU8(stream);
    if (!stream.IsSuccess()) return;
    port.SetTextInverse(inverse);
    port.MoveTo(p.x, p.y);
    // A one-character string lets DrawStringCentered centre a single character.
    const char text[2] = {static_cast<char>(ch), '\0'};
    port.DrawStringCentered(text);
}

void OpCharRepeat(CHMIGraphPort& port, CHMIStream& stream)
{
    bool inverse = false;
    const SPoint16 p = ReadCharPoint(stream, inverse);
    const std::uint8_t ch = HMIReadU8(stream);
    const std::uint8_t count = HMIReadU8(stream);
    if (!stream.IsSuccess()) return;
    port.SetTextInverse(inverse);
    port.MoveTo(p.x, p.y);
    // count is a byte, so one instruction draws at most 255 copies.
    port.DrawCharRepeat(ch, count);
}

void OpImage(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint16 p = HMIReadPoint(stream);
    // A damaged or missing image fails the stream, so nothing below runs and the pen is not moved.
    const std::uint8_t* image = ReadImage(stream);
    if (!stream.IsSuccess()) return;
    port.MoveTo(p.x, p.y);
    port.DrawImage(image);
}

void OpImageRows(CHMIGraphPort& port, CHMIStream& stream)
{
    const SPoint16 p = HMIReadPoint(stream);
    const std::uint8_t* image = ReadImage(stream);
    // The row range follows the image reference, matching the builder's operand order, and is
    // passed to DrawImageRows as read.
    const std::int16_t first = HMIReadS16(stream);
    const std::int16_t count = HMIReadS16(stream);
    if (!stream.IsSuccess()) return;
    port.MoveTo(p.x, p.y);
    port.DrawImageRows(image, first, count);
}

void OpRoutine(CHMIGraphPort& port, CHMIStream& stream)
{
    // Read with HMIReadFnRef, the counterpart of the builder's AddFn indices.
    const HMIDrawRoutine routine = HMIReadFnRef<HMIDrawRoutine>(stream);
    if (!stream.IsSuccess()) return;
    if (routine == nullptr) {
        (void)stream.SetResult(kDrawScriptResultMissingObject);
        return;
    }
    // The routine shares the stream, so the loop resumes after any operands it reads, and a result
    // it sets ends the script.
    routine(port, stream);
}

// Indexed by op code; 0 is the end and never dispatched.
constexpr EAxis kH = EAxis::kHorizontal;
constexpr EAxis kV = EAxis::kVertical;
// Entries follow EHMIDrawOp order, 41 of them for op codes 0 to 40. A new op code needs its
// handler at the same index.
constexpr std::array<Handler, 41> kHandlers{
    nullptr,
    &OpReset,
    &OpSub,
    &OpSubAt,
    &OpColors,
    &OpPen,
    &OpBack,
    &OpColorPreset,
    &OpSolid,
    &OpPattern,
    &OpPlot,
    &OpMoveTo,
    &OpMove,
    &OpLine,
    &OpLineTo,
    &OpLineBy,
    &OpAxisLine<kH>,
    &OpAxisLineTo<kH>,
    &OpAxisLineBy<kH>,
    &OpAxisLineIn<kH>,
    &OpAxisLine<kV>,
    &OpAxisLineTo<kV>,
    &OpAxisLineBy<kV>,
    &OpAxisLineIn<kV>,
    &OpFrame,
    &OpFrameIn,
    &OpFill,
    &OpFillIn,
    &OpErase,
    &OpTriangle,
    &OpFont,
    &OpTextAt,
    &OpText,
    &OpTextFlags,
    &OpCharAt,
    &OpChar,
    &OpCharCentered,
    &OpCharRepeat,
    &OpImage,
    &OpImageRows,
    &OpRoutine,
};
// Breaks the build if the table and the last plain op code fall out of step.
static_assert(kHandlers.size() == kDrawOpRoutine + 1);

} // namespace

// Header and height are little-endian 16-bit fields in bytes 0 to 3, and a 2-bit image adds 4
// colour bytes. Example: a 2-bit image of height 3 with 5 bytes per row needs 4 + 4 + 15 = 23
// bytes.
bool IsWholePackedImage(std::span<const std::uint8_t> image)
{
    if (image.size() < 4) return false;
    const auto header = static_cast<std::uint16_t>(image[0] | (image[1] << 8));
    const std::size_t height = static_cast<std::size_t>(image[2] | (image[3] << 8));
    const int format = packed_image::Format(header);
    const std::size_t colours = format == packed_image::kFormat2Bit ? 4 : 0;
    const auto rowBytes = static_cast<std::size_t>(PackedImageRowBytes(format, packed_image::Width(header)));
    return image.size() >= 4 + colours + height * rowBytes;
}

void CHMIDrawScript::Run(CHMIGraphPort& port, const SHMIDrawScript* script) const
{
    // A null script draws nothing and does not reset the port either.
    if (script == nullptr) return;
    // Each top-level run starts from a reset port, unlike sub-scripts, which inherit the caller's
    // state.
    port.Reset();
    CHMIStream stream(script->bytes);
    Interpret(port, stream);
}

void CHMIDrawScript::Interpret(CHMIGraphPort& port, CHMIStream& stream) const
{
    while (stream.IsSuccess()) {
        const std::int32_t op = stream.ReadByte(); // 0 to 255; -1 past the last byte
        // Covers both op code 0 and -1, so a script without a final end byte still stops at its
        // last byte.
        if (op <= kDrawOpEnd) return;
        // An unknown op code stops the loop here without its operands being read, since their size
        // is unknown.
        if (!Execute(op, port, stream)) return;
    }
}

bool CHMIDrawScript::Execute(int op, CHMIGraphPort& port, CHMIStream& stream) const
{
    // A derived Execute can handle 41 and up and pass the rest here. This range check keeps the
    // table index in bounds.
    if (op <= kDrawOpEnd || op > kDrawOpRoutine) return false;
    kHandlers[static_cast<std::size_t>(op)](port, stream);
    return true;
}

const CHMIDrawScript& CHMIDrawScript::GetCurrent() { return *g_currentInterpreter; }

const CHMIDrawScript* CHMIDrawScript::SetCurrent(const CHMIDrawScript* interpreter)
{
    // Returning the previous interpreter lets a caller put it back later.
    const CHMIDrawScript* previous = g_currentInterpreter;
    g_currentInterpreter = interpreter != nullptr ? interpreter : &g_plainInterpreter;
    return previous;
}

// Runs through the current interpreter, so a top-level pane script also gets any derived op codes.
void CHMIDrawScript::RunCurrent(const SHMIDrawScript& script, CHMIGraphPort& port) { GetCurrent().Run(port, &script); }
