/*
 * Runs the LCD op codes of draw scripts. Execute lets the base interpreter try each op first and
 * sends what it leaves to a table of handlers. Those handlers read their operands from the stream
 * and draw through a frame drawer only when every read succeeded. The two text-style ops read
 * nothing and set the font and colours on the port.
 */
#include "console/lcd/CLCDDrawScript.h"

#include <array>

#include "console/hmi/CHMIGeometry.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CLCDFrameDraw.h"
#include "console/lcd/CLCDPalette.h"

namespace {

using Handler = void (*)(const CLCDDrawScript& script, CHMIGraphPort& port, CHMIStream& stream);

// Every LCD op code but the text styles starts with a drawer; a null one marks
// the script damaged.
CLCDFrameDraw* ReadDrawer(CHMIStream& stream)
{
    CLCDFrameDraw* drawer = HMIReadRef<CLCDFrameDraw>(stream);
    // Only the first failure is recorded: an error the stream already holds is not overwritten.
    if (drawer == nullptr && stream.IsSuccess()) (void)stream.SetResult(kDrawScriptResultMissingObject);
    return drawer;
}

void OpFrameDraw(const CLCDDrawScript&, CHMIGraphPort& port, CHMIStream& stream)
{
    CLCDFrameDraw* drawer = ReadDrawer(stream);
    const SRect16 rect = HMIReadRect(stream);
    // All operands are read even after a failure, and the drawer is used only while the stream is
    // good, which also covers a null drawer.
    if (stream.IsSuccess()) drawer->Draw(port, rect);
}

void OpFrameSides(const CLCDDrawScript&, CHMIGraphPort& port, CHMIStream& stream)
{
    CLCDFrameDraw* drawer = ReadDrawer(stream);
    const SRect16 rect = HMIReadRect(stream);
    const std::uint8_t sides = HMIReadU8(stream);
    if (stream.IsSuccess()) drawer->DrawSides(port, rect, sides);
}

void OpFrameAndInside(const CLCDDrawScript&, CHMIGraphPort& port, CHMIStream& stream)
{
    CLCDFrameDraw* drawer = ReadDrawer(stream);
    const SRect16 rect = HMIReadRect(stream);
    if (stream.IsSuccess()) drawer->DrawFrameAndInside(port, rect);
}

void OpVBar(const CLCDDrawScript&, CHMIGraphPort& port, CHMIStream& stream)
{
    CLCDFrameDraw* drawer = ReadDrawer(stream);
    const SPoint16 p = HMIReadPoint(stream);
    const std::int16_t bottom = HMIReadS16(stream);
    if (stream.IsSuccess()) drawer->DrawVBar(port, p.x, p.y, bottom);
}

void OpHBar(const CLCDDrawScript&, CHMIGraphPort& port, CHMIStream& stream)
{
    CLCDFrameDraw* drawer = ReadDrawer(stream);
    const SPoint16 p = HMIReadPoint(stream);
    const std::int16_t right = HMIReadS16(stream);
    if (stream.IsSuccess()) drawer->DrawHBar(port, p.x, p.y, right);
}

void OpLCDText(const CLCDDrawScript& script, CHMIGraphPort& port, CHMIStream&) { script.SetLCDTextStyle(port); }

void OpSmallText(const CLCDDrawScript& script, CHMIGraphPort& port, CHMIStream&) { script.SetSmallTextStyle(port); }

constexpr int kFirstLCDOp = kDrawOpFrameDraw;
constexpr int kLastLCDOp = kDrawOpSmallText;

// Indexed by op code - 41.
constexpr std::array<Handler, kLastLCDOp - kFirstLCDOp + 1> kHandlers{
    &OpFrameDraw,
    &OpFrameSides,
    &OpFrameAndInside,
    &OpVBar,
    &OpHBar,
    &OpLCDText,
    &OpSmallText,
};
static_assert(kHandlers.size() == 7);

} // namespace

bool CLCDDrawScript::Execute(int op, CHMIGraphPort& port, CHMIStream& stream) const
{
    // Ops at or below the end op, or above 47, answer false and are not run.
    if (op <= kDrawOpEnd || op > kLastLCDOp) return false;
    if (CHMIDrawScript::Execute(op, port, stream)) return true;
    // The index is the op minus 41: op 44 gives index 3, OpVBar.
    kHandlers[static_cast<std::size_t>(op - kFirstLCDOp)](*this, port, stream);
    return true;
}

void CLCDDrawScript::SetLCDTextStyle(CHMIGraphPort& port) const
{
    // The fonts are held by pointer, so they must outlive the interpreter.
    port.SetFont(*m_textFont);
    port.SetPenColor(kLCDColorText);
    port.SetBackColor(kLCDColorNone);
}

void CLCDDrawScript::SetSmallTextStyle(CHMIGraphPort& port) const
{
    port.SetFont(*m_smallFont);
    port.SetPenColor(kLCDColorSmallText);
    port.SetBackColor(kLCDColorNone);
}
